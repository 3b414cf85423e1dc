// The altitude along the route with the replay position: the whole profile pale, the travelled part filled and
// outlined, a marker at the current point, the highest and lowest altitudes at the left and the current one in a
// bubble at the top right. Without usable altitudes a thin replay progress bar instead. On a glass card.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Item {
    id: root

    property var altitudes: []
    property real progress: 0
    property color color: "steelblue"
    property bool hasValidData: false
    /// The settings whose unit system the altitudes are told in; metres without.
    property QtObject settings: null
    /// What the card's glass and material blur; without one they are translucent tints.
    property Backdrop backdrop: null

    implicitWidth: 361
    implicitHeight: hasValidData ? 120 : 38

    ElevationProfilePresenter {
        id: presenter
        settings: root.settings
        altitudes: root.altitudes
        progress: root.progress
        hasValidData: root.hasValidData
    }

    // The card: from version 26 clear interactive glass (over a thin material in light appearance, tinted black
    // in dark), before it the ultra-thin material.
    Item {
        id: card
        objectName: "glassCardBackground"
        anchors.fill: parent
        // Clipped to the card, so its glass casts no shadow, except for the dark glass.
        clip: !card.glass || !Appearance.isDark
        // Over nothing that moves, the card's layers are drawn once into one picture rather than blended again
        // on every frame of the replay.
        layer.enabled: root.backdrop === null && card.clip

        readonly property real cornerRadius: 16
        readonly property bool glass: Platform.hasGlass

        // The glass reacts to touch; the card has no action of its own.
        TapHandler {
            id: touch
        }

        MaterialSurface {
            objectName: "cardMaterial"
            anchors.fill: parent
            visible: !card.glass || !Appearance.isDark
            opacity: card.glass ? 0.7 : 1
            thickness: MaterialSurface.UltraThin
            cornerRadius: card.cornerRadius
            backdrop: root.backdrop
        }
        GlassSurface {
            objectName: "cardGlass"
            anchors.fill: parent
            visible: card.glass
            variant: GlassSurface.Clear
            interactive: true
            pressed: touch.pressed
            tint: Appearance.isDark ? Qt.rgba(0, 0, 0, 0.7) : "transparent"
            cornerRadius: card.cornerRadius
            backdrop: root.backdrop
        }
    }

    Item {
        id: reader
        objectName: "profileArea"
        visible: root.hasValidData
        x: 16
        y: 8
        width: Math.max(0, root.width - 32)
        height: Math.max(0, root.height - 16)

        ElevationProfileChart {
            id: chart
            objectName: "profileChart"
            y: 8
            width: reader.width
            height: Math.max(0, reader.height - 24)
            normalizedAltitudes: presenter.normalizedAltitudes
            progress: root.progress
            color: root.color
        }

        // A centred stroke of 2 around the 10-point dot: the white ring spans radius 4 to 6.
        Item {
            objectName: "positionMarker"
            visible: chart.hasMarker
            x: chart.x + chart.markerPosition.x - width / 2
            y: chart.y + chart.markerPosition.y - height / 2
            width: 12
            height: 12

            SoftShadow {
                anchors.fill: parent
                cornerRadius: width / 2
                color: Colors.withOpacity(root.color, 0.5)
                radius: 3
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: root.color
                border.color: "white"
                border.width: 2
                antialiasing: true
            }
        }

        Item {
            id: labels
            y: 8
            width: reader.width
            height: Math.max(0, reader.height - 8)

            StyledText {
                objectName: "highestLabel"
                visible: presenter.hasRange
                y: -8
                text: presenter.highestText
                textStyle: Typography.Caption
                color: Colors.secondary
            }
            StyledText {
                objectName: "lowestLabel"
                visible: presenter.hasRange
                y: labels.height - height
                text: presenter.lowestText
                textStyle: Typography.Caption
                color: Colors.secondary
            }

            Item {
                id: bubble
                objectName: "currentAltitudeBubble"
                visible: presenter.showsCurrentAltitude
                x: labels.width - width
                y: -8
                width: digits.width + 12
                height: digits.height + 4
                Accessible.role: Accessible.StaticText
                Accessible.name: presenter.currentAltitudeText

                GlassSurface {
                    objectName: "bubbleGlass"
                    anchors.fill: parent
                    visible: Platform.hasGlass
                    cornerRadius: height / 2
                    backdrop: root.backdrop
                }

                // The digits roll up to each new altitude, each place on its own.
                Row {
                    id: digits
                    objectName: "currentAltitudeText"
                    readonly property string text: presenter.currentAltitudeText
                    x: 6
                    y: 2

                    Repeater {
                        model: digits.text.length

                        delegate: Item {
                            id: place
                            required property int index
                            readonly property string character: digits.text.charAt(index)
                            property string shown
                            /// 1 as a new character enters from below, 0 once it has settled.
                            property real entering: 0

                            width: current.implicitWidth
                            height: current.implicitHeight
                            clip: true

                            Component.onCompleted: shown = character
                            onCharacterChanged: {
                                outgoing.text = shown;
                                shown = character;
                                roll.restart();
                            }

                            NumberAnimation {
                                id: roll
                                target: place
                                property: "entering"
                                from: 1
                                to: 0
                                duration: Motion.quickDuration
                                easing.type: Easing.OutCubic
                            }

                            StyledText {
                                id: outgoing
                                visible: place.entering > 0
                                y: -place.height * (1 - place.entering)
                                opacity: place.entering
                                textStyle: Typography.Caption
                                monospacedDigits: true
                                color: root.color
                            }
                            StyledText {
                                id: current
                                objectName: "altitudeDigit"
                                y: place.height * place.entering
                                opacity: 1 - place.entering
                                text: place.shown
                                textStyle: Typography.Caption
                                monospacedDigits: true
                                color: root.color
                            }
                        }
                    }
                }
            }
        }
    }

    Item {
        id: bar
        objectName: "progressBar"
        visible: !root.hasValidData
        x: 16
        y: (root.height - height) / 2
        width: Math.max(0, root.width - 32)
        height: 6

        Rectangle {
            objectName: "progressTrack"
            anchors.fill: parent
            radius: height / 2
            color: Colors.withOpacity(Colors.secondary, 0.3)
        }
        Rectangle {
            objectName: "progressFill"
            width: bar.width * Math.max(0, Math.min(1, root.progress))
            height: parent.height
            radius: height / 2
            color: root.color
        }
    }
}
