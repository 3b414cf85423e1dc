// The day picked in the history calendar, as a day row with the month's name, floating at the top of the scroll
// area with a close control; it grows in from 0.85 and fades, and leaves the same way.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.History

Item {
    id: card

    required property HistoryModel screen
    readonly property bool shown: screen.showsSelectedDayCard && screen.isCalendarMode
    /// The extra top padding of the older systems, which float the card below their header.
    readonly property real extraTop: Platform.hasGlass ? 0 : 16

    height: 16 + extraTop + row.height + 16
    visible: opacity > 0
    opacity: shown ? 1 : 0
    scale: shown ? 1 : 0.85
    Behavior on opacity { NumberAnimation { duration: Motion.easeDuration; easing.type: Easing.InOutQuad } }
    Behavior on scale { NumberAnimation { duration: Motion.easeDuration; easing.type: Easing.InOutQuad } }

    // The card floats over the calendar: a plate of the screen's ground under its glass keeps the month titles
    // and weekday letters from showing through it.
    Rectangle {
        objectName: "selectedDayPlate"
        x: row.x
        y: row.y
        width: row.width
        height: row.height
        radius: 20
        antialiasing: true
        color: Colors.screenBackgroundColor
    }

    DailyRecordRow {
        id: row
        settings: card.screen.settings
        objectName: "selectedDayRow"
        x: 16
        y: 16 + card.extraTop
        width: card.width - 32
        date: card.screen.selectedDay.date
        stepCount: card.screen.selectedDay.stepCount
        goal: card.screen.selectedDay.goal
        isRestDay: card.screen.selectedDay.isRestDay
        hasWorkout: card.screen.selectedDay.hasWorkout
        progress: card.screen.selectedDay.progress
        distance: card.screen.selectedDay.distance
        calories: card.screen.selectedDay.calories
        showMonth: true
    }

    PlainButton {
        id: closeDay
        objectName: "selectedDayCloseButton"
        anchors.right: parent.right
        y: card.extraTop
        // The 12-point symbol with the default padding twice around it, all of it tappable; the ring hugs it.
        width: 12 + 4 * 16
        height: 12 + 4 * 16
        focusOutset: 4 - 24
        //: Accessibility label of the button that closes the picked day's card in the history
        Accessible.name: qsTr("Close day")
        onTriggered: card.screen.clearSelectedDate()

        Symbol {
            anchors.centerIn: parent
            name: "xmark"
            size: 12
            weight: Font.DemiBold
            color: Colors.primary
        }
    }
}
