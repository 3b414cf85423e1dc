/*
 * Defines the chart and calendar widgets offered in the gallery, each as a kind that yields a
 * timeline of one entry and a time to reload it. ChartKind covers those that differ only in their
 * data: it is given one function that builds from the stored sources and one that builds from
 * sample days. HighlightsKind is a class of its own because its entry depends on the placed
 * widget's configuration. Both keep a reference to the same ChartWidgetSources, so the sources
 * must outlive the kinds. Settings and data are read when a timeline is asked for, not when the
 * kinds are made.
 */
#include "app/widgets/charts/ChartWidgetKinds.h"

#include "app/foundation/DayCalendar.h"
#include "app/settings/Settings.h"
#include "app/steps/StepStreak.h"
#include "app/steps/YearlyGoalProgress.h"
#include "app/widgets/charts/ChartWidgetEntries.h"
#include "app/widgets/charts/ChartWidgetSettings.h"

#include <QCoreApplication>

#include <functional>

namespace vexlo::widgets {
namespace {

using namespace charts;

// The context is fixed, so the strings are found under "ChartWidgetKinds"; the comment takes part
// in the lookup and must match the translation's.
QString tr(const char* source, const char* comment)
{
    return QCoreApplication::translate("ChartWidgetKinds", source, comment);
}

QUrl viewUrl(const char* file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Widgets/Charts/") + QString::fromLatin1(file));
}

// The first moment of the next day in the calendar's zone, which is when entries about "today" go
// out of date.
QDateTime nextMidnight(const QDateTime& now)
{
    return DayCalendar::current().endOfDayExclusive(now);
}

// Goes to the calendar's zone first, because in a zone with a half-hour offset the hour does not
// turn when it does in UTC. At 14:25:10.500 it adds 3600 - 1500 - 10 = 2090 seconds and takes off
// 500 ms, giving 15:00:00.000. Exactly at 14:00 it gives 15:00, so the result is always later than
// `now`.
QDateTime nextHour(const QDateTime& now)
{
    const QDateTime local = now.toTimeZone(DayCalendar::current().zone());
    return local.addSecs(3600 - local.time().minute() * 60 - local.time().second()).addMSecs(-local.time().msec());
}

// The entry holds from `now` on, and the After policy asks for a new timeline once `reloadAfter`
// has passed. Without a link the entry's URL stays empty.
Timeline oneEntry(QVariantMap properties, const QDateTime& now, const QDateTime& reloadAfter, QUrl url = {})
{
    Timeline timeline;
    timeline.entries.append({now, std::move(properties), std::move(url)});
    timeline.policy = ReloadPolicy::After;
    timeline.reloadAfter = reloadAfter;
    return timeline;
}

/// Sample step days for the gallery: most of this month and the last four months, with a little variety.
QList<StepDailyRecord> sampleDays(const QDateTime& now)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDate today = calendar.dayOf(now);
    QList<StepDailyRecord> days;
    // Counts down to 0, so the list runs from the oldest day to today and holds 151 records. The
    // hourly sample takes the last one as today, so this order has to stay.
    for (int back = 150; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        // Twenty hours after the day's start, which is 20:00 except on days when the clocks
        // change.
        StepDailyRecord record = StepDailyRecord::make(calendar.startOfDay(day).addSecs(20 * 3600));
        // Varied but repeatable, so the gallery does not flicker between calls. The remainder
        // keeps the count between 4200 and 13599; a Monday the 1st gives 1777 + 913 = 2690, so
        // 6890 steps.
        record.stepCount = 4200 + (day.day() * 1777 + day.dayOfWeek() * 913) % 9400;
        // Kilometres at 0.74 m a step: 6890 steps come to about 5.1.
        record.distance = static_cast<double>(record.stepCount) * 0.00074;
        // Fills the hours from 7 to 20 by a formula of their own, so they need not add up to the
        // day's step count.
        for (int hour = 7; hour <= 20; ++hour)
            record.hourlySteps.append({hour, (hour * 311 + day.day() * 97) % 1400});
        days.append(record);
    }
    return days;
}

// Defaults plus the classic theme, with nothing read from the stored settings. A gallery sample
// therefore doesn't change with the user's goal or colours.
ChartWidgetSettings sampleSettings()
{
    ChartWidgetSettings settings;
    settings.theme = {themeColorName(inProgressColorHex(ColorThemePreset::classic)),
                      themeColorName(completedColorHex(ColorThemePreset::classic)),
                      themeColorName(restDayColorHex(ColorThemePreset::classic))};
    return settings;
}

/// A kind whose timeline is one entry built from the sources, reloaded at a time of its own.
class ChartKind : public WidgetKind
{
public:
    using Build = std::function<QVariantMap(const ChartWidgetSources&, const ChartWidgetSettings&, const QDateTime&)>;
    using Sample = std::function<QVariantMap(const ChartWidgetSettings&, const QDateTime&)>;

    // What sets one chart kind apart in the gallery. It is filled by position in
    // makeChartWidgetKinds, so the order of the fields matters, and `hourly` stays last because
    // most callers leave it out.
    struct Info
    {
        QString kind;
        QString displayName;
        QString description;
        QList<WidgetFamily> families;
        // Only the pointer is kept, so the text must live as long as the kind; the string literals
        // passed in do.
        const char* view;
        /// The next hour instead of the next midnight.
        bool hourly = false;
    };

    // The sources are kept by reference, while the description and the two functions are moved in
    // and owned.
    ChartKind(const ChartWidgetSources& sources, Info info, Build build, Sample sample)
        : sources_(sources), info_(std::move(info)), build_(std::move(build)), sample_(std::move(sample))
    {
    }

    QString kind() const override { return info_.kind; }
    QString displayName() const override { return info_.displayName; }
    QString description() const override { return info_.description; }
    QList<WidgetFamily> families() const override { return info_.families; }
    QUrl view() const override { return viewUrl(info_.view); }

    // Reads the settings on each call, so a changed goal or theme shows at the next reload. The
    // family is ignored: a kind with two families gives the same entry for both and leaves the
    // layout to its view.
    Timeline timeline(const QVariantMap& configuration, WidgetFamily, const QDateTime& now) override
    {
        Q_UNUSED(configuration)
        const ChartWidgetSettings settings = ChartWidgetSettings::read(sources_.settings);
        // One `now` is used for the content, the entry's date and the reload time, so the three
        // can't fall on different sides of midnight.
        return oneEntry(build_(sources_, settings, now), now, info_.hourly ? nextHour(now) : nextMidnight(now));
    }

    // Uses the sample function and never the sources, so the gallery can show a widget before
    // there is data. The URL is empty, so the sample carries no link.
    TimelineEntry placeholder(WidgetFamily) const override
    {
        const QDateTime now = Clock::now();
        return {now, sample_(sampleSettings(), now), {}};
    }

private:
    // A reference, not a copy: the widget board keeps its ChartSources until it ends for this
    // reason.
    const ChartWidgetSources& sources_;
    Info info_;
    Build build_;
    Sample sample_;
};

/// The highlights kind takes which highlight it shows from its configuration ("highlight", default the recent one).
class HighlightsKind : public WidgetKind
{
public:
    explicit HighlightsKind(const ChartWidgetSources& sources) : sources_(sources) {}

    QString kind() const override { return QStringLiteral("WorkoutHighlightsWidget"); }
    //: Widget gallery name
    QString displayName() const override { return tr("Workout Highlights", "Widget gallery name"); }
    QString description() const override
    {
        //: Widget gallery description
        return tr("Your latest, longest, farthest and fastest workouts.", "Widget gallery description");
    }
    QList<WidgetFamily> families() const override { return {WidgetFamily::Small, WidgetFamily::Medium}; }
    QUrl view() const override { return viewUrl("WorkoutHighlightsWidget.qml"); }
    // Stores the highlight by name, the same form that timeline reads back and that the choices
    // below offer.
    QVariantMap defaultConfiguration() const override
    {
        return {{QStringLiteral("highlight"), workoutHighlightName(WorkoutHighlight::recent)}};
    }
    /// The board edits which highlight a placed widget shows.
    QList<ConfigurationParameter> configurationParameters() const override
    {
        // Each choice pairs the name to store with the title to show. The stored part must be what
        // workoutHighlightFromName reads, or the user's pick would turn into the recent workout.
        QList<ConfigurationChoice> choices;
        for (const WorkoutHighlight highlight : allWorkoutHighlights())
            choices.append({workoutHighlightName(highlight), workoutHighlightTitle(highlight)});
        //: Widget board: the setting of a placed highlights widget that picks which workout it shows
        return {{QStringLiteral("highlight"), tr("Highlight", "Widget setting: which workout highlight"), choices}};
    }

    Timeline timeline(const QVariantMap& configuration, WidgetFamily, const QDateTime& now) override
    {
        // A name that is not recognised falls back to the recent workout, so a stale or mistyped
        // configuration still draws something.
        const WorkoutHighlight highlight =
            workoutHighlightFromName(configuration.value(QStringLiteral("highlight")).toString())
                .value_or(WorkoutHighlight::recent);
        // The unit system is the one setting this entry needs, so the full chart settings are not
        // read.
        const UnitSystem units = Settings::unitSystem().read(sources_.settings);
        // With no workout for the highlight, an empty display is built for that same highlight, so
        // the entry and its link still exist.
        const std::optional<WorkoutData> workout = sources_.workouts.highlightWorkout(highlight);
        const WorkoutHighlightsDisplayData data =
            workout ? highlightDisplayData(highlight, *workout, units) : emptyHighlightDisplayData(highlight);
        // The line saying when the workout took place is worked out against `now`, so the entry is
        // renewed at midnight even if no workout was added.
        return oneEntry(highlightsEntry(data, now), now, nextMidnight(now), highlightTapLink(data));
    }

    TimelineEntry placeholder(WidgetFamily) const override
    {
        const QDateTime now = Clock::now();
        WorkoutData sample;
        // A fixed id, so the sample is the same each time.
        sample.id = QUuid(QStringLiteral("{6B1E3D2A-0C4F-4B8E-9A51-2F7D3C9E8A10}"));
        sample.workoutType = QStringLiteral("Running");
        sample.startDate = now.addSecs(-2 * 3600);
        // Duration, distance and pace belong together: 2520 s is 42 minutes, and 42 over 6.42 km
        // gives 6.54 minutes a kilometre. Change one and the others have to follow.
        sample.duration = 2520;
        sample.distance = 6420;
        sample.activeEngery = 412;
        sample.averagePace = 6.54;
        sample.isIndoor = false;
        // Always metric, whatever the user's unit setting, because the sample reads no settings.
        return {
            now, highlightsEntry(highlightDisplayData(WorkoutHighlight::recent, sample, UnitSystem::metric), now), {}};
    }

private:
    const ChartWidgetSources& sources_;
};

// Shared by the live entry and the gallery sample, so both work out the goal in the same way from
// different days.
QVariantMap yearlyGoalFrom(const QList<StepDailyRecord>& days, const ChartWidgetSettings& settings,
                           const QDateTime& now)
{
    return yearlyGoalEntry(computeYearlyGoalProgress(days, settings.yearlyStepGoal, now, DayCalendar::current()),
                           settings);
}

// The rules take the goal history and the rest days as well as today's goal, so that earlier days
// need not be judged by a goal set later.
int streakOf(const QList<StepDailyRecord>& days, const ChartWidgetSettings& settings, const QDateTime& now)
{
    StepStreak::Rules rules;
    rules.goalChangeLog = settings.goalChangeLog;
    rules.restDays = settings.restDays;
    rules.currentGoal = settings.stepGoal;
    return StepStreak::currentStreakCount(days, now, rules);
}

QMap<QDateTime, QString> activitiesFrom(WidgetWorkoutSource& workouts, const ChartWidgetSettings& settings,
                                        const QDateTime& now)
{
    // The grid must be made from the same size, time and first weekday as in workoutCalendarEntry;
    // otherwise the workouts would be fetched for other days than those drawn.
    const QList<QDateTime> days = workoutGridDays(WorkoutCalendarGridSize::medium, now, settings.weekStartsOn);
    // first() below needs at least one day.
    if (days.isEmpty())
        return {};
    // The query runs from the grid's first day to the end of today, so it relies on the list
    // starting with the oldest day.
    return dayActivities(workouts.workoutSummaries(days.first(), DayCalendar::current().endOfDayExclusive(now)));
}

// Keys are starts of days, spread over the 112 days that sixteen weeks hold. The step depends on
// the position: 0, 2, 6, 8, 12 and so on, with gaps of 2 and 4 in turn, and the activity follows
// from the same number, so day 6 is 6 % 5 = 1, "Walking".
QMap<QDateTime, QString> sampleActivities(const QDateTime& now)
{
    const DayCalendar calendar = DayCalendar::current();
    const QStringList kinds{"Running", "Walking", "Cycling", "Yoga", "Hiking"};
    QMap<QDateTime, QString> activities;
    for (int back = 0; back < 112; back += 2 + back % 3)
        activities.insert(calendar.startOfDay(calendar.dayOf(now).addDays(-back)), kinds.at(back % kinds.size()));
    return activities;
}

} // namespace

// The kinds come out in the order they are added, which is the order of the gallery. Their names
// are translated during this call, so the translations must be in place before it; HighlightsKind
// translates each time it is asked.
std::vector<std::unique_ptr<WidgetKind>> makeChartWidgetKinds(const ChartWidgetSources& sources)
{
    std::vector<std::unique_ptr<WidgetKind>> kinds;
    // Each kind gets the same sources object by reference, so the caller's object must outlive the
    // returned list.
    const auto add = [&](ChartKind::Info info, ChartKind::Build build, ChartKind::Sample sample) {
        kinds.push_back(std::make_unique<ChartKind>(sources, std::move(info), std::move(build), std::move(sample)));
    };
    // The kind name is also the key by which kindWidgetPreview finds this widget, so the two must
    // be changed together. The same holds for the kinds below.
    add(
        {QStringLiteral("MonthlyStepCalendarWidget"),
         //: Widget gallery name
         tr("Monthly Calendar", "Widget gallery name"),
         //: Widget gallery description
         tr("This month's days, coloured by how much of your goal you reached.", "Widget gallery description"),
         {WidgetFamily::Small},
         "MonthlyStepCalendarWidget.qml"},
        [](const ChartWidgetSources& s, const ChartWidgetSettings& settings, const QDateTime& now) {
            return monthlyCalendarEntry(s.stepDays.stepDays(), settings, now);
        },
        [](const ChartWidgetSettings& settings, const QDateTime& now) {
            return monthlyCalendarEntry(sampleDays(now), settings, now);
        });
    // The closing `true` sets `hourly`: today's steps change through the day, so this chart
    // reloads at the next full hour and not at midnight.
    add(
        {QStringLiteral("HourlyStepChartWidget"),
         //: Widget gallery name
         tr("Hourly Steps", "Widget gallery name"),
         //: Widget gallery description
         tr("Today's steps hour by hour.", "Widget gallery description"),
         {WidgetFamily::Medium},
         "HourlyStepChartWidget.qml",
         true},
        [](const ChartWidgetSources& s, const ChartWidgetSettings& settings, const QDateTime& now) {
            // A day without a record becomes a zero record, so the chart is drawn empty.
            return hourlyChartEntry(todayRecord(s.stepDays.stepDays(), now), settings, now);
        },
        [](const ChartWidgetSettings& settings, const QDateTime& now) {
            // The sample days end with today and are never empty, so the last one is today's.
            return hourlyChartEntry(sampleDays(now).constLast(), settings, now);
        });
    // One entry serves both families, since the kind never learns which of them is drawn.
    add(
        {QStringLiteral("WeeklyStepChartWidget"),
         //: Widget gallery name
         tr("Weekly Steps", "Widget gallery name"),
         //: Widget gallery description
         tr("This week's steps, one bar a day.", "Widget gallery description"),
         {WidgetFamily::Small, WidgetFamily::Medium},
         "WeeklyStepChartWidget.qml"},
        [](const ChartWidgetSources& s, const ChartWidgetSettings& settings, const QDateTime& now) {
            return weeklyChartEntry(s.stepDays.stepDays(), settings, now);
        },
        [](const ChartWidgetSettings& settings, const QDateTime& now) {
            return weeklyChartEntry(sampleDays(now), settings, now);
        });
    add(
        {QStringLiteral("MonthlyStepChartWidget"),
         //: Widget gallery name
         tr("Monthly Steps", "Widget gallery name"),
         //: Widget gallery description
         tr("This month's steps, one bar a day.", "Widget gallery description"),
         {WidgetFamily::Medium},
         "MonthlyStepChartWidget.qml"},
        [](const ChartWidgetSources& s, const ChartWidgetSettings& settings, const QDateTime& now) {
            return monthlyChartEntry(s.stepDays.stepDays(), settings, now);
        },
        [](const ChartWidgetSettings& settings, const QDateTime& now) {
            return monthlyChartEntry(sampleDays(now), settings, now);
        });
    add(
        {QStringLiteral("WorkoutCalendarWidget"),
         //: Widget gallery name
         tr("Workout Calendar", "Widget gallery name"),
         //: Widget gallery description
         tr("Sixteen weeks of workouts at a glance.", "Widget gallery description"),
         {WidgetFamily::Medium},
         "WorkoutCalendarWidget.qml"},
        [](const ChartWidgetSources& s, const ChartWidgetSettings& settings, const QDateTime& now) {
            // The same `now` and settings go to the fetch and to the entry, which keeps the
            // fetched range and the drawn grid in step.
            return workoutCalendarEntry(activitiesFrom(s.workouts, settings, now), settings, now);
        },
        [](const ChartWidgetSettings& settings, const QDateTime& now) {
            // Shows made-up activities, so the workout source is not asked.
            return workoutCalendarEntry(sampleActivities(now), settings, now);
        });
    add(
        {QStringLiteral("YearlyStepCalendarWidget"),
         //: Widget gallery name
         tr("Year in Steps", "Widget gallery name"),
         //: Widget gallery description
         tr("Every day of the year, coloured by your goal.", "Widget gallery description"),
         {WidgetFamily::Medium, WidgetFamily::Large},
         "YearlyStepCalendarWidget.qml"},
        [](const ChartWidgetSources& s, const ChartWidgetSettings& settings, const QDateTime& now) {
            // Read once and used for both the streak and the grid, so the two can't come from
            // different states of the store.
            const QList<StepDailyRecord> days = s.stepDays.stepDays();
            return yearlyCalendarEntry(yearlyStepCalendarEntry(days, settings, streakOf(days, settings, now), now),
                                       settings, now);
        },
        [](const ChartWidgetSettings& settings, const QDateTime& now) {
            // The streak of 12 is a fixed figure for show and is not counted from the sample days.
            return yearlyCalendarEntry(yearlyStepCalendarEntry(sampleDays(now), settings, 12, now), settings, now);
        });
    add(
        {QStringLiteral("YearlyGoalWidget"),
         //: Widget gallery name
         tr("Yearly Goal", "Widget gallery name"),
         //: Widget gallery description
         tr("Your steps this year against your yearly goal.", "Widget gallery description"),
         {WidgetFamily::Small, WidgetFamily::Medium},
         "YearlyGoalWidget.qml"},
        [](const ChartWidgetSources& s, const ChartWidgetSettings& settings, const QDateTime& now) {
            return yearlyGoalFrom(s.stepDays.stepDays(), settings, now);
        },
        [](const ChartWidgetSettings& settings, const QDateTime& now) {
            return yearlyGoalFrom(sampleDays(now), settings, now);
        });
    // Added last, so it closes the gallery's chart section. It needs no description passed in,
    // because the class supplies its own.
    kinds.push_back(std::make_unique<HighlightsKind>(sources));
    return kinds;
}

} // namespace vexlo::widgets
