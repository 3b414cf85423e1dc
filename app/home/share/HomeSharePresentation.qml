// The share preview: a sheet over the whole home tab (the tall form size on regular widths). Compiled and made the
// first time a share is asked for; its content is made when it opens and gone when it closes, so each opening
// renders afresh.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Popup {
    id: sheet

    /// The tab it covers.
    required property Item home

    objectName: "homeSharePresentation"
    /// The figures of the card or column that asked (a HomeShareFigures).
    property var figures
    readonly property real formWidth: AdaptiveSheetPresenter.tallFormSheetWidth(Platform.systemVersion, sheet.home.width)
    width: formWidth > 0 ? formWidth : sheet.home.width
    height: sheet.home.height
    x: (sheet.home.width - width) / 2
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    background: null
    enter: Transition {
        NumberAnimation { property: "y"; from: sheet.home.height; to: 0; duration: 320; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "y"; from: 0; to: sheet.home.height; duration: 250; easing.type: Easing.InCubic }
    }
    // The sheet's inputs are fixed for its lifetime: given once, as it opens.
    contentItem: Loader {}
    readonly property Loader loader: contentItem as Loader
    onAboutToShow: loader.setSource("HomeSharePreviewSheet.qml", {
        periodKind: sheet.figures.periodKind,
        periodDate: sheet.figures.periodDate,
        periodEnd: sheet.figures.periodEnd,
        countMode: sheet.figures.countMode,
        stepCount: sheet.figures.stepCount,
        distanceKm: sheet.figures.distanceKm,
        calories: sheet.figures.calories,
        flightsClimbed: sheet.figures.flightsClimbed,
        unitSystem: sheet.figures.unitSystem,
        initialAppearance: Appearance.isDark ? ShareOptions.Dark : ShareOptions.Light
    })
    onClosed: loader.source = ""

    Connections {
        target: sheet.loader.item
        ignoreUnknownSignals: true
        function onDismiss() {
            sheet.close()
        }
    }
}
