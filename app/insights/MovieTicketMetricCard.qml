// One figure of the year on a torn cinema ticket: the symbol and caption on the header stub, a dashed tear line
// with a punched notch in each side edge, and the figure with its second line on the lower stub.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: card

    required property var metric
    /// The ticket's paper: a faint white veil in the dark appearance, the system background in the light one.
    readonly property color paper: Appearance.isDark ? Qt.rgba(1, 1, 1, 0.05) : Colors.systemBackground
    readonly property real cornerRadius: 16

    implicitHeight: header.height + tear.height + figure.height
    Accessible.role: Accessible.StaticText
    Accessible.name: metric.title + ", " + metric.value + (metric.hasSubtitle ? ", " + metric.subtitle : "")

    // A stub: the paper with the ticket's rounded corners on one side only.
    component Stub: Item {
        id: stub
        property bool upper: true
        property real cornerRadius
        property color paper
        default property alias content: inner.data
        clip: true
        Rectangle {
            y: stub.upper ? 0 : -stub.cornerRadius
            width: stub.width
            height: stub.height + stub.cornerRadius
            radius: stub.cornerRadius
            color: stub.paper
        }
        Item {
            id: inner
            anchors.fill: parent
        }
    }

    // The card's shadow, left out across the notches' height so that the holes show the page untouched.
    Repeater {
        model: [{ from: -10, to: header.height + tear.height / 2 - 6 },
                { from: header.height + tear.height / 2 + 6, to: card.height + 10 }]
        Item {
            id: shadowPart
            required property var modelData
            x: -10
            y: modelData.from
            width: card.width + 20
            height: Math.max(0, modelData.to - modelData.from)
            clip: true
            SoftShadow {
                x: 10
                y: -shadowPart.modelData.from
                width: card.width
                height: card.height
                cornerRadius: card.cornerRadius
                color: Qt.rgba(0, 0, 0, 0.08)
                radius: 4
                offsetY: 2
            }
        }
    }

    Column {
        width: card.width

        Stub {
            id: header
            cornerRadius: card.cornerRadius
            paper: card.paper
            objectName: "ticketHeader"
            upper: true
            width: card.width
            height: headerRow.implicitHeight + 12
            RowLayout {
                id: headerRow
                x: 16
                y: 12
                width: parent.width - 32
                spacing: 8
                Rectangle {
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    radius: 16
                    color: Colors.withOpacity(Colors.named(card.metric.color), 0.15)
                    Symbol {
                        anchors.centerIn: parent
                        name: card.metric.icon
                        size: 14
                        weight: Font.DemiBold
                        color: Colors.named(card.metric.color)
                    }
                }
                StyledText {
                    Layout.fillWidth: true
                    text: card.metric.title
                    textStyle: Typography.Subheadline
                    color: Colors.secondaryLabel
                    elide: Text.ElideRight
                }
            }
        }
        // The tear line: only the band's shape is paper, so the two notches show what lies behind the card.
        Item {
            id: tear
            objectName: "ticketTear"
            width: card.width
            height: 16
            TicketPerforatedDivider {
                anchors.fill: parent
                notchRadius: 6
                fillColor: card.paper
            }
            DashedLine {
                anchors.verticalCenter: parent.verticalCenter
                x: 8
                width: parent.width - 16
                height: 1
                strokeColor: Colors.withOpacity(Colors.secondary, 0.5)
                lineWidth: 1
                dashPattern: [4, 4]
            }
        }
        Stub {
            id: figure
            cornerRadius: card.cornerRadius
            paper: card.paper
            objectName: "ticketFigure"
            upper: false
            width: card.width
            height: figureRow.implicitHeight + 12
            RowLayout {
                id: figureRow
                x: 16
                width: parent.width - 32
                StyledText {
                    objectName: "metricValue"
                    Layout.alignment: Qt.AlignBaseline
                    Layout.maximumWidth: figureRow.width
                    text: card.metric.value
                    textStyle: Typography.Title2
                    weight: Font.Bold
                    fontSizeMode: Text.HorizontalFit
                    minimumPointSize: font.pointSize * 0.7
                    elide: Text.ElideRight
                }
                Item { Layout.fillWidth: true }
                StyledText {
                    visible: card.metric.hasSubtitle
                    Layout.alignment: Qt.AlignBaseline
                    text: card.metric.subtitle
                    textStyle: Typography.Caption
                    color: Colors.tertiaryLabel
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
