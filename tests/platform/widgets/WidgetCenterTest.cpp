#include "platform/widgets/WidgetCenter.h"

#include "tests/support/LogCapture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexlo::widgets;

TEST(WidgetCenter, CountsAndLogsEveryReloadRequest)
{
    vexlo::test::LogCapture log;
    QTemporaryDir dir;
    WidgetCenter center(dir.path());
    EXPECT_EQ(center.reloadRequestCount(), 0);
    center.reloadAllTimelines();
    center.reloadAllTimelines();
    EXPECT_EQ(center.reloadRequestCount(), 2);
    EXPECT_EQ(log.linesContaining(QStringLiteral("[Widgets] reload of all timelines requested")).size(), 2);
}

TEST(WidgetCenter, EveryRequestLeavesANewStampAndKeepsTheOthers)
{
    QTemporaryDir dir;
    WidgetCenter center(dir.path());
    center.reloadTimelines(QStringLiteral("TrodboardRankingWidget"));
    const ReloadRecord first = WidgetStore::readReloadRecord(dir.path());
    EXPECT_EQ(first.all, 0);
    ASSERT_TRUE(first.kinds.contains(QStringLiteral("TrodboardRankingWidget")));

    center.reloadAllTimelines();
    center.reloadAllTimelines();
    const ReloadRecord second = WidgetStore::readReloadRecord(dir.path());
    EXPECT_GT(second.all, first.kinds.value(QStringLiteral("TrodboardRankingWidget")));
    EXPECT_EQ(second.kinds, first.kinds);

    center.reloadAllTimelines();
    EXPECT_GT(WidgetStore::readReloadRecord(dir.path()).all, second.all) << "even within one millisecond";
}

TEST(WidgetCenter, ReadsNoConfigurationsFromAMissingOrBrokenFile)
{
    QTemporaryDir dir;
    WidgetCenter center(dir.path());
    EXPECT_TRUE(center.currentConfigurations().isEmpty());
    ASSERT_TRUE(WidgetStore::writePrivateFile(WidgetStore::configurationsPath(dir.path()), "[1, 2"));
    EXPECT_TRUE(center.currentConfigurations().isEmpty());
}
