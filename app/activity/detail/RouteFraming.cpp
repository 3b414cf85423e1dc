/*
 * Works out how much of the map a sheet covers and which region puts the route into the rest. The
 * two fraction functions give the covered shares of height and width; fittedRouteCameraPosition()
 * takes such shares, zooms for the free part and moves the centre south and west to make room. The
 * class at the end keeps no state and makes these rules callable from QML.
 */
#include "app/activity/detail/RouteFraming.h"

#include <QVariant>

#include <algorithm>

namespace vexlo::activity {

SheetBottomFraction sheetBottomFraction(bool isRegularWidth, bool isPeek, double containerHeight)
{
    if (isRegularWidth)
        return {0, 0};
    // 100 points of an 800-point container give 0.125. The floor of 1 avoids a division by zero
    // while the container has no height.
    if (isPeek)
        return {framingPeekHeight / std::max(1.0, containerHeight), framingPeekHeight};
    return {0.5, 0};
}

double sheetSideFraction(bool isRegularWidth, int systemMajorVersion, bool isPeek, double containerWidth)
{
    if (!isRegularWidth || systemMajorVersion < framingSideSheetMajorVersion || isPeek)
        return 0;
    // A width of 1030 points gives 0.4; a container narrower than the sheet counts as fully
    // covered, never more.
    return std::min(1.0, framingSideSheetWidth / std::max(1.0, containerWidth));
}

maps::CoordinateRegion fittedRouteCameraPosition(bool hasRoute, const QList<maps::Coordinate>& route,
                                                 double bottomFraction, double sideFraction, QSizeF containerSize)
{
    if (!hasRoute || route.isEmpty())
        return {framingFallbackCenter, framingFallbackSpan, framingFallbackSpan};
    if (route.size() == 1) {
        // One point has no extent to scale, so only the centre moves: a bottom fraction of 0.5
        // puts it 0.5 × 0.5 × 0.01 = 0.0025° south, and the point shows in the middle of the upper
        // half.
        const maps::Coordinate point = route.first();
        return {{point.latitude - bottomFraction * 0.5 * framingFallbackSpan,
                 point.longitude - sideFraction * 0.5 * framingFallbackSpan},
                framingFallbackSpan,
                framingFallbackSpan};
    }

    // The returns above ensure there are points here: for an empty list minmax_element gives end
    // iterators, which must not be dereferenced.
    const auto [south, north] =
        std::minmax_element(route.begin(), route.end(), [](auto a, auto b) { return a.latitude < b.latitude; });
    const auto [west, east] =
        std::minmax_element(route.begin(), route.end(), [](auto a, auto b) { return a.longitude < b.longitude; });
    const double midLatitude = (south->latitude + north->latitude) / 2;
    const double midLongitude = (west->longitude + east->longitude) / 2;

    const double containerHeight = std::max(1.0, containerSize.height());
    const double containerWidth = std::max(1.0, containerSize.width());
    const double visibleHeight = std::max(1.0, (1 - bottomFraction) * containerHeight);
    const double visibleWidth = std::max(1.0, (1 - sideFraction) * containerWidth);
    // The factor 1.5 is what leaves the route two thirds of the free part. The floor of 0.0001°
    // keeps a route along one parallel from dividing by zero below.
    const double latitudeExtent = std::max(0.0001, north->latitude - south->latitude) * 1.5;
    const double longitudeExtent = std::max(0.0001, east->longitude - west->longitude) * 1.5;
    // Points per degree; the smaller value wins so that both directions fit. For a 400 × 800
    // container with its lower half covered and a route 0.02° high and 0.01° wide, min(400 / 0.03,
    // 400 / 0.015) is about 13333, so the spans become 0.06° and 0.03°.
    const double scale = std::max(1.0, std::min(visibleHeight / latitudeExtent, visibleWidth / longitudeExtent));
    const double latitudeSpan = containerHeight / scale;
    const double longitudeSpan = containerWidth / scale;

    // The spans describe the whole container, so the centre moves by half the covered part: 0.5 ×
    // 0.5 × 0.06 = 0.015° south in that example.
    return {{midLatitude - bottomFraction * 0.5 * latitudeSpan, midLongitude - sideFraction * 0.5 * longitudeSpan},
            std::max(framingMinimumSpan, latitudeSpan),
            std::max(framingMinimumSpan, longitudeSpan)};
}

double RouteFraming::bottomFraction(bool isRegularWidth, bool isPeek, double containerHeight)
{
    return sheetBottomFraction(isRegularWidth, isPeek, containerHeight).fraction;
}

double RouteFraming::sideFraction(bool isRegularWidth, int systemMajorVersion, bool isPeek, double containerWidth)
{
    return sheetSideFraction(isRegularWidth, systemMajorVersion, isPeek, containerWidth);
}

FittedRegion RouteFraming::fittedRegion(bool hasRoute, const QList<maps::Coordinate>& route, double bottomFraction,
                                        double sideFraction, QSizeF containerSize)
{
    const maps::CoordinateRegion region =
        fittedRouteCameraPosition(hasRoute, route, bottomFraction, sideFraction, containerSize);
    return {region.center, region.latitudeDelta, region.longitudeDelta};
}

maps::Coordinate RouteFraming::coordinateOf(const QVariant& value)
{
    return value.canConvert<maps::Coordinate>() ? value.value<maps::Coordinate>() : maps::Coordinate{};
}

} // namespace vexlo::activity
