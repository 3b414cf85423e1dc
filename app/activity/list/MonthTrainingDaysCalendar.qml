// A month of training days in weeks of seven: a day with workouts shows the symbol of the kind that took most
// of its time, with a dot for each further workout (or "+5" and up); a day without shows a faint dot. No
// weekday header or day numbers; hidden from screen readers, as the totals line says it in words.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Grid {
    id: root

    /// The settings whose changes redraw it; none in a view that needs no redraw.
    property QtObject settings: null

    property date monthDate
    property WorkoutListModel workouts: null

    readonly property MonthTrainingDaysModel model: days

    columns: 7
    rowSpacing: 4
    columnSpacing: 4
    Accessible.ignored: true

    MonthTrainingDaysModel {
        id: days
        dark: Appearance.isDark
        settings: root.settings
        monthDate: root.monthDate
        workouts: root.workouts
    }

    // A hidden calendar (the stacked layout's) makes no cells.
    Repeater {
        model: root.visible ? days : null

        Item {
            id: cell
            required property bool inMonth
            required property int day
            required property bool hasWorkouts
            required property string symbolName
            required property color markColor
            required property var extraColors
            required property string extraText
            objectName: inMonth ? "trainingDay" + day : "trainingPadding"
            width: 32
            height: 44

            Rectangle {
                objectName: "trainingDayDot"
                visible: cell.inMonth && !cell.hasWorkouts
                anchors.horizontalCenter: parent.horizontalCenter
                y: 16 - height / 2
                width: 32 * 0.4
                height: width
                radius: width / 2
                color: Colors.withOpacity(Colors.secondaryLabel, 0.25)
            }
            Symbol {
                objectName: "trainingDayMark"
                visible: cell.hasWorkouts
                anchors.horizontalCenter: parent.horizontalCenter
                y: 16 - height / 2
                width: 32 * 0.8
                height: width
                name: cell.symbolName
                color: cell.markColor
            }
            Row {
                objectName: "trainingDayDots"
                visible: cell.extraColors.length > 0
                anchors.horizontalCenter: parent.horizontalCenter
                y: 32 + (12 - height) / 2
                spacing: 2

                Repeater {
                    model: cell.extraColors

                    Rectangle {
                        required property color modelData
                        width: 4
                        height: 4
                        radius: 2
                        color: modelData
                    }
                }
            }
            StyledText {
                objectName: "trainingDayMore"
                visible: text.length > 0
                anchors.horizontalCenter: parent.horizontalCenter
                y: 32 + (12 - height) / 2
                text: cell.extraText
                fixedSize: 10
                weight: Font.DemiBold
                color: Colors.secondaryLabel
            }
        }
    }
}
