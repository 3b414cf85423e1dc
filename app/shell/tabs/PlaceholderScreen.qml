// A screen that has no view of its own in this build: its navigation title over the app background.
import QtQuick
import Vexlo.UI

Rectangle {
    id: screen

    property string title

    color: Colors.appBackground

    StyledText {
        objectName: "navigationTitle"
        x: 16
        y: 100
        width: parent.width - 32
        elide: Text.ElideRight
        textStyle: Typography.LargeTitle
        weight: Font.Bold
        design: Typography.Rounded
        text: screen.title
        Accessible.role: Accessible.Heading
    }
}
