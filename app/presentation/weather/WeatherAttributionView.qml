// The credit line of the weather data: the service's mark, "Weather" and a link to its legal attribution page,
// at a fixed 10 points whatever the text size.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Row {
    id: root

    readonly property color foreground: Colors.secondaryLabel

    spacing: 4

    Symbol {
        objectName: "weatherAttributionMark"
        anchors.verticalCenter: parent.verticalCenter
        name: "cloud.fill"
        size: 10
        color: root.foreground
    }
    StyledText {
        objectName: "weatherAttributionName"
        anchors.verticalCenter: parent.verticalCenter
        //: Weather attribution label
        text: qsTr("Weather")
        fixedSize: 10
        color: root.foreground
    }
    StyledText {
        id: legal
        objectName: "weatherAttributionLegal"
        anchors.verticalCenter: parent.verticalCenter
        //: Weather attribution legal link
        text: qsTr("Legal")
        fixedSize: 10
        color: root.foreground
        readonly property url destination: WeatherGlyphs.legalAddress

        // A solid underline in the text's own colour (a font's underline would drop the fixed size's font).
        Rectangle {
            objectName: "weatherAttributionUnderline"
            y: legal.baselineOffset + 1.5
            width: legal.contentWidth
            height: 0.75
            color: legal.color
        }

        Accessible.role: Accessible.Link
        Accessible.name: text
        Accessible.onPressAction: WebLinks.open(destination)

        TapHandler {
            onTapped: WebLinks.open(legal.destination)
        }
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }
}
