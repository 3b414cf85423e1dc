#include "app/preferences/options/HomeScreenWidgetSettingModel.h"

namespace vexlo::preferences {

namespace {

QVariantMap row(HomeScreenWidgetSettingModel::PreviewLayout layout, const QStringList& containers)
{
    return {{QStringLiteral("layout"), layout}, {QStringLiteral("containers"), containers}};
}

} // namespace

QString HomeScreenWidgetSettingModel::guideTitle()
{
    //: Home-screen widget settings: opens the guide on adding widgets
    return tr("How to add widgets");
}

QString HomeScreenWidgetSettingModel::guideIntro()
{
    //: Widget guide: where the widgets live on this desktop; %1 is the board's program name
    return tr("Vexlo's widgets live on the widget board, a window of their own beside the app (%1).")
        .arg(boardProgram());
}

QStringList HomeScreenWidgetSettingModel::guideSteps()
{
    return {
        //: Widget guide, step 1; %1 is the board's program name
        tr("Open the widget board: run %1. Add it to your desktop's startup applications to have it at every login.")
            .arg(boardProgram()),
        //: Widget guide, step 2; the button names are the board's own
        tr("Choose Add Widget, then Add beside the widget and size you want."),
        //: Widget guide, step 3
        tr("To change or remove a widget, right-click it (or press the Menu key or Shift+F10) and choose Edit Widget "
           "or Remove Widget."),
        //: Widget guide, step 4
        tr("Click a widget, or press Return on it, to open its screen in Vexlo."),
    };
}

QString HomeScreenWidgetSettingModel::refreshNoteTitle()
{
    //: Home-screen widget settings: the note's title
    return tr("Live while the board runs");
}

QString HomeScreenWidgetSettingModel::refreshNoteText()
{
    //: Home-screen widget settings: what keeps the widgets up to date on this desktop; %1 is the board's program
    return tr("Widgets update while the widget board (%1) runs: each redraws on its own schedule and whenever Vexlo "
              "has news for it. There is no background setting to turn on.")
        .arg(boardProgram());
}

QVariantList HomeScreenWidgetSettingModel::previewRows()
{
    return {
        row(Pair,
            {QStringLiteral("TodayStepCountWidgetContainer"), QStringLiteral("MonthlyStepCalendarWidgetContainer")}),
        row(Medium, {QStringLiteral("MonthlyStepChartWidgetContainer")}),
        row(Medium, {QStringLiteral("HourlyStepChartWidgetContainer")}),
        row(Medium, {QStringLiteral("StreakWidgetMediumViewContainer")}),
        row(Medium, {QStringLiteral("WeeklyStepChartMediumViewContainer")}),
        row(Pair,
            {QStringLiteral("WeeklyStepChartSmallViewContainer"), QStringLiteral("StreakWidgetSmallViewContainer")}),
        row(Medium, {QStringLiteral("YearlyStepCalendarMediumViewContainer")}),
        row(Large, {QStringLiteral("YearlyStepCalendarWidgetContainer")}),
        row(Medium, {QStringLiteral("WorkoutCalendarMediumViewContainer")}),
    };
}

QStringList HomeScreenWidgetSettingModel::highlightContainers()
{
    QStringList names;
    for (const char* highlight : {"recent", "longestDuration", "longestDistance", "fastestPace", "mostCalories"})
        names.append(QStringLiteral("WorkoutHighlightItemContainer/") + QLatin1String(highlight));
    return names;
}

QVariantList HomeScreenWidgetSettingModel::highlightContainerList()
{
    QVariantList list;
    for (const QString& name : highlightContainers())
        list.append(name);
    return list;
}

void HomeScreenWidgetSettingModel::openHowToAddWidgets()
{
    if (showsGuide_)
        return;
    showsGuide_ = true;
    Q_EMIT showsGuideChanged();
}

void HomeScreenWidgetSettingModel::closeGuide()
{
    if (!showsGuide_)
        return;
    showsGuide_ = false;
    Q_EMIT showsGuideChanged();
}

} // namespace vexlo::preferences
