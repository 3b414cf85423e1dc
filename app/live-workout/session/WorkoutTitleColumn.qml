// The workout's name over its weather row, centred: the principal item of the workout screens' top bars. Either
// line is left out when there is nothing to show.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.LiveWorkout

Column {
    id: root

    required property WorkoutTitlePresenter presenter

    spacing: 2

    StyledText {
        objectName: "workoutTitle"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.presenter.hasTitle
        width: Math.min(implicitWidth, root.width > 0 ? root.width : implicitWidth)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: root.presenter.title
        textFormat: Text.PlainText
        textStyle: Typography.Headline
        weight: Font.Bold
        color: Colors.primary
        Accessible.role: Accessible.Heading
    }
    WorkoutWeatherRowView {
        objectName: "workoutWeatherRow"
        anchors.horizontalCenter: parent.horizontalCenter
        row: root.presenter.weather
    }
}
