// The home tab: the selected period's step figures with their insight line and share button, and the step chart
// of the chart range below them, whose range picker opens from the hourly chart or the range chart's background.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Rectangle {
    id: root

    /// The tab's navigation title; the tab container sets it.
    property string title
    /// The model the view runs on; the app's uses the shared store and settings, tests hand in their own.
    property HomeScreenModel model: HomeScreenModel {}

    readonly property real chartHeight: model.chartHeight(width)
    readonly property string range: model.effectiveChartRange

    color: Colors.appBackground
    Component.onCompleted: model.appeared()

    StepCountDisplayValues {
        id: values
        dataStore: root.model.dataStore
        selectedDate: root.model.selectedDate
        chartDateSelection: root.model.chartDateSelection
    }

    StepsChartInteraction {
        id: rangeInteraction
        mode: StepsChartInteraction.PickDay
        pickedDate: root.model.chartPickedDate
        onSelectDate: day => root.model.pickDay(day)
        onBackgroundTap: root.model.openRangePicker()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.implicitHeight + 120
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            y: 60
            width: scroller.width
            spacing: 16

            Item {
                width: parent.width
                height: headingColumn.implicitHeight

                Column {
                    id: headingColumn
                    x: 20
                    width: parent.width - 40 - shareButton.width
                    spacing: 2

                    StyledText {
                        objectName: "homeHeading"
                        width: parent.width
                        text: values.heading
                        textStyle: Typography.LargeTitle
                        weight: Font.Bold
                        design: Typography.Rounded
                        elide: Text.ElideRight
                        Accessible.role: Accessible.Heading
                    }
                    StyledText {
                        objectName: "homeSubtitle"
                        width: parent.width
                        text: values.subtitle
                        textStyle: Typography.Title3
                        design: Typography.Rounded
                        color: Colors.secondaryLabel
                        elide: Text.ElideRight
                    }
                }

                GlassButton {
                    id: shareButton
                    objectName: "homeShareButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: headingColumn.verticalCenter
                    symbol: "square.and.arrow.up"
                    //: Accessibility label for share button on home screen
                    Accessible.name: qsTr("Share step summary")
                    onClicked: share.open()
                }
            }

            RoundedGlassCard {
                id: card
                objectName: "stepCard"
                x: 16
                width: parent.width - 32
                height: cardContent.implicitHeight + 40
                cornerRadius: 28

                Column {
                    id: cardContent
                    x: 20
                    y: 20
                    width: card.width - 40
                    spacing: 14

                    Column {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 0

                        StyledText {
                            objectName: "stepNumber"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: values.stepsText
                            fixedSize: 64
                            weight: Font.Bold
                            design: Typography.Rounded
                            monospacedDigits: true
                        }
                        StyledText {
                            objectName: "stepsLabel"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: values.stepsLabel
                            textStyle: Typography.Headline
                            design: Typography.Rounded
                            color: Colors.secondaryLabel
                        }
                    }

                    Row {
                        id: figures
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 28

                        Repeater {
                            model: [
                                { name: "distance", value: values.distanceText, label: values.distanceUnit },
                                { name: "calories", value: values.caloriesText, label: values.caloriesLabel },
                                { name: "flights", value: values.flightsText, label: values.flightsLabel }
                            ]
                            delegate: Column {
                                required property var modelData
                                objectName: "figure_" + modelData.name
                                spacing: 2

                                StyledText {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: parent.modelData.value
                                    textStyle: Typography.Title3
                                    weight: Font.DemiBold
                                    design: Typography.Rounded
                                    monospacedDigits: true
                                }
                                StyledText {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: parent.modelData.label
                                    textStyle: Typography.Caption
                                    color: Colors.secondaryLabel
                                }
                            }
                        }
                    }

                    StepCountInsightLine {
                        objectName: "insightLine"
                        width: parent.width
                        height: implicitHeight
                        mode: root.model.homeInsightMode
                        comparison: values.comparison
                        yearlyProgress: root.model.yearlyProgress
                        message: values.message
                        colorThemePreset: root.model.colorThemePreset
                        onModePicked: mode => root.model.homeInsightMode = mode
                    }
                }
            }

            Item {
                id: chartSection
                objectName: "chartSection"
                width: parent.width
                height: root.chartHeight + 8

                HourlyStepsChartView {
                    objectName: "hourlyChart"
                    x: 16
                    y: 8
                    width: parent.width - 32
                    height: root.chartHeight
                    visible: root.range === "daily"
                    chartHeight: root.chartHeight
                    hourlySteps: root.model.hourlySteps
                    totalSteps: root.model.selectedDayTotal
                    date: root.model.selectedDate
                    tapAction: () => root.model.openRangePicker()
                }

                WeeklyStepsChartView {
                    objectName: "weeklyChart"
                    x: 16
                    y: 8
                    width: parent.width - 32
                    height: root.chartHeight
                    visible: root.range === "weekly"
                    chartHeight: root.chartHeight
                    stepRecords: root.model.weekRecords
                    color: Colors.secondaryLabel
                    chartDateSelection: root.model.showsRangeChart ? undefined : root.model.chartDateSelection
                    interaction: root.model.showsRangeChart ? rangeInteraction : null
                    onChartDateSelectionEdited: date => root.model.chartDateSelection = date
                }

                MonthlyStepsChartView {
                    objectName: "monthlyChart"
                    x: 16
                    y: 8
                    width: parent.width - 32
                    height: root.chartHeight
                    visible: root.range === "monthly"
                    chartHeight: root.chartHeight
                    stepRecords: root.model.monthRecords
                    allDays: Array.from({ length: 31 }, (_, i) => String(i + 1))
                    chartDateSelection: root.model.showsRangeChart ? undefined : root.model.chartDateSelection
                    interaction: root.model.showsRangeChart ? rangeInteraction : null
                    onChartDateSelectionEdited: date => root.model.chartDateSelection = date
                }

                ModePopover {
                    id: rangePopover
                    objectName: "chartRangePopover"
                    anchorItem: chartSection
                    onClosed: root.model.showChartRangePicker = false

                    contentItem: CalendarModePickerList {
                        objectName: "chartRangePicker"
                        selection: root.model.homeChartRange
                        onChosen: mode => root.model.chooseChartRange(mode)
                    }
                }
            }
        }
    }

    Connections {
        target: root.model
        function onShowChartRangePickerChanged() {
            root.model.showChartRangePicker ? rangePopover.open() : rangePopover.close()
        }
    }

    // The share preview: a sheet over the whole tab (the tall form size on regular widths), made when it opens
    // and gone when it closes, so each opening renders afresh.
    Popup {
        id: share
        objectName: "homeSharePresentation"
        readonly property real formWidth: AdaptiveRules.tallFormSheetWidth(Platform.systemVersion, root.width)
        width: formWidth > 0 ? formWidth : root.width
        height: root.height
        x: (root.width - width) / 2
        padding: 0
        modal: true
        closePolicy: Popup.CloseOnEscape
        background: null
        enter: Transition {
            NumberAnimation { property: "y"; from: root.height; to: 0; duration: 320; easing.type: Easing.OutCubic }
        }
        exit: Transition {
            NumberAnimation { property: "y"; from: 0; to: root.height; duration: 250; easing.type: Easing.InCubic }
        }
        // The sheet's inputs are fixed for its lifetime: given once, as it opens.
        contentItem: Loader {}
        readonly property Loader loader: contentItem as Loader
        onAboutToShow: loader.setSource("HomeSharePreviewSheet.qml", {
            periodKind: values.share.periodKind,
            periodDate: values.share.periodDate,
            periodEnd: values.share.periodEnd,
            countMode: values.share.countMode,
            stepCount: values.share.stepCount,
            distanceKm: values.share.distanceKm,
            calories: values.share.calories,
            flightsClimbed: values.share.flightsClimbed,
            unitSystem: values.share.unitSystem,
            initialAppearance: Appearance.isDark ? ShareOptions.Dark : ShareOptions.Light
        })
        onClosed: loader.source = ""
    }

    Connections {
        target: share.loader.item
        ignoreUnknownSignals: true
        function onDismiss() {
            share.close()
        }
    }
}
