// The month grid and the day rows as the history screen places them: the cells show their day's figures and
// say them to a screen reader, taps select and clear days, future days are hatched, the rows show their figures;
// grabs of both in light and dark.
#include "app/settings/Settings.h"
#include "app/settings/SettingsKey.h"
#include "app/settings/SettingsManager.h"

#include "tests/app/steps/DataTestSupport.h"
#include "tests/support/QmlHarness.h"

#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Names the plugin classes of QML modules that are linked statically; without the reference the
// linker may drop them and the imports in the sources below would fail. The macros stand outside
// the namespaces because each declares a function that has to be found at global scope.
Q_IMPORT_QML_PLUGIN(Vexlo_HistoryPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)

namespace vexlo::history {
namespace {

// JavaScript counts months from 0, so Date(2025, 2, 1) is 1 March. The tap handler stores the date
// it gets as the grid's selectedDate, which closes the loop that lets a second tap clear a day,
// and it notes an invalid date as "cleared". The data holds the special cases the tests look for:
// five workout kinds on the 7th, workout days without kinds on the 4th, 8th and 12th, and steps on
// the 25th, a day still to come. Column margins of 16 leave a strip of bare background.
const QByteArray screenSource = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.History

Rectangle {
    id: root
    color: Colors.appBackground
    property var lastTap: "none"
    property int tapCount: 0
    property int rowTaps: 0
    property QtObject settings: null

    Column {
        x: 16
        y: 20
        width: root.width - 32
        spacing: 12

        CalendarMonthView {

            settings: root.settings
            id: grid
            objectName: "grid"
            width: parent.width
            date: new Date(2025, 2, 1)
            dayProgresses: ({ "1": 1.0, "2": 0.35, "3": 0.8, "4": 1.0, "5": 0.55, "6": 1.0, "7": 1.0, "8": 0.2,
                              "9": 0.95, "10": 1.0, "11": 0.62, "12": 1.0, "13": 0.4, "14": 1.0, "15": 1.0,
                              "16": 0.7, "17": 1.0, "18": 0.12 })
            dayStepCounts: ({ "1": 10400, "2": 3500, "3": 8020, "4": 12600, "5": 5500, "6": 10100, "7": 15321,
                           "8": 2010, "9": 9480, "10": 10999, "11": 6200, "12": 11800, "13": 4000, "14": 13000,
                           "15": 10200, "16": 7000, "17": 10400, "18": 640, "25": 9000 })
            restDays: [9, 16]
            workoutDays: [4, 8, 12]
            dayWorkoutTypes: ({ "7": ["Walking", "Running", "Cycling", "Yoga", "HIIT"], "14": ["Hiking"] })
            selectedDate: undefined
            onDayTapped: date => {
                root.tapCount += 1;
                root.lastTap = isNaN(date.getTime()) ? "cleared" : date.getDate();
                grid.selectedDate = date;
            }
        }

        DailyRecordRow {

            settings: root.settings
            objectName: "todayRow"
            width: parent.width
            date: new Date(2025, 2, 18, 10, 0)
            stepCount: 640
            goal: 10000
            distance: 0.48
            calories: 25.4
            onTapped: root.rowTaps += 1
        }
        DailyRecordRow {
            settings: root.settings
            objectName: "reachedRow"
            width: parent.width
            date: new Date(2025, 2, 17)
            stepCount: 10400
            goal: 10000
            distance: 7.9
            calories: 412.6
        }
        DailyRecordRow {
            settings: root.settings
            objectName: "monthRow"
            width: parent.width
            date: new Date(2025, 2, 16)
            stepCount: 7000
            goal: 10000
            distance: 5.1
            calories: 286
            showMonth: true
        }
    }
}
)";

class CalendarViewsTest : public ::testing::Test
{
protected:
    // Reset both before and after, so that neither an earlier suite's values nor those written
    // here, such as the Monday week start, reach another test.
    void SetUp() override
    {
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
    }
    void TearDown() override
    {
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
    }

    // The key is the model's identity for the position, an ISO date or "blank-" with the position
    // number. The result is null when no such cell exists, and some tests check for exactly that.
    QQuickItem* cell(const test::QmlHarness& harness, const QString& dayKey) const
    {
        return harness.item(QStringLiteral("calendarDay-") + dayKey);
    }

    static QString childText(QQuickItem* item, const char* name)
    {
        // A missing child gives a marker text instead of an empty one, so a renamed item fails
        // with a clear message and cannot pass for an empty label.
        QObject* child = item ? item->findChild<QObject*>(QString::fromLatin1(name)) : nullptr;
        return child ? child->property("text").toString() : QStringLiteral("<missing>");
    }

    /// Items named `name` under `item`, through the visual tree (where repeated delegates live).
    static int shownCount(QQuickItem* item, const char* name)
    {
        int count = 0;
        // findChild follows QObject ownership, which need not match the visual tree for items made
        // by a Repeater, hence the walk over childItems(). Hidden items are not counted, but their
        // children are still visited. The item must not be null.
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == QLatin1String(name) && test::QmlHarness::isShown(child))
                ++count;
            count += shownCount(child, name);
        }
        return count;
    }

    // False covers a hidden child and one that was never made, so a cell is free to leave out a
    // part it does not show.
    static bool childShown(QQuickItem* item, const char* name)
    {
        auto* child = item ? item->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
        return child && test::QmlHarness::isShown(child);
    }

    // Today is Tuesday 18 March 2025. In the grid the 18th is thus the last day that can be
    // tapped, and the 19th the first that is hatched.
    test::PinnedClock clock{test::at(2025, 3, 18, 15)};
    SettingsManager settings;
};

TEST_F(CalendarViewsTest, CellsShowTheirDaysFigures)
{
    test::QmlHarness harness;
    // The settings are handed in as an initial property of the root, which the grid and the rows
    // bind to.
    ASSERT_TRUE(harness.loadSource(screenSource, {{"settings", QVariant::fromValue(&settings)}}));

    EXPECT_EQ(harness.text("calendarMonthTitle"), "March");
    EXPECT_EQ(harness.text("calendarYearTitle"), "2025");
    QStringList letters;
    for (int i = 0; i < 7; ++i)
        letters.append(harness.text(QStringLiteral("calendarWeekday%1").arg(i)));
    EXPECT_EQ(letters, (QStringList{"S", "M", "T", "W", "T", "F", "S"}));
    // Each position has a background, blanks included: 6 + 31 = 37, rounded up to 42.
    EXPECT_EQ(harness.findAll(QStringLiteral("cellBackground")).size(), 42) << "March 2025 takes six weeks";

    QQuickItem* seventh = cell(harness, "2025-03-07");
    ASSERT_NE(seventh, nullptr);
    EXPECT_EQ(childText(seventh, "cellDayNumber"), "7");
    // The cell shortens 15,321 to whole thousands, while the accessible name below gives the full
    // figure.
    EXPECT_EQ(childText(seventh, "cellStepCount"), "15K");
    // At most three symbols fit; the other two of the five kinds are summed up as "+2". The
    // accessible name still lists all five.
    EXPECT_EQ(shownCount(seventh, "cellWorkoutSymbol"), 3);
    EXPECT_EQ(childText(seventh, "cellExtraWorkouts"), "+2");
    EXPECT_EQ(test::QmlHarness::accessibleName(seventh),
              "Friday, March 7, 15,321 steps, Goal reached, Workouts: Walk, Run, Cycle, Yoga, HIIT");
    EXPECT_FALSE(childShown(seventh, "cellFutureHatch"));

    QQuickItem* fourth = cell(harness, "2025-03-04");
    EXPECT_EQ(shownCount(fourth, "cellWorkoutSymbol"), 1) << "a workout day without kinds draws one symbol";
    EXPECT_FALSE(childShown(fourth, "cellExtraWorkouts"));

    QQuickItem* restDay = cell(harness, "2025-03-09");
    // 9,480 steps are short of the goal, at a progress of 0.95, so the name has no goal part. The
    // rest day mark is spoken as well.
    EXPECT_EQ(test::QmlHarness::accessibleName(restDay), "Sunday, March 9, 9,480 steps, Rest day");

    // The source gives this day 9,000 steps. They must stay hidden because the day is after today,
    // not because there is no figure.
    QQuickItem* future = cell(harness, "2025-03-25");
    EXPECT_TRUE(childShown(future, "cellFutureHatch"));
    EXPECT_EQ(childText(future, "cellDayNumber"), "25");
    EXPECT_FALSE(childShown(future, "cellStepCount")) << "a future day shows its number only";
    EXPECT_FALSE(childShown(future, "cellWorkoutRow"));
    // The role tells a screen reader whether the cell can be activated, so it has to agree with
    // what a tap does.
    EXPECT_EQ(test::QmlHarness::accessibleRole(future), QAccessible::StaticText) << "a future day takes no tap";
    EXPECT_EQ(test::QmlHarness::accessibleRole(seventh), QAccessible::Button);

    QQuickItem* blank = cell(harness, "blank-0");
    ASSERT_NE(blank, nullptr);
    EXPECT_FALSE(childShown(blank, "cellDayNumber"));
    EXPECT_FALSE(childShown(blank, "cellSelectionTint"));
    EXPECT_FALSE(childShown(blank, "cellFutureHatch"));
    // A blank keeps its background item so that it holds its place in the grid, but the item is
    // fully transparent.
    EXPECT_EQ(
        blank->findChild<QQuickItem*>(QStringLiteral("cellBackground"))->property("color").value<QColor>().alpha(), 0);

    // Cells are a third taller than wide, and seven with their gaps fill the width.
    const QRectF first = harness.sceneRect("calendarDay-2025-03-01");
    EXPECT_NEAR(first.height() / first.width(), 4.0 / 3.0, 0.01);
    // Seven cells have six gaps between them, so the 36 left over makes 6 for each gap.
    EXPECT_NEAR(7 * first.width() + 36, harness.sceneRect("grid").width(), 0.5);
    // The month's height is its six weeks exactly, and each letter stands over its column.
    EXPECT_NEAR(harness.sceneRect("calendarDay-blank-41").bottom(), harness.sceneRect("grid").bottom(), 0.5);
    // 1 March 2025 is a Saturday, the last column from Sunday, and the 2nd opens the next row in
    // column 0. Between them they check both edges of the header.
    EXPECT_NEAR(harness.sceneRect("calendarWeekday6").center().x(), first.center().x(), 0.5);
    EXPECT_NEAR(harness.sceneRect("calendarWeekday0").center().x(),
                harness.sceneRect("calendarDay-2025-03-02").center().x(), 0.5);
}

TEST_F(CalendarViewsTest, TapsSelectAndClearDays)
{
    test::QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(screenSource, {{"settings", QVariant::fromValue(&settings)}}));
    QQuickItem* root = harness.root();

    // tap() reports whether the item could be tapped; what the tap led to is read from the root's
    // properties afterwards.
    ASSERT_TRUE(harness.tap("calendarDay-2025-03-12"));
    EXPECT_EQ(root->property("lastTap").toInt(), 12);
    EXPECT_TRUE(childShown(cell(harness, "2025-03-12"), "cellSelectionTint"));
    EXPECT_FALSE(childShown(cell(harness, "2025-03-11"), "cellSelectionTint"));
    // The selection is spoken too, as the last part of the name, and not only shown by the tint.
    EXPECT_TRUE(test::QmlHarness::accessibleName(cell(harness, "2025-03-12")).endsWith(", Selected"));

    // The handler stored the 12th as the selected date, so this tap meets a day already selected
    // and gets an invalid date back.
    ASSERT_TRUE(harness.tap("calendarDay-2025-03-12"));
    EXPECT_EQ(root->property("lastTap").toString(), "cleared");
    EXPECT_FALSE(childShown(cell(harness, "2025-03-12"), "cellSelectionTint"));

    ASSERT_TRUE(harness.tap("calendarDay-2025-03-18"));
    EXPECT_EQ(root->property("lastTap").toInt(), 18) << "today can be selected";
    // The count is compared before and after, since lastTap alone would not show a tap that
    // repeated the same value.
    const int taps = root->property("tapCount").toInt();
    ASSERT_TRUE(harness.tap("calendarDay-2025-03-19"));
    ASSERT_TRUE(harness.tap("calendarDay-blank-0"));
    EXPECT_EQ(root->property("tapCount").toInt(), taps) << "tomorrow and blanks ask for nothing";

    // A weekly selection tints the whole week, its future days included.
    QObject* grid = harness.find("grid");
    // The 18th is still selected from the tap above, so only the reach changes. From Sunday its
    // week is 16 to 22 March, of which the 19th to the 22nd are still to come.
    grid->setProperty("selectionGranularity", "weekly");
    harness.settle();
    for (int day = 16; day <= 22; ++day)
        EXPECT_TRUE(childShown(cell(harness, QStringLiteral("2025-03-%1").arg(day)), "cellSelectionTint")) << day;
    EXPECT_FALSE(childShown(cell(harness, "2025-03-15"), "cellSelectionTint"));
    // Tint and hatch are independent: a future day inside the week shows both.
    EXPECT_TRUE(childShown(cell(harness, "2025-03-22"), "cellFutureHatch"));
    ASSERT_TRUE(harness.tap("calendarDay-2025-03-18"));
    EXPECT_EQ(root->property("lastTap").toInt(), 18) << "a week stays selected on a second tap";
}

TEST_F(CalendarViewsTest, MondayWeekStartMovesTheBlanksAndTheLetters)
{
    // Written before the source is loaded, so the grid starts out in this layout; a change while a
    // model is alive is covered by the model's own tests.
    Settings::weekStartsOn().write("Monday");
    test::QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(screenSource, {{"settings", QVariant::fromValue(&settings)}}));
    EXPECT_EQ(harness.text("calendarWeekday0"), "M");
    EXPECT_EQ(harness.text("calendarWeekday6"), "S");
    // 1 March 2025 is a Saturday: the sixth column from Monday.
    const QRectF first = harness.sceneRect("calendarDay-2025-03-01");
    const QRectF saturday = harness.sceneRect("calendarWeekday5");
    EXPECT_NEAR(first.center().x(), saturday.center().x(), 0.5);
    // Five blanks stand before the 1st, at positions 0 to 4. Position 5 holds the 1st itself, so
    // no blank carries that number.
    EXPECT_NE(harness.item("calendarDay-blank-4"), nullptr);
    EXPECT_EQ(harness.item("calendarDay-blank-5"), nullptr);
}

TEST_F(CalendarViewsTest, RowsShowTheirDaysFigures)
{
    test::QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(screenSource, {{"settings", QVariant::fromValue(&settings)}}));
    QQuickItem* today = harness.item("todayRow");
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(childText(today, "dayNumber"), "18");
    EXPECT_EQ(childText(today, "dayLabel"), "Tue");
    EXPECT_EQ(childText(today, "stepCountText"), "640");
    EXPECT_EQ(childText(today, "stepsUnit"), "steps");
    EXPECT_EQ(childText(today, "distanceText"), "0.48");
    EXPECT_EQ(childText(today, "distanceUnit"), "km");
    // 25.4 calories are rounded to a whole number, while the distance keeps its two decimals.
    EXPECT_EQ(childText(today, "caloriesText"), "25");
    EXPECT_TRUE(childShown(today, "todayBadge"));
    // 640 of 10,000 steps are far from the goal, and the ring is filled only once the goal is
    // reached, as on the next row.
    EXPECT_FALSE(childShown(today, "dayRingFill"));
    EXPECT_EQ(test::QmlHarness::accessibleName(today), "Tuesday, March 18, Today, 640 steps, 0.48 km, 25 calories");

    QQuickItem* reached = harness.item("reachedRow");
    EXPECT_FALSE(childShown(reached, "todayBadge"));
    EXPECT_TRUE(childShown(reached, "dayRingFill"));
    // The same green that the month's cells use for a completed day.
    EXPECT_EQ(reached->findChild<QQuickItem*>("dayRingArc")->property("color").value<QColor>(),
              QColor(0x34, 0xC7, 0x59));

    // The row is for a Sunday; with showMonth set, the month's name takes the place of the
    // weekday.
    EXPECT_EQ(childText(harness.item("monthRow"), "dayLabel"), "March");

    ASSERT_TRUE(harness.tap("todayRow"));
    EXPECT_EQ(harness.root()->property("rowTaps").toInt(), 1);

    // The rows follow the setting while they are on screen, without a reload. 7.9 km divided by
    // 1.609344 is 4.909, shown as 4.91.
    Settings::unitSystem().write(UnitSystem::imperial);
    harness.settle();
    EXPECT_EQ(childText(reached, "distanceText"), "4.91");
    EXPECT_EQ(childText(reached, "distanceUnit"), "miles");
}

TEST_F(CalendarViewsTest, GrabMonthAndRows)
{
    // A new harness is made for each scheme, so the source is loaded with that scheme already in
    // place.
    for (const test::Scheme scheme : {test::Scheme::Light, test::Scheme::Dark}) {
        test::QmlHarness harness({393, 852}, scheme);
        ASSERT_TRUE(harness.loadSource(screenSource, {{"settings", QVariant::fromValue(&settings)}}));
        // Sets the selection directly, in the form the grid hands out for a tap: midnight in UTC.
        harness.find("grid")->setProperty("selectedDate", QDateTime(QDate(2025, 3, 12), QTime(0, 0), QTimeZone::utc()));
        harness.settle(400);
        EXPECT_FALSE(harness.grabPng(QStringLiteral("history-calendar-month")).isEmpty());
        // The day cells stand out from the screen in both schemes: white on grey, dark grey on black.
        const QImage image = harness.grab();
        // A point inside the cell of the 5th, which is neither selected nor a rest day, so its
        // plain background is measured.
        const QPointF inCell = harness.sceneRect("calendarDay-2025-03-05").topLeft() + QPointF(20, 12);
        // The content starts at 16, 20, so this pixel can only be the screen's background.
        const QColor screen = image.pixelColor(4, 4);
        // Scene positions are in logical pixels and the image in device pixels. Without the
        // factor, a high-density screen would sample a point outside the cell.
        const QColor day = image.pixelColor((inCell * image.devicePixelRatio()).toPoint());
        if (scheme == test::Scheme::Light)
            EXPECT_GT(day.lightness(), screen.lightness());
        else
            EXPECT_LT(screen.lightness(), 40);
        EXPECT_NE(day.rgb(), screen.rgb());
    }
}

TEST_F(CalendarViewsTest, CellOnItsOwnDrawsItsPresenter)
{
    // The height is the limit here: at 0.75 the full width of 100 would need a height of 133, but
    // only 120 is offered.
    test::QmlHarness harness({100, 120});
    // The cell takes its figures from a presenter, with no grid or model around it and with null
    // settings, so both must work without them.
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.History

CalendarDayCell {
    objectName: "cell"
    values: presenter.values
    CalendarDayCellPresenter {
        id: presenter
        objectName: "presenter"
        settings: null
        date: new Date(2025, 2, 17)
        stepCount: 1500
        progress: 0.5
        workoutTypes: ["Dance", "Rowing"]
    }
}
)"));
    QQuickItem* cell = harness.item("cell");
    EXPECT_EQ(childText(cell, "cellDayNumber"), "17");
    // 1,500 steps round up to 2K; the accessible name gives the exact count.
    EXPECT_EQ(childText(cell, "cellStepCount"), "2K");
    EXPECT_EQ(shownCount(cell, "cellWorkoutSymbol"), 2);
    EXPECT_EQ(test::QmlHarness::accessibleName(cell), "Monday, March 17, 1,500 steps, Workouts: Dance, Row");
    const QRectF box = test::QmlHarness::sceneRect(cell->findChild<QQuickItem*>("cellBackground"));
    EXPECT_NEAR(box.width(), 90, 0.5) << "the square fits the offered height at 0.75";
    EXPECT_NEAR(box.height(), 120, 0.5);

    // Only the presenter changes. The cell has to follow through its values binding, dropping the
    // count and showing the hatch.
    harness.find("presenter")->setProperty("isFuture", true);
    harness.settle();
    EXPECT_FALSE(childShown(cell, "cellStepCount"));
    EXPECT_TRUE(childShown(cell, "cellFutureHatch"));
}

TEST_F(CalendarViewsTest, TenYearsOfMonthsScrollInAList)
{
    test::QmlHarness harness;
    // JavaScript carries a month above 11 into the years. Index 0 is April 2015, and index 119
    // gives month 122, ten years and two months on, which is March 2025. The steps of the 1st run
    // from 1,000 to 12,000 with index % 12, so the first and the last month can be told apart.
    ASSERT_TRUE(harness.loadSource(R"(
import QtQuick
import Vexlo.UI
import Vexlo.History

ListView {
    id: list
    objectName: "months"
    model: 120
    spacing: 24
    delegate: CalendarMonthView {
        required property int index
        x: 16
        width: ListView.view.width - 32
        date: new Date(2015, 3 + index, 1)
        dayStepCounts: ({ "1": 1000 * (index % 12 + 1), "15": 9000 })
        dayProgresses: ({ "1": (index % 12 + 1) / 12, "15": 0.9 })
        restDays: [10]
    }
}
)"));
    auto* list = harness.item("months");
    ASSERT_NE(list, nullptr);
    // Counting the models shows how many of the 120 months exist. Making them all would cost time
    // and memory for months nobody sees.
    EXPECT_LT(harness.findAll("calendarMonthModel").size(), 12) << "only the months near the view are made";
    // Each month knows its height from its week count when it is made, so the list can go straight to its end.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    // The jump makes new delegates, which must exist and be laid out before the cells are looked
    // up.
    harness.settle();
    QQuickItem* first = cell(harness, "2025-03-01");
    // The last month is March 2025: its 1st with 12,000 steps.
    ASSERT_NE(first, nullptr);
    // Index 119 % 12 is 11, so the 1st has 12 times 1,000 steps.
    EXPECT_EQ(childText(first, "cellStepCount"), "12K");
    EXPECT_TRUE(childShown(first, "cellStepCount"));
    EXPECT_TRUE(childShown(cell(harness, "2025-03-10"), "cellDayNumber"));
    EXPECT_EQ(cell(harness, "2015-06-01"), nullptr) << "months far from the view are let go";
    EXPECT_LT(harness.findAll("calendarMonthModel").size(), 12);
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    harness.settle();
    // After the jump back the first month has to show its own figures again: index 0 gives 1,000
    // steps.
    QQuickItem* april = cell(harness, "2015-04-01");
    ASSERT_NE(april, nullptr);
    EXPECT_EQ(childText(april, "cellStepCount"), "1K");
}

TEST_F(CalendarViewsTest, GrabWeekSelectionFromMonday)
{
    // Written once ahead of the loop, so both harnesses start with it; TearDown takes it back.
    Settings::weekStartsOn().write("Monday");
    for (const test::Scheme scheme : {test::Scheme::Light, test::Scheme::Dark}) {
        test::QmlHarness harness({430, 932}, scheme);
        ASSERT_TRUE(harness.loadSource(screenSource, {{"settings", QVariant::fromValue(&settings)}}));
        QObject* grid = harness.find("grid");
        grid->setProperty("selectionGranularity", "weekly");
        // The 18th is a Tuesday, so the Monday week has one day before today and five after it.
        grid->setProperty("selectedDate", QDateTime(QDate(2025, 3, 18), QTime(0, 0), QTimeZone::utc()));
        harness.settle(400);
        // Monday 17 to Sunday 23 March, today and the future days after it.
        for (int day = 17; day <= 23; ++day)
            EXPECT_TRUE(childShown(cell(harness, QStringLiteral("2025-03-%1").arg(day)), "cellSelectionTint")) << day;
        // The 16th, a Sunday, would belong to this week under a Sunday start. Its missing tint
        // shows that the selection follows the setting as the columns do.
        EXPECT_FALSE(childShown(cell(harness, "2025-03-16"), "cellSelectionTint"));
        EXPECT_FALSE(harness.grabPng(QStringLiteral("history-calendar-week")).isEmpty());
    }
}

} // namespace
} // namespace vexlo::history
