#include "platform/defaults/DefaultsSuite.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;

TEST(DefaultsSuite, StoresAndReadsBack)
{
    DefaultsSuite* suite = DefaultsSuite::named(QStringLiteral("test.smoke"));
    ASSERT_NE(suite, nullptr);
    QSignalSpy spy(suite, &DefaultsSuite::valueChanged);
    EXPECT_TRUE(suite->setValue(QStringLiteral("k"), qint64(42)));
    EXPECT_EQ(suite->integerValue(QStringLiteral("k")), 42);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(suite->synchronize());
}
