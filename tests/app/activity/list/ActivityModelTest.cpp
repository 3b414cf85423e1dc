// The Activity screen's rules and model on fake sources: month groups, filters, titles, the load triggers,
// whether search is offered, pending search terms, the search states and the start menu.
#include "app/activity/list/ActivityModel.h"
#include "app/workouts/model/WorkoutTypeCatalogue.h"
#include "platform/core/Clock.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/style/Colors.h"
#include "tests/app/activity/ScriptedActivityServices.h"

#include "tests/app/steps/DataTestSupport.h"
#include "tests/support/Drain.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::activity;
using health::WorkoutActivityType;
using health::WorkoutConfiguration;
using health::WorkoutSessionLocationType;
using test::at;
using Phase = WorkoutSearchState::PhaseKind;

namespace {

// Builds a thirty-minute workout whose id is a name-based UUID over type, start in whole seconds
// and number. The same three inputs give the same id in every run, so two workouts with one type
// and one start need different numbers to be told apart.
WorkoutData workout(const QString& type, const QDateTime& start, int number = 0)
{
    WorkoutData w;
    w.id = QUuid::createUuidV5(QUuid(), QStringLiteral("%1-%2-%3").arg(type).arg(start.toSecsSinceEpoch()).arg(number));
    w.workoutType = type;
    w.startDate = start;
    w.endDate = start.addSecs(1800);
    w.duration = 1800;
    return w;
}

// Keeps order and repeats, so comparing two of these lists checks the sequence as well as which
// workouts are in it.
QList<QUuid> ids(const QList<WorkoutData>& workouts)
{
    QList<QUuid> list;
    for (const auto& w : workouts)
        list << w.id;
    return list;
}

} // namespace

// Rules ---------------------------------------------------------------------------------------------------

TEST(ActivityPresenter, GroupByMonthNewestMonthFirstAndNewestWorkoutFirstKeepingTies)
{
    test::PinnedClock clock(at(2025, 6, 18, 15));
    const WorkoutData marchLate = workout(QStringLiteral("Running"), at(2025, 3, 30, 8));
    // This start and lastOfMarch are one minute apart on either side of a month boundary: 1 April
    // 00:00 opens the April group while 31 March 23:59 stays in March.
    const WorkoutData firstMidnight = workout(QStringLiteral("Walking"), at(2025, 4, 1, 0, 0));
    const WorkoutData lastOfMarch = workout(QStringLiteral("Walking"), at(2025, 3, 31, 23, 59));
    // The numbers 1 and 2 give the tied workouts different ids. With one shared number both ids
    // would be equal, and the check on the order of ties below could not notice a swap.
    const WorkoutData tieA = workout(QStringLiteral("Yoga"), at(2025, 4, 10, 7), 1);
    const WorkoutData tieB = workout(QStringLiteral("Yoga"), at(2025, 4, 10, 7), 2);
    const WorkoutData june = workout(QStringLiteral("Hiking"), at(2025, 6, 2, 9));

    // The input is neither sorted by date nor gathered by month, and tieB stands apart from tieA,
    // so the expected order cannot come from copying the input. April must yield tieA, tieB, then
    // the midnight walk, the oldest of the three.
    const auto groups = groupByMonth({marchLate, tieA, firstMidnight, lastOfMarch, june, tieB});
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].month, at(2025, 6, 1, 0, 0));
    EXPECT_EQ(groups[1].month, at(2025, 4, 1, 0, 0));
    EXPECT_EQ(groups[2].month, at(2025, 3, 1, 0, 0));
    EXPECT_EQ(ids(groups[0].workouts), ids({june}));
    EXPECT_EQ(ids(groups[1].workouts), ids({tieA, tieB, firstMidnight}))
        << "equal starts keep input order; midnight on the 1st belongs to its own month";
    EXPECT_EQ(ids(groups[2].workouts), ids({lastOfMarch, marchLate}));
    EXPECT_TRUE(groupByMonth({}).isEmpty());
}

TEST(ActivityPresenter, FilterTitleTintAndColumns)
{
    // The second entry differs from the first only by its lower-case type, so the running filter
    // has to return one workout out of these three.
    const QList<WorkoutData> year{workout(QStringLiteral("Running"), at(2025, 1, 2)),
                                  workout(QStringLiteral("running"), at(2025, 1, 3)),
                                  workout(QStringLiteral("Walking"), at(2025, 1, 4))};
    EXPECT_EQ(filteredWorkouts(year, WorkoutTypeFilter::all).size(), 3);
    EXPECT_EQ(ids(filteredWorkouts(year, WorkoutTypeFilter::running)), ids({year[0]})) << "exact, case-sensitive";
    EXPECT_TRUE(filteredWorkouts(year, WorkoutTypeFilter::yoga).isEmpty());

    // The arguments are the chosen kind, the year shown and the current year. Either a kind other
    // than all or a difference between the two years is enough to count as active.
    EXPECT_FALSE(isFilterActive(WorkoutTypeFilter::all, 2025, 2025));
    EXPECT_TRUE(isFilterActive(WorkoutTypeFilter::all, 2024, 2025)) << "a past year counts as a filter";
    EXPECT_TRUE(isFilterActive(WorkoutTypeFilter::hiit, 2025, 2025));

    EXPECT_EQ(navigationTitleText(false, WorkoutTypeFilter::all), QStringLiteral("All Activities"));
    EXPECT_EQ(navigationTitleText(false, WorkoutTypeFilter::traditionalStrengthTraining),
              QStringLiteral("Traditional Strength Training"));
    // While searching, the title ignores the chosen kind, here running.
    EXPECT_EQ(navigationTitleText(true, WorkoutTypeFilter::running), QStringLiteral("Search"));

    // The first argument says whether a filter is active, the second whether the appearance is
    // dark. Inactive gives plain black or white for contrast, active gives the system orange of
    // that appearance.
    EXPECT_EQ(filterTint(false, false), QColor(Qt::black));
    EXPECT_EQ(filterTint(false, true), QColor(Qt::white));
    EXPECT_EQ(filterTint(true, false), ui::Colors::value(ui::Colors::Name::SystemOrange, false));
    EXPECT_EQ(filterTint(true, true), ui::Colors::value(ui::Colors::Name::SystemOrange, true));

    // Two columns need both a regular width class and at least 900 points: 1200 in a compact class
    // stays at one, 899 regular stays at one, and 900 is already enough.
    struct Case
    {
        bool regular;
        double width;
        int columns;
    };
    for (const Case& c : {Case{false, 1200, 1}, Case{true, 899, 1}, Case{true, 900, 2}, Case{true, 1366, 2}})
        EXPECT_EQ(gridColumns(c.regular, c.width), c.columns) << c.regular << " " << c.width;
    EXPECT_EQ(sectionSpacing(true), 32);
    EXPECT_EQ(sectionSpacing(false), 12);
}

TEST(ActivityPresenter, MessageTexts)
{
    // The title is made from display names, not stored types: the stored "Swimming" is shown as
    // "Swim" and "Rowing" as "Row", joined by a comma when there are several.
    EXPECT_EQ(noActivityMatchTitle({QStringLiteral("Swimming")}), QStringLiteral("No Workouts Matching Swim"));
    EXPECT_EQ(noActivityMatchTitle({QStringLiteral("Swimming"), QStringLiteral("Rowing")}),
              QStringLiteral("No Workouts Matching Swim, Row"));
    EXPECT_EQ(noActivityMatchTitle({QStringLiteral("Kayaking")}), QStringLiteral("No Matching Workouts"))
        << "a kind the app does not know has no name";
    EXPECT_EQ(noActivityMatchTitle({}), QStringLiteral("No Matching Workouts"));

    const MessageContent all = emptyStateContent(WorkoutTypeFilter::all);
    EXPECT_EQ(all, (MessageContent{QStringLiteral("figure.run.circle"), QStringLiteral("No Workouts Yet"),
                                   QStringLiteral("Start a workout and it will appear here")}));
    // The same name is used in two forms: as it stands in the title, and in lower case inside the
    // message sentence.
    const MessageContent functional = emptyStateContent(WorkoutTypeFilter::functionalStrengthTraining);
    EXPECT_EQ(functional.icon, QStringLiteral("figure.strengthtraining.functional"));
    EXPECT_EQ(functional.title, QStringLiteral("No Functional Strength Training Workouts"));
    EXPECT_EQ(functional.message,
              QStringLiteral("Start a functional strength training workout and it will appear here"))
        << "the whole name in lower case";
    EXPECT_EQ(emptyStateContent(WorkoutTypeFilter::running).icon, QStringLiteral("figure.run")) << "never indoor";
    EXPECT_EQ(emptyStateContent(WorkoutTypeFilter::hiit).title, QStringLiteral("No HIIT Workouts"));

    EXPECT_EQ(searchFailedContent().icon, QStringLiteral("questionmark.circle"));
    EXPECT_EQ(searchFailedContent().title, QStringLiteral("Couldn't Understand That"));
    EXPECT_EQ(searchFailedContent().message,
              QStringLiteral("Try naming an activity, a time, or a distance, like \"long runs in July\"."));
    EXPECT_EQ(noActivityMatchContent({QStringLiteral("Yoga")}).message,
              QStringLiteral("You have not recorded that activity yet."));
    EXPECT_EQ(noResultsContent(),
              (MessageContent{QStringLiteral("magnifyingglass"), QStringLiteral("No Matching Workouts"),
                              QStringLiteral("Nothing matched that search. Try different words.")}));
    EXPECT_EQ(workoutTypeSymbol(QStringLiteral("Curling"), false), QStringLiteral("figure.mixed.cardio"))
        << "an unknown name takes the last kind's symbol";
}

// Walk, run and cycle each come outdoor and indoor, which makes 6 entries, and the 9 other kinds
// come once: 15 configurations of 12 kinds. The order is part of the contract, because
// startWorkout() takes an index into this list; index 3 is the indoor run.
TEST(ActivityPresenter, TheStartMenuOffersTwelveKindsInFifteenConfigurations)
{
    const auto configurations = startableConfigurations();
    QStringList names;
    // A set drops the second entry of walking, running and cycling, so its size is the number of
    // kinds and not of configurations.
    QSet<WorkoutActivityType> kinds;
    for (const auto& c : configurations) {
        names << configurationName(c);
        kinds.insert(c.activityType);
    }
    EXPECT_EQ(kinds.size(), 12);
    EXPECT_EQ(names,
              (QStringList{"Outdoor Walk", "Indoor Walk", "Outdoor Run", "Indoor Run", "Outdoor Cycle", "Indoor Cycle",
                           "Hiking", "Functional Strength Training", "Traditional Strength Training", "Mixed Cardio",
                           "Soccer", "Elliptical", "HIIT", "Jump Rope", "Yoga"}));
    // The location takes part in the choice of symbol: an indoor run gets the treadmill, whereas
    // the running filter's empty state above has no location and shows the plain runner.
    EXPECT_EQ(configurationSymbol({WorkoutActivityType::running, WorkoutSessionLocationType::indoor}),
              QStringLiteral("figure.run.treadmill"));
    EXPECT_EQ(configurationSymbol({WorkoutActivityType::cycling, WorkoutSessionLocationType::outdoor}),
              QStringLiteral("figure.outdoor.cycle"));
    EXPECT_EQ(configurationColorName({WorkoutActivityType::walking, WorkoutSessionLocationType::outdoor}),
              QStringLiteral("systemBlue"));
}

// The model ------------------------------------------------------------------------------------------------

namespace {

// Runs the real ActivityModel on scripted sources. The hooks log what the model asks for and
// answer from the fields below, and the refresh and parse completions are parked in lists, so a
// test decides when, and whether, asynchronous work ends. A test fills the fields, calls make(),
// then appeared(), and steps on from there.
class ActivityScreenModelTest : public ::testing::Test
{
protected:
    // The model goes first, while the sources it points to still exist, and the main thread is
    // then drained so that queued work does not run into the next test. The major version is
    // static state outside the fixture; without putting it back, a test that set 18 or 25 would
    // change the tests after it.
    void TearDown() override
    {
        model_.reset();
        EXPECT_TRUE(vexlo::testing::drainMainThread(2));
        SystemVersion::setMajorVersion(0);
    }

    // Wires the hooks and builds a fresh model that has not appeared yet. A second call replaces
    // the model, so references from an earlier call are dead after it. The logs are not cleared:
    // yearQueries and the others go on growing over several calls within one test.
    ActivityModel& make()
    {
        // The hooks read byYear and years when they are called, so a test can change the data
        // after make() and the next read sees it. A year that was never filled gives an empty list
        // and is not added to the hash.
        workouts.onWorkoutsInYear = [this](int year) {
            yearQueries.append(year);
            return byYear.value(year);
        };
        // A month comes from the same workouts; `monthQueries` counts these reads apart from the year's.
        workouts.onWorkoutsInMonth = [this](int year, int month) {
            monthQueries.append({year, month});
            return test::ScriptedActivityWorkouts::monthOf(byYear.value(year), year, month);
        };
        workouts.onAvailableYears = [this] { return years; };
        // The refresh stays open until a test runs the stored callback. A test that never does so
        // sees only the reads made by appeared() itself, not the reload that follows a finished
        // refresh.
        workouts.onLoadWorkouts = [this](std::function<void()> done) { pendingRefreshes.append(std::move(done)); };
        // The completion is kept and not called, which holds the model in its parsing state until
        // answerParse() hands over an answer.
        workouts.onParse = [this](const QString& text, auto completion) {
            parsed.append(text);
            parses.append(std::move(completion));
        };
        workouts.onDistinctWorkoutTypes = [this] { return storedTypes; };
        workouts.onSearch = [this](const WorkoutSearchQuery&) { return found; };
        workouts.onIsSearchAvailable = [] { return true; };
        model_ = std::make_unique<ActivityModel>();
        model_->setWorkouts(&workouts);
        // The starter is passed on only if its selection hook is already set at this moment. A
        // test that wants one must fill onSelectWorkout before make(), or call setWorkoutStarter()
        // itself later.
        model_->setWorkoutStarter(starter.onSelectWorkout ? &starter : nullptr);
        model_->setSearchModels(&models);
        QObject::connect(model_.get(), &ActivityModel::startingWorkout, [this] { ++haptics; });
        // The tester checks the month model against Qt's item model rules whenever it changes, and
        // it reads the rows' data while doing so. That makes months load early, so a test that
        // counts month reads has to drop it first.
        tester_ = std::make_unique<QAbstractItemModelTester>(model_->months());
        return *model_;
    }

    /// The search seam answering that the on-device model serves.
    void modelsAvailable()
    {
        // An empty optional means there is no reason for the model to be unavailable. Call this
        // before appeared(), because the model settles whether search is supported once and keeps
        // the answer.
        models.onSystemModelUnavailableReason = [] { return std::optional<QString>(); };
    }

    // Finishes the oldest waiting parse, then drains the main thread so the model has taken the
    // answer in before the test looks. Passing nullopt stands for a text that could not be
    // understood. A failed ASSERT leaves only this helper, and the calling test carries on.
    void answerParse(std::optional<WorkoutSearchQuery> query)
    {
        ASSERT_FALSE(parses.isEmpty());
        parses.takeFirst()(std::move(query));
        ASSERT_TRUE(vexlo::testing::drainMainThread());
    }

    // Declared first, so the time is fixed before any other member is built and released after all
    // of them are gone. Every model made here therefore takes 2025 as the current year.
    test::PinnedClock clock_{at(2025, 6, 18, 15)};
    test::ScriptedWorkoutStarter starter;
    test::ScriptedSearchModels models;
    test::ScriptedActivityWorkouts workouts;
    QHash<int, QList<WorkoutData>> byYear;
    QList<int> years;
    QList<int> yearQueries;
    QList<std::pair<int, int>> monthQueries;
    QList<std::function<void()>> pendingRefreshes;
    QStringList parsed;
    QList<std::function<void(std::optional<WorkoutSearchQuery>)>> parses;
    // The kinds the store is said to hold. A query for a kind outside this list, such as
    // "Swimming", leads to the message that names the missing activity.
    QStringList storedTypes{QStringLiteral("Running"), QStringLiteral("Walking")};
    QList<WorkoutData> found;
    int haptics = 0;
    // Declared after the sources because members are destroyed in reverse order: the model holds
    // plain pointers to them and must not outlive them.
    std::unique_ptr<ActivityModel> model_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

} // namespace

// appeared() reads the year at once, so the list is there without waiting, and starts a store
// refresh whose completion triggers a second read. Both reads show up in yearQueries.
TEST_F(ActivityScreenModelTest, AppearingLoadsTheCurrentYearThenRefreshesAndLoadsAgain)
{
    byYear[2025] = {workout(QStringLiteral("Running"), at(2025, 5, 3)),
                    workout(QStringLiteral("Walking"), at(2025, 6, 1))};
    years = {2025};
    auto& model = make();
    EXPECT_EQ(model.selectedYear(), 2025);
    EXPECT_EQ(model.content(), ActivityModel::Empty) << "nothing loaded before the screen appears";
    // Content is Empty both before the first read and for a year that has no workouts; isLoaded()
    // is what tells the two apart.
    EXPECT_FALSE(model.isLoaded());
    model.appeared();
    EXPECT_TRUE(model.isLoaded());
    EXPECT_EQ(yearQueries, QList<int>{2025});
    ASSERT_EQ(pendingRefreshes.size(), 1);
    EXPECT_EQ(model.content(), ActivityModel::List);
    ASSERT_EQ(model.months()->count(), 2);
    EXPECT_EQ(model.months()->monthAt(0), at(2025, 6, 1, 0, 0));
    EXPECT_EQ(model.months()->workoutsAt(1)->count(), 1);

    // The store gains a workout without a workoutsChanged signal, so only the refresh's completion
    // can bring it in. June then goes from one workout to two.
    byYear[2025].append(workout(QStringLiteral("Yoga"), at(2025, 6, 10)));
    pendingRefreshes.takeFirst()();
    EXPECT_EQ(yearQueries, (QList<int>{2025, 2025}));
    EXPECT_EQ(model.months()->workoutsAt(0)->count(), 2);

    // Pull to refresh asks again and reloads when the store is done.
    model.refresh();
    ASSERT_EQ(pendingRefreshes.size(), 1);
    pendingRefreshes.takeFirst()();
    EXPECT_EQ(yearQueries.size(), 3);
}

// The change stamp decides whether a reload touches the store. The model remembers the year it
// read together with the stamp of that moment, and skips the read while both are unchanged.
// yearQueries shows which reloads really reached the store.
TEST_F(ActivityScreenModelTest, AReloadUnderTheSameStoreStampReadsNothingAgain)
{
    byYear[2024] = {workout(QStringLiteral("Yoga"), at(2024, 3, 3))};
    byYear[2025] = {workout(QStringLiteral("Running"), at(2025, 5, 3))};
    years = {2025, 2024};
    // The test only compares stamps for being equal or different, and an empty list means that
    // there is none. The lambda below captures it by reference, so assigning to it changes what
    // the model sees next.
    QList<qint64> stamp{7, 1};
    int stampReads = 0;
    // The workouts of make(), with the store's stamp.
    workouts.onWorkoutsInYear = [this](int year) {
        yearQueries.append(year);
        return byYear.value(year);
    };
    workouts.onAvailableYears = [this] { return years; };
    workouts.onChangeStamp = [&] {
        ++stampReads;
        return stamp;
    };
    workouts.onLoadWorkouts = [this](std::function<void()> done) { pendingRefreshes.append(std::move(done)); };
    model_ = std::make_unique<ActivityModel>();
    model_->setWorkouts(&workouts);

    model_->appeared();
    EXPECT_EQ(yearQueries, QList<int>{2025});
    ASSERT_EQ(pendingRefreshes.size(), 1);
    // The refresh brought nothing: the stamp stands, the year is not read again.
    pendingRefreshes.takeFirst()();
    EXPECT_EQ(yearQueries, QList<int>{2025});
    // The stamp has to be asked for again on the reload after the refresh. Had it been read only
    // once, a later write could not be noticed.
    EXPECT_GE(stampReads, 2);

    // A write moves the stamp: the next reload reads, and shows what was written.
    byYear[2025].append(workout(QStringLiteral("Walking"), at(2025, 6, 1)));
    // Data and stamp move together. With the stamp left at {7, 1} the reload would be skipped and
    // the count would stay at 1.
    stamp = {7, 2};
    model_->loadYearWorkouts();
    EXPECT_EQ(yearQueries, (QList<int>{2025, 2025}));
    EXPECT_EQ(model_->yearWorkoutCount(), 2);

    // Another year under the same stamp is read; coming back to the first reads it again too.
    model_->setSelectedYear(2024);
    // Only the last year read is remembered, not one entry per year: 2025, then 2024, then 2025
    // again costs three reads even though the stamp stands still.
    EXPECT_EQ(yearQueries, (QList<int>{2025, 2025, 2024}));
    EXPECT_EQ(model_->yearWorkoutCount(), 1);
    model_->setSelectedYear(2025);
    EXPECT_EQ(yearQueries, (QList<int>{2025, 2025, 2024, 2025}));

    // No stamp (a closed store) reads every time.
    stamp.clear();
    model_->loadYearWorkouts();
    model_->loadYearWorkouts();
    // Four reads so far and one for each of the two calls without a stamp. Were two empty stamps
    // taken as equal, the total would stop at 5.
    EXPECT_EQ(yearQueries.size(), 6);
    model_.reset(); // its sources read this test's locals
}

// The year is read as counts; a month's workouts only when its section asks for them, the first and the last
// month of the year alike, each once while the store stands. A month added or emptied while shown changes the
// sections; a workout saved into a month already shown refills that month's list in place.
TEST_F(ActivityScreenModelTest, AMonthIsReadOnlyWhenItsSectionAsksForItAndOnce)
{
    // Three sections come out of these four workouts: June with two at row 0, March with one at
    // row 1 and January with one at row 2. The start at ten past midnight on 1 January lies right
    // at the edge of the year.
    byYear[2025] = {
        workout(QStringLiteral("Running"), at(2025, 1, 1, 0, 10)), workout(QStringLiteral("Walking"), at(2025, 3, 3)),
        workout(QStringLiteral("Running"), at(2025, 6, 2)), workout(QStringLiteral("Walking"), at(2025, 6, 17))};
    years = {2025};
    make();
    tester_.reset(); // the tester asks every row for its data: this test asks for them one by one
    ActivityModel& model = *model_;
    model.appeared();
    EXPECT_EQ(yearQueries, QList<int>{2025});
    EXPECT_EQ(model.yearWorkoutCount(), 4);
    ASSERT_EQ(model.months()->count(), 3);
    EXPECT_EQ(model.months()->monthAt(0), at(2025, 6, 1, 0, 0));
    EXPECT_EQ(model.months()->monthAt(2), at(2025, 1, 1, 0, 0));
    EXPECT_TRUE(monthQueries.isEmpty()) << "no month is read before its section is made";

    // A section's list can be reached through the model role, as a view does, or through
    // workoutsAt(). Both ways must share what has been read: the repeated calls below add nothing,
    // and the log keeps the order of asking, January before June.
    const QModelIndex january = model.months()->index(2);
    auto* januaryList = january.data(ActivityMonthListModel::WorkoutsRole).value<WorkoutListModel*>();
    ASSERT_NE(januaryList, nullptr);
    EXPECT_EQ(januaryList->count(), 1);
    WorkoutListModel* june = model.months()->workoutsAt(0);
    ASSERT_EQ(june->count(), 2);
    EXPECT_EQ(june->workouts().first().startDate, at(2025, 6, 17)) << "newest first";
    model.months()->workoutsAt(0);
    january.data(ActivityMonthListModel::WorkoutsRole);
    EXPECT_EQ(monthQueries, (QList<std::pair<int, int>>{{2025, 1}, {2025, 6}}));

    // The kind filter works on the counts and the months already read.
    model.chooseWorkoutType(QStringLiteral("Walking"));
    // January holds only a run, so its section goes and June and March remain. June shrinks from
    // two workouts to one out of what was already read, with no new query.
    ASSERT_EQ(model.months()->count(), 2);
    EXPECT_EQ(model.months()->workoutsAt(0)->count(), 1);
    EXPECT_EQ(yearQueries, QList<int>{2025});
    EXPECT_EQ(monthQueries.size(), 2);
    model.chooseWorkoutType(QStringLiteral("All Activities"));

    // Saved into June, shown: the same sections, June's list refilled in place.
    june = model.months()->workoutsAt(0);
    QSignalSpy resets(model.months(), &QAbstractItemModel::modelReset);
    byYear[2025].append(workout(QStringLiteral("Yoga"), at(2025, 6, 10)));
    Q_EMIT workouts.workoutsChanged();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(model.months()->workoutsAt(0), june);
    EXPECT_EQ(june->count(), 3);

    // A new month joins in its place; March emptied goes.
    byYear[2025].append(workout(QStringLiteral("Hiking"), at(2025, 5, 5)));
    // Index 1 is the walk of 3 March, the only workout of that month. With the yoga and the hike
    // added, the total is 4 + 2 - 1 = 5, and the sections become June, May and January.
    byYear[2025].removeAt(1);
    Q_EMIT workouts.workoutsChanged();
    ASSERT_EQ(model.months()->count(), 3);
    EXPECT_EQ(model.months()->monthAt(1), at(2025, 5, 1, 0, 0));
    EXPECT_EQ(model.months()->monthAt(2), at(2025, 1, 1, 0, 0));
    // Cleared after the reload, so the log shows only what asking for the new May section costs.
    monthQueries.clear();
    EXPECT_EQ(model.months()->workoutsAt(1)->count(), 1);
    EXPECT_EQ(monthQueries, (QList<std::pair<int, int>>{{2025, 5}}));
    EXPECT_EQ(model.yearWorkoutCount(), 5);
}

TEST_F(ActivityScreenModelTest, TheYearAndTheDataVersionReloadTheKindFilterDoesNot)
{
    byYear[2025] = {workout(QStringLiteral("Running"), at(2025, 5, 3))};
    byYear[2024] = {workout(QStringLiteral("Walking"), at(2024, 2, 3)),
                    workout(QStringLiteral("Running"), at(2024, 1, 3))};
    years = {2025, 2024};
    auto& model = make();
    model.appeared();
    // Drops the read made by appeared(), so the lists compared below start from nothing. The
    // parked refresh is never completed here and adds no read of its own.
    yearQueries.clear();

    // 2025 holds only a run, so choosing walks empties the screen without a read, and the empty
    // state names the kind since the year itself does have workouts.
    model.chooseWorkoutType(QStringLiteral("Walking"));
    EXPECT_TRUE(yearQueries.isEmpty()) << "the kind filter works on the loaded year";
    EXPECT_EQ(model.content(), ActivityModel::Empty);
    EXPECT_EQ(model.emptyStateFilter(), QStringLiteral("Walking"));
    EXPECT_TRUE(model.isFilterActive());

    QSignalSpy yearSpy(&model, &ActivityModel::selectedYearChanged);
    // A single entry point serves both menus: a number is taken as a year, a string as a kind.
    // Choosing one leaves the other as it was, which is why the walking filter still holds after
    // the change to 2024 below.
    model.chooseFilterEntry(2025);
    EXPECT_EQ(yearSpy.count(), 0) << "the same year again changes nothing";
    EXPECT_TRUE(yearQueries.isEmpty());

    model.chooseFilterEntry(2024);
    EXPECT_EQ(yearQueries, QList<int>{2024});
    EXPECT_EQ(model.content(), ActivityModel::List);
    EXPECT_EQ(model.months()->count(), 1);
    EXPECT_EQ(model.navigationTitleText(), QStringLiteral("Walking"));

    Q_EMIT workouts.workoutsChanged();
    EXPECT_EQ(yearQueries, (QList<int>{2024, 2024}));

    // A year without workouts shows the unfiltered empty state even with a kind chosen.
    byYear[2024].clear();
    Q_EMIT workouts.workoutsChanged();
    EXPECT_EQ(model.content(), ActivityModel::Empty);
    EXPECT_EQ(model.emptyStateFilter(), QStringLiteral("All Activities"));
}

TEST_F(ActivityScreenModelTest, TheFilterMenuListsEveryKindAndTheYearsFromTwo)
{
    years = {2025};
    auto& model = make();
    model.appeared();
    // Asks for the menu anew on each call, so it reflects the current years. The local copy keeps
    // the sections alive during the loop; iterating straight over filterMenu().at(0).items could
    // leave the loop with a reference into a destroyed temporary.
    const auto rootValues = [&] {
        QStringList values;
        const auto menu = model.filterMenu();
        for (const auto& item : menu.at(0).items)
            values << item.value.toString();
        return values;
    };
    EXPECT_EQ(rootValues(), QStringList{QStringLiteral("types")}) << "one known year: no year menu";
    EXPECT_FALSE(model.showsYearMenu());
    EXPECT_TRUE(model.yearMenu().isEmpty());
    const auto types = model.typeMenu().at(0);
    EXPECT_EQ(types.title, QStringLiteral("All Activities"));
    const auto& items = types.items;
    // One entry for all activities comes first and 22 kinds follow it. It is the selected one
    // because no kind has been chosen yet.
    ASSERT_EQ(items.size(), 23);
    EXPECT_TRUE(items[0].selected);
    EXPECT_EQ(items[1].value.toString(), QStringLiteral("Running"));

    // Changing the hook's data alone does nothing; the load below is what makes the model ask for
    // the available years again.
    years = {2023, 2025, 2024};
    model.loadYearWorkouts();
    EXPECT_EQ(rootValues(), (QStringList{"types", "years"}));
    const auto yearSection = model.yearMenu().at(0);
    EXPECT_EQ(yearSection.title, QStringLiteral("2025"));
    QStringList texts;
    for (const auto& item : yearSection.items)
        texts << item.text;
    EXPECT_EQ(texts, (QStringList{"2023", "2025", "2024"})) << "the repository's order";

    // A year arrives from QML as a number of any kind; a kind by its stored name.
    model.chooseFilterEntry(QVariant(2023.0));
    EXPECT_EQ(model.selectedYear(), 2023);
    model.chooseFilterEntry(QStringLiteral("Yoga"));
    EXPECT_EQ(model.selectedWorkoutType(), WorkoutTypeFilter::yoga);
    model.chooseFilterEntry(QStringLiteral("Curling"));
    EXPECT_EQ(model.selectedWorkoutType(), WorkoutTypeFilter::yoga) << "no such kind: unchanged";

    // At this version the sections carry a fixed caption for what they choose. Before this call
    // the same titles showed the current choice, "All Activities" and "2025".
    SystemVersion::setMajorVersion(18);
    EXPECT_EQ(model.typeMenu().at(0).title, QStringLiteral("Workout Type"));
    EXPECT_EQ(model.yearMenu().at(0).title, QStringLiteral("Year"));
}

TEST_F(ActivityScreenModelTest, WorkoutsOnlyInEarlierYearsStayWithinReachOfTheYearMenu)
{
    // The first days of a year: every workout lies in the years before the one shown.
    years = {2024};
    auto& model = make();
    model.appeared();
    // The shown year comes from the clock and not from the store. It is missing from the known
    // years, so the menu joins the two, and one stored year still gives two entries.
    ASSERT_EQ(model.selectedYear(), 2025);
    EXPECT_TRUE(model.showsYearMenu());
    QStringList texts;
    // The section is copied into a temporary whose life the loop extends. A reference obtained
    // through at(0) would not keep a returned list alive while its items are read.
    for (const auto& item : presentation::MenuSection(model.yearMenu().at(0)).items)
        texts << item.text;
    EXPECT_EQ(texts, (QStringList{"2025", "2024"})) << "the year shown first, newest first";
    model.chooseFilterEntry(QVariant(2024));
    // 2024 is now both the shown year and the only one with workouts, yet the menu keeps 2025,
    // since the current year is joined in as well and not just the year on show.
    EXPECT_EQ(model.selectedYear(), 2024);
    ASSERT_TRUE(model.showsYearMenu()) << "the way back to the current year";
    texts.clear();
    for (const auto& item : presentation::MenuSection(model.yearMenu().at(0)).items)
        texts << item.text;
    EXPECT_EQ(texts, (QStringList{"2025", "2024"}));

    // The years are changed before the choice because moving to another year triggers the load
    // that reads them. With shown, current and stored year all 2025, a single entry is left and
    // the menu goes.
    years = {2025};
    model.chooseFilterEntry(QVariant(2025));
    EXPECT_FALSE(model.showsYearMenu()) << "the workouts all lie in the year shown";

    years = {};
    model.loadYearWorkouts();
    EXPECT_FALSE(model.showsYearMenu()) << "no workouts at all: nothing to reach";
}

TEST_F(ActivityScreenModelTest, SearchIsOfferedOnlyWhenALanguageModelServes)
{
    struct Case
    {
        const char* name;
        int version;
        std::optional<bool> privateCloud; // none: the seam is empty
        std::optional<QString> reason;
        // Kept apart from reason because an empty reason has two meanings: with the hook set it
        // says the on-device model serves, and without the hook nothing is known and search stays
        // off.
        bool hasReasonSeam;
        bool supported;
    };
    // One serving model is enough: the private cloud row passes although the on-device model
    // reports a reason. In the first row both would serve, and only the version 26 stands in the
    // way.
    const Case cases[] = {
        {"below 27", 26, true, std::nullopt, true, false},
        {"private cloud", 27, true, QStringLiteral("unavailable"), true, true},
        {"on-device", 27, false, std::nullopt, true, true},
        {"neither", 27, false, QStringLiteral("system language model unavailable (no model)"), true, false},
        {"no seams filled", 27, std::nullopt, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemVersion::setMajorVersion(c.version);
        // The scripted source is shared by all passes, so hooks left from the previous case must
        // go first. Otherwise the row without seams would inherit the answers of the row before
        // it.
        models.onPrivateCloudModelAvailable = nullptr;
        models.onSystemModelUnavailableReason = nullptr;
        if (c.privateCloud)
            models.onPrivateCloudModelAvailable = [answer = *c.privateCloud](std::function<void(bool)> done) {
                // Answers within the call, so the support is settled by the time appeared()
                // returns and can be checked without draining.
                done(answer);
            };
        if (c.hasReasonSeam)
            models.onSystemModelUnavailableReason = [reason = c.reason] { return reason; };
        // Each case needs a new model because the answer, once found, is kept for the life of the
        // model.
        auto& model = make();
        EXPECT_FALSE(model.isSearchSupportKnown());
        model.appeared();
        ASSERT_TRUE(model.isSearchSupported().has_value());
        EXPECT_EQ(*model.isSearchSupported(), c.supported);
        EXPECT_EQ(model.showsSearchButton(), c.supported);

        // Worked out once for the screen's lifetime.
        models.onSystemModelUnavailableReason = [] { return std::optional<QString>(); };
        // Both sources now say yes. A model that asked again on its second appearance would turn
        // "neither" from false to true, and that is what the last check would catch.
        models.onPrivateCloudModelAvailable = [](std::function<void(bool)> done) { done(true); };
        model.appeared();
        EXPECT_EQ(*model.isSearchSupported(), c.supported);
    }
}

TEST_F(ActivityScreenModelTest, APendingTermIsAlwaysTakenAndRunOnlyWhenSearchIsSupported)
{
    // Unsupported: consumed and dropped.
    models.onSystemModelUnavailableReason = [] { return std::optional<QString>(QStringLiteral("no model")); };
    {
        // The term is set before the screen appears, when support is still unknown. By the end of
        // appeared() it has been taken, announced once and cleared, so it cannot start a search
        // later on.
        auto& model = make();
        QSignalSpy consumed(&model, &ActivityModel::pendingSearchTermConsumed);
        model.setPendingSearchTerm(QStringLiteral("long runs"));
        model.appeared();
        EXPECT_EQ(consumed.count(), 1);
        EXPECT_FALSE(model.pendingSearchTerm().isValid());
        EXPECT_FALSE(model.isSearchPresented());
        EXPECT_TRUE(parsed.isEmpty());
    }

    // Has to come before the new model appears. From then on support is known, and a term is
    // handled as soon as it is set.
    modelsAvailable();
    auto& model = make();
    model.appeared();
    QSignalSpy consumed(&model, &ActivityModel::pendingSearchTermConsumed);
    model.setPendingSearchTerm(QStringLiteral("   "));
    EXPECT_EQ(consumed.count(), 1) << "a blank term is consumed";
    EXPECT_FALSE(model.isSearchPresented());
    EXPECT_TRUE(parsed.isEmpty());

    // The field keeps the text with its spaces while the parser gets it trimmed. The parse is left
    // unanswered, so the screen stays in the parsing state.
    model.setPendingSearchTerm(QStringLiteral("  runs in July "));
    EXPECT_EQ(consumed.count(), 2);
    EXPECT_TRUE(model.isSearchPresented());
    EXPECT_EQ(model.searchState()->text(), QStringLiteral("  runs in July ")) << "the term as received";
    EXPECT_EQ(parsed, QStringList{QStringLiteral("runs in July")});
    EXPECT_EQ(model.content(), ActivityModel::Parsing);
    EXPECT_TRUE(model.isParsing());
}

TEST_F(ActivityScreenModelTest, SearchStatesFromParsingToResultsAndBack)
{
    modelsAvailable();
    byYear[2025] = {workout(QStringLiteral("Running"), at(2025, 5, 3))};
    auto& model = make();
    model.appeared();
    // The two result models are checked against Qt's item model rules all through the test,
    // including when one is emptied because the results move to the other.
    QAbstractItemModelTester resultsTester(model.resultMonths());
    QAbstractItemModelTester rankedTester(model.resultWorkouts());

    model.presentSearch();
    EXPECT_TRUE(model.isSearchPresented());
    EXPECT_FALSE(model.showsSearchButton());
    EXPECT_EQ(model.content(), ActivityModel::List) << "an open bar keeps the list";
    EXPECT_TRUE(model.filterMenuEnabled());

    // Setting the text does not search by itself; submitSearch() starts the parse. From that
    // moment the title changes and the filter menu is switched off, since the filters apply to the
    // year's list and not to a search.
    model.searchState()->setText(QStringLiteral("yoga"));
    model.submitSearch();
    EXPECT_EQ(model.navigationTitleText(), QStringLiteral("Search"));
    EXPECT_FALSE(model.filterMenuEnabled());
    answerParse(std::nullopt);
    EXPECT_EQ(model.content(), ActivityModel::Message);
    EXPECT_EQ(model.messageTitle(), QStringLiteral("Couldn't Understand That"));

    WorkoutSearchQuery swims;
    swims.activityTypes = {QStringLiteral("Swimming")};
    model.submitSearch();
    answerParse(swims);
    EXPECT_EQ(model.content(), ActivityModel::Message);
    EXPECT_EQ(model.messageTitle(), QStringLiteral("No Workouts Matching Swim"));
    EXPECT_EQ(model.messageIcon(), QStringLiteral("figure.run.circle"));

    // A default query names no activity, so an empty outcome cannot be blamed on a kind. The
    // content is Results without any hits, not Message, and the title still carries the text to
    // show.
    WorkoutSearchQuery newest;
    model.submitSearch();
    answerParse(newest);
    EXPECT_EQ(model.content(), ActivityModel::Results);
    EXPECT_FALSE(model.hasResults());
    EXPECT_EQ(model.messageTitle(), QStringLiteral("No Matching Workouts"));

    const WorkoutData may = workout(QStringLiteral("Running"), at(2025, 5, 3));
    const WorkoutData june = workout(QStringLiteral("Running"), at(2025, 6, 3));
    const WorkoutData april = workout(QStringLiteral("Running"), at(2025, 4, 3));
    // Deliberately out of date order. In the grouped form June comes first in spite of that, and
    // the flat model stays empty, because only one of the two result models is filled at a time.
    found = {may, june, april};
    model.submitSearch();
    answerParse(newest);
    EXPECT_TRUE(model.hasResults());
    EXPECT_TRUE(model.resultsGrouped());
    EXPECT_EQ(model.resultMonths()->count(), 3);
    EXPECT_EQ(model.resultMonths()->monthAt(0), at(2025, 6, 1, 0, 0));
    EXPECT_EQ(model.resultWorkouts()->count(), 0);

    WorkoutSearchQuery longest;
    // A ranking by distance would be lost if it were split into months, so these results go to the
    // flat model in exactly the order the store gave them.
    longest.sort = WorkoutSearchQuery::Sort::longestDistance;
    model.submitSearch();
    answerParse(longest);
    EXPECT_FALSE(model.resultsGrouped());
    EXPECT_EQ(model.resultMonths()->count(), 0);
    EXPECT_EQ(ids(model.resultWorkouts()->workouts()), ids(found)) << "ranked order, no month grouping";
    EXPECT_FALSE(model.filterSummaryText().isEmpty());

    // Emptying the field brings the list back with the bar open.
    model.searchState()->setText(QStringLiteral(" "));
    // A text of blanks counts as empty: the search falls back to idle while the bar stays open,
    // unlike cancelSearch() below, which also closes the bar.
    EXPECT_EQ(model.searchState()->phaseKind(), Phase::idle);
    EXPECT_EQ(model.content(), ActivityModel::List);
    EXPECT_TRUE(model.isSearchPresented());
    EXPECT_EQ(model.navigationTitleText(), QStringLiteral("All Activities"));

    // Dismissing hides the bar and resets; a parse still in flight is dropped.
    model.searchState()->setText(QStringLiteral("walks"));
    model.submitSearch();
    // Cancelled while the parse is still parked. The answer that follows does run its completion,
    // and the phase must stay idle; a late answer that was accepted would reopen a search the user
    // has left.
    model.cancelSearch();
    EXPECT_FALSE(model.isSearchPresented());
    EXPECT_EQ(model.searchState()->text(), QString());
    answerParse(newest);
    EXPECT_EQ(model.searchState()->phaseKind(), Phase::idle);
}

// Results come a page at a time as they are scrolled to: the months and cards already shown stay (rows are
// added, nothing is reset), the month a page boundary split grows, and the last page reads nothing more.
TEST_F(ActivityScreenModelTest, ResultsBeyondTheFirstPageJoinTheShownOnesAsTheyAreScrolledTo)
{
    modelsAvailable();
    byYear[2025] = {workout(QStringLiteral("Running"), at(2025, 5, 3))};
    auto& model = make();
    model.appeared();
    QAbstractItemModelTester resultsTester(model.resultMonths());
    QAbstractItemModelTester rankedTester(model.resultWorkouts());
    constexpr int page = WorkoutSearchState::pageSize;
    // Seven a month, newest first, from June 2025 back: a page ends inside a month.
    static_assert(page % 7 != 0);
    // i % 7 picks the day, 28, 24 and so on down to 4, and i / 7 the months to go back: i = 8
    // gives 24 May 2025. The list is strictly newest first, and no day is above 28, so February
    // does not shift one.
    for (int i = 0; i < 2 * page + 10; ++i)
        found.append(workout(QStringLiteral("Running"), at(2025, 6, 28 - 4 * (i % 7), 8).addMonths(-(i / 7))));
    // Rounds the division up, counting the incomplete last month. If a page were 50, this would be
    // 56 / 7 = 8 months, the last holding 50 % 7 = 1 workout.
    const int monthsOfFirstPage = (page + 6) / 7;

    model.presentSearch();
    model.searchState()->setText(QStringLiteral("runs"));
    model.submitSearch();
    answerParse(WorkoutSearchQuery{});
    ASSERT_EQ(model.content(), ActivityModel::Results);
    ASSERT_EQ(model.resultMonths()->count(), monthsOfFirstPage);
    // The list pointers are kept to prove identity later: after the next page the same objects
    // must still stand in the same rows, which a rebuilt model would not guarantee.
    WorkoutListModel* newestMonth = model.resultMonths()->workoutsAt(0);
    WorkoutListModel* splitMonth = model.resultMonths()->workoutsAt(monthsOfFirstPage - 1);
    EXPECT_EQ(splitMonth->count(), page % 7);

    QSignalSpy resets(model.resultMonths(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model.resultMonths(), &QAbstractItemModel::rowsInserted);
    // The arguments are the distance left to the end and the height of the view. 2000 is more than
    // the 800 of one screen, so nothing is loaded; 500 in the next call is less and brings in one
    // page.
    model.resultsScrolled(2000, 800);
    EXPECT_EQ(model.resultMonths()->count(), monthsOfFirstPage) << "more than a screen from the end";

    model.resultsScrolled(500, 800);
    EXPECT_EQ(resets.count(), 0);
    // All new months arrive in a single insertion. The workouts that complete the split month go
    // into that month's own list and do not count here.
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(model.resultMonths()->workoutsAt(0), newestMonth) << "the sections shown stay";
    EXPECT_EQ(model.resultMonths()->workoutsAt(monthsOfFirstPage - 1), splitMonth);
    EXPECT_EQ(splitMonth->count(), 7) << "the month the page split is whole";
    EXPECT_EQ(model.resultMonths()->count(), (2 * page + 6) / 7);

    // The first call brings the last 10 workouts and the second finds nothing left, so the
    // insertions rise by one and not by two.
    model.resultsScrolled(0, 800);
    model.resultsScrolled(0, 800);
    EXPECT_EQ(model.resultMonths()->count(), (2 * page + 10 + 6) / 7);
    EXPECT_EQ(inserted.count(), 2) << "past the last page nothing is read";
    QList<WorkoutData> shown;
    for (int row = 0; row < model.resultMonths()->count(); ++row)
        shown.append(model.resultMonths()->workoutsAt(row)->workouts());
    // The results were built strictly newest first, so the sections read from top to bottom must
    // give the same list. A workout repeated or lost at a page boundary would show up here.
    EXPECT_EQ(ids(shown), ids(found)) << "each once, in the results' order";

    // The ranked grid grows the same way, its cards kept.
    WorkoutSearchQuery longest;
    longest.sort = WorkoutSearchQuery::Sort::longestDuration;
    model.submitSearch();
    answerParse(longest);
    // A new search starts again at a single page, although the search before it had been scrolled
    // to its end.
    ASSERT_EQ(model.resultWorkouts()->count(), page);
    QSignalSpy rankedResets(model.resultWorkouts(), &QAbstractItemModel::modelReset);
    QSignalSpy rankedInserted(model.resultWorkouts(), &QAbstractItemModel::rowsInserted);
    model.resultsScrolled(10, 800);
    EXPECT_EQ(model.resultWorkouts()->count(), 2 * page);
    EXPECT_EQ(rankedResets.count(), 0);
    EXPECT_EQ(rankedInserted.count(), 1);
    EXPECT_EQ(ids(model.resultWorkouts()->workouts()), ids(found.mid(0, 2 * page)));
}

// The menu depends on three things: a starter, no workout configuration under way, and a version
// of at least 26. Starting has a further condition, checked at the moment of the tap: a mirrored
// workout or one active on the watch raises the alert instead.
TEST_F(ActivityScreenModelTest, TheStartMenuNeedsAWorkoutManagerAndRefusesWhileTheWatchHasAWorkout)
{
    // No selection hook is set yet, so make() passes a null starter. startWorkout() must then do
    // nothing at all, neither signal a start nor raise the alert.
    auto& model = make();
    EXPECT_FALSE(model.showsStartMenu()) << "no live-workout manager";
    model.startWorkout(0);
    EXPECT_EQ(haptics, 0);
    EXPECT_FALSE(model.showWatchWorkoutAlert());

    bool configured = false;
    bool mirrored = false;
    bool watchActive = false;
    QList<WorkoutConfiguration> selected;
    QList<int> tabs;
    // The hooks refer to the locals above, so flipping one of them changes the next answer without
    // wiring the starter again.
    starter.onHasWorkoutConfiguration = [&] { return configured; };
    starter.onIsMirrored = [&] { return mirrored; };
    starter.onWatchWorkoutActive = [&] { return watchActive; };
    starter.onSelectWorkout = [&](WorkoutConfiguration c) { selected << c; };
    starter.onSelectTab = [&](int tab) { tabs << tab; };
    model.setWorkoutStarter(&starter);
    EXPECT_TRUE(model.showsStartMenu());
    EXPECT_EQ(model.startMenuEntries().size(), 15);
    EXPECT_EQ(model.startMenuEntries().at(3).name, QStringLiteral("Indoor Run"));

    configured = true;
    QSignalSpy changed(&model, &ActivityModel::changed);
    // Flipping the local tells nobody. This signal is what makes the model announce a change, so
    // that the view asks again whether to show the menu.
    Q_EMIT starter.workoutConfigurationChanged();
    EXPECT_GE(changed.count(), 1);
    EXPECT_FALSE(model.showsStartMenu()) << "a workout is under way";
    // Put back so that the cases below are decided by the mirrored and watch flags alone.
    configured = false;

    struct Case
    {
        bool mirrored;
        bool watch;
        bool starts;
    };
    for (const Case& c :
         {Case{true, false, false}, Case{false, true, false}, Case{true, true, false}, Case{false, false, true}}) {
        SCOPED_TRACE(::testing::Message() << c.mirrored << c.watch);
        mirrored = c.mirrored;
        watchActive = c.watch;
        selected.clear();
        tabs.clear();
        haptics = 0;
        // The alert stays up until it is lowered. Without this, the last case would still see the
        // alert of the one before it.
        model.setShowWatchWorkoutAlert(false);
        // An index into startMenuEntries(), here the indoor run. A start selects the workout,
        // selects a tab and signals once; a refusal does none of these.
        model.startWorkout(3);
        EXPECT_EQ(model.showWatchWorkoutAlert(), !c.starts);
        EXPECT_EQ(haptics, c.starts ? 1 : 0);
        EXPECT_EQ(tabs, c.starts ? QList<int>{3} : QList<int>{});
        const QList<WorkoutConfiguration> indoorRun{{WorkoutActivityType::running, WorkoutSessionLocationType::indoor}};
        EXPECT_EQ(selected, c.starts ? indoorRun : QList<WorkoutConfiguration>{});
    }

    SystemVersion::setMajorVersion(25);
    EXPECT_FALSE(model.showsStartMenu()) << "no start menu before 26";
}

TEST_F(ActivityScreenModelTest, AWorkoutJustRecordedIsListedWhateverTheFilterShowed)
{
    // One hour before the pinned time and later than the other workouts here, so once it is listed
    // it must be the first card of the first month.
    const WorkoutData walk = workout(QStringLiteral("Walking"), at(2025, 6, 18, 14));
    byYear[2025] = {workout(QStringLiteral("Yoga"), at(2025, 5, 3)),
                    workout(QStringLiteral("Walking"), at(2025, 4, 3))};
    byYear[2024] = {workout(QStringLiteral("Yoga"), at(2024, 2, 3)),
                    workout(QStringLiteral("Walking"), at(2024, 1, 3))};
    years = {2025, 2024};
    // The hook does nothing, but it has to be set: make() passes the starter on only when it is,
    // and otherwise workoutRecorded would not reach the model.
    starter.onSelectWorkout = [](WorkoutConfiguration) {};
    struct Case
    {
        const char* name;
        const char* kind;
        int year;
        // The kind expected afterwards. A filter that already includes the walk is kept, any other
        // falls back to all activities, and the year moves to 2025 in either case.
        const char* shownKind;
    };
    const Case cases[] = {
        {"another kind of another year", "Yoga", 2024, "All Activities"},
        {"its own kind of another year", "Walking", 2024, "Walking"},
        {"another kind of its year", "Yoga", 2025, "All Activities"},
        {"its own kind of its year", "Walking", 2025, "Walking"},
        {"everything of its year", "All Activities", 2025, "All Activities"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the insertion of the previous pass, so each case starts without the walk. In the
        // first pass there is nothing to remove.
        byYear[2025].removeAll(walk);
        auto& model = make();
        model.appeared();
        model.chooseWorkoutType(QString::fromLatin1(c.kind));
        model.chooseFilterEntry(c.year);

        // Saved and announced, then the repository's save reloads the year, as in the app.
        byYear[2025].prepend(walk);
        // The walk is already in the store at this point, so whatever the model reads when it
        // switches year includes it. The second signal then reloads, and must not undo the new
        // selection.
        Q_EMIT starter.workoutRecorded(walk);
        Q_EMIT workouts.workoutsChanged();
        EXPECT_EQ(model.selectedWorkoutTypeRaw(), QString::fromLatin1(c.shownKind));
        EXPECT_EQ(model.selectedYear(), 2025);
        ASSERT_EQ(model.content(), ActivityModel::List);
        ASSERT_GE(model.months()->count(), 1);
        // value(0) gives a null id for an empty list, which fails the comparison cleanly where
        // indexing would be out of range.
        EXPECT_EQ(ids(model.months()->workoutsAt(0)->workouts()).value(0), walk.id);
    }
}

// Width class and column count have separate limits: 393 is compact, 800 is regular but still one
// column, and 1024 has two. The spacing is 12 at the compact width and 32 at the widest.
TEST_F(ActivityScreenModelTest, TheWidthChoosesColumnsAndSpacing)
{
    auto& model = make();
    QSignalSpy changed(&model, &ActivityModel::changed);
    model.setWindowWidth(393);
    EXPECT_FALSE(model.isRegularWidth());
    EXPECT_EQ(model.gridColumns(), 1);
    EXPECT_EQ(model.sectionSpacing(), 12);
    model.setWindowWidth(800);
    EXPECT_TRUE(model.isRegularWidth());
    EXPECT_EQ(model.gridColumns(), 1);
    model.setWindowWidth(1024);
    EXPECT_EQ(model.gridColumns(), 2);
    EXPECT_EQ(model.sectionSpacing(), 32);
    // Going from 1024 to 1100 crosses no limit. The general signal stays silent so that bindings
    // are not evaluated at every step of a resize, while the width has a signal of its own.
    const int before = changed.count();
    QSignalSpy width(&model, &ActivityModel::windowWidthChanged);
    model.setWindowWidth(1100);
    EXPECT_EQ(changed.count(), before) << "no change of class or columns, no signal";
    EXPECT_EQ(width.count(), 1) << "the width itself did change";
    EXPECT_EQ(model.windowWidth(), 1100);
    // Setting the same width again must not signal either.
    model.setWindowWidth(1100);
    EXPECT_EQ(width.count(), 1);
}

TEST_F(ActivityScreenModelTest, AReloadThatChangesNothingSendsNoChange)
{
    byYear[2025] = {workout(QStringLiteral("Walking"), at(2025, 4, 3))};
    years = {2025};
    auto& model = make();
    model.appeared();
    ASSERT_EQ(model.content(), ActivityModel::List);
    // Created after the first load, so the signals of appearing are not counted.
    QSignalSpy changed(&model, &ActivityModel::changed);
    // The workouts changed, the year read again is the same: the view's bindings have nothing to read again.
    Q_EMIT workouts.workoutsChanged();
    EXPECT_EQ(changed.count(), 0);
    // Light is already the current appearance, so setting it again is no change.
    model.setIsDark(false);
    EXPECT_EQ(changed.count(), 0);

    byYear[2025].prepend(workout(QStringLiteral("Yoga"), at(2025, 5, 3)));
    Q_EMIT workouts.workoutsChanged();
    // The new workout alters the total and the sections, yet the reload sends one combined signal
    // and not one per altered value.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.yearWorkoutCount(), 2);
    model.setIsDark(true);
    EXPECT_EQ(changed.count(), 2) << "the appearance is one of them";
}
