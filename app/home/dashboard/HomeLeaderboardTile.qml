// The dashboard's entry to the step leaderboard: a trophy and the board's title; a tap asks the home tab for the
// leaderboard sheet.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

PlainButton {
    id: root

    required property HomeModel screen

    implicitWidth: 160
    implicitHeight: row.implicitHeight + 32

    focusCornerRadius: 16
    Accessible.name: HomeTilePresenter.leaderboardTitle
    onTriggered: root.screen.requestLeaderboard()

    RoundedGlassCard {
        anchors.fill: parent
        cornerRadius: 16
    }

    Row {
        id: row
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - 32
        spacing: 8

        StyledText {
            objectName: "leaderboardTrophy"
            anchors.verticalCenter: parent.verticalCenter
            text: HomeTilePresenter.trophy
            // A colour emoji draws in its own colours; one fixed text colour keeps one glyph cache.
            color: "black"
        }
        StyledText {
            objectName: "leaderboardTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: HomeTilePresenter.leaderboardTitle
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
