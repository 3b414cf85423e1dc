// The header of the step chart widgets: the date, then the distance with its unit, a star and the steps.
import QtQuick
import QtQuick.Layouts
import Vexlo.UI

RowLayout {
    id: root

    required property var entry

    spacing: 4

    StyledText {
        objectName: "headerDate"
        Layout.alignment: Qt.AlignBaseline
        text: root.entry.dateText
        textStyle: Typography.Body
        weight: Font.DemiBold
        design: Typography.Rounded
        elide: Text.ElideRight
        Layout.fillWidth: true
    }
    StyledText {
        objectName: "headerDistance"
        Layout.alignment: Qt.AlignBaseline
        text: root.entry.distanceText
        textStyle: Typography.Caption
        weight: Font.DemiBold
        design: Typography.Rounded
        monospacedDigits: true
        color: Colors.secondaryLabel
    }
    StyledText {
        objectName: "headerUnit"
        Layout.alignment: Qt.AlignBaseline
        text: root.entry.unitText
        textStyle: Typography.Caption
        weight: Font.DemiBold
        design: Typography.Rounded
        color: Colors.secondaryLabel
    }
    StyledText {
        Layout.alignment: Qt.AlignBaseline
        text: "＊"
        textStyle: Typography.Caption
        color: Colors.secondaryLabel
    }
    StyledText {
        objectName: "headerSteps"
        Layout.alignment: Qt.AlignBaseline
        text: root.entry.stepsText
        textStyle: Typography.Title3
        design: Typography.Serif
        monospacedDigits: true
    }
    StyledText {
        objectName: "headerStepsUnit"
        Layout.alignment: Qt.AlignBaseline
        text: root.entry.stepsUnit
        textStyle: Typography.Caption
        weight: Font.DemiBold
        design: Typography.Rounded
    }
}
