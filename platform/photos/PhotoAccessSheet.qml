// The desktop photo library's add-only question as the platform's alert: the title and two buttons over a dimmed
// screen, above the sheet that saves, while the library waits for an answer.
import QtQuick
import Vexlo.UI
import Vexlo.Photos

SystemAlert {
    contentName: "photoAccessSheet"
    name: "photoAccess"
    shown: PhotoAccess.isShown
    title: PhotoAccess.title
    buttons: [
        { text: PhotoAccess.denyText, role: "default", name: "photoAccessDeny" },
        { text: PhotoAccess.allowText, role: "default", preferred: true, name: "photoAccessAllow" }
    ]
    onButtonClicked: index => PhotoAccess.answer(index === 1)
}
