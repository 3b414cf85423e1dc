// What the workout share pictures compute before they lay out: the route preview's fitting, the texts they add
// to their figures, the transparent image's choices and the frame's rounded map.
#include "app/activity/share/MapSharePresenter.h"
#include "app/activity/share/ShareImagePresenter.h"
#include "app/activity/share/TransparentSharePresenter.h"
#include "app/activity/share/TransparentShareRoutePreview.h"
#include "app/presentation/share/ShareOptions.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

namespace vexlo::activity {
namespace {

/// The smallest rectangle holding every point (QRectF's union skips rectangles without area).
QRectF boundsOf(const QList<QPointF>& points)
{
    qreal left = points.first().x(), right = left, top = points.first().y(), bottom = top;
    for (const QPointF& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

TEST(FittedRoutePoints, NoPointsForLessThanTwoCoordinatesOrAnEmptyFrame)
{
    const QList<maps::Coordinate> two{{52.5, 13.4}, {52.51, 13.41}};
    EXPECT_TRUE(fittedRoutePoints({}, {300, 300}).isEmpty());
    EXPECT_TRUE(fittedRoutePoints({{52.5, 13.4}}, {300, 300}).isEmpty());
    EXPECT_TRUE(fittedRoutePoints(two, {0, 300}).isEmpty());
    EXPECT_TRUE(fittedRoutePoints(two, {300, -1}).isEmpty());
    EXPECT_EQ(fittedRoutePoints(two, {300, 300}).size(), 2);
}

TEST(FittedRoutePoints, TheLimitingAxisFillsToATenthMarginAndTheRouteIsCentredNorthUp)
{
    struct Case
    {
        const char* name;
        QList<maps::Coordinate> route;
        QSizeF size;
    };
    const Case cases[] = {
        {"wide route in a square", {{0, 0}, {0.001, 0.01}, {0.0005, 0.004}}, {300, 300}},
        {"tall route in a square", {{10, 20}, {10.02, 20.001}}, {300, 300}},
        {"square route in a wide frame", {{-20, 30}, {-19.99, 30.0106}}, {400, 200}},
        {"long route in a tall frame", {{60, 10}, {60.5, 10.1}, {60.2, 11.5}}, {200, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QPointF> points = fittedRoutePoints(c.route, c.size);
        ASSERT_EQ(points.size(), c.route.size());
        const QRectF bounds = boundsOf(points);
        const qreal margin = 0.1 * std::min(c.size.width(), c.size.height());
        // Centred on both axes.
        EXPECT_NEAR(bounds.center().x(), c.size.width() / 2, 1e-6);
        EXPECT_NEAR(bounds.center().y(), c.size.height() / 2, 1e-6);
        // Inside the margin on both axes, touching it on one.
        EXPECT_GE(bounds.left(), margin - 1e-6);
        EXPECT_GE(bounds.top(), margin - 1e-6);
        const bool fillsWidth = std::abs(bounds.width() - (c.size.width() - 2 * margin)) < 1e-6;
        const bool fillsHeight = std::abs(bounds.height() - (c.size.height() - 2 * margin)) < 1e-6;
        EXPECT_TRUE(fillsWidth || fillsHeight) << bounds.width() << " x " << bounds.height();
        EXPECT_LE(bounds.width(), c.size.width() - 2 * margin + 1e-6);
        EXPECT_LE(bounds.height(), c.size.height() - 2 * margin + 1e-6);
        // The same scale on both axes: a degree of longitude is cos(latitude) of a degree of latitude.
        double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
        for (const maps::Coordinate& coordinate : c.route) {
            minLat = std::min(minLat, coordinate.latitude);
            maxLat = std::max(maxLat, coordinate.latitude);
            minLon = std::min(minLon, coordinate.longitude);
            maxLon = std::max(maxLon, coordinate.longitude);
        }
        const double k = std::cos((minLat + maxLat) / 2 * M_PI / 180);
        EXPECT_NEAR(bounds.width() / bounds.height(), k * (maxLon - minLon) / (maxLat - minLat), 1e-6);
        // North up: the northernmost point has the smallest y.
        qsizetype north = 0;
        for (qsizetype i = 1; i < c.route.size(); ++i)
            if (c.route[i].latitude > c.route[north].latitude)
                north = i;
        EXPECT_NEAR(points[north].y(), bounds.top(), 1e-6);
    }
}

TEST(FittedRoutePoints, ANorthSouthRouteIsAVerticalLineInTheMiddle)
{
    const QList<QPointF> points = fittedRoutePoints({{47.0, 8.5}, {47.2, 8.5}, {47.1, 8.5}}, {300, 300});
    ASSERT_EQ(points.size(), 3);
    // The empty longitude span counts as 0.000001 degrees: a few ten-thousandths of a point off the middle.
    for (const QPointF& p : points)
        EXPECT_NEAR(p.x(), 150, 1e-3);
    EXPECT_NEAR(points[0].y(), 270, 1e-6); // south at the bottom margin
    EXPECT_NEAR(points[1].y(), 30, 1e-6);  // north at the top margin
    EXPECT_NEAR(points[2].y(), 150, 1e-6);
}

TEST(FittedRoutePoints, NearThePoleAndForIdenticalPointsEveryPointIsFinite)
{
    // At 90° the cosine is 0: the floor of 0.0001 keeps the scale finite.
    const QList<QPointF> polar = fittedRoutePoints({{89.9999, 0}, {90, 120}, {89.99995, -60}}, {300, 300});
    ASSERT_EQ(polar.size(), 3);
    for (const QPointF& p : polar) {
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
        EXPECT_GE(p.x(), 30 - 1e-6);
        EXPECT_LE(p.x(), 270 + 1e-6);
        EXPECT_GE(p.y(), 30 - 1e-6);
        EXPECT_LE(p.y(), 270 + 1e-6);
    }
    // Identical points: both spans are the floor, so the scale stays finite; the points sit at the south-west
    // corner of the margin, where the smallest longitude and latitude go.
    const QList<QPointF> same = fittedRoutePoints({{10, 10}, {10, 10}}, {300, 300});
    ASSERT_EQ(same.size(), 2);
    EXPECT_NEAR(same[0].x(), 30, 1e-6);
    EXPECT_NEAR(same[0].y(), 270, 1e-6);
    EXPECT_EQ(same[0], same[1]);
}

TEST(ShareImagePresenter, ValuesJoinTheirUnitWithOneSpaceAndTheFixedTexts)
{
    struct Case
    {
        const char* value;
        const char* unit;
        const char* expected;
    };
    const Case cases[] = {
        {"10.52", "km", "10.52 km"},
        {"5:32", "/km", "5:32 /km"},
        {"120", "", "120 "}, // an empty unit keeps the space
        {"", "m", " m"},
        {"%1", "%2", "%1 %2"}, // placeholders inside a value stay as they are
    };
    for (const Case& c : cases)
        EXPECT_EQ(shareValueWithUnit(QString::fromUtf8(c.value), QString::fromUtf8(c.unit)),
                  QString::fromUtf8(c.expected));
    EXPECT_EQ(shareDistanceLabel(), QStringLiteral("Distance"));
    EXPECT_EQ(shareTimeLabel(), QStringLiteral("Time"));
    EXPECT_EQ(shareDistanceCapitalLabel(), QStringLiteral("DISTANCE"));
    EXPECT_EQ(shareTimeCapitalLabel(), QStringLiteral("TIME"));
    EXPECT_EQ(shareFrameSeparator(), QString::fromUtf8(" \xEF\xBC\x8A "));
    EXPECT_EQ(shareFrameSeparator().size(), 3);
    EXPECT_EQ(shareFrameSeparator().at(1).unicode(), 0xFF0A);
    EXPECT_EQ(shareOverlayWatermarkText(), QStringLiteral("vexlo.app"));
    EXPECT_EQ(shareFrameWatermarkText(), QStringLiteral(" vexlo.app"));
}

TEST(TransparentSharePresenter, RowsRouteChoiceAndInk)
{
    TransparentSharePresenter presenter;
    QSignalSpy changed(&presenter, &TransparentSharePresenter::changed);
    presenter.setProperty("distanceValue", QStringLiteral("10.52"));
    presenter.setProperty("distanceUnit", QStringLiteral("km"));
    presenter.setProperty("paceOrElevationValue", QStringLiteral("5:32"));
    presenter.setProperty("paceOrElevationUnit", QStringLiteral("/km"));
    presenter.setProperty("appearance", int(presentation::Appearance::dark));
    EXPECT_EQ(changed.count(), 5);
    presenter.setProperty("distanceUnit", QStringLiteral("km")); // the same value: no signal
    EXPECT_EQ(changed.count(), 5);

    EXPECT_EQ(presenter.distanceLabel(), QStringLiteral("DISTANCE"));
    EXPECT_EQ(presenter.distanceText(), QStringLiteral("10.52 km"));
    EXPECT_EQ(presenter.paceOrElevationText(), QStringLiteral("5:32 /km"));
    EXPECT_EQ(presenter.timeLabel(), QStringLiteral("TIME"));
    EXPECT_EQ(presenter.primaryInk(), QColor(Qt::black));
    EXPECT_NEAR(presenter.secondaryInk().alphaF(), 0.6, 0.01);
    EXPECT_EQ(presenter.secondaryInk().rgb(), QColor(Qt::black).rgb());
    presenter.setProperty("appearance", int(presentation::Appearance::light));
    EXPECT_EQ(presenter.primaryInk(), QColor(Qt::white));

    struct Case
    {
        int points;
        bool showsRoute;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{40, true}}) {
        QList<maps::Coordinate> route;
        for (int i = 0; i < c.points; ++i)
            route.append({52.5 + i * 0.001, 13.4});
        presenter.setProperty("routeCoordinates", QVariant::fromValue(route));
        EXPECT_EQ(presenter.showsRoute(), c.showsRoute) << c.points;
    }
}

TEST(MapSharePresenter, TextsAndThePicturesSizeInPoints)
{
    MapSharePresenter presenter;
    presenter.setProperty("distanceValue", QStringLiteral("3.10"));
    presenter.setProperty("distanceUnit", QStringLiteral("mi"));
    presenter.setProperty("paceOrElevationValue", QStringLiteral("412"));
    presenter.setProperty("paceOrElevationUnit", QStringLiteral(""));
    EXPECT_EQ(presenter.distanceText(), QStringLiteral("3.10 mi"));
    EXPECT_EQ(presenter.paceOrElevationText(), QStringLiteral("412 "));
    EXPECT_EQ(presenter.distanceLabel(), QStringLiteral("Distance"));
    EXPECT_EQ(presenter.timeLabel(), QStringLiteral("Time"));

    EXPECT_EQ(presenter.mapSize(), QSizeF());
    QImage map(QSize(2134, 1200), QImage::Format_RGB32);
    map.fill(Qt::darkGreen);
    map.setDevicePixelRatio(2);
    QSignalSpy imageChanged(&presenter, &MapSharePresenter::mapImageChanged);
    presenter.setMapImage(QVariant::fromValue(map));
    EXPECT_EQ(presenter.mapSize(), QSizeF(1067, 600));
    presenter.setMapImage(QVariant::fromValue(map)); // the same picture: no signal
    EXPECT_EQ(imageChanged.count(), 1);
    // Without a radius the picture is shown as it is.
    EXPECT_EQ(presenter.shownMapImage().value<QImage>().cacheKey(), map.cacheKey());
    presenter.setMapCornerRadius(16);
    EXPECT_EQ(imageChanged.count(), 2);
    const QImage rounded = presenter.shownMapImage().value<QImage>();
    EXPECT_EQ(rounded.size(), map.size());
    EXPECT_EQ(rounded.devicePixelRatio(), 2);
    EXPECT_EQ(rounded.pixelColor(0, 0).alpha(), 0);
}

TEST(RoundedShareImage, CornersCutAtTheRadiusInPointsTheRestKept)
{
    QImage image(QSize(300, 200), QImage::Format_RGB32);
    image.fill(QColor(20, 120, 200));
    image.setDevicePixelRatio(2); // 150 × 100 points
    const QImage rounded = roundedShareImage(image, 16);
    ASSERT_EQ(rounded.size(), image.size());
    EXPECT_EQ(rounded.devicePixelRatio(), 2);
    for (const QPoint corner : {QPoint(0, 0), QPoint(299, 0), QPoint(0, 199), QPoint(299, 199), QPoint(4, 4)})
        EXPECT_EQ(rounded.pixelColor(corner).alpha(), 0) << corner.x() << "," << corner.y();
    // 16 points are 32 pixels: the edges' middles and the centre are whole; so is the corner square's far side.
    for (const QPoint kept : {QPoint(150, 100), QPoint(150, 0), QPoint(0, 100), QPoint(299, 100), QPoint(32, 32)}) {
        const QColor colour = rounded.pixelColor(kept);
        EXPECT_GE(colour.alpha(), 250) << kept.x() << "," << kept.y();
        EXPECT_NEAR(colour.blue(), 200, 3);
    }
    // On the diagonal, 4 points in lies outside the corner's curve, 8 points in inside it.
    EXPECT_EQ(rounded.pixelColor(8, 8).alpha(), 0);
    EXPECT_GE(rounded.pixelColor(16, 16).alpha(), 250);
    EXPECT_EQ(roundedShareImage(image, 0).cacheKey(), image.cacheKey());
    EXPECT_TRUE(roundedShareImage(QImage(), 16).isNull());
}

} // namespace
} // namespace vexlo::activity
