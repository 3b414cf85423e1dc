// The rest-day confirmation: an action sheet at the bottom of the window with the title, the message about the
// streak, the one action (mark or remove) and Cancel. Open it after `quickSettings.beginRestDayConfirmation()`
// succeeded; the action toggles the day the sheet showed, and any other way out changes nothing.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vexlo.UI
import Vexlo.Home

Popup {
    id: root

    required property HomeQuickSettings quickSettings

    // Opaque: the sheet has no blur of what lies beneath it to read against.
    readonly property color groupColor: Appearance.isDark ? Qt.rgba(0.17, 0.17, 0.18, 1) : Qt.rgba(0.97, 0.97, 0.97, 1)

    parent: T.Overlay.overlay
    width: parent ? Math.min(parent.width - 16, 420) : 300
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - 8 : 0
    padding: 0
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: null

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.3)
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 180 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }

    onClosed: {
        if (quickSettings.isConfirming)
            quickSettings.cancelRestDayConfirmation()
    }

    Column {
        width: root.availableWidth
        spacing: 8

        Rectangle {
            objectName: "restDayConfirmationGroup"
            width: parent.width
            height: texts.height + actionButton.height
            radius: 14
            color: root.groupColor
            Accessible.role: Accessible.AlertMessage
            Accessible.name: title.text

            Column {
                id: texts
                width: parent.width
                topPadding: 14
                bottomPadding: 14
                spacing: 4

                StyledText {
                    id: title
                    objectName: "restDayConfirmationTitle"
                    x: 16
                    width: parent.width - 32
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.quickSettings.confirmationTitle
                    textStyle: Typography.Footnote
                    weight: Font.DemiBold
                    color: Colors.secondaryLabel
                }
                StyledText {
                    objectName: "restDayConfirmationMessage"
                    x: 16
                    width: parent.width - 32
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.quickSettings.confirmationMessage
                    textStyle: Typography.Footnote
                    color: Colors.secondaryLabel
                }
            }
            Rectangle {
                anchors { left: parent.left; right: parent.right; top: texts.bottom }
                height: 1
                color: Colors.separator
            }
            Item {
                id: actionButton
                objectName: "restDayConfirmationAction"
                anchors { left: parent.left; right: parent.right; top: texts.bottom }
                height: 56
                Accessible.role: Accessible.Button
                Accessible.name: actionText.text
                Accessible.onPressAction: confirm()

                function confirm() {
                    root.quickSettings.confirmRestDay()
                    root.close()
                }

                StyledText {
                    id: actionText
                    anchors.centerIn: parent
                    text: root.quickSettings.confirmationAction
                    textStyle: Typography.Title3
                    color: Colors.blue
                }
                TapHandler {
                    onTapped: actionButton.confirm()
                }
            }
        }

        Rectangle {
            objectName: "restDayConfirmationCancel"
            width: parent.width
            height: 56
            radius: 14
            color: Appearance.isDark ? Qt.rgba(0.17, 0.17, 0.18, 1) : "white"
            Accessible.role: Accessible.Button
            Accessible.name: cancelText.text
            Accessible.onPressAction: root.close()

            StyledText {
                id: cancelText
                anchors.centerIn: parent
                text: HomeDashboardTexts.cancel
                textStyle: Typography.Title3
                weight: Font.DemiBold
                color: Colors.blue
            }
            TapHandler {
                onTapped: root.close()
            }
        }
    }
}
