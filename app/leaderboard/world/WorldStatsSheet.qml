// The whole community at a glance: members, steps and distance of everybody, the user's all-time position, the
// average per active user and the ranking of countries by steps or distance. Every text comes from the
// controller; the sheet lays out.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Leaderboard

Rectangle {
    id: root

    /// The leaderboard manager whose totals the sheet shows.
    required property TrodboardManager manager
    readonly property WorldStatsSheetController controller: WorldStatsSheetController {
        manager: root.manager
    }

    signal closeRequested()

    color: Colors.appBackground
    Component.onCompleted: controller.load()

    component TotalTile: Rectangle {
        id: tile
        required property string name
        required property string value
        required property string label
        objectName: name
        height: tileColumn.implicitHeight + 32
        radius: 20
        color: Colors.cardBackground
        Accessible.role: Accessible.StaticText
        Accessible.name: tile.label + ", " + tile.value

        Column {
            id: tileColumn
            anchors.centerIn: parent
            width: parent.width - 16
            spacing: 6
            StyledText {
                objectName: tile.name + "Value"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textStyle: Typography.Title2
                weight: Font.Bold
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: 13
                text: tile.value
            }
            StyledText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textStyle: Typography.Caption
                color: Colors.secondaryLabel
                elide: Text.ElideRight
                text: tile.label
            }
        }
    }

    SheetCloseChrome {
        id: chrome
        anchors.fill: parent
        //: World stats sheet title
        title: qsTr("World stats")
        onDismiss: root.closeRequested()

        Flickable {
            id: scroller
            objectName: "worldStatsScroll"
            anchors.fill: parent
            // Inside the sheet: the rows below its edge are scrolled to, not drawn over what lies under it.
            clip: true
            contentHeight: column.implicitHeight + chrome.topPadding + 32
            boundsBehavior: Flickable.StopAtBounds

            BusyIndicator {
                objectName: "worldStatsProgress"
                visible: root.controller.showsProgress
                running: visible
                anchors.horizontalCenter: parent.horizontalCenter
                y: chrome.topPadding + 60
            }

            ColumnLayout {
                id: column
                visible: !root.controller.showsProgress
                x: 16
                y: chrome.topPadding
                width: scroller.width - 32
                spacing: 16

                Row {
                    id: totals
                    Layout.fillWidth: true
                    spacing: 12
                    readonly property real tileWidth: (column.width - 2 * spacing) / 3

                    //: World stats: total members label
                    TotalTile { width: totals.tileWidth; name: "totalMembers"; value: root.controller.totalMembers; label: qsTr("Total members") }
                    //: World stats: total steps label
                    TotalTile { width: totals.tileWidth; name: "totalSteps"; value: root.controller.totalSteps; label: qsTr("Total steps") }
                    //: World stats: total distance label
                    TotalTile { width: totals.tileWidth; name: "totalDistance"; value: root.controller.totalDistance; label: qsTr("Total distance") }
                }

                Rectangle {
                    objectName: "positionCard"
                    Layout.fillWidth: true
                    implicitHeight: positionColumn.implicitHeight + 32
                    radius: 20
                    color: Colors.cardBackground

                    ColumnLayout {
                        id: positionColumn
                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 8
                        StyledText {
                            textStyle: Typography.Subheadline
                            weight: Font.DemiBold
                            color: Colors.secondaryLabel
                            //: World stats: your position section title
                            text: qsTr("Your position")
                        }
                        RowLayout {
                            visible: root.controller.ranked
                            Layout.fillWidth: true
                            spacing: 12
                            StyledText {
                                objectName: "rankText"
                                fixedSize: 32
                                weight: Font.Bold
                                design: Typography.Rounded
                                text: root.controller.rankText
                            }
                            Item { Layout.fillWidth: true }
                            StyledText {
                                objectName: "percentileText"
                                textStyle: Typography.Headline
                                color: Colors.secondaryLabel
                                text: root.controller.percentileText
                            }
                        }
                        StyledText {
                            objectName: "notRanked"
                            visible: !root.controller.ranked
                            textStyle: Typography.Headline
                            //: World stats: user has no all-time rank
                            text: qsTr("Not ranked yet")
                        }
                        StyledText {
                            visible: !root.controller.ranked
                            Layout.fillWidth: true
                            wrapMode: Text.WordWrap
                            textStyle: Typography.Caption
                            color: Colors.secondaryLabel
                            //: World stats: not ranked caption
                            text: qsTr("Log some steps to appear on the leaderboard.")
                        }
                    }
                }

                Rectangle {
                    objectName: "averageCard"
                    Layout.fillWidth: true
                    implicitHeight: averageColumn.implicitHeight + 32
                    radius: 20
                    color: Colors.cardBackground

                    ColumnLayout {
                        id: averageColumn
                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 4
                        Item {
                            Layout.fillWidth: true
                            implicitHeight: Math.max(averageLabel.implicitHeight, averageValue.implicitHeight)
                            StyledText {
                                id: averageLabel
                                anchors.left: parent.left
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - averageValue.width - 8
                                elide: Text.ElideRight
                                textStyle: Typography.Subheadline
                                weight: Font.DemiBold
                                //: World stats: average steps row label
                                text: qsTr("Average steps per active user")
                            }
                            StyledText {
                                id: averageValue
                                objectName: "averageSteps"
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                textStyle: Typography.Headline
                                text: root.controller.averageSteps
                            }
                        }
                        StyledText {
                            Layout.fillWidth: true
                            wrapMode: Text.WordWrap
                            textStyle: Typography.Caption
                            color: Colors.secondaryLabel
                            //: World stats: average steps caption
                            text: qsTr("Across users who have logged at least 1 step.")
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.leftMargin: 4
                        Layout.rightMargin: 4
                        StyledText {
                            Layout.fillWidth: true
                            textStyle: Typography.Subheadline
                            weight: Font.DemiBold
                            color: Colors.secondaryLabel
                            //: World stats: top countries section title
                            text: qsTr("Top countries")
                        }
                        PlainButton {
                            objectName: "metricMenuButton"
                            implicitWidth: metricRow.implicitWidth + 8
                            implicitHeight: Math.max(metricRow.implicitHeight, 32)
                            focusCornerRadius: 8
                            focusOutset: 0
                            Accessible.role: Accessible.ButtonMenu
                            //: World stats: top countries metric picker accessibility label
                            Accessible.name: qsTr("Metric") + ", " + root.controller.metricName
                            onTriggered: metricMenu.open()

                            Row {
                                id: metricRow
                                anchors.centerIn: parent
                                spacing: 4
                                StyledText {
                                    objectName: "metricName"
                                    textStyle: Typography.Subheadline
                                    weight: Font.Medium
                                    text: root.controller.metricName
                                }
                                Symbol {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "chevron.down"
                                    size: 11
                                    color: Colors.secondaryLabel
                                }
                            }

                            Menu {
                                id: metricMenu
                                objectName: "metricMenu"
                                y: parent.height
                                MenuItem {
                                    objectName: "metricSteps"
                                    //: World stats: top countries metric option, step count
                                    text: qsTr("Steps")
                                    checkable: true
                                    checked: !root.controller.metricIsDistance
                                    onTriggered: if (root.controller.chooseMetric(false)) Haptics.impact(Haptics.Light)
                                }
                                MenuItem {
                                    objectName: "metricDistance"
                                    //: World stats: top countries metric option, distance
                                    text: qsTr("Distance")
                                    checkable: true
                                    checked: root.controller.metricIsDistance
                                    onTriggered: if (root.controller.chooseMetric(true)) Haptics.impact(Haptics.Light)
                                }
                            }
                        }
                    }

                    Rectangle {
                        objectName: "countryList"
                        Layout.fillWidth: true
                        implicitHeight: root.controller.countriesEmpty ? emptyText.implicitHeight + 32
                                                                       : countryColumn.implicitHeight
                        radius: 20
                        color: Colors.cardBackground
                        clip: true

                        StyledText {
                            id: emptyText
                            objectName: "noCountries"
                            visible: root.controller.countriesEmpty
                            anchors.centerIn: parent
                            textStyle: Typography.Subheadline
                            color: Colors.secondaryLabel
                            //: World stats: no top countries
                            text: qsTr("No data yet.")
                        }

                        Column {
                            id: countryColumn
                            width: parent.width
                            Repeater {
                                model: root.controller.countries
                                delegate: Item {
                                    id: countryRow
                                    required property string position
                                    required property string flag
                                    required property string name
                                    required property string value
                                    required property bool isLast
                                    objectName: "countryRow"
                                    width: countryColumn.width
                                    height: 44
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: position + ". " + name + ", " + value

                                    RowLayout {
                                        anchors.fill: parent
                                        anchors.leftMargin: 12
                                        anchors.rightMargin: 12
                                        spacing: 12
                                        StyledText {
                                            Layout.preferredWidth: 24
                                            horizontalAlignment: Text.AlignHCenter
                                            fixedSize: 16
                                            weight: Font.DemiBold
                                            color: Colors.secondaryLabel
                                            text: countryRow.position
                                        }
                                        StyledText {
                                            textStyle: Typography.Title3
                                            text: countryRow.flag
                                        }
                                        StyledText {
                                            Layout.fillWidth: true
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                            textStyle: Typography.Subheadline
                                            text: countryRow.name
                                        }
                                        StyledText {
                                            objectName: "countryValue"
                                            textStyle: Typography.Subheadline
                                            weight: Font.DemiBold
                                            text: countryRow.value
                                        }
                                    }
                                    Rectangle {
                                        visible: !countryRow.isLast
                                        anchors.bottom: parent.bottom
                                        x: 48
                                        width: parent.width - 48
                                        height: 1
                                        color: Colors.separator
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
