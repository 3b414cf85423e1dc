// The streak hero: the count between two laurels in the earned tier's colours, its subtitle, and the streak's
// average and total steps.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Item {
    id: root

    required property StreakModel model

    /// The laurels' fill: the earned tier's three colours top to bottom, or one grey below the first tier.
    readonly property var laurelColors: BadgeTiers.fill(model.laurelTier, model.laurelTier >= 0, Appearance.isDark)

    implicitHeight: column.implicitHeight + 40

    Column {
        id: column
        y: 20
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4

            StreakLaurel {
                objectName: "heroLaurelLeading"
                height: 80
                colors: root.laurelColors
            }
            StyledText {
                objectName: "streakCount"
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.countText
                fixedSize: 80
                design: Typography.Serif
            }
            StreakLaurel {
                objectName: "heroLaurelTrailing"
                height: 80
                trailing: true
                colors: root.laurelColors
            }
        }
        StyledText {
            objectName: "streakSubtitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.model.subtitle
            fixedSize: 15
            color: Colors.secondaryLabel
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 14
            spacing: 24

            Column {
                spacing: 1
                StyledText {
                    objectName: "streakAverage"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.model.averageText
                    fixedSize: 18
                    weight: Font.Bold
                    monospacedDigits: true
                }
                StyledText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.model.averageLabel
                    fixedSize: 11
                    weight: Font.Medium
                    color: Colors.tertiaryLabel
                }
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 1
                height: 30
                color: Colors.secondaryLabel
            }
            Column {
                spacing: 1
                StyledText {
                    objectName: "streakTotal"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.model.totalText
                    fixedSize: 18
                    weight: Font.Bold
                    monospacedDigits: true
                }
                StyledText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.model.totalLabel
                    fixedSize: 11
                    weight: Font.Medium
                    color: Colors.tertiaryLabel
                }
            }
        }
    }
}
