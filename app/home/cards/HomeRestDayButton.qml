// The rest-day indicator of the dashboard's control row: the meditating figure, dimmed unless the day it
// concerns is a rest day; on today it opens the rest-day confirmation.
import QtQuick
import Vexlo.UI
import Vexlo.Home

PlainButton {
    id: root

    required property HomeQuickSettings quickSettings
    /// The indicator's square (28 on the dashboard; the step card's corner gives its own size).
    property real indicatorWidth: 28
    property real indicatorHeight: 28

    implicitWidth: indicatorWidth
    implicitHeight: indicatorHeight

    interactive: quickSettings.canToggleRestDay
    Accessible.role: quickSettings.canToggleRestDay ? Accessible.Button : Accessible.StaticText
    Accessible.name: indicator.text
    onTriggered: open()

    function open() {
        if (quickSettings.beginRestDayConfirmation())
            confirmation.open()
    }

    StyledText {
        id: indicator
        objectName: "restDayIndicator"
        anchors.centerIn: parent
        text: HomeTilePresenter.restDayIndicator
        fixedSize: 18
        // A colour emoji draws in its own colours; one fixed text colour keeps one glyph cache.
        color: "black"
        opacity: root.quickSettings.isRestDay ? 1 : 0.4
    }

    // Made the first time it opens, and by address: the first frame neither makes nor compiles it.
    PopupLoader {
        id: confirmation
        Component.onCompleted: setSource("RestDayConfirmation.qml", {
            objectName: "restDayConfirmation",
            quickSettings: root.quickSettings,
            anchorItem: root
        })
    }
}
