// One system version: what the availability checks read (SystemVersion) and what QML reads (Platform) is the
// same value, whoever sets it, and the views hear every real change once.
#include "platform/ui/Platform.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/ViewServices.h"
#include "tests/support/QmlHarness.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using vexlo::test::QmlHarness;
using vexlo::ui::Platform;
namespace SystemVersion = vexlo::SystemVersion;

namespace {

struct RestoreDefault
{
    ~RestoreDefault() { SystemVersion::setMajorVersion(0); }
};

} // namespace

TEST(SystemVersion, DefaultIsTheNewestAnyCheckNeeds)
{
    RestoreDefault restore;
    SystemVersion::setMajorVersion(0);
    EXPECT_EQ(Platform::defaultSystemVersion, 27);
    EXPECT_EQ(SystemVersion::majorVersion(), 27);
    const Platform platform(nullptr);
    EXPECT_EQ(platform.systemVersion(), 27);
    EXPECT_TRUE(platform.hasGlass());
    EXPECT_TRUE(platform.isAtLeast(27));
    EXPECT_FALSE(platform.isAtLeast(28));
}

TEST(SystemVersion, PlatformAndTheChecksShareOneValue)
{
    RestoreDefault restore;
    SystemVersion::setMajorVersion(0);
    Platform platform(nullptr);
    QSignalSpy changed(&platform, &Platform::systemVersionChanged);
    enum class Writer { Platform, Checks };
    struct Case
    {
        Writer writer;
        int set;
        int read; // what both sides read afterwards
        bool glass;
        int signals; // total change signals so far
    };
    const Case cases[] = {
        {Writer::Platform, 25, 25, false, 1}, {Writer::Checks, 18, 18, false, 2},
        {Writer::Platform, 18, 18, false, 2},                                     // the same value: no signal
        {Writer::Checks, 26, 26, true, 3},    {Writer::Platform, 0, 27, true, 4}, // 0 restores the default
        {Writer::Checks, -3, 27, true, 4},
    };
    for (const Case& c : cases) {
        if (c.writer == Writer::Platform)
            platform.setSystemVersion(c.set);
        else
            SystemVersion::setMajorVersion(c.set);
        EXPECT_EQ(SystemVersion::majorVersion(), c.read) << c.set;
        EXPECT_EQ(platform.systemVersion(), c.read) << c.set;
        EXPECT_EQ(SystemVersion::hasGlass(), c.glass) << c.set;
        EXPECT_EQ(platform.hasGlass(), c.glass) << c.set;
        EXPECT_EQ(changed.count(), c.signals) << c.set;
    }
}

TEST(SystemVersion, EveryLivePlatformHearsAChangeAndOneGoneStopsNoOther)
{
    RestoreDefault restore;
    Platform root(nullptr);
    QSignalSpy rootChanged(&root, &Platform::systemVersionChanged);
    {
        Platform other(nullptr);
        QSignalSpy otherChanged(&other, &Platform::systemVersionChanged);
        SystemVersion::setMajorVersion(25);
        EXPECT_EQ(rootChanged.count(), 1);
        EXPECT_EQ(otherChanged.count(), 1);
    }
    SystemVersion::setMajorVersion(26);
    EXPECT_EQ(rootChanged.count(), 2);
}

TEST(SystemVersion, ViewsFollowAChangeMadeByTheChecksSide)
{
    RestoreDefault restore;
    QmlHarness harness({200, 60});
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
Text {
    objectName: "version"
    text: Platform.systemVersion + (Platform.hasGlass ? " glass" : " drawn")
}
)"));
    EXPECT_EQ(harness.text(QStringLiteral("version")), "27 glass");
    SystemVersion::setMajorVersion(25);
    EXPECT_EQ(harness.text(QStringLiteral("version")), "25 drawn");
    harness.viewServices().platform.setSystemVersion(26);
    EXPECT_EQ(harness.text(QStringLiteral("version")), "26 glass");
}
