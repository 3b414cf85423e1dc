// The activity list's search state and its summary line, over the workout database.
#include "app/workouts/search/WorkoutSearchState.h"
#include "app/workouts/search/SearchFilterSummary.h"
#include "app/workouts/search/WorkoutSearchParser.h"
#include "app/workouts/search/WorkoutSearchService.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/ui/SystemVersion.h"

#include "tests/app/workouts/HealthStoreFixture.h"
#include "tests/app/workouts/WorkoutTestSupport.h"
#include "tests/support/Drain.h"

#include <QSignalSpy>

using namespace vexlo;
using namespace vexlo::test;
using Kind = WorkoutSearchState::PhaseKind;

namespace {

/// The app's search over the database, with a parser whose answers the test releases, in any order.
class PendingParses final : public WorkoutSearchService
{
public:
    // Keeps a reference, so the wrapped service has to outlive this object.
    explicit PendingParses(WorkoutSearchService& stored) : stored_(stored) {}

    // Entries stay after they are answered. An index therefore keeps naming the same search for
    // the whole test, counted from zero in the order the searches were made.
    QList<std::pair<QString, ParseCompletion>> pending;
    void answer(int index, std::optional<WorkoutSearchQuery> query)
    {
        // Works on a copy of the callback, so the entry stays whole and the running function
        // survives if the callback starts another search and the list moves its storage.
        auto completion = pending[index].second;
        completion(std::move(query));
    }

    void parse(const QString& text, ParseCompletion completion) override
    {
        pending.append({text, std::move(completion)});
    }
    QStringList distinctWorkoutTypes() const override { return stored_.distinctWorkoutTypes(); }
    QList<WorkoutData> search(const WorkoutSearchQuery& query, int offset, int count) const override
    {
        // Only parsing is faked; kinds and results come from the real database, so matching and
        // paging are tested as they run in the app.
        return stored_.search(query, offset, count);
    }
    bool isSearchAvailable() const override { return stored_.isSearchAvailable(); }

private:
    WorkoutSearchService& stored_;
};

// Builds the chain from the database up to the state. Each object refers to the one before it, and
// members are destroyed in reverse order of declaration, so the order of the fields matters.
class WorkoutSearchStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        repository = std::make_unique<WorkoutRepository>(dir.path());
        ASSERT_TRUE(
            repository->upsertBatch({workout(1, utc(2024, 5, 1), "Running"), workout(2, utc(2024, 5, 2), "Walking")}));
        stored = std::make_unique<RepositoryWorkoutSearch>(*repository, parser);
        parses = std::make_unique<PendingParses>(*stored);
        state = std::make_unique<WorkoutSearchState>(parses.get());
    }
    void TearDown() override
    {
        // The state goes first, while the service it points to still exists. The version is then
        // put back because it is global and would otherwise carry over into later tests.
        state.reset();
        SystemVersion::setMajorVersion(0);
    }
    static WorkoutSearchQuery kinds(QStringList names)
    {
        WorkoutSearchQuery query;
        query.activityTypes = std::move(names);
        return query;
    }
    /// Runs the parse answers already handed to the GUI thread.
    static void drainAnswers() { ASSERT_TRUE(vexlo::testing::drainMainThread()); }

    QTemporaryDir dir;
    std::unique_ptr<WorkoutRepository> repository;
    WorkoutSearchParser parser; // its parse is replaced: the test answers each one
    std::unique_ptr<RepositoryWorkoutSearch> stored;
    std::unique_ptr<PendingParses> parses;
    std::unique_ptr<WorkoutSearchState> state;
};

} // namespace

TEST_F(WorkoutSearchStateTest, BlankTextResetsAndTheQueryRunsOverTheStore)
{
    // Blank text is handled as a reset: the stored text is cleared too, and the parser is never
    // asked.
    state->setText(" \n ");
    state->search();
    EXPECT_EQ(state->text(), QString());
    EXPECT_EQ(state->phaseKind(), Kind::idle);
    EXPECT_TRUE(parses->pending.isEmpty());

    state->setText("  my runs ");
    state->search();
    // The parsing phase is set before search returns, so a view can show progress at once.
    EXPECT_EQ(state->phaseKind(), Kind::parsing);
    ASSERT_EQ(parses->pending.size(), 1);
    EXPECT_EQ(parses->pending[0].first, QStringLiteral("my runs"));
    parses->answer(0, kinds({"run"}));
    // Answers pass through the GUI thread's queue, so the result has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return state->phaseKind() == Kind::results; }));
    ASSERT_EQ(state->phase().workouts.size(), 1);
    EXPECT_EQ(state->phase().workouts[0].workoutType, QStringLiteral("Running"));
}

TEST_F(WorkoutSearchStateTest, OnlyTheNewestSearchSetsThePhase)
{
    state->setText("first");
    state->search();
    state->setText("second");
    state->search();
    // The newer search is answered first and the older one last. Without a check on which search
    // an answer belongs to, the late one would replace Walking with Running.
    parses->answer(1, kinds({"Walking"}));
    parses->answer(0, kinds({"Running"}));
    ASSERT_TRUE(waitUntil([&] { return state->phaseKind() == Kind::results; }));
    // Lets the outdated answer arrive before the check; otherwise the test could pass merely
    // because it had not been delivered yet.
    drainAnswers();
    EXPECT_EQ(state->phase().query.activityTypes, QStringList{"Walking"});

    state->setText("third");
    state->search();
    // A reset also cancels the search in progress: its answer still comes, but must not bring
    // results back to an idle list.
    state->reset();
    parses->answer(2, kinds({"Running"}));
    drainAnswers();
    EXPECT_EQ(state->phaseKind(), Kind::idle);
}

TEST_F(WorkoutSearchStateTest, KindsThatAreNotStoredAndFailures)
{
    // Each run adds one pending parse, so the last index belongs to the search just started.
    // Waiting for the end of parsing works for success and failure alike.
    const auto run = [&](std::optional<WorkoutSearchQuery> query) {
        state->setText("x");
        state->search();
        parses->answer(int(parses->pending.size()) - 1, std::move(query));
        EXPECT_TRUE(waitUntil([&] { return state->phaseKind() != Kind::parsing; }));
        return state->phase();
    };
    // When none of the names is stored, all of them are reported as they were given, the blank one
    // included.
    EXPECT_EQ(run(kinds({"Yoga", " ", "swim"})).unmatchedNames, (QStringList{"Yoga", " ", "swim"}));
    // One stored name is enough for results; Yoga is then passed over without being reported.
    EXPECT_EQ(run(kinds({"Yoga", "Walking"})).kind, Kind::results);
    WorkoutSearchQuery none;
    // A range without workouts gives results with an empty list. That differs from failed, which
    // means the text could not be turned into a query.
    none.startDate = utc(2030, 1, 1);
    const auto empty = run(none);
    EXPECT_EQ(empty.kind, Kind::results);
    EXPECT_TRUE(empty.workouts.isEmpty());
    EXPECT_EQ(run(std::nullopt).kind, Kind::failed);

    // With the database empty even Running is unknown, which shows that names are checked against
    // what is stored and not against a fixed list.
    ASSERT_TRUE(repository->deleteAll());
    EXPECT_EQ(run(kinds({"Running", "Hiking"})).unmatchedNames, (QStringList{"Running", "Hiking"}));

    // With this version the search ends as failed before the parser is asked, so the number of
    // pending parses must not grow.
    SystemVersion::setMajorVersion(26);
    const auto before = parses->pending.size();
    state->setText("runs");
    state->search();
    ASSERT_TRUE(waitUntil([&] { return state->phaseKind() == Kind::failed; }));
    EXPECT_EQ(parses->pending.size(), before);
}

TEST_F(WorkoutSearchStateTest, AnEqualPhaseNotifiesNobody)
{
    state->setText("runs");
    state->search();
    parses->answer(0, kinds({"Running"}));
    ASSERT_TRUE(waitUntil([&] { return state->phaseKind() == Kind::results; }));
    QSignalSpy spy(state.get(), &WorkoutSearchState::phaseChanged);
    state->search();
    parses->answer(1, kinds({"Running"}));
    drainAnswers();
    EXPECT_EQ(spy.count(), 2); // to parsing and back to results; an equal results phase would not count
    QSignalSpy textSpy(state.get(), &WorkoutSearchState::textChanged);
    state->setText("runs");
    // Setting the text it already has sends no signal.
    EXPECT_EQ(textSpy.count(), 0);
}

// A long history's results come a page at a time, newest first: the last page says that none follows, a page
// asked for past the end changes nothing, a workout saved while the results are shown is not listed twice, and one
// deleted meanwhile makes the next page skip none.
TEST_F(WorkoutSearchStateTest, ResultsBeyondTheFirstPageComeAPageAtATimeEachOnce)
{
    constexpr int page = WorkoutSearchState::pageSize;
    QList<WorkoutData> runs;
    // Together with the run of 2024 this makes two full pages and six more matches, so the third
    // page is a short one.
    for (int i = 0; i < 2 * page + 5; ++i)
        runs.append(workout(100 + i, utc(2020, 1, 1).addDays(i), "Running"));
    ASSERT_TRUE(repository->upsertBatch(runs));
    const auto idsOf = [](const QList<WorkoutData>& list) {
        QList<QUuid> ids;
        for (const auto& w : list)
            ids << w.id;
        return ids;
    };
    QList<QUuid> expected{uuidNumber(1)}; // the run of 2024 first, then the others newest first
    for (int i = 2 * page + 4; i >= 0; --i)
        expected << uuidNumber(100 + i);

    state->setText("runs");
    state->search();
    parses->answer(0, kinds({"Running"}));
    ASSERT_TRUE(waitUntil([&] { return state->phaseKind() == Kind::results; }));
    EXPECT_EQ(idsOf(state->phase().workouts), expected.mid(0, page));
    EXPECT_TRUE(state->phase().hasMore);

    // Saved while shown: newer than all, it moves each later match down a place.
    ASSERT_TRUE(repository->upsertBatch({workout(900, utc(2025, 1, 1), "Running")}));
    QSignalSpy phases(state.get(), &WorkoutSearchState::phaseChanged);
    state->loadMore();
    EXPECT_EQ(phases.count(), 1);
    // The new run pushes the last listed one onto the second page, where it is read again and
    // dropped as a duplicate. The list thus grows by one less than a page: with pages of 50 it
    // would reach 99. The new run itself sorts before the part being read and is not shown.
    EXPECT_EQ(idsOf(state->phase().workouts), expected.mid(0, 2 * page - 1));
    EXPECT_TRUE(state->phase().hasMore);

    // Deleted while shown: two listed matches go (one more than the save added), the later ones move up a place and
    // none is skipped.
    ASSERT_TRUE(repository->deleteWorkout(expected[page]));
    ASSERT_TRUE(repository->deleteWorkout(expected[page + 1]));
    // Counted from zero, the first match not yet listed now sits at place 2 * page - 2. That is
    // before both the number of rows read and the number listed, so neither would do as the offset
    // for this page. Deleted runs that are already listed stay until the next search.
    state->loadMore();
    EXPECT_EQ(idsOf(state->phase().workouts), expected);
    EXPECT_FALSE(state->phase().hasMore);
    state->loadMore();
    EXPECT_EQ(phases.count(), 2) << "past the last page nothing is read";

    // A new search starts from its first page again.
    state->setText("walks");
    state->search();
    parses->answer(1, kinds({"Walking"}));
    // Waits for the query and not just for results, since the search before this one ended in that
    // phase too.
    ASSERT_TRUE(waitUntil([&] { return state->phase().query == kinds({"Walking"}); }));
    EXPECT_EQ(idsOf(state->phase().workouts), QList<QUuid>{uuidNumber(2)});
    EXPECT_FALSE(state->phase().hasMore);
    state->reset();
    // After a reset there is no query to continue, so asking for more must leave the state idle.
    state->loadMore();
    EXPECT_EQ(state->phaseKind(), Kind::idle);
}

TEST(SearchFilterSummary, PartsInTheirFixedOrder)
{
    const CalendarSettings calendar{QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday};
    const auto summary = [&](const WorkoutSearchQuery& q, UnitSystem units = UnitSystem::metric) {
        return SearchFilterSummary::filterSummary(q, units, calendar);
    };
    EXPECT_EQ(summary({}), QString());
    WorkoutSearchQuery q;
    // The default sort, newest first, is not mentioned; only the limit shows.
    q.limit = 5;
    EXPECT_EQ(summary(q), QStringLiteral("top 5"));
    q = {};
    q.minDistanceMeters = 5000;
    EXPECT_EQ(summary(q), QStringLiteral("over 5 km"));
    // Distances are stored in metres and shown with at most one decimal here: 5000 m is 5 km
    // without a trailing zero, or about 3.107 miles, shown as 3.1.
    EXPECT_EQ(summary(q, UnitSystem::imperial), QStringLiteral("over 3.1 mi"));
    q = {};
    q.maxDuration = 1800;
    EXPECT_EQ(summary(q), QStringLiteral("under 30 min"));
    q.minDuration = 1500;
    q.maxDuration = 2700;
    EXPECT_EQ(summary(q), QStringLiteral("25 - 45 min"));
    q = {};
    // The end of a query is the midnight after its last day, so the summary steps back one day:
    // March 1 reads as February 28.
    q.endDate = utc(2026, 3, 1, 0);
    EXPECT_EQ(summary(q), QStringLiteral("until Feb 28, 2026"));
    q.startDate = utc(2026, 2, 1, 0);
    EXPECT_EQ(summary(q), QStringLiteral("Feb 1, 2026 - Feb 28, 2026"));
    q = {};
    // A missing hour is filled with the edge of the day. The end hour counts as a whole hour, so 9
    // reads as 9:59.
    q.startHour = 6;
    EXPECT_EQ(summary(q), QStringLiteral("6:00 - 23:59"));
    q = {};
    q.endHour = 9;
    EXPECT_EQ(summary(q), QStringLiteral("0:00 - 9:59"));
    q = {};
    // Days are listed in week order from Sunday, not in the order given, and 9 is left out because
    // it is no weekday.
    q.daysOfWeek = {7, 1, 9};
    EXPECT_EQ(summary(q), QStringLiteral("Sun, Sat"));

    WorkoutSearchQuery full;
    full.sort = WorkoutSearchQuery::Sort::longestDistance;
    full.limit = 3;
    // Names are turned into the stored kinds they match: run and running both lead to Run, which
    // is listed once, while strength leads to two kinds.
    full.activityTypes = {"run", "running", "strength"};
    full.minDistanceMeters = 5500;
    EXPECT_EQ(summary(full), QStringLiteral("Run, Traditional Strength Training, Functional Strength Training · "
                                            "over 5.5 km · farthest · top 3"));
    WorkoutSearchQuery blank;
    // Blank names match no kind, in agreement with how the query itself matches.
    blank.activityTypes = {" "};
    EXPECT_EQ(SearchFilterSummary::matchedWorkoutTypeNames(blank), QStringList{});
}
