// The What's New sheet's content: the newest release's notes on one card, "Done" to close and "View All Changes"
// for the full changelog, which opens over it and returns to it when closed. Escape is the sheet's to handle.
import QtQuick
import QtQuick.Controls
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Preferences

Item {
    id: view

    /// True while the full changelog is on show.
    property bool showFullChangelog: false
    readonly property ChangelogModel changelog: ChangelogModel {}

    signal dismiss()

    objectName: "whatsNewSheetView"

    // The inline navigation bar.
    Item {
        id: bar
        width: parent.width
        height: 56
        StyledText {
            objectName: "whatsNewTitle"
            anchors.centerIn: parent
            //: Changelog page title
            text: qsTr("What's New")
            textStyle: Typography.Headline
            weight: Font.DemiBold
            design: Typography.Rounded
        }
        Button {
            id: doneButton
            objectName: "whatsNewDone"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            contentItem: StyledText {
                //: Dismiss button
                text: qsTr("Done")
                textStyle: Typography.Body
                weight: Font.Medium
                design: Typography.Rounded
                color: Colors.accentOrange
                // The style's padding is wider than the word: centred, the ring sits evenly round it.
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            Accessible.name: qsTr("Done")
            onClicked: view.dismiss()
            Keys.onReturnPressed: view.dismiss()
            Keys.onEnterPressed: view.dismiss()
            FocusRing {
                target: doneButton
                shown: doneButton.visualFocus
                cornerRadius: 8
            }
        }
    }

    Flickable {
        id: scroll
        objectName: "whatsNewScroll"
        anchors.fill: parent
        anchors.topMargin: bar.height
        contentHeight: card.height + 8 + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ReleaseCard {
            id: card
            x: 16
            y: 8
            width: scroll.width - 32
            height: implicitHeight
            spacing: 16
            version: view.changelog.latestVersion
            notes: view.changelog.latestNotes
            Button {
                id: viewAll
                objectName: "viewAllChanges"
                flat: true
                padding: 0
                topPadding: 4
                contentItem: StyledText {
                    //: Button to open full changelog
                    text: qsTr("View All Changes")
                    textStyle: Typography.Subheadline
                    weight: Font.Medium
                    design: Typography.Rounded
                    color: Colors.accentOrange
                }
                Accessible.name: qsTr("View All Changes")
                onClicked: view.showFullChangelog = true
                Keys.onReturnPressed: view.showFullChangelog = true
                Keys.onEnterPressed: view.showFullChangelog = true
                background: Item {
                    FocusRing {
                        target: viewAll
                        shown: viewAll.visualFocus
                        cornerRadius: 6
                    }
                }
            }
        }
    }

    // Made the first time it is asked for and kept for its closing animation.
    Loader {
        id: changelogHolder
        active: false
        source: "ChangelogSheetHost.qml"
        onLoaded: item.shown = Qt.binding(() => view.showFullChangelog)
        Connections {
            target: changelogHolder.item
            ignoreUnknownSignals: true
            function onClosed() {
                view.showFullChangelog = false
            }
        }
    }
    onShowFullChangelogChanged: if (showFullChangelog)
        changelogHolder.active = true
}
