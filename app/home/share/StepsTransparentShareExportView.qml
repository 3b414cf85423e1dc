// The step summary as a sticker on a clear background: the period, the hero step count, the figures in columns
// and the watermark, in dark or light ink. It takes its own size.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Item {
    id: root

    required property string periodLabel
    required property int stepCount
    required property string distanceValue
    required property string distanceUnit
    required property string caloriesValue
    /// Absent (undefined) when there is no flights figure.
    property var flightsValue
    /// ShareOptions.Light or ShareOptions.Dark.
    required property int appearance

    readonly property bool hasFlights: flightsValue !== undefined && flightsValue !== null
    readonly property color primaryColor: StepShareExport.primaryInk(appearance)
    readonly property color secondaryColor: StepShareExport.secondaryInk(appearance)
    /// The widest the hero figure gets before it shrinks, down to half its size.
    readonly property real heroMaximumWidth: 360

    implicitWidth: column.implicitWidth + 80
    implicitHeight: column.implicitHeight + 80

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 24

        Text {
            objectName: "periodLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.periodLabel
            color: root.secondaryColor
            font: StepShareExport.trackedCapitals(12, Font.Medium, 1.5)
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4

            Text {
                id: hero
                objectName: "heroStepCount"
                readonly property real naturalWidth: heroMetrics.advanceWidth
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(naturalWidth + 2, root.heroMaximumWidth)
                horizontalAlignment: Text.AlignHCenter
                text: StepShareExport.stepCountText(root.stepCount)
                color: root.primaryColor
                font: StepShareExport.imageFont(84, Font.Normal, Typography.Serif)
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 42
                // A clear outline keeps the glyphs to greyscale antialiasing; the scene graph's subpixel text would
                // fringe every glyph in colour once the image lies over a photo.
                style: Text.Outline
                styleColor: "transparent"
                TextMetrics {
                    id: heroMetrics
                    font: hero.font
                    text: hero.text
                }
            }
            Text {
                objectName: "heroUnit"
                anchors.horizontalCenter: parent.horizontalCenter
                text: StepShareExport.stepsUnit(root.stepCount)
                // The secondary ink as opacity: the outline style below draws its colour without the colour's alpha.
                color: root.primaryColor
                opacity: root.secondaryColor.a
                style: Text.Outline
                styleColor: "transparent"
                font: StepShareExport.imageFont(16, Font.Normal, Typography.Default)
            }
        }

        Row {
            objectName: "statColumns"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 28

            StepsShareStatColumn {
                value: root.distanceValue
                unit: root.distanceUnit
                primary: root.primaryColor
                secondary: root.secondaryColor
            }
            StepsShareStatColumn {
                value: root.caloriesValue
                //: Calories unit label in share image
                unit: qsTr("cal")
                primary: root.primaryColor
                secondary: root.secondaryColor
            }
            StepsShareStatColumn {
                objectName: "flightsColumn"
                visible: root.hasFlights
                value: root.hasFlights ? root.flightsValue : ""
                //: Flights climbed unit label in share image
                unit: qsTr("flt")
                primary: root.primaryColor
                secondary: root.secondaryColor
            }
        }

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: watermark.implicitWidth
            implicitHeight: watermark.implicitHeight + 8

            Row {
                id: watermark
                objectName: "watermark"
                y: 8
                spacing: 6

                ShareAppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "watermarkDomain"
                    anchors.verticalCenter: parent.verticalCenter
                    text: StepShareExport.webDomain
                    color: root.secondaryColor
                    font: StepShareExport.imageFont(18, Font.Bold, Typography.Rounded)
                }
            }
        }
    }
}
