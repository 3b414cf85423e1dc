// The elevation profile card and the replay strip in the harness, over a stand-in for the map: what shows at the
// start, during and at the end of a replay, without usable altitudes, and the card's glass by system version and
// appearance, with grabs in light and dark.
#include "app/activity/detail/ElevationProfile.h"
#include "app/presentation/share/ShareImageStyle.h"
#include "platform/ui/SystemVersion.h"
#include "tests/support/QmlHarness.h"

#include <QPainter>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <cmath>

Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_MapsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace vexlo::activity {
namespace {

struct VersionGuard
{
    ~VersionGuard() { SystemVersion::setMajorVersion(0); }
};

/// A hilly run of 601 points: two climbs from 180.5 m, the higher one peaking just past 235.5 m, ending at 200.5 m.
QList<double> hillyRoute()
{
    QList<double> altitudes;
    for (int i = 0; i <= 600; ++i) {
        const double t = i / 600.0;
        altitudes.append(180.5 + 20 * (1 - std::cos(t * 4 * M_PI)) + 20 * t);
    }
    return altitudes;
}

/// The replay strip at the bottom of a map-like backdrop the card's glass blurs.
QByteArray stripHost()
{
    return R"(
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Item {
    id: host
    property alias altitudes: strip.altitudes
    property alias progress: strip.progress
    property alias hasUsableAltitudes: strip.hasUsableAltitudes

    Rectangle {
        id: map
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Appearance.isDark ? "#1d2a24" : "#d8e8d0" }
            GradientStop { position: 0.6; color: Appearance.isDark ? "#22303a" : "#cfe0ea" }
            GradientStop { position: 1; color: Appearance.isDark ? "#2a2a2e" : "#eeeae0" }
        }
        Repeater {
            model: 7
            Rectangle {
                required property int index
                x: index * 61 - 20
                y: 0
                width: 14
                height: map.height
                rotation: 18
                color: Appearance.isDark ? "#3a3a40" : "#ffffff"
                opacity: 0.8
            }
        }
    }
    Backdrop {
        id: backdrop
        anchors.fill: parent
        sourceItem: map
    }
    ReplayStrip {
        id: strip
        objectName: "strip"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: parent.width
        height: implicitHeight
        color: "#ff9500"
        backdrop: backdrop
    }
}
)";
}

void grabBoth(QmlHarness& harness, const QString& name)
{
    EXPECT_TRUE(harness.grabPngLightAndDark(name, 300));
    harness.settle(50);
}

/// The chart's own picture at its size, for colour checks away from the scene's glass.
QImage paintChart(QQuickItem* item)
{
    auto* chart = qobject_cast<ElevationProfileChart*>(item);
    EXPECT_TRUE(chart);
    QImage image(item->size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (chart) {
        QPainter painter(&image);
        chart->paint(&painter);
    }
    return image;
}

struct ProfileCase
{
    const char* name;
    double progress;
    bool marker;
    bool bubble;
    const char* bubbleText;
};

TEST(ElevationProfileView, ShowsTheTravelledPartTheMarkerAndTheBubbleAsTheReplayRuns)
{
    VersionGuard restore;
    SystemVersion::setMajorVersion(27);
    QmlHarness harness({393, 260});
    const QList<double> altitudes = hillyRoute();
    ASSERT_TRUE(
        harness.loadSource(stripHost(), {{"altitudes", QVariant::fromValue(altitudes)}, {"hasUsableAltitudes", true}}));
    harness.settle(100);

    const QList<double> normalized = normalizedAltitudes(sampledAltitudes(altitudes));

    // The highest at the top left, the lowest at the bottom left, both whole metres.
    EXPECT_EQ(harness.text("highestLabel"), "235m");
    EXPECT_EQ(harness.text("lowestLabel"), "180m");
    EXPECT_TRUE(harness.isShown("highestLabel"));
    const QRectF card = harness.sceneRect("replayProfile");
    const QRectF chart = harness.sceneRect("profileChart");
    EXPECT_EQ(card.height(), 120);
    EXPECT_EQ(card.left(), 16);
    EXPECT_EQ(card.width(), 393 - 32);
    // The card's own inset of 16 at the sides and 8 + 8 above; the chart leaves 16 below it for the lowest label.
    EXPECT_EQ(chart.left(), card.left() + 16);
    EXPECT_EQ(chart.width(), card.width() - 32);
    EXPECT_EQ(chart.top(), card.top() + 16);
    EXPECT_EQ(chart.height(), 120 - 16 - 24);
    EXPECT_LT(harness.sceneRect("highestLabel").top(), chart.top());
    EXPECT_LE(harness.sceneRect("lowestLabel").bottom(), card.bottom() - 8 + 0.5);
    EXPECT_NEAR(harness.sceneRect("highestLabel").left(), chart.left(), 0.5);

    const ProfileCase cases[] = {
        {"Start", 0, false, false, ""},
        {"Middle", 0.55, true, true, ""},
        {"End", 1, false, true, "200m"},
    };
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.name);
        harness.root()->setProperty("progress", c.progress);
        harness.settle(400); // the digits' roll
        EXPECT_EQ(harness.isShown("positionMarker"), c.marker);
        EXPECT_EQ(harness.isShown("currentAltitudeBubble"), c.bubble);
        if (c.bubble) {
            const auto expected = currentAltitude(altitudes, c.progress);
            ASSERT_TRUE(expected);
            const QString text = altitudeLabel(*expected);
            if (*c.bubbleText) {
                EXPECT_EQ(text, c.bubbleText);
            }
            EXPECT_EQ(harness.accessibleName("currentAltitudeBubble"), text);
            // Once the digits have rolled, every place shows its own character of the new altitude.
            QString shown;
            for (QObject* digit : harness.findAll("altitudeDigit"))
                shown += digit->property("text").toString();
            EXPECT_EQ(shown, text);
            // At the top right of the label layer.
            const QRectF bubble = harness.sceneRect("currentAltitudeBubble");
            EXPECT_NEAR(bubble.right(), chart.right(), 0.5);
            EXPECT_LT(bubble.top(), chart.top());
        }
        if (c.marker) {
            const auto point = markerPoint(normalized, c.progress, chart.size());
            ASSERT_TRUE(point);
            EXPECT_EQ(harness.sceneRect("positionMarker").center(), chart.topLeft() + *point);
        }

        // The travelled part is filled more strongly: a column just past the start is pale only at the start.
        const QImage painted = paintChart(harness.item("profileChart"));
        const int column = 4;
        const int row = int(chart.height()) - 3;
        const int alpha = qAlpha(painted.pixel(column, row));
        EXPECT_EQ(alpha > 70, c.progress > 0) << alpha;
        EXPECT_GT(alpha, 20) << "the whole profile shows";
        // And the far end only at the end.
        const int farAlpha = qAlpha(painted.pixel(painted.width() - 3, row));
        EXPECT_EQ(farAlpha > 70, c.progress == 1) << farAlpha;
        grabBoth(harness, QStringLiteral("ElevationProfileView_%1").arg(c.name));
    }

    // The older look: the same profile on a thin material, the bubble with no glass.
    SystemVersion::setMajorVersion(25);
    harness.root()->setProperty("progress", 0.55);
    harness.settle(300);
    EXPECT_TRUE(harness.isShown("currentAltitudeBubble"));
    EXPECT_FALSE(harness.isShown("bubbleGlass"));
    grabBoth(harness, "ElevationProfileView_MiddleBefore26");
}

TEST(ElevationProfileView, WithoutUsableAltitudesOnlyAThinProgressBarShows)
{
    VersionGuard restore;
    SystemVersion::setMajorVersion(27);
    QmlHarness harness({393, 200});
    ASSERT_TRUE(harness.loadSource(stripHost(),
                                   {{"altitudes", QVariant::fromValue(hillyRoute())}, {"hasUsableAltitudes", false}}));
    harness.root()->setProperty("progress", 0.4);
    harness.settle(100);

    EXPECT_EQ(harness.sceneRect("replayProfile").height(), 40);
    for (const char* name : {"profileArea", "highestLabel", "lowestLabel", "positionMarker", "currentAltitudeBubble"})
        EXPECT_FALSE(harness.isShown(name)) << name;
    ASSERT_TRUE(harness.isShown("progressBar"));
    const QRectF track = harness.sceneRect("progressTrack");
    const QRectF fill = harness.sceneRect("progressFill");
    EXPECT_EQ(track.height(), 6);
    EXPECT_EQ(track.width(), 393 - 32 - 32);
    EXPECT_EQ(fill.left(), track.left());
    EXPECT_DOUBLE_EQ(fill.width(), track.width() * 0.4);
    grabBoth(harness, "ElevationProfileView_NoAltitudes");

    harness.root()->setProperty("progress", 1);
    harness.settle(50);
    EXPECT_DOUBLE_EQ(harness.sceneRect("progressFill").width(), track.width());
    harness.root()->setProperty("progress", 0);
    harness.settle(50);
    EXPECT_EQ(harness.sceneRect("progressFill").width(), 0);

    SystemVersion::setMajorVersion(25);
    harness.root()->setProperty("progress", 0.4);
    grabBoth(harness, "ElevationProfileView_NoAltitudesBefore26");
}

TEST(ElevationProfileView, ValidButEmptyAltitudesDrawAnEmptyCard)
{
    QmlHarness harness({393, 200});
    ASSERT_TRUE(harness.loadSource(
        stripHost(), {{"altitudes", QVariant::fromValue(QList<double>{})}, {"hasUsableAltitudes", true}}));
    harness.root()->setProperty("progress", 0.5);
    harness.settle(100);
    EXPECT_TRUE(harness.isShown("glassCardBackground"));
    for (const char* name : {"highestLabel", "lowestLabel", "positionMarker", "currentAltitudeBubble"})
        EXPECT_FALSE(harness.isShown(name)) << name;
    const QImage painted = paintChart(harness.item("profileChart"));
    ASSERT_FALSE(painted.isNull());
    for (int x = 0; x < painted.width(); x += 7)
        for (int y = 0; y < painted.height(); y += 7)
            ASSERT_EQ(qAlpha(painted.pixel(x, y)), 0) << x << "," << y;
}

TEST(ElevationProfileView, CardGlassFollowsTheSystemVersionAndTheAppearance)
{
    VersionGuard restore;
    struct Case
    {
        int version;
        Scheme scheme;
        bool glass;
        bool material;
        double materialOpacity;
        double tintAlpha;
    };
    const Case cases[] = {
        {27, Scheme::Light, true, true, 0.7, 0},
        {26, Scheme::Dark, true, false, 0.7, 0.7},
        {25, Scheme::Light, false, true, 1, 0},
        {25, Scheme::Dark, false, true, 1, 0},
    };
    QmlHarness harness({393, 200});
    ASSERT_TRUE(harness.loadSource(stripHost(),
                                   {{"altitudes", QVariant::fromValue(hillyRoute())}, {"hasUsableAltitudes", true}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        SystemVersion::setMajorVersion(c.version);
        harness.setScheme(c.scheme);
        harness.settle(50);
        EXPECT_EQ(harness.isShown("cardGlass"), c.glass);
        EXPECT_EQ(harness.isShown("cardMaterial"), c.material);
        if (c.material) {
            EXPECT_DOUBLE_EQ(harness.item("cardMaterial")->opacity(), c.materialOpacity);
        }
        QObject* glass = harness.find("cardGlass");
        ASSERT_TRUE(glass);
        if (c.glass) {
            EXPECT_NEAR(glass->property("tint").value<QColor>().alphaF(), c.tintAlpha, 0.01);
        }
        EXPECT_EQ(glass->property("cornerRadius").toDouble(), 16);
        EXPECT_EQ(harness.find("cardMaterial")->property("cornerRadius").toDouble(), 16);
    }
    harness.setScheme(Scheme::Light);
}

TEST(ReplayStrip, StacksTheProfileOverTheBrandRow)
{
    QmlHarness harness({393, 260});
    ASSERT_TRUE(harness.loadSource(stripHost(),
                                   {{"altitudes", QVariant::fromValue(hillyRoute())}, {"hasUsableAltitudes", true}}));
    harness.settle(100);

    const struct
    {
        bool usable;
        double profileHeight;
    } cases[] = {{true, 120}, {false, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.usable);
        harness.root()->setProperty("hasUsableAltitudes", c.usable);
        harness.settle(50);
        const QRectF strip = harness.sceneRect("strip");
        const QRectF profile = harness.sceneRect("replayProfile");
        const QRectF brand = harness.sceneRect("brandRow");
        EXPECT_EQ(profile.height(), c.profileHeight);
        EXPECT_EQ(profile.left(), strip.left() + 16);
        EXPECT_EQ(profile.right(), strip.right() - 16);
        EXPECT_EQ(profile.top(), strip.top());
        EXPECT_EQ(brand.top(), profile.bottom() + 6);
        EXPECT_EQ(strip.bottom(), brand.bottom() + 8);
        EXPECT_NEAR(brand.center().x(), strip.center().x(), 0.5);
    }

    const QRectF icon = harness.sceneRect("brandIcon");
    EXPECT_EQ(icon.size(), QSizeF(20, 20));
    EXPECT_EQ(harness.sceneRect("brandText").left(), icon.right() + 6);
    EXPECT_EQ(harness.text("brandText"), presentation::shareWebDomain());
    EXPECT_FALSE(harness.text("brandText").isEmpty());
    const QFont font = harness.find("brandText")->property("font").value<QFont>();
    EXPECT_EQ(font.pixelSize(), 15);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(harness.item("brandText")->opacity(), 0.75);
}

} // namespace
} // namespace vexlo::activity
