import QtQuick

Rectangle {
    color: "#F2F0EF"

    Text {
        anchors.centerIn: parent
        text: "Vexlo"
        font.pixelSize: 17
    }
}
