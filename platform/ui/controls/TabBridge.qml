// A stop of Tab's order that nobody sees: reached, it hands the focus on, to what `forward` names when Tab came
// to it, to what `backward` names when Shift+Tab did, or, where that names nothing on show, to the next stop the
// way the keys went. Qt keeps Tab inside each popup; bridges at the ends of a screen and of a panel it keeps open
// beside itself (a popup that lets the screen work on) join the two into one round.
import QtQuick
import QtQuick.Controls.Basic

Control {
    id: bridge

    /// Functions that return the item to focus, or null to pass on.
    property var forward: null
    property var backward: null

    width: 0
    height: 0
    focusPolicy: Qt.TabFocus
    Accessible.ignored: true
    // The reason is known once the focus has come.
    onActiveFocusChanged: if (activeFocus)
        handOnLater.restart()
    Timer {
        id: handOnLater
        interval: 0
        onTriggered: bridge.handOn()
    }

    function handOn() {
        if (!bridge.activeFocus)
            return;
        const ahead = bridge.focusReason !== Qt.BacktabFocusReason;
        const named = ahead ? bridge.forward : bridge.backward;
        let target = typeof named === "function" ? named() : null;
        if (target === null || target === undefined || !target.visible)
            target = bridge.nextItemInFocusChain(ahead);
        if (target !== null && target !== bridge)
            target.forceActiveFocus(ahead ? Qt.TabFocusReason : Qt.BacktabFocusReason);
    }
}
