#pragma once
// The English texts a coach chat gives the language model: the language line every instruction text opens
// with, the greeting, reminder and coach instructions, the feedback block, and the prompts of a chat's turns.
// Plain functions of their inputs; the model is told which language to answer in.

#include "app/coach/feedback/WorkoutFeedbackContent.h"
#include "app/workouts/model/WorkoutData.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace vexlo::CoachInstructions {

/// The tool names the instructions refer to; the tools carry the same names.
inline constexpr const char* reminderToolName = "addWorkoutReminder";
inline constexpr const char* reminderRequestToolName = "requestReminder";

/// The display name of the workout's kind in the current language; a kind we do not know is named as "other".
QString activityName(const WorkoutData& workout);

/// Opens every instruction text; ends with one blank.
QString coachLanguageLine(const QLocale& locale);
QString coachGreetingInstructions(const WorkoutData& workout, const QLocale& locale);
/// The feedback already on the screen above the chat, ending with one blank; empty without feedback.
QString coachFeedbackBlock(const std::optional<WorkoutFeedbackContent>& feedback);
/// The start time is written in en_US_POSIX in `timeZone`, whatever the person's locale.
QString coachReminderInstructions(const WorkoutData& workout, const QLocale& locale, const QTimeZone& timeZone);
/// The main coach instructions around the workout summary and the feedback block.
QString coachInstructions(const WorkoutData& workout, const QString& workoutSummary,
                          const std::optional<WorkoutFeedbackContent>& feedback, const QLocale& locale);

/// The prompt that asks for the chat's opening line.
QString greetingPrompt();
/// The prompt of a reminder turn for what the person asked to be reminded of; `now` in `timeZone` names today.
QString reminderPrompt(const QString& request, const QDateTime& now, const QTimeZone& timeZone);
/// Put before the next message after the person undid a reminder with this title.
QString removalNote(const QString& title);

} // namespace vexlo::CoachInstructions
