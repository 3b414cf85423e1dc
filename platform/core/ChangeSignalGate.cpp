/*
 * Compares the present values of the properties tied to one signal with a stored list, and emits
 * the signal on a difference. Both notify and settle take their values from read and replace the
 * stored list.
 */
#include "platform/core/ChangeSignalGate.h"

namespace vexlo {

ChangeSignalGate::ChangeSignalGate(QObject& owner, const QMetaMethod& signal) : owner_(owner), signal_(signal) {}

QVariantList ChangeSignalGate::read()
{
    // The properties are found on first use: the owner's meta-object is its own class's only once it is built.
    if (properties_.isEmpty()) {
        const QMetaObject* meta = owner_.metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (property.hasNotifySignal() && property.notifySignal() == signal_)
                properties_.append(property);
        }
    }
    QVariantList values;
    values.reserve(properties_.size());
    for (const QMetaProperty& property : properties_)
        values.append(property.read(&owner_));
    return values;
}

bool ChangeSignalGate::notify()
{
    QVariantList now = read();
    if (settled_ && now == values_)
        return false;
    // Stored before the signal goes out, so a slot that calls notify again compares with the new
    // values, not the old ones.
    values_ = std::move(now);
    settled_ = true;
    signal_.invoke(&owner_, Qt::DirectConnection);
    return true;
}

void ChangeSignalGate::settle()
{
    values_ = read();
    settled_ = true;
}

} // namespace vexlo
