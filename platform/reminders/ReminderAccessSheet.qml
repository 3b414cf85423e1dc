// The reminders store's access question as the platform's alert: the title, what the app does with reminders and
// two buttons over a dimmed screen, while the store waits for an answer. It keeps its touches.
import QtQuick
import Vexlo.UI
import Vexlo.Reminders

Item {
    id: sheet
    objectName: "reminderAccessSheet"

    anchors.fill: parent
    visible: ReminderAccess.isShown
    z: 200

    component AlertButton: Item {
        id: button
        property alias text: label.text
        property bool emphasized: false
        signal clicked

        height: 44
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
            width: parent.width - 16
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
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
        objectName: "reminderAccessCard"
        anchors.centerIn: parent
        width: 270
        height: texts.height + 40 + 89
        radius: 14
        color: Appearance.isDark ? Qt.rgba(0.17, 0.17, 0.18, 0.98) : Qt.rgba(0.96, 0.96, 0.96, 0.98)

        Accessible.role: Accessible.AlertMessage
        Accessible.name: ReminderAccess.title

        Column {
            id: texts
            x: 16
            y: 20
            width: parent.width - 32
            spacing: 4

            StyledText {
                objectName: "reminderAccessTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textStyle: Typography.Headline
                text: ReminderAccess.title
            }

            StyledText {
                objectName: "reminderAccessMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textStyle: Typography.Footnote
                text: ReminderAccess.message
            }
        }

        // The allow text is too long to share a line, so the buttons stack, the suggested one first.
        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom

            Rectangle {
                width: parent.width
                height: 0.5
                color: Colors.separator
            }

            AlertButton {
                objectName: "reminderAccessAllow"
                width: parent.width
                height: 44
                text: ReminderAccess.allowText
                emphasized: true
                onClicked: ReminderAccess.answer(true)
            }

            Rectangle {
                width: parent.width
                height: 0.5
                color: Colors.separator
            }

            AlertButton {
                objectName: "reminderAccessDeny"
                width: parent.width
                height: 44
                text: ReminderAccess.denyText
                onClicked: ReminderAccess.answer(false)
            }
        }
    }
}
