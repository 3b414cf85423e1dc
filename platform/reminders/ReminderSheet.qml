// One reminder, as opening it shows it: a sheet that rises over the app with the reminder's title, notes, due date
// and list, "Done" (or Escape) to close it and "Delete Reminder" to remove it. It is a presentation of its own,
// above the chat that opened it, and keeps its touches.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Reminders

PresentationLayer {
    id: sheet
    contentName: "reminderSheet"

    /// How far the sheet is up, 0 to 1; only opening and closing animate it.
    property real shown: sheet.complete && ReminderDetails.isShown ? 1 : 0
    Behavior on shown {
        NumberAnimation {
            duration: 350
            easing.type: Easing.OutCubic
        }
    }

    active: shown > 0
    dismissible: ReminderDetails.isShown
    onDismissRequested: ReminderDetails.close()

    component DetailRow: Item {
        id: row
        required property string symbol
        required property color tint
        required property string label
        required property string value
        required property string spoken
        property bool separated: false
        width: parent ? parent.width : 0
        height: Math.max(60, texts.height + 16)

        Accessible.role: Accessible.StaticText
        Accessible.name: row.spoken

        Rectangle {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 30
            height: 30
            radius: 7
            color: row.tint

            Symbol {
                anchors.centerIn: parent
                name: row.symbol
                size: 18
                color: "white"
            }
        }

        // The label over its value, so a long date is never cut off.
        Column {
            id: texts
            x: 58
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 58 - 16
            spacing: 1

            StyledText {
                width: parent.width
                textStyle: Typography.Body
                text: row.label
            }

            StyledText {
                objectName: row.objectName + "Value"
                width: parent.width
                wrapMode: Text.Wrap
                textStyle: Typography.Subheadline
                color: row.tint
                text: row.value
            }
        }

        Rectangle {
            visible: row.separated
            x: 58
            width: parent.width - 58
            height: 0.5
            color: Colors.separator
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.3 * sheet.shown
        MouseArea {
            anchors.fill: parent
        }
    }

    Rectangle {
        id: panel
        objectName: "reminderSheetPanel"
        width: sheet.width
        height: Math.min(sheet.height - 54, content.height + bar.height + 40)
        y: sheet.height - height * sheet.shown
        radius: 12
        color: Colors.systemGroupedBackground

        Accessible.role: Accessible.Dialog
        Accessible.name: ReminderDetails.accessibleTitle

        MouseArea {
            anchors.fill: parent
        }

        // The bottom corners sit below the screen's edge.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 6
            width: 36
            height: 5
            radius: 2.5
            color: Colors.tertiaryLabel
        }

        Item {
            id: bar
            y: 8
            width: parent.width
            height: 48

            StyledText {
                objectName: "reminderSheetList"
                anchors.centerIn: parent
                width: parent.width - 200
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                textStyle: Typography.Headline
                text: ReminderDetails.headerText
            }

            Item {
                objectName: "reminderSheetDone"
                x: parent.width - width - 4
                width: 88
                height: parent.height
                Accessible.role: Accessible.Button
                Accessible.name: doneLabel.text
                Accessible.onPressAction: ReminderDetails.close()

                StyledText {
                    id: doneLabel
                    anchors.centerIn: parent
                    textStyle: Typography.Body
                    weight: Font.DemiBold
                    color: Colors.systemBlue
                    text: ReminderDetails.doneText
                }
                TapHandler {
                    onTapped: ReminderDetails.close()
                }
            }
        }

        Column {
            id: content
            anchors.top: bar.bottom
            anchors.topMargin: 8
            width: parent.width
            spacing: 20

            // The reminder itself: a check circle, the title and the notes.
            Rectangle {
                objectName: "reminderSheetCard"
                visible: ReminderDetails.found
                x: 16
                width: content.width - 32
                height: Math.max(main.height + 28, 56)
                radius: 10
                color: Colors.secondarySystemGroupedBackground

                Symbol {
                    objectName: "reminderSheetCheck"
                    x: 14
                    y: 14
                    name: ReminderDetails.completed ? "checkmark.circle.fill" : "circle"
                    size: 26
                    color: ReminderDetails.completed ? Colors.systemOrange : Colors.systemGray3
                }

                Column {
                    id: main
                    x: 52
                    y: 16
                    width: parent.width - 52 - 16
                    spacing: 6

                    StyledText {
                        objectName: "reminderSheetTitle"
                        width: parent.width
                        wrapMode: Text.Wrap
                        textStyle: Typography.Title3
                        weight: Font.DemiBold
                        color: ReminderDetails.completed ? Colors.secondaryLabel : Colors.label
                        font.strikeout: ReminderDetails.completed
                        text: ReminderDetails.title
                    }

                    StyledText {
                        objectName: "reminderSheetNotes"
                        visible: text.length > 0
                        width: parent.width
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        textStyle: Typography.Subheadline
                        color: Colors.secondaryLabel
                        lineHeight: 1.15
                        text: ReminderDetails.notes
                    }
                }
            }

            Rectangle {
                visible: ReminderDetails.found
                x: 16
                width: content.width - 32
                height: rows.height
                radius: 10
                color: Colors.secondarySystemGroupedBackground

                Column {
                    id: rows
                    width: parent.width

                    DetailRow {
                        objectName: "reminderSheetDate"
                        visible: ReminderDetails.dueText.length > 0
                        symbol: "calendar"
                        tint: Colors.systemRed
                        label: ReminderDetails.dateLabel
                        value: ReminderDetails.dueText
                        spoken: ReminderDetails.dateAccessibleText
                    }

                    DetailRow {
                        objectName: "reminderSheetListRow"
                        symbol: "list.bullet"
                        tint: Colors.systemBlue
                        label: ReminderDetails.listLabel
                        value: ReminderDetails.listTitle
                        spoken: ReminderDetails.listAccessibleText
                        separated: ReminderDetails.dueText.length > 0
                    }
                }
            }

            Symbol {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: ReminderDetails.loaded && !ReminderDetails.found
                name: "bell.slash"
                size: 40
                color: Colors.tertiaryLabel
            }

            StyledText {
                objectName: "reminderSheetMessage"
                visible: text.length > 0
                x: 32
                width: content.width - 64
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textStyle: Typography.Subheadline
                color: Colors.secondaryLabel
                text: ReminderDetails.message
            }

            Rectangle {
                objectName: "reminderSheetDelete"
                visible: ReminderDetails.found
                x: 16
                width: content.width - 32
                height: 48
                radius: 10
                color: deleteTap.pressed ? Colors.tertiarySystemGroupedBackground
                                         : Colors.secondarySystemGroupedBackground
                opacity: ReminderDetails.deleting ? 0.5 : 1
                Accessible.role: Accessible.Button
                Accessible.name: deleteLabel.text
                Accessible.onPressAction: ReminderDetails.deleteReminder()

                StyledText {
                    id: deleteLabel
                    anchors.centerIn: parent
                    textStyle: Typography.Body
                    color: Colors.systemRed
                    text: ReminderDetails.deleteText
                }
                TapHandler {
                    id: deleteTap
                    enabled: !ReminderDetails.deleting
                    onTapped: ReminderDetails.deleteReminder()
                }
            }
        }
    }
}
