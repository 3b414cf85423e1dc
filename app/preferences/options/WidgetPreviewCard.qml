// One widget preview on its card: the widget's own view, drawn from the entry its container built.
import QtQuick
import Vexlo.UI

Rectangle {
    id: card

    /// `{view, family, entry}` from the settings services; empty when the app offers no such widget.
    required property var preview

    readonly property bool offered: preview !== undefined && preview.view !== undefined

    visible: offered
    radius: 28
    color: Colors.cardBackground
    clip: true

    Loader {
        id: widget
        objectName: "widgetPreviewView"
        anchors.fill: parent
        Component.onCompleted: card.load()
    }

    function load() {
        if (card.offered)
            widget.setSource(card.preview.view, {family: card.preview.family, entry: card.preview.entry})
    }
    onPreviewChanged: load()
}
