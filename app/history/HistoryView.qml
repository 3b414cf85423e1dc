// The history screen: every month with step data, as the month calendars of one year or as the day rows of one
// month. From system version 26 it sits under a navigation bar with its menus; before it under its own compact
// header. A floating button brings the latest month back while it is scrolled out of view, and the day picked
// in a calendar floats at the top as a card.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.History

Rectangle {
    id: root

    /// The month list mode shows (two-way with `selectedMonthEdited`).
    property date selectedMonth
    /// The owner's selected date when the screen is a column beside it (`hasColumnSelection`).
    property date columnSelection
    property bool hasColumnSelection: false
    property bool showsSettingsButton: false
    /// The signed-in account, for the settings button's avatar: the gear while nobody is signed in.
    property bool accountSignedIn: false
    property string accountAvatarUrl
    /// False where the screen is a tab, which has no close button.
    property bool dismissible: true
    /// The store, the settings and the workouts the screen follows, from its host; tests hand in their own model.
    property QtObject dataStore: null
    property QtObject settings: null
    property HistoryWorkouts workouts: null
    property HistoryModel screen: HistoryModel {
        dataStore: root.dataStore
        settings: root.settings
        workouts: root.workouts
        platform: Platform
    }

    signal selectedMonthEdited(date month)
    signal columnSelectionEdited(date day)
    signal settingsRequested()
    signal dismiss()

    readonly property bool toolbar: screen.usesNavigationToolbar
    readonly property bool calendar: screen.isCalendarMode
    readonly property real topInset: toolbar ? navigationBar.height : compactHeader.height

    color: Colors.screenBackgroundColor

    Binding { target: root.screen; property: "hasColumnSelection"; value: root.hasColumnSelection }
    Binding { target: root.screen; property: "dismissible"; value: root.dismissible }
    Binding { target: root.screen; property: "columnSelection"; value: root.columnSelection }
    // The width class is the window's: as a column the screen is narrower than its window.
    Binding { target: root.screen; property: "windowWidth"; value: root.Window.width > 0 ? root.Window.width : root.width }

    onSelectedMonthChanged: screen.selectedMonth = selectedMonth
    Component.onCompleted: screen.selectedMonth = selectedMonth
    // Each appearance brings the screen back to the current month.
    ScreenAppearance.onAppeared: {
        screen.appeared();
        scroller.anchorToMode();
    }

    Connections {
        target: root.screen
        // Only a month of the screen's own choosing goes back: the owner's date within it stays as it was given.
        function onSelectedMonthChanged() {
            if (!root.screen.isSelectedMonth(root.selectedMonth))
                root.selectedMonthEdited(root.screen.selectedMonth)
        }
        function onColumnSelectionEdited(day) { root.columnSelectionEdited(day) }
        function onScrollToMonthRequested(scrollId) { scroller.scrollToMonth(scrollId) }
        function onLayoutChanged() {
            if (scroller.shownMode !== root.screen.effectiveViewMode)
                scroller.anchorToMode();
        }
    }

    // The bars and the picked day's card come first, as Tab reaches what the screen shows in reading order; they
    // draw over the scrolling months.
    HistoryToolbar {
        id: navigationBar
        objectName: "historyToolbar"
        z: 2
        visible: root.toolbar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        screen: root.screen
        showsSettingsButton: root.showsSettingsButton
        accountSignedIn: root.accountSignedIn
        accountAvatarUrl: root.accountAvatarUrl
        onCloseRequested: root.dismiss()
        onSettingsRequested: root.settingsRequested()
    }

    HistoryCompactHeader {
        id: compactHeader
        objectName: "historyCompactHeader"
        z: 2
        visible: !root.toolbar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        screen: root.screen
        blurSource: scroller
        onCloseRequested: root.dismiss()
    }

    HistorySelectedDayCard {
        objectName: "selectedDayCard"
        z: 1
        anchors { left: parent.left; right: parent.right }
        y: root.topInset
        screen: root.screen
    }

    Flickable {
        id: scroller
        objectName: "historyScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.y + content.height
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick

        /// The mode the scroll position was last anchored for.
        property string shownMode
        /// The calendar opens on its latest month and keeps the bottom in place as cards settle; any other move
        /// of the content (the user's, a scroll to a month) lets go.
        property bool anchoredToBottom: false
        property bool anchoring: false

        function anchorToMode() {
            scrollAnimation.stop();
            shownMode = root.screen.effectiveViewMode;
            anchoredToBottom = root.calendar;
            if (anchoredToBottom)
                keepBottom();
            else
                contentY = 0;
        }
        function keepBottom() {
            anchoring = true;
            contentY = Math.max(0, contentHeight - height);
            anchoring = false;
        }
        function scrollToMonth(scrollId) {
            for (let i = 0; i < cards.count; ++i) {
                const card = cards.itemAt(i);
                if (card && card.scrollId === scrollId) {
                    anchoredToBottom = false;
                    const centre = card.frame.y + scroller.contentY + card.height / 2;
                    scrollAnimation.to = Math.max(0, Math.min(contentHeight - height, centre - height / 2));
                    scrollAnimation.restart();
                    return;
                }
            }
        }

        onContentHeightChanged: if (anchoredToBottom) keepBottom()
        onHeightChanged: if (anchoredToBottom) keepBottom()
        onContentYChanged: if (!anchoring) anchoredToBottom = false
        onMovementStarted: scrollAnimation.stop()

        NumberAnimation {
            id: scrollAnimation
            target: scroller
            property: "contentY"
            duration: Motion.easeDuration
            easing.type: Easing.InOutQuad
        }

        Column {
            id: content
            y: root.topInset
            width: scroller.width

            // Calendar mode: the months of the selected year, oldest on top.
            Column {
                id: calendarContent
                objectName: "historyCalendar"
                visible: root.calendar
                width: parent.width
                topPadding: 24
                bottomPadding: 48

                Repeater {
                    id: cards
                    model: root.screen.monthCards
                    delegate: TrackableItem {
                        id: monthCard
                        required property int index
                        required property var month
                        required property string scrollId
                        required property var dayProgresses
                        required property var dayGoals
                        required property var restDays
                        required property var stepCounts
                        required property var workoutDays
                        required property var workoutTypes
                        required property int weekRows

                        objectName: "monthCard_" + scrollId
                        trackId: index
                        scrollOffset: scroller.contentY
                        contentOrigin: content.y + calendarContent.y
                        width: calendarContent.width
                        // Whole points, so that cards sit on whole pixels and their frames compare exactly.
                        height: Math.ceil(grid.height) + 24

                        CalendarMonthView {
                            id: grid
                            settings: root.screen.settings
                            objectName: "calendarMonthGrid"
                            y: 12
                            // A whole month fits between the bar and the bottom: in a wide column full-width
                            // cells would make the latest month taller than the screen, opening with its title
                            // under the bar.
                            width: Math.min(parent.width - 32, 7 * 100 + 6 * 6, scroller.height <= 0 ? Infinity
                                            : widthForHeight(scroller.height - root.topInset
                                                             - calendarContent.topPadding
                                                             - calendarContent.bottomPadding - 24))
                            height: implicitHeight
                            anchors.horizontalCenter: parent.horizontalCenter
                            date: monthCard.month
                            dayProgresses: monthCard.dayProgresses
                            dayGoals: monthCard.dayGoals
                            restDays: monthCard.restDays
                            dayStepCounts: monthCard.stepCounts
                            workoutDays: monthCard.workoutDays
                            dayWorkoutTypes: monthCard.workoutTypes
                            selectedDate: root.screen.calendarSelection
                            selectionGranularity: root.screen.calendarViewMode
                            onDayTapped: day => root.screen.pickCalendarDay(day)
                        }
                    }
                }
            }

            // List mode: the stored days of the selected month, newest on top.
            Column {
                objectName: "historyList"
                visible: !root.calendar
                width: parent.width
                padding: 16
                spacing: 12

                Repeater {
                    model: root.screen.dayRows
                    delegate: DailyRecordRow {
                        settings: root.screen.settings
                        required property var model

                        objectName: "dailyRecordRow"
                        width: parent.width - 32
                        date: model.date
                        stepCount: model.stepCount
                        goal: model.goal
                        isRestDay: model.isRestDay
                        hasWorkout: model.hasWorkout
                        progress: model.progress
                        distance: model.distance
                        calories: model.calories
                    }
                }
            }
        }
    }

    // The latest card counts as off screen once its bottom edge is at or below the visible bottom; the model
    // hears only the flips, never each frame of a scroll.
    readonly property var latestCard: root.calendar && cards.count > 0 ? cards.itemAt(cards.count - 1) : null
    readonly property bool measurable: scroller.height > 0 && latestCard !== null
    readonly property bool latestOffScreen: latestCard !== null
                                            && !(scroller.height > latestCard.frame.y + latestCard.frame.height)
    onLatestOffScreenChanged: if (measurable) screen.currentMonthOffScreen = latestOffScreen
    onMeasurableChanged: if (measurable) screen.currentMonthOffScreen = latestOffScreen

    GlassButton {
        id: jumpButton
        objectName: "jumpToLatestButton"
        readonly property bool shown: root.screen.showsJumpButton
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
        prominent: true
        tint: Colors.systemBlue
        implicitHeight: 40
        leftPadding: 18
        rightPadding: 18
        //: Jump to latest month button
        text: qsTr("Jump to latest")
        visible: opacity > 0
        opacity: shown ? 1 : 0
        scale: shown ? 1 : 0.5
        Behavior on opacity { NumberAnimation { duration: Motion.easeDuration; easing.type: Easing.InOutQuad } }
        Behavior on scale { NumberAnimation { duration: Motion.easeDuration; easing.type: Easing.InOutQuad } }
        onClicked: root.screen.jumpToLatest()

        contentItem: Row {
            spacing: 4
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                text: jumpButton.text
                textStyle: Typography.Caption
                weight: Font.DemiBold
                color: "white"
            }
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow.down"
                size: 13
                weight: Font.DemiBold
                color: "white"
            }
        }
    }
}
