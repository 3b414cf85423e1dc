/*
 * Supplies the fixed lists of container names behind the widget previews and holds the address of
 * the help page being shown. An empty safariURL_ means that no page is open; opening and closing
 * signal only when that value changes.
 */
#include "app/preferences/HomeScreenWidgetSettingModel.h"

namespace vexlo::preferences {

namespace {

// The keys "layout" and "containers" are the contract with whoever reads the rows.
QVariantMap row(const char* layout, const QStringList& containers)
{
    return {{QStringLiteral("layout"), QString::fromLatin1(layout)}, {QStringLiteral("containers"), containers}};
}

} // namespace

QUrl HomeScreenWidgetSettingModel::helpArticle()
{
    return QUrl(QStringLiteral("https://support.apple.com/en-us/118610"));
}

QVariantList HomeScreenWidgetSettingModel::previewRows()
{
    // Rows stand in list order; a "pair" row carries two containers, "medium" and "large" rows
    // one.
    return {
        row("pair",
            {QStringLiteral("TodayStepCountWidgetContainer"), QStringLiteral("MonthlyStepCalendarWidgetContainer")}),
        row("medium", {QStringLiteral("MonthlyStepChartWidgetContainer")}),
        row("medium", {QStringLiteral("HourlyStepChartWidgetContainer")}),
        row("medium", {QStringLiteral("StreakWidgetMediumViewContainer")}),
        row("medium", {QStringLiteral("WeeklyStepChartMediumViewContainer")}),
        row("pair",
            {QStringLiteral("WeeklyStepChartSmallViewContainer"), QStringLiteral("StreakWidgetSmallViewContainer")}),
        row("medium", {QStringLiteral("YearlyStepCalendarMediumViewContainer")}),
        row("large", {QStringLiteral("YearlyStepCalendarWidgetContainer")}),
        row("medium", {QStringLiteral("WorkoutCalendarMediumViewContainer")}),
    };
}

QStringList HomeScreenWidgetSettingModel::highlightContainers()
{
    QStringList names;
    // The part after the slash selects the highlight, as in
    // "WorkoutHighlightItemContainer/recent".
    for (const char* highlight : {"recent", "longestDuration", "longestDistance", "fastestPace", "mostCalories"})
        names.append(QStringLiteral("WorkoutHighlightItemContainer/") + QLatin1String(highlight));
    return names;
}

// Wraps the same names, in the same order, as one variant each.
QVariantList HomeScreenWidgetSettingModel::highlightContainerList()
{
    QVariantList list;
    for (const QString& name : highlightContainers())
        list.append(name);
    return list;
}

void HomeScreenWidgetSettingModel::openHowToAddWidgets()
{
    // A repeated request while the article is already open emits nothing.
    if (safariURL_ == helpArticle())
        return;
    safariURL_ = helpArticle();
    Q_EMIT safariURLChanged();
}

void HomeScreenWidgetSettingModel::closeBrowser()
{
    if (safariURL_.isEmpty())
        return;
    safariURL_.clear();
    Q_EMIT safariURLChanged();
}

} // namespace vexlo::preferences
