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
    /// Escape with the focus in the panel, which Qt would otherwise keep from the screen beside it.
    signal escapePressed()

    /// Where Tab goes on from the panel's last control, and Shift+Tab back from its first: functions that return
    /// the screen's control beside the panel (Qt keeps Tab inside a popup otherwise).
    property var afterLast: null
    property var beforeFirst: null

    /// The panel's first and last controls in Tab's order, or null when it has none.
    function firstControl() {
        const item = startBridge.nextItemInFocusChain(true);
        return item === endBridge || item === startBridge ? null : item;
    }
    function lastControl() {
        const item = endBridge.nextItemInFocusChain(false);
        return item === startBridge || item === endBridge ? null : item;
    }

    clip: true
    Keys.onEscapePressed: frame.escapePressed()

    TabBridge {
        id: startBridge
        objectName: "statsPanelTabStart"
        backward: frame.beforeFirst
    }

    Item {
        id: grabber
        objectName: "statsPanelGrabber"
        width: frame.width
        height: 20
        visible: frame.grabberShown
        Accessible.role: Accessible.Button
        Accessible.name: StatsPanelPresenter.grabberName
        Accessible.onPressAction: frame.grabberTapped()
        // Space or Return resize the panel as a tap on the strip does.
        activeFocusOnTab: true
        Keys.onPressed: event => {
            if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                return
            event.accepted = true
            frame.grabberTapped()
        }

        FocusRing {
            x: (parent.width - width) / 2
            anchors.fill: undefined
            anchors.margins: 0
            y: 1
            width: 52
            height: 13
            cornerRadius: 6.5
            outset: 0
        }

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

    TabBridge {
        id: endBridge
        objectName: "statsPanelTabEnd"
        forward: frame.afterLast
    }
}
