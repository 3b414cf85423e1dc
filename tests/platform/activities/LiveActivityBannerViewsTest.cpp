/*
 * Loads a small QML screen with the live activity banner over it and compares what the banner
 * shows with the state of the activity center behind it. A formatter turns the workout's content
 * into title and lines, the center passes them to the banner, and the harness reads them back from
 * the named items. One activity is taken from request through update to end, with a pause before
 * each look at the screen so that the banner can catch up.
 */
#include "platform/activities/ActivityCenter.h"
#include "platform/core/Clock.h"
#include "platform/defaults/DefaultsSuite.h"
#include "tests/support/QmlHarness.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// A statically linked QML plugin has to be named like this, or the linker may leave it out and the
// import of Vexlo.Activities in the screen below fails.
Q_IMPORT_QML_PLUGIN(Vexlo_ActivitiesPlugin)

using namespace vexlo;
using namespace vexlo::activities;
using vexlo::test::QmlHarness;

namespace {

// The cards stand in for an app's content under the banner. Their 353 width with 20 on either side
// makes 393, the screen width the test uses to find the middle.
const QByteArray screen = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Activities

Rectangle {
    id: screen
    required property ActivityCenter center
    color: Colors.systemGroupedBackground

    Column {
        x: 20
        y: 120
        spacing: 12
        Repeater {
            model: 4
            delegate: Rectangle {
                width: 353
                height: 96
                radius: 18
                color: Colors.secondarySystemGroupedBackground
            }
        }
    }

    LiveActivityBanner {
        anchors.fill: parent
        center: screen.center
        topInset: 54
    }
}
)";

ActivityContent workoutContent(const QString& elapsed, bool finished = false)
{
    return {QJsonObject{{QStringLiteral("elapsed"), elapsed}, {QStringLiteral("finished"), finished}}, std::nullopt,
            finished ? 0.0 : 100.0};
}

} // namespace

TEST(LiveActivityBannerViewsTest, ShowsTheActivityInAGlassCapsuleAndLeavesWhenItIsDismissed)
{
    static int suites = 0;
    ActivityCenter center({*DefaultsSuite::named(QStringLiteral("activities-views-%1").arg(++suites)), false});
    center.registerFormatter(QStringLiteral("Workout"), [](const QJsonObject&, const ActivityContent& content) {
        QStringList lines{content.state.value(QStringLiteral("elapsed")).toString(), QStringLiteral("3.42 km"),
                          QStringLiteral("148 BPM")};
        // A finished workout gets a fourth line, which lets the test recognise the final content
        // after the end.
        if (content.state.value(QStringLiteral("finished")).toBool())
            lines << QStringLiteral("Finished");
        return ActivityPresentation{QStringLiteral("figure.run"), QStringLiteral("Outdoor Run"), lines};
    });

    // The harness is declared after the center and so destroyed before it: the QML screen holds a
    // pointer to the center and must not outlive it.
    QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(screen, {{QStringLiteral("center"), QVariant::fromValue(&center)}}));
    harness.settle(400);
    EXPECT_FALSE(harness.isShown(QStringLiteral("liveActivityCapsule")));

    auto activity =
        center.request({QStringLiteral("Workout"), {}, workoutContent(QStringLiteral("00:00")), PushType::token})
            .activity;
    ASSERT_TRUE(activity);
    // The update comes before the screen has settled, so the banner must show the newest content,
    // 12:07, and not the 00:00 it was requested with.
    activity->update(workoutContent(QStringLiteral("12:07")));
    harness.settle(500);
    ASSERT_TRUE(harness.isShown(QStringLiteral("liveActivityCapsule")));
    EXPECT_EQ(harness.text(QStringLiteral("liveActivityTitle")), QStringLiteral("Outdoor Run"));
    EXPECT_EQ(harness.text(QStringLiteral("liveActivityLines")), QStringLiteral("12:07  ·  3.42 km  ·  148 BPM"));
    // The same lines are joined with commas for the accessible name, and with spaced dots for the
    // visible text.
    EXPECT_EQ(harness.accessibleName(QStringLiteral("liveActivityCapsule")),
              QStringLiteral("Outdoor Run, 12:07, 3.42 km, 148 BPM"));
    const QRectF capsule = harness.sceneRect(QStringLiteral("liveActivityCapsule"));
    // The top equals the topInset of 54 given in the QML, and the middle is 393 / 2 = 196.5, each
    // within half a pixel.
    EXPECT_NEAR(capsule.top(), 54, 0.5);
    EXPECT_NEAR(capsule.center().x(), 393 / 2.0, 0.5);
    EXPECT_TRUE(harness.item(QStringLiteral("liveActivitySymbol"))->property("known").toBool());
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("LiveActivityBanner"), 200));

    // The ended workout leaves the app's banner at once (the desktop keeps its notification until the
    // dismissal): the screens under the banner are the person's again.
    activity->end(workoutContent(QStringLiteral("41:09"), true), DismissalPolicy::standard());
    EXPECT_FALSE(center.bannerVisible());
    harness.settle(500);
    EXPECT_FALSE(harness.isShown(QStringLiteral("liveActivityCapsule")));
    // The center still presents the ended activity with its final content, although the banner has
    // let go of it.
    EXPECT_EQ(center.presentation(*activity).lines.join(QStringLiteral("  ·  ")),
              QStringLiteral("41:09  ·  3.42 km  ·  148 BPM  ·  Finished"));
}
