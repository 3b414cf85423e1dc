// The insight under the front step card's figures: the motivational message, the step comparison or the yearly
// goal, by the insight mode. A tap opens the picker of all four modes in a popover, except while the mode is off;
// a picked mode is reported through `modePicked` for the owner to store, and the widgets reload.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

InsightPickerButton {
    id: root

    /// The message of the day; empty shows nothing.
    property string message

    insight.placement: InsightContent.CardLine
    insight.message: root.message
    insight.width: root.width
    yearlySlot.x: 32
    yearlySlot.width: root.width - 64

    // The message's laid-out height, not its implicit one: the text works that out only when first asked, and
    // answering the ask from inside this binding would set the binding off again.
    implicitHeight: messageView.visible ? messageView.height
                  : comparisonView.item ? comparisonView.implicitHeight
                  : yearlySlot.item ? yearlySlot.implicitHeight : 0

    StyledText {
        id: messageView
        objectName: "insightMessage"
        width: root.width
        visible: root.insight.kind === InsightContent.Message
        topPadding: 8
        leftPadding: 16
        rightPadding: 16
        text: root.insight.message
        fixedSize: root.insight.messageFontSize
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    // Made only for the mode that shows it, as the yearly goal is; its component reads this view's ids.
    // qmllint disable unqualified
    Loader {
        id: comparisonView
        anchors.horizontalCenter: parent.horizontalCenter
        active: root.insight.kind === InsightContent.Comparison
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
}
