/*
 * Tests the model of the widget settings page without loading a view. Whether the guide is open is
 * state of a model object, which signals when it changes, while the texts and preview rows come
 * from static functions and need no instance.
 */
#include "app/preferences/options/HomeScreenWidgetSettingModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using vexlo::preferences::HomeScreenWidgetSettingModel;

TEST(HomeScreenWidgetSettingModel, OpensTheGuideEachTimeAndClosesIt)
{
    HomeScreenWidgetSettingModel model;
    // Attached before the first call so that the count at the end covers the whole sequence.
    QSignalSpy changed(&model, &HomeScreenWidgetSettingModel::showsGuideChanged);
    EXPECT_FALSE(model.showsGuide());
    EXPECT_FALSE(model.wiggle());
    for (int round = 0; round < 2; ++round) {
        model.openHowToAddWidgets();
        EXPECT_TRUE(model.showsGuide());
        // Opening an open guide and closing a closed one must stay silent. Each round therefore
        // has two real changes, and two rounds make the 4 expected below; the second round also
        // shows that a closed guide can be opened again.
        model.openHowToAddWidgets();
        model.closeGuide();
        EXPECT_FALSE(model.showsGuide());
        model.closeGuide();
    }
    EXPECT_EQ(changed.count(), 4) << "once per real change";
}

TEST(HomeScreenWidgetSettingModel, TheGuideAndTheNoteTellWhatAppliesOnThisDesktop)
{
    // The wording is fixed here, word for word. The view tests mostly compare the screen with
    // these same functions, so a changed text has to be changed in this case too.
    EXPECT_EQ(HomeScreenWidgetSettingModel::guideTitle(), QStringLiteral("How to add widgets"));
    EXPECT_EQ(HomeScreenWidgetSettingModel::guideIntro(),
              QStringLiteral("Vexlo's widgets live on the widget board, a window of their own beside the app "
                             "(vexlo-widgets)."));
    EXPECT_EQ(HomeScreenWidgetSettingModel::guideSteps(),
              (QStringList{"Open the widget board: run vexlo-widgets. Add it to your desktop's startup applications "
                           "to have it at every login.",
                           "Choose Add Widget, then Add beside the widget and size you want.",
                           "To change or remove a widget, right-click it (or press the Menu key or Shift+F10) and "
                           "choose Edit Widget or Remove Widget.",
                           "Click a widget, or press Return on it, to open its screen in Vexlo."}));
    EXPECT_EQ(HomeScreenWidgetSettingModel::refreshNoteTitle(), QStringLiteral("Live while the board runs"));
    EXPECT_EQ(
        HomeScreenWidgetSettingModel::refreshNoteText(),
        QStringLiteral("Widgets update while the widget board (vexlo-widgets) runs: each redraws on its own "
                       "schedule and whenever Vexlo has news for it. There is no background setting to turn on."));
    // Nothing of the phone's settings app.
    for (const QString& text :
         HomeScreenWidgetSettingModel::guideSteps() + QStringList{HomeScreenWidgetSettingModel::refreshNoteText(),
                                                                  HomeScreenWidgetSettingModel::refreshNoteTitle()})
        EXPECT_FALSE(text.contains(QStringLiteral("Background App Refresh")) ||
                     text.contains(QStringLiteral("Settings >")))
            << text.toStdString();
}

TEST(HomeScreenWidgetSettingModel, ListsThePreviewsInScreenOrder)
{
    using Layout = HomeScreenWidgetSettingModel::PreviewLayout;
    QList<int> layouts;
    QStringList containers;
    // The rows are variant maps, so layouts come back as ints and a missing key would read as 0 or
    // an empty list without an error.
    for (const QVariant& row : HomeScreenWidgetSettingModel::previewRows()) {
        layouts.append(row.toMap().value(QStringLiteral("layout")).toInt());
        // The containers of all rows are flattened into one list, so the indices below count
        // containers and not rows.
        containers.append(row.toMap().value(QStringLiteral("containers")).toStringList());
    }
    EXPECT_EQ(layouts, (QList<int>{Layout::Pair, Layout::Medium, Layout::Medium, Layout::Medium, Layout::Medium,
                                   Layout::Pair, Layout::Medium, Layout::Large, Layout::Medium}));
    EXPECT_EQ(containers.first(), QStringLiteral("TodayStepCountWidgetContainer"));
    // With two containers for a Pair and one for each other layout, index 4 belongs to the fourth
    // row: 0 and 1 are the first pair, then 2, 3, 4. By the same count, index 7 is the second half
    // of the later pair.
    EXPECT_EQ(containers.indexOf(QStringLiteral("StreakWidgetMediumViewContainer")), 4);
    EXPECT_EQ(containers.indexOf(QStringLiteral("StreakWidgetSmallViewContainer")), 7);
    EXPECT_EQ(containers.last(), QStringLiteral("WorkoutCalendarMediumViewContainer"));
    EXPECT_EQ(HomeScreenWidgetSettingModel::highlightContainers().size(), 5);
}
