// The one-line search field pinned over the Activity list while search is open: a translucent capsule with the
// gradient symbol (spinning while the request is parsed), the field with its typed example prompt, the clear
// button, and the round dismiss button beside it.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Activity

Item {
    id: bar

    property string text
    property bool isParsing: false
    property bool reduceMotion: false
    /// The side of the leading symbol's square: 24 at the default text size.
    property real symbolBox: 24 * Typography.scale

    signal textEdited(string text)
    signal submitted()
    signal cancelled()

    implicitHeight: row.height + 8
    implicitWidth: 393

    // It comes in from the top edge as it fades in.
    opacity: 0
    transform: Translate {
        id: slide
        y: -16
    }
    ParallelAnimation {
        id: appear
        NumberAnimation { target: bar; property: "opacity"; to: 1; duration: Motion.quickDuration }
        NumberAnimation { target: slide; property: "y"; to: 0; duration: Motion.quickDuration; easing.type: Easing.OutCubic }
    }

    WorkoutSearchBarPresenter {
        id: presenter
        text: bar.text
        isParsing: bar.isParsing
        reduceMotion: bar.reduceMotion
        active: bar.visible
    }

    // Opening with an empty field brings up the keyboard; a request passed in leaves it down.
    function focusOnShow() {
        if (!visible)
            return;
        if (presenter.focusesOnShow())
            field.forceActiveFocus();
        else
            field.focus = false;
    }
    onVisibleChanged: focusOnShow()
    Component.onCompleted: {
        appear.start();
        focusOnShow();
    }

    Row {
        id: row
        x: 16
        width: bar.width - 32
        height: 40
        spacing: 10

        Item {
            id: capsule
            objectName: "searchFieldCapsule"
            width: row.width - dismiss.width - row.spacing
            height: 40

            GlassSurface {
                anchors.fill: parent
                interactive: true
                cornerRadius: height / 2
            }

            Item {
                id: symbolBox
                objectName: "searchSymbol"
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: bar.symbolBox
                height: bar.symbolBox
                readonly property bool spinning: presenter.spins

                Symbol {
                    id: glyph
                    anchors.centerIn: parent
                    name: "apple.intelligence"
                    size: 17
                    color: gradientFill.fallbackColor
                    visible: false
                }
                CoachGradient {
                    id: gradientFill
                    anchors.fill: glyph
                    source: glyph
                }
                RotationAnimator on rotation {
                    running: symbolBox.spinning
                    from: 0
                    to: 360
                    duration: 1000
                    loops: Animation.Infinite
                }
                // A spin that stops settles back upright.
                onSpinningChanged: if (!spinning)
                    rotation = 0
            }

            Item {
                id: entry
                anchors.left: symbolBox.right
                anchors.leftMargin: 6
                anchors.right: clear.visible ? clear.left : parent.right
                anchors.rightMargin: clear.visible ? 6 : 12
                height: parent.height

                StyledText {
                    objectName: "searchPrompt"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    visible: presenter.showsPrompt
                    text: presenter.typedPrompt
                    textStyle: Typography.Body
                    color: Colors.secondaryLabel
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Accessible.ignored: true
                }
                TextField {
                    id: field
                    objectName: "searchField"
                    anchors.fill: parent
                    leftPadding: 0
                    rightPadding: 0
                    background: null
                    color: Colors.label
                    font: Typography.font(Typography.Body)
                    text: bar.text
                    placeholderText: ""
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    EnterKey.type: Qt.EnterKeySearch
                    Accessible.name: presenter.fieldAccessibleName
                    onTextEdited: bar.textEdited(text)
                    onAccepted: bar.submitted()
                    // A text field shows its focus however it got it, round the whole capsule.
                    FocusRing {
                        parent: capsule
                        target: field
                        cornerRadius: capsule.height / 2
                    }
                }
            }

            Item {
                id: clear
                objectName: "searchClearButton"
                visible: presenter.showsClearButton
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                Accessible.role: Accessible.Button
                Accessible.name: presenter.clearAccessibleName
                Accessible.onPressAction: clear.clearText()
                // Tab reaches it after the field; Space, Return or Enter clear as a tap does.
                activeFocusOnTab: true
                Keys.onSpacePressed: clear.clearText()
                Keys.onReturnPressed: clear.clearText()
                Keys.onEnterPressed: clear.clearText()
                FocusRing {
                    cornerRadius: 10
                }

                // The keys go back to the field before the button hides with the text.
                function clearText() {
                    field.forceActiveFocus();
                    bar.textEdited("");
                }

                Symbol {
                    anchors.centerIn: parent
                    name: "xmark.circle.fill"
                    size: 16
                    color: Colors.secondaryLabel
                }
                // The hit area reaches 10 points around the symbol without moving the layout.
                TapHandler {
                    margin: 10
                    onTapped: clear.clearText()
                }
            }
        }

        Item {
            id: dismiss
            objectName: "searchDismissButton"
            width: 40
            height: 40
            Accessible.role: Accessible.Button
            Accessible.name: presenter.dismissAccessibleName
            Accessible.onPressAction: bar.cancelled()
            activeFocusOnTab: true
            Keys.onSpacePressed: bar.cancelled()
            Keys.onReturnPressed: bar.cancelled()
            Keys.onEnterPressed: bar.cancelled()
            FocusRing {
                cornerRadius: 20
            }

            GlassSurface {
                anchors.fill: parent
                interactive: true
                pressed: dismissTap.pressed
                cornerRadius: 20
            }
            Symbol {
                anchors.centerIn: parent
                name: "xmark"
                size: 16
                weight: Font.Medium
                color: Colors.label
            }
            TapHandler {
                id: dismissTap
                margin: 6
                onTapped: bar.cancelled()
            }
        }
    }
}
