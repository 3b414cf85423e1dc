#pragma once
// A change signal shared by many properties, emitted only when one of them reads differently.
#include <QList>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <QVariantList>

namespace vexlo {

/// Guards the one change signal that many of an object's properties share: `notify` reads every property that
/// names the signal as its NOTIFY and emits it only when one reads differently from the last time, so a view's
/// bindings are not all evaluated again for a change that changed nothing. A value whose type has no equality
/// (a list of gadgets without `operator==`) counts as changed, so nothing real is ever held back.
class ChangeSignalGate
{
public:
    /// `signal` is the owner's argument-less change signal, e.g. `&ActivityModel::changed`; the owner must outlive
    /// the gate (make it a member).
    template <typename Owner>
    ChangeSignalGate(Owner& owner, void (Owner::*signal)())
        : ChangeSignalGate(static_cast<QObject&>(owner), QMetaMethod::fromSignal(signal))
    {
    }

    /// Emits the signal when a property it notifies reads differently from the last reading (the first call always
    /// emits); true when it did.
    bool notify();
    /// Takes the readings as they are now without emitting, for a state the views have not read yet.
    void settle();

private:
    ChangeSignalGate(QObject& owner, const QMetaMethod& signal);
    QVariantList read();

    QObject& owner_;
    QMetaMethod signal_;
    QList<QMetaProperty> properties_;
    QVariantList values_;
    bool settled_ = false;
};

} // namespace vexlo
