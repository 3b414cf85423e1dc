// One answer on a card: its emoji, title and second line, outlined in orange while picked. With `marks` it
// shows a check circle, as a list where several answers can be ticked.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: row

    property string emoji
    property string title
    property string detail
    property bool picked: false
    property bool marks: false
    property bool tappable: true
    property real emojiWidth: 32
    property bool detailFirst: false

    signal tapped

    implicitHeight: layout.implicitHeight + 32
    Accessible.role: tappable ? (marks ? Accessible.CheckBox : Accessible.RadioButton) : Accessible.StaticText
    Accessible.name: detailFirst ? detail + ", " + title : title
    Accessible.checkable: tappable
    Accessible.checked: picked
    Accessible.onPressAction: if (tappable) row.tapped()
    // Tab reaches each answer; Space or Return picks the one in focus.
    activeFocusOnTab: tappable
    Keys.onSpacePressed: if (tappable) row.tapped()
    Keys.onReturnPressed: if (tappable) row.tapped()
    Keys.onEnterPressed: if (tappable) row.tapped()

    AdaptiveGlassSurface {
        anchors.fill: parent
        cornerRadius: 16
        Item {}
    }
    Rectangle {
        objectName: "choiceOutline"
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.width: 2
        border.color: row.picked ? Colors.systemOrange : "transparent"
        Behavior on border.color {
            ColorAnimation { duration: 200; easing.type: Easing.InOutQuad }
        }
    }

    Row {
        id: layout
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 32
        spacing: 12

        StyledText {
            width: row.emojiWidth
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            textStyle: Typography.Title2
            text: row.emoji
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: layout.width - row.emojiWidth - layout.spacing - (mark.visible ? mark.width + layout.spacing : 0)
            spacing: 2

            StyledText {
                width: parent.width
                visible: row.detailFirst && text.length > 0
                wrapMode: Text.WordWrap
                textStyle: Typography.Caption
                design: Typography.Rounded
                color: Colors.secondaryLabel
                text: row.detail
            }
            StyledText {
                width: parent.width
                wrapMode: Text.WordWrap
                textStyle: Typography.Body
                weight: Font.DemiBold
                design: Typography.Rounded
                text: row.title
            }
            StyledText {
                width: parent.width
                visible: !row.detailFirst && text.length > 0
                wrapMode: Text.WordWrap
                textStyle: Typography.Caption
                design: Typography.Rounded
                color: Colors.secondaryLabel
                text: row.detail
            }
        }
        Symbol {
            id: mark
            anchors.verticalCenter: parent.verticalCenter
            visible: row.marks
            name: row.picked ? "checkmark.circle.fill" : "circle"
            size: 20
            color: row.picked ? Colors.systemOrange : Colors.withOpacity(Colors.secondaryLabel, 0.4)
        }
    }

    TapHandler {
        enabled: row.tappable
        onTapped: row.tapped()
    }
    FocusRing {}
}
