// The frame of the profile's sheets: the close chrome with its title, an optional control at the trailing end of
// the bar (Save), and a vertical scroll of the sheet's column on the screen background. Escape closes.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Rectangle {
    id: frame

    property alias title: chrome.title
    default property alias content: column.data
    /// A control at the trailing end of the bar, beside the close button.
    property alias trailing: chrome.trailing
    property real spacing: 16
    property real sidePadding: 16
    property real bottomPadding: 50
    /// Whether the close button and Escape close the sheet.
    property bool closable: true
    readonly property real topPadding: chrome.topPadding
    readonly property Flickable scroller: scroll

    signal dismiss()

    color: Colors.screenBackgroundColor
    focus: true
    Keys.onEscapePressed: if (frame.closable)
        frame.dismiss()

    SheetCloseChrome {
        id: chrome
        anchors.fill: parent
        enabled: frame.closable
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
                x: Math.max(frame.sidePadding, (scroll.width - width) / 2)
                y: chrome.topPadding
                width: Math.min(scroll.width - 2 * frame.sidePadding, 700)
                spacing: frame.spacing
            }
        }
    }
}
