// The new feature request form: the request with its word count, an optional contact address filled from the
// signed-in profile, and "Submit Request", which sends once. It closes through its close button or after the
// success alert, never by accident while it sends.
import QtQuick
import QtQuick.Controls
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Profile

FocusScope {
    id: root

    required property FeatureRequestBoard board
    required property ProfileManager profileManager
    property int minWordCount: 5
    signal requestSubmitted()
    signal dismiss()

    readonly property FeatureRequestForm form: FeatureRequestForm {
        board: root.board
        minWordCount: root.minWordCount
        onRequestSubmitted: root.requestSubmitted()
        onDismissRequested: root.dismiss()
    }
    readonly property bool hasHint: root.form.wordCountHint.length > 0

    objectName: "newFeatureRequestView"
    Component.onCompleted: root.form.email = root.profileManager.userEmail
    Keys.onEscapePressed: if (!root.form.isSubmitting)
        root.dismiss()
    // Typing goes to the request at once.
    onActiveFocusChanged: if (activeFocus && !editor.activeFocus && !emailField.activeFocus)
        editor.forceActiveFocus()

    ProfileSheetFrame {
        focus: false
        anchors.fill: parent
        //: Title of the new feature request form
        title: qsTr("New Feature Request")
        spacing: 24
        sidePadding: 24
        closable: !root.form.isSubmitting
        onDismiss: root.dismiss()

        Column {
            width: parent.width
            spacing: 8
            StyledText {
                width: parent.width
                //: Header of the new feature request form
                text: qsTr("Describe your feature request")
                textStyle: Typography.Headline
                weight: Font.DemiBold
                design: Typography.Rounded
                wrapMode: Text.WordWrap
            }
            StyledText {
                width: parent.width
                //: Explanation under the new feature request header
                text: qsTr("Tell us what feature you'd like to see in the app. Be as detailed as possible.")
                textStyle: Typography.Subheadline
                design: Typography.Rounded
                color: Colors.secondaryLabel
                wrapMode: Text.WordWrap
            }
        }

        Column {
            width: parent.width
            spacing: 8
            Rectangle {
                objectName: "requestEditorArea"
                width: parent.width
                height: Math.max(120, editor.implicitHeight + 24)
                radius: 12
                color: Appearance.isDark ? Qt.rgba(0.1, 0.1, 0.1, 1) : Qt.rgba(0.98, 0.98, 0.98, 1)
                border.width: 1
                border.color: root.hasHint ? Colors.withOpacity(Colors.red, 0.5) : Colors.withOpacity(Colors.label, 0.1)
                TextArea {
                    id: editor
                    objectName: "requestEditor"
                    anchors.fill: parent
                    padding: 12
                    enabled: !root.form.isSubmitting
                    text: root.form.requestText
                    onTextChanged: if (text !== root.form.requestText)
                        root.form.requestText = text
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    color: Colors.label
                    font.pixelSize: 17
                    // A text field shows its focus however it got it, round the whole box.
                    background: Item {
                        FocusRing {
                            parent: editor.parent
                            target: editor
                            cornerRadius: 12
                        }
                    }
                    Accessible.name: placeholder.text
                    // Tab goes on to the e-mail as in any form; Ctrl+Return sends.
                    Keys.onTabPressed: emailField.forceActiveFocus()
                    Keys.onPressed: event => {
                        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                                && (event.modifiers & Qt.ControlModifier)) {
                            root.form.submitRequest();
                            event.accepted = true;
                        }
                    }
                }
                StyledText {
                    id: placeholder
                    x: 16
                    y: 20 - 8
                    width: parent.width - 32
                    visible: root.form.requestText.length === 0
                    //: Placeholder of the new feature request text
                    text: qsTr("Example: I'd like to see step count comparisons with previous weeks...")
                    color: Colors.secondaryLabel
                    wrapMode: Text.WordWrap
                }
            }
            StyledText {
                objectName: "wordCountHint"
                visible: root.hasHint
                width: parent.width
                text: root.form.wordCountHint
                textStyle: Typography.Caption
                color: Colors.red
            }
        }

        Column {
            width: parent.width
            spacing: 8
            StyledText {
                //: Label of the optional contact address
                text: qsTr("Email (optional)")
                textStyle: Typography.Headline
                weight: Font.DemiBold
                design: Typography.Rounded
            }
            TextField {
                id: emailField
                objectName: "emailField"
                width: parent.width
                enabled: !root.form.isSubmitting
                text: root.form.email
                onTextEdited: root.form.email = text
                placeholderText: "you@example.com"
                placeholderTextColor: Colors.tertiaryLabel
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                color: Colors.label
                font.pixelSize: 17
                leftPadding: 12
                rightPadding: 12
                topPadding: 10
                bottomPadding: 10
                //: Label of the optional contact address
                Accessible.name: qsTr("Email (optional)")
                background: Rectangle {
                    radius: 8
                    color: Colors.secondarySystemGroupedBackground
                    border.width: 1
                    border.color: emailField.activeFocus ? Colors.blue : Colors.separator
                    FocusRing {
                        target: emailField
                        cornerRadius: 8
                    }
                }
                onAccepted: root.form.submitRequest()
                KeyNavigation.backtab: editor
            }
            StyledText {
                width: parent.width
                //: Note under the contact address
                text: qsTr("Your email won't be visible to other users. We'll only use it to follow up on your request.")
                textStyle: Typography.Subheadline
                design: Typography.Rounded
                color: Colors.secondaryLabel
                wrapMode: Text.WordWrap
            }
        }

        PrimaryButton {
            id: submitButton
            objectName: "submitRequestButton"
            width: parent.width
            enabled: root.form.isFormValid && !root.form.isSubmitting
            opacity: root.form.isFormValid ? 1 : 0.6
            text: root.form.isSubmitting
                  //: While a feature request is being sent
                  ? qsTr("Submitting...")
                  //: Sends the new feature request
                  : qsTr("Submit Request")
            onClicked: root.form.submitRequest()
        }
    }

    AlertCard {
        name: "requestSubmittedAlert"
        shown: root.form.showingSuccessAlert
        //: Title of the alert after a feature request was sent
        title: qsTr("Request Submitted!")
        //: Message of the alert after a feature request was sent
        message: qsTr("Thank you for your feedback! Your feature request has been submitted and will be reviewed.")
        //: OK button
        buttons: [{ text: qsTr("OK"), role: AlertLayout.Default, preferred: true, name: "requestSubmittedOk" }]
        onButtonClicked: root.form.confirmSuccess()
    }
    AlertCard {
        name: "requestErrorAlert"
        shown: root.form.errorMessage.length > 0
        //: Error alert title
        title: qsTr("Error")
        message: root.form.errorMessage
        //: OK button
        buttons: [{ text: qsTr("OK"), role: AlertLayout.Default, preferred: true, name: "requestErrorOk" }]
        onButtonClicked: root.form.clearError()
    }
}
