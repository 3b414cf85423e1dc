// The app lock with Vexlo itself, on a desktop of the test's own (Xvfb and openbox): Vexlo starts the screen-time
// service, the lock holds with Vexlo closed or killed, and walking the goal lifts it.
#include "platform/core/DataDirectory.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/screentime/ScreenTimeService.h"
#include "tests/support/LockedDesktop.h"
#include "tests/support/ProcessRun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::test;

namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr int coverBoundMs = 5000;
constexpr int liftBoundMs = 3000;
#else
constexpr int coverBoundMs = 1000;
constexpr int liftBoundMs = 300;
#endif

class AppLockServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.ok()) << session.error().toStdString();
        ASSERT_TRUE(applications.ok());

        // A person who set the lock up before: screen time allowed, Calc chosen, the lock on.
        ASSERT_TRUE(DataDirectory::ensurePrivateDirectory(DataDirectory::platform()));
        QFile answer(DataDirectory::platform() + QStringLiteral("/screentime-authorization.json"));
        ASSERT_TRUE(answer.open(QIODevice::WriteOnly));
        answer.write(R"({"status":"approved"})");
        answer.close();
        DefaultsSuite& suite = DefaultsSuite::appGroupOrStandard();
        suite.setValue(QStringLiteral("hasCompletedOnboarding"), true);
        suite.setValue(QStringLiteral("appLockEnabled"), true);
        suite.setValue(QStringLiteral("appLockSelection"),
                       QStringLiteral(R"({"applications":["calc.desktop"],"categories":[],"webDomains":[]})"));
        ASSERT_TRUE(suite.synchronize());
        const ProcessResult grant = test::run(builtProgram("/platform/health/tool/vexlo-device"),
                                              {QStringLiteral("authorization"), QStringLiteral("grant")});
        ASSERT_EQ(grant.exitCode, 0) << grant.err.toStdString();
        // A morning's walk already: each Vexlo's first reading of the health store then says so in its log.
        const ProcessResult morning = test::run(builtProgram("/platform/health/tool/vexlo-device"),
                                                {QStringLiteral("steps"), QStringLiteral("1000")});
        ASSERT_EQ(morning.exitCode, 0) << morning.err.toStdString();
    }

    void TearDown() override
    {
        if (vexlo.state() != QProcess::NotRunning) {
            vexlo.kill();
            vexlo.waitForFinished(5000);
        }
        // The service runs on its own: it ends with the display.
        session.stop();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = applications.environment(session.environment());
        environment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
        return environment;
    }

    /// Starts Vexlo without its simulated device's history and waits until its log holds `waitFor`.
    void startVexlo(const char* waitFor)
    {
        vexloOutput.clear();
        vexlo.setProcessEnvironment(environment());
        vexlo.setProcessChannelMode(QProcess::MergedChannels);
        vexlo.start(builtProgram("/app/shell/vexlo"), {QStringLiteral("--no-simulated-device")});
        ASSERT_TRUE(X11Session::waitFor(
            [&] {
                vexloOutput += QString::fromUtf8(vexlo.readAll());
                return vexloOutput.contains(QLatin1String(waitFor)) || vexlo.state() == QProcess::NotRunning;
            },
            90000))
            << "no \"" << waitFor << "\" in Vexlo's log:\n"
            << vexloOutput.toStdString();
        ASSERT_EQ(vexlo.state(), QProcess::Running) << vexloOutput.toStdString();
    }

    bool coveredWithin(quint32 window, int timeoutMs)
    {
        return X11Session::waitFor([&] { return isCovered(session, window); }, timeoutMs);
    }

    X11Session session;
    LockableEntries applications;
    QProcess vexlo;
    QString vexloOutput;
};

TEST_F(AppLockServiceTest, TheLockHoldsWithVexloClosedOrKilledAndTheGoalLiftsIt)
{
    LockableProgram locked(session, LockableEntries::calc());
    ASSERT_TRUE(locked.started());
    const quint32 window = locked.windows().first();

    startVexlo("started the screen-time service");
    ASSERT_TRUE(coveredWithin(window, coverBoundMs + 5000)) << vexloOutput.toStdString();
    // Closed as its window's close does: the lock stays.
    vexlo.terminate();
    ASSERT_TRUE(vexlo.waitForFinished(30000));
    QTest::qWait(1000);
    EXPECT_TRUE(isCovered(session, window)) << "Vexlo closed, the window is still covered";
    EXPECT_TRUE(screentime::ScreenTimeService::isRunning());

    // The next Vexlo finds the service running and starts no second one.
    startVexlo("first frame after");
    EXPECT_FALSE(vexloOutput.contains("started the screen-time service")) << vexloOutput.toStdString();
    vexlo.kill();
    ASSERT_TRUE(vexlo.waitForFinished(10000));
    QTest::qWait(1000);
    EXPECT_TRUE(isCovered(session, window)) << "Vexlo killed, the window is still covered";
    EXPECT_EQ(pixelsOf(session, lockableColour), 0);

    // Walking the goal with Vexlo running lifts the shield at once. (Steps that land while Vexlo reads the health
    // store at its start reach the lock only at its next reading: the walk waits until a short walk shows that the
    // lock hears of steps as they land.)
    startVexlo("first frame after");
    DefaultsSuite& suite = DefaultsSuite::appGroupOrStandard();
    const auto publishedSteps = [&] {
        suite.refresh();
        return suite.integerValue(QStringLiteral("appLockCurrentSteps"));
    };
    bool hears = false;
    for (int stroll = 0; stroll < 20 && !hears; ++stroll) {
        const qint64 before = publishedSteps();
        const ProcessResult walked = test::run(builtProgram("/platform/health/tool/vexlo-device"),
                                               {QStringLiteral("steps"), QStringLiteral("10")}, 60000, environment());
        ASSERT_EQ(walked.exitCode, 0) << walked.err.toStdString();
        hears = X11Session::waitFor([&] { return publishedSteps() > before; }, 3000);
    }
    ASSERT_TRUE(hears) << "the lock heard of no steps:\n" << vexloOutput.toStdString();
    ASSERT_TRUE(isCovered(session, window));
    QElapsedTimer clock;
    const ProcessResult walk = test::run(builtProgram("/platform/health/tool/vexlo-device"),
                                         {QStringLiteral("steps"), QStringLiteral("12000")}, 60000, environment());
    clock.start();
    ASSERT_EQ(walk.exitCode, 0) << walk.err.toStdString();
    const bool lifted = X11Session::waitFor([&] { return shields(session).isEmpty(); }, 20000);
    vexloOutput += QString::fromUtf8(vexlo.readAll());
    suite.refresh();
    QFile store(DataDirectory::appGroupContainer() + QStringLiteral("/ManagedSettings/stepGoalLock.json"));
    store.open(QIODevice::ReadOnly);
    QFile serviceLog(screentime::ScreenTimeService::logFileName());
    serviceLog.open(QIODevice::ReadOnly);
    ASSERT_TRUE(lifted) << vexloOutput.toStdString() << "\nsteps "
                        << suite.integerValue(QStringLiteral("appLockCurrentSteps")) << " unlocked "
                        << suite.boolValue(QStringLiteral("appLockUnlockedToday")) << "\nstore "
                        << store.readAll().toStdString() << "\nservice " << serviceLog.readAll().toStdString();
    std::printf("the goal walked, the shield went in %lld ms\n", static_cast<long long>(clock.elapsed()));
    EXPECT_LT(clock.elapsed(), liftBoundMs);
    session.activate(window);
    ASSERT_TRUE(X11Session::waitFor([&] { return session.inputFocus() == window; }, 2000));
    ASSERT_TRUE(session.key(QStringLiteral("a")));
    EXPECT_TRUE(X11Session::waitFor([&] { return locked.count(QStringLiteral("key")) > 0; }, 2000))
        << "the app is usable again";
}

} // namespace
