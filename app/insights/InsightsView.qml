// The insights tab: the year in review of the selected year, with the year menu in its navigation bar. One column
// on a compact width, the steps and the workouts side by side on a regular one.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vexlo.UI
import Vexlo.Insights
import Vexlo.Presentation

Rectangle {
    id: view

    required property QtObject dataStore
    required property QtObject settings
    required property InsightsWorkouts workouts
    /// The navigation title the tab gives it.
    property string title
    /// The signed-in account, for the settings button's avatar: the gear while nobody is signed in.
    property bool accountSignedIn: false
    property string accountAvatarUrl
    /// The calendar day changed (the shell's significant time change): the current year's figures reload.
    function dayChanged() {
        insightsModel.dayChanged()
    }
    /// The record workout card was tapped: the workout, for the detail screen.
    signal workoutOpened(var workout)
    /// The yearly goal editor the yearly goal card opens as a sheet; none leaves the card without a sheet.
    property Component yearlyGoalSheet: null
    /// Whether the yearly goal sheet is on show.
    property bool showYearlyGoal: false
    /// The settings screen the toolbar's settings button opens as a sheet (newer layout only); none leaves the
    /// button out.
    property Component settingsSheet: null
    /// Whether the settings sheet is on show.
    property bool showSettings: false

    readonly property bool regular: width >= 700
    readonly property InsightsModel model: insightsModel
    readonly property insightsPage page: insightsModel.page

    objectName: "InsightsView"
    color: Colors.appBackground

    InsightsModel {
        id: insightsModel
        dataStore: view.dataStore
        settings: view.settings
        workouts: view.workouts
        secondaryColor: Colors.secondaryLabel
        highlightSize: 20 * Typography.scale
        titleSize: 28 * Typography.scale
        darkMaps: Appearance.isDark
    }

    ScreenAppearance.onAppeared: {
        insightsModel.appeared()
        appearDelay.restart()
    }
    ScreenAppearance.onDisappeared: {
        appearDelay.stop()
        insightsModel.disappeared()
    }
    // The cards run their entrance a moment after the screen is in place.
    Timer {
        id: appearDelay
        interval: 250
        onTriggered: insightsModel.didAppear = true
    }

    Loader {
        id: settingsSheetHolder
        active: view.showSettings && view.settingsSheet !== null
        source: "InsightsSheetHost.qml"
        onLoaded: item.sheet = view.settingsSheet
        Connections {
            target: settingsSheetHolder.item
            ignoreUnknownSignals: true
            function onClosed() {
                view.showSettings = false
            }
        }
    }
    Loader {
        id: goalSheet
        active: view.showYearlyGoal && view.yearlyGoalSheet !== null
        source: "InsightsSheetHost.qml"
        // The goal of the year on show, which the card showed.
        onLoaded: {
            item.sheetProperties = { year: insightsModel.selectedYear }
            item.sheet = view.yearlyGoalSheet
        }
        Connections {
            target: goalSheet.item
            ignoreUnknownSignals: true
            function onClosed() {
                view.showYearlyGoal = false
            }
        }
    }

    // Navigation bar: the title and the year menu.
    Item {
        id: bar
        width: parent.width
        height: 96
        z: 1
        Rectangle { anchors.fill: parent; color: Colors.appBackground; opacity: 0.95 }
        StyledText {
            x: 16
            y: 44
            text: view.title
            textStyle: Typography.LargeTitle
            weight: Font.Bold
        }
        // Declared before the settings button beside it: Tab reads the toolbar from the left.
        Button {
            id: yearButton
            objectName: "yearMenu"
            anchors.right: settingsButton.visible ? settingsButton.left : parent.right
            anchors.rightMargin: settingsButton.visible ? 8 : 16
            y: 52
            flat: true
            contentItem: RowLayout {
                spacing: 4
                StyledText { text: insightsModel.selectedYearText; weight: Font.DemiBold }
                Symbol { name: "chevron.down"; size: 11; color: Colors.label }
            }
            onClicked: yearMenu.open()
            // Space opens it as Qt's buttons do; Return and Enter as well.
            Keys.onReturnPressed: yearMenu.open()
            Keys.onEnterPressed: yearMenu.open()
            Accessible.name: qsTr("Year %1").arg(insightsModel.selectedYearText)
            FocusRing {
                shown: yearButton.visualFocus
                cornerRadius: 10
            }
            Menu {
                id: yearMenu
                y: yearButton.height
                Repeater {
                    model: insightsModel.yearMenu
                    MenuItem {
                        required property var modelData
                        text: modelData.text
                        checkable: true
                        checked: modelData.selected
                        onTriggered: insightsModel.selectedYear = modelData.year
                    }
                }
            }
        }
        GlassButton {
            id: settingsButton
            objectName: "insightsSettingsButton"
            visible: Platform.systemVersion >= 26 && view.settingsSheet !== null
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: yearButton.verticalCenter
            //: Accessibility label of the insights toolbar's settings button
            Accessible.name: qsTr("Settings")
            onClicked: view.showSettings = !view.showSettings
            ToolbarAvatarView {
                anchors.centerIn: parent
                signedIn: view.accountSignedIn
                avatarUrl: view.accountAvatarUrl
                trailingPadding: 0
            }
        }
    }

    Flickable {
        id: scroll
        objectName: "insightsScroll"
        anchors.fill: parent
        anchors.topMargin: bar.height
        contentHeight: page.implicitHeight + 120
        clip: true
        ScrollBar.vertical: ScrollBar {}
        // Page Up and Page Down, Home and End scroll the page where the focused control leaves them.
        Keys.onPressed: event => pageKeys.handle(event)
        // The tab bar floats over the foot: what the keyboard reaches is scrolled above it.
        readonly property real obscuredBottom: 100
        ScrollKeys {
            id: pageKeys
            flickable: scroll
            obscuredBottom: scroll.obscuredBottom
        }

        ColumnLayout {
            id: page
            width: scroll.width
            spacing: 16

            GridLayout {
                Layout.fillWidth: true
                columns: view.regular ? 2 : 1
                rowSpacing: 16
                columnSpacing: 0
                InsightsStepsBlock {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    model: insightsModel
                    onGoalTapped: if (view.yearlyGoalSheet)
                        view.showYearlyGoal = true
                }
                InsightsWorkoutsBlock {
                    objectName: "workoutsBlock"
                    visible: insightsModel.showsWorkouts
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    model: insightsModel
                    compact: !view.regular
                    onWorkoutOpened: view.workoutOpened(insightsModel.workoutToOpen())
                }
                Item {
                    visible: view.regular && !insightsModel.showsWorkouts
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                }
            }
            // Passport stamp.
            Item {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 48
                implicitWidth: stamp.implicitWidth + 40
                implicitHeight: stamp.implicitHeight + 32
                rotation: -12
                NotchedRectangle {
                    anchors.fill: parent
                    notchRadius: 12
                    strokeColor: Colors.withOpacity(Colors.secondary, 0.5)
                    lineWidth: 2
                    strokeInsideBorder: true
                }
                NotchedRectangle {
                    anchors.fill: parent
                    anchors.margins: 6
                    notchRadius: 10
                    strokeColor: Colors.withOpacity(Colors.secondary, 0.5)
                    lineWidth: 1
                    dashPattern: [1, 3]
                    strokeInsideBorder: true
                }
                ColumnLayout {
                    id: stamp
                    anchors.centerIn: parent
                    spacing: 4
                    opacity: 0.8
                    //: Passport stamp header
                    StyledText { Layout.alignment: Qt.AlignHCenter; text: qsTr("JOURNEY"); textStyle: Typography.Headline; weight: Font.Black; design: Typography.Rounded; font.letterSpacing: 5; color: Colors.secondaryLabel }
                    DashedLine { Layout.fillWidth: true; height: 1; strokeColor: Colors.withOpacity(Colors.secondary, 0.5); lineWidth: 1; dashPattern: [4, 4] }
                    StyledText { objectName: "stampYear"; Layout.alignment: Qt.AlignHCenter; text: view.page.stampYear; textStyle: Typography.Title3; weight: Font.Black; design: Typography.Rounded; font.letterSpacing: 4; color: Colors.secondaryLabel }
                    DashedLine { Layout.fillWidth: true; height: 1; strokeColor: Colors.withOpacity(Colors.secondary, 0.5); lineWidth: 1; dashPattern: [4, 4] }
                    StyledText { objectName: "stampFooter"; Layout.alignment: Qt.AlignHCenter; text: view.page.stampFooter; textStyle: Typography.Headline; weight: Font.Black; design: Typography.Rounded; font.letterSpacing: 5; color: Colors.secondaryLabel }
                }
            }
            // Sign-off.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.margins: 16
                Layout.topMargin: 40
                spacing: 8
                StyledText {
                    objectName: "signOff"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: view.page.signOff
                    textStyle: Typography.Subheadline
                    color: Colors.secondaryLabel
                }
                Text {
                    objectName: "nextYear"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: view.page.nextYear
                    font.family: "Dancing Script"
                    font.pixelSize: 24 * Typography.scale
                    color: Colors.secondaryLabel
                }
            }
        }
    }
}
