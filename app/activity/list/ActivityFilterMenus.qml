// The filter menu: a first list of its two submenus (the kinds, and the years from two known years), each of
// which opens its own list with a checkmark on the current choice.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.Presentation
import Vexlo.Activity

Item {
    id: menus

    required property ActivityModel screen
    /// The button the menus hang from.
    required property Item anchorItem

    // The menus are made the first time one opens, then kept; their entries exist only while a menu is open:
    // the screen opens far more often than its menus.
    property SectionMenu rootMenu: null

    function open() {
        if (!rootMenu)
            menuSet.createObject(menus);
        rootMenu.open();
    }

    Component {
        id: menuSet

        Item {
            Component.onCompleted: menus.rootMenu = rootMenu

            SectionMenu {
                id: rootMenu
                objectName: "filterMenu"
                parent: menus.anchorItem
                x: menus.anchorItem.width - width
                y: menus.anchorItem.height + 10
                width: 240
                sections: visible ? menus.screen.filterMenu : []
                onChosen: value => value === "years" ? yearMenu.open() : typeMenu.open()
            }
            SectionMenu {
                id: typeMenu
                objectName: "typeMenu"
                parent: menus.anchorItem
                x: menus.anchorItem.width - width
                y: menus.anchorItem.height + 10
                width: 300
                maximumHeight: 560
                sections: visible ? menus.screen.typeMenu : []
                onChosen: value => menus.screen.chooseFilterEntry(value)
            }
            SectionMenu {
                id: yearMenu
                objectName: "yearMenu"
                parent: menus.anchorItem
                x: menus.anchorItem.width - width
                y: menus.anchorItem.height + 10
                width: 180
                sections: visible ? menus.screen.yearMenu : []
                // The entries hold their years as text; the model takes a year as a number.
                onChosen: value => menus.screen.chooseFilterEntry(Number(value))
            }
        }
    }
}
