// The rest-day confirmation: the title, the message about the streak and the one action (mark or remove). In a
// compact window an action sheet at the bottom with Cancel below it; in a regular one a popover under the button
// that opened it, which a tap outside dismisses. Open it after `quickSettings.beginRestDayConfirmation()`
// succeeded; the action toggles the day it showed, and any other way out changes nothing.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Shapes
import QtQuick.Templates as T
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Popup {
    id: root

    required property HomeQuickSettings quickSettings
    /// The button it opens from; the popover points at it.
    required property Item anchorItem

    readonly property bool popover: parent ? AdaptiveSheetPresenter.isRegularWidth(parent.width) : false
    readonly property real arrowSize: 10
    /// Where the anchor lies in the window, read when it opens.
    property rect anchorRect: Qt.rect(0, 0, 0, 0)

    // Opaque: the sheet has no blur of what lies beneath it to read against.
    readonly property color groupColor: Appearance.isDark ? Qt.rgba(0.17, 0.17, 0.18, 1) : Qt.rgba(0.97, 0.97, 0.97, 1)

    parent: T.Overlay.overlay
    width: popover ? 300 : (parent ? Math.min(parent.width - 16, 420) : 300)
    x: !parent ? 0 : popover ? Math.max(8, Math.min(parent.width - width - 8,
                                                    anchorRect.x + (anchorRect.width - width) / 2))
                             : (parent.width - width) / 2
    y: !parent ? 0 : popover ? anchorRect.y + anchorRect.height + arrowSize : parent.height - height - 8
    padding: 0
    modal: true
    dim: !popover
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

    onAboutToShow: {
        const p = anchorItem.mapToItem(null, 0, 0)
        anchorRect = Qt.rect(p.x, p.y, anchorItem.width, anchorItem.height)
    }
    onClosed: {
        if (quickSettings.isConfirming)
            quickSettings.cancelRestDayConfirmation()
    }

    Column {
        width: root.availableWidth
        spacing: 8

        Rectangle {
            id: group
            objectName: "restDayConfirmationGroup"
            width: parent.width
            height: texts.height + actionButton.height
            radius: 14
            color: root.groupColor
            Accessible.role: Accessible.AlertMessage
            Accessible.name: title.text

            SoftShadow {
                anchors.fill: parent
                z: -1
                visible: root.popover
                cornerRadius: 14
                color: Qt.rgba(0, 0, 0, Appearance.isDark ? 0.5 : 0.16)
                radius: 18
                offsetY: 4
            }
            Shape {
                objectName: "restDayConfirmationArrow"
                visible: root.popover
                x: root.anchorRect.x + root.anchorRect.width / 2 - root.x - root.arrowSize
                y: -root.arrowSize + 0.5
                width: root.arrowSize * 2
                height: root.arrowSize
                ShapePath {
                    strokeWidth: 0
                    fillColor: group.color
                    startX: 0; startY: root.arrowSize
                    PathLine { x: root.arrowSize; y: 0 }
                    PathLine { x: root.arrowSize * 2; y: root.arrowSize }
                }
            }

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
            PlainButton {
                id: actionButton
                objectName: "restDayConfirmationAction"
                anchors { left: parent.left; right: parent.right; top: texts.bottom }
                height: 56
                focusCornerRadius: 12
                Accessible.name: actionText.text
                onTriggered: confirm()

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
            }
        }

        PlainButton {
            objectName: "restDayConfirmationCancel"
            visible: !root.popover
            width: parent.width
            height: 56
            focusCornerRadius: 14
            Accessible.name: cancelText.text
            onTriggered: root.close()

            Rectangle {
                anchors.fill: parent
                radius: 14
                color: Appearance.isDark ? Qt.rgba(0.17, 0.17, 0.18, 1) : "white"
            }

            StyledText {
                id: cancelText
                anchors.centerIn: parent
                text: HomeTilePresenter.cancel
                textStyle: Typography.Title3
                weight: Font.DemiBold
                color: Colors.blue
            }
        }
    }
}
