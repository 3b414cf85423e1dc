// The yearly goal sheet: the goal, a ruler from 500,000 to 10,000,000 steps and what it comes to a day; every move
// is stored at once.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Preferences

SettingsSheetFrame {
    id: sheet

    required property PreferencesServices services
    /// The year whose goal is set; 0 for the current year.
    property int year: 0

    objectName: "yearlyGoalSettingView"
    //: Yearly goal screen title
    title: qsTr("Yearly Goal")
    spacing: 24

    readonly property YearlyGoalController controller: YearlyGoalController {
        services: sheet.services
    }
    Component.onCompleted: {
        if (sheet.year > 0)
            controller.year = sheet.year
        controller.appear()
    }

    Item {
        width: parent.width
        height: goalColumn.height + 48
        RoundedGlassCard {
            anchors.fill: parent
            cornerRadius: 20
            Item {}
        }
        Column {
            id: goalColumn
            y: 24
            width: parent.width
            spacing: 8
            StyledText {
                anchors.horizontalCenter: parent.horizontalCenter
                //: Label above the yearly step goal number
                text: qsTr("Your Yearly Goal")
                textStyle: Typography.Subheadline
                design: Typography.Rounded
                color: Colors.secondaryLabel
            }
            StyledText {
                objectName: "yearlyGoalNumber"
                anchors.horizontalCenter: parent.horizontalCenter
                text: sheet.controller.goalText
                fixedSize: 40
                weight: Font.Bold
                design: Typography.Rounded
                monospacedDigits: true
            }
            StyledText {
                objectName: "yearlyGoalYear"
                anchors.horizontalCenter: parent.horizontalCenter
                text: sheet.controller.yearText
                textStyle: Typography.Subheadline
                design: Typography.Rounded
                color: Colors.secondaryLabel
            }
        }
    }

    Item {
        width: parent.width
        height: pickerColumn.height + 32
        RoundedGlassCard {
            anchors.fill: parent
            cornerRadius: 20
            Item {}
        }
        Column {
            id: pickerColumn
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 16
            StyledText {
                anchors.horizontalCenter: parent.horizontalCenter
                //: Header for goal picker section
                text: qsTr("Adjust Your Goal")
                textStyle: Typography.Headline
                weight: Font.DemiBold
                design: Typography.Rounded
            }
            RulerPickerView {
                objectName: "yearlyGoalRuler"
                width: parent.width
                lower: sheet.controller.lower
                upper: sheet.controller.upper
                step: sheet.controller.step
                majorEvery: sheet.controller.majorEvery
                accent: sheet.controller.accent
                tickUnit: 14
                value: sheet.controller.selectedGoal
                onMoved: sheet.controller.selectedGoal = value
            }
            StyledText {
                objectName: "yearlyDailyHint"
                anchors.horizontalCenter: parent.horizontalCenter
                text: sheet.controller.dailyText
                textStyle: Typography.Subheadline
                design: Typography.Rounded
                color: Colors.secondaryLabel
            }
        }
    }

    Column {
        x: 8
        width: parent.width - 16
        spacing: 4
        Row {
            spacing: 4
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "eye"
                size: 12
            }
            StyledText {
                //: Header reminding user about ways to surface yearly goal progress outside this screen
                text: qsTr("See it at a glance")
                textStyle: Typography.Body
                weight: Font.Medium
                design: Typography.Rounded
            }
        }
        StyledText {
            width: parent.width
            wrapMode: Text.Wrap
            //: Hint explaining how to surface yearly goal progress via the home insight and home screen widget
            text: qsTr("Tap the message under your step count on the home screen to switch the insight to Yearly Goal, or add the Yearly Goal widget to your home screen.")
            textStyle: Typography.Caption
            design: Typography.Rounded
            color: Colors.secondaryLabel
        }
    }
    // The two yearly goal widgets as they will look: the small one beside an empty square, the medium one under
    // them. They follow the ruler.
    Row {
        width: parent.width
        spacing: 16
        WidgetPreviewCard {
            objectName: "yearlyGoalSmallPreview"
            width: (parent.width - parent.spacing) / 2
            height: width
            preview: sheet.controller.smallPreview
        }
        Item {
            width: (parent.width - parent.spacing) / 2
            height: width
        }
    }
    WidgetPreviewCard {
        objectName: "yearlyGoalMediumPreview"
        width: parent.width
        height: width / 2.1
        preview: sheet.controller.mediumPreview
    }
    Item {
        width: parent.width
        height: 50
    }
}
