// A search outcome with nothing to list: a symbol, a title and a message, finished texts shown as given, across
// the full width.
import QtQuick
import Vexlo.Activity

Item {
    id: view

    property string icon
    property string title
    property string message

    implicitHeight: layout.implicitHeight

    ActivityMessageLayout {
        id: layout
        titleName: "searchMessageTitle"
        messageName: "searchMessageText"
        width: view.width
        icon: view.icon
        title: view.title
        message: view.message
    }
}
