// The cover of a health data re-sync: a row for the steps and one for the workouts, each filling a line of emoji
// on a timer, as an estimate, up to nine of ten until its part is done; then all ten, a green checkmark and "Done".
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Preferences

Rectangle {
    id: view

    required property bool isStepsDone
    required property bool isWorkoutsDone
    readonly property var workoutEmojis: ["🏃", "🧗", "🤺", "🏄", "🚣", "🏊", "⛹️", "🏋️", "🚴", "🤸", "🧘"]
    readonly property int totalSlots: 10
    property int stepFilledCount: 0
    property int workoutFilledCount: 0

    objectName: "syncProgressView"
    color: Colors.screenBackgroundColor

    Timer {
        objectName: "stepTimer"
        interval: 1100
        repeat: true
        running: !view.isStepsDone
        onTriggered: if (view.stepFilledCount < view.totalSlots - 1)
            view.stepFilledCount += 1
    }
    Timer {
        objectName: "workoutTimer"
        interval: 400
        repeat: true
        running: !view.isWorkoutsDone
        onTriggered: if (view.workoutFilledCount < view.totalSlots - 1)
            view.workoutFilledCount += 1
    }

    component ProgressRow: Column {
        id: row
        required property bool done
        required property int filled
        required property string label
        required property string doneLabel
        /// The slots' emoji, repeated when there are fewer than slots.
        required property var emojis
        width: parent.width
        spacing: 8
        Item {
            width: parent.width
            height: 22
            Row {
                spacing: 6
                anchors.verticalCenter: parent.verticalCenter
                Symbol {
                    visible: row.done
                    anchors.verticalCenter: parent.verticalCenter
                    name: "checkmark"
                    size: 15
                    color: Colors.systemGreen
                }
                BusyIndicator {
                    visible: !row.done
                    running: visible
                    width: 18
                    height: 18
                    anchors.verticalCenter: parent.verticalCenter
                }
                StyledText {
                    objectName: "syncRowLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.done ? row.doneLabel : row.label
                    textStyle: Typography.Subheadline
                    weight: Font.Medium
                    design: Typography.Rounded
                }
            }
            StyledText {
                objectName: "syncRowAmount"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: SyncProgressTexts.amount(row.done, row.filled, view.totalSlots)
                textStyle: Typography.Subheadline
                design: Typography.Rounded
                color: Colors.secondaryLabel
            }
        }
        Row {
            width: parent.width
            spacing: (width - view.totalSlots * 26) / (view.totalSlots - 1)
            Repeater {
                model: view.totalSlots
                delegate: StyledText {
                    required property int index
                    readonly property bool lit: row.done || index < row.filled
                    width: 26
                    horizontalAlignment: Text.AlignHCenter
                    text: row.emojis[index % row.emojis.length]
                    textStyle: Typography.Title3
                    opacity: lit ? 1 : 0.15
                    Behavior on opacity { NumberAnimation { duration: 250 } }
                }
            }
        }
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width, 520)
        spacing: 32
        Column {
            width: parent.width
            spacing: 8
            StyledText {
                anchors.horizontalCenter: parent.horizontalCenter
                //: Title shown during health data sync
                text: qsTr("Syncing Health Data")
                textStyle: Typography.Title2
                weight: Font.Bold
                design: Typography.Rounded
            }
            StyledText {
                anchors.horizontalCenter: parent.horizontalCenter
                //: Subtitle shown during health data sync
                text: qsTr("This may take a moment")
                textStyle: Typography.Subheadline
                design: Typography.Rounded
                color: Colors.secondaryLabel
            }
        }
        Column {
            x: 40
            width: parent.width - 80
            spacing: 24
            ProgressRow {
                objectName: "stepSyncRow"
                done: view.isStepsDone
                filled: view.stepFilledCount
                //: Sync progress label for step records
                label: qsTr("Syncing steps")
                //: Sync complete label for step records
                doneLabel: qsTr("Steps synced")
                emojis: ["👟"]
            }
            ProgressRow {
                objectName: "workoutSyncRow"
                done: view.isWorkoutsDone
                filled: view.workoutFilledCount
                //: Sync progress label for workouts
                label: qsTr("Syncing workouts")
                //: Sync complete label for workouts
                doneLabel: qsTr("Workouts synced")
                emojis: view.workoutEmojis
            }
        }
    }
}
