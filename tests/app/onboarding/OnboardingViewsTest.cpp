#include "app/onboarding/OnboardingFlow.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "tests/app/onboarding/RecordedOnboardingServices.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/QmlHarness.h"
#include "tests/support/WheelEvents.h"

#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using namespace vexlo;
using test::at;
using test::QmlHarness;

namespace {

/// The grey of each pixel along the row of `frame` at scene height `y` (frames may be grabbed at a ratio).
QList<int> greyLine(const QImage& frame, qreal y, qreal sceneWidth)
{
    const qreal ratio = frame.width() / sceneWidth;
    const int row = std::clamp(int(std::lround(y * ratio)), 0, frame.height() - 1);
    QList<int> line;
    for (int x = 0; x < frame.width(); ++x)
        line << qGray(frame.pixel(x, row));
    return line;
}

/// How far the content of `before` moved to stand in `after`, in pixels (positive to the right): the shift within
/// `maxShift` that lays one over the other best, with the mean grey difference left at that shift.
std::pair<int, double> lineShift(const QList<int>& before, const QList<int>& after, int maxShift)
{
    std::pair<int, double> best{0, std::numeric_limits<double>::max()};
    for (int shift = -maxShift; shift <= maxShift; ++shift) {
        double difference = 0;
        int compared = 0;
        for (qsizetype x = maxShift; x < after.size() - maxShift; ++x, ++compared)
            difference += std::abs(after.at(x) - before.at(x - shift));
        if (compared > 0 && difference / compared < best.second)
            best = {shift, difference / compared};
    }
    return best;
}

class OnboardingViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
    }

    bool load(QmlHarness& harness)
    {
        return harness.load(QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Onboarding/OnboardingView.qml")),
                            {{"services", QVariant::fromValue<QObject*>(&services_)},
                             {"settings", QVariant::fromValue<QObject*>(&settings_)}});
    }

    static OnboardingFlow* flow(QmlHarness& harness)
    {
        return harness.root()->property("flow").value<OnboardingFlow*>();
    }

    /// Moves the loaded flow on to `step` and lets its screen settle.
    static void showStep(QmlHarness& harness, const char* step)
    {
        OnboardingFlow* steps = flow(harness);
        while (steps->stepName() != QLatin1String(step) && steps->currentStep() < 11)
            steps->advance();
        harness.settle(400);
        ASSERT_EQ(steps->stepName(), QLatin1String(step));
    }

    /// Taps and lets the push to the next screen finish.
    static void tapAndSettle(QmlHarness& harness, const char* name)
    {
        ASSERT_TRUE(harness.tap(QString::fromLatin1(name)));
        harness.settle(400);
    }

    /// The screen in light and dark, at the compact size and on a small phone.
    static void grab(QmlHarness& harness, const QString& name)
    {
        EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Onboarding_") + name, 100));
        harness.resize({375, 667});
        harness.settle(50);
        EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Onboarding_") + name + QStringLiteral("_small"), 100));
        harness.resize({393, 852});
        harness.settle(50);
    }

    /// The showcase's player, once it plays (it decodes on its own threads, in real time).
    static QMediaPlayer* playingShowcase(QmlHarness& harness)
    {
        auto* player = qobject_cast<QMediaPlayer*>(harness.find(QStringLiteral("showcasePlayer")));
        if (player == nullptr)
            return nullptr;
        const bool playing = QTest::qWaitFor(
            [player] { return player->playbackState() == QMediaPlayer::PlayingState && player->position() > 0; }, 5000);
        return playing ? player : nullptr;
    }

    test::PinnedClock clock_{at(2027, 3, 10, 9)};
    SettingsManager settings_;
    test::RecordedOnboardingServices services_;
};

} // namespace

TEST_F(OnboardingViewsTest, AWholeRunStoresEveryAnswerAndEndsTheOnboarding)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    // The intro first: only the welcome words, no button yet and no progress bar.
    EXPECT_FALSE(harness.isShown(QStringLiteral("getStartedButton")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("onboardingProgress")));
    harness.settle(3000);
    ASSERT_TRUE(harness.isShown(QStringLiteral("getStartedButton")));
    grab(harness, QStringLiteral("welcome"));
    // The welcome page paints itself whole: no backdrop is drawn under it. The next screen has the backdrop at once,
    // not faded in from nothing while it slides in.
    const auto backdrop = [&harness] { return harness.root()->property("color").value<QColor>(); };
    const QColor pageColour =
        harness.item(QStringLiteral("welcomeGlowField"))->property("backgroundColor").value<QColor>();
    EXPECT_EQ(backdrop().alpha(), 0);
    ASSERT_TRUE(harness.tap(QStringLiteral("getStartedButton")));
    EXPECT_EQ(backdrop(), pageColour);
    harness.settle(400);
    EXPECT_EQ(flow(harness)->stepName(), QStringLiteral("primaryGoal"));
    EXPECT_TRUE(harness.isShown(QStringLiteral("onboardingProgress")));

    // Continue waits for a pick; a second tap on a finished screen does nothing more.
    EXPECT_FALSE(harness.item(QStringLiteral("onboardingContinue"))->isEnabled());
    tapAndSettle(harness, "answer_trainForEvent");
    grab(harness, QStringLiteral("primaryGoal"));
    QQuickItem* goalContinue = harness.item(QStringLiteral("onboardingContinue"));
    ASSERT_TRUE(goalContinue->isEnabled());
    QMetaObject::invokeMethod(goalContinue, "clicked");
    QMetaObject::invokeMethod(goalContinue, "clicked");
    harness.settle(400);
    EXPECT_EQ(flow(harness)->stepName(), QStringLiteral("activityLevel"));
    EXPECT_EQ(Settings::onboardingPrimaryGoal().read(), QStringLiteral("trainForEvent"));

    EXPECT_FALSE(harness.item(QStringLiteral("onboardingContinue"))->isEnabled());
    tapAndSettle(harness, "answer_light");
    grab(harness, QStringLiteral("activityLevel"));
    tapAndSettle(harness, "onboardingContinue");

    tapAndSettle(harness, "answer_stuckOnPhone");
    tapAndSettle(harness, "answer_appsTooComplicated");
    tapAndSettle(harness, "answer_loseMotivation");
    tapAndSettle(harness, "answer_loseMotivation");
    grab(harness, QStringLiteral("painPoints"));
    tapAndSettle(harness, "onboardingContinue");
    EXPECT_EQ(Settings::onboardingPainPoints().read(), (QStringList{"appsTooComplicated", "stuckOnPhone"}));

    // The solutions answer what was stored, in stored order.
    EXPECT_TRUE(harness.isShown(QStringLiteral("answer_appsTooComplicated")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("answer_stuckOnPhone")));
    EXPECT_EQ(harness.find(QStringLiteral("answer_loseMotivation")), nullptr);
    grab(harness, QStringLiteral("personalisedSolution"));
    tapAndSettle(harness, "onboardingContinue");

    EXPECT_EQ(flow(harness)->stepName(), QStringLiteral("socialProof"));
    // The showcase screen turns the flow's backdrop black, and the next screen turns it back.
    EXPECT_TRUE(harness.settleUntil([&] { return backdrop() == QColor(Qt::black); }));
    const QPointer<QMediaPlayer> showcase = playingShowcase(harness);
    ASSERT_FALSE(showcase.isNull());
    EXPECT_EQ(showcase->playbackState(), QMediaPlayer::PlayingState);
    grab(harness, QStringLiteral("socialProof"));
    // The reviews take the keyboard's focus as one strip, ringed.
    harness.item(QStringLiteral("reviewsCarousel"))->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("reviewsCarousel")));
    tapAndSettle(harness, "onboardingContinue");
    EXPECT_TRUE(harness.settleUntil([&] { return backdrop() != QColor(Qt::black); }));
    // The screen that went took its player with it.
    EXPECT_TRUE(QTest::qWaitFor([&showcase] { return showcase.isNull(); }, 2000));

    // The health store's own question, answered later on its own thread.
    grab(harness, QStringLiteral("healthKitPrimer"));
    tapAndSettle(harness, "healthPrimaryButton");
    EXPECT_EQ(harness.accessibleName(QStringLiteral("healthPrimaryButton")), QStringLiteral("Requesting…"));
    EXPECT_FALSE(harness.item(QStringLiteral("healthPrimaryButton"))->isEnabled());
    services_.healthAnswer(false);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("healthRecheck")); }, 2000));
    harness.settle(300);
    EXPECT_EQ(harness.accessibleName(QStringLiteral("healthPrimaryButton")), QStringLiteral("Open Settings"));
    EXPECT_TRUE(harness.isShown(QStringLiteral("healthDeniedExplanation")));
    grab(harness, QStringLiteral("healthKitPrimer_denied"));
    tapAndSettle(harness, "healthPrimaryButton");
    EXPECT_EQ(services_.settingsOpened, 1);
    tapAndSettle(harness, "healthRecheck");
    services_.healthAnswer(true);
    ASSERT_TRUE(
        harness.settleUntil([&] { return flow(harness)->stepName() == QLatin1String("activitySnapshot"); }, 2000));
    harness.settle(400);

    ASSERT_TRUE(services_.totalsLoaded);
    services_.totalsLoaded({52340, 2100, 38200, 3});
    harness.settle(500);
    EXPECT_TRUE(harness.isShown(QStringLiteral("snapshotTiles")));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("tile_steps")), QStringLiteral("52,340 steps"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("tile_distance")), QStringLiteral("38.2 km"));
    grab(harness, QStringLiteral("activitySnapshot"));
    tapAndSettle(harness, "onboardingContinue");

    // The goal screen starts at the light level's suggestion; one step down on the wheel.
    EXPECT_EQ(flow(harness)->stepName(), QStringLiteral("goal"));
    EXPECT_EQ(harness.item(QStringLiteral("goalWheel"))->property("value").toInt(), 5000);
    grab(harness, QStringLiteral("goal"));
    harness.item(QStringLiteral("goalWheel"))->forceActiveFocus();
    EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("goalWheel")));
    QTest::keyClick(harness.window(), Qt::Key_Up);
    harness.settle(300);
    tapAndSettle(harness, "onboardingContinue");
    EXPECT_EQ(Settings::stepGoal().read(), 4500);
    EXPECT_EQ(Settings::goalChangeLog().read(), (QList<GoalChangeEntry>{{"0001-01-01", 4500}, {"2027-03-10", 4500}}));

    grab(harness, QStringLiteral("trodboard"));
    tapAndSettle(harness, "onboardingContinue");
    EXPECT_EQ(flow(harness)->stepName(), QStringLiteral("appLock"));
    grab(harness, QStringLiteral("appLock"));
    tapAndSettle(harness, "onboardingContinue");

    EXPECT_EQ(flow(harness)->stepName(), QStringLiteral("notificationPrimer"));
    grab(harness, QStringLiteral("notificationPrimer"));
    tapAndSettle(harness, "notificationTurnOn");
    EXPECT_FALSE(harness.item(QStringLiteral("notificationTurnOn"))->isEnabled());
    services_.notificationAnswer(true);
    harness.settle(100);
    EXPECT_FALSE(Settings::hasCompletedOnboarding().read());
    services_.remindersScheduled();
    harness.settle(100);
    EXPECT_TRUE(Settings::hasCompletedOnboarding().read());
    EXPECT_EQ(Settings::onboardingCompletedAt().read(), at(2027, 3, 10, 9));

    EXPECT_EQ(services_.eventNames(), (QStringList{"onboarding_welcome_viewed",
                                                   "onboarding_primary_goal_viewed",
                                                   "onboarding_primary_goal_selected",
                                                   "onboarding_activity_level_viewed",
                                                   "activity_level_selected",
                                                   "onboarding_pain_points_viewed",
                                                   "onboarding_pain_points_selected",
                                                   "onboarding_personalised_solution_viewed",
                                                   "onboarding_social_proof_viewed",
                                                   "onboarding_healthkit_primer_viewed",
                                                   "onboarding_healthkit_denied",
                                                   "onboarding_healthkit_granted",
                                                   "onboarding_activity_snapshot_viewed",
                                                   "onboarding_goal_viewed",
                                                   "onboarding_goal_set",
                                                   "onboarding_trodboard_viewed",
                                                   "onboarding_applock_viewed",
                                                   "onboarding_notification_primer_viewed",
                                                   "onboarding_notification_granted",
                                                   "onboarding_completed"}));
}

TEST_F(OnboardingViewsTest, TheKeyboardAnswersAndContinuesWithTabSpaceAndReturn)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    harness.settle(3000);
    // Shortcuts answer in the active window.
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(400);
    ASSERT_EQ(flow(harness)->stepName(), QStringLiteral("primaryGoal"));

    // Continue waits for an answer, whichever key asks.
    QTest::keyClick(harness.window(), Qt::Key_Enter);
    harness.settle(400);
    EXPECT_EQ(flow(harness)->stepName(), QStringLiteral("primaryGoal"));

    // Tab reaches the first answer and rings it; Space picks it; Tab moves the ring on.
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    harness.settle(50);
    QQuickItem* first = harness.item(QStringLiteral("answer_dailyHabit"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->hasActiveFocus());
    EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("answer_dailyHabit")));
    QTest::keyClick(harness.window(), Qt::Key_Space);
    harness.settle(300);
    EXPECT_TRUE(harness.item(QStringLiteral("onboardingContinue"))->isEnabled());
    EXPECT_TRUE(first->property("picked").toBool());
    grab(harness, QStringLiteral("primaryGoal_keyboard"));
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    harness.settle(50);
    EXPECT_FALSE(harness.showsFocusRing(QStringLiteral("answer_dailyHabit")));
    EXPECT_TRUE(first->property("picked").toBool());

    // On a small phone the last answer starts below the list's edge: focused, it scrolls into view.
    harness.resize({375, 667});
    harness.settle(100);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(harness.window(), Qt::Key_Tab);
    harness.settle(50);
    QQuickItem* last = harness.item(QStringLiteral("answer_compete"));
    ASSERT_TRUE(last->hasActiveFocus());
    auto* list = qobject_cast<QQuickItem*>(last->parentItem()->parentItem()->parentItem());
    ASSERT_NE(list, nullptr);
    const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    const QRectF answer = QmlHarness::sceneRect(last);
    EXPECT_GE(answer.top(), shown.top());
    EXPECT_LE(answer.bottom(), shown.bottom());
    harness.resize({393, 852});
    harness.settle(100);

    // Return presses the answer in focus, not Continue.
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(300);
    EXPECT_EQ(flow(harness)->stepName(), QStringLiteral("primaryGoal"));
    EXPECT_TRUE(last->property("picked").toBool());
    EXPECT_FALSE(first->property("picked").toBool());

    // Tab goes on to Continue, and Return presses it once, however fast it is pressed again.
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    harness.settle(50);
    EXPECT_TRUE(harness.item(QStringLiteral("onboardingContinue"))->hasActiveFocus());
    QTest::keyClick(harness.window(), Qt::Key_Return);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(400);
    EXPECT_EQ(flow(harness)->stepName(), QStringLiteral("activityLevel"));
    EXPECT_EQ(Settings::onboardingPrimaryGoal().read(), QStringLiteral("compete"));
}

TEST_F(OnboardingViewsTest, ReturnPressesTheControlInFocusAndTheCallToActionOnlyWhileNoneHasIt)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    harness.settle(3000);
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    showStep(harness, "notificationPrimer");

    // The ring on "Maybe later": Return (and Enter) skip the question, the call to action asks nothing.
    test::FocusWalkOptions untilLater;
    untilLater.stopWhen = [](const test::FocusStop& stop) { return stop.name == QLatin1String("notificationLater"); };
    const auto stops = test::walkFocus(harness, untilLater);
    ASSERT_FALSE(stops.isEmpty());
    ASSERT_EQ(stops.last().name, QStringLiteral("notificationLater"))
        << test::stopNames(stops).join(u' ').toStdString();
    EXPECT_TRUE(stops.last().ringShown);
    EXPECT_TRUE(
        test::reachedInOrder(stops, {QStringLiteral("notificationTurnOn"), QStringLiteral("notificationLater")}));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(400);
    EXPECT_EQ(services_.notificationRequests, 0) << "Return ran the call to action while the ring was elsewhere";
    EXPECT_TRUE(Settings::hasCompletedOnboarding().read());
}

TEST_F(OnboardingViewsTest, ReturnPressesTheCallToActionInFocusOrWhenNoControlHasTheFocus)
{
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "the call to action in focus" : "no control in focus");
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
        services_.notificationRequests = 0;
        QmlHarness harness;
        ASSERT_TRUE(load(harness));
        harness.settle(3000);
        test::DisplayFocus focus(harness.window());
        ASSERT_TRUE(focus.hold());
        showStep(harness, "notificationPrimer");
        if (focused) {
            test::FocusWalkOptions untilTurnOn;
            untilTurnOn.stopWhen = [](const test::FocusStop& stop) {
                return stop.name == QLatin1String("notificationTurnOn");
            };
            const auto stops = test::walkFocus(harness, untilTurnOn);
            ASSERT_FALSE(stops.isEmpty());
            ASSERT_EQ(stops.last().name, QStringLiteral("notificationTurnOn"));
            EXPECT_TRUE(stops.last().ringShown);
        }
        QTest::keyClick(harness.window(), Qt::Key_Return);
        harness.settle(100);
        EXPECT_EQ(services_.notificationRequests, 1);
    }
}

TEST_F(OnboardingViewsTest, TheGoalWheelTurnsWithTheKeysTheMouseWheelAndATouchpad)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    harness.settle(3000);
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    showStep(harness, "goal");
    QQuickItem* wheel = harness.item(QStringLiteral("goalWheel"));
    ASSERT_NE(wheel, nullptr);
    const QList<int> goals = [&] {
        QList<int> all;
        for (const QVariant& value : wheel->property("values").toList())
            all << value.toInt();
        return all;
    }();
    ASSERT_GT(goals.size(), 10);
    const auto shown = [&] { return wheel->property("value").toInt(); };
    const auto indexShown = [&] { return goals.indexOf(shown()); };

    test::FocusWalkOptions untilWheel;
    untilWheel.stopWhen = [](const test::FocusStop& stop) { return stop.name == QLatin1String("goalWheel"); };
    const auto stops = test::walkFocus(harness, untilWheel);
    ASSERT_FALSE(stops.isEmpty());
    ASSERT_EQ(stops.last().name, QStringLiteral("goalWheel"));
    EXPECT_TRUE(stops.last().ringShown);

    struct KeyCase
    {
        Qt::Key key;
        int expectedIndex; ///< -1: the last
    };
    const int start = indexShown();
    for (const KeyCase& keyCase :
         {KeyCase{Qt::Key_Down, start + 1}, KeyCase{Qt::Key_Up, start}, KeyCase{Qt::Key_PageDown, start + 4},
          KeyCase{Qt::Key_PageUp, start}, KeyCase{Qt::Key_End, -1}, KeyCase{Qt::Key_Home, 0}}) {
        QTest::keyClick(harness.window(), keyCase.key);
        harness.settle(400);
        EXPECT_EQ(indexShown(), keyCase.expectedIndex < 0 ? goals.size() - 1 : keyCase.expectedIndex)
            << "key " << keyCase.key;
    }
    // A notch of the wheel is one row; a touchpad turns a row for each row height the fingers move.
    test::scrollOver(harness, wheel, test::ScrollDevice::Wheel, 2);
    EXPECT_EQ(indexShown(), 2);
    test::scrollOver(harness, wheel, test::ScrollDevice::Touchpad, 36 * 3);
    EXPECT_EQ(indexShown(), 5);
    test::scrollOver(harness, wheel, test::ScrollDevice::Wheel, -1);
    EXPECT_EQ(indexShown(), 4);
}

TEST_F(OnboardingViewsTest, TabWalksEveryScreenInReadingOrderEachControlRingedAndInView)
{
    QmlHarness harness({375, 667});
    ASSERT_TRUE(load(harness));
    harness.settle(3000);
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    OnboardingFlow* steps = flow(harness);
    // Continue waits for an answer where one is asked for, so Tab passes it by until then.
    const QMap<QString, QStringList> expected{
        {"welcome", {"getStartedButton"}},
        {"primaryGoal",
         {"answer_dailyHabit", "answer_weightLoss", "answer_longTermHealth", "answer_trainForEvent", "answer_compete"}},
        {"activityLevel", {"answer_light", "answer_moderate", "answer_active", "answer_intense"}},
        {"painPoints",
         {"answer_forgetToMove", "answer_loseMotivation", "answer_noVisibleProgress", "answer_appsTooComplicated",
          "answer_workoutsPunishing", "answer_stuckOnPhone", "onboardingContinue"}},
        {"personalisedSolution", {"onboardingContinue"}},
        {"socialProof", {"reviewsCarousel", "onboardingContinue"}},
        {"healthKitPrimer", {"healthPrimaryButton"}},
        {"activitySnapshot", {"onboardingContinue"}},
        {"goal", {"goalWheel", "onboardingContinue"}},
        {"trodboard", {"onboardingContinue"}},
        {"appLock", {"onboardingContinue"}},
        {"notificationPrimer", {"notificationTurnOn", "notificationLater"}},
    };
    for (int step = 0; step < 12; ++step) {
        harness.settle(400);
        const QString name = steps->stepName();
        const auto stops = test::walkFocus(harness);
        EXPECT_EQ(test::stopNames(stops), expected.value(name)) << name.toStdString();
        for (const test::FocusStop& stop : stops) {
            EXPECT_TRUE(stop.ringShown) << name.toStdString() << ": " << stop.name.toStdString();
            EXPECT_TRUE(stop.inView) << name.toStdString() << ": " << stop.name.toStdString();
            EXPECT_FALSE(stop.name.isEmpty()) << name.toStdString() << ": a control without a name";
        }
        steps->advance();
    }
}

TEST_F(OnboardingViewsTest, OnAWideLayoutTheScreenAndItsButtonAreAtMost480Wide)
{
    QmlHarness harness({1024, 768});
    ASSERT_TRUE(load(harness));
    harness.settle(3000);
    tapAndSettle(harness, "getStartedButton");
    const QRectF content = harness.sceneRect(QStringLiteral("onboardingContent"));
    const QRectF button = harness.sceneRect(QStringLiteral("onboardingContinue"));
    EXPECT_DOUBLE_EQ(content.width(), 480);
    EXPECT_DOUBLE_EQ(content.center().x(), 512);
    EXPECT_LE(button.width(), 480);
    EXPECT_DOUBLE_EQ(button.center().x(), 512);
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Onboarding_primaryGoal_wide"), 100));
}

TEST_F(OnboardingViewsTest, TheAttributionQuestionTakesTheKeyboardAndReturnInTheFieldSends)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.load(QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Onboarding/OnboardingAttributionView.qml")),
                             {{"services", QVariant::fromValue<QObject*>(&services_)}}));
    harness.settle(100);
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());

    // Return picks the source in focus, as Space does, and leaves the question up.
    test::FocusWalkOptions untilOther;
    untilOther.stopWhen = [](const test::FocusStop& stop) { return stop.name == QLatin1String("source_other"); };
    const auto stops = test::walkFocus(harness, untilOther);
    ASSERT_FALSE(stops.isEmpty());
    ASSERT_EQ(stops.last().name, QStringLiteral("source_other"));
    EXPECT_TRUE(stops.last().ringShown);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(300);
    EXPECT_TRUE(services_.attributions.isEmpty());
    ASSERT_TRUE(harness.isShown(QStringLiteral("attributionOther")));

    // Tab goes on to the field, which shows its ring; Return there sends the answer.
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    harness.settle(50);
    QQuickItem* field = harness.item(QStringLiteral("attributionOther"));
    ASSERT_TRUE(field->hasActiveFocus());
    EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("attributionOther")));
    field->setProperty("text", QStringLiteral("a podcast"));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(300);
    ASSERT_EQ(services_.attributions.size(), 1);
    EXPECT_EQ(services_.attributions.constFirst().first, QStringLiteral("other"));
    EXPECT_EQ(services_.attributions.constFirst().second, QStringLiteral("a podcast"));
}

TEST_F(OnboardingViewsTest, TheAttributionQuestionSubmitsThePickedSource)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.load(QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Onboarding/OnboardingAttributionView.qml")),
                             {{"services", QVariant::fromValue<QObject*>(&services_)}}));
    harness.settle(100);
    EXPECT_FALSE(harness.item(QStringLiteral("attributionSubmit"))->isEnabled());
    EXPECT_FALSE(harness.isShown(QStringLiteral("attributionOther")));
    tapAndSettle(harness, "source_reddit");
    tapAndSettle(harness, "source_reddit");
    EXPECT_FALSE(harness.item(QStringLiteral("attributionSubmit"))->isEnabled());
    tapAndSettle(harness, "source_other");
    EXPECT_TRUE(harness.item(QStringLiteral("attributionSubmit"))->isEnabled());
    ASSERT_TRUE(harness.isShown(QStringLiteral("attributionOther")));
    harness.item(QStringLiteral("attributionOther"))->setProperty("text", QStringLiteral("  a flyer "));
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Onboarding_attribution"), 100));
    tapAndSettle(harness, "attributionSubmit");
    ASSERT_EQ(services_.attributions.size(), 1);
    EXPECT_EQ(services_.attributions.constFirst().first, QStringLiteral("other"));
    EXPECT_EQ(services_.attributions.constFirst().second, QStringLiteral("a flyer"));
    EXPECT_EQ(services_.eventNames(),
              (QStringList{"onboarding_attribution_viewed", "onboarding_attribution_submitted"}));
}

TEST_F(OnboardingViewsTest, TheShowcaseClipLoopsSilentlyWhileInAWindowAndResumesWhenBack)
{
    QmlHarness harness({393, 400});
    ASSERT_TRUE(harness.load(QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Onboarding/FeaturedView.qml")),
                             {{"width", 361}, {"showsHeader", true}}));
    QMediaPlayer* player = playingShowcase(harness);
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->playbackState(), QMediaPlayer::PlayingState);
    EXPECT_EQ(player->error(), QMediaPlayer::NoError);
    EXPECT_TRUE(player->hasVideo());
    EXPECT_FALSE(player->hasAudio());
    EXPECT_TRUE(player->audioTracks().isEmpty());
    EXPECT_EQ(player->audioOutput(), nullptr);
    EXPECT_EQ(player->loops(), QMediaPlayer::Infinite);

    // Past the clip's end the position starts over, and the player keeps playing.
    qint64 furthest = 0;
    const bool wrapped = QTest::qWaitFor(
        [&] {
            const qint64 at = player->position();
            const bool startedOver = furthest > 3000 && at < furthest - 2000;
            furthest = std::max(furthest, at);
            return startedOver;
        },
        20000); // a loaded machine decodes slowly: what counts is that it starts over, not how soon
    EXPECT_TRUE(wrapped) << "furthest position " << furthest;
    EXPECT_LE(furthest, 3700) << "the clip is 3.6 s long";
    EXPECT_EQ(player->playbackState(), QMediaPlayer::PlayingState);
    EXPECT_NE(player->mediaStatus(), QMediaPlayer::EndOfMedia);
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Onboarding_featured"), 100));
    // The ring's track is in every frame, so a drawn video never leaves its square plain black.
    const QImage frame = harness.grab();
    const QRect square = harness.sceneRect(QStringLiteral("showcaseClip")).toRect();
    int lit = 0;
    for (int y = square.top(); y <= square.bottom(); y += 2)
        for (int x = square.left(); x <= square.right(); x += 2)
            lit += qGray(frame.pixel(x * frame.width() / 393, y * frame.height() / 400)) > 24 ? 1 : 0;
    EXPECT_GT(lit, 200) << "the video was not drawn";

    // Out of the window it pauses where it is; back in, it goes on from there.
    // Early in a round, so that going on from there cannot look like starting over.
    ASSERT_TRUE(QTest::qWaitFor([player] { return player->position() > 300 && player->position() < 1500; }, 20000));
    QQuickItem* block = harness.root();
    QQuickItem* windowContent = block->parentItem();
    block->setParentItem(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([player] { return player->playbackState() == QMediaPlayer::PausedState; }, 2000));
    const qint64 pausedAt = player->position();
    QTest::qWait(500);
    EXPECT_NEAR(player->position(), pausedAt, 50);
    block->setParentItem(windowContent);
    ASSERT_TRUE(QTest::qWaitFor([player] { return player->playbackState() == QMediaPlayer::PlayingState; }, 2000));
    // Going on from there, not from the start (a loaded machine may catch up by more than a frame at once).
    EXPECT_GE(player->position(), pausedAt - 50);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->position() > pausedAt + 100; }, 10000))
        << "at " << player->position() << " after pausing at " << pausedAt << ", state " << player->playbackState()
        << ", status " << player->mediaStatus();
}

TEST_F(OnboardingViewsTest, AMissingClipLeavesItsSquareBlank)
{
    QmlHarness harness({300, 300});
    ASSERT_TRUE(
        harness.load(QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Onboarding/LoopingVideoPlayer.qml")),
                     {{"width", 150}, {"height", 150}, {"resourceName", "absent"}, {"resourceExtension", "mp4"}}));
    auto* player = qobject_cast<QMediaPlayer*>(harness.find(QStringLiteral("showcasePlayer")));
    ASSERT_NE(player, nullptr);
    QTest::qWait(500);
    EXPECT_EQ(player->position(), 0);
    EXPECT_FALSE(player->hasVideo());
    EXPECT_NE(player->mediaStatus(), QMediaPlayer::BufferedMedia);
}

TEST_F(OnboardingViewsTest, TheWelcomeRowsDriftTheirTenEmojiInCirclesAcrossTheWholeWindow)
{
    QmlHarness harness({1024, 768});
    ASSERT_TRUE(load(harness));
    harness.settle(3000);
    const QStringList& catalogue = onboarding::welcomeEmojis();
    for (int row = 0; row < 3; ++row) {
        auto* band = qobject_cast<QQuickItem*>(harness.find(QStringLiteral("emojiRow%1").arg(row)));
        ASSERT_NE(band, nullptr);
        EXPECT_DOUBLE_EQ(harness.sceneRect(band).width(), 1024) << "row " << row << " is cut to the content";
        EXPECT_FALSE(band->clip());
        QStringList shown;
        QList<QQuickItem*> cells;
        // The row shows its part of the cells drawn once for all three rows.
        QQuickItem* source = harness.item(QStringLiteral("emojiCells%1").arg(row));
        ASSERT_NE(source, nullptr);
        for (QObject* object : harness.findAll(QStringLiteral("emojiCell")))
            if (auto* cell = qobject_cast<QQuickItem*>(object); cell->parentItem()->parentItem() == source)
                cells << cell;
        ASSERT_GE(cells.size(), 20);
        for (QQuickItem* cell : cells) {
            shown << cell->property("emoji").toString();
            EXPECT_DOUBLE_EQ(cell->width(), cell->height());
            EXPECT_DOUBLE_EQ(cell->property("radius").toDouble(), cell->width() / 2);
            // The emoji stays inside the circle's 8-point padding, however wide the text engine draws it.
            ASSERT_FALSE(cell->childItems().isEmpty());
            EXPECT_LE(cell->childItems().first()->property("contentWidth").toDouble(), cell->width() - 16 + 0.5)
                << cell->property("emoji").toString().toStdString();
        }
        // Ten distinct emoji of the catalogue, repeated in the same order.
        const QStringList first = shown.mid(0, 10);
        EXPECT_EQ(QSet<QString>(first.begin(), first.end()).size(), 10);
        for (int i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(catalogue.contains(shown.at(i)));
            EXPECT_EQ(shown.at(i), first.at(i % 10));
        }
    }
    // Each row is drawn once and moved as a whole: what its cells showed stands a few points further on half a
    // second later, the first and third row to the left (the third at 50 points a second), the second to the
    // right; and so again once the fastest has gone round its ten emoji more than once.
    const auto shiftsOverHalfASecond = [&harness] {
        QList<QList<int>> before;
        const QImage first = harness.grab();
        for (int row = 0; row < 3; ++row)
            before << greyLine(first, harness.sceneRect(QStringLiteral("emojiRow%1").arg(row)).center().y(), 1024);
        harness.settle(500);
        const QImage second = harness.grab();
        QList<std::pair<int, double>> shifts;
        for (int row = 0; row < 3; ++row)
            shifts << lineShift(
                before.at(row),
                greyLine(second, harness.sceneRect(QStringLiteral("emojiRow%1").arg(row)).center().y(), 1024), 40);
        return shifts;
    };
    const double period =
        qobject_cast<QQuickItem*>(harness.find(QStringLiteral("emojiRow2")))->property("period").toDouble();
    EXPECT_GT(period, 10 * 48);
    const int expected[] = {-10, 10, -25};
    for (const int round : {0, 1}) {
        const QList<std::pair<int, double>> shifts = shiftsOverHalfASecond();
        for (int row = 0; row < 3; ++row) {
            EXPECT_NEAR(shifts.at(row).first, expected[row], 1) << "row " << row << ", round " << round;
            // The same picture moved, not a row drawn anew (the glows drifting over it change a few greys).
            EXPECT_LT(shifts.at(row).second, 8) << "row " << row << ", round " << round;
        }
        if (round == 0)
            harness.settle(int(period / 50 * 1000) + 500);
    }
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Onboarding_welcome_wide"), 100));
    harness.resize({393, 852});
    harness.settle(200);
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Onboarding_welcome_compact"), 100));
}

TEST_F(OnboardingViewsTest, TheWelcomeGlowsTintThePageAndItsContentWithoutASeam)
{
    for (const QSize size : {QSize(393, 852), QSize(1024, 768)}) {
        QmlHarness harness(size);
        ASSERT_TRUE(load(harness));
        auto* page = harness.find(QStringLiteral("onboardingWelcome"));
        ASSERT_NE(page, nullptr);
        // The headline slides up, in its plain colour; the glows stand at the middle until their first move.
        harness.settle(1800);
        ASSERT_FALSE(page->property("settled").toBool());
        const QColor plainTitle =
            harness.item(QStringLiteral("welcomeHeadlineTitle"))->property("color").value<QColor>();
        harness.settle(1200);
        ASSERT_TRUE(page->property("settled").toBool());
        // Once the entrance is over the glows come above the content only over the emoji rows' band.
        const QVariantList bands = page->property("glowBands").toList();
        ASSERT_EQ(bands.size(), 1) << size.width();
        const QImage frame = harness.grab();
        const qreal ratio = frame.width() / qreal(size.width());
        const QColor plain =
            harness.item(QStringLiteral("welcomeGlowField"))->property("backgroundColor").value<QColor>();
        ASSERT_TRUE(plain.isValid());
        int tinted = 0;
        int samples = 0;
        for (int y = 0; y < frame.height(); y += 16)
            for (int x = 0; x < frame.width(); x += 16, ++samples) {
                const QColor c = frame.pixelColor(x, y);
                tinted += std::abs(c.red() - plain.red()) + std::abs(c.green() - plain.green()) +
                                      std::abs(c.blue() - plain.blue()) >
                                  12
                              ? 1
                              : 0;
            }
        EXPECT_GT(tinted, samples / 10) << "the glows do not show at " << size.width();
        // Just inside and just outside each band's edge nothing but the glows lies: a band drawn without
        // them, or with them twice, shows as a step along the whole width.
        for (const QVariant& band : bands) {
            const QRectF rect = band.toRectF();
            for (const qreal edge : {rect.top(), rect.bottom()}) {
                if (edge < 4 || edge > size.height() - 4)
                    continue;
                int worst = 0;
                for (int x = 0; x < frame.width(); ++x) {
                    const QColor above = frame.pixelColor(x, int((edge - 2) * ratio));
                    const QColor below = frame.pixelColor(x, int((edge + 2) * ratio));
                    worst = std::max({worst, std::abs(above.red() - below.red()),
                                      std::abs(above.green() - below.green()), std::abs(above.blue() - below.blue())});
                }
                EXPECT_LE(worst, 4) << "a step at y " << edge << " of " << size.width();
            }
        }
        // Over the texts the glows are the texts' own tint, taken where each lies: their strokes show that colour,
        // with no glow laid over it again, and not the plain colour they had while the entrance moved.
        QQuickItem* title = harness.item(QStringLiteral("welcomeHeadlineTitle"));
        ASSERT_NE(title, nullptr);
        const QColor tint = title->property("color").value<QColor>();
        const int away = std::abs(tint.red() - plainTitle.red()) + std::abs(tint.green() - plainTitle.green()) +
                         std::abs(tint.blue() - plainTitle.blue());
        EXPECT_GT(away, 12) << "the title is not tinted at " << size.width();
        const QRectF rect = harness.sceneRect(QStringLiteral("welcomeHeadlineTitle"));
        QColor stroke = Qt::white;
        for (int y = int(rect.top() * ratio); y < int(rect.bottom() * ratio); ++y)
            for (int x = int(rect.left() * ratio); x < int(rect.right() * ratio); ++x)
                if (qGray(frame.pixel(x, y)) < qGray(stroke.rgb()))
                    stroke = frame.pixelColor(x, y);
        EXPECT_NEAR(stroke.red(), tint.red(), 4) << size.width();
        EXPECT_NEAR(stroke.green(), tint.green(), 4) << size.width();
        EXPECT_NEAR(stroke.blue(), tint.blue(), 4) << size.width();
        EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Onboarding_welcome_glows_%1").arg(size.width()), 100));
    }
}

TEST_F(OnboardingViewsTest, TheReviewsTitlesLaurelsShowWhiteOnTheBlackPage)
{
    QmlHarness harness({393, 852});
    ASSERT_TRUE(load(harness));
    harness.settle(3000);
    showStep(harness, "socialProof");
    const QImage frame = harness.grab();
    const qreal ratio = frame.devicePixelRatio();
    for (const char* name : {"laurelLeft", "laurelRight"}) {
        const QRectF rect = harness.sceneRect(QString::fromLatin1(name));
        ASSERT_GT(rect.width(), 10) << name;
        EXPECT_DOUBLE_EQ(rect.height(), 28) << name;
        const QRect pixels = QRect((rect.topLeft() * ratio).toPoint(), (rect.size() * ratio).toSize());
        int white = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                white += qGray(frame.pixel(x, y)) > 160 ? 1 : 0;
        // The thin branch covers about a tenth of its box; drawn black it leaves none of it light.
        EXPECT_GT(white, pixels.width() * pixels.height() / 20) << name << " is not drawn white";
    }
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("Onboarding_reviews"), 100));
}
