// The watch link over a session in memory: the send gate and its five-second window, the channel each message
// takes, the retries on the injected clock, the settings kept while the session is not activated, activation and
// deactivation, and what the watch's messages and contexts do.
#include "app/watch/WatchConnectivityManager.h"
#include "app/watch/compose/WatchCompose.h"

#include "app/settings/Settings.h"
#include "app/steps/DataStore.h"
#include "app/workouts/store/DataStoreWorkouts.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/core/SerialQueue.h"
#include "platform/watch/InMemoryWatchSession.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"
#include "tests/support/NoStoreServices.h"
#include "tests/support/TemporarySettings.h"
#include "tests/support/TestPrinting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace vexlo;
using test::at;
using watch::ActivationState;
using watch::Dictionary;
using watch::InMemoryWatchSession;

namespace {

QStringList keysOf(const Dictionary& d)
{
    QStringList keys = d.keys();
    keys.sort();
    return keys;
}

QJsonArray arrayOf(const QVariant& data)
{
    return QJsonDocument::fromJson(data.toByteArray()).array();
}

StepDailyRecord recordWithHours(const QDateTime& date, qint64 steps)
{
    StepDailyRecord record = test::day(date, steps);
    record.distance = 3.5;
    record.hourlySteps = {HourlyStepData{9, 400}, HourlyStepData{10, steps - 400}};
    return record;
}

WorkoutData workout(int minutes)
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = QStringLiteral("Walking");
    w.startDate = at(2026, 12, 15, 9);
    w.endDate = w.startDate.addSecs(minutes * 60);
    w.duration = minutes * 60.0;
    return w;
}

class WatchConnectivityManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
    }

    void TearDown() override
    {
        manager_.reset();
        ASSERT_TRUE(vexlo::testing::drainMainThread(2));
    }

    WatchConnectivityManager& make(bool supported = true, SerialQueue* queue = nullptr)
    {
        session_ = std::make_shared<InMemoryWatchSession>(supported, queue);
        manager_ = std::make_unique<WatchConnectivityManager>(session_, inputs_);
        return *manager_;
    }

    /// Activates the session and forgets what the activation sent.
    WatchConnectivityManager& makeActive()
    {
        make();
        session_->completeActivation(ActivationState::activated);
        settle();
        session_->clearRecords();
        return *manager_;
    }

    void settle() { ASSERT_TRUE(vexlo::testing::drainMainThread(3)); }

    QList<Dictionary> sent() const
    {
        QList<Dictionary> out;
        for (const auto& m : session_->sentMessages())
            out.append(m.message);
        return out;
    }

    void sendSomeStepData()
    {
        manager_->sendStepData({}, {}, 4200, 3.1, 150);
        settle();
    }

    test::PinnedClock clock_{at(2026, 12, 16, 15)};
    std::shared_ptr<InMemoryWatchSession> session_;
    /// The data store's streak and the workouts' maximum heart rate.
    struct FixedInputs final : WatchConnectivityManager::Inputs
    {
        int currentStreakCount() const override { return 12; }
        double maxHeartRate() const override { return 187.0; }
    } inputs_;
    std::unique_ptr<WatchConnectivityManager> manager_;
};

TEST_F(WatchConnectivityManagerTest, ActivatesASupportedSessionOnce)
{
    make(true);
    EXPECT_EQ(session_->activateCalls(), 1);
    EXPECT_FALSE(manager_->isSessionActive());
}

TEST_F(WatchConnectivityManagerTest, AnUnsupportedSessionIsNeverActivatedAndGetsNothing)
{
    auto& m = make(false);
    m.sendSettings(9000, UnitSystem::metric, QStringLiteral("Monday"), StepCountMode::total);
    m.sendStepData({}, {}, 1, 1, 1);
    m.sendRecentWorkouts({workout(30)});
    m.sendAllSettings();
    m.sendNotificationSettings();
    m.sendColorTheme();
    m.setPhoneWorkoutActive(true);
    settle();
    EXPECT_EQ(session_->activateCalls(), 0);
    EXPECT_TRUE(session_->sentMessages().isEmpty());
    EXPECT_TRUE(session_->contextUpdates().isEmpty());
    EXPECT_TRUE(m.pendingMessages().isEmpty()); // nothing is kept for a watch that cannot be
}

TEST_F(WatchConnectivityManagerTest, TheGateAsksTheSessionAgainOnlyAfterFiveSeconds)
{
    auto& m = makeActive();
    clock_.clock().advance(std::chrono::seconds(10)); // past the window of the activation's own sends
    const QDateTime start = Clock::now();
    QSignalSpy checks(&m, &WatchConnectivityManager::lastConnectivityCheckChanged);

    int before = session_->stateQueries();
    sendSomeStepData();
    EXPECT_EQ(session_->stateQueries() - before, 6); // the gate's three questions, then the check's three
    EXPECT_EQ(m.lastConnectivityCheck(), start);

    clock_.clock().advance(std::chrono::seconds(3));
    before = session_->stateQueries();
    sendSomeStepData();
    EXPECT_EQ(session_->stateQueries() - before, 3); // inside the window: no check
    EXPECT_EQ(m.lastConnectivityCheck(), start);

    clock_.clock().advance(std::chrono::seconds(3)); // six seconds after the first check
    before = session_->stateQueries();
    sendSomeStepData();
    EXPECT_EQ(session_->stateQueries() - before, 6);
    EXPECT_EQ(m.lastConnectivityCheck(), start.addSecs(6));
    EXPECT_EQ(checks.count(), 2);
    EXPECT_EQ(session_->sentMessages().size(), 3);
}

TEST_F(WatchConnectivityManagerTest, EachGateTestStopsTheDayAndWorkoutSends)
{
    struct Case
    {
        const char* name;
        ActivationState state;
        bool paired;
        bool installed;
    };
    const Case cases[] = {
        {"not activated", ActivationState::notActivated, true, true},
        {"inactive", ActivationState::inactive, true, true},
        {"not paired", ActivationState::activated, false, true},
        {"app not installed", ActivationState::activated, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeActive();
        session_->setActivationState(c.state);
        session_->setPaired(c.paired);
        session_->setWatchAppInstalled(c.installed);
        manager_->sendStepData({}, {}, 1, 1, 1);
        manager_->sendRecentWorkouts({workout(20)});
        settle();
        EXPECT_TRUE(session_->sentMessages().isEmpty());
        EXPECT_TRUE(session_->contextUpdates().isEmpty());
    }
}

TEST_F(WatchConnectivityManagerTest, ReachableMeansALiveMessageElseTheContextKeepsOtherKeys)
{
    struct Case
    {
        const char* name;
        std::function<void(WatchConnectivityManager&)> send;
        QString key; // a key only this message has
    };
    const Case cases[] = {
        {"step data", [](auto& m) { m.sendStepData({}, {}, 10, 1, 1); }, QStringLiteral("currentSteps")},
        {"settings",
         [](auto& m) { m.sendSettings(7000, UnitSystem::metric, QStringLiteral("Sunday"), StepCountMode::total); },
         QStringLiteral("stepGoal")},
        {"recent workouts", [](auto& m) { m.sendRecentWorkouts({workout(10)}); }, QStringLiteral("recentWorkouts")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& m = makeActive();
        c.send(m);
        settle();
        ASSERT_EQ(session_->sentMessages().size(), 1);
        EXPECT_TRUE(session_->sentMessages()[0].wantsReply);
        EXPECT_TRUE(sent()[0].contains(c.key));
        EXPECT_TRUE(session_->contextUpdates().isEmpty());

        session_->clearRecords();
        session_->setReachable(false);
        watch::SessionError error;
        ASSERT_TRUE(session_->updateApplicationContext(
            Dictionary{{QStringLiteral("phoneWorkoutActive"), true}, {QStringLiteral("timestamp"), 1.0}}, &error));
        session_->clearRecords();
        c.send(m);
        settle();
        EXPECT_TRUE(session_->sentMessages().isEmpty());
        ASSERT_EQ(session_->contextUpdates().size(), 1);
        const Dictionary context = session_->applicationContext();
        EXPECT_TRUE(context.contains(c.key));
        EXPECT_EQ(context.value(QStringLiteral("phoneWorkoutActive")), QVariant(true)); // kept
        EXPECT_NE(context.value(QStringLiteral("timestamp")).toDouble(), 1.0);          // replaced
    }
}

TEST_F(WatchConnectivityManagerTest, NotificationAndColourMessagesAreLiveEvenWhenUnreachable)
{
    auto& m = makeActive();
    session_->setReachable(false);
    m.sendNotificationSettings();
    m.sendColorTheme();
    settle();
    ASSERT_EQ(sent().size(), 2);
    EXPECT_EQ(sent()[0].value(QStringLiteral("type")), QVariant(QStringLiteral("notification_settings")));
    EXPECT_EQ(sent()[1].value(QStringLiteral("type")), QVariant(QStringLiteral("color_theme")));
    EXPECT_TRUE(session_->contextUpdates().isEmpty());
}

TEST_F(WatchConnectivityManagerTest, AFailingMessageIsRetriedAfterOneTwoAndFourSecondsThenMerged)
{
    auto& m = makeActive();
    session_->setAnswer(InMemoryWatchSession::Answer::fail);
    const QDateTime start = Clock::now();
    m.sendColorTheme();
    settle();
    for (int second = 1; second <= 10; ++second) {
        clock_.clock().advance(std::chrono::seconds(1));
        settle();
    }
    QList<qint64> offsets;
    for (const auto& message : session_->sentMessages())
        offsets.append(start.secsTo(message.sentAt));
    EXPECT_EQ(offsets, (QList<qint64>{0, 1, 3, 7}));
    ASSERT_EQ(session_->contextUpdates().size(), 1);
    EXPECT_EQ(session_->applicationContext().value(QStringLiteral("type")), QVariant(QStringLiteral("color_theme")));
}

TEST_F(WatchConnectivityManagerTest, ARetryWaitingForAManagerThatIsGoneDoesNothing)
{
    makeActive();
    session_->setAnswer(InMemoryWatchSession::Answer::fail);
    manager_->sendColorTheme();
    settle();
    manager_.reset();
    clock_.clock().advance(std::chrono::seconds(10));
    settle();
    EXPECT_EQ(session_->sentMessages().size(), 1);
}

TEST_F(WatchConnectivityManagerTest, SettingsBeforeActivationAreQueuedNewestOnlyAndSentAfterTheFullSet)
{
    auto& m = make();
    Settings::stepGoal().write(12000);
    Settings::unitSystem().write(UnitSystem::metric);
    m.sendSettings(8000, UnitSystem::metric, QStringLiteral("Sunday"), StepCountMode::total);
    m.sendSettings(9000, UnitSystem::imperial, QStringLiteral("Monday"), StepCountMode::average);
    settle();
    ASSERT_EQ(m.pendingMessages().size(), 1);
    const auto& entry = m.pendingMessages()[0];
    EXPECT_EQ(entry.retryCount, 0);
    EXPECT_EQ(entry.message, (Dictionary{{QStringLiteral("stepGoal"), qint64(9000)},
                                         {QStringLiteral("unitSystem"), QStringLiteral("imperial")},
                                         {QStringLiteral("weekStartsOn"), QStringLiteral("Monday")},
                                         {QStringLiteral("stepCountMode"), QStringLiteral("average")}}));
    EXPECT_TRUE(session_->sentMessages().isEmpty());

    session_->completeActivation(ActivationState::activated);
    settle();
    EXPECT_TRUE(m.isSessionActive());
    EXPECT_TRUE(m.pendingMessages().isEmpty());
    const QList<Dictionary> messages = sent();
    ASSERT_EQ(messages.size(), 4);
    EXPECT_EQ(messages[0].value(QStringLiteral("stepGoal")).toLongLong(), 12000); // the store's, first
    EXPECT_EQ(messages[1].value(QStringLiteral("type")), QVariant(QStringLiteral("notification_settings")));
    EXPECT_EQ(messages[2].value(QStringLiteral("type")), QVariant(QStringLiteral("color_theme")));
    EXPECT_EQ(messages[3].value(QStringLiteral("stepGoal")).toLongLong(), 9000); // then the queued one
    EXPECT_EQ(messages[3].value(QStringLiteral("unitSystem")), QVariant(QStringLiteral("imperial")));
    EXPECT_EQ(keysOf(messages[3]), keysOf(messages[0])); // both are the full settings message
    EXPECT_TRUE(messages[3].contains(QStringLiteral("timestamp")));
    EXPECT_EQ(session_->applicationContext().value(QStringLiteral("phoneWorkoutActive")), QVariant(false));
}

TEST_F(WatchConnectivityManagerTest, QueuedEntriesAreReadKeyByKeyWithTheStoredSettingsAsFallback)
{
    Settings::unitSystem().write(UnitSystem::imperial);
    Settings::weekStartsOn().write(QStringLiteral("Monday"));
    Settings::stepCountMode().write(StepCountMode::average);
    struct Case
    {
        const char* name;
        Dictionary entry;
        bool sent;
        QString unit;
        QString week;
        QString mode;
    };
    const QString metric = QStringLiteral("metric");
    const QString imperial = QStringLiteral("imperial");
    const Case cases[] = {
        {"goal as text is dropped", {{"stepGoal", QStringLiteral("9000")}}, false, {}, {}, {}},
        {"goal as double is dropped", {{"stepGoal", 9000.0}}, false, {}, {}, {}},
        {"no goal is dropped", {{"unitSystem", metric}}, false, {}, {}, {}},
        {"useKilometers false", {{"stepGoal", 9000}, {"useKilometers", false}}, true, imperial, "Monday", "average"},
        {"useKilometers true", {{"stepGoal", 9000}, {"useKilometers", true}}, true, metric, "Monday", "average"},
        {"unitSystem wins",
         {{"stepGoal", 9000}, {"unitSystem", metric}, {"useKilometers", false}},
         true,
         metric,
         "Monday",
         "average"},
        {"unknown unit falls back",
         {{"stepGoal", 9000}, {"unitSystem", QStringLiteral("furlongs")}},
         true,
         imperial,
         "Monday",
         "average"},
        {"every key given",
         {{"stepGoal", 9000},
          {"unitSystem", metric},
          {"weekStartsOn", QStringLiteral("Sunday")},
          {"stepCountMode", QStringLiteral("total")}},
         true,
         metric,
         "Sunday",
         "total"},
        {"unknown mode falls back",
         {{"stepGoal", 9000}, {"stepCountMode", QStringLiteral("median")}},
         true,
         imperial,
         "Monday",
         "average"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& m = makeActive();
        session_->setAnswer(InMemoryWatchSession::Answer::hold);
        m.setPendingMessagesForTesting({{c.entry, 0}});
        m.sendNotificationSettings(); // a reply replays the queue
        settle();
        session_->reply(0);
        settle();
        EXPECT_TRUE(m.pendingMessages().isEmpty());
        const QList<Dictionary> messages = sent();
        ASSERT_EQ(messages.size(), c.sent ? 2 : 1);
        if (!c.sent)
            continue;
        EXPECT_EQ(messages[1].value(QStringLiteral("stepGoal")).toLongLong(), 9000);
        EXPECT_EQ(messages[1].value(QStringLiteral("unitSystem")).toString(), c.unit);
        EXPECT_EQ(messages[1].value(QStringLiteral("weekStartsOn")).toString(), c.week);
        EXPECT_EQ(messages[1].value(QStringLiteral("stepCountMode")).toString(), c.mode);
    }
}

TEST_F(WatchConnectivityManagerTest, SettingsQueuedWhileTheSessionDroppedGoOutAfterTheNextReply)
{
    auto& m = makeActive();
    session_->setActivationState(ActivationState::notActivated);
    m.sendSettings(6000, UnitSystem::metric, QStringLiteral("Sunday"), StepCountMode::total);
    settle();
    ASSERT_EQ(m.pendingMessages().size(), 1);
    session_->setActivationState(ActivationState::activated);
    session_->setAnswer(InMemoryWatchSession::Answer::reply);
    m.sendColorTheme();
    settle();
    ASSERT_EQ(sent().size(), 2);
    EXPECT_EQ(sent()[1].value(QStringLiteral("stepGoal")).toLongLong(), 6000);
    EXPECT_TRUE(m.pendingMessages().isEmpty());
}

TEST_F(WatchConnectivityManagerTest, CustomColourKeysComeOnlyWithTheCustomPreset)
{
    const QStringList customKeys{QStringLiteral("customCompletedColorHex"), QStringLiteral("customInProgressColorHex"),
                                 QStringLiteral("customRestDayColorHex")};
    for (const ColorThemePreset preset :
         {ColorThemePreset::classic, ColorThemePreset::teal, ColorThemePreset::custom}) {
        SCOPED_TRACE(rawValue(preset).toStdString());
        auto& m = makeActive();
        Settings::colorThemePreset().write(preset);
        Settings::customInProgressColorHex().write(QStringLiteral("112233"));
        m.sendSettings(10000, UnitSystem::metric, QStringLiteral("Sunday"), StepCountMode::total);
        m.sendColorTheme();
        settle();
        ASSERT_EQ(sent().size(), 2);
        for (const Dictionary& message : sent()) {
            EXPECT_EQ(message.value(QStringLiteral("colorThemePreset")).toString(), rawValue(preset));
            for (const QString& key : customKeys)
                EXPECT_EQ(message.contains(key), preset == ColorThemePreset::custom) << key.toStdString();
        }
        if (preset == ColorThemePreset::custom) {
            EXPECT_EQ(sent()[1].value(QStringLiteral("customInProgressColorHex")), QVariant(QStringLiteral("112233")));
            EXPECT_EQ(sent()[1].value(QStringLiteral("customRestDayColorHex")), QVariant(QStringLiteral("5AC8FA")));
        }
    }
}

TEST_F(WatchConnectivityManagerTest, TheSettingsMessageCarriesItsKeysWithTheirTypes)
{
    auto& m = makeActive();
    Settings::goalChangeLog().write({GoalChangeEntry{QStringLiteral("2026-12-01"), 9000}});
    Settings::restDays().write({QStringLiteral("2026-12-14")});
    m.sendSettings(11000, UnitSystem::imperial, QStringLiteral("Monday"), StepCountMode::average);
    settle();
    ASSERT_EQ(sent().size(), 1);
    const Dictionary message = sent()[0];
    EXPECT_EQ(keysOf(message), (QStringList{"colorThemePreset", "goalChangeLog", "maxHeartRate", "restDays",
                                            "stepCountMode", "stepGoal", "timestamp", "unitSystem", "weekStartsOn"}));
    EXPECT_EQ(message.value(QStringLiteral("stepGoal")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(message.value(QStringLiteral("maxHeartRate")), QVariant(187.0));
    EXPECT_EQ(message.value(QStringLiteral("timestamp")).toDouble(), double(Clock::now().toMSecsSinceEpoch()) / 1000.0);
    EXPECT_EQ(arrayOf(message.value(QStringLiteral("goalChangeLog"))),
              (QJsonArray{QJsonObject{{"date", "2026-12-01"}, {"goal", 9000}}}));
    EXPECT_EQ(arrayOf(message.value(QStringLiteral("restDays"))), (QJsonArray{"2026-12-14"}));
}

TEST_F(WatchConnectivityManagerTest, StepDataSendsRecordsWithoutHoursAndTheComplicationItsFourKeys)
{
    auto& m = makeActive();
    session_->setComplicationEnabled(true);
    const QList<StepDailyRecord> week{recordWithHours(at(2026, 12, 15), 8000), recordWithHours(at(2026, 12, 16), 4200)};
    m.sendStepData(week, {recordWithHours(at(2026, 12, 1), 9000)}, 4200, 3.1, 150);
    settle();
    ASSERT_EQ(sent().size(), 1);
    const Dictionary message = sent()[0];
    EXPECT_EQ(keysOf(message),
              (QStringList{"currentCalories", "currentDistance", "currentSteps", "currentStreakCount", "goalChangeLog",
                           "monthlyRecords", "restDays", "timestamp", "unitSystem", "weeklyRecords"}));
    EXPECT_EQ(message.value(QStringLiteral("currentSteps")).typeId(), QMetaType::Double);
    EXPECT_EQ(message.value(QStringLiteral("currentStreakCount")), QVariant(12));
    const QJsonArray weekly = arrayOf(message.value(QStringLiteral("weeklyRecords")));
    ASSERT_EQ(weekly.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject record = weekly[i].toObject();
        EXPECT_EQ(record.value(QStringLiteral("hourlySteps")), QJsonValue(QJsonArray{}));
        EXPECT_EQ(record.value(QStringLiteral("stepCount")).toInteger(), week[i].stepCount);
        EXPECT_EQ(record.value(QStringLiteral("distance")).toDouble(), 3.5);
        EXPECT_EQ(record.value(QStringLiteral("id")).toString(), week[i].id.toString(QUuid::WithoutBraces).toUpper());
    }
    EXPECT_EQ(arrayOf(message.value(QStringLiteral("monthlyRecords"))).size(), 1);

    ASSERT_EQ(session_->complicationUserInfos().size(), 1);
    const Dictionary complication = session_->complicationUserInfos()[0];
    EXPECT_EQ(keysOf(complication), (QStringList{"currentCalories", "currentDistance", "currentSteps", "timestamp"}));
    EXPECT_EQ(complication.value(QStringLiteral("timestamp")), message.value(QStringLiteral("timestamp")));
}

TEST_F(WatchConnectivityManagerTest, ARecordThatDoesNotEncodeDropsOnlyItsKey)
{
    auto& m = makeActive();
    StepDailyRecord broken = test::day(at(2026, 12, 15), 100);
    broken.distance = std::nan("");
    m.sendStepData({broken}, {test::day(at(2026, 12, 2), 100)}, 100, 0, 0);
    settle();
    ASSERT_EQ(sent().size(), 1);
    EXPECT_FALSE(sent()[0].contains(QStringLiteral("weeklyRecords")));
    EXPECT_TRUE(sent()[0].contains(QStringLiteral("monthlyRecords")));
    EXPECT_TRUE(session_->complicationUserInfos().isEmpty()); // no complication on the watch face
}

TEST_F(WatchConnectivityManagerTest, RecentWorkoutsAreTheFirstFiveInTheOrderGiven)
{
    auto& m = makeActive();
    QList<WorkoutData> workouts;
    for (int i = 1; i <= 7; ++i)
        workouts.append(workout(i * 10));
    m.sendRecentWorkouts(workouts);
    settle();
    ASSERT_EQ(sent().size(), 1);
    const Dictionary message = sent()[0];
    EXPECT_EQ(keysOf(message), (QStringList{"maxHeartRate", "recentWorkouts", "timestamp"}));
    const QJsonArray sentWorkouts = arrayOf(message.value(QStringLiteral("recentWorkouts")));
    ASSERT_EQ(sentWorkouts.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sentWorkouts[i].toObject().value(QStringLiteral("duration")).toDouble(), (i + 1) * 600.0);
}

TEST_F(WatchConnectivityManagerTest, TheStoresAnnouncementsReachTheWatchOnceComposed)
{
    auto& m = makeActive();
    test::FakeHealthStore health;
    QTemporaryDir container;
    WorkoutRepository repository(container.path());
    const test::TemporarySettings settings;
    DataStoreWorkouts workouts(health, repository, settings.suite());
    DataStore store(health, test::noStepStoreServices());
    composeWatch(store, workouts, m);
    settle();
    session_->clearRecords();

    Q_EMIT store.todayLoaded({}, {}, 4200, 3.1, 150);
    settle();
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(sent()[0].value(QStringLiteral("currentSteps")).toDouble(), 4200);

    Q_EMIT workouts.recentWorkoutsChanged({workout(10), workout(20)});
    settle();
    ASSERT_EQ(sent().size(), 2);
    EXPECT_EQ(arrayOf(sent()[1].value(QStringLiteral("recentWorkouts"))).size(), 2);
}

TEST_F(WatchConnectivityManagerTest, TheNotificationSwitchIsOnWhenAnyOfTheFourIsOn)
{
    struct Case
    {
        bool goal, workout, unlock, reminders, expected;
    };
    const Case cases[] = {
        {false, false, false, false, false}, {true, false, false, false, true}, {false, true, false, false, true},
        {false, false, true, false, true},   {false, false, false, true, true}, {true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.goal << c.workout << c.unlock << c.reminders);
        auto& m = makeActive();
        Settings::enableGoalNotifications().write(c.goal);
        Settings::enableWorkoutNotifications().write(c.workout);
        Settings::enableAppUnlockNotifications().write(c.unlock);
        Settings::enableDailyReminders().write(c.reminders);
        m.sendNotificationSettings();
        settle();
        ASSERT_EQ(sent().size(), 1);
        EXPECT_EQ(sent()[0], (Dictionary{{QStringLiteral("type"), QStringLiteral("notification_settings")},
                                         {QStringLiteral("enableNotifications"), c.expected}}));
    }
}

TEST_F(WatchConnectivityManagerTest, AllSettingsWaitForAnActiveSession)
{
    auto& m = make();
    m.sendAllSettings();
    m.sendNotificationSettings();
    m.sendColorTheme();
    settle();
    EXPECT_TRUE(session_->sentMessages().isEmpty());
    EXPECT_TRUE(m.pendingMessages().isEmpty()); // only sendSettings queues
}

TEST_F(WatchConnectivityManagerTest, RequestInitialDataSendsAllSettingsOnlyForTrue)
{
    struct Case
    {
        const char* name;
        Dictionary message;
        bool sendsAll;
    };
    const Case cases[] = {
        {"true", {{"requestInitialData", true}}, true},
        {"false", {{"requestInitialData", false}}, false},
        {"a text", {{"requestInitialData", QStringLiteral("true")}}, false},
        {"a number", {{"requestInitialData", 1}}, false},
        {"absent", {{"other", true}}, false},
    };
    for (const Case& c : cases) {
        for (const bool withReply : {true, false}) {
            SCOPED_TRACE(::testing::Message() << c.name << (withReply ? " with reply" : " without reply"));
            makeActive();
            std::optional<Dictionary> reply;
            if (withReply)
                session_->receiveMessage(c.message, [&reply](const Dictionary& r) { reply = r; });
            else
                session_->receiveMessage(c.message);
            settle();
            EXPECT_EQ(sent().size(), c.sendsAll ? 3 : 0);
            if (!withReply)
                continue;
            ASSERT_TRUE(reply.has_value());
            EXPECT_EQ(keysOf(*reply), (QStringList{"status", "timestamp"}));
            EXPECT_EQ(reply->value(QStringLiteral("status")), QVariant(QStringLiteral("received")));
            EXPECT_EQ(reply->value(QStringLiteral("timestamp")).typeId(), QMetaType::Double);
        }
    }
}

TEST_F(WatchConnectivityManagerTest, AMessageThatOutlivesTheManagerIsAnsweredWithTheErrorForm)
{
    makeActive();
    std::optional<Dictionary> reply;
    session_->receiveMessage({{QStringLiteral("requestInitialData"), true}},
                             [&reply](const Dictionary& r) { reply = r; });
    manager_.reset(); // before the report reaches the GUI thread
    settle();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(*reply, (Dictionary{{QStringLiteral("status"), QStringLiteral("error")},
                                  {QStringLiteral("message"), QStringLiteral("Manager deallocated")}}));
}

TEST_F(WatchConnectivityManagerTest, TheWatchContextSetsTheWatchFlagOnlyFromABool)
{
    auto& m = makeActive();
    QSignalSpy changed(&m, &WatchConnectivityManager::watchWorkoutActiveChanged);
    session_->receiveApplicationContext({{QStringLiteral("watchWorkoutActive"), true}});
    settle();
    EXPECT_TRUE(m.watchWorkoutActive());
    session_->receiveApplicationContext({{QStringLiteral("watchWorkoutActive"), true}, {QStringLiteral("x"), 1}});
    session_->receiveApplicationContext({{QStringLiteral("watchWorkoutActive"), 0}});
    session_->receiveApplicationContext({{QStringLiteral("other"), false}});
    settle();
    EXPECT_TRUE(m.watchWorkoutActive());
    EXPECT_EQ(changed.count(), 1);
    session_->receiveApplicationContext({{QStringLiteral("watchWorkoutActive"), false}});
    settle();
    EXPECT_FALSE(m.watchWorkoutActive());
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(WatchConnectivityManagerTest, ActivationOutcomes)
{
    struct Case
    {
        const char* name;
        ActivationState state;
        bool error;
        bool active;
    };
    const Case cases[] = {
        {"activated", ActivationState::activated, false, true},
        {"activated with an error", ActivationState::activated, true, false},
        {"inactive", ActivationState::inactive, false, false},
        {"not activated", ActivationState::notActivated, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& m = make();
        session_->setConnected(true);
        m.setPhoneWorkoutActive(true); // not activated: only remembered
        settle();
        EXPECT_TRUE(session_->contextUpdates().isEmpty());
        EXPECT_TRUE(m.lastPhoneWorkoutActive());
        std::optional<watch::SessionError> error;
        if (c.error)
            error = watch::SessionError{watch::SessionError::Code::notReachable, QStringLiteral("x")};
        session_->completeActivation(c.state, error);
        settle();
        EXPECT_EQ(m.isSessionActive(), c.active);
        EXPECT_EQ(sent().size(), c.active ? 3 : 0);
        EXPECT_EQ(session_->applicationContext().value(QStringLiteral("phoneWorkoutActive")),
                  c.active ? QVariant(true) : QVariant());
    }
}

TEST_F(WatchConnectivityManagerTest, InactiveAndDeactivatedEndTheSessionAndDeactivationActivatesAgain)
{
    auto& m = makeActive();
    QSignalSpy changed(&m, &WatchConnectivityManager::isSessionActiveChanged);
    session_->becomeInactive();
    settle();
    EXPECT_FALSE(m.isSessionActive());
    EXPECT_EQ(session_->activateCalls(), 1);

    session_->completeActivation(ActivationState::activated);
    settle();
    EXPECT_TRUE(m.isSessionActive());
    session_->deactivate();
    settle();
    EXPECT_FALSE(m.isSessionActive());
    EXPECT_EQ(session_->activateCalls(), 2);
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(WatchConnectivityManagerTest, ThePhoneFlagGoesToTheContextWithoutTheGate)
{
    auto& m = makeActive();
    session_->setPaired(false);
    session_->setReachable(false);
    QSignalSpy changed(&m, &WatchConnectivityManager::lastPhoneWorkoutActiveChanged);
    m.sendPhoneWorkoutActive(true);
    settle();
    EXPECT_EQ(session_->applicationContext().value(QStringLiteral("phoneWorkoutActive")), QVariant(true));
    EXPECT_TRUE(m.lastPhoneWorkoutActive());
    EXPECT_EQ(changed.count(), 1);
    m.setPhoneWorkoutActive(false);
    settle();
    EXPECT_EQ(session_->applicationContext().value(QStringLiteral("phoneWorkoutActive")), QVariant(false));
    EXPECT_TRUE(session_->sentMessages().isEmpty());
}

TEST_F(WatchConnectivityManagerTest, ReportsFromTheSessionQueueAndSendsFromOtherThreadsReachTheGuiThread)
{
    SerialQueue queue(QStringLiteral("watch test session"));
    auto& m = make(true, &queue);
    session_->completeActivation(ActivationState::activated);
    queue.sync([] {});
    settle();
    EXPECT_TRUE(m.isSessionActive());
    session_->clearRecords();

    QThread* seen = nullptr;
    QObject::connect(&m, &WatchConnectivityManager::watchWorkoutActiveChanged, &m,
                     [&seen] { seen = QThread::currentThread(); });
    session_->receiveApplicationContext({{QStringLiteral("watchWorkoutActive"), true}});
    queue.sync([] {});
    settle();
    EXPECT_EQ(seen, m.thread());

    std::thread other([&m] { m.sendStepData({}, {}, 5, 0, 0); });
    other.join();
    settle();
    EXPECT_EQ(session_->sentMessages().size(), 1);
}

} // namespace
