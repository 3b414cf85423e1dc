// One day of the streak widgets' week row: its status icon (with a ring while under way) and its weekday.
import QtQuick
import QtQuick.Shapes
import Vexlo.UI

Column {
    id: cell

    required property var day
    required property bool narrow
    property real iconSize: 12
    property real ringInset: 1
    property int textStyle: Typography.Caption

    spacing: 4

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: icon.implicitWidth
        height: icon.implicitHeight

        Symbol {
            id: icon
            objectName: "dayIcon"
            name: cell.day.symbol
            size: cell.iconSize
            color: cell.day.fill.neutral ? Colors.quaternaryLabel : cell.day.fill.color
            opacity: cell.day.iconOpacity * cell.day.fill.opacity
        }

        Shape {
            objectName: "dayRing"
            visible: cell.day.hasRing
            anchors.fill: parent
            anchors.margins: cell.ringInset
            rotation: -90
            antialiasing: true

            ShapePath {
                strokeColor: cell.day.ringColor
                strokeWidth: 2
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                joinStyle: ShapePath.MiterJoin
                PathAngleArc {
                    centerX: (icon.width - 2 * cell.ringInset) / 2
                    centerY: (icon.height - 2 * cell.ringInset) / 2
                    radiusX: (icon.width - 2 * cell.ringInset) / 2 - 1
                    radiusY: radiusX
                    startAngle: 0
                    sweepAngle: 360 * cell.day.ringProgress
                }
            }
        }
    }

    StyledText {
        anchors.horizontalCenter: parent.horizontalCenter
        text: cell.narrow ? cell.day.narrowWeekday : cell.day.shortWeekday
        textStyle: cell.textStyle
        design: Typography.Rounded
        weight: cell.day.isToday ? Font.Bold : Font.Normal
        color: Colors.label
    }
}
