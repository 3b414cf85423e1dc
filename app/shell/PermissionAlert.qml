// The desktop's permission question (notifications, location) as the platform's alert: a title, a message and
// two buttons, over a dimmed screen, while a question is asked.
import QtQuick
import Vexlo.UI
import Vexlo.Managers

Item {
    id: alert

    anchors.fill: parent
    visible: PermissionPrompt.isAsking
    z: 200

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.3
        // Touches stay with the alert.
        MouseArea {
            anchors.fill: parent
        }
    }

    Rectangle {
        id: card
        objectName: "permissionAlert"
        anchors.centerIn: parent
        width: 270
        height: texts.height + 32 + 44
        radius: 14
        color: Appearance.isDark ? Qt.rgba(0.17, 0.17, 0.18, 0.98) : Qt.rgba(0.96, 0.96, 0.96, 0.98)

        Accessible.role: Accessible.AlertMessage
        Accessible.name: PermissionPrompt.title

        Column {
            id: texts
            x: 16
            y: 19
            width: parent.width - 32
            spacing: 4

            StyledText {
                objectName: "permissionTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textStyle: Typography.Headline
                text: PermissionPrompt.title
            }

            StyledText {
                objectName: "permissionMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textStyle: Typography.Footnote
                text: PermissionPrompt.message
            }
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
                objectName: "permissionDeny"
                width: parent.width / 2
                text: PermissionPrompt.denyText
                onClicked: PermissionPrompt.answer(false)
            }

            Rectangle {
                width: 0.5
                height: parent.height
                color: Colors.separator
            }

            AlertButton {
                objectName: "permissionAllow"
                width: parent.width / 2 - 0.5
                text: PermissionPrompt.allowText
                emphasized: true
                onClicked: PermissionPrompt.answer(true)
            }
        }
    }
}
