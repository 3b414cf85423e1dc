// The year's workouts as a boarding pass: year, route from January to December, three figures and a stub.
import QtQuick
import QtQuick.Layouts
import Vexlo.UI
import Vexlo.Presentation

Rectangle {
    id: ticket

    required property var ticketTexts
    /// The QR code picture of the product's site; empty shows a faint placeholder.
    property string qrCode
    readonly property color paper: Appearance.isDark ? Qt.rgba(1, 1, 1, 0.05) : Colors.systemBackground

    implicitHeight: column.implicitHeight
    radius: 16
    color: paper
    clip: true

    component Figure: ColumnLayout {
        property string label
        property string value
        /// Three equal columns across the ticket, the separators between them.
        property real columnWidth
        Layout.preferredWidth: columnWidth
        Layout.maximumWidth: columnWidth
        spacing: 4
        StyledText { Layout.alignment: Qt.AlignHCenter; text: parent.label; textStyle: Typography.Caption2; color: Colors.secondaryLabel }
        StyledText {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: parent.columnWidth - 8
            text: parent.value
            textStyle: Typography.Subheadline
            weight: Font.Bold
            fontSizeMode: Text.HorizontalFit
            elide: Text.ElideRight
        }
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            Layout.bottomMargin: 12
            ColumnLayout {
                spacing: 2
                //: Flight ticket header label
                StyledText { text: qsTr("BOARDING PASS"); textStyle: Typography.Caption2; weight: Font.Bold; color: Colors.secondaryLabel }
                StyledText { objectName: "ticketYear"; text: ticket.ticketTexts.yearLabel; textStyle: Typography.Headline; weight: Font.Bold }
            }
            Item { Layout.fillWidth: true }
            Symbol { name: "airplane.path.dotted"; size: 28; color: Colors.systemBlue }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            ColumnLayout {
                spacing: 4
                //: Flight ticket start month abbreviation
                StyledText { Layout.alignment: Qt.AlignHCenter; text: qsTr("JAN"); fixedSize: 28; weight: Font.Bold; design: Typography.Rounded }
                //: Flight ticket start label
                StyledText { Layout.alignment: Qt.AlignHCenter; text: qsTr("START"); textStyle: Typography.Caption2; color: Colors.secondaryLabel }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Rectangle { width: 6; height: 6; radius: 3; color: Colors.systemOrange }
                    Rectangle { Layout.fillWidth: true; height: 2; color: Colors.withOpacity(Colors.systemOrange, 0.3) }
                    Symbol { name: "dumbbell.fill"; size: 12; color: Colors.systemOrange }
                    Rectangle { Layout.fillWidth: true; height: 2; color: Colors.withOpacity(Colors.systemOrange, 0.3) }
                    Rectangle { width: 6; height: 6; radius: 3; color: Colors.systemOrange }
                }
                StyledText { objectName: "ticketCount"; Layout.alignment: Qt.AlignHCenter; text: ticket.ticketTexts.count; textStyle: Typography.Caption2; weight: Font.DemiBold; color: Colors.systemOrange }
            }
            ColumnLayout {
                spacing: 4
                //: Flight ticket end month abbreviation
                StyledText { Layout.alignment: Qt.AlignHCenter; text: qsTr("DEC"); fixedSize: 28; weight: Font.Bold; design: Typography.Rounded }
                //: Flight ticket finish label
                StyledText { Layout.alignment: Qt.AlignHCenter; text: qsTr("FINISH"); textStyle: Typography.Caption2; color: Colors.secondaryLabel }
            }
        }
        Rectangle { Layout.fillWidth: true; Layout.leftMargin: 16; Layout.rightMargin: 16; height: 1; color: Colors.withOpacity(Colors.secondary, 0.2) }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 0
            //: Flight ticket duration label
            Figure { columnWidth: (ticket.width - 2) / 3; label: qsTr("DURATION"); value: ticket.ticketTexts.time }
            Rectangle { width: 1; height: 40; color: Colors.withOpacity(Colors.secondary, 0.2) }
            //: Flight ticket distance label
            Figure { columnWidth: (ticket.width - 2) / 3; label: qsTr("DISTANCE"); value: ticket.ticketTexts.distance }
            Rectangle { width: 1; height: 40; color: Colors.withOpacity(Colors.secondary, 0.2) }
            //: Flight ticket calories burned label
            Figure { columnWidth: (ticket.width - 2) / 3; label: qsTr("BURNED"); value: ticket.ticketTexts.calories }
        }
        Item {
            Layout.fillWidth: true
            height: 16
            Rectangle { width: 16; height: 16; radius: 8; x: -8; color: Colors.appBackground }
            Rectangle { width: 16; height: 16; radius: 8; x: parent.width - 8; color: Colors.appBackground }
            DashedLine {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                strokeColor: Colors.withOpacity(Colors.secondary, 0.5)
                lineWidth: 1
                dashPattern: [6, 4]
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            ColumnLayout {
                spacing: 4
                //: Flight ticket passenger label
                StyledText { text: qsTr("PASSENGER"); textStyle: Typography.Caption2; color: Colors.secondaryLabel }
                StyledText { objectName: "boardingMessage"; text: ticket.ticketTexts.message; textStyle: Typography.Caption; weight: Font.Bold }
            }
            Item { Layout.fillWidth: true }
            ColumnLayout {
                spacing: 2
                ShareAppIcon { Layout.alignment: Qt.AlignRight }
                StyledText { text: ShareImageStyle.webDomain; fixedSize: 8; weight: Font.Medium; color: Colors.secondaryLabel }
            }
            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: 4
                color: ticket.qrCode.length > 0 ? "transparent" : Colors.withOpacity(Colors.secondary, 0.2)
                clip: true
                Image {
                    objectName: "ticketQrCode"
                    anchors.fill: parent
                    source: ticket.qrCode
                    smooth: false
                    fillMode: Image.PreserveAspectFit
                }
            }
        }
    }
}
