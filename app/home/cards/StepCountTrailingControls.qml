// The front step card's top trailing corner: the rest-day control (today only), the switch between totals and
// per-day averages in week and month modes, and the share button.
import QtQuick
import Vexlo.UI
import Vexlo.Home

Row {
    id: root

    required property HomeModel screen
    required property StepCountDisplayPresenter values
    readonly property HomeQuickSettings quickSettings: quick

    spacing: 0

    HomeQuickSettings {
        id: quick
        objectName: "trailingQuickSettings"
        services: root.screen.services
        dataStore: root.screen.dataStore
        settings: root.screen.settings
        selectedDate: root.screen.selectedDate
    }

    HomeRestDayButton {
        objectName: "cornerRestDayButton"
        anchors.verticalCenter: parent.verticalCenter
        quickSettings: quick
        indicatorHeight: 44
        // The indicator keeps its 28-point frame with 8 points on either side.
        width: implicitWidth + 8 + 8
    }

    HomeCountModeButton {
        objectName: "cornerCountModeButton"
        anchors.verticalCenter: parent.verticalCenter
        visible: quick.showsCountModeButton
        quickSettings: quick
        buttonHeight: 44
        width: visible ? implicitWidth + 8 + 8 : 0
    }

    HomeShareButton {
        objectName: "cornerShareButton"
        anchors.verticalCenter: parent.verticalCenter
        screen: root.screen
        share: root.values.share
        width: implicitWidth + 8
    }
}
