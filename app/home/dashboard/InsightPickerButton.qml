// An insight of the home screen, chosen by the insight mode: a tap (Space or Return from the keyboard) opens the
// picker of the modes this place offers in a popover, unless what it shows takes no tap; a picked mode is reported
// through `modePicked` for the owner to store, and the widgets reload. The card's line and the dashboard's section
// set the place and lay out the views of the mode.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

PlainButton {
    id: root

    /// The raw text of the insight mode setting.
    required property string mode
    /// What reloads the widgets after a pick.
    required property HomeServices services
    /// The comparison pair ({ currentSteps, averageSteps }), or null when there is no average.
    property var comparison: null
    /// The yearly goal progress handed to `yearlyGoalView`, or null.
    property var yearlyProgress: null
    property bool enableAnimation: true
    /// The settings the yearly goal view's colours follow.
    property QtObject settings: null
    property string colorThemePreset: "classic"
    /// The yearly goal view; the loaded item gets `progress` and `enableAnimation`.
    property Component yearlyGoalView: yearlyGoalInsight
    property bool showPicker: false
    /// Off on an insight that only shows (the stacked card's): it opens no picker.
    property bool opensPicker: true
    /// What the mode shows at this place (the owner sets its `placement`), and the yearly goal's slot.
    property alias insight: insightContent
    property alias yearlySlot: yearly

    signal modePicked(string mode)

    // The yearly goal view reads this view's settings.
    // qmllint disable unqualified
    Component {
        id: yearlyGoalInsight
        YearlyGoalInsightView {
            settings: root.settings
        }
    }
    // qmllint enable unqualified

    InsightContent {
        id: insightContent
        mode: root.mode
        hasComparison: root.comparison !== null && root.comparison !== undefined
        hasYearlyProgress: root.yearlyProgress !== null && root.yearlyProgress !== undefined
    }

    Loader {
        id: yearly
        objectName: "insightYearlySlot"
        active: insightContent.kind === InsightContent.YearlyGoal
        sourceComponent: root.yearlyGoalView
        onLoaded: {
            item.progress = Qt.binding(() => root.yearlyProgress)
            item.enableAnimation = Qt.binding(() => root.enableAnimation)
        }
    }

    // An insight that shows nothing takes neither a tap nor a key.
    interactive: root.opensPicker && insightContent.opensPicker && insightContent.kind !== InsightContent.None
    focusCornerRadius: 12
    Accessible.role: interactive ? Accessible.Button : Accessible.StaticText
    Accessible.name: insightContent.accessibleName
    onTriggered: {
        Haptics.selection()
        root.showPicker = !root.showPicker
    }

    onShowPickerChanged: showPicker ? popover.open() : popover.close()

    // By address: a first frame with the insight neither makes nor compiles it.
    PopupLoader {
        id: popover
        Component.onCompleted: setSource("InsightPickerPopover.qml", { button: root, anchorItem: root })
    }
}
