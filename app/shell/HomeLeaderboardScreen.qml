// The leaderboard screen of the home tab: it takes the invite code the navigation state holds, and clears it.
import QtQuick
import Vexlo.Leaderboard
import Vexlo.Managers

TrodboardView {
    services: LeaderboardScreens
    pendingInviteCode: NavigationManager.pendingGroupInviteCode
    onInviteCodeTaken: NavigationManager.pendingGroupInviteCode = undefined
}
