// The dashboard column's insight below its tiles: the step comparison or the yearly goal, by the insight mode.
// While one of those two is chosen, a tap anywhere on the section opens the picker (Off, Average, Yearly Goal)
// in a popover; a picked mode is reported through `modePicked` for the owner to store, and the widgets reload.
// The message and off show nothing here and take no tap.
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
    property string colorThemePreset: "classic"
    /// The yearly goal view; the loaded item gets `progress` and `enableAnimation`.
    property Component yearlyGoalView: yearlyGoalInsight

    Component {
        id: yearlyGoalInsight
        YearlyGoalInsightView {}
    }
    property bool showPicker: false

    signal modePicked(string mode)

    implicitWidth: comparisonView.visible ? comparisonView.implicitWidth : yearly.implicitWidth
    implicitHeight: comparisonView.visible ? comparisonView.implicitHeight : (yearly.item ? yearly.implicitHeight : 0)

    InsightContent {
        id: insight
        placement: InsightContent.DashboardSection
        mode: root.mode
        hasComparison: root.comparison !== null && root.comparison !== undefined
        hasYearlyProgress: root.yearlyProgress !== null && root.yearlyProgress !== undefined
    }

    AverageStepComparisonView {
        id: comparisonView
        objectName: "insightComparison"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: insight.kind === InsightContent.Comparison
        currentSteps: root.comparison ? root.comparison.currentSteps : 0
        averageSteps: root.comparison ? root.comparison.averageSteps : 0
        enableAnimation: root.enableAnimation
        totalBars: 20
        colorThemePreset: root.colorThemePreset
    }

    Loader {
        id: yearly
        objectName: "insightYearlySlot"
        anchors.horizontalCenter: parent.horizontalCenter
        active: insight.kind === InsightContent.YearlyGoal
        sourceComponent: root.yearlyGoalView
        onLoaded: {
            item.progress = Qt.binding(() => root.yearlyProgress)
            item.enableAnimation = Qt.binding(() => root.enableAnimation)
        }
    }

    // Space or Return open the picker from the keyboard as a tap does; an insight that shows nothing takes neither.
    interactive: insight.opensPicker && insight.kind !== InsightContent.None
    focusCornerRadius: 12
    Accessible.role: interactive ? Accessible.Button : Accessible.StaticText
    Accessible.name: insight.accessibleName
    onTriggered: {
        Haptics.selection()
        root.showPicker = !root.showPicker
    }

    onShowPickerChanged: showPicker ? popover.open() : popover.close()

    ModePopover {
        id: popover
        objectName: "insightPopover"
        anchorItem: root
        onClosed: root.showPicker = false

        // Made while the popover is open, from this view's ids.
        // qmllint disable unqualified
        content: ModePickerList {
            objectName: "insightPicker"
            options: insight.pickerOptions
            selection: root.mode
            services: root.services
            onChosen: mode => {
                root.modePicked(mode)
                root.showPicker = false
            }
        }
        // qmllint enable unqualified
    }
}
