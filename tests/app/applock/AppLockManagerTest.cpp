/*
 * Runs the lock manager in process, with authorization, shields and schedule kept under a
 * temporary directory and its progress and switches in the shared defaults suite. The lock tests
 * drive the manager, a setting or a signal, then read the outcome back from the shield store, the
 * suite or the recorded notifications. Time is a fixed clock, installed before a manager is made
 * and moved by hand. Later tests join the manager to settings, step data and the settings model,
 * which must let go of it before it is destroyed.
 */
#include "app/applock/AppLockManager.h"
#include "app/applock/AppLockSettingsModel.h"
#include "app/applock/compose/AppLockCompose.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "platform/core/Clock.h"
#include "platform/defaults/DefaultsSuite.h"
#include "tests/app/settings/SettingsTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/NoStoreServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::applock;
using namespace vexlo::screentime;
using namespace std::chrono_literals;

namespace {

class FakeLockServices final : public AppLockServices
{
public:
    void sendAppUnlockNotification(qint64 steps, qint64 goal, bool active) override
    {
        sent.append({steps, goal});
        lastActive = active;
    }
    bool isApplicationActive() const override { return active; }
    QList<QPair<qint64, qint64>> sent;
    bool active = false;
    bool lastActive = false;
};

class AppLockManagerTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // UTC has no daylight saving, so midnight lies exactly three hours after the fixture's
        // 21:00, whatever the machine's own zone and locale are.
        Calendar::pinForTesting(CalendarSettings{QTimeZone::utc(), QLocale(QLocale::English), Qt::Sunday});
        Clock::install(clock);
        shared().remove(QStringLiteral("appLockSelection"));
    }
    void TearDown() override
    {
        manager.reset();
        Clock::install(nullptr);
        Calendar::pinForTesting(std::nullopt);
        SettingsFixture::TearDown();
    }
    static DefaultsSuite& shared() { return DefaultsSuite::appGroupOrStandard(); }
    // Stands for a fresh start over the same files and suite. The assignment builds the new
    // manager before the old one is destroyed, so a test that wants a true restart calls
    // manager.reset() first. References from an earlier call dangle afterwards.
    AppLockManager& make()
    {
        manager = std::make_unique<AppLockManager>(authorization, store, activities, shared(), services);
        return *manager;
    }
    void approve()
    {
        authorization.requestAuthorization({});
        authorization.answer(true);
    }
    // Moves the clock without real waiting, then runs the queued events so that a reaction to the
    // new time has happened before the test looks.
    void advance(std::chrono::milliseconds by)
    {
        clock->advance(by);
        QCoreApplication::processEvents();
    }
    /// A lock switched on and authorized, shielding `apps`.
    AppLockManager& lockedOn(const QStringList& apps = {"vim.desktop"})
    {
        // Approval has to come before switching on: enableAppLock() without it shields nothing.
        approve();
        AppLockManager& lock = make();
        lock.updateSelection({apps, {}, {}});
        lock.enableAppLock();
        return lock;
    }

    // Declaration order carries the lifetimes: the stores take their paths from `dir`, and the
    // manager, which works on them, comes last and is destroyed first.
    QTemporaryDir dir;
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 6, 3), QTime(21, 0), QTimeZone::utc()));
    AuthorizationCenter authorization{dir.filePath("platform/authorization.json")};
    ManagedSettingsStore store{dir.filePath("group/ManagedSettings"), AppLockManager::storeName};
    DeviceActivityCenter activities{dir.filePath("platform/activity.json")};
    FakeLockServices services;
    std::unique_ptr<AppLockManager> manager;
};

TEST_F(AppLockManagerTest, SwitchingOnShieldsTheSelectionAndSchedulesTheDay)
{
    lockedOn();
    EXPECT_TRUE(Settings::appLockEnabled().read());
    EXPECT_EQ(store.shieldedApplications(), QSet<QString>{"vim.desktop"});
    EXPECT_TRUE(activities.schedule(AppLockManager::activityName));
}

TEST_F(AppLockManagerTest, WithoutAuthorizationNothingIsShielded)
{
    AppLockManager& lock = make();
    lock.updateSelection({{"vim.desktop"}, {"Game"}, {}});
    lock.enableAppLock();
    EXPECT_FALSE(store.shieldedApplications());
    EXPECT_FALSE(store.shieldedCategories());
}

// Clearing the selection has to remove shields already in the store. An empty part of a selection
// leaves no value at all rather than an empty set: with a category and a web domain chosen, the
// applications still read as absent.
TEST_F(AppLockManagerTest, EmptyingTheSelectionLiftsTheOldShields)
{
    AppLockManager& lock = lockedOn();
    lock.updateSelection({});
    EXPECT_FALSE(store.shieldedApplications());
    lock.updateSelection({{}, {"Game"}, {"example.com"}});
    EXPECT_FALSE(store.shieldedApplications());
    EXPECT_EQ(store.shieldedCategories(), QSet<QString>{"Game"});
}

// 9999 of 10000 keeps the shields, 10000 of 10000 lifts them. The later 12000 is published but
// sends nothing, as the day is already unlocked, so the one recorded pair stays 10000 and 10000.
TEST_F(AppLockManagerTest, TheGoalUnlocksOnceAndTheProgressIsAlwaysPublished)
{
    AppLockManager& lock = lockedOn();
    lock.updateSteps(9999, 10000);
    EXPECT_EQ(shared().value(QStringLiteral("appLockCurrentSteps")).toLongLong(), 9999);
    EXPECT_EQ(shared().value(QStringLiteral("appLockStepGoal")).toLongLong(), 10000);
    EXPECT_TRUE(store.shieldedApplications());
    // Set after the manager was made, so the value has to be asked for at the unlock and not
    // remembered from the start.
    services.active = true;
    lock.updateSteps(10000, 10000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(store.shieldedApplications()) << "reaching the goal exactly unlocks";
    EXPECT_TRUE(Settings::appLockUnlockedToday().read());
    lock.updateSteps(12000, 10000);
    QCoreApplication::processEvents();
    ASSERT_EQ(services.sent.size(), 1);
    EXPECT_EQ(services.sent.first(), qMakePair(qint64{10000}, qint64{10000}));
    EXPECT_TRUE(services.lastActive);
    EXPECT_EQ(shared().value(QStringLiteral("appLockCurrentSteps")).toLongLong(), 12000);
}

TEST_F(AppLockManagerTest, TheLockComesBackAtMidnight)
{
    AppLockManager& lock = lockedOn();
    lock.updateSteps(15000, 10000);
    QCoreApplication::processEvents();
    ASSERT_FALSE(store.shieldedApplications());
    // 21:00 plus 2 h 59 min is 23:59 on 3 June; two minutes more is 00:01 on 4 June.
    advance(std::chrono::minutes(2 * 60 + 59));
    EXPECT_FALSE(store.shieldedApplications()) << "still the same day at 23:59";
    advance(std::chrono::minutes(2));
    EXPECT_EQ(store.shieldedApplications(), QSet<QString>{"vim.desktop"}) << "the new day locks again";
    EXPECT_FALSE(Settings::appLockUnlockedToday().read());
    // Unlocks the new day too, then jumps from 00:01 to 00:01: the reset has to work again after
    // it has run once.
    lock.updateSteps(20000, 10000);
    QCoreApplication::processEvents();
    advance(24h);
    EXPECT_EQ(store.shieldedApplications(), QSet<QString>{"vim.desktop"}) << "and the day after";
}

TEST_F(AppLockManagerTest, ADailyResetOnTheSameDayChangesNothing)
{
    AppLockManager& lock = lockedOn();
    lock.updateSteps(15000, 10000);
    lock.checkDailyReset();
    EXPECT_TRUE(Settings::appLockUnlockedToday().read());
    EXPECT_FALSE(store.shieldedApplications());
}

// The 24h jump crosses a midnight, which would bring the shields back were the lock still on.
TEST_F(AppLockManagerTest, SwitchingOffLiftsEverythingAndStopsTheSchedule)
{
    AppLockManager& lock = lockedOn();
    lock.disableAppLock();
    EXPECT_FALSE(Settings::appLockEnabled().read());
    EXPECT_FALSE(Settings::appLockLastResetDate().read());
    EXPECT_FALSE(store.shieldedApplications());
    EXPECT_FALSE(activities.schedule(AppLockManager::activityName));
    advance(24h);
    EXPECT_FALSE(store.shieldedApplications()) << "no midnight relock while off";
}

// goalDidChange() takes the goal first and the steps second, the reverse of updateSteps(). With
// 7000 steps a goal of 8000 keeps the lock, 6000 lifts it, and 12000 afterwards changes nothing
// because the day is already unlocked.
TEST_F(AppLockManagerTest, AGoalChangeUnlocksOnlyWhenTheStepsReachIt)
{
    AppLockManager& lock = lockedOn();
    lock.goalDidChange(8000, 7000);
    EXPECT_EQ(shared().value(QStringLiteral("appLockStepGoal")).toLongLong(), 8000);
    EXPECT_TRUE(store.shieldedApplications());
    lock.goalDidChange(6000, 7000);
    EXPECT_FALSE(store.shieldedApplications());
    lock.goalDidChange(12000, 7000);
    EXPECT_FALSE(store.shieldedApplications()) << "a raised goal does not lock again before the next day";
}

TEST_F(AppLockManagerTest, TheSelectionIsKeptForTheNextStart)
{
    lockedOn({"vim.desktop", "xterm.desktop"});
    // The first manager is gone before the second is made, so the selection can come from the
    // suite alone.
    manager.reset();
    AppLockManager& again = make();
    EXPECT_EQ(again.selection().applicationTokens, QStringList({"vim.desktop", "xterm.desktop"}));
    shared().setValue(QStringLiteral("appLockSelection"), QStringLiteral("{broken"));
    manager.reset();
    EXPECT_TRUE(make().selection().isEmpty()) << "an unreadable selection is no selection";
}

class FakeShieldService final : public ShieldService
{
public:
    void ensureRunning() override { ++starts; }
    int starts = 0;
};

// The table is one sequence, not four separate cases: each row starts from the state the row
// before left. The second row, for instance, brings back the shields that the first lifted.
TEST_F(AppLockManagerTest, TheLockFollowsItsSwitchesWrittenFromOutsideBothWays)
{
    AppLockManager& lock = lockedOn();
    SettingsManager settings;
    FakeShieldService service;
    composeAppLock(settings, lock, service);
    EXPECT_EQ(service.starts, 1) << "the lock is on: the service that covers the windows is started";
    struct Step
    {
        const char* key;
        bool value;
        bool shielded;
        bool monitored;
    };
    // Written as vexlo-defaults writes them, straight into the suite.
    const Step steps[] = {
        {"appLockUnlockedToday", true, false, true}, // unlocked for the day: the shields go at once
        {"appLockUnlockedToday", false, true, true}, // and come back
        {"appLockEnabled", false, false, false},     // switched off: as the sheet's switch does it
        {"appLockEnabled", true, true, true},        // and on again
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key + std::string(step.value ? " on" : " off"));
        // No events are run between this write and the checks, so the manager has to follow the
        // change while the write is under way.
        suite().setValue(QString::fromLatin1(step.key), step.value);
        EXPECT_EQ(store.shieldedApplications().has_value(), step.shielded);
        EXPECT_EQ(activities.schedule(AppLockManager::activityName).has_value(), step.monitored);
        EXPECT_EQ(settings.appLockEnabled(), Settings::appLockEnabled().read()) << "the sheet shows what holds";
    }
    // The day counts as not unlocked again, so reaching the goal can still lift the shields. The
    // single notification comes from that walk: the unlock written from outside sends none.
    EXPECT_FALSE(Settings::appLockUnlockedToday().read());
    lock.updateSteps(10000, 10000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(store.shieldedApplications()) << "walking the goal lifts the shields after all that";
    EXPECT_EQ(services.sent.size(), 1);
}

// The lock writes the same settings that the composition watches. If its own writes came back as
// outside changes, one call could be carried out twice and the spy would count more than one
// signal for it.
TEST_F(AppLockManagerTest, TheLocksOwnChangesAreNotFollowedAgain)
{
    AppLockManager& lock = lockedOn();
    SettingsManager settings;
    FakeShieldService service;
    composeAppLock(settings, lock, service);
    QSignalSpy shields(&lock, &AppLockManager::shieldsChanged);
    lock.disableAppLock();
    EXPECT_EQ(shields.count(), 1);
    lock.enableAppLock();
    EXPECT_EQ(shields.count(), 2);
    lock.updateSteps(10000, 10000);
    QCoreApplication::processEvents();
    EXPECT_EQ(shields.count(), 3);
    EXPECT_EQ(services.sent.size(), 1) << "one unlock, one notification";
    // One start when the composition was made with the lock on, then one each for off, on and
    // unlocked: four in all.
    EXPECT_EQ(service.starts, 1 + 3) << "and the service is seen to at each change of the shields";
}

TEST_F(AppLockManagerTest, TodaysRefreshedStepsReachTheLockOnlyWhileItIsOn)
{
    test::FakeHealthStore health;
    DataStore steps(health, test::noStepStoreServices());
    // Removed so that isValid() can tell a value never written from a written zero.
    shared().remove(QStringLiteral("appLockCurrentSteps"));
    AppLockManager& off = make();
    composeAppLockSteps(steps, off);
    Q_EMIT steps.todayStepsRefreshed(12000, 10000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shared().value(QStringLiteral("appLockCurrentSteps")).isValid()) << "off, the lock keeps no progress";
    EXPECT_TRUE(services.sent.isEmpty());

    // lockedOn() makes a new manager and destroys the first, so `off` must not be used from here
    // on and the steps are joined to the new one.
    AppLockManager& lock = lockedOn();
    composeAppLockSteps(steps, lock);
    Q_EMIT steps.todayStepsRefreshed(4000, 10000);
    QCoreApplication::processEvents();
    EXPECT_EQ(shared().value(QStringLiteral("appLockCurrentSteps")).toLongLong(), 4000);
    EXPECT_TRUE(store.shieldedApplications()) << "below the goal the shields stay";
    Q_EMIT steps.todayStepsRefreshed(10000, 10000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(store.shieldedApplications()) << "the goal walked lifts them";
    EXPECT_EQ(services.sent, (QList<QPair<qint64, qint64>>{{10000, 10000}}));
}

TEST_F(AppLockManagerTest, WithTheLockOffNoServiceIsStarted)
{
    AppLockManager& lock = make();
    SettingsManager settings;
    FakeShieldService service;
    composeAppLock(settings, lock, service);
    EXPECT_EQ(service.starts, 0);
}

class AppLockSettingsModelTest : public AppLockManagerTest
{
protected:
    void SetUp() override
    {
        AppLockManagerTest::SetUp();
        QDir().mkpath(dir.filePath("share/applications"));
        QFile entry(dir.filePath("share/applications/vim.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Vim\nExec=vim %F\nCategories=Utility;TextEditor;\n");
        entry.close();
        model.setDataDirectories({dir.filePath("share")});
        model.setManagerObject(&make());
        model.setSettingsObject(&settings);
    }
    void TearDown() override
    {
        // The base TearDown() destroys the manager while the model still exists, so the model is
        // detached beforehand and keeps no pointer to a dead object.
        model.setManagerObject(nullptr);
        AppLockManagerTest::TearDown();
    }
    SettingsManager settings;
    AppLockSettingsModel model;
};

// setEnabled(true) without authorization opens the question, and the answer decides. A refusal
// closes it, leaves the setting off and raises an alert that stays until dismissed.
TEST_F(AppLockSettingsModelTest, ARefusedQuestionLeavesTheLockOffWithTheAlert)
{
    model.setEnabled(true);
    EXPECT_TRUE(model.isAuthorizing());
    EXPECT_TRUE(model.isAuthorizationAsked());
    model.answerAuthorization(false);
    EXPECT_FALSE(model.isAuthorizing());
    EXPECT_TRUE(model.showAuthError());
    EXPECT_FALSE(model.appLockEnabled());
    model.dismissAuthError();
    EXPECT_FALSE(model.showAuthError());
}

TEST_F(AppLockSettingsModelTest, AnApprovedQuestionSwitchesTheLockOnAndOffNeedsNoQuestion)
{
    model.setEnabled(true);
    model.answerAuthorization(true);
    EXPECT_TRUE(model.appLockEnabled());
    EXPECT_FALSE(model.showAuthError());
    model.setEnabled(false);
    EXPECT_FALSE(model.appLockEnabled());
    EXPECT_FALSE(model.isAuthorizationAsked());
}

// The picker works on a draft. One application and one web domain make a count of 2; cancelling
// discards both, so the next opening starts at 0.
TEST_F(AppLockSettingsModelTest, ThePickersChoiceBecomesTheSelectionOnlyWhenConfirmed)
{
    model.setEnabled(true);
    model.answerAuthorization(true);
    model.openPicker();
    ASSERT_EQ(model.pickerApplications().size(), 1);
    EXPECT_EQ(model.pickerCategories().size(), 1) << "Utility; TextEditor is no main category";
    model.togglePickerApplication(QStringLiteral("vim.desktop"));
    // The returned text is the complaint, empty when the domain was taken.
    EXPECT_FALSE(model.addPickerWebDomain(QStringLiteral("not a domain")).isEmpty());
    EXPECT_TRUE(model.addPickerWebDomain(QStringLiteral("News.Example.com")).isEmpty());
    EXPECT_EQ(model.pickerCount(), 2);
    model.cancelPicker();
    EXPECT_FALSE(model.hasShieldedItems());
    model.openPicker();
    EXPECT_EQ(model.pickerCount(), 0) << "a cancelled choice is dropped";
    model.togglePickerApplication(QStringLiteral("vim.desktop"));
    model.togglePickerCategory(QStringLiteral("Utility"));
    model.confirmPicker();
    EXPECT_TRUE(model.hasShieldedItems());
    const QVariantList items = model.selectedItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Vim"));
    EXPECT_EQ(items.at(0).toMap().value(QStringLiteral("kind")), AppLockSettingsModel::Application);
    EXPECT_EQ(items.at(1).toMap().value(QStringLiteral("kind")), AppLockSettingsModel::Category);
    EXPECT_EQ(store.shieldedApplications(), QSet<QString>{"vim.desktop"});
}

// A bare name is looked up below the given data directories, in the icon theme and in pixmaps; an
// absolute path needs no directories and comes back as a file URL. An unknown name and an empty
// one both give an empty string.
TEST(IconFileTest, AbsolutePathsThemeIconsAndPixmaps)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("icons/hicolor/48x48/apps"));
    QDir().mkpath(dir.filePath("pixmaps"));
    QFile(dir.filePath("icons/hicolor/48x48/apps/editor.png")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("pixmaps/old.xpm")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(iconFile("editor", {dir.path()}).endsWith("48x48/apps/editor.png"));
    EXPECT_TRUE(iconFile("old", {dir.path()}).endsWith("pixmaps/old.xpm"));
    EXPECT_TRUE(iconFile(dir.filePath("pixmaps/old.xpm"), {}).startsWith("file://"));
    EXPECT_TRUE(iconFile("missing", {dir.path()}).isEmpty());
    EXPECT_TRUE(iconFile("", {dir.path()}).isEmpty());
}

} // namespace
