/*
 * Answers a settings row's container name with the view, family and entry map needed to draw that
 * widget inside the app. stepWidgetPreview builds its entries straight from the records handed to
 * it, while kindWidgetPreview finds the matching widget kind and takes the first entry of its
 * timeline. Both give nothing for a name they do not know. The hourly chart's container is known
 * to both: the first fills a day without a record with sample figures, the second shows what the
 * kind itself would.
 */
#include "app/widgets/WidgetPreviewContainers.h"

#include "app/foundation/DayCalendar.h"
#include "app/settings/Settings.h"
#include "app/widgets/StepWidgetPresenters.h"
#include "app/widgets/StreakWidgetData.h"
#include "app/widgets/charts/ChartWidgetEntries.h"
#include "app/widgets/charts/ChartWidgetSettings.h"
#include "platform/core/Clock.h"

namespace vexlo::widgets {

// The family goes out as its name, so QML compares text and needs no enum.
QVariantMap WidgetPreview::toVariantMap() const
{
    return {{QStringLiteral("view"), view},
            {QStringLiteral("family"), familyName(family)},
            {QStringLiteral("entry"), entry}};
}

// Days are compared in the current DayCalendar, not by raw timestamps, so a record stamped at a
// different hour of today still matches. With several records of today the first in list order
// wins.
StepDailyRecord todayOrSampleRecord(const QList<StepDailyRecord>& records, const QDateTime& now)
{
    const DayCalendar calendar = DayCalendar::current();
    for (const StepDailyRecord& record : records) {
        if (calendar.isSameDay(record.date, now))
            return record;
    }
    // Only steps, distance and message are set by hand; the other fields stay as
    // StepDailyRecord::make leaves them, so the calories a card takes from this sample come from
    // there.
    StepDailyRecord sample = StepDailyRecord::make(now);
    sample.stepCount = 12345;
    sample.distance = 9.17;
    sample.messageKey = EncouragingMessageKey::dailyGoalCrushed;
    return sample;
}

std::optional<WidgetPreview> stepWidgetPreview(const QString& container, const QList<StepDailyRecord>& records,
                                               int streakCount, qint64 todaySteps)
{
    // Read on each call, so a preview asked for after a theme change carries the new colours.
    const ColorThemePreset preset = Settings::colorThemePreset().read();
    if (container == QLatin1String("TodayStepCountWidgetContainer")) {
        const StepDailyRecord record = todayOrSampleRecord(records, Clock::now());
        // The settings supply the rest of the card; steps, distance and calories are then
        // overwritten so that the three figures come from one and the same day.
        TodayStepCount today = TodayStepCount::fromSettings();
        today.stepCount = record.stepCount;
        today.distance = record.distance;
        today.calories = record.calories;
        // The settings screen shows the card without its message.
        today.isWidget = false;
        return WidgetPreview{QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/StepWidgets/TodayStepCountWidgetView.qml")),
                             WidgetFamily::Small, todayStepCountEntry(today, preset)};
    }
    // The flag decides both whether the name matches and which family is returned. If it is false,
    // the name still has to equal the medium container, so Medium can't be returned for a
    // stranger's name.
    const bool small = container == QLatin1String("StreakWidgetSmallViewContainer");
    if (small || container == QLatin1String("StreakWidgetMediumViewContainer")) {
        const StreakWidgetData data = buildStreakWidgetData(streakCount, todaySteps, streakDayRecords(records));
        return WidgetPreview{QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/StepWidgets/StreakWidgetView.qml")),
                             small ? WidgetFamily::Small : WidgetFamily::Medium, streakWidgetEntry(data, preset)};
    }
    // Today's hours, or the sample day when today has no record yet (the widget itself then shows an empty day).
    if (container == QLatin1String("HourlyStepChartWidgetContainer")) {
        // One reading of the clock serves both the choice of record and the header; two readings
        // around midnight could pair one day's record with the next day's header.
        const QDateTime now = Clock::now();
        // The chart settings come from the same suite that holds the step goal.
        const auto settings = charts::ChartWidgetSettings::read(Settings::stepGoal().suite());
        return WidgetPreview{QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Widgets/Charts/HourlyStepChartWidget.qml")),
                             WidgetFamily::Medium,
                             charts::hourlyChartEntry(todayOrSampleRecord(records, now), settings, now)};
    }
    return std::nullopt;
}

std::optional<WidgetPreview> kindWidgetPreview(const QString& container, const WidgetKinds& kinds, const QDateTime& now)
{
    struct Shown
    {
        const char* container;
        const char* kind;
        WidgetFamily family;
    };
    // Maps a container name to a kind and the family to draw it in. Container names are unique,
    // but a kind may appear twice with different families: WeeklyStepChartWidget is Medium in one
    // row and Small in another. The kind names must equal what the kinds return from kind().
    static constexpr Shown shown[] = {
        {"MonthlyStepCalendarWidgetContainer", "MonthlyStepCalendarWidget", WidgetFamily::Small},
        {"MonthlyStepChartWidgetContainer", "MonthlyStepChartWidget", WidgetFamily::Medium},
        {"HourlyStepChartWidgetContainer", "HourlyStepChartWidget", WidgetFamily::Medium},
        {"WeeklyStepChartMediumViewContainer", "WeeklyStepChartWidget", WidgetFamily::Medium},
        {"WeeklyStepChartSmallViewContainer", "WeeklyStepChartWidget", WidgetFamily::Small},
        {"YearlyStepCalendarMediumViewContainer", "YearlyStepCalendarWidget", WidgetFamily::Medium},
        {"YearlyStepCalendarWidgetContainer", "YearlyStepCalendarWidget", WidgetFamily::Large},
        {"WorkoutCalendarMediumViewContainer", "WorkoutCalendarWidget", WidgetFamily::Medium},
        {"YearlyGoalWidgetSmallViewContainer", "YearlyGoalWidget", WidgetFamily::Small},
        {"YearlyGoalWidgetMediumViewContainer", "YearlyGoalWidget", WidgetFamily::Medium},
    };
    QString kindName;
    // The highlights containers have no row in the table, so they keep this Small.
    WidgetFamily family = WidgetFamily::Small;
    QVariantMap configuration;
    static const QString highlightPrefix = QStringLiteral("WorkoutHighlightItemContainer/");
    // The text after the slash becomes the kind's configuration:
    // "WorkoutHighlightItemContainer/longest" asks for the highlight "longest". The name is not
    // checked here; HighlightsKind falls back to the recent workout for one it does not recognise.
    if (container.startsWith(highlightPrefix)) {
        kindName = QStringLiteral("WorkoutHighlightsWidget");
        configuration.insert(QStringLiteral("highlight"), container.mid(highlightPrefix.size()));
    }
    // Compares whole names, so a highlights name matches no row and the kind chosen above survives
    // the loop.
    for (const Shown& row : shown) {
        if (container == QLatin1String(row.container)) {
            kindName = QLatin1String(row.kind);
            family = row.family;
        }
    }
    if (kindName.isEmpty())
        return std::nullopt;
    // A known container still gives nothing when its kind is not among those passed in.
    for (const auto& kind : kinds) {
        if (kind->kind() != kindName)
            continue;
        const Timeline timeline = kind->timeline(configuration, family, now);
        // Calling first() on an empty list is not allowed, so this check has to come before it.
        if (timeline.entries.isEmpty())
            return std::nullopt;
        // Only the first entry's properties are kept. The tap link and the reload time are
        // dropped, so a preview stays as it was at `now` until the caller asks again.
        return WidgetPreview{kind->view(), family, timeline.entries.first().properties};
    }
    return std::nullopt;
}

} // namespace vexlo::widgets
