// Two shares side by side with a knob over the gap, the counts and percentages laid over them.
import QtQuick
import Vexlo.UI

Item {
    id: bar

    required property real ratio
    required property color leftColor
    required property color rightColor
    property string leftText
    property string rightText
    property string leftPercent
    property string rightPercent

    implicitHeight: 40
    readonly property real usable: width - 4

    Rectangle {
        id: left
        y: 2
        height: 36
        width: bar.usable * bar.ratio
        radius: 8
        color: Colors.withOpacity(bar.leftColor, 0.5)
        Behavior on width { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
    }
    Rectangle {
        x: left.width + 4
        y: 2
        height: 36
        width: bar.usable - left.width
        radius: 8
        color: Colors.withOpacity(bar.rightColor, 0.5)
    }
    Rectangle {
        x: left.width - 1
        width: 6
        height: 40
        radius: 3
        color: Colors.cardBackground
        border.width: 1
        border.color: Colors.secondaryLabel
    }
    Row {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        StyledText { text: bar.leftText; color: Colors.secondaryLabel }
        StyledText { text: bar.leftPercent; textStyle: Typography.Caption; color: Colors.tertiaryLabel }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        StyledText { text: bar.rightPercent; textStyle: Typography.Caption; color: Colors.tertiaryLabel }
        StyledText { text: bar.rightText; color: Colors.secondaryLabel }
    }
}
