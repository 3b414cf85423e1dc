// Switches the week's and month's figures between totals and per-day averages: "sum" while totals show,
// "character" while averages do; the symbol is replaced with a shrink-and-grow when the mode changes.
import QtQuick
import Vexlo.UI
import Vexlo.Home

PlainButton {
    id: root

    required property HomeQuickSettings quickSettings
    property real buttonWidth: 28
    property real buttonHeight: 28
    /// The symbol on screen; it follows the mode through the replace animation.
    property string shownSymbol

    implicitWidth: buttonWidth
    implicitHeight: buttonHeight

    Accessible.name: shownSymbol
    onTriggered: root.quickSettings.toggleCountMode()
    Component.onCompleted: shownSymbol = quickSettings.countModeSymbol

    Symbol {
        id: symbol
        objectName: "countModeSymbol"
        anchors.centerIn: parent
        name: root.shownSymbol
        size: 17
        color: Colors.secondaryLabel
    }

    Connections {
        target: root.quickSettings
        function onStateChanged() {
            if (root.quickSettings.countModeSymbol !== root.shownSymbol)
                replace.restart()
        }
    }

    SequentialAnimation {
        id: replace
        objectName: "countModeReplace"
        ParallelAnimation {
            NumberAnimation { target: symbol; property: "scale"; to: 0.4; duration: 120; easing.type: Easing.InQuad }
            NumberAnimation { target: symbol; property: "opacity"; to: 0; duration: 120 }
        }
        PropertyAction { target: root; property: "shownSymbol"; value: root.quickSettings.countModeSymbol }
        ParallelAnimation {
            NumberAnimation { target: symbol; property: "scale"; to: 1; duration: 200; easing.type: Easing.OutBack }
            NumberAnimation { target: symbol; property: "opacity"; to: 1; duration: 160 }
        }
    }
}
