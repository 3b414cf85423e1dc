// The picker of what to lock: the desktop's applications, their categories and web domains typed in; "Done" hands
// the choice to the lock, "Cancel" and Escape drop it.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.AppLock

Item {
    id: picker

    required property AppLockSettingsModel model

    visible: model.showActivityPicker
    objectName: "activityPicker"

    // A row Tab reaches, ringed inside its edges; Space or Return tick or untick it as a tap does.
    component PickRow: PlainButton {
        id: pick
        required property var modelData
        required property int index
        property string kind
        objectName: "pick_" + kind + "_" + modelData.id
        width: list.width
        height: 48
        focusCornerRadius: 6
        focusOutset: -3
        onTriggered: pick.flip()
        Accessible.role: Accessible.CheckBox
        Accessible.name: modelData.name
        Accessible.checkable: true
        Accessible.checked: modelData.selected
        Accessible.onToggleAction: pick.flip()
        function flip() {
            // The lists are rebuilt with the new tick: the row made for the same entry takes the keys back.
            const name = pick.objectName
            const focused = pick.activeFocus
            if (pick.kind === "category")
                picker.model.togglePickerCategory(pick.modelData.id)
            else
                picker.model.togglePickerApplication(pick.modelData.id)
            if (focused)
                picker.refocus(name)
        }
        Rectangle {
            visible: pick.index > 0
            x: 52
            width: parent.width - 52
            height: 0.5
            color: Colors.separator
        }
        Image {
            id: appIcon
            x: 16
            width: 26
            height: 26
            anchors.verticalCenter: parent.verticalCenter
            visible: (pick.modelData.icon ?? "").length > 0
            sourceSize.width: 52
            sourceSize.height: 52
            source: pick.modelData.icon ?? ""
            asynchronous: true
        }
        Symbol {
            x: 16
            width: 26
            anchors.verticalCenter: parent.verticalCenter
            visible: !appIcon.visible
            name: pick.kind === "category" ? "square.on.square" : "app.badge"
            size: 20
            color: Colors.secondaryLabel
        }
        StyledText {
            x: 52
            width: parent.width - 100
            anchors.verticalCenter: parent.verticalCenter
            text: pick.modelData.name
            elide: Text.ElideRight
            textStyle: Typography.Body
        }
        Symbol {
            objectName: "pickCheck"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: pick.modelData.selected ? "checkmark.circle.fill" : "circle"
            size: 22
            color: pick.modelData.selected ? Colors.blue : Colors.tertiaryLabel
        }
    }

    /// A word in the bar's blue, tappable a little beyond its glyphs.
    component TextButton: PlainButton {
        id: textButton
        required property string label
        property bool bold: false
        width: word.implicitWidth + 16
        height: word.implicitHeight + 16
        focusCornerRadius: 8
        focusOutset: 0
        Accessible.name: label
        StyledText {
            id: word
            anchors.centerIn: parent
            text: textButton.label
            color: Colors.blue
            weight: textButton.bold ? Font.DemiBold : Font.Normal
            textStyle: Typography.Body
            opacity: textButton.pressed ? 0.5 : 1
        }
    }

    component SectionTitle: StyledText {
        x: 16
        topPadding: 16
        bottomPadding: 6
        textStyle: Typography.Footnote
        weight: Font.DemiBold
        color: Colors.secondaryLabel
    }

    Rectangle {
        anchors.fill: parent
        color: Colors.systemGroupedBackground
        MouseArea {
            anchors.fill: parent
        }
    }

    Item {
        id: bar
        width: parent.width
        height: 52
        TextButton {
            objectName: "pickerCancel"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            //: Button that closes the app picker without a change
            label: qsTr("Cancel")
            onTriggered: picker.model.cancelPicker()
        }
        StyledText {
            anchors.centerIn: parent
            //: Title of the picker of apps to lock
            text: picker.model.pickerCount > 0 ? qsTr("%n Selected", "", picker.model.pickerCount) : qsTr("Choose Activities")
            textStyle: Typography.Headline
        }
        TextButton {
            objectName: "pickerDone"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            //: Button that confirms the app picker
            label: qsTr("Done")
            bold: true
            onTriggered: picker.model.confirmPicker()
        }
    }

    Keys.onEscapePressed: picker.model.cancelPicker()

    /// Gives the keyboard's focus to the row named `name`, once the lists have been made again.
    function refocus(name: string) {
        picker.refocusName = name
        refocusLater.restart()
    }
    property string refocusName: ""
    Timer {
        id: refocusLater
        interval: 0
        onTriggered: {
            for (const rows of [categories, applications]) {
                for (let i = 0; i < rows.children.length; ++i) {
                    if (rows.children[i].objectName === picker.refocusName) {
                        rows.children[i].forceActiveFocus(Qt.TabFocusReason)
                        return
                    }
                }
            }
        }
    }
    onVisibleChanged: if (visible)
        forceActiveFocus()

    Flickable {
        id: list
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.height + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}
        // Page Up and Page Down, Home and End scroll the list where the focused control leaves them.
        Keys.onPressed: event => pageKeys.handle(event)
        ScrollKeys {
            id: pageKeys
            flickable: list
        }

        Column {
            id: column
            width: list.width

            SectionTitle {
                //: Section of the app picker that lists categories
                text: qsTr("CATEGORIES")
            }
            Rectangle {
                width: parent.width
                height: categories.height
                color: Colors.secondarySystemGroupedBackground
                Column {
                    id: categories
                    width: parent.width
                    Repeater {
                        model: picker.model.pickerCategories
                        delegate: PickRow {
                            kind: "category"
                        }
                    }
                }
            }
            SectionTitle {
                //: Section of the app picker that lists applications
                text: qsTr("APPLICATIONS")
            }
            Rectangle {
                width: parent.width
                height: applications.height
                color: Colors.secondarySystemGroupedBackground
                Column {
                    id: applications
                    width: parent.width
                    Repeater {
                        model: picker.model.pickerApplications
                        delegate: PickRow {
                            kind: "application"
                        }
                    }
                }
            }
            SectionTitle {
                //: Section of the app picker that lists web domains
                text: qsTr("WEB DOMAINS")
            }
            Rectangle {
                width: parent.width
                height: domains.height
                color: Colors.secondarySystemGroupedBackground
                Column {
                    id: domains
                    width: parent.width
                    Repeater {
                        model: picker.model.pickerWebDomains
                        delegate: Item {
                            id: domainRow
                            required property string modelData
                            width: domains.width
                            height: 44
                            StyledText {
                                x: 16
                                anchors.verticalCenter: parent.verticalCenter
                                text: domainRow.modelData
                            }
                            PlainButton {
                                id: removeDomain
                                objectName: "removeWebDomain"
                                anchors.right: parent.right
                                anchors.rightMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                                width: 36
                                height: 36
                                //: Removes a web domain from the app lock picker
                                Accessible.name: qsTr("Remove %1").arg(domainRow.modelData)
                                onTriggered: picker.model.removePickerWebDomain(domainRow.modelData)
                                Symbol {
                                    anchors.centerIn: parent
                                    name: "xmark.circle.fill"
                                    size: 20
                                    color: Colors.tertiaryLabel
                                    opacity: removeDomain.pressed ? 0.5 : 1
                                }
                            }
                        }
                    }
                    TextField {
                        id: domainField
                        objectName: "webDomainField"
                        x: 16
                        width: parent.width - 32
                        //: Placeholder of the web domain field of the app lock picker
                        placeholderText: qsTr("Add a web domain")
                        color: Colors.label
                        placeholderTextColor: Colors.tertiaryLabel
                        background: Item {
                            implicitHeight: 44
                            // The caret shows where typing goes; the ring shows where Tab put the focus.
                            FocusRing {
                                target: domainField
                                shown: domainField.activeFocus
                                cornerRadius: 8
                                outset: 0
                            }
                        }
                        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                        onAccepted: {
                            domainError.text = picker.model.addPickerWebDomain(text)
                            if (domainError.text.length === 0)
                                text = ""
                        }
                    }
                    StyledText {
                        id: domainError
                        objectName: "webDomainError"
                        x: 16
                        visible: text.length > 0
                        bottomPadding: 8
                        textStyle: Typography.Footnote
                        color: Colors.red
                    }
                }
            }
        }
    }
}
