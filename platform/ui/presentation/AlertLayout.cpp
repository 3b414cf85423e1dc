/*
 * Works out from an alert's button maps the order they are drawn in, which one is bold and which
 * ones Return and Escape press. The helpers find the first button with a trait, or -1, and the
 * public rules combine their answers without keeping state. The indexes count in the caller's
 * list, not in the shown order.
 */
#include "platform/ui/presentation/AlertLayout.h"

#include <QVariantMap>

namespace vexlo::ui {

namespace {

int firstWith(const QVariantList& buttons, const QString& key, const QVariant& value)
{
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (buttons[i].toMap().value(key) == value)
            return static_cast<int>(i);
    }
    return -1;
}

int cancelling(const QVariantList& buttons)
{
    // QML hands the role as a number of its own kind: compared as the enum's value.
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const QVariant role = buttons[i].toMap().value(QStringLiteral("role"));
        if (role.isValid() && role.toInt() == AlertLayout::Cancel)
            return static_cast<int>(i);
    }
    return -1;
}

int preferred(const QVariantList& buttons)
{
    return firstWith(buttons, QStringLiteral("preferred"), true);
}

} // namespace

bool AlertLayout::sideBySide(int count, qreal widestLabel, qreal cardWidth, bool stacked)
{
    // On a card 270 wide each half is 135, and less 8 on both sides a label may be up to 119 wide.
    return !stacked && count == 2 && widestLabel <= cardWidth / 2 - 2 * labelPaddingPoints;
}

QList<int> AlertLayout::order(const QVariantList& buttons, bool sideBySide)
{
    QList<int> shown;
    for (qsizetype i = 0; i < buttons.size(); ++i)
        shown << static_cast<int>(i);
    const int cancel = cancelling(buttons);
    if (cancel >= 0) {
        // Taken out and put back at one end, the others keeping their order: for OK, Cancel a
        // shared row gives 1, 0 and a stack 0, 1.
        shown.removeOne(cancel);
        if (sideBySide)
            shown.prepend(cancel);
        else
            shown.append(cancel);
    }
    return shown;
}

QVariantList AlertLayout::shownOrder(const QVariantList& buttons, bool sideBySide)
{
    QVariantList shown;
    for (const int index : order(buttons, sideBySide))
        shown << index;
    return shown;
}

int AlertLayout::emphasized(const QVariantList& buttons)
{
    const int preferredButton = preferred(buttons);
    return preferredButton >= 0 ? preferredButton : cancelling(buttons);
}

int AlertLayout::returnButton(const QVariantList& buttons)
{
    const int preferredButton = preferred(buttons);
    if (preferredButton >= 0)
        return preferredButton;
    // A cancelling button among several is not pressed by Return, even where emphasized() makes it
    // bold.
    return buttons.size() == 1 ? 0 : -1;
}

int AlertLayout::escapeButton(const QVariantList& buttons)
{
    const int cancel = cancelling(buttons);
    if (cancel >= 0)
        return cancel;
    return buttons.size() == 1 ? 0 : -1;
}

} // namespace vexlo::ui
