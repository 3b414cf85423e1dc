// The home-screen widget settings: how to add widgets, a note on background refresh, and every widget the app offers
// drawn live from the user's own days.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Preferences

Rectangle {
    id: root

    required property PreferencesServices services
    signal dismiss()

    objectName: "homeScreenWidgetSettingView"
    color: Colors.screenBackgroundColor
    focus: true
    Keys.onEscapePressed: root.dismiss()

    HomeScreenWidgetSettingModel {
        id: screenModel
    }

    SheetCloseChrome {
        id: chrome
        anchors.fill: parent
        onDismiss: root.dismiss()

        Flickable {
            id: scroll
            objectName: "widgetSettingScroll"
            anchors.fill: parent
            contentHeight: column.implicitHeight + chrome.topPadding + 32
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                objectName: "widgetSettingColumn"
                // A phone's column, centred on a wide window, so the previews keep the sizes they have on a phone.
                width: Math.min(scroll.width - 32, 560)
                x: (scroll.width - width) / 2
                y: chrome.topPadding
                spacing: 24

                Column {
                    width: parent.width
                    spacing: 16

                    Rectangle {
                        objectName: "howToAddWidgetsButton"
                        width: parent.width
                        height: guideRow.implicitHeight + 32
                        radius: 20
                        color: guideTap.pressed ? Colors.secondarySystemFill : Colors.cardBackground
                        Accessible.role: Accessible.Button
                        Accessible.name: guideTitle.text
                        Accessible.onPressAction: screenModel.openHowToAddWidgets()
                        activeFocusOnTab: true
                        Keys.onReturnPressed: screenModel.openHowToAddWidgets()
                        Keys.onEnterPressed: screenModel.openHowToAddWidgets()
                        Keys.onSpacePressed: screenModel.openHowToAddWidgets()
                        FocusRing {
                            cornerRadius: 20
                        }

                        Row {
                            id: guideRow
                            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter
                                      leftMargin: 16; rightMargin: 16 }
                            spacing: 12
                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 24
                                name: "widget.small"
                                size: 20
                            }
                            StyledText {
                                id: guideTitle
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 24 - 12 - 12 - 16
                                //: Home-screen widget settings: opens the guide on adding widgets
                                text: qsTr("How to add widgets")
                            }
                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "arrow.up.forward"
                                size: 12
                                color: Colors.secondaryLabel
                            }
                        }
                        MouseArea {
                            id: guideTap
                            anchors.fill: parent
                            onClicked: screenModel.openHowToAddWidgets()
                        }
                    }

                    Column {
                        objectName: "backgroundRefreshNote"
                        x: 8
                        width: parent.width - 16
                        spacing: 4
                        Row {
                            spacing: 4
                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "arrow.clockwise"
                                size: 12
                            }
                            StyledText {
                                anchors.verticalCenter: parent.verticalCenter
                                //: Home-screen widget settings: the note's title
                                text: qsTr("Enable Background App Refresh")
                                weight: Font.Medium
                            }
                        }
                        StyledText {
                            width: parent.width
                            //: Home-screen widget settings: why background refresh matters to widgets
                            text: qsTr("For live widget updates, enable Background App Refresh in Settings > General > Background App Refresh > Vexlo")
                            textStyle: Typography.Caption
                            color: Colors.secondaryLabel
                            wrapMode: Text.Wrap
                        }
                    }
                }

                Column {
                    objectName: "widgetPreviews"
                    width: parent.width
                    spacing: 16

                    Repeater {
                        model: screenModel.previewRows
                        delegate: Item {
                            id: previewRow
                            required property var modelData
                            readonly property var previews: modelData.containers.map(name => root.services.widgetPreview(name))
                            readonly property bool offered: previews.some(p => p.view !== undefined)

                            width: parent.width
                            visible: offered
                            height: !offered ? 0
                                  : modelData.layout === "pair" ? (width - 16) / 2
                                  : modelData.layout === "large" ? width : 180

                            Row {
                                visible: previewRow.modelData.layout === "pair"
                                spacing: 16
                                Repeater {
                                    model: previewRow.modelData.layout === "pair" ? previewRow.previews : []
                                    delegate: WidgetPreviewCard {
                                        required property var modelData
                                        objectName: "smallWidgetPreview"
                                        preview: modelData
                                        width: previewRow.height
                                        height: previewRow.height
                                    }
                                }
                            }
                            WidgetPreviewCard {
                                objectName: "wideWidgetPreview"
                                visible: offered && previewRow.modelData.layout !== "pair"
                                anchors.fill: parent
                                preview: previewRow.modelData.layout !== "pair" ? previewRow.previews[0] : ({})
                            }
                        }
                    }
                }

                ListView {
                    id: highlights
                    objectName: "workoutHighlightsStrip"
                    readonly property var names: screenModel.highlightContainers
                    readonly property var previews: names.map(name => root.services.widgetPreview(name))
                    x: -16
                    width: column.width + 32
                    height: 200
                    visible: previews.some(p => p.view !== undefined)
                    orientation: ListView.Horizontal
                    spacing: 12
                    leftMargin: 16
                    rightMargin: 16
                    clip: true
                    model: previews
                    delegate: WidgetPreviewCard {
                        required property var modelData
                        preview: modelData
                        width: 200
                        height: 200
                    }
                }
            }
        }
    }

    Popup {
        id: browser
        objectName: "widgetGuideBrowser"
        focus: true
        parent: Overlay.overlay
        modal: true
        padding: 0
        closePolicy: Popup.CloseOnEscape
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        visible: screenModel.browserOpen
        onClosed: screenModel.closeBrowser()
        contentItem: SheetCloseChrome {
            focus: true
            Keys.onEscapePressed: browser.close()
            onDismiss: browser.close()
            SafariView {
                anchors.fill: parent
                url: screenModel.safariURL
            }
        }
    }
}
