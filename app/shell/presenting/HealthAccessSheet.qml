// The platform's health access sheet: while the health store asks, a sheet at full height lists the types the
// app would write and read, with Don't Allow and Allow in its top bar (Allow also on Return). It is a presentation
// of its own, above whatever asked for it, and it keeps its touches.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Managers

PresentationLayer {
    id: sheet
    contentName: "healthAccessSheet"

    /// How far the sheet is up, 0 to 1; only the request coming and going animates it.
    property real shown: sheet.complete && HealthAccess.isShown ? 1 : 0
    Behavior on shown {
        NumberAnimation {
            duration: 350
            easing.type: Easing.OutCubic
        }
    }

    active: shown > 0

    component TypeSection: Column {
        id: section
        required property string header
        required property HealthTypeListModel types
        width: parent ? parent.width : 0
        visible: header !== ""
        spacing: 6

        StyledText {
            x: 32
            width: section.width - 64
            textStyle: Typography.Footnote
            color: Colors.secondaryLabel
            wrapMode: Text.WordWrap
            text: section.header
        }

        Rectangle {
            x: 16
            width: section.width - 32
            height: rows.height
            radius: 10
            color: Colors.secondarySystemGroupedBackground

            Column {
                id: rows
                width: parent.width

                Repeater {
                    model: section.types

                    delegate: Item {
                        id: row
                        required property string name
                        required property int index
                        width: rows.width
                        height: 44

                        StyledText {
                            objectName: "healthAccessType"
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 32
                            elide: Text.ElideRight
                            textStyle: Typography.Body
                            text: row.name
                        }

                        Rectangle {
                            visible: row.index > 0
                            x: 16
                            width: parent.width - 16
                            height: 0.5
                            color: Colors.separator
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.3 * sheet.shown
        // Touches stay with the sheet.
        MouseArea {
            anchors.fill: parent
        }
    }

    Rectangle {
        id: panel
        objectName: "healthAccessPanel"
        width: sheet.width
        height: sheet.height - 54
        y: sheet.height - height * sheet.shown
        radius: 12
        color: Colors.systemGroupedBackground

        Accessible.role: Accessible.Dialog
        Accessible.name: HealthAccess.title

        // Return and Enter allow, as they press an alert's suggested button; Escape answers nothing.
        focus: true
        Keys.onReturnPressed: if (HealthAccess.isShown)
            HealthAccess.answer(true)
        Keys.onEnterPressed: if (HealthAccess.isShown)
            HealthAccess.answer(true)

        MouseArea {
            anchors.fill: parent
        }

        Item {
            id: bar
            width: parent.width
            height: 56

            AlertButton {
                objectName: "healthAccessDeny"
                x: 4
                width: 120
                text: HealthAccess.denyText
                onClicked: HealthAccess.answer(false)
            }

            StyledText {
                objectName: "healthAccessTitle"
                anchors.centerIn: parent
                textStyle: Typography.Headline
                text: HealthAccess.title
            }

            AlertButton {
                objectName: "healthAccessAllow"
                x: parent.width - width - 4
                width: 120
                emphasized: true
                text: HealthAccess.allowText
                onClicked: HealthAccess.answer(true)
            }
        }

        Flickable {
            anchors.top: bar.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            contentHeight: content.height + 32
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: content
                width: parent.width
                topPadding: 12
                spacing: 24

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 72
                    height: 72
                    radius: 18
                    color: "white"
                    border.width: 0.5
                    border.color: Colors.separator

                    Symbol {
                        anchors.centerIn: parent
                        name: "heart.fill"
                        size: 42
                        color: Colors.systemPink
                    }
                }

                StyledText {
                    objectName: "healthAccessMessage"
                    x: 32
                    width: content.width - 64
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textStyle: Typography.Body
                    text: HealthAccess.message
                }

                TypeSection {
                    objectName: "healthAccessShare"
                    header: HealthAccess.shareHeader
                    types: HealthAccess.shareTypes
                }

                TypeSection {
                    objectName: "healthAccessRead"
                    header: HealthAccess.readHeader
                    types: HealthAccess.readTypes
                }
            }
        }
    }
}
