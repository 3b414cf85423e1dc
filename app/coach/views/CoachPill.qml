// The capsule the chat's pills share: an icon and a text on glass. Tappable pills take taps on their whole
// capsule; the loading pill takes none.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    property string text
    readonly property bool pressed: tapArea.pressed
    /// A tap anywhere on the capsule.
    signal clicked()

    property string symbolName: "apple.intelligence"
    /// The icon in the coach's gradient, or in `symbolColor`.
    property bool gradientSymbol: true
    property color symbolColor: Colors.systemRed
    property int symbolTextStyle: Typography.Caption2
    property color textColor: Colors.label
    /// The glass identity the pill carries within the chat's glass container.
    property string glassId
    property bool tappable: true

    implicitWidth: content.implicitWidth + 28
    implicitHeight: content.implicitHeight + 18
    Accessible.role: tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: text
    Accessible.onPressAction: if (root.tappable) root.clicked()

    GlassSurface {
        anchors.fill: parent
        interactive: root.tappable
        pressed: root.pressed
        cornerRadius: height / 2
    }

    MouseArea {
        id: tapArea
        anchors.fill: parent
        enabled: root.tappable
        onClicked: root.clicked()
    }

    Row {
        id: content
        x: 14
        y: 9
        spacing: 5
        Item {
            implicitWidth: symbol.implicitWidth
            implicitHeight: symbol.implicitHeight
            anchors.verticalCenter: parent.verticalCenter
            Symbol {
                id: symbol
                objectName: "pillSymbol"
                name: root.symbolName
                size: Typography.font(root.symbolTextStyle).pixelSize
                color: root.gradientSymbol ? gradient.fallbackColor : root.symbolColor
            }
            CoachGradient {
                id: gradient
                anchors.fill: symbol
                visible: root.gradientSymbol
                source: root.gradientSymbol ? symbol : null
            }
        }
        StyledText {
            id: label
            objectName: "pillText"
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            textStyle: Typography.Subheadline
            color: root.textColor
            Behavior on text {
                SequentialAnimation {
                    NumberAnimation { target: label; property: "opacity"; to: 0; duration: 100 }
                    PropertyAction {}
                    NumberAnimation { target: label; property: "opacity"; to: 1; duration: 150 }
                }
            }
        }
    }
}
