// The desktop's permission question (notifications, location) as the platform's alert: a title, a message and
// two buttons over a dimmed screen, above whatever is presented, while a question is asked. It has no way out
// but an answer.
import QtQuick
import Vexlo.UI
import Vexlo.Managers

SystemAlert {
    contentName: "permissionAlert"
    name: "permission"
    shown: PermissionPrompt.isAsking
    title: PermissionPrompt.title
    message: PermissionPrompt.message
    // The refusal leads a shared row and ends a stack; it is no way out by Escape: the question wants an answer.
    escapeAnswers: false
    buttons: [
        { text: PermissionPrompt.allowText, role: AlertLayout.Default, preferred: true, name: "permissionAllow" },
        { text: PermissionPrompt.denyText, role: AlertLayout.Cancel, name: "permissionDeny" }
    ]
    onButtonClicked: index => PermissionPrompt.answer(index === 0)
}
