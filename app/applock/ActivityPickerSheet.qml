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

    component PickRow: Item {
        id: pick
        required property var modelData
        required property int index
        property string kind
        width: list.width
        height: 48
        Accessible.role: Accessible.CheckBox
        Accessible.name: modelData.name
        Accessible.checkable: true
        Accessible.checked: modelData.selected
        Accessible.onToggleAction: pick.flip()
        Accessible.onPressAction: pick.flip()
        function flip() {
            if (pick.kind === "category")
                picker.model.togglePickerCategory(pick.modelData.id)
            else
                picker.model.togglePickerApplication(pick.modelData.id)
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
        MouseArea {
            anchors.fill: parent
            onClicked: pick.flip()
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
        StyledText {
            objectName: "pickerCancel"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            //: Button that closes the app picker without a change
            text: qsTr("Cancel")
            color: Colors.blue
            textStyle: Typography.Body
            Accessible.role: Accessible.Button
            Accessible.onPressAction: picker.model.cancelPicker()
            MouseArea {
                anchors.fill: parent
                anchors.margins: -8
                onClicked: picker.model.cancelPicker()
            }
        }
        StyledText {
            anchors.centerIn: parent
            //: Title of the picker of apps to lock
            text: picker.model.pickerCount > 0 ? qsTr("%n Selected", "", picker.model.pickerCount) : qsTr("Choose Activities")
            textStyle: Typography.Headline
        }
        StyledText {
            objectName: "pickerDone"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            //: Button that confirms the app picker
            text: qsTr("Done")
            color: Colors.blue
            weight: Font.DemiBold
            textStyle: Typography.Body
            Accessible.role: Accessible.Button
            Accessible.onPressAction: picker.model.confirmPicker()
            MouseArea {
                anchors.fill: parent
                anchors.margins: -8
                onClicked: picker.model.confirmPicker()
            }
        }
    }

    Keys.onEscapePressed: picker.model.cancelPicker()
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
                            Symbol {
                                anchors.right: parent.right
                                anchors.rightMargin: 16
                                anchors.verticalCenter: parent.verticalCenter
                                name: "xmark.circle.fill"
                                size: 20
                                color: Colors.tertiaryLabel
                                Accessible.role: Accessible.Button
                                //: Removes a web domain from the app lock picker
                                Accessible.name: qsTr("Remove %1").arg(domainRow.modelData)
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: picker.model.removePickerWebDomain(domainRow.modelData)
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
