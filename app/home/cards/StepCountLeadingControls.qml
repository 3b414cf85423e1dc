// The front step card's top leading corner: the streak laurels with the day count, which ask for the streak
// sheet, and the trophy, which asks for the leaderboard sheet.
import QtQuick
import Vexlo.UI
import Vexlo.Home

Row {
    id: root

    required property HomeModel screen
    required property StepCountDisplayPresenter values

    spacing: 0

    HomeQuickSettings {
        id: quick
        objectName: "leadingQuickSettings"
        services: root.screen.services
        dataStore: root.screen.dataStore
        settings: root.screen.settings
        selectedDate: root.screen.selectedDate
    }

    PlainButton {
        id: streakButton
        objectName: "cornerStreakButton"
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: laurels.implicitWidth + 24
        implicitHeight: Math.max(44, laurels.implicitHeight + 24)
        width: implicitWidth
        height: implicitHeight
        focusCornerRadius: 12
        Accessible.name: HomeTilePresenter.streakAccessibleName(quick.streakCount)
        onTriggered: root.screen.requestStreaks()

        HomeLaurelCount {
            id: laurels
            objectName: "cornerLaurels"
            anchors.centerIn: parent
            spacing: 1
            count: quick.streakCount
            laurelHeight: 22
            textStyle: Typography.Subheadline
        }
    }

    PlainButton {
        objectName: "cornerLeaderboardButton"
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 44
        Accessible.name: HomeTilePresenter.leaderboardTitle
        onTriggered: root.screen.requestLeaderboard()

        StyledText {
            anchors.centerIn: parent
            text: HomeTilePresenter.trophy
            fixedSize: 18
            // A colour emoji draws in its own colours; one fixed text colour keeps one glyph cache.
            color: "black"
        }
    }
}
