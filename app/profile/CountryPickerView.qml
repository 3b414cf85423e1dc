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
        Item {
            objectName: "countryBackButton"
            x: 8
            width: 44
            height: 44
            y: 6
            Accessible.role: Accessible.Button
            //: Back button of the country picker
            Accessible.name: qsTr("Back")
            Accessible.onPressAction: root.dismiss()
            Symbol {
                anchors.centerIn: parent
                name: "chevron.backward"
                size: 20
                weight: Font.DemiBold
                color: Colors.blue
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.dismiss()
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
        StyledText {
            id: removeButton
            objectName: "countryRemoveButton"
            visible: root.selectedCountryCode.length > 0
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            //: Remove button
            text: qsTr("Remove")
            design: Typography.Rounded
            color: Colors.red
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: root.chosen("")
            MouseArea {
                anchors.fill: parent
                anchors.margins: -8
                cursorShape: Qt.PointingHandCursor
                onClicked: root.chosen("")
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
            background: null
            Keys.onEscapePressed: event => {
                if (text.length > 0) {
                    root.searchText = "";
                } else {
                    root.dismiss();
                }
                event.accepted = true;
            }
            Keys.onReturnPressed: if (root.countries.length > 0)
                root.chosen(root.countries[0].code)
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
        delegate: Item {
            id: row
            required property var modelData
            readonly property bool selected: row.modelData.code === root.selectedCountryCode
            width: list.width
            height: 48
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
        }
    }
}
