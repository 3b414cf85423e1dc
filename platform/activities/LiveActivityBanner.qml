// The running live activity at the top of the app: a glass capsule with the activity's symbol, its name and
// its lines. Lay it over the whole window; it takes no room and no touches outside the capsule.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activities

Item {
    id: root

    required property ActivityCenter center
    /// The room the window keeps at the top (a status bar, a notch).
    property real topInset: 8
    property color tint: Colors.systemGreen
    readonly property bool shown: root.center.bannerVisible
    /// How much of the window's top the banner takes while shown, its margin below included.
    readonly property real occupiedHeight: topInset + capsule.height + 8

    Item {
        id: capsule
        objectName: "liveActivityCapsule"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(root.width - 24, 420)
        height: 60
        y: root.shown ? root.topInset : -height - 12
        opacity: root.shown ? 1 : 0
        visible: opacity > 0
        Behavior on y { NumberAnimation { duration: 320; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 200 } }

        Accessible.role: Accessible.StaticText
        Accessible.name: root.center.bannerAccessibleText

        GlassSurface {
            anchors.fill: parent
            cornerRadius: height / 2
        }

        Row {
            id: content
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            Rectangle {
                width: 44
                height: 44
                radius: 22
                color: Colors.withOpacity(root.tint, Appearance.isDark ? 0.28 : 0.16)

                Symbol {
                    objectName: "liveActivitySymbol"
                    anchors.centerIn: parent
                    name: root.center.bannerSymbol
                    size: 20
                    weight: Font.DemiBold
                    color: root.tint
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1
                width: capsule.width - 8 - 44 - 12 - 20

                StyledText {
                    objectName: "liveActivityTitle"
                    width: parent.width
                    text: root.center.bannerTitle
                    textStyle: Typography.Subheadline
                    weight: Font.DemiBold
                    elide: Text.ElideRight
                }

                StyledText {
                    objectName: "liveActivityLines"
                    width: parent.width
                    visible: text.length > 0
                    text: root.center.bannerDetail
                    textStyle: Typography.Footnote
                    weight: Font.Medium
                    monospacedDigits: true
                    color: Colors.secondaryLabel
                    elide: Text.ElideRight
                }
            }
        }
    }
}
