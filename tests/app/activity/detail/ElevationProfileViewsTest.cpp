// The elevation profile card and the replay strip in the harness, over a stand-in for the map: what shows at the
// start, during and at the end of a replay, without usable altitudes, and the card's glass by system version and
// appearance, with grabs in light and dark.
#include "app/activity/detail/ElevationProfile.h"
#include "app/presentation/share/ShareImageStyle.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "platform/ui/SystemVersion.h"
#include "tests/support/QmlHarness.h"

#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

// Loads small QML hosts into a QmlHarness, drives them through properties and compares what shows,
// where it sits and how it is painted with expected values. Expected texts and points come partly
// from fixed numbers and partly from the plain profile functions, such as markerPoint and
// altitudeLabel, so the scene is held to the same rules as the calculation. Chart pixels are read
// in two ways: paintChart calls the chart's paint directly, while compareChart sets a grabbed
// frame against referenceChart. After a property changes, the scene has to settle or be grabbed
// before it is read. The forced system version and the settings are reached through static
// functions and outlast a test's objects, so tests that change them put them back.
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_MapsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace vexlo::activity {
namespace {

// Works through its destructor, so the forced version is put back to 0 however the test ends,
// including the early return of a failed ASSERT.
struct VersionGuard
{
    ~VersionGuard() { SystemVersion::setMajorVersion(0); }
};

/// A hilly run of 601 points: two climbs from 180.5 m, the higher one peaking just past 235.5 m, ending at 200.5 m.
QList<double> hillyRoute()
{
    // 601 values give a sampling step of 3, so 201 points are drawn: indices 0, 3 ... 600. The
    // last index is itself a multiple of 3, so nothing is appended.
    QList<double> altitudes;
    for (int i = 0; i <= 600; ++i) {
        const double t = i / 600.0;
        // The cosine makes two full waves and the last term adds a steady 20 m. At t = 0.25 the
        // height is 180.5 + 40 + 5 = 225.5, at t = 0.75 it is 180.5 + 40 + 15 = 235.5, and at t =
        // 1 the wave is back at zero, leaving 200.5.
        altitudes.append(180.5 + 20 * (1 - std::cos(t * 4 * M_PI)) + 20 * t);
    }
    return altitudes;
}

/// The replay strip at the bottom of a map-like backdrop the card's glass blurs.
QByteArray stripHost()
{
    // The aliases on the root let a test set the strip's inputs with harness.root()->setProperty.
    // The map is a sibling of the strip, not its parent, so the backdrop's source does not contain
    // the card that blurs it.
    return R"(
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Item {
    id: host
    property alias altitudes: strip.altitudes
    property alias progress: strip.progress
    property alias hasUsableAltitudes: strip.hasUsableAltitudes
    property alias settings: strip.settings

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
    // The name becomes part of the test's output, so each call in a test passes its own.
    EXPECT_TRUE(harness.grabPngLightAndDark(name, 300));
    harness.settle(50);
}

/// The chart's own picture at its size, for colour checks away from the scene's glass.
QImage paintChart(QQuickItem* item)
{
    auto* chart = qobject_cast<ElevationProfileChart*>(item);
    EXPECT_TRUE(chart);
    // The image has the item's size rounded to whole pixels, so a pixel's column and row are the
    // chart's own coordinates.
    QImage image(item->size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Clearing it makes the alpha read later come from the
    // chart's painting alone.
    image.fill(Qt::transparent);
    // If the item is no ElevationProfileChart, the expectation above has already failed and the
    // image goes back fully transparent.
    if (chart) {
        QPainter painter(&image);
        chart->paint(&painter);
    }
    return image;
}

// One moment of a replay and what must show then. The marker and the bubble are separate flags
// because they part at the end: at progress 1 the marker is gone while the bubble still tells the
// last altitude.
struct ProfileCase
{
    const char* name;
    double progress;
    bool marker;
    bool bubble;
    // Empty means that no fixed text is expected; the bubble is then compared with the computed
    // label alone.
    const char* bubbleText;
};

TEST(ElevationProfileView, ShowsTheTravelledPartTheMarkerAndTheBubbleAsTheReplayRuns)
{
    // Declared before the harness and so destroyed after it: the scene is torn down while the
    // forced version still holds.
    VersionGuard restore;
    SystemVersion::setMajorVersion(27);
    QmlHarness harness({393, 260});
    const QList<double> altitudes = hillyRoute();
    ASSERT_TRUE(
        harness.loadSource(stripHost(), {{"altitudes", QVariant::fromValue(altitudes)}, {"hasUsableAltitudes", true}}));
    harness.settle(100);

    // The same two steps, sampling and then normalising, that lead to the drawn points.
    // markerPoint needs this list, whereas currentAltitude below takes the full series.
    const QList<double> normalized = normalizedAltitudes(sampledAltitudes(altitudes));

    // The highest at the top left, the lowest at the bottom left, both whole metres.
    EXPECT_EQ(harness.text("highestLabel"), "235m");
    // Labels are cut towards zero, not rounded: 180.5 gives 180m and the peak of about 235.56
    // gives 235m.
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
    // 80 remain of the card's 120: 16 above the chart, and 24 below it, made of the 16 for the
    // lowest label and the card's inset of 8.
    EXPECT_EQ(chart.height(), 120 - 16 - 24);
    EXPECT_LT(harness.sceneRect("highestLabel").top(), chart.top());
    EXPECT_LE(harness.sceneRect("lowestLabel").bottom(), card.bottom() - 8 + 0.5);
    EXPECT_NEAR(harness.sceneRect("highestLabel").left(), chart.left(), 0.5);

    // At 0.55 the full series is read at index 330, about 195.3 m, and the marker stands on
    // sampled point 110, which is that same reading, since 110 * 3 = 330. At 1 the last value,
    // 200.5, is cut to 200m.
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
            // Read from the full series, not from the 201 sampled points, as the bubble tells the
            // recorded altitude.
            const auto expected = currentAltitude(altitudes, c.progress);
            ASSERT_TRUE(expected);
            const QString text = altitudeLabel(*expected);
            // Tests the first character, so an empty string skips the fixed comparison. Where a
            // text is given, it pins the computed label itself, which the checks below then use as
            // their measure.
            if (*c.bubbleText) {
                EXPECT_EQ(text, c.bubbleText);
            }
            EXPECT_EQ(harness.accessibleName("currentAltitudeBubble"), text);
            // Once the digits have rolled, every place shows its own character of the new altitude.
            QString shown;
            // Every character of the label is an item of its own, so their texts are joined in the
            // order findAll returns them. A place still showing an old digit, or one left over
            // from a longer label, makes the joined text differ.
            for (QObject* digit : harness.findAll("altitudeDigit"))
                shown += digit->property("text").toString();
            EXPECT_EQ(shown, text);
            // At the top right of the label layer.
            const QRectF bubble = harness.sceneRect("currentAltitudeBubble");
            EXPECT_NEAR(bubble.right(), chart.right(), 0.5);
            EXPECT_LT(bubble.top(), chart.top());
        }
        if (c.marker) {
            // The point is relative to the chart, hence the chart's top left is added to reach
            // scene coordinates. For 0.55 that is x = 110 * 329 / 200 = 180.95 from the chart's
            // left edge.
            const auto point = markerPoint(normalized, c.progress, chart.size());
            ASSERT_TRUE(point);
            EXPECT_EQ(harness.sceneRect("positionMarker").center(), chart.topLeft() + *point);
        }

        // The travelled part is filled more strongly: a column just past the start is pale only at the start.
        const QImage painted = paintChart(harness.item("profileChart"));
        const int column = 4;
        // The lowest altitude is drawn at 90 percent of the height, y = 72 of 80. Row 77 therefore
        // lies inside the filled area at every column, whatever the profile does above it.
        const int row = int(chart.height()) - 3;
        const int alpha = qAlpha(painted.pixel(column, row));
        // 70 lies between the two fills. By the opacities in referenceChart the pale area alone
        // gives about 0.15 * 255 = 38, while the travelled fill laid over it near the bottom gives
        // about 105.
        EXPECT_EQ(alpha > 70, c.progress > 0) << alpha;
        EXPECT_GT(alpha, 20) << "the whole profile shows";
        // And the far end only at the end.
        const int farAlpha = qAlpha(painted.pixel(painted.width() - 3, row));
        // Column 326 of 329 lies beyond the travelled part at 0.55, which ends near 181, so it is
        // strong at progress 1 alone.
        EXPECT_EQ(farAlpha > 70, c.progress == 1) << farAlpha;
        grabBoth(harness, QStringLiteral("ElevationProfileView_%1").arg(c.name));
    }

    // The older look: the same profile on a thin material, the bubble with no glass.
    SystemVersion::setMajorVersion(25);
    // The loop ended at progress 1, where the marker is hidden. Going back to the middle puts both
    // the marker and the bubble into the picture.
    harness.root()->setProperty("progress", 0.55);
    harness.settle(300);
    EXPECT_TRUE(harness.isShown("currentAltitudeBubble"));
    EXPECT_FALSE(harness.isShown("bubbleGlass"));
    grabBoth(harness, "ElevationProfileView_MiddleBefore26");
}

TEST(ElevationProfileView, ImperialUnitsTellTheAltitudesInFeet)
{
    VersionGuard restore;
    SystemVersion::setMajorVersion(27);
    // Stored settings can carry over from an earlier test, so every key starts from its default
    // before the units are chosen.
    for (const SettingsKeyBase* key : Settings::allKeys())
        key->reset();
    // Declared before the harness, so it outlives the scene that is handed a pointer to it.
    SettingsManager settings;
    settings.setUnitSystem(QStringLiteral("imperial"));
    QmlHarness harness({393, 260});
    ASSERT_TRUE(harness.loadSource(stripHost(), {{"altitudes", QVariant::fromValue(hillyRoute())},
                                                 {"hasUsableAltitudes", true},
                                                 {"settings", QVariant::fromValue(static_cast<QObject*>(&settings))}}));
    harness.root()->setProperty("progress", 1);
    harness.settle(400); // the digits' roll
    // Metres are converted first and cut afterwards: about 235.56 m is 772.8 ft, shown as 772.
    // Cutting to 235 m first would give 770. In the same way 180.5 m gives 592 and the final 200.5
    // m gives 657.
    EXPECT_EQ(harness.text("highestLabel"), "772ft");
    EXPECT_EQ(harness.text("lowestLabel"), "592ft");
    EXPECT_EQ(harness.accessibleName("currentAltitudeBubble"), "657ft");
    QString shown;
    for (QObject* digit : harness.findAll("altitudeDigit"))
        shown += digit->property("text").toString();
    EXPECT_EQ(shown, "657ft");
    grabBoth(harness, "ElevationProfileView_Imperial");

    // Back to metric while the screen is up: the labels follow at once.
    settings.setUnitSystem(QStringLiteral("metric"));
    // Progress is left alone here, so the new texts can come from the settings' change alone,
    // without a new replay step.
    harness.settle(400);
    EXPECT_EQ(harness.text("highestLabel"), "235m");
    EXPECT_EQ(harness.accessibleName("currentAltitudeBubble"), "200m");
    // Puts the stored unit back, as it would otherwise outlast this test's SettingsManager.
    Settings::unitSystem().reset();
}

TEST(ElevationProfileView, WithoutUsableAltitudesOnlyAThinProgressBarShows)
{
    VersionGuard restore;
    SystemVersion::setMajorVersion(27);
    QmlHarness harness({393, 200});
    // The altitudes themselves are good; the flag alone decides that the bar takes the profile's
    // place.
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
    // The strip keeps 16 free on each side of the card and the card insets its content by another
    // 16 on each side, which leaves 329.
    EXPECT_EQ(track.width(), 393 - 32 - 32);
    EXPECT_EQ(fill.left(), track.left());
    // The bar follows progress directly and does not step from point to point as the profile does:
    // 329 * 0.4 = 131.6.
    EXPECT_DOUBLE_EQ(fill.width(), track.width() * 0.4);
    grabBoth(harness, "ElevationProfileView_NoAltitudes");

    harness.root()->setProperty("progress", 1);
    harness.settle(50);
    EXPECT_DOUBLE_EQ(harness.sceneRect("progressFill").width(), track.width());
    // Going back from the full bar to 0 shows that the fill also shrinks, down to no width at all.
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
    // The flag is true although there is nothing to draw, so the card must cope with an empty list
    // by itself and not fall back to the progress bar.
    ASSERT_TRUE(harness.loadSource(
        stripHost(), {{"altitudes", QVariant::fromValue(QList<double>{})}, {"hasUsableAltitudes", true}}));
    harness.root()->setProperty("progress", 0.5);
    harness.settle(100);
    EXPECT_TRUE(harness.isShown("glassCardBackground"));
    // The item profileArea is not in this list: the chart still has its place and size and is
    // painted below.
    for (const char* name : {"highestLabel", "lowestLabel", "positionMarker", "currentAltitudeBubble"})
        EXPECT_FALSE(harness.isShown(name)) << name;
    const QImage painted = paintChart(harness.item("profileChart"));
    // An image without a size would let the loops below pass without looking at a single pixel.
    ASSERT_FALSE(painted.isNull());
    // A grid of every seventh pixel in both directions is enough to meet a filled area or a line
    // across the chart. The first pixel that is not transparent ends the test.
    for (int x = 0; x < painted.width(); x += 7)
        for (int y = 0; y < painted.height(); y += 7)
            ASSERT_EQ(qAlpha(painted.pixel(x, y)), 0) << x << "," << y;
}

TEST(ElevationProfileView, CardGlassFollowsTheSystemVersionAndTheAppearance)
{
    VersionGuard restore;
    // What the card shows for one version and appearance. The material's opacity counts where
    // material is true and the tint's alpha where glass is true; in the other rows those numbers
    // are not read.
    struct Case
    {
        int version;
        Scheme scheme;
        bool glass;
        bool material;
        double materialOpacity;
        double tintAlpha;
    };
    // Light glass lies with a material at 0.7 and has no tint, dark glass has a tint of 0.7 and no
    // material, and before 26 a full material stands alone in both appearances.
    const Case cases[] = {
        {27, Scheme::Light, true, true, 0.7, 0},
        {26, Scheme::Dark, true, false, 0.7, 0.7},
        {25, Scheme::Light, false, true, 1, 0},
        {25, Scheme::Dark, false, true, 1, 0},
    };
    QmlHarness harness({393, 200});
    ASSERT_TRUE(harness.loadSource(stripHost(),
                                   {{"altitudes", QVariant::fromValue(hillyRoute())}, {"hasUsableAltitudes", true}}));
    // One loaded scene runs through all rows, so the card has to follow a change of version or
    // appearance while it is up, not just when it is created.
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
        // The item is found even while it is hidden, so the corner radius is checked in every row
        // and the tint in the glass rows only.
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

/// The chart alone on a plain ground that follows the appearance.
QByteArray chartHost()
{
    // The root is a Rectangle with a colour of its own, the ground. The chart's colour therefore
    // has no alias and is set on the chart itself. The offsets of 12 and 10 leave ground around
    // the chart for a marker at its edge.
    return R"(
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Rectangle {
    property alias values: chart.normalizedAltitudes
    property alias progress: chart.progress
    property alias chartWidth: chart.width
    color: Appearance.isDark ? "#101012" : "#f4f4f6"

    ElevationProfileChart {
        id: chart
        objectName: "chart"
        x: 12
        y: 10
        width: 329
        height: 80
        color: "#ff9500"
    }
}
)";
}

/// The chart as it was painted whole for every frame: the pale area, the travelled area and the travelled line
/// with round ends, over `ground`.
QImage referenceChart(const QList<double>& normalized, double progress, QSize size, QColor ground, QColor color)
{
    // Starting from the opaque ground makes the result comparable with a grabbed frame, which has
    // the ground blended in too.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor pale = color;
    pale.setAlphaF(0.15f);
    // The order matters, as each layer is blended over the one before: the travelled area darkens
    // the pale one, and the line lies on top of both.
    painter.fillPath(profilePath(normalized, 1, ProfileShape::Area, size), pale);
    const QPainterPath travelled = profilePath(normalized, progress, ProfileShape::Area, size);
    if (!travelled.isEmpty()) {
        // The gradient spans the chart's full height, not the travelled area's own bounds, so the
        // shade at a given height stays the same as the area grows.
        QLinearGradient gradient(0, 0, 0, size.height());
        QColor top = color;
        top.setAlphaF(0.6f);
        QColor bottom = color;
        bottom.setAlphaF(0.3f);
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        painter.fillPath(travelled, gradient);
    }
    const QPainterPath line = profilePath(normalized, progress, ProfileShape::Line, size);
    // The path is empty until two points are reached, so with few points or little progress no
    // lone round cap is drawn at the start.
    if (!line.isEmpty())
        painter.strokePath(line, QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    return image;
}

// Two measures, because a single worst pixel and a broad difference are different failures: one
// bounds how wrong a pixel may be, the other how many may be clearly off.
struct PictureDifference
{
    // The greatest distance in red, green or blue among the compared pixels, from 0 to 255; alpha
    // takes no part.
    int largest = 0;
    /// Pixels more than a quarter of the scale apart in some channel.
    int far = 0;
};

/// How far the drawn chart is from the reference, leaving out the disc the marker covers and the one column
/// where the travelled area ends (its anti-aliased edge against the cut of a picture).
PictureDifference compareChart(const QImage& grabbed, QPointF origin, const QImage& reference,
                               std::optional<QPointF> marker, double travelledX)
{
    PictureDifference difference;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            // Pixels are judged by their centres, as the marker and the travelled width are given
            // in continuous coordinates.
            const QPointF centre(x + 0.5, y + 0.5);
            if (marker && QLineF(centre, *marker).length() < 7)
                continue;
            // Drops the columns whose centre is less than 1 away from the edge. For 180.95 these
            // are columns 180 and 181, with centres 180.5 and 181.5; for a width of 0 it is column
            // 0.
            if (std::abs(centre.x() - travelledX) < 1)
                continue;
            // The reference starts at 0, 0 and the grab at the window's corner, hence the shift by
            // the chart's origin. The grab has to cover the whole chart from there.
            const QRgb a = grabbed.pixel(int(origin.x()) + x, int(origin.y()) + y);
            const QRgb b = reference.pixel(x, y);
            const int d =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            difference.largest = std::max(difference.largest, d);
            difference.far += d > 64 ? 1 : 0;
        }
    }
    return difference;
}

TEST(ElevationProfileChart, DrawsWhatThePaintedChartShowedAtEveryProgress)
{
    const QList<double> hilly = normalizedAltitudes(sampledAltitudes(hillyRoute()));
    // Noisy readings: steep steps between neighbours, where a cut picture of the whole line would show the next
    // steps beside the marker.
    QList<double> noisy;
    // The two factors stay within -1 and 1, so the values stay between 0.05 and 0.95 and need no
    // normalising.
    for (int i = 0; i < 150; ++i)
        noisy.append(0.5 + 0.45 * std::sin(i * 2.3) * std::cos(i * 0.7));
    // The short lists hold the edge cases: none or one value gives no path and no marker, and two
    // values give a marker resting on the first point until progress 1 draws the whole line at
    // once.
    const struct
    {
        const char* name;
        QList<double> values;
    } profiles[] = {
        {"none", {}}, {"one point", {0.5}}, {"two points", {0.0, 1.0}}, {"hilly", hilly}, {"noisy", noisy},
    };
    // 0.001 and 0.999 lie just inside the ends. On the 201 hilly points they fall on index 0, with
    // a marker but nothing travelled, and on index 199, one short of the last.
    const double progresses[] = {0, 0.001, 0.3, 0.55, 0.999, 1};
    const QColor color("#ff9500");

    QmlHarness harness({353, 100});
    ASSERT_TRUE(harness.loadSource(chartHost()));
    for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        harness.setScheme(scheme);
        const QColor ground(scheme == Scheme::Dark ? "#101012" : "#f4f4f6");
        for (const auto& profile : profiles) {
            harness.root()->setProperty("values", QVariant::fromValue(profile.values));
            for (const double progress : progresses) {
                SCOPED_TRACE(testing::Message()
                             << profile.name << " at " << progress << (scheme == Scheme::Dark ? " dark" : " light"));
                harness.root()->setProperty("progress", progress);
                harness.settle(20);
                auto* chart = qobject_cast<ElevationProfileChart*>(harness.item("chart"));
                ASSERT_TRUE(chart);
                const QSize size = chart->size().toSize();
                const QImage reference = referenceChart(profile.values, progress, size, ground, color);
                const auto marker = markerPoint(profile.values, progress, size);
                EXPECT_EQ(chart->hasMarker(), marker.has_value());
                // The reference has no marker, so the marker's disc is left out; its presence is
                // checked by the line above instead.
                const PictureDifference difference =
                    compareChart(harness.grab(), harness.sceneRect("chart").topLeft(), reference, marker,
                                 travelledWidth(profile.values, progress, size));
                // Both limits are needed: up to 4 pixels may differ by more than 64 along
                // anti-aliased edges, but none by more than 96.
                EXPECT_LE(difference.largest, 96);
                EXPECT_LE(difference.far, 4);
            }
        }
    }
    harness.root()->setProperty("values", QVariant::fromValue(hilly));
    harness.root()->setProperty("progress", 0.55);
    grabBoth(harness, "ElevationProfileChart_Middle");
}

TEST(ElevationProfileChart, AReplayFrameMakesNoPictureAndStrokesTheLineOnlyAtANewPoint)
{
    const QList<double> values = normalizedAltitudes(sampledAltitudes(hillyRoute()));
    QmlHarness harness({353, 100});
    ASSERT_TRUE(harness.loadSource(chartHost(), {{"values", QVariant::fromValue(values)}, {"progress", 0.2}}));
    harness.settle(20);
    auto* chart = qobject_cast<ElevationProfileChart*>(harness.item("chart"));
    ASSERT_TRUE(chart);
    // The counters move when a frame is drawn, so one is forced before they are first read.
    harness.grab();
    const ElevationProfileChart::Counters first = chart->counters();
    EXPECT_EQ(first.layers, 1);
    EXPECT_EQ(first.lines, 1);

    // Steps of a replay: a step within the same point of the series strokes nothing, one onto the next does.
    const qsizetype points = values.size();
    // Aims at the middle between two points, away from rounding at either. With 201 points, 0.2 is
    // index 40, so this is 40.5 / 200 = 0.2025, and the next step of 0.1 / 200 reaches 40.6, still
    // index 40.
    const double within = (double(int(0.2 * double(points - 1))) + 0.5) / double(points - 1);
    const struct
    {
        double progress;
        int lines;
    } steps[] = {{within, 1}, {within + 0.1 / double(points - 1), 1}, {0.5, 2}, {0.9, 3}, {1, 4}, {0, 5}};
    // The line counts are running totals. Going back to 0 raises the total once more, as the
    // number of travelled points changes there too.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.progress);
        harness.root()->setProperty("progress", step.progress);
        harness.grab();
        EXPECT_EQ(chart->counters().layers, 1);
        EXPECT_EQ(chart->counters().lines, step.lines);
    }

    // A new size, new values or a new colour make both pictures again, once.
    const struct
    {
        const char* property;
        QVariant value;
    } changes[] = {
        {"chartWidth", 200},
        {"values", QVariant::fromValue(QList<double>{0, 1, 0.5})},
        {"color", QColor("#30b0ff")},
    };
    int layers = 1;
    for (const auto& change : changes) {
        SCOPED_TRACE(change.property);
        // On the root, "color" would change the ground instead of the chart.
        QObject* target = std::string_view(change.property) == "color" ? static_cast<QObject*>(chart) : harness.root();
        target->setProperty(change.property, change.value);
        harness.grab();
        // The second frame follows no change, so it must not make the pictures again; the count
        // below may rise by one per change, not by two.
        harness.grab();
        EXPECT_EQ(chart->counters().layers, ++layers);
    }

    // What shows after the resize is drawn for the new size: the far end of the travelled area lies at the new
    // width.
    harness.root()->setProperty("progress", 1);
    const QImage grabbed = harness.grab();
    const QPointF origin = harness.sceneRect("chart").topLeft();
    const QColor ground("#f4f4f6");
    // Built from the state the three changes left behind: a width of 200, the values 0, 1, 0.5 and
    // the blue colour.
    const QImage reference = referenceChart({0, 1, 0.5}, 1, chart->size().toSize(), ground, QColor("#30b0ff"));
    // At progress 1 there is no marker to leave out, and the travelled area ends at the full width
    // of 200.
    const PictureDifference difference = compareChart(grabbed, origin, reference, std::nullopt, 200);
    EXPECT_LE(difference.far, 4);
    // Beyond the chart's new width the ground shows.
    EXPECT_EQ(QColor(grabbed.pixel(int(origin.x()) + 205, int(origin.y()) + 70)), ground);
}

TEST(ElevationProfileView, OverAStillMapTheCardIsOneLayerThatLooksTheSame)
{
    VersionGuard restore;
    // The strip under the replay, over a plain map and with no backdrop to blur.
    const QByteArray host = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Rectangle {
    property alias progress: profile.progress
    color: Appearance.isDark ? "#22262a" : "#e8ece4"
    ElevationProfileView {
        id: profile
        objectName: "profile"
        x: 16
        y: 20
        width: 361
        height: implicitHeight
        color: "#ff9500"
        hasValidData: true
    }
}
)";
    const struct
    {
        int version;
        Scheme scheme;
        bool layered;
    } cases[] = {
        {27, Scheme::Light, true},
        // The dark glass casts its shadow beyond the card, which a layer of the card would cut off.
        {27, Scheme::Dark, false},
        {25, Scheme::Light, true},
        {25, Scheme::Dark, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << (c.scheme == Scheme::Dark ? " dark" : " light"));
        // The version is set before the harness is built, and every row gets a new harness, since
        // the layer is switched off by hand further down and must not stay so for the next row.
        SystemVersion::setMajorVersion(c.version);
        QmlHarness harness({393, 170}, c.scheme);
        ASSERT_TRUE(harness.loadSource(host));
        // The root passes on progress alone, so the altitudes are set on the profile item itself.
        harness.find("profile")->setProperty("altitudes", QVariant::fromValue(hillyRoute()));
        harness.root()->setProperty("progress", 0.4);
        harness.settle(400);
        // The name reaches into the grouped property "layer", which QObject::property cannot
        // resolve, so QQmlProperty reads and writes it.
        QQmlProperty layer(harness.find("glassCardBackground"), QStringLiteral("layer.enabled"));
        EXPECT_EQ(layer.read().toBool(), c.layered);
        const QImage shown = harness.grab();
        // Drawn item by item instead, the card looks the same but for rounding.
        layer.write(false);
        // In the dark row for 27 the layer was off already, so there the two frames are drawn the
        // same way.
        const QImage direct = harness.grab();
        ASSERT_EQ(shown.size(), direct.size());
        int largest = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = direct.pixel(x, y);
                // Keeps the worst channel difference over the whole window, not just the card, so
                // a shadow cut off at the card's edge would count as well.
                largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(largest, 3);
    }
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
        // Measured anew for every row: the strip hangs from its bottom edge and takes its implicit
        // height, so its top moves when the card shrinks from 120 to 40.
        const QRectF strip = harness.sceneRect("strip");
        const QRectF profile = harness.sceneRect("replayProfile");
        const QRectF brand = harness.sceneRect("brandRow");
        EXPECT_EQ(profile.height(), c.profileHeight);
        EXPECT_EQ(profile.left(), strip.left() + 16);
        EXPECT_EQ(profile.right(), strip.right() - 16);
        EXPECT_EQ(profile.top(), strip.top());
        EXPECT_EQ(brand.top(), profile.bottom() + 6);
        // With the gap of 6 above the brand row, the strip is as high as the profile, the brand
        // row and 14 more.
        EXPECT_EQ(strip.bottom(), brand.bottom() + 8);
        EXPECT_NEAR(brand.center().x(), strip.center().x(), 0.5);
    }

    const QRectF icon = harness.sceneRect("brandIcon");
    EXPECT_EQ(icon.size(), QSizeF(20, 20));
    EXPECT_EQ(harness.sceneRect("brandText").left(), icon.right() + 6);
    EXPECT_EQ(harness.text("brandText"), presentation::shareWebDomain());
    // Without this, an empty domain on both sides would satisfy the comparison above.
    EXPECT_FALSE(harness.text("brandText").isEmpty());
    const QFont font = harness.find("brandText")->property("font").value<QFont>();
    EXPECT_EQ(font.pixelSize(), 15);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(harness.item("brandText")->opacity(), 0.75);
}

} // namespace
} // namespace vexlo::activity
