// The platform account's sheet for the installed sign-in; nothing where the composition root installed none.
import QtQuick

Item {
    id: host
    objectName: "accountSignInHost"

    property QtObject controller

    Loader {
        id: loader
        anchors.fill: parent
    }

    Component.onCompleted: {
        if (host.controller)
            loader.setSource("qrc:/qt/qml/Vexlo/Backend/AccountSignInSheet.qml", {
                "controller": host.controller
            });
    }
}
