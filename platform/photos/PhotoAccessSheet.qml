// The desktop photo library's add-only question as the platform's alert: the title and two buttons over a dimmed
// screen, while the library waits for an answer. It keeps its touches.
import QtQuick
import Vexlo.UI
import Vexlo.Photos

Item {
    id: sheet
    objectName: "photoAccessSheet"

    anchors.fill: parent
    visible: PhotoAccess.isShown
    z: 200

    component AlertButton: Item {
        id: button
        property alias text: label.text
        property bool emphasized: false
        signal clicked

        height: parent ? parent.height : 44
        Accessible.role: Accessible.Button
        Accessible.name: label.text
        Accessible.onPressAction: button.clicked()

        Rectangle {
            anchors.fill: parent
            color: Colors.withOpacity(Colors.label, 0.08)
            visible: tap.pressed
        }

        StyledText {
            id: label
            anchors.centerIn: parent
            textStyle: Typography.Body
            weight: button.emphasized ? Font.DemiBold : Font.Normal
            color: Colors.systemBlue
        }

        TapHandler {
            id: tap
            onTapped: button.clicked()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.3
        MouseArea {
            anchors.fill: parent
        }
    }

    Rectangle {
        objectName: "photoAccessCard"
        anchors.centerIn: parent
        width: 270
        height: title.height + 38 + 44
        radius: 14
        color: Appearance.isDark ? Qt.rgba(0.17, 0.17, 0.18, 0.98) : Qt.rgba(0.96, 0.96, 0.96, 0.98)

        Accessible.role: Accessible.AlertMessage
        Accessible.name: PhotoAccess.title

        StyledText {
            id: title
            objectName: "photoAccessTitle"
            x: 16
            y: 19
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textStyle: Typography.Headline
            text: PhotoAccess.title
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 44
            height: 0.5
            color: Colors.separator
        }

        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 44

            AlertButton {
                objectName: "photoAccessDeny"
                width: parent.width / 2
                text: PhotoAccess.denyText
                onClicked: PhotoAccess.answer(false)
            }

            Rectangle {
                width: 0.5
                height: parent.height
                color: Colors.separator
            }

            AlertButton {
                objectName: "photoAccessAllow"
                width: parent.width / 2 - 0.5
                text: PhotoAccess.allowText
                emphasized: true
                onClicked: PhotoAccess.answer(true)
            }
        }
    }
}
