// The reminders store's access question as the platform's alert: the title, what the app does with reminders and
// two buttons over a dimmed screen, above the chat that asked, while the store waits for an answer. The allow
// text is too long to share a line, so the buttons stack, the suggested one first.
import QtQuick
import Vexlo.UI
import Vexlo.Reminders

SystemAlert {
    contentName: "reminderAccessSheet"
    name: "reminderAccess"
    shown: ReminderAccess.isShown
    stacked: true
    title: ReminderAccess.title
    message: ReminderAccess.message
    // The refusal leads a shared row and ends a stack; it is no way out by Escape: the question wants an answer.
    escapeAnswers: false
    buttons: [
        { text: ReminderAccess.allowText, role: AlertLayout.Default, preferred: true, name: "reminderAccessAllow" },
        { text: ReminderAccess.denyText, role: AlertLayout.Cancel, name: "reminderAccessDeny" }
    ]
    onButtonClicked: index => ReminderAccess.answer(index === 0)
}
