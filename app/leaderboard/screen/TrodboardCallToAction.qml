// The leaderboard's call to action (join the board, join a group): the primary button, which Tab reaches with a
// ring and Space, Return or Enter press.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

PrimaryButton {
    id: button

    Keys.onReturnPressed: if (enabled)
        button.clicked()
    Keys.onEnterPressed: if (enabled)
        button.clicked()

    FocusRing {
        target: button
        // A click gives it the focus too; the ring is for the keyboard's.
        shown: button.visualFocus
        cornerRadius: button.height / 2
    }
}
