// The platform's alert with one text field: a title, a message, the field and two buttons, the confirming one and
// "Cancel". Return confirms, Escape cancels; Tab goes from the field to the buttons. A name field has no length
// limit; an invite code field takes only what a code can hold, says why it refused a key, and confirms only a
// whole code. What is typed is read on confirm. The keys go back to what had them when the alert closes.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Leaderboard

PresentationLayer {
    id: alert

    property string title
    property string message
    property string placeholder
    property string confirmText
    /// Names the alert's parts for tests: "<name>Card", "<name>Field", "<name>Confirm", "<name>Cancel",
    /// "<name>Note".
    property string name
    property bool shown: false
    /// The field styled and ruled for invite codes: capitals, monospaced, centred and spaced.
    property bool codeField: false
    property alias text: field.text
    /// The confirming button and Return send only what the field's rule accepts.
    readonly property bool canConfirm: !codeField || codeRule.accepts(field.text)
    /// What had the keys when the alert opened.
    property Item returnFocusTo: null

    signal confirmed(string text)
    signal cancelled()

    function confirm() {
        if (alert.canConfirm)
            alert.confirmed(field.text)
        else if (alert.codeField)
            codeRule.explain(field.text)
    }

    active: shown
    dismissible: true
    contentName: name + "Layer"
    onDismissRequested: cancelled()
    onAboutToShow: returnFocusTo = contentItem.Window.activeFocusItem
    onOpened: field.forceActiveFocus()
    onClosed: {
        if (returnFocusTo !== null && returnFocusTo.visible)
            returnFocusTo.forceActiveFocus()
        returnFocusTo = null
    }

    InviteCodeValidator {
        id: codeRule
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.3
        MouseArea { anchors.fill: parent }
    }
    Rectangle {
        objectName: alert.name + "Card"
        anchors.centerIn: parent
        width: 270
        height: body.implicitHeight + 44
        radius: 14
        color: Appearance.isDark ? Qt.rgba(0.17, 0.17, 0.18, 0.97) : Qt.rgba(0.97, 0.97, 0.97, 0.97)
        Accessible.role: Accessible.AlertMessage
        Accessible.name: alert.title

        Column {
            id: body
            width: parent.width
            topPadding: 19
            bottomPadding: 16
            leftPadding: 16
            rightPadding: 16
            spacing: 6
            StyledText {
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: alert.title
                textStyle: Typography.Headline
            }
            StyledText {
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: alert.message
                textStyle: Typography.Footnote
            }
            TextField {
                id: field
                objectName: alert.name + "Field"
                width: parent.width - 32
                // The style's own placeholder hides in a focused, centred field: the alert draws its own.
                placeholderText: ""
                Accessible.name: alert.placeholder
                color: Colors.label
                validator: alert.codeField ? codeRule : null
                horizontalAlignment: alert.codeField ? TextInput.AlignHCenter : TextInput.AlignLeft
                font.family: alert.codeField ? Typography.font(Typography.Headline, Font.DemiBold, Typography.Monospaced).family
                                             : Typography.font(Typography.Body, -1, Typography.Default).family
                font.pixelSize: alert.codeField ? 17 : 15
                font.letterSpacing: alert.codeField ? 2 : 0
                inputMethodHints: alert.codeField ? Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText : Qt.ImhNone
                background: Rectangle {
                    radius: 6
                    color: Appearance.isDark ? Qt.rgba(0, 0, 0, 0.35) : "white"
                    border.width: 0.5
                    border.color: Colors.separator
                }
                FocusRing {
                    target: field
                    cornerRadius: 6
                    outset: 2
                }
                Text {
                    objectName: alert.name + "Placeholder"
                    anchors.fill: parent
                    anchors.leftMargin: field.leftPadding
                    anchors.rightMargin: field.rightPadding
                    visible: field.length === 0 && field.preeditText.length === 0
                    text: alert.placeholder
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: field.horizontalAlignment === TextInput.AlignHCenter ? Text.AlignHCenter
                                                                                              : Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    font: field.font
                    color: Colors.tertiaryLabel
                }
                // Return sends a whole code, or says what is missing.
                Keys.onReturnPressed: alert.confirm()
                Keys.onEnterPressed: alert.confirm()
            }
            StyledText {
                objectName: alert.name + "Note"
                width: parent.width - 32
                visible: alert.codeField && codeRule.note.length > 0
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: codeRule.note
                textStyle: Typography.Footnote
                color: Colors.systemRed
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 44
            width: parent.width
            height: 0.5
            color: Colors.separator
        }
        Row {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 44
            PlainButton {
                id: cancelButton
                objectName: alert.name + "Cancel"
                width: parent.width / 2
                height: parent.height
                // Inside the alert's edge, which the row meets.
                focusCornerRadius: 11
                focusOutset: -3
                //: Cancel button
                Accessible.name: qsTr("Cancel")
                Rectangle {
                    anchors.fill: parent
                    color: Colors.withOpacity(Colors.label, 0.08)
                    visible: cancelButton.pressed
                }
                StyledText {
                    anchors.centerIn: parent
                    //: Cancel button
                    text: qsTr("Cancel")
                    color: Colors.systemBlue
                }
                onTriggered: alert.cancelled()
            }
            Rectangle { width: 0.5; height: parent.height; color: Colors.separator }
            PlainButton {
                id: confirmButton
                objectName: alert.name + "Confirm"
                width: parent.width / 2 - 0.5
                height: parent.height
                enabled: alert.canConfirm
                focusCornerRadius: 11
                focusOutset: -3
                Accessible.name: alert.confirmText
                Rectangle {
                    anchors.fill: parent
                    color: Colors.withOpacity(Colors.label, 0.08)
                    visible: confirmButton.pressed
                }
                StyledText {
                    anchors.centerIn: parent
                    text: alert.confirmText
                    weight: Font.DemiBold
                    color: confirmButton.enabled ? Colors.systemBlue : Colors.tertiaryLabel
                }
                onTriggered: alert.confirm()
            }
        }
    }
}
