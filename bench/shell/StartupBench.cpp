// Cold start of `vexlo` to its first rendered frame, against a bare Qt Quick window of the same size showing one
// text, started the same way in the same run: once for a person who finished onboarding, once for a newcomer, whose
// first frame is the onboarding's first screen. Both are child processes on one X display (an Xvfb of the
// benchmark's own when none is set); the app starts over a health store holding two years, the workouts of them
// and the step days a first run stored. Then the resident memory of a start, and of a session driven by links.
#include "app/settings/Settings.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "bench/support/Bench.h"
#include "platform/health/HealthDatabase.h"
#include "platform/health/HealthStore.h"
#include "platform/health/SimulatedDevice.h"
#include "platform/notifications/DesktopNotificationCenter.h"
#include "platform/notifications/NotificationStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <memory>

#include <unistd.h>

using namespace vexlo;

namespace {

const QString buildDir = QStringLiteral(VEXLO_BUILD_DIR);

int iterations()
{
    return bench::smokeRun() ? 1 : 10;
}

/// The display the children draw on, and the data they start from; set up once.
class StartupWorld
{
public:
    static StartupWorld& get()
    {
        static StartupWorld world;
        return world;
    }

    QProcessEnvironment environment;
    QString error;

private:
    StartupWorld()
    {
        environment = QProcessEnvironment::systemEnvironment();
        startDisplay();
        seedData();
    }

    ~StartupWorld()
    {
        if (xvfb_) {
            xvfb_->terminate();
            xvfb_->waitForFinished(2000);
        }
    }

    void startDisplay()
    {
        if (!environment.value(QStringLiteral("DISPLAY")).isEmpty())
            return;
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return; // children fall back to the offscreen platform
        xvfb_ = std::make_unique<QProcess>();
        xvfb_->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("+extension"),
                            QStringLiteral("GLX"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QByteArray number;
        const bool ready = QTest::qWaitFor(
            [&] {
                number += xvfb_->readAllStandardOutput();
                return number.contains('\n') || xvfb_->state() == QProcess::NotRunning;
            },
            10000);
        if (!ready || !number.contains('\n'))
            return;
        environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(number.trimmed()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    }

    /// Two years in the health store, onboarding done with health access and notifications answered, and one run
    /// of the app to store its step days.
    void seedData()
    {
        const int days = bench::smokeRun() ? health::firstScreenDays : 730;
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
        settingsSuite().synchronize();

        QProcess firstRun;
        firstRun.setProcessEnvironment(environment);
        firstRun.start(buildDir + QStringLiteral("/app/shell/vexlo"), {});
        // The first sync stores today first and the whole history once it has read it. Even the small data set
        // of a smoke run takes the sanitized build well over 5 s on a loaded machine.
        const bool stored = QTest::qWaitFor(
            [days] {
                settingsSuite().refresh();
                return Settings::stepRecords().read().size() >= days - 1;
            },
            bench::smokeRun() ? 60000 : 90000);
        firstRun.terminate();
        if (!firstRun.waitForFinished(5000))
            firstRun.kill();
        bench::addFigure(QStringLiteral("shell start: step days stored before the measured starts"),
                         double(Settings::stepRecords().read().size()), QStringLiteral("days"));
        if (!stored)
            error = QStringLiteral("the first run did not store the step days");
    }

    /// A person who finished onboarding has answered the health access sheet; the measured starts show none.
    bool grantHealthAccess()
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
    bool answerNotifications()
    {
        using notifications::AuthorizationStatus;
        const QString path = notifications::DesktopNotificationCenter::defaultDatabasePath();
        {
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

    std::unique_ptr<QProcess> xvfb_;
};

/// Starts `program` and returns the seconds until it printed `line`, or a negative value on failure.
double secondsToLine(const QString& program, const QStringList& arguments, const QByteArray& line,
                     const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    QByteArray output;
    double seconds = -1;
    while (timer.elapsed() < 30000) {
        if (!process.waitForReadyRead(50) && process.state() == QProcess::NotRunning)
            break;
        output += process.readAllStandardOutput();
        if (output.contains(line)) {
            seconds = double(timer.nsecsElapsed()) / 1e9;
            break;
        }
    }
    if (!process.waitForFinished(10000))
        process.kill();
    return seconds;
}

/// `newcomer`: each start on a data directory of its own that no run has touched.
void measure(benchmark::State& state, const QString& program, const QStringList& arguments, const QByteArray& line,
             bool newcomer = false)
{
    if (!StartupWorld::get().error.isEmpty()) {
        state.SkipWithError(StartupWorld::get().error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        QProcessEnvironment environment = StartupWorld::get().environment;
        QTemporaryDir fresh;
        if (newcomer)
            environment.insert(QStringLiteral("VEXLO_DATA_DIR"), fresh.path());
        const double seconds = secondsToLine(program, arguments, line, environment);
        if (seconds < 0) {
            state.SkipWithError(("no first frame from " + program).toStdString().c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

/// The fields of /proc statm this benchmark reads.
enum class Statm { resident = 1, shared = 2 };

/// Memory of a running process in megabytes, from its /proc statm (pages times the page size): all it holds
/// resident, or the part of that in file pages others may share (the libraries, the software renderer's);
/// negative when it cannot be read.
double statmMegabytes(qint64 pid, Statm field = Statm::resident)
{
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    const auto index = qsizetype(field);
    bool ok = false;
    const qint64 pages = fields.size() > index ? fields[index].toLongLong(&ok) : 0;
    return ok ? double(pages) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : -1;
}

/// The memory budgets of a start and of a session, in megabytes.
constexpr double freshStartBudget = 150;
constexpr double sessionGrowthBudget = 20;

/// What the session of the last memory run added after its first round, in megabytes (at least a trace, as a
/// benchmark's time must be positive).
double& sessionGrowth()
{
    static double megabytes = -1;
    return megabytes;
}

/// What one run of the app used: after its first frame had settled, after the first round of the session, and at
/// its end.
struct MemoryRun
{
    double fresh = -1;
    double freshShared = -1;
    double firstRound = -1;
    double end = -1;
    double endShared = -1;
    QString error;
};

/// A running `vexlo` driven by links, as a person would open them from elsewhere: each hands the running app a
/// screen to show.
class DrivenApp
{
public:
    explicit DrivenApp(const QProcessEnvironment& environment) : environment_(environment)
    {
        app_.setProcessEnvironment(environment);
        app_.start(buildDir + QStringLiteral("/app/shell/vexlo"), {});
    }
    ~DrivenApp()
    {
        app_.terminate();
        if (!app_.waitForFinished(10000))
            app_.kill();
    }
    DrivenApp(const DrivenApp&) = delete;
    DrivenApp& operator=(const DrivenApp&) = delete;

    bool waitForFirstFrame()
    {
        QByteArray output;
        const bool framed = QTest::qWaitFor(
            [&] {
                output += app_.readAllStandardOutput();
                return output.contains("[Shell] first frame") || app_.state() == QProcess::NotRunning;
            },
            30000);
        return framed && app_.state() == QProcess::Running;
    }
    /// Hands `link` over and lets the screen it opens settle.
    bool open(const QString& link, int settleMs = 400)
    {
        QProcess handOver;
        handOver.setProcessEnvironment(environment_);
        handOver.start(buildDir + QStringLiteral("/app/shell/vexlo"), {link});
        const bool handed = handOver.waitForFinished(10000) && handOver.exitCode() == 0;
        QTest::qWait(settleMs);
        return handed && app_.state() == QProcess::Running;
    }
    /// Presses Escape in the app's window, as a person closes the screen on top; false without xdotool.
    bool pressEscape(int settleMs = 400)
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
        if (windows.isEmpty() || windows.last().isEmpty())
            return false;
        QProcess key;
        key.setProcessEnvironment(environment_);
        key.start(xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                            QString::fromLatin1(windows.last()), QStringLiteral("key"), QStringLiteral("Escape")});
        const bool pressed = key.waitForFinished(5000) && key.exitCode() == 0;
        QTest::qWait(settleMs);
        return pressed;
    }
    double resident(Statm field = Statm::resident) const { return statmMegabytes(app_.processId(), field); }

private:
    QProcessEnvironment environment_;
    QProcess app_;
};

QString detailLink(const QUuid& id)
{
    return QStringLiteral("vexlo://open?screen=WORKOUT_DETAIL&workoutId=") +
           id.toString(QUuid::WithoutBraces).toUpper();
}

/// How long the app is left alone before its memory is read after a round.
constexpr int idleMs = 1500;

/// A start on the stored years, then a session in rounds: each opens the workout tab and the leaderboard on the
/// home tab, and the first 20 open and close a workout's detail before them; 25 rounds switch tabs 50 times.
MemoryRun measureMemory(const QProcessEnvironment& environment, int rounds)
{
    MemoryRun run;
    QList<QUuid> workouts;
    {
        WorkoutRepository repository(WorkoutRepository::sharedContainer());
        for (const int year : repository.availableYears()) {
            for (const auto& workout : repository.workoutsInYear(year))
                workouts.append(workout.id);
        }
    }
    if (workouts.isEmpty()) {
        run.error = QStringLiteral("no workout is stored");
        return run;
    }
    DrivenApp app(environment);
    if (!app.waitForFirstFrame()) {
        run.error = QStringLiteral("the app showed no first frame");
        return run;
    }
    QTest::qWait(3000); // what starts after the first frame (the sync, the tabs' data) has run
    run.fresh = app.resident();
    run.freshShared = app.resident(Statm::shared);
    for (int round = 0; round < rounds; ++round) {
        // The detail and the leaderboard sheet are closed as a person closes them, when xdotool is there.
        bool handled = true;
        if (round < 20) {
            handled = app.open(detailLink(workouts[round % workouts.size()]), 800);
            app.pressEscape();
        }
        handled = handled && app.open(QStringLiteral("vexlo://open?screen=WORKOUT")) &&
                  app.open(QStringLiteral("vexlo://open?screen=TRODBOARD"));
        app.pressEscape();
        if (!handled) {
            run.error = QStringLiteral("the app did not take the links of round %1").arg(round + 1);
            return run;
        }
        // Read once the app is idle again, as a person pauses: the closing screen has slid away and the app has
        // handed back what it freed; read at once, the figure would catch the close half done.
        if (round == 0) {
            QTest::qWait(idleMs);
            run.firstRound = app.resident();
        }
    }
    QTest::qWait(idleMs);
    run.end = app.resident();
    run.endShared = app.resident(Statm::shared);
    return run;
}

void BM_ResidentMemory(benchmark::State& state)
{
    if (!StartupWorld::get().error.isEmpty()) {
        state.SkipWithError(StartupWorld::get().error.toStdString().c_str());
        return;
    }
    const int rounds = bench::smokeRun() ? 2 : 25;
    for (auto _ : state) {
        const MemoryRun run = measureMemory(StartupWorld::get().environment, rounds);
        if (!run.error.isEmpty()) {
            state.SkipWithError(run.error.toStdString().c_str());
            return;
        }
        bench::addFigure(QStringLiteral("shell resident memory after the start"), run.fresh, QStringLiteral("MB"));
        bench::addFigure(QStringLiteral("shell resident memory after the start in shared file pages (libraries)"),
                         run.freshShared, QStringLiteral("MB"));
        bench::addFigure(QStringLiteral("shell resident memory after the first round"), run.firstRound,
                         QStringLiteral("MB"));
        bench::addFigure(QStringLiteral("shell resident memory after %1 rounds").arg(rounds), run.end,
                         QStringLiteral("MB"));
        // Far below the start's, it says the system took file pages back meanwhile: a machine short of memory.
        bench::addFigure(QStringLiteral("shell resident memory after %1 rounds in shared file pages").arg(rounds),
                         run.endShared, QStringLiteral("MB"));
        // A goal is a ratio of two benchmarks' times: the megabytes stand in as milliseconds, against budgets
        // reported the same way.
        state.SetIterationTime(run.fresh / 1000.0);
        sessionGrowth() = std::max(run.end - run.firstRound, 0.001);
    }
}

/// Reports `megabytes` as the time of each iteration; skipped while it is unknown.
void reportMegabytes(benchmark::State& state, double megabytes)
{
    for (auto _ : state) {
        if (megabytes <= 0) {
            state.SkipWithError("the memory run did not finish");
            return;
        }
        state.SetIterationTime(megabytes / 1000.0);
    }
}

void BM_SessionGrowth(benchmark::State& state)
{
    reportMegabytes(state, sessionGrowth());
}

void BM_FreshStartBudget(benchmark::State& state)
{
    reportMegabytes(state, freshStartBudget);
}

void BM_SessionGrowthBudget(benchmark::State& state)
{
    reportMegabytes(state, sessionGrowthBudget);
}

void BM_BareQuickWindowFirstFrame(benchmark::State& state)
{
    measure(state, QStringLiteral(VEXLO_BARE_WINDOW), {}, "[Bare] first frame");
}

void BM_VexloFirstFrame(benchmark::State& state)
{
    measure(state, buildDir + QStringLiteral("/app/shell/vexlo"), {QStringLiteral("--exit-after-first-frame")},
            "[Shell] first frame");
}

void BM_OnboardingFirstFrame(benchmark::State& state)
{
    measure(state, buildDir + QStringLiteral("/app/shell/vexlo"), {QStringLiteral("--exit-after-first-frame")},
            "[Shell] first frame", true);
}

const bool registered = [] {
    const int n = iterations();
    benchmark::RegisterBenchmark("BM_BareQuickWindowFirstFrame", BM_BareQuickWindowFirstFrame)
        ->Iterations(n)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_VexloFirstFrame", BM_VexloFirstFrame)
        ->Iterations(n)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OnboardingFirstFrame", BM_OnboardingFirstFrame)
        ->Iterations(n)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // Memory after the start-up runs, which it must not slow; one run, as it takes a minute.
    for (const auto& [name, function] :
         {std::pair{"BM_ResidentMemory", &BM_ResidentMemory}, std::pair{"BM_SessionGrowth", &BM_SessionGrowth},
          std::pair{"BM_FreshStartBudget", &BM_FreshStartBudget},
          std::pair{"BM_SessionGrowthBudget", &BM_SessionGrowthBudget}})
        benchmark::RegisterBenchmark(name, function)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    const QString suffix = QStringLiteral("/iterations:%1/manual_time").arg(n);
    const QString once = QStringLiteral("/iterations:1/manual_time");
    bench::addGoal(QStringLiteral("shell resident memory after a start vs 150 MB"),
                   QStringLiteral("BM_ResidentMemory") + once, QStringLiteral("BM_FreshStartBudget") + once, 1.0);
    bench::addGoal(QStringLiteral("shell resident memory a session adds after its first round vs 20 MB"),
                   QStringLiteral("BM_SessionGrowth") + once, QStringLiteral("BM_SessionGrowthBudget") + once, 1.0);
    bench::addGoal(QStringLiteral("shell cold start to first frame"), QStringLiteral("BM_VexloFirstFrame") + suffix,
                   QStringLiteral("BM_BareQuickWindowFirstFrame") + suffix, 1.3);
    bench::addGoal(QStringLiteral("onboarding's first screen to first frame"),
                   QStringLiteral("BM_OnboardingFirstFrame") + suffix,
                   QStringLiteral("BM_BareQuickWindowFirstFrame") + suffix, 1.5);
    return true;
}();

} // namespace
