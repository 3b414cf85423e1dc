// The year's totals as a shop receipt: perforated ends, three item lines, a playful total and a thank-you.
import QtQuick
import QtQuick.Layouts
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Insights

Column {
    id: receipt

    required property insightsPage page
    readonly property color paper: Appearance.isDark ? Qt.rgba(1, 1, 1, 0.05) : Colors.systemBackground

    // A tear line whose side notches show what lies behind the receipt.
    component Divider: Item {
        property color paperColor
        objectName: "receiptDivider"
        width: parent.width
        height: 8
        TicketPerforatedDivider { anchors.fill: parent; notchRadius: 4; fillColor: parent.paperColor }
        DashedLine {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            strokeColor: Colors.withOpacity(Colors.secondary, 0.5)
            lineWidth: 1
            dashPattern: [4, 4]
        }
    }
    component Line: RowLayout {
        property string label
        property string value
        width: parent.width - 32
        x: 16
        StyledText { text: parent.label; textStyle: Typography.Caption; color: Colors.secondaryLabel }
        Item { Layout.fillWidth: true }
        StyledText { text: parent.value; weight: Font.DemiBold }
    }

    PerforatedEdgeTop { width: receipt.width; height: 12; fillColor: receipt.paper }
    Rectangle {
        width: receipt.width
        height: header.implicitHeight + 12
        color: receipt.paper
        // The header between two shoes, the second one mirrored so they face each other.
        Row {
            id: header
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            StyledText { text: "👟"; textStyle: Typography.Headline }
            StyledText {
                objectName: "receiptHeader"
                text: receipt.page.receiptHeader
                textStyle: Typography.Headline
                design: Typography.Monospaced
            }
            StyledText {
                text: "👟"
                textStyle: Typography.Headline
                transform: Scale { origin.x: 10; xScale: -1 }
            }
        }
    }
    Divider { paperColor: receipt.paper }
    Rectangle {
        width: receipt.width
        height: items.implicitHeight + 32
        color: receipt.paper
        Column {
            id: items
            y: 16
            width: parent.width
            spacing: 12
            //: Receipt label for steps
            Line { objectName: "receiptSteps"; label: qsTr("STEPS"); value: receipt.page.receiptSteps }
            //: Receipt label for distance
            Line { label: qsTr("DISTANCE"); value: receipt.page.receiptDistance }
            //: Receipt label for calories
            Line { label: qsTr("CALORIES"); value: receipt.page.receiptCalories }
        }
    }
    Divider { paperColor: receipt.paper }
    Rectangle {
        width: receipt.width
        height: 56
        color: receipt.paper
        //: Receipt label for total
        Line { anchors.verticalCenter: parent.verticalCenter; label: qsTr("TOTAL"); value: receipt.page.receiptTotal }
    }
    Divider { paperColor: receipt.paper }
    Rectangle {
        width: receipt.width
        height: 40
        color: receipt.paper
        StyledText {
            anchors.centerIn: parent
            //: Receipt footer thank you message
            text: qsTr("THANK YOU FOR WALKING ⭐")
            textStyle: Typography.Caption
            weight: Font.Bold
        }
    }
    PerforatedEdge {
        width: receipt.width
        height: 12
        fillColor: receipt.paper
        transform: Scale { origin.y: 6; yScale: -1 }
    }
}
