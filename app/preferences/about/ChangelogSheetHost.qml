// Presents the full changelog while `shown`, as a sheet on wide windows and a cover on narrow ones; closing it
// (its close button, Escape, a tap beside it) clears `shown`.
import QtQuick
import Vexlo.Presentation
import Vexlo.Preferences

AdaptivePresentation {
    id: host

    property bool shown: false
    signal closed

    isPresented: shown
    // qmllint disable unqualified
    content: ChangelogView {
        onDismiss: host.closed()
    }
    // qmllint enable unqualified
    onDismissed: closed()
}
