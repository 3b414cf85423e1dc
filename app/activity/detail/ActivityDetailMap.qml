// The detail screen's full-screen route map: the route or its replay, a frosted cover with the placeholder while
// no route is known, and the replay strip at the bottom. The placeholder and the route's framing keep to the part
// of the map that the stats sheet leaves free.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Maps
import Vexlo.Presentation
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
    /// The replay position, when `hasPlaybackCoordinate`.
    property coordinate playbackCoordinate
    property bool hasPlaybackCoordinate: false
    /// The route colour (custom or the kind's) and the kind's own colour (the elevation strip).
    property color routeColor: "steelblue"
    property color kindColor: "steelblue"
    property bool routeCanBeRetried: true
    property bool imagery: false
    property int selectedDetent: StatsPanelPresenter.Medium
    property bool isRegularWidth: false
    property var altitudes: []
    property bool hasUsableAltitudes: false
    /// The settings whose unit system the replay's altitudes are told in.
    property QtObject settings: null

    signal retryRequested
    /// The map's camera (a `mapCamera`) when a change of it ended.
    signal cameraChangeEnded(var camera)

    /// The map fills the detail screen, which is presented over the root, outside its container reader: the sheet's
    /// parts are measured against the map itself.
    readonly property size containerSize: Qt.size(width, height)
    readonly property bool isPeek: selectedDetent === StatsPanelPresenter.Peek
    readonly property real sheetBottomFraction: RouteFraming.bottomFraction(isRegularWidth, isPeek,
                                                                            containerSize.height)
    readonly property real sheetSideFraction: RouteFraming.sideFraction(isRegularWidth, Platform.systemVersion,
                                                                        isPeek, containerSize.width)
    readonly property int routePointCount: routeCoordinates ? routeCoordinates.length : 0
    readonly property bool showsRouteLine: hasRoute && routePointCount >= 2
    readonly property color routeShadowColor: Qt.rgba(routeColor.r, routeColor.g, routeColor.b, 0.5)
    /// Keeps the placeholder in the middle of the uncovered part.
    readonly property point placeholderOffset: Qt.point(sheetSideFraction * Math.max(1, containerSize.width) * 0.5,
                                                        -sheetBottomFraction * Math.max(1, containerSize.height) * 0.5)
    /// The placeholder glides when the sheet's height changes; it is placed at once on the first layout.
    property bool animatesPlaceholder: false
    Component.onCompleted: animatesPlaceholder = true

    /// Frames the route in the part of the map the stats sheet leaves free.
    function refit(animated) {
        const region = RouteFraming.fittedRegion(root.hasRoute, root.routeCoordinates, root.sheetBottomFraction,
                                                 root.sheetSideFraction, root.containerSize);
        map.showRegion(region.center, region.latitudeDelta, region.longitudeDelta,
                       animated ? Motion.easeDuration : 0);
    }
    /// Shows `camera` (a `mapCamera`) at once.
    function showCamera(camera) {
        map.setCamera(camera, 0);
    }

    // The replay's lines, thinned where the replay camera cannot see them.
    RouteReplayLines {
        id: replayLines
        route: root.isPlaybackMode ? root.routeCoordinates : []
        travelledCount: root.isPlaybackMode ? root.traversedCoordinates.length : 0
        focus: root.playbackCoordinate
        focused: root.isPlaybackMode && root.hasPlaybackCoordinate
    }

    MapView {
        id: map
        appearanceDark: Appearance.isDark
        tileSource: MapTileSource
        objectName: "detailMap"
        anchors.fill: parent
        mapStyle: root.imagery ? MapView.Imagery : MapView.Standard
        // The tile server's attribution stays in the part of the map the stats sheet leaves free.
        attributionBottomInset: root.sheetBottomFraction * height
        attributionLeadingInset: root.sheetSideFraction * width
        interactionModes: MapView.All
        onCameraChangeEnded: camera => root.cameraChangeEnded(camera)

        polylines: [
            MapPolyline {
                objectName: "routeLine"
                visible: !root.isPlaybackMode && root.showsRouteLine
                coordinates: root.routeCoordinates
                strokeColor: root.routeColor
                lineWidth: 4
            },
            MapPolyline {
                objectName: "travelledLine"
                visible: root.isPlaybackMode && root.traversedCoordinates.length >= 2
                coordinates: replayLines.travelledLine
                strokeColor: root.routeColor
                lineWidth: 4
            },
            MapPolyline {
                objectName: "dimmedRouteLine"
                visible: root.isPlaybackMode && root.routePointCount >= 2
                coordinates: replayLines.routeLine
                strokeColor: root.routeColor
                opacity: 0.2
                lineWidth: 4
            }
        ]

        MapAnnotation {
            objectName: "singlePointMarker"
            visible: !root.isPlaybackMode && !root.showsRouteLine && root.routePointCount > 0
            coordinate: RouteFraming.coordinateOf(root.routeCoordinates[0])
            width: singlePoint.width
            height: singlePoint.height
            DetailMapMarker {
                id: singlePoint
                fillColor: root.routeColor
                shadowColor: root.routeShadowColor
                shadowRadius: 4
                shadowOffsetY: 0
            }
        }

        MapAnnotation {
            objectName: "replayPositionMarker"
            visible: root.isPlaybackMode && root.hasPlaybackCoordinate
            coordinate: root.playbackCoordinate
            width: position.width
            height: position.height
            DetailMapMarker {
                id: position
                fillColor: root.routeColor
                shadowColor: root.routeShadowColor
                shadowRadius: 4
                shadowOffsetY: 0
            }
        }

        MapAnnotation {
            objectName: "replayStartMarker"
            visible: root.isPlaybackMode && root.routePointCount > 0
            coordinate: RouteFraming.coordinateOf(root.routeCoordinates[0])
            width: startMarker.width
            height: startMarker.height
            DetailMapMarker {
                id: startMarker
                diameter: 10
                fillColor: Colors.systemGreen
            }
        }

        MapAnnotation {
            objectName: "replayEndMarker"
            visible: root.isPlaybackMode && root.routePointCount > 0 && root.playbackProgress >= 1
            coordinate: RouteFraming.coordinateOf(root.routeCoordinates[root.routePointCount - 1])
            width: endMarker.width
            height: endMarker.height
            DetailMapMarker {
                id: endMarker
                diameter: 10
                fillColor: Colors.systemRed
            }
        }
    }

    Backdrop {
        id: mapBackdrop
        sourceItem: root.hasRoute ? null : map
    }

    // The frosted cover while no route is known; it fades as the blur gives way to the map.
    MaterialSurface {
        id: cover
        objectName: "noRouteCover"
        anchors.fill: parent
        thickness: MaterialSurface.UltraThin
        backdrop: mapBackdrop
        opacity: root.hasRoute ? 0 : 1
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation {
                duration: Motion.easeDuration
                easing.type: Easing.InOutQuad
            }
        }
    }

    Column {
        id: placeholderStack
        objectName: "placeholderStack"
        visible: !root.hasRoute
        anchors.centerIn: parent
        spacing: 8
        opacity: root.isPlaybackMode ? 0 : 1
        transform: Translate {
            x: root.placeholderOffset.x
            y: root.placeholderOffset.y
            Behavior on x {
                enabled: root.animatesPlaceholder
                NumberAnimation {
                    duration: Motion.defaultSpringDuration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: Motion.defaultSpringCurve
                }
            }
            Behavior on y {
                enabled: root.animatesPlaceholder
                NumberAnimation {
                    duration: Motion.defaultSpringDuration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: Motion.defaultSpringCurve
                }
            }
        }

        // The system's default padding, 16 points, around the placeholder.
        Item {
            implicitWidth: placeholder.implicitWidth + 32
            implicitHeight: placeholder.implicitHeight + 32
            DetailMapPlaceholder {
                id: placeholder
                objectName: "mapPlaceholder"
                anchors.centerIn: parent
                isLoadingRoute: root.isLoadingRoute
                canRetry: root.routeCanBeRetried
                onRetryRequested: root.retryRequested()
            }
        }
    }

    Item {
        id: stripHolder
        objectName: "replayStripHolder"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: strip.implicitHeight
        opacity: root.isPlaybackMode ? 1 : 0
        visible: opacity > 0
        transform: Translate {
            y: root.isPlaybackMode ? 0 : 200
            Behavior on y {
                NumberAnimation {
                    duration: Motion.defaultSpringDuration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: Motion.defaultSpringCurve
                }
            }
        }
        Behavior on opacity {
            NumberAnimation {
                duration: Motion.defaultSpringDuration
            }
        }

        ReplayStrip {
            id: strip
            objectName: "replayStrip"
            anchors.fill: parent
            altitudes: root.altitudes
            progress: root.playbackProgress
            // The strip draws in the route's colour, the chosen one when there is one, as the line above it.
            color: root.routeColor
            hasUsableAltitudes: root.hasUsableAltitudes
            settings: root.settings
        }
    }
}
