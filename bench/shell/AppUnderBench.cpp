/*
 * Prepares the world the shell benchmarks run in and drives the app as a child process. The first
 * use of the shared world settles on a display, writes a returning person's health data,
 * permissions and settings, and runs the app once until its step days are stored. The resulting
 * process environment is what later children are started with, and a non-empty error text tells
 * callers that seeding stopped. The remaining functions time a program to a printed line, read a
 * process's memory, and send links or key presses to a running app.
 */
#include "bench/shell/AppUnderBench.h"

#include "app/settings/Settings.h"
#include "bench/support/Bench.h"
#include "platform/health/HealthDatabase.h"
#include "platform/health/HealthStore.h"
#include "platform/health/SimulatedDevice.h"
#include "platform/notifications/DesktopNotificationCenter.h"
#include "platform/notifications/NotificationStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

namespace vexlo::bench {

QString buildDirectory()
{
    return QStringLiteral(VEXLO_BUILD_DIR);
}

QString vexloProgram()
{
    return buildDirectory() + QStringLiteral("/app/shell/vexlo");
}

StartupWorld& StartupWorld::get()
{
    // Built on the first call and kept until the process exits, so the seeding cost is paid once
    // and a display server started here outlives every benchmark.
    static StartupWorld world;
    return world;
}

StartupWorld::StartupWorld()
{
    environment = QProcessEnvironment::systemEnvironment();
    // The display comes before the data, because seeding starts the app with this environment.
    startDisplay();
    seedData();
}

StartupWorld::~StartupWorld()
{
    // Null when a display was already set or no Xvfb was found.
    if (xvfb_) {
        xvfb_->terminate();
        xvfb_->waitForFinished(2000);
    }
}

void StartupWorld::startDisplay()
{
    if (!environment.value(QStringLiteral("DISPLAY")).isEmpty())
        return;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return; // children fall back to the offscreen platform
    xvfb_ = std::make_unique<QProcess>();
    // With -displayfd 1 the server picks a free display number itself and prints it on standard
    // output once it is ready for clients.
    xvfb_->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("+extension"),
                        QStringLiteral("GLX"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray number;
    const bool ready = QTest::qWaitFor(
        [&] {
            // The number may arrive in pieces; the newline marks it complete. A server that exits
            // early ends the wait too.
            number += xvfb_->readAllStandardOutput();
            return number.contains('\n') || xvfb_->state() == QProcess::NotRunning;
        },
        10000);
    if (!ready || !number.contains('\n'))
        return;
    // An output of "99\n" becomes ":99".
    environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(number.trimmed()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
}

/// Two years in the health store, onboarding done with health access and notifications answered, and one run
/// of the app to store its step days.
void StartupWorld::seedData()
{
    const int days = smokeRun() ? health::firstScreenDays : 730;
    // Each step that fails leaves its reason in error and ends the seeding, so the app is not run
    // on half the data.
    if (!health::seedHistory(health::HealthStore::defaultPath(), days, &error))
        return;
    if (!grantHealthAccess())
        return;
    if (!answerNotifications())
        return;
    Settings::hasCompletedOnboarding().write(true);
    Settings::onboardingCompletedAt().write(QDateTime::currentDateTimeUtc());
    Settings::attributionPromptHandled().write(true);
    Settings::lastWhatsNewVersionShown().write(QStringLiteral(VEXLO_VERSION));
    // The app is another process and reads the settings from storage, so they must be written out
    // before it starts.
    settingsSuite().synchronize();

    QProcess firstRun;
    firstRun.setProcessEnvironment(environment);
    firstRun.start(vexloProgram(), {});
    // The first sync stores today first and the whole history once it has read it. Even the small data set
    // of a smoke run takes the sanitized build well over 5 s on a loaded machine.
    const bool stored = QTest::qWaitFor(
        [days] {
            // The step records are written by the child; without a refresh this process could go
            // on seeing its own earlier copy.
            settingsSuite().refresh();
            // One day fewer than seeded is enough: 729 records for 730 days.
            return Settings::stepRecords().read().size() >= days - 1;
        },
        smokeRun() ? 60000 : 90000);
    firstRun.terminate();
    if (!firstRun.waitForFinished(5000))
        firstRun.kill();
    addFigure(QStringLiteral("shell start: step days stored before the measured starts"),
              double(Settings::stepRecords().read().size()), QStringLiteral("days"));
    if (!stored)
        error = QStringLiteral("the first run did not store the step days");
}

/// A person who finished onboarding has answered the health access sheet; the measured starts show none.
bool StartupWorld::grantHealthAccess()
{
    auto db = health::HealthDatabase::open(health::HealthStore::defaultPath(), &error);
    if (!db)
        return false;
    try {
        db->setEveryStatus(health::AuthorizationStatus::sharingAuthorized);
    } catch (const std::exception& e) {
        error = QStringLiteral("health access could not be stored: %1").arg(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

/// The onboarding asks for notifications too; a returning person's start shows no question.
bool StartupWorld::answerNotifications()
{
    using notifications::AuthorizationStatus;
    const QString path = notifications::DesktopNotificationCenter::defaultDatabasePath();
    {
        // This store is closed at the end of the block, so the check below reads the answer back
        // through a new one.
        notifications::NotificationStore store(path);
        store.load();
        store.setAuthorizationStatus(AuthorizationStatus::Authorized);
        store.synchronize();
    }
    if (notifications::NotificationStore(path).load().authorizationStatus == AuthorizationStatus::Authorized)
        return true;
    error = QStringLiteral("the notification answer could not be stored in %1").arg(path);
    return false;
}

double secondsToLine(const QString& program, const QStringList& arguments, const QByteArray& line,
                     const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    // Started before the process, so the figure includes creating and loading it.
    timer.start();
    process.start(program, arguments);
    QByteArray output;
    double seconds = -1;
    while (timer.elapsed() < 30000) {
        // A program that could not start, or ended without the line, leaves here with -1 instead
        // of using up the 30 seconds.
        if (!process.waitForReadyRead(50) && process.state() == QProcess::NotRunning)
            break;
        output += process.readAllStandardOutput();
        // The search covers everything read so far, so a line split between two reads is still
        // found.
        if (output.contains(line)) {
            seconds = double(timer.nsecsElapsed()) / 1e9;
            break;
        }
    }
    // The time is already taken; this gives the program up to 10 seconds to end by itself.
    if (!process.waitForFinished(10000))
        process.kill();
    return seconds;
}

double statmMegabytes(qint64 pid, Statm field)
{
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    const auto index = qsizetype(field);
    bool ok = false;
    const qint64 pages = fields.size() > index ? fields[index].toLongLong(&ok) : 0;
    // For example, 25600 pages of 4096 bytes give 100 MB. A missing or unreadable field leaves ok
    // false and gives -1.
    return ok ? double(pages) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : -1;
}

DrivenApp::DrivenApp(const QProcessEnvironment& environment) : environment_(environment)
{
    app_.setProcessEnvironment(environment);
    app_.start(vexloProgram(), {});
}

DrivenApp::~DrivenApp()
{
    app_.terminate();
    if (!app_.waitForFinished(10000))
        app_.kill();
}

bool DrivenApp::waitForFirstFrame()
{
    // The output is consumed here, so call this once per app: a second call would no longer find
    // the line.
    QByteArray output;
    const bool framed = QTest::qWaitFor(
        [&] {
            output += app_.readAllStandardOutput();
            return output.contains("[Shell] first frame") || app_.state() == QProcess::NotRunning;
        },
        30000);
    // The wait also ends when the app exits, hence the check that it still runs.
    return framed && app_.state() == QProcess::Running;
}

/// Hands `link` over and lets the screen it opens settle.
bool DrivenApp::open(const QString& link, int settleMs)
{
    QProcess handOver;
    handOver.setProcessEnvironment(environment_);
    // A second start of the program carries the link to the running app; exit code 0 within 10
    // seconds counts as handed over.
    handOver.start(vexloProgram(), {link});
    const bool handed = handOver.waitForFinished(10000) && handOver.exitCode() == 0;
    QTest::qWait(settleMs);
    return handed && app_.state() == QProcess::Running;
}

/// Presses Escape in the app's window, as a person closes the screen on top; false without xdotool.
bool DrivenApp::pressEscape(int settleMs)
{
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        return false;
    QProcess search;
    search.setProcessEnvironment(environment_);
    search.start(xdotool, {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(app_.processId())});
    if (!search.waitForFinished(5000))
        return false;
    const QList<QByteArray> windows = search.readAllStandardOutput().trimmed().split('\n');
    // Splitting empty output still gives one empty entry, so the last entry is checked as well.
    if (windows.isEmpty() || windows.last().isEmpty())
        return false;
    QProcess key;
    key.setProcessEnvironment(environment_);
    // Both commands go in one call, and --sync waits for the focus to arrive before the key is
    // sent.
    key.start(xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(windows.last()),
                        QStringLiteral("key"), QStringLiteral("Escape")});
    const bool pressed = key.waitForFinished(5000) && key.exitCode() == 0;
    QTest::qWait(settleMs);
    return pressed;
}

QString detailLink(const QUuid& id)
{
    return QStringLiteral("vexlo://open?screen=WORKOUT_DETAIL&workoutId=") +
           id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace vexlo::bench
