// The coach chat button at the end of the detail screen's stats header: there from system version 26 while the
// coach chat can be offered, a 44-point glass circle with the coach's symbol that opens the workout's chat in a
// tall sheet, whose start-over asks the screen for new feedback. Grabbed light and dark.
#include "app/activity/detail/ActivityDetailModel.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/activity/replay/RouteReplay.h"
#include "app/coach/chat/WorkoutChatStore.h"
#include "app/coach/views/WorkoutChats.h"
#include "platform/ui/Platform.h"
#include "tests/app/activity/ScriptedDetailServices.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/QmlHarness.h"

#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <cmath>

// The QML modules are linked in statically. These lines refer to their plugins so that the linker
// keeps them. Without them the imports in `detailView` would not be found.
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_MapsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_CoachPlugin)

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace vexlo::activity {
namespace {

// The detail screen as the shell makes it, handed the coach's chat sheet.
const QByteArray detailView = R"(
import QtQuick
import Vexlo.Activity
import Vexlo.Coach

ActivityDetailView {
    chatScreen: Component {
        WorkoutDetailChatSheet {}
    }
}
)";
// A fixed start, so the walk's times and those of its route are the same on every run.
const QDateTime morning(QDate(2025, 9, 14), QTime(7, 5), QTimeZone::utc());

// Each call makes a new id, so a test keeps one walk and gives that same one to the screen, the
// services and its comparisons.
WorkoutData eveningWalk()
{
    WorkoutData workout;
    workout.id = QUuid::createUuid();
    workout.workoutType = QStringLiteral("Walking");
    workout.isIndoor = false;
    workout.startDate = morning;
    // In seconds: 2460, which puts the end at 7:46.
    workout.duration = 41 * 60;
    workout.endDate = morning.addSecs(qint64(workout.duration));
    workout.distance = 3850;
    workout.activeEngery = 182;
    workout.totalEngery = 236;
    // Fits the other figures: 41 minutes over 3.85 km is about 10.65 minutes a kilometre.
    workout.averagePace = 10.6;
    workout.averageHeartRate = 108;
    workout.maxHeartRate = 131;
    workout.temperature = 17;
    workout.humidity = 58;
    return workout;
}

// Traces a closed loop with the walk's own times. A quarter of the way round, at point 40, the
// latitude is 51.5360, the longitude -0.1580 and the time 615 seconds after the start.
std::vector<health::Location> parkLoop(const WorkoutData& workout)
{
    std::vector<health::Location> route;
    const int points = 160;
    // Runs to `points` inclusive, giving 161 locations, so the last one falls on the first one's
    // place and carries the walk's end time.
    for (int i = 0; i <= points; ++i) {
        const double t = double(i) / points;
        health::Location location;
        location.latitude = 51.5312 + 0.0048 * std::sin(t * 2 * M_PI);
        // The small third term runs three times as fast as the loop and bends it out of a plain
        // ellipse.
        location.longitude = -0.1570 + 0.0081 * std::cos(t * 2 * M_PI) + 0.001 * std::sin(t * 6 * M_PI);
        // Two rises and two dips a round, between 30 and 42.
        location.altitude = 36 + 6 * std::sin(t * 4 * M_PI);
        location.horizontalAccuracy = 4;
        location.verticalAccuracy = 3;
        // Points lie 15.375 seconds apart and are cut to whole seconds: 0, 15, 30, 46. The step is
        // longer than a second, so no two share a time.
        location.timestamp = workout.startDate.addSecs(qint64(t * workout.duration));
        route.push_back(location);
    }
    return route;
}

/// Everything answers at once; the coach knows the walk's feedback already and offers its chat when `chat`.
struct Coach
{
    // Null until the chat is first asked for, which lets a test see that the tap is what made it.
    std::shared_ptr<WorkoutChatSession> session;
    // Counts the writings of feedback begun. It stays 0 while the cached feedback serves.
    int generations = 0;
    // The chats the chat screen binds the workout's chat from.
    WorkoutChatStore store;
    coach::NoAppSettingsLink settings;
    // Built from `store` and `settings`, so it has to be declared after them.
    coach::WorkoutChats chats{store, settings};
};

/// Feedback being written that never finishes.
class UnfinishedWriting final : public CoachFeedbackWriting
{
public:
    // No work is running behind this object, so there is nothing to stop.
    void cancel() override {}
};

// Scripts a screen with all its data at hand. The lambdas share `coach` by pointer, so the session
// and the count they change are the ones the test reads.
test::ScriptedDetailServices services(const WorkoutData& workout, bool chat, Coach* coach)
{
    test::ScriptedDetailServices s;
    // Worked out once and copied into the lambda, so a repeated fetch gets the same points.
    const auto route = parkLoop(workout);
    s.route = [route](const WorkoutData&, auto answer) { answer(route); };
    s.storedLocation = [](const QUuid&) { return std::optional<WorkoutCoordinate>(); };
    s.distanceSamples = [](const WorkoutData&, auto answer) { answer(QList<DistanceSample>{}); };
    s.recordingDevice = [](const QUuid&, auto answer) { answer(std::optional<WorkoutRecordingDevice>()); };
    s.previousWorkouts = [](const QString&, const WorkoutRepository::IndoorFilter&, const QDateTime&, int) {
        return QList<WorkoutData>{};
    };
    s.stepCount = [](const QDateTime&, const QDateTime&, auto answer) { answer(std::optional<qint64>(5120)); };
    s.heartRate = [](const WorkoutData&, auto answer) { answer(QList<HeartRateSample>{}); };
    s.systemZones = [](const QUuid&, auto answer) { answer(std::nullopt); };
    s.maxHeartRate = [] { return 188.0; };
    // Leaves the effort rating out of the screen's services.
    s.effortAvailable = [] { return false; };
    const WorkoutFeedbackContent feedback{
        QStringLiteral("A relaxed, steady evening walk of almost four kilometres, with your heart rate calm the whole "
                       "way. 🌇 Lovely consistency."),
        {QStringLiteral("Swing your arms a little more to lift the pace."),
         QStringLiteral("Keep a bottle of water with you on warm evenings.")},
        QStringLiteral("Add one brisk five-minute stretch in the middle of the walk.")};
    // With feedback already cached the screen has no need to write any on opening. A count above 0
    // therefore points to the start-over.
    s.cachedFeedback = [feedback](const QUuid&) { return std::optional(feedback); };
    s.coachChatAvailable = [chat] { return chat; };
    // Makes the session on the first call and returns the same one afterwards, whatever the later
    // inputs are. This is what lets a test compare the model's session with the coach's by
    // pointer.
    s.chatSession = [coach](const WorkoutChatInputs& inputs) {
        if (!coach->session)
            coach->session = std::make_shared<WorkoutChatSession>(inputs, std::make_shared<CoachChatEnvironment>());
        return coach->session;
    };
    // Both callbacks are left unused, so the writing neither progresses nor ends and the model
    // stays in its generating state for the test to see.
    s.generateFeedback = [coach](const WorkoutData&, std::optional<qint64>, const std::map<int, double>&,
                                 const QList<WorkoutSplitStat>&, WorkoutFeedbackGenerator::Update,
                                 WorkoutFeedbackGenerator::Completion) {
        ++coach->generations;
        return std::make_shared<UnfinishedWriting>();
    };
    return s;
}

// Owns what the detail view needs and keeps the order of setting up and taking down: services and
// chats first, then the QML, and the QML gone again before the chats are switched back.
struct Screen
{
    ActivityDetailModel model;
    RouteReplay replay;
    Coach coach;
    coach::WorkoutChats* previousChats = nullptr;
    // A phone-sized window. It is held by pointer so that the destructor can end it ahead of the
    // other members.
    std::unique_ptr<QmlHarness> harness = std::make_unique<QmlHarness>(QSize(393, 852), Scheme::Light);

    Screen(const WorkoutData& workout, bool chat)
    {
        // The model and the replay are members of this struct. Without C++ ownership the QML
        // engine's garbage collector could try to delete them.
        QQmlEngine::setObjectOwnership(&model, QQmlEngine::CppOwnership);
        QQmlEngine::setObjectOwnership(&replay, QQmlEngine::CppOwnership);
        // Done before `load`, so the view finds its services from its first request on.
        test::attachServices(model, services(workout, chat, &coach));
        // Replaces the installed chats with this screen's and remembers the former ones for the
        // destructor.
        previousChats = coach::WorkoutChats::install(&coach.chats);
    }
    ~Screen()
    {
        // The QML uses the model, the replay and the chats, so it goes first, while all of them
        // still exist and this screen's chats are still installed.
        harness.reset();
        coach::WorkoutChats::install(previousChats);
    }
    [[nodiscard]] bool load(const WorkoutData& workout)
    {
        // The three values are given along with the source. False means the view did not load, and
        // the harness has nothing to inspect then, so each test stops there.
        if (!harness->loadSource(detailView, {{QStringLiteral("workout"), workoutValue(workout)},
                                              {QStringLiteral("model"), QVariant::fromValue<QObject*>(&model)},
                                              {QStringLiteral("replay"), QVariant::fromValue<QObject*>(&replay)}}))
            return false;
        // Lets the screen come to rest, since the tests measure positions right afterwards.
        harness->settle(900);
        return true;
    }
};

} // namespace

TEST(ActivityDetailChatButton, SitsAtTheHeadersEndAndOpensTheWorkoutsChat)
{
    const WorkoutData walk = eveningWalk();
    Screen screen(walk, true);
    ASSERT_TRUE(screen.load(walk));
    QmlHarness& harness = *screen.harness;
    ASSERT_TRUE(harness.isShown(QStringLiteral("chatButton")));
    const QRectF button = harness.sceneRect(QStringLiteral("chatButton"));
    EXPECT_EQ(button.size(), QSizeF(44, 44));
    // At the trailing end of the header, inside the sheet's 24-point margin.
    const QRectF header = harness.sceneRect(QStringLiteral("statsHeader"));
    // The right edges have to coincide, while the vertical centres may differ by up to a point.
    EXPECT_DOUBLE_EQ(button.right(), header.right());
    EXPECT_NEAR(button.center().y(), header.center().y(), 1);
    EXPECT_EQ(harness.accessibleName(QStringLiteral("chatButton")), QStringLiteral("Chat with your workout data"));
    EXPECT_EQ(harness.accessibleRole(QStringLiteral("chatButton")), QAccessible::Button);
    EXPECT_EQ(harness.find(QStringLiteral("chatButtonSymbol"))->property("name").toString(),
              QStringLiteral("apple.intelligence"));
    // The title keeps clear of the button.
    EXPECT_LE(harness.sceneRect(QStringLiteral("statsHeaderDate")).right(), button.left());
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("ActivityDetailChatButton_Header"), 300));

    // Checked before the tap as well, so that the true below can only come from the tap.
    EXPECT_FALSE(screen.model.property("showWorkoutChat").toBool());
    ASSERT_TRUE(harness.tap(QStringLiteral("chatButton")));
    EXPECT_TRUE(screen.model.property("showWorkoutChat").toBool());
    // Stops the test here when no session was made, as the lines below dereference it.
    ASSERT_NE(screen.coach.session, nullptr);
    // Compares pointers: the model has to hold the very session the script made, not one with
    // equal inputs.
    EXPECT_EQ(screen.model.chatSession(), screen.coach.session);
    EXPECT_EQ(screen.coach.session->inputs().workout, walk);
}

// Follows one screen through four stages: opening the sheet on a phone, starting over, closing,
// and opening again in a wide window. Each stage depends on the state the one before it left.
TEST(ActivityDetailChatButton, OpensTheChatSheetWhoseStartOverWritesNewFeedback)
{
    const WorkoutData walk = eveningWalk();
    Screen screen(walk, true);
    ASSERT_TRUE(screen.load(walk));
    QmlHarness& harness = *screen.harness;
    EXPECT_FALSE(harness.isShown(QStringLiteral("workoutChatView")));
    ASSERT_TRUE(harness.tap(QStringLiteral("chatButton")));
    harness.settle(500);
    ASSERT_TRUE(harness.isShown(QStringLiteral("workoutChatView")));
    EXPECT_EQ(harness.text(QStringLiteral("chatTitle")), QStringLiteral("Outdoor Walk"));
    // Valid only while the sheet is open. Closing removes the view, so the pointer is last read
    // before the tap on the close button.
    QObject* chat = harness.find(QStringLiteral("workoutChatView"));
    // The chat screen binds the workout's chat from the store once the feedback is there.
    EXPECT_NE(chat->property("session").value<QObject*>(), nullptr);
    // Compared with the colour the sheets' own chrome holds, not with a fixed value, so a change
    // of the kind's colour does not break the test.
    EXPECT_EQ(chat->property("accent").value<QColor>(), harness.find(QStringLiteral("detailSheets"))
                                                            ->property("chrome")
                                                            .value<QObject*>()
                                                            ->property("kindColor")
                                                            .value<QColor>());
    EXPECT_EQ(chat->property("bottomAnchor").toString(), QStringLiteral("chatBottomAnchor"));
    EXPECT_TRUE(chat->property("isFeedbackResolved").toBool());
    // The two tips of the cached feedback, which shows that the model's feedback reached the chat.
    EXPECT_EQ(chat->property("feedback").toMap().value(QStringLiteral("tips")).toStringList().size(), 2);
    // The sheet covers the window on a phone.
    EXPECT_EQ(harness.sceneRect(QStringLiteral("workoutChatView")), QRectF(0, 0, 393, 852));
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("ActivityDetailChatButton_ChatSheet"), 400));

    // Start over: the conversation is cleared and the screen writes new feedback.
    ASSERT_TRUE(harness.tap(QStringLiteral("chatStartOver")));
    harness.settle(300);
    // Starting over takes a second tap, and only this one resets the conversation.
    ASSERT_TRUE(harness.tap(QStringLiteral("startOverReset")));
    harness.settle(300);
    // The first writing on this screen, as the cached feedback had served until now.
    EXPECT_EQ(screen.coach.generations, 1);
    EXPECT_TRUE(screen.model.property("isGeneratingFeedback").toBool());
    // The writing never ends, so the chat stays unresolved for as long as the test looks.
    EXPECT_FALSE(chat->property("isFeedbackResolved").toBool());

    ASSERT_TRUE(harness.tap(QStringLiteral("chatClose")));
    harness.settle(400);
    EXPECT_FALSE(screen.model.property("showWorkoutChat").toBool());
    // Expects the view to be gone altogether, not merely hidden.
    EXPECT_EQ(harness.find(QStringLiteral("workoutChatView")), nullptr);

    // On a regular-width window the sheet takes the tall form size: 540 wide, centred, the window's height.
    harness.resize(QSize(1024, 1366));
    harness.settle(300);
    // Opened through the model this time, without a tap, so the sheet is seen to follow the
    // model's state.
    screen.model.openWorkoutChat();
    harness.settle(500);
    ASSERT_TRUE(harness.isShown(QStringLiteral("workoutChatView")));
    // Centred: (1024 - 540) / 2 = 242 on either side.
    EXPECT_EQ(harness.sceneRect(QStringLiteral("workoutChatView")), QRectF(242, 0, 540, 1366));
}

// Each case breaks just one of the two conditions: 27 is new enough but has no chat, and 25 has
// the chat but is too old.
TEST(ActivityDetailChatButton, IsAbsentWithoutTheChatOrBeforeVersion26)
{
    const struct
    {
        int version;
        bool chat;
    } cases[] = {{27, false}, {25, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // Set before the screen is made, so that the view is loaded under this version.
        vexlo::SystemVersion::setMajorVersion(c.version);
        const WorkoutData walk = eveningWalk();
        Screen screen(walk, c.chat);
        ASSERT_TRUE(screen.load(walk));
        // The button must not exist at all. A hidden one would still be found and fail here.
        EXPECT_EQ(screen.harness->find(QStringLiteral("chatButton")), nullptr);
        // The header's texts take the whole width instead.
        EXPECT_TRUE(screen.harness->isShown(QStringLiteral("statsHeaderDate")));
    }
    // The version belongs to the whole process, so it is left at one where the button can appear
    // for tests that set none themselves.
    vexlo::SystemVersion::setMajorVersion(27);
}
} // namespace vexlo::activity

namespace vexlo::activity {

// Walks the screen by Tab under two versions, tries the grabber and Escape in each, and then opens
// the chat by key on a fresh screen.
TEST(ActivityDetailKeys, ATabWalkReachesEveryControlRingedAndInViewAndTheChatButtonTakesTheKeys)
{
    struct Case
    {
        int version;
        // The names expected on the walk, in this order. Version 25 has the row's buttons in place
        // of the toolbar's and no chat button, although the chat is offered in both cases.
        QStringList order;
    };
    const Case cases[] = {
        {27,
         {QStringLiteral("toolbarCloseButton"), QStringLiteral("toolbarMenuButton"),
          QStringLiteral("statsPanelGrabber"), QStringLiteral("chatButton")}},
        {25, {QStringLiteral("rowCloseButton"), QStringLiteral("rowMenuButton"), QStringLiteral("statsPanelGrabber")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        vexlo::SystemVersion::setMajorVersion(c.version);
        const WorkoutData walk = eveningWalk();
        Screen screen(walk, true);
        ASSERT_TRUE(screen.load(walk));
        QmlHarness& harness = *screen.harness;
        test::DisplayFocus focus(harness.window());
        // The key checks need the window to have the focus, so the test stops if it cannot be
        // held.
        ASSERT_TRUE(focus.hold());
        const auto stops = test::walkFocus(harness);
        // Joined only for the failure messages, which then show the whole walk and not just the
        // stop that failed.
        const QString names = test::stopNames(stops).join(QLatin1Char(' '));
        EXPECT_TRUE(test::reachedInOrder(stops, c.order)) << names.toStdString();
        // Covers every stop of the walk, including those the expected order does not name.
        for (const auto& stop : stops) {
            SCOPED_TRACE(stop.name.toStdString());
            EXPECT_FALSE(stop.name.isEmpty()) << names.toStdString();
            EXPECT_TRUE(stop.ringShown);
            EXPECT_TRUE(stop.inView);
        }
        EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("ActivityDetailKeys_walk_%1").arg(c.version), 100));

        // The grabber's Space resizes the sheet as a tap does.
        const int detent = screen.model.property("selectedDetent").toInt();
        harness.item(QStringLiteral("statsPanelGrabber"))->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(harness.window(), Qt::Key_Space);
        harness.settle(500);
        EXPECT_NE(screen.model.property("selectedDetent").toInt(), detent);
        // Escape in the panel closes the screen as it does elsewhere on it.
        QSignalSpy dismissed(harness.root(), SIGNAL(dismiss()));
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        // Exactly one, so an Escape handled both by the panel and by the screen would fail.
        EXPECT_EQ(dismissed.count(), 1);
    }

    // Return and Space press the chat button, ringed where Tab put the focus only.
    vexlo::SystemVersion::setMajorVersion(27);
    const WorkoutData walk = eveningWalk();
    // A new screen, as those of the loop were closed with Escape and destroyed at the end of their
    // rounds.
    Screen screen(walk, true);
    ASSERT_TRUE(screen.load(walk));
    QmlHarness& harness = *screen.harness;
    // Without focus there is no ring, so the ring found below comes from the focus given here.
    EXPECT_FALSE(harness.showsFocusRing(QStringLiteral("chatButton")));
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    // The reason matters: it makes the focus count as reached by Tab, which is when the ring is
    // drawn.
    harness.item(QStringLiteral("chatButton"))->forceActiveFocus(Qt::TabFocusReason);
    harness.settle(30);
    EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("chatButton")));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(60);
    // The key press has to end in the same model state as a tap on the button.
    EXPECT_TRUE(screen.model.property("showWorkoutChat").toBool());
}

} // namespace vexlo::activity
