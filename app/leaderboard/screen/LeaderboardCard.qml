// The leaderboard's card: a rounded panel of 20 points with a hairline border and a soft shadow below.
import QtQuick
import Vexlo.UI

Item {
    id: card

    default property alias content: holder.data

    implicitHeight: holder.childrenRect.height

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 5
        anchors.bottomMargin: -5
        radius: 20
        color: Qt.rgba(0, 0, 0, 0.06)
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Appearance.isDark ? Qt.rgba(0.15, 0.15, 0.15, 1) : "white"
        border.width: 0.5
        border.color: Appearance.isDark ? Qt.rgba(0.92, 0.92, 0.96, 0.3) : Qt.rgba(0, 0, 0, 0.1)
    }
    Item {
        id: holder
        width: parent.width
        height: childrenRect.height
        clip: true
    }
}
