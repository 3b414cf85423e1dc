// The one place the home tab's sheets are presented: the history and streak screens, loaded by their resource
// address, and the placeholder for the leaderboard and the settings. A screen that cannot be loaded shows a plain
// message. The sheet follows the window and the system version (AdaptivePresentation); the model says which sheet
// is up and hears when it closes.
import QtQuick
import Vexlo.Presentation
import Vexlo.Home

AdaptivePresentation {
    id: host

    required property HomeModel screen
    /// The month the history shows (the navigation state's); its edits come back through `historyMonthEdited`.
    property var historySelectedMonth
    /// The history screen's address, which the "history" sheet loads.
    required property string historyScreenAddress

    signal historyMonthEdited(var month)

    /// The sheet whose content is on show; kept while the sheet animates out.
    property string shownSheet: ""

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
        if (screen.presentedSheet !== "")
            shownSheet = screen.presentedSheet
        if (hasWindow)
            isPresented = screen.presentedSheet !== ""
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

        readonly property string sheet: host.shownSheet
        readonly property string address: HomeSheetTexts.screenAddress(sheet, host.historyScreenAddress)
        readonly property bool failed: !HomeSheetTexts.isPlaceholder(sheet)
                                       && (address === "" || screenLoader.status === Loader.Error)

        // On the address, not the sheet: a handler of the sheet could run before the address follows it.
        onAddressChanged: load()
        Component.onCompleted: load()

        function load() {
            if (address === "") {
                screenLoader.source = ""
                return
            }
            // The history and the streaks follow the tab's store and settings.
            const properties = sheet === "history" || sheet === "streaks"
                             ? { dataStore: host.screen.dataStore, settings: host.screen.settings } : {}
            if (sheet === "history" && host.historySelectedMonth)
                properties.selectedMonth = host.historySelectedMonth
            screenLoader.setSource(address, properties)
        }

        Loader {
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
                host.historyMonthEdited(month)
            }
        }

        Loader {
            anchors.fill: parent
            active: HomeSheetTexts.isPlaceholder(frame.sheet) || frame.failed
            sourceComponent: HomePlaceholderSheet {
                sheet: frame.sheet
                failed: frame.failed
                onDismiss: host.screen.dismissSheet()
            }
        }
    }
    // qmllint enable unqualified
}
