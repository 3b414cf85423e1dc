#pragma once
// The lines the map strokes during a replay, thinned where the replay camera cannot see them. The camera hangs
// 500 m from the position at a 60° tilt, so the screen shows the ground within about 280 m of it; far parts keep
// every 32nd point, which a line drawn off screen cannot tell apart, and stroking a 10 km route at 60 frames a
// second costs a fraction of what its every point would.
#include "platform/maps/MapCoordinate.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo::activity {

/// Around the focus every route point is kept within this many metres.
inline constexpr double replayLineDetailRadius = 600;
/// Far from it, one point in this many.
inline constexpr int replayLineFarStride = 32;
/// The kept points are chosen again once the focus moved this far, metres.
inline constexpr double replayLineRefocusDistance = 150;

/// The indices of `route` that a line around `focus` keeps: all within `detailRadius` metres of it and their
/// neighbours (so a segment into the near part is exact), one in `farStride` of the rest, and the first and the
/// last. A chord between two kept far points therefore skips only far points.
QList<qsizetype> replayLineIndices(const QList<maps::Coordinate>& route, maps::Coordinate focus,
                                   double detailRadius = replayLineDetailRadius, int farStride = replayLineFarStride);
/// The kept points of the first `count` route points; the last of them is always there, so the line ends at the
/// replay position.
QList<maps::Coordinate> replayLinePrefix(const QList<maps::Coordinate>& route, const QList<qsizetype>& indices,
                                         qsizetype count);

/// QML's thinned replay lines: set `route`, `travelledCount` and `focus` (thinned around it while `focused`)
/// and stroke `routeLine` and `travelledLine`.
class RouteReplayLines : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The whole route.
    Q_PROPERTY(QList<vexlo::maps::Coordinate> route READ route WRITE setRoute NOTIFY routeLineChanged)
    Q_PROPERTY(int travelledCount READ travelledCount WRITE setTravelledCount NOTIFY travelledLineChanged)
    Q_PROPERTY(vexlo::maps::Coordinate focus READ focus WRITE setFocus NOTIFY routeLineChanged)
    /// False: no thinning.
    Q_PROPERTY(bool focused READ isFocused WRITE setFocused NOTIFY routeLineChanged)
    // QVariantList: what MapPolyline's coordinates take.
    Q_PROPERTY(QVariantList routeLine READ routeLineValues NOTIFY routeLineChanged)
    Q_PROPERTY(QVariantList travelledLine READ travelledLineValues NOTIFY travelledLineChanged)

public:
    using QObject::QObject;

    QList<maps::Coordinate> route() const { return route_; }
    void setRoute(const QList<maps::Coordinate>& route);
    int travelledCount() const { return travelledCount_; }
    void setTravelledCount(int count);
    maps::Coordinate focus() const { return focus_; }
    void setFocus(maps::Coordinate focus);
    bool isFocused() const { return focused_; }
    void setFocused(bool focused);
    QList<maps::Coordinate> routeLine() const { return routeLine_; }
    QList<maps::Coordinate> travelledLine() const { return travelledLine_; }
    QVariantList routeLineValues() const { return maps::coordinateValues(routeLine_); }
    QVariantList travelledLineValues() const { return maps::coordinateValues(travelledLine_); }

Q_SIGNALS:
    void routeLineChanged();
    void travelledLineChanged();

private:
    std::optional<maps::Coordinate> focusedAt() const;
    void refocus();
    void choosePoints();
    void updateTravelled();

    QList<maps::Coordinate> route_;
    int travelledCount_ = 0;
    maps::Coordinate focus_;
    bool focused_ = false;
    std::optional<maps::Coordinate> chosenAround_;
    QList<qsizetype> indices_;
    QList<maps::Coordinate> routeLine_;
    QList<maps::Coordinate> travelledLine_;
};

} // namespace vexlo::activity
