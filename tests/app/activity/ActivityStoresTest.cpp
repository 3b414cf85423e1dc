// The Activity tab's workouts over a real workout database: the list hears of every save and deletion.
#include "app/activity/ActivityStores.h"
#include "app/activity/list/ActivityModel.h"
#include "app/workouts/search/WorkoutSearchParser.h"
#include "app/workouts/store/DataStoreWorkouts.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/health/HealthStore.h"

#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/workouts/WorkoutTestSupport.h"
#include "tests/support/TemporarySettings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

using namespace vexlo;
using namespace vexlo::activity;
using test::at;

TEST(StoreActivityWorkouts, TheListReadsItsYearAgainAfterEverySaveAndDeletion)
{
    // All three workouts fall on 16 to 18 June 2025, inside the year the clock is pinned to.
    test::PinnedClock clock(at(2025, 6, 18, 15));
    QTemporaryDir container;
    ASSERT_TRUE(container.isValid());
    const auto health = health::HealthStore::open(container.filePath(QStringLiteral("health.sqlite")));
    ASSERT_TRUE(health);
    WorkoutRepository repository(container.path());
    const test::TemporarySettings settings;
    DataStoreWorkouts side(*health, repository, settings.suite());
    const WorkoutSearchParser parser;
    StoreActivityWorkouts workouts(repository, side, parser);
    ActivityModel model;
    // The model is declared after the workouts it points at, so it is destroyed before them.
    model.setWorkouts(&workouts);
    model.loadYearWorkouts();
    ASSERT_EQ(model.yearWorkoutCount(), 0);
    // The spy starts after the first load, so the count at the end covers the four writes and
    // nothing earlier.
    QSignalSpy changed(&workouts, &ActivityWorkouts::workoutsChanged);

    // A workout finished on the phone is saved on the GUI thread; an import saves its batch on a thread of its own.
    ASSERT_TRUE(repository.upsert(test::workout(1, at(2025, 6, 18, 8))));
    // The wait runs the event loop, so a change delivered later through that loop still reaches
    // the model before the count is judged.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.yearWorkoutCount() == 1; }));
    bool imported = false;
    // The join comes before `imported` is read, so the flag needs no lock. The batch adds two
    // workouts and takes the count from 1 to 3.
    std::thread import([&] {
        imported = repository.upsertBatch({test::workout(2, at(2025, 6, 17, 8)), test::workout(3, at(2025, 6, 16, 8))});
    });
    import.join();
    ASSERT_TRUE(imported);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.yearWorkoutCount() == 3; }));

    ASSERT_TRUE(repository.deleteWorkout(test::uuidNumber(2)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.yearWorkoutCount() == 2; }));
    ASSERT_TRUE(repository.deleteAll());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.yearWorkoutCount() == 0; }));
    // One upsert, one batch, one deletion and one clearing make 4: the batch of two signals once,
    // not once a workout.
    EXPECT_EQ(changed.count(), 4) << "once a write, each on the GUI thread";
}
