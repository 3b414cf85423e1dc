pragma ComponentBehavior: Bound
// The country picker: every region by name with its flag, a search over the names, a checkmark on the current
// choice and "Remove" while there is one. Choosing a row hands its code back and closes.
import QtQuick
import QtQuick.Controls
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Profile

Rectangle {
    id: root

    /// The current choice; "" for none.
    property string selectedCountryCode
    property string searchText
    /// `code` is "" for "Remove".
    signal chosen(string code)
    signal dismiss()

    readonly property var countries: CountryList.rows(root.searchText)
    /// On a wide window the list keeps a readable width, centred.
    readonly property real columnWidth: Math.min(width, 700)
    readonly property real columnX: (width - columnWidth) / 2

    objectName: "countryPickerView"
    color: Colors.screenBackgroundColor
    Keys.onEscapePressed: root.dismiss()
    // Typing goes to the search at once.
    onActiveFocusChanged: if (activeFocus)
        search.forceActiveFocus()

    // The bar: back, the title, Remove.
    Item {
        id: bar
        width: parent.width
        height: 56
        PlainButton {
            objectName: "countryBackButton"
            x: 8
            width: 44
            height: 44
            y: 6
            //: Back button of the country picker
            Accessible.name: qsTr("Back")
            onTriggered: root.dismiss()
            Symbol {
                anchors.centerIn: parent
                name: "chevron.backward"
                size: 20
                weight: Font.DemiBold
                color: Colors.blue
            }
            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }
        StyledText {
            anchors.centerIn: parent
            //: Picker title
            text: qsTr("Country")
            textStyle: Typography.Headline
            weight: Font.DemiBold
            design: Typography.Rounded
        }
        PlainButton {
            id: removeButton
            objectName: "countryRemoveButton"
            visible: root.selectedCountryCode.length > 0
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: removeLabel.implicitWidth + 16
            height: 44
            focusCornerRadius: 10
            Accessible.name: removeLabel.text
            onTriggered: root.chosen("")
            StyledText {
                id: removeLabel
                anchors.centerIn: parent
                //: Remove button
                text: qsTr("Remove")
                design: Typography.Rounded
                color: Colors.red
            }
            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }
    }

    Rectangle {
        id: searchBox
        x: root.columnX + 16
        y: bar.height
        width: root.columnWidth - 32
        height: 40
        radius: 10
        color: Colors.tertiarySystemFill
        Symbol {
            id: glass
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            name: "magnifyingglass"
            size: 16
            color: Colors.secondaryLabel
        }
        TextField {
            id: search
            objectName: "countrySearchField"
            anchors.left: glass.right
            anchors.leftMargin: 6
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: root.searchText
            onTextEdited: root.searchText = text
            //: Search placeholder
            placeholderText: qsTr("Search countries")
            placeholderTextColor: Colors.tertiaryLabel
            color: Colors.label
            font.pixelSize: 17
            // A text field shows its focus however it got it (typing goes there), round the whole box.
            background: Item {
                FocusRing {
                    parent: searchBox
                    target: search
                    cornerRadius: 10
                }
            }
            Keys.onEscapePressed: event => {
                if (text.length > 0) {
                    root.searchText = "";
                } else {
                    root.dismiss();
                }
                event.accepted = true;
            }
            // Down and Up move the highlight through the list from here, Page Down and Page Up a page on; Return
            // picks the highlighted country, or the first match while none is.
            Keys.onDownPressed: list.highlightBy(1)
            Keys.onUpPressed: list.highlightBy(-1)
            Keys.onPressed: event => {
                if (event.key === Qt.Key_PageDown)
                    list.highlightBy(list.pageRows)
                else if (event.key === Qt.Key_PageUp)
                    list.highlightBy(-list.pageRows)
                else
                    return
                event.accepted = true
            }
            Keys.onReturnPressed: list.chooseHighlighted()
            Keys.onEnterPressed: list.chooseHighlighted()
        }
    }

    ListView {
        id: list
        objectName: "countryList"
        anchors.top: searchBox.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        x: root.columnX
        width: root.columnWidth
        clip: true
        model: root.countries
        boundsBehavior: Flickable.StopAtBounds
        // No highlight until the keys move one; a new search starts over.
        currentIndex: -1
        onModelChanged: currentIndex = -1
        onCurrentIndexChanged: if (currentIndex >= 0)
            positionViewAtIndex(currentIndex, ListView.Contain)
        // One stop for Tab: the arrows (the list's own), Page Up and Page Down, Home and End move the highlight;
        // Return, Enter and Space pick it.
        activeFocusOnTab: true
        onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0)
            currentIndex = 0
        readonly property int pageRows: Math.max(1, Math.floor(height / 48) - 1)
        function highlightBy(rows) {
            if (count === 0)
                return
            currentIndex = currentIndex < 0 ? (rows > 0 ? 0 : count - 1)
                                            : Math.max(0, Math.min(count - 1, currentIndex + rows))
        }
        function chooseHighlighted() {
            if (count > 0)
                root.chosen(root.countries[Math.max(0, currentIndex)].code)
        }
        Keys.onPressed: event => {
            if (event.key === Qt.Key_PageDown)
                highlightBy(pageRows)
            else if (event.key === Qt.Key_PageUp)
                highlightBy(-pageRows)
            else if (event.key === Qt.Key_Home)
                currentIndex = Math.min(0, count - 1)
            else if (event.key === Qt.Key_End)
                currentIndex = count - 1
            else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                chooseHighlighted()
            else
                return
            event.accepted = true
        }
        delegate: Item {
            id: row
            required property var modelData
            readonly property bool selected: row.modelData.code === root.selectedCountryCode
            objectName: "countryRow"
            width: list.width
            height: 48
            Rectangle {
                objectName: "countryHighlight"
                anchors.fill: parent
                visible: row.ListView.isCurrentItem
                color: Colors.withOpacity(Colors.label, 0.08)
            }
            Accessible.role: Accessible.Button
            Accessible.name: row.modelData.name
            Accessible.checked: row.selected
            Accessible.onPressAction: root.chosen(row.modelData.code)
            Row {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.flag
                    textStyle: Typography.Title2
                }
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.name
                    textFormat: Text.PlainText
                }
            }
            Symbol {
                objectName: "countryCheckmark"
                visible: row.selected
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                name: "checkmark"
                size: 17
                weight: Font.DemiBold
                color: Colors.blue
            }
            Rectangle {
                x: 16
                anchors.bottom: parent.bottom
                width: parent.width - 16
                height: 1
                color: Colors.separator
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.chosen(row.modelData.code)
            }
            FocusRing {
                target: list
                shown: list.activeFocus && row.ListView.isCurrentItem
                cornerRadius: 10
                outset: -3
            }
        }
    }
}
