// The platform account's sheet for the installed sign-in; nothing where the composition root installed none.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.Backend

Item {
    id: host
    objectName: "accountSignInHost"

    property AccountSignInController controller

    Loader {
        anchors.fill: parent
        active: host.controller !== null
        sourceComponent: AccountSignInSheet {
            controller: host.controller
        }
    }
}
