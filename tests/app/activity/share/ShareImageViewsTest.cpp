// The workout share pictures in the harness: the transparent sticker, the map overlay (over a route map and
// over a photo) and the framed map, rendered as the share sheet renders them, their geometry and texts, and
// grabs of each in light and dark; and the route map pictures themselves in every map style.
#include "app/activity/share/RouteMapSnapshot.h"
#include "app/presentation/share/ShareImageStyle.h"
#include "app/presentation/share/ShareOptions.h"
#include "platform/ui/ViewRenderer.h"
#include "tests/support/QmlHarness.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <cmath>

// Renders the workout share views and the route map pictures laid into them, and checks both their
// pixels and their layout. A test starts from figures(), adds a route or a ready picture, and then
// takes one of two paths: ViewRenderer yields a finished image whose size, colours and ink are
// examined, or loadAtOwnSize() opens the view in a QmlHarness window, where rectOf(), fontOf() and
// textOf() measure its items. Map pictures are made before their view, because routeMap() has to
// wait for a callback. The two plugin imports keep statically linked QML modules in the binary.
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)

using namespace vexlo;
using namespace vexlo::activity;
using presentation::Appearance;
using presentation::MapAspectRatio;
using presentation::MapType;
using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace {

// The transparent view gets the route's coordinates and draws the line itself, while the overlay
// and the frame get a finished picture. That is why there are two property builders below.
const QUrl transparentView(QStringLiteral("qrc:/qt/qml/Vexlo/Activity/ActivityTransparentShareExportView.qml"));
const QUrl overlayView(QStringLiteral("qrc:/qt/qml/Vexlo/Activity/MapOverlayShareExportView.qml"));
const QUrl frameView(QStringLiteral("qrc:/qt/qml/Vexlo/Activity/MapFrameShareExportView.qml"));

/// A morning run around a park: out along the river, a loop, and back, with the wobble of a real track.
QList<maps::Coordinate> parkRun()
{
    // The track is computed without random numbers, so a picture made twice from it has the same
    // route. It holds 25 + 41 + 25 = 91 points, enough for the pixel thresholds in the tests to
    // count a long line.
    QList<maps::Coordinate> route;
    const double lat = 52.5145, lon = 13.3500;
    for (int i = 0; i <= 24; ++i) // east along the river
        route.append({lat + 0.0004 * std::sin(i * 0.5), lon + i * 0.0011});
    for (int i = 0; i <= 40; ++i) { // a loop through the park
        // The angle starts at -π/2, where the cosine is 0 and the sine is -1. The loop therefore
        // begins at lon + 0.0264 and, wobble aside, at lat, which is where the eastward leg ended
        // (24 × 0.0011 = 0.0264). After 40 steps it has made one full turn and is back there.
        const double a = -M_PI / 2 + i * 2 * M_PI / 40;
        route.append(
            {lat + 0.0045 + 0.0045 * std::sin(a) + 0.0003 * std::sin(i * 1.7), lon + 0.0264 + 0.0075 * std::cos(a)});
    }
    // The index runs down from 24, so the way back starts at the loop's longitude and ends at the
    // start's. Counting up would draw a straight jump across the whole route first.
    for (int i = 24; i >= 0; --i) // back on the other bank
        route.append({lat + 0.0011 + 0.0003 * std::sin(i * 0.45), lon + i * 0.0011});
    return route;
}

// The texts shared by the views. Value and unit are separate properties that the views join, so
// "10.52" and "km" are expected as "10.52 km" in the tests; the duration has no unit.
QVariantMap figures()
{
    return {
        {QStringLiteral("workoutName"), QStringLiteral("Morning Run")},
        {QStringLiteral("distanceValue"), QStringLiteral("10.52")},
        {QStringLiteral("distanceUnit"), QStringLiteral("km")},
        {QStringLiteral("paceOrElevationValue"), QStringLiteral("5:32")},
        {QStringLiteral("paceOrElevationLabel"), QStringLiteral("Avg Pace")},
        {QStringLiteral("paceOrElevationUnit"), QStringLiteral("/km")},
        {QStringLiteral("durationValue"), QStringLiteral("58:14")},
    };
}

// Properties for the transparent view. The route is wrapped with fromValue() because a list of
// coordinates is not a type QVariant takes directly, and the appearance crosses into QML as a
// plain int.
QVariantMap transparentProperties(const QList<maps::Coordinate>& route, Appearance appearance)
{
    QVariantMap properties = figures();
    properties.insert(QStringLiteral("routeCoordinates"), QVariant::fromValue(route));
    properties.insert(QStringLiteral("routeColor"), routeAccentColor());
    properties.insert(QStringLiteral("appearance"), int(appearance));
    return properties;
}

// Properties for the two views that show a picture. The overlay is headed by the workout's name
// and the frame by its date, so for a frame the name is taken out and the date put in.
QVariantMap mapProperties(const QImage& picture, bool frame)
{
    QVariantMap properties = figures();
    properties.insert(QStringLiteral("mapImage"), QVariant::fromValue(picture));
    if (frame) {
        properties.remove(QStringLiteral("workoutName"));
        properties.insert(QStringLiteral("workoutDate"), QStringLiteral("Tuesday, March 4, 2025"));
    }
    return properties;
}

/// The route map as the share sheet gets it, waited for.
QImage routeMap(MapAspectRatio ratio, MapType type, Appearance appearance, const QList<maps::Coordinate>& route,
                qreal scale = 2, double coveredBottom = 0)
{
    // The receiver handed over with the request lives on this stack frame, as do the two variables
    // the callback writes by reference. All of them outlast the wait below, so an answer that
    // arrives during it has somewhere to go.
    QObject context;
    RouteMapRequest request;
    request.coveredBottom = coveredBottom;
    request.route = route;
    request.ratio = ratio;
    request.mapType = type;
    request.appearance = appearance;
    request.scale = scale;
    std::optional<QImage> image;
    // Kept apart from the image because an answer may be empty. With the optional alone, a failed
    // snapshot would look like one still on its way and would cost the full wait.
    bool answered = false;
    makeMapSnapshot(request, &context, [&](std::optional<QImage> result) {
        image = std::move(result);
        answered = true;
    });
    // qWaitFor() runs the event loop until the callback has fired, for at most 10 seconds. A
    // timeout or an empty answer is recorded as a failure but does not stop the caller, which then
    // gets a null image; tests that go on to read pixels check for that.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
    EXPECT_TRUE(image.has_value());
    return image.value_or(QImage());
}

/// A photo drawn here, already cropped to its canvas: a dusk sky over hills.
/// The map of an overlay picture, as the share sheet asks for it: its route clear of the figures of "Morning Run".
QImage overlayMap(MapAspectRatio ratio, MapType type, Appearance appearance)
{
    // The height covered by the figures depends on how the name wraps, hence on the canvas width
    // in points and not on the pixel width at scale 2. The name has to match the one in figures(),
    // or the route would keep clear of a different block of text.
    return routeMap(
        ratio, type, appearance, parkRun(), 2,
        overlayFiguresHeight(QStringLiteral("Morning Run"), presentation::mapAspectRatioCanvas(ratio).width()));
}

// Paints sky, sun and two ranges of hills from fixed numbers, so the same canvas and scale give
// the same picture.
QImage samplePhoto(QSizeF canvas, qreal scale = 2)
{
    QImage image((canvas * scale).toSize(), QImage::Format_RGB32);
    // Set before the painter is opened, so that the drawing below is in points. A 600 × 450 canvas
    // at scale 2 has 1200 × 900 pixels but is still painted as 600 × 450.
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = canvas.width(), h = canvas.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x2B, 0x4C, 0x8C));
    sky.setColorAt(0.55, QColor(0xF2, 0x9E, 0x6B));
    sky.setColorAt(1, QColor(0xF7, 0xD0, 0x8A));
    painter.fillRect(QRectF(0, 0, w, h), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xE3, 0xA3));
    painter.drawEllipse(QPointF(w * 0.62, h * 0.45), h * 0.08, h * 0.08);
    // Draws a filled sine ridge from the bottom left corner, sampled at 4-point steps and closed
    // along the bottom edge. Heights are fractions of the canvas: at h = 600 a base of 0.62 and an
    // amplitude of 0.05 put the ridge at 372 points from the top, give or take 30.
    const auto hills = [&](qreal base, qreal amplitude, qreal phase, QColor colour) {
        QPainterPath path(QPointF(0, h));
        for (qreal x = 0; x <= w; x += 4)
            path.lineTo(x, h * base - amplitude * std::sin(x * 0.006 + phase) * h);
        path.lineTo(w, h);
        painter.setBrush(colour);
        painter.drawPath(path);
    };
    // The far range comes first so that the nearer, darker one covers its foot. The dark one fills
    // the bottom corners, which the overlay test samples to see the gradient.
    hills(0.62, 0.05, 0.5, QColor(0x5B, 0x6E, 0x5A));
    hills(0.78, 0.04, 2.1, QColor(0x2F, 0x45, 0x35));
    return image;
}

// Saves a picture for looking at, creating the directory when needed. The assertion leaves only
// this helper when saving fails: the failure counts, but the calling test carries on.
void writeGrab(const QImage& image, const QString& name)
{
    QDir().mkpath(QmlHarness::screenshotDirectory());
    ASSERT_TRUE(image.save(QmlHarness::screenshotDirectory() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

/// The picture laid over a grey checkerboard, as a transparent image is previewed.
QImage overCheckerboard(const QImage& image)
{
    QImage board(image.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&board);
    // The squares are 8 points wide whatever the scale, 16 pixels at scale 2. The loops step by
    // whole squares, so (x + y) / square is the sum of column and row, and its parity alternates
    // the colours: 0 is white, 16 across is grey, 16 across and 16 down is white again.
    const int square = int(8 * image.devicePixelRatio());
    for (int y = 0; y < board.height(); y += square)
        for (int x = 0; x < board.width(); x += square)
            painter.fillRect(x, y, square, square, ((x + y) / square) % 2 ? QColor(0xCC, 0xCC, 0xCC) : Qt::white);
    // A copy with ratio 1 is drawn pixel for pixel. With its own ratio of 2 the image would be
    // painted at half size and cover just a quarter of the board, and changing the ratio on the
    // argument itself is ruled out by its const reference.
    QImage top = image;
    top.setDevicePixelRatio(1);
    painter.drawImage(0, 0, top);
    return board;
}

// Lays a transparent picture over a photo of the same size. The photo is painted in points and
// then set to ratio 1, like the picture, so the two meet pixel for pixel.
QImage overPhoto(const QImage& image)
{
    QImage photo = samplePhoto(image.deviceIndependentSize(), image.devicePixelRatio())
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    photo.setDevicePixelRatio(1);
    QImage top = image;
    top.setDevicePixelRatio(1);
    // The painter is a temporary and ends with this statement, so it has let go of the photo
    // before the photo is returned.
    QPainter(&photo).drawImage(0, 0, top);
    return photo;
}

// Tells whether a pixel is solid route colour. A difference of up to 3 per channel is allowed for
// rounding; the line's half-transparent edges on a clear background do not pass, so counts based
// on this are a little lower than the drawn area.
bool isAccent(const QColor& colour)
{
    const QColor accent = routeAccentColor();
    return colour.alpha() > 250 && std::abs(colour.red() - accent.red()) <= 3 &&
           std::abs(colour.green() - accent.green()) <= 3 && std::abs(colour.blue() - accent.blue()) <= 3;
}

// Tally made by inkOf(). A pixel falls into one group at most, and faint or half-covered neutral
// pixels fall into none, so the counts need not add up to what was drawn.
struct Ink
{
    int accent = 0;       ///< opaque route pixels
    int grey = 0;         ///< opaque grey pixels (the texts' ink)
    double lightness = 0; ///< their mean lightness
    int coloured = 0;     ///< drawn pixels that are neither: colour fringes
};

/// What a transparent image draws in the rows `top` to `bottom` (pixels; the whole image by default).
Ink inkOf(const QImage& image, int top = 0, int bottom = -1)
{
    Ink ink;
    // In this format the colour channels are not multiplied by alpha, so a half-covered edge of
    // white text still reads as white and not as grey.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // The lower bound is exclusive, and a negative one stands for the image's height.
    if (bottom < 0)
        bottom = argb.height();
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QColor c = argb.pixelColor(x, y);
            if (c.alpha() == 0)
                continue;
            // The route is sorted out first, since its own colour would otherwise be tested as a
            // fringe.
            if (isAccent(c)) {
                ++ink.accent;
                continue;
            }
            // The gap between the strongest and the weakest channel is 0 for a pure grey. For
            // example (60, 40, 40) at alpha 120 has a gap of 20 and counts as coloured, while (20,
            // 20, 20) at alpha 255 counts as grey. Very faint pixels are left out because at low
            // alpha a rounding step of one in a premultiplied channel becomes large: at alpha 20
            // it is about 13, already over the limit of 12.
            const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            if (spread > 12 && c.alpha() > 40)
                ++ink.coloured;
            else if (c.alpha() > 200) {
                ++ink.grey;
                ink.lightness += c.lightnessF();
            }
        }
    // Until here the field holds a sum. Without grey pixels it stays 0, which would pass a test
    // for dark ink, so callers check the count as well.
    if (ink.grey)
        ink.lightness /= ink.grey;
    return ink;
}

/// The text pixels of an opaque picture between the pixel rows `top` and `bottom`: those far from its background,
/// and their mean lightness.
std::pair<int, double> textInk(const QImage& image, const QColor& background, int top, int bottom)
{
    int count = 0;
    double lightness = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Lightness runs from 0 to 255 here, so on white a pixel counts below 127 and on black
            // above 128. Faint glyph edges near the background stay out of the mean, which
            // therefore describes the strokes themselves.
            if (std::abs(c.lightness() - background.lightness()) > 128) {
                ++count;
                lightness += c.lightnessF();
            }
        }
    // With no text pixels the mean is given as 0 and not divided by zero. The count tells that
    // case apart from black text.
    return {count, count ? lightness / count : 0};
}

/// Loads a self-sizing view and sizes the window to it, as the renderer does.
bool loadAtOwnSize(QmlHarness& harness, const QUrl& url, const QVariantMap& properties)
{
    // The view has to be loaded before its implicit size can be read. The size is rounded up, so a
    // fractional width does not cut off the last column, and the settling comes after the resize
    // so that measurements see the new layout.
    if (!harness.load(url, properties))
        return false;
    harness.resize(
        QSize(int(std::ceil(harness.root()->implicitWidth())), int(std::ceil(harness.root()->implicitHeight()))));
    harness.settle(20);
    return true;
}

// Scene coordinates put items with different parents on one scale, so their edges can be compared
// directly.
QRectF rectOf(QmlHarness& harness, const char* name)
{
    return harness.sceneRect(QString::fromLatin1(name));
}

// The child is looked up inside its parent because the rows reuse the same names: "statisticValue"
// occurs in the distance, pace and time rows. A missing item fails the test and yields a default
// font, so nothing is read through a null pointer.
QFont fontOf(QmlHarness& harness, const QString& parent, const QString& child)
{
    QQuickItem* row = harness.item(parent);
    EXPECT_TRUE(row);
    if (!row)
        return {};
    const auto* text = row->findChild<QQuickItem*>(child);
    EXPECT_TRUE(text);
    return text ? text->property("font").value<QFont>() : QFont();
}

// Scoped to the parent like fontOf(). When either item is missing, the failure names the pair that
// was looked for and the text comes back empty.
QString textOf(QmlHarness& harness, const QString& parent, const QString& child)
{
    QQuickItem* item = harness.item(parent);
    const auto* text = item ? item->findChild<QQuickItem*>(child) : nullptr;
    EXPECT_TRUE(text) << parent.toStdString() << "/" << child.toStdString();
    return text ? text->property("text").toString() : QString();
}

} // namespace

// Renders the sticker with a route, with a single point and with none, and reads the pixels. Fewer
// than two points have to give the layout without a route.
TEST(ActivityTransparentShareExportView, RowsByRouteInkAndAClearBackground)
{
    QmlHarness harness;
    ui::ViewRenderer renderer(harness.engine());
    struct Case
    {
        const char* name;
        QList<maps::Coordinate> route;
        Appearance appearance;
    };
    const Case cases[] = {
        {"route-light", parkRun(), Appearance::light},
        {"route-dark", parkRun(), Appearance::dark},
        {"onepoint-light", {{52.5145, 13.35}}, Appearance::light},
        {"noroute-dark", {}, Appearance::dark},
    };
    // Sizes in points of the last case of each kind, halved from pixels because the pictures are
    // rendered at scale 2. They are compared after the loop.
    QSize withRoute;
    QSize without;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result =
            renderer.renderAtIdealSize(transparentView, 2, transparentProperties(c.route, c.appearance));
        ASSERT_FALSE(result.image.isNull()) << result.error.toStdString();
        // Pixel positions here are twice the points. The inset of 40 points is thus 80 pixels
        // wide, and the samples at 20 pixels lie well inside it.
        const QImage& image = result.image;
        // Nothing painted around the content: the 40-point inset stays clear.
        for (const QPoint p : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                               QPoint(image.width() / 2, 20), QPoint(20, image.height() / 2)})
            EXPECT_EQ(image.pixelColor(p).alpha(), 0) << p.x() << "," << p.y();
        // The figures and the route, above the footer with its coloured app icon.
        const Ink ink = inkOf(image, 0, image.height() - int(80 * 2));
        EXPECT_GT(ink.grey, 1500);
        // For this view the appearance names the ink and not what lies behind it: dark gives
        // nearly black texts and light nearly white ones.
        if (c.appearance == Appearance::dark) {
            EXPECT_LT(ink.lightness, 0.15);
        } else {
            EXPECT_GT(ink.lightness, 0.85);
        }
        // Greyscale antialiasing only: a sticker over a photo shows no colour fringes round its glyphs (read in the
        // first row's band, above the route).
        const Ink firstRow = inkOf(image, 0, int((40 + 30) * 2));
        EXPECT_GT(firstRow.grey, 300);
        // At most about 2 percent of the solid text pixels may be coloured. The division is on
        // integers, so 300 grey pixels allow fewer than 6.
        EXPECT_LT(firstRow.coloured, firstRow.grey / 50) << firstRow.coloured;
        if (c.route.size() >= 2) {
            EXPECT_GT(ink.accent, 3000); // the route line
            withRoute = image.size() / 2;
        } else {
            EXPECT_EQ(ink.accent, 0);
            without = image.size() / 2;
        }
        writeGrab(overCheckerboard(image), QStringLiteral("ActivityTransparentShareExportView-%1").arg(c.name));
        writeGrab(overPhoto(image), QStringLiteral("ActivityTransparentShareExportView-%1-overPhoto").arg(c.name));
    }
    // The 300-point route and the rows side by side over it, against three rows one below the other.
    EXPECT_GE(withRoute.width(), 380);
    EXPECT_GT(withRoute.height(), 380 + 40);
    EXPECT_LT(without.height(), withRoute.height() - 150);
}

// Feeds labels in mixed case and expects capitals, including one with a letter outside ASCII,
// which a conversion limited to a–z would leave small.
TEST(ActivityTransparentShareExportView, EveryLabelTakesThePicturesOneStyle)
{
    const std::pair<const char*, const char*> labels[] = {
        {"Pace", "PACE"}, {"Elevation", "ELEVATION"}, {"Avg Pace", "AVG PACE"}, {"H\u00f6he", "H\u00d6HE"}};
    for (const auto& [given, shown] : labels) {
        SCOPED_TRACE(given);
        QVariantMap properties = transparentProperties(parkRun(), Appearance::light);
        // insert() replaces the "Avg Pace" that figures() has already put under this key.
        properties.insert(QStringLiteral("paceOrElevationLabel"), QString::fromUtf8(given));
        QmlHarness harness;
        ASSERT_TRUE(loadAtOwnSize(harness, transparentView, properties));
        EXPECT_EQ(textOf(harness, "paceOrElevationRow", "statisticLabel"), QString::fromUtf8(shown));
        for (const char* row : {"distanceRow", "paceOrElevationRow", "timeRow"}) {
            // A text that equals its own upper case has no small letters left, so the two built-in
            // labels are covered without spelling them out.
            const QString label = textOf(harness, QString::fromLatin1(row), "statisticLabel");
            EXPECT_EQ(label, label.toUpper()) << row;
        }
    }
}

// Measures both arrangements in the window: small figures in a line over the route, and large ones
// stacked when there is no line to draw.
TEST(ActivityTransparentShareExportView, CompactRowsSideBySideOverTheRouteOrFullRowsStacked)
{
    QmlHarness harness;
    ASSERT_TRUE(loadAtOwnSize(harness, transparentView, transparentProperties(parkRun(), Appearance::dark)));
    EXPECT_EQ(textOf(harness, "distanceRow", "statisticLabel"), QStringLiteral("DISTANCE"));
    EXPECT_EQ(textOf(harness, "distanceRow", "statisticValue"), QStringLiteral("10.52 km"));
    // One style on the picture: the caller's "Avg Pace" in capitals like the other two labels.
    EXPECT_EQ(textOf(harness, "paceOrElevationRow", "statisticLabel"), QStringLiteral("AVG PACE"));
    EXPECT_EQ(textOf(harness, "paceOrElevationRow", "statisticValue"), QStringLiteral("5:32 /km"));
    EXPECT_EQ(textOf(harness, "timeRow", "statisticLabel"), QStringLiteral("TIME"));
    EXPECT_EQ(textOf(harness, "timeRow", "statisticValue"), QStringLiteral("58:14"));
    EXPECT_EQ(harness.text("watermarkDomain"), QStringLiteral("vexlo.app"));
    EXPECT_EQ(harness.item("watermarkIcon")->width(), 24);
    EXPECT_EQ(harness.item("watermarkIcon")->height(), 24);

    const QRectF distance = rectOf(harness, "distanceRow");
    const QRectF pace = rectOf(harness, "paceOrElevationRow");
    const QRectF time = rectOf(harness, "timeRow");
    const QRectF route = rectOf(harness, "routePreview");
    const qreal width = harness.root()->width();
    // One line, top-aligned, 24 points apart, above the 300-point square route, all centred.
    EXPECT_DOUBLE_EQ(distance.top(), pace.top());
    EXPECT_DOUBLE_EQ(pace.top(), time.top());
    EXPECT_NEAR(pace.left() - distance.right(), 24, 0.01);
    EXPECT_NEAR(time.left() - pace.right(), 24, 0.01);
    EXPECT_TRUE(harness.isShown("routePreview"));
    EXPECT_EQ(route.size(), QSizeF(300, 300));
    EXPECT_NEAR(route.center().x(), width / 2, 0.5);
    // Measured from the lowest of the three rows, so the gap holds even if one of them is taller
    // than the others.
    EXPECT_NEAR(route.top() - std::max({distance.bottom(), pace.bottom(), time.bottom()}), 8, 0.01);
    // The three rows are centred as a group. The middle one need not be in the centre, as the
    // outer two differ in width.
    EXPECT_NEAR((distance.left() + time.right()) / 2, width / 2, 0.5);
    EXPECT_EQ(fontOf(harness, "distanceRow", "statisticValue").pixelSize(), 18);
    EXPECT_EQ(fontOf(harness, "distanceRow", "statisticLabel").pixelSize(), 10);
    EXPECT_EQ(fontOf(harness, "distanceRow", "statisticValue").weight(), QFont::Bold);
    // The footer: 16 points below the route, then the 40-point inset.
    const QRectF footer = rectOf(harness, "watermarkFooter");
    // Two distances add up here: the footer item begins 8 points under the route, and its icon
    // about 16 points below the footer's own top.
    EXPECT_NEAR(footer.top() - route.bottom(), 8, 0.01);
    EXPECT_NEAR(rectOf(harness, "watermarkIcon").top() - footer.top(), 16, 2);
    EXPECT_NEAR(harness.root()->height() - footer.bottom(), 40, 0.01);
    EXPECT_NEAR(distance.top(), 40, 0.01);
    harness.grabPng(QStringLiteral("ActivityTransparentShareExportView_Route"));

    // One point: no route, three full-size rows one below the other, 8 points apart.
    QmlHarness onePoint;
    ASSERT_TRUE(loadAtOwnSize(onePoint, transparentView, transparentProperties({{52.5, 13.4}}, Appearance::dark)));
    EXPECT_FALSE(onePoint.isShown("routePreview"));
    const QRectF d = rectOf(onePoint, "distanceRow");
    const QRectF p = rectOf(onePoint, "paceOrElevationRow");
    const QRectF t = rectOf(onePoint, "timeRow");
    EXPECT_NEAR(p.top() - d.bottom(), 8, 0.01);
    EXPECT_NEAR(t.top() - p.bottom(), 8, 0.01);
    EXPECT_NEAR(d.center().x(), onePoint.root()->width() / 2, 0.5);
    EXPECT_NEAR(p.center().x(), d.center().x(), 0.5);
    // The same 8 points as under the route, now counted from the last row: the hidden route leaves
    // no gap behind.
    EXPECT_NEAR(rectOf(onePoint, "watermarkFooter").top() - t.bottom(), 8, 0.01);
    EXPECT_EQ(fontOf(onePoint, "distanceRow", "statisticValue").pixelSize(), 28);
    EXPECT_EQ(fontOf(onePoint, "distanceRow", "statisticLabel").pixelSize(), 12);
    // Full rows put 6 points between label and value, compact ones 4.
    EXPECT_EQ(onePoint.item("distanceRow")->property("spacing").toReal(), 6);
    onePoint.grabPng(QStringLiteral("ActivityTransparentShareExportView_OnePoint"));
}

// An overlay has to keep the size and the pixel ratio of the picture it is given, for maps and
// photos of several shapes, and may change its look only towards the bottom.
TEST(MapOverlayShareExportView, ExactlyThePicturesSizeWithTheFiguresAtTheBottom)
{
    QmlHarness harness;
    ui::ViewRenderer renderer(harness.engine());
    struct Case
    {
        const char* name;
        QImage picture;
    };
    const Case cases[] = {
        {"map-16x9-standard-light", overlayMap(MapAspectRatio::sixteenNine, MapType::standard, Appearance::light)},
        {"map-9x16-standard-dark", overlayMap(MapAspectRatio::nineSixteen, MapType::standard, Appearance::dark)},
        {"map-1x1-imagery-light", overlayMap(MapAspectRatio::square, MapType::imagery, Appearance::light)},
        {"photo-4x3", samplePhoto({600, 450})},
        {"photo-9x16", samplePhoto({600, 1067})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.picture.isNull());
        const auto result = renderer.renderAtIdealSize(overlayView, 2, mapProperties(c.picture, false));
        ASSERT_FALSE(result.image.isNull()) << result.error.toStdString();
        EXPECT_EQ(result.image.size(), c.picture.size());
        EXPECT_EQ(result.image.deviceIndependentSize(), c.picture.deviceIndependentSize());
        // The picture shows as it is at the top; the gradient darkens the bottom.
        const QImage& image = result.image;
        EXPECT_EQ(image.pixelColor(image.width() / 2, 4), c.picture.pixelColor(image.width() / 2, 4));
        // The bottom corner must have lost at least about half its lightness. The photo's near
        // hill has 0.227, so the limit there is about 0.134; the extra 0.02 keeps the test
        // passable where the picture is already black.
        EXPECT_LT(image.pixelColor(6, image.height() - 6).lightnessF(),
                  c.picture.pixelColor(6, image.height() - 6).lightnessF() * 0.5 + 0.02);
        writeGrab(result.image, QStringLiteral("MapOverlayShareExportView-%1").arg(c.name));
    }
}

// Checks the overlay's texts and distances on the 1067 × 600 canvas, then again with a name too
// long for one line.
TEST(MapOverlayShareExportView, TheGridItsTextsAndTheWatermark)
{
    QmlHarness harness;
    const QImage map = routeMap(MapAspectRatio::sixteenNine, MapType::standard, Appearance::light, parkRun());
    ASSERT_TRUE(loadAtOwnSize(harness, overlayView, mapProperties(map, false)));
    EXPECT_EQ(harness.root()->implicitWidth(), 1067);
    EXPECT_EQ(harness.root()->implicitHeight(), 600);
    EXPECT_EQ(harness.text("workoutName"), QStringLiteral("Morning Run"));
    EXPECT_EQ(textOf(harness, "distanceCell", "cellLabel"), QStringLiteral("Distance"));
    EXPECT_EQ(textOf(harness, "distanceCell", "cellValue"), QStringLiteral("10.52 km"));
    EXPECT_EQ(textOf(harness, "timeCell", "cellLabel"), QStringLiteral("Time"));
    EXPECT_EQ(textOf(harness, "timeCell", "cellValue"), QStringLiteral("58:14"));
    EXPECT_EQ(textOf(harness, "paceOrElevationCell", "cellLabel"), QStringLiteral("Avg Pace"));
    EXPECT_EQ(textOf(harness, "paceOrElevationCell", "cellValue"), QStringLiteral("5:32 /km"));
    EXPECT_EQ(harness.text("watermarkDomain"), QStringLiteral("vexlo.app")); // no leading space here

    const QRectF panel = rectOf(harness, "statsPanel");
    const QRectF grid = rectOf(harness, "statsGrid");
    const QRectF name = rectOf(harness, "workoutName");
    const QRectF distance = rectOf(harness, "distanceCell");
    const QRectF time = rectOf(harness, "timeCell");
    const QRectF pace = rectOf(harness, "paceOrElevationCell");
    EXPECT_EQ(panel.bottom(), 600);
    EXPECT_EQ(panel.width(), 1067);
    // 16 of panel padding and 16 of grid padding on the sides and below, 32 + 100 + 8 + 16 above the grid.
    EXPECT_EQ(grid.left(), 32);
    EXPECT_EQ(grid.right(), 1067 - 32);
    EXPECT_NEAR(600 - grid.bottom(), 32, 0.01);
    EXPECT_NEAR(grid.top() - panel.top(), 156, 0.01);
    // Two equal columns 24 apart, rows 24 apart; the name at the leading edge, cells' texts too.
    EXPECT_NEAR(name.left(), 32, 0.01);
    EXPECT_NEAR(distance.left() - name.right(), 24, 0.01);
    EXPECT_NEAR(name.width(), distance.width(), 0.01);
    EXPECT_NEAR(time.left(), 32, 0.01);
    EXPECT_NEAR(pace.left(), distance.left(), 0.01);
    // The first row is as high as the taller of its two items, so the second row is measured from
    // the lower of their bottoms.
    EXPECT_NEAR(time.top() - std::max(name.bottom(), distance.bottom()), 24, 0.01);
    const QFont nameFont = harness.item("workoutName")->property("font").value<QFont>();
    EXPECT_EQ(nameFont.pixelSize(), 34);
    EXPECT_EQ(nameFont.weight(), QFont::Bold);
    // Qt may report the font as a single family or as a list of families, so both are searched.
    EXPECT_TRUE(nameFont.family().contains(QStringLiteral("Mono")) ||
                nameFont.families().join(QLatin1Char(',')).contains(QStringLiteral("Mono")));
    EXPECT_EQ(fontOf(harness, "distanceCell", "cellLabel").pixelSize(), 28);
    EXPECT_EQ(fontOf(harness, "distanceCell", "cellLabel").weight(), QFont::Normal);
    // The watermark sits 4 points from the trailing and bottom edges.
    const QRectF watermark = rectOf(harness, "watermark");
    EXPECT_NEAR(watermark.right(), 1067 - 4, 0.01);
    EXPECT_NEAR(watermark.bottom(), 600 - 4, 0.01);
    EXPECT_EQ(rectOf(harness, "watermarkIcon").size(), QSizeF(24, 24));
    harness.grabPng(QStringLiteral("MapOverlayShareExportView_Grid"));

    // A long name wraps in its column, its row grows, the distance is centred against it and the panel grows up.
    QVariantMap properties = mapProperties(map, false);
    properties[QStringLiteral("workoutName")] =
        QStringLiteral("Sunday Long Run Along The River, Over The Bridge And Back Home");
    QmlHarness longHarness;
    ASSERT_TRUE(loadAtOwnSize(longHarness, overlayView, properties));
    const QRectF longName = rectOf(longHarness, "workoutName");
    const QRectF centred = rectOf(longHarness, "distanceCell");
    EXPECT_EQ(longHarness.item("workoutName")->property("lineCount").toInt(), 3);
    EXPECT_NEAR(longName.width(), name.width(), 0.01);
    EXPECT_NEAR(centred.center().y(), longName.center().y(), 0.5);
    // The panel stays fixed to the bottom edge, so the two extra lines of the name can only push
    // its top upwards.
    EXPECT_LT(rectOf(longHarness, "statsPanel").top(), panel.top() - 30);
    EXPECT_EQ(rectOf(longHarness, "statsPanel").bottom(), 600);
    longHarness.grabPng(QStringLiteral("MapOverlayShareExportView_LongName"));
}

// overlayFiguresHeight() reckons the height of the figures before the view exists, as the map must
// be made first. This test lays out the real view afterwards and holds the reckoning against it,
// for names that fit and names that wrap.
TEST(MapOverlayShareExportView, TheRouteMapKeepsClearOfTheHeightTheFiguresTake)
{
    struct Case
    {
        const char* name;
        MapAspectRatio ratio;
        const char* workoutName;
    };
    const Case cases[] = {
        {"wide", MapAspectRatio::sixteenNine, "Morning Run"},
        {"wide long name", MapAspectRatio::sixteenNine,
         "Sunday Long Run Along The River, Over The Bridge And Back Home"},
        {"tall", MapAspectRatio::nineSixteen, "Morning Run"},
        {"tall long name", MapAspectRatio::nineSixteen, "Sunday Long Run Along The River"},
        {"square", MapAspectRatio::square, "Evening Walk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSizeF canvas = presentation::mapAspectRatioCanvas(c.ratio);
        const double reckoned = overlayFiguresHeight(QString::fromUtf8(c.workoutName), canvas.width());
        const QImage map = routeMap(c.ratio, MapType::standard, Appearance::light, parkRun(), 2, reckoned);
        QVariantMap properties = mapProperties(map, false);
        properties[QStringLiteral("workoutName")] = QString::fromUtf8(c.workoutName);
        QmlHarness harness;
        ASSERT_TRUE(loadAtOwnSize(harness, overlayView, properties));
        // The figures' text starts 16 points above the grid's first row.
        const double top = rectOf(harness, "statsGrid").top() - 16;
        const double taken = canvas.height() - top;
        // Reckoning too little would let the route run under the texts, so just 1 point is allowed
        // on that side. Too much merely takes room from the route, hence the wider 30 on the
        // other.
        EXPECT_GE(reckoned, taken - 1);
        EXPECT_LE(reckoned, taken + 30);
        // No stroke of the route lies under the figures.
        int under = 0;
        int above = 0;
        for (int y = 0; y < map.height(); ++y) {
            for (int x = 0; x < map.width(); ++x) {
                // Rows are pixels and the limit is in points, so y is divided by the ratio: row
                // 700 at scale 2 is point 350. The conditional picks which of the two counters is
                // raised.
                if (isAccent(map.pixelColor(x, y)))
                    (y / map.devicePixelRatio() < top ? above : under) += 1;
            }
        }
        EXPECT_EQ(under, 0);
        // Without this a map with no route at all would pass the check above.
        EXPECT_GT(above, 1000);
    }
}

// Renders one photo under both schemes with the same renderer. The overlay is an exported picture
// and must not follow the system's scheme, so the results are compared pixel by pixel.
TEST(MapOverlayShareExportView, TheSameInLightAndDark)
{
    QmlHarness harness({393, 852}, Scheme::Light);
    ui::ViewRenderer renderer(harness.engine());
    const QImage photo = samplePhoto({600, 600});
    const auto light = renderer.renderAtIdealSize(overlayView, 2, mapProperties(photo, false));
    harness.setScheme(Scheme::Dark);
    const auto dark = renderer.renderAtIdealSize(overlayView, 2, mapProperties(photo, false));
    // Two null images compare equal, so both renders have to be known to have worked before the
    // comparison means anything.
    ASSERT_FALSE(light.image.isNull());
    ASSERT_FALSE(dark.image.isNull());
    EXPECT_EQ(light.image, dark.image);
}

// Unlike the overlay, the frame does follow the scheme: background and date change with it, and
// the map is requested in the matching appearance.
TEST(MapFrameShareExportView, TheMapFramedBetweenTheDateAndTheFooterInTheScheme)
{
    QmlHarness harness({393, 852}, Scheme::Light);
    ui::ViewRenderer renderer(harness.engine());
    for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        const bool dark = scheme == Scheme::Dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        harness.setScheme(scheme);
        for (const MapAspectRatio ratio : {MapAspectRatio::sixteenNine, MapAspectRatio::threeFour}) {
            const QImage map =
                routeMap(ratio, MapType::standard, dark ? Appearance::dark : Appearance::light, parkRun());
            const QSizeF mapSize = map.deviceIndependentSize();
            const auto result = renderer.renderAtIdealSize(frameView, 2, mapProperties(map, true));
            ASSERT_FALSE(result.image.isNull()) << result.error.toStdString();
            const QImage& image = result.image;
            const QSizeF size = image.deviceIndependentSize();
            // The map's width plus 16 on each side; its height plus the padding, the date line and the footer.
            EXPECT_EQ(size.width(), mapSize.width() + 32);
            // The date line and the footer line are taken to be between 17 and 30 points high,
            // with 16 points of spacing to go with both. For the 600-point map the total must lie
            // between 698 and 724.
            EXPECT_GT(size.height(), mapSize.height() + 32 + 2 * (16 + 17));
            EXPECT_LT(size.height(), mapSize.height() + 32 + 2 * (16 + 30));
            // The system background, opaque, everywhere around the map.
            const QColor background = dark ? QColor(Qt::black) : QColor(Qt::white);
            EXPECT_EQ(image.pixelColor(2, 2), background);
            EXPECT_EQ(image.pixelColor(image.width() - 3, image.height() - 3), background);
            // The date in the primary colour: dark on light, light on dark.
            const auto [count, lightness] = textInk(image, background, 0, int((16 + 22) * 2));
            EXPECT_GT(count, 400);
            if (dark) {
                EXPECT_GT(lightness, 0.8);
            } else {
                EXPECT_LT(lightness, 0.2);
            }
            // A colon in the ratio's label is turned into an x, so that the label can be part of a
            // file name.
            writeGrab(image, QStringLiteral("MapFrameShareExportView-%1-%2")
                                 .arg(presentation::mapAspectRatioLabel(ratio).replace(QLatin1Char(':'), 'x'),
                                      dark ? QStringLiteral("dark") : QStringLiteral("light")));
        }
    }
}

// Checks the frame's texts and positions with a wide map, and that the pace-or-elevation label has
// no influence on the picture.
TEST(MapFrameShareExportView, HeaderMapAndFooterGeometryAndTexts)
{
    QmlHarness harness;
    const QImage map = routeMap(MapAspectRatio::sixteenNine, MapType::standard, Appearance::light, parkRun());
    ASSERT_TRUE(loadAtOwnSize(harness, frameView, mapProperties(map, true)));
    EXPECT_EQ(harness.text("workoutDate"), QStringLiteral("Tuesday, March 4, 2025"));
    EXPECT_EQ(harness.text("durationText"), QStringLiteral("58:14"));
    EXPECT_EQ(harness.text("distanceText"), QStringLiteral("10.52 km"));
    EXPECT_EQ(harness.text("paceOrElevationText"), QStringLiteral("5:32 /km"));
    // The leading space belongs to the frame's watermark; the overlay's has none.
    EXPECT_EQ(harness.text("watermarkDomain"), QStringLiteral(" vexlo.app"));
    const QList<QObject*> separators = harness.findAll(QStringLiteral("separator"));
    // Three figures in a line need two separators. The count is asserted, not just expected, as
    // the loop would pass silently over an empty list.
    ASSERT_EQ(separators.size(), 2);
    for (QObject* separator : separators)
        EXPECT_EQ(separator->property("text").toString(), QString::fromUtf8(" \xEF\xBC\x8A "));
    // Nothing in the layout shows the pace-or-elevation label.
    for (QObject* object : harness.root()->findChildren<QObject*>())
        EXPECT_NE(object->property("text").toString(), QStringLiteral("Avg Pace"))
            << object->objectName().toStdString();

    const QRectF date = rectOf(harness, "workoutDate");
    const QRectF header = rectOf(harness, "dateHeader");
    const QRectF mapRect = rectOf(harness, "mapImage");
    const QRectF footer = rectOf(harness, "footer");
    const QRectF figures = rectOf(harness, "footerFigures");
    const QRectF watermark = rectOf(harness, "watermark");
    EXPECT_EQ(header.topLeft(), QPointF(16, 16));
    EXPECT_EQ(date.left(), 32); // 16 outside and 16 of the header's own
    EXPECT_NEAR(mapRect.top() - date.bottom(), 16, 0.01);
    EXPECT_EQ(mapRect.left(), 16);
    EXPECT_EQ(mapRect.size(), QSizeF(1067, 600));
    EXPECT_NEAR(footer.top(), mapRect.bottom(), 0.01);
    EXPECT_NEAR(figures.left(), 32, 0.01);
    // The map ends at 16 + 1067 = 1083, and the watermark stays 16 inside that edge, at 1067.
    EXPECT_NEAR(watermark.right(), 1067 + 16 - 16, 0.01);
    EXPECT_NEAR(figures.center().y(), watermark.center().y(), 0.5);
    EXPECT_NEAR(harness.root()->height() - std::max(figures.bottom(), watermark.bottom()), 16, 0.01);
    EXPECT_EQ(harness.root()->implicitWidth(), 1067 + 32);
    // The footer's items touch: spacing 0, the gaps are the separators' own spaces.
    QQuickItem* row = harness.item("footerFigures");
    ASSERT_TRUE(row);
    // A negative value means there is no previous item yet, so the first child is not compared.
    // After that, the left edge of a child must meet the right edge of the one before.
    qreal right = -1;
    for (QQuickItem* child : row->childItems()) {
        if (right >= 0) {
            EXPECT_NEAR(child->x(), right, 0.01);
        }
        right = child->x() + child->width();
    }
    harness.grabPng(QStringLiteral("MapFrameShareExportView_Layout"));

    // The same picture whatever the pace-or-elevation label says.
    ui::ViewRenderer renderer(harness.engine());
    QVariantMap other = mapProperties(map, true);
    other[QStringLiteral("paceOrElevationLabel")] = QStringLiteral("Elevation Gain");
    // At scale 1 a point is a pixel, so the rectangles measured in the window can be used below as
    // positions in this image.
    const auto first = renderer.renderAtIdealSize(frameView, 1, mapProperties(map, true));
    const auto second = renderer.renderAtIdealSize(frameView, 1, other);
    ASSERT_FALSE(first.image.isNull());
    EXPECT_EQ(first.image, second.image);
    // The map's corners are rounded off onto the background; its middle is the map.
    const QImage& image = first.image;
    EXPECT_EQ(image.pixelColor(int(mapRect.left() + 1), int(mapRect.top() + 1)), QColor(Qt::white));
    const QPoint middle = mapRect.center().toPoint();
    const QColor mapMiddle = map.pixelColor(int(map.width() / 2), int(map.height() / 2));
    // The map has twice the pixels of this rendering and is scaled down into it, so neighbouring
    // colours mix. The match is therefore loose, and one channel is enough to tell the map from
    // the white background.
    EXPECT_NEAR(image.pixelColor(middle).red(), mapMiddle.red(), 24);
}

// Looks at the map pictures on their own, before a view is laid around them.
TEST(RouteMapPictures, EveryMapStyleInLightAndDarkAndAOnePointRoute)
{
    struct Case
    {
        const char* name;
        MapType type;
        Appearance appearance;
        QList<maps::Coordinate> route;
    };
    const Case cases[] = {
        {"standard-light", MapType::standard, Appearance::light, parkRun()},
        {"standard-dark", MapType::standard, Appearance::dark, parkRun()},
        {"imagery-light", MapType::imagery, Appearance::light, parkRun()},
        {"imagery-dark", MapType::imagery, Appearance::dark, parkRun()},
        {"onepoint-light", MapType::standard, Appearance::light, {{52.5145, 13.35}}},
        {"onepoint-dark", MapType::imagery, Appearance::dark, {{52.5145, 13.35}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = routeMap(MapAspectRatio::fourThree, c.type, c.appearance, c.route);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.deviceIndependentSize(), QSizeF(600, 450));
        const Ink ink = inkOf(image);
        // A single point still leaves a mark in the route colour on a map, unlike on the sticker,
        // where it draws nothing. Its limit is lower because a mark covers far less than a line.
        // The other tallies are not used, since a map has colours of its own.
        EXPECT_GT(ink.accent, c.route.size() == 1 ? 1000 : 8000);
        writeGrab(image, QStringLiteral("RouteMapSnapshot-%1").arg(c.name));
    }
}

// With a small map the footer decides the width. The window is sized to the view, so the footer is
// then no wider than its contents and the smallest gap between them.
TEST(MapFrameShareExportView, AMapNarrowerThanTheFooterIsCentredAndThePictureTakesTheFootersWidth)
{
    QmlHarness harness;
    QImage narrow(QSize(400, 400), QImage::Format_RGB32);
    narrow.fill(QColor(0x3A, 0x6E, 0x4F));
    narrow.setDevicePixelRatio(2); // 200 × 200 points, less than the footer's line
    ASSERT_TRUE(loadAtOwnSize(harness, frameView, mapProperties(narrow, true)));
    const QRectF footer = rectOf(harness, "footer");
    const QRectF figures = rectOf(harness, "footerFigures");
    const QRectF watermark = rectOf(harness, "watermark");
    const QRectF map = rectOf(harness, "mapImage");
    EXPECT_EQ(map.size(), QSizeF(200, 200));
    EXPECT_GT(harness.root()->implicitWidth(), 200 + 32);
    // The 32 is the outer padding of 16 on both sides.
    EXPECT_NEAR(harness.root()->implicitWidth(), footer.width() + 32, 0.01);
    // The footer's items keep their order, the standard 8 points apart at the least; the map sits in the middle.
    EXPECT_NEAR(watermark.left() - figures.right(), 8, 0.01);
    EXPECT_NEAR(map.center().x(), harness.root()->implicitWidth() / 2, 0.5);
    harness.grabPng(QStringLiteral("MapFrameShareExportView_NarrowMap"));
}

// The overlay and the sticker show the icon at 24 × 24 points, which at ratio 3 makes the 72 × 72
// pixels expected here.
TEST(ShareAppIcon, TheWatermarkIconIsDrawnAtThreeTimesItsPoints)
{
    const QImage icon = presentation::shareAppIconImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(72, 72));
    EXPECT_EQ(icon.devicePixelRatio(), 3);
    EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);                              // rounded off
    EXPECT_EQ(icon.pixelColor(36, 4).alpha(), 255);                           // the icon's face reaches the edges
    // Copies of a QImage share their data and its key until one is changed. Equal keys from two
    // calls show that the second returned the stored picture and did not paint a new one.
    EXPECT_EQ(icon.cacheKey(), presentation::shareAppIconImage().cacheKey()); // drawn once
}
