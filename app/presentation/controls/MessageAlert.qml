// An alert with a title, a message and one button ("OK" unless told) over what it dims; closing it is the only
// way on.
import QtQuick
import Vexlo.UI

Item {
    id: root

    property string title
    property string message
    //: OK button
    property string okText: qsTr("OK")

    signal closed()

    /// What had the keys before the alert took them; they go back to it when the alert goes.
    property Item returnFocusTo: null

    Accessible.role: Accessible.AlertMessage
    Accessible.name: title
    // Shown, it takes the keys from what lies under it (a sheet whose Escape closes it, say), and gives them back
    // when hidden; made by a loader, its going hands them back by itself.
    Component.onCompleted: if (visible)
        takeFocus()
    onVisibleChanged: visible ? takeFocus() : giveFocusBack()
    function takeFocus() {
        returnFocusTo = Window.activeFocusItem;
        forceActiveFocus();
    }
    function giveFocusBack() {
        // Out of its focus scope's choice first: a scope given the focus back hands it on to its chosen child.
        focus = false;
        if (returnFocusTo !== null && returnFocusTo.visible)
            returnFocusTo.forceActiveFocus();
        returnFocusTo = null;
    }
    // Its one button answers Return, Enter and Escape, as an alert's only button does.
    Keys.onReturnPressed: root.closed()
    Keys.onEnterPressed: root.closed()
    Keys.onEscapePressed: root.closed()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.3)
        TapHandler {} // modal: taps outside the card do nothing
    }

    Rectangle {
        objectName: "alertCard"
        anchors.centerIn: parent
        width: 270
        height: body.y + body.implicitHeight + 1 + okButton.height // the texts, the separator and the button
        radius: 14
        color: Appearance.isDark ? Qt.rgba(0.17, 0.17, 0.18, 0.97) : Qt.rgba(0.97, 0.97, 0.97, 0.97)

        Column {
            id: body
            x: 16
            y: 19
            width: parent.width - 32
            spacing: 4

            StyledText {
                objectName: "alertTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.title
                textStyle: Typography.Headline
            }
            StyledText {
                objectName: "alertMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.message
                textStyle: Typography.Footnote
                bottomPadding: 19
            }
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: okButton.top }
            height: 1
            color: Colors.separator
        }
        PlainButton {
            id: okButton
            objectName: "alertOkButton"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 44
            // Inside the card's edge, which the button meets.
            focusCornerRadius: 11
            focusOutset: -3
            Accessible.name: root.okText
            onTriggered: root.closed()

            StyledText {
                anchors.centerIn: parent
                text: root.okText
                textStyle: Typography.Body
                weight: Font.DemiBold
                color: Colors.blue
            }
        }
    }
}
