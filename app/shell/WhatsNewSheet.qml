// The What's New sheet: a medium sheet that can be pulled to full height, and dismissed by pulling it down or
// tapping beside it.
import QtQuick
import Vexlo.UI

Item {
    id: sheet

    property bool open: false
    signal dismissed

    readonly property real mediumHeight: height * 0.5
    readonly property real largeHeight: height - 54
    property bool large: false

    anchors.fill: parent
    visible: panel.y < height
    z: 90
    onOpenChanged: if (open)
        large = false

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: sheet.open ? 0.25 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: 300
            }
        }
        TapHandler {
            enabled: sheet.open
            onTapped: sheet.dismissed()
        }
    }

    Rectangle {
        id: panel
        width: sheet.width
        height: sheet.large ? sheet.largeHeight : sheet.mediumHeight
        y: sheet.open ? sheet.height - height + (drag.active ? Math.max(0, drag.translation.y) : 0) : sheet.height
        radius: Platform.hasGlass ? 38 : 32
        // Dark sheets sit a shade lighter than the screen below them.
        color: Appearance.isDark ? Colors.cardBackground : Colors.appBackground
        Behavior on y {
            enabled: !drag.active
            NumberAnimation {
                duration: 320
                easing.type: Easing.OutCubic
            }
        }
        Behavior on height {
            NumberAnimation {
                duration: 320
                easing.type: Easing.OutCubic
            }
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 6
            width: 36
            height: 5
            radius: 2.5
            color: Colors.tertiaryLabel
        }

        PlaceholderScreen {
            anchors.fill: parent
            anchors.topMargin: -60
            color: "transparent"
            //: Title of the sheet that shows what changed in this version
            title: qsTr("What's New")
        }

        DragHandler {
            id: drag
            target: null
            yAxis.enabled: true
            xAxis.enabled: false
            onActiveChanged: {
                if (active)
                    return;
                const moved = translation.y;
                if (moved < -60)
                    sheet.large = true;
                else if (moved > 120 && sheet.large)
                    sheet.large = false;
                else if (moved > 120)
                    sheet.dismissed();
            }
        }
    }
}
