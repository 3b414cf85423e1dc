// Pause or Resume: the prominent glass button in the activity colour; its symbol and text change with the
// session state.
import QtQuick
import Vexlo.UI
import Vexlo.LiveWorkout

GlassButton {
    id: root

    required property SessionPresenter presenter

    prominent: true
    tint: root.presenter.activityColor(Appearance.isDark)
    symbol: root.presenter.pauseSymbol
    text: root.presenter.pauseTitle
    contentItem: SessionButtonLabel {
        symbol: root.symbol
        text: root.text
        textStyle: root.textStyle
        color: root.labelColor
    }
    onClicked: root.presenter.togglePause()
}
