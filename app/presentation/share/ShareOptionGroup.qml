// One labelled option of the share sheet: the label in subheadline over its segmented picker.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vexlo.UI
import Vexlo.Presentation

ColumnLayout {
    id: root

    required property string label
    /// The picker's accessible title.
    required property string pickerTitle
    required property var options
    required property int currentIndex
    property string pickerName

    signal activated(int index)

    spacing: 8

    StyledText {
        text: root.label
        textStyle: Typography.Subheadline
        color: Colors.secondary
    }
    ShareSegmentedPicker {
        objectName: root.pickerName
        Layout.fillWidth: true
        title: root.pickerTitle
        options: root.options
        currentIndex: root.currentIndex
        onActivated: index => root.activated(index)
    }
}
