// The insight under the front step card's figures: the motivational message, the step comparison or the yearly
// goal, by the insight mode. A tap opens the picker of all four modes in a popover, except while the mode is off;
// a picked mode is reported through `modePicked` for the owner to store, and the widgets reload.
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
    property var yearlyProgress: null
    /// The message of the day; empty shows nothing.
    property string message
    property bool enableAnimation: true
    property string colorThemePreset: "classic"
    /// The yearly goal view; the loaded item gets `progress` and `enableAnimation`.
    property Component yearlyGoalView: yearlyGoalInsight

    Component {
        id: yearlyGoalInsight
        YearlyGoalInsightView {}
    }
    property bool showPicker: false
    /// Off on a card that only shows (the stacked one): it opens no picker.
    property bool opensPicker: true

    signal modePicked(string mode)

    implicitHeight: messageView.visible ? messageView.implicitHeight
                  : comparisonView.item ? comparisonView.implicitHeight
                  : yearly.item ? yearly.implicitHeight : 0

    InsightContent {
        id: insight
        placement: InsightContent.CardLine
        mode: root.mode
        hasComparison: root.comparison !== null && root.comparison !== undefined
        hasYearlyProgress: root.yearlyProgress !== null && root.yearlyProgress !== undefined
        message: root.message
        width: root.width
    }

    StyledText {
        id: messageView
        objectName: "insightMessage"
        width: root.width
        visible: insight.kind === InsightContent.Message
        topPadding: 8
        leftPadding: 16
        rightPadding: 16
        text: insight.message
        fixedSize: insight.messageFontSize
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    // Made only for the mode that shows it, as the yearly goal is; its component reads this view's ids.
    // qmllint disable unqualified
    Loader {
        id: comparisonView
        anchors.horizontalCenter: parent.horizontalCenter
        active: insight.kind === InsightContent.Comparison
        sourceComponent: AverageStepComparisonView {
            objectName: "insightComparison"
            width: Math.min(implicitWidth, root.width - 32)
            currentSteps: root.comparison ? root.comparison.currentSteps : 0
            averageSteps: root.comparison ? root.comparison.averageSteps : 0
            enableAnimation: root.enableAnimation
            totalBars: 20
            colorThemePreset: root.colorThemePreset
        }
    }
    // qmllint enable unqualified

    Loader {
        id: yearly
        objectName: "insightYearlySlot"
        x: 32
        width: root.width - 64
        active: insight.kind === InsightContent.YearlyGoal
        sourceComponent: root.yearlyGoalView
        onLoaded: {
            item.progress = Qt.binding(() => root.yearlyProgress)
            item.enableAnimation = Qt.binding(() => root.enableAnimation)
        }
    }

    // Space or Return open the picker from the keyboard as a tap does; an insight that shows nothing takes neither.
    interactive: root.opensPicker && insight.opensPicker && insight.kind !== InsightContent.None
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
