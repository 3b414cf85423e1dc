// "Loved by thousands": eight reviews in a carousel that settles card by card, with a dot indicator whose
// window slides so the current dot stays centred.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Onboarding
import Vexlo.Presentation

Column {
    id: root

    readonly property ReviewsModel model: ReviewsModel {}
    /// The card the carousel has settled on.
    readonly property int currentIndex: Math.max(0, Math.min(carousel.count - 1,
        Math.round((carousel.contentX + carousel.leftMargin) / (carousel.cardWidth + carousel.spacing))))

    spacing: 16

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4
        TemplateImage {
            objectName: "laurelLeft"
            anchors.verticalCenter: parent.verticalCenter
            height: 28
            color: "white"
            source: "qrc:/qt/qml/Vexlo/Presentation/images/laurel-left.svg"
        }
        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            textStyle: Typography.Subheadline
            weight: Font.Medium
            design: Typography.Rounded
            font.letterSpacing: 5
            color: "white"
            //: Title of the reviews on the social proof screen
            text: qsTr("LOVED BY THOUSANDS")
        }
        TemplateImage {
            objectName: "laurelRight"
            anchors.verticalCenter: parent.verticalCenter
            height: 28
            color: "white"
            source: "qrc:/qt/qml/Vexlo/Presentation/images/laurel-right.svg"
        }
    }

    ListView {
        id: carousel
        objectName: "reviewsCarousel"
        width: root.width
        height: 230
        orientation: ListView.Horizontal
        readonly property real cardWidth: Math.max(0, width - 96)
        /// The card settled on last; a change of width keeps it in place.
        property int settledIndex: 0
        onMovementEnded: settledIndex = root.currentIndex
        onCardWidthChanged: positionViewAtIndex(settledIndex, ListView.Beginning)
        snapMode: ListView.SnapOneItem
        leftMargin: 48
        rightMargin: 48
        spacing: 8
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: root.model.reviews
        activeFocusOnTab: true
        // The keys stay with the strip (its ring, its arrows): no card is current to take them.
        currentIndex: -1

        // Around the whole strip, which stays put while the cards scroll under it.
        FocusRing {
            parent: carousel
            target: carousel
            anchors.margins: 4
            cornerRadius: 20
            border.color: Qt.rgba(1, 1, 1, 0.6) // the page is dark in either appearance
        }
        Keys.onLeftPressed: {
            settledIndex = Math.max(0, root.currentIndex - 1);
            positionViewAtIndex(settledIndex, ListView.Beginning);
        }
        Keys.onRightPressed: {
            settledIndex = Math.min(count - 1, root.currentIndex + 1);
            positionViewAtIndex(settledIndex, ListView.Beginning);
        }
        delegate: Column {
            id: card
            required property var modelData
            required property int index
            width: carousel.cardWidth
            spacing: 10
            padding: 16
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.title

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 2
                Repeater {
                    model: 5
                    Symbol { name: "star.fill"; size: 17; color: Colors.systemOrange }
                }
            }
            StyledText {
                objectName: "reviewTitle"
                width: card.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                textStyle: Typography.Subheadline
                weight: Font.Bold
                design: Typography.Rounded
                color: "white"
                text: card.modelData.title
            }
            StyledText {
                width: card.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textStyle: Typography.Caption
                design: Typography.Rounded
                color: "white"
                text: card.modelData.body
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                StyledText {
                    textStyle: Typography.Caption
                    weight: Font.DemiBold
                    design: Typography.Rounded
                    color: Colors.systemGray
                    text: card.modelData.author
                }
                StyledText { textStyle: Typography.Caption; color: Colors.systemGray; text: "•" }
                StyledText { textStyle: Typography.Caption; text: card.modelData.flag }
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 40
                radius: 20
                color: Qt.hsla(card.index / 8, 0.5, 0.55, 1)
                StyledText {
                    anchors.centerIn: parent
                    textStyle: Typography.Headline
                    design: Typography.Rounded
                    color: "white"
                    text: card.modelData.author.charAt(0).toUpperCase()
                }
            }
        }
    }

    Item {
        id: indicator
        objectName: "pageIndicator"
        readonly property var window: root.model.indicatorWindow(8, root.currentIndex, 5, 12, 5, 5)
        anchors.horizontalCenter: parent.horizontalCenter
        width: window.width
        height: 5
        clip: true

        Row {
            x: indicator.window.offset
            spacing: 5
            Behavior on x { SpringAnimation { spring: 4; damping: 0.5 } }
            Repeater {
                model: 8
                Rectangle {
                    required property int index
                    readonly property bool current: index === root.currentIndex
                    width: current ? 12 : 5
                    height: 5
                    radius: 2.5
                    color: Qt.rgba(1, 1, 1, current ? 1 : 0.4)
                    scale: root.model.indicatorScale(Math.abs(index - root.currentIndex))
                    Behavior on width { NumberAnimation { duration: 300 } }
                }
            }
        }
    }
}
