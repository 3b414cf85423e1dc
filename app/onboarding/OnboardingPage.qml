// The frame of an onboarding screen: the drifting orange glow behind a centred content column, the call to
// action pinned below it, both at most 480 points wide on a regular-width layout. `leave` runs a screen's
// finishing work once, however often its button is pressed before the screen is gone.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: page

    /// The column's content, laid out in the space above the bar.
    default property alias content: column.data
    /// The bottom bar's content (the call to action).
    property alias bar: barColumn.data
    property real backgroundRadius: 500
    property bool showsGlow: true
    /// Regular width: the column and the bar are limited to 480 points.
    readonly property bool regular: width >= 700
    /// False: the column and the bar span the full width on every layout.
    property bool contentWidthLimit: true
    readonly property real contentWidth: regular && contentWidthLimit ? Math.min(480, width) : width
    readonly property alias column: column
    property bool leaving: false

    signal viewed

    function stopBackdrop() {
        glow.stop();
    }

    /// Stops the drift and runs `work` the first time only.
    function leave(work) {
        if (leaving)
            return;
        leaving = true;
        stopBackdrop();
        work();
    }

    Item {
        id: contentArea
        objectName: "onboardingContent"
        anchors.top: parent.top
        anchors.bottom: barColumn.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: page.contentWidth

        OnboardingBackdrop {
            id: glow
            anchors.fill: parent
            visible: page.showsGlow
            backgroundRadius: page.backgroundRadius
        }

        Item {
            id: column
            anchors.fill: parent
        }
    }

    Column {
        id: barColumn
        objectName: "onboardingBar"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        width: page.contentWidth - 32
        spacing: 8
    }

    Component.onCompleted: page.viewed()
}
