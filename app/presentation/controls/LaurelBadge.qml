// A streak milestone: the tier's day count between a left and a right laurel branch, all of it filled with the
// tier's gradient when earned and with a faint grey when not. The item's height is the laurels' height; the
// number is 0.4 of it.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    /// The tier's raw value, 0 (bronze) to 6 (diamond).
    property int tier: 0
    property bool earned: false
    /// Three colours top to bottom, or one plain colour.
    readonly property var fillColors: BadgeTiers.fill(tier, earned, Appearance.isDark)
    readonly property bool shadersWork: GraphicsInfo.api !== GraphicsInfo.Software

    implicitHeight: 44
    implicitWidth: row.implicitWidth

    Accessible.role: Accessible.StaticText
    Accessible.name: days.text

    // Drawn in one colour; only its shape (alpha) reaches the screen, through the mask below.
    Row {
        id: row
        objectName: "laurelBadgeRow"
        height: root.height
        spacing: 2

        Image {
            objectName: "laurelLeft"
            source: "images/laurel-left.svg"
            height: row.height
            width: implicitHeight > 0 ? height * implicitWidth / implicitHeight : 0
            sourceSize.height: Math.max(1, Math.ceil(height * Screen.devicePixelRatio))
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
        StyledText {
            id: days
            objectName: "laurelBadgeDays"
            anchors.verticalCenter: parent.verticalCenter
            text: BadgeTiers.daysText(root.tier)
            fixedSize: Math.max(1, root.height * 0.4)
            weight: Font.Bold
            design: Typography.Serif
            color: "black"
        }
        Image {
            objectName: "laurelRight"
            source: "images/laurel-right.svg"
            height: row.height
            width: implicitHeight > 0 ? height * implicitWidth / implicitHeight : 0
            sourceSize.height: Math.max(1, Math.ceil(height * Screen.devicePixelRatio))
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
    }

    ShaderEffect {
        objectName: "laurelBadgeFill"
        width: row.width
        height: row.height
        visible: root.shadersWork
        readonly property Item source: ShaderEffectSource {
            sourceItem: row
            hideSource: true
        }
        property color topColor: root.fillColors[0]
        property color middleColor: root.fillColors[Math.min(1, root.fillColors.length - 1)]
        property color bottomColor: root.fillColors[root.fillColors.length - 1]
        fragmentShader: "qrc:/qt/qml/Vexlo/Presentation/shaders/tiermask.frag.qsb"
    }
    ShaderEffectSource {
        // Without shaders nothing can mask: the shapes show in the fill's middle colour.
        width: row.width
        height: row.height
        visible: !root.shadersWork
        sourceItem: row
        hideSource: visible
    }
}
