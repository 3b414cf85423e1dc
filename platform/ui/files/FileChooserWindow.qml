// The file chooser of Vexlo's own, for a desktop without the file chooser portal: a window beside the app's, sized
// for a desktop and drawn in the app's appearance. The places on the left, the folder's entries (name, size, date of
// the last change) in the middle, and for a save the file's name below. Return opens a folder or chooses, Backspace
// or Alt+Up goes up a folder, Escape gives up; every part is reached with Tab.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window
import Vexlo.UI

Window {
    id: window

    required property FileChooser chooser

    readonly property bool saving: chooser.fileMode === FileChooser.SaveFile
    /// Why the typed name cannot be saved, once the person tried.
    property string nameProblem: ""
    /// The file a save would replace, while the window asks about it.
    property string replacing: ""

    objectName: "fileChooserWindow"
    title: chooser.titleText
    width: Math.min(760, Math.max(minimumWidth, Screen.desktopAvailableWidth - 80))
    height: Math.min(520, Math.max(minimumHeight, Screen.desktopAvailableHeight - 80))
    minimumWidth: 560
    minimumHeight: 380
    // Modal to the app's window through the chooser, which holds that window's input while this one is up.
    flags: Qt.Dialog
    color: Colors.systemBackground

    function go(folder: url) {
        listing.folder = folder;
        entries.currentIndex = -1;
    }
    function goUp() {
        if (listing.hasParentFolder)
            go(listing.parentFolder);
    }
    /// Opens the folder at `row`, or chooses the file there (a save takes its name).
    function activate(row: int) {
        if (row < 0 || row >= entries.count)
            return;
        if (listing.isFolderAt(row)) {
            go(listing.urlAt(row));
            return;
        }
        if (saving) {
            nameField.text = listing.nameAt(row);
            accept();
        } else {
            chooser.choose(listing.urlAt(row), false);
        }
    }
    function accept() {
        if (!saving) {
            activate(entries.currentIndex);
            return;
        }
        const name = listing.nameWithSuffix(nameField.text.trim(), chooser.defaultSuffix);
        nameProblem = listing.problemWithName(name);
        if (nameProblem.length > 0)
            return;
        const row = listing.rowOf(name);
        if (listing.isFolderAt(row)) {
            go(listing.urlAt(row));
            return;
        }
        if (listing.exists(name)) {
            replacing = name;
            replaceButton.forceActiveFocus();
            return;
        }
        chooser.choose(listing.fileUrl(name), false);
    }

    Component.onCompleted: {
        listing.folder = chooser.startFolder;
        if (saving) {
            nameField.text = chooser.suggestedName;
            nameField.forceActiveFocus();
            // The name without its suffix is selected, ready to be typed over.
            nameField.select(0, listing.stemLength(nameField.text));
        } else {
            entries.forceActiveFocus();
        }
    }

    FolderListing {
        id: listing
        objectName: "fileChooserListing"
        nameFilters: window.chooser.nameFilters
        // A folder read anew starts at its first entry for the keyboard, and at none for the mouse.
        onEntriesChanged: entries.currentIndex = entries.activeFocus && entries.count > 0 ? 0 : -1
    }

    Shortcut {
        sequence: "Escape"
        onActivated: window.replacing.length > 0 ? window.replacing = "" : window.chooser.reject()
    }
    Shortcut {
        sequence: "Alt+Up"
        enabled: window.replacing.length === 0
        onActivated: window.goUp()
    }

    component ChooserButton: PlainButton {
        id: button
        property string text
        property bool prominent: false
        implicitWidth: Math.max(96, label.implicitWidth + 32)
        implicitHeight: 36
        focusCornerRadius: 10
        opacity: enabled ? 1 : 0.4
        Accessible.name: text
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: button.prominent ? (button.pressed ? Qt.darker(Colors.systemBlue, 1.15) : Colors.systemBlue)
                                    : (button.pressed ? Colors.tertiarySystemFill : Colors.secondarySystemFill)
        }
        StyledText {
            id: label
            anchors.centerIn: parent
            text: button.text
            textStyle: Typography.Subheadline
            weight: Font.DemiBold
            color: button.prominent ? "white" : Colors.label
        }
    }

    component EntryRow: Item {
        id: row
        required property int index
        required property string name
        required property url url
        required property bool isFolder
        required property string symbol
        required property string size
        required property string modified
        required property string accessibleText
        readonly property bool current: ListView.isCurrentItem

        objectName: "fileChooserEntry" + index
        width: ListView.view ? ListView.view.width : 0
        height: 34
        Accessible.role: Accessible.ListItem
        Accessible.name: accessibleText
        Accessible.selected: current

        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            radius: 8
            color: row.current ? Colors.systemBlue : hover.hovered ? Colors.quaternarySystemFill : "transparent"
        }
        Symbol {
            id: icon
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            name: row.symbol
            size: 17
            color: row.current ? "white" : row.isFolder ? Colors.systemBlue : Colors.secondaryLabel
        }
        StyledText {
            objectName: "entryName"
            anchors.left: icon.right
            anchors.leftMargin: 10
            anchors.right: sizeText.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: row.name
            elide: Text.ElideMiddle
            color: row.current ? "white" : Colors.label
        }
        StyledText {
            id: sizeText
            objectName: "entrySize"
            width: 88
            anchors.right: dateText.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: row.size
            textStyle: Typography.Subheadline
            color: row.current ? "white" : Colors.secondaryLabel
            elide: Text.ElideLeft
        }
        StyledText {
            id: dateText
            objectName: "entryDate"
            width: 150
            anchors.right: parent.right
            anchors.rightMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            text: row.modified
            textStyle: Typography.Subheadline
            color: row.current ? "white" : Colors.secondaryLabel
            elide: Text.ElideRight
        }
        HoverHandler {
            id: hover
        }
        TapHandler {
            onTapped: {
                entries.currentIndex = row.index;
                entries.forceActiveFocus();
                if (window.saving && !row.isFolder)
                    nameField.text = row.name;
            }
            onDoubleTapped: window.activate(row.index)
        }
    }

    // The folder's path, each part a button, with the button that goes up before it.
    Item {
        id: pathBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 52
        // While the window asks about replacing a file, the keys stay with the question.
        enabled: window.replacing.length === 0

        PlainButton {
            id: upButton
            objectName: "fileChooserUp"
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            interactive: listing.hasParentFolder
            opacity: interactive ? 1 : 0.35
            //: File chooser: the button that goes to the folder holding this one
            Accessible.name: qsTr("Enclosing Folder")
            onTriggered: window.goUp()
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: upButton.pressed ? Colors.tertiarySystemFill : Colors.quaternarySystemFill
            }
            Symbol {
                anchors.centerIn: parent
                name: "arrow.up"
                size: 15
                color: Colors.label
            }
        }

        // The parts in reading order, the last (the folder on show) kept in sight.
        Flickable {
            id: crumbs
            objectName: "fileChooserPath"
            anchors { left: upButton.right; leftMargin: 6; right: parent.right; rightMargin: 8 }
            anchors.verticalCenter: parent.verticalCenter
            height: 40
            clip: true
            contentWidth: crumbRow.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            onContentWidthChanged: contentX = Math.max(0, contentWidth - width)
            onWidthChanged: contentX = Math.max(0, contentWidth - width)

            Row {
                id: crumbRow
                padding: 6
                spacing: 2
                Repeater {
                    id: crumbParts
                    model: listing.pathComponents
                    delegate: Row {
                        id: crumb
                        required property var modelData
                        required property int index
                        height: 28
                        spacing: 2
                        Symbol {
                            visible: crumb.index > 0
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.forward"
                            size: 12
                            color: Colors.tertiaryLabel
                        }
                        PlainButton {
                            id: crumbButton
                            width: crumbLabel.implicitWidth + 16
                            height: 28
                            focusCornerRadius: 6
                            Accessible.name: crumb.modelData.title
                            onTriggered: window.go(crumb.modelData.url)
                            Rectangle {
                                anchors.fill: parent
                                radius: 6
                                color: crumbButton.pressed ? Colors.tertiarySystemFill : "transparent"
                            }
                            StyledText {
                                id: crumbLabel
                                anchors.centerIn: parent
                                text: crumb.modelData.title
                                textStyle: Typography.Subheadline
                                weight: crumb.index === crumbParts.count - 1 ? Font.DemiBold : -1
                                color: crumb.index === crumbParts.count - 1 ? Colors.label : Colors.secondaryLabel
                            }
                        }
                    }
                }
            }
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: Colors.separator
        }
    }

    // The places, on a side bar of their own.
    Rectangle {
        id: sideBar
        anchors { left: parent.left; top: pathBar.bottom; bottom: footer.top }
        width: 180
        enabled: window.replacing.length === 0
        color: Colors.secondarySystemBackground

        ListView {
            id: places
            objectName: "fileChooserPlaces"
            anchors.fill: parent
            anchors.topMargin: 8
            clip: true
            model: listing.places
            activeFocusOnTab: true
            keyNavigationEnabled: true
            highlightFollowsCurrentItem: false
            Keys.onReturnPressed: if (currentIndex >= 0)
                window.go(listing.places[currentIndex].url)
            Keys.onSpacePressed: if (currentIndex >= 0)
                window.go(listing.places[currentIndex].url)
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0)
                currentIndex = 0
            delegate: PlaceRow {}
        }
        FocusRing {
            target: places
            anchors.fill: places
            cornerRadius: 0
            outset: -2
        }
        Rectangle {
            anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
            width: 1
            color: Colors.separator
        }
    }

    component PlaceRow: Item {
        id: place
        required property var modelData
        required property int index
        readonly property url url: modelData.url
        readonly property bool showing: listing.isShowing(modelData.url)
        width: ListView.view ? ListView.view.width : 0
        height: 34
        Accessible.role: Accessible.Button
        Accessible.name: modelData.title
        Accessible.onPressAction: window.go(place.url)

        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            radius: 8
            color: place.showing ? Colors.tertiarySystemFill
                                 : place.ListView.isCurrentItem && places.activeFocus ? Colors.quaternarySystemFill
                                                                                      : "transparent"
        }
        Symbol {
            id: placeIcon
            x: 18
            anchors.verticalCenter: parent.verticalCenter
            name: place.modelData.symbol
            size: 16
            color: Colors.systemBlue
        }
        StyledText {
            anchors.left: placeIcon.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: place.modelData.title
            textStyle: Typography.Subheadline
            elide: Text.ElideRight
        }
        TapHandler {
            onTapped: {
                places.currentIndex = place.index;
                window.go(place.url);
            }
        }
    }

    // The folder's entries under their column titles.
    Item {
        id: content
        anchors { left: sideBar.right; right: parent.right; top: pathBar.bottom; bottom: footer.top }
        enabled: window.replacing.length === 0

        Item {
            id: columnTitles
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 30
            StyledText {
                x: 16 + 17 + 10
                anchors.verticalCenter: parent.verticalCenter
                //: File chooser: the title of the column of names
                text: qsTr("Name")
                textStyle: Typography.Footnote
                weight: Font.DemiBold
                color: Colors.secondaryLabel
            }
            StyledText {
                anchors.right: parent.right
                anchors.rightMargin: 18 + 150 + 12
                anchors.verticalCenter: parent.verticalCenter
                //: File chooser: the title of the column of file sizes
                text: qsTr("Size")
                textStyle: Typography.Footnote
                weight: Font.DemiBold
                color: Colors.secondaryLabel
            }
            StyledText {
                x: parent.width - 18 - 150
                anchors.verticalCenter: parent.verticalCenter
                //: File chooser: the title of the column of the dates of the last change
                text: qsTr("Modified")
                textStyle: Typography.Footnote
                weight: Font.DemiBold
                color: Colors.secondaryLabel
            }
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 1
                color: Colors.separator
            }
        }

        ListView {
            id: entries
            objectName: "fileChooserEntries"
            anchors { left: parent.left; right: parent.right; top: columnTitles.bottom; bottom: parent.bottom }
            anchors.topMargin: 4
            clip: true
            model: listing
            currentIndex: -1
            activeFocusOnTab: true
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds
            highlightMoveDuration: 0
            //: File chooser: what assistive technology calls the list of the folder's entries
            Accessible.name: qsTr("Files")
            Accessible.role: Accessible.List
            Keys.onReturnPressed: window.saving && entries.currentIndex < 0 ? window.accept()
                                                                           : window.activate(entries.currentIndex)
            Keys.onEnterPressed: window.activate(entries.currentIndex)
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Backspace) {
                    window.goUp();
                    event.accepted = true;
                }
            }
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0)
                currentIndex = 0
            // A save offers the chosen file's name.
            onCurrentIndexChanged: if (window.saving && activeFocus && currentIndex >= 0
                                       && !listing.isFolderAt(currentIndex))
                nameField.text = listing.nameAt(currentIndex)
            ScrollBar.vertical: ScrollBar {}
            delegate: EntryRow {}
        }
        FocusRing {
            objectName: "fileChooserEntriesRing"
            target: entries
            anchors.fill: entries
            cornerRadius: 0
            outset: -2
        }

        StyledText {
            objectName: "fileChooserEmpty"
            anchors.centerIn: entries
            width: entries.width - 48
            horizontalAlignment: Text.AlignHCenter
            visible: entries.count === 0 && text.length > 0
            text: listing.emptyText
            color: Colors.secondaryLabel
            wrapMode: Text.Wrap
        }
    }

    // The name of a save, the filter, and the buttons.
    Rectangle {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: window.saving ? 112 : 64
        enabled: window.replacing.length === 0
        color: Colors.systemBackground

        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 1
            color: Colors.separator
        }

        StyledText {
            id: nameLabel
            visible: window.saving
            x: 20
            y: 18
            height: 36
            verticalAlignment: Text.AlignVCenter
            //: File chooser: the label of the field that holds the saved file's name
            text: qsTr("Name:")
        }
        TextField {
            id: nameField
            objectName: "fileChooserName"
            visible: window.saving
            enabled: window.saving
            anchors.left: nameLabel.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.rightMargin: 20
            y: 18
            height: 36
            leftPadding: 10
            rightPadding: 10
            color: Colors.label
            selectionColor: Colors.systemBlue
            selectedTextColor: "white"
            placeholderTextColor: Colors.tertiaryLabel
            font: Typography.font(Typography.Body)
            Accessible.name: nameLabel.text
            onTextEdited: window.nameProblem = ""
            onAccepted: window.accept()
            background: Rectangle {
                radius: 8
                color: Colors.tertiarySystemFill
                border.width: nameField.activeFocus ? 2 : 0
                border.color: Colors.systemBlue
            }
        }

        StyledText {
            objectName: "fileChooserFilter"
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.right: cancelButton.left
            anchors.rightMargin: 12
            anchors.verticalCenter: cancelButton.verticalCenter
            visible: window.nameProblem.length === 0
            text: listing.filterText
            color: Colors.secondaryLabel
            textStyle: Typography.Footnote
            elide: Text.ElideRight
        }
        StyledText {
            objectName: "fileChooserProblem"
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.right: cancelButton.left
            anchors.rightMargin: 12
            anchors.verticalCenter: cancelButton.verticalCenter
            visible: window.nameProblem.length > 0
            text: window.nameProblem
            color: Colors.systemRed
            textStyle: Typography.Footnote
            wrapMode: Text.Wrap
            maximumLineCount: 2
        }
        ChooserButton {
            id: cancelButton
            objectName: "fileChooserCancel"
            anchors.right: acceptButton.left
            anchors.rightMargin: 10
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 14
            //: File chooser: the button that gives up choosing
            text: qsTr("Cancel")
            onTriggered: window.chooser.reject()
        }
        ChooserButton {
            id: acceptButton
            objectName: "fileChooserAccept"
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 14
            prominent: true
            text: window.chooser.acceptText
            interactive: window.saving ? nameField.text.trim().length > 0 : entries.currentIndex >= 0
            enabled: interactive
            onTriggered: window.accept()
        }
    }

    // Asked before a save replaces a file.
    Rectangle {
        objectName: "fileChooserReplace"
        anchors.fill: parent
        visible: window.replacing.length > 0
        color: Colors.withOpacity("black", Appearance.isDark ? 0.5 : 0.25)

        // Nothing under the question takes a click.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }
        Rectangle {
            anchors.centerIn: parent
            width: Math.min(parent.width - 80, 420)
            height: question.implicitHeight + 96
            radius: 14
            color: Colors.secondarySystemBackground
            border.width: 1
            border.color: Colors.separator

            StyledText {
                id: question
                objectName: "fileChooserReplaceQuestion"
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
                text: window.replacing.length > 0 ? listing.replaceQuestion(window.replacing) : ""
                wrapMode: Text.Wrap
            }
            ChooserButton {
                id: keepButton
                objectName: "fileChooserKeep"
                anchors.right: replaceButton.left
                anchors.rightMargin: 10
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 16
                //: File chooser: keeps the file that is there and returns to the chooser
                text: qsTr("Cancel")
                onTriggered: {
                    window.replacing = "";
                    nameField.forceActiveFocus();
                }
            }
            ChooserButton {
                id: replaceButton
                objectName: "fileChooserReplaceButton"
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 16
                prominent: true
                //: File chooser: saves over the file that is there
                text: qsTr("Replace")
                onTriggered: window.chooser.choose(listing.fileUrl(window.replacing), true)
            }
        }
    }
}
