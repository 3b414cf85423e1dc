// One statistic of a workout as a small tile: the symbol and the title on the first line, the value in large
// bold digits with its unit on the second, both pushed to the leading edge. No inset, background or shape of
// its own: the container supplies them. A new value rolls its digits upwards.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    /// All texts are shown as given: the caller localizes and formats them.
    property string title
    property string value
    property string unit
    /// A symbol name.
    property string icon
    property color color: Colors.systemBlue

    /// The value on show before the newest one, while it rolls away.
    property string lastValue: value
    readonly property bool rolling: roll.running

    implicitWidth: Math.max(titleRow.implicitWidth, valueRow.implicitWidth)
    implicitHeight: column.implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: StatCardPresenter.accessibleName(title, value, unit)

    /// False while the card is being made: its first value just shows.
    property bool built: false
    Component.onCompleted: built = true

    // The roll is tied to the value alone: a new title, unit or symbol just shows.
    onValueChanged: {
        if (built) {
            outgoing.text = lastValue
            roll.restart()
        }
        lastValue = value
    }

    Column {
        id: column
        width: root.width
        spacing: 8

        Row {
            id: titleRow
            width: parent.width
            spacing: 2

            Symbol {
                objectName: "statCardIcon"
                anchors.verticalCenter: parent.verticalCenter
                name: root.icon
                size: 12 * Typography.scale
                color: root.color
            }
            StyledText {
                objectName: "statCardTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, titleRow.width - x)
                text: root.title
                textFormat: Text.PlainText
                textStyle: Typography.Caption
                color: Colors.secondary
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }

        Item {
            id: valueRow
            width: parent.width
            implicitWidth: valueText.implicitWidth + (root.unit === "" ? 0 : 2 + unitText.implicitWidth)
            implicitHeight: valueText.implicitHeight

            StyledText {
                id: valueText
                objectName: "statCardValue"
                text: root.value
                textFormat: Text.PlainText
                textStyle: Typography.Title2
                weight: Font.Bold
                monospacedDigits: true
                transform: Translate { id: incomingShift }
                Accessible.ignored: true
            }
            StyledText {
                id: outgoing
                objectName: "statCardOutgoingValue"
                visible: root.rolling
                textFormat: Text.PlainText
                textStyle: Typography.Title2
                weight: Font.Bold
                monospacedDigits: true
                transform: Translate { id: outgoingShift }
                Accessible.ignored: true
            }
            StyledText {
                id: unitText
                objectName: "statCardUnit"
                x: valueText.implicitWidth + 2
                anchors.baseline: valueText.baseline
                text: root.unit
                textFormat: Text.PlainText
                textStyle: Typography.Subheadline
                color: Colors.secondary
                Accessible.ignored: true
            }
        }
    }

    ParallelAnimation {
        id: roll
        readonly property real distance: valueText.height * 0.6
        NumberAnimation { target: incomingShift; property: "y"; from: roll.distance; to: 0; duration: 350; easing.type: Easing.OutCubic }
        NumberAnimation { target: valueText; property: "opacity"; from: 0; to: 1; duration: 350; easing.type: Easing.OutCubic }
        NumberAnimation { target: outgoingShift; property: "y"; from: 0; to: -roll.distance; duration: 350; easing.type: Easing.OutCubic }
        NumberAnimation { target: outgoing; property: "opacity"; from: 1; to: 0; duration: 350; easing.type: Easing.OutCubic }
    }
}
