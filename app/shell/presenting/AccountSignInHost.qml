// The platform account's sheet for the installed sign-in; nothing where the composition root installed none.
import QtQuick
import Vexlo.Backend
import Vexlo.Presentation

Item {
    id: host
    objectName: "accountSignInHost"

    property QtObject controller

    ScreenLoader {
        id: loader
        anchors.fill: parent
    }

    Component {
        id: signInSheet
        AccountSignInSheet {}
    }

    Component.onCompleted: {
        if (host.controller)
            loader.setSource(signInSheet, { "controller": host.controller })
    }
}
