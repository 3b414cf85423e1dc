// The weather beside a workout's title: the thermometer and the temperature, then the drop and the humidity, in
// the caption font and the secondary colour. Nothing shows without stored weather.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.LiveWorkout

Row {
    id: root

    required property weatherRow row

    visible: root.row.shown
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: root.row.accessibleText

    Row {
        spacing: 2
        Symbol {
            objectName: "temperatureSymbol"
            anchors.verticalCenter: parent.verticalCenter
            name: root.row.shown ? root.row.temperatureSymbol : "thermometer.medium"
            size: 12 * Typography.scale
            color: Colors.named(root.row.temperatureColor)
            secondaryColor: Colors.named(root.row.temperatureSecondaryColor)
        }
        StyledText {
            objectName: "temperatureText"
            anchors.verticalCenter: parent.verticalCenter
            text: root.row.temperatureText
            textFormat: Text.PlainText
            textStyle: Typography.Caption
            color: Colors.secondary
            Accessible.ignored: true
        }
    }
    Row {
        visible: root.row.hasHumidity
        spacing: 2
        Symbol {
            objectName: "humiditySymbol"
            anchors.verticalCenter: parent.verticalCenter
            name: "humidity.fill"
            size: 12 * Typography.scale
            color: Colors.named(root.row.humidityColor)
            secondaryColor: Colors.named(root.row.humiditySecondaryColor)
        }
        StyledText {
            objectName: "humidityText"
            anchors.verticalCenter: parent.verticalCenter
            text: root.row.humidityText
            textFormat: Text.PlainText
            textStyle: Typography.Caption
            color: Colors.secondary
            Accessible.ignored: true
        }
    }
}
