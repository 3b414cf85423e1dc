// The home tab's dashboard column beside the history on wide windows: the inline header, the control row
// (calendar mode, rest day, count mode, share), the message line, the six tiles, the insight section and, last,
// the chart the home view hands in; it scrolls when taller than the window.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Item {
    id: root

    required property HomeModel screen
    /// The chart section, 160 points high, shown last, at the column's foot.
    property Component chart: null
    /// Room kept free below the chart for the tab bar that floats over the column's foot.
    property real bottomInset: 0
    /// The inline header (welcome message and weather) shown first.
    property Component header: null

    readonly property HomeQuickSettings quickSettings: quick
    readonly property real tileWidth: Math.max(10, (content.width - 12) / 2)

    HomeDashboardPresenter {
        id: values
        objectName: "dashboardValues"
        dataStore: root.screen.dataStore
        settings: root.screen.settings
        selectedDate: root.screen.selectedDate
        chartDateSelection: root.screen.chartDateSelection
    }

    HomeQuickSettings {
        id: quick
        objectName: "quickSettings"
        services: root.screen.services
        dataStore: root.screen.dataStore
        settings: root.screen.settings
        selectedDate: root.screen.selectedDate
    }

    // The column above the chart scrolls when the window is too short for it; the chart stays at the foot, above
    // the tab bar, so the bar never covers it.
    Flickable {
        id: scroller
        objectName: "dashboardScroller"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: chartSlot.top
        anchors.bottomMargin: 20
        contentWidth: width
        contentHeight: outer.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // The tab bar folds while the column scrolls down.
        onContentYChanged: root.screen.scrolled(contentY)

        Column {
            id: outer
            width: scroller.width
            topPadding: 16
            spacing: 20

            Column {
                id: content
                objectName: "dashboardContent"
                x: 16
                width: outer.width - 32
                spacing: 20

                Column {
                    width: parent.width
                    spacing: 4

                    Loader {
                        objectName: "dashboardHeader"
                        width: parent.width
                        active: root.header !== null
                        visible: active
                        sourceComponent: root.header
                    }

                    Item {
                        id: controlRow
                        objectName: "dashboardControlRow"
                        width: parent.width
                        height: 44

                        PlainButton {
                            id: modeButton
                            objectName: "calendarModeButton"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(modeTitle.implicitWidth, controlRow.width - trailing.width - 8)
                            height: 44
                            focusCornerRadius: 10
                            Accessible.name: values.periodAccessibleName
                            onTriggered: toggle()

                            function toggle() {
                                Haptics.selection()
                                modePopover.opened ? modePopover.close() : modePopover.open()
                            }

                            StyledText {
                                id: modeTitle
                                objectName: "calendarModeTitle"
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width
                                text: values.periodTitle
                                textStyle: Typography.Title
                                weight: Font.DemiBold
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                Behavior on text {
                                    SequentialAnimation {
                                        NumberAnimation { target: modeTitle; property: "opacity"; to: 0; duration: 90 }
                                        PropertyAction {}
                                        NumberAnimation { target: modeTitle; property: "opacity"; to: 1; duration: 160 }
                                    }
                                }
                            }
                            ModePopover {
                                id: modePopover
                                objectName: "calendarModePopover"
                                anchorItem: modeButton

                                CalendarModePickerList {
                                    objectName: "calendarModePicker"
                                    selection: quick.calendarViewMode
                                    onChosen: mode => {
                                        quick.calendarViewMode = mode
                                        modePopover.close()
                                    }
                                }
                            }
                        }

                        Row {
                            id: trailing
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8

                            HomeRestDayButton {
                                objectName: "dashboardRestDayButton"
                                anchors.verticalCenter: parent.verticalCenter
                                quickSettings: quick
                            }
                            HomeCountModeButton {
                                objectName: "dashboardCountModeButton"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: quick.showsCountModeButton
                                quickSettings: quick
                            }
                            HomeShareButton {
                                objectName: "dashboardShareButton"
                                anchors.verticalCenter: parent.verticalCenter
                                screen: root.screen
                                share: values.share
                            }
                        }
                    }

                    StyledText {
                        id: message
                        objectName: "dashboardMessage"
                        width: parent.width
                        visible: text.length > 0
                        text: values.message
                        textStyle: Typography.Title2
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        Behavior on text {
                            SequentialAnimation {
                                NumberAnimation { target: message; property: "opacity"; to: 0; duration: 90 }
                                PropertyAction {}
                                NumberAnimation { target: message; property: "opacity"; to: 1; duration: 160 }
                            }
                        }
                    }
                }

                Grid {
                    id: tiles
                    objectName: "dashboardTiles"
                    width: parent.width
                    columns: 2
                    columnSpacing: 12
                    rowSpacing: 12

                    // Tiles side by side take the height of the taller one.
                    readonly property real metricHeight: Math.max(stepsTile.implicitHeight, distanceTile.implicitHeight,
                                                                  caloriesTile.implicitHeight, flightsTile.implicitHeight)
                    readonly property real cardHeight: Math.max(streakTile.implicitHeight, leaderboardTile.implicitHeight)

                    HomeMetricTile {
                        id: stepsTile
                        objectName: "stepsTile"
                        width: root.tileWidth
                        height: tiles.metricHeight
                        icon: "shoeprints.fill"
                        title: HomeTilePresenter.stepsTitle
                        value: values.stepsText
                        unit: values.stepsUnit
                        accentColor: Colors.orange
                    }
                    HomeMetricTile {
                        id: distanceTile
                        objectName: "distanceTile"
                        width: root.tileWidth
                        height: tiles.metricHeight
                        icon: "figure.walk"
                        title: HomeTilePresenter.distanceTitle
                        value: values.distanceText
                        unit: values.distanceUnit
                        accentColor: Colors.blue
                    }
                    HomeMetricTile {
                        id: caloriesTile
                        objectName: "caloriesTile"
                        width: root.tileWidth
                        height: tiles.metricHeight
                        icon: "flame.fill"
                        title: HomeTilePresenter.caloriesTitle
                        value: values.caloriesText
                        unit: values.caloriesUnit
                        accentColor: Colors.red
                    }
                    HomeMetricTile {
                        id: flightsTile
                        objectName: "flightsTile"
                        width: root.tileWidth
                        height: tiles.metricHeight
                        icon: "figure.stairs"
                        title: HomeTilePresenter.flightsTitle
                        value: values.flightsText
                        isAvailable: values.flightsAvailable
                        accentColor: Colors.green
                    }
                    HomeStreakTile {
                        id: streakTile
                        objectName: "streakTile"
                        width: root.tileWidth
                        height: tiles.cardHeight
                        screen: root.screen
                        streakCount: quick.streakCount
                    }
                    HomeLeaderboardTile {
                        id: leaderboardTile
                        objectName: "leaderboardTile"
                        width: root.tileWidth
                        height: tiles.cardHeight
                        screen: root.screen
                    }
                }

                HomeInsightSection {
                    objectName: "dashboardInsight"
                    width: parent.width
                    height: implicitHeight
                    mode: root.screen.homeInsightMode
                    services: root.screen.services
                    comparison: values.comparison
                    yearlyProgress: root.screen.yearlyProgress
                    colorThemePreset: root.screen.colorThemePreset
                    settings: root.screen.settings
                    onModePicked: mode => root.screen.homeInsightMode = mode
                }
            }
        }
    }

    Loader {
        id: chartSlot
        objectName: "dashboardChart"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.bottomInset
        width: parent.width
        // The section's 160-point chart below its own 8-point top margin.
        height: 168
        sourceComponent: root.chart
    }
}
