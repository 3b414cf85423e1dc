// A placeholder row while a board loads: grey shapes where the rank, the avatar, the name and the figure go, on
// the entry row's metrics. It fades and slides in, staggered, then breathes until the rows replace it.
import QtQuick

Item {
    id: row

    property int index: 0
    /// When the list appeared (ms since the epoch; 0 for none).
    property real listAppearTime: 0
    property bool isVisible: false
    property bool shimmer: false

    readonly property var nameWidths: [80, 100, 60, 90, 70]
    readonly property color fill: Qt.rgba(0.56, 0.56, 0.58, 0.15)

    objectName: "skeletonRow"
    implicitHeight: 52
    opacity: isVisible ? (shimmer ? breath.value : 1) : 0
    transform: Translate { y: row.isVisible ? 0 : 20 }

    Component.onCompleted: {
        const elapsed = listAppearTime > 0 ? (Date.now() - listAppearTime) / 1000 : Infinity
        const stagger = index * 0.05
        entrance.delay = elapsed < stagger + 0.35 ? stagger * 1000 : 0
        entrance.start()
    }
    SequentialAnimation {
        id: entrance
        property real delay: 0
        PauseAnimation { duration: entrance.delay }
        PropertyAction { target: row; property: "isVisible"; value: true }
        PauseAnimation { duration: 350 }
        PropertyAction { target: row; property: "shimmer"; value: true }
    }
    Behavior on opacity { enabled: !row.shimmer; NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
    QtObject {
        id: breath
        property real value: 1
    }
    SequentialAnimation {
        running: row.shimmer
        loops: Animation.Infinite
        NumberAnimation { target: breath; property: "value"; from: 1; to: 0.4; duration: 800; easing.type: Easing.InOutQuad }
        NumberAnimation { target: breath; property: "value"; from: 0.4; to: 1; duration: 800; easing.type: Easing.InOutQuad }
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12
        Item {
            width: 32
            height: parent.height
            Rectangle { anchors.centerIn: parent; width: 20; height: 14; radius: 4; color: row.fill }
        }
        Rectangle { width: 36; height: 36; radius: 18; color: row.fill; anchors.verticalCenter: parent.verticalCenter }
        Rectangle {
            objectName: "skeletonName"
            width: row.nameWidths[row.index % 5]
            height: 14
            radius: 4
            color: row.fill
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Rectangle {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 60
        height: 14
        radius: 4
        color: row.fill
    }
}
