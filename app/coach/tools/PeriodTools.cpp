/*
 * Answers questions about totals and fitness over a period by fetching summary rows, computing
 * over them and writing the result as text. Both tools take the same path: dates are read on the
 * calling thread and unreadable ones answered at once, then a pool thread fetches, filters and
 * computes, and a static text() that reads no store writes the answer. Each range carries two
 * ends, the exclusive one for querying and computing and the inclusive one for printing. Swapping
 * them would lose the last day's workouts or print a day too many.
 */
#include "app/coach/tools/PeriodTools.h"

#include "app/coach/tools/ChatToolDate.h"
#include "app/coach/tools/CoachToolText.h"
#include "app/settings/Settings.h"
#include "app/workouts/store/WorkoutRepository.h"

#include <QJsonValue>

#include <cmath>

namespace vexlo {

namespace {

using CoachToolText::monthDay;
using lm::GenerationSchema;

const QString unreadableDates =
    QStringLiteral("Could not read the dates. Use the format yyyy-MM-dd, for example 2026-07-01.");

// Absent, null and non-text arguments all become an empty string, which the callers take as an
// unreadable date, no filter or no comparison.
QString optionalText(const QJsonObject& arguments, const QString& key)
{
    const QJsonValue value = arguments.value(key);
    return value.isString() ? value.toString() : QString();
}

/// The rows of the range whose kind matches the filter (an empty filter keeps every row).
QList<WorkoutSummaryRow> rowsOf(WorkoutRepository& repository, const ChatToolDate::Range& range, const QString& filter)
{
    // The range is queried first and the filter applied to the rows afterwards, by the same
    // two-way matching as the by-type lookup, so a partial name selects the same kinds in both
    // tools.
    QList<WorkoutSummaryRow> rows = repository.workoutSummaries(range.start, range.end);
    if (!filter.isEmpty())
        rows.removeIf(
            [&](const WorkoutSummaryRow& row) { return !CoachToolText::typeMatches(row.workoutType, filter); });
    return rows;
}

QString energy(double kilocalories)
{
    return CoachToolText::wholeNumber(kilocalories) + QStringLiteral(" kcal");
}

// Expects the last day itself, not the exclusive end, or the text would name one day too many. In
// English, the month of May reads "May 1 - May 31".
QString span(const QDateTime& first, const QDateTime& last, const CalendarSettings& calendar)
{
    return monthDay(first, calendar) + QStringLiteral(" - ") + monthDay(last, calendar);
}

QString noWorkouts(const QDateTime& first, const QDateTime& last, const CalendarSettings& calendar)
{
    return QStringLiteral("No workouts between ") + monthDay(first, calendar) + QStringLiteral(" and ") +
           monthDay(last, calendar) + QLatin1Char('.');
}

// The sign is written apart from the magnitude, so the formatters passed in only see values of
// zero or more. A change of -2 sessions with -40 percent reads "-2 sessions (-40%)"; no change at
// all takes the plus sign.
QString delta(const WorkoutAggregator::Delta& change, const std::function<QString(double)>& magnitude)
{
    QString text =
        (change.absolute >= 0 ? QStringLiteral("+") : QStringLiteral("-")) + magnitude(std::fabs(change.absolute));
    // Without a percentage the reason is put in words: a change of 3 reads "+3 sessions (none in
    // the comparison period)".
    if (!change.percent)
        return text + QStringLiteral(" (none in the comparison period)");
    // A negative percentage brings its minus from the number formatting, so only the plus is added
    // by hand.
    return text + QStringLiteral(" (") + (*change.percent >= 0 ? QStringLiteral("+") : QString()) +
           QString::asprintf("%.0f", *change.percent) + QStringLiteral("%)");
}

// Gives the singular, since the caller adds the "s" itself. Any cadence other than monthly reads
// as a week.
QString weekOrMonth(WorkoutFitnessTrend::Cadence cadence)
{
    return cadence == WorkoutFitnessTrend::Cadence::monthly ? QStringLiteral("month") : QStringLiteral("week");
}

} // namespace

// getPeriodSummary ---------------------------------------------------------------------------------------------

QString PeriodSummaryTool::name() const
{
    return QStringLiteral("getPeriodSummary");
}

QString PeriodSummaryTool::description() const
{
    return QStringLiteral(
        "Total up workouts over a period: sessions, active days, duration, distance, energy, with an optional "
        "comparison against a second period. Use for totals, volume trends, and period-vs-period questions. Use "
        "getWorkoutHistory instead to list individual workouts.");
}

GenerationSchema PeriodSummaryTool::arguments() const
{
    // The schema cannot tie the two comparison dates together, so their descriptions ask for both
    // and call() ignores one that comes alone.
    return GenerationSchema::object(
        QStringLiteral("Arguments"),
        {{QStringLiteral("startDate"), GenerationSchema::string(QStringLiteral("Start date, format yyyy-MM-dd"))},
         {QStringLiteral("endDate"), GenerationSchema::string(QStringLiteral("End date, format yyyy-MM-dd"))},
         {QStringLiteral("workoutType"),
          GenerationSchema::string(
              QStringLiteral("Activity to limit to, for example Running; a partial name like Strength also matches")),
          true},
         {QStringLiteral("compareStartDate"),
          GenerationSchema::string(QStringLiteral(
              "Start of a period to compare against, format yyyy-MM-dd; pass together with compareEndDate")),
          true},
         {QStringLiteral("compareEndDate"),
          GenerationSchema::string(QStringLiteral(
              "End of a period to compare against, format yyyy-MM-dd; pass together with compareStartDate")),
          true}});
}

// `first` and `last` are the days to print, both inclusive. The baseline days are read only when
// there is a comparison, so call() may pass invalid ones otherwise.
QString PeriodSummaryTool::text(const WorkoutAggregator::PeriodSummary& summary, const QDateTime& first,
                                const QDateTime& last,
                                const std::optional<WorkoutAggregator::PeriodComparison>& comparison,
                                const QDateTime& baselineFirst, const QDateTime& baselineLast, UnitSystem system,
                                const CalendarSettings& calendar)
{
    // An empty period ends here even if a comparison was asked for; call() relies on this and does
    // not compute one.
    if (summary.sessionCount == 0)
        return noWorkouts(first, last, calendar);
    QStringList lines;

    QStringList totals{QString::number(summary.sessionCount) + QStringLiteral(" sessions over ") +
                           QString::number(summary.activeDays) + QStringLiteral(" active days"),
                       CoachToolText::shortDuration(summary.duration)};
    // Distance and, further down, elevation are left out at zero, so a period of strength training
    // does not read "0.00 km". Duration and energy are written in any case.
    if (summary.distance > 0)
        totals.append(CoachToolText::distance(summary.distance, system));
    totals.append(energy(summary.activeEnergy));
    if (summary.elevationGain > 0)
        totals.append(CoachToolText::wholeNumber(summary.elevationGain) + QStringLiteral(" m elevation"));
    lines.append(span(first, last, calendar) + QStringLiteral(": ") + totals.join(QStringLiteral(", ")) +
                 QLatin1Char('.'));

    if (!summary.breakdown.isEmpty()) {
        QStringList entries;
        // Each activity shows a single measure: its distance if it has any, otherwise its time, as
        // in "Running 3 (15.20 km)" or "Yoga 2 (1h 30m)".
        for (const auto& entry : summary.breakdown)
            entries.append(CoachToolText::activityName(entry.workoutType) + QLatin1Char(' ') +
                           QString::number(entry.sessionCount) + QStringLiteral(" (") +
                           (entry.distance > 0 ? CoachToolText::distance(entry.distance, system)
                                               : CoachToolText::shortDuration(entry.duration)) +
                           QLatin1Char(')'));
        lines.append(QStringLiteral("By activity: ") + entries.join(QStringLiteral(", ")) + QLatin1Char('.'));
    }

    if (comparison) {
        const auto& baseline = comparison->baseline;
        const QString head = QStringLiteral("vs ") + span(baselineFirst, baselineLast, calendar) + QStringLiteral(": ");
        // An empty baseline gets a short line instead of a row of zeros. The "Change" line still
        // follows, where delta() handles a missing percentage.
        if (baseline.sessionCount == 0) {
            lines.append(head + QStringLiteral("no workouts."));
        } else {
            // Distance is written here even at zero, so that each of the four figures in the
            // "Change" line has its counterpart in this one.
            lines.append(head +
                         QStringList{QString::number(baseline.sessionCount) + QStringLiteral(" sessions"),
                                     CoachToolText::shortDuration(baseline.duration),
                                     CoachToolText::distance(baseline.distance, system), energy(baseline.activeEnergy)}
                             .join(QStringLiteral(", ")) +
                         QLatin1Char('.'));
        }
        // Each lambda only supplies the unit, as delta() adds sign and percentage: 5400 s more
        // duration reads "+1h 30m". The order has to stay that of the baseline line, so the model
        // can pair the figures.
        const QStringList changes{
            delta(comparison->sessions,
                  [](double v) { return CoachToolText::wholeNumber(v) + QStringLiteral(" sessions"); }),
            delta(comparison->duration, [](double v) { return CoachToolText::shortDuration(v); }),
            delta(comparison->distance, [system](double v) { return CoachToolText::distance(v, system); }),
            delta(comparison->activeEnergy, [](double v) { return energy(v); }),
        };
        lines.append(QStringLiteral("Change: ") + changes.join(QStringLiteral(", ")) + QLatin1Char('.'));
    }
    return lines.join(QLatin1Char('\n'));
}

void PeriodSummaryTool::call(const QJsonObject& arguments, std::function<void(QString)> reply)
{
    const auto range = ChatToolDate::range(optionalText(arguments, QStringLiteral("startDate")),
                                           optionalText(arguments, QStringLiteral("endDate")));
    // Covers a missing date too, because it arrives as empty text.
    if (!range) {
        reply(unreadableDates);
        return;
    }
    // Trimmed so that a text of blanks counts as no filter and the summary covers every activity.
    const QString filter = CoachToolText::trimmedOfSpaces(optionalText(arguments, QStringLiteral("workoutType")));
    const QString compareStart = optionalText(arguments, QStringLiteral("compareStartDate"));
    const QString compareEnd = optionalText(arguments, QStringLiteral("compareEndDate"));
    // A comparison needs both of its dates; one alone, or one that cannot be read, means no comparison.
    const auto baselineRange =
        !compareStart.isEmpty() && !compareEnd.isEmpty() ? ChatToolDate::range(compareStart, compareEnd) : std::nullopt;
    const UnitSystem system = Settings::unitSystem().read();
    const CalendarSettings calendar = Calendar::current();
    // The job keeps a plain pointer, so the repository must live until the background work has
    // finished.
    WorkoutRepository* repository = &dependencies_.workoutsInUse();
    CoachToolText::answerInBackground(
        [repository, range = *range, baselineRange, filter, system, calendar] {
            const auto summary =
                WorkoutAggregator::summarize(rowsOf(*repository, range, filter), range.start, range.end, calendar);
            std::optional<WorkoutAggregator::PeriodComparison> comparison;
            // The second period is fetched only when the first has sessions; for an empty one
            // text() returns before it would look at the comparison.
            if (summary.sessionCount > 0 && baselineRange) {
                // The same filter goes to both periods; otherwise the running of one month would
                // be compared with every activity of another.
                const auto baseline = WorkoutAggregator::summarize(rowsOf(*repository, *baselineRange, filter),
                                                                   baselineRange->start, baselineRange->end, calendar);
                comparison = WorkoutAggregator::compare(summary, baseline);
            }
            // Computing used `end`, printing uses `endInclusive`: for July 1 to July 7 the totals
            // stop at the start of July 8 and the text names July 7.
            return text(summary, range.start, range.endInclusive, comparison,
                        baselineRange ? baselineRange->start : QDateTime(),
                        baselineRange ? baselineRange->endInclusive : QDateTime(), system, calendar);
        },
        std::move(reply));
}

// getFitnessTrend ----------------------------------------------------------------------------------------------

QString FitnessTrendTool::name() const
{
    return QStringLiteral("getFitnessTrend");
}

QString FitnessTrendTool::description() const
{
    return QStringLiteral(
        "Heart rate at comparable pace over time, bucketed by week or month, for judging whether cardio fitness is "
        "improving. Only covers activities that record both pace and heart rate, so it returns nothing useful for "
        "strength training.");
}

GenerationSchema FitnessTrendTool::arguments() const
{
    return GenerationSchema::object(
        QStringLiteral("Arguments"),
        {{QStringLiteral("startDate"), GenerationSchema::string(QStringLiteral("Start date, format yyyy-MM-dd"))},
         {QStringLiteral("endDate"), GenerationSchema::string(QStringLiteral("End date, format yyyy-MM-dd"))},
         {QStringLiteral("workoutType"),
          GenerationSchema::string(
              QStringLiteral("Activity to limit to, for example Running; leave empty to cover every activity")),
          true}});
}

// A result can hold series, for activities with a trend, and shortfalls, for those with too little
// data. With at least one series the shortfalls follow as notes; with none they make up the whole
// answer.
QString FitnessTrendTool::text(const WorkoutFitnessTrend::Result& trend, const QDateTime& first, const QDateTime& last,
                               UnitSystem system, const CalendarSettings& calendar)
{
    if (trend.series.isEmpty()) {
        // Neither series nor shortfalls is read as a period without any workouts, so it gets the
        // same sentence as an empty summary.
        if (trend.shortfalls.isEmpty())
            return noWorkouts(first, last, calendar);
        QStringList found;
        for (const auto& shortfall : trend.shortfalls) {
            // Names what was found, so the model can explain why there is no trend: "Running 4 (2
            // with pace and heart rate)" means that 2 of 4 sessions qualified.
            const QString head = CoachToolText::activityName(shortfall.workoutType) + QLatin1Char(' ') +
                                 QString::number(shortfall.totalSessions);
            found.append(shortfall.qualifyingSessions > 0
                             ? head + QStringLiteral(" (") + QString::number(shortfall.qualifyingSessions) +
                                   QStringLiteral(" with pace and heart rate)")
                             : head + QStringLiteral(" (no pace or heart rate data)"));
        }
        return QStringLiteral("Not enough paced cardio with heart rate between ") + monthDay(first, calendar) +
               QStringLiteral(" and ") + monthDay(last, calendar) +
               QStringLiteral(" to judge a fitness trend.\nFound: ") + found.join(QStringLiteral(", ")) +
               QLatin1Char('.');
    }
    QStringList lines;
    const QString unit = weekOrMonth(trend.cadence);
    // One heading per activity, then a line for each of its buckets, those without data included,
    // so gaps in time stay visible to the model.
    for (const auto& series : trend.series) {
        lines.append(QStringLiteral("Heart rate at comparable pace, ") +
                     CoachToolText::activityName(series.workoutType) + QStringLiteral(", by ") + unit +
                     QLatin1Char(':'));
        for (const auto& bucket : series.buckets) {
            // The bucket's end is treated as exclusive, so one second is taken off to land on its
            // last day: a week ending on July 8 at 00:00 reads "Jul 1-Jul 7".
            QString line =
                monthDay(bucket.start, calendar) + QLatin1Char('-') + monthDay(bucket.end.addSecs(-1), calendar);
            // A heart rate can be compared only next to the pace it was measured at, so a bucket
            // lacking either mean is written as having no qualifying sessions. A full line reads
            // "Jul 1-Jul 7: 2 sessions, 148 bpm avg at 5:32/km".
            if (bucket.meanHeartRate && bucket.meanPace) {
                line +=
                    QStringLiteral(": ") +
                    (bucket.sessionCount == 1 ? QStringLiteral("1 session")
                                              : QString::number(bucket.sessionCount) + QStringLiteral(" sessions")) +
                    QStringLiteral(", ") + CoachToolText::wholeNumber(*bucket.meanHeartRate) +
                    QStringLiteral(" bpm avg at ") + CoachToolText::pace(*bucket.meanPace, system);
            } else {
                line += QStringLiteral(": no qualifying sessions");
            }
            lines.append(line);
        }
    }
    for (const auto& shortfall : trend.shortfalls) {
        const QString name = CoachToolText::activityName(shortfall.workoutType);
        // With no qualifying session the note says which data is absent; otherwise it counts the
        // weeks or months that were filled. Four sessions in two weeks read "4 qualifying sessions
        // across 2 weeks, not enough for a trend (needs 3)". That 3 refers to weeks or months, not
        // to sessions, and is fixed text here, so it has to agree with the trend computation.
        if (shortfall.qualifyingSessions < 1)
            lines.append(name + QStringLiteral(": ") + QString::number(shortfall.totalSessions) +
                         QStringLiteral(" sessions, none with both pace and heart rate."));
        else
            lines.append(name + QStringLiteral(": ") + QString::number(shortfall.qualifyingSessions) +
                         QStringLiteral(" qualifying sessions across ") + QString::number(shortfall.populatedBuckets) +
                         QLatin1Char(' ') + unit + QStringLiteral("s, not enough for a trend (needs 3)."));
    }
    // These two lines instruct the model rather than report data. They follow only an answer with
    // at least one series, as the other answers have returned by now.
    lines.append(QStringLiteral("Describe the direction. Do not compute percentages from these numbers."));
    lines.append(QStringLiteral("Confounded by terrain, heat, and interval vs steady sessions."));
    return lines.join(QLatin1Char('\n'));
}

void FitnessTrendTool::call(const QJsonObject& arguments, std::function<void(QString)> reply)
{
    const auto range = ChatToolDate::range(optionalText(arguments, QStringLiteral("startDate")),
                                           optionalText(arguments, QStringLiteral("endDate")));
    // Returning here matters for what follows: the job below dereferences the range without
    // another check.
    if (!range) {
        reply(unreadableDates);
        return;
    }
    const QString filter = CoachToolText::trimmedOfSpaces(optionalText(arguments, QStringLiteral("workoutType")));
    // Units and calendar are taken before the job starts and captured by value, so all buckets of
    // one answer use the same ones even if a setting changes meanwhile.
    const UnitSystem system = Settings::unitSystem().read();
    const CalendarSettings calendar = Calendar::current();
    WorkoutRepository* repository = &dependencies_.workoutsInUse();
    CoachToolText::answerInBackground(
        [repository, range = *range, filter, system, calendar] {
            // The rows are filtered before the computation, so the shortfalls, too, speak only of
            // the activity asked for. An empty filter lets every activity in, each with its own
            // series or shortfall.
            const auto trend =
                WorkoutFitnessTrend::compute(rowsOf(*repository, range, filter), range.start, range.end, calendar);
            return text(trend, range.start, range.endInclusive, system, calendar);
        },
        std::move(reply));
}

} // namespace vexlo
