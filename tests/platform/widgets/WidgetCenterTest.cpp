#include "platform/widgets/WidgetCenter.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using vexlo::widgets::WidgetCenter;

TEST(WidgetCenter, CountsAndLogsEveryReloadRequest)
{
    vexlo::test::LogCapture log;
    WidgetCenter center;
    EXPECT_EQ(center.reloadRequestCount(), 0);
    center.reloadAllTimelines();
    center.reloadAllTimelines();
    EXPECT_EQ(center.reloadRequestCount(), 2);
    EXPECT_EQ(log.linesContaining(QStringLiteral("[Widgets] reload of all timelines requested")).size(), 2);
}
