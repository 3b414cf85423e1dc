// One row of a settings card: a symbol in a 24-point column, a title (with an optional hint below it), and at the
// trailing edge a value text, a menu of choices, a switch or an outward arrow. A tap on a plain row emits
// `tapped`; a menu row opens its menu and emits `chosen` with the entry's value.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: row

    property string symbol
    property string title
    property string hint
    /// Shown at the trailing edge (the menu's current choice on a menu row).
    property string value
    /// Sections of `menuEntry` values: the row opens them as a menu.
    property var menuSections: null
    /// A switch at the trailing edge.
    property bool hasSwitch: false
    property bool checked: false
    /// The outward arrow of a link that leaves the screen.
    property bool external: false
    /// The divider above it, inset 48 points.
    property bool divided: false
    /// Trailing swatches before the value (the colour theme row).
    property var swatches: []

    signal tapped()
    signal chosen(var value)
    signal toggled(bool on)

    readonly property bool isMenu: menuSections !== null && menuSections !== undefined

    width: parent ? parent.width : 0
    implicitHeight: Math.max(52, texts.implicitHeight + 24)
    Accessible.role: hasSwitch ? Accessible.CheckBox : Accessible.Button
    Accessible.name: value.length > 0 ? title + ", " + value : title
    Accessible.checkable: hasSwitch
    Accessible.checked: checked
    Accessible.onPressAction: row.activate()
    Accessible.onToggleAction: row.activate()
    activeFocusOnTab: true
    Keys.onReturnPressed: activate()
    Keys.onSpacePressed: activate()

    function activate() {
        if (hasSwitch)
            toggled(!checked)
        else if (isMenu)
            openMenu()
        else
            tapped()
    }

    /// Hangs the menu below the row, or above it where the window has no room below (a row near the bottom).
    function openMenu() {
        const top = row.mapToItem(null, 0, 0).y;
        const roomBelow = row.Window.height - (top + row.height) - 8;
        menu.y = menu.height > roomBelow && top - 8 >= menu.height ? 4 - menu.height : row.height - 4;
        menu.open();
    }

    Rectangle {
        anchors.fill: parent
        color: tap.pressed ? Colors.withOpacity(Colors.label, 0.06) : "transparent"
    }
    // Inside the row: the card clips what lies beyond its edge. A row Tab reaches below the fold scrolls into view.
    FocusRing {
        cornerRadius: 12
        outset: -3
    }
    Rectangle {
        visible: row.divided
        x: 48
        width: row.width - 48
        height: 0.5
        color: Colors.separator
    }

    Symbol {
        id: icon
        x: 16
        width: 24
        anchors.verticalCenter: parent.verticalCenter
        name: row.symbol
        size: 20
    }
    Column {
        id: texts
        anchors.left: icon.right
        anchors.leftMargin: 12
        anchors.right: trailing.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        StyledText {
            objectName: "rowTitle"
            width: parent.width
            text: row.title
            textStyle: Typography.Body
            design: Typography.Rounded
            elide: Text.ElideRight
        }
        StyledText {
            visible: row.hint.length > 0
            width: parent.width
            text: row.hint
            textStyle: Typography.Caption
            design: Typography.Rounded
            color: Colors.secondaryLabel
            wrapMode: Text.Wrap
        }
    }
    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: row.isMenu ? 10 : 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Repeater {
            model: row.swatches
            delegate: Rectangle {
                required property color modelData
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                radius: 7
                color: modelData
            }
        }
        StyledText {
            objectName: "rowValue"
            visible: row.value.length > 0 && !row.hasSwitch
            anchors.verticalCenter: parent.verticalCenter
            text: row.value
            textStyle: Typography.Body
            design: Typography.Rounded
            color: Colors.secondaryLabel
        }
        Symbol {
            visible: row.isMenu
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.down"
            size: 12
            color: Colors.secondaryLabel
        }
        Symbol {
            visible: row.external
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow.up.forward"
            size: 12
            color: Colors.secondaryLabel
        }
        Toggle {
            objectName: "rowSwitch"
            visible: row.hasSwitch
            takesFocus: false
            width: 51
            anchors.verticalCenter: parent.verticalCenter
            checked: row.checked
            onToggled: on => row.toggled(on)
            Accessible.ignored: true
        }
    }

    // A mouse area, not a tap handler: a sheet presented over the screen must keep the press from the rows below.
    MouseArea {
        id: tap
        anchors.fill: parent
        enabled: !row.hasSwitch
        onClicked: row.activate()
    }

    SectionMenu {
        id: menu
        sections: row.isMenu ? row.menuSections : []
        x: row.width - width - 8
        // After the menu has closed: the choice rebuilds the menu it came from.
        onChosen: value => Qt.callLater(row.chosen, value)
    }
}
