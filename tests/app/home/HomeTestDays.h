#pragma once
// The step days and the store the home tab's view tests show.
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/settings/SettingsSuite.h"
#include "app/steps/DataStore.h"
#include "app/steps/RecordCoding.h"
#include "app/steps/StepDailyRecord.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/ui/Platform.h"
#include "platform/ui/SystemVersion.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"
#include "tests/support/NoStoreServices.h"
#include "tests/support/TemporarySettings.h"

#include <QDateTime>
#include <QList>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <memory>

namespace vexlo::test {

/// Six weeks of days before `today`: every third one short of a 9,000-step goal, the others over it, each with its
/// distance, calories and hours from 7 to 20 (the turn of the year lies in them when today is early in January).
inline QList<StepDailyRecord> sixWeeksOfHomeDays(const QDateTime& today)
{
    QList<StepDailyRecord> records;
    for (int back = 42; back >= 1; --back) {
        StepDailyRecord record = day(today.addDays(-back), back % 3 == 0 ? 5400 + 31 * back : 9400 + 97 * back);
        record.distance = record.stepCount * 0.00075;
        record.calories = record.stepCount * 0.04;
        for (int hour = 7; hour < 21; ++hour)
            record.hourlySteps.append({hour, record.stepCount / 14});
        records.append(record);
    }
    return records;
}

/// The home tab's store on 2 January 2026 at 10:05: the six weeks before, this morning's steps in the health
/// store, a 9,000-step goal and an empty workout database for the history. Call `setUpStore` from SetUp (under
/// ASSERT) and `tearDownStore` from TearDown.
class HomeStoreFixture
{
protected:
    void setUpStore()
    {
        ASSERT_TRUE(dir_.isValid());
        // The history column and sheet read the stored workouts.
        repository_ = std::make_unique<WorkoutRepository>(dir_.filePath(QStringLiteral("group")));
        settings_.setStepGoal(9000);
        suite_.suite().setValue(QStringLiteral("stepRecords"),
                                RecordCoding::encodeStepRecords(sixWeeksOfHomeDays(today_)));
        for (int hour = 7; hour < 10; ++hour)
            health_.addSteps(at(2026, 1, 2, hour), 900 + 40 * hour, 30);
        store_ = std::make_unique<DataStore>(health_, noStepStoreServices());
        QSignalSpy rebuilt(store_.get(), &DataStore::cachesRebuilt);
        ASSERT_TRUE(processEventsUntil([&] { return rebuilt.count() >= 1; }, 5000));
    }

    void tearDownStore()
    {
        store_.reset();
        repository_.reset();
        health_.release();
        QThreadPool::globalInstance()->waitForDone(5000);
        EXPECT_TRUE(vexlo::testing::drainMainThread());
        vexlo::SystemVersion::setMajorVersion(ui::Platform::defaultSystemVersion);
    }

    QDateTime today_ = at(2026, 1, 2, 0, 0);
    PinnedClock clock_{at(2026, 1, 2, 10, 5)};
    QTemporaryDir dir_;
    FakeHealthStore health_;
    TemporarySettings suite_;
    SettingsManager settings_;
    std::unique_ptr<WorkoutRepository> repository_;
    std::unique_ptr<DataStore> store_;
};

} // namespace vexlo::test
