// The onboarding's call to action: prominent glass from system version 26, else an orange rounded bar; the
// label is a semibold text and a symbol after it, at least 48 points high, as wide as offered.
import QtQuick
import QtQuick.Templates as T
import Vexlo.UI

T.Button {
    id: control

    property string symbolName: "arrow.right"
    property color tint: Colors.systemOrange
    /// A spinner in place of the label while the button's work runs.
    property bool busy: false
    /// Shown after the spinner while busy; none shows the spinner alone.
    property string busyText
    readonly property bool glass: Platform.hasGlass

    implicitWidth: contentItem.implicitWidth + 40
    implicitHeight: Math.max(52, contentItem.implicitHeight + 24)
    opacity: enabled ? 1 : 0.5
    Accessible.role: Accessible.Button
    Accessible.name: busy && busyText.length > 0 ? busyText : text

    contentItem: Item {
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight

        Row {
            anchors.centerIn: parent
            spacing: 8
            visible: !control.busy

            StyledText {
                objectName: "buttonLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                textStyle: Typography.Body
                weight: Font.DemiBold
                design: Typography.Rounded
                color: "white"
            }
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.symbolName.length > 0
                name: visible ? control.symbolName : "circle"
                size: 17
                weight: Font.DemiBold
                color: "white"
            }
        }
        Row {
            anchors.centerIn: parent
            spacing: 8
            visible: control.busy

            BusyIndicator {
                anchors.verticalCenter: parent.verticalCenter
                running: control.busy
                scale: 0.8
            }
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                visible: text.length > 0
                text: control.busyText
                textStyle: Typography.Body
                design: Typography.Rounded
                color: "white"
            }
        }
    }

    /// The keys have put another control in focus: Return and Enter press that one, not this.
    readonly property bool otherControlFocused: {
        const focused = control.Window.activeFocusItem;
        return focused !== null && focused !== control && focused.activeFocusOnTab;
    }

    // Return and Enter press the screen's call to action, as they press a dialog's default button, while no other
    // control has the focus.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: control.enabled && control.visible && !control.busy && !control.otherControlFocused
        onActivated: control.clicked()
    }

    background: Item {
        FocusRing {
            target: control
            shown: control.visualFocus
            cornerRadius: control.glass ? control.height / 2 : 16
            // In the button's own colour, which stands out on the light screens and on the dark one.
            border.color: Colors.withOpacity(control.tint, 0.6)
        }
        GlassSurface {
            anchors.fill: parent
            visible: control.glass
            interactive: true
            pressed: control.down
            cornerRadius: height / 2
            tint: Colors.withOpacity(control.tint, 0.94)
        }
        Rectangle {
            anchors.fill: parent
            visible: !control.glass
            radius: 16
            color: control.down ? Qt.darker(control.tint, 1.12) : control.tint
        }
    }
}
