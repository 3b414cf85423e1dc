// One day of the winners calendar: a rounded square with the day number at its top leading corner, the winner's
// picture filling it, an outline for today and for the selected day, hatching for days still to come.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Leaderboard

Item {
    id: cell

    property TrodboardScreenServices services: null
    property int day: 0
    property bool hasWinner: false
    property string winnerInitial
    property url winnerAvatar
    property bool isToday: false
    property bool isSelected: false
    property bool isFuture: false
    property bool isLoading: false

    objectName: "dayCell"
    implicitHeight: width

    Rectangle {
        id: tile
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(0.56, 0.56, 0.58, cell.isFuture ? 0.05 : cell.hasWinner ? 0.15 : 0.1)
        clip: true
        DiagonalHatchPattern {
            anchors.fill: parent
            visible: cell.isFuture

        }
        Rectangle {
            anchors.fill: parent
            visible: cell.hasWinner && !avatar.hasImage
            color: Qt.rgba(0.56, 0.56, 0.58, 0.3)
            radius: 14
            opacity: cell.isFuture ? 0.3 : 1
            StyledText {
                objectName: "winnerInitial"
                anchors.horizontalCenter: parent.horizontalCenter
                // Centred, or lower where the centre would run under the day's number: on a small tile the two
                // would cover each other.
                y: Math.min(cell.height - height,
                            Math.max((cell.height - height) / 2, badge.y + badge.height + 1))
                text: cell.winnerInitial
                textFormat: Text.PlainText
                fixedSize: Math.max(cell.width * 0.35, 12)
                weight: Font.DemiBold
                color: "white"
            }
        }
        TrodboardAvatar {
            id: avatar
            anchors.fill: parent
            cornerRadius: 14
            services: cell.services
            url: cell.hasWinner ? cell.winnerAvatar : ""
            opacity: cell.isFuture ? 0.3 : 1
        }
        TrodboardSpinner {
            objectName: "daySpinner"
            visible: !cell.hasWinner && cell.isLoading
            anchors.centerIn: parent
            width: Math.min(18, cell.width * 0.45)
            height: width
            color: Colors.secondaryLabel
        }
    }
    Rectangle {
        id: badge
        objectName: "dayBadge"
        x: 4
        y: 4
        width: dayLabel.implicitWidth + 10
        height: dayLabel.implicitHeight + 4
        radius: height / 2
        color: cell.hasWinner ? Qt.rgba(0, 0, 0, 0.45) : "transparent"
        StyledText {
            id: dayLabel
            objectName: "dayNumber"
            anchors.centerIn: parent
            text: cell.day
            fixedSize: 11
            weight: Font.DemiBold
            design: Typography.Rounded
            color: cell.hasWinner ? "white" : Colors.secondaryLabel
        }
    }
    Rectangle {
        objectName: "dayOutline"
        anchors.fill: parent
        radius: 14
        color: "transparent"
        visible: cell.isSelected || cell.isToday
        border.width: cell.isSelected ? 2.5 : 1.5
        border.color: cell.isSelected ? Colors.appAccent : Qt.rgba(Colors.label.r, Colors.label.g, Colors.label.b, 0.5)
    }
}
