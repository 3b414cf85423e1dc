/*
 * Holds the yearly step goal for its settings page: appear loads the stored goal, setSelectedGoal
 * stores a new one and has the widgets redrawn, and the text methods word it for display. Without
 * services the goal is still stored, but no widget is reloaded.
 */
#include "app/preferences/YearlyGoalController.h"

#include "app/foundation/HexColor.h"
#include "app/settings/Settings.h"
#include "platform/core/Clock.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace vexlo::preferences {

qint64 dailyEquivalent(qint64 goal, int year)
{
    // A goal of 3,660,000 gives 10,000 a day in a leap year and 10,027 in a year of 365 days. A
    // year QDate rejects, such as 0, counts as 365 days.
    const int days = QDate(year, 1, 1).isValid() ? QDate(year, 1, 1).daysInYear() : 365;
    return std::llround(static_cast<double>(goal) / days);
}

namespace {
int currentYear()
{
    return Calendar::dayOf(Clock::now()).year();
}
} // namespace

YearlyGoalController::YearlyGoalController(QObject* parent) : QObject(parent) {}

void YearlyGoalController::setServices(PreferencesServices* services)
{
    if (services_ == services)
        return;
    services_ = services;
    Q_EMIT servicesChanged();
}

void YearlyGoalController::setSelectedGoal(qint64 goal)
{
    if (goal == selectedGoal_)
        return;
    selectedGoal_ = goal;
    Q_EMIT selectedGoalChanged();
    // Written before the reload, so that a widget drawn from the setting finds the new goal.
    Settings::yearlyStepGoal().write(goal);
    if (services_)
        services_->reloadWidgetTimelines();
}

void YearlyGoalController::appear()
{
    // A stored goal equal to the current one ends in the setter, with no signal, write or reload.
    setSelectedGoal(Settings::yearlyStepGoal().read());
}

QString YearlyGoalController::goalText() const
{
    return QLocale().toString(selectedGoal_);
}

QString YearlyGoalController::yearText() const
{
    //: Label below the yearly step goal number, e.g. 'steps in 2026'
    return QCoreApplication::translate("YearlyGoalSettingView", "steps in %1").arg(currentYear());
}

QString YearlyGoalController::dailyText() const
{
    //: Hint showing the daily equivalent of the yearly goal
    return QCoreApplication::translate("YearlyGoalSettingView", "That's about %1 steps/day")
        .arg(QLocale().toString(dailyEquivalent(selectedGoal_, currentYear())));
}

QColor YearlyGoalController::accent() const
{
    return colorFromHex(completedColorHex(Settings::colorThemePreset().read()));
}

} // namespace vexlo::preferences
