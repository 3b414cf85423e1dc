// One tab's screen, made when the tab is first shown and kept from then on, as tabs keep their screens.
import QtQuick

Loader {
    id: tabScreen

    /// The screen it holds ("HomeView", ...); the tab that shows it is looked up in `tabs`.
    property string screen
    property var tabs: []
    property int displayedTab: 0

    readonly property var tab: tabs.find(entry => entry.screen === screen)
    readonly property bool selected: tab !== undefined && tab.value === displayedTab
    property bool visited: false

    objectName: "tab_" + screen
    visible: selected
    active: visited || selected
    onSelectedChanged: if (selected)
        visited = true

    // The screens of later work show their navigation title until they land.
    sourceComponent: PlaceholderScreen {}

    Binding {
        target: tabScreen.item
        property: "title"
        value: tabScreen.tab !== undefined ? tabScreen.tab.title : ""
        when: tabScreen.status === Loader.Ready
    }
}
