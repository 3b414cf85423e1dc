/*
 * Keeps the goal picked on the wheel and derives the texts, symbol and distance shown for it. Each
 * change of the selection is written to the settings and synced to the watch at once. appear()
 * remembers the stored goal as the starting point, and disappear() compares the stored goal with
 * it, so the history, app lock and widgets see one change however often the wheel moved.
 */
#include "app/preferences/goals/GoalSettingController.h"

#include "app/foundation/DayKey.h"
#include "app/preferences/goals/GoalSetting.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/settings/StepGoalHistory.h"
#include "platform/core/LocaleFormat.h"

namespace vexlo::preferences {

GoalSettingController::GoalSettingController(QObject* parent) : QObject(parent) {}

void GoalSettingController::setServices(PreferencesServices* services)
{
    if (services_ == services)
        return;
    services_ = services;
    Q_EMIT servicesChanged();
    Q_EMIT distanceTextChanged();
}

void GoalSettingController::setSettings(SettingsManager* settings)
{
    if (settings_ == settings)
        return;
    // Drops the link to the previous manager, whose unit changes would otherwise still signal
    // here.
    disconnect(unitConnection_);
    settings_ = settings;
    if (settings_)
        unitConnection_ =
            connect(settings_, &SettingsManager::unitSystemChanged, this, &GoalSettingController::distanceTextChanged);
    Q_EMIT settingsChanged();
    Q_EMIT distanceTextChanged();
}

void GoalSettingController::setSelectedGoal(qint64 goal)
{
    // Also keeps appear() from writing and syncing when the stored goal is already the selected
    // one.
    if (goal == selectedGoal_)
        return;
    selectedGoal_ = goal;
    Q_EMIT selectedGoalChanged();
    Q_EMIT distanceTextChanged();
    // Written after the signals, so a directly connected slot that reads the stored goal still
    // finds the old one.
    Settings::stepGoal().write(goal);
    if (services_)
        services_->syncSettingsToWatch();
}

QVariantList GoalSettingController::goalRangeValues() const
{
    QVariantList values;
    for (const qint64 goal : goalRange())
        values.append(goal);
    return values;
}

QStringList GoalSettingController::goalRowTexts()
{
    QStringList texts;
    for (const qint64 goal : goalRange())
        texts.append(LocaleFormat::integer(goal));
    return texts;
}

int GoalSettingController::selectedIndex() const
{
    // Rows start at 1000 in steps of 500, so 10000 is row 18.
    return static_cast<int>(goalRange().indexOf(selectedGoal_));
}

QString GoalSettingController::goalText() const
{
    // Grouped as the goal is everywhere else ("12,000 steps" in the settings, the yearly goal's "3,650,000").
    return LocaleFormat::integer(selectedGoal_);
}

QString GoalSettingController::goalSymbol() const
{
    return goalBand(selectedGoal_).symbol;
}

QString GoalSettingController::goalColorName() const
{
    return goalBand(selectedGoal_).colorName;
}

QString GoalSettingController::milestoneTitle() const
{
    return goalBand(selectedGoal_).title;
}

QString GoalSettingController::milestoneDescription() const
{
    return goalBand(selectedGoal_).description;
}

QString GoalSettingController::distanceText() const
{
    // Without services a fixed step length applies: 10000 steps come to 7.60 km.
    const double perStep = services_ ? services_->kilometresPerStep() : 0.00076;
    // The unit is read from the stored settings; `settings_` only signals that it changed.
    return estimatedDistanceText(selectedGoal_, perStep, Settings::unitSystem().read());
}

void GoalSettingController::appear()
{
    shown_ = true;
    const qint64 stored = Settings::stepGoal().read();
    setSelectedGoal(stored);
    if (initialStepGoal_ != stored) {
        initialStepGoal_ = stored;
        Q_EMIT initialStepGoalChanged();
    }
}

void GoalSettingController::disappear()
{
    // A second call without an appear() in between does nothing, so one visit is not logged twice.
    if (!shown_)
        return;
    shown_ = false;
    const qint64 goal = Settings::stepGoal().read();
    // A wheel that was moved and brought back to its starting goal counts as unchanged.
    if (goal == initialStepGoal_)
        return;
    // Without an entry the days before today would count against the new goal: they keep the old one.
    if (Settings::goalChangeLog().read().isEmpty())
        Settings::goalChangeLog().write({{dayKey(QDate(1, 1, 1)), initialStepGoal_}});
    // Comes after the seeding, which depends on finding the log still empty. The history is
    // recorded even without services; only the steps below need them.
    StepGoalHistory::recordGoalChange(goal);
    if (!services_)
        return;
    // The lock is about today: measured with today's steps, not those of the day the home screen shows.
    if (Settings::appLockEnabled().read())
        services_->appLockGoalDidChange(goal, services_->todaySteps());
    services_->refreshForGoalChange();
    services_->reloadWidgetTimelines();
}

} // namespace vexlo::preferences
