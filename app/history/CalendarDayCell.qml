// One square of a month calendar: the day's number, its steps in the goal colour and its workout symbols; future
// days hatched, selected days tinted, blank positions clear. It draws the values it is given and takes no input.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.History

Item {
    id: root

    /// From the month grid's model, or from a CalendarDayCellPresenter.
    property calendarDayCellValues values

    // The square keeps a width-to-height ratio of 0.75 inside what it is offered, centred.
    readonly property real boxWidth: Math.min(width, height * 0.75)

    implicitWidth: 46
    implicitHeight: implicitWidth / 0.75

    // Only past and present days take a tap.
    Accessible.role: values.isFuture ? Accessible.StaticText : Accessible.Button
    Accessible.name: values.accessibilityLabel
    Accessible.ignored: values.isBlank

    Item {
        id: box
        anchors.centerIn: parent
        width: root.boxWidth
        height: root.boxWidth / 0.75

        Rectangle {
            objectName: "cellBackground"
            anchors.fill: parent
            radius: 10
            color: root.values.isBlank ? "transparent" : Colors.systemBackground
        }

        Rectangle {
            objectName: "cellSelectionTint"
            anchors.fill: parent
            radius: 10
            visible: root.values.isSelected
            color: Colors.withOpacity(Colors.primary, 0.08)
        }

        Loader {
            objectName: "cellFutureHatch"
            anchors.fill: parent
            active: root.values.isFuture
            visible: active
            sourceComponent: DiagonalHatchPattern { radius: 10 }
        }

        Item {
            anchors.fill: parent
            anchors.margins: 6
            visible: !root.values.isBlank

            StyledText {
                objectName: "cellDayNumber"
                anchors.left: parent.left
                anchors.top: parent.top
                text: root.values.dayNumberText
                textStyle: Typography.Caption
                weight: Font.Medium
                color: Colors.secondary
            }

            StyledText {
                objectName: "cellStepCount"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: 1
                visible: root.values.showsFigures
                horizontalAlignment: Text.AlignHCenter
                text: root.values.stepCountText
                textStyle: Typography.Title3
                weight: Font.Bold
                design: Typography.Rounded
                color: root.values.usesSecondaryColor ? Colors.secondary : root.values.stepCountColor
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.max(1, Math.floor(font.pixelSize * 0.6))
                maximumLineCount: 1
                elide: Text.ElideNone
            }

            Row {
                objectName: "cellWorkoutRow"
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                height: 12
                spacing: 2
                visible: root.values.showsFigures

                Repeater {
                    model: root.values.showsFigures ? root.values.workoutSymbols : []

                    Symbol {
                        required property string modelData
                        objectName: "cellWorkoutSymbol"
                        name: modelData
                        size: 9
                        width: 11
                        height: 11
                        color: Colors.secondary
                    }
                }

                StyledText {
                    objectName: "cellExtraWorkouts"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: text.length > 0
                    text: root.values.extraWorkoutText
                    fixedSize: 9
                    weight: Font.DemiBold
                    color: Colors.secondary
                }
            }
        }
    }
}
