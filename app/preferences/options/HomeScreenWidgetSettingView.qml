// The home-screen widget settings: how to add widgets to the desktop's widget board, a note on what keeps them live,
// and every widget the app offers drawn live from the user's own days.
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
                                text: screenModel.guideTitle
                            }
                            // The guide opens inside the app: a chevron, not the outward arrow of a web page.
                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "chevron.right"
                                size: 16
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
                                objectName: "backgroundRefreshTitle"
                                text: screenModel.refreshNoteTitle
                                weight: Font.Medium
                            }
                        }
                        StyledText {
                            objectName: "backgroundRefreshText"
                            width: parent.width
                            text: screenModel.refreshNoteText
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
                                  : modelData.layout === HomeScreenWidgetSettingModel.Pair ? (width - 16) / 2
                                  : modelData.layout === HomeScreenWidgetSettingModel.Large ? width : 180

                            Row {
                                visible: previewRow.modelData.layout === HomeScreenWidgetSettingModel.Pair
                                spacing: 16
                                Repeater {
                                    model: previewRow.modelData.layout === HomeScreenWidgetSettingModel.Pair ? previewRow.previews : []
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
                                visible: offered && previewRow.modelData.layout !== HomeScreenWidgetSettingModel.Pair
                                anchors.fill: parent
                                preview: previewRow.modelData.layout !== HomeScreenWidgetSettingModel.Pair ? previewRow.previews[0] : ({})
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

    // The guide covers the sheet as the sheet covers the screen; its close button and Escape close it.
    Popup {
        id: guide
        objectName: "widgetGuide"
        focus: true
        parent: Overlay.overlay
        modal: true
        padding: 0
        closePolicy: Popup.CloseOnEscape
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        visible: screenModel.showsGuide
        onClosed: screenModel.closeGuide()
        background: Rectangle {
            color: Colors.screenBackgroundColor
        }
        // The content as the popup's child, not its deferred content item, so that it may carry ids.
        SheetCloseChrome {
            id: guideChrome
            anchors.fill: parent
            focus: true
            Keys.onEscapePressed: guide.close()
            onDismiss: guide.close()

            Flickable {
                id: guideScroll
                anchors.fill: parent
                contentHeight: guideColumn.implicitHeight + guideChrome.topPadding + 32
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Column {
                    id: guideColumn
                    width: Math.min(guideScroll.width - 32, 560)
                    x: (guideScroll.width - width) / 2
                    y: guideChrome.topPadding
                    spacing: 16

                    StyledText {
                        objectName: "widgetGuideTitle"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: screenModel.guideTitle
                        textStyle: Typography.Title2
                        weight: Font.Bold
                        design: Typography.Rounded
                    }
                    StyledText {
                        objectName: "widgetGuideIntro"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: screenModel.guideIntro
                        design: Typography.Rounded
                        color: Colors.secondaryLabel
                    }
                    Rectangle {
                        width: parent.width
                        height: steps.implicitHeight + 32
                        radius: 20
                        color: Colors.cardBackground

                        Column {
                            id: steps
                            x: 16
                            y: 16
                            width: parent.width - 32
                            spacing: 16
                            Repeater {
                                model: screenModel.guideSteps
                                delegate: Row {
                                    id: step
                                    required property string modelData
                                    required property int index
                                    width: steps.width
                                    spacing: 12
                                    Rectangle {
                                        width: 28
                                        height: 28
                                        radius: 14
                                        color: Colors.blue
                                        StyledText {
                                            anchors.centerIn: parent
                                            text: String(step.index + 1)
                                            textStyle: Typography.Subheadline
                                            weight: Font.Bold
                                            color: "white"
                                        }
                                    }
                                    StyledText {
                                        objectName: "widgetGuideStep"
                                        width: parent.width - 28 - 12
                                        // The first line level with the number's circle.
                                        topPadding: 3
                                        wrapMode: Text.Wrap
                                        text: step.modelData
                                        design: Typography.Rounded
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
