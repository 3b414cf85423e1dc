/*
 * Answers three kinds of model request: the current time, one health figure over a range, and
 * workout lookups. Arguments are checked on the calling thread, and a bad one is answered at once
 * with a text naming the problem or the expected form. Workout lookups then run on a pool thread,
 * with settings and calendar read beforehand and captured by value. Health figures arrive through
 * a callback instead, which dispatches the reply to the GUI thread.
 */
#include "app/coach/tools/DataTools.h"

#include "app/coach/tools/ChatToolDate.h"
#include "app/coach/tools/CoachToolText.h"
#include "app/settings/Settings.h"
#include "app/steps/HealthStatistic.h"
#include "app/workouts/model/WorkoutType.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/core/LocaleFormat.h"
#include "platform/core/MainThread.h"

#include <QJsonValue>

#include <algorithm>
#include <array>
#include <cmath>

namespace vexlo {

namespace {

using lm::GenerationSchema;

/// An optional text argument: absent also when the model wrote null.
std::optional<QString> optionalText(const QJsonObject& arguments, const QString& key)
{
    // A missing key gives an undefined value, for which isString() is false just as for null or a
    // number, so these all become nullopt. An empty string still counts as present.
    const QJsonValue value = arguments.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// One row ties the name the model sends to the store's metric and to the words of the answer. A
// null unitWord marks a figure in metres, which is written through CoachToolText::distance in the
// person's units.
struct MetricInfo
{
    const char* name;
    HealthStatistic::Metric metric;
    const char* label;
    const char* unitWord;
};

// The schema's choices and the lookup in HealthDataTool::call both read this table, so a new row
// is offered and accepted together. The array size has to grow with it.
constexpr std::array<MetricInfo, 5> metrics{{
    {"steps", HealthStatistic::Metric::steps, "Steps", " steps"},
    {"distance", HealthStatistic::Metric::distance, "Distance", nullptr},
    {"activeEnergy", HealthStatistic::Metric::activeEnergy, "Active energy", " kcal"},
    {"flightsClimbed", HealthStatistic::Metric::flightsClimbed, "Flights climbed", " flights"},
    {"heartRateAverage", HealthStatistic::Metric::heartRateAverage, "Average heart rate", " bpm"},
}};

const QString unreadableHealthDates =
    QStringLiteral("Could not read the dates. Use the format yyyy-MM-dd, for example 2026-05-01.");
// Used for an empty list and for personal bests without a single entry, so the model meets one
// wording for "nothing found".
const QString noMatchingWorkouts = QStringLiteral("No matching workouts found.");
const QString dateRangeInstruction =
    QStringLiteral("Provide a start and end date in the format yyyy-MM-dd for a date range lookup.");
const QString byTypeInstruction = QStringLiteral("Provide a workout type, for example Running, for a by-type lookup.");

// Writes one line per workout in the order given. An empty list becomes a sentence, so the model
// is not handed an empty reply.
QString listText(const QList<WorkoutData>& workouts, UnitSystem system, const CalendarSettings& calendar)
{
    if (workouts.isEmpty())
        return noMatchingWorkouts;
    QStringList lines;
    for (const WorkoutData& workout : workouts)
        lines.append(WorkoutHistoryTool::workoutLine(workout, system, calendar));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// getCurrentDateTime -------------------------------------------------------------------------------------------

QString DateTimeTool::name() const
{
    return QStringLiteral("getCurrentDateTime");
}

QString DateTimeTool::description() const
{
    return QStringLiteral("Get the current date, weekday, time, and timezone to resolve relative dates.");
}

GenerationSchema DateTimeTool::arguments() const
{
    // The empty property list tells the model to call without arguments; call() ignores whatever
    // it receives.
    return GenerationSchema::object(QStringLiteral("Arguments"), {});
}

QString DateTimeTool::text(const QDateTime& now, const QLocale& locale, const CalendarSettings& calendar)
{
    // Only the locale is replaced. The time zone stays the calendar's, so the time written agrees
    // with the zone named at the end of the sentence.
    const CalendarSettings inLocale{calendar.timeZone, locale, calendar.firstDayOfWeek};
    return QStringLiteral("Current date and time: ") + LocaleFormat::dateSkeleton(now, u"yMMMMEEEEdjm", inLocale) +
           QStringLiteral(" (timezone ") + QString::fromUtf8(calendar.timeZone.id()) + QStringLiteral(").");
}

void DateTimeTool::call(const QJsonObject&, std::function<void(QString)> reply)
{
    // Replies before call() returns, since no store has to be read.
    reply(text(Clock::now(), dependencies_.models->appLocale(), Calendar::current()));
}

// getHealthData ------------------------------------------------------------------------------------------------

QString HealthDataTool::name() const
{
    return QStringLiteral("getHealthData");
}

QString HealthDataTool::description() const
{
    return QStringLiteral("Get total or average health data over a date range from Vexlo's health store.");
}

GenerationSchema HealthDataTool::arguments() const
{
    QStringList names;
    for (const MetricInfo& info : metrics)
        names.append(QString::fromLatin1(info.name));
    return GenerationSchema::object(
        QStringLiteral("Arguments"),
        {{QStringLiteral("metric"),
          GenerationSchema::anyOf(names, QStringLiteral("Which metric to fetch"), QStringLiteral("Metric"))},
         {QStringLiteral("startDate"), GenerationSchema::string(QStringLiteral("Start date, format yyyy-MM-dd"))},
         {QStringLiteral("endDate"), GenerationSchema::string(QStringLiteral("End date, format yyyy-MM-dd"))}});
}

void HealthDataTool::call(const QJsonObject& arguments, std::function<void(QString)> reply)
{
    const QString metricName = arguments.value(QStringLiteral("metric")).toString();
    // A missing or non-text metric reads as an empty string, matches no row and ends in the
    // "Unexpected value" answer.
    const auto info = std::find_if(metrics.begin(), metrics.end(),
                                   [&](const MetricInfo& m) { return metricName == QLatin1StringView(m.name); });
    if (info == metrics.end()) {
        reply(QStringLiteral("metric: Unexpected value \"") + metricName + QStringLiteral("\" for Metric"));
        return;
    }
    // A missing date likewise becomes empty text, which cannot be parsed, so it is answered with
    // the format hint below.
    const QString startText = arguments.value(QStringLiteral("startDate")).toString();
    const QString endText = arguments.value(QStringLiteral("endDate")).toString();
    // Swapped bounds are put in order: a range the model wrote backwards still means those days.
    const auto range = ChatToolDate::range(startText, endText);
    if (!range) {
        reply(unreadableHealthDates);
        return;
    }
    // Read before the lookup and captured, so the units are those in force when the model asked,
    // however late the value arrives.
    const UnitSystem system = Settings::unitSystem().read();
    const MetricInfo metric = *info;
    // The exclusive end is passed so that the last day counts in full: 2026-05-01 to 2026-05-01
    // runs from the start of May 1 to the start of May 2.
    HealthStatistic::value(dependencies_.healthStoreInUse(), metric.metric, range->start, range->end,
                           [metric, system, startText, endText, reply = std::move(reply)](std::optional<double> value) {
                               const QString label = QString::fromLatin1(metric.label);
                               QString text;
                               // No data is kept apart from zero: an absent value gives this
                               // sentence, while a value of 0 is reported as "Steps: 0 steps".
                               if (!value) {
                                   text = QStringLiteral("No ") + label + QStringLiteral(" data found for that range.");
                               } else {
                                   const QString valueText = metric.unitWord ? CoachToolText::wholeNumber(*value) +
                                                                                   QString::fromLatin1(metric.unitWord)
                                                                             : CoachToolText::distance(*value, system);
                                   // The answer quotes the date texts as the model sent them, not
                                   // the parsed days, so it can match them to its own request.
                                   text = label + QStringLiteral(": ") + valueText + QStringLiteral(" (from ") +
                                          startText + QStringLiteral(" to ") + endText + QStringLiteral(").");
                               }
                               // Dispatched so that the reply runs on the GUI thread, whichever
                               // thread delivers the value.
                               MainThread::dispatch([reply, text] { reply(text); });
                           });
}

// getWorkoutHistory --------------------------------------------------------------------------------------------

QString WorkoutHistoryTool::name() const
{
    return QStringLiteral("getWorkoutHistory");
}

QString WorkoutHistoryTool::description() const
{
    return QStringLiteral("Look up the person's past workouts: recent, in a date range, by type, or personal bests.");
}

GenerationSchema WorkoutHistoryTool::arguments() const
{
    // call() copes with the absence of every field marked `true`: a missing limit falls back to 5,
    // and a missing type or date is answered with what to provide.
    return GenerationSchema::object(
        QStringLiteral("Arguments"),
        {{QStringLiteral("query"),
          GenerationSchema::anyOf({QStringLiteral("recent"), QStringLiteral("dateRange"), QStringLiteral("byType"),
                                   QStringLiteral("personalBest")},
                                  QStringLiteral("Which kind of lookup to run"), QStringLiteral("Query"))},
         {QStringLiteral("workoutType"),
          GenerationSchema::string(QStringLiteral("Activity name, for example Traditional Strength Training, Walking, "
                                                  "Cycling; a partial name like Strength also matches; for byType")),
          true},
         {QStringLiteral("startDate"), GenerationSchema::string(QStringLiteral("Start date yyyy-MM-dd; for dateRange")),
          true},
         {QStringLiteral("endDate"), GenerationSchema::string(QStringLiteral("End date yyyy-MM-dd; for dateRange")),
          true},
         {QStringLiteral("limit"), GenerationSchema::integer(QStringLiteral("Max workouts to return")), true}});
}

// Parts are added in a fixed order and left out when there is no figure for them, so the line
// needs no placeholders: a strength session goes from minutes straight to kcal.
QString WorkoutHistoryTool::workoutLine(const WorkoutData& workout, UnitSystem system, const CalendarSettings& calendar)
{
    QStringList parts;
    parts.append(CoachToolText::monthDayYear(workout.startDate, calendar));
    parts.append(CoachToolText::activityName(workout.workoutType));
    // The duration is in seconds and its minutes are truncated: 1899 s is 31.65 minutes and reads
    // "31 min".
    parts.append(CoachToolText::wholeNumber(workout.duration / 60.0) + QStringLiteral(" min"));
    // An unknown stored type counts as `other`, which has no distance figures, so its distance is
    // not written even when one is recorded.
    if (CoachToolText::hasDistanceFigures(workoutTypeOrOther(workout.workoutType)) && workout.distance > 0) {
        parts.append(CoachToolText::distance(workout.distance, system));
        // Hikes keep their distance but get no pace. The test is on the stored text, not on the
        // enum, and a missing or zero pace is skipped as well.
        if (workout.workoutType != QLatin1String("Hiking") && workout.averagePace && *workout.averagePace > 0) {
            // Converted to the person's units before the split, since minutes and seconds cannot
            // be scaled apart. A pace of 6.17 gives 6 and 0.17 * 60 = 10.2, so "6:10". Truncating
            // keeps the seconds below 60: 6.999 gives 6:59.
            const double pace = paceFromPerKilometer(system, *workout.averagePace);
            const double minutes = std::trunc(pace);
            parts.append(QString::asprintf("%d:%02d per ", int(minutes), int(std::trunc((pace - minutes) * 60.0))) +
                         (system == UnitSystem::imperial ? QStringLiteral("miles") : QStringLiteral("km")) +
                         QStringLiteral(" pace"));
        }
    }
    parts.append(CoachToolText::wholeNumber(workout.activeEngery) + QStringLiteral(" kcal"));
    if (workout.averageHeartRate)
        parts.append(QStringLiteral("avg HR ") + CoachToolText::wholeNumber(*workout.averageHeartRate) +
                     QStringLiteral(" bpm"));
    if (workout.maxHeartRate)
        parts.append(QStringLiteral("max HR ") + CoachToolText::wholeNumber(*workout.maxHeartRate) +
                     QStringLiteral(" bpm"));
    return parts.join(QStringLiteral(", "));
}

// Each kind of query has its own branch and returns from it, because `reply` may have been moved
// into the background job by then. Reaching the last line means the query was missing or unknown.
void WorkoutHistoryTool::call(const QJsonObject& arguments, std::function<void(QString)> reply)
{
    const QString query = arguments.value(QStringLiteral("query")).toString();
    int limit = 5;
    const QJsonValue limitValue = arguments.value(QStringLiteral("limit"));
    if (limitValue.isDouble()) {
        // The clamp comes before the cast, so a huge number cannot overflow the int: 0 becomes 1,
        // 7.9 becomes 7 and 1000 becomes 20. A limit that is absent or no number keeps 5.
        const double asked = limitValue.toDouble();
        limit = std::isfinite(asked) ? int(std::clamp(asked, 1.0, 20.0)) : 5;
    }
    const UnitSystem system = Settings::unitSystem().read();
    const CalendarSettings calendar = Calendar::current();
    // The background jobs capture only this address, so the repository has to outlive every job
    // started here.
    WorkoutRepository* repository = &dependencies_.workoutsInUse();

    if (query == QLatin1String("recent")) {
        CoachToolText::answerInBackground(
            [repository, limit, system, calendar] {
                return listText(repository->recentWorkouts(limit), system, calendar);
            },
            std::move(reply));
        return;
    }
    if (query == QLatin1String("dateRange")) {
        const auto startText = optionalText(arguments, QStringLiteral("startDate"));
        const auto endText = optionalText(arguments, QStringLiteral("endDate"));
        // Swapped bounds are put in order rather than answered with an empty list.
        const auto range = startText && endText ? ChatToolDate::range(*startText, *endText) : std::nullopt;
        // Reached when either date is absent as well as when one cannot be read.
        if (!range) {
            reply(dateRangeInstruction);
            return;
        }
        CoachToolText::answerInBackground(
            [repository, range = *range, limit, system, calendar] {
                QList<WorkoutData> found;
                // The repository includes its end; the range's end is the next day's start and is not part of it.
                for (const WorkoutData& workout : repository->workouts(range.start, range.end)) {
                    // For May 1 to May 3 the end is May 4 at 00:00: a workout starting at that
                    // very moment is dropped, one at 23:59 on May 3 stays. The end is tested along
                    // with the limit, so a dropped workout takes no place, and those kept are the
                    // first in the repository's order.
                    if (workout.startDate < range.end && found.size() < limit)
                        found.append(workout);
                }
                return listText(found, system, calendar);
            },
            std::move(reply));
        return;
    }
    if (query == QLatin1String("byType")) {
        // Trimmed before the check because an empty filter matches every type: a text of blanks
        // would otherwise list any workout.
        const QString wanted =
            CoachToolText::trimmedOfSpaces(optionalText(arguments, QStringLiteral("workoutType")).value_or(QString()));
        if (wanted.isEmpty()) {
            reply(byTypeInstruction);
            return;
        }
        CoachToolText::answerInBackground(
            [repository, wanted, limit, system, calendar] {
                QList<WorkoutData> found;
                // The limit counts matches, not workouts looked at, so the search goes through the
                // whole history until enough are found.
                for (const WorkoutData& workout : repository->getAll()) {
                    if (found.size() >= limit)
                        break;
                    if (CoachToolText::typeMatches(workout.workoutType, wanted))
                        found.append(workout);
                }
                return listText(found, system, calendar);
            },
            std::move(reply));
        return;
    }
    if (query == QLatin1String("personalBest")) {
        CoachToolText::answerInBackground(
            [repository, system, calendar] {
                // The four lookups are independent, so one workout can appear under several
                // labels. A best that does not exist leaves no line, and the limit plays no part
                // here.
                const std::pair<const char*, std::optional<WorkoutData>> bests[] = {
                    {"Longest distance", repository->longestDistanceWorkout()},
                    {"Longest duration", repository->longestDurationWorkout()},
                    {"Fastest pace", repository->fastestPaceWorkout()},
                    {"Most calories", repository->mostCaloriesWorkout()},
                };
                QStringList lines;
                for (const auto& [label, workout] : bests) {
                    if (workout)
                        lines.append(QString::fromLatin1(label) + QStringLiteral(": ") +
                                     workoutLine(*workout, system, calendar));
                }
                return lines.isEmpty() ? noMatchingWorkouts : lines.join(QLatin1Char('\n'));
            },
            std::move(reply));
        return;
    }
    reply(QStringLiteral("query: Unexpected value \"") + query + QStringLiteral("\" for Query"));
}

} // namespace vexlo
