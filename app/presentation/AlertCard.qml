// The platform's alert over the dimmed window, wherever it is placed: a title, a message and its buttons. Two buttons sit side by side
// with the cancelling one on the leading side; one or three and more are stacked. A destructive button is red, the
// cancelling one semibold. Taps beside the card do nothing: a button is the only way on.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vexlo.UI

Item {
    id: root

    property string title
    property string message
    /// The buttons in the order the alert lists them: {text, role: "default" | "cancel" | "destructive",
    /// name: the objectName of the button}.
    property var buttons: []
    /// Names the alert's parts for tests and tools: "<name>Card", "<name>Title", "<name>Message".
    property string name
    /// Up while true.
    property bool shown: false
    readonly property bool alertShown: popup.visible

    /// The button at `index` of `buttons` was tapped.
    signal buttonClicked(int index)

    readonly property bool sideBySide: buttons.length === 2
    /// The order shown: side by side the cancelling button goes first.
    readonly property var shownOrder: {
        const order = []
        for (let i = 0; i < buttons.length; ++i)
            order.push(i)
        if (buttons.length === 2 && buttons[1].role === "cancel" && buttons[0].role !== "cancel")
            order.reverse()
        return order
    }

    Accessible.role: Accessible.AlertMessage
    Accessible.name: title

    Popup {
        id: popup
        objectName: root.name + "Popup"
        parent: Overlay.overlay
        visible: root.shown
        modal: true
        dim: true
        closePolicy: Popup.NoAutoClose
        padding: 0
        width: card.width
        height: card.height
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? Math.round((parent.height - height) / 2) : 0
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }
        background: Item {}
        enter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
            NumberAnimation { property: "scale"; from: 1.1; to: 1; duration: 200; easing.type: Easing.OutCubic }
        }
        exit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
        }

        Rectangle {
            id: card
            objectName: root.name + "Card"
            width: 270
            height: body.y + body.implicitHeight + buttonArea.height
            radius: 14
            color: Appearance.isDark ? Qt.rgba(0.17, 0.17, 0.18, 0.97) : Qt.rgba(0.97, 0.97, 0.97, 0.97)

            Column {
                id: body
                x: 16
                y: 19
                width: parent.width - 32
                spacing: 4

                StyledText {
                    objectName: root.name + "Title"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.title
                    textStyle: Typography.Headline
                }
                StyledText {
                    objectName: root.name + "Message"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.message
                    visible: text.length > 0
                    textStyle: Typography.Footnote
                }
                Item {
                    width: 1
                    height: 16
                }
            }

            Item {
                id: buttonArea
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: root.sideBySide ? 44 : 44 * root.buttons.length

                Repeater {
                    model: root.shownOrder
                    delegate: Item {
                        id: button
                        required property int index
                        required property int modelData
                        readonly property var entry: root.buttons[modelData]
                        objectName: entry.name || ""
                        x: root.sideBySide ? index * buttonArea.width / 2 : 0
                        y: root.sideBySide ? 0 : index * 44
                        width: root.sideBySide ? buttonArea.width / 2 : buttonArea.width
                        height: 44
                        Accessible.role: Accessible.Button
                        Accessible.name: entry.text
                        Accessible.onPressAction: root.buttonClicked(button.modelData)

                        Rectangle {
                            anchors { left: parent.left; right: parent.right; top: parent.top }
                            height: 0.5
                            color: Colors.separator
                        }
                        Rectangle {
                            visible: root.sideBySide && button.index > 0
                            width: 0.5
                            height: parent.height
                            color: Colors.separator
                        }
                        Rectangle {
                            anchors.fill: parent
                            color: Colors.withOpacity(Colors.label, 0.08)
                            visible: tap.pressed
                        }
                        StyledText {
                            anchors.centerIn: parent
                            width: Math.min(implicitWidth, parent.width - 16)
                            elide: Text.ElideRight
                            text: button.entry.text
                            textStyle: Typography.Body
                            weight: button.entry.role === "cancel" ? Font.DemiBold : Font.Normal
                            color: button.entry.role === "destructive" ? Colors.systemRed : Colors.systemBlue
                        }
                        TapHandler {
                            id: tap
                            onTapped: root.buttonClicked(button.modelData)
                        }
                    }
                }
            }
        }
    }
}
