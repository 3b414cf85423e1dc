/*
 * Drives NavigationManager's setters and signals directly, then feeds links to a LinkHandler and
 * reads what they left in the navigation state, the scripted services, the notices and the
 * verdicts. LinkFixture joins these parts. A link goes in through `open` or `openAnswered`, which
 * also run the event loop so that queued work is done before the test looks. Authorization is the
 * one step held back: its callbacks wait in RecordingServices until `answerAuthorization` runs
 * them, which lets a test check the state between asking and starting.
 */
#include "app/shell/links/LinkHandler.h"
#include "app/shell/root/NavigationManager.h"
#include "platform/core/Clock.h"
#include "tests/app/shell/ScriptedLaunch.h"
#include "tests/app/shell/ScriptedShellServices.h"
#include "tests/app/shell/ShellTestSupport.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;

namespace {

// The values set here are fixed except for id and type, so two calls with the same arguments
// describe the same workout. NotifiesOnlyRealChanges relies on that when it shows one workout
// twice.
WorkoutData workout(const char* id, const char* type = "Running")
{
    WorkoutData data;
    data.id = QUuid::fromString(QLatin1String(id));
    data.workoutType = QString::fromLatin1(type);
    data.startDate = QDateTime(QDate(2025, 3, 2), QTime(7, 0), QTimeZone::utc());
    data.duration = 1800;
    return data;
}

// Links in these tests spell this id in capitals. The lookup still matches because both sides are
// parsed to a QUuid, which does not keep letter case.
const char* const storedId = "6f9619ff-8b86-d011-b42d-00c04fc964ff";

/// The services a link reaches, with what they were asked recorded.
struct RecordingServices
{
    test::ScriptedShellServices services;
    // Empty means no workout is set up. Tests fill it directly to pretend one is, and the scripted
    // `startWorkout` fills it as a real start would.
    std::optional<health::WorkoutConfiguration> configuration;
    QList<health::WorkoutConfiguration> started;
    int authorizationRequests = 0;
    /// Authorization answers wait here until the test lets them go.
    QList<ShellDone> pendingAuthorization;

    // The functions installed here capture `this`, so the object has to stay where it was
    // constructed. A copy's functions would still write to the first object.
    RecordingServices()
    {
        services.workoutConfiguration = [this] { return configuration; };
        // The request is counted and its callback parked, not called, so nothing that depends on
        // the answer can happen until `answerAuthorization`.
        services.requestWorkoutAuthorization = [this](ShellDone done) {
            ++authorizationRequests;
            pendingAuthorization.append(std::move(done));
        };
        // Storing the configuration as well as recording it means that `workoutConfiguration`
        // reports a workout from here on. A second start link answered later therefore meets one
        // already set up.
        services.startWorkout = [this](health::WorkoutConfiguration c) {
            started.append(c);
            configuration = c;
        };
        services.getWorkout = [](const QUuid& id) -> std::optional<WorkoutData> {
            if (id == QUuid::fromString(QLatin1String(storedId)))
                return workout(storedId);
            return std::nullopt;
        };
    }

    // Runs the waiting callbacks in the order they were asked for, on the caller's stack. With
    // none waiting it does nothing.
    void answerAuthorization()
    {
        // The list is emptied before the first callback runs. A callback that asks again then
        // appends to the fresh list, not to the one being looped over, and no callback is run
        // twice.
        const auto pending = std::exchange(pendingAuthorization, {});
        for (const auto& done : pending)
            done();
    }
};

/// What the person was told about links turned away.
struct RecordingNotices final : LinkNotices
{
    QStringList shown;
    void showLinkRefused(const QString& text) override { shown.append(text); }
};

// Members are initialized in the order they are declared, so `handler` comes after the navigation,
// services, notices and launch conditions it is given. Both `launch` and `recorded` hold functions
// that point back into the fixture, so it must not be copied or moved.
struct LinkFixture
{
    NavigationManager navigation;
    RecordingServices recorded;
    RecordingNotices notices;
    // The defaults describe a launch where start links are served: version 26 with onboarding
    // done. A test changes one of the two fields to get a refusal.
    int systemVersion = 26;
    bool onboarded = true;
    test::ScriptedLaunch launch = conditions();
    LinkHandler handler{{&navigation, &recorded.services.services, QStringLiteral("vexlo.example"), launch, notices}};
    /// The verdicts of the links opened with `openAnswered`, in the order they came.
    QList<LinkVerdict> verdicts;

    // The functions read the fixture's fields when they are called, not when they are made. That
    // is why a test can write `f.systemVersion = 25` after the handler exists and still have it
    // count.
    test::ScriptedLaunch conditions()
    {
        test::ScriptedLaunch scripted;
        scripted.onSystemVersion = [this] { return systemVersion; };
        scripted.onHasCompletedOnboarding = [this] { return onboarded; };
        return scripted;
    }

    // Opens a link without asking for a verdict. The event loop is run afterwards because a start
    // link does its work in a task of its own.
    void open(const char* link)
    {
        handler.handleDeepLink(QUrl(QString::fromUtf8(link)));
        QCoreApplication::processEvents();
    }

    // Hands over the raw text instead of a QUrl, so text that is no link at all also reaches the
    // handler. `verdicts` stays as it was if the answer is still outstanding when this returns.
    void openAnswered(const QByteArray& link)
    {
        handler.openLinkText(link, [this](const LinkVerdict& verdict) { verdicts.append(verdict); });
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(NavigationManager, StartsAtTheFirstTabWithNothingPending)
{
    const QDateTime launch(QDate(2025, 5, 20), QTime(9, 30), QTimeZone::utc());
    // The fixed clock has to be installed before the manager is constructed, because the history
    // month is expected to start at that clock's time, 2025-05-20 09:30 UTC.
    Clock::install(std::make_shared<FixedClock>(launch));
    NavigationManager navigation;
    Clock::install(nullptr);
    EXPECT_EQ(navigation.selectedTab(), 0);
    EXPECT_FALSE(navigation.workoutToShow());
    EXPECT_FALSE(navigation.pendingGroupInviteCode());
    EXPECT_FALSE(navigation.pendingTrodboardBoard());
    EXPECT_FALSE(navigation.pendingSearchTerm());
    EXPECT_EQ(navigation.historySelectedMonth(), launch);
    // The `Value` accessors carry the same state as a QVariant, where an absent code is an invalid
    // variant and not an empty string.
    EXPECT_FALSE(navigation.pendingGroupInviteCodeValue().isValid());
}

TEST(NavigationManager, NotifiesOnlyRealChanges)
{
    NavigationManager navigation;
    // The spies are attached before the first change and count over the whole test, so each
    // expected size includes the signals of the steps before it.
    QSignalSpy tab(&navigation, &NavigationManager::selectedTabChanged);
    QSignalSpy shown(&navigation, &NavigationManager::workoutToShowChanged);
    QSignalSpy month(&navigation, &NavigationManager::historySelectedMonthChanged);
    QSignalSpy code(&navigation, &NavigationManager::pendingGroupInviteCodeChanged);
    QSignalSpy board(&navigation, &NavigationManager::pendingTrodboardBoardChanged);
    QSignalSpy search(&navigation, &NavigationManager::pendingSearchTermChanged);

    navigation.setSelectedTab(2);
    navigation.setSelectedTab(2);
    EXPECT_EQ(tab.size(), 1);

    navigation.showWorkout(workout(storedId));
    navigation.showWorkout(workout(storedId));
    EXPECT_EQ(shown.size(), 1);
    navigation.showWorkout(workout("11111111-2222-3333-4444-555555555555"));
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(navigation.selectedTab(), 2); // showing a workout does not switch tabs
    navigation.clearWorkoutToShow();
    navigation.clearWorkoutToShow();
    // Two different workouts shown and one clear make three signals. The repeated show and the
    // repeated clear add none.
    EXPECT_EQ(shown.size(), 3);

    // The same instant in another time zone is no change.
    const QDateTime utc(QDate(2025, 1, 15), QTime(12, 0), QTimeZone::utc());
    navigation.setHistorySelectedMonth(utc);
    // The count is taken here instead of being assumed, since the month before this call came from
    // the clock. What matters is that the next call does not raise it.
    const int afterFirst = static_cast<int>(month.size());
    // Berlin is one hour ahead of UTC in January, so 12:00 becomes 13:00 on the wall clock while
    // the instant, which QDateTime compares, stays the same.
    navigation.setHistorySelectedMonth(utc.toTimeZone(QTimeZone("Europe/Berlin")));
    EXPECT_EQ(month.size(), afterFirst);

    navigation.setPendingGroupInviteCode(QStringLiteral("AB7K"));
    navigation.setPendingGroupInviteCode(QStringLiteral("AB7K"));
    navigation.setPendingGroupInviteCode(QStringLiteral("ZZ22")); // only the latest request survives
    EXPECT_EQ(code.size(), 2);
    EXPECT_EQ(navigation.pendingGroupInviteCodeValue().toString(), QStringLiteral("ZZ22"));
    navigation.setPendingGroupInviteCodeValue(QVariant()); // the consumer takes it
    EXPECT_FALSE(navigation.pendingGroupInviteCode());
    EXPECT_EQ(code.size(), 3);

    navigation.setPendingTrodboardBoard(TrodboardBoard::world());
    navigation.setPendingTrodboardBoard(TrodboardBoard::world());
    EXPECT_EQ(board.size(), 1);
    EXPECT_EQ(navigation.pendingTrodboardBoardValue().toString(), QStringLiteral("world"));

    navigation.setPendingSearchTerm(QStringLiteral("run"));
    // The QVariant setter writes the same state as the typed one, so repeating "run" through it is
    // an equal write and the count stays at 1.
    navigation.setPendingSearchTermValue(QStringLiteral("run"));
    EXPECT_EQ(search.size(), 1);
}

TEST(LinkHandler, WritesTheNavigationStateTheLinkAsksFor)
{
    LinkFixture f;
    f.navigation.setSelectedTab(2);
    // On version 26 the workout tab exists only while a workout is set up, so without this line
    // the link would lead to tab 1 instead of 3.
    f.recorded.configuration = health::WorkoutConfiguration{};
    f.open("vexlo://open?screen=workout");
    EXPECT_EQ(f.navigation.selectedTab(), 3);
    f.recorded.configuration.reset();

    f.open("vexlo://open?screen=trodboard&board=group:6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_EQ(f.navigation.selectedTab(), 0);
    EXPECT_EQ(f.navigation.pendingTrodboardBoardValue().toString(),
              QStringLiteral("group:6F9619FF-8B86-D011-B42D-00C04FC964FF"));

    // Moving off tab 0 first makes the next check meaningful: the invite link itself has to bring
    // the selection back.
    f.navigation.setSelectedTab(1);
    f.open("https://vexlo.example/join/ab7k");
    EXPECT_EQ(f.navigation.selectedTab(), 0);
    EXPECT_EQ(f.navigation.pendingGroupInviteCode(), QStringLiteral("AB7K"));

    f.navigation.setSelectedTab(1);
    // The digit 1 is not allowed in a code. The pending AB7K from the link before must survive, so
    // a bad invite does not wipe out a good one.
    f.open("vexlo://open?screen=join_group&code=AB1K"); // rejected: nothing changes
    EXPECT_EQ(f.navigation.selectedTab(), 1);
    EXPECT_EQ(f.navigation.pendingGroupInviteCode(), QStringLiteral("AB7K"));
}

TEST(LinkHandler, TheWorkoutLinkShowsTheWorkoutTabWhereThereIsOneElseTheWorkoutList)
{
    struct Case
    {
        int version;
        bool setUp;
        qint64 tab;
    };
    // Before version 26 tab 3 is the workout list; from 26 it is the workout, there only while one is set up.
    for (const Case& c : {Case{25, false, 3}, Case{25, true, 3}, Case{26, false, 1}, Case{26, true, 3},
                          Case{27, false, 1}, Case{27, true, 3}}) {
        SCOPED_TRACE(c.version);
        SCOPED_TRACE(c.setUp);
        LinkFixture f;
        f.systemVersion = c.version;
        if (c.setUp)
            f.recorded.configuration = health::WorkoutConfiguration{};
        // Tab 2 is not the expected result of any case, so a link that did nothing would fail
        // here.
        f.navigation.setSelectedTab(2);
        // The screen name is in capitals on purpose: it is matched without regard to case, unlike
        // the kind of workout in a start link.
        f.open("vexlo://open?screen=WORKOUT");
        EXPECT_EQ(f.navigation.selectedTab(), c.tab);
    }
}

TEST(LinkHandler, OpensOnlyWorkoutsThatAreStored)
{
    LinkFixture f;
    f.open("vexlo://open?screen=workout_detail&workoutId=11111111-2222-3333-4444-555555555555");
    EXPECT_FALSE(f.navigation.workoutToShow());
    f.open("vexlo://open?screen=workout_detail&workoutId=6F9619FF-8B86-D011-B42D-00C04FC964FF");
    ASSERT_TRUE(f.navigation.workoutToShow());
    EXPECT_EQ(f.navigation.workoutToShow()->id, QUuid::fromString(QLatin1String(storedId)));
    EXPECT_EQ(f.navigation.selectedTab(), 0);

    // Without the workout database nothing can be looked up, and nothing is shown.
    f.navigation.clearWorkoutToShow();
    f.recorded.services.getWorkout = {};
    f.open("vexlo://open?screen=workout_detail&workoutId=6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_FALSE(f.navigation.workoutToShow());
}

TEST(LinkHandler, StartsAWorkoutAfterAuthorizationAndShowsItsTab)
{
    LinkFixture f;
    f.open("vexlo://open?screen=start_workout&type=outdoorRun");
    // The start runs as a task of its own: authorization first, then the workout, then the tab.
    EXPECT_EQ(f.recorded.authorizationRequests, 1);
    EXPECT_TRUE(f.recorded.started.isEmpty());
    EXPECT_EQ(f.navigation.selectedTab(), 0);
    // The callbacks run inside this call, so the workout and the tab can be checked right after it
    // without another turn of the event loop.
    f.recorded.answerAuthorization();
    ASSERT_EQ(f.recorded.started.size(), 1);
    EXPECT_EQ(f.recorded.started[0], (health::WorkoutConfiguration{health::WorkoutActivityType::running,
                                                                   health::WorkoutSessionLocationType::outdoor}));
    EXPECT_EQ(f.navigation.selectedTab(), 3);

    // With a workout set up, the link only shows its tab.
    f.navigation.setSelectedTab(0);
    // Yoga is neither asked for nor started, because the run started above still counts as set up.
    // Both counts below stay at 1.
    f.open("vexlo://open?screen=start_workout&type=yoga");
    EXPECT_EQ(f.navigation.selectedTab(), 3);
    EXPECT_EQ(f.recorded.authorizationRequests, 1);
    EXPECT_EQ(f.recorded.started.size(), 1);
}

TEST(LinkHandler, TwoStartLinksStartOneWorkout)
{
    LinkFixture f;
    f.open("vexlo://open?screen=start_workout&type=outdoorRun");
    f.open("vexlo://open?screen=start_workout&type=indoorCycle");
    // Both links ask, because no workout is set up until an answer arrives. The answers then run
    // in order: the first starts the run and fills the configuration, the second finds it filled
    // and starts nothing, so the cycling link is dropped.
    EXPECT_EQ(f.recorded.authorizationRequests, 2);
    f.recorded.answerAuthorization();
    ASSERT_EQ(f.recorded.started.size(), 1);
    EXPECT_EQ(f.recorded.started[0].activityType, health::WorkoutActivityType::running);
    EXPECT_EQ(f.navigation.selectedTab(), 3);
}

TEST(LinkHandler, IgnoresStartLinksItCannotServe)
{
    struct Case
    {
        const char* why;
        int version;
        bool onboarded;
        const char* link;
    };
    const QList<Case> cases{
        {"before version 26", 25, true, "vexlo://open?screen=start_workout&type=outdoorRun"},
        {"before onboarding", 26, false, "vexlo://open?screen=start_workout&type=outdoorRun"},
        {"unknown kind", 26, true, "vexlo://open?screen=start_workout&type=OutdoorRun"},
        {"no kind", 26, true, "vexlo://open?screen=start_workout"},
    };
    // Matched to `cases` by position, so a case added above needs its text at the same index here.
    const QStringList told{
        QStringLiteral("Workouts can't be started from a link on this system version."),
        QStringLiteral("Finish setting up Vexlo to start a workout."),
        QStringLiteral("Vexlo can't start this kind of workout."),
        QStringLiteral("Vexlo can't start this kind of workout."),
    };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        LinkFixture f;
        f.systemVersion = c.version;
        f.onboarded = c.onboarded;
        f.openAnswered(c.link);
        // No request should be waiting. Answering anyway lets a start that was wrongly asked for
        // go through, so that the checks below would catch it.
        f.recorded.answerAuthorization();
        QCoreApplication::processEvents();
        EXPECT_EQ(f.recorded.authorizationRequests, 0) << c.why;
        EXPECT_TRUE(f.recorded.started.isEmpty()) << c.why;
        EXPECT_EQ(f.navigation.selectedTab(), 0) << c.why;
        EXPECT_EQ(f.notices.shown, QStringList{told[i]}) << c.why;
        // The verdict carries the same text as the notice, so whoever opened the link learns the
        // reason the person was shown.
        EXPECT_EQ(f.verdicts, QList<LinkVerdict>{LinkVerdict::turnedAway(told[i])}) << c.why;
    }
}

TEST(LinkHandler, TurnsAwayWhatItCannotOpenAndTellsThePerson)
{
    struct Case
    {
        QByteArray link;
        QString told;
    };
    const QList<Case> cases{
        {"vexlo://open?screen=BOGUS", QStringLiteral("Vexlo can't open this link.")},
        {"vexlo://open", QStringLiteral("Vexlo can't open this link.")},
        {"vexlo://show?screen=workout", QStringLiteral("Vexlo can't open this link.")},
        {"https://vexlo.example/invite/AB7K", QStringLiteral("Vexlo can't open this link.")},
        {"not a link", QStringLiteral("Vexlo can't open this link.")},
        // A valid UUID of no stored workout, and one that is no UUID.
        {"vexlo://open?screen=WORKOUT_DETAIL&workoutId=11111111-2222-3333-4444-555555555555",
         QStringLiteral("This workout is no longer in Vexlo.")},
        {"vexlo://open?screen=WORKOUT_DETAIL&workoutId=nope", QStringLiteral("This workout link isn't complete.")},
        {"vexlo://open?screen=WORKOUT_DETAIL", QStringLiteral("This workout link isn't complete.")},
        {"vexlo://open?screen=join_group&code=AB1K", QStringLiteral("This invite is no longer valid.")},
        {"https://vexlo.example/join/AB1K", QStringLiteral("This invite is no longer valid.")},
    };
    for (const auto& c : cases) {
        LinkFixture f;
        // A tab other than the initial 0 shows that a refused link leaves the selection alone,
        // instead of resetting it.
        f.navigation.setSelectedTab(2);
        f.openAnswered(c.link);
        EXPECT_EQ(f.notices.shown, QStringList{c.told}) << c.link.toStdString();
        EXPECT_EQ(f.verdicts, QList<LinkVerdict>{LinkVerdict::turnedAway(c.told)}) << c.link.toStdString();
        EXPECT_EQ(f.navigation.selectedTab(), 2) << c.link.toStdString();
        EXPECT_FALSE(f.navigation.workoutToShow()) << c.link.toStdString();
        EXPECT_FALSE(f.navigation.pendingGroupInviteCode()) << c.link.toStdString();
    }
}

TEST(LinkHandler, ALinkItOpensIsAnsweredAtOnceAndTellsNothing)
{
    for (const QByteArray& link :
         {QByteArray("vexlo://open?screen=workout"), QByteArray("vexlo://open?screen=trodboard"),
          QByteArray("vexlo://open?screen=workout_detail&workoutId=6F9619FF-8B86-D011-B42D-00C04FC964FF"),
          QByteArray("vexlo://open?screen=start_workout&type=hike")}) {
        LinkFixture f;
        f.openAnswered(link);
        // A default LinkVerdict means opened. The start link gets it although its authorization is
        // never answered here, and the plain workout link gets it although no workout is set up
        // and it leads to the list.
        EXPECT_EQ(f.verdicts, QList<LinkVerdict>{LinkVerdict{}}) << link.toStdString();
        EXPECT_TRUE(f.notices.shown.isEmpty()) << link.toStdString();
    }
}

TEST(LinkHandler, AnInviteLinkWaitsForTheInviteFlowsVerdict)
{
    LinkFixture f;
    f.openAnswered("https://vexlo.example/join/zzzz");
    EXPECT_EQ(f.navigation.pendingGroupInviteCode(), QStringLiteral("ZZZZ"));
    EXPECT_TRUE(f.verdicts.isEmpty()) << "the code is not looked up yet";

    // Another code's outcome is not this link's.
    f.handler.inviteHandled(QStringLiteral("AB7K"), true, {});
    EXPECT_TRUE(f.verdicts.isEmpty());
    // The flow has told the person itself: the handler only answers.
    f.handler.inviteHandled(QStringLiteral("ZZZZ"), false, QStringLiteral("This invite is no longer valid."));
    EXPECT_EQ(f.verdicts,
              QList<LinkVerdict>{LinkVerdict::turnedAway(QStringLiteral("This invite is no longer valid."))});
    EXPECT_TRUE(f.notices.shown.isEmpty());
    // Answered once.
    f.handler.inviteHandled(QStringLiteral("ZZZZ"), true, {});
    EXPECT_EQ(f.verdicts.size(), 1);

    // A code that opens a preview opens the link.
    f.navigation.setPendingGroupInviteCode(std::nullopt);
    f.openAnswered("vexlo://open?screen=join_group&code=ab7k");
    f.handler.inviteHandled(QStringLiteral("AB7K"), true, {});
    ASSERT_EQ(f.verdicts.size(), 2);
    EXPECT_EQ(f.verdicts[1], LinkVerdict{});

    // A newer invite replaces the pending code: the link it replaced was taken, and is answered so.
    f.navigation.setPendingGroupInviteCode(std::nullopt);
    f.openAnswered("https://vexlo.example/join/CD8L");
    f.openAnswered("https://vexlo.example/join/EF9M");
    // The third verdict belongs to CD8L, answered as opened when EF9M took its place. EF9M itself
    // is still waiting, and its own outcome becomes the fourth.
    ASSERT_EQ(f.verdicts.size(), 3);
    EXPECT_EQ(f.verdicts[2], LinkVerdict{});
    EXPECT_EQ(f.navigation.pendingGroupInviteCode(), QStringLiteral("EF9M"));
    f.handler.inviteHandled(QStringLiteral("EF9M"), false, QStringLiteral("Couldn't load invite. Please try again."));
    ASSERT_EQ(f.verdicts.size(), 4);
    EXPECT_EQ(f.verdicts[3], LinkVerdict::turnedAway(QStringLiteral("Couldn't load invite. Please try again.")));
}

TEST(LinkHandler, WithoutTheWorkoutControllerAStartLinkOnlyShowsTheWorkoutList)
{
    // Without a live workout controller there is no authorization to ask for and no workout to start, so there is
    // no workout tab either.
    NavigationManager navigation;
    // None of the service functions is scripted, which is how a missing workout controller looks
    // to the handler.
    test::ScriptedShellServices services;
    test::ScriptedLaunch launch;
    RecordingNotices notices;
    LinkHandler handler({&navigation, &services.services, QStringLiteral("vexlo.example"), launch, notices});
    handler.handleDeepLink(QUrl(QStringLiteral("vexlo://open?screen=start_workout&type=hike")));
    QCoreApplication::processEvents();
    EXPECT_EQ(navigation.selectedTab(), 1);
}

TEST(LinkHandler, AStartLinkWhoseWorkoutDoesNotStartShowsTheWorkoutList)
{
    LinkFixture f;
    // Replacing the function after the handler was built works because the handler was given a
    // pointer to these services. The configuration stays empty, so the tab must follow from
    // whether a workout is set up, not from the start having been requested.
    f.recorded.services.startWorkout = [](health::WorkoutConfiguration) {}; // refused: nothing is set up
    f.navigation.setSelectedTab(2);
    f.open("vexlo://open?screen=start_workout&type=outdoorRun");
    f.recorded.answerAuthorization();
    EXPECT_EQ(f.navigation.selectedTab(), 1);
}
