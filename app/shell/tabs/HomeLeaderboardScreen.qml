// The leaderboard screen of the home tab: it takes the invite code the navigation state holds, and clears it.
import QtQuick
import Vexlo.Leaderboard
import Vexlo.Managers

TrodboardView {
    services: LeaderboardScreens
    pendingInviteCode: NavigationManager.pendingGroupInviteCode
    // Cleared at the next turn: a code that arrives while the screen is on show is taken while the binding above
    // still writes it, and clearing it there would loop that binding.
    onInviteCodeTaken: clearing.restart()

    Timer {
        id: clearing
        interval: 0
        onTriggered: NavigationManager.pendingGroupInviteCode = undefined
    }
}
