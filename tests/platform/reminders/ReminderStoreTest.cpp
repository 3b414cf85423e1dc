/*
 * Runs ReminderStore over real files in a temporary directory, with a fixed clock and a desktop
 * notification center that delivers the alarms. The store answers through callbacks, so the
 * fixture's helpers start an operation, run the event loop until the callback has come and hand
 * back what it said as an Answer. Reopening the store over the same files stands for the next
 * launch, and moving the clock makes alarms ring without waiting. Most tests set the access status
 * directly; those about access go through the permission prompt.
 */
#include "platform/reminders/ReminderStore.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/notifications/DesktopNotificationCenter.h"
#include "tests/platform/notifications/CenterTestSupport.h"
#include "tests/support/SqliteDamage.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::reminders;
using notifications::DesktopNotificationCenter;

namespace {

// Works in UTC so that no result depends on the time zone of the machine. Parts left out are zero:
// utc(2027, 1, 4, 9) is 09:00:00 on 4 January.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

// The fixed clock starts here, so an alarm before 09:00 on this day is already past and a later
// one is still to ring.
const QDateTime start = utc(2027, 1, 4, 9);

/// What one operation answered, once it has.
template <typename T> struct Answer
{
    // Both can be empty in a finished answer: looking up a reminder that does not exist gives
    // neither a value nor an error. That is why answered is kept separately.
    std::optional<T> value;
    std::optional<ReminderError> error;
    bool answered = false;
};

class ReminderStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The clock goes in before the center and the store are made, so neither ever sees the
        // real time.
        Clock::install(clock);
        center = std::make_unique<DesktopNotificationCenter>(
            DesktopNotificationCenter::Options{dir.filePath(QStringLiteral("notifications.sqlite3")), false});
        ASSERT_TRUE(vexlo::testing::authorizeAlerts(*center));
        open();
    }
    // Takes things down in the reverse order of SetUp(): the store holds a plain pointer to the
    // center and has to go first, and the fixed clock is taken out once nothing here uses it any
    // more.
    void TearDown() override
    {
        store.reset();
        center.reset();
        Clock::install(nullptr);
    }

    QString databasePath() const { return dir.filePath(QStringLiteral("platform/reminders.sqlite3")); }
    QString answerPath() const { return dir.filePath(QStringLiteral("platform/reminders-authorization")); }

    /// A new store over the same files, as at the next launch.
    ReminderStore& open(QString path = {})
    {
        // Closes the old store before the new one is made. The assignment below would by itself
        // construct the new store first, and two would then have the same files open. A prompt or
        // signal spy set on the old store is gone after this and has to be set up again.
        store.reset();
        // An empty path means the usual database. The authorization file stays the same either
        // way, so the access status carries over even to a store with another database path.
        store = std::make_unique<ReminderStore>(ReminderStore::Options{
            path.isEmpty() ? databasePath() : path, answerPath(), QStringLiteral("Vexlo"), center.get()});
        return *store;
    }

    // Opens nothing: it grants full access on the store that is already there, without any
    // question. After a later open() the status is read back from the authorization file.
    ReminderStore& openAllowed()
    {
        store->setAuthorizationStatus(AuthorizationStatus::fullAccess);
        return *store;
    }

    // Checks that the callback does not run inside the call itself, then runs the event loop until
    // it does. A refusal is stored as false, so an empty value can only mean that no answer came.
    Answer<bool> requestAccess()
    {
        Answer<bool> answer;
        store->requestFullAccessToReminders([&](bool granted, std::optional<ReminderError> error) {
            answer = {granted, error, true};
        });
        EXPECT_FALSE(answer.answered) << "answers after the call returns";
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.answered; }));
        return answer;
    }

    // Turns an empty identifier into an empty value, so that tests can read saved.value as "it was
    // stored". A reminder without an identifier is stored as a new one; with one, it replaces what
    // is there.
    Answer<QString> save(const Reminder& reminder)
    {
        Answer<QString> answer;
        store->save(reminder, [&](QString identifier, std::optional<ReminderError> error) {
            answer = {identifier.isEmpty() ? std::nullopt : std::optional<QString>(identifier), error, true};
        });
        EXPECT_FALSE(answer.answered) << "answers after the call returns";
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.answered; }));
        return answer;
    }

    Answer<StoredReminder> lookUp(const QString& identifier)
    {
        Answer<StoredReminder> answer;
        store->reminder(identifier, [&](std::optional<StoredReminder> found, std::optional<ReminderError> error) {
            answer = {found, error, true};
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.answered; }));
        return answer;
    }

    // The value is true whatever happened, so only the error tells whether the removal went
    // through.
    Answer<bool> remove(const QString& identifier)
    {
        Answer<bool> answer;
        store->remove(identifier, [&](std::optional<ReminderError> error) { answer = {true, error, true}; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.answered; }));
        return answer;
    }

    // Asks the center and not the store, so it shows which alarms have really been scheduled.
    QList<notifications::NotificationRequest> pending()
    {
        std::optional<QList<notifications::NotificationRequest>> requests;
        center->getPendingNotificationRequests(
            [&](QList<notifications::NotificationRequest> list) { requests = list; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return requests.has_value(); }));
        return requests.value_or(QList<notifications::NotificationRequest>{});
    }

    // Builds a reminder without an identifier, so each save of a fresh one adds another to the
    // store. The same moment goes into the due date, which keeps it to the minute, and into the
    // alarm, which keeps the seconds.
    static Reminder walk(QDateTime due)
    {
        Reminder reminder;
        reminder.title = QStringLiteral("Walk 2.7 km at an easy pace");
        reminder.notes = QStringLiteral("Keep it conversational.\nWarm up for five minutes.");
        reminder.dueDateComponents = DueDateComponents::of(due);
        reminder.alarms = {due};
        reminder.priority = 5;
        return reminder;
    }

    // Declared first and so destroyed last: the directory is removed only after the store and the
    // center with their open files are gone.
    QTemporaryDir dir;
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(start);
    std::unique_ptr<DesktopNotificationCenter> center;
    std::unique_ptr<ReminderStore> store;
};

} // namespace

TEST_F(ReminderStoreTest, AccessIsAskedOnlyWhenThePlatformStillAllowsAskingAndTheAnswerIsKept)
{
    struct Case
    {
        AuthorizationStatus before;
        std::optional<bool> answer; ///< the person's choice; none when no question may be shown
        bool granted;
        AuthorizationStatus after;
    };
    // A refusal changes the status only if nothing had been decided: notDetermined becomes denied,
    // while writeOnly keeps the access it already had. In the last three rows the answer follows
    // from the status alone.
    const Case cases[] = {
        {AuthorizationStatus::notDetermined, true, true, AuthorizationStatus::fullAccess},
        {AuthorizationStatus::notDetermined, false, false, AuthorizationStatus::denied},
        {AuthorizationStatus::writeOnly, true, true, AuthorizationStatus::fullAccess},
        {AuthorizationStatus::writeOnly, false, false, AuthorizationStatus::writeOnly},
        {AuthorizationStatus::denied, std::nullopt, false, AuthorizationStatus::denied},
        {AuthorizationStatus::restricted, std::nullopt, false, AuthorizationStatus::restricted},
        {AuthorizationStatus::fullAccess, std::nullopt, true, AuthorizationStatus::fullAccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.before).toStdString());
        store->setAuthorizationStatus(c.before);
        int asked = 0;
        store->setPermissionPrompt([&](const QString& name, std::function<void(bool)> answer) {
            ++asked;
            EXPECT_EQ(name, QStringLiteral("Vexlo"));
            // Where no question may be shown, the prompt would say yes if it were called. A
            // wrongly asked question in the denied row would then show up both in the count and as
            // a grant.
            answer(c.answer.value_or(true));
        });
        const auto answer = requestAccess();
        EXPECT_EQ(asked, c.answer ? 1 : 0);
        EXPECT_EQ(answer.value, c.granted);
        EXPECT_FALSE(answer.error);
        EXPECT_EQ(store->authorizationStatus(), c.after);

        // The next launch reads the same answer, and the file is the user's alone.
        open();
        EXPECT_EQ(store->authorizationStatus(), c.after);
        // Qt reports the rights of the owner and those of the current user separately, so a file
        // with mode 0600 comes back with all four flags set.
        EXPECT_EQ(QFileInfo(answerPath()).permissions(),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    }
}

TEST_F(ReminderStoreTest, RequestsWhileTheQuestionIsUpShareItsAnswer)
{
    // The prompt keeps the callback and does not answer, which holds the question open while the
    // second request arrives.
    std::function<void(bool)> pendingAnswer;
    int asked = 0;
    store->setPermissionPrompt([&](const QString&, std::function<void(bool)> answer) {
        ++asked;
        pendingAnswer = std::move(answer);
    });
    QSignalSpy changed(store.get(), &ReminderStore::authorizationStatusChanged);
    QList<bool> answers;
    for (int i = 0; i < 2; ++i)
        store->requestFullAccessToReminders([&](bool granted, std::optional<ReminderError>) { answers << granted; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(pendingAnswer); }));
    // Gives the second request the chance to raise a question of its own before the count is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(answers.isEmpty());
    pendingAnswer(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (QList<bool>{true, true}));
    // The signal is waited for separately, as it need not have arrived when both callbacks have
    // run. Two requests settled by one answer make one change of status.
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() == 1; }));
    EXPECT_EQ(changed.at(0).at(0).value<AuthorizationStatus>(), AuthorizationStatus::fullAccess);
}

// No prompt has been set, so the request is refused. The status stays notDetermined and not
// denied, since nobody has said no, and a later request can still ask.
TEST_F(ReminderStoreTest, WithoutAQuestionNothingIsGranted)
{
    const auto answer = requestAccess();
    EXPECT_EQ(answer.value, false);
    EXPECT_EQ(store->authorizationStatus(), AuthorizationStatus::notDetermined);
}

TEST_F(ReminderStoreTest, DueDateComponentsDropTheSecondsAndTheAlarmKeepsThem)
{
    openAllowed();
    // The 30 seconds are the point: the due date must come back as 18:45, while the alarm must
    // still be at 18:45:30.
    const QDateTime due = utc(2027, 1, 6, 18, 45, 30);
    EXPECT_EQ(DueDateComponents::of(due), (DueDateComponents{2027, 1, 6, 18, 45}));

    const auto saved = save(walk(due));
    ASSERT_TRUE(saved.value) << (saved.error ? saved.error->message.toStdString() : "");
    const auto found = lookUp(*saved.value);
    ASSERT_TRUE(found.value);
    const Reminder& reminder = found.value->reminder;
    EXPECT_EQ(reminder.calendarItemIdentifier, *saved.value);
    EXPECT_EQ(reminder.title, QStringLiteral("Walk 2.7 km at an easy pace"));
    EXPECT_EQ(reminder.notes, QStringLiteral("Keep it conversational.\nWarm up for five minutes."));
    EXPECT_EQ(reminder.dueDateComponents, (DueDateComponents{2027, 1, 6, 18, 45}));
    EXPECT_EQ(reminder.alarms, QList<QDateTime>{due});
    EXPECT_EQ(reminder.priority, 5);
    EXPECT_FALSE(reminder.completed);
    EXPECT_EQ(found.value->list.title, QStringLiteral("Reminders"));
    EXPECT_EQ(reminder.listIdentifier, found.value->list.identifier);
}

TEST_F(ReminderStoreTest, SaveLookUpReplaceAndRemove)
{
    openAllowed();
    QSignalSpy changed(store.get(), &ReminderStore::storeChanged);
    std::optional<ReminderList> list;
    store->defaultListForNewReminders([&](std::optional<ReminderList> l, std::optional<ReminderError>) { list = l; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.has_value(); }));
    EXPECT_FALSE(list->identifier.isEmpty());

    Reminder first = walk(utc(2027, 1, 5, 8));
    // Notes that were never given have to come back as no value, not as an empty string.
    first.notes.reset();
    const auto one = save(first);
    const auto two = save(walk(utc(2027, 1, 7, 8)));
    ASSERT_TRUE(one.value && two.value);
    EXPECT_NE(*one.value, *two.value);
    // Read without waiting, so the signal for a save must have arrived by the time that save has
    // been answered.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(lookUp(*one.value).value->reminder.notes, std::nullopt) << "no notes stay no notes";
    EXPECT_EQ(lookUp(*one.value).value->list, *list);

    // Saving a reminder that has its identifier replaces it.
    Reminder edited = lookUp(*two.value).value->reminder;
    edited.title = QStringLiteral("Easy 30 minute recovery run");
    edited.completed = true;
    // Only the day is given. The comparison of the whole reminder below also checks that no hour
    // or minute is made up for it.
    edited.dueDateComponents = DueDateComponents{2027, 1, 8};
    EXPECT_EQ(save(edited).value, *two.value);
    EXPECT_EQ(lookUp(*two.value).value->reminder, edited);

    // It survives a restart.
    open();
    EXPECT_EQ(lookUp(*two.value).value->reminder, edited);

    EXPECT_FALSE(remove(*two.value).error);
    // A missing reminder is not a failure: the lookup answers with neither a reminder nor an
    // error.
    const auto gone = lookUp(*two.value);
    EXPECT_FALSE(gone.value);
    EXPECT_FALSE(gone.error);
    EXPECT_TRUE(lookUp(*one.value).value) << "the other one stays";
    // A reminder that is gone already counts as removed.
    EXPECT_FALSE(remove(*two.value).error);
    EXPECT_FALSE(remove(QStringLiteral("NO-SUCH-REMINDER")).error);
}

TEST_F(ReminderStoreTest, WhatEachAccessStateAllows)
{
    openAllowed();
    // Saved while access is full, so that the lookups below have something to find and an empty
    // result can only come from the access status.
    const QString existing = save(walk(utc(2027, 1, 5, 8))).value.value_or(QString());
    ASSERT_FALSE(existing.isEmpty());
    struct Case
    {
        AuthorizationStatus status;
        bool saves;
        bool reads;
        bool removeFails;
    };
    const Case cases[] = {
        {AuthorizationStatus::notDetermined, false, false, true}, {AuthorizationStatus::denied, false, false, true},
        {AuthorizationStatus::restricted, false, false, true},    {AuthorizationStatus::writeOnly, true, false, false},
        {AuthorizationStatus::fullAccess, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.status).toStdString());
        store->setAuthorizationStatus(c.status);
        const auto saved = save(walk(utc(2027, 1, 6, 8)));
        EXPECT_EQ(saved.value.has_value(), c.saves);
        if (!c.saves) {
            ASSERT_TRUE(saved.error);
            EXPECT_EQ(saved.error->code, ReminderError::Code::accessDenied);
        }
        // The default list is there for whoever may save.
        Answer<ReminderList> list;
        store->defaultListForNewReminders([&](std::optional<ReminderList> l, std::optional<ReminderError> error) {
            list = {l, error, true};
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.answered; }));
        EXPECT_EQ(list.value.has_value(), c.saves);
        EXPECT_EQ(list.error.has_value(), !c.saves);
        const auto found = lookUp(existing);
        EXPECT_EQ(found.value.has_value(), c.reads);
        // With writeOnly, reads and removeFails are both false, so no error is expected: the
        // reminder just looks as if it were not there. The three states without any access give an
        // error instead.
        EXPECT_EQ(found.error.has_value(), !c.reads && c.removeFails);
        // Uses an identifier that does not exist. Where access allows it, this counts as removed,
        // so only the access status decides the outcome, and the existing reminder stays for the
        // next row.
        const auto removed = remove(QStringLiteral("NO-SUCH-REMINDER"));
        EXPECT_EQ(removed.error.has_value(), c.removeFails);
    }
}

TEST_F(ReminderStoreTest, RefusesAReminderWithoutTitleOrWithADayThatDoesNotExist)
{
    openAllowed();
    Reminder untitled = walk(utc(2027, 1, 5, 8));
    // A title of nothing but spaces and line breaks counts as no title.
    untitled.title = QStringLiteral(" \n ");
    Reminder badDay = walk(utc(2027, 1, 5, 8));
    // February 2027 has 28 days, so the 30th does not exist. The next reminder has a real day but
    // hour 24, one past the last valid hour.
    badDay.dueDateComponents = DueDateComponents{2027, 2, 30, 8, 0};
    Reminder badHour = walk(utc(2027, 1, 5, 8));
    badHour.dueDateComponents = DueDateComponents{2027, 2, 3, 24, 0};
    for (const Reminder& reminder : {untitled, badDay, badHour}) {
        const auto saved = save(reminder);
        EXPECT_FALSE(saved.value);
        ASSERT_TRUE(saved.error);
        EXPECT_EQ(saved.error->code, ReminderError::Code::invalidReminder);
    }
    // Each of the three carried an alarm for the following morning, which would be pending here if
    // a refused save had scheduled it.
    EXPECT_TRUE(pending().isEmpty());
}

TEST_F(ReminderStoreTest, TheAlarmArrivesAsANotificationAtItsDate)
{
    openAllowed();
    const QDateTime alarm = start.addSecs(3600);
    const auto saved = save(walk(alarm));
    ASSERT_TRUE(saved.value);

    const auto requests = pending();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].identifier.startsWith(ReminderStore::alarmIdentifierPrefix()));
    EXPECT_EQ(requests[0].content.title, QStringLiteral("Walk 2.7 km at an easy pace"));
    // This is the way back from a notification to its reminder: the request alone is enough to
    // find the identifier that save() returned.
    EXPECT_EQ(ReminderStore::reminderOfAlarm(requests[0]), *saved.value);
    EXPECT_EQ(center->nextFireDate(), alarm);

    QSignalSpy delivered(center.get(), &notifications::UserNotificationCenter::notificationDelivered);
    // Goes to 09:59:59, one second short of the alarm at 10:00:00, and the next step lands exactly
    // on it. No event loop runs in between, so the center has to deliver within advance().
    clock->advance(3599);
    EXPECT_EQ(delivered.count(), 0);
    clock->advance(1);
    ASSERT_EQ(delivered.count(), 1);
    const auto notification = delivered.at(0).at(0).value<notifications::DeliveredNotification>();
    EXPECT_EQ(notification.request.content.title, QStringLiteral("Walk 2.7 km at an easy pace"));
    EXPECT_EQ(notification.date, alarm);

    // Removing the reminder takes the shown notification away too.
    EXPECT_FALSE(remove(*saved.value).error);
    EXPECT_TRUE(vexlo::testing::deliveredIdentifiers(*center).isEmpty());
}

TEST_F(ReminderStoreTest, SavingAgainReplacesTheAlarmsAndRemovingTakesThemAway)
{
    openAllowed();
    Reminder reminder = walk(start.addSecs(3600));
    // Makes three alarms, at 10:00, 11:00 and 08:59. The clock stands at 09:00, so the last is
    // past and two are left pending.
    reminder.alarms << start.addSecs(7200) << start.addSecs(-60); // one that has rung already
    const auto saved = save(reminder);
    ASSERT_TRUE(saved.value);
    EXPECT_EQ(pending().size(), 2);

    // Without the identifier, the next save would store a second reminder, and the alarms of the
    // first would remain beside the new one.
    reminder.calendarItemIdentifier = *saved.value;
    reminder.alarms = {start.addDays(1)};
    ASSERT_TRUE(save(reminder).value);
    const auto replaced = pending();
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(center->nextFireDate(), start.addDays(1));

    // A completed reminder rings no more.
    reminder.completed = true;
    ASSERT_TRUE(save(reminder).value);
    EXPECT_TRUE(pending().isEmpty());

    // Completing the reminder took away the scheduled notification but not the alarm in the
    // reminder itself. It is still a day ahead, so saving it as open again schedules it once more.
    reminder.completed = false;
    ASSERT_TRUE(save(reminder).value);
    EXPECT_EQ(pending().size(), 1);
    EXPECT_FALSE(remove(*saved.value).error);
    EXPECT_TRUE(pending().isEmpty());
}

TEST_F(ReminderStoreTest, ADamagedFileIsSetAsideAndAFreshOneServes)
{
    openAllowed();
    QString kept;
    // Eighty notes of 400 characters make 32,000 characters of text, enough to spread the database
    // over many pages, so that there is a middle one to damage. The letter runs from a to z and
    // starts again, so round 26 uses a once more.
    for (int i = 0; i < 80; ++i) {
        Reminder reminder = walk(utc(2027, 1, 5, 8));
        reminder.notes = QString(400, QChar(u'a' + i % 26));
        const auto saved = save(reminder);
        ASSERT_TRUE(saved.value);
        kept = *saved.value;
    }
    store.reset(); // closes the file and folds its write-ahead log in
    vexlo::test::damageMiddlePage(databasePath());

    QStringList logLines;
    // Set before the store is opened, so that the line about the damaged file is caught. It writes
    // into a local list and is therefore taken out again before the test ends.
    Log::setSinkForTesting([&](const QString& line) { logLines << line; });
    open();
    // The signal may already arrive while lookUp() runs the event loop. wait() reports only
    // signals that come after it is called, so the count is checked before it.
    QSignalSpy setAside(store.get(), &ReminderStore::damagedFileSetAside);
    const auto found = lookUp(kept);
    // By the time this is answered, a fresh and empty file is in place, so the old reminder is
    // simply not found and the lookup gives no error.
    EXPECT_FALSE(found.value);
    EXPECT_FALSE(found.error);
    const QStringList keptFiles = vexlo::test::keptAside(databasePath());
    ASSERT_EQ(keptFiles.size(), 1);
    // Said on the GUI thread, with the file kept, for the app to tell the person.
    ASSERT_TRUE(setAside.count() == 1 || setAside.wait(2000));
    EXPECT_EQ(QFileInfo(setAside.first().first().toString()).fileName(), keptFiles.first());
    EXPECT_TRUE(logLines.filter(QStringLiteral("moved it to")).size() == 1) << logLines.join(u'\n').toStdString();
    Log::setSinkForTesting({});
    const auto fresh = save(walk(utc(2027, 1, 5, 8)));
    ASSERT_TRUE(fresh.value);
    EXPECT_TRUE(lookUp(*fresh.value).value);
    EXPECT_EQ(setAside.count(), 1) << "the fresh file is no news";
    EXPECT_EQ(store->authorizationStatus(), AuthorizationStatus::fullAccess) << "the answer is kept apart";
}

TEST_F(ReminderStoreTest, AStoreThatCannotBeOpenedAnswersWithAnError)
{
    // A plain file stands where the database path needs a directory, so "file/reminders.sqlite3"
    // can be neither opened nor created.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    open(dir.filePath(QStringLiteral("file/reminders.sqlite3")));
    // Access has to be allowed here, as the operations would otherwise be refused with
    // accessDenied and never get as far as the database.
    openAllowed();
    const auto saved = save(walk(utc(2027, 1, 5, 8)));
    EXPECT_FALSE(saved.value);
    ASSERT_TRUE(saved.error);
    EXPECT_EQ(saved.error->code, ReminderError::Code::storeUnavailable);
    const auto found = lookUp(QStringLiteral("ANY"));
    ASSERT_TRUE(found.error);
    EXPECT_EQ(found.error->code, ReminderError::Code::storeUnavailable);
    // On a working store, removing an unknown identifier succeeds. An error here shows that this
    // is not reported when the file cannot be reached.
    ASSERT_TRUE(remove(QStringLiteral("ANY")).error);
    EXPECT_TRUE(pending().isEmpty());
}

TEST_F(ReminderStoreTest, AnswersOnTheCallersThread)
{
    openAllowed();
    const auto saved = save(walk(utc(2027, 1, 5, 8)));
    ASSERT_TRUE(saved.value);
    QThread thread;
    thread.start();
    // Lives on the second thread, so the function handed to invokeMethod() is queued and runs in
    // that thread's event loop. The same loop is needed afterwards to bring the store's answer
    // back there.
    QObject worker;
    worker.moveToThread(&thread);
    // Both are written on the second thread and read on this one, hence the atomics. The callback
    // sets found first and answeredOn last, so once the wait below sees a thread, found is final
    // too.
    std::atomic<QThread*> answeredOn = nullptr;
    std::atomic<bool> found = false;
    QMetaObject::invokeMethod(&worker, [&] {
        store->reminder(*saved.value, [&](std::optional<StoredReminder> reminder, std::optional<ReminderError>) {
            found = reminder.has_value();
            answeredOn = QThread::currentThread();
        });
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answeredOn.load() != nullptr; }));
    EXPECT_EQ(answeredOn.load(), &thread);
    EXPECT_TRUE(found);
    // The thread has to be finished before the locals are destroyed: Qt aborts the program when a
    // QThread is destroyed while it is still running.
    thread.quit();
    thread.wait();
}
