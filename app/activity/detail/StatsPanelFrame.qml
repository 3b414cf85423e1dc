// The inside of the statistics panel: the grabber strip on top, where a drag or a tap resizes the panel, and the
// panel's content below it. It reports what the hand does; the panel decides what heights follow.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Item {
    id: frame

    property bool grabberShown: true
    property Component content
    /// Whether the content is made (while the panel is up).
    property bool loaded: true
    /// True from the first move of a drag on the grabber strip to its end.
    property bool dragging: false

    /// The vertical distance the drag has covered since the press, in points, down positive.
    signal dragMoved(real offset)
    signal dragEnded()
    signal grabberTapped()

    clip: true

    Item {
        id: grabber
        objectName: "statsPanelGrabber"
        width: frame.width
        height: 20
        visible: frame.grabberShown
        Accessible.role: Accessible.Button
        Accessible.name: StatsPanelPresenter.grabberName
        Accessible.onPressAction: frame.grabberTapped()

        Capsule {
            objectName: "statsPanelGrabberBar"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 5
            width: 36
            height: 5
            fillColor: Colors.tertiary
        }
    }

    MouseArea {
        id: grabArea
        objectName: "statsPanelGrabArea"
        width: frame.width
        height: 28
        preventStealing: true

        property real startY: 0

        // In window coordinates: the strip itself moves with the panel while it is dragged.
        onPressed: mouse => grabArea.startY = grabArea.mapToItem(null, mouse.x, mouse.y).y
        onPositionChanged: mouse => {
            const y = grabArea.mapToItem(null, mouse.x, mouse.y).y
            if (!frame.dragging && Math.abs(y - grabArea.startY) < 6)
                return
            frame.dragging = true
            frame.dragMoved(y - grabArea.startY)
        }
        onReleased: {
            if (!frame.dragging) {
                frame.grabberTapped()
                return
            }
            frame.dragging = false
            frame.dragEnded()
        }
        onCanceled: {
            if (frame.dragging) {
                frame.dragging = false
                frame.dragEnded()
            }
        }
    }

    Loader {
        objectName: "statsPanelContent"
        anchors.fill: parent
        anchors.topMargin: frame.grabberShown ? grabber.height : 0
        active: frame.loaded
        sourceComponent: frame.content
    }
}
