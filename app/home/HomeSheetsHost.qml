// The one place the home tab's sheets are presented: the history screen the tab is handed, its own streak screen,
// and the placeholder for the leaderboard and the settings. A screen that cannot be loaded shows a plain
// message. The sheet follows the window and the system version (AdaptivePresentation); the model says which sheet
// is up and hears when it closes.
import QtQuick
import Vexlo.Presentation
import Vexlo.Home

AdaptivePresentation {
    id: host

    /// The home view whose sheets these are: its model says which is up, its owner hands in the screens (made when
    /// first wanted) and hears what the history edits. Read through it, the inputs are the view's own as they change,
    /// from the moment the host is made.
    required property HomeView home
    readonly property HomeModel screen: home.model
    /// The month the history shows (the navigation state's); its edits go back through the view.
    readonly property var historySelectedMonth: home.historySelectedMonth
    /// The history screen, which the history sheet shows; its owner gives it its inputs.
    readonly property Component historyScreen: home.historyScreen
    /// The leaderboard screen, which the leaderboard sheet shows; none leaves the placeholder. Its owner gives it
    /// its inputs.
    readonly property Component leaderboardScreen: home.leaderboardScreen
    /// The settings screen, when the shell has one; else the placeholder stands in for it.
    readonly property Component settingsScreen: home.settingsScreen

    /// The sheet whose content is on show; kept while the sheet animates out.
    property int shownSheet: HomeSheet.None

    objectName: "homeSheets"
    // Set from the model, not bound: the presentation writes false itself when the user closes the sheet.
    onIsPresentedChanged: if (!isPresented)
        screen.dismissSheet()
    onDismissed: screen.dismissSheet()
    Component.onCompleted: follow()
    // A sheet asked for while the tab is still being made opens once it has its window.
    readonly property bool hasWindow: Window.window !== null
    onHasWindowChanged: followLater.start()

    function follow() {
        const sheet = screen.presentedSheet
        // Made while the model tells of the sheet that asked for it, the host hears that telling too: the sheet
        // already up is not asked for again. The owner makes the screen now, before the sheet reads it.
        if (sheet !== HomeSheet.None && !(isPresented && sheet === shownSheet)) {
            home.sheetScreenWanted(sheet)
            shownSheet = sheet
        }
        if (hasWindow)
            isPresented = sheet !== HomeSheet.None
    }

    Timer {
        id: followLater
        interval: 0
        onTriggered: host.follow()
    }

    Connections {
        target: host.screen
        function onPresentedSheetChanged() {
            host.follow()
        }
    }

    // The presentation makes the content in its own file: it cannot be a bound component.
    // qmllint disable unqualified
    content: Item {
        id: frame
        objectName: "homeSheetFrame"

        readonly property int sheet: host.shownSheet
        readonly property Component component: sheet === HomeSheet.History ? host.historyScreen
                                              : sheet === HomeSheet.Streaks ? streakScreen
                                              : sheet === HomeSheet.Leaderboard ? host.leaderboardScreen
                                              : sheet === HomeSheet.Settings ? host.settingsScreen : null
        readonly property bool placeholder: component === null && HomeSheetTexts.isPlaceholder(sheet)
        readonly property bool failed: !placeholder
                                       && (component === null || screenLoader.status === Loader.Error)

        // On the component, not the sheet: a handler of the sheet could run before the component follows it.
        onComponentChanged: load()
        Component.onCompleted: load()

        function load() {
            // The streaks follow the tab's store and settings; the history has its inputs from its owner.
            const properties = sheet === HomeSheet.Streaks
                             ? { dataStore: host.screen.dataStore, settings: host.screen.settings } : {}
            if (sheet === HomeSheet.History && host.historySelectedMonth)
                properties.selectedMonth = host.historySelectedMonth
            screenLoader.setSource(component, properties)
        }

        ScreenLoader {
            id: screenLoader
            objectName: "homeSheetScreen"
            anchors.fill: parent
        }
        Connections {
            target: screenLoader.item
            ignoreUnknownSignals: true
            function onDismiss() {
                host.screen.dismissSheet()
            }
            function onSelectedMonthEdited(month) {
                host.home.historySelectedMonthEdited(month)
            }
        }

        Loader {
            anchors.fill: parent
            active: frame.placeholder || frame.failed
            sourceComponent: HomePlaceholderSheet {
                sheet: frame.sheet
                failed: frame.failed
                onDismiss: host.screen.dismissSheet()
            }
        }
    }
    // qmllint enable unqualified

    Component {
        id: streakScreen
        StreakView {}
    }
}
