// The map settings sheet of the workout detail screen: a half-height sheet with the map style, the route colour
// (with a route), the replay length and whether the replay camera turns with the route (with two route points
// or more). Every setting is stored at once, so the map behind the sheet follows; the replay length belongs to
// the screen, which hears it through `playbackDurationEdited`.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Activity

Item {
    id: root

    /// The settings whose changes redraw it; none in a view that needs no redraw.
    property QtObject appSettings: null

    property bool open: false
    property var workout
    property bool hasRoute: false
    property int routeCoordinateCount: 0
    property real defaultPlaybackDuration: 30
    /// Seconds, or undefined for the default.
    property var playbackDurationOverride
    signal playbackDurationEdited(real seconds)
    signal closeRequested

    readonly property real playbackDuration: root.playbackDurationOverride === undefined
                                             || root.playbackDurationOverride === null
                                             ? root.defaultPlaybackDuration : root.playbackDurationOverride
    readonly property bool showsReplay: root.routeCoordinateCount >= 2
    readonly property bool sheetShown: sheet.visible
    readonly property DetailMapSettings settings: mapSettings
    readonly property color surfaceColor: Appearance.isDark ? Qt.rgba(0.11, 0.11, 0.12, 1)
                                                            : Colors.systemGroupedBackground

    onOpenChanged: open ? sheet.open() : sheet.close()
    Component.onCompleted: if (open)
        sheet.open()

    DetailMapSettings {
        id: mapSettings
        dark: Appearance.isDark
        settings: root.appSettings
        workout: root.workout
    }

    /// A card on the app's card surface with a 16-point inner margin.
    component SettingsCard: Item {
        id: card
        default property alias content: column.data
        property real spacing: 12
        width: parent ? parent.width : 0
        implicitHeight: column.implicitHeight + 32

        RoundedGlassCard {
            anchors.fill: parent
            cornerRadius: 20
            Item {}
        }
        Column {
            id: column
            x: 16
            y: 16
            width: card.width - 32
            spacing: card.spacing
        }
    }

    /// A group title: subheadline, semibold, secondary.
    component GroupTitle: StyledText {
        textStyle: Typography.Subheadline
        weight: Font.DemiBold
        color: Colors.secondaryLabel
    }

    Popup {
        id: sheet
        objectName: "mapSettingsPopup"
        parent: Overlay.overlay
        modal: true
        dim: true
        focus: true
        padding: 0
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        readonly property real windowHeight: parent ? parent.height : 0
        width: parent ? parent.width : 0
        // The medium detent: half the window.
        height: windowHeight * 0.5
        x: 0
        y: windowHeight - height
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.2) }
        enter: Transition {
            NumberAnimation { property: "y"; from: sheet.windowHeight; to: sheet.windowHeight - sheet.height
                              duration: 320; easing.type: Easing.OutCubic }
        }
        exit: Transition {
            NumberAnimation { property: "y"; from: sheet.windowHeight - sheet.height; to: sheet.windowHeight
                              duration: 250; easing.type: Easing.InCubic }
        }
        onClosed: if (root.open)
            root.closeRequested()

        background: Item {
            readonly property real radius: Platform.hasGlass ? 34 : 12
            Rectangle {
                objectName: "mapSettingsSurface"
                anchors.fill: parent
                // Only the top corners round: the sheet stands on the window's bottom edge.
                anchors.bottomMargin: -parent.radius
                radius: parent.radius
                color: root.surfaceColor
            }
        }

        Item {
            objectName: "mapSettingsSheet"
            anchors.fill: parent
            clip: true

            SheetCloseChrome {
                id: chrome
                anchors.fill: parent
                //: Title of the map settings sheet
                title: qsTr("Map Settings")
                onDismiss: root.closeRequested()

                Flickable {
                    id: scroller
                    objectName: "mapSettingsScroll"
                    anchors.fill: parent
                    contentHeight: content.height + chrome.topPadding + 32
                    boundsBehavior: Flickable.StopAtBounds
                    // Under the close bar the content ends at the bar's edge, softened below.
                    clip: true
                    ScrollIndicator.vertical: ScrollIndicator {}

                    Column {
                        id: content
                        x: 16
                        y: chrome.topPadding
                        width: scroller.width - 32
                        spacing: 16

                        Column {
                            objectName: "mapStyleGroup"
                            width: parent.width
                            spacing: 8

                            GroupTitle {
                                objectName: "mapStyleTitle"
                                //: Menu label to switch the map style
                                text: qsTr("Map Style")
                            }
                            ShareSegmentedPicker {
                                objectName: "mapStylePicker"
                                width: parent.width
                                title: qsTr("Map Style")
                                options: mapSettings.mapStyleNames
                                currentIndex: mapSettings.imagery ? 1 : 0
                                onActivated: index => mapSettings.imagery = index === 1
                            }
                        }

                        SettingsCard {
                            objectName: "routeColorCard"
                            visible: root.hasRoute

                            ColorPicker {
                                objectName: "routeColorPicker"
                                width: parent.width
                                height: 30
                                //: Menu item to change the map route color
                                text: qsTr("Route Color")
                                symbolName: "paintpalette"
                                textStyle: Typography.Subheadline
                                weight: Font.DemiBold
                                color: mapSettings.routeColor
                                onPicked: picked => mapSettings.chooseRouteColor(picked)
                            }
                            Rectangle {
                                visible: mapSettings.hasCustomRouteColor
                                width: parent.width
                                height: 0.5
                                color: Colors.separator
                            }
                            PlainButton {
                                id: resetButton
                                objectName: "useWorkoutColorButton"
                                visible: mapSettings.hasCustomRouteColor
                                width: parent.width
                                height: 30
                                focusCornerRadius: 8
                                Accessible.name: resetLabel.text
                                onTriggered: mapSettings.useWorkoutColor()

                                Row {
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 8
                                    opacity: resetButton.pressed ? 0.5 : 1
                                    Symbol {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: "arrow.counterclockwise"
                                        size: resetLabel.font.pixelSize
                                        weight: Font.DemiBold
                                        color: Colors.systemBlue
                                    }
                                    StyledText {
                                        id: resetLabel
                                        anchors.verticalCenter: parent.verticalCenter
                                        //: Button to reset the route color to the default per-workout color
                                        text: qsTr("Use Workout Color")
                                        textStyle: Typography.Subheadline
                                        weight: Font.DemiBold
                                        color: Colors.systemBlue
                                    }
                                }
                            }
                        }

                        Column {
                            objectName: "playbackGroup"
                            visible: root.showsReplay
                            width: parent.width
                            spacing: 8

                            GroupTitle {
                                //: Title of the sheet to set the route replay length
                                text: qsTr("Playback Duration")
                            }
                            SettingsCard {
                                spacing: 8

                                // The length as whole seconds; a new one rolls its digits upwards.
                                Item {
                                    id: durationRoll
                                    objectName: "playbackDurationRoll"
                                    property string shown: Math.floor(root.playbackDuration) + "s"
                                    property string last: shown
                                    readonly property bool rolling: roll.running
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: Math.max(durationText.implicitWidth, outgoingText.implicitWidth)
                                    height: durationText.implicitHeight
                                    clip: true
                                    onShownChanged: {
                                        outgoingText.text = last
                                        last = shown
                                        roll.restart()
                                    }

                                    StyledText {
                                        id: durationText
                                        objectName: "playbackDurationText"
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: durationRoll.shown
                                        textStyle: Typography.Title
                                        design: Typography.Monospaced
                                        monospacedDigits: true
                                        color: Colors.label
                                        transform: Translate { id: incomingShift }
                                    }
                                    StyledText {
                                        id: outgoingText
                                        objectName: "playbackDurationOutgoingText"
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        visible: durationRoll.rolling
                                        textStyle: Typography.Title
                                        design: Typography.Monospaced
                                        monospacedDigits: true
                                        color: Colors.label
                                        transform: Translate { id: outgoingShift }
                                    }
                                    ParallelAnimation {
                                        id: roll
                                        readonly property real distance: durationText.height * 0.6
                                        NumberAnimation { target: incomingShift; property: "y"; from: roll.distance
                                                          to: 0; duration: 350; easing.type: Easing.OutCubic }
                                        NumberAnimation { target: durationText; property: "opacity"; from: 0; to: 1
                                                          duration: 350; easing.type: Easing.OutCubic }
                                        NumberAnimation { target: outgoingShift; property: "y"; from: 0
                                                          to: -roll.distance; duration: 350; easing.type: Easing.OutCubic }
                                        NumberAnimation { target: outgoingText; property: "opacity"; from: 1; to: 0
                                                          duration: 350; easing.type: Easing.OutCubic }
                                    }
                                }
                                StepSlider {
                                    objectName: "playbackSlider"
                                    width: parent.width
                                    from: 15
                                    to: 180
                                    stepSize: 15
                                    value: root.playbackDuration
                                    tint: mapSettings.workoutColor
                                    //: Title of the sheet to set the route replay length
                                    Accessible.name: qsTr("Playback Duration")
                                    onMoved: seconds => root.playbackDurationEdited(seconds)
                                }
                            }
                        }

                        SettingsCard {
                            objectName: "rotateCard"
                            visible: root.showsReplay
                            spacing: 8

                            Toggle {
                                objectName: "rotateToggle"
                                width: parent.width
                                //: Toggle that rotates the route playback camera to face the direction the route is heading
                                text: qsTr("Rotate Map with Route")
                                symbolName: "location.north.line"
                                textStyle: Typography.Subheadline
                                weight: Font.DemiBold
                                tint: mapSettings.workoutColor
                                checked: mapSettings.followRouteHeading
                                onToggled: checked => mapSettings.followRouteHeading = checked
                            }
                            StyledText {
                                objectName: "northUpCaption"
                                visible: !mapSettings.followRouteHeading
                                width: parent.width
                                wrapMode: Text.WordWrap
                                //: Caption explaining the playback camera orientation when the follow-direction toggle is off
                                text: qsTr("The map stays north up during playback.")
                                textStyle: Typography.Caption
                                color: Colors.secondaryLabel
                            }
                        }
                    }
                }

                Rectangle {
                    objectName: "mapSettingsScrollEdge"
                    visible: chrome.glass && scroller.contentY > 0
                    width: parent.width
                    height: 16
                    gradient: Gradient {
                        GradientStop { position: 0; color: root.surfaceColor }
                        GradientStop { position: 1; color: Colors.withOpacity(root.surfaceColor, 0) }
                    }
                }
            }

            // Before glass the close strip carries no title: the sheet names itself beside the round button.
            StyledText {
                objectName: "mapSettingsLegacyTitle"
                visible: !chrome.glass
                anchors.horizontalCenter: parent.horizontalCenter
                y: 36 - height / 2
                text: chrome.title
                textStyle: Typography.Headline
            }
        }
    }
}
