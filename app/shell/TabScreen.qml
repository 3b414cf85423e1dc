// One tab's screen, made when the tab is first shown and kept from then on, as tabs keep their screens.
import QtQuick

Loader {
    id: tabScreen

    /// The screen it holds ("HomeView", ...), the title of the tab that shows it in this layout ("" when none
    /// does) and whether that tab is on show.
    required property string screen
    required property string title
    required property bool selected
    property bool visited: false

    objectName: "tab_" + screen
    visible: selected
    active: visited || selected
    onSelectedChanged: if (selected)
        visited = true
    Component.onCompleted: if (selected)
        visited = true

    // No tab screen has a view of its own here: each shows its navigation title.
    sourceComponent: PlaceholderScreen {}

    Binding {
        target: tabScreen.item
        property: "title"
        value: tabScreen.title
        when: tabScreen.status === Loader.Ready
    }
}
