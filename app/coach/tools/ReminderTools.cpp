/*
 * Lets the language model set up a reminder in two ways: one tool records a one-sentence request
 * once access is granted, the other writes the reminder itself. Neither returns a value: the
 * outcome reaches the model as a text passed to reply, and what the chat picks up later goes into
 * the shared inbox. The request tool may wait for the person, so its answer can come from a
 * time-out instead. The writing tool checks its arguments, works out a due time, claims the turn's
 * single write and only then starts it.
 */
#include "app/coach/tools/ReminderTools.h"

#include "app/coach/tools/ChatToolDate.h"
#include "app/coach/tools/CoachToolText.h"
#include "app/foundation/DayCalendar.h"
#include "app/settings/Settings.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/lm/PersonWait.h"

#include <QCoreApplication>
#include <QJsonValue>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace vexlo {

namespace {

using lm::GenerationSchema;

// These replies are instructions to the model, not text for the person, so they are not
// translated. The r texts belong to the request tool, the a texts to the writing tool. r1 and a1
// to a4 ask for another call with better arguments; the rest end the matter with one short
// sentence.
const QString r1 = QStringLiteral(
    "Nothing was named to remind them of. Call the tool again with one sentence saying what the reminder is for.");
const QString r2 = QStringLiteral(
    "A reminder is being added for that. Reply with one short sentence saying you are setting it up now. Do not say "
    "it is already done, do not name a date or a time, and do not call this tool again.");
const QString r3 = QStringLiteral(
    "They have not given this app access to their Reminders, so nothing can be added. Reply with one short sentence "
    "telling them to turn Reminders on for Vexlo in Settings. Do not claim a reminder was set.");
const QString a1 = QStringLiteral("No title was given. Call the tool again with a short title naming the session.");
const QString a2 =
    QStringLiteral("Could not read that date. Call the tool again with the format yyyy-MM-dd, for example 2026-08-20.");
const QString a3 =
    QStringLiteral("That date has already passed. Call the tool again with a day in the future, within the next week.");
const QString a4 = QStringLiteral("That date is too far away. Call the tool again with a day within the next week.");
const QString a5 = QStringLiteral(
    "The reminder has already been added. Do not call this tool again. Reply with one short sentence telling them it "
    "is set.");
const QString a6 = QStringLiteral(
    "The reminder could not be added. Reply with one short sentence telling them it did not work and they can add it "
    "themselves. Do not claim it was saved.");
const QString a7 = QStringLiteral(
    "The reminder was added successfully. Reply with one short sentence telling them it is set. Do not repeat the "
    "title or the date.");

/// A whole-number argument; none when absent, null or not a finite number.
std::optional<qint64> optionalInteger(const QJsonObject& arguments, const QString& key)
{
    const QJsonValue value = arguments.value(key);
    // A number sent as a string, such as "20", counts as absent too, so the due time then falls
    // back to the workout's hour.
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    // Converting a double outside the integer's range is undefined, so the clamp comes before the
    // cast. The cast drops the fraction: 7.9 becomes 7.
    return qint64(std::clamp(value.toDouble(), -1e9, 1e9));
}

} // namespace

// requestReminder ----------------------------------------------------------------------------------------------

QString WorkoutReminderRequestTool::name() const
{
    return QStringLiteral("requestReminder");
}

QString WorkoutReminderRequestTool::description() const
{
    return QStringLiteral("Arrange a reminder in Vexlo's reminders for something you have advised the person to do. "
                          "Call this whenever they ask to be reminded of anything.");
}

GenerationSchema WorkoutReminderRequestTool::arguments() const
{
    return GenerationSchema::object(
        QStringLiteral("Arguments"),
        {{QStringLiteral("summary"),
          GenerationSchema::string(QStringLiteral(
              "One sentence naming exactly what to remind them to do, drawn from your advice in this conversation and "
              "from what they asked for, for example \"Walk 2.7 km at an easy pace\" or \"Take two rest days before "
              "the next run\". Never an abstract phrase like \"Next session\""))}});
}

// An empty summary is answered at once, before access is asked for, and leaves the inbox
// untouched. The callbacks hold their own share of the inbox and a copy of reply, so they do not
// depend on this object when the person answers late.
void WorkoutReminderRequestTool::call(const QJsonObject& arguments, std::function<void(QString)> reply)
{
    const QString summary = arguments.value(QStringLiteral("summary")).toString().trimmed();
    if (summary.isEmpty()) {
        reply(r1);
        return;
    }
    // The access question may wait for the person; one left unanswered counts as refused, so the turn ends.
    const auto refused = [inbox = inbox_, reply] {
        inbox->setAccessDenied();
        reply(r3);
    };
    const auto wait = lm::PersonWait::start(refused);
    access_->ensureRemindersAccess([wait, refused, inbox = inbox_, summary, reply](bool granted) {
        // This comes before the look at granted, because refused() may already have run: otherwise
        // a late answer would call reply a second time, or record a request for a turn that was
        // told no.
        if (!wait->answer())
            return; // the time-out has answered already
        if (!granted) {
            refused();
            return;
        }
        inbox->setRequest(summary);
        reply(r2);
    });
}

// addWorkoutReminder -------------------------------------------------------------------------------------------

QString WorkoutReminderTool::name() const
{
    return QStringLiteral("addWorkoutReminder");
}

QString WorkoutReminderTool::description() const
{
    // The model is only asked to call once; claimStage() in call() is what holds it to that.
    return QStringLiteral("Add a reminder to Vexlo's reminders for the workout the person should do next. Call this "
                          "exactly once.");
}

// The keys must match those call() reads. Without title or a readable date the call is turned
// down, while notes, hour and minute each have a fallback.
GenerationSchema WorkoutReminderTool::arguments() const
{
    return GenerationSchema::object(
        QStringLiteral("Arguments"),
        {{QStringLiteral("title"),
          GenerationSchema::string(QStringLiteral(
              "Reminder title in the person's own language, under eight words, naming the activity and what to do, "
              "for example \"Walk 2.7 km at 13:16 pace\" or \"Easy 30 minute recovery run\". Never an abstract phrase "
              "like \"Endurance extension\" or \"Next session\""))},
         {QStringLiteral("notes"),
          GenerationSchema::string(QStringLiteral(
              "The session you recommended, written out in the person's own language over two or three short lines, "
              "each on its own line. First the workout itself with its numbers: the distance, duration, pace or sets "
              "to aim for. Then how it should feel, such as the effort to hold or how hard to push. Then anything to "
              "watch out for, such as a warm-up, terrain, or recovery afterwards. They will read this days from now "
              "with nothing else in front of them, so do not refer back to this conversation"))},
         {QStringLiteral("date"), GenerationSchema::string(QStringLiteral("Day of the reminder, format yyyy-MM-dd"))},
         {QStringLiteral("hour"),
          GenerationSchema::integer(QStringLiteral(
              "Hour of the reminder on a 24-hour clock, 0 to 23. Set this ONLY when they asked to be reminded at a "
              "particular time of day, for example \"remind me at 8pm\" or \"in the evening\". Leave it out "
              "otherwise, and the reminder lands on the hour they trained at, which is what they usually want")),
          true},
         {QStringLiteral("minute"),
          GenerationSchema::integer(QStringLiteral(
              "Minutes past the hour, 0 to 59. Set this only alongside hour, and only when they named the minutes "
              "themselves, such as half past seven. Leave it out for the top of the hour")),
          true}});
}

// Without an hour the minute is ignored: a workout begun at 07:45 gives 07:00, even if minute is
// 30. A workout with no valid start gives midnight. Values out of range are clamped, not refused,
// so hour 25 becomes 23.
QDateTime WorkoutReminderTool::reminderDueDate(const QDateTime& day, std::optional<qint64> hour,
                                               std::optional<qint64> minute, const WorkoutData& workout)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDate date = calendar.dayOf(day);
    int h = 0;
    int m = 0;
    if (!hour) {
        h = workout.startDate.isValid() ? calendar.hourOf(workout.startDate) : 0;
    } else {
        h = int(std::clamp<qint64>(*hour, 0, 23));
        m = minute ? int(std::clamp<qint64>(*minute, 0, 59)) : 0;
    }
    const QTime time(h, m);
    const QTimeZone& zone = calendar.zone();
    // The wanted clock reading is first written down as if it were UTC; taking a zone offset away
    // from it then gives the real instant.
    const QDateTime asUtc(date, time, QTimeZone::utc());
    // The offsets in force a day before and a day after: a day holds at most one change, so a reading that exists
    // is one of these two; where it exists twice the earlier instant is the first of the repeated times.
    std::optional<QDateTime> best;
    // Each candidate is converted back and kept only if it shows the wanted reading. Say clocks go
    // from +2 to +1 and 02:30 occurs twice: the offsets give 00:30 and 01:30 UTC, both read 02:30,
    // and the earlier wins. When clocks go from +1 to +2 and skip 02:30, the candidates read 03:30
    // and 01:30, so neither is kept.
    for (const int offset :
         {zone.offsetFromUtc(asUtc.addSecs(-24 * 3600)), zone.offsetFromUtc(asUtc.addSecs(24 * 3600))}) {
        const QDateTime candidate = asUtc.addSecs(-offset).toTimeZone(zone);
        if (candidate.date() == date && candidate.time() == time && (!best || candidate < *best))
            best = candidate;
    }
    if (best)
        return *best;
    // Skipped by a daylight-saving change: the first moment after the gap.
    if (const auto after = calendar.wallClock(date, time)) {
        // previousTransition looks strictly before its argument, so the extra second lets a change
        // at exactly that moment be found. If 02:00 jumps to 03:00, a wanted 02:30 becomes 03:00,
        // not 03:30.
        const QTimeZone::OffsetData change = zone.previousTransition(after->addSecs(1));
        QDateTime first = change.atUtc.toTimeZone(zone);
        // A change on another day is not the gap in question, and a zone without changes gives an
        // invalid time; both fall through to the start of the day.
        if (first.isValid() && first.date() == date && first <= *after)
            return first;
    }
    return calendar.startOfDay(date);
}

// Builds the line from two or three figures. The duration is always there; distance and pace join
// it where the activity has them and they are above zero.
QString WorkoutReminderTool::workoutAttributionLine(const WorkoutData& workout)
{
    const CalendarSettings calendar = Calendar::current();
    const UnitSystem system = Settings::unitSystem().read();
    const WorkoutType kind = workoutTypeOrOther(workout.workoutType);
    // Both years are taken in the calendar's time zone, since around New Year the same instant can
    // fall in different years in different zones.
    const bool thisYear = DayCalendar(calendar.timeZone).dayOf(workout.startDate).year() ==
                          DayCalendar(calendar.timeZone).dayOf(Clock::now()).year();
    const QString day = thisYear ? CoachToolText::monthDay(workout.startDate, calendar)
                                 : CoachToolText::monthDayYear(workout.startDate, calendar);
    QStringList figures;
    if (CoachToolText::hasDistanceFigures(kind) && workout.distance > 0)
        figures.append(CoachToolText::distance(workout.distance, system));
    figures.append(CoachToolText::clockDuration(workout.duration));
    // A hike gets no pace. The pace is in minutes and clockDuration takes seconds, hence the
    // factor 60: 6.5 minutes becomes 390 seconds, shown as 6:30.
    if (CoachToolText::hasDistanceFigures(kind) && kind != WorkoutType::hiking && workout.averagePace &&
        *workout.averagePace > 0)
        figures.append(CoachToolText::clockDuration(paceFromPerKilometer(system, *workout.averagePace) * 60.0) +
                       QLatin1Char('/') + distanceUnitAbbreviation(system));
    // Only the duration is there so far, as for an activity without distance, so energy gives the
    // line a second figure.
    if (figures.size() < 2)
        figures.append(CoachToolText::wholeNumber(workout.activeEngery) + QLatin1Char(' ') +
                       //: Kilocalories unit
                       QCoreApplication::translate("WorkoutReminderTool", "kcal"));
    //: Appended to a coach-written reminder, naming the workout its advice came from
    return QCoreApplication::translate("WorkoutReminderTool", "From your %1 on %2: %3")
        .arg(CoachToolText::activityName(workout.workoutType), day, figures.join(QStringLiteral(" \u00B7 ")));
}

void WorkoutReminderTool::call(const QJsonObject& arguments, std::function<void(QString)> reply)
{
    const QString title = arguments.value(QStringLiteral("title")).toString().trimmed();
    if (title.isEmpty()) {
        reply(a1);
        return;
    }
    const auto day = ChatToolDate::day(arguments.value(QStringLiteral("date")).toString());
    if (!day) {
        reply(a2);
        return;
    }
    // The due time is needed before the range checks because they compare exact moments, not days.
    const QDateTime due = reminderDueDate(*day, optionalInteger(arguments, QStringLiteral("hour")),
                                          optionalInteger(arguments, QStringLiteral("minute")), workout_);
    const QDateTime now = Clock::now();
    // Today's date can still fail here: with no hour given and a workout begun at 07:15, a call at
    // 09:00 yields 07:00, which has passed.
    if (!(due > now)) {
        reply(a3);
        return;
    }
    // The texts ask for a day within the week; the limit itself allows two.
    const QDateTime latest = DayCalendar::current().addDays(now, 14);
    if (!latest.isValid() || due > latest) {
        reply(a4);
        return;
    }
    // Claimed after the argument checks, so a call turned down for a bad title or date does not
    // use up the turn's one reminder. Claimed before the write starts, so a second call cannot
    // begin another while the first is still running.
    if (!inbox_->claimStage()) {
        reply(a5);
        return;
    }
    const QString trimmedNotes = arguments.value(QStringLiteral("notes")).toString().trimmed();
    const QString attribution = workoutAttributionLine(workout_);
    // The attribution is always added here, so the model does not have to name the workout;
    // without notes it stands alone, with no blank lines above it.
    const QString notes = trimmedNotes.isEmpty() ? attribution : trimmedNotes + QStringLiteral("\n\n") + attribution;
    access_->createReminder(title, notes, due,
                            [inbox = inbox_, title, due, reply = std::move(reply)](std::optional<QString> identifier) {
                                if (!identifier) {
                                    // Released before replying, so that a further call made in
                                    // response to the reply finds the claim free.
                                    inbox->releaseStage();
                                    reply(a6);
                                    return;
                                }
                                // The receipt is staged before the reply, so it is already in the
                                // inbox when the model's turn goes on. It carries the store's
                                // identifier, which ties it to the reminder just written.
                                inbox->stage(ChatReminderReceipt{QUuid::createUuid(), title, due, *identifier,
                                                                 ChatReminderReceipt::State::added});
                                reply(a7);
                            });
}

} // namespace vexlo
