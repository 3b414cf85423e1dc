// A call-to-action button: the prominent glass style from system version 26 (tinted by `tint`), else the
// caller's drawn look: a fixed-height bar as wide as offered, filled and shadowed behind the label, stroked over
// it, and the label in `foreground`.
import QtQuick
import QtQuick.Templates as T
import Vexlo.UI
import Vexlo.Presentation

T.Button {
    id: control

    /// The glass's tint (the caller's tint around the button).
    property color tint: Colors.blue
    /// An optional symbol before the text.
    property string symbolName
    property real fallbackHeight: 56
    property real fallbackRadius: fallbackHeight / 2
    property color fallbackFill: Colors.blue
    property color fallbackStroke: Colors.withOpacity(Colors.secondary, 0.5)
    property color fallbackForeground: "white"
    /// What the glass blurs; without one it is a translucent tint.
    property Backdrop backdrop: null
    readonly property bool glass: Platform.hasGlass
    readonly property color foreground: glass ? "white" : fallbackForeground

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: glass ? Math.max(52, implicitContentHeight + topPadding + bottomPadding) : fallbackHeight
    leftPadding: 20
    rightPadding: 20
    topPadding: 14
    bottomPadding: 14
    font: Typography.font(Typography.Headline)
    Accessible.role: Accessible.Button
    Accessible.name: text
    // Space presses it (Qt's own), Return and Enter too once Tab has given it the focus.
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    contentItem: Item {
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight

        Row {
            anchors.centerIn: parent
            spacing: 8
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.symbolName.length > 0
                name: visible ? control.symbolName : "circle"
                size: control.font.pixelSize > 0 ? control.font.pixelSize : 17
                weight: Font.DemiBold
                color: control.foreground
            }
            Text {
                objectName: "buttonLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                font: control.font
                color: control.foreground
            }
        }
    }

    background: Item {
        implicitHeight: control.glass ? 52 : control.fallbackHeight
        opacity: control.enabled ? 1 : 0.5

        FocusRing {
            target: control
            shown: control.visualFocus
            cornerRadius: control.glass ? control.height / 2 : control.fallbackRadius
        }

        GlassSurface {
            objectName: "buttonGlass"
            anchors.fill: parent
            visible: control.glass
            interactive: true
            pressed: control.down
            cornerRadius: height / 2
            backdrop: control.backdrop
            // The prominent style: the tint covers the glass almost fully, the blur shows only faintly.
            tint: Colors.withOpacity(control.tint, 0.94)
        }
        SoftShadow {
            anchors.fill: parent
            visible: !control.glass
            cornerRadius: control.fallbackRadius
            color: Qt.rgba(0, 0, 0, 0.1)
            radius: 10
            offsetY: 5
        }
        Rectangle {
            objectName: "buttonFill"
            anchors.fill: parent
            visible: !control.glass
            radius: control.fallbackRadius
            antialiasing: true
            color: control.fallbackFill
        }
        HairlineBorder {
            visible: !control.glass
            cornerRadius: control.fallbackRadius
            strokeColor: control.fallbackStroke
        }
        Rectangle {
            // Pressed: the drawn button dims as the platform's buttons do (the glass brightens on its own).
            anchors.fill: parent
            visible: !control.glass
            radius: control.fallbackRadius
            color: Qt.rgba(0, 0, 0, control.down ? 0.15 : 0)
        }
    }
}
