// A wheel of values: the one in the middle band is the choice; drags, the mouse wheel, a touchpad and the keys
// (the arrows one row, Page Up and Page Down a wheelful, Home and End to either end) turn it.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI

Item {
    id: root

    property var values: []
    property int value: 0
    readonly property int currentIndex: Math.max(0, values.indexOf(value))
    readonly property real rowHeight: 36

    signal picked(int value)

    activeFocusOnTab: true
    Accessible.role: Accessible.SpinBox
    //: Name of the wheel that picks the daily step goal
    Accessible.name: qsTr("Step Goal")
    Accessible.description: Number(value).toLocaleString(Qt.locale(), "f", 0)
    Keys.onUpPressed: step(-1)
    Keys.onDownPressed: step(1)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_PageUp)
            step(-(view.pathItemCount - 1));
        else if (event.key === Qt.Key_PageDown)
            step(view.pathItemCount - 1);
        else if (event.key === Qt.Key_Home)
            step(-values.length);
        else if (event.key === Qt.Key_End)
            step(values.length);
        else
            return;
        event.accepted = true;
    }

    function step(by) {
        const next = Math.min(values.length - 1, Math.max(0, currentIndex + by));
        view.currentIndex = next;
    }

    /// Rows turned but not yet stepped: a notch of the wheel is one row, a touchpad moves a row a row-height on.
    property real pendingRows: 0
    function turn(event) {
        pendingRows += event.pixelDelta.y !== 0 ? -event.pixelDelta.y / rowHeight : -event.angleDelta.y / 120;
        // Whole rows, a rounding error short counting as one.
        const whole = Math.trunc(pendingRows + Math.sign(pendingRows) * 1e-6);
        if (whole !== 0) {
            pendingRows -= whole;
            step(whole);
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: parent.width
        height: root.rowHeight
        radius: 10
        color: Colors.tertiarySystemFill

        FocusRing {
            target: root
            cornerRadius: 10
        }
    }

    PathView {
        id: view
        anchors.fill: parent
        model: root.values
        pathItemCount: 5
        preferredHighlightBegin: 0.5
        preferredHighlightEnd: 0.5
        highlightRangeMode: PathView.StrictlyEnforceRange
        highlightMoveDuration: 200
        snapMode: PathView.SnapToItem
        clip: true
        Component.onCompleted: currentIndex = root.currentIndex
        onCurrentIndexChanged: {
            if (root.values.length > 0 && root.values[currentIndex] !== root.value)
                root.picked(root.values[currentIndex]);
        }
        path: Path {
            startX: view.width / 2
            startY: -root.rowHeight / 2
            PathLine { x: view.width / 2; y: view.height + root.rowHeight / 2 }
        }
        delegate: StyledText {
            required property var modelData
            required property int index
            width: view.width
            height: root.rowHeight
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textStyle: Typography.Title3
            weight: Font.Medium
            design: Typography.Rounded
            opacity: Math.max(0.3, 1 - Math.abs(index - view.currentIndex) * 0.3)
            text: String(modelData)
        }
        WheelHandler {
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: event => root.turn(event)
        }
    }
}
