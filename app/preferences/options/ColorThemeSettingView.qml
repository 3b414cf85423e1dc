// The colour theme sheet: the twelve named themes, each with its three colours, and the custom theme whose three
// colours are picked while it is the chosen one.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Preferences

SettingsSheetFrame {
    id: sheet

    required property PreferencesServices services
    required property QtObject settings

    objectName: "colorThemeSettingView"
    //: Navigation title for color theme settings
    title: qsTr("Color Theme")
    spacing: 16
    bottomPadding: 24

    readonly property ColorThemeController controller: ColorThemeController {
        services: sheet.services
        settings: sheet.settings
    }

    /// A choice from the keys: the named themes' rows are made anew with the choice, so the keys go back to the
    /// new row of the same theme.
    function chooseFromKeys(preset) {
        controller.choose(preset)
        for (let index = 0; index < presetRows.count; ++index) {
            const card = presetRows.itemAt(index)
            if (card && card.preset === preset)
                card.choice.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    component Swatches: Row {
        id: swatches
        property var colors: []
        spacing: 4
        Repeater {
            model: swatches.colors
            delegate: Rectangle {
                required property color modelData
                width: 20
                height: 20
                radius: 10
                color: modelData
            }
        }
    }

    component ThemeRow: Item {
        id: themeRow
        property string preset
        property string name
        property var colors: []
        property bool selected: false
        width: parent ? parent.width : 0
        height: 52
        Accessible.role: Accessible.RadioButton
        Accessible.name: name
        Accessible.checked: selected
        Accessible.onPressAction: sheet.controller.choose(preset)
        activeFocusOnTab: true
        Keys.onReturnPressed: sheet.chooseFromKeys(preset)
        Keys.onEnterPressed: sheet.chooseFromKeys(preset)
        Keys.onSpacePressed: sheet.chooseFromKeys(preset)
        // Inside the row: the card's corners are its own.
        FocusRing {
            cornerRadius: 17
            outset: -3
        }
        Swatches {
            id: rowSwatches
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            colors: themeRow.colors
        }
        StyledText {
            anchors.left: rowSwatches.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: themeRow.name
            textStyle: Typography.Body
            weight: themeRow.selected ? Font.DemiBold : Font.Normal
            design: Typography.Rounded
        }
        Symbol {
            objectName: "themeCheck"
            visible: themeRow.selected
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: "checkmark.circle.fill"
            size: 20
            color: Colors.blue
        }
        MouseArea {
            anchors.fill: parent
            onClicked: sheet.controller.choose(themeRow.preset)
        }
    }

    StyledText {
        objectName: "colorThemeTitle"
        //: Color theme selector title
        text: qsTr("Choose a color theme")
        textStyle: Typography.Title2
        weight: Font.Bold
        design: Typography.Rounded
    }
    StyledText {
        width: parent.width
        wrapMode: Text.Wrap
        //: Color theme selector subtitle
        text: qsTr("Personalize how your goal progress looks")
        textStyle: Typography.Subheadline
        design: Typography.Rounded
        color: Colors.secondaryLabel
    }

    Column {
        width: parent.width
        spacing: 12
        topPadding: 8
        Repeater {
            id: presetRows
            model: sheet.controller.presets
            delegate: Item {
                id: presetCard
                required property var modelData
                readonly property string preset: modelData.preset
                readonly property Item choice: choiceRow
                objectName: "themeRow_" + modelData.preset
                width: parent.width
                height: 52
                RoundedGlassCard {
                    anchors.fill: parent
                    cornerRadius: 20
                    Item {}
                }
                ThemeRow {
                    id: choiceRow
                    objectName: "themeChoice_" + presetCard.modelData.preset
                    preset: presetCard.modelData.preset
                    name: presetCard.modelData.name
                    colors: [presetCard.modelData.inProgress, presetCard.modelData.completed,
                             presetCard.modelData.restDay]
                    selected: presetCard.modelData.selected
                }
            }
        }
        Item {
            objectName: "customThemeCard"
            width: parent.width
            height: customColumn.height
            RoundedGlassCard {
                anchors.fill: parent
                cornerRadius: 20
                Item {}
            }
            Column {
                id: customColumn
                width: parent.width
                ThemeRow {
                    objectName: "themeRow_custom"
                    preset: "custom"
                    //: Custom color theme option
                    name: qsTr("Custom")
                    colors: [sheet.controller.customInProgress, sheet.controller.customCompleted,
                             sheet.controller.customRestDay]
                    selected: sheet.controller.customSelected
                }
                Rectangle {
                    visible: sheet.controller.customSelected
                    x: 16
                    width: parent.width - 32
                    height: 0.5
                    color: Colors.separator
                }
                Column {
                    visible: sheet.controller.customSelected
                    x: 16
                    width: parent.width - 32
                    topPadding: 12
                    bottomPadding: 12
                    spacing: 12
                    ColorPicker {
                        objectName: "inProgressPicker"
                        width: parent.width
                        //: Custom color picker label for in-progress color
                        text: qsTr("In Progress")
                        textStyle: Typography.Subheadline
                        color: sheet.controller.customInProgress
                        onPicked: picked => sheet.controller.setCustomColor(ColorThemeController.InProgress, picked)
                    }
                    ColorPicker {
                        objectName: "completedPicker"
                        width: parent.width
                        //: Custom color picker label for completed color
                        text: qsTr("Completed")
                        textStyle: Typography.Subheadline
                        color: sheet.controller.customCompleted
                        onPicked: picked => sheet.controller.setCustomColor(ColorThemeController.Completed, picked)
                    }
                    ColorPicker {
                        objectName: "restDayPicker"
                        width: parent.width
                        //: Custom color picker label for rest day color
                        text: qsTr("Rest Day")
                        textStyle: Typography.Subheadline
                        color: sheet.controller.customRestDay
                        onPicked: picked => sheet.controller.setCustomColor(ColorThemeController.RestDay, picked)
                    }
                }
            }
        }
    }
}
