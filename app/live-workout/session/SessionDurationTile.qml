// The duration tile: the timer symbol and "Duration" over the running workout clock, which redraws on the
// presenter's timeline (and stands still while the workout is paused).
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.LiveWorkout

Item {
    id: root

    required property SessionPresenter presenter

    implicitWidth: Math.max(header.implicitWidth, clock.implicitWidth)
    implicitHeight: column.implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: StatCardPresenter.accessibleName(root.presenter.durationTitle, clock.text, "")

    Column {
        id: column
        width: root.width
        spacing: 8

        Row {
            id: header
            spacing: 2
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "timer"
                size: 12 * Typography.scale
                color: Colors.indigo
            }
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                text: root.presenter.durationTitle
                textFormat: Text.PlainText
                textStyle: Typography.Caption
                color: Colors.secondary
                Accessible.ignored: true
            }
        }
        ElapsedTimeView {
            id: clock
            objectName: "durationClock"
            elapsedTime: root.presenter.elapsedTime
            textStyle: Typography.Title2
            Accessible.ignored: true
        }
    }
}
