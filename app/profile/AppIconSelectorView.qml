pragma ComponentBehavior: Bound
// The app icon chooser: four columns of every icon with its name, a blue ring on the one in effect. A tap asks
// the desktop to switch (the launcher's entry and the window's icon); while it does, no other tap counts.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Profile

FocusScope {
    id: root

    required property AppIconSwitcher switcher
    signal dismiss()

    objectName: "appIconSelectorView"

    ProfileSheetFrame {
        id: frame
        anchors.fill: parent
        spacing: 24
        sidePadding: 0
        onDismiss: root.dismiss()

        Column {
            x: 16
            width: parent.width - 32
            topPadding: 16
            spacing: 8
            StyledText {
                width: parent.width
                //: App icon selector title
                text: qsTr("Choose your app icon")
                textStyle: Typography.Title2
                weight: Font.Bold
                design: Typography.Rounded
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
            }
            StyledText {
                width: parent.width
                //: App icon selector subtitle
                text: qsTr("Select an icon that best represents your style")
                textStyle: Typography.Subheadline
                design: Typography.Rounded
                color: Colors.secondaryLabel
                wrapMode: Text.WordWrap
            }
        }

        Grid {
            id: grid
            objectName: "appIconGrid"
            x: 16
            width: parent.width - 32
            columns: 4
            rowSpacing: 16
            columnSpacing: 16
            readonly property real cellWidth: (width - 3 * columnSpacing) / 4

            Repeater {
                model: root.switcher.icons
                delegate: Column {
                    id: cell
                    required property var modelData
                    required property int index
                    readonly property bool selected: root.switcher.selectedIndex === cell.index
                    objectName: "appIconCell"
                    width: grid.cellWidth
                    spacing: 12

                    Item {
                        objectName: "appIconButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 64
                        height: 64
                        enabled: !root.switcher.isChanging
                        activeFocusOnTab: true
                        scale: cell.selected ? 1.05 : 1.0
                        Behavior on scale {
                            SpringAnimation {
                                spring: 4
                                damping: 0.5
                            }
                        }
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: cell.modelData.name
                        Accessible.checked: cell.selected
                        Accessible.onPressAction: root.switcher.choose(cell.index)
                        Keys.onReturnPressed: root.switcher.choose(cell.index)
                        Keys.onEnterPressed: root.switcher.choose(cell.index)
                        Keys.onSpacePressed: root.switcher.choose(cell.index)

                        Image {
                            objectName: "appIconPreview"
                            anchors.fill: parent
                            source: Appearance.isDark ? cell.modelData.darkSource : cell.modelData.source
                            sourceSize.width: 128
                            sourceSize.height: 128
                            fillMode: Image.PreserveAspectFit
                            smooth: true
                        }
                        Rectangle {
                            objectName: "appIconRing"
                            anchors.fill: parent
                            anchors.margins: -3
                            radius: 18
                            color: "transparent"
                            border.width: 3
                            border.color: cell.selected ? Colors.blue : "transparent"
                            Behavior on border.color {
                                ColorAnimation {
                                    duration: 300
                                }
                            }
                        }
                        // Outside the blue ring of the icon in effect.
                        FocusRing {
                            cornerRadius: 14
                            outset: 6
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.switcher.choose(cell.index)
                        }
                    }
                    StyledText {
                        objectName: "appIconName"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: cell.modelData.name
                        textStyle: Typography.Caption
                        weight: Font.Medium
                        design: Typography.Rounded
                        wrapMode: Text.WordWrap
                        color: cell.selected ? Colors.label : Colors.secondaryLabel
                    }
                }
            }
        }
    }

    AlertCard {
        name: "appIconErrorAlert"
        shown: root.switcher.errorMessage.length > 0
        //: Alert title when app icon change fails
        title: qsTr("Error Changing App Icon")
        message: root.switcher.errorMessage
        //: OK button
        buttons: [{ text: qsTr("OK"), role: AlertLayout.Default, preferred: true, name: "appIconErrorOk" }]
        onButtonClicked: root.switcher.clearError()
    }
}
