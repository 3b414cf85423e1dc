// The tab bar from system version 26: a floating capsule of tabs, and the workout tab in a circle of its own.
// While the screen scrolls down (`minimized`) the capsule folds to the selected tab alone; a tap unfolds it.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Shell

Item {
    id: bar

    required property TabItemModel tabs
    required property TabItemModel sideTabs
    required property color tint
    /// The screen on show scrolls down.
    property bool minimized: false
    /// Unfolded by a tap until the screen scrolls down again.
    property bool unfolded: false
    readonly property bool folded: minimized && !unfolded
    readonly property real fullWidth: bar.width - 42 - (bar.sideTabs.count > 0 ? 62 + 12 : 0)

    signal chosen(int value)

    onMinimizedChanged: unfolded = false

    readonly property color glass: Appearance.isDark ? Qt.rgba(0.17, 0.17, 0.18, 0.94) : Qt.rgba(1, 1, 1, 0.94)
    readonly property color rim: Colors.withOpacity(Colors.label, 0.08)
    readonly property color shadow: Colors.withOpacity("black", Appearance.isDark ? 0.35 : 0.08)

    height: 62 + 25

    FirstFrameGate {
        id: firstFrame
    }

    // A soft shadow under the glass.
    Rectangle {
        x: capsule.x - 1
        y: capsule.y + 3
        width: capsule.width + 2
        height: capsule.height + 2
        radius: height / 2
        color: bar.shadow
    }

    Rectangle {
        id: capsule
        objectName: "tabCapsule"
        x: 21
        y: 0
        width: bar.folded ? 62 : bar.fullWidth
        height: 62
        radius: height / 2
        color: bar.glass
        border.width: 0.5
        border.color: bar.rim
        clip: true
        // Folding animates; the bar taking its width at the start does not, so the first frame shows it whole.
        Behavior on width {
            enabled: firstFrame.open
            NumberAnimation { duration: 260; easing.type: Easing.OutCubic }
        }

        Row {
            anchors.fill: parent
            anchors.margins: 4

            Repeater {
                model: bar.tabs

                delegate: Item {
                    id: cell
                    required property int value
                    required property string title
                    required property string symbol
                    required property bool selected
                    // Folded, the selected tab takes the whole capsule and the others give up their room.
                    width: bar.folded ? (selected ? capsule.width - 8 : 0) : (capsule.width - 8) / Math.max(1, bar.tabs.count)
                    height: capsule.height - 8
                    visible: !bar.folded || selected

                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        visible: cell.selected
                        color: Colors.withOpacity(Colors.label, Appearance.isDark ? 0.12 : 0.06)
                    }

                    TabBarItem {
                        objectName: "tabItem" + cell.value
                        anchors.fill: parent
                        title: cell.title
                        symbol: cell.symbol
                        selected: cell.selected
                        tint: bar.tint
                        showsTitle: !bar.folded
                        enabled: !bar.folded
                        onChosen: bar.chosen(cell.value)
                    }
                }
            }
        }

        // Folded, a tap unfolds the bar instead of choosing the tab again.
        TapHandler {
            objectName: "unfoldTabBar"
            enabled: bar.folded
            onTapped: bar.unfolded = true
        }
    }

    // The workout tab, while there is one.
    Repeater {
        model: bar.sideTabs

        delegate: Item {
            id: side
            required property int value
            required property string title
            required property string symbol
            required property bool selected
            x: bar.width - 21 - width
            y: 0
            width: 62
            height: 62

            Rectangle {
                x: -1
                y: 3
                width: parent.width + 2
                height: parent.height + 2
                radius: height / 2
                color: bar.shadow
            }

            Rectangle {
                objectName: "workoutTabCircle"
                anchors.fill: parent
                radius: 31
                color: bar.glass
                border.width: 0.5
                border.color: bar.rim

                TabBarItem {
                    objectName: "tabItem" + side.value
                    anchors.fill: parent
                    title: side.title
                    symbol: side.symbol
                    selected: side.selected
                    tint: bar.tint
                    symbolSize: 24
                    showsTitle: false
                    onChosen: bar.chosen(side.value)
                }
            }
        }
    }
}
