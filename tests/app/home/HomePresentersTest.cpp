// The presenters on a real data store: what they take from it and from the settings, when they notify, and what
// the stacked card keeps in the store.
#include "app/home/cards/StackedCardPresenter.h"
#include "app/home/cards/StepCountDisplayPresenter.h"
#include "app/home/dashboard/HomeDashboardPresenter.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "app/steps/RecordCoding.h"
#include "platform/defaults/DefaultsSuite.h"

#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"

#include "tests/support/NoStoreServices.h"
#include "tests/support/TemporarySettings.h"
#include "tests/support/TestPrinting.h"
#include <QScopeGuard>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vexlo;
using test::at;
using test::day;

namespace {

class HomePresentersTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        store_.reset();
        health_.release();
        drain();
    }

    void drain() { ASSERT_TRUE(test::drainStoreWork(health_)); }

    void storeRecords(const QList<StepDailyRecord>& records)
    {
        settings_.suite().setValue(QStringLiteral("stepRecords"), RecordCoding::encodeStepRecords(records));
    }

    DataStore& makeStore()
    {
        store_ = std::make_unique<DataStore>(health_, test::noStepStoreServices());
        QSignalSpy rebuilt(store_.get(), &DataStore::cachesRebuilt);
        EXPECT_TRUE(test::processEventsUntil([this] { return !store_->isCacheRebuildPending(); }, 5000));
        EXPECT_TRUE(test::processEventsUntil([&] { return rebuilt.count() == 1; }, 5000));
        drain();
        return *store_;
    }

    /// Hands the presenter the store, the settings it follows and the selected day, as its view does.
    template <typename Presenter> void attach(Presenter& presenter, DataStore& store, const QDateTime& selected)
    {
        presenter.setDataStore(&store);
        presenter.setSettingsObject(&manager_);
        presenter.setSelectedDate(selected);
    }

    test::TemporarySettings settings_;
    SettingsManager manager_;
    test::FakeHealthStore health_;
    std::unique_ptr<DataStore> store_;
};

} // namespace

TEST_F(HomePresentersTest, RunningWeekAveragesDivideByStoredDaysOnly)
{
    // Friday of a week from Monday: Monday, Wednesday and Thursday are stored, Tuesday and today are not.
    test::PinnedClock clock(at(2025, 6, 20, 18));
    Settings::weekStartsOn().write(QStringLiteral("Monday"));
    Settings::calendarViewMode().write(CalendarViewMode::weekly);
    Settings::stepCountMode().write(StepCountMode::average);
    storeRecords({day(at(2025, 6, 19), 4001), day(at(2025, 6, 18), 5000), day(at(2025, 6, 16), 3000)});
    DataStore& store = makeStore();
    ASSERT_EQ(store.weekRecords(at(2025, 6, 20)).size(), 7) << "the chart's week keeps its seven bars";

    StepCountDisplayPresenter card;
    attach(card, store, at(2025, 6, 20));
    EXPECT_EQ(card.stepCount(), 4000);
    EXPECT_EQ(card.stepsText(), QStringLiteral("4,000"));
    EXPECT_EQ(card.stepsLabel(), QStringLiteral("steps/day"));
    EXPECT_EQ(card.share().stepCount, 4000);

    HomeDashboardPresenter dashboard;
    attach(dashboard, store, at(2025, 6, 20));
    EXPECT_EQ(dashboard.stepsText(), QStringLiteral("4,000"));
    EXPECT_EQ(dashboard.stepsUnit(), QStringLiteral("/day"));

    StackedCardPresenter stacked;
    attach(stacked, store, at(2025, 6, 17));
    EXPECT_EQ(stacked.stepCount(), 4000);
    EXPECT_EQ(stacked.share().stepCount, 4000);
    Settings::stepCountMode().write(StepCountMode::total);
    EXPECT_EQ(stacked.share().stepCount, 12001) << "the share follows the count mode at once";
    EXPECT_EQ(stacked.stepCount(), 4000) << "the shown figures wait for the next date";
}

TEST_F(HomePresentersTest, ValuesNotifyOnlyOnARealChange)
{
    test::PinnedClock clock(at(2025, 6, 18, 15));
    storeRecords({day(at(2025, 6, 18), 2500)});
    DataStore& store = makeStore();
    StepCountDisplayPresenter card;
    QSignalSpy changed(&card, &StepCountDisplayPresenter::valuesChanged);
    attach(card, store, at(2025, 6, 18));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(card.heading(), QStringLiteral("Wednesday"));

    card.setSelectedDate(at(2025, 6, 18));
    card.setChartDateSelection(QDateTime());
    Settings::showWeather().write(true); // read by no figure
    card.refresh();
    EXPECT_EQ(changed.count(), 1) << "nothing the card shows changed";

    Settings::unitSystem().write(UnitSystem::imperial);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(card.distanceUnit(), QStringLiteral("miles"));

    card.setChartDateSelection(at(2025, 6, 18, 9));
    EXPECT_EQ(changed.count(), 3) << "the chart day's record replaces the store's figures";
    EXPECT_EQ(card.stepCount(), 2500);
    card.setChartDateSelection(QDateTime());
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(card.stepCount(), 0) << "the store has loaded nothing";
}

TEST_F(HomePresentersTest, StackedWeekMessageIsChosenOnceAndKeptInTheStore)
{
    test::PinnedClock clock(at(2025, 6, 18, 15));
    Settings::calendarViewMode().write(CalendarViewMode::weekly);
    storeRecords({day(at(2025, 6, 10), 1000), day(at(2025, 6, 11), 2000)});
    DataStore& store = makeStore();
    QSignalSpy stored(&store, &DataStore::weeklyMessagesChanged);

    StackedCardPresenter stacked;
    attach(stacked, store, at(2025, 6, 10, 9));
    EXPECT_EQ(stacked.stepCount(), 3000);
    ASSERT_EQ(store.weeklyMessages().size(), 1);
    EXPECT_EQ(store.weeklyMessages().firstKey(), at(2025, 6, 8, 0, 0)) << "kept under the week's first day";
    const QString line = stacked.message();
    EXPECT_EQ(store.weeklyMessages().first(), line);
    EXPECT_EQ(stored.count(), 1);

    // More steps, another instant of the same week, another card: the kept line, and still one entry.
    store.setStepDailyRecords({day(at(2025, 6, 10), 1000), day(at(2025, 6, 11), 2000), day(at(2025, 6, 12), 90000)});
    QSignalSpy rebuilt(&store, &DataStore::cachesRebuilt);
    store.rebuildCachesNow();
    ASSERT_TRUE(test::processEventsUntil([&] { return rebuilt.count() == 1; }, 5000));
    stacked.setSelectedDate(at(2025, 6, 14, 22));
    EXPECT_EQ(stacked.stepCount(), 93000);
    EXPECT_EQ(stacked.message(), line);
    StackedCardPresenter other;
    attach(other, store, at(2025, 6, 12));
    EXPECT_EQ(other.message(), line);
    EXPECT_EQ(store.weeklyMessages().size(), 1);
    EXPECT_EQ(stored.count(), 1);

    stacked.setSelectedDate(at(2025, 6, 3));
    EXPECT_EQ(store.weeklyMessages().size(), 2) << "the week before gets its own line";
}

TEST_F(HomePresentersTest, ComparisonTakesTheStoresAverageOfTheMode)
{
    test::PinnedClock clock(at(2025, 6, 18, 15));
    QList<StepDailyRecord> history;
    for (int d = 0; d < 21; ++d)
        history.append(day(at(2025, 6, 17).addDays(-d), 1000 * (d % 5 + 1)));
    storeRecords(history);
    Settings::homeInsightMode().write(HomeInsightMode::stepComparison);
    DataStore& store = makeStore();
    const auto daily = store.averageDailySteps(AverageBaselineWindow::oneYear);
    const auto weekly = store.averageWeeklySteps(AverageBaselineWindow::oneYear);
    ASSERT_TRUE(daily && weekly);
    ASSERT_NE(*daily, *weekly);
    ASSERT_FALSE(store.averageMonthlySteps(AverageBaselineWindow::oneYear)) << "May and June: one past month only";

    HomeDashboardPresenter dashboard;
    StepCountDisplayPresenter card;
    attach(dashboard, store, at(2025, 6, 18));
    attach(card, store, at(2025, 6, 18));
    EXPECT_EQ(card.comparisonAverageSteps(), *daily);
    EXPECT_EQ(dashboard.comparisonAverageSteps(), *daily);
    EXPECT_EQ(card.insightContent(), HomeInsightPresenter::Content::stepComparison);

    Settings::calendarViewMode().write(CalendarViewMode::weekly);
    EXPECT_EQ(card.comparisonAverageSteps(), *weekly);
    EXPECT_EQ(dashboard.comparisonAverageSteps(), *weekly);
    EXPECT_EQ(card.comparisonCurrentSteps(), store.stepCount());

    Settings::calendarViewMode().write(CalendarViewMode::monthly);
    EXPECT_FALSE(card.hasComparison());
    EXPECT_FALSE(dashboard.hasComparison());
    EXPECT_EQ(card.insightContent(), HomeInsightPresenter::Content::none);
    EXPECT_EQ(dashboard.insightContent(), HomeInsightPresenter::Content::none);
}

TEST_F(HomePresentersTest, PresentersReadTheCalendarInForce)
{
    test::PinnedClock clock(at(2025, 12, 26, 15));
    DataStore& store = makeStore();
    Calendar::pinForTesting(
        CalendarSettings{QTimeZone("Europe/Berlin"), QLocale(QLocale::German, QLocale::Germany), Qt::Monday});
    const auto restore = qScopeGuard([] {
        Calendar::pinForTesting(
            CalendarSettings{QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday});
    });
    HomeDashboardPresenter dashboard;
    attach(dashboard, store, QDateTime(QDate(2025, 12, 25), QTime(23, 30), QTimeZone::utc()));
    EXPECT_EQ(dashboard.periodTitle(), QStringLiteral("Freitag, 26. Dezember"));
    EXPECT_EQ(dashboard.distanceText(), QStringLiteral("0,00"));
}
