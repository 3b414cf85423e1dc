// The receipt of a reminder the coach added: while it is written, then its title and time with Undo, then
// struck through once removed, or that removing it failed. Tapping the text opens the reminder.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Coach

Item {
    id: root

    /// A `ChatMessageListModel.ReceiptLook`.
    property int look: ChatMessageListModel.Adding
    property string title
    /// The due date as the person's locale writes it.
    property string due

    signal undo()
    signal open()

    readonly property bool removed: look === ChatMessageListModel.Removed

    implicitHeight: Math.max(textColumn.implicitHeight, trailing.implicitHeight) + 24

    GlassSurface {
        anchors.fill: parent
        cornerRadius: 18
    }

    Symbol {
        id: icon
        objectName: "receiptIcon"
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        name: root.removed ? "bell.slash" : "bell.badge.fill"
        size: Typography.font(Typography.Body).pixelSize
        color: root.removed ? Colors.secondaryLabel : Colors.systemRed
    }

    Item {
        id: textArea
        objectName: "receiptText"
        anchors.left: icon.right
        anchors.leftMargin: 12
        anchors.right: trailing.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        height: textColumn.implicitHeight
        Accessible.role: Accessible.Button
        Accessible.name: root.look === ChatMessageListModel.Adding ? adding.text : root.title + ", " + root.due

        Column {
            id: textColumn
            width: parent.width
            spacing: 2
            StyledText {
                id: adding
                objectName: "receiptAdding"
                visible: root.look === ChatMessageListModel.Adding
                width: parent.width
                text: qsTr("Adding reminder\u2026", "Shown while the coach writes a reminder to Vexlo's reminders")
                textStyle: Typography.Subheadline
                weight: Font.Medium
                color: Colors.secondaryLabel
            }
            Text {
                readonly property font base: Typography.scaledFont(Typography.Subheadline, Typography.scale)
                objectName: "receiptTitle"
                visible: root.look !== ChatMessageListModel.Adding
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: base.family
                font.pixelSize: base.pixelSize
                font.weight: Font.Medium
                font.strikeout: root.removed
                color: root.removed ? Colors.secondaryLabel : Colors.label
            }
            StyledText {
                objectName: "receiptDue"
                visible: root.look !== ChatMessageListModel.Adding
                width: parent.width
                text: root.due
                textStyle: Typography.Caption
                color: Colors.secondaryLabel
            }
        }
        TapHandler {
            onTapped: root.open()
        }
    }

    Item {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: root.look === ChatMessageListModel.Adding ? spinner.width : root.look === ChatMessageListModel.Added ? undoButton.implicitWidth : status.implicitWidth
        implicitHeight: root.look === ChatMessageListModel.Added ? undoButton.implicitHeight : root.look === ChatMessageListModel.Adding ? spinner.height : status.implicitHeight
        width: implicitWidth
        height: implicitHeight

        ProgressSpinner {
            id: spinner
            objectName: "receiptProgress"
            visible: root.look === ChatMessageListModel.Adding
            anchors.centerIn: parent
        }
        GlassButton {
            id: undoButton
            objectName: "receiptUndo"
            visible: root.look === ChatMessageListModel.Added
            anchors.centerIn: parent
            text: qsTr("Undo", "Removes a reminder the coach just added")
            textStyle: Typography.Subheadline
            implicitHeight: 34
            topPadding: 6
            bottomPadding: 6
            leftPadding: 14
            rightPadding: 14
            onClicked: root.undo()
        }
        StyledText {
            id: status
            objectName: "receiptStatus"
            visible: root.look === ChatMessageListModel.Removed || root.look === ChatMessageListModel.Failed
            anchors.centerIn: parent
            text: root.look === ChatMessageListModel.Failed ? qsTr("Couldn't remove", "Shown when undoing a coach-added reminder fails")
                                         : qsTr("Removed", "Shown after a coach-added reminder is undone")
            textStyle: Typography.Caption
            color: Colors.secondaryLabel
        }
    }
}
