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

    spacing: 2

    // Painted once into a texture in the tier's gradient: the standard texture material, on every renderer.
    component Laurel: GradientFilledImage {
        required property real laurelHeight
        height: laurelHeight
        width: implicitHeight > 0 ? height * implicitWidth / implicitHeight : 0
    }

    Laurel {
        objectName: "laurelLeft"
        source: "qrc:/qt/qml/Vexlo/Presentation/images/laurel-left.svg"
        laurelHeight: root.laurelHeight
        colors: root.fillColors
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
        colors: root.fillColors
    }
}
