// One toast: the symbol in the tint and the title, in a capsule of glass (from version 26) or of the regular
// material. Takes the taps that land on it, so they do not reach the screen below.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    property string title
    property string systemImage
    property color tintColor: Colors.green
    /// The spinner of a persistent toast in place of the symbol.
    property bool busy: false
    /// What the glass or material blurs; toasts float in a window of their own, so usually none.
    property Backdrop backdrop: null
    /// The widest the capsule may grow (none while 0); a longer title wraps inside it instead of running off the
    /// screen.
    property real maximumWidth: 0

    implicitWidth: row.width + 40
    implicitHeight: row.implicitHeight + 28
    Accessible.role: Accessible.AlertMessage
    Accessible.name: title

    GlassSurface {
        objectName: "toastGlass"
        anchors.fill: parent
        visible: Platform.hasGlass
        interactive: true
        pressed: touch.pressed
        cornerRadius: height / 2
        backdrop: root.backdrop
    }
    SoftShadow {
        anchors.fill: parent
        visible: !Platform.hasGlass
        cornerRadius: height / 2
        color: Qt.rgba(0, 0, 0, 0.12)
        radius: 16
        offsetY: 4
    }
    MaterialSurface {
        objectName: "toastMaterial"
        anchors.fill: parent
        visible: !Platform.hasGlass
        cornerRadius: height / 2
        thickness: MaterialSurface.Regular
        backdrop: root.backdrop
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        // Swallows the touch: only the capsule is solid.
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 12

        Symbol {
            id: symbol
            objectName: "toastSymbol"
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.busy
            name: root.systemImage
            size: 20
            weight: Font.DemiBold
            color: root.tintColor
        }
        Item {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.busy
            width: 20
            height: 20
            Repeater {
                model: 8
                Rectangle {
                    required property int index
                    x: 9 + 7 * Math.cos(index * Math.PI / 4) - 1
                    y: 9 + 7 * Math.sin(index * Math.PI / 4) - 2.5
                    width: 2.2
                    height: 5
                    radius: 1.1
                    rotation: index * 45 + 90
                    color: root.tintColor
                    opacity: ((index - spinner.phase + 8) % 8) / 8 * 0.8 + 0.2
                }
            }
            QtObject {
                id: spinner
                property int phase: 0
            }
            Timer {
                interval: 100
                repeat: true
                running: root.busy && root.visible
                onTriggered: spinner.phase = (spinner.phase + 1) % 8
            }
        }
        StyledText {
            objectName: "toastTitle"
            anchors.verticalCenter: parent.verticalCenter
            // The padding (20 a side) and the symbol with its spacing leave the rest to the title.
            width: root.maximumWidth > 0
                   ? Math.min(implicitWidth, Math.max(0, root.maximumWidth - 40 - row.spacing - symbol.width))
                   : implicitWidth
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            fixedSize: 15
            weight: Font.Medium
            color: Colors.label
        }
    }
}
