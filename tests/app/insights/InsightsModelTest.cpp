// The insights tab's state over a store, settings and workouts of the test's own: loading a year, dropping a late
// answer for another year, the record selection with its route, and the texts the page reads.
#include "app/insights/InsightsModel.h"
#include "app/insights/YearCards.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "platform/ui/QrCode.h"
#include "platform/ui/style/Colors.h"

#include "tests/app/insights/FakeInsightsWorkouts.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"
#include "tests/support/NoStoreServices.h"

#include <QSet>
#include <QSignalSpy>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <cmath>

using namespace vexlo;
using insights::InsightsModel;
using insights::InsightsPage;
using test::at;

namespace {

// A half-hour run with a fresh id. The pace is in minutes per kilometre, so 4.5 reads as 4:30.
// Heart rate is left unset, which the record tests rely on.
WorkoutData workout(const QDateTime& start, double distance, double pace)
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = QStringLiteral("Running");
    w.startDate = start;
    w.endDate = start.addSecs(1800);
    w.duration = 1800;
    w.distance = distance;
    w.averagePace = pace;
    w.activeEngery = 300;
    return w;
}

// Members are destroyed in reverse order, so the pinned clock outlives everything that may ask for
// the date, and the settings and workouts outlive the model that points at them.
class InsightsModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings outlast a single test, so each test starts by putting every key back to its
        // default.
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
        store_ = std::make_unique<DataStore>(health_, test::noStepStoreServices());
        // Two flat years make the totals easy to check: 366 days of 4,000 give 1,464,000 steps for
        // 2024, and the 165 days from 1 January to 14 June 2025 give 1,980,000 at 12,000 each.
        QList<StepDailyRecord> records;
        for (QDate d(2024, 1, 1); d <= QDate(2025, 6, 14); d = d.addDays(1))
            records.append(test::day(at(d.year(), d.month(), d.day()), d.year() == 2024 ? 4000 : 12000));
        store_->setStepDailyRecords(records);
        // One workout is the fastest and the other the farthest, so changing the selected record
        // also changes the workout whose route is wanted.
        fastest_ = workout(at(2025, 3, 2, 7), 5000, 4.5);
        farthest_ = workout(at(2025, 4, 2, 18), 21000, 6.0);
        workouts_.setWorkouts({fastest_, farthest_, workout(at(2024, 5, 1, 9), 3000, 7.0)});
        model_ = std::make_unique<InsightsModel>();
        model_->setDataStoreObject(store_.get());
        model_->setSettingsObject(&settings_);
        model_->setWorkouts(&workouts_);
    }

    // The order matters: the model goes first, then the work already queued on the main thread
    // runs while the store still exists, and only then do the store and the health data go. The
    // wait on the thread pool keeps background work from running on into the next test.
    void TearDown() override
    {
        model_.reset();
        EXPECT_TRUE(vexlo::testing::drainMainThread());
        store_.reset();
        health_.release();
        QThreadPool::globalInstance()->waitForDone(5000);
    }

    // The count is the total since the spy was made, not the number of new loads, so a test
    // waiting for its second load passes 2. Gives up after five seconds and returns false.
    bool waitForLoad(QSignalSpy& spy, int count = 1)
    {
        return test::processEventsUntil([&] { return spy.count() >= count; }, 5000);
    }

    // Mid-afternoon on 14 June 2025, which makes 2025 the current year and June the last month
    // with data.
    test::PinnedClock clock_{at(2025, 6, 14, 15)};
    test::FakeHealthStore health_;
    SettingsManager settings_;
    test::FakeInsightsWorkouts workouts_;
    WorkoutData fastest_;
    WorkoutData farthest_;
    std::unique_ptr<DataStore> store_;
    std::unique_ptr<InsightsModel> model_;
};

// Nothing here asks for a load, so every text comes from the model's empty state.
TEST_F(InsightsModelTest, BeforeTheFirstSnapshotTheMenuOffersTheCurrentYearAndTheCardsReadZero)
{
    EXPECT_EQ(model_->selectedYear(), 2025);
    EXPECT_FALSE(model_->hasFigures());
    ASSERT_EQ(model_->yearMenu().size(), 1);
    EXPECT_EQ(model_->yearMenu().first().toMap().value("text"), "2025");
    EXPECT_FALSE(model_->showsWorkouts());
    // A copy taken before the appearance. The checks on it further down still see that state,
    // while later calls to page() see the new one.
    const InsightsPage page = model_->page();
    EXPECT_EQ(page.receiptSteps, "-") << "the receipt waits for the appearance";
    const QVariantMap recap = page.recapCards.at(0).toMap();
    EXPECT_EQ(recap.value("value"), "-") << "before the appearance";
    EXPECT_EQ(page.ticketCards.at(0).toMap().value("value"), "0");
    EXPECT_EQ(page.ticketCards.at(0).toMap().value("subtitle"), "steps") << "the ticket keeps it";
    model_->setDidAppear(true);
    // Read again after the appearance: the recap card moves from a single dash to its empty-year
    // text.
    const QVariantMap shown = model_->page().recapCards.at(0).toMap();
    EXPECT_EQ(shown.value("value"), "--") << "no best month";
    EXPECT_EQ(shown.value("subtitle"), "0 steps");
    EXPECT_EQ(model_->page().recapCards.at(2).toMap().value("value"), "0 days");
    EXPECT_EQ(model_->page().ticketCards.at(1).toMap().value("hasSubtitle"), false) << "no best day, no date";
    EXPECT_FALSE(page.hasGoal) << "the yearly goal card shows its placeholder";
}

TEST_F(InsightsModelTest, AppearingLoadsTheYearRefreshesWorkoutsAndRemembersTheIntro)
{
    // The spy has to exist before the load is started, or a quick answer could go uncounted.
    QSignalSpy loaded(model_.get(), &InsightsModel::loaded);
    model_->appeared();
    ASSERT_TRUE(waitForLoad(loaded));
    EXPECT_EQ(workouts_.refreshes, 1);
    EXPECT_TRUE(settings_.hasShownInsightsIntroSheet());
    EXPECT_TRUE(model_->hasFigures());
    QList<int> years;
    for (const auto& row : model_->yearMenu())
        years.append(row.toMap().value("year").toInt());
    // The menu lists the newest year first.
    EXPECT_EQ(years, (QList<int>{2025, 2024}));
    model_->setDidAppear(true);
    const InsightsPage page = model_->page();
    EXPECT_EQ(page.receiptSteps, QString("1,980,000")) << "165 days of 12,000";
    // The workout from 2024 is in the same list but must not be counted here.
    EXPECT_EQ(page.ticket.value("count"), "2 WORKOUTS");
    EXPECT_EQ(page.stampFooter, "AWAITS");
    EXPECT_EQ(page.nextYear, "See you in 2026!") << "the year after the one shown";
    // Every day of 2025 has the same total, so weekdays and weekends must average alike whichever
    // days fall in each.
    EXPECT_EQ(page.weekdayAvg, "12,000") << "grouped like the page's other step figures";
    EXPECT_EQ(page.weekendAvg, "12,000");
    EXPECT_TRUE(page.hasGoal) << "the year is read";
    EXPECT_TRUE(model_->showsWorkouts());
    EXPECT_FALSE(model_->showsTrainingClock()) << "fewer than five workouts";
}

TEST_F(InsightsModelTest, ALateAnswerForAnotherYearIsDropped)
{
    QSignalSpy loaded(model_.get(), &InsightsModel::loaded);
    // Both selections are made before the event loop runs again, so the answer for 2024 can arrive
    // only after 2025 has been chosen.
    model_->setSelectedYear(2024);
    model_->setSelectedYear(2025);
    ASSERT_TRUE(waitForLoad(loaded));
    // Gives the outdated answer time to arrive, since a count checked straight after the first
    // load could miss a second one.
    ASSERT_TRUE(vexlo::testing::drainMainThread(3));
    EXPECT_EQ(loaded.count(), 1) << "only the newest request is applied";
    model_->setDidAppear(true);
    EXPECT_EQ(model_->page().receiptSteps, QString("1,980,000"));

    // Going back to 2024 must load it afresh, which shows that the dropped answer did not leave
    // the year marked as loaded.
    model_->setSelectedYear(2024);
    ASSERT_TRUE(waitForLoad(loaded, 2));
    EXPECT_EQ(model_->page().stampFooter, "COMPLETE");
    // 1,464,000 steps and one workout: the default band, entry 1,464,001 mod 4 = 1.
    EXPECT_EQ(model_->page().signOff, QString::fromUtf8("Every journey starts somewhere!🛤️"));
    EXPECT_EQ(model_->page().nextYear, "Here's to crushing 2025!");
}

// Leaving the page while a load is running must end in no loaded signal and no appearance, even
// once the background work has finished.
TEST_F(InsightsModelTest, ADisappearanceDropsTheAnswerStillOnItsWay)
{
    QSignalSpy loaded(model_.get(), &InsightsModel::loaded);
    model_->appeared();
    model_->disappeared();
    ASSERT_TRUE(vexlo::testing::drainMainThread(3));
    QThreadPool::globalInstance()->waitForDone(2000);
    // The condition is never true, so this simply runs the event loop for 200 ms. An absent signal
    // can only be claimed after giving it time to come.
    test::processEventsUntil([] { return false; }, 200);
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_FALSE(model_->didAppear());
}

TEST_F(InsightsModelTest, ARouteThatAnswersForARecordNoLongerShownIsDropped)
{
    QSignalSpy loaded(model_.get(), &InsightsModel::loaded);
    model_->appeared();
    ASSERT_TRUE(waitForLoad(loaded));
    // Fastest pace is selected first: its workout's route is asked for.
    ASSERT_EQ(workouts_.requests.size(), 1);
    EXPECT_EQ(workouts_.requests.first().id, fastest_.id);
    EXPECT_TRUE(model_->highlighted().value("isLoadingRoute").toBool());

    model_->setSelectedRecord("farthest");
    EXPECT_EQ(model_->highlighted().value("id"), farthest_.id.toString(QUuid::WithoutBraces));
    EXPECT_TRUE(model_->highlighted().value("isLoadingRoute").toBool());
    // The model is still alive, so the fake does run this callback. Ignoring the route is
    // therefore up to the model, which has to notice that another workout is now highlighted.
    ASSERT_TRUE(workouts_.answer(fastest_.id, QList<std::pair<double, double>>{{47.0, 8.0}, {47.01, 8.02}}));
    EXPECT_TRUE(model_->highlighted().value("isLoadingRoute").toBool()) << "the stale answer changes nothing";
    EXPECT_FALSE(model_->highlighted().value("hasRoute").toBool());

    // An empty route is an answer too: it ends the loading state and brings up the text for a
    // missing route, where the outdated answer left the loading state on.
    ASSERT_TRUE(workouts_.answer(farthest_.id, std::nullopt));
    EXPECT_FALSE(model_->highlighted().value("isLoadingRoute").toBool());
    EXPECT_FALSE(model_->highlighted().value("hasRoute").toBool());
    EXPECT_EQ(model_->highlighted().value("noRouteText"), "No route available");
    EXPECT_EQ(model_->highlighted().value("activity"), "Run");
}

// Covers the card list and two selections that cannot show a workout: a known type without a
// matching workout, and a text that is no type.
TEST_F(InsightsModelTest, RecordCardsFollowTheSelectionAndASelectionWithoutAWorkoutShowsNoCard)
{
    QSignalSpy loaded(model_.get(), &InsightsModel::loaded);
    model_->appeared();
    ASSERT_TRUE(waitForLoad(loaded));
    model_->setDidAppear(true);
    const QVariantList cards = model_->recordCards();
    ASSERT_EQ(cards.size(), 8);
    EXPECT_EQ(cards.first().toMap().value("type"), "fastestPace");
    EXPECT_TRUE(cards.first().toMap().value("selected").toBool());
    // The pace of 4.5 minutes becomes 4 minutes and 30 seconds.
    EXPECT_EQ(cards.first().toMap().value("value"), "4:30 /km");
    EXPECT_EQ(cards.at(1).toMap().value("type"), "longest");
    model_->setSelectedRecord("maxHeartRate");
    EXPECT_FALSE(model_->highlighted().value("present").toBool()) << "no workout has a heart rate";
    // An unknown name is ignored, so the selection stays on the type chosen before it.
    model_->setSelectedRecord("notAType");
    EXPECT_EQ(model_->selectedRecord(), "maxHeartRate");
}

// Looks at the singular forms, with a year in which the counted cards come to exactly one.
TEST_F(InsightsModelTest, RecapFiguresTakeTheFormTheirCountAsks)
{
    // 2023: one day over the goal, one under, then a lone step on a third day.
    settings_.setStepGoal(10000);
    // The existing days are read back and extended, so the list given to the store still holds
    // 2024 and 2025 beside the new year.
    QList<StepDailyRecord> records = store_->stepDailyRecords();
    records.append(test::day(at(2023, 3, 1), 12000));
    records.append(test::day(at(2023, 3, 2), 3000));
    records.append(test::day(at(2023, 4, 1), 1));
    store_->setStepDailyRecords(records);
    QSignalSpy loaded(model_.get(), &InsightsModel::loaded);
    model_->setSelectedYear(2023);
    ASSERT_TRUE(waitForLoad(loaded));
    model_->setDidAppear(true);
    const QVariantList recap = model_->page().recapCards;
    ASSERT_EQ(recap.size(), 4);
    const QList<QPair<int, QString>> values{{2, "1 day"}, {3, "1 day"}};
    for (const auto& [card, value] : values)
        EXPECT_EQ(recap.at(card).toMap().value("value"), value)
            << recap.at(card).toMap().value("title").toString().toStdString();
    // March wins with 12,000 + 3,000 steps against the single step in April.
    EXPECT_EQ(recap.at(0).toMap().value("subtitle"), "15,000 steps") << "March, grouped";
}

// The hour is picked from the year's hourly steps. At 17 o'clock 3,000 and 1,000 steps fall on two
// days, which gives 4,000 in all and 2,000 on average, ahead of the 500 at 8 o'clock.
TEST_F(InsightsModelTest, ThePeakHourReadsTheYearsHoursFromTheHealthStore)
{
    // The stored days were fetched as totals, without their hours; the health store has them.
    health_.addSteps(at(2025, 3, 3, 8, 10), 500);
    health_.addSteps(at(2025, 3, 3, 17, 20), 3000);
    health_.addSteps(at(2025, 3, 4, 17, 5), 1000);
    // Large enough to win if the hours of other years were let in, so 5 PM for 2025 also proves
    // the limit to the year.
    health_.addSteps(at(2024, 3, 4, 6, 5), 90000); // another year
    QSignalSpy loaded(model_.get(), &InsightsModel::loaded);
    model_->appeared();
    ASSERT_TRUE(waitForLoad(loaded));
    model_->setDidAppear(true);
    const QVariantMap peak = model_->page().recapCards.at(1).toMap();
    EXPECT_EQ(peak.value("value"), "5 PM");
    EXPECT_EQ(peak.value("subtitle"), "2,000 avg steps") << "4,000 steps over the two days with that hour";

    // The same entry now decides the result, since the hours must follow the selected year.
    model_->setSelectedYear(2024);
    ASSERT_TRUE(waitForLoad(loaded, 2));
    EXPECT_EQ(model_->page().recapCards.at(1).toMap().value("value"), "6 AM");
}

// With both goals at zero, any share of a goal would divide by zero. The tile texts must show
// neither nan nor inf, and the fill must stay a finite number that the page can draw.
TEST_F(InsightsModelTest, AGoalOfZeroShowsNoNotANumber)
{
    settings_.setYearlyStepGoal(0);
    settings_.setStepGoal(0);
    QSignalSpy loaded(model_.get(), &InsightsModel::loaded);
    model_->setSelectedYear(2024);
    ASSERT_TRUE(waitForLoad(loaded));
    // Asserted first, because without goal data the tile list could be empty and the loop would
    // pass without checking anything.
    ASSERT_TRUE(model_->page().hasGoal);
    const QVariantMap goal = model_->page().goal;
    for (const auto& tile : goal.value("tiles").toList()) {
        EXPECT_FALSE(tile.toMap().value("value").toString().contains("nan"))
            << tile.toMap().value("value").toString().toStdString();
        EXPECT_FALSE(tile.toMap().value("value").toString().contains("inf"));
    }
    const double fill = goal.value("fill").toDouble();
    EXPECT_TRUE(std::isfinite(fill));
}

// A past year does not change at midnight, so a new day leaves it alone, while the year in
// progress is loaded again.
TEST_F(InsightsModelTest, ADayChangeReloadsOnlyTheCurrentYear)
{
    QSignalSpy loaded(model_.get(), &InsightsModel::loaded);
    model_->setSelectedYear(2024);
    ASSERT_TRUE(waitForLoad(loaded));
    model_->dayChanged();
    ASSERT_TRUE(vexlo::testing::drainMainThread(3));
    // Time for an unwanted reload to show itself before the count is compared.
    test::processEventsUntil([] { return false; }, 200);
    EXPECT_EQ(loaded.count(), 1);
    // Choosing the current year is the second load, and the day change after it must bring the
    // third.
    model_->setSelectedYear(2025);
    ASSERT_TRUE(waitForLoad(loaded, 2));
    model_->dayChanged();
    ASSERT_TRUE(waitForLoad(loaded, 3));
}

// Follows one model through a chain of states, so the order of the steps matters: each check
// starts from the selection, style and window that the step before it left.
TEST_F(InsightsModelTest, TheYearComparisonSwitchesStyleClearsSelectionsAndKeepsItsWindow)
{
    QSignalSpy loaded(model_.get(), &InsightsModel::loaded);
    model_->appeared();
    ASSERT_TRUE(waitForLoad(loaded));
    // Both years' days have come back when both bars have a height.
    const auto compared = [&] {
        return test::processEventsUntil(
            [&] {
                const QVariantList bars = model_->comparison().value("bars").toList();
                return bars.size() == 2 && bars.at(0).toMap().value("fraction").toDouble() > 0 &&
                       bars.at(1).toMap().value("fraction").toDouble() > 0;
            },
            5000);
    };
    ASSERT_TRUE(compared());
    EXPECT_FALSE(model_->comparisonBars()) << "the lines come first";
    // The older year comes first: index 0 is 2024 and index 1 is 2025.
    QVariantList bars = model_->comparison().value("bars").toList();
    EXPECT_EQ(bars.at(0).toMap().value("year"), "2024");
    EXPECT_EQ(bars.at(0).toMap().value("value"), "1,464,000");
    EXPECT_DOUBLE_EQ(bars.at(1).toMap().value("fraction").toDouble(), 1.0) << "the larger total is full height";
    // 1,464,000 of 1,980,000 steps, or about 0.739 of the full height.
    EXPECT_NEAR(bars.at(0).toMap().value("fraction").toDouble(), 1464000.0 / 1980000.0, 1e-9);
    EXPECT_DOUBLE_EQ(bars.at(0).toMap().value("amount").toDouble(), 1464000) << "the bar's height is its total";
    // The vertical axis: steps shortened to thousands and millions, distance as a grouped whole number.
    const QList<std::pair<double, const char*>> stepMarks{{0, "0"}, {500, "500"}, {250000, "250K"}, {2000000, "2M"}};
    for (const auto& [value, label] : stepMarks)
        EXPECT_EQ(model_->comparisonAxisLabel(value), label);
    const QVariantList lines = model_->comparison().value("lines").toList();
    EXPECT_EQ(lines.at(1).toMap().value("color"), "systemCyan");
    EXPECT_TRUE(lines.at(1).toMap().value("selected").toBool());
    // The line for the current year ends at the pinned month instead of running on to December.
    EXPECT_EQ(lines.at(1).toMap().value("points").toList().size(), 6) << "January to June";

    model_->setSelectedLineMonth(3);
    EXPECT_EQ(model_->comparison().value("tooltipMonth"), "Mar");
    // One entry for each of the two years.
    EXPECT_EQ(model_->comparison().value("tooltip").toList().size(), 2);
    model_->setSelectedLineMonth(3);
    EXPECT_EQ(model_->selectedLineMonth(), 0) << "the same month again clears it";
    // A month past the end is held at December instead of being refused.
    model_->setSelectedLineMonth(20);
    EXPECT_EQ(model_->selectedLineMonth(), 12);

    // Changing the style drops the month picked on the lines.
    model_->setComparisonBars(true);
    EXPECT_EQ(model_->selectedLineMonth(), 0);
    // The bars accept a window of seven years, more than the lines allow.
    model_->setComparisonYears(7);
    EXPECT_EQ(model_->comparisonYears(), 7);
    ASSERT_TRUE(compared()) << "still the two years that have data";
    model_->setSelectedBarYear("2025");
    EXPECT_EQ(model_->comparison().value("selectedValue"), "1,980,000");
    // With 2025 selected, the bar for 2024 at index 0 steps back.
    EXPECT_TRUE(model_->comparison().value("bars").toList().at(0).toMap().value("dimmed").toBool());
    model_->setComparisonDistance(true);
    EXPECT_EQ(model_->selectedBarYear(), "") << "a new metric clears the selection";
    EXPECT_TRUE(model_->comparison().value("metric").toString().startsWith("Total distance ("));
    // Under distance the value is grouped and rounded, where the step axis would have shortened it
    // to thousands.
    EXPECT_EQ(model_->comparisonAxisLabel(1250.4), "1,250");
    // Returning to the lines cuts the window of seven down to five, and asking for six afterwards
    // gets no further.
    model_->setComparisonBars(false);
    EXPECT_EQ(model_->comparisonYears(), 5) << "the lines compare five years at most";
    model_->setComparisonYears(6);
    EXPECT_EQ(model_->comparisonYears(), 5);
}

// Decodes the picture the model returns and samples two pixels in each appearance, so both the
// format and the colours are checked without comparing whole images.
TEST_F(InsightsModelTest, TheBoardingPassCodeIsThePictureOfTheProductsAddressInTheAppearancesColours)
{
    EXPECT_TRUE(InsightsModel::productWebAddress().startsWith("https://"));
    for (const bool dark : {false, true}) {
        const QString url = model_->ticketQrCode(dark, dark ? QColor(0x26, 0x26, 0x28) : QColor(Qt::white));
        ASSERT_TRUE(url.startsWith("data:image/png;base64,"));
        QImage image;
        // The prefix checked above is 22 characters long, and the base64 text starts right after
        // it.
        ASSERT_TRUE(image.loadFromData(QByteArray::fromBase64(url.mid(22).toLatin1()), "PNG"));
        EXPECT_EQ(image.size(), QSize(120, 120));
        // The quiet zone's corner is the paper; the finder pattern just inside it the modules' colour.
        EXPECT_EQ(image.pixelColor(0, 0), dark ? QColor(0x26, 0x26, 0x28) : QColor(Qt::white));
        // The 2 stands for one module of quiet zone on each side. A symbol of 25 modules, for
        // example, would give 120 / 27, cut to 4 pixels a module, and the sample at pixel 5 lands
        // just inside the symbol.
        const int module = 120 / (ui::QrSymbol::encode(InsightsModel::productWebAddress())->size() + 2);
        // The modules turn white on the dark paper, so the code keeps its contrast.
        EXPECT_EQ(image.pixelColor(module + 1, module + 1), dark ? QColor(Qt::white) : QColor(Qt::black));
    }
}

} // namespace

// Two rules for the palette: no repeated colour within five consecutive years, the most the lines
// compare, and a clear distance between the colour of 2025 and its possible neighbours.
TEST(YearComparisonColours, NeighbouringYearsNeverShareAColourAndCyanHasNoNearTwinBesideIt)
{
    for (int first = 2020; first < 2030; ++first) {
        // A set keeps one copy of each name, so a repeated colour makes it smaller than five.
        QSet<QString> names;
        for (int year = first; year < first + 5; ++year)
            names.insert(insights::comparisonYearColorName(year));
        EXPECT_EQ(names.size(), 5) << "five years from " << first;
    }
    // 2025 is cyan; the years that can be on show beside it are far from it in light and dark.
    for (int other = 2021; other <= 2029; ++other) {
        if (other == 2025)
            continue;
        for (const bool dark : {false, true}) {
            const QColor x = ui::Colors::value(insights::comparisonYearColorName(2025), dark);
            const QColor y = ui::Colors::value(insights::comparisonYearColorName(other), dark);
            ASSERT_TRUE(x.isValid() && y.isValid());
            // The straight-line distance between the two colours in RGB, where black and white are
            // about 442 apart.
            const double distance = std::hypot(x.red() - y.red(), x.green() - y.green(), x.blue() - y.blue());
            EXPECT_GT(distance, 80) << "2025 and " << other << (dark ? " in dark" : " in light");
        }
    }
}
