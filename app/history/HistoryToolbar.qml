// The history screen's navigation bar from system version 26: the close button at the leading edge (on its own
// only), the inline title, and at the trailing edge one glass group of the months, years and view mode menus
// and the settings button, each under its condition.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.History

Item {
    id: bar

    required property HistoryModel screen
    property bool showsSettingsButton: false
    /// The signed-in account, for the settings button's avatar: the gear while nobody is signed in.
    property bool accountSignedIn: false
    property string accountAvatarUrl

    signal closeRequested()
    signal settingsRequested()

    height: 60

    // The content fades out as it scrolls under the bar.
    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: parent.height + 20
        gradient: Gradient {
            GradientStop { position: 0; color: Colors.withOpacity(Colors.screenBackgroundColor, 0.95) }
            GradientStop { position: 0.6; color: Colors.withOpacity(Colors.screenBackgroundColor, 0.7) }
            GradientStop { position: 1; color: Colors.withOpacity(Colors.screenBackgroundColor, 0) }
        }
    }

    GlassButton {
        id: closeButton
        objectName: "historyCloseButton"
        visible: bar.screen.showsCloseButton
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        symbol: "xmark"
        //: The close button of the history screen
        Accessible.name: qsTr("Close")
        onClicked: bar.closeRequested()
    }

    // The inline title: centred, or moved aside between the leading and trailing controls when it does not fit.
    StyledText {
        objectName: "historyTitle"
        readonly property real leading: closeButton.visible ? closeButton.x + closeButton.width + 8 : 16
        readonly property real trailing: (group.visible ? group.x : parent.width) - 8
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, trailing - leading)
        x: Math.max(leading, Math.min((parent.width - width) / 2, trailing - width))
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: bar.screen.title
        textStyle: Typography.Headline
        weight: Font.DemiBold
        design: Typography.Rounded
        Accessible.role: Accessible.Heading
    }

    Item {
        id: group
        objectName: "historyToolbarGroup"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: buttons.width + 4
        height: 48
        visible: bar.screen.showsMonthsMenu || bar.screen.showsYearsMenu || bar.screen.showsViewModeMenu
                 || bar.showsSettingsButton

        GlassSurface {
            anchors.fill: parent
            cornerRadius: height / 2
        }
        Row {
            id: buttons
            x: 2
            anchors.verticalCenter: parent.verticalCenter

            HistoryToolbarButton {
                id: monthsButton
                objectName: "historyMonthsMenuButton"
                visible: bar.screen.showsMonthsMenu
                symbol: "calendar.day.timeline.leading"
                //: Accessibility label of the history screen's month menu
                Accessible.name: qsTr("Choose month")
                onClicked: { Haptics.selection(); monthsMenu.open() }

                SectionMenu {
                    id: monthsMenu
                    objectName: "historyMonthsMenu"
                    x: monthsButton.width - width
                    y: monthsButton.height + 10
                    maximumHeight: 440
                    sections: bar.screen.monthsMenu
                    onChosen: value => bar.screen.chooseMonthKey(value)
                }
            }
            HistoryToolbarButton {
                id: yearsButton
                objectName: "historyYearsMenuButton"
                visible: bar.screen.showsYearsMenu
                symbol: "calendar.day.timeline.leading"
                //: Accessibility label of the history screen's year menu
                Accessible.name: qsTr("Choose year")
                onClicked: { Haptics.selection(); yearsMenu.open() }

                SectionMenu {
                    id: yearsMenu
                    objectName: "historyYearsMenu"
                    x: yearsButton.width - width
                    y: yearsButton.height + 10
                    width: 160
                    sections: bar.screen.yearsMenu
                    onChosen: value => bar.screen.chooseYear(value)
                }
            }
            HistoryToolbarButton {
                id: modeButton
                objectName: "historyViewModeMenuButton"
                visible: bar.screen.showsViewModeMenu
                symbol: bar.screen.viewModeMenuSymbol
                //: Accessibility label of the history screen's view mode menu
                Accessible.name: qsTr("View mode")
                onClicked: { Haptics.selection(); modeMenu.open() }

                SectionMenu {
                    id: modeMenu
                    objectName: "historyViewModeMenu"
                    x: modeButton.width - width
                    y: modeButton.height + 10
                    width: 200
                    sections: bar.screen.viewModeMenu
                    onChosen: value => bar.screen.storedViewMode = value
                }
            }
            HistoryToolbarButton {
                objectName: "historySettingsButton"
                visible: bar.showsSettingsButton
                //: Accessibility label of the settings button on the history screen
                Accessible.name: qsTr("Settings")
                onClicked: bar.settingsRequested()
                ToolbarAvatarView {
                    anchors.centerIn: parent
                    signedIn: bar.accountSignedIn
                    avatarUrl: bar.accountAvatarUrl
                    trailingPadding: -6
                }
            }
        }
    }
}
