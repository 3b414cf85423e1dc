#include "platform/widgets/WidgetCenter.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using vexlo::widgets::WidgetCenter;

TEST(WidgetCenter, CountsAndLogsEveryReloadRequest)
{
    vexlo::test::LogCapture log;
    WidgetCenter& center = WidgetCenter::shared();
    EXPECT_EQ(&center, &WidgetCenter::shared());
    const int before = center.reloadRequestCount();
    center.reloadAllTimelines();
    center.reloadAllTimelines();
    EXPECT_EQ(center.reloadRequestCount(), before + 2);
    EXPECT_EQ(log.linesContaining(QStringLiteral("[Widgets] reload of all timelines requested")).size(), 2);
}
