#pragma once
// How the platform's alert lays out its buttons and which keys press which of them.
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace vexlo::ui {

/// The alert's buttons are maps {text, role: Role (Default if none), preferred: bool, name}.
/// QML reads the rules as the singleton `AlertLayout`.
class AlertLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The room a label keeps on each side of its button.
    Q_PROPERTY(qreal labelPadding READ labelPadding CONSTANT)

public:
    /// What a button does: goes on, cancels (Escape presses it) or destroys (drawn red).
    enum Role { Default, Cancel, Destructive };
    Q_ENUM(Role)

    static constexpr qreal labelPaddingPoints = 8;
    static qreal labelPadding() { return labelPaddingPoints; }

    static AlertLayout* create(QQmlEngine*, QJSEngine*) { return new AlertLayout; }

    /// Two buttons share a row when neither label needs more than one line of half the card; any other count, a
    /// longer label or `stacked` gives every button a row of its own.
    Q_INVOKABLE static bool sideBySide(int count, qreal widestLabel, qreal cardWidth, bool stacked = false);
    /// The indexes of `buttons` in the order shown: the cancelling button leads a shared row and ends a stack.
    static QList<int> order(const QVariantList& buttons, bool sideBySide);
    /// `order` as a list a Repeater takes.
    Q_INVOKABLE static QVariantList shownOrder(const QVariantList& buttons, bool sideBySide);
    /// The button drawn in the bold weight: the preferred one, else the cancelling one; -1 for none.
    Q_INVOKABLE static int emphasized(const QVariantList& buttons);
    /// The button Return presses: the preferred one, else the only one; -1 for none.
    Q_INVOKABLE static int returnButton(const QVariantList& buttons);
    /// The button Escape presses: the cancelling one, else the only one; -1 when Escape does nothing.
    Q_INVOKABLE static int escapeButton(const QVariantList& buttons);
};

} // namespace vexlo::ui
