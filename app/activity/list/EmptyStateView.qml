// The explanation of an empty list: no workouts at all, or none of the chosen kind. It sits centred in whatever
// height it is given.
import QtQuick
import Vexlo.Activity

Item {
    id: view

    /// The stored name of the filter whose empty list this explains ("All Activities" for all).
    property string selectedFilter: "All Activities"

    implicitHeight: layout.implicitHeight

    EmptyStatePresenter {
        id: presenter
        selectedFilter: view.selectedFilter
    }

    ActivityMessageLayout {
        id: layout
        titleName: "emptyStateTitle"
        messageName: "emptyStateText"
        width: view.width
        anchors.verticalCenter: parent.verticalCenter
        icon: presenter.icon
        title: presenter.title
        message: presenter.message
    }
}
