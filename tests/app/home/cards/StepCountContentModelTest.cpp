// The step cards' sizes on small and regular screens, their control texts and glow colours, the spoken summary,
// and the front card's goal celebration on a real data store.
#include "app/home/cards/StepCountContentModel.h"
#include "app/home/cards/StepCardPresenter.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "platform/core/Log.h"
#include "platform/ui/Services.h"
#include "tests/app/home/ScriptedHomeServices.h"

#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"
#include "tests/support/NoStoreServices.h"
#include "tests/support/TemporarySettings.h"
#include "tests/support/TestPrinting.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>

using namespace vexlo;
using test::at;

namespace {

TEST(StepCountCardSizes, SmallScreensTakeTheSmallerSizes)
{
    const struct
    {
        bool small;
        double height;
        double number;
    } numbers[] = {
        {false, 300, 48},  // 39 raised to the floor
        {false, 500, 65},  // 0.13 x 500
        {false, 800, 84},  // 104 lowered to the ceiling
        {true, 300, 36},   // 27 raised
        {true, 480, 43.2}, // 0.09 x 480
        {true, 800, 48},   // 72 lowered
    };
    // Either screen size has a row below, inside and above its range: regular screens take 0.13 of
    // the height within 48 to 84, small ones 0.09 within 36 to 48. The products are not exact in
    // binary, hence the tolerance.
    for (const auto& c : numbers)
        EXPECT_NEAR(StepCountCardSizes::stepNumberSize(c.small, c.height), c.number, 1e-9) << c.small << c.height;

    using StepCountCardSizes::figuresSpacing;
    // On a regular screen an insight halves the gap from 32 to 16; on a small screen the gap is 6
    // with or without one.
    EXPECT_EQ(figuresSpacing(false, HomeInsightMode::off), 32);
    EXPECT_EQ(figuresSpacing(false, HomeInsightMode::motivationalMessage), 16);
    EXPECT_EQ(figuresSpacing(false, HomeInsightMode::yearlyGoal), 16);
    EXPECT_EQ(figuresSpacing(true, HomeInsightMode::off), 6);
    EXPECT_EQ(figuresSpacing(true, HomeInsightMode::stepComparison), 6);
    EXPECT_EQ(StepCountCardSizes::figuresPadding(true), 16);
    EXPECT_EQ(StepCountCardSizes::figuresPadding(false), 32);
    EXPECT_EQ(StepCountCardSizes::verticalPadding(true), 12);
    EXPECT_EQ(StepCountCardSizes::verticalPadding(false), 24);
    EXPECT_EQ(StepCountCardSizes::stepBlockSpacing(true), 2);
}

TEST(StepCardSummary, NamesThePeriodAndItsFiguresAndFlightsOnlyForADay)
{
    StepCardTexts card;
    card.heading = QStringLiteral("Wednesday");
    card.subtitle = QStringLiteral("June 18");
    card.stepsText = QStringLiteral("8,532");
    card.stepsLabel = QStringLiteral("steps");
    card.distanceText = QStringLiteral("6.40");
    card.distanceUnit = QStringLiteral("km");
    card.caloriesText = QStringLiteral("341");
    card.caloriesLabel = QStringLiteral("calories");
    card.flightsText = QStringLiteral("3");
    card.flightsLabel = QStringLiteral("flights climbed");
    card.showsFlights = true;
    EXPECT_EQ(cardSummary(card), QStringLiteral("Wednesday, June 18: 8,532 steps, 6.40 km, 341 calories, 3 flights "
                                                "climbed"));
    // The flights text stays filled in, so its absence from the sentence comes from the flag and
    // not from an empty text.
    card.showsFlights = false;
    EXPECT_EQ(cardSummary(card), QStringLiteral("Wednesday, June 18: 8,532 steps, 6.40 km, 341 calories"));
}

// Gives the tests a temporary settings suite, a fake health store and a clock pinned to 15:30 on
// 18 June 2025. The models are locals of the test bodies, so they are destroyed before TearDown
// takes the store away.
class StepCountContentModelTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The store was built on health_, so it goes first. The pool then gets up to 5 s to finish
        // its jobs, and the main thread is drained last because such jobs may have posted work to
        // it.
        store_.reset();
        health_.release();
        QThreadPool::globalInstance()->waitForDone(5000);
        EXPECT_TRUE(vexlo::testing::drainMainThread());
    }

    // Builds the store and processes events until its cache rebuild is over, for 5 s at most. A
    // timeout is reported with EXPECT_TRUE, as the ASSERT macros cannot be used in a function that
    // returns a value. The fixture keeps ownership; a second call would destroy the first store
    // and leave references to it dangling.
    DataStore& makeStore()
    {
        store_ = std::make_unique<DataStore>(health_, test::noStepStoreServices());
        EXPECT_TRUE(test::processEventsUntil([this] { return !store_->isCacheRebuildPending(); }, 5000));
        return *store_;
    }

    /// Loads today's figures and waits for them.
    void refreshToday(DataStore& store)
    {
        // The callback sets this local through a reference, so the helper processes events here
        // until it has run.
        bool done = false;
        store.refreshSteps(at(2025, 6, 18, 15, 30), [&] { done = true; });
        ASSERT_TRUE(test::processEventsUntil([&] { return done; }, 5000));
    }

    // Members are built in this order, so the temporary suite is in place before the settings
    // manager and is the last to go.
    test::TemporarySettings suite_;
    SettingsManager settings_;
    test::PinnedClock clock_{at(2025, 6, 18, 15, 30)};
    test::FakeHealthStore health_;
    std::unique_ptr<DataStore> store_;
};

TEST_F(StepCountContentModelTest, FollowsTheSettingsAndWritesTheCalendarMode)
{
    StepCountContentModel model;
    model.setSettingsObject(&settings_);
    QSignalSpy settings(&model, &StepCountContentModel::settingsChanged);
    QSignalSpy sizes(&model, &StepCountContentModel::sizesChanged);
    EXPECT_EQ(model.calendarViewMode(), QStringLiteral("daily"));
    model.setCalendarViewMode(QStringLiteral("weekly"));
    EXPECT_EQ(Settings::calendarViewMode().read(), CalendarViewMode::weekly);
    EXPECT_GE(settings.count(), 1);
    model.setCalendarViewMode(QStringLiteral("fortnightly"));
    EXPECT_EQ(Settings::calendarViewMode().read(), CalendarViewMode::weekly) << "no such mode: nothing stored";

    int before = settings.count();
    // Two writes, one signal apiece: first the preset, then the hex digits, which carry no leading
    // # and are read as red 12, green 34 and blue 56.
    Settings::colorThemePreset().write(ColorThemePreset::custom);
    Settings::customCompletedColorHex().write(QStringLiteral("123456"));
    EXPECT_EQ(settings.count(), before + 2) << "the glow follows the theme and its custom colours";
    EXPECT_EQ(model.completedColor(), QColor(0x12, 0x34, 0x56));

    before = sizes.count();
    Settings::homeInsightMode().write(HomeInsightMode::off);
    EXPECT_EQ(sizes.count(), before + 1) << "the spacing follows the insight mode";
    EXPECT_EQ(model.figuresSpacing(), 32);
    before = settings.count();
    Settings::stepGoal().write(8000);
    EXPECT_EQ(settings.count(), before) << "nothing the card's content shows";
    // The insight mode is still off, so the screen size alone turns the spacing from 32 into 6.
    model.setSmallScreen(true);
    EXPECT_EQ(model.figuresSpacing(), 6);
    EXPECT_EQ(model.figuresPadding(), 16);
}

TEST_F(StepCountContentModelTest, StreakAndShareTexts)
{
    DataStore& store = makeStore();
    StepCountContentModel model;
    model.setDataStore(&store);
    EXPECT_EQ(model.streakAccessibleName(), QStringLiteral("Current streak 0 days"));
    EXPECT_EQ(model.shareAccessibleName(), QStringLiteral("Share step summary"));
    EXPECT_EQ(model.stepsText(12345.6), QStringLiteral("12,346"));
}

// Takes the steps across the goal and follows what one celebration sets off: the signal, the
// store's trigger, the haptic, the stored count and the delayed review request. No goal is
// written, so the default applies; 9,990 steps stay short of it and 20 more make 10,010.
TEST_F(StepCountContentModelTest, ReachingTheGoalCelebratesOnceWithAMediumHaptic)
{
    DataStore& store = makeStore();
    Settings::hasCompletedOnboarding().write(true);
    Settings::goalCelebrationCount().write(1);
    test::ScriptedHomeServices services;
    int reviews = 0;
    services.onRequestStoreReview = [&] { ++reviews; };
    // Haptics are observed through the log: the debug rule lets their lines out and the sink
    // counts them. The counter is atomic so that the sink may be called from another thread.
    std::atomic<int> mediumImpacts = 0;
    QLoggingCategory::setFilterRules(QStringLiteral("vexlo.ui.debug=true"));
    Log::setSinkForTesting([&](const QString& line) {
        if (line.contains(QStringLiteral("haptic impact medium")))
            ++mediumImpacts;
    });

    StepCountContentModel model;
    vexlo::ui::Haptics haptics{nullptr};
    model.setHaptics(&haptics);
    model.setServices(&services);
    model.setDataStore(&store);
    QSignalSpy celebrated(&model, &StepCountContentModel::celebrated);
    model.installCelebration();
    EXPECT_TRUE(model.celebrationInstalled());
    const int trigger = store.celebrationTrigger();

    health_.addSteps(at(2025, 6, 18, 9), 9990);
    refreshToday(store);
    health_.addSteps(at(2025, 6, 18, 10), 20);
    refreshToday(store);
    clock_.clock().advance(std::chrono::seconds(1));
    ASSERT_EQ(celebrated.count(), 1);
    EXPECT_EQ(store.celebrationTrigger(), trigger + 1);
    // Lines still queued in the log must reach the sink before the counter is read.
    Log::flush();
    EXPECT_EQ(mediumImpacts.load(), 1);
    EXPECT_EQ(Settings::goalCelebrationCount().read(), 2);
    EXPECT_TRUE(Settings::lastReviewRequestedAt().read().has_value()) << "the review is recorded at once";
    // Counted on the pinned clock from the crossing, 1,000 + 2,999 ms have now passed without a
    // request; the next millisecond brings it.
    clock_.clock().advance(std::chrono::milliseconds(2999));
    EXPECT_EQ(reviews, 0);
    clock_.clock().advance(std::chrono::milliseconds(1));
    EXPECT_EQ(reviews, 1) << "asked for 3 s after the celebration";

    refreshToday(store);
    clock_.clock().advance(std::chrono::seconds(2));
    EXPECT_EQ(celebrated.count(), 1) << "already at the goal";
    // The sink refers to locals of this test, so it has to be removed before they go out of scope.
    Log::setSinkForTesting({});
    QLoggingCategory::setFilterRules(QString());
}

// The store's celebration belongs to one model at a time: a later installCelebration takes it from
// the earlier model, whose own signal then stays silent.
TEST_F(StepCountContentModelTest, TheLastInstallerCelebrates)
{
    DataStore& store = makeStore();
    StepCountContentModel first;
    first.setDataStore(&store);
    first.installCelebration();
    QSignalSpy firstCelebrated(&first, &StepCountContentModel::celebrated);
    int secondCelebrations = 0;
    {
        StepCountContentModel second;
        second.setDataStore(&store);
        // The connection ends when second, its sender, is destroyed at the end of the block, while
        // secondCelebrations still exists.
        QObject::connect(&second, &StepCountContentModel::celebrated, [&] { ++secondCelebrations; });
        second.installCelebration();
        EXPECT_FALSE(first.celebrationInstalled());
        EXPECT_TRUE(second.celebrationInstalled());

        health_.addSteps(at(2025, 6, 18, 9), 9990);
        refreshToday(store);
        health_.addSteps(at(2025, 6, 18, 10), 20);
        refreshToday(store);
        clock_.clock().advance(std::chrono::seconds(1));
        EXPECT_EQ(secondCelebrations, 1);
        EXPECT_EQ(firstCelebrated.count(), 0);
    }
    // The second card is gone; the first installs its own again.
    first.installCelebration();
    EXPECT_TRUE(first.celebrationInstalled());
}

} // namespace
