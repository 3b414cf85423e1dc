// The tab bar before system version 26: five tabs across a bar along the bottom edge.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Shell

Rectangle {
    id: bar

    required property TabItemModel tabs
    required property color tint

    signal chosen(int value)

    height: 49 + 34
    color: Appearance.isDark ? Qt.rgba(0.07, 0.07, 0.07, 0.94) : Qt.rgba(0.98, 0.98, 0.98, 0.94)

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 0.5
        color: Colors.separator
    }

    Row {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 49

        Repeater {
            model: bar.tabs

            delegate: TabBarItem {
                id: cell
                required property int value
                objectName: "tabItem" + value
                width: bar.width / Math.max(1, bar.tabs.count)
                height: 49
                tint: bar.tint
                idleColor: Colors.systemGray
                symbolSize: 22
                onChosen: bar.chosen(cell.value)
            }
        }
    }
}
