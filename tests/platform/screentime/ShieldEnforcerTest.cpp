// Which windows the screen-time service covers, and how it follows the lock as the app writes it and keeps its
// shield processes alive. The windows themselves are given: the service's whole under a window manager is
// ScreenTimeServiceTest's.
#include "platform/screentime/ShieldEnforcer.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/screentime/LockStateFollower.h"
#include "platform/screentime/ScreenTimeService.h"
#include "platform/screentime/ShieldProcesses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

using namespace vexlo;
using namespace vexlo::screentime;
using namespace std::chrono_literals;

namespace {

// Stands in for the real shields. The hash shows which windows are covered now, while the counters
// grow with every call. A second cover of the same window would leave the hash as it was and show
// up in the count alone.
class RecordingCovers final : public ShieldCovers
{
public:
    void cover(quint32 window, const LockableApplication& application) override
    {
        covered.insert(window, application.id);
        ++covers;
    }
    void uncover(quint32 window) override
    {
        covered.remove(window);
        ++uncovers;
    }
    QHash<quint32, QString> covered;
    int covers = 0;
    int uncovers = 0;
};

// The two applications are matched in different ways: calculator by its window class CalcMain, and
// game, which has none, by its program name tetris.
const LockableApplication calculator{"org.example.Calc.desktop", "Calc", {}, {"Utility"}, "CalcMain", "calc"};
const LockableApplication game{"game.desktop", "Game", {}, {"Game"}, {}, "tetris"};

// The last field follows from the id, 101 for window 1, so that no two windows of a test share it.
ClientWindow window(quint32 id, const QString& instance, const QString& className)
{
    return ClientWindow{id, instance, className, 100 + id};
}

// The two flags say that the lock is switched on and that today is not yet unlocked, the one
// combination in which the listed applications are shielded.
LockState locked(QSet<QString> applications, QSet<QString> categories = {})
{
    return LockState{std::move(applications), std::move(categories), true, false};
}

class ShieldEnforcerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Applications and windows are set before any lock state, so a test's setLockState has to
        // work out the covers from what is already known. Window 5 has the calculator's class but
        // a shield's instance name: matched by class alone, a shield would be covered by another
        // shield.
        enforcer.setApplications({calculator, game});
        enforcer.setWindows({window(1, "calc", "CalcMain"), window(2, "calc", "CalcMain"),
                             window(3, "tetris", "Tetris"), window(4, "xterm", "XTerm"),
                             window(5, "vexlo-shield", "CalcMain")});
    }
    RecordingCovers covers;
    // Keeps a reference to covers and still calls it while being destroyed. Members are destroyed
    // in reverse order, so it must stay declared after covers.
    ShieldEnforcer enforcer{covers};
};

TEST_F(ShieldEnforcerTest, EveryWindowOfAShieldedApplicationIsCoveredWhicheverIsActive)
{
    enforcer.setLockState(locked({calculator.id}));
    EXPECT_EQ(covers.covered, (QHash<quint32, QString>{{1, calculator.id}, {2, calculator.id}}))
        << "both of its windows, and never a shield's own";
    // A new state replaces the old one and is not added to it: windows 1 and 2 are uncovered as
    // window 3 is covered.
    enforcer.setLockState(locked({}, {"Game"}));
    EXPECT_EQ(covers.covered, (QHash<quint32, QString>{{3, game.id}})) << "a category shields its applications";
    // Applications and categories add up, so windows 1, 2 and 3 are covered.
    enforcer.setLockState(locked({calculator.id}, {"Game"}));
    EXPECT_EQ(covers.covered.size(), 3);
}

TEST_F(ShieldEnforcerTest, OneShieldAWindowForAsLongAsItIsThere)
{
    enforcer.setLockState(locked({calculator.id}));
    ASSERT_EQ(covers.covers, 2);
    // The windows coming and going, reported again and again, as a session reports them.
    enforcer.setWindows({window(1, "calc", "CalcMain"), window(2, "calc", "CalcMain"), window(4, "xterm", "XTerm")});
    // The same windows in another order. The enforcer has to compare them by id, as a comparison
    // of the lists by position would cover them afresh.
    enforcer.setWindows({window(2, "calc", "CalcMain"), window(1, "calc", "CalcMain"), window(4, "xterm", "XTerm")});
    EXPECT_EQ(covers.covers, 2) << "no second shield over a covered window";
    enforcer.setWindows({window(2, "calc", "CalcMain")});
    EXPECT_EQ(covers.covered, (QHash<quint32, QString>{{2, calculator.id}})) << "a window that went has no shield";
    // The id stays and the class changes, so knowing the id is not enough: a covered window has to
    // be matched again on every report.
    enforcer.setWindows({window(2, "xterm", "XTerm")});
    EXPECT_TRUE(covers.covered.isEmpty()) << "a window whose class changed to an unlocked one";
}

TEST_F(ShieldEnforcerTest, EachWayOfLiftingTheLockUncoversEverything)
{
    struct Case
    {
        const char* what;
        LockState state;
    };
    // In the last two cases the calculator is still listed in the store, so the flags must win
    // over the list. In the first the list is empty as well.
    const Case cases[] = {
        {"the goal walked: the store cleared", LockState{{}, {}, true, true}},
        {"unlocked for the day, the store not yet cleared", LockState{{calculator.id}, {}, true, true}},
        {"switched off", LockState{{calculator.id}, {}, false, false}},
    };
    for (const Case& c : cases) {
        // Locks again before each case, so that every case starts from two covered windows and has
        // something to lift.
        enforcer.setLockState(locked({calculator.id}));
        ASSERT_EQ(covers.covered.size(), 2) << c.what;
        enforcer.setLockState(c.state);
        EXPECT_TRUE(covers.covered.isEmpty()) << c.what;
    }
}

TEST(ShieldEnforcer, LeavingUncoversWhatItCovered)
{
    RecordingCovers covers;
    {
        // The inner scope destroys the enforcer while covers is still there to be looked at. No
        // lock was lifted, so the uncovering comes from the destructor.
        ShieldEnforcer enforcer(covers);
        enforcer.setApplications({calculator});
        enforcer.setWindows({window(1, "calc", "CalcMain")});
        enforcer.setLockState(locked({calculator.id}));
        ASSERT_EQ(covers.covered.size(), 1);
    }
    EXPECT_TRUE(covers.covered.isEmpty());
}

// The lock's state as the app writes it ---------------------------------------------------------------------

class LockStateFollowerTest : public ::testing::Test
{
protected:
    // The suite is shared and outlives the test, unlike the temporary directory. Both switches are
    // therefore set to a known state here and removed again in TearDown, or they would carry over
    // into other tests.
    void SetUp() override
    {
        suite.setValue(QString::fromLatin1(LockStateFollower::enabledKey), true);
        suite.setValue(QString::fromLatin1(LockStateFollower::unlockedTodayKey), false);
    }
    void TearDown() override
    {
        suite.remove(QString::fromLatin1(LockStateFollower::enabledKey));
        suite.remove(QString::fromLatin1(LockStateFollower::unlockedTodayKey));
    }
    QTemporaryDir dir;
    // Built from dir, which must be declared first. The directory itself is not created, and the
    // first test relies on that.
    QString stores = dir.filePath("ManagedSettings");
    DefaultsSuite& suite = DefaultsSuite::appGroupOrStandard();
};

TEST_F(LockStateFollowerTest, EveryStoreIsReadAndAStoreWrittenAnewIsSeenAtOnce)
{
    LockStateFollower follower(stores, suite);
    EXPECT_FALSE(follower.state().shieldsAnything()) << "no store yet";
    // The changes to files arrive through the event loop, which wait() runs. A change made just
    // before wait() is therefore not missed.
    QSignalSpy changed(&follower, &LockStateFollower::stateChanged);
    ManagedSettingsStore lock(stores, "stepGoalLock");
    lock.setShieldedApplications(QSet<QString>{calculator.id});
    // The directory did not exist: its coming is seen in the one above it.
    ASSERT_TRUE(changed.wait(1000));
    EXPECT_EQ(follower.state(), locked({calculator.id}));
    ManagedSettingsStore other(stores, "another");
    other.setShieldedCategories(QSet<QString>{"Game"});
    ASSERT_TRUE(changed.wait(1000));
    // The stores are joined: the application comes from one file and the category from the other.
    // Clearing the first below must leave the category standing.
    EXPECT_EQ(follower.state(), locked({calculator.id}, {"Game"}));
    lock.clearAllSettings();
    ASSERT_TRUE(changed.wait(1000)) << "a file replaced by a new one is still followed";
    EXPECT_EQ(follower.state(), locked({}, {"Game"}));
}

TEST_F(LockStateFollowerTest, TheLocksSwitchesAreFollowed)
{
    // Written before the follower exists, so the first state has to be read on construction and
    // not upon a change.
    ManagedSettingsStore(stores, "stepGoalLock").setShieldedApplications(QSet<QString>{calculator.id});
    LockStateFollower follower(stores, suite);
    ASSERT_TRUE(follower.state().shieldsAnything());
    QSignalSpy changed(&follower, &LockStateFollower::stateChanged);
    // A switch is reported within setValue itself: the count is right at once, with no wait for
    // the event loop as there is for the files.
    suite.setValue(QString::fromLatin1(LockStateFollower::unlockedTodayKey), true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(follower.state().shieldsAnything());
    // Two more signals: the lock is in force again after this line and lifted by the next one,
    // which brings the count from 1 to 3.
    suite.setValue(QString::fromLatin1(LockStateFollower::unlockedTodayKey), false);
    suite.setValue(QString::fromLatin1(LockStateFollower::enabledKey), false);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_FALSE(follower.state().shieldsAnything());
    suite.setValue(QStringLiteral("stepGoal"), 12000);
    EXPECT_EQ(changed.count(), 3) << "other settings are no news";
}

// The shield processes ---------------------------------------------------------------------------------------

/// A shield program that writes its arguments to a file and waits to be ended.
class ShieldProcessesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Each start appends one line, so the lines count the starts. The exec puts sleep in the
        // shell's place under the same process id, so killing that id ends the whole shield and
        // leaves no child behind.
        script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\nexec sleep 60\n").arg(started).toUtf8());
        script.close();
        // The file has to be executable to be started, and readable because the shell reads the
        // script from it.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Time moves when a test advances it, so the delays between restarts are tested without
        // waiting them out. Starting and ending a process still take real time, which is why the
        // tests poll as well.
        Clock::install(clock);
        Log::setSinkForTesting([this](const QString& line) { log.append(line); });
    }
    void TearDown() override
    {
        // The sink captures this fixture and must be gone before the fixture is, or a later log
        // line would write into a destroyed list.
        Log::setSinkForTesting({});
        Clock::install(nullptr);
    }
    QStringList starts() const
    {
        // No file means that no shield has started yet, which counts as an empty list.
        QFile file(started);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }
    /// Kills the shield of `window` and waits until the processes saw it end.
    void killShield(ShieldProcesses& shields, quint32 of)
    {
        // The check matters beyond the test: kill() with process id 0 would signal the test's own
        // process group.
        const qint64 pid = shields.processId(of);
        ASSERT_GT(pid, 0);
        ::kill(pid_t(pid), SIGKILL);
        // The id falls back to 0 when the end has been noticed. Advancing the clock before that
        // would move time on while no restart is due yet.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shields.processId(of) == 0; }, 5000));
    }
    bool startsBecome(int count)
    {
        // Looks for the exact number and returns as soon as it is met. A start that comes later
        // goes unseen, so tests that rule one out wait and count again.
        return QTest::qWaitFor([&] { return starts().size() == count; }, 5000);
    }

    QTemporaryDir dir;
    QString program = dir.filePath("shield");
    QString started = dir.filePath("started");
    // Starts at a fixed moment, so no test depends on the time of day at which it runs.
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 6, 3), QTime(9, 0), Qt::UTC));
    QStringList log;
};

TEST_F(ShieldProcessesTest, AShieldIsStartedOverItsWindowOnceAndEndedWhenUncovered)
{
    ShieldProcesses shields(program);
    shields.cover(0x1a00007, calculator);
    shields.cover(0x1a00007, calculator);
    ASSERT_TRUE(startsBecome(1));
    // The shield is given the application's display name, not its id, and the window in
    // hexadecimal. The echo joins the arguments with spaces.
    EXPECT_EQ(starts().first(), "--application Calc --cover-window 0x1a00007");
    // Taken before uncover, after which the id can no longer be asked for.
    const qint64 pid = shields.processId(0x1a00007);
    shields.uncover(0x1a00007);
    EXPECT_EQ(shields.processId(0x1a00007), 0);
    // Signal 0 sends nothing and tells whether the process exists. An ended child counts as
    // existing until its parent has collected it, so this also shows that the shield was reaped.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(pid_t(pid), 0) != 0; }, 3000)) << "the shield ended";
    QTest::qWait(100);
    EXPECT_EQ(starts().size(), 1) << "and was not started again";
}

TEST_F(ShieldProcessesTest, AShieldThatDiesIsStartedAgainAtOnceThenSpacedOutAndSaidOnce)
{
    ShieldProcesses shields(program);
    shields.cover(7, calculator);
    ASSERT_TRUE(startsBecome(1));
    // Each round kills the shield and moves the clock by the quick delay, which must be enough for
    // a new start: after round 1 there are two starts, after round 2 three.
    for (int restart = 1; restart <= ShieldProcesses::quickRestarts; ++restart) {
        killShield(shields, 7);
        clock->advance(ShieldProcesses::quickRestartDelay);
        ASSERT_TRUE(startsBecome(1 + restart)) << restart;
    }
    killShield(shields, 7);
    // The quick restarts are used up, so the delay that was enough before must now start nothing.
    // The short real wait gives a wrong start the time to show itself.
    clock->advance(ShieldProcesses::quickRestartDelay);
    QTest::qWait(200);
    EXPECT_EQ(starts().size(), 1 + ShieldProcesses::quickRestarts) << "no storm of shields";
    clock->advance(2s);
    EXPECT_TRUE(startsBecome(2 + ShieldProcesses::quickRestarts)) << "but the window is covered again";
    killShield(shields, 7);
    // The pause has grown: the restart before was there after 2 seconds more, and this one is
    // given 4.
    clock->advance(4s);
    EXPECT_TRUE(startsBecome(3 + ShieldProcesses::quickRestarts));
    // The shield died several times, but each kind of message is logged once, so a shield that
    // keeps failing does not fill the log.
    EXPECT_EQ(log.filter("ended; it is started again").size(), 1) << log.join('\n').toStdString();
    EXPECT_EQ(log.filter("keeps ending").size(), 1) << log.join('\n').toStdString();
    shields.uncover(7);
}

TEST_F(ShieldProcessesTest, AShieldProgramThatCannotStartIsTriedAgainWithoutAStorm)
{
    ShieldProcesses shields(dir.filePath("missing"));
    shields.cover(9, calculator);
    // Eight seconds on the test's clock leave room for several attempts. The events are processed
    // in each step because a failed start and the next attempt are handled there.
    for (int i = 0; i < 8; ++i) {
        clock->advance(1s);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(log.filter("could not be started").size(), 1) << log.join('\n').toStdString();
    EXPECT_LE(log.filter("keeps ending").size(), 1);
    EXPECT_EQ(shields.processId(9), 0);
}

// The service's lock ------------------------------------------------------------------------------------------

TEST(ScreenTimeServiceLock, OneHolderAtATimeAndTheAppSeesWhetherOneRuns)
{
    // The lock file can be created only in a directory that exists, and on a fresh account it may
    // not be there yet.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ScreenTimeService::lockFileName()).absolutePath()));
    // Needs a session in which no screen-time service holds this lock file; a running one makes
    // the test fail here.
    EXPECT_FALSE(ScreenTimeService::isRunning());
    {
        ServiceLock held(ScreenTimeService::lockFileName());
        ASSERT_TRUE(held.held());
        EXPECT_TRUE(ScreenTimeService::isRunning());
        // The lock is refused to a second holder even within the same process, so the test needs
        // no other process to show it.
        ServiceLock second(ScreenTimeService::lockFileName());
        EXPECT_FALSE(second.held());
        // The program does not exist, so the true can only come from the check for a running
        // service and not from a start.
        EXPECT_TRUE(ScreenTimeService::startIfNotRunning(QStringLiteral("/nonexistent/vexlo-screentime")))
            << "one runs: nothing is started";
    }
    EXPECT_FALSE(ScreenTimeService::isRunning()) << "the lock goes with its holder";
    EXPECT_FALSE(ScreenTimeService::startIfNotRunning(QString()));
}

} // namespace
