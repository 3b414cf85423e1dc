/*
 * Holds a year and its goal, and writes each changed goal through to the yearly history before the
 * widgets and previews are told. Loading on appear takes the same setter as a move of the ruler,
 * so the year has to be set first. The texts are worked out on each read from the year and the
 * goal held here.
 */
#include "app/preferences/goals/YearlyGoalController.h"

#include "app/foundation/HexColor.h"
#include "app/settings/Settings.h"
#include "app/settings/YearlyGoalHistory.h"
#include "platform/core/Clock.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace vexlo::preferences {

qint64 dailyEquivalent(qint64 goal, int year)
{
    // 3650000 comes to 10000 a day over 365 days and to 9973 in a leap year. A year that QDate
    // rejects, such as 0, counts as 365 days.
    const int days = QDate(year, 1, 1).isValid() ? QDate(year, 1, 1).daysInYear() : 365;
    return std::llround(static_cast<double>(goal) / days);
}

YearlyGoalController::YearlyGoalController(QObject* parent) : QObject(parent) {}

int YearlyGoalController::year() const
{
    // The current year is asked for on each call and not kept in year_.
    return year_ > 0 ? year_ : YearlyGoalHistory::currentYear();
}

void YearlyGoalController::setYear(int year)
{
    if (year_ == year)
        return;
    year_ = year;
    Q_EMIT yearChanged();
    // The goal is the same, but dailyText depends on the length of the year and is notified by
    // this signal.
    Q_EMIT selectedGoalChanged();
}

void YearlyGoalController::setServices(PreferencesServices* services)
{
    if (services_ == services)
        return;
    services_ = services;
    Q_EMIT servicesChanged();
    Q_EMIT previewsChanged();
}

void YearlyGoalController::setSelectedGoal(qint64 goal)
{
    if (goal == selectedGoal_)
        return;
    selectedGoal_ = goal;
    Q_EMIT selectedGoalChanged();
    // The goal must be stored before the reload and previewsChanged, or the previews would be read
    // with the old one.
    YearlyGoalHistory::setGoal(year(), goal);
    if (services_)
        services_->reloadWidgetTimelines();
    Q_EMIT previewsChanged();
}

QVariantMap YearlyGoalController::smallPreview() const
{
    return services_ ? services_->widgetPreview(QStringLiteral("YearlyGoalWidgetSmallViewContainer")) : QVariantMap();
}

QVariantMap YearlyGoalController::mediumPreview() const
{
    return services_ ? services_->widgetPreview(QStringLiteral("YearlyGoalWidgetMediumViewContainer")) : QVariantMap();
}

void YearlyGoalController::appear()
{
    // A stored goal equal to the one held ends at the setter's first check; a different one runs
    // through its store and reload as well.
    setSelectedGoal(YearlyGoalHistory::goalOf(year()));
}

QString YearlyGoalController::goalText() const
{
    return QLocale().toString(selectedGoal_);
}

QString YearlyGoalController::yearText() const
{
    //: Label below the yearly step goal number, e.g. 'steps in 2026'
    return QCoreApplication::translate("YearlyGoalSettingView", "steps in %1").arg(year());
}

QString YearlyGoalController::dailyText() const
{
    //: Hint showing the daily equivalent of the yearly goal
    return QCoreApplication::translate("YearlyGoalSettingView", "That's about %1 steps/day")
        .arg(QLocale().toString(dailyEquivalent(selectedGoal_, year())));
}

QColor YearlyGoalController::accent() const
{
    return colorFromHex(completedColorHex(Settings::colorThemePreset().read()));
}

} // namespace vexlo::preferences
