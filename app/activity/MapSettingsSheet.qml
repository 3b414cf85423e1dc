// SKELETON: the map settings sheet (style, route colour, replay length, rotate with route).
import QtQuick

Item {
    property bool open: false
    property var workout
    property bool hasRoute: false
    property int routeCoordinateCount: 0
    property real defaultPlaybackDuration: 30
    /// Seconds, or undefined for the default.
    property var playbackDurationOverride
    signal playbackDurationEdited(real seconds)
    signal closeRequested
}
