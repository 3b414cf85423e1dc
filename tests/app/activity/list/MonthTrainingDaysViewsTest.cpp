// The training-days calendar on screen: weeks of seven 32-point cells in rows 44 points tall, 248 points wide,
// a day's mark and dots, the week start of the setting, hidden from screen readers; grabbed in light and dark
// for weeks starting on Sunday and on Monday, in a month that holds today and days still to come.
#include "app/activity/list/WorkoutListModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsKey.h"
#include "app/settings/SettingsManager.h"

#include "tests/app/steps/DataTestSupport.h"
#include "tests/support/QmlHarness.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace vexlo::activity {
namespace {

using test::QmlHarness;
using test::Scheme;

QDateTime utcAt(int day, int hour)
{
    return QDateTime(QDate(2025, 7, day), QTime(hour, 0), QTimeZone::utc());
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

/// July 2025 up to the 16th, today: a run, walks, a ride with a swim, a strength day of many sessions.
QList<WorkoutData> july()
{
    QList<WorkoutData> list{
        workout("Running", utcAt(16, 7), 35, false), workout("Walking", utcAt(15, 18), 40),
        workout("Walking", utcAt(15, 8), 25),        workout("Running", utcAt(15, 7), 30, false),
        workout("Cycling", utcAt(12, 9), 95, false), workout("Swimming", utcAt(12, 17), 30, true),
        workout("Yoga", utcAt(9, 20), 45),           workout("Running", utcAt(6, 7), 50, true),
        workout("HIIT", utcAt(3, 18), 25),
    };
    for (int i = 0; i < 7; ++i)
        list.append(workout("Traditional Strength Training", utcAt(1, 6 + i * 2), 15));
    return list;
}

const QByteArray calendarSource = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Rectangle {
    id: host
    required property WorkoutListModel workouts
    property QtObject settings: null
    color: Colors.systemGroupedBackground
    MonthTrainingDaysCalendar {
        objectName: "calendar"
        x: 16; y: 16
        monthDate: new Date(2025, 6, 10)
        workouts: host.workouts
        settings: host.settings
    }
}
)";

class MonthTrainingDaysViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reset();
        model.setWorkouts(july());
    }
    void TearDown() override { reset(); }
    static void reset()
    {
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
    }

    QVariantMap properties()
    {
        return {{QStringLiteral("workouts"), QVariant::fromValue(&model)},
                {QStringLiteral("settings"), QVariant::fromValue(&settings)}};
    }

    test::PinnedClock clock{utcAt(16, 19)};
    SettingsManager settings;
    WorkoutListModel model;
};

TEST_F(MonthTrainingDaysViewsTest, DaysStandInWeeksOfTheSettingsWeekStart)
{
    Settings::weekStartsOn().write(QStringLiteral("Sunday"));
    QmlHarness harness({280, 320});
    ASSERT_TRUE(harness.loadSource(calendarSource, properties()));
    // July 2025 starts on a Tuesday: two blanks before it in Sunday weeks, 5 rows.
    const QRectF grid = harness.sceneRect(QStringLiteral("calendar"));
    EXPECT_DOUBLE_EQ(grid.width(), 248);
    EXPECT_DOUBLE_EQ(grid.height(), 5 * 44 + 4 * 4);
    QRectF first = harness.sceneRect(QStringLiteral("trainingDay1"));
    EXPECT_DOUBLE_EQ(first.left() - grid.left(), 2 * 36);
    EXPECT_DOUBLE_EQ(first.size().width(), 32);
    EXPECT_DOUBLE_EQ(first.size().height(), 44);
    EXPECT_DOUBLE_EQ(harness.sceneRect(QStringLiteral("trainingDay6")).top(), first.top() + 48);

    Settings::weekStartsOn().write(QStringLiteral("Monday"));
    harness.settle();
    first = harness.sceneRect(QStringLiteral("trainingDay1"));
    EXPECT_DOUBLE_EQ(first.left() - grid.left(), 36);
    EXPECT_DOUBLE_EQ(harness.sceneRect(QStringLiteral("trainingDay7")).top(), first.top() + 48);
}

TEST_F(MonthTrainingDaysViewsTest, ADayShowsItsMarkAndItsFurtherWorkouts)
{
    QmlHarness harness({280, 320});
    ASSERT_TRUE(harness.loadSource(calendarSource, properties()));
    const auto inDay = [&](int day, const char* name) -> QQuickItem* {
        QQuickItem* cell = harness.item(QStringLiteral("trainingDay%1").arg(day));
        return cell ? cell->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
    };
    // The 15th: the walks (65 minutes) beat the run; two dots.
    ASSERT_NE(inDay(15, "trainingDayMark"), nullptr);
    EXPECT_TRUE(QmlHarness::isShown(inDay(15, "trainingDayMark")));
    EXPECT_EQ(inDay(15, "trainingDayMark")->property("name").toString(), "figure.walk");
    EXPECT_TRUE(QmlHarness::isShown(inDay(15, "trainingDayDots")));
    EXPECT_FALSE(QmlHarness::isShown(inDay(15, "trainingDayMore")));
    EXPECT_FALSE(QmlHarness::isShown(inDay(15, "trainingDayDot")));
    // The 6th: an indoor run.
    EXPECT_EQ(inDay(6, "trainingDayMark")->property("name").toString(), "figure.run.treadmill");
    EXPECT_FALSE(QmlHarness::isShown(inDay(6, "trainingDayDots")));
    // The 1st: seven sessions, "+6".
    EXPECT_TRUE(QmlHarness::isShown(inDay(1, "trainingDayMore")));
    EXPECT_EQ(inDay(1, "trainingDayMore")->property("text").toString(), "+6");
    // A day without workouts, past or still to come: the faint dot.
    EXPECT_TRUE(QmlHarness::isShown(inDay(2, "trainingDayDot")));
    EXPECT_FALSE(QmlHarness::isShown(inDay(2, "trainingDayMark")));
    EXPECT_TRUE(QmlHarness::isShown(inDay(28, "trainingDayDot")));
    EXPECT_EQ(harness.findAll(QStringLiteral("trainingPadding")).size(), 35 - 31);
}

TEST_F(MonthTrainingDaysViewsTest, Grabs)
{
    for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        for (const char* start : {"Sunday", "Monday"}) {
            Settings::weekStartsOn().write(QString::fromLatin1(start));
            QmlHarness harness({280, 280}, scheme);
            ASSERT_TRUE(harness.loadSource(calendarSource, properties()));
            harness.settle(100);
            EXPECT_FALSE(harness.grabPng(QStringLiteral("MonthTrainingDaysCalendar_") + start).isEmpty());
        }
    }
}

} // namespace
} // namespace vexlo::activity
