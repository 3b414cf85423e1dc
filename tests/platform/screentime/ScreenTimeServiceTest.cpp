// The screen-time service as a person meets it, on a desktop of the test's own (Xvfb and openbox): every window of
// a locked program is covered by a shield of its own however the person reaches for it, the shield's Close closes
// the program, and the shields go when the lock lifts, however it is lifted.
#include "platform/screentime/ScreenTimeService.h"
#include "platform/core/DataDirectory.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/screentime/ScreenTime.h"
#include "tests/support/LockedDesktop.h"
#include "tests/support/ProcessRun.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <csignal>

using namespace vexlo;
using namespace vexlo::screentime;
using namespace vexlo::test;

namespace {

// A sanitized build starts a shield several times slower than a release build (about 0.4 s against 0.1 s here), and
// on a loaded machine its first frames keep it from following for a while.
#ifdef __SANITIZE_ADDRESS__
constexpr int coverBoundMs = 3000;
// Used where a window was covered before and has to be covered again after a move, a change of
// focus or being shown again.
constexpr int followBoundMs = 3000;
#else
// The time a new shield gets to appear over its window, with room for its process to start.
constexpr int coverBoundMs = 1000;
constexpr int followBoundMs = 500;
#endif
/// What "at once" gives a change of the lock: the settings suite is read four times a second.
constexpr int liftBoundMs = 1000;

// This program is installed beside the locked one but is not in the shielded set, so it shows
// whether the service covers too much.
const QString otherEntry = QStringLiteral("[Desktop Entry]\nType=Application\nName=Notes\nExec=notes\n"
                                          "Categories=Office;\n");

QStringList calc(const QStringList& more = {})
{
    return LockableEntries::calc(more);
}

// The geometry reads width x height + x + y. A locked window at 500x400+100+100 ends near x = 600
// and this one starts at 760, so a click on either cannot land on the other. The colour is the one
// counted as 0xff33aa55 in the pixel checks.
QStringList notes()
{
    // Not locked, green, beside the locked one: the window a person switches from (Vexlo, say).
    return {QStringLiteral("--instance"), QStringLiteral("notes"),         QStringLiteral("--class"),
            QStringLiteral("Notes"),      QStringLiteral("--colour"),      QStringLiteral("33aa55"),
            QStringLiteral("--geometry"), QStringLiteral("400x300+760+80")};
}

// The service runs as a process of its own, and the tests reach it from outside: through the
// settings, the windows on the display, its log and signals. It is not started by SetUp, so each
// test first has the lock in place and then calls startService().
class ScreenTimeServiceTest : public ::testing::Test
{
protected:
    // Puts the lock in force before any service runs: switched on, not unlocked for today, and
    // with calc.desktop in the shielded set. The lifting tests later undo one or more of these.
    void SetUp() override
    {
        ASSERT_TRUE(session.ok()) << session.error().toStdString();
        ASSERT_TRUE(applications.ok());
        ASSERT_TRUE(applications.add(QStringLiteral("notes.desktop"), otherEntry));
        setSwitch(QStringLiteral("appLockEnabled"), true);
        setSwitch(QStringLiteral("appLockUnlockedToday"), false);
        store.setShieldedApplications(QSet<QString>{QStringLiteral("calc.desktop")});
    }

    // Some tests end the service themselves or take its display away, so it is killed here only if
    // it still runs. The log is printed first, and just for a failed test.
    void TearDown() override
    {
        if (HasFailure())
            std::printf("the service's log:\n%s\n", qPrintable(serviceLog()));
        if (service.state() != QProcess::NotRunning) {
            service.kill();
            service.waitForFinished(3000);
        }
    }

    /// Written as the app writes its settings; the service is another process, so it goes to the file at once.
    static void setSwitch(const QString& key, bool on)
    {
        DefaultsSuite& suite = DefaultsSuite::appGroupOrStandard();
        suite.setValue(key, on);
        ASSERT_TRUE(suite.synchronize());
    }

    QProcessEnvironment environment() const { return applications.environment(session.environment()); }

    // Returns once the log says that windows are being covered, not as soon as the process exists.
    // Otherwise the service's own start would count against the cover times measured afterwards.
    void startService()
    {
        service.setProcessEnvironment(environment());
        // Errors and normal output go into one stream, so serviceLog() sees both.
        service.setProcessChannelMode(QProcess::MergedChannels);
        service.start(QStringLiteral(VEXLO_SCREENTIME_PROGRAM), {});
        ASSERT_TRUE(service.waitForStarted(5000));
        ASSERT_TRUE(X11Session::waitFor([this] { return serviceLog().contains("covering locked windows"); }, 10000))
            << serviceLog().toStdString();
    }

    // Reading drains the process's buffer, so new output is appended to what was read before.
    // Callers therefore get the whole log since the start, however often they have polled it.
    QString serviceLog()
    {
        serviceOutput += QString::fromUtf8(service.readAll());
        return serviceOutput;
    }

    /// Waits until `windows` are covered (and only then), up to `timeoutMs`; how long it took, or -1.
    qint64 coveredWithin(const QList<quint32>& windows, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        const bool covered = X11Session::waitFor(
            [&] {
                // The windows have to be covered in the same look, not one after the other.
                // std::all_of is true for an empty list, so a result means something only if the
                // program has reported its windows.
                return std::all_of(windows.cbegin(), windows.cend(), [&](quint32 w) { return isCovered(session, w); });
            },
            timeoutMs);
        return covered ? clock.elapsed() : -1;
    }

    // Looks at the whole display, so a shield left over from any window keeps this from
    // succeeding.
    bool noShieldWithin(int timeoutMs)
    {
        return X11Session::waitFor([this] { return shields(session).isEmpty(); }, timeoutMs);
    }

    /// Where the shield over `window` draws its Close button: centred, near its bottom.
    QPoint closeButtonOf(quint32 window)
    {
        const QRect shield = session.frameGeometry(shieldOver(session, window));
        // The margin is 6 % of the shield's height, cut to a whole number and held between 12 and
        // 48. A height of 480 gives 28; 150 would give 9 and is raised to 12; 1000 would give 60
        // and is lowered to 48. With the shield's top at 100 and a height of 480, bottom() is 579
        // and the click goes to y = 579 - 28 - 27 = 524. A change in the shield's layout has to be
        // followed here.
        const int bottomMargin = std::max(12, std::min(48, int(shield.height() * 0.06)));
        return {shield.center().x(), shield.bottom() - bottomMargin - 27};
    }

    X11Session session;
    LockableEntries applications;
    // The test's side of the lock: what is set here reaches the service through the shared
    // container, not through a call.
    ManagedSettingsStore store{DataDirectory::appGroupContainer() + QStringLiteral("/ManagedSettings"),
                               QStringLiteral("stepGoalLock")};
    QProcess service;
    QString serviceOutput;
};

TEST_F(ScreenTimeServiceTest, EveryWindowOfALockedProgramIsCoveredAndNoOtherIs)
{
    startService();
    LockableProgram other(session, notes());
    // Two windows of one program show that shields are counted by window and not by process.
    LockableProgram locked(session, calc({QStringLiteral("--windows"), QStringLiteral("2")}));
    ASSERT_TRUE(locked.started() && other.started());
    const qint64 took = coveredWithin(locked.windows(), coverBoundMs);
    ASSERT_GE(took, 0) << "both windows covered, the one not active too";
    std::printf("first cover of two windows: %lld ms\n", static_cast<long long>(took));
    // Zero is no valid X window, so it stands for "no shield" here and in the later checks.
    EXPECT_EQ(shieldOver(session, other.windows().first()), 0U);
    EXPECT_EQ(shields(session).size(), 2) << "one shield a window";
    // Counts what is really on the screen, so a shield that exists but leaves an edge or a corner
    // free would be noticed.
    EXPECT_EQ(pixelsOf(session, lockableColour), 0) << "nothing of the locked program shows";
    EXPECT_GT(pixelsOf(session, 0xff33aa55), 0) << "the other program shows";
}

TEST_F(ScreenTimeServiceTest, RefocusingTenTimesLeavesTheLockedWindowCoveredAndUnused)
{
    startService();
    LockableProgram other(session, notes());
    LockableProgram locked(session, calc({QStringLiteral("--geometry"), QStringLiteral("500x400+100+100")}));
    const quint32 window = locked.windows().value(0);
    ASSERT_GE(coveredWithin({window}, coverBoundMs), 0);
    // The window may have had the focus while it opened, before its shield came; that share is
    // taken off in the comparison after the loop.
    const int focusedBefore = locked.count(QStringLiteral("focus"));
    const QPoint onOther = session.frameGeometry(other.windows().first()).center();
    // Ten rounds over four ways: the title bar click comes up in rounds 0, 4 and 8, activation in
    // 1, 5 and 9, setting the focus directly in 2 and 6, and Alt+Tab in 3 and 7. Each round starts
    // with a click on the other program, so there is a real change of focus to react to.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        // From the other program to the locked one, by each road a person or a program takes.
        ASSERT_TRUE(session.click(onOther));
        switch (round % 4) {
        case 0:
            ASSERT_TRUE(session.click(session.frameGeometry(window).topLeft() + QPoint(60, 8))) << "its title bar";
            break;
        case 1:
            session.activate(window);
            break;
        case 2:
            // Unlike activate(), this sets the keyboard focus itself, so the window can hold it
            // for a moment before the shield answers.
            session.setInputFocus(window);
            break;
        case 3:
            ASSERT_TRUE(session.key(QStringLiteral("alt+Tab"))) << "the window manager's own switcher";
            break;
        }
        EXPECT_TRUE(X11Session::waitFor(
            [&] {
                // Cover alone is not enough: a covered window that kept the focus would still
                // receive what is typed.
                return isCovered(session, window) && session.activeWindow() != window && session.inputFocus() != window;
            },
            followBoundMs));
        // Typing then goes to the shield.
        ASSERT_TRUE(session.key(QStringLiteral("a")));
    }
    // Taken over the whole run, so a single letter or click that got through in any of the ten
    // rounds fails the test.
    EXPECT_EQ(locked.count(QStringLiteral("key")), 0) << locked.reports().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(locked.count(QStringLiteral("button")), 0);
    // A program that takes the keyboard without asking has it for a moment only: the shield takes it back.
    EXPECT_LE(locked.count(QStringLiteral("focus")) - focusedBefore, 4);
    EXPECT_EQ(pixelsOf(session, lockableColour), 0);
}

// Changes one window in many ways, one after the other, and asks after each whether the shield
// lies on it again in time.
TEST_F(ScreenTimeServiceTest, TheShieldFollowsTheWindowAsItMovesResizesAndMaximises)
{
    startService();
    LockableProgram locked(session, calc());
    const quint32 window = locked.windows().value(0);
    ASSERT_GE(coveredWithin({window}, coverBoundMs), 0);
    struct Step
    {
        const char* what;
        std::function<void()> act;
        /// The frame's width afterwards, where it says something (0: anything).
        int minimumWidth = 0;
    };
    // The steps build on each other and their order matters: "restored" undoes "maximised", and
    // the last step leaves the window on desktop 1, which the checks after the loop rely on. The
    // first two use the same corner, so the second changes the size alone.
    const Step steps[] = {
        {"moved", [&] { session.moveResize(window, QRect(420, 300, 320, 240)); }},
        {"resized", [&] { session.moveResize(window, QRect(420, 300, 640, 480)); }},
        {"maximised", [&] { session.setMaximized(window, true); }, session.screenSize().width()},
        {"restored", [&] { session.setMaximized(window, false); }},
        {"minimised and shown again",
         [&] {
             session.minimize(window);
             // Without this wait the activation could overtake the minimising, and the window
             // would never have been away.
             ASSERT_TRUE(X11Session::waitFor([&] { return session.isMinimized(window); }, 2000));
             session.activate(window);
         }},
        // The shield is what lies under the pointer: a person's drag takes it, never the window, from under it.
        {"dragged by the shield",
         [&] { ASSERT_TRUE(session.drag(session.frameGeometry(window).center(), QPoint(200, 150))); }},
        {"dragged with Alt held",
         [&] {
             ASSERT_TRUE(session.drag(session.frameGeometry(window).center(), QPoint(300, 250), QStringLiteral("alt")));
         }},
        {"sent to the next desktop, which is shown", [&] { session.sendToDesktop(window, 1); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const QRect before = session.frameGeometry(window);
        step.act();
        // Keeps a shield on the old place from being taken for one that has followed. The result
        // is not checked, because a step such as sending the window to another desktop need not
        // change its frame; then this just waits out the second.
        X11Session::waitFor([&] { return session.frameGeometry(window) != before; }, 1000);
        const qint64 took = coveredWithin({window}, followBoundMs);
        EXPECT_GE(took, 0) << "on its frame, title bar included";
        std::printf("%s: covered after %lld ms\n", step.what, static_cast<long long>(took));
        // For "maximised" this proves that the window did grow to the screen's width; for the
        // other steps the minimum is 0 and the check passes.
        EXPECT_GE(session.frameGeometry(window).width(), step.minimumWidth);
        EXPECT_EQ(pixelsOf(session, lockableColour), 0);
    }
    // Back on the first desktop the window and its shield are out of sight; on the window's own, covered again.
    session.showDesktop(0);
    ASSERT_TRUE(X11Session::waitFor([&] { return session.currentDesktop() == 0; }, 2000));
    // A shield that stayed behind here would cover a desktop on which the locked window is not
    // shown.
    EXPECT_TRUE(X11Session::waitFor([&] { return shieldOver(session, window) == 0; }, followBoundMs));
    session.showDesktop(1);
    EXPECT_GE(coveredWithin({window}, followBoundMs), 0);
    EXPECT_EQ(pixelsOf(session, lockableColour), 0);
}

TEST_F(ScreenTimeServiceTest, CloseClosesTheLockedProgram)
{
    startService();
    LockableProgram locked(session, calc());
    const quint32 window = locked.windows().value(0);
    ASSERT_GE(coveredWithin({window}, coverBoundMs), 0);
    ASSERT_TRUE(session.click(closeButtonOf(window)));
    EXPECT_TRUE(locked.waitForFinished(3000)) << "asked to close, it closed";
    // One report shows that the program was asked to close, and asked once, instead of just having
    // its process ended.
    EXPECT_EQ(locked.count(QStringLiteral("delete")), 1);
    EXPECT_TRUE(noShieldWithin(3000)) << "its shield went with it";
}

// Covers the program that ignores the request: it keeps running, so hiding its window takes the
// place of closing it, and the cover has to return with the window.
TEST_F(ScreenTimeServiceTest, AProgramThatWillNotCloseIsMinimisedAndNeverUncovered)
{
    startService();
    LockableProgram locked(session, calc({QStringLiteral("--refuse-close")}));
    const quint32 window = locked.windows().value(0);
    ASSERT_GE(coveredWithin({window}, coverBoundMs), 0);
    // The key goes to whatever has the focus, so Return may be pressed only once the shield has
    // it.
    ASSERT_TRUE(X11Session::waitFor([&] { return session.inputFocus() == shieldOver(session, window); }, 2000));
    ASSERT_TRUE(session.key(QStringLiteral("Return"))) << "the keyboard presses Close too";
    EXPECT_TRUE(X11Session::waitFor([&] { return session.isMinimized(window); }, 3000));
    EXPECT_EQ(locked.count(QStringLiteral("delete")), 1);
    EXPECT_TRUE(locked.isRunning());
    EXPECT_EQ(pixelsOf(session, lockableColour), 0);
    session.activate(window);
    EXPECT_GE(coveredWithin({window}, followBoundMs), 0) << "shown again, it is covered again";
    EXPECT_EQ(pixelsOf(session, lockableColour), 0);
}

TEST_F(ScreenTimeServiceTest, AKilledShieldIsBackAtOnceAndAShieldThatKeepsDyingIsSpacedOut)
{
    startService();
    LockableProgram locked(session, calc());
    const quint32 window = locked.windows().value(0);
    ASSERT_GE(coveredWithin({window}, coverBoundMs), 0);
    // The first three kills have to be made good within the usual cover time; the fourth may take
    // up to 10 seconds, since the service by then spaces out its restarts.
    for (int kill = 0; kill < 4; ++kill) {
        SCOPED_TRACE(kill);
        // The shield's window names its own process, so the signal hits that one shield and leaves
        // the service running.
        const QList<quint32> pid =
            session.x().listProperty(shieldOver(session, window), session.x().atom("_NET_WM_PID"));
        ASSERT_FALSE(pid.isEmpty());
        ::kill(pid_t(pid.first()), SIGKILL);
        // The killed shield's window may stay for a moment. Without this wait it could pass for
        // the new one, and the measured time would be close to nothing.
        ASSERT_TRUE(X11Session::waitFor([&] { return !isCovered(session, window); }, 2000));
        const qint64 back = coveredWithin({window}, kill < 3 ? coverBoundMs : 10000);
        EXPECT_GE(back, 0);
        std::printf("covered again after a killed shield: %lld ms\n", static_cast<long long>(back));
    }
    // Four kills leave one line of each kind: the log notes the first restart and the change to
    // spaced-out restarts, not every single end.
    EXPECT_EQ(serviceLog().count(QStringLiteral("ended; it is started again")), 1) << serviceLog().toStdString();
    EXPECT_EQ(serviceLog().count(QStringLiteral("keeps ending")), 1) << serviceLog().toStdString();
}

TEST_F(ScreenTimeServiceTest, ReachingTheGoalLiftsEveryShieldAtOnce)
{
    startService();
    LockableProgram locked(session, calc({QStringLiteral("--windows"), QStringLiteral("2")}));
    ASSERT_GE(coveredWithin(locked.windows(), coverBoundMs), 0);
    QElapsedTimer clock;
    clock.start();
    // What the app lock does when the goal is walked.
    store.clearAllSettings();
    setSwitch(QStringLiteral("appLockUnlockedToday"), true);
    ASSERT_TRUE(noShieldWithin(2000));
    std::printf("every shield lifted in %lld ms\n", static_cast<long long>(clock.elapsed()));
    // Stricter than the 2000 ms allowed above, which only keeps the test from stopping early. The
    // clock started before the settings were written, so the writing counts too; with a read every
    // 250 ms, about 50 ms remain for the rest.
    EXPECT_LT(clock.elapsed(), 300);
}

// Changes one switch at a time and back again: the window is covered while the lock is enabled and
// not unlocked for today, and either switch alone is enough to lift it.
TEST_F(ScreenTimeServiceTest, TheLocksSwitchesWrittenFromOutsideApplyAtOnceBothWays)
{
    startService();
    LockableProgram locked(session, calc());
    const quint32 window = locked.windows().value(0);
    ASSERT_GE(coveredWithin({window}, coverBoundMs), 0);
    const QString tool = QStringLiteral(VEXLO_DEFAULTS_TOOL);
    // Writes through the command-line tool, a process of its own, so the service can learn of the
    // change from the stored settings alone.
    const auto write = [&](const char* key, const char* value) {
        const ProcessResult run =
            test::run(tool, {QStringLiteral("write"), DefaultsSuite::appGroupName(), QString::fromLatin1(key),
                             QStringLiteral("-bool"), QString::fromLatin1(value)});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    };
    write("appLockEnabled", "false");
    EXPECT_TRUE(noShieldWithin(liftBoundMs)) << "switched off";
    write("appLockEnabled", "true");
    // Two things happen in turn here, the service noticing the switch and a new shield starting,
    // so both bounds are added: 2000 ms in a release build, 4000 ms in a sanitized one.
    EXPECT_GE(coveredWithin({window}, liftBoundMs + coverBoundMs), 0) << "switched on again";
    write("appLockUnlockedToday", "true");
    EXPECT_TRUE(noShieldWithin(liftBoundMs)) << "unlocked for the day";
    write("appLockUnlockedToday", "false");
    EXPECT_GE(coveredWithin({window}, liftBoundMs + coverBoundMs), 0) << "locked again";
}

TEST_F(ScreenTimeServiceTest, OneServiceRunsForADataDirectoryAndStoppingItLiftsTheLock)
{
    startService();
    LockableProgram locked(session, calc());
    const quint32 window = locked.windows().value(0);
    ASSERT_GE(coveredWithin({window}, coverBoundMs), 0);

    // Given the same environment, the second service meets the first one's data directory. It
    // gives way with exit code 0, so being started twice is not reported as an error.
    const ProcessResult second = test::run(QStringLiteral(VEXLO_SCREENTIME_PROGRAM), {}, 20000, environment());
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.out.contains("a screen-time service runs already")) << second.out.toStdString();
    EXPECT_TRUE(isCovered(session, window)) << "the second one touched nothing";

    // The lock is a promise a person makes to themself: one who stops the service has lifted it.
    service.terminate();
    EXPECT_TRUE(service.waitForFinished(5000));
    // Shields are processes of their own, so the end of the service alone does not prove that they
    // are gone.
    EXPECT_TRUE(noShieldWithin(3000));
}

TEST_F(ScreenTimeServiceTest, TheServiceEndsWithTheDisplay)
{
    startService();
    LockableProgram locked(session, calc());
    ASSERT_GE(coveredWithin(locked.windows(), coverBoundMs), 0);
    // Takes the display from under a working service, which has to end by itself with code 0 and
    // not by a crash. TearDown then finds it stopped.
    session.stop();
    ASSERT_TRUE(service.waitForFinished(10000));
    EXPECT_EQ(service.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(service.exitCode(), 0) << serviceLog().toStdString();
    EXPECT_TRUE(serviceLog().contains("the display went away")) << serviceLog().toStdString();
}

// Needs neither a display nor the fixture, as the program answers both calls and ends. Help counts
// as success with 0, while an unknown option gives 2 and one line on the error output.
TEST(ScreenTimeServiceCommandLine, HelpAndWhatItDoesNotUnderstand)
{
    const ProcessResult help = test::run(QStringLiteral(VEXLO_SCREENTIME_PROGRAM), {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: vexlo-screentime")) << help.out.toStdString();
    const ProcessResult stray = test::run(QStringLiteral(VEXLO_SCREENTIME_PROGRAM), {QStringLiteral("--colour")});
    EXPECT_EQ(stray.exitCode, 2);
    EXPECT_EQ(stray.err.trimmed(), "vexlo-screentime: unknown option --colour (see vexlo-screentime --help)");
}

TEST(ScreenTimeServiceCommandLine, UnderWaylandItSaysThatNoWindowIsCoveredAndEnds)
{
    // Starts from the real environment and replaces just the two variables that announce a Wayland
    // session, so no compositor has to run for this test.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    const ProcessResult run = test::run(QStringLiteral(VEXLO_SCREENTIME_PROGRAM), {}, 20000, environment);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("a Wayland session: no window is covered")) << run.out.toStdString();
    // Asked from the test's own process after the run has ended, so a lock left behind by the
    // service would show here.
    EXPECT_FALSE(ScreenTimeService::isRunning()) << "it holds the data directory's lock no longer";
}

} // namespace
