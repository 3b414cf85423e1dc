// The bar over the board's bottom edge: the winners calendar, the day row (previous, the date, next) and the
// rank mode, each on a glass capsule.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Leaderboard

// Its lazily made menu reads the bar's properties.
// qmllint disable unqualified
Row {
    id: bar

    required property TrodboardScreenModel model
    property bool calendarOpen: false

    signal toggleCalendar()
    signal openDatePicker()

    spacing: 8

    component Capsule: Item {
        id: capsule
        default property alias content: inner.data
        property real horizontalPadding: 10
        implicitWidth: inner.childrenRect.width + 2 * horizontalPadding
        implicitHeight: inner.childrenRect.height + 20
        GlassCapsuleBackground { anchors.fill: parent }
        Item {
            id: inner
            x: capsule.horizontalPadding
            y: 10
            width: childrenRect.width
            height: childrenRect.height
        }
    }

    Capsule {
        PlainButton {
            objectName: "calendarButton"
            width: 30
            height: 30
            //: Accessibility label of the winners calendar button
            Accessible.name: qsTr("Winners calendar")
            Accessible.checked: bar.calendarOpen
            CandyButtonLabel {
                anchors.fill: parent
                tint: CandyTints.yellow
                size: 30
                symbolName: bar.calendarOpen ? "xmark" : "calendar"
            }
            onTriggered: bar.toggleCalendar()
        }
    }
    Capsule {
        Row {
            spacing: 16
            PlainButton {
                objectName: "previousDayButton"
                width: 28
                height: 28
                anchors.verticalCenter: parent.verticalCenter
                //: Previous day
                Accessible.name: qsTr("Previous day")
                CandyButtonLabel { anchors.fill: parent; tint: CandyTints.red; size: 28; symbolName: "chevron.backward" }
                onTriggered: if (bar.model.previousDay())
                    Haptics.impact(Haptics.Light)
            }
            PlainButton {
                objectName: "dateButton"
                width: Math.max(60, dateLabel.implicitWidth)
                height: 28
                anchors.verticalCenter: parent.verticalCenter
                focusCornerRadius: 8
                Accessible.name: bar.model.dateButtonLabel
                StyledText {
                    id: dateLabel
                    objectName: "shortDate"
                    anchors.fill: parent
                    text: bar.model.shortDate
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    textStyle: Typography.Subheadline
                    weight: Font.Medium
                }
                onTriggered: bar.openDatePicker()
            }
            PlainButton {
                objectName: "nextDayButton"
                width: 28
                height: 28
                anchors.verticalCenter: parent.verticalCenter
                enabled: !bar.model.isToday
                opacity: enabled ? 1 : 0.3
                //: Next day
                Accessible.name: qsTr("Next day")
                CandyButtonLabel { anchors.fill: parent; tint: CandyTints.green; size: 28; symbolName: "chevron.forward" }
                onTriggered: if (bar.model.nextDay())
                    Haptics.impact(Haptics.Light)
            }
        }
    }
    Capsule {
        PlainButton {
            objectName: "rankModeButton"
            width: 30
            height: 30
            enabled: !bar.model.isLoading
            Accessible.role: Accessible.ButtonMenu
            //: Accessibility label of the rank mode menu
            Accessible.name: qsTr("Rank mode")
            CandyButtonLabel {
                anchors.fill: parent
                tint: CandyTints.blue
                size: 30
                symbolName: bar.model.rankIsDistance ? "ruler.fill" : "shoeprints.fill"
            }
            onTriggered: {
                rankMenuLoader.active = true
                const menu = rankMenuLoader.item as LeaderboardMenu
                menu.open()
            }
            // Made when opened.
            Loader {
                id: rankMenuLoader
                anchors.fill: parent
                active: false
                sourceComponent: LeaderboardMenu {
                    name: "rankMenu"
                    y: -height - 8
                    x: parent ? parent.width - width : 0
                    entries: [
                        //: Rank mode option
                        { text: qsTr("Rank by steps"), symbol: "shoeprints.fill", checked: !bar.model.rankIsDistance,
                          section: 0, value: false },
                        //: Rank mode option
                        { text: qsTr("Rank by distance"), symbol: "ruler.fill", checked: bar.model.rankIsDistance,
                          section: 0, value: true }
                    ]
                    onChosen: value => {
                        if (bar.model.chooseRankMode(value))
                            Haptics.impact(Haptics.Light)
                    }
                }
            }
        }
    }
}
