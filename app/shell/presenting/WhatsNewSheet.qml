// The What's New sheet: a medium sheet that can be pulled to full height, and dismissed by pulling it down,
// tapping beside it or Escape. Touches on the sheet and beside it stay with it: nothing behind it takes them.
import QtQuick
import Vexlo.UI
import Vexlo.Preferences

PresentationLayer {
    id: sheet

    property bool open: false
    signal dismissed

    readonly property real mediumHeight: height * 0.5
    readonly property real largeHeight: height - 54
    property bool large: false

    // How far the sheet is up and how far between its two heights, each 0 to 1. Only `open` and `large` animate
    // them, never a change of size: the first layout (and any resize) leaves a closed sheet out of sight.
    property real shown: open ? 1 : 0
    Behavior on shown {
        NumberAnimation {
            duration: 320
            easing.type: Easing.OutCubic
        }
    }
    property real largeness: large ? 1 : 0
    Behavior on largeness {
        NumberAnimation {
            duration: 320
            easing.type: Easing.OutCubic
        }
    }
    /// How far the sheet is pulled down: it follows the finger and springs back when let go.
    property real pull: 0

    active: shown > 0
    dismissible: open
    onDismissRequested: sheet.dismissed()
    onOpenChanged: if (open)
        large = false

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.25 * sheet.shown
        MouseArea {
            objectName: "whatsNewDimming"
            anchors.fill: parent
            onClicked: if (sheet.open)
                sheet.dismissed()
        }
    }

    // Under the panel, so that the panel's drag sees a press before this takes it.
    MouseArea {
        x: panel.x
        y: panel.y
        width: panel.width
        height: panel.height
    }

    Rectangle {
        id: panel
        objectName: "whatsNewPanel"
        width: sheet.width
        height: sheet.mediumHeight + (sheet.largeHeight - sheet.mediumHeight) * sheet.largeness
        y: sheet.height - height * sheet.shown + sheet.pull
        radius: Platform.hasGlass ? 38 : 32
        // Dark sheets sit a shade lighter than the screen below them.
        color: Appearance.isDark ? Colors.cardBackground : Colors.appBackground

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 6
            width: 36
            height: 5
            radius: 2.5
            color: Colors.tertiaryLabel
        }

        WhatsNewSheetView {
            anchors.fill: parent
            anchors.topMargin: 14
            onDismiss: sheet.dismissed()
        }

        DragHandler {
            id: drag
            target: null
            yAxis.enabled: true
            xAxis.enabled: false
            onTranslationChanged: if (active)
                sheet.pull = Math.max(0, translation.y)
            onActiveChanged: {
                if (active) {
                    springBack.stop();
                    return;
                }
                const moved = translation.y;
                springBack.start();
                if (moved < -60)
                    sheet.large = true;
                else if (moved > 120 && sheet.large)
                    sheet.large = false;
                else if (moved > 120)
                    sheet.dismissed();
            }
        }
    }

    NumberAnimation {
        id: springBack
        target: sheet
        property: "pull"
        to: 0
        duration: 320
        easing.type: Easing.OutCubic
    }
}
