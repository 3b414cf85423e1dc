// The training-days grid: the week start of the app's one rule, the weeks of short and long months, the day
// slots with their dominant kind and further workouts, and the model that follows the settings.
#include "app/activity/list/MonthTrainingDays.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsKey.h"
#include "app/settings/SettingsManager.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace vexlo::activity {
namespace {

const QTimeZone utc = QTimeZone::utc();

QDateTime utcAt(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), utc);
}

WorkoutData workout(const char* type, QDateTime start, double minutes, std::optional<bool> indoor = std::nullopt)
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = QString::fromLatin1(type);
    w.startDate = std::move(start);
    w.duration = minutes * 60;
    w.isIndoor = indoor;
    return w;
}

TEST(TrainingDays, WeeksStartOnSundayOnlyForExactlySunday)
{
    struct Case
    {
        QDateTime month;
        const char* weekStartsOn;
        int blanks;
    };
    const Case cases[] = {
        {utcAt(2025, 6, 15), "Sunday", 0},                                    // June 2025 starts on a Sunday
        {utcAt(2025, 6, 15), "Monday", 6}, {utcAt(2025, 9, 30), "Monday", 0}, // September 2025 starts on a Monday
        {utcAt(2025, 9, 30), "Sunday", 1}, {utcAt(2025, 9, 30), "sunday", 0}, // anything but "Sunday" starts on Monday
        {utcAt(2025, 9, 30), "", 0},       {utcAt(2025, 3, 1), "Sunday", 6},  // March 2025 starts on a Saturday
        {utcAt(2025, 3, 1), "Monday", 5},  {QDateTime(), "Sunday", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month.toString(Qt::ISODate).toStdString() + " " + c.weekStartsOn);
        EXPECT_EQ(leadingBlankDays(c.month, QString::fromLatin1(c.weekStartsOn), utc), c.blanks);
    }
}

TEST(TrainingDays, MonthsHaveFourToSixWeeksOfSevenCells)
{
    // February 2026 starts on a Sunday and has 28 days: four full weeks.
    const auto february = calendarWeeks(utcAt(2026, 2, 10), {}, u"Sunday", utc);
    ASSERT_EQ(february.size(), 4);
    EXPECT_TRUE(february.first().first().inMonth);
    EXPECT_EQ(february.first().first().day, 1);
    EXPECT_EQ(february.last().last().day, 28);

    // March 2025: 6 blanks and 31 days are 37 cells, padded to 42.
    const auto march = calendarWeeks(utcAt(2025, 3, 10), {}, u"Sunday", utc);
    ASSERT_EQ(march.size(), 6);
    int inMonth = 0;
    for (const auto& week : march) {
        ASSERT_EQ(week.size(), 7);
        for (const CalendarDay& day : week) {
            inMonth += day.inMonth ? 1 : 0;
            EXPECT_FALSE(day.workouts.has_value()) << "a month without workouts";
        }
    }
    EXPECT_EQ(inMonth, 31);
    EXPECT_FALSE(march[0][5].inMonth);
    EXPECT_EQ(march[0][6].day, 1);
    EXPECT_EQ(march[5][1].day, 31);
    EXPECT_FALSE(march[5][2].inMonth);

    EXPECT_EQ(calendarWeeks(utcAt(2025, 3, 10), {}, u"Monday", utc).size(), 6);
    EXPECT_EQ(calendarWeeks(utcAt(2025, 9, 10), {}, u"Monday", utc).size(), 5);
    EXPECT_TRUE(calendarWeeks(QDateTime(), {}, u"Sunday", utc).isEmpty());
}

TEST(TrainingDays, TheKindWithMostTimeWinsTheDay)
{
    const WorkoutData run = workout("Running", utcAt(2025, 3, 12, 7), 30);
    const WorkoutData lateWalk = workout("Walking", utcAt(2025, 3, 12, 19), 20);
    const WorkoutData earlyWalk = workout("Walking", utcAt(2025, 3, 12, 6), 20);
    // The list's order (newest first) decides which walk stands for the day.
    const auto slots = dayWorkouts(utcAt(2025, 3, 1), {lateWalk, run, earlyWalk}, utc);
    ASSERT_EQ(slots.size(), 31);
    ASSERT_TRUE(slots[11].has_value());
    EXPECT_EQ(slots[11]->dominant.id, lateWalk.id);
    QList<QUuid> byStart;
    for (const auto& w : slots[11]->workouts)
        byStart.append(w.id);
    EXPECT_EQ(byStart, (QList<QUuid>{earlyWalk.id, run.id, lateWalk.id}));
    QList<QUuid> others;
    for (const auto& w : slots[11]->otherWorkouts())
        others.append(w.id);
    EXPECT_EQ(others, (QList<QUuid>{earlyWalk.id, run.id}));
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(slots[i].has_value(), i == 11) << i;

    EXPECT_EQ(dominantWorkout({}), std::nullopt);
    // Kinds are their exact names: the two strength trainings are not merged here.
    const auto strength = dominantWorkout({workout("Traditional Strength Training", utcAt(2025, 3, 1), 20),
                                           workout("Functional Strength Training", utcAt(2025, 3, 1), 15),
                                           workout("Running", utcAt(2025, 3, 1), 25),
                                           workout("Functional Strength Training", utcAt(2025, 3, 1), 15)});
    EXPECT_EQ(strength->workoutType, "Functional Strength Training");
    // A tie goes to the kind met first.
    const auto tie =
        dominantWorkout({workout("Yoga", utcAt(2025, 3, 1), 30), workout("Running", utcAt(2025, 3, 1), 30)});
    EXPECT_EQ(tie->workoutType, "Yoga");
}

TEST(TrainingDays, DaysPastTheMonthsEndAreDropped)
{
    // A workout of March 31 handed to April (30 days) has no cell.
    const auto slots = dayWorkouts(utcAt(2025, 4, 10), {workout("Running", utcAt(2025, 3, 31), 30)}, utc);
    ASSERT_EQ(slots.size(), 30);
    for (const auto& slot : slots)
        EXPECT_FALSE(slot.has_value());
    // Days are the user's calendar days: 01:00 UTC on April 2 is April 1 in New York.
    const auto newYork =
        dayWorkouts(utcAt(2025, 4, 10), {workout("Yoga", utcAt(2025, 4, 2, 1), 30)}, QTimeZone("America/New_York"));
    EXPECT_TRUE(newYork[0].has_value());
    EXPECT_FALSE(newYork[1].has_value());
}

TEST(TrainingDays, FurtherWorkoutsAreDotsUpToFourThenACount)
{
    EXPECT_EQ(extraWorkoutsText(0), "");
    EXPECT_EQ(extraWorkoutsText(4), "");
    EXPECT_EQ(extraWorkoutsText(5), "+5");
    EXPECT_EQ(extraWorkoutsText(12), "+12");
}

class TrainingDaysModelTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
    }

    static QVariant cell(const MonthTrainingDaysModel& model, int row, MonthTrainingDaysModel::Role role)
    {
        return model.data(model.index(row), role);
    }

    SettingsManager settings;
};

TEST_F(TrainingDaysModelTest, CellsCarryTheMarkTheDotsAndTheCount)
{
    QList<WorkoutData> list;
    for (int i = 0; i < 6; ++i)
        list.append(workout(i == 0 ? "Running" : "Walking", utcAt(2025, 3, 20, 6 + i), i == 0 ? 90 : 10, true));
    list.append(workout("Running", utcAt(2025, 3, 3, 7), 30, true));
    list.append(workout("Cycling", utcAt(2025, 3, 3, 18), 20));
    WorkoutListModel workouts;
    workouts.setWorkouts(list);

    Settings::weekStartsOn().write(QStringLiteral("Sunday"));
    MonthTrainingDaysModel model;
    model.setSettings(&settings);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setMonthDate(utcAt(2025, 3, 1));
    model.setWorkouts(&workouts);
    ASSERT_EQ(model.rowCount(), 42);
    EXPECT_EQ(model.weekCount(), 6);

    const int march3 = 6 + 2;
    EXPECT_TRUE(cell(model, march3, MonthTrainingDaysModel::HasWorkoutsRole).toBool());
    EXPECT_EQ(cell(model, march3, MonthTrainingDaysModel::DayRole).toInt(), 3);
    EXPECT_EQ(cell(model, march3, MonthTrainingDaysModel::SymbolNameRole).toString(), "figure.run.treadmill");
    EXPECT_EQ(cell(model, march3, MonthTrainingDaysModel::MarkColorRole).value<QColor>(), QColor(0xAF, 0x52, 0xDE));
    const QVariantList dots = cell(model, march3, MonthTrainingDaysModel::ExtraColorsRole).toList();
    ASSERT_EQ(dots.size(), 1);
    EXPECT_EQ(dots.first().value<QColor>(), QColor(0x34, 0xC7, 0x59)); // the ride, green
    EXPECT_EQ(cell(model, march3, MonthTrainingDaysModel::ExtraTextRole).toString(), "");

    // Six workouts: the run's 90 minutes beat five 10-minute walks; five more are a count, not dots.
    const int march20 = 6 + 19;
    EXPECT_EQ(cell(model, march20, MonthTrainingDaysModel::SymbolNameRole).toString(), "figure.run.treadmill");
    EXPECT_TRUE(cell(model, march20, MonthTrainingDaysModel::ExtraColorsRole).toList().isEmpty());
    EXPECT_EQ(cell(model, march20, MonthTrainingDaysModel::ExtraTextRole).toString(), "+5");

    EXPECT_FALSE(cell(model, 0, MonthTrainingDaysModel::InMonthRole).toBool());
    EXPECT_TRUE(cell(model, 6 + 4, MonthTrainingDaysModel::InMonthRole).toBool());
    EXPECT_FALSE(cell(model, 6 + 4, MonthTrainingDaysModel::HasWorkoutsRole).toBool());

    // The week start follows the setting: Monday weeks give March 2025 five blanks, still six weeks.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    Settings::weekStartsOn().write(QStringLiteral("Monday"));
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(cell(model, 5, MonthTrainingDaysModel::DayRole).toInt(), 1);
    EXPECT_EQ(model.weekCount(), 6);

    // A new list is shown at once.
    workouts.setWorkouts({});
    EXPECT_FALSE(cell(model, 5 + 2, MonthTrainingDaysModel::HasWorkoutsRole).toBool());
}

} // namespace
} // namespace vexlo::activity
