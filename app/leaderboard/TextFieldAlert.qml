// The platform's alert with one text field: a title, a message, the field and two buttons, the confirming one and
// "Cancel". Return confirms, Escape cancels. The field has no length limit; what is typed is read on confirm.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI

PresentationLayer {
    id: alert

    property string title
    property string message
    property string placeholder
    property string confirmText
    /// Names the alert's parts for tests: "<name>Card", "<name>Field", "<name>Confirm", "<name>Cancel".
    property string name
    property bool shown: false
    /// The field styled for invite codes: capitals, monospaced, centred and spaced.
    property bool codeField: false
    property alias text: field.text

    signal confirmed(string text)
    signal cancelled()

    active: shown
    dismissible: true
    contentName: name + "Layer"
    onDismissRequested: cancelled()
    onOpened: field.forceActiveFocus()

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
                placeholderText: alert.placeholder
                placeholderTextColor: Colors.tertiaryLabel
                color: Colors.label
                horizontalAlignment: alert.codeField ? TextInput.AlignHCenter : TextInput.AlignLeft
                font.family: alert.codeField ? Typography.font(Typography.Headline, Font.DemiBold, Typography.Monospaced).family
                                             : Typography.font(Typography.Body, -1, Typography.Default).family
                font.pixelSize: alert.codeField ? 17 : 15
                font.letterSpacing: alert.codeField ? 2 : 0
                font.capitalization: alert.codeField ? Font.AllUppercase : Font.MixedCase
                inputMethodHints: alert.codeField ? Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText : Qt.ImhNone
                background: Rectangle {
                    radius: 6
                    color: Appearance.isDark ? Qt.rgba(0, 0, 0, 0.35) : "white"
                    border.width: 0.5
                    border.color: Colors.separator
                }
                onAccepted: alert.confirmed(field.text)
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
            AbstractButton {
                id: cancelButton
                objectName: alert.name + "Cancel"
                width: parent.width / 2
                height: parent.height
                //: Cancel button
                text: qsTr("Cancel")
                contentItem: StyledText {
                    text: cancelButton.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: Colors.systemBlue
                }
                onClicked: alert.cancelled()
            }
            Rectangle { width: 0.5; height: parent.height; color: Colors.separator }
            AbstractButton {
                id: confirmButton
                objectName: alert.name + "Confirm"
                width: parent.width / 2 - 0.5
                height: parent.height
                text: alert.confirmText
                contentItem: StyledText {
                    text: confirmButton.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    weight: Font.DemiBold
                    color: Colors.systemBlue
                }
                onClicked: alert.confirmed(field.text)
            }
        }
    }
}
