// Keeps the height of the presenting screen's top bars for the statistics panel's tall height. The screen binds
// `measuredInset` to what its bars cover of the content's top; `inset` keeps the last positive measurement, so a
// 0 seen while the bars are rebuilt never undoes it. Lays out nothing: the content goes inside unchanged.
import QtQuick
import Vexlo.Activity

Item {
    id: root

    property real measuredInset: 0
    /// Starts at the creator's value (the detail screen gives 0).
    property real inset: 0

    function record() {
        inset = StatsPanelPresenter.recordedInset(inset, measuredInset)
    }
    onMeasuredInsetChanged: record()
    Component.onCompleted: record()
}
