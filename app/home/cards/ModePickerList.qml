// A short list of modes with a checkmark at the selected one; a tapped row reports its mode (`chosen`) and the
// owner stores it, so the checkmark moves only when the owner changes `selection`.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Home

Column {
    id: root

    /// A ModePickerModel.Options value: which modes are listed.
    required property int options
    /// The raw text of the mode in force.
    required property string selection
    /// What reloads the widgets after an insight pick (null for the calendar modes, which reload nothing).
    required property HomeServices services

    signal chosen(string mode)

    width: picker.listWidth
    padding: 16
    spacing: 0

    ModePickerModel {
        id: picker
        haptics: Haptics
        services: root.services
        options: root.options
        selection: root.selection
        onChosen: mode => root.chosen(mode)
    }

    Repeater {
        model: picker

        MenuEntry {
            id: row

            required property int index
            required property string mode
            required property string title
            required property real checkmarkOpacity

            objectName: "modePickerRow_" + mode
            width: root.width - root.leftPadding - root.rightPadding
            height: Math.max(check.height, label.implicitHeight) + 16
            radius: 8
            onActivated: picker.choose(index)

            Accessible.role: Accessible.RadioButton
            Accessible.name: title
            Accessible.checkable: true
            Accessible.checked: checkmarkOpacity > 0

            Row {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                spacing: 8

                Symbol {
                    id: check
                    objectName: "modePickerCheckmark"
                    anchors.verticalCenter: parent.verticalCenter
                    name: "checkmark"
                    size: 17
                    color: Colors.label
                    opacity: row.checkmarkOpacity
                }
                StyledText {
                    id: label
                    objectName: "modePickerTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - check.width - parent.spacing
                    text: row.title
                    elide: Text.ElideRight
                }
            }

        }
    }
}
