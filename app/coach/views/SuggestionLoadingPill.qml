// Stands in for the suggestions while they are made: one of `messages`, picked at random each time it is built.
import QtQuick
import Vexlo.UI
import Vexlo.Coach

CoachPill {
    id: root

    property var messages: []

    glassId: "loading"
    tappable: false
    textColor: Colors.secondaryLabel
    text: messages.length > 0 ? messages[Math.floor(Math.random() * messages.length)] : ""
}
