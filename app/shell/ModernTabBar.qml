// The tab bar from system version 26: a floating capsule of tabs, and the workout tab in a circle of its own.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI

Item {
    id: bar

    required property var tabs
    required property int selected
    required property color tint

    signal chosen(int value)

    readonly property var mainTabs: tabs.filter(tab => tab.role === "tab")
    readonly property var sideTab: tabs.find(tab => tab.role !== "tab")

    height: 62 + 25

    // A soft shadow under the glass.
    Rectangle {
        x: capsule.x - 1
        y: capsule.y + 3
        width: capsule.width + 2
        height: capsule.height + 2
        radius: height / 2
        color: Colors.withOpacity("black", Appearance.isDark ? 0.35 : 0.08)
    }

    Rectangle {
        id: capsule
        objectName: "tabCapsule"
        x: 21
        y: 0
        width: bar.width - 42 - (bar.sideTab ? 62 + 12 : 0)
        height: 62
        radius: height / 2
        color: Appearance.isDark ? Qt.rgba(0.17, 0.17, 0.18, 0.94) : Qt.rgba(1, 1, 1, 0.94)
        border.width: 0.5
        border.color: Colors.withOpacity(Colors.label, 0.08)

        Row {
            anchors.fill: parent
            anchors.margins: 4

            Repeater {
                model: bar.mainTabs

                delegate: Item {
                    id: cell
                    required property var modelData
                    readonly property bool isSelected: modelData.value === bar.selected
                    width: (capsule.width - 8) / Math.max(1, bar.mainTabs.length)
                    height: capsule.height - 8

                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        visible: cell.isSelected
                        color: Colors.withOpacity(Colors.label, Appearance.isDark ? 0.12 : 0.06)
                    }

                    TabBarItem {
                        objectName: "tabItem" + cell.modelData.value
                        anchors.fill: parent
                        title: cell.modelData.title
                        symbol: cell.modelData.symbol
                        selected: cell.isSelected
                        tint: bar.tint
                        onChosen: bar.chosen(cell.modelData.value)
                    }
                }
            }
        }
    }

    Rectangle {
        x: side.x - 1
        y: side.y + 3
        width: side.width + 2
        height: side.height + 2
        radius: height / 2
        visible: side.visible
        color: Colors.withOpacity("black", Appearance.isDark ? 0.35 : 0.08)
    }

    Rectangle {
        id: side
        objectName: "workoutTabCircle"
        visible: bar.sideTab !== undefined
        x: bar.width - 21 - width
        y: 0
        width: 62
        height: 62
        radius: 31
        color: capsule.color
        border.width: capsule.border.width
        border.color: capsule.border.color

        TabBarItem {
            objectName: "tabItem3"
            anchors.fill: parent
            title: bar.sideTab ? bar.sideTab.title : ""
            symbol: bar.sideTab ? bar.sideTab.symbol : "figure.run"
            selected: bar.sideTab !== undefined && bar.sideTab.value === bar.selected
            tint: bar.tint
            symbolSize: 24
            showsTitle: false
            onChosen: bar.chosen(3)
        }
    }
}
