// The feedback board: the open requests in the chosen order, then the done and rejected ones in a section that
// opens and closes, each with its vote. It loads when it opens; "Refresh" and a sent request reload it quietly.
// The new-request form opens from "+".
import QtQuick
import QtQuick.Controls
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Profile

FocusScope {
    id: root

    required property FeatureRequestBoard board
    required property ProfileManager profileManager
    signal dismiss()
    /// "leave a review": the store's review page.
    signal reviewRequested()

    property bool showArchivedSection: false
    property bool showingNewRequestSheet: false
    readonly property var openRows: root.board.openRows
    readonly property var archivedRows: root.board.archivedRows
    readonly property var upvoted: root.board.upvotedRequests
    readonly property var upvoting: root.board.upvotingRequests

    objectName: "allFeatureRequestsView"
    Component.onCompleted: root.board.load(true)

    component BarButton: Item {
        id: barButton
        property string symbol
        property string label
        signal clicked()
        width: 44
        height: 44
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: barButton.clicked()
        Keys.onReturnPressed: barButton.clicked()
        Keys.onEnterPressed: barButton.clicked()
        Keys.onSpacePressed: barButton.clicked()
        FocusRing {
            cornerRadius: barButton.width / 2
        }
        GlassSurface {
            anchors.fill: parent
            interactive: true
            pressed: tap.pressed
            cornerRadius: width / 2
        }
        Symbol {
            anchors.centerIn: parent
            name: barButton.symbol
            size: 17
            weight: Font.DemiBold
            color: Colors.label
        }
        MouseArea {
            id: tap
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: barButton.clicked()
        }
    }

    ProfileSheetFrame {
        id: frame
        anchors.fill: parent
        enabled: !root.showingNewRequestSheet
        bottomPadding: 80
        onDismiss: root.dismiss()
        trailing: [
            BarButton {
                id: sortButton
                objectName: "sortMenuButton"
                symbol: "arrow.up.and.down.text.horizontal"
                //: Accessibility label of the board's sort menu
                label: qsTr("Sort by")
                onClicked: sortMenu.open()
                SectionMenu {
                    id: sortMenu
                    objectName: "sortMenu"
                    x: sortButton.width - width
                    y: sortButton.height + 8
                    width: 200
                    sections: root.board.sortMenu
                    onChosen: value => root.board.sortOption = value
                }
            },
            BarButton {
                objectName: "refreshButton"
                symbol: "arrow.clockwise"
                //: Reloads the feature request board
                label: qsTr("Refresh")
                onClicked: root.board.load(false)
            },
            BarButton {
                objectName: "newRequestButton"
                symbol: "plus"
                //: Opens the new feature request form
                label: qsTr("New Feature Request")
                onClicked: root.showingNewRequestSheet = true
            }
        ]

        Column {
            width: parent.width
            spacing: 4
            bottomPadding: 8
            StyledText {
                width: parent.width
                //: Feedback board title
                text: qsTr("Shape Vexlo Together")
                textStyle: Typography.Title2
                weight: Font.Bold
                design: Typography.Rounded
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
            }
            StyledText {
                width: parent.width
                //: Feedback board subtitle
                text: qsTr("Your votes decide what we build next")
                textStyle: Typography.Subheadline
                design: Typography.Rounded
                color: Colors.secondaryLabel
                wrapMode: Text.WordWrap
            }
        }
        StyledText {
            objectName: "reviewPrompt"
            width: parent.width
            //: Review prompt on the feedback board; the link opens the store's review page
            text: qsTr("Enjoying Vexlo? We'd appreciate it if you could <a href=\"review\">leave a review</a>.")
            textFormat: Text.StyledText
            linkColor: Colors.blue
            textStyle: Typography.Subheadline
            design: Typography.Rounded
            color: Colors.secondaryLabel
            wrapMode: Text.WordWrap
            onLinkActivated: root.reviewRequested()
            // The link as one stop for Tab; Return, Enter or Space follow it.
            activeFocusOnTab: true
            Accessible.role: Accessible.Link
            //: Accessibility name of the review link on the feedback board
            Accessible.name: qsTr("Leave a review")
            Accessible.onPressAction: root.reviewRequested()
            Keys.onReturnPressed: root.reviewRequested()
            Keys.onEnterPressed: root.reviewRequested()
            Keys.onSpacePressed: root.reviewRequested()
            FocusRing {
                cornerRadius: 6
            }
            HoverHandler {
                cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
        }

        // The offline or signed-out note: votes and new requests need the account.
        Row {
            objectName: "boardAccountNote"
            visible: !root.profileManager.isSignedIn || root.profileManager.isOffline
            width: parent.width
            spacing: 6
            Symbol {
                name: root.profileManager.isOffline ? "wifi.slash" : "person.crop.circle"
                size: 14
                color: Colors.orange
            }
            StyledText {
                width: parent.width - 20
                text: root.profileManager.isOffline
                      //: On the feedback board while the account could not be reached
                      ? qsTr("You're offline. Votes and new requests need a connection.")
                      //: On the feedback board while nobody is signed in
                      : qsTr("Sign in on the settings screen to vote and send requests.")
                textStyle: Typography.Footnote
                design: Typography.Rounded
                color: Colors.orange
                wrapMode: Text.WordWrap
            }
        }

        // Nothing on the board yet.
        Column {
            objectName: "boardEmpty"
            visible: root.board.hasLoaded && !root.board.isLoading && root.board.errorMessage.length === 0
                     && root.openRows.length === 0 && root.archivedRows.length === 0
            width: parent.width
            topPadding: 40
            spacing: 8
            Symbol {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "lightbulb"
                size: 36
                color: Colors.secondaryLabel
            }
            StyledText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                //: The feedback board while it has no requests
                text: qsTr("No requests yet. Be the first to suggest one with +.")
                textStyle: Typography.Subheadline
                design: Typography.Rounded
                color: Colors.secondaryLabel
                wrapMode: Text.WordWrap
            }
        }
        // The delegates and the form are made here, in this file's context.
        // qmllint disable unqualified
        Repeater {
            model: root.openRows
            delegate: FeatureRequestRowView {
                required property var modelData
                request: modelData
                isUpvoted: root.upvoted.indexOf(modelData.id) >= 0
                isUpvoting: root.upvoting.indexOf(modelData.id) >= 0
                onUpvote: root.board.toggleVote(modelData.id)
            }
        }

        // The finished requests, only when there are some.
        Item {
            objectName: "archivedHeader"
            visible: root.archivedRows.length > 0
            width: parent.width
            height: 44
            activeFocusOnTab: visible
            Accessible.role: Accessible.Button
            Accessible.name: completeText.text
            Accessible.onPressAction: root.showArchivedSection = !root.showArchivedSection
            Keys.onReturnPressed: root.showArchivedSection = !root.showArchivedSection
            Keys.onEnterPressed: root.showArchivedSection = !root.showArchivedSection
            Keys.onSpacePressed: root.showArchivedSection = !root.showArchivedSection
            FocusRing {
                cornerRadius: 10
            }
            StyledText {
                id: completeText
                anchors.verticalCenter: parent.verticalCenter
                //: Header of the done and rejected requests
                text: qsTr("Complete")
                textStyle: Typography.Headline
                weight: Font.DemiBold
                design: Typography.Rounded
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                StyledText {
                    objectName: "archivedCount"
                    anchors.verticalCenter: parent.verticalCenter
                    text: String(root.archivedRows.length)
                    color: Colors.secondaryLabel
                }
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.right"
                    size: 14
                    weight: Font.DemiBold
                    color: Colors.blue
                    rotation: root.showArchivedSection ? 90 : 0
                    Behavior on rotation {
                        NumberAnimation {
                            duration: 200
                        }
                    }
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.showArchivedSection = !root.showArchivedSection
            }
        }
        Column {
            objectName: "archivedSection"
            visible: root.showArchivedSection && root.archivedRows.length > 0
            width: parent.width
            spacing: 16
            Repeater {
                model: root.showArchivedSection ? root.archivedRows : []
                delegate: FeatureRequestRowView {
                    required property var modelData
                    request: modelData
                    isUpvoted: root.upvoted.indexOf(modelData.id) >= 0
                    isUpvoting: root.upvoting.indexOf(modelData.id) >= 0
                    onUpvote: root.board.toggleVote(modelData.id)
                }
            }
        }
    }

    // The loading and error panels over the list.
    Column {
        objectName: "boardLoading"
        anchors.centerIn: parent
        visible: root.board.isLoading
        spacing: 12
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: parent.visible
        }
        StyledText {
            //: While the feature requests load
            text: qsTr("Loading requests...")
            color: Colors.secondaryLabel
            design: Typography.Rounded
        }
    }
    Rectangle {
        objectName: "boardError"
        anchors.fill: parent
        visible: !root.board.isLoading && root.board.errorMessage.length > 0
        color: Colors.screenBackgroundColor
        Column {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            spacing: 16
            Symbol {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "exclamationmark.triangle"
                size: 48
                color: Colors.orange
            }
            StyledText {
                anchors.horizontalCenter: parent.horizontalCenter
                //: Title of the board's load failure
                text: qsTr("Error")
                textStyle: Typography.Title2
                weight: Font.Bold
                design: Typography.Rounded
            }
            StyledText {
                objectName: "boardErrorMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.board.errorMessage
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Colors.secondaryLabel
            }
            PrimaryButton {
                objectName: "tryAgainButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, 280)
                //: Retries loading the feature requests
                text: qsTr("Try Again")
                onClicked: root.board.load(true)
            }
        }
        SheetCloseChrome {
            anchors.fill: parent
            onDismiss: root.dismiss()
        }
    }

    // qmllint enable unqualified
    Loader {
        objectName: "newRequestHost"
        anchors.fill: parent
        active: root.showingNewRequestSheet
        // qmllint disable unqualified
        sourceComponent: NewFeatureRequestView {
            board: root.board
            profileManager: root.profileManager
            onRequestSubmitted: root.board.load(false)
            onDismiss: root.showingNewRequestSheet = false
        }
        // qmllint enable unqualified
        onLoaded: (item as Item).forceActiveFocus()
        onActiveChanged: if (!active)
            frame.forceActiveFocus()
    }
}
