// Cold start of `vexlo` to its first rendered frame, against a bare Qt Quick window of the same size showing one
// text, started the same way in the same run: once for a person who finished onboarding, once for a newcomer, whose
// first frame is the onboarding's first screen. Both are child processes on one X display (an Xvfb of the benchmark's own when none is
// set); the app starts over a health store holding two years and the step days a first run stored.
#include "app/settings/Settings.h"
#include "bench/support/Bench.h"
#include "platform/health/HealthDatabase.h"
#include "platform/health/HealthStore.h"
#include "platform/health/SimulatedDevice.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <memory>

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

    /// Two years in the health store, onboarding done with health access answered, and one run of the app to
    /// store its step days.
    void seedData()
    {
        const int days = bench::smokeRun() ? health::firstScreenDays : 730;
        if (!health::seedHistory(health::HealthStore::defaultPath(), days, &error))
            return;
        if (!grantHealthAccess())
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
    const QString suffix = QStringLiteral("/iterations:%1/manual_time").arg(n);
    bench::addGoal(QStringLiteral("shell cold start to first frame"), QStringLiteral("BM_VexloFirstFrame") + suffix,
                   QStringLiteral("BM_BareQuickWindowFirstFrame") + suffix, 1.3);
    bench::addGoal(QStringLiteral("onboarding's first screen to first frame"),
                   QStringLiteral("BM_OnboardingFirstFrame") + suffix,
                   QStringLiteral("BM_BareQuickWindowFirstFrame") + suffix, 1.5);
    return true;
}();

} // namespace
