// The desktop's widget board: the placed widgets as the host drew them, a gallery to add more, and a menu to edit
// or remove one. Tapping a widget opens its link in the app. Tab reaches each widget; Return opens it, the Menu key
// (or Shift+F10) opens its menu, and the editor of a widget's settings takes the arrows, Tab and Escape.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vexlo.UI
import Vexlo.WidgetBoard

Rectangle {
    id: root

    required property WidgetBoardModel board

    color: Colors.systemGroupedBackground

    component CapsuleButton: Rectangle {
        id: capsule
        property alias text: label.text
        property bool prominent: true
        signal clicked()

        implicitWidth: label.implicitWidth + 32
        implicitHeight: 36
        radius: height / 2
        color: prominent ? (tap.pressed ? Qt.darker(Colors.accentOrange, 1.15) : Colors.accentOrange)
                         : (tap.pressed ? Colors.tertiarySystemFill : Colors.secondarySystemFill)
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: label.text
        Accessible.onPressAction: capsule.clicked()
        Keys.onReturnPressed: capsule.clicked()
        Keys.onSpacePressed: capsule.clicked()
        border.width: activeFocus ? 2 : 0
        border.color: Colors.label

        StyledText {
            id: label
            anchors.centerIn: parent
            textStyle: Typography.Subheadline
            weight: Font.DemiBold
            color: capsule.prominent ? "white" : Colors.label
        }
        MouseArea {
            id: tap
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: capsule.clicked()
        }
    }

    Item {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 64

        StyledText {
            anchors { left: parent.left; leftMargin: 24; verticalCenter: parent.verticalCenter }
            text: qsTr("Widgets")
            textStyle: Typography.LargeTitle
            weight: Font.Bold
        }

        CapsuleButton {
            id: addButton
            objectName: "addWidgetButton"
            anchors { right: parent.right; rightMargin: 24; verticalCenter: parent.verticalCenter }
            //: Widget board: opens the gallery of widgets to add
            text: qsTr("Add Widget")
            onClicked: gallery.open()
        }
    }

    Flickable {
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        contentHeight: grid.implicitHeight + 48
        clip: true

        Flow {
            id: grid
            objectName: "widgetGrid"
            x: 24
            y: 8
            width: parent.width - 48
            spacing: 20

            Repeater {
                model: root.board

                delegate: Column {
                    id: placed
                    required property string widgetId
                    required property string displayName
                    required property size pointSize
                    required property string picture
                    required property bool editable

                    objectName: "placedWidget"
                    spacing: 6

                    Image {
                        id: picture
                        objectName: "widgetPicture"
                        width: placed.pointSize.width
                        height: placed.pointSize.height
                        source: placed.picture
                        cache: false
                        smooth: true
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: placed.displayName
                        Accessible.onPressAction: root.board.open(placed.widgetId)
                        Keys.onReturnPressed: root.board.open(placed.widgetId)
                        Keys.onEnterPressed: root.board.open(placed.widgetId)
                        Keys.onSpacePressed: root.board.open(placed.widgetId)
                        Keys.onMenuPressed: picture.openMenuBelow()
                        Keys.onPressed: (event) => {
                            if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                                picture.openMenuBelow();
                                event.accepted = true;
                            }
                        }

                        /// The menu from the keyboard: under the widget, its first entry picked.
                        function openMenuBelow() {
                            menu.popup(picture, 0, picture.height + 4);
                            menu.currentIndex = placed.editable ? 0 : 1;
                        }

                        FocusRing {
                            cornerRadius: 22
                        }

                        MouseArea {
                            anchors.fill: parent
                            acceptedButtons: Qt.LeftButton | Qt.RightButton
                            cursorShape: Qt.PointingHandCursor
                            onClicked: (mouse) => {
                                if (mouse.button === Qt.RightButton)
                                    menu.popup()
                                else
                                    root.board.open(placed.widgetId)
                            }
                            onPressAndHold: menu.popup()
                        }

                        Menu {
                            id: menu
                            background: Rectangle {
                                implicitWidth: 200
                                color: Colors.secondarySystemGroupedBackground
                                radius: 12
                                border.width: 0.5
                                border.color: Colors.separator
                            }
                            MenuItem {
                                id: editItem
                                objectName: "editWidgetItem"
                                visible: placed.editable
                                enabled: placed.editable
                                height: visible ? implicitHeight : 0
                                //: Widget board: opens the placed widget's settings
                                text: qsTr("Edit Widget")
                                onTriggered: editor.edit(placed.widgetId, placed.displayName, picture)
                                contentItem: StyledText { text: editItem.text }
                                background: Rectangle {
                                    color: editItem.highlighted ? Colors.tertiarySystemFill : "transparent"
                                    radius: 8
                                }
                            }
                            MenuItem {
                                id: removeItem
                                objectName: "removeWidgetItem"
                                //: Widget board: takes the widget off the board
                                text: qsTr("Remove Widget")
                                onTriggered: root.board.remove(placed.widgetId)
                                contentItem: StyledText {
                                    text: removeItem.text
                                    color: Colors.systemRed
                                }
                                background: Rectangle {
                                    color: removeItem.highlighted ? Colors.tertiarySystemFill : "transparent"
                                    radius: 8
                                }
                            }
                        }
                    }

                    StyledText {
                        width: placed.pointSize.width
                        horizontalAlignment: Text.AlignHCenter
                        text: placed.displayName
                        textStyle: Typography.Caption
                        color: Colors.secondaryLabel
                        elide: Text.ElideRight
                    }
                }
            }
        }

        Column {
            objectName: "emptyBoard"
            visible: root.board.isEmpty
            anchors.horizontalCenter: parent.horizontalCenter
            y: 120
            spacing: 8

            Symbol {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "widget.small"
                size: 40
                color: Colors.tertiaryLabel
            }
            StyledText {
                anchors.horizontalCenter: parent.horizontalCenter
                //: Widget board: shown while no widget is placed
                text: qsTr("No Widgets Yet")
                textStyle: Typography.Title3
                weight: Font.DemiBold
            }
            StyledText {
                anchors.horizontalCenter: parent.horizontalCenter
                //: Widget board: how to place the first widget
                text: qsTr("Choose Add Widget to place one.")
                color: Colors.secondaryLabel
            }
        }
    }

    Popup {
        id: editor
        objectName: "widgetEditor"

        property string widgetId
        property string title
        property var parameters: []
        /// The widget whose settings these are: the keys go back to it when the editor closes.
        property Item opener: null

        function edit(id: string, name: string, from: Item) {
            widgetId = id
            title = name
            opener = from
            parameters = root.board.parameters(id)
            open()
        }
        onClosed: if (opener !== null)
            opener.forceActiveFocus(Qt.TabFocusReason)
        // The keys go to the first setting as the editor opens.
        onOpened: {
            const first = choices.itemAt(0);
            if (first !== null)
                first.takeFocus();
            else
                doneButton.forceActiveFocus(Qt.TabFocusReason);
        }

        modal: true
        focus: true
        anchors.centerIn: Overlay.overlay
        width: Math.min(root.width - 32, 420)
        padding: 20
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        background: Rectangle {
            color: Colors.systemGroupedBackground
            radius: 20
            border.width: 0.5
            border.color: Colors.separator
        }

        contentHeight: editorColumn.implicitHeight

        Column {
            id: editorColumn
            width: parent.width
            spacing: 12

            StyledText {
                text: editor.title
                textStyle: Typography.Title3
                weight: Font.Bold
            }
            Repeater {
                id: choices
                model: editor.parameters
                delegate: Column {
                    id: parameter
                    required property var modelData
                    width: parent.width
                    spacing: 4
                    function takeFocus() {
                        choice.forceActiveFocus(Qt.TabFocusReason);
                    }
                    StyledText {
                        text: parameter.modelData.title
                        textStyle: Typography.Subheadline
                        color: Colors.secondaryLabel
                    }
                    ComboBox {
                        id: choice
                        objectName: "parameterChoice"
                        width: parent.width
                        implicitHeight: 40
                        model: parameter.modelData.choices
                        currentIndex: parameter.modelData.chosen
                        Accessible.name: parameter.modelData.title
                        onActivated: (index) => root.board.choose(editor.widgetId, parameter.modelData.key, index)
                        // Drawn in the board's appearance, light or dark.
                        background: Rectangle {
                            radius: 10
                            color: choice.pressed ? Colors.tertiarySystemFill : Colors.secondarySystemFill
                        }
                        contentItem: StyledText {
                            leftPadding: 12
                            rightPadding: 32
                            verticalAlignment: Text.AlignVCenter
                            text: choice.displayText
                            elide: Text.ElideRight
                        }
                        indicator: Symbol {
                            x: choice.width - width - 12
                            y: (choice.height - height) / 2
                            name: "chevron.down"
                            size: 13
                            color: Colors.secondaryLabel
                        }
                        delegate: ItemDelegate {
                            id: option
                            required property var modelData
                            required property int index
                            width: choice.width
                            highlighted: choice.highlightedIndex === index
                            contentItem: StyledText {
                                text: option.modelData
                                color: Colors.label
                                elide: Text.ElideRight
                            }
                            background: Rectangle {
                                radius: 8
                                color: option.highlighted ? Colors.tertiarySystemFill : "transparent"
                            }
                        }
                        popup.background: Rectangle {
                            radius: 12
                            color: Colors.secondarySystemGroupedBackground
                            border.width: 0.5
                            border.color: Colors.separator
                        }
                        FocusRing {
                            cornerRadius: 10
                            shown: choice.visualFocus
                        }
                    }
                }
            }
            CapsuleButton {
                id: doneButton
                objectName: "editorDoneButton"
                anchors.right: parent.right
                prominent: false
                //: Widget board: closes the widget's settings
                text: qsTr("Done")
                onClicked: editor.close()
            }
        }
    }

    Popup {
        id: gallery
        objectName: "widgetGallery"
        modal: true
        focus: true
        anchors.centerIn: Overlay.overlay
        width: Math.min(root.width - 32, 520)
        height: Math.min(root.height - 48, 720)
        padding: 0
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

        background: Rectangle {
            color: Colors.systemGroupedBackground
            radius: 20
            border.width: 0.5
            border.color: Colors.separator
        }

        Item {
            anchors.fill: parent

            StyledText {
                id: galleryTitle
                anchors { left: parent.left; top: parent.top; margins: 20 }
                //: Widget gallery: its title
                text: qsTr("Add a Widget")
                textStyle: Typography.Title2
                weight: Font.Bold
            }
            CapsuleButton {
                objectName: "closeGalleryButton"
                prominent: false
                anchors { right: parent.right; verticalCenter: galleryTitle.verticalCenter; rightMargin: 16 }
                //: Widget gallery: closes it
                text: qsTr("Done")
                onClicked: gallery.close()
            }

            ListView {
                id: galleryList
                anchors { left: parent.left; right: parent.right; top: galleryTitle.bottom; bottom: parent.bottom
                          topMargin: 12 }
                clip: true
                spacing: 16
                model: gallery.visible ? root.board.gallery : []
                bottomMargin: 20

                delegate: Item {
                    id: offered
                    required property var modelData
                    required property int index

                    objectName: "galleryItem"
                    width: galleryList.width
                    height: preview.height + 44

                    Image {
                        id: preview
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: offered.modelData.size.width
                        height: offered.modelData.size.height
                        source: offered.modelData.picture
                        smooth: true
                    }
                    Row {
                        anchors { top: preview.bottom; topMargin: 8; horizontalCenter: parent.horizontalCenter }
                        spacing: 12

                        StyledText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: offered.modelData.displayName + " · " + offered.modelData.familyTitle
                            textStyle: Typography.Subheadline
                        }
                        CapsuleButton {
                            objectName: "addGalleryItemButton"
                            //: Widget gallery: places the widget shown above on the board
                            text: qsTr("Add")
                            onClicked: {
                                root.board.add(offered.modelData.kind, offered.modelData.family)
                                gallery.close()
                            }
                        }
                    }
                }
            }
        }
    }
}
