// The workout detail screen's controls before system version 26: a row of round buttons over the map. Close at
// the leading edge; at the trailing edge, for a route that can be replayed, play on the round label outside
// replay or the bare exit-replay and play/pause symbols during it; then the menu on the round label outside
// replay.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Activity

Item {
    id: row

    required property ActivityDetailChrome chrome

    signal closeClicked()
    signal exitReplayClicked()
    signal playClicked()
    /// A DetailMenuActions.Action.
    signal menuChosen(int action)

    height: 40 + 2 * 16
    enabled: chrome.controlsEnabled
    opacity: enabled ? 1 : 0.4
    Behavior on opacity { NumberAnimation { duration: Motion.quickDuration } }

    RoundButton {
        objectName: "rowCloseButton"
        x: 16
        y: 16
        symbolName: "xmark"
        label: row.chrome.closeLabel
        onClicked: row.closeClicked()
    }

    Row {
        objectName: "detailButtonRowTrailing"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        height: 40
        spacing: 8

        BareButton {
            objectName: "rowExitReplayButton"
            visible: row.chrome.showsExitReplay
            symbolName: "arrow.counterclockwise"
            label: row.chrome.exitReplayLabel
            onClicked: row.exitReplayClicked()
        }
        BareButton {
            objectName: "rowPlayButton"
            visible: row.chrome.showsPlayButton && !row.chrome.playOnRoundLabel
            symbolName: row.chrome.playSymbol
            label: row.chrome.playLabel
            onClicked: row.playClicked()
        }
        RoundButton {
            objectName: "rowRoundPlayButton"
            visible: row.chrome.showsPlayButton && row.chrome.playOnRoundLabel
            symbolName: "play.fill"
            label: row.chrome.playLabel
            onClicked: row.playClicked()
        }
        RoundButton {
            id: menuButton
            objectName: "rowMenuButton"
            visible: row.chrome.showsMenu
            symbolName: "ellipsis"
            label: row.chrome.menuLabel
            onClicked: { Haptics.selection(); menu.open() }

            ActivityDetailMenu {
                id: menu
                objectName: "rowMenu"
                x: menuButton.width - width
                y: menuButton.height + 10
                entries: visible ? row.chrome.menuEntries : []
                onChosen: action => row.menuChosen(action)
            }
        }
    }

    /// A symbol on the round label, the label's whole square tappable; Tab rings it, Space or Return press it.
    component RoundButton: PlainButton {
        id: round
        required property string symbolName
        required property string label
        signal clicked()
        width: 40
        height: 40
        Accessible.name: label
        onTriggered: round.clicked()

        CloseButtonLabel {
            anchors.fill: parent
            symbolName: round.symbolName
            opacity: round.pressed ? 0.7 : 1
        }
    }

    /// A symbol in the title-3 size without a label behind it.
    component BareButton: PlainButton {
        id: bare
        required property string symbolName
        required property string label
        signal clicked()
        width: 40
        height: 40
        Accessible.name: label
        onTriggered: bare.clicked()

        Symbol {
            anchors.centerIn: parent
            name: bare.symbolName
            size: 20
            weight: Font.DemiBold
            color: Colors.label
            opacity: bare.pressed ? 0.5 : 1
        }
    }
}
