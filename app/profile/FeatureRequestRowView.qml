// One request of the board as a card: its text (selectable), the vote button with the count the server gave,
// when it was written, its status badge and the developers' answer when there is one. Done and rejected requests
// cannot be voted on.
import QtQuick
import QtQuick.Controls
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: row

    /// A row of the board's `openRows` or `archivedRows`.
    required property var request
    property bool isUpvoted: false
    property bool isUpvoting: false
    signal upvote()

    readonly property bool isVotable: row.request.votable
    readonly property color statusColor: Colors[row.request.statusColor]
    readonly property bool dark: Appearance.isDark

    objectName: "featureRequestRow"
    width: parent ? parent.width : 0
    implicitHeight: column.height + 32
    height: implicitHeight

    RoundedGlassCard {
        anchors.fill: parent
        cornerRadius: 20
        Item {}
    }

    Column {
        id: column
        x: 16
        y: 16
        width: row.width - 32
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(content.height, voteButton.height)
            TextEdit {
                id: content
                objectName: "requestContent"
                width: parent.width - voteButton.width - 12
                text: row.request.content
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: Colors.label
                selectionColor: Colors.withOpacity(Colors.blue, 0.3)
                selectedTextColor: Colors.label
                font.family: Typography.font(Typography.Body, -1, Typography.Rounded).family
                font.pixelSize: 17
            }
            Item {
                id: voteButton
                objectName: "upvoteButton"
                anchors.right: parent.right
                width: 56
                height: voteColumn.height + 16
                enabled: !row.isUpvoting && row.isVotable
                readonly property color foreground: row.isUpvoted ? Colors.blue
                                                   : row.isVotable ? Colors.label : Colors.secondaryLabel
                activeFocusOnTab: enabled
                Accessible.role: Accessible.Button
                Accessible.name: row.request.upvoteLabel
                Accessible.checked: row.isUpvoted
                Accessible.onPressAction: row.upvote()
                Keys.onReturnPressed: row.upvote()
                Keys.onEnterPressed: row.upvote()
                Keys.onSpacePressed: row.upvote()
                FocusRing {
                    cornerRadius: 12
                }

                Rectangle {
                    objectName: "upvoteBackground"
                    anchors.fill: parent
                    radius: 12
                    color: row.isUpvoted ? Colors.withOpacity(Colors.blue, 0.1)
                         : row.dark ? Qt.rgba(row.isVotable ? 0.2 : 0.15, row.isVotable ? 0.2 : 0.15,
                                              row.isVotable ? 0.2 : 0.15, 1)
                                    : Qt.rgba(row.isVotable ? 0.95 : 0.97, row.isVotable ? 0.95 : 0.97,
                                              row.isVotable ? 0.95 : 0.97, 1)
                    border.width: row.isUpvoted ? 1.5 : 1
                    border.color: row.isUpvoted ? Colors.withOpacity(Colors.blue, 0.3)
                                                : Colors.withOpacity(Colors.secondaryLabel, 0.1)
                    Behavior on color {
                        ColorAnimation {
                            duration: 250
                        }
                    }
                }
                Column {
                    id: voteColumn
                    anchors.centerIn: parent
                    spacing: 4
                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 24
                        height: 24
                        BusyIndicator {
                            objectName: "upvoteProgress"
                            anchors.fill: parent
                            visible: row.isUpvoting
                            running: visible
                        }
                        Symbol {
                            objectName: "upvoteSymbol"
                            anchors.centerIn: parent
                            visible: !row.isUpvoting
                            name: row.isUpvoted ? "triangleshape.fill" : "triangleshape"
                            size: 18
                            weight: Font.DemiBold
                            color: voteButton.foreground
                        }
                    }
                    StyledText {
                        objectName: "upvoteCount"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: String(row.request.upvotes)
                        textStyle: Typography.Caption
                        weight: Font.Medium
                        monospacedDigits: true
                        color: voteButton.foreground
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: row.upvote()
                }
            }
        }

        Item {
            width: parent.width
            height: badge.height
            StyledText {
                objectName: "requestAge"
                anchors.verticalCenter: parent.verticalCenter
                text: row.request.createdText
                textStyle: Typography.Caption
                design: Typography.Rounded
                color: Colors.secondaryLabel
            }
            Rectangle {
                id: badge
                objectName: "statusBadge"
                anchors.right: parent.right
                width: badgeText.implicitWidth + 16
                height: badgeText.implicitHeight + 8
                radius: height / 2
                color: Colors.withOpacity(row.statusColor, 0.2)
                StyledText {
                    id: badgeText
                    objectName: "statusText"
                    anchors.centerIn: parent
                    text: row.request.statusText
                    textStyle: Typography.Caption
                    weight: Font.Medium
                    design: Typography.Rounded
                    color: row.statusColor
                }
            }
        }

        Column {
            objectName: "developerResponse"
            visible: row.request.hasResponse
            width: parent.width
            spacing: 2
            StyledText {
                //: Label above the developers' answer to a request
                text: qsTr("Developer response:")
                textStyle: Typography.Caption
                font.italic: true
                color: Colors.secondaryLabel
            }
            StyledText {
                width: parent.width
                text: row.request.response
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                textStyle: Typography.Caption
                font.italic: true
                color: Colors.secondaryLabel
            }
        }
    }
}
