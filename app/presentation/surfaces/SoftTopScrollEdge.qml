// The soft top edge of a scroll view from system version 26: content fades out as it scrolls under the top
// edge. Before 26 nothing is added. Never changes the scroll view's content, insets or position.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    default property alias content: holder.data
    /// The colour the content fades into: the screen's background.
    property color edgeColor: Colors.appBackground
    property real edgeHeight: 32
    readonly property bool soft: Platform.hasGlass

    Item {
        id: holder
        anchors.fill: parent
    }
    Rectangle {
        objectName: "softEdge"
        visible: root.soft
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: root.edgeHeight
        gradient: Gradient {
            GradientStop { position: 0; color: Colors.withOpacity(root.edgeColor, 0.9) }
            GradientStop { position: 0.45; color: Colors.withOpacity(root.edgeColor, 0.55) }
            GradientStop { position: 1; color: Colors.withOpacity(root.edgeColor, 0) }
        }
    }
}
