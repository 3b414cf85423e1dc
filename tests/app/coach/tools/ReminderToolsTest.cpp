// The reminder tools and the reminders access over a real reminders store on a temporary directory: access granted,
// refused, write-only and asked; the due-time rules; one reminder a turn; failed saves; removal and opening.
#include "app/coach/tools/ReminderTools.h"
#include "app/coach/tools/CoachTools.h"
#include "app/coach/tools/RemindersAccess.h"

#include "platform/lm/LanguageModelSession.h"
#include "platform/lm/ModelKeyStore.h"
#include "platform/lm/PersonWait.h"
#include "platform/notifications/DesktopNotificationCenter.h"
#include "platform/reminders/ReminderDetails.h"
#include "platform/reminders/ReminderStore.h"
#include "tests/app/coach/tools/ToolTestSupport.h"
#include "tests/platform/notifications/CenterTestSupport.h"
#include "tests/support/ScriptedModel.h"

using namespace vexlo;
using reminders::AuthorizationStatus;
using reminders::DueDateComponents;
using reminders::ReminderStore;
using reminders::StoredReminder;
using test::callTool;
using test::json;

namespace {

// The request tool's three answers: r1 for a blank summary, r2 when the request was recorded and
// r3 when there is no access to reminders. They are written out in full so that a change of
// wording in the tool shows up here; the model acts on these sentences.
const QString r1 = QStringLiteral(
    "Nothing was named to remind them of. Call the tool again with one sentence saying what the reminder is for.");
const QString r2 = QStringLiteral(
    "A reminder is being added for that. Reply with one short sentence saying you are setting it up now. Do not say "
    "it is already done, do not name a date or a time, and do not call this tool again.");
const QString r3 = QStringLiteral(
    "They have not given this app access to their Reminders, so nothing can be added. Reply with one short sentence "
    "telling them to turn Reminders on for Vexlo in Settings. Do not claim a reminder was set.");
// The adding tool's answers. a1 to a4 turn the arguments down and say how to call again, a5 stops
// a second reminder in the same turn, a6 reports a failed save and a7 a successful one.
const QString a1 = QStringLiteral("No title was given. Call the tool again with a short title naming the session.");
const QString a2 =
    QStringLiteral("Could not read that date. Call the tool again with the format yyyy-MM-dd, for example 2026-08-20.");
const QString a3 =
    QStringLiteral("That date has already passed. Call the tool again with a day in the future, within the next week.");
const QString a4 = QStringLiteral("That date is too far away. Call the tool again with a day within the next week.");
const QString a5 = QStringLiteral(
    "The reminder has already been added. Do not call this tool again. Reply with one short sentence telling them it "
    "is set.");
const QString a6 = QStringLiteral(
    "The reminder could not be added. Reply with one short sentence telling them it did not work and they can add it "
    "themselves. Do not claim it was saved.");
const QString a7 = QStringLiteral(
    "The reminder was added successfully. Reply with one short sentence telling them it is set. Do not repeat the "
    "title or the date.");

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

/// Notes each reminder it is asked to show.
class RecordingReminderViewer final : public ReminderViewer
{
public:
    // Keeps a reference and not a copy, so the list must outlive the viewer and the test can read
    // it directly.
    explicit RecordingReminderViewer(QStringList& shown) : shown_(shown) {}
    void showReminder(const QString& identifier) override { shown_.append(identifier); }

private:
    QStringList& shown_;
};

// Builds a notification center, a reminder store and the access object on top of each other, all
// real, and gives the tools a shared inbox. The inbox is where a tool leaves its result for the
// app, and it also remembers whether this turn already has its reminder, so tests call reset() on
// it to begin a new turn.
class ReminderToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        test::resetSettings();
        // The center is made before the store because the store is handed a plain pointer to it.
        center_ = std::make_unique<notifications::DesktopNotificationCenter>(
            notifications::DesktopNotificationCenter::Options{dir_.filePath(QStringLiteral("notifications.sqlite3")),
                                                              false});
        ASSERT_TRUE(vexlo::testing::authorizeAlerts(*center_));
        openStore(dir_.filePath(QStringLiteral("platform/reminders.sqlite3")));
        // Full access is the starting point. Tests about permission set another status themselves
        // before they call a tool.
        store_->setAuthorizationStatus(AuthorizationStatus::fullAccess);
    }
    void TearDown() override
    {
        // The reverse of the order in SetUp: the store goes first because it holds a pointer to
        // the center.
        store_.reset();
        center_.reset();
        test::resetSettings();
    }

    void openStore(const QString& databasePath)
    {
        // An earlier store is closed before another one is opened, so two never work on the same
        // files at once.
        store_.reset();
        store_ = std::make_unique<ReminderStore>(
            ReminderStore::Options{databasePath, dir_.filePath(QStringLiteral("platform/reminders-authorization")),
                                   QStringLiteral("Vexlo"), center_.get()});
        // The question is answered at once, inside the call, with whatever allowsWhenAsked_ says
        // at that moment. The counter lets a test show that no question was put at all.
        store_->setPermissionPrompt([this](const QString&, std::function<void(bool)> answer) {
            ++questions_;
            answer(allowsWhenAsked_);
        });
        // The access object is built on a reference to the store, so it has to be made again
        // together with it.
        access_ = std::make_shared<RemindersAccess>(*store_, viewer_);
    }

    // Turns the store's callback into a plain return value. The callback writes to locals, so the
    // function waits for it. An empty result means the store answered and had no such reminder.
    std::optional<StoredReminder> lookUp(const QString& identifier)
    {
        std::optional<StoredReminder> found;
        bool answered = false;
        store_->reminder(identifier, [&](std::optional<StoredReminder> reminder, auto) {
            found = reminder;
            answered = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }));
        return found;
    }

    // Tools made here share the fixture's inbox. A second tool therefore still sees that the first
    // has used up the turn's reminder, and the test can take the receipt out of the same inbox.
    WorkoutReminderTool reminderTool(WorkoutData workout) { return WorkoutReminderTool(inbox_, workout, access_); }

    // The zone and the clock are pinned ahead of the other members, so nothing in the fixture is
    // built under the machine's own time.
    test::PinnedZone berlin_{"Europe/Berlin"};
    // Tuesday 5 May 2026, 10:20 in Berlin.
    test::PinnedClock clock_{utc(2026, 5, 5, 8, 20)};
    QTemporaryDir dir_;
    std::unique_ptr<notifications::DesktopNotificationCenter> center_;
    std::unique_ptr<ReminderStore> store_;
    std::shared_ptr<RemindersAccess> access_;
    std::shared_ptr<ReminderReceiptInbox> inbox_ = std::make_shared<ReminderReceiptInbox>();
    int questions_ = 0;
    bool allowsWhenAsked_ = true;
    // Declared before the viewer, which is initialised with a reference to it.
    QStringList shown_;
    std::shared_ptr<RecordingReminderViewer> viewer_ = std::make_shared<RecordingReminderViewer>(shown_);
    // Started at 07:40 in Berlin.
    WorkoutData run_ = test::workout("Running", utc(2026, 5, 5, 5, 40), 31, 5020, 412, 6.1667, 151);
};

} // namespace

TEST_F(ReminderToolsTest, RequestRecordsTheSummaryOnlyWithAccess)
{
    struct Case
    {
        AuthorizationStatus status;
        bool allowsWhenAsked;
        const char* summary;
        const QString& answer;
        std::optional<QString> request;
        bool accessDenied;
        int questions;
        AuthorizationStatus statusAfter;
    };
    // A status of denied or restricted is final and is answered without a question. Undetermined
    // and write-only access lead to one question, and refusing it leaves write-only access as it
    // was. The blank summary is turned down before access is looked at: no question, and the
    // status stays undetermined.
    const Case cases[] = {
        {AuthorizationStatus::fullAccess, true, "  Walk 2.7 km at an easy pace\n", r2,
         QStringLiteral("Walk 2.7 km at an easy pace"), false, 0, AuthorizationStatus::fullAccess},
        {AuthorizationStatus::denied, true, "Rest two days", r3, std::nullopt, true, 0, AuthorizationStatus::denied},
        {AuthorizationStatus::restricted, true, "Rest two days", r3, std::nullopt, true, 0,
         AuthorizationStatus::restricted},
        {AuthorizationStatus::notDetermined, true, "Rest two days", r2, QStringLiteral("Rest two days"), false, 1,
         AuthorizationStatus::fullAccess},
        {AuthorizationStatus::notDetermined, false, "Rest two days", r3, std::nullopt, true, 1,
         AuthorizationStatus::denied},
        // Writing alone is not enough: full access is asked for.
        {AuthorizationStatus::writeOnly, true, "Rest two days", r2, QStringLiteral("Rest two days"), false, 1,
         AuthorizationStatus::fullAccess},
        {AuthorizationStatus::writeOnly, false, "Rest two days", r3, std::nullopt, true, 1,
         AuthorizationStatus::writeOnly},
        {AuthorizationStatus::notDetermined, true, " \n\t ", r1, std::nullopt, false, 0,
         AuthorizationStatus::notDetermined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        SCOPED_TRACE(int(c.status));
        store_->setAuthorizationStatus(c.status);
        allowsWhenAsked_ = c.allowsWhenAsked;
        questions_ = 0;
        // The inbox is shared by all cases, so a request left by one would otherwise be read as
        // the next one's.
        inbox_->reset();
        WorkoutReminderRequestTool tool(inbox_, access_);
        QJsonObject arguments{{"summary", QString::fromUtf8(c.summary)}};
        EXPECT_EQ(callTool(tool, arguments), c.answer);
        // Taking the request gives the trimmed summary or, after a refusal, no summary and the
        // accessDenied mark, so the app can tell a refusal from a turn in which nothing was asked.
        const auto request = inbox_->takeRequest();
        EXPECT_EQ(request.summary, c.request);
        EXPECT_EQ(request.accessDenied, c.accessDenied);
        EXPECT_EQ(questions_, c.questions);
        EXPECT_EQ(store_->authorizationStatus(), c.statusAfter);
    }
}

TEST_F(ReminderToolsTest, DueTimesFollowTheHourTheMinuteAndTheWorkout)
{
    const QDateTime may7 = utc(2026, 5, 6, 22); // the start of 7 May in Berlin
    struct Case
    {
        std::optional<qint64> hour;
        std::optional<qint64> minute;
        QDateTime due;
    };
    // The run started at 07:40, and without an hour the reminder takes that hour at minute zero:
    // 07:00 in Berlin, 05:00 UTC. Values out of range are moved to the nearest valid one, so 27:75
    // becomes 23:59 and -3:-10 becomes 00:00, both still on 7 May.
    const Case cases[] = {
        {std::nullopt, std::nullopt, utc(2026, 5, 7, 5)}, // the workout's 07:00
        {std::nullopt, 30, utc(2026, 5, 7, 5)},           // a minute without an hour is ignored
        {20, std::nullopt, utc(2026, 5, 7, 18)},
        {19, 30, utc(2026, 5, 7, 17, 30)},
        {27, 75, utc(2026, 5, 7, 21, 59)},
        {-3, -10, utc(2026, 5, 6, 22)},
    };
    for (const Case& c : cases) {
        // -100 only marks a missing hour in the trace of a failing case and is not passed to the
        // code under test.
        SCOPED_TRACE(c.hour.value_or(-100));
        EXPECT_EQ(WorkoutReminderTool::reminderDueDate(may7, c.hour, c.minute, run_), c.due);
    }
}

TEST_F(ReminderToolsTest, DueTimesOnDaysTheClocksChange)
{
    struct Case
    {
        const char* zone;
        const char* day;
        qint64 hour;
        qint64 minute;
        QDateTime due;
    };
    // The hour means the time on the clock and not hours since the day began. On the Santiago day
    // that starts at 01:00, 9 is still 09:00, which is 12:00 UTC at three hours behind; counting
    // from the start would give 10:00. In autumn the second 02:30 in Berlin would be 01:30 UTC, so
    // 00:30 shows that the first was taken.
    const Case cases[] = {
        // 02:30 is skipped in spring: the first time after the gap is 03:00 summer time.
        {"Europe/Berlin", "2026-03-29", 2, 30, utc(2026, 3, 29, 1)},
        // 02:30 happens twice in autumn: the first of the two, still in summer time.
        {"Europe/Berlin", "2026-10-25", 2, 30, utc(2026, 10, 25, 0, 30)},
        // Midnight is skipped in Santiago: the day starts at 01:00.
        {"America/Santiago", "2026-09-06", 0, 0, utc(2026, 9, 6, 4)},
        {"America/Santiago", "2026-09-06", 9, 0, utc(2026, 9, 6, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        SCOPED_TRACE(c.day);
        // Replaces the fixture's Berlin for one pass of the loop, since the due time is worked out
        // in the zone in force.
        test::PinnedZone zone(c.zone);
        // startOfDay gives the first moment that exists on that day, which is 01:00 in Santiago on
        // the day its midnight is skipped.
        const QDateTime day = QDate::fromString(QString::fromLatin1(c.day), Qt::ISODate).startOfDay(QTimeZone(c.zone));
        EXPECT_EQ(WorkoutReminderTool::reminderDueDate(day, c.hour, c.minute, run_), c.due);
    }
}

TEST_F(ReminderToolsTest, ArgumentsOutsideTheRulesAreAnsweredWithHowToCallAgain)
{
    struct Case
    {
        const char* arguments;
        const QString& answer;
    };
    // Now is 10:20 in Berlin. A due time of exactly 10:20 counts as passed, so it has to be later
    // than now. At the far end, 10:21 on 19 May is fourteen days and one minute away and is
    // refused, although the day itself can be accepted at an earlier hour.
    const Case cases[] = {
        {R"({"title":"  \n","notes":"x","date":"2026-05-06"})", a1},
        {R"({"title":"Easy run","notes":"x","date":"tomorrow"})", a2},
        {R"({"title":"Easy run","notes":"x","date":"2026-05-05"})", a3}, // today at the workout's 07:00
        {R"({"title":"Easy run","notes":"x","date":"2026-05-05","hour":10,"minute":20})", a3},
        {R"({"title":"Easy run","notes":"x","date":"2026-05-04","hour":23})", a3},
        {R"({"title":"Easy run","notes":"x","date":"2026-05-20","hour":8})", a4},
        {R"({"title":"Easy run","notes":"x","date":"2026-05-19","hour":10,"minute":21})", a4},
    };
    // A refused call must leave the turn's one reminder unused, since the answer asks the model to
    // call again. claimStage() succeeding proves that, but it also takes the claim, so the inbox
    // is reset before the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        auto tool = reminderTool(run_);
        EXPECT_EQ(callTool(tool, json(c.arguments)), c.answer);
        EXPECT_FALSE(inbox_->takePending());
        EXPECT_TRUE(inbox_->claimStage()) << "nothing was claimed";
        inbox_->reset();
    }
}

TEST_F(ReminderToolsTest, WritesOneReminderATurnAndStagesItsReceipt)
{
    struct Accepted
    {
        const char* arguments;
        QDateTime due;
    };
    // The nearest and a far case that pass: 10:21 is one minute after now, and 09:00 on 19 May is
    // a little under fourteen days ahead. With 19 May at 10:21 refused in the test above, these
    // pin down both ends of the window.
    const Accepted accepted[] = {
        {R"({"title":"Easy run","notes":"x","date":"2026-05-05","hour":10,"minute":21})", utc(2026, 5, 5, 8, 21)},
        // Fourteen days ahead, at an hour before now's.
        {R"({"title":"Easy run","notes":"x","date":"2026-05-19","hour":9})", utc(2026, 5, 19, 7)},
    };
    for (const Accepted& c : accepted) {
        SCOPED_TRACE(c.arguments);
        // Starts a new turn. Without it the second case would be told that the reminder has
        // already been added.
        inbox_->reset();
        auto tool = reminderTool(run_);
        EXPECT_EQ(callTool(tool, json(c.arguments)), a7);
        // Taking the receipt empties the pending slot but does not give the turn its reminder
        // back; the last call of this test shows that.
        const auto receipt = inbox_->takePending();
        ASSERT_TRUE(receipt);
        EXPECT_EQ(receipt->dueDate, c.due);
    }

    inbox_->reset();
    auto tool = reminderTool(run_);
    EXPECT_EQ(
        callTool(tool, json(R"({"title":"  Walk 2.7 km at 13:16 pace ","notes":"\n2.7 km, steady.\nEasy effort.\n",
                                     "date":"2026-05-07"})")),
        a7);
    const auto receipt = inbox_->takePending();
    ASSERT_TRUE(receipt);
    EXPECT_FALSE(receipt->id.isNull());
    EXPECT_EQ(receipt->title, "Walk 2.7 km at 13:16 pace");
    EXPECT_EQ(receipt->dueDate, utc(2026, 5, 7, 5));
    EXPECT_EQ(receipt->state, ChatReminderReceipt::State::added);
    // The receipt's identifier is the store's own, so the same text finds the saved reminder. The
    // title has been trimmed in both places.
    const auto stored = lookUp(receipt->identifier);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->reminder.title, "Walk 2.7 km at 13:16 pace");
    // The model's notes are trimmed at the ends only, so the line break inside them stays. After
    // an empty line comes the workout the advice was based on, added by the tool.
    EXPECT_EQ(
        stored->reminder.notes,
        QStringLiteral("2.7 km, steady.\nEasy effort.\n\nFrom your Run on May 5: 5.02 km \u00B7 31:00 \u00B7 6:10/km"));
    // The due date is kept as local calendar parts, 07:00 in Berlin, while the alarm is the
    // matching instant, 05:00 UTC. No hour was given, so 07:00 comes from the run's 07:40 start.
    EXPECT_EQ(stored->reminder.dueDateComponents, (DueDateComponents{2026, 5, 7, 7, 0}));
    EXPECT_EQ(stored->reminder.alarms, QList<QDateTime>{utc(2026, 5, 7, 5)});
    EXPECT_EQ(stored->list.title, "Reminders");

    // The same turn: no second reminder.
    EXPECT_EQ(callTool(tool, json(R"({"title":"Another","notes":"","date":"2026-05-08"})")), a5);
    // The refused second call leaves no receipt, so the app can't show a reminder that was never
    // written.
    EXPECT_FALSE(inbox_->takePending());
}

TEST_F(ReminderToolsTest, AFailedWriteStagesNothingAndMayBeTriedAgain)
{
    // The store refuses the save once access is taken away; the stage is free again after each refusal.
    const QJsonObject arguments = json(R"({"title":"Easy run","notes":"x","date":"2026-05-07"})");
    // The inbox is not reset between the passes. The claim is kept there and not in the tool, so
    // the second new tool would answer a5 if the first failure had not given the claim back.
    for (const AuthorizationStatus refusing : {AuthorizationStatus::denied, AuthorizationStatus::restricted}) {
        store_->setAuthorizationStatus(refusing);
        auto tool = reminderTool(run_);
        EXPECT_EQ(callTool(tool, arguments), a6);
        EXPECT_FALSE(inbox_->takePending());
    }
    // The adding tool only writes and is content with write-only access, unlike the request tool,
    // which asks for full access in the same state.
    store_->setAuthorizationStatus(AuthorizationStatus::writeOnly);
    auto writing = reminderTool(run_);
    EXPECT_EQ(callTool(writing, arguments), a7) << "write-only access may add reminders";
    EXPECT_TRUE(inbox_->takePending());
    // After one success the turn is used up, even though the receipt has already been taken.
    EXPECT_EQ(callTool(writing, arguments), a5);
}

TEST_F(ReminderToolsTest, NotesEndWithTheWorkoutItCameFrom)
{
    struct Case
    {
        WorkoutData workout;
        UnitSystem system;
        const char* line;
    };
    // The year is written only when it differs from the pinned clock's 2026, as for November 2025.
    // 125.5 minutes becomes 2:05:30, with the hour shown once there is one. In these cases energy
    // appears where neither distance nor pace is shown: yoga has 120 kcal, while the walk shows
    // its pace and leaves out its 80 kcal.
    const Case cases[] = {
        {run_, UnitSystem::metric, "From your Run on May 5: 5.02 km \u00B7 31:00 \u00B7 6:10/km"},
        {test::workout("Running", utc(2025, 11, 2, 9), 60, 10000, 700, 6.0), UnitSystem::imperial,
         "From your Run on Nov 2, 2025: 6.21 mi \u00B7 1:00:00 \u00B7 9:39/mi"},
        {test::workout("Hiking", utc(2026, 5, 2, 9), 125.5, 8000, 600, 15.0), UnitSystem::metric,
         "From your Hiking on May 2: 8.00 km \u00B7 2:05:30"},
        {test::workout("Yoga", utc(2026, 5, 3, 9), 45, 0, 120.8), UnitSystem::metric,
         "From your Yoga on May 3: 45:00 \u00B7 120 kcal"},
        {test::workout("Walking", utc(2026, 5, 3, 9), 20, 0, 80, 12.0), UnitSystem::metric,
         "From your Walk on May 3: 20:00 \u00B7 12:00/km"},
        {test::workout("Underwater Chess", utc(2026, 5, 3, 9), 10, 500, 30), UnitSystem::metric,
         "From your Other on May 3: 10:00 \u00B7 30 kcal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The function takes only the workout, so the unit system has to be set before it is
        // called.
        Settings::unitSystem().write(c.system);
        EXPECT_EQ(WorkoutReminderTool::workoutAttributionLine(c.workout), QString::fromUtf8(c.line));
    }
    Settings::unitSystem().reset();

    // Empty notes: the reminder's notes are the line alone.
    auto tool = reminderTool(cases[3].workout);
    // These notes are blank but not empty. They are trimmed away first, so the saved notes start
    // with the workout line and no empty lines come before it.
    EXPECT_EQ(callTool(tool, json(R"({"title":"Gentle flow","notes":"  \n ","date":"2026-05-06","hour":18})")), a7);
    const auto receipt = inbox_->takePending();
    ASSERT_TRUE(receipt);
    const auto stored = lookUp(receipt->identifier);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->reminder.notes, QStringLiteral("From your Yoga on May 3: 45:00 \u00B7 120 kcal"));
}

TEST_F(ReminderToolsTest, AccessWritesToTheMinuteRemovesAndOpens)
{
    const QDateTime due = utc(2026, 5, 6, 16, 45, 30); // 18:45:30 in Berlin
    std::optional<QString> identifier;
    bool answered = false;
    // The callback fills two locals: answered tells that it ran, and identifier stays empty if the
    // save failed. Waiting on the flag keeps a failed save from looking like a missing reply.
    access_->createReminder(QStringLiteral("Stretch"), std::nullopt, due, [&](std::optional<QString> id) {
        identifier = id;
        answered = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }));
    ASSERT_TRUE(identifier);
    auto stored = lookUp(*identifier);
    ASSERT_TRUE(stored);
    // The calendar parts stop at the minute, so the 30 seconds are gone from them, while the alarm
    // keeps the exact instant. A reminder written without notes has none, because the line about
    // the workout is added by the tool and not by the access object.
    EXPECT_EQ(stored->reminder.dueDateComponents, (DueDateComponents{2026, 5, 6, 18, 45}));
    EXPECT_EQ(stored->reminder.alarms, QList<QDateTime>{due});
    EXPECT_FALSE(stored->reminder.notes.has_value());

    CoachToolDependencies dependencies;
    dependencies.reminders = store_.get();
    dependencies.reminderViewer = viewer_;
    // This toolbox works on the same store as access_, which is why it can remove a reminder that
    // was created without it.
    const auto toolbox = makeCoachToolbox(dependencies);
    // Waits for the answer and treats a missing one as a failure. The result is optional so that
    // "no answer yet" is not mistaken for false.
    const auto removed = [&](const QString& id) {
        std::optional<bool> result;
        toolbox->removeReminder(id, [&](bool ok) { result = ok; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
        return result.value_or(false);
    };
    EXPECT_TRUE(removed(*identifier));
    EXPECT_FALSE(lookUp(*identifier));
    // Removing twice gives the same success, so a person tapping again, or one who deleted the
    // reminder elsewhere, sees no error. Missing access is different and is reported as a failure.
    EXPECT_TRUE(removed(*identifier)) << "a reminder already gone counts as removed";
    store_->setAuthorizationStatus(AuthorizationStatus::denied);
    EXPECT_FALSE(removed(QStringLiteral("anything"))) << "the store refuses without access";

    toolbox->openReminder(*identifier);
    // An empty identifier never reaches the viewer. The call before it did, although that reminder
    // is already gone and access is denied, so the toolbox passes the identifier on without
    // looking it up.
    toolbox->openReminder(QString());
    EXPECT_EQ(shown_, QStringList{*identifier});
}

TEST_F(ReminderToolsTest, SchemasAndNames)
{
    WorkoutReminderRequestTool request(inbox_, access_);
    auto add = reminderTool(run_);
    EXPECT_EQ(request.name(), "requestReminder");
    EXPECT_EQ(add.name(), "addWorkoutReminder");
    EXPECT_EQ(request.description(), "Arrange a reminder in Vexlo's reminders for something you have advised the "
                                     "person to do. Call this whenever they ask to be reminded of anything.");
    EXPECT_EQ(add.description(), "Add a reminder to Vexlo's reminders for the workout the person should do next. Call "
                                 "this exactly once.");
    const QJsonObject schema = add.arguments().jsonSchema();
    // "x-order" keeps the order of the fields, which the JSON object itself does not. Hour and
    // minute are missing from the required list because the due time can be worked out without
    // them.
    EXPECT_EQ(schema.value("x-order").toArray(), QJsonArray({"title", "notes", "date", "hour", "minute"}));
    EXPECT_EQ(schema.value("required").toArray(), QJsonArray({"title", "notes", "date"}));
    EXPECT_EQ(schema.value("properties").toObject().value("hour").toObject().value("type").toString(), "integer");
    // Checks only the end of the guide text, so the wording before it can change without touching
    // this test.
    EXPECT_TRUE(request.arguments()
                    .jsonSchema()
                    .value("properties")
                    .toObject()
                    .value("summary")
                    .toObject()
                    .value("description")
                    .toString()
                    .endsWith("Never an abstract phrase like \"Next session\""));
}

TEST_F(ReminderToolsTest, OpeningWithoutAShowerUsesTheRemindersSheet)
{
    auto tool = reminderTool(run_);
    ASSERT_EQ(callTool(tool, json(R"({"title":"Easy run","notes":"Keep it easy.","date":"2026-05-07"})")), a7);
    const auto receipt = inbox_->takePending();
    ASSERT_TRUE(receipt);
    // The sheet reads from the store and the viewer refers to the sheet, so both are declared in
    // this order and live until the end of the test.
    reminders::ReminderDetails sheet(*store_);
    CoachToolDependencies dependencies;
    dependencies.reminders = store_.get();
    dependencies.reminderViewer = std::make_shared<SheetReminderViewer>(sheet);
    // The toolbox is gone when this statement ends. The sheet opened through it must go on loading
    // by itself.
    makeCoachToolbox(dependencies)->openReminder(receipt->identifier);
    // The sheet is shown at once with the identifier alone; the reminder's contents arrive later,
    // so found() and title() have a meaning only once loaded() is true.
    EXPECT_TRUE(sheet.isShown());
    EXPECT_EQ(sheet.identifier(), receipt->identifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.loaded(); }));
    EXPECT_TRUE(sheet.found());
    EXPECT_EQ(sheet.title(), "Easy run");
}

// Runs the request tool inside a real model session, because it is the turn as a whole that must
// not hang on a question. Time is moved by the pinned clock, so minutes of waiting pass at once.
// The ending has to be orderly: the tool reports a refusal and the model still gets to reply.
TEST_F(ReminderToolsTest, AnAccessQuestionLeftUnansweredEndsTheTurnAsARefusal)
{
    using namespace std::chrono_literals;
    struct Case
    {
        const char* name;
        std::optional<std::chrono::milliseconds> answeredAfter; ///< none: never
        bool allows;
        const char* toolSays;
        std::optional<QString> request;
        bool accessDenied;
    };
    // An unanswered question and a refusal give the model and the app the same outcome. The allows
    // value of the first case is not used for the turn's result, since no answer arrives in time.
    const Case cases[] = {
        {"never answered", std::nullopt, true, "have not given this app access", std::nullopt, true},
        {"allowed in time", 90s, true, "A reminder is being added", QStringLiteral("Walk 3 km"), false},
        {"refused in time", 90s, false, "have not given this app access", std::nullopt, true},
    };
    lm::ModelKeyStore keys(std::make_shared<MemoryKeyring>());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_->setAuthorizationStatus(AuthorizationStatus::notDetermined);
        std::function<void(bool)> question;
        // Replaces the fixture's prompt, which answers at once, with one that only stores the
        // answer function. It writes to this pass's own variable, so it has to be set again in
        // each pass before the model can ask.
        store_->setPermissionPrompt(
            [&question](const QString&, std::function<void(bool)> answer) { question = std::move(answer); });
        inbox_->reset();
        // The first turn calls the tool. The second lists part of the tool's expected answer under
        // "expect" and then closes the turn with "Noted.".
        test::ScriptedModel server(QJsonObject{
            {"turns",
             QJsonArray{json(R"({"toolCalls":[{"id":"r","name":"requestReminder",
                                                        "arguments":{"summary":"Walk 3 km"}}]})"),
                        QJsonObject{{"expect", QJsonArray{QString::fromUtf8(c.toolSays)}}, {"content", "Noted."}}}}});
        ASSERT_TRUE(server.isRunning());
        lm::LanguageModel model;
        model.address = server.address();
        model.modelName = QStringLiteral("scripted");
        lm::LanguageModelSession session(keys, model, QStringLiteral("Coach"),
                                         {std::make_shared<WorkoutReminderRequestTool>(inbox_, access_)});
        std::optional<lm::Result<QString>> outcome;
        session.respond(QStringLiteral("Remind me to walk"), {},
                        [&outcome](lm::Result<QString> result) { outcome = std::move(result); });
        // The clock may only be moved once the question has been put. Moving it earlier would let
        // the time pass before the wait for the person has begun.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(question); }, 15000));

        if (c.answeredAfter) {
            clock_.clock().advance(*c.answeredAfter);
            // exchange empties the variable before the answer is given, so the check after the
            // turn finds nothing left and the same question is not answered twice.
            std::exchange(question, {})(c.allows);
        } else {
            // Goes to one second before the limit and lets pending events run, to show that the
            // turn is still waiting there. The last second then ends the wait, which pins the
            // limit from both sides.
            clock_.clock().advance(lm::personAnswerTimeout - 1s);
            QCoreApplication::processEvents();
            EXPECT_FALSE(outcome) << "the turn waits while the question may still be answered";
            clock_.clock().advance(1s);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 15000));
        ASSERT_TRUE(std::holds_alternative<QString>(*outcome));
        EXPECT_EQ(std::get<QString>(*outcome), QStringLiteral("Noted."));
        EXPECT_FALSE(session.isResponding());

        // Time passing after the turn, or an answer that comes too late, changes nothing for it.
        clock_.clock().advance(lm::personAnswerTimeout * 2);
        // Only the case that was never answered still holds its question. It is now answered with
        // yes, long after the turn, and the checks below still expect a refusal without a summary.
        if (question)
            std::exchange(question, {})(true);
        QCoreApplication::processEvents();
        const auto request = inbox_->takeRequest();
        EXPECT_EQ(request.summary, c.request);
        EXPECT_EQ(request.accessDenied, c.accessDenied);
        // One request puts the person's message and one carries the tool's answer. A third would
        // mean that the late answer had started the turn again.
        EXPECT_EQ(server.requests().size(), 2);
    }
}
