// In place of the controls while the watch runs the workout: the watch symbol and "Live".
import QtQuick
import Vexlo.UI
import Vexlo.LiveWorkout

Row {
    id: root

    required property SessionPresenter presenter

    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: root.presenter.liveTitle

    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        name: "applewatch"
        size: 12 * Typography.scale
        color: Colors.secondary
    }
    StyledText {
        objectName: "liveText"
        anchors.verticalCenter: parent.verticalCenter
        text: root.presenter.liveTitle
        textFormat: Text.PlainText
        textStyle: Typography.Caption
        color: Colors.secondary
        Accessible.ignored: true
    }
}
