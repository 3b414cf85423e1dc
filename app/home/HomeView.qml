// The home tab in its three layouts: before system version 26 one column (header, card stack, chart, calendar
// strip); from 26 in a compact window the same column under a toolbar (history and settings) with the header's
// leading part floated at the top; in a regular window the dashboard column beside the history. Every sheet of the
// tab is presented here, whoever asks for it.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Rectangle {
    id: root

    /// The tab's navigation title; the tab container sets it.
    property string title
    /// The signed-in account, for the settings button's avatar: the gear while nobody is signed in.
    property bool accountSignedIn: false
    property string accountAvatarUrl
    /// The model the view runs on; the app's uses the shared store and settings, tests hand in their own.
    /// What the home tab asks above it; the tab container hands it in.
    property HomeServices services: null
    /// The store and the settings the tab follows, from its host.
    property QtObject dataStore: null
    property QtObject settings: null
    property HomeModel model: HomeModel {
        services: root.services
        platform: Platform
        appearance: Appearance
        dataStore: root.dataStore
        settings: root.settings
    }
    /// The navigation state's pending leaderboard requests (text or undefined, a board key or undefined); the
    /// tab container hands them in and clears the board on `trodboardBoardOpened`.
    property var pendingGroupInviteCode
    property var pendingTrodboardBoard
    /// Selects a board a link names before the leaderboard sheet opens on it.
    property TrodboardBoardSelector boardSelector: null
    /// The month the history shows, shared with the rest of the app; edits come back through the signal.
    property var historySelectedMonth
    /// The history screen, with its inputs from the owner: the tab shows it as a sheet, or as a column beside the
    /// dashboard.
    required property Component historyScreen
    /// The leaderboard screen, with its inputs from the owner; none shows the placeholder sheet.
    property Component leaderboardScreen: null
    /// The settings sheet's screen; none shows a placeholder.
    property Component settingsScreen: null
    signal trodboardBoardOpened()
    signal historySelectedMonthEdited(var month)
    /// A sheet (a `HomeSheet`) is about to show its screen: an owner that makes the screens above when first asked
    /// for makes that one now, before the sheet reads it.
    signal sheetScreenWanted(int sheet)

    /// The tab bar folds while the home content scrolls down (from version 26).
    readonly property bool minimizesTabBar: model.layout !== HomeModel.Classic && model.tabBarMinimized
    /// The chart section, for a column that shows it (the dashboard column, 160 points high).
    readonly property Component chartSection: chartSectionComponent

    readonly property int layout: model.layout
    readonly property int range: model.effectiveChartRange
    /// Room for the status bar above and the floating tab bar below.
    readonly property real topInset: 54
    readonly property real bottomInset: 100

    color: Colors.appBackground
    onWidthChanged: model.windowWidth = width
    Component.onCompleted: model.windowWidth = width
    // Each time the tab is shown: the range chart's records, and what waits for the leaderboard.
    ScreenAppearance.onAppeared: {
        model.appeared()
        deepLink.appeared()
    }

    StepsChartInteraction {
        id: rangeInteraction
        mode: StepsChartInteraction.PickDay
        pickedDate: root.model.chartPickedDate
        onSelectDate: day => root.model.pickDay(day)
        onBackgroundTap: root.model.openRangePicker()
    }

    HomeTrodboardDeepLink {
        id: deepLink
        pendingGroupInviteCode: root.pendingGroupInviteCode
        pendingTrodboardBoard: root.pendingTrodboardBoard
        boardSelector: root.boardSelector
        selectedDate: root.model.selectedDate
        onTrodboardRequested: root.model.presentSheet(HomeSheet.Leaderboard)
        onBoardOpened: root.trodboardBoardOpened()
    }

    Connections {
        target: root.model
        function onStreaksRequested() {
            root.model.presentSheet(HomeSheet.Streaks)
        }
        function onLeaderboardRequested() {
            root.model.presentSheet(HomeSheet.Leaderboard)
        }
        function onSettingsRequested() {
            root.model.presentSheet(HomeSheet.Settings)
        }
        function onShareRequested(figures) {
            const sheet = share.make()
            sheet.figures = figures
            sheet.open()
        }
    }

    // The component below reads this view's ids: the dashboard column, in its own file, makes it, so it cannot be
    // a bound component.
    // qmllint disable unqualified
    Component {
        id: inlineHeaderComponent

        HeaderLeadingView {
            settings: root.model.settings
            isInline: true
            welcomeMessage: root.model.welcomeMessage
        }
    }

    Component {
        id: chartSectionComponent

        Item {
            id: chartSection
            objectName: "chartSection"

            /// 160 as the dashboard column shows it; the home column binds the window's chart height.
            property real sectionHeight: 160

            implicitHeight: sectionHeight + 8

            // Only the range on show is made; the others when it is picked.
            Loader {
                x: 16
                y: 8
                width: parent.width - 32
                height: chartSection.sectionHeight
                active: root.range === HomeModel.Daily
                sourceComponent: HourlyStepsChartView {
                    objectName: "hourlyChart"
                    settings: root.model.settings
                    chartHeight: chartSection.sectionHeight
                    hourlySteps: root.model.hourlySteps
                    totalSteps: root.model.selectedDayTotal
                    date: root.model.selectedDate
                    tapAction: () => root.model.openRangePicker()
                    // Its arrows move the day, as the strip's do.
                    Keys.onPressed: event => event.accepted = root.model.dayKeyPressed(event.key)
                }
            }

            // The week and the month by address: a start shows the day's hours, so its first frame neither makes
            // nor compiles them.
            Loader {
                x: 16
                y: 8
                width: parent.width - 32
                height: chartSection.sectionHeight
                active: root.range === HomeModel.Weekly
                Component.onCompleted: setSource("HomeWeekChart.qml", {
                    home: root.model,
                    rangeInteraction: rangeInteraction
                })
            }

            Loader {
                x: 16
                y: 8
                width: parent.width - 32
                height: chartSection.sectionHeight
                active: root.range === HomeModel.Monthly
                Component.onCompleted: setSource("HomeMonthChart.qml", {
                    home: root.model,
                    rangeInteraction: rangeInteraction
                })
            }

            // By address: the chart's first frame neither makes nor compiles it.
            PopupLoader {
                id: rangePopover
                Component.onCompleted: setSource("HomeChartRangePopover.qml",
                                                 { model: root.model, anchorItem: chartSection })
            }

            // Each layout makes a chart section; only the one on show opens the picker (the split layout's hidden
            // column would open a second one).
            Connections {
                target: root.model
                function onShowChartRangePickerChanged() {
                    root.model.showChartRangePicker && chartSection.visible ? rangePopover.open() : rangePopover.close()
                }
            }
        }
    }

    // qmllint enable unqualified

    // Navigation layout: the toolbar's history and settings buttons, and the header's leading part floated over
    // the top-leading corner. Declared before the content it floats over, so that Tab reaches it first.
    Item {
        id: toolbar
        objectName: "homeToolbar"
        z: 1
        visible: root.layout === HomeModel.Navigation
        y: root.topInset - 8
        width: parent.width
        height: 52

        HeaderLeadingView {
            settings: root.model.settings
            objectName: "floatingHeader"
            x: 16
            y: root.model.showWeather ? 0 : 8
            width: parent.width - 16
            welcomeMessage: root.model.welcomeMessage
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            GlassButton {
                objectName: "historyButton"
                visible: !root.model.isRegularLayout
                symbol: "calendar"
                //: Accessibility label of the home toolbar's history button
                Accessible.name: qsTr("History")
                onClicked: root.model.toggleHistory()
            }
            GlassButton {
                objectName: "settingsButton"
                //: Accessibility label of the home toolbar's settings button
                Accessible.name: qsTr("Settings")
                onClicked: root.model.toggleSettings()
                ToolbarAvatarView {
                    anchors.centerIn: parent
                    signedIn: root.accountSignedIn
                    avatarUrl: root.accountAvatarUrl
                    trailingPadding: -6
                }
            }
        }
    }

    // Classic and navigation layouts: the home column, scrolling when the window is too short for it.
    Flickable {
        id: homeScroller
        objectName: "homeScroller"
        visible: root.layout !== HomeModel.Split
        anchors.fill: parent
        anchors.topMargin: root.layout === HomeModel.Navigation ? toolbar.y + toolbar.height : 0
        contentHeight: homeColumn.height
        boundsBehavior: Flickable.StopAtBounds
        clip: root.layout === HomeModel.Navigation
        onContentYChanged: root.model.scrolled(contentY)
        // The tab bar floats over the foot: what the keyboard reaches is scrolled above it.
        readonly property real obscuredBottom: root.bottomInset
        // Page Up and Page Down, Home and End scroll the column where the focused control leaves them.
        Keys.onPressed: event => pageKeys.handle(event)
        ScrollKeys {
            id: pageKeys
            flickable: homeScroller
            obscuredBottom: homeScroller.obscuredBottom
        }

        Column {
            id: homeColumn
            objectName: "homeColumn"
            width: homeScroller.width
            readonly property real fixedHeight: headerHolder.height + cardStackSlot.height + chart.height
                                                + strip.height + topPadding + bottomPadding
            height: Math.max(homeScroller.height, fixedHeight)
            topPadding: root.layout === HomeModel.Classic ? root.topInset : 8
            bottomPadding: root.bottomInset

            // Made only for the layout that shows it; the navigation layout floats its leading part instead.
            Item {
                id: headerHolder
                width: parent.width
                visible: root.layout === HomeModel.Classic
                height: visible ? homeHeader.implicitHeight + 8 : 0

                // By address: a start in another layout neither makes nor compiles it.
                Loader {
                    id: homeHeader
                    x: 16
                    width: parent.width - 32
                    active: headerHolder.visible
                    Component.onCompleted: setSource("HeaderView.qml", {
                        objectName: "homeHeader",
                        settings: root.model.settings,
                        welcomeMessage: root.model.welcomeMessage
                    })
                }
                Binding {
                    target: homeHeader.item
                    property: "welcomeMessage"
                    value: root.model.welcomeMessage
                    when: homeHeader.status === Loader.Ready
                }
                Binding {
                    target: homeHeader.item
                    property: "settings"
                    value: root.model.settings
                    when: homeHeader.status === Loader.Ready
                }
            }

            Item {
                id: cardStackSlot
                objectName: "cardStackSlot"
                width: parent.width
                height: childrenRect.height

                StepCountCardView {
                    objectName: "cardStack"
                    x: 16
                    width: cardStackSlot.width - 32
                    screen: root.model
                }
            }

            // The flexible space between the cards and the chart.
            Item {
                width: parent.width
                height: Math.max(0, homeColumn.height - homeColumn.fixedHeight)
            }

            Loader {
                id: chart
                width: parent.width
                sourceComponent: chartSectionComponent
                onLoaded: item.sectionHeight = Qt.binding(() => root.model.chartHeight(root.width))
            }

            HorizontalCalendarView {
                id: strip
                width: parent.width
                height: implicitHeight
                visible: !root.model.isRegularLayout
                screen: root.model
            }
        }
    }

    // Split layout: the dashboard column | a divider | the history as a column.
    Row {
        id: split
        objectName: "splitLayout"
        visible: root.layout === HomeModel.Split
        anchors.fill: parent

        Item {
            id: dashboardColumnSlot
            objectName: "dashboardColumnSlot"
            width: Math.round(Math.min(560, Math.max(360, root.width * 0.42)))
            height: parent.height

            // Made only for the split layout: the column holds a presenter, tiles and a chart of its own. By address:
            // a start in another layout does not compile it.
            Loader {
                anchors.fill: parent
                anchors.topMargin: root.topInset - 16
                active: root.layout === HomeModel.Split
                Component.onCompleted: setSource("HomeDashboardColumn.qml", {
                    objectName: "dashboardColumn",
                    screen: root.model,
                    chart: root.chartSection,
                    header: inlineHeaderComponent,
                    bottomInset: root.bottomInset
                })
            }
        }

        Rectangle {
            objectName: "splitDivider"
            width: 1 / Screen.devicePixelRatio
            height: parent.height
            color: Colors.separator
        }

        Item {
            id: historyColumnSlot
            objectName: "historyColumnSlot"
            width: split.width - dashboardColumnSlot.width - 1
            height: parent.height

            ScreenLoader {
                id: historyColumn
                anchors.fill: parent
                active: root.layout === HomeModel.Split
                sourceComponent: root.historyScreen
                initialProperties: ({ hasColumnSelection: true, showsSettingsButton: true })
            }
            Binding {
                target: historyColumn.item
                property: "columnSelection"
                value: root.model.selectedDate
                when: historyColumn.status === Loader.Ready
            }
            Binding {
                target: historyColumn.item
                property: "selectedMonth"
                value: root.historySelectedMonth
                when: historyColumn.status === Loader.Ready && root.historySelectedMonth !== undefined
            }
            Connections {
                target: historyColumn.item
                ignoreUnknownSignals: true
                function onColumnSelectionEdited(date) {
                    root.model.selectedDate = date
                }
                function onSelectedMonthEdited(month) {
                    root.historySelectedMonthEdited(month)
                }
                function onSettingsRequested() {
                    root.model.requestSettings()
                }
            }
            StyledText {
                objectName: "historyColumnUnavailable"
                visible: historyColumn.status !== Loader.Ready
                anchors.centerIn: parent
                width: parent.width - 64
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: HomeSheetTexts.loadFailure(HomeSheet.History)
                textStyle: Typography.Body
                color: Colors.secondaryLabel
            }
        }
    }

    // No sheet is up on the first frame, and most starts open none: the host, with the streak screen, is compiled
    // and made the first time a sheet is asked for once the frame is on screen, and opens that sheet as it is made.
    // It stays for the sheet's way out and the next one.
    FirstFrameGate {
        id: firstFrame
    }

    WantedLoader {
        id: sheetsHost
        objectName: "homeSheetsLoader"
        anchors.fill: parent
        wanted: root.model.presentedSheet !== HomeSheet.None
        allowed: firstFrame.open
        address: Qt.resolvedUrl("HomeSheetsHost.qml")
        initial: ({ home: root })
    }

    // The share preview, made the first time it is asked for, and by address: the tab's first frame neither makes
    // nor compiles it.
    PopupLoader {
        id: share
        anchors.fill: parent
        Component.onCompleted: setSource("HomeSharePresentation.qml", { home: root })
    }
}
