// A button in the glass or the prominent glass style (version 26), or their drawn fallbacks before it: symbol and/or title.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI

AbstractButton {
    id: control

    /// The prominent style fills the glass with `tint` and draws the label white.
    property bool prominent: false
    property color tint: Colors.accentOrange
    /// The label's colour in the plain glass style.
    property color foreground: Colors.label
    property string symbol: ""
    property Backdrop backdrop: null
    /// Corner radius; a capsule by default.
    property real cornerRadius: height / 2
    property int textStyle: Typography.Headline

    readonly property color labelColor: prominent ? "white" : foreground

    implicitWidth: Math.max(implicitHeight, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(44, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: text.length > 0 ? 18 : 10
    rightPadding: leftPadding
    topPadding: 10
    bottomPadding: 10

    Accessible.role: Accessible.Button
    Accessible.name: text
    // Space presses it as Qt's buttons do; Return and Enter as well.
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    background: Item {
        FocusRing {
            target: control
            shown: control.visualFocus
            cornerRadius: control.cornerRadius
        }
        GlassSurface {
            anchors.fill: parent
            visible: !control.prominent || Platform.hasGlass
            interactive: true
            pressed: control.pressed
            backdrop: control.backdrop
            cornerRadius: control.cornerRadius
            tint: control.prominent ? Qt.rgba(control.tint.r, control.tint.g, control.tint.b, 0.9) : "transparent"
        }
        // Before version 26 the prominent style is a filled, shadowed shape.
        SoftShadow {
            anchors.fill: parent
            visible: control.prominent && !Platform.hasGlass
            cornerRadius: control.cornerRadius
            color: Qt.rgba(0, 0, 0, 0.1)
            radius: 10
            offsetY: 5
        }
        Rectangle {
            anchors.fill: parent
            visible: control.prominent && !Platform.hasGlass
            radius: control.cornerRadius
            color: control.pressed ? Qt.darker(control.tint, 1.15) : control.tint
        }
    }

    // The symbol and title sit in the middle of the button whatever size it is given.
    // (No ids inside: the content item is a deferred property.)
    contentItem: Item {
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight

        Row {
            objectName: "glassButtonLabel"
            anchors.centerIn: parent
            spacing: 6

            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.symbol.length > 0
                name: control.symbol
                size: Typography.font(control.textStyle).pixelSize
                weight: Font.DemiBold
                color: control.labelColor
            }
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.text.length > 0
                text: control.text
                textStyle: control.textStyle
                color: control.labelColor
            }
        }
    }
}
