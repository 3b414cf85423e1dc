// The workouts half of the year in review: boarding pass, type breakdown, training clock, personal records with
// the record workout, and the workout equivalents.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Vexlo.UI
import Vexlo.Insights

ColumnLayout {
    id: block

    required property InsightsModel model
    property bool compact: true
    readonly property insightsPage page: model.page
    readonly property var breakdown: page.breakdown
    readonly property var cards: model.recordCards
    readonly property var highlighted: model.highlighted
    signal workoutOpened(string workoutId)

    spacing: 16

    function colorOf(name: string): color {
        return name.startsWith("#") ? name : Colors.named(name)
    }

    Rectangle {
        visible: block.compact
        Layout.fillWidth: true
        Layout.margins: 16
        height: 1
        color: Colors.separator
    }
    StyledText {
        objectName: "workoutsHeader"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 8
        text: block.page.workoutsHeader
        weight: Font.Bold
        color: Colors.secondaryLabel
    }
    FlightTicketCard {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        ticketTexts: block.page.ticket
        // The paper as it shows over the page: the QR code is drawn on that colour.
        qrCode: block.model.ticketQrCode(Appearance.isDark, Appearance.isDark ? Qt.tint(Colors.appBackground, Qt.rgba(1, 1, 1, 0.05))
                                                                               : Colors.systemBackground)
    }
    // Type breakdown.
    InsightsCard {
        id: breakdownCard
        objectName: "breakdownCard"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        property bool showAll: false
        ColumnLayout {
            id: breakdownColumn
            width: parent.width
            spacing: 16
            RowLayout {
                Layout.fillWidth: true
                RichSentence { Layout.fillWidth: true; html: block.breakdown.sentence }
                PlainButton {
                    id: breakdownSwitch
                    objectName: "breakdownSwitch"
                    Layout.preferredWidth: 33
                    Layout.preferredHeight: 33
                    Layout.margins: -8
                    focusCornerRadius: 8
                    focusOutset: -4
                    Accessible.name: breakdownCard.showAll ? block.breakdown.ringLabel : block.breakdown.listLabel
                    onTriggered: breakdownCard.showAll = !breakdownCard.showAll
                    Symbol {
                        anchors.centerIn: parent
                        name: breakdownCard.showAll ? "chart.pie.fill" : "list.bullet"
                        size: 17
                        color: Colors.secondaryLabel
                        opacity: breakdownSwitch.pressed ? 0.5 : 1
                    }
                }
            }
            StyledText {
                visible: breakdownCard.showAll
                Layout.fillWidth: true
                text: block.breakdown.paragraph
                textStyle: Typography.Subheadline
                wrapMode: Text.Wrap
            }
            RowLayout {
                visible: !breakdownCard.showAll && block.breakdown.legend.length > 0
                Layout.fillWidth: true
                spacing: 16
                // The ring: one sector a kind, its angle by its count, a point's gap between sectors.
                Item {
                    objectName: "typeRing"
                    Layout.preferredWidth: 120
                    Layout.preferredHeight: 120
                    Repeater {
                        model: block.breakdown.legend
                        Shape {
                            id: sector
                            required property var modelData
                            anchors.fill: parent
                            ShapePath {
                                strokeColor: block.colorOf(sector.modelData.color)
                                strokeWidth: 30
                                fillColor: "transparent"
                                capStyle: ShapePath.FlatCap
                                PathAngleArc {
                                    centerX: 60
                                    centerY: 60
                                    radiusX: 45
                                    radiusY: 45
                                    startAngle: sector.modelData.startAngle + 0.6
                                    sweepAngle: Math.max(sector.modelData.sweepAngle - 1.2, 0.5)
                                }
                            }
                        }
                    }
                }
                ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: block.breakdown.legend
                    ColumnLayout {
                        id: legendRow
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 4
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            Rectangle { width: 10; height: 10; radius: 5; color: block.colorOf(legendRow.modelData.color) }
                            Symbol { name: legendRow.modelData.symbol; size: 12; color: Colors.secondaryLabel }
                            StyledText { text: legendRow.modelData.name; textStyle: Typography.Subheadline }
                            Item { Layout.fillWidth: true }
                            StyledText { text: legendRow.modelData.count; textStyle: Typography.Subheadline; weight: Font.Medium; color: Colors.secondaryLabel }
                            StyledText { text: legendRow.modelData.share; textStyle: Typography.Caption; color: Colors.tertiaryLabel }
                        }
                    }
                }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                //: Workout location label - outdoor
                StyledText { text: qsTr("Outdoor"); textStyle: Typography.Subheadline; color: Colors.secondaryLabel }
                Item { Layout.fillWidth: true }
                //: Workout location label - indoor
                StyledText { text: qsTr("Indoor"); textStyle: Typography.Subheadline; color: Colors.secondaryLabel }
            }
            SplitBar {
                Layout.fillWidth: true
                ratio: block.breakdown.outdoorRatio
                leftColor: Colors.systemGreen
                rightColor: Colors.systemOrange
                leftText: block.breakdown.outdoor
                rightText: block.breakdown.indoor
                leftPercent: block.breakdown.outdoorPercent
                rightPercent: block.breakdown.indoorPercent
            }
            RichSentence { Layout.fillWidth: true; Layout.topMargin: 4; html: block.breakdown.locationSentence }
            RowLayout {
                Layout.fillWidth: true
                //: Workout timing label - weekdays (Mon-Fri)
                StyledText { text: qsTr("Weekdays"); textStyle: Typography.Subheadline; color: Colors.secondaryLabel }
                Item { Layout.fillWidth: true }
                //: Workout timing label - weekends (Sat-Sun)
                StyledText { text: qsTr("Weekends"); textStyle: Typography.Subheadline; color: Colors.secondaryLabel }
            }
            SplitBar {
                Layout.fillWidth: true
                ratio: block.breakdown.weekdayRatio
                leftColor: Colors.systemBlue
                rightColor: Colors.systemGreen
                leftText: block.breakdown.weekday
                rightText: block.breakdown.weekend
                leftPercent: block.breakdown.weekdayPercent
                rightPercent: block.breakdown.weekendPercent
            }
            RichSentence { objectName: "timingSentence"; Layout.fillWidth: true; Layout.topMargin: 4; html: block.breakdown.timingSentence }
        }
    }
    // Training clock.
    ColumnLayout {
        objectName: "trainingClock"
        visible: block.model.showsTrainingClock
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        spacing: 12
        StyledText {
            //: Training clock section header
            text: qsTr("Your training clock ⏰")
            textStyle: Typography.Title3
            weight: Font.Medium
        }
        Column {
            id: grid
            Layout.fillWidth: true
            spacing: 2
            readonly property real cell: (width - 26 - 24 * 2) / 24
            Repeater {
                model: block.page.clockRows
                Row {
                    id: clockRow
                    required property var modelData
                    spacing: 2
                    Accessible.name: modelData.summary
                    StyledText {
                        width: 26
                        anchors.verticalCenter: parent.verticalCenter
                        text: clockRow.modelData.name
                        textStyle: Typography.Caption2
                        color: Colors.secondaryLabel
                        fontSizeMode: Text.HorizontalFit
                    }
                    Repeater {
                        model: clockRow.modelData.cells
                        Rectangle {
                            id: cell
                            required property real modelData
                            required property int index
                            width: grid.cell
                            height: grid.cell
                            radius: 2
                            color: Colors.systemGreen
                            opacity: block.model.didAppear ? modelData : 0
                            Behavior on opacity { SequentialAnimation { PauseAnimation { duration: 12 * cell.index } NumberAnimation { duration: 300; easing.type: Easing.OutQuad } } }
                        }
                    }
                }
            }
            Row {
                spacing: 0
                Item { width: 28; height: 12 }
                Repeater {
                    model: block.page.clockAxis
                    Item {
                        required property string modelData
                        width: grid.cell * 6 + 12
                        height: 12
                        StyledText { text: parent.modelData; textStyle: Typography.Caption2; color: Colors.secondaryLabel }
                    }
                }
            }
        }
        RichSentence { objectName: "persona"; Layout.fillWidth: true; html: block.page.persona }
    }
    // Personal records.
    ColumnLayout {
        objectName: "personalRecords"
        Layout.fillWidth: true
        spacing: 0
        StyledText {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            //: Personal records section header
            text: qsTr("Your personal records 🏆")
            textStyle: Typography.Title3
            weight: Font.Medium
        }
        Flickable {
            id: recordScroll
            Layout.fillWidth: true
            Layout.preferredHeight: recordGrid.implicitHeight + 32
            contentWidth: recordGrid.implicitWidth + 32
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            readonly property real cardWidth: (width - 32 - 8 - 8) * 0.5
            Grid {
                id: recordGrid
                x: 16
                y: 16
                rows: 2
                flow: Grid.LeftToRight
                columns: 4
                spacing: 8
                Repeater {
                    model: block.model.recordGridOrder
                    PlainButton {
                        id: recordCard
                        required property string modelData
                        readonly property var card: block.cards.find(c => c.type === modelData) ?? ({})
                        objectName: "record_" + modelData
                        width: recordScroll.cardWidth
                        height: 64
                        focusCornerRadius: 12
                        Accessible.name: card.title + ", " + card.value
                        Accessible.selected: card.selected === true
                        onTriggered: block.model.selectedRecord = recordCard.modelData
                        Rectangle {
                            anchors.fill: parent
                            radius: 12
                            color: Colors.cardBackground
                            border.width: recordCard.card.selected ? 1 : 0.5
                            border.color: recordCard.card.selected ? Colors.named(recordCard.card.color)
                                                                        : Colors.withOpacity(Colors.secondary, 0.5)
                        }
                        RowLayout {
                            anchors.fill: parent
                            anchors.margins: 10
                            spacing: 10
                            Rectangle {
                                Layout.preferredWidth: 32
                                Layout.preferredHeight: 32
                                radius: 16
                                color: Colors.withOpacity(Colors.named(recordCard.card.color), 0.15)
                                Symbol { anchors.centerIn: parent; name: recordCard.card.icon; size: 14; weight: Font.DemiBold; color: Colors.named(recordCard.card.color) }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                StyledText { text: recordCard.card.title; textStyle: Typography.Caption; color: Colors.secondaryLabel }
                                RowLayout {
                                    spacing: 4
                                    StyledText { objectName: "recordValue"; text: recordCard.card.value; textStyle: Typography.Subheadline; weight: Font.Bold }
                                    StyledText { visible: recordCard.card.hasSubtitle; text: recordCard.card.subtitle; textStyle: Typography.Caption2; color: Colors.tertiaryLabel }
                                }
                            }
                        }
                    }
                }
            }
        }
        RecordWorkoutCard {
            objectName: "recordWorkoutCard"
            visible: block.highlighted.present
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            record: block.highlighted
            model: block.model
            onOpened: id => block.workoutOpened(id)
        }
    }
    // Workout equivalents.
    Item {
        objectName: "workoutFunCard"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        implicitHeight: workoutFun.implicitHeight + 16
        StyledText { y: 8; text: block.page.workoutEmoji[0]; fixedSize: 50; opacity: 0.15 }
        StyledText { anchors.right: parent.right; anchors.bottom: parent.bottom; text: block.page.workoutEmoji[1]; fixedSize: 50; opacity: 0.15 }
        Column {
            id: workoutFun
            y: 8
            width: parent.width
            spacing: 8
            RichSentence { width: parent.width; html: block.page.workoutDurationSentence }
            RichSentence { width: parent.width; html: block.page.workoutDistanceSentence }
        }
    }
}
