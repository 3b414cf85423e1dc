// A workout's splits as a compact table: the title over the distance column and the bars, right-aligned column
// headings, then one row per split with its distance, a bar comparing it with the other splits, its pace or
// speed, the elapsed time and, when the table has one, the heart rate in its zone's colour. Every text arrives
// formatted; the table only lays them out.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vexlo.UI
import Vexlo.Activity

Column {
    id: root

    required property string title
    /// The workout kind's colour: the title's symbol and the bars.
    required property color color
    required property string paceHeader
    required property bool showHR
    required property SplitRowsModel rows
    property real kmWidth: 52
    property real paceWidth: 66
    property real timeWidth: 56
    property real hrWidth: 44

    spacing: 6

    RowLayout {
        objectName: "splitsHeader"
        width: root.width
        height: implicitHeight + 2
        spacing: 0

        Row {
            objectName: "splitsTitle"
            Layout.alignment: Qt.AlignTop
            spacing: 4
            Accessible.role: Accessible.Heading
            Accessible.name: root.title

            Symbol {
                objectName: "splitsTitleIcon"
                anchors.verticalCenter: parent.verticalCenter
                name: "stopwatch"
                size: 12 * Typography.scale
                color: root.color
            }
            StyledText {
                objectName: "splitsTitleText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                textFormat: Text.PlainText
                textStyle: Typography.Caption
                color: Colors.secondary
                Accessible.ignored: true
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        SplitsHeading {
            objectName: "splitsPaceHeader"
            Layout.preferredWidth: root.paceWidth
            text: root.paceHeader
        }
        SplitsHeading {
            objectName: "splitsTimeHeader"
            Layout.preferredWidth: root.timeWidth
            text: SplitsTexts.timeHeader
        }
        SplitsHeading {
            objectName: "splitsHeartRateHeader"
            visible: root.showHR
            Layout.preferredWidth: root.hrWidth
            text: SplitsTexts.heartRateHeader
        }
    }

    Repeater {
        model: root.rows

        RowLayout {
            id: splitRow

            required property string distanceLabel
            required property bool isPartial
            required property real barFraction
            required property string valueText
            required property string elapsedText
            required property string heartRateText
            required property bool hasHeartRateColor
            required property color heartRateColor
            required property string accessibleName

            objectName: "splitRow"
            width: root.width
            spacing: 0
            Accessible.role: Accessible.Row
            Accessible.name: accessibleName

            StyledText {
                objectName: "splitDistance"
                Layout.preferredWidth: root.kmWidth
                text: splitRow.distanceLabel
                textFormat: Text.PlainText
                textStyle: Typography.Caption2
                weight: splitRow.isPartial ? Font.Normal : Font.DemiBold
                color: splitRow.isPartial ? Colors.secondary : Colors.primary
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            ZoneBar {
                objectName: "splitBar"
                Layout.fillWidth: true
                Layout.preferredHeight: 14
                Layout.rightMargin: 8
                color: root.color
                fraction: splitRow.barFraction
            }
            StyledText {
                objectName: "splitValue"
                Layout.preferredWidth: root.paceWidth
                text: splitRow.valueText
                textFormat: Text.PlainText
                textStyle: Typography.Caption2
                weight: Font.DemiBold
                monospacedDigits: true
                color: Colors.primary
                horizontalAlignment: Text.AlignRight
                Accessible.ignored: true
            }
            StyledText {
                objectName: "splitElapsed"
                Layout.preferredWidth: root.timeWidth
                text: splitRow.elapsedText
                textFormat: Text.PlainText
                textStyle: Typography.Caption2
                monospacedDigits: true
                color: Colors.secondary
                horizontalAlignment: Text.AlignRight
                Accessible.ignored: true
            }
            StyledText {
                objectName: "splitHeartRate"
                visible: root.showHR
                Layout.preferredWidth: root.hrWidth
                text: splitRow.heartRateText
                textFormat: Text.PlainText
                textStyle: Typography.Caption2
                weight: Font.DemiBold
                monospacedDigits: true
                color: splitRow.hasHeartRateColor ? splitRow.heartRateColor : Colors.secondary
                horizontalAlignment: Text.AlignRight
                Accessible.ignored: true
            }
        }
    }
}
