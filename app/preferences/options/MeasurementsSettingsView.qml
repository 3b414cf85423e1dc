// The measurements sheet: the unit system and the temperature unit, each a menu written through at once.
import QtQuick
import Vexlo.Presentation
import Vexlo.Preferences

SettingsSheetFrame {
    id: sheet
    required property SettingsScreenModel model

    objectName: "measurementsSettingsView"
    //: Navigation title for measurements settings
    title: qsTr("Measurements")

    Item {
        width: parent.width
        height: rows.height
        RoundedGlassCard {
            anchors.fill: parent
            cornerRadius: 20
            Item {}
        }
        Column {
            id: rows
            width: parent.width
            SettingsRow {
                objectName: "unitSystemRow"
                symbol: "ruler"
                //: Settings label for measurement units
                title: qsTr("Unit system")
                value: sheet.model.measurementsValue
                menuSections: sheet.model.unitSystemMenu
                onChosen: value => sheet.model.chooseUnitSystem(value)
            }
            SettingsRow {
                objectName: "temperatureRow"
                divided: true
                symbol: "thermometer.medium"
                //: Settings label for temperature unit
                title: qsTr("Temperature")
                value: sheet.model.temperatureValue
                menuSections: sheet.model.temperatureMenu
                onChosen: value => sheet.model.chooseTemperature(value)
            }
        }
    }
}
