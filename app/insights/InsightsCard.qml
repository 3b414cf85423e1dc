// The shared card surface of the year in review: a rounded card on the adaptive surface with a faint edge.
import QtQuick
import Vexlo.UI

Rectangle {
    id: card

    default property alias content: inner.data
    property real padding: 16

    implicitHeight: inner.childrenRect.height + 2 * padding
    radius: 20
    color: Colors.cardBackground
    border.width: 0.5
    border.color: Colors.withOpacity(Colors.secondary, 0.5)

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: card.padding
    }
}
