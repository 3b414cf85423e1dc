// A colour picker without opacity, as a row: the label (an optional symbol and a text) on the leading side, a
// round well with the colour on the trailing one. Tapping the row (or Space or Return once Tab has reached it)
// opens a grid of colours over the window, where the arrows, Home and End move a ring over the swatches and
// Return, Enter or Space choose; choosing one reports it through `picked` and closes the grid. The owner keeps
// `color`.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vexlo.UI

Item {
    id: root

    property color color: Colors.systemBlue
    property string text
    property string symbolName
    property int textStyle: Typography.Body
    property int weight: -1
    readonly property bool gridShown: grid.visible

    signal picked(color color)

    /// The grid's colour at a column (0 ... 11) and row (0 ... 9): a grey ramp on top, then each hue from deep
    /// to pale.
    function swatch(column, row) {
        if (row === 0)
            return Qt.hsla(0, 0, 1 - column / 11, 1)
        const hue = column / 12
        const lightness = 0.18 + (row - 1) * 0.085
        return Qt.hsla(hue, row >= 8 ? 0.85 : 1, lightness, 1)
    }
    function open() {
        grid.open()
    }
    /// The swatch of `color`, else the first one.
    function swatchIndex(wanted) {
        for (let index = 0; index < 120; ++index) {
            if (Qt.colorEqual(swatch(index % 12, Math.floor(index / 12)), wanted))
                return index
        }
        return 0
    }

    implicitWidth: 280
    implicitHeight: Math.max(28, label.implicitHeight)
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: root.open()
    activeFocusOnTab: true
    Keys.onReturnPressed: root.open()
    Keys.onEnterPressed: root.open()
    Keys.onSpacePressed: root.open()

    FocusRing {
        cornerRadius: 8
    }

    Row {
        id: label
        anchors.left: parent.left
        anchors.right: well.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.symbolName.length > 0
            name: root.symbolName
            size: labelText.font.pixelSize
            weight: labelText.font.weight
            color: Colors.label
        }
        StyledText {
            id: labelText
            objectName: root.objectName + "Label"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, label.width - (root.symbolName.length > 0 ? 28 : 0))
            elide: Text.ElideRight
            text: root.text
            textStyle: root.textStyle
            weight: root.weight
        }
    }

    // The well: the colour inside a ring of every hue.
    Item {
        id: well
        objectName: root.objectName + "Well"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 28

        AngularGradientFill {
            anchors.fill: parent
            radius: width / 2
            colors: ["#ff3b30", "#ffcc00", "#34c759", "#32ade6", "#af52de", "#ff3b30"]
        }
        Rectangle {
            anchors.centerIn: parent
            width: 22
            height: 22
            radius: 11
            color: Colors.systemBackground
        }
        Rectangle {
            objectName: root.objectName + "WellColor"
            anchors.centerIn: parent
            width: 18
            height: 18
            radius: 9
            color: root.color
        }
    }

    TapHandler {
        onTapped: root.open()
    }

    Popup {
        id: grid
        objectName: root.objectName + "GridPopup"
        parent: Overlay.overlay
        modal: true
        dim: true
        focus: true
        padding: 16
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        width: parent ? Math.min(parent.width - 32, 361) : 361
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.25) }
        background: Rectangle {
            radius: 20
            color: Appearance.isDark ? Colors.secondarySystemBackground : Colors.systemBackground
        }
        enter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 180; easing.type: Easing.OutCubic }
        }

        // The ring starts on the colour in use; it shows once the keys move it or when the keys opened the grid.
        onAboutToShow: {
            gridKeys.current = root.swatchIndex(root.color)
            gridKeys.moved = root.activeFocus
        }

        Column {
            objectName: root.objectName + "Grid"
            width: grid.availableWidth
            spacing: 12

            StyledText {
                anchors.horizontalCenter: parent.horizontalCenter
                //: Title of the colour grid that a colour picker opens
                text: qsTr("Colors")
                textStyle: Typography.Headline
            }

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: cells.width
                height: cells.height

                // The swatches as one stop for the keys.
                Item {
                    id: gridKeys
                    objectName: root.objectName + "SwatchKeys"
                    anchors.fill: cells
                    focus: true
                    activeFocusOnTab: true
                    property int current: 0
                    property bool moved: false
                    function move(to) {
                        current = Math.max(0, Math.min(119, to))
                        moved = true
                    }
                    Keys.onPressed: event => {
                        const column = current % 12
                        switch (event.key) {
                        case Qt.Key_Left:
                            move(column > 0 ? current - 1 : current)
                            break
                        case Qt.Key_Right:
                            move(column < 11 ? current + 1 : current)
                            break
                        case Qt.Key_Up:
                            move(current >= 12 ? current - 12 : current)
                            break
                        case Qt.Key_Down:
                            move(current < 108 ? current + 12 : current)
                            break
                        case Qt.Key_Home:
                            move(0)
                            break
                        case Qt.Key_End:
                            move(119)
                            break
                        case Qt.Key_Return:
                        case Qt.Key_Enter:
                        case Qt.Key_Space:
                            swatches.itemAt(current).choose()
                            break
                        default:
                            return
                        }
                        event.accepted = true
                    }
                    FocusRing {
                        objectName: "focusRing"
                        parent: swatches.itemAt(gridKeys.current)
                        target: gridKeys
                        shown: gridKeys.activeFocus && gridKeys.moved && parent !== null
                        // Inside the swatch, which its neighbours would cover, in a colour no swatch border has.
                        cornerRadius: 0
                        outset: 0
                        z: 1
                        border.color: Colors.systemBlue
                    }
                }

                Grid {
                    id: cells
                    columns: 12
                    readonly property real cell: Math.floor((grid.availableWidth) / 12)

                    Repeater {
                        id: swatches
                        model: 120
                        delegate: Rectangle {
                            id: cell
                            required property int index
                            readonly property int column: index % 12
                            readonly property int row: Math.floor(index / 12)
                            objectName: root.objectName + "Swatch" + index
                            width: cells.cell
                            height: cells.cell
                            color: root.swatch(column, row)
                            border.width: Qt.colorEqual(color, root.color) ? 2 : 0
                            border.color: Appearance.isDark ? "white" : "black"
                            Accessible.role: Accessible.Button
                            Accessible.name: color.toString().toUpperCase()
                            Accessible.onPressAction: cell.choose()

                            function choose() {
                                root.picked(cell.color)
                                grid.close()
                            }
                            TapHandler {
                                onTapped: cell.choose()
                            }
                        }
                    }
                }
                // A hairline round the tiles keeps the white one apart from the panel.
                Rectangle {
                    anchors.fill: cells
                    color: "transparent"
                    border.width: 0.5
                    border.color: Colors.separator
                }
            }
        }
    }
}
