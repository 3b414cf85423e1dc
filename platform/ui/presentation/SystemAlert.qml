// The platform's alert: a title, a message and its buttons on a card over the dimmed window, above whatever was
// presented before it. Two buttons share a row, the cancelling one first, when both labels fit on one line;
// otherwise every button has a row of its own, the cancelling one last, and a long label wraps. Return presses
// the preferred button (or the only one), Escape the cancelling one (or the only one); taps beside the card do
// nothing.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI

PresentationLayer {
    id: alert

    property string title
    property string message
    /// The buttons in the order the alert lists them: {text, role: AlertLayout.Role (Default if none),
    /// preferred: true for the one Return presses, name: the objectName of the button}.
    property var buttons: []
    /// Names the alert's parts for tests and tools: "<name>Card", "<name>Title", "<name>Message".
    property string name
    /// Up while true.
    property bool shown: false
    /// Every button on a row of its own, whatever the labels.
    property bool stacked: false
    /// Escape presses the cancelling button; a question that needs an answer turns this off.
    property bool escapeAnswers: true
    /// The card's accessible name; the title unless set.
    property string accessibleName: title

    /// The button at `index` of `buttons` was tapped or pressed with its key.
    signal buttonClicked(int index)

    readonly property real cardWidth: 270
    readonly property bool sideBySide: AlertLayout.sideBySide(buttons.length, labels.widest, cardWidth, stacked)
    readonly property var shownOrder: AlertLayout.shownOrder(buttons, sideBySide)
    readonly property int emphasizedButton: AlertLayout.emphasized(buttons)

    function press(index) {
        if (index >= 0 && index < alert.buttons.length)
            alert.buttonClicked(index);
    }

    active: shown
    dismissible: escapeAnswers && AlertLayout.escapeButton(buttons) >= 0
    onDismissRequested: press(AlertLayout.escapeButton(buttons))

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }

    // The labels as one line each, to decide whether two of them share a row.
    Item {
        id: labels
        visible: false
        readonly property real widest: {
            let widest = 0;
            for (let i = 0; i < measures.count; ++i)
                widest = Math.max(widest, measures.itemAt(i) ? measures.itemAt(i).implicitWidth : 0);
            return widest;
        }
        Repeater {
            id: measures
            model: alert.buttons
            delegate: StyledText {
                required property var modelData
                text: modelData.text
                textStyle: Typography.Body
                weight: Font.DemiBold
            }
        }
    }

    FocusScope {
        anchors.fill: parent
        focus: true
        Keys.onReturnPressed: alert.press(AlertLayout.returnButton(alert.buttons))
        Keys.onEnterPressed: alert.press(AlertLayout.returnButton(alert.buttons))

        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: 0.3
            // Touches beside the card stay with the alert.
            MouseArea {
                anchors.fill: parent
            }
        }

        Rectangle {
            id: card
            objectName: alert.name + "Card"
            anchors.centerIn: parent
            width: alert.cardWidth
            height: body.height + buttonArea.height
            radius: 14
            color: Appearance.isDark ? Qt.rgba(0.17, 0.17, 0.18, 0.97) : Qt.rgba(0.97, 0.97, 0.97, 0.97)
            scale: alert.opened ? 1 : 1.1
            Behavior on scale {
                NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
            }
            Accessible.role: Accessible.AlertMessage
            Accessible.name: alert.accessibleName

            Column {
                id: body
                width: parent.width
                topPadding: 19
                bottomPadding: 16
                leftPadding: 16
                rightPadding: 16
                spacing: 4

                StyledText {
                    objectName: alert.name + "Title"
                    width: parent.width - 32
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: alert.title
                    textStyle: Typography.Headline
                }
                StyledText {
                    objectName: alert.name + "Message"
                    width: parent.width - 32
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: alert.message
                    visible: text.length > 0
                    textStyle: Typography.Footnote
                }
            }

            Flow {
                id: buttonArea
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom

                Repeater {
                    model: alert.shownOrder
                    delegate: PlainButton {
                        id: button
                        required property int index
                        required property int modelData
                        readonly property var entry: alert.buttons[modelData] ?? {}
                        objectName: entry.name ?? ""
                        width: alert.sideBySide ? buttonArea.width / 2 : buttonArea.width
                        // Labels that share a row fit on one line, so both rows are equally tall.
                        height: Math.max(44, label.implicitHeight + 22)
                        // Inside the alert's edge, which the row meets.
                        focusCornerRadius: 11
                        focusOutset: -3
                        Accessible.name: entry.text ?? ""
                        onTriggered: alert.press(button.modelData)

                        Rectangle {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            height: 0.5
                            color: Colors.separator
                        }
                        Rectangle {
                            visible: alert.sideBySide && button.index > 0
                            width: 0.5
                            height: parent.height
                            color: Colors.separator
                        }
                        Rectangle {
                            anchors.fill: parent
                            color: Colors.withOpacity(Colors.label, 0.08)
                            visible: button.pressed
                        }
                        StyledText {
                            id: label
                            anchors.centerIn: parent
                            width: parent.width - 2 * AlertLayout.labelPadding
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            text: button.entry.text ?? ""
                            textStyle: Typography.Body
                            weight: button.modelData === alert.emphasizedButton ? Font.DemiBold : Font.Normal
                            color: button.entry.role === AlertLayout.Destructive ? Colors.systemRed : Colors.systemBlue
                        }
                    }
                }
            }
        }
    }
}
