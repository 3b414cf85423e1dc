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
    // The refusal leads a shared row and ends a stack; it is no way out by Escape: the question wants an answer.
    escapeAnswers: false
    buttons: [
        { text: PhotoAccess.allowText, role: AlertLayout.Default, preferred: true, name: "photoAccessAllow" },
        { text: PhotoAccess.denyText, role: AlertLayout.Cancel, name: "photoAccessDeny" }
    ]
    onButtonClicked: index => PhotoAccess.answer(index === 0)
}
