// The countdown screen and the workout tab in the harness: the count and its word, the title and weather in the
// top bar, Cancel, the start of the workout when the count runs out, the screen the tab shows for each state and
// the "Saving workout" cover, with grabs in light and dark.
#include "app/settings/Settings.h"
#include "platform/core/Clock.h"
#include "platform/ui/style/Colors.h"
#include "tests/app/live-workout/StandInWorkoutSource.h"
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QTimeZone>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_MapsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_LiveWorkoutPlugin)

using vexlo::test::QmlHarness;

namespace vexlo {
namespace {

using namespace std::chrono_literals;
using State = health::WorkoutSessionState;

const QUrl countDownUrl(QStringLiteral("qrc:/qt/qml/Vexlo/LiveWorkout/CountDownView.qml"));
const QUrl homeUrl(QStringLiteral("qrc:/qt/qml/Vexlo/LiveWorkout/WorkoutHomeView.qml"));

// The temperature has a fraction so that the rounding shows: 18.4 must read 18°C. The reading is
// five minutes older than the fixture's clock.
WeatherData mildWeather()
{
    WeatherData weather;
    weather.temperature = 18.4;
    weather.condition = QStringLiteral("partlyCloudy");
    weather.timestamp = QDateTime(QDate(2027, 1, 1), QTime(8, 55), QTimeZone::utc());
    weather.humidity = 45;
    return weather;
}

// Prepares what the screens read when they load: a fixed clock, stored weather, and a source with
// an outdoor walk in the prepared state. Weather and clock are global, so TearDown clears both;
// the source belongs to the fixture and outlives the harness that each test creates locally.
class CountDownViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock = std::make_shared<FixedClock>(QDateTime(QDate(2027, 1, 1), QTime(9, 0), QTimeZone::utc()));
        Clock::install(clock);
        Settings::currentWeatherData().write(mildWeather());
        source.setConfiguration(health::WorkoutConfiguration{health::WorkoutActivityType::walking,
                                                             health::WorkoutSessionLocationType::outdoor});
        source.setState(State::prepared);
    }
    void TearDown() override
    {
        Settings::currentWeatherData().write(std::nullopt);
        Clock::install(nullptr);
    }

    // The source is passed as a plain QObject pointer, the form in which the QML property receives
    // it. It stays owned by the fixture.
    QVariantMap properties() { return {{QStringLiteral("workoutManager"), QVariant::fromValue<QObject*>(&source)}}; }

    std::shared_ptr<FixedClock> clock;
    test::StandInWorkoutSource source;
};

TEST_F(CountDownViews, CountsDownUnderTheTitleAndWeatherAndStartsTheWorkout)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.load(countDownUrl, properties()));
    EXPECT_EQ(harness.text("countText"), "3");
    EXPECT_EQ(harness.text("countWord"), "Ready");
    EXPECT_EQ(harness.text("workoutTitle"), "Outdoor Walk");
    EXPECT_EQ(harness.text("temperatureText"), QString::fromUtf8("18°C"));
    EXPECT_EQ(harness.text("humidityText"), "45%");
    EXPECT_EQ(harness.accessibleName("workoutWeatherRow"), QString::fromUtf8("18°C, humidity 45%"));
    EXPECT_EQ(harness.accessibleName("cancelButton"), "Cancel");

    QQuickItem* count = harness.item("countText");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->property("font").value<QFont>().pixelSize(), 140);
    EXPECT_EQ(count->property("font").value<QFont>().weight(), QFont::Bold);
    EXPECT_EQ(count->property("color").value<QColor>(), ui::Colors::value(ui::Colors::Name::AccentOrange, false));
    // The count sits in the middle of the screen, the top bar's title above it.
    const QRectF block = harness.sceneRect("countdownBlock");
    // The harness window is 393 by 852, so these are its centre lines; one pixel of tolerance
    // allows for fractional text sizes.
    EXPECT_NEAR(block.center().x(), 393 / 2.0, 1);
    EXPECT_NEAR(block.center().y(), 852 / 2.0, 1);
    EXPECT_LT(harness.sceneRect("workoutTitle").bottom(), block.top());
    EXPECT_GT(harness.sceneRect("cancelButton").left(), harness.sceneRect("workoutTitle").right());

    // Each number appears full size and shrinks during its second.
    harness.settle(1100);
    EXPECT_NEAR(harness.root()->property("countScale").toDouble(), 0.5, 0.01);
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("CountDownView_Ready"), 200));
    clock->advance(1500ms);
    EXPECT_EQ(harness.text("countText"), "2");
    // Checked right after the change and before any settling, because the scale jumps back to
    // nearly full size with a new number and then shrinks again.
    EXPECT_GT(harness.root()->property("countScale").toDouble(), 0.9);
    // The number is read at once, but the word only after this pause, when its change has had time
    // to finish.
    harness.settle(400);
    EXPECT_EQ(harness.text("countWord"), "Set");
    // The clock is now at 2.5 s, so 0.5 s is left and rounds up to 1; the last 500 ms further down
    // complete the three seconds.
    clock->advance(1000ms);
    EXPECT_EQ(harness.text("countText"), "1");
    harness.settle(400);
    EXPECT_EQ(harness.text("countWord"), "Go");
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("CountDownView_Go"), 200));
    EXPECT_TRUE(source.calls.isEmpty());
    clock->advance(500ms);
    EXPECT_EQ(source.calls, QStringList{"startWorkout"});
    // The screen stays on 1 after the workout has been started and does not drop to 0.
    EXPECT_EQ(harness.text("countText"), "1");
}

TEST_F(CountDownViews, CancelAbandonsTheWorkoutAndTheCountdownNeverStartsIt)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.load(countDownUrl, properties()));
    clock->advance(800ms);
    ASSERT_TRUE(harness.tap("cancelButton"));
    // No tab callback is set on the source here, so the reset is the first call recorded.
    EXPECT_EQ(source.calls, QStringList{"resetWorkout"});
    // The configuration is cleared 0.1 s after the tap, on the same clock as the countdown.
    clock->advance(100ms);
    EXPECT_EQ(source.calls, (QStringList{"resetWorkout", "clearWorkoutConfiguration"}));
    clock->advance(5s);
    EXPECT_FALSE(source.calls.contains("startWorkout"));
}

TEST_F(CountDownViews, TheTopBarShowsWhatThereIs)
{
    struct Case
    {
        bool configuration;
        bool weather;
        bool title;
        bool weatherRow;
    };
    // All four combinations of configuration and weather, showing that the title depends only on
    // the first and the weather row only on the second.
    const Case cases[] = {
        {true, true, true, true}, {true, false, true, false}, {false, true, false, true}, {false, false, false, false}};
    for (const Case& c : cases) {
        source.setConfiguration(
            c.configuration ? std::optional(health::WorkoutConfiguration{health::WorkoutActivityType::yoga,
                                                                         health::WorkoutSessionLocationType::indoor})
                            : std::nullopt);
        Settings::currentWeatherData().write(c.weather ? std::optional(mildWeather()) : std::nullopt);
        // A new harness in each round loads the screen afresh with the state just set, so nothing
        // carries over from the previous case.
        QmlHarness harness;
        ASSERT_TRUE(harness.load(countDownUrl, properties()));
        EXPECT_EQ(harness.isShown("workoutTitle"), c.title);
        EXPECT_EQ(harness.isShown("workoutWeatherRow"), c.weatherRow);
        if (c.title) {
            // Yoga gets no location prefix even though it is configured as indoor, unlike the
            // outdoor walk, which is titled "Outdoor Walk".
            EXPECT_EQ(harness.text("workoutTitle"), "Yoga");
        }
    }
}

TEST_F(CountDownViews, TheTabShowsTheCountdownThenTheSessionAndCoversTheSaving)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.load(homeUrl, properties()));
    harness.settle(400);
    EXPECT_TRUE(harness.isShown("countDownView"));
    EXPECT_FALSE(harness.isShown("savingOverlay"));

    // The builder is set before the state changes, so it is in place by the time the session view
    // appears.
    source.setBuilder(0, clock->currentTime());
    source.setState(State::running);
    harness.settle(600);
    EXPECT_TRUE(harness.isShown("sessionView"));
    // A lookup is stricter than isShown() here: a countdown that was merely hidden would still be
    // found, and could go on running behind the session.
    EXPECT_EQ(harness.find("countDownView"), nullptr) << "the countdown is removed once faded out";
    EXPECT_FALSE(harness.isShown("savingOverlay"));

    source.setState(State::stopped);
    harness.settle(300);
    EXPECT_TRUE(harness.isShown("savingOverlay"));
    EXPECT_EQ(harness.text("savingText"), "Saving workout");
    EXPECT_EQ(harness.accessibleName("savingIndicator"), "Saving workout");
    EXPECT_EQ(harness.item("savingText")->property("color").value<QColor>(),
              ui::Colors::value(ui::Colors::Name::AccentOrange, false));
    // The cover must fill the whole window, from the top left corner to the full 393 by 852, and
    // not just the content area.
    EXPECT_EQ(harness.sceneRect("savingOverlay"), QRectF(0, 0, 393, 852));
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("WorkoutHomeView_Saving"), 300));

    // The cover has to stay through both stopped and ended. It goes only when the state returns to
    // notStarted, and the countdown view, removed earlier, is then created again.
    source.setState(State::ended);
    harness.settle(100);
    EXPECT_TRUE(harness.isShown("savingOverlay"));
    source.setState(State::notStarted);
    harness.settle(600);
    EXPECT_FALSE(harness.isShown("savingOverlay"));
    EXPECT_TRUE(harness.isShown("countDownView"));
}

TEST_F(CountDownViews, WithoutAWorkoutTheTabShowsAnEmptyCountdownThatStartsNothing)
{
    // As the self-test loads every tab's screen: no workout, and no warnings either.
    QmlHarness harness;
    // No properties are passed, so the screen has no workout manager and must leave out the title.
    ASSERT_TRUE(harness.load(homeUrl));
    harness.settle(400);
    EXPECT_TRUE(harness.isShown("countDownView"));
    EXPECT_FALSE(harness.isShown("workoutTitle"));
    EXPECT_FALSE(harness.isShown("savingOverlay"));
    clock->advance(1500ms);
    // The countdown runs even without a workout: 1.5 s are left and show 2. The same text 5 s
    // after the tap proves that Cancel stopped it, since it would otherwise have reached 1.
    EXPECT_EQ(harness.text("countText"), "2");
    // Cancel stops the countdown even with no workout to reset.
    ASSERT_TRUE(harness.tap("cancelButton"));
    clock->advance(5s);
    EXPECT_EQ(harness.text("countText"), "2");
}

} // namespace
} // namespace vexlo
