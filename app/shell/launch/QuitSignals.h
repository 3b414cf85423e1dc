#pragma once
// Ctrl+C and `kill` end Vexlo as its own quit does: the event loop returns and the stores close.
#include <QObject>

#include <memory>

class QSocketNotifier;

namespace vexlo {

/// Turns SIGINT and SIGTERM into a quit of the event loop, with one log line. A signal only writes a byte to a
/// pipe; the notifier reads it on the GUI thread. A second signal of the same kind ends the process at once, as
/// if no handler were there, for a quit that hangs. One object per process, on the GUI thread.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

private:
    void take();
    void quitOnceTheLoopRuns();

    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace vexlo
