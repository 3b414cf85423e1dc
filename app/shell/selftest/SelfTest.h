#pragma once
// `vexlo --self-test`: the app's own window walked as a person would, to every presentation and back.
#include <QByteArray>

#include <functional>

class QQuickWindow;

namespace vexlo {

class HeapTrim;
class QmlWarningLog;
class SettingsManager;

/// What the self-test drives: the app's window, shown with the root view as the app shows it, and the two ways in
/// that are not a tap.
struct SelfTestEnvironment
{
    QQuickWindow& window;
    SettingsManager& settings;
    /// The QML warnings of the process since before the root view was made.
    QmlWarningLog& warnings;
    /// The app's own trim of the heaps once its window is quiet, which the rounds wait for before they read memory.
    const HeapTrim& heapTrim;
    /// Opens a link as `vexlo LINK` does.
    std::function<void(const QByteArray&)> openLink;
};

/// Shows the onboarding face, then the tab container in both system versions, and from each tab opens every sheet,
/// cover, popover, menu, alert and question the app opens there, by the taps a person makes (or the link or
/// launch step that raises it), waits for each to show its content and closes it again. A QML warning, a
/// presentation that does not come up with content of a size, or one that stays up fails the run. Returns the
/// process's exit code: 0 when every road was walked.
int runSelfTest(const SelfTestEnvironment& environment);

/// `vexlo --self-test-rounds N`: a returning person's session on the data directory given, `rounds` times over: a
/// workout's detail opened and closed, its replay, its share sheet with a photo chosen and saved, its route exported
/// as GPX, a question to its coach, the leaderboard and each settings sheet. After each round, once the window has
/// settled and the app has trimmed its heaps as it does when quiet, prints the process's resident memory
/// (`roundMemoryLine`). Photos go to the pictures folder of the desktop, the GPX files into a temporary folder. Returns
/// 0 when every round was walked.
int runSelfTestRounds(const SelfTestEnvironment& environment, int rounds);

/// Before the application object: the self-test's window draws without a display and on a clock of its own
/// (Qt's basic render loop), which `runSelfTest` runs faster than the wall clock.
void prepareSelfTest();

} // namespace vexlo
