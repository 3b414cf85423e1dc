// The steps half of the year in review: receipt, ticket and recap cards, the weekday chart, the year comparison,
// the yearly goal and the fun and impact card.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vexlo.UI
import Vexlo.Insights

ColumnLayout {
    id: block

    required property InsightsModel model
    readonly property insightsPage page: model.page
    signal goalTapped

    spacing: 16

    component SectionHeader: StyledText {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        weight: Font.Bold
        color: Colors.secondaryLabel
    }

    SectionHeader { objectName: "stepsHeader"; text: block.page.stepsHeader }
    ReceiptCard {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        page: block.page
    }
    RowLayout {
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        spacing: 12
        Repeater {
            model: block.page.ticketCards
            MovieTicketMetricCard {
                required property var modelData
                objectName: "ticketCard"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                metric: modelData
            }
        }
    }
    // Weekday chart.
    InsightsCard {
        objectName: "weekdayCard"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        ColumnLayout {
            width: parent.width
            spacing: 8
            RichSentence { Layout.fillWidth: true; html: block.page.weekdayTitle }
            Row {
                id: bars
                Layout.fillWidth: true
                Layout.preferredHeight: 120
                spacing: 16
                readonly property real barWidth: (width - 6 * 16) / 7
                Repeater {
                    model: block.page.weekdayBars
                    Column {
                        id: bar
                        required property var modelData
                        required property int index
                        width: bars.barWidth
                        spacing: 8
                        Item {
                            width: parent.width
                            height: 96
                            Rectangle {
                                anchors.bottom: parent.bottom
                                width: parent.width
                                radius: 6
                                height: block.model.didAppear ? 96 * bar.modelData.fraction : 0
                                color: bar.modelData.best ? "#FFD700" : Colors.systemGreen
                                Behavior on height { NumberAnimation { duration: 300 + 80 * bar.index; easing.type: Easing.OutCubic } }
                            }
                        }
                        StyledText {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: bar.modelData.name
                            textStyle: Typography.Caption2
                            color: Colors.secondaryLabel
                        }
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                //: Steps comparison label - weekdays (Mon-Fri)
                StyledText { text: qsTr("Weekdays"); textStyle: Typography.Subheadline; color: Colors.secondaryLabel }
                Item { Layout.fillWidth: true }
                //: Steps comparison label - weekends (Sat-Sun)
                StyledText { text: qsTr("Weekends"); textStyle: Typography.Subheadline; color: Colors.secondaryLabel }
            }
            SplitBar {
                Layout.fillWidth: true
                ratio: block.page.weekdayRatio
                leftColor: Colors.systemBlue
                rightColor: Colors.systemGreen
                leftText: block.page.weekdayAvg
                rightText: block.page.weekendAvg
                leftPercent: block.model.didAppear ? block.page.weekdayPercent : ""
                rightPercent: block.model.didAppear ? block.page.weekendPercent : ""
            }
            RichSentence { objectName: "weekdayVerdict"; Layout.fillWidth: true; Layout.topMargin: 4; html: block.page.weekdayVerdict }
        }
    }
    GridLayout {
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        columns: 2
        rowSpacing: 12
        columnSpacing: 12
        Repeater {
            model: block.page.recapCards
            MetricCard {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                metric: modelData
                inline: index >= 2 || block.width > 600
            }
        }
    }
    YearComparisonSection {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 8
        model: block.model
    }
    // Yearly goal.
    InsightsCard {
        id: goalCard
        objectName: "yearlyGoalCard"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        readonly property var goal: block.page.hasGoal ? block.page.goal : null
        readonly property bool filled: goal !== null
        ColumnLayout {
            width: parent.width
            spacing: 14
            RowLayout {
                spacing: 6
                Symbol { name: "target"; size: 15; color: Colors.secondaryLabel }
                StyledText {
                    text: goalCard.filled ? goalCard.goal.header : block.page.goalPlaceholderHeader
                    textStyle: Typography.Subheadline
                    weight: Font.DemiBold
                    color: Colors.secondaryLabel
                }
            }
            ColumnLayout {
                spacing: 2
                StyledText {
                    objectName: "goalTitle"
                    text: goalCard.filled ? goalCard.goal.title : "—"
                    fixedSize: 30
                    weight: Font.Bold
                    design: Typography.Rounded
                }
                StyledText {
                    objectName: "goalSubtitle"
                    visible: goalCard.filled
                    text: goalCard.filled ? goalCard.goal.subtitle : ""
                    textStyle: Typography.Subheadline
                    color: Colors.secondaryLabel
                }
            }
            Item {
                id: goalBar
                Layout.fillWidth: true
                Layout.preferredHeight: 20
                Rectangle {
                    y: 3
                    width: parent.width
                    height: 14
                    radius: 7
                    color: Colors.withOpacity(Colors.secondary, 0.18)
                }
                Rectangle {
                    y: 3
                    visible: goalCard.filled
                    width: goalCard.filled ? parent.width * goalCard.goal.fill : 0
                    height: 14
                    radius: 7
                    color: !goalCard.filled ? "transparent" : goalCard.goal.barCompleted ? goalCard.goal.completedColor : goalCard.goal.inProgressColor
                }
                Rectangle {
                    visible: goalCard.filled && goalCard.goal.showsMarker
                    x: goalCard.filled ? Math.min(Math.max(parent.width * goalCard.goal.marker - 1.5, 0), parent.width - 3) : 0
                    width: 3
                    height: 20
                    color: Colors.secondaryLabel
                }
            }
            RowLayout {
                visible: goalCard.filled
                spacing: 5
                readonly property color statusColor: !goalCard.filled ? "transparent" : goalCard.goal.statusCompleted ? goalCard.goal.completedColor : goalCard.goal.inProgressColor
                Symbol { name: goalCard.filled ? goalCard.goal.statusSymbol : ""; size: 12; color: parent.statusColor }
                StyledText { objectName: "goalStatus"; text: goalCard.filled ? goalCard.goal.statusText : ""; textStyle: Typography.Subheadline; weight: Font.DemiBold; color: parent.statusColor }
            }
            RowLayout {
                spacing: 10
                Repeater {
                    model: goalCard.filled ? goalCard.goal.tiles : [{ value: "", label: "" }, { value: "", label: "" }]
                    Rectangle {
                        id: goalTile
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: Math.max(tile.implicitHeight + 16, 44)
                        radius: 10
                        color: Colors.withOpacity(Colors.secondary, 0.12)
                        ColumnLayout {
                            id: tile
                            x: 10
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            StyledText { text: goalTile.modelData.value; textStyle: Typography.Subheadline; weight: Font.Bold }
                            StyledText { text: goalTile.modelData.label; textStyle: Typography.Caption2; color: Colors.secondaryLabel }
                        }
                    }
                }
            }
        }
        // The whole card is the button that opens the goal sheet, from the keyboard too.
        PlainButton {
            objectName: "yearlyGoalButton"
            anchors.fill: parent
            // The ring runs round the card, outside its padding.
            focusOutset: goalCard.padding + 4
            focusCornerRadius: goalCard.radius - goalCard.padding
            Accessible.name: goalCard.filled ? goalCard.goal.accessibleName : block.page.goalPlaceholderHeader
            onTriggered: block.goalTapped()
            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }
    }
    // Fun and impact.
    Item {
        objectName: "funCard"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        implicitHeight: Math.max(funColumn.implicitHeight, emoji.implicitHeight) + 16
        Column {
            id: emoji
            width: parent.width
            y: 8
            Repeater {
                model: block.page.funEmoji
                StyledText {
                    required property string modelData
                    required property int index
                    x: index % 2 === 0 ? 0 : parent.width - width
                    text: modelData
                    fixedSize: 50
                    opacity: 0.15
                }
            }
        }
        Column {
            id: funColumn
            y: 8
            width: parent.width
            spacing: 24
            topPadding: 40
            RichSentence { objectName: "funSentence"; width: parent.width; html: block.page.funSentence }
            RichSentence { objectName: "impactSentence"; width: parent.width; html: block.page.impactSentence }
        }
    }
}
