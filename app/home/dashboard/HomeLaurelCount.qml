// A streak's day count between a left and a right laurel branch; the branches are filled with the gradient of
// the tier the streak reached, or with a faint grey below the first tier.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Row {
    id: root

    property int count: 0
    property real laurelHeight: 24
    property int textStyle: Typography.Headline
    /// Three colours top to bottom, or one plain colour.
    readonly property var fillColors: BadgeTiers.laurelStyle(count, Appearance.isDark)
    readonly property bool shadersWork: GraphicsInfo.api !== GraphicsInfo.Software

    spacing: 2

    component Laurel: Item {
        id: laurel
        required property url source
        required property real laurelHeight
        required property var fillColors
        required property bool shadersWork
        height: laurelHeight
        width: image.implicitHeight > 0 ? height * image.implicitWidth / image.implicitHeight : 0

        Image {
            id: image
            anchors.fill: parent
            source: laurel.source
            sourceSize.height: Math.max(1, Math.ceil(laurel.height * Screen.devicePixelRatio))
            fillMode: Image.PreserveAspectFit
            smooth: true
            // Only its shape reaches the screen, through the fill below; without shaders it shows as drawn.
            visible: !laurel.shadersWork
        }
        ShaderEffect {
            objectName: "laurelFill"
            anchors.fill: parent
            visible: laurel.shadersWork
            readonly property Item source: image
            property color topColor: laurel.fillColors[0]
            property color middleColor: laurel.fillColors[Math.min(1, laurel.fillColors.length - 1)]
            property color bottomColor: laurel.fillColors[laurel.fillColors.length - 1]
            fragmentShader: "qrc:/qt/qml/Vexlo/Presentation/shaders/tiermask.frag.qsb"
        }
    }

    Laurel {
        objectName: "laurelLeft"
        source: "qrc:/qt/qml/Vexlo/Presentation/images/laurel-left.svg"
        laurelHeight: root.laurelHeight
        fillColors: root.fillColors
        shadersWork: root.shadersWork
    }
    StyledText {
        id: countText
        objectName: "laurelCount"
        anchors.verticalCenter: parent.verticalCenter
        text: HomeTilePresenter.streakCountText(root.count)
        textStyle: root.textStyle
        design: Typography.Serif
        monospacedDigits: true
        Behavior on text {
            SequentialAnimation {
                NumberAnimation { target: countText; property: "opacity"; to: 0; duration: 90 }
                PropertyAction {}
                NumberAnimation { target: countText; property: "opacity"; to: 1; duration: 160 }
            }
        }
    }
    Laurel {
        objectName: "laurelRight"
        source: "qrc:/qt/qml/Vexlo/Presentation/images/laurel-right.svg"
        laurelHeight: root.laurelHeight
        fillColors: root.fillColors
        shadersWork: root.shadersWork
    }
}
