// The first screen: "Welcome to Vexlo" fades in alone; then three rows of sport emoji drift sideways and the
// headline, its subtitle and Get Started slide up into place, one after another, under two soft glows.
import QtQuick
import Vexlo.UI
import Vexlo.Onboarding
import Vexlo.Presentation

// No background of its own: the flow's, under every screen, is the one the page shows.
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

    // The two glows drift over the page: each disc is drawn once and moved on the render thread, from where the
    // last tick sent it to where this one does.
    Item {
        anchors.fill: parent
        z: 2
        Accessible.ignored: true
        // Both glows in one texture of an eighth of the page's size, drawn over the page once a frame: they have
        // no edge that the smaller texture would soften.
        layer.enabled: true
        layer.smooth: true
        layer.textureSize.width: Math.ceil(width / 8)
        layer.textureSize.height: Math.ceil(height / 8)
        Item {
            x: (root.width - greenGlow.width) / 2
            y: (root.height - greenGlow.height) / 2
            GlowDisc {
                id: greenGlow
                objectName: "greenGlow"
                discDiameter: Math.min(root.width, root.height)
                blurRadius: 200
                color: Colors.systemGreen
                opacity: 0.3
            }
        }
        Item {
            x: (root.width - orangeGlow.width) / 2
            y: (root.height - orangeGlow.height) / 2
            GlowDisc {
                id: orangeGlow
                objectName: "orangeGlow"
                discDiameter: Math.min(root.width, root.height)
                blurRadius: 200
                color: Colors.accentOrange
                opacity: 0.5
            }
        }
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
        XAnimator { target: orangeGlow; from: glowDrift.orangeFrom.x; to: glowDrift.orange.x; duration: 5000 }
        YAnimator { target: orangeGlow; from: glowDrift.orangeFrom.y; to: glowDrift.orange.y; duration: 5000 }
        XAnimator { target: greenGlow; from: glowDrift.greenFrom.x; to: glowDrift.green.x; duration: 5000 }
        YAnimator { target: greenGlow; from: glowDrift.greenFrom.y; to: glowDrift.green.y; duration: 5000 }
    }

    Column {
        objectName: "welcomeTitle"
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.showWelcome ? (root.height - height) / 2 : 72
        opacity: root.welcomeOpacity
        spacing: 4
        Behavior on y { NumberAnimation { duration: 600; easing.type: Easing.InOutQuad } }

        StyledText {
            anchors.horizontalCenter: parent.horizontalCenter
            textStyle: Typography.Title3
            design: Typography.Rounded
            //: Onboarding welcome text
            text: qsTr("Welcome to")
        }
        StyledText {
            anchors.horizontalCenter: parent.horizontalCenter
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
                visible: !root.showWelcome
                running: !root.showWelcome && !root.leaving
                entranceOffset: root.showWelcome ? root.entrance : 0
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
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textStyle: Typography.Title
                    weight: Font.Medium
                    design: Typography.Rounded
                    text: root.headline.title
                }
                StyledText {
                    width: parent.width
                    visible: text.length > 0
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textStyle: Typography.Title
                    weight: Font.Medium
                    design: Typography.Rounded
                    text: root.headline.title2 || ""
                }
                StyledText {
                    objectName: "welcomeSubtitle"
                    width: parent.width
                    topPadding: 12
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    design: Typography.Rounded
                    color: Colors.secondaryLabel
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
    }

    Component.onCompleted: root.flow.screenViewed("welcome")
}
