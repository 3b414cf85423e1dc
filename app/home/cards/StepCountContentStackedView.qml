// The step card of a neighbouring period, drawn by the card stack while a swipe is under way: the same face as
// the front card for its own `selectedDate`, with figures worked out from the stored days when that date
// changes. Its corners show the streak, the trophy, the rest day and the count mode as the front card does;
// only the share button acts, asking for the share preview of this card's period.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Item {
    id: root

    required property HomeModel screen
    /// A date inside the period the card shows.
    property date selectedDate
    property bool enableAnimation: false
    readonly property alias values: values
    readonly property alias content: content

    implicitHeight: face.implicitHeight
    Accessible.role: Accessible.Grouping
    Accessible.name: values.accessibleSummary

    StackedCardPresenter {
        id: values
        dataStore: root.screen.dataStore
        settings: root.screen.settings
        selectedDate: root.selectedDate
    }

    StepCountContentModel {
        id: content
        haptics: Haptics
        services: root.screen.services
        dataStore: root.screen.dataStore
        settings: root.screen.settings
        smallScreen: PresentationHelpers.isSmallScreen()
    }

    ProgressShadow {
        anchors.fill: parent
        progress: Math.min(values.progress, 1)
        lineWidth: 6
        inProgressColor: content.inProgressColor
        completedColor: content.completedColor
        blur: 10
        cornerRadius: 32

        StepCountCardFace {
            id: face
            screen: root.screen
            values: values
            content: content
            enableAnimation: root.enableAnimation
        }
    }

    Row {
        objectName: "stackedLeadingCorner"
        anchors.top: parent.top
        anchors.left: parent.left
        height: 44

        Item {
            objectName: "stackedStreak"
            width: streakRow.implicitWidth + 32
            height: 44
            Accessible.role: Accessible.StaticText
            Accessible.name: content.streakAccessibleName

            HomeLaurelCount {
                id: streakRow
                anchors.centerIn: parent
                spacing: 1
                count: content.currentStreakCount
                laurelHeight: 22
                textStyle: Typography.Subheadline
            }
        }

        Text {
            objectName: "stackedTrophy"
            width: 28
            height: 44
            text: HomeTilePresenter.trophy
            font.pixelSize: 18
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    Row {
        objectName: "stackedTrailingCorner"
        anchors.top: parent.top
        anchors.right: parent.right
        height: 44

        Text {
            objectName: "stackedRestDay"
            width: 28 + 16
            height: 44
            leftPadding: 16
            text: HomeTilePresenter.restDayIndicator
            font.pixelSize: 18
            opacity: values.isRestDay ? 1 : 0.4
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        Item {
            objectName: "stackedCountMode"
            visible: !values.showsFlights
            width: visible ? 28 : 0
            height: 44

            Symbol {
                anchors.centerIn: parent
                name: values.showsAverage ? "character" : "sum"
                color: Colors.secondary
            }
        }

        PlainButton {
            objectName: "stackedShareButton"
            width: 28 + 8 + 16
            height: 44
            focusCornerRadius: 12
            Accessible.name: content.shareAccessibleName
            onTriggered: root.screen.requestShare(values.share)

            Symbol {
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                name: "square.and.arrow.up"
                color: Colors.secondary
            }
        }
    }
}
