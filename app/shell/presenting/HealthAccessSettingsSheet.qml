// The health store's access screen for this app, which "Open Health" and the like open: the types the app may
// write and read, each with a switch, and a button that turns them all on or off. It rises over everything at full
// height, above whatever opened it, and keeps its touches; "Done" or Escape closes it.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Managers

PresentationLayer {
    id: sheet
    contentName: "healthSettingsSheet"

    /// How far the sheet is up, 0 to 1; only opening and closing animate it.
    property real shown: sheet.complete && HealthAccessSettings.isShown ? 1 : 0
    Behavior on shown {
        NumberAnimation {
            duration: 350
            easing.type: Easing.OutCubic
        }
    }

    active: shown > 0
    dismissible: HealthAccessSettings.isShown
    onDismissRequested: HealthAccessSettings.close()

    component TypeSection: Column {
        id: section
        required property string header
        required property HealthAccessToggleModel types
        /// Writing (true) or reading (false).
        required property bool writes
        width: parent ? parent.width : 0
        visible: types.count > 0
        spacing: 6

        StyledText {
            x: 32
            width: section.width - 64
            textStyle: Typography.Footnote
            color: Colors.secondaryLabel
            wrapMode: Text.WordWrap
            text: section.header.toUpperCase()
        }

        Rectangle {
            x: 16
            width: section.width - 32
            height: rows.height
            radius: 10
            color: Colors.secondarySystemGroupedBackground

            Column {
                id: rows
                width: parent.width

                Repeater {
                    model: section.types

                    delegate: Item {
                        id: row
                        required property string name
                        required property bool allowed
                        required property int index
                        width: rows.width
                        height: 48

                        Toggle {
                            objectName: (section.writes ? "healthSettingsShare" : "healthSettingsRead") + row.index
                            x: 16
                            width: parent.width - 32
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.name
                            checked: row.allowed
                            enabled: HealthAccessSettings.loaded
                            onToggled: checked => section.writes
                                                  ? HealthAccessSettings.setShareAllowed(row.index, checked)
                                                  : HealthAccessSettings.setReadAllowed(row.index, checked)
                        }

                        Rectangle {
                            visible: row.index > 0
                            x: 16
                            width: parent.width - 16
                            height: 0.5
                            color: Colors.separator
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.3 * sheet.shown
        // Touches stay with the sheet.
        MouseArea {
            anchors.fill: parent
        }
    }

    Rectangle {
        id: panel
        objectName: "healthSettingsPanel"
        width: sheet.width
        height: sheet.height - 54
        y: sheet.height - height * sheet.shown
        radius: 12
        color: Colors.systemGroupedBackground

        Accessible.role: Accessible.Dialog
        Accessible.name: HealthAccessSettings.title

        MouseArea {
            anchors.fill: parent
        }

        Item {
            id: bar
            width: parent.width
            height: 56

            StyledText {
                objectName: "healthSettingsTitle"
                anchors.centerIn: parent
                textStyle: Typography.Headline
                text: HealthAccessSettings.title
            }

            AlertButton {
                objectName: "healthSettingsDone"
                x: parent.width - width - 4
                width: 88
                emphasized: true
                text: HealthAccessSettings.doneText
                onClicked: HealthAccessSettings.close()
            }
        }

        Flickable {
            anchors.top: bar.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            contentHeight: content.height + 32
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: content
                width: parent.width
                topPadding: 8
                spacing: 24

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 64
                    height: 64
                    radius: 16
                    color: "white"
                    border.width: 0.5
                    border.color: Colors.separator

                    Symbol {
                        anchors.centerIn: parent
                        name: "heart.fill"
                        size: 36
                        color: Colors.systemPink
                    }
                }

                // Turns every type on, or off once they all are.
                Rectangle {
                    id: allButton
                    objectName: "healthSettingsAll"
                    readonly property bool allOn: HealthAccessSettings.shareTypes.allowedCount
                                                  === HealthAccessSettings.shareTypes.count
                                                  && HealthAccessSettings.readTypes.allowedCount
                                                  === HealthAccessSettings.readTypes.count
                    x: 16
                    width: content.width - 32
                    height: 48
                    radius: 10
                    color: allTap.pressed ? Colors.tertiarySystemGroupedBackground
                                          : Colors.secondarySystemGroupedBackground
                    enabled: HealthAccessSettings.loaded
                    Accessible.role: Accessible.Button
                    Accessible.name: allLabel.text
                    Accessible.onPressAction: HealthAccessSettings.setAllAllowed(!allButton.allOn)

                    StyledText {
                        id: allLabel
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: Typography.Body
                        color: Colors.systemBlue
                        text: allButton.allOn ? HealthAccessSettings.turnOffAllText : HealthAccessSettings.turnOnAllText
                    }
                    TapHandler {
                        id: allTap
                        onTapped: HealthAccessSettings.setAllAllowed(!allButton.allOn)
                    }
                }

                TypeSection {
                    objectName: "healthSettingsShareSection"
                    header: HealthAccessSettings.shareHeader
                    types: HealthAccessSettings.shareTypes
                    writes: true
                }

                TypeSection {
                    objectName: "healthSettingsReadSection"
                    header: HealthAccessSettings.readHeader
                    types: HealthAccessSettings.readTypes
                    writes: false
                }

                StyledText {
                    x: 32
                    width: content.width - 64
                    textStyle: Typography.Footnote
                    color: Colors.secondaryLabel
                    wrapMode: Text.WordWrap
                    text: HealthAccessSettings.footer
                }
            }
        }
    }
}
