// The dashboard's streak card: the current streak between two laurels coloured by its tier, with "day streak"
// or "days streak" beside it; a tap asks the home tab for the streak sheet.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

PlainButton {
    id: root

    required property HomeModel screen
    property int streakCount: 0

    implicitWidth: 160
    implicitHeight: row.implicitHeight + 32

    focusCornerRadius: 16
    Accessible.name: HomeTilePresenter.streakAccessibleName(streakCount)
    onTriggered: root.screen.requestStreaks()

    RoundedGlassCard {
        anchors.fill: parent
        cornerRadius: 16
    }

    Row {
        id: row
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - 32
        spacing: 0

        HomeLaurelCount {
            id: laurels
            objectName: "streakTileLaurels"
            anchors.verticalCenter: parent.verticalCenter
            count: root.streakCount
            laurelHeight: 24
            textStyle: Typography.Headline
        }
        StyledText {
            objectName: "streakTileSubtitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, parent.width - laurels.width)
            leftPadding: 8
            text: HomeTilePresenter.streakSubtitle(root.streakCount)
            textStyle: Typography.Subheadline
            color: Colors.secondaryLabel
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
