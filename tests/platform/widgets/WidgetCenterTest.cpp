#include "platform/widgets/WidgetCenter.h"

#include "tests/support/LogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>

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

TEST(WidgetCenter, ReadsABoundedNumberOfWidgetsAndSaysOnceWhenSomeAreLeftOut)
{
    QTemporaryDir dir;
    const auto writeWidgets = [&](int count) {
        QJsonArray array;
        for (int i = 0; i < count; ++i)
            array.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                     {"kind", "TodayStepCountWidget"},
                                     {"family", "systemSmall"},
                                     {"configuration", QJsonObject{}}});
        // One element that is no widget: it neither counts against the bound nor as left out.
        array.insert(1, QJsonValue(7));
        ASSERT_TRUE(WidgetStore::writePrivateFile(WidgetStore::configurationsPath(dir.path()),
                                                  QJsonDocument(array).toJson(QJsonDocument::Compact)));
    };
    vexlo::test::LogCapture log;
    writeWidgets(20000);
    const WidgetStore::Configurations many = WidgetStore::readConfigurations(dir.path());
    ASSERT_EQ(many.widgets.size(), WidgetStore::configurationLimit);
    EXPECT_EQ(many.omitted, 20000 - WidgetStore::configurationLimit);
    EXPECT_TRUE(many.readable);
    (void)WidgetStore::readConfigurations(dir.path());
    const QStringList told = log.linesContaining(QStringLiteral("the board shows the first 64"));
    ASSERT_EQ(told.size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("hold 20000 widgets")));
    // A board within the bound is read whole and says nothing.
    writeWidgets(int(WidgetStore::configurationLimit));
    const WidgetStore::Configurations few = WidgetStore::readConfigurations(dir.path());
    EXPECT_EQ(few.widgets.size(), WidgetStore::configurationLimit);
    EXPECT_EQ(few.omitted, 0);
    EXPECT_EQ(log.linesContaining(QStringLiteral("the board shows the first")).size(), 1);
}
