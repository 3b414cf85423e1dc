// The workout that holds the selected record: its route on a map picture, the record sentence over the top and
// the workout's line over the bottom. The whole card opens the workout.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Shapes
import Vexlo.UI
import Vexlo.Insights

Item {
    id: card

    required property var record
    required property InsightsModel model
    signal opened(string workoutId)

    readonly property color accent: Colors.named(record.color)
    implicitHeight: Math.min(width, 320)

    Rectangle {
        id: mapArea
        anchors.fill: parent
        radius: 12
        clip: true
        color: Colors.secondarySystemBackground

        Image {
            id: map
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            source: card.record.hasRoute ? card.record.mapUrl : ""
            visible: card.record.hasRoute
        }
        // The route over the picture, in the picture's own points (400 × 320), cropped as the picture is.
        Shape {
            id: route
            visible: card.record.hasRoute && card.record.routePoints.length > 0
            readonly property real scaleFactor: Math.max(mapArea.width / 400, mapArea.height / 320)
            x: (mapArea.width - 400 * scaleFactor) / 2
            y: (mapArea.height - 320 * scaleFactor) / 2
            ShapePath {
                strokeColor: card.accent
                strokeWidth: 4
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                joinStyle: ShapePath.RoundJoin
                PathPolyline {
                    path: card.record.routePoints.map(p => Qt.point(p.x * route.scaleFactor, p.y * route.scaleFactor))
                }
            }
        }
        // Start and finish: the kind's symbol at the first point, the chequered flag at the last (from two).
        Repeater {
            model: {
                const points = card.record.routePoints
                if (!card.record.hasRoute || points.length === 0)
                    return []
                const ends = [{ point: points[0], symbol: card.record.symbol }]
                if (points.length > 1)
                    ends.push({ point: points[points.length - 1], symbol: "flag.checkered" })
                return ends
            }
            Rectangle {
                id: marker
                required property var modelData
                x: route.x + marker.modelData.point.x * route.scaleFactor - 10
                y: route.y + marker.modelData.point.y * route.scaleFactor - 10
                width: 20
                height: 20
                radius: 10
                color: card.accent
                Symbol { anchors.centerIn: parent; name: marker.modelData.symbol; size: 10; color: "white" }
            }
        }
        Rectangle {
            anchors.fill: parent
            visible: card.record.isLoadingRoute || !card.record.hasRoute
            color: Colors.withOpacity(Colors.systemBackground, 0.6)
            BusyIndicator {
                anchors.centerIn: parent
                running: visible
                visible: card.record.isLoadingRoute
            }
            ColumnLayout {
                anchors.centerIn: parent
                visible: !card.record.isLoadingRoute
                spacing: 8
                Symbol { Layout.alignment: Qt.AlignHCenter; name: card.record.symbol; size: 34; color: Colors.secondaryLabel }
                StyledText { objectName: "noRoute"; text: card.record.noRouteText; textStyle: Typography.Caption; color: Colors.secondaryLabel }
            }
        }
    }
    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: sentence.implicitHeight + 20
        radius: 12
        gradient: Gradient {
            GradientStop { position: 0; color: Colors.withOpacity(Colors.systemBackground, 0.85) }
            GradientStop { position: 1; color: "transparent" }
        }
        RichSentence {
            id: sentence
            objectName: "recordSentence"
            x: 16
            y: 10
            width: parent.width - 32
            html: card.record.sentence
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: info.implicitHeight + 24
        radius: 12
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Colors.withOpacity(Colors.systemBackground, 0.9) }
        }
        RowLayout {
            id: info
            x: 16
            y: 12
            width: parent.width - 32
            spacing: 12
            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: 22
                color: Colors.withOpacity(card.accent, 0.3)
                Symbol { anchors.centerIn: parent; name: card.record.symbol; size: 22; color: card.accent }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    StyledText { objectName: "activityLine"; text: card.record.activity; textStyle: Typography.Headline; weight: Font.Bold }
                    Item { Layout.fillWidth: true }
                    // The weather: each reading with its symbol in the colours of its value.
                    Row {
                        objectName: "weatherReadings"
                        visible: card.record.temperature.length > 0 || card.record.humidity.length > 0
                        spacing: 8
                        Repeater {
                            model: [
                                { name: "temperature", text: card.record.temperature, symbol: card.record.temperatureSymbol,
                                  color: card.record.temperatureColor, secondary: card.record.temperatureSecondaryColor },
                                { name: "humidity", text: card.record.humidity, symbol: "humidity.fill",
                                  color: card.record.humidityColor, secondary: card.record.humiditySecondaryColor }
                            ]
                            Row {
                                id: reading
                                required property var modelData
                                objectName: modelData.name + "Reading"
                                visible: modelData.text.length > 0
                                spacing: 2
                                Symbol {
                                    objectName: reading.modelData.name + "Symbol"
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: reading.modelData.symbol.length > 0 ? reading.modelData.symbol : "thermometer.medium"
                                    size: 12 * Typography.scale
                                    color: reading.modelData.color.length > 0 ? Colors.named(reading.modelData.color) : Colors.secondaryLabel
                                    secondaryColor: reading.modelData.secondary.length > 0 ? Colors.named(reading.modelData.secondary) : color
                                }
                                StyledText {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: reading.modelData.text
                                    textFormat: Text.PlainText
                                    textStyle: Typography.Caption
                                    color: Colors.secondaryLabel
                                }
                            }
                        }
                    }
                }
                RowLayout {
                    StyledText { text: card.record.date; textStyle: Typography.Caption; color: Colors.secondaryLabel }
                    Item { Layout.fillWidth: true }
                    StyledText { objectName: "summaryLine"; text: card.record.summary; textStyle: Typography.Caption; color: Colors.secondaryLabel }
                }
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.opened(card.record.id)
    }
    Accessible.role: Accessible.Button
    Accessible.name: card.record.activity + ", " + card.record.summary
    Accessible.onPressAction: card.opened(card.record.id)
    // Tab reaches the card, ringed, and Space or Return opens its workout.
    activeFocusOnTab: true
    Keys.onSpacePressed: card.opened(card.record.id)
    Keys.onReturnPressed: card.opened(card.record.id)
    Keys.onEnterPressed: card.opened(card.record.id)
    FocusRing {
        target: card
        cornerRadius: 12
    }
}
