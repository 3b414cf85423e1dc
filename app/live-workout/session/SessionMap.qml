// The session screen's map: the route so far as a line in the activity colour fading from 90 % at the top to
// 40 % at the bottom, the "Start" marker at its first point, the user's position with the location button and the
// compass, in a rounded card. It follows the user again whenever the location manager reports a new position.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Maps
import Vexlo.Presentation
import Vexlo.LiveWorkout

Item {
    id: root

    required property SessionPresenter presenter
    readonly property bool dark: Appearance.isDark
    readonly property color activityColor: root.presenter.activityColor(root.dark)

    RoundedGlassCard {
        anchors.fill: parent
        cornerRadius: 24
    }

    MapView {
        id: map
        appearanceDark: Appearance.isDark
        tileSource: MapTileSource
        objectName: "sessionMap"
        anchors.fill: parent
        cornerRadius: 24
        interactionModes: MapView.All
        followsUserLocation: root.presenter.hasUserLocation
        Binding on userLocation {
            value: root.presenter.userLocation
            when: root.presenter.hasUserLocation
        }
        // Until the user's position is known the camera frames the route (the automatic position).
        function frameRoute() {
            if (!root.presenter.hasUserLocation && root.presenter.hasRoute)
                map.fitOverlays(48, 32, 48, 32, 0);
        }
        Component.onCompleted: frameRoute()
        onWidthChanged: frameRoute()
        onHeightChanged: frameRoute()

        polylines: [
            MapPolyline {
                id: routeLine
                objectName: "sessionRouteLine"
                visible: root.presenter.showsRouteLine
                coordinates: root.presenter.routeCoordinates
                lineWidth: 4
                strokeColor: root.presenter.routeTopColor(root.dark)
                gradientBottomColor: root.presenter.routeBottomColor(root.dark)
            }
        ]

        MapAnnotation {
            objectName: "startAnnotation"
            visible: root.presenter.showsStartAnnotation
            coordinate: root.presenter.startCoordinate
            width: 20
            height: 20
            Accessible.role: Accessible.Graphic
            Accessible.name: root.presenter.startTitle

            GlassSurface {
                anchors.fill: parent
                cornerRadius: 10
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: 1
                radius: width / 2
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.lighter(root.activityColor, 1.2) }
                    GradientStop { position: 1; color: root.activityColor }
                }
            }
            Symbol {
                objectName: "startSymbol"
                anchors.centerIn: parent
                name: titlePresenter.symbolName.length > 0 ? titlePresenter.symbolName : "figure.walk"
                size: 10
                color: "white"
            }
        }

        MapUserLocationAnnotation {
            map: map
        }
    }

    WorkoutTitlePresenter {
        id: titlePresenter
        settings: root.presenter.settings
        workoutManager: root.presenter.workoutManager
    }

    Column {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        spacing: 8
        MapUserLocationButton {
            objectName: "userLocationButton"
            map: map
        }
        MapCompass {
            map: map
        }
    }

    Connections {
        target: root.presenter
        function onFollowUserLocation() {
            map.followsUserLocation = true
        }
        function onRouteChanged() {
            map.frameRoute()
        }
        // A batch of the recording workout joins the line drawn so far; the line is not drawn anew.
        function onRouteAppended(coordinates) {
            routeLine.appendCoordinateValues(coordinates)
            map.frameRoute()
        }
    }
}
