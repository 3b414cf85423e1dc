// The frame of every settings sheet: the close chrome (a bar with the title from version 26, the round button over
// a blurred strip before it), and a vertical scroll of the sheet's column on the screen background, 16 points from
// the sides and below the chrome.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Rectangle {
    id: frame

    property alias title: chrome.title
    default property alias content: column.data
    property real spacing: 16
    /// Below the column.
    property real bottomPadding: 50
    readonly property real topPadding: chrome.topPadding
    readonly property Flickable scroller: scroll

    signal dismiss()

    color: Colors.screenBackgroundColor
    focus: true
    Keys.onEscapePressed: frame.dismiss()

    SheetCloseChrome {
        id: chrome
        anchors.fill: parent
        onDismiss: frame.dismiss()

        Flickable {
            id: scroll
            objectName: "sheetScroll"
            anchors.fill: parent
            contentHeight: column.height + chrome.topPadding + frame.bottomPadding
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                x: 16
                y: chrome.topPadding
                width: scroll.width - 32
                spacing: frame.spacing
            }
        }
    }
}
