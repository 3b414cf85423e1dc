// The round button at the end of the stats header that opens the coach chat: the coach's symbol filled with its
// gradient, on interactive glass in a 44-point circle that is tappable all over; ringed where Tab put the focus.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Activity

AbstractButton {
    id: control

    required property string symbolName
    required property string accessibleName

    implicitWidth: 44
    implicitHeight: 44
    padding: 0
    focusPolicy: Qt.TabFocus

    Accessible.role: Accessible.Button
    Accessible.name: control.accessibleName
    // Space presses it as Qt's buttons do; Return and Enter as well.
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    background: GlassSurface {
        objectName: "chatButtonGlass"
        interactive: true
        pressed: control.pressed
        cornerRadius: control.height / 2

        FocusRing {
            target: control
            shown: control.visualFocus
            cornerRadius: control.height / 2
        }
    }

    Symbol {
        id: glyph
        objectName: "chatButtonSymbol"
        anchors.centerIn: parent
        name: control.symbolName
        // The title-3 text size.
        size: 20 * Typography.scale
        color: gradientFill.fallbackColor
        visible: false
    }
    CoachGradient {
        id: gradientFill
        anchors.fill: glyph
        source: glyph
    }
}
