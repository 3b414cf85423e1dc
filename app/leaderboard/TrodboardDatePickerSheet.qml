// The day picker of the leaderboard: a month grid that offers no day after today, titled "Select Date", with Done.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Presentation

Rectangle {
    id: root

    property date selectedDate
    property date shownMonth: new Date(selectedDate.getFullYear(), selectedDate.getMonth(), 1)
    readonly property date today: new Date()

    signal picked(date date)
    signal done()

    objectName: "datePickerSheet"
    color: Colors.appBackground

    function sameDay(a, b) {
        return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate()
    }

    Item {
        id: bar
        width: parent.width
        height: 56
        StyledText {
            anchors.centerIn: parent
            //: Date picker title
            text: qsTr("Select Date")
            textStyle: Typography.Headline
        }
        AbstractButton {
            objectName: "datePickerDone"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            height: 44
            width: implicitContentWidth + 8
            //: Done button
            text: qsTr("Done")
            contentItem: StyledText {
                text: qsTr("Done")
                weight: Font.DemiBold
                verticalAlignment: Text.AlignVCenter
                color: Colors.appAccent
            }
            onClicked: root.done()
        }
    }
    Column {
        anchors.top: bar.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 420)
        spacing: 8
        Item {
            width: parent.width
            height: 36
            AbstractButton {
                objectName: "pickerPreviousMonth"
                width: 36
                height: 36
                contentItem: Symbol { name: "chevron.backward"; size: 16; weight: Font.DemiBold; color: Colors.appAccent }
                onClicked: root.shownMonth = new Date(root.shownMonth.getFullYear(), root.shownMonth.getMonth() - 1, 1)
            }
            StyledText {
                anchors.centerIn: parent
                text: root.shownMonth.toLocaleDateString(Qt.locale(), "MMMM yyyy")
                weight: Font.DemiBold
            }
            AbstractButton {
                objectName: "pickerNextMonth"
                anchors.right: parent.right
                width: 36
                height: 36
                enabled: new Date(root.shownMonth.getFullYear(), root.shownMonth.getMonth() + 1, 1) <= root.today
                opacity: enabled ? 1 : 0.3
                contentItem: Symbol { name: "chevron.forward"; size: 16; weight: Font.DemiBold; color: Colors.appAccent }
                onClicked: root.shownMonth = new Date(root.shownMonth.getFullYear(), root.shownMonth.getMonth() + 1, 1)
            }
        }
        Grid {
            id: days
            columns: 7
            readonly property real side: parent.width / 7
            readonly property int blanks: root.shownMonth.getDay()
            readonly property int count: new Date(root.shownMonth.getFullYear(), root.shownMonth.getMonth() + 1, 0).getDate()
            Repeater {
                model: days.blanks + days.count
                delegate: AbstractButton {
                    id: dayButton
                    required property int index
                    readonly property int day: index - days.blanks + 1
                    readonly property date date: new Date(root.shownMonth.getFullYear(), root.shownMonth.getMonth(), day, 12)
                    readonly property bool selected: day > 0 && root.sameDay(date, root.selectedDate)
                    objectName: "pickerDay"
                    width: days.side
                    height: 40
                    visible: day > 0
                    enabled: day > 0 && (date <= root.today || root.sameDay(date, root.today))
                    text: day
                    background: Rectangle {
                        anchors.centerIn: parent
                        width: 36
                        height: 36
                        radius: 18
                        color: dayButton.selected ? Colors.appAccent : "transparent"
                    }
                    contentItem: StyledText {
                        text: dayButton.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: dayButton.selected ? "white" : dayButton.enabled ? Colors.label : Colors.tertiaryLabel
                        weight: dayButton.selected ? Font.DemiBold : Font.Normal
                    }
                    onClicked: root.picked(dayButton.date)
                }
            }
        }
    }
}
