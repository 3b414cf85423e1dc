// The workout detail screen's navigation toolbar from system version 26: the close button at the leading edge;
// at the trailing edge the exit-replay button during replay, the play or pause button tinted with the kind's
// colour for a route that can be replayed, and the menu outside replay.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Item {
    id: bar

    required property ActivityDetailChrome chrome

    signal closeClicked()
    signal exitReplayClicked()
    signal playClicked()
    /// A DetailMenuActions.Action.
    signal menuChosen(int action)

    height: 60
    enabled: chrome.controlsEnabled
    opacity: enabled ? 1 : 0.4
    Behavior on opacity { NumberAnimation { duration: Motion.quickDuration } }

    GlassButton {
        objectName: "toolbarCloseButton"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        symbol: "xmark"
        // The system close role: a plain glass circle with the cross.
        Accessible.name: bar.chrome.closeLabel
        onClicked: bar.closeClicked()
    }

    Row {
        id: trailing
        objectName: "detailToolbarTrailing"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        GlassButton {
            objectName: "toolbarExitReplayButton"
            visible: bar.chrome.showsExitReplay
            width: 44
            height: 44
            symbol: "arrow.counterclockwise"
            foreground: Colors.label
            Accessible.name: bar.chrome.exitReplayLabel
            onClicked: bar.exitReplayClicked()
        }
        GlassButton {
            id: playButton
            objectName: "toolbarPlayButton"
            visible: bar.chrome.showsPlayButton
            width: 44
            height: 44
            prominent: true
            tint: bar.chrome.kindColor
            symbol: bar.chrome.playSymbol
            Accessible.name: bar.chrome.playLabel
            onClicked: bar.playClicked()
            // The symbol replaces the other one with a small shrink and spring back.
            onSymbolChanged: symbolSwap.restart()

            SequentialAnimation {
                id: symbolSwap
                NumberAnimation {
                    target: playButton.contentItem
                    property: "scale"
                    to: 0.6
                    duration: 90
                    easing.type: Easing.InCubic
                }
                NumberAnimation {
                    target: playButton.contentItem
                    property: "scale"
                    to: 1
                    duration: 160
                    easing.type: Easing.OutBack
                }
            }
        }
        GlassButton {
            id: menuButton
            objectName: "toolbarMenuButton"
            visible: bar.chrome.showsMenu
            width: 44
            height: 44
            symbol: "ellipsis"
            foreground: Colors.label
            Accessible.name: bar.chrome.menuLabel
            onClicked: { Haptics.selection(); menu.open() }

            ActivityDetailMenu {
                id: menu
                objectName: "toolbarMenu"
                x: menuButton.width - width
                y: menuButton.height + 10
                entries: visible ? bar.chrome.menuEntries : []
                onChosen: action => bar.menuChosen(action)
            }
        }
    }
}
