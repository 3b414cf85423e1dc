// The notification centre on its logged path (no desktop service): authorization, scheduling, persistence.
#include "platform/core/Clock.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/notifications/DesktopNotificationCenter.h"
#include "tests/platform/notifications/CenterTestSupport.h"
#include "tests/support/SqliteDamage.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vexlo;
using vexlo::test::damageMiddlePage;
using vexlo::test::keptAside;
using vexlo::test::writeFileBytes;
using namespace vexlo::notifications;

namespace {

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

// Without a trigger the request is due at once. The title is built from the identifier, so
// request("now") is logged as "Title now".
NotificationRequest request(const QString& identifier, std::optional<NotificationTrigger> trigger = std::nullopt)
{
    return {identifier, {QStringLiteral("Title ") + identifier, QStringLiteral("Body"), {}, {}, {}}, trigger};
}

// Runs the centre against a file in a temporary directory with desktop delivery switched off, and
// collects the log lines. The helpers turn its callback answers into return values by running the
// event loop until the callback has come.
class NotificationCenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Log::setSinkForTesting([this](const QString& line) { logLines.append(line); });
    }
    // The centre goes first, so that whatever it still does while closing finds the test's log
    // sink and clock in place. The sink captures this fixture and must not outlive it.
    void TearDown() override
    {
        center.reset();
        Log::setSinkForTesting({});
        Clock::install(nullptr);
    }

    // Opens the centre on the same file each time, which is how the tests play a restart.
    // References returned by an earlier call are dangling afterwards.
    DesktopNotificationCenter& open()
    {
        // The old centre has to be gone before the new one is constructed; a plain assignment
        // would build the new one first and have two of them on one file.
        center.reset();
        center = std::make_unique<DesktopNotificationCenter>(
            DesktopNotificationCenter::Options{dir.filePath(QStringLiteral("notifications.sqlite3")), false});
        return *center;
    }

    /// Opens a centre whose user has already said yes.
    DesktopNotificationCenter& openAuthorized()
    {
        auto& c = open();
        EXPECT_TRUE(vexlo::testing::authorizeAlerts(c));
        return c;
    }

    // When no answer comes the helper records a failure and returns NotDetermined, so a test
    // expecting that status still fails.
    AuthorizationStatus status()
    {
        std::optional<NotificationSettings> settings;
        center->getNotificationSettings([&](NotificationSettings s) { settings = s; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return settings.has_value(); }));
        return settings ? settings->authorizationStatus : AuthorizationStatus::NotDetermined;
    }

    // The outer optional tells whether the centre has answered, the inner one whether it answered
    // with an error. An empty result therefore means the request was accepted, and
    // EXPECT_FALSE(add(...)) reads as "no error".
    std::optional<NotificationError> add(const NotificationRequest& r)
    {
        std::optional<std::optional<NotificationError>> result;
        center->add(r, [&](std::optional<NotificationError> e) { result = e; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
        return result ? *result : std::nullopt;
    }

    // Keeps the order in which the centre lists the requests; several tests compare that order.
    QStringList pendingIdentifiers()
    {
        std::optional<QStringList> ids;
        center->getPendingNotificationRequests([&](QList<NotificationRequest> list) {
            QStringList out;
            for (const auto& r : list)
                out << r.identifier;
            ids = out;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return ids.has_value(); }));
        return ids.value_or(QStringList{});
    }

    QStringList deliveredIdentifiers() { return vexlo::testing::deliveredIdentifiers(*center); }

    QTemporaryDir dir;
    QStringList logLines;
    // Declared last and so destroyed first, before the log lines and the directory it may still
    // use.
    std::unique_ptr<DesktopNotificationCenter> center;
};

} // namespace

TEST_F(NotificationCenterTest, AuthorizationIsAskedOnceAndRemembered)
{
    int asked = 0;
    auto& c = open();
    EXPECT_EQ(status(), AuthorizationStatus::NotDetermined);
    c.setPermissionPrompt([&](const QString& app, AuthorizationOptions options, std::function<void(bool)> answer) {
        ++asked;
        EXPECT_EQ(app, QStringLiteral("Vexlo"));
        EXPECT_EQ(options, AlertOption | SoundOption | BadgeOption);
        answer(false);
        answer(true); // a second answer is ignored
    });
    std::optional<bool> granted;
    c.requestAuthorization(AlertOption | SoundOption | BadgeOption,
                           [&](bool g, std::optional<NotificationError> error) {
                               EXPECT_FALSE(error);
                               granted = g;
                           });
    EXPECT_FALSE(granted.has_value()) << "the completion runs later, never inside the call";
    ASSERT_TRUE(QTest::qWaitFor([&] { return granted.has_value(); }));
    EXPECT_FALSE(*granted);
    EXPECT_EQ(status(), AuthorizationStatus::Denied);

    // A denied app is not asked again, also after a restart.
    center->synchronize();
    auto& reopened = open();
    EXPECT_EQ(status(), AuthorizationStatus::Denied);
    reopened.setPermissionPrompt([&](const QString&, AuthorizationOptions, std::function<void(bool)> answer) {
        ++asked;
        answer(true);
    });
    granted.reset();
    // The new prompt would say yes, so a refusal here can only come from the remembered answer;
    // the counter staying at 1 confirms that the prompt was not run.
    reopened.requestAuthorization(AlertOption, [&](bool g, std::optional<NotificationError>) { granted = g; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return granted.has_value(); }));
    EXPECT_FALSE(*granted);
    EXPECT_EQ(asked, 1);
}

TEST_F(NotificationCenterTest, OneQuestionAnswersEveryWaitingCaller)
{
    auto& c = open();
    std::function<void(bool)> pendingAnswer;
    int asked = 0;
    // The prompt keeps the answer function instead of calling it, which holds the question open
    // while a second caller arrives.
    c.setPermissionPrompt([&](const QString&, AuthorizationOptions, std::function<void(bool)> answer) {
        ++asked;
        pendingAnswer = std::move(answer);
    });
    int answers = 0;
    for (int i = 0; i < 2; ++i)
        c.requestAuthorization(AlertOption, [&](bool g, std::optional<NotificationError>) {
            EXPECT_TRUE(g);
            ++answers;
        });
    // Checked without a wait: the prompt is run within requestAuthorization itself, and only the
    // completions come later.
    ASSERT_TRUE(pendingAnswer);
    pendingAnswer(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers == 2; }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(status(), AuthorizationStatus::Authorized);
}

TEST_F(NotificationCenterTest, WithoutAPromptTheRequestFailsAndNothingIsRemembered)
{
    auto& c = open();
    std::optional<NotificationError> error;
    bool done = false;
    c.requestAuthorization(AlertOption, [&](bool g, std::optional<NotificationError> e) {
        EXPECT_FALSE(g);
        error = e;
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, NotificationError::Code::PromptUnavailable);
    // A missing prompt is not a refusal. The status stays undetermined, unlike after a "no", which
    // is stored as Denied.
    EXPECT_EQ(status(), AuthorizationStatus::NotDetermined);
}

TEST_F(NotificationCenterTest, ProvisionalIsGrantedWithoutAsking)
{
    auto& c = open();
    // Reaching this prompt at all fails the test.
    c.setPermissionPrompt([](const QString&, AuthorizationOptions, std::function<void(bool)>) { FAIL(); });
    std::optional<bool> granted;
    c.requestAuthorization(AlertOption | ProvisionalOption,
                           [&](bool g, std::optional<NotificationError>) { granted = g; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return granted.has_value(); }));
    EXPECT_TRUE(*granted);
    EXPECT_EQ(status(), AuthorizationStatus::Provisional);
}

TEST_F(NotificationCenterTest, AddingWithoutPermissionFails)
{
    // Opened without authorizing, so the status is still NotDetermined; not having been asked is
    // enough for a refusal.
    open();
    const auto error = add(request(QStringLiteral("a")));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, NotificationError::Code::NotificationsNotAllowed);
    EXPECT_TRUE(deliveredIdentifiers().isEmpty());
}

TEST_F(NotificationCenterTest, InvalidRequestsAreRefused)
{
    openAuthorized();
    struct Case
    {
        const char* name;
        NotificationRequest request;
        NotificationError::Code code;
    };
    // Each case breaks one rule and is otherwise acceptable. The 59 seconds are refused because of
    // the repeat: a single interval may be much shorter, as the 0.3 seconds in
    // TimeIntervalFiresOnTimeFromOneTimer show. The last case names a full date in 2001, which can
    // never come round again.
    const std::vector<Case> cases{
        {"no identifier", request(QString()), NotificationError::Code::InvalidIdentifier},
        {"zero interval", request(QStringLiteral("a"), NotificationTrigger::afterInterval(0)),
         NotificationError::Code::InvalidTrigger},
        {"short repeat", request(QStringLiteral("a"), NotificationTrigger::afterInterval(59, true)),
         NotificationError::Code::InvalidTrigger},
        {"empty calendar", request(QStringLiteral("a"), NotificationTrigger::calendar({})),
         NotificationError::Code::InvalidTrigger},
        {"past date", request(QStringLiteral("a"), NotificationTrigger::calendar({.year = 2001, .month = 1, .day = 1})),
         NotificationError::Code::InvalidTrigger},
    };
    for (const auto& c : cases) {
        const auto error = add(c.request);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->code, c.code) << c.name;
    }
    // A refused request must leave no trace in the queue either.
    EXPECT_TRUE(pendingIdentifiers().isEmpty());
}

TEST_F(NotificationCenterTest, ImmediateRequestIsLoggedAndKeptInTheDeliveredList)
{
    auto& c = openAuthorized();
    QSignalSpy delivered(&c, &UserNotificationCenter::notificationDelivered);
    EXPECT_FALSE(add(request(QStringLiteral("now"))));
    // The completion of add() and the delivered signal are separate events, so the signal gets a
    // wait of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.count() == 1; }));
    EXPECT_EQ(deliveredIdentifiers(), QStringList{QStringLiteral("now")});
    EXPECT_TRUE(pendingIdentifiers().isEmpty());
    EXPECT_TRUE(
        logLines.contains(QStringLiteral("[Notifications] Delivered now (not shown, no session bus): Title now")))
        << logLines.join(u'\n').toStdString();

    // The same identifier again replaces the delivered one.
    EXPECT_FALSE(add(request(QStringLiteral("now"))));
    // Two deliveries were signalled, yet the list holds one entry, because it is keyed by
    // identifier.
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.count() == 2; }));
    EXPECT_EQ(deliveredIdentifiers(), QStringList{QStringLiteral("now")});
}

TEST_F(NotificationCenterTest, TimeIntervalFiresOnTimeFromOneTimer)
{
    auto& c = openAuthorized();
    QSignalSpy delivered(&c, &UserNotificationCenter::notificationDelivered);
    // Taken before the add, so the measured span can come out slightly longer than the interval
    // but not shorter through the test's own delay. This test runs on real time: a fixed clock
    // would not move towards the date.
    const auto start = QDateTime::currentDateTime();
    EXPECT_FALSE(add(request(QStringLiteral("soon"), NotificationTrigger::afterInterval(0.3))));
    ASSERT_TRUE(c.nextWakeDate());
    // The wake date is the fire date itself here, since 0.3 seconds lie far below the one-hour cap
    // on a wait.
    EXPECT_NEAR(start.msecsTo(*c.nextWakeDate()), 300, 100);
    EXPECT_EQ(pendingIdentifiers(), QStringList{QStringLiteral("soon")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.count() == 1; }, 3000));
    // Leaves 10 ms of slack for timer and millisecond rounding.
    EXPECT_GE(start.msecsTo(QDateTime::currentDateTime()), 290);
    EXPECT_TRUE(pendingIdentifiers().isEmpty());
    // Nothing left to do: the timer is off.
    EXPECT_FALSE(c.nextWakeDate());
}

TEST_F(NotificationCenterTest, ScheduledRequestsSurviveARestartAndFireAtOnceWhenOverdue)
{
    // At 09:00 the hour 20 is still ahead and falls on the same day, while the hour 8 has passed
    // and moves to 16 May. The next fire date is the earlier of the two, 20:00.
    auto clock = std::make_shared<FixedClock>(utc(2024, 5, 15, 9));
    Clock::install(clock);
    auto& c = openAuthorized();
    EXPECT_FALSE(add(request(QStringLiteral("evening"), NotificationTrigger::calendar({.hour = 20}))));
    EXPECT_FALSE(add(request(QStringLiteral("tomorrow"), NotificationTrigger::calendar({.hour = 8}))));
    EXPECT_EQ(c.nextFireDate(), utc(2024, 5, 15, 20));
    c.synchronize();

    // The app is closed over the evening; it starts again at 21:00.
    center.reset();
    clock->set(utc(2024, 5, 15, 21));
    auto& reopened = open();
    // The spy is attached after the centre was opened and still sees the overdue delivery, so that
    // delivery must come from the event loop and not from the constructor.
    QSignalSpy delivered(&reopened, &UserNotificationCenter::notificationDelivered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.count() == 1; }));
    EXPECT_EQ(delivered.at(0).at(0).value<DeliveredNotification>().request.identifier, QStringLiteral("evening"));
    EXPECT_EQ(pendingIdentifiers(), QStringList{QStringLiteral("tomorrow")});
    EXPECT_EQ(reopened.nextFireDate(), utc(2024, 5, 16, 8));
    // The wait is capped so that a wall clock set meanwhile is noticed within the hour.
    ASSERT_TRUE(reopened.nextWakeDate());
    // The next request is due at 08:00, eleven hours after 21:00, but the wake date lies one hour
    // ahead, at 22:00.
    EXPECT_EQ(*reopened.nextWakeDate(), utc(2024, 5, 15, 22));
}

TEST_F(NotificationCenterTest, RepeatingRequestStaysPendingWithItsNextDate)
{
    auto clock = std::make_shared<FixedClock>(utc(2024, 5, 15, 9));
    Clock::install(clock);
    auto& c = openAuthorized();
    QSignalSpy delivered(&c, &UserNotificationCenter::notificationDelivered);
    EXPECT_FALSE(add(request(QStringLiteral("daily"), NotificationTrigger::calendar({.hour = 10}, true))));
    // Moving the fixed clock sets off no timer, so reschedule() is called by hand. It delivers
    // what is due before it returns, which is why the count is checked without a wait.
    clock->set(utc(2024, 5, 15, 10, 0, 1));
    c.reschedule();
    EXPECT_EQ(delivered.count(), 1);
    EXPECT_EQ(pendingIdentifiers(), QStringList{QStringLiteral("daily")});
    // The request fired for 15 May 10:00, and its next match after 10:00:01 is 10:00 on the
    // following day.
    EXPECT_EQ(c.nextFireDate(), utc(2024, 5, 16, 10));
}

TEST_F(NotificationCenterTest, CalendarTriggersFollowAChangeOfTimeZone)
{
    // 05:00 UTC is 07:00 in Berlin, which is two hours ahead in May. Eight o'clock is thus still
    // to come in both zones, and the change moves the fire date from 08:00 to 06:00 UTC without
    // changing the day.
    auto clock = std::make_shared<FixedClock>(utc(2024, 5, 15, 5));
    Clock::install(clock);
    auto& c = openAuthorized();
    EXPECT_FALSE(add(request(QStringLiteral("morning"), NotificationTrigger::calendar({.hour = 8}))));
    EXPECT_EQ(c.nextFireDate(), utc(2024, 5, 15, 8));
    const auto saved = Calendar::current();
    Calendar::pinForTesting(CalendarSettings{QTimeZone("Europe/Berlin"), saved.locale, saved.firstDayOfWeek});
    c.reschedule();
    EXPECT_EQ(c.nextFireDate(), utc(2024, 5, 15, 6)); // 08:00 in Berlin
    // The pinned calendar is global and would carry over into later tests. The checks above are
    // EXPECTs, so a failing one does not keep the test from getting here.
    Calendar::pinForTesting(saved);
}

TEST_F(NotificationCenterTest, RemovalByIdentifier)
{
    auto clock = std::make_shared<FixedClock>(utc(2024, 5, 15, 9));
    Clock::install(clock);
    auto& c = openAuthorized();
    QSignalSpy delivered(&c, &UserNotificationCenter::notificationDelivered);
    for (const auto* id : {"a", "b", "c"})
        EXPECT_FALSE(add(request(QString::fromLatin1(id), NotificationTrigger::calendar({.hour = 12}))));
    // Adding with a known identifier replaces the pending request.
    EXPECT_FALSE(add(request(QStringLiteral("a"), NotificationTrigger::calendar({.hour = 13}))));
    // The replaced "a" is listed once, now behind the two requests that fire at 12:00.
    EXPECT_EQ(pendingIdentifiers(), (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
    // An identifier that matches nothing is ignored and does not stop "b" from being removed.
    c.removePendingNotificationRequests({QStringLiteral("b"), QStringLiteral("unknown")});
    EXPECT_EQ(pendingIdentifiers(), (QStringList{QStringLiteral("c"), QStringLiteral("a")}));

    EXPECT_FALSE(add(request(QStringLiteral("x"))));
    EXPECT_FALSE(add(request(QStringLiteral("y"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.count() == 2; }));
    c.removeDeliveredNotifications({QStringLiteral("x")});
    EXPECT_EQ(deliveredIdentifiers(), QStringList{QStringLiteral("y")});

    // Removals reach the file.
    c.synchronize();
    // From here on the reference c is dangling, so the calls go through the fixture's pointer.
    open();
    EXPECT_EQ(pendingIdentifiers(), (QStringList{QStringLiteral("c"), QStringLiteral("a")}));
    EXPECT_EQ(deliveredIdentifiers(), QStringList{QStringLiteral("y")});
    center->removeAllPendingNotificationRequests();
    center->removeAllDeliveredNotifications();
    EXPECT_TRUE(pendingIdentifiers().isEmpty());
    EXPECT_TRUE(deliveredIdentifiers().isEmpty());
    // With no pending request left there is nothing to wake up for.
    EXPECT_FALSE(center->nextWakeDate());
}

TEST_F(NotificationCenterTest, AnUnreadableFileLeavesAWorkingCentreInMemory)
{
    // The garbage has to be in place before the centre opens the file for the first time.
    // Authorizing, adding and delivering must then all work as they do with a good file.
    QFile file(dir.filePath(QStringLiteral("notifications.sqlite3")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not a database");
    file.close();
    auto& c = openAuthorized();
    QSignalSpy delivered(&c, &UserNotificationCenter::notificationDelivered);
    EXPECT_FALSE(add(request(QStringLiteral("now"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.count() == 1; }));
}

TEST_F(NotificationCenterTest, ADamagedFileIsSetAsideOnceAndTheAnswerIsKeptAfterwards)
{
    const QString path = dir.filePath(QStringLiteral("notifications.sqlite3"));
    struct Case
    {
        const char* name;
        std::function<void()> damage;
    };
    // The first file is not SQLite at all and lacks its header. The second is a real database with
    // one page spoiled, so its header still looks right and the damage lies deeper.
    const Case cases[] = {
        {"not a database", [&] { writeFileBytes(path, QByteArray("this is not a database")); }},
        {"a damaged page",
         [&] {
             {
                 // The inner scope closes the database before its bytes are changed. The 40 rows
                 // of 1000 bytes make about 40 kB, enough for the file to have several pages and
                 // so a middle one.
                 SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
                 db.exec("CREATE TABLE filler (v)");
                 for (int i = 0; i < 40; ++i)
                     db.exec("INSERT INTO filler VALUES (randomblob(1000))");
             }
             damageMiddlePage(path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The centre must let go of its file before the directory is emptied. Copies set aside by
        // the previous case go too, so that the count of one below belongs to this case alone.
        center.reset();
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(name));
        c.damage();
        logLines.clear();
        openAuthorized();
        ASSERT_EQ(keptAside(path).size(), 1);
        EXPECT_EQ(center->damagedFileKept(), dir.filePath(keptAside(path).first()));
        EXPECT_EQ(logLines.filter(QStringLiteral("[Notifications] Notification store file ")).size(), 1)
            << logLines.join(u'\n').toStdString();
        EXPECT_TRUE(logLines.filter(QStringLiteral("kept in memory only")).isEmpty());
        center->synchronize();

        // The answer reached the fresh file: the next launch neither asks again nor tells of damage again.
        logLines.clear();
        open();
        EXPECT_EQ(status(), AuthorizationStatus::Authorized);
        EXPECT_TRUE(center->damagedFileKept().isEmpty());
        // Still the one copy from the first launch: reopening the fresh file set nothing aside.
        EXPECT_EQ(keptAside(path).size(), 1);
    }
}

TEST_F(NotificationCenterTest, AStoredRowOfTheWrongKindIsSkippedAndTheOthersKept)
{
    auto clock = std::make_shared<FixedClock>(utc(2024, 5, 15, 9));
    Clock::install(clock);
    auto& c = openAuthorized();
    EXPECT_FALSE(add(request(QStringLiteral("evening"), NotificationTrigger::calendar({.hour = 20}))));
    EXPECT_FALSE(add(request(QStringLiteral("tomorrow"), NotificationTrigger::calendar({.hour = 8}))));
    c.synchronize();
    // The centre is closed so that the next open reads the altered row from the file instead of
    // going on with its own list.
    center.reset();
    {
        // As another program could have left it: a time that is text, which must not read as 1970.
        SQLite::Database db(dir.filePath(QStringLiteral("notifications.sqlite3")).toStdString(),
                            SQLite::OPEN_READWRITE);
        // SQLite keeps text that does not look like a number as text even in a numeric column, so
        // the update succeeds and the wrong kind is met only on loading.
        db.exec("UPDATE pending SET base_ms = 'soon' WHERE identifier = 'evening'");
    }
    logLines.clear();
    open();
    EXPECT_EQ(pendingIdentifiers(), QStringList{QStringLiteral("tomorrow")});
    EXPECT_EQ(logLines.filter(QStringLiteral("[Notifications] Skipped an unreadable pending request in ")).size(), 1)
        << logLines.join(u'\n').toStdString();
}

TEST_F(NotificationCenterTest, AnAnswerTheFileRefusesIsWrittenOnceItTakesWritesAgain)
{
    enum class Room { whileRunning, atQuit };
    for (const Room room : {Room::whileRunning, Room::atQuit}) {
        SCOPED_TRACE(room == Room::whileRunning ? "room again while the app runs" : "room again before quitting");
        QFile::remove(dir.filePath(QStringLiteral("notifications.sqlite3")));
        auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 5, 4), QTime(9, 0), QTimeZone::utc()));
        Clock::install(clock);
        auto& c = open();
        // Besides checking the write, this makes sure the file and its authorization table exist,
        // which the trigger below needs.
        ASSERT_TRUE(c.synchronize()) << "a fresh file takes writes";
        const std::string path = dir.filePath(QStringLiteral("notifications.sqlite3")).toStdString();
        // The trigger makes inserts of an answer fail while the file itself stays readable. It is
        // set and dropped over a separate connection, which waits up to 5000 ms for a lock the
        // centre may hold.
        const auto refuse = [&](bool on) {
            SQLite::Database db(path, SQLite::OPEN_READWRITE, 5000);
            db.exec(on ? "CREATE TRIGGER refuse BEFORE INSERT ON authorization BEGIN SELECT RAISE(ABORT, 'full'); END"
                       : "DROP TRIGGER refuse");
        };
        refuse(true);
        c.setPermissionPrompt(
            [](const QString&, AuthorizationOptions, std::function<void(bool)> answer) { answer(true); });
        std::optional<bool> granted;
        c.requestAuthorization(AlertOption, [&](bool g, std::optional<NotificationError>) { granted = g; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return granted.has_value(); }));
        // The caller gets its yes and the status follows, although nothing could be stored: the
        // centre answers from memory.
        EXPECT_TRUE(*granted);
        EXPECT_EQ(status(), AuthorizationStatus::Authorized);
        // A later write is refused too and keeps its place behind the answer.
        EXPECT_FALSE(add(request(QStringLiteral("later"))));
        // False as long as something still waits to be written.
        EXPECT_FALSE(c.synchronize());
        refuse(false);
        if (room == Room::whileRunning) {
            // The retry is timed by the installed clock, so moving that clock by one interval
            // makes it due. In the atQuit case the clock stands still, which leaves the write to
            // the destructor.
            clock->advance(NotificationStore::retryInterval);
            ASSERT_TRUE(QTest::qWaitFor([&] {
                // A fresh store is opened on each round, so the check sees what is in the file and
                // not what the centre remembers.
                NotificationStore file(QString::fromStdString(path));
                return file.load().authorizationStatus == AuthorizationStatus::Authorized;
            }));
        }
        center.reset(); // quitting writes what is still kept
        NotificationStore file(QString::fromStdString(path));
        EXPECT_EQ(file.load().authorizationStatus, AuthorizationStatus::Authorized);
        open();
        EXPECT_EQ(status(), AuthorizationStatus::Authorized) << "the question is not asked again";
        Clock::install(nullptr);
    }
}

TEST_F(NotificationCenterTest, AFileThatCannotBeOpenedForWritingKeepsItsAnswerAndTakesTheNextOnesLater)
{
    const QString path = dir.filePath(QStringLiteral("notifications.sqlite3"));
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 5, 4), QTime(9, 0), QTimeZone::utc()));
    Clock::install(clock);
    openAuthorized();
    // Closing the centre first leaves the answer in the file and frees the "-shm" name, which the
    // directory below is to take.
    center.reset();
    // No room for the file's shared memory (a directory in its place stands in for a full disk): the file opens
    // for reading only.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("-shm")));
    auto& c = open();
    EXPECT_EQ(status(), AuthorizationStatus::Authorized) << "the stored answer is read, not asked for again";
    // The add succeeds because delivery does not depend on the file; the failure shows in
    // synchronize().
    EXPECT_FALSE(add(request(QStringLiteral("while-full"))));
    EXPECT_FALSE(c.synchronize());
    // Room again: the next retry opens the file and writes what waited.
    ASSERT_TRUE(QDir(path + QStringLiteral("-shm")).removeRecursively());
    // Without this step the fixed clock would stand still and the retry would not come due.
    clock->advance(NotificationStore::retryInterval);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.synchronize(); })) << logLines.join(u'\n').toStdString();
    center.reset();
    NotificationStore file(path);
    const StoredNotificationState stored = file.load();
    EXPECT_EQ(stored.authorizationStatus, AuthorizationStatus::Authorized);
    // An ASSERT, because first() below needs a non-empty list. The old answer and the delivery
    // made in the meantime must both be in the file: the late write adds to the stored state and
    // does not replace it.
    ASSERT_EQ(stored.delivered.size(), 1);
    EXPECT_EQ(stored.delivered.first().notification.request.identifier, QStringLiteral("while-full"));
    Clock::install(nullptr);
}
