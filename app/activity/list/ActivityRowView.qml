// The card of one workout in a list: the kind's symbol on a tinted disc, the kind's name with the start time,
// and the main value with the date label. The whole card is one button that opens the workout. The card stays
// light (no blur or drawn shadow on the glass systems): a list shows thousands of them.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Item {
    id: root

    /// The settings whose changes redraw it; none in a view that needs no redraw.
    property QtObject settings: null

    /// The workout shown: a `workout` value of a WorkoutListModel row.
    property var workout

    readonly property ActivityRowPresenter presenter: rowPresenter
    readonly property bool dark: Appearance.isDark

    implicitWidth: 361
    implicitHeight: rowPresenter.cardHeight(Typography.scale)

    Accessible.role: Accessible.Button
    Accessible.name: rowPresenter.accessibilityLabel
    Accessible.onPressAction: rowPresenter.open()

    ActivityRowPresenter {
        id: rowPresenter
        dark: Appearance.isDark
        navigation: ActivityNavigation
        settings: root.settings
        workout: root.workout
    }

    // Before the glass systems the card surface is opaque with a soft shadow below; a hidden shadow paints
    // nothing.
    SoftShadow {
        anchors.fill: parent
        visible: !Platform.hasGlass
        cornerRadius: 20
        color: Qt.rgba(0, 0, 0, 0.1)
        radius: 10
        offsetY: 5
    }

    Rectangle {
        objectName: "rowSurface"
        anchors.fill: parent
        radius: 20
        antialiasing: true
        color: Platform.hasGlass ? (root.dark ? Qt.rgba(0.16, 0.16, 0.17, 0.78) : Qt.rgba(1, 1, 1, 0.78))
                                 : (root.dark ? Qt.rgba(0.15, 0.15, 0.15, 1) : "white")
        border.width: Platform.hasGlass ? 1 : 0.5
        border.color: Platform.hasGlass ? Qt.rgba(1, 1, 1, root.dark ? 0.14 : 0.7)
                                        : Colors.withOpacity(Colors.secondary, 0.5)
    }

    Item {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        opacity: tap.pressed ? 0.6 : 1

        Item {
            id: icon
            objectName: "rowIcon"
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44

            Rectangle {
                anchors.fill: parent
                radius: 22
                opacity: 0.3
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.lighter(rowPresenter.kindColor, 1.2) }
                    GradientStop { position: 1; color: rowPresenter.kindColor }
                }
            }
            Symbol {
                objectName: "rowSymbol"
                anchors.centerIn: parent
                name: rowPresenter.symbolName
                size: 22 * Typography.scale
                color: rowPresenter.kindColor
            }
        }

        Item {
            id: lines
            anchors.left: icon.right
            anchors.leftMargin: 16
            anchors.right: chevron.left
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            height: firstLine.height + 8 + valueText.height

            Item {
                id: firstLine
                width: parent.width
                height: Math.max(kindText.height, timeText.height)

                StyledText {
                    id: placeText
                    objectName: "rowPlace"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: text.length > 0
                    text: rowPresenter.placeLabel
                    textStyle: Typography.Subheadline
                    color: Colors.secondaryLabel
                }
                StyledText {
                    id: kindText
                    objectName: "rowKind"
                    // "Indoor" and the name stand 2 points apart.
                    x: placeText.visible ? placeText.implicitWidth + 2 : 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, Math.min(implicitWidth, parent.width - x - timeText.implicitWidth - 8))
                    text: rowPresenter.kindName
                    textStyle: Typography.Subheadline
                    color: Colors.secondaryLabel
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                StyledText {
                    id: timeText
                    objectName: "rowTime"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: rowPresenter.startTime
                    textStyle: Typography.Caption
                    color: Colors.secondaryLabel
                }
            }

            StyledText {
                id: valueText
                objectName: "rowValue"
                y: firstLine.height + 8
                text: rowPresenter.valueText
                textStyle: Typography.Title3
                weight: Font.DemiBold
                color: Colors.label
            }
            StyledText {
                id: unitText
                objectName: "rowUnit"
                anchors.left: valueText.right
                anchors.leftMargin: 2
                anchors.baseline: valueText.baseline
                text: rowPresenter.unitText
                textStyle: Typography.Subheadline
                color: Colors.secondaryLabel
            }
            StyledText {
                objectName: "rowDate"
                anchors.right: parent.right
                anchors.baseline: valueText.baseline
                width: Math.min(implicitWidth, parent.width - valueText.width - unitText.implicitWidth - 10)
                horizontalAlignment: Text.AlignRight
                text: rowPresenter.dateLabel
                textStyle: Typography.Caption
                color: Colors.secondaryLabel
                // The longest weekday and month names ("Wednesday, September 23, 2026", "Donnerstag, 30. September
                // 2027") fit by getting a little smaller, down to three quarters of the caption; the card keeps
                // its height, as a list of thousands of them needs.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.floor(font.pixelSize * 0.75)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        Symbol {
            id: chevron
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.right"
            size: 12 * Typography.scale
            color: Colors.tertiaryLabel
        }
    }

    MouseArea {
        id: tap
        objectName: "rowButton"
        anchors.fill: parent
        onClicked: rowPresenter.open()
    }
}
