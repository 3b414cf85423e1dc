#pragma once
// The shields of the screen-time service: one shield program (`vexlo-shield --cover-window ID`) a covered window.
#include "platform/core/Timer.h"
#include "platform/screentime/ShieldEnforcer.h"

#include <QDateTime>
#include <QObject>
#include <QProcess>

#include <chrono>
#include <map>
#include <memory>

namespace vexlo::screentime {

/// Each covered window has a shield process of its own, ended when it is uncovered. A shield that ends while its
/// window is still covered (killed, crashed) is started again: at once for the first few times, then spaced out
/// (a shield that cannot start must not start a storm of them), which the log says once. The shields end with the
/// service that started them.
class ShieldProcesses final : public QObject, public ShieldCovers
{
    Q_OBJECT
public:
    /// Restarts allowed within `restartWindow` before they are spaced out.
    static constexpr int quickRestarts = 3;
    static constexpr std::chrono::seconds restartWindow{30};
    /// The wait before a quick restart (the window may be going, which its shield saw first).
    static constexpr std::chrono::milliseconds quickRestartDelay{150};
    /// The longest wait between spaced-out restarts.
    static constexpr std::chrono::seconds slowestRestart{30};

    /// `program` is the shield program's path.
    explicit ShieldProcesses(QString program, QObject* parent = nullptr);
    ~ShieldProcesses() override;

    void cover(quint32 window, const LockableApplication& application) override;
    void uncover(quint32 window) override;

    /// The process id of each covered window's shield (none while it waits to start again).
    qint64 processId(quint32 window) const;
    /// The shield program beside the running program, or in the build tree, else on PATH.
    static QString findProgram();

Q_SIGNALS:
    /// A shield program was started (the first time or again).
    void started(quint32 window, qint64 processId);

private:
    struct Shield
    {
        LockableApplication application;
        std::unique_ptr<QProcess> process;
        QList<QDateTime> starts;
        bool toldRestarted = false;
        bool toldFailedToStart = false;
        bool toldSpacedOut = false;
        std::unique_ptr<Timer> restart;
    };
    void start(quint32 window);
    void ended(quint32 window, QProcess* process);
    /// Ends a shield that is no longer wanted: asked, then made to.
    void end(std::unique_ptr<QProcess> process);

    QString program_;
    std::map<quint32, std::unique_ptr<Shield>> shields_;
};

} // namespace vexlo::screentime
