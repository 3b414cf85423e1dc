// One tab's screen, made when the tab is first shown and kept from then on, as tabs keep their screens.
import QtQuick
import Vexlo.Home
import Vexlo.Shell

Loader {
    id: tabScreen

    /// The screen it holds ("HomeView", ...), the title of the tab that shows it in this layout ("" when none
    /// does) and whether that tab is on show.
    required property string screen
    required property string title
    required property bool selected
    property bool visited: false
    /// The tab container's state: the home tab's date is its selected date, both ways.
    property MainTabController tabController: null

    objectName: "tab_" + screen
    visible: selected
    active: visited || selected
    onSelectedChanged: if (selected)
        visited = true
    Component.onCompleted: if (selected)
        visited = true

    // Screens without a view of their own yet show their navigation title.
    sourceComponent: screen === "HomeView" ? homeView : placeholder

    Component {
        id: homeView
        HomeView {
            id: home
            Binding {
                target: home.model
                property: "selectedDate"
                value: tabScreen.tabController ? tabScreen.tabController.selectedDate : undefined
                when: tabScreen.tabController !== null
            }
            Connections {
                target: home.model
                function onSelectedDateChanged() {
                    if (tabScreen.tabController)
                        tabScreen.tabController.selectedDate = home.model.selectedDate
                }
            }
        }
    }
    Component {
        id: placeholder
        PlaceholderScreen {}
    }

    Binding {
        target: tabScreen.item
        property: "title"
        value: tabScreen.title
        when: tabScreen.status === Loader.Ready
    }
}
