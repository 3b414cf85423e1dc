#pragma once
// The goal colours of the colour theme in force, and the calendar day of a date that QML hands in: what the day
// rows and the calendar cells of several screens draw from.
#include "app/settings/SettingsFollower.h"

#include <QColor>
#include <QDate>
#include <QVariant>

#include <vector>

namespace vexlo {
class SettingsManager;
}

namespace vexlo::presentation {

/// The three goal colours of the colour theme in force, fully opaque.
struct GoalColors
{
    QColor restDay;
    QColor completed;
    QColor inProgress;

    /// The colours of the `colorThemePreset` setting (the custom colours for `custom`) as `settings` has it now;
    /// the default theme's without settings.
    static GoalColors of(const SettingsManager* settings);

    friend bool operator==(const GoalColors&, const GoalColors&) = default;
};

/// The calendar day of a date or a moment as QML hands it in (a moment is read in the calendar's time zone);
/// invalid for anything else.
QDate calendarDayOf(const QVariant& value);

/// The change signals of the goal colour settings.
std::vector<SettingsFollower::Signal> goalColorSignals();

} // namespace vexlo::presentation
