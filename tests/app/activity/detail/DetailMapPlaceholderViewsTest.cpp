// The map's placeholder in the harness: a spinner while the route loads, and after a failed load the crossed-out
// location with a Retry button that starts the load again; grabs in light and dark.
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_MapsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace vexlo::activity {
namespace {

/// The placeholder centred over a plain map background; a retry starts loading again, as the screen does.
const QByteArray host = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Rectangle {
    id: host
    property alias isLoadingRoute: placeholder.isLoadingRoute
    property alias canRetry: placeholder.canRetry
    property int retries: 0
    color: Colors.secondarySystemBackground

    DetailMapPlaceholder {
        id: placeholder
        objectName: "placeholder"
        anchors.centerIn: parent
        width: parent.width - 64
        onRetryRequested: {
            host.retries += 1;
            host.isLoadingRoute = true;
        }
    }
}
)";

TEST(DetailMapPlaceholder, AWorkoutThatCannotHaveARouteIsNotOfferedARetry)
{
    QmlHarness harness({393, 400});
    ASSERT_TRUE(harness.loadSource(host, {{"isLoadingRoute", false}, {"canRetry", false}}));
    harness.settle(100);
    EXPECT_TRUE(harness.isShown("noMapDataSymbol"));
    EXPECT_EQ(harness.text("mapPlaceholderMessage"), QStringLiteral("We couldn't find map data for this workout."));
    EXPECT_FALSE(harness.isShown("retryButton"));
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("DetailMapPlaceholder_NoRoute"), 150));
}

TEST(DetailMapPlaceholder, LoadingShowsASpinnerAndAFailedLoadOffersRetry)
{
    QmlHarness harness({393, 400});
    ASSERT_TRUE(harness.loadSource(host, {{"isLoadingRoute", true}}));
    harness.settle(100);

    const struct
    {
        const char* name;
        bool loading;
        const char* message;
    } cases[] = {
        {"Loading", true, "Loading map…"},
        {"Failed", false, "We couldn't find map data for this workout."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.root()->setProperty("isLoadingRoute", c.loading);
        harness.settle(50);
        EXPECT_EQ(harness.isShown("mapLoadingIndicator"), c.loading);
        EXPECT_EQ(harness.isShown("noMapDataSymbol"), !c.loading);
        EXPECT_EQ(harness.isShown("retryButton"), !c.loading);
        EXPECT_EQ(harness.text("mapPlaceholderMessage"), QString::fromUtf8(c.message));
        EXPECT_TRUE(harness.isShown("mapPlaceholderMessage"));
        // Stacked in the middle: the message under the spinner or symbol, the button under the message.
        const QRectF message = harness.sceneRect("mapPlaceholderMessage");
        const QRectF top = harness.sceneRect(c.loading ? "mapLoadingIndicator" : "noMapDataSymbol");
        EXPECT_LE(top.bottom(), message.top());
        EXPECT_NEAR(top.center().x(), 393 / 2.0, 1);
        if (!c.loading) {
            EXPECT_LE(message.bottom(), harness.sceneRect("retryButton").top());
            EXPECT_EQ(harness.accessibleName("retryButton"), "Retry");
            EXPECT_EQ(harness.accessibleRole("retryButton"), QAccessible::Button);
            EXPECT_EQ(harness.find("noMapDataSymbol")->property("name").toString(), "location.slash.fill");
        }
        EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("DetailMapPlaceholder_%1").arg(c.name), 150));
    }

    // Retry asks once and the spinner is back, with no button.
    QSignalSpy retried(harness.find("placeholder"), SIGNAL(retryRequested()));
    ASSERT_TRUE(harness.tap("retryButton"));
    EXPECT_EQ(retried.count(), 1);
    EXPECT_EQ(harness.root()->property("retries").toInt(), 1);
    EXPECT_TRUE(harness.isShown("mapLoadingIndicator"));
    EXPECT_FALSE(harness.isShown("retryButton"));
    EXPECT_EQ(harness.text("mapPlaceholderMessage"), QString::fromUtf8("Loading map…"));
}

} // namespace
} // namespace vexlo::activity
