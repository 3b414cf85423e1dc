// The Activity tab: the workouts of one year by month, newest first, narrowed by kind and year, with the
// natural-language search that replaces the list while it is in use. From system version 26 under a toolbar
// (start menu, search, filter menu, profile); before it under a pinned header with the round filter button.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Activity

Rectangle {
    id: root

    /// The tab's navigation title; the tab container sets it (the screen shows its own).
    property string title
    /// The signed-in account, for the settings button's avatar: the gear while nobody is signed in.
    property bool accountSignedIn: false
    property string accountAvatarUrl
    /// The app's selected date, handed on to the settings sheet.
    property date selectedDate
    /// The managers above the tab (the stored workouts, the live workout, the watch, the language models); the
    /// tab container hands them in.
    property ActivityWorkouts workouts: null
    property WorkoutStarter workoutStarter: null
    property SearchModelAvailability searchModels: null
    /// The settings the tab follows, from its host.
    property QtObject settings: null
    /// The app's model reads the managers and the store above; tests hand in their own.
    property ActivityModel model: ActivityModel {
        workouts: root.workouts
        platform: Platform
        workoutStarter: root.workoutStarter
        searchModels: root.searchModels
    }
    /// The settings sheet's content; none shows an empty sheet.
    property Component settingsSheet: null
    property bool reduceMotion: false

    readonly property bool toolbar: model.usesToolbar
    readonly property bool searchBarShown: toolbar && model.isSearchPresented
    readonly property real topInset: (toolbar ? toolbarBar.height : header.height)
                                     + (searchBarShown ? searchBarHolder.height : 0)
    readonly property int content: model.content
    readonly property bool regular: model.isRegularWidth
    readonly property bool rankedShown: content === ActivityModel.Results && !model.resultsGrouped && model.hasResults
    readonly property real sidePadding: 16

    color: Colors.screenBackgroundColor

    Binding { target: root.model; property: "isDark"; value: Appearance.isDark }
    Binding { target: root.model; property: "windowWidth"; value: root.Window.width > 0 ? root.Window.width : root.width }
    // Each time the tab is shown (the tab chosen, a cover over it closed, the window back): a refresh from the
    // health store.
    ScreenAppearance.onAppeared: model.appeared()

    Connections {
        target: root.model
        function onStartingWorkout() {
            Haptics.notification(Haptics.Warning)
        }
    }

    // The ranked results' cards take their texts and colours from their list.
    Binding {
        target: root.model.resultWorkouts
        property: "dark"
        value: Appearance.isDark
        restoreMode: Binding.RestoreNone
    }
    Binding {
        target: root.model.resultWorkouts
        property: "settings"
        value: root.settings
        restoreMode: Binding.RestoreNone
    }

    // The bars, over what scrolls; declared first, so that Tab reaches them before the list.
    ActivityToolbar {
        id: toolbarBar
        objectName: "activityToolbar"
        z: 1
        visible: root.toolbar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        screen: root.model
        accountSignedIn: root.accountSignedIn
        accountAvatarUrl: root.accountAvatarUrl
    }

    // The older header exists only below version 26.
    Loader {
        id: header
        objectName: "activityHeaderHolder"
        z: 1
        anchors { left: parent.left; right: parent.right; top: parent.top }
        active: !root.toolbar
        onActiveChanged: load()
        Component.onCompleted: load()
        function load() {
            if (active)
                setSource("ActivityHeader.qml", { objectName: "activityHeader", screen: root.model, blurSource: contentArea });
        }
    }

    // Made each time the bar opens, so its prompts start again from the first.
    Loader {
        id: searchBarHolder
        objectName: "searchBarHolder"
        z: 1
        readonly property WorkoutSearchBar bar: item as WorkoutSearchBar
        anchors { left: parent.left; right: parent.right }
        y: toolbarBar.height
        active: root.searchBarShown
        source: "WorkoutSearchBar.qml"
    }

    // What scrolls: the month list, the ranked results or a state message. The bars lie over it.
    Item {
        id: contentArea
        objectName: "activityContent"
        anchors.fill: parent

        // The lists start below the bars and scroll on under them; the soft edge is the band just above them.
        SoftTopScrollEdge {
            id: scrollEdge
            anchors.fill: parent
            anchors.topMargin: root.topInset - edgeHeight
            edgeHeight: 12
            edgeColor: Colors.screenBackgroundColor

            ListView {
                id: monthList
                objectName: "monthList"
                readonly property bool results: root.content === ActivityModel.Results
                anchors.fill: parent
                anchors.topMargin: scrollEdge.edgeHeight
                visible: root.content === ActivityModel.List || (results && root.model.resultsGrouped && root.model.hasResults)
                model: results ? root.model.resultMonths : root.model.months
                spacing: root.model.sectionSpacing
                topMargin: summaryHeight
                reuseItems: false
                cacheBuffer: 400
                boundsBehavior: Flickable.DragAndOvershootBounds
                onDragEnded: if (verticalOvershoot < -64)
                    root.model.refresh()

                // A new list or a new set of results starts at its top, with the summary line in view.
                onModelChanged: positionViewAtBeginning()
                // The results' next page is read a screen before their end.
                onContentYChanged: if (results) root.model.resultsScrolled(contentHeight + originY - contentY - height, height)
                onContentHeightChanged: if (results) root.model.resultsScrolled(contentHeight + originY - contentY - height, height)
                onVisibleChanged: if (visible)
                    positionViewAtBeginning()

                // The results' summary line sits above the first month, inside the top margin.
                readonly property real summaryHeight: results ? summary.height + 12 : 0
                bottomMargin: 16
                ResultsSummary {
                    id: summary
                    x: root.sidePadding
                    y: -monthList.summaryHeight
                    width: monthList.width - 2 * root.sidePadding
                    visible: monthList.results
                }

                delegate: Item {
                    id: monthRow
                    required property date monthDate
                    required property string monthTitle
                    required property WorkoutListModel workouts

                    objectName: "monthSection"
                    width: monthList.width
                    height: inlineHeader.height + section.height

                    MonthHeader {
                        id: inlineHeader
                        objectName: "monthTitleHeader"
                        width: parent.width
                        title: monthRow.monthTitle
                    }
                    MonthSectionView {
                        id: section
                        settings: root.settings
                        x: root.sidePadding
                        y: inlineHeader.height
                        width: parent.width - 2 * root.sidePadding
                        height: implicitHeight
                        monthDate: monthRow.monthDate
                        workouts: monthRow.workouts
                        isSplit: root.regular
                        columns: root.model.gridColumns
                        columnSpacing: 12
                        flickable: monthList
                    }
                }

                // The header of the month at the top stays pinned while its month scrolls under it, and the next
                // month's header pushes it away.
                MonthHeader {
                    id: pinnedHeader
                    objectName: "pinnedMonthHeader"
                    readonly property real visibleTop: monthList.contentY
                    readonly property int current: monthList.indexAt(1, visibleTop + 1)
                    readonly property Item topItem: current >= 0 ? monthList.itemAtIndex(current) : null
                    readonly property Item nextItem: current >= 0 ? monthList.itemAtIndex(current + 1) : null
                    parent: monthList
                    width: monthList.width
                    z: 2
                    y: (nextItem ? Math.min(0, nextItem.y - visibleTop - height) : 0)
                    shown: !root.regular && topItem !== null && visibleTop > topItem.y + 0.5
                    title: current >= 0 ? (monthList.model as ActivityMonthListModel).titleAt(current) : ""
                }
            }

            // The ranked results, made only while they are on show.
            Repeater {
                model: root.rankedShown ? 1 : 0

                GridView {
                    id: rankedGrid
                    objectName: "rankedResults"
                    anchors.fill: parent
                    anchors.topMargin: scrollEdge.edgeHeight
                    readonly property int columns: Math.max(1, root.model.gridColumns)
                    readonly property real cardWidth: (width - 2 * root.sidePadding - (columns - 1) * 12) / columns
                    readonly property var cardMetrics: root.model.resultWorkouts.cardMetrics(Typography.scale)
                    model: root.model.resultWorkouts
                    cellWidth: cardWidth + 12
                    cellHeight: cardMetrics.height + 12
                    topMargin: rankedSummary.height + 12
                    leftMargin: root.sidePadding
                    rightMargin: root.sidePadding - 12
                    bottomMargin: 16
                    Component.onCompleted: positionViewAtBeginning()
                    // New results start at the top; the next page of the same results only adds cards below.
                    Connections {
                        target: root.model.resultWorkouts
                        function onModelReset() {
                            rankedGrid.positionViewAtBeginning()
                        }
                    }
                    onContentYChanged: root.model.resultsScrolled(contentHeight + originY - contentY - height, height)
                    onContentHeightChanged: root.model.resultsScrolled(contentHeight + originY - contentY - height, height)

                    ResultsSummary {
                        id: rankedSummary
                        y: -height - 12
                        width: rankedGrid.width - 2 * root.sidePadding
                    }
                    // The card is the delegate itself, with its list's fonts and height.
                    delegate: ActivityRowView {
                        objectName: "rankedRow"
                        width: rankedGrid.cardWidth
                        metrics: rankedGrid.cardMetrics
                    }
                }
            }

            // The states without a list: the empty year or filter, the parsing indicator and the search messages.
            Flickable {
                id: stateScroller
                objectName: "stateScroller"
                anchors.fill: parent
                anchors.topMargin: scrollEdge.edgeHeight
                visible: !monthList.visible && !root.rankedShown
                contentWidth: width
                contentHeight: Math.max(height, stateContent.height)
                boundsBehavior: Flickable.DragAndOvershootBounds
                onDragEnded: if (verticalOvershoot < -64)
                    root.model.refresh()

                // Made only while a state is on show: the list is what most openings show. Before the year is
                // first read there is no state to show yet.
                Loader {
                    id: stateContent
                    width: stateScroller.width
                    active: stateScroller.visible && (root.model.isLoaded || root.model.isSearchActive)
                    onActiveChanged: load()
                    Component.onCompleted: load()
                    function load() {
                        if (active)
                            setSource("ActivityStateContent.qml", { screen: root.model, reduceMotion: root.reduceMotion });
                    }
                }
            }
        }
    }

    component MonthHeader: Rectangle {
        property string title
        /// Only in the stacked layout; the split one's sections title themselves.
        property bool shown: !root.regular
        visible: shown
        height: root.regular ? 0 : headerTitle.implicitHeight + 20
        color: Colors.screenBackgroundColor

        StyledText {
            id: headerTitle
            x: root.sidePadding
            y: 12
            width: parent.width - 2 * root.sidePadding
            text: parent.title
            textStyle: Typography.Title2
            weight: Font.Bold
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
        }
    }

    component ResultsSummary: StyledText {
        objectName: "filterSummary"
        text: root.model.filterSummaryText
        textStyle: Typography.Footnote
        color: Colors.secondaryLabel
        maximumLineCount: 2
        wrapMode: Text.WordWrap
        elide: Text.ElideRight
    }

    Binding { target: searchBarHolder.bar; property: "objectName"; value: "searchBar"; when: searchBarHolder.bar !== null }
    Binding { target: searchBarHolder.bar; property: "text"; value: root.model.searchText; when: searchBarHolder.bar !== null }
    Binding { target: searchBarHolder.bar; property: "isParsing"; value: root.model.isParsing; when: searchBarHolder.bar !== null }
    Binding { target: searchBarHolder.bar; property: "reduceMotion"; value: root.reduceMotion; when: searchBarHolder.bar !== null }
    Connections {
        target: searchBarHolder.bar
        function onTextEdited(text: string) { root.model.searchText = text }
        function onSubmitted() { root.model.submitSearch() }
        function onCancelled() { root.model.cancelSearch() }
    }

    Loader {
        id: alertHolder
        z: 2
        anchors.fill: parent
        active: root.model.showWatchWorkoutAlert
        // The alert that refuses a new workout while the watch runs one, made by address when it opens.
        onActiveChanged: if (active)
            setSource("qrc:/qt/qml/Vexlo/Presentation/MessageAlert.qml",
                      { objectName: "workoutInProgressAlert", title: root.model.alertTitle,
                        message: root.model.alertMessage, okText: root.model.alertOkText })
    }
    Connections {
        target: alertHolder.item as MessageAlert
        function onClosed() { root.model.showWatchWorkoutAlert = false }
    }

    // The settings presentation, made the first time it is asked for and kept for its closing animation.
    Loader {
        id: settingsHolder
        active: false
        Connections {
            target: root.model
            function onShowSettingsChanged() {
                if (root.model.showSettings && !settingsHolder.active) {
                    settingsHolder.active = true
                    settingsHolder.setSource("ActivitySettingsHost.qml", { screen: root.model, sheet: root.settingsSheet })
                }
            }
        }
    }
}
