#pragma once
// The goal colours of the colour theme in force, and the calendar day of a date that QML hands in: what the day
// rows and the calendar cells of several screens draw from.
#include <QColor>
#include <QDate>
#include <QObject>
#include <QVariant>

#include <functional>

namespace vexlo::presentation {

/// The three goal colours of the colour theme in force, fully opaque.
struct GoalColors
{
    QColor restDay;
    QColor completed;
    QColor inProgress;

    /// The colours of the `colorThemePreset` setting (the custom colours for `custom`), read now.
    static GoalColors current();

    friend bool operator==(const GoalColors&, const GoalColors&) = default;
};

/// The calendar day of a date or a moment as QML hands it in (a moment is read in the calendar's time zone);
/// invalid for anything else.
QDate calendarDayOf(const QVariant& value);

/// Calls `changed` whenever one of the goal colour settings changes (when a settings manager lives).
void onGoalColorsChanged(QObject* receiver, const std::function<void()>& changed);

} // namespace vexlo::presentation
