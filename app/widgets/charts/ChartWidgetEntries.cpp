/*
 * Flattens step records, workouts and goal progress into the variant maps that the QML chart views
 * bind to. The figures, cells and wording come mostly from helpers beside this code; the builders
 * here arrange them under fixed keys and turn fills into light and dark colour text through
 * fillPair. They keep no state: settings and the current time are passed in, so the same input
 * gives the same map under the same language and calendar. The key names are a contract with the
 * views, and renaming one here leaves the view reading undefined.
 */
#include "app/widgets/charts/ChartWidgetEntries.h"

#include "app/foundation/DayCalendar.h"
#include "app/widgets/charts/MonthCalendar.h"
#include "app/widgets/charts/StepChartWidgets.h"
#include "app/widgets/charts/WeeklyStepChart.h"
#include "app/widgets/charts/YearlyGoalWidget.h"
#include "platform/core/LocaleFormat.h"
#include "platform/ui/style/Colors.h"

#include <QCoreApplication>

namespace vexlo::widgets::charts {
namespace {

// Passes the three theme colours on as the settings hold them, without resolving them to light and
// dark hex text as fillPair does.
QVariantMap themeEntry(const ThemeColors& theme)
{
    return {{"inProgress", theme.inProgress}, {"completed", theme.completed}, {"restDay", theme.restDay}};
}

// The caller translates the unit itself, because each chart looks it up with its own translator
// comment, which is part of the lookup.
QVariantMap headerEntry(const StepChartHeader& header, QString stepsUnit)
{
    return {{"dateText", header.dateText},
            {"distanceText", header.distanceText},
            {"unitText", header.unitText},
            {"stepsText", header.stepsText},
            {"stepsUnit", std::move(stepsUnit)}};
}

// A plain colour is a fill at full opacity, so it takes the same path as the others. The default
// prefix gives "color" and "colorDark", where fillPair alone would give "fill" and "fillDark".
QVariantMap colorPair(const QString& color, const QString& prefix = QStringLiteral("color"))
{
    return fillPair({color, 1}, prefix);
}

// A key present in both maps ends up with the value of `from`, since inserting into a QMap
// replaces.
void insertAll(QVariantMap& into, const QVariantMap& from)
{
    for (auto it = from.cbegin(); it != from.cend(); ++it)
        into.insert(it.key(), it.value());
}

} // namespace

QString fillColorText(const Fill& fill, bool dark)
{
    // Handled first, since a clear fill has no colour to look up; the leading 00 is the alpha, so
    // nothing is painted.
    if (fill.isClear())
        return QStringLiteral("#00000000");
    // Text starting with '#' is read as hex and looks the same in both appearances. Other text is
    // taken as a palette name, whose value may differ between light and dark.
    QColor color = fill.color.startsWith(u'#') ? QColor(fill.color) : ui::Colors::value(fill.color, dark);
    // Malformed hex or a name without a valid colour draws as system grey, so the cell or bar
    // stays visible.
    if (!color.isValid())
        color = ui::Colors::value(ui::Colors::Name::SystemGray, dark);
    // HexArgb keeps the alpha that the opacity sets; the default name format would drop it.
    // "#ED772F" at opacity 1 gives "#ffed772f".
    return ui::Colors::withOpacity(color, fill.opacity).name(QColor::HexArgb);
}

QVariantMap fillPair(const Fill& fill, const QString& prefix)
{
    // Both appearances are worked out now, so a view can switch between them without asking for a
    // new entry. With the prefix "accent" the keys are "accent" and "accentDark".
    return {{prefix, fillColorText(fill, false)}, {prefix + QStringLiteral("Dark"), fillColorText(fill, true)}};
}

QVariantMap monthlyCalendarEntry(const QList<StepDailyRecord>& records, const ChartWidgetSettings& settings,
                                 const QDateTime& now)
{
    // The per-day progress and rest days are worked out first, then laid over a grid that starts
    // on the user's first weekday.
    const MonthProgress progress = monthProgress(records, settings, now);
    const MonthCalendarGrid grid = MonthCalendarGrid::make(now, settings.weekStartsOn);
    QVariantList cells;
    for (const MonthCalendarCell& cell :
         monthCalendarCells(grid, progress.dayProgresses, progress.restDays, settings.theme, now)) {
        // The map starts as the fill pair and gains the day's own fields.
        QVariantMap value = fillPair(cell.fill);
        value.insert("day", cell.day);
        value.insert("isToday", cell.isToday);
        cells.append(value);
    }
    // A row is one week, so 35 cells make 5 rows and 42 make 6. The division is whole, which
    // relies on the grid being made of full weeks.
    return {{"monthText", monthCalendarMonthText(now)},
            {"yearText", monthCalendarYearText(now)},
            {"rows", grid.cellCount / 7},
            {"cells", cells},
            {"theme", themeEntry(settings.theme)}};
}

QVariantMap hourlyChartEntry(const StepDailyRecord& today, const ChartWidgetSettings& settings, const QDateTime& now)
{
    //: Steps unit label
    QVariantMap entry = headerEntry(hourlyChartHeader(today, settings.unitSystem, now),
                                    QCoreApplication::translate("ChartWidgetEntries", "steps", "Steps unit label"));
    // The hours travel as one typed list inside the variant, not as a list of maps like the bars
    // of the other charts.
    entry.insert("hourlySteps", QVariant::fromValue(today.hourlySteps));
    // JavaScript numbers are doubles, so the count is converted here; whole numbers up to 2^53
    // stay exact.
    entry.insert("totalSteps", static_cast<double>(today.stepCount));
    entry.insert("date", today.date);
    entry.insert("theme", themeEntry(settings.theme));
    return entry;
}

QVariantMap monthlyChartEntry(const QList<StepDailyRecord>& records, const ChartWidgetSettings& settings,
                              const QDateTime& now)
{
    //: Steps unit
    QVariantMap entry = headerEntry(monthlyChartHeader(records, settings.unitSystem, now),
                                    QCoreApplication::translate("ChartWidgetEntries", "steps", "Steps unit"));
    QVariantList bars;
    // The labels are looked up by day text, and a map sorts its keys as text, with "10" before
    // "2". The marks are kept in a separate list so that they stay in the order of the days.
    QVariantMap dayLabels;
    QVariantList dayMarks;
    for (const ChartDataPoint& point : monthlyChartData(records, settings, now)) {
        // The chart reads "color" and "colorDark", so the prefix has to be given; the default
        // would name the keys "fill".
        QVariantMap bar = fillPair(monthlyBarFill(point, settings.theme), QStringLiteral("color"));
        bar.insert("x", point.day);
        bar.insert("y", static_cast<double>(point.steps));
        bars.append(bar);
        // Days without an axis label still get their bar, but neither a label nor a grid line. The
        // day is held as text and is converted only to make this choice.
        if (const std::optional<QString> label = monthDayAxisLabel(point.day.toInt())) {
            dayLabels.insert(point.day, *label);
            dayMarks.append(point.day);
        }
    }
    entry.insert("bars", bars);
    // A grid line for each labelled day: one for every day of the month would crowd a widget this small.
    entry.insert("dayMarks", dayMarks);
    // Keyed by the same day text as the bars' "x", which is how a view can match a label to its
    // bar.
    entry.insert("dayLabels", dayLabels);
    entry.insert("theme", themeEntry(settings.theme));
    return entry;
}

QVariantMap workoutCalendarEntry(const QMap<QDateTime, QString>& activities, const ChartWidgetSettings& settings,
                                 const QDateTime& now)
{
    // activitiesFrom in the widget kinds fetches workouts for this same medium grid. If the size
    // changes here alone, the fetched days and the drawn days no longer agree.
    constexpr auto size = WorkoutCalendarGridSize::medium;
    const WorkoutGridShape shape = WorkoutGridShape::of(size);
    QVariantList cells;
    const QList<QDateTime> days = workoutGridDays(size, now, settings.weekStartsOn);
    for (const WorkoutCalendarCell& cell : workoutCalendarCells(size, days, activities, now)) {
        QVariantMap value;
        // Each kind of cell fills in just what it needs: an empty one has no colour, a dot has no
        // symbol. Each of the three sets "kind", which tells the view which keys to expect.
        switch (cell.kind) {
        case WorkoutCalendarCell::Kind::empty:
            value.insert("kind", WorkoutCalendarCells::Empty);
            break;
        case WorkoutCalendarCell::Kind::workout:
            // This assignment replaces the whole map, so the kind and symbol must be inserted
            // after it.
            value = colorPair(cell.color);
            value.insert("kind", WorkoutCalendarCells::Workout);
            value.insert("symbol", cell.symbol);
            break;
        case WorkoutCalendarCell::Kind::dot:
            value = fillPair(Fill::system("systemGray", 0.25), QStringLiteral("color"));
            value.insert("kind", WorkoutCalendarCells::Dot);
            break;
        }
        // Empty cells are appended too, because a cell's place in the grid follows from its
        // position in the list.
        cells.append(value);
    }
    return {{"rows", shape.rows}, {"columns", shape.columns}, {"cells", cells}, {"theme", themeEntry(settings.theme)}};
}

QVariantMap weeklyChartEntry(const QList<StepDailyRecord>& records, const ChartWidgetSettings& settings,
                             const QDateTime& now)
{
    const WeeklyStepChartData data = weeklyStepChartData(records, settings, now);
    QVariantList bars;
    QVariantMap dayLabels;
    for (const WeekDayStepData& day : data.days) {
        const WeeklyBarFill fill = weeklyBarFill(day, settings.theme);
        QVariantMap bar = fillPair(fill.fill, QStringLiteral("color"));
        // One key ties a bar to its label: it is the bar's "x" and the label's key in dayLabels,
        // so both must use the same text.
        const QString key = dayKey(day.date);
        bar.insert("x", key);
        bar.insert("y", static_cast<double>(day.steps));
        // Tells the view to draw the bar with a gradient; the colour pair is sent either way.
        bar.insert("gradient", fill.gradient);
        bars.append(bar);
        const WeekdayLabel label = weekdayAxisLabel(day.date, now);
        dayLabels.insert(key, QVariantMap{{"text", label.text}, {"bold", label.bold}});
    }
    // The total is sent as text already formatted for the locale, while the goal stays a number so
    // that the chart can place it on the step axis.
    return {{"bars", bars},
            {"dayLabels", dayLabels},
            //: Weekly chart header
            {"titleText", QCoreApplication::translate("ChartWidgetEntries", "This Week", "Weekly chart header")},
            //: Steps unit
            {"unitText", QCoreApplication::translate("ChartWidgetEntries", "steps", "Steps unit")},
            {"totalText", LocaleFormat::integer(data.totalSteps)},
            {"stepGoal", static_cast<double>(data.stepGoal)},
            {"theme", themeEntry(settings.theme)}};
}

QVariantMap highlightsEntry(const WorkoutHighlightsDisplayData& data, const QDateTime& now)
{
    QVariantList metrics;
    for (const CompactMetric& metric : highlightMetrics(data))
        metrics.append(QVariantMap{{"label", metric.label}, {"value", metric.value}});
    // The link is sent as text here; HighlightsKind also passes the same link as the timeline
    // entry's own URL.
    QVariantMap entry{{"highlightTitle", data.highlightTitle},
                      {"iconName", data.iconName},
                      {"workoutName", data.workoutName},
                      {"whenLine", highlightWhenLine(data, now)},
                      {"dateLine", highlightDateLine(data)},
                      {"hasWorkout", data.hasWorkout},
                      {"metrics", metrics},
                      {"link", highlightTapLink(data).toString()}};
    // The two pairs need prefixes of their own: under the default they would share "color" and
    // "colorDark", and the second would overwrite the first.
    insertAll(entry, colorPair(data.accentColor, QStringLiteral("accent")));
    // The chip colour is fixed hex, so it ignores the theme and is equal in light and dark.
    insertAll(entry, colorPair(QStringLiteral("#ED772F"), QStringLiteral("chip")));
    return entry;
}

// The family is not known here, so both the large and the medium grid are built on each call and
// the view draws the one that fits. The row and column counts go out with the cells, so that the
// view lays them out in the shape they were made for.
QVariantMap yearlyCalendarEntry(const YearlyStepCalendarWidgetEntry& entry, const ChartWidgetSettings& settings,
                                const QDateTime& now)
{
    // 18 rows of 21 give 378 places, enough for the 366 days of a leap year. The medium grid's 7
    // rows of 16 hold 112, which is sixteen weeks.
    constexpr int largeRows = 18;
    constexpr int largeColumns = 21;
    constexpr int mediumRows = 7;
    constexpr int mediumColumns = 16;
    QVariantList largeCells;
    for (const Fill& fill : yearGridLargeCells(entry, largeRows, largeColumns, settings.theme, now))
        largeCells.append(fillPair(fill));
    QVariantList mediumCells;
    for (const ActivityGridCell& cell :
         activityGridMediumCells(entry, mediumRows, mediumColumns, settings.theme, now, settings.weekStartsOn)) {
        QVariantMap value = fillPair(cell.fill);
        QVariantList corners;
        // The corners are sent as plain integers because ChartWidgetFormat::cellPath searches its
        // list for the enum's integer value. A cell without special corners gets an empty list.
        for (const GridCorner corner : cell.corners)
            corners.append(static_cast<int>(corner));
        value.insert("corners", corners);
        mediumCells.append(value);
    }
    return {{"yearText", yearText(now)},
            {"streakText", streakText(entry.streakCount)},
            {"daysReachedText", daysReachedText(entry.daysReached)},
            {"averageText", averageStepsText(entry.averageSteps)},
            {"largeRows", largeRows},
            {"largeColumns", largeColumns},
            {"largeCells", largeCells},
            {"mediumRows", mediumRows},
            {"mediumColumns", mediumColumns},
            {"mediumCells", mediumCells},
            {"theme", themeEntry(settings.theme)}};
}

QVariantMap yearlyGoalEntry(const YearlyGoalProgress& progress, const ChartWidgetSettings& settings)
{
    QVariantList tiles;
    for (const StatTile& tile : yearlyGoalStatTiles(progress))
        tiles.append(QVariantMap{{"value", tile.value}, {"label", tile.label}});
    // Long and short wordings are sent together, so one entry serves both families. The marker is
    // sent as a fraction because its offset depends on the bar's width, which only the view knows;
    // ChartWidgetFormat::markerOffset converts it there. Once the goal is reached, the marker is
    // switched off.
    return {{"header", yearlyGoalHeader(progress)},
            {"stepsText", yearlyGoalStepsText(progress)},
            {"compactSubtitle", yearlyGoalCompactSubtitle(progress)},
            {"subtitle", yearlyGoalSubtitle(progress)},
            {"shortStatus", yearlyGoalShortStatus(progress)},
            {"longStatus", yearlyGoalLongStatus(progress)},
            {"statusSymbol", yearlyGoalStatusSymbol(progress)},
            {"statusColor", yearlyGoalStatusColor(progress, settings.theme)},
            {"barFraction", yearlyGoalBarFraction(progress)},
            {"onPaceFraction", progress.onPaceFraction},
            {"showsMarker", !progress.isReached},
            {"tiles", tiles}};
}

// Unlike todayOrSampleRecord, this never invents steps: a day without a record is shown as empty.
StepDailyRecord todayRecord(const QList<StepDailyRecord>& records, const QDateTime& now)
{
    const DayCalendar calendar = DayCalendar::current();
    for (const StepDailyRecord& record : records) {
        if (calendar.isSameDay(record.date, now))
            return record;
    }
    // The date must be set, because hourlyChartEntry passes it on to the view.
    StepDailyRecord record;
    record.date = now;
    return record;
}

} // namespace vexlo::widgets::charts
