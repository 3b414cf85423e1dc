#pragma once
// Which insight the dashboard's section and the step card's line show for the insight mode, and the size of
// the card's message text.

#include "app/settings/SettingsEnums.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

/// QML's view of the insight rules (singleton `HomeInsightPresenter`).
class HomeInsightPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    /// What an insight place shows.
    enum class Content { none, message, stepComparison, yearlyGoal };
    Q_ENUM(Content)

    using QObject::QObject;

    /// The dashboard's section: the comparison when there is one, the yearly goal, else nothing; the message
    /// has a line of its own there, so the message mode shows nothing.
    static Content dashboardContent(HomeInsightMode mode, bool hasComparison);
    /// The card's line: the message when it is not empty, the comparison when there is one, the yearly goal.
    static Content cardContent(HomeInsightMode mode, const QString& message, bool hasComparison);
    /// The card's message size for a card `width` points wide: 5 % of it, at least 16 and at most 24.
    Q_INVOKABLE static double messageFontSize(double width);
};

} // namespace vexlo
