// The first screen: "Welcome to Vexlo" fades in alone; then three rows of sport emoji drift sideways and the
// headline, its subtitle and Get Started slide up into place, one after another, under two soft glows.
import QtQuick
import Vexlo.UI
import Vexlo.Onboarding
import Vexlo.Presentation

// Its glow field paints the whole page, background and all: the flow draws no backdrop under this screen.
Item {
    id: root
    objectName: "onboardingWelcome"

    required property OnboardingFlow flow
    /// {title, title2, subtitle}: the headline the container drew.
    required property var headline
    property bool showWelcome: true
    property real welcomeOpacity: 0
    readonly property real entrance: height
    property bool leaving: false
    // Where the headline, its subtitle and the button slide up from.
    readonly property Translate titleShift: Translate {}
    readonly property Translate subtitleShift: Translate {}
    readonly property Translate buttonShift: Translate {}

    signal advance

    function lowerEntrance() {
        root.titleShift.y = root.entrance;
        root.subtitleShift.y = root.entrance;
        root.buttonShift.y = root.entrance;
    }

    function getStarted() {
        if (leaving || showWelcome)
            return;
        leaving = true;
        glowDrift.stop();
        root.advance();
    }

    // The two glows drift over the page, worked out at the vertices of a coarse grid each frame: outside the
    // band of the emoji rows they are one opaque pass with the background; over the rows the background is plain
    // and the glows come above them, which they tint. While the entrance moves they come above the whole page.
    readonly property var glowBands: root.settled ? [root.rowsBand] : [Qt.rect(0, 0, root.width, root.height)]
    // A little taller than the rows.
    property rect rowsBand
    // The entrance is over and what lies under the glows stands still, but for the rows' sideways drift.
    property bool settled: false

    // Over the texts, once they stand still, the glows are their colour's tint where each of them lies, taken
    // anew ten times a second: the glows move a few points a second and blur over hundreds, so nothing steps,
    // and a software renderer blends no band of glows over the texts every frame.
    property int tintTick: 0
    Timer {
        interval: 100
        repeat: true
        running: root.settled && glowDrift.running
        onTriggered: root.tintTick++
    }
    /// `color` with the glows over it at `item`'s middle, as they lie at `tick`.
    function tinted(color: color, item: Item, tick: int): color {
        return root.settled && tick >= 0
            ? glowField.tinted(color, item.mapToItem(glowField, item.width / 2, item.height / 2))
            : color;
    }

    WelcomeGlowField {
        id: glowField
        objectName: "welcomeGlowField"
        anchors.fill: parent
        z: -1
        backgroundColor: Colors.appBackground
        bands: root.glowBands
        discDiameter: Math.min(root.width, root.height)
        blurRadius: 200
        firstColor: Colors.systemGreen
        firstOpacity: 0.3
        secondColor: Colors.accentOrange
        secondOpacity: 0.5
    }
    WelcomeGlowField {
        id: glowOverlay
        objectName: "welcomeGlowOverlay"
        anchors.fill: parent
        z: 2
        overBands: true
        bands: root.glowBands
        discDiameter: glowField.discDiameter
        blurRadius: glowField.blurRadius
        firstColor: glowField.firstColor
        firstOpacity: glowField.firstOpacity
        firstOffset: glowField.firstOffset
        secondColor: glowField.secondColor
        secondOpacity: glowField.secondOpacity
        secondOffset: glowField.secondOffset
    }
    Timer {
        id: glowDrift
        property point orange: Qt.point(0, 0)
        property point green: Qt.point(0, 0)
        property point orangeFrom: Qt.point(0, 0)
        property point greenFrom: Qt.point(0, 0)
        interval: 5000
        repeat: true
        running: true
        onTriggered: {
            orangeFrom = orange;
            greenFrom = green;
            orange = Qt.point(Math.round(Math.random() * 400) - 200, Math.round(Math.random() * 1000) - 500);
            green = Qt.point(Math.round(Math.random() * 400) - 200, Math.round(Math.random() * 1000) - 500);
            glowMotion.restart();
        }
    }
    ParallelAnimation {
        id: glowMotion
        // The overlay follows the field's offsets.
        PropertyAnimation { target: glowField; property: "secondOffset"; from: glowDrift.orangeFrom; to: glowDrift.orange; duration: 5000 }
        PropertyAnimation { target: glowField; property: "firstOffset"; from: glowDrift.greenFrom; to: glowDrift.green; duration: 5000 }
    }

    Column {
        id: welcomeTitle
        objectName: "welcomeTitle"
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.showWelcome ? (root.height - height) / 2 : 72
        opacity: root.welcomeOpacity
        spacing: 4
        Behavior on y { NumberAnimation { duration: 600; easing.type: Easing.InOutQuad } }

        StyledText {
            id: welcomeTo
            // The page is drawn anew every frame while the rows drift: its texts are drawn from their glyphs' bitmaps,
            // which a software renderer shades at a fraction of a distance field's cost. They never scale.
            renderType: Text.NativeRendering
            anchors.horizontalCenter: parent.horizontalCenter
            color: root.tinted(Colors.label, welcomeTo, root.tintTick)
            textStyle: Typography.Title3
            design: Typography.Rounded
            //: Onboarding welcome text
            text: qsTr("Welcome to")
        }
        StyledText {
            id: appName
            renderType: Text.NativeRendering
            anchors.horizontalCenter: parent.horizontalCenter
            color: root.tinted(Colors.label, appName, root.tintTick)
            textStyle: Typography.LargeTitle
            design: Typography.Serif
            //: App name
            text: qsTr("Vexlo")
        }
    }

    // What follows the welcome words is hidden on the first frame: it is made once that frame is out, long before
    // the words make way for it.
    FirstFrameGate {
        id: firstFrame
    }

    // The two parts read this view's ids; it is made by address, where Qt 6.4 refuses bound components.
    // qmllint disable unqualified
    // Under the glows, as the words are.
    Loader {
        objectName: "welcomeEntrance"
        anchors.fill: parent
        active: firstFrame.open
        sourceComponent: Item {
            id: entrance

            EmojiMarqueeRows {
                id: rows
                objectName: "emojiRows"
                // The whole window wide: the cells are not cut off at the content's edges.
                width: root.width
                y: root.height * 0.26
                // The plain page under the bands' glows, as the glow field draws it there.
                backgroundColor: glowField.backgroundColor
                visible: !root.showWelcome
                running: !root.showWelcome && !root.leaving
                entranceOffset: root.showWelcome ? root.entrance : 0
            }

            Binding {
                target: root
                property: "rowsBand"
                value: Qt.rect(0, rows.y - 8, root.width, rows.height + 16)
            }

            Column {
                id: headlineBlock
                objectName: "welcomeHeadline"
                anchors.horizontalCenter: entrance.horizontalCenter
                width: Math.min(root.width, 480) - 32
                y: rows.y + rows.height + (root.height - rows.y - rows.height - height - 120) / 2
                visible: !root.showWelcome
                spacing: 4
                transform: [root.titleShift]

                StyledText {
                    id: title
                    objectName: "welcomeHeadlineTitle"
                    renderType: Text.NativeRendering
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    color: root.tinted(Colors.label, title, root.tintTick)
                    textStyle: Typography.Title
                    weight: Font.Medium
                    design: Typography.Rounded
                    text: root.headline.title
                }
                StyledText {
                    id: title2
                    renderType: Text.NativeRendering
                    width: parent.width
                    visible: text.length > 0
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    color: root.tinted(Colors.label, title2, root.tintTick)
                    textStyle: Typography.Title
                    weight: Font.Medium
                    design: Typography.Rounded
                    text: root.headline.title2 || ""
                }
                StyledText {
                    id: subtitle
                    renderType: Text.NativeRendering
                    objectName: "welcomeSubtitle"
                    width: parent.width
                    topPadding: 12
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    design: Typography.Rounded
                    color: root.tinted(Colors.secondaryLabel, subtitle, root.tintTick)
                    text: root.headline.subtitle
                    transform: [root.subtitleShift]
                }
            }
        }
    }

    // Over the glows.
    Loader {
        anchors.fill: parent
        z: 3
        active: firstFrame.open
        sourceComponent: Item {
            id: buttonArea

            OnboardingButton {
                id: getStarted
                objectName: "getStartedButton"
                anchors.horizontalCenter: buttonArea.horizontalCenter
                anchors.bottom: buttonArea.bottom
                anchors.bottomMargin: 16
                width: Math.min(root.width, 480) - 32
                visible: !root.showWelcome
                //: Onboarding get started button
                text: qsTr("Get Started")
                transform: [root.buttonShift]
                onClicked: root.getStarted()
            }
        }
    }

    // qmllint enable unqualified

    SequentialAnimation {
        id: entranceSequence
        running: true
        NumberAnimation { target: root; property: "welcomeOpacity"; to: 1; duration: 800; easing.type: Easing.InOutQuad }
        PauseAnimation { duration: 700 }
        // Below the page first, then up into place one after another.
        ScriptAction { script: root.lowerEntrance() }
        PropertyAction { target: root; property: "showWelcome"; value: false }
        ParallelAnimation {
            NumberAnimation { target: root.titleShift; property: "y"; to: 0; duration: 700; easing.type: Easing.OutCubic }
            SequentialAnimation {
                PauseAnimation { duration: 150 }
                NumberAnimation { target: root.subtitleShift; property: "y"; to: 0; duration: 700; easing.type: Easing.OutCubic }
            }
            SequentialAnimation {
                PauseAnimation { duration: 300 }
                NumberAnimation { target: root.buttonShift; property: "y"; to: 0; duration: 700; easing.type: Easing.OutCubic }
            }
        }
        PropertyAction { target: root; property: "settled"; value: true }
    }

    Component.onCompleted: root.flow.screenViewed("welcome")
}
