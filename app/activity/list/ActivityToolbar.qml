// The Activity screen's navigation bar from system version 26: the start menu at the leading edge, the inline
// title, and at the trailing edge one glass group of the search button, the filter menu and the profile button.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Activity

Item {
    id: bar

    required property ActivityModel screen
    /// The signed-in account, for the settings button's avatar: the gear while nobody is signed in.
    property bool accountSignedIn: false
    property string accountAvatarUrl

    height: 60

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: parent.height + 20
        gradient: Gradient {
            GradientStop { position: 0; color: Colors.withOpacity(Colors.screenBackgroundColor, 0.95) }
            GradientStop { position: 0.6; color: Colors.withOpacity(Colors.screenBackgroundColor, 0.7) }
            GradientStop { position: 1; color: Colors.withOpacity(Colors.screenBackgroundColor, 0) }
        }
    }

    // Made only while the start menu is offered.
    Repeater {
        model: bar.screen.showsStartMenu ? 1 : 0

        GlassButton {
            id: startButton

            /// The start menu, made the first time it opens, then kept.
            property ActivityStartMenu menu: null

            objectName: "startMenuButton"
            x: 16
            // On the bar, not the parent: the button leaves its parent first when a workout takes the menu away.
            y: (bar.height - height) / 2
            width: 44
            height: 44
            prominent: true
            tint: Colors.orange
            symbol: "plus"
            Accessible.name: bar.screen.startMenuTitle
            onClicked: {
                Haptics.selection();
                if (!startButton.menu)
                    startMenu.createObject(startButton);
                startButton.menu.open();
            }

            Component {
                id: startMenu

                ActivityStartMenu {
                    id: madeMenu
                    objectName: "startMenu"
                    x: 0
                    y: startButton.height + 10
                    title: bar.screen.startMenuTitle
                    entries: visible ? bar.screen.startMenuEntries : []
                    onChosen: index => bar.screen.startWorkout(index)
                    Component.onCompleted: startButton.menu = madeMenu
                }
            }
        }
    }

    StyledText {
        objectName: "activityTitle"
        // Beside the start button (16 points in, 44 wide) while there is one.
        readonly property real leading: bar.screen.showsStartMenu ? 16 + 44 + 8 : 16
        readonly property real trailing: group.x - 8
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, trailing - leading)
        x: Math.max(leading, Math.min((parent.width - width) / 2, trailing - width))
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: bar.screen.navigationTitleText
        textStyle: Typography.Headline
        weight: Font.DemiBold
        design: Typography.Rounded
        Accessible.role: Accessible.Heading
    }

    Item {
        id: group
        objectName: "activityToolbarGroup"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: buttons.width + 4
        height: 48

        GlassSurface {
            anchors.fill: parent
            cornerRadius: height / 2
        }
        Row {
            id: buttons
            x: 2
            anchors.verticalCenter: parent.verticalCenter

            ActivityToolbarButton {
                objectName: "searchButton"
                visible: bar.screen.showsSearchButton
                symbol: "magnifyingglass"
                Accessible.name: bar.screen.searchButtonLabel
                onClicked: bar.screen.presentSearch()
            }
            ActivityToolbarButton {
                id: filterButton
                objectName: "filterMenuButton"
                enabled: bar.screen.filterMenuEnabled
                symbol: "line.3.horizontal.decrease"
                tint: bar.screen.filterTint
                Accessible.name: bar.screen.filterButtonLabel
                onClicked: { Haptics.selection(); filterMenu.open() }

                ActivityFilterMenus {
                    id: filterMenu
                    anchorItem: filterButton
                    screen: bar.screen
                }
            }
            // Signed out, the gear is the button's own symbol; the avatar is made once someone signs in.
            ActivityToolbarButton {
                objectName: "profileButton"
                symbol: bar.accountSignedIn ? "" : "gearshape"
                symbolSize: 19
                Accessible.name: bar.screen.settingsButtonLabel
                onClicked: bar.screen.showSettings = true
                Repeater {
                    model: bar.accountSignedIn ? 1 : 0

                    ToolbarAvatarView {
                        anchors.centerIn: parent
                        signedIn: true
                        avatarUrl: bar.accountAvatarUrl
                        trailingPadding: -6
                    }
                }
            }
        }
    }
}
