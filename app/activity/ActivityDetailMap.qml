// SKELETON: the detail screen's full-screen route map; replaced by its real layers.
import QtQuick
import Vexlo.Activity

Item {
    id: root
    /// `coordinate` values of the drawn route.
    property var routeCoordinates: []
    property bool hasRoute: false
    property bool isLoadingRoute: true
    property bool isPlaybackMode: false
    property real playbackProgress: 0
    property var traversedCoordinates: []
    /// A `coordinate`, or undefined.
    property var playbackCoordinate
    /// The route colour (custom or the kind's) and the kind's own colour (the elevation strip).
    property color routeColor: "steelblue"
    property color kindColor: "steelblue"
    property bool imagery: false
    property int selectedDetent: StatsPanelRules.Medium
    property bool isRegularWidth: false
    property var altitudes: []
    property bool hasUsableAltitudes: false

    signal retryRequested
    /// The map's camera (a `mapCamera`) when a change of it ended.
    signal cameraChangeEnded(var camera)

    /// Frames the route in the part of the map the stats sheet leaves free.
    function refit(animated) {}
    /// Shows `camera` (a `mapCamera`) at once.
    function showCamera(camera) {}
}
