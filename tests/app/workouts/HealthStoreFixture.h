/*
 * Gives a test two handles on one temporary health file: the database, through which it writes
 * samples and grants access, and the store, which the code under test reads. The constructor opens
 * the database, allows every type, makes the workout repository and opens the store last; the
 * destructor lets the store's queue run dry before the members go. Static builders make workouts
 * and samples ready for a write batch, and waitUntil() serves results that arrive through the
 * event loop.
 */
#pragma once
// A real health store on a temporary file, written the way the device's sensors write it, with every type
// allowed; and a workout database beside it that the shared-instance seams point at.
#include "app/workouts/store/WorkoutEffort.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/health/HealthDatabase.h"
#include "platform/health/HealthStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vexlo::test {

/// Runs the GUI thread's events until `done` holds or 5 s pass.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    // The condition is tested before the clock, so one that already holds returns true without
    // running an event, and one met during the last round still counts after the limit has passed.
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // Does not wait for events: with none pending it returns at once and the loop tests the
        // condition again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

class HealthStoreFixture
{
public:
    HealthStoreFixture()
    {
        path = dir.filePath(QStringLiteral("health.sqlite3"));
        database = health::HealthDatabase::open(path);
        // EXPECT rather than ASSERT, because the fatal macros return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(database);
        allowEverything();
        repository = std::make_unique<WorkoutRepository>(dir.filePath(QStringLiteral("group")));
        store = health::HealthStore::open(path);
    }
    // Runs before any member is destroyed, so queued work still finds the store, the repository
    // and the file.
    ~HealthStoreFixture() { drain(); }
    HealthStoreFixture(const HealthStoreFixture&) = delete;
    HealthStoreFixture& operator=(const HealthStoreFixture&) = delete;

    /// Lets the store's queue run what is queued, including the work that queued work adds.
    void drain()
    {
        // Each empty block returns once the work ahead of it is done, but that work may have
        // queued more behind it. If A queues B and B queues C, three rounds are needed; twenty
        // allow for a chain of that length.
        for (int i = 0; i < 20; ++i)
            store->queue().sync([] {});
    }

    // Reading and sharing are granted separately, so both are set for each type. A test of refused
    // access can set its own status afterwards.
    void allowEverything()
    {
        health::TypeSet all;
        for (health::ObjectType type : health::allObjectTypes())
            all.insert(type);
        database->setReadStatus(all, health::AuthorizationStatus::sharingAuthorized);
        database->setShareStatus(all, health::AuthorizationStatus::sharingAuthorized);
    }

    void write(const health::HealthDatabase::WriteBatch& batch)
    {
        QString error;
        // A failure here leaves only this helper; the calling test goes on unless it checks for a
        // fatal failure itself.
        ASSERT_TRUE(database->write(batch, &error)) << error.toStdString();
    }

    static health::SourceRevision watch()
    {
        health::SourceRevision revision;
        revision.source = {QStringLiteral("Apple Watch"), QStringLiteral("com.apple.health.watch")};
        revision.productType = QStringLiteral("Watch7,3");
        return revision;
    }

    /// A workout of `minutes` from `start` with distance, energy and heart-rate statistics.
    static health::Workout workout(const QUuid& uuid, health::WorkoutActivityType type, const QDateTime& start,
                                   int minutes, double metres, std::optional<double> basal = 40)
    {
        using namespace health;
        Workout w;
        w.uuid = uuid;
        w.activityType = type;
        w.startDate = start;
        w.endDate = start.addSecs(minutes * 60);
        // In seconds and equal to the span from start to end, so the workout has no pauses: 30
        // minutes give 1800.
        w.duration = minutes * 60;
        w.sourceRevision = watch();
        // Finds or creates the entry for a type and gives it the workout's own span. The explicit
        // reference return matters: without it the lambda would return a copy and the sums set
        // below would be lost.
        const auto stat = [&](QuantityType q) -> Statistics& {
            Statistics& s = w.statistics[q];
            s.type = q;
            s.startDate = w.startDate;
            s.endDate = w.endDate;
            return s;
        };
        // Zero metres leaves the distance statistic out altogether rather than storing a zero. The
        // activity picks which distance type is filled, and walking and running is used for the
        // rest.
        if (metres > 0) {
            const QuantityType distance = type == WorkoutActivityType::cycling    ? QuantityType::distanceCycling
                                          : type == WorkoutActivityType::swimming ? QuantityType::distanceSwimming
                                          : int(type) == 67 ? QuantityType::distanceDownhillSnowSports
                                                            : QuantityType::distanceWalkingRunning;
            stat(distance).sumQuantity = Quantity(Unit::meter(), metres);
        }
        stat(QuantityType::activeEnergyBurned).sumQuantity = Quantity(Unit::kilocalorie(), 200);
        // Passing nullopt gives a workout without basal energy. With the default, active and basal
        // add up to 200 + 40 = 240 kcal.
        if (basal)
            stat(QuantityType::basalEnergyBurned).sumQuantity = Quantity(Unit::kilocalorie(), *basal);
        Statistics& heart = stat(QuantityType::heartRate);
        heart.averageQuantity = Quantity(Unit::countPerMinute(), 140);
        heart.maximumQuantity = Quantity(Unit::countPerMinute(), 170);
        return w;
    }

    static health::QuantitySample quantity(health::QuantityType type, const QDateTime& start, const QDateTime& end,
                                           double value, std::optional<QUuid> workout = std::nullopt,
                                           health::SourceRevision source = watch())
    {
        health::QuantitySample sample;
        // A new identifier on each call, so two samples with equal values still count as two.
        sample.uuid = QUuid::createUuid();
        sample.type = type;
        // The value is taken to be in the type's canonical unit already; nothing is converted.
        sample.quantity = health::Quantity(health::canonicalUnit(type), value);
        sample.startDate = start;
        sample.endDate = end;
        sample.sourceRevision = std::move(source);
        sample.workoutUuid = workout;
        return sample;
    }

    // Declared first and so destroyed last: the directory is deleted only after the store and the
    // database have closed their files.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<health::HealthDatabase> database;
    std::unique_ptr<WorkoutRepository> repository; // outlives the store, whose queued work may still use it
    std::unique_ptr<health::HealthStore> store;
};

} // namespace vexlo::test
