// A switch with its label: the label (an optional symbol and a text) on the leading side, the switch on the
// trailing one. The owner keeps `checked`: a tap, or Space or Return once Tab has given it the focus, asks for the
// other state through `toggled`.
import QtQuick
import Vexlo.UI

Item {
    id: root

    property bool checked: false
    property string text
    property string symbolName
    /// The track's colour while on.
    property color tint: Colors.systemGreen
    property int textStyle: Typography.Body
    property int weight: -1

    /// Off where a row around it takes the keyboard's focus and toggles it.
    property bool takesFocus: true

    signal toggled(bool checked)

    function toggle() {
        root.toggled(!root.checked)
    }

    implicitWidth: 280
    implicitHeight: Math.max(31, label.implicitHeight)
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: root.toggle()
    Accessible.onToggleAction: root.toggle()
    // From the keyboard: Tab reaches it, ringed round its track, and Space or Return flips it.
    activeFocusOnTab: takesFocus && enabled
    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return
        event.accepted = true
        root.toggle()
    }

    Row {
        id: label
        anchors.left: parent.left
        anchors.right: track.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Symbol {
            objectName: root.objectName + "Symbol"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.symbolName.length > 0
            name: root.symbolName
            size: labelText.font.pixelSize
            weight: labelText.font.weight
            color: Colors.label
        }
        StyledText {
            id: labelText
            objectName: root.objectName + "Label"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, label.width - (root.symbolName.length > 0 ? 28 : 0))
            elide: Text.ElideRight
            text: root.text
            textStyle: root.textStyle
            weight: root.weight
        }
    }

    Rectangle {
        id: track
        objectName: root.objectName + "Track"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 51
        height: 31
        radius: height / 2
        color: root.checked ? root.tint : Colors.secondarySystemFill
        Behavior on color {
            ColorAnimation { duration: 200 }
        }

        FocusRing {
            target: root
            shown: root.activeFocus
            cornerRadius: track.radius
        }

        Item {
            id: knob
            width: 27
            height: 27
            y: 2
            x: root.checked ? track.width - width - 2 : 2
            Behavior on x {
                NumberAnimation { duration: 220; easing.type: Easing.OutCubic }
            }
            SoftShadow {
                anchors.fill: parent
                cornerRadius: width / 2
                color: Qt.rgba(0, 0, 0, 0.18)
                radius: 4
                offsetY: 2
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "white"
            }
        }
    }

    TapHandler {
        onTapped: root.toggle()
    }
}
