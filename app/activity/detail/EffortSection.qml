// How hard the workout was on the 1 to 10 scale, and the rating itself: drag along the coloured track to set it;
// "Clear" removes a rating of ours. The screen's model writes: this section asks through its signals.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Activity

Column {
    id: root

    /// An `effortValue`.
    property var effort
    property bool isSavingEffort: false
    property bool effortWriteDenied: false
    signal saveRequested(int score)
    signal clearRequested

    /// The score under the finger while the track is dragged, else undefined.
    property var draggingEffortScore

    readonly property int displayedEffortScore: presenter.displayedScore
    readonly property color bandColor: {
        // Read through the properties, so the colour follows a change of appearance.
        switch (presenter.bandColorName) {
        case "teal":
            return Colors.teal;
        case "green":
            return Colors.green;
        case "orange":
            return Colors.orange;
        case "red":
            return Colors.red;
        default:
            return Colors.secondary;
        }
    }
    readonly property bool scaleEnabled: !isSavingEffort && !effortWriteDenied

    spacing: 12
    visible: presenter.hasEffort

    EffortPresenter {
        id: presenter
        effort: root.effort
        draggingScore: root.draggingEffortScore
    }

    function save(score) {
        if (score !== undefined && root.scaleEnabled)
            root.saveRequested(score);
    }

    // The header: symbol in the band's colour, the title, then the progress while writing or "Clear".
    Item {
        width: root.width
        height: Math.max(header.implicitHeight, 20)

        Row {
            id: header
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Symbol {
                objectName: "effortSymbol"
                anchors.verticalCenter: parent.verticalCenter
                name: "gauge.with.dots.needle.bottom.50percent"
                size: 12
                color: root.bandColor
                Behavior on color { ColorAnimation { duration: Motion.quickDuration } }
            }
            StyledText {
                objectName: "effortTitle"
                anchors.verticalCenter: parent.verticalCenter
                //: Workout effort section title
                text: qsTr("Effort")
                textStyle: Typography.Caption
                color: Colors.secondary
            }
        }

        EffortProgressIndicator {
            objectName: "effortProgress"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.isSavingEffort
        }

        AbstractButton {
            id: clearButton
            objectName: "effortClear"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.isSavingEffort && presenter.canClear
            padding: 4
            rightPadding: 0
            focusPolicy: Qt.TabFocus
            //: Button that removes the effort rating from a workout
            text: qsTr("Clear")
            Accessible.role: Accessible.Button
            Accessible.name: text
            Keys.onReturnPressed: clearButton.clicked()
            Keys.onEnterPressed: clearButton.clicked()
            contentItem: StyledText {
                text: clearButton.text
                textStyle: Typography.Caption
                color: Colors.secondary
                opacity: clearButton.pressed ? 0.4 : 1
            }
            background: FocusRing {
                target: clearButton
                shown: clearButton.visualFocus
                cornerRadius: 6
                outset: 0
                // The word sits flush with the card's edge: the ring keeps the left padding's room on its right.
                anchors.rightMargin: -clearButton.leftPadding
            }
            onClicked: root.clearRequested()
        }
    }

    // The value: the number, then the band or the invitation to rate, on one baseline.
    Item {
        width: root.width
        height: number.implicitHeight

        EffortRollingText {
            id: number
            objectName: "effortValue"
            text: String(root.displayedEffortScore)
            textStyle: Typography.Title2
            weight: Font.Bold
            color: Colors.primary
        }
        EffortRollingText {
            objectName: "effortSubtitle"
            x: number.implicitWidth + 6
            y: number.baselineOffset - baselineOffset
            text: presenter.subtitle
            textStyle: Typography.Subheadline
            color: Colors.secondary
        }
    }

    // The scale: the gradient track with the thumb on the shown score; dragging rates, releasing writes. From the
    // keyboard the arrows, Page Up and Page Down, Home and End move the thumb as a drag would, and the score is
    // written once the keys rest, on Space or Return, or when the focus leaves: a write takes the scale's input
    // while it runs, but not its focus.
    Item {
        id: scale
        objectName: "effortScale"
        width: root.width
        height: 26
        opacity: root.effortWriteDenied ? 0.5 : 1
        activeFocusOnTab: !root.effortWriteDenied

        readonly property real trackWidth: Math.max(width, 1)

        Accessible.role: Accessible.Slider
        //: Workout effort section title
        Accessible.name: qsTr("Effort")
        Accessible.description: presenter.accessibilityValue
        Accessible.onIncreaseAction: root.save(presenter.stepScore(1))
        Accessible.onDecreaseAction: root.save(presenter.stepScore(-1))

        Keys.onPressed: event => {
            if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                scale.writeKeyedScore()
                return
            }
            const score = presenter.keyScore(event.key)
            if (score === undefined)
                return
            event.accepted = true
            if (!root.scaleEnabled)
                return
            root.draggingEffortScore = score
            keysRest.restart()
        }
        onActiveFocusChanged: if (!activeFocus)
            scale.writeKeyedScore()

        function writeKeyedScore() {
            keysRest.stop()
            if (root.draggingEffortScore === undefined || dragArea.pressed)
                return
            const score = presenter.scoreToSave()
            root.draggingEffortScore = undefined
            if (score !== undefined)
                root.save(score)
        }

        Timer {
            id: keysRest
            interval: 700
            onTriggered: scale.writeKeyedScore()
        }

        FocusRing {
            cornerRadius: 13
        }

        LinearGradientFill {
            objectName: "effortTrack"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 10
            radius: 5
            startPoint: Qt.point(0, 0.5)
            endPoint: Qt.point(1, 0.5)
            colors: [Colors.teal, Colors.green, Colors.orange, Colors.red]
            locations: [1 / 9, 4 / 9, 13 / 18, 17 / 18]
            Accessible.ignored: true
        }

        Item {
            id: thumb
            objectName: "effortThumb"
            width: 26
            height: 26
            // The score springs to its place; a change of width moves the thumb at once.
            property real score: root.displayedEffortScore
            x: scale.trackWidth * (score - 1) / 9 - 13
            Accessible.ignored: true

            Behavior on score {
                NumberAnimation {
                    duration: Motion.springDuration(0.5, 0.85)
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: Motion.springCurve(0.5, 0.85)
                }
            }

            // A close shadow and a hairline keep the clear glass readable where the track is pale.
            SoftShadow {
                anchors.fill: parent
                visible: Platform.hasGlass
                cornerRadius: 13
                color: Qt.rgba(0, 0, 0, Appearance.isDark ? 0.35 : 0.16)
                radius: 3
                offsetY: 1
            }
            GlassSurface {
                objectName: "effortThumbGlass"
                anchors.fill: parent
                visible: Platform.hasGlass
                cornerRadius: 13
                interactive: true
                pressed: dragArea.pressed
            }
            Rectangle {
                anchors.fill: parent
                visible: Platform.hasGlass
                radius: 13
                color: "transparent"
                border.width: 0.5
                border.color: Appearance.isDark ? Qt.rgba(1, 1, 1, 0.25) : Qt.rgba(0, 0, 0, 0.1)
            }

            // Without glass a clear circle would vanish on the track: a white knob with a soft shadow instead.
            SoftShadow {
                anchors.fill: parent
                visible: !Platform.hasGlass
                cornerRadius: 13
                color: Qt.rgba(0, 0, 0, Appearance.isDark ? 0.45 : 0.22)
                radius: 4
                offsetY: 1.5
            }
            Rectangle {
                objectName: "effortThumbKnob"
                anchors.fill: parent
                visible: !Platform.hasGlass
                radius: 13
                color: "white"
                border.width: 0.5
                border.color: Qt.rgba(0, 0, 0, 0.12)
            }
        }

        MouseArea {
            id: dragArea
            objectName: "effortDragArea"
            anchors.fill: parent
            enabled: root.scaleEnabled
            preventStealing: true
            onPressed: (mouse) => root.draggingEffortScore = presenter.scoreAt(mouse.x, scale.trackWidth)
            onPositionChanged: (mouse) => root.draggingEffortScore = presenter.scoreAt(mouse.x, scale.trackWidth)
            onReleased: {
                const score = presenter.scoreToSave();
                root.draggingEffortScore = undefined;
                if (score !== undefined)
                    root.saveRequested(score);
            }
            onCanceled: root.draggingEffortScore = undefined
        }
    }

    StyledText {
        objectName: "effortDeniedCaption"
        visible: root.effortWriteDenied
        width: root.width
        wrapMode: Text.WordWrap
        //: Caption shown when the app cannot write the workout effort rating
        text: qsTr("Allow Vexlo to update Effort in Vexlo's health store to change this.")
        textStyle: Typography.Caption2
        color: Colors.secondary
    }
}
