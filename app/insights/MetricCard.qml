// One figure of the year with its symbol, caption and optional second line.
import QtQuick
import QtQuick.Layouts
import Vexlo.UI

InsightsCard {
    id: card

    required property var metric
    /// The figure under the caption (compact) or beside its second line (wide).
    property bool inline: false

    padding: 16
    Accessible.name: metric.title + ", " + metric.value + (metric.hasSubtitle ? ", " + metric.subtitle : "")

    ColumnLayout {
        width: parent.width
        spacing: 8
        RowLayout {
            spacing: 8
            Rectangle {
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                radius: 18
                color: Colors.withOpacity(Colors.named(card.metric.color), 0.15)
                Symbol {
                    anchors.centerIn: parent
                    name: card.metric.icon
                    size: 16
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
        GridLayout {
            Layout.fillWidth: true
            columns: card.inline ? 2 : 1
            rowSpacing: 8
            StyledText {
                objectName: "metricValue"
                Layout.fillWidth: true
                text: card.metric.value
                textStyle: Typography.Title2
                weight: Font.Bold
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: font.pointSize * 0.7
                elide: Text.ElideRight
            }
            StyledText {
                visible: card.metric.hasSubtitle
                text: card.metric.subtitle
                textStyle: Typography.Caption
                color: Colors.tertiaryLabel
                wrapMode: Text.Wrap
            }
        }
    }
}
