#pragma once
// How much of the route map the stats sheet covers, and the region that fits the route into the part it leaves
// free: the route fills two thirds of the free part in its tighter direction and sits in its middle.
#include "platform/maps/MapCoordinate.h"

#include <QObject>
#include <QSizeF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo::activity {

/// The peek height of the sheet, points, and the width of the side sheet, points.
inline constexpr double framingPeekHeight = 100;
inline constexpr double framingSideSheetWidth = 412;
/// The region shown while there is no route to fit.
inline constexpr maps::Coordinate framingFallbackCenter{37.7749, -122.4194};
inline constexpr double framingFallbackSpan = 0.01;
/// No fitted span is smaller than this, degrees.
inline constexpr double framingMinimumSpan = 0.005;
/// The side sheet exists from this system version.
inline constexpr int framingSideSheetMajorVersion = 27;

/// The part of the container's height the bottom sheet covers, and the sheet's fixed height (the peek's 100,
/// else 0).
struct SheetBottomFraction
{
    double fraction = 0;
    double height = 0;
    bool operator==(const SheetBottomFraction&) const = default;
};

/// None in regular width; the peek's 100 points of the container's height (at least 1); half for any other
/// height.
SheetBottomFraction sheetBottomFraction(bool isRegularWidth, bool isPeek, double containerHeight);
/// The part of the container's width the side sheet covers: only in regular width from system 27 and not at
/// the peek; 412 points of the width (at least 1), at most all of it.
double sheetSideFraction(bool isRegularWidth, int systemMajorVersion, bool isPeek, double containerWidth);

/// The region that frames `route` in the uncovered part of a container of `containerSize`: the fallback region
/// without a route, a 0.01° region for one point, else the route's bounds scaled to two thirds of the free part.
/// Longitudes are plain numbers: a route over the 180th meridian is not wrapped.
maps::CoordinateRegion fittedRouteCameraPosition(bool hasRoute, const QList<maps::Coordinate>& route,
                                                 double bottomFraction, double sideFraction, QSizeF containerSize);

/// A fitted region as QML reads it.
struct FittedRegion
{
    Q_GADGET
    QML_VALUE_TYPE(fittedRegion)
    Q_PROPERTY(vexlo::maps::Coordinate center MEMBER center)
    Q_PROPERTY(double latitudeDelta MEMBER latitudeDelta)
    Q_PROPERTY(double longitudeDelta MEMBER longitudeDelta)

public:
    maps::Coordinate center;
    double latitudeDelta = 0;
    double longitudeDelta = 0;
};

/// QML's view of the rules above (singleton `RouteFraming`).
class RouteFraming : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static double bottomFraction(bool isRegularWidth, bool isPeek, double containerHeight);
    Q_INVOKABLE static double sideFraction(bool isRegularWidth, int systemMajorVersion, bool isPeek,
                                           double containerWidth);
    /// `fittedRouteCameraPosition` of a route.
    Q_INVOKABLE static vexlo::activity::FittedRegion fittedRegion(bool hasRoute,
                                                                  const QList<vexlo::maps::Coordinate>& route,
                                                                  double bottomFraction, double sideFraction,
                                                                  QSizeF containerSize);
    /// `value` when it holds a `coordinate`, else 0, 0: for markers that are hidden while they have no place.
    Q_INVOKABLE static vexlo::maps::Coordinate coordinateOf(const QVariant& value);
};

} // namespace vexlo::activity
