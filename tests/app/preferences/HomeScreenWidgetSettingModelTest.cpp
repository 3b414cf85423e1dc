#include "app/preferences/HomeScreenWidgetSettingModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using vexlo::preferences::HomeScreenWidgetSettingModel;

TEST(HomeScreenWidgetSettingModel, OpensTheSameArticleEachTimeAndClosesIt)
{
    HomeScreenWidgetSettingModel model;
    QSignalSpy changed(&model, &HomeScreenWidgetSettingModel::safariURLChanged);
    EXPECT_TRUE(model.safariURL().isEmpty());
    EXPECT_FALSE(model.wiggle());
    for (int round = 0; round < 2; ++round) {
        model.openHowToAddWidgets();
        EXPECT_EQ(model.safariURL(), HomeScreenWidgetSettingModel::helpArticle());
        EXPECT_EQ(model.safariURL().scheme(), QStringLiteral("https"));
        model.openHowToAddWidgets();
        model.closeBrowser();
        EXPECT_TRUE(model.safariURL().isEmpty());
        model.closeBrowser();
    }
    EXPECT_EQ(changed.count(), 4) << "once per real change";
}

TEST(HomeScreenWidgetSettingModel, ListsThePreviewsInScreenOrder)
{
    QStringList layouts;
    QStringList containers;
    for (const QVariant& row : HomeScreenWidgetSettingModel::previewRows()) {
        layouts.append(row.toMap().value(QStringLiteral("layout")).toString());
        containers.append(row.toMap().value(QStringLiteral("containers")).toStringList());
    }
    EXPECT_EQ(layouts,
              (QStringList{"pair", "medium", "medium", "medium", "medium", "pair", "medium", "large", "medium"}));
    EXPECT_EQ(containers.first(), QStringLiteral("TodayStepCountWidgetContainer"));
    EXPECT_EQ(containers.indexOf(QStringLiteral("StreakWidgetMediumViewContainer")), 4);
    EXPECT_EQ(containers.indexOf(QStringLiteral("StreakWidgetSmallViewContainer")), 7);
    EXPECT_EQ(containers.last(), QStringLiteral("WorkoutCalendarMediumViewContainer"));
    EXPECT_EQ(HomeScreenWidgetSettingModel::highlightContainers().size(), 5);
}
