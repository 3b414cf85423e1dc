/*
 * Checks that the workout list hands out whole records through its roles and through workoutAt,
 * and that it resets only when the records differ. Records travel as QVariant and come back
 * through workoutFromValue, which gives nullopt for a value that holds no workout. The month
 * title's text is checked here as well.
 */
#include "app/activity/list/WorkoutListModel.h"
#include "app/activity/list/MonthTitle.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace vexlo::activity {
namespace {

// Each call draws a new random id, so two calls with equal arguments still give different records.
// A test that compares records must keep the one it made.
WorkoutData workout(const char* type, double minutes)
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = QString::fromLatin1(type);
    w.startDate = QDateTime(QDate(2025, 3, 4), QTime(7, 0), QTimeZone::utc());
    w.duration = minutes * 60;
    return w;
}

TEST(WorkoutListModel, RowsCarryTheWholeRecordAndItsUpperCaseId)
{
    WorkoutListModel model;
    const auto run = workout("Running", 30);
    model.setWorkouts({run, workout("Yoga", 45)});
    ASSERT_EQ(model.rowCount(), 2);
    const auto value = model.data(model.index(0), WorkoutListModel::WorkoutRole);
    EXPECT_EQ(workoutFromValue(value), run);
    EXPECT_EQ(model.data(model.index(0), WorkoutListModel::WorkoutIdRole).toString(),
              run.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(workoutFromValue(model.workoutAt(1))->workoutType, "Yoga");
    // With two rows, index 2 is the first one past the end; it and -1 give an invalid QVariant.
    EXPECT_FALSE(model.workoutAt(2).isValid());
    EXPECT_FALSE(model.workoutAt(-1).isValid());
}

TEST(WorkoutListModel, OnlyARealChangeResetsTheList)
{
    WorkoutListModel model;
    const QList<WorkoutData> list{workout("Running", 30)};
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy counts(&model, &WorkoutListModel::countChanged);
    model.setWorkouts(list);
    model.setWorkouts(list);
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(counts.size(), 1);
    // The copy keeps the id, so only the duration differs: the model has to compare whole records,
    // not ids or the count.
    auto longer = list;
    longer.first().duration += 60;
    model.setWorkouts(longer);
    EXPECT_EQ(resets.size(), 2);
    EXPECT_EQ(counts.size(), 1); // same count, other record
}

TEST(WorkoutListModel, OtherValuesAreNoWorkout)
{
    EXPECT_EQ(workoutFromValue(QVariant()), std::nullopt);
    EXPECT_EQ(workoutFromValue(QVariant(QStringLiteral("Running"))), std::nullopt);
}

TEST(MonthTitle, NamesTheMonthInFullWithItsYear)
{
    // The default locale is process-wide; setting it keeps the expected English text independent
    // of the machine's language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(monthTitle(QDateTime(QDate(2025, 3, 1), QTime(0, 0))), "March 2025");
}

} // namespace
} // namespace vexlo::activity
