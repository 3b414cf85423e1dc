/*
 * Keeps a record for each covered window, from `cover` until `uncover`, with the child process
 * that draws its shield. `start` launches the process and ties its end to `ended`, which lets go
 * of it and sets the record's timer to call `start` again. The callbacks carry the window id and
 * look the record up anew, because `uncover` may have erased it in the meantime. The times of
 * recent starts decide how long the next restart waits.
 */
#include "platform/screentime/ShieldProcesses.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/prctl.h>

#include <csignal>

namespace vexlo::screentime {

using namespace std::chrono_literals;

namespace {

// Hexadecimal with the prefix, the form `--cover-window` reads: 27262983 becomes `0x1a00007`.
QString windowText(quint32 window)
{
    return QStringLiteral("0x%1").arg(window, 0, 16);
}

} // namespace

ShieldProcesses::ShieldProcesses(QString program, QObject* parent) : QObject(parent), program_(std::move(program)) {}

ShieldProcesses::~ShieldProcesses()
{
    for (auto& [window, shield] : shields_) {
        // No restart may fire once its shield is being taken down.
        shield->restart.reset();
        if (shield->process) {
            // Waiting for the process can emit `finished`; still connected, that would run
            // `ended`, which would set the timer just removed.
            shield->process->disconnect(this);
            shield->process->kill();
            shield->process->waitForFinished(1000);
        }
    }
}

QString ShieldProcesses::findProgram()
{
    // The first match wins, so a shield beside the running program goes before one on PATH. The
    // result is empty when none is found, which `start` checks for.
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& candidate :
         {here + QStringLiteral("/vexlo-shield"), here + QStringLiteral("/../../../shield/vexlo-shield")}) {
        if (QFileInfo(candidate).isExecutable())
            return QFileInfo(candidate).canonicalFilePath();
    }
    return QStandardPaths::findExecutable(QStringLiteral("vexlo-shield"));
}

void ShieldProcesses::cover(quint32 window, const LockableApplication& application)
{
    // Covering a window again changes nothing: the first record stays, with the application it was
    // given.
    if (shields_.count(window))
        return;
    auto shield = std::make_unique<Shield>();
    shield->application = application;
    shield->restart = std::make_unique<Timer>(this, [this, window] { start(window); });
    // The record has to be in the map before `start` runs, since `start` finds it by the window
    // id.
    shields_.emplace(window, std::move(shield));
    start(window);
}

void ShieldProcesses::uncover(quint32 window)
{
    const auto it = shields_.find(window);
    if (it == shields_.end())
        return;
    // Taken out of the map before the process is ended, so the window can be covered again at once
    // with a fresh record while the old process is still leaving.
    std::unique_ptr<Shield> shield = std::move(it->second);
    shields_.erase(it);
    shield->restart.reset();
    if (shield->process) {
        shield->process->disconnect(this);
        end(std::move(shield->process));
    }
}

qint64 ShieldProcesses::processId(quint32 window) const
{
    const auto it = shields_.find(window);
    if (it == shields_.end() || !it->second->process)
        return 0;
    return it->second->process->processId();
}

void ShieldProcesses::start(quint32 window)
{
    const auto it = shields_.find(window);
    if (it == shields_.end())
        return;
    Shield& shield = *it->second;
    // No restart is set here, so the window stays without a shield while its record remains.
    // `toldSpacedOut` serves as the once-only flag for this message as well.
    if (program_.isEmpty()) {
        if (!std::exchange(shield.toldSpacedOut, true))
            Log::line(u"ScreenTime", u"no shield program to cover a locked window with");
        return;
    }
    // Counts attempts, not successes: a program that cannot be started uses up its quick restarts
    // too.
    shield.starts.append(Clock::now());
    auto process = std::make_unique<QProcess>();
    process->setProgram(program_);
    // The arguments go to the program as they are: no shell reads the application's name.
    process->setArguments({QStringLiteral("--application"), shield.application.name, QStringLiteral("--cover-window"),
                           windowText(window)});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    // A shield ends with the service, however the service ends: stopping the service lifts the lock.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    QProcess* raw = process.get();
    connect(raw, &QProcess::finished, this, [this, window, raw] { ended(window, raw); });
    connect(raw, &QProcess::errorOccurred, this, [this, window, raw](QProcess::ProcessError error) {
        // Other errors are left to `finished`, which follows when a running process crashes. A
        // process that never started does not emit it, so `ended` is called by hand below.
        if (error != QProcess::FailedToStart)
            return;
        const auto it = shields_.find(window);
        if (it != shields_.end() && !std::exchange(it->second->toldFailedToStart, true))
            Log::line(
                u"ScreenTime",
                QStringLiteral("the shield program %1 could not be started: %2").arg(program_, raw->errorString()));
        ended(window, raw);
    });
    // Stored before it is started, because `ended` only acts on a process that the record holds,
    // and a failure may be reported from within `start()`.
    shield.process = std::move(process);
    raw->start();
    // `raw` can still be read even if `ended` has already run, as `deleteLater` frees it only from
    // the event loop.
    if (raw->state() != QProcess::NotRunning)
        Q_EMIT started(window, raw->processId());
}

void ShieldProcesses::ended(quint32 window, QProcess* process)
{
    const auto it = shields_.find(window);
    // Ignores a process that is no longer the window's current one.
    if (it == shields_.end() || it->second->process.get() != process)
        return;
    Shield& shield = *it->second;
    // Done with from the event loop: this runs inside the process's own signal.
    QProcess* leaving = shield.process.release();
    leaving->disconnect(this);
    leaving->deleteLater();

    const QDateTime now = Clock::now();
    // Starts 30 seconds old or older no longer count, so a shield that ran for long gets its quick
    // restarts back.
    while (!shield.starts.isEmpty() && shield.starts.first().secsTo(now) >= restartWindow.count())
        shield.starts.removeFirst();
    const int recent = int(shield.starts.size());
    // The first start counts as well: with 1 to 3 recent starts the wait is 150 ms, and from the
    // fourth on it grows.
    if (recent <= quickRestarts) {
        if (!std::exchange(shield.toldRestarted, true))
            Log::line(u"ScreenTime", QStringLiteral("the shield over window %1 (%2) ended; it is started again")
                                         .arg(windowText(window), shield.application.name));
        shield.restart->start(quickRestartDelay);
        return;
    }
    // The wait doubles with each further recent start: 4 starts give 2 s, 5 give 4 s, 7 give 16 s,
    // and 8 would give 32 s, cut to 30 s. The inner minimum keeps the shift bounded.
    const auto wait =
        std::min<std::chrono::milliseconds>(slowestRestart, 1s * (1LL << std::min(recent - quickRestarts, 5)));
    if (!std::exchange(shield.toldSpacedOut, true))
        Log::line(u"ScreenTime", QStringLiteral("the shield over window %1 (%2) keeps ending: %3 times in %4 s; it is "
                                                "started again at most every %5 s from now on")
                                     .arg(windowText(window), shield.application.name)
                                     .arg(recent)
                                     .arg(restartWindow.count())
                                     .arg(slowestRestart.count()));
    shield.restart->start(wait);
}

void ShieldProcesses::end(std::unique_ptr<QProcess> process)
{
    // Ownership passes from the smart pointer to the QObject parent, so the function can return
    // while the process is still ending.
    QProcess* leaving = process.release();
    // Still ours while it ends: going with the service, it is killed then.
    leaving->setParent(this);
    QObject::connect(leaving, &QProcess::finished, leaving, &QObject::deleteLater);
    // A process that is not running will not emit `finished` any more, so it has to be deleted
    // here.
    if (leaving->state() == QProcess::NotRunning) {
        leaving->deleteLater();
        return;
    }
    leaving->terminate();
    // One that does not end when asked is made to.
    Timer::singleShot(1s, leaving, [leaving] { leaving->kill(); });
}

} // namespace vexlo::screentime
