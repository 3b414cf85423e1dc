// A month section on screen: the stacked layout (kinds row and one totals line above the cards), the split
// layout (title, training-days calendar and two totals lines beside them), cards created only near the visible
// part of a long month, the header column pinned while its month scrolls past, and grabs in light and dark.
#include "app/activity/ActivityNavigation.h"
#include "app/activity/list/ActivityRow.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsKey.h"
#include "app/settings/SettingsManager.h"

#include "platform/ui/ViewServices.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/support/QmlHarness.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace vexlo::activity {
namespace {

using test::QmlHarness;
using test::Scheme;

// Runs before and after each test of the fixture, because settings are reached through static
// accessors and outlive a test. Without the second run, the imperial units written by the
// stacked-layout test would still hold for whatever runs next.
void resetSettings()
{
    for (const SettingsKeyBase* key : Settings::allKeys())
        key->reset();
}

// Dates are built in UTC, so a fixture's calendar day does not depend on the zone of the machine
// that runs the tests.
QDateTime utcAt(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

// Takes minutes and metres, while the stored duration is in seconds. The end date is derived from
// the start and cut to whole seconds; the duration keeps its fraction. An indoor flag left out
// stays unset, which is distinct from false.
WorkoutData workout(const char* type, QDateTime start, double minutes, double meters, double kcal,
                    std::optional<bool> indoor = std::nullopt)
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = QString::fromLatin1(type);
    w.startDate = start;
    w.endDate = start.addSecs(qint64(minutes * 60));
    w.duration = minutes * 60;
    w.distance = meters;
    w.activeEngery = kcal;
    w.isIndoor = indoor;
    return w;
}

/// A March of several kinds, newest first as the list shows it.
QList<WorkoutData> march()
{
    // The totals expected below come from these rows. The minutes add up to 310, which is 5h 10m;
    // the energy to 2,370 kcal; the distances to 8200 + 3100 + 5000 + 4800 = 21,100 m. March 27
    // appears twice, so eight workouts cover seven days. A changed row means changed expectations
    // in both layout tests.
    return {
        workout("Running", utcAt(2025, 3, 28, 7), 42, 8200, 520, false),
        workout("Walking", utcAt(2025, 3, 27, 18), 35, 3100, 160),
        workout("Running", utcAt(2025, 3, 27, 7), 30, 5000, 340, false),
        workout("Cycling", utcAt(2025, 3, 20, 17), 60, 0, 480, true),
        workout("Traditional Strength Training", utcAt(2025, 3, 14, 12), 45, 0, 210),
        workout("Functional Strength Training", utcAt(2025, 3, 12, 12), 40, 0, 250),
        workout("Yoga", utcAt(2025, 3, 9, 8), 30, 0, 90),
        workout("Running", utcAt(2025, 3, 3, 7), 28, 4800, 320, true),
    };
}

// The section's properties are bound to the root's, so a test can switch layout on a loaded view
// by setting them on the root. JavaScript months count from zero, hence 2 for March. The margins
// of 16 on either side leave a 393-wide window 361 for the section.
const QByteArray sectionSource = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Rectangle {
    id: host
    required property WorkoutListModel workouts
    property QtObject settings: null
    property bool isSplit: false
    property int columns: 1
    color: Colors.systemGroupedBackground
    MonthSectionView {
        objectName: "section"
        x: 16; y: 16
        width: host.width - 32
        height: implicitHeight
        monthDate: new Date(2025, 2, 15)
        workouts: host.workouts
        isSplit: host.isSplit
        columns: host.columns
        settings: host.settings
    }
}
)";

// A long month in a scroll view, below another block, as the list stacks its months.
const QByteArray scrolledSource = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Rectangle {
    id: host
    required property WorkoutListModel workouts
    property QtObject settings: null
    property bool isSplit: false
    color: Colors.systemGroupedBackground
    Flickable {
        id: scroller
        objectName: "scroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: stack.height
        Column {
            id: stack
            width: scroller.width
            Item { width: 1; height: 300 }
            MonthSectionView {
                objectName: "section"
                x: 16
                width: stack.width - 32
                height: implicitHeight
                monthDate: new Date(2025, 2, 15)
                workouts: host.workouts
                isSplit: host.isSplit
                columns: host.isSplit ? 2 : 1
                settings: host.settings
            }
            Item { width: 1; height: 2000 }
        }
    }
}
)";

// Each test creates its harness as a local, so the view is destroyed before the model and settings
// it points to. The navigation object is declared ahead of its installation, which is built from
// it and must be destroyed first.
class MonthSectionViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetSettings();
        model.setWorkouts(march());
    }
    void TearDown() override { resetSettings(); }

    // Initial properties for the root item. The map holds plain pointers to fixture members and
    // takes no ownership. Pass nullopt for columns with scrolledSource: its root declares no such
    // property and works the number out from isSplit.
    QVariantMap properties(bool isSplit, std::optional<int> columns = 1)
    {
        QVariantMap map{{QStringLiteral("workouts"), QVariant::fromValue(&model)},
                        {QStringLiteral("isSplit"), isSplit},
                        {QStringLiteral("settings"), QVariant::fromValue(&settings)}};
        if (columns)
            map.insert(QStringLiteral("columns"), *columns);
        return map;
    }

    // Counts the cards that exist now by probing their object names, since a scrolled list may
    // hold only a middle run such as those around 150. The limit of 1000 is well above the longest
    // list used here, 300; a longer one would need a higher limit.
    static int createdCards(QmlHarness& harness)
    {
        int count = 0;
        for (int i = 0; i < 1000; ++i)
            count += harness.item(QStringLiteral("monthCard%1").arg(i)) ? 1 : 0;
        return count;
    }

    // Fixes the current time at the evening of the newest workout in march(), so that nothing
    // shown depends on the day the tests run.
    test::PinnedClock clock{utcAt(2025, 3, 28, 19)};
    SettingsManager settings;
    WorkoutListModel model;
    ActivityNavigation navigation{nullptr};
    ui::QmlInstallation<ActivityNavigation> navigationInstallation{navigation};
};

TEST_F(MonthSectionViewsTest, StackedLayoutShowsKindsAndOneTotalsLineAboveTheCards)
{
    QmlHarness harness({393, 1200});
    ASSERT_TRUE(harness.loadSource(sectionSource, properties(false)));
    EXPECT_FALSE(harness.isShown(QStringLiteral("monthTitle")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("monthCalendar")));
    ASSERT_TRUE(harness.isShown(QStringLiteral("monthKinds")));
    // Both strength trainings count under one name. Kinds with equal counts follow by name, so
    // Cycle precedes Walk although the walk is newer.
    EXPECT_EQ(harness.accessibleName(QStringLiteral("monthKinds")), "Run \u00d7 3, Strength \u00d7 2, Cycle \u00d7 1, "
                                                                    "Walk \u00d7 1, Yoga \u00d7 1");
    EXPECT_EQ(harness.text(QStringLiteral("monthSummaryLine0")),
              "8 workouts over 7 days \u00b7 5h 10m \u00b7 2,370 kcal \u00b7 21.1 km");
    // The second line must not exist at all, which is stricter than being hidden.
    EXPECT_EQ(harness.item(QStringLiteral("monthSummaryLine1")), nullptr);
    EXPECT_EQ(createdCards(harness), 8);
    // The cards stand below the header column, in the list's order.
    const QRectF header = harness.sceneRect(QStringLiteral("monthHeader"));
    const QRectF first = harness.sceneRect(QStringLiteral("monthCard0"));
    const QRectF second = harness.sceneRect(QStringLiteral("monthCard1"));
    EXPECT_DOUBLE_EQ(first.top(), header.bottom() + 12);
    EXPECT_DOUBLE_EQ(second.top(), first.bottom() + 12);
    EXPECT_DOUBLE_EQ(first.width(), 361);

    // The unit is changed while the view is loaded, so the line has to update by itself: 21,100 m
    // / 1609.344 is 13.11, shown as 13.1 mi.
    Settings::unitSystem().write(UnitSystem::imperial);
    harness.settle();
    EXPECT_EQ(harness.text(QStringLiteral("monthSummaryLine0")),
              "8 workouts over 7 days \u00b7 5h 10m \u00b7 2,370 kcal \u00b7 13.1 mi");
}

// The widths work out as follows: 1024 less the two margins is 992; less the header's 260 and the
// gap of 16 leaves 716 for the cards; two columns with 12 between them are 352 each. The first
// card spans 292 to 644 and the second 656 to 1008, which is the window's right margin.
TEST_F(MonthSectionViewsTest, SplitLayoutShowsTitleCalendarAndTwoTotalsLinesBesideTheCards)
{
    QmlHarness harness({1024, 900});
    ASSERT_TRUE(harness.loadSource(sectionSource, properties(true, 2)));
    EXPECT_EQ(harness.text(QStringLiteral("monthTitle")), "March 2025");
    EXPECT_TRUE(harness.isShown(QStringLiteral("monthCalendar")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("monthKinds")));
    EXPECT_EQ(harness.text(QStringLiteral("monthSummaryLine0")), "8 workouts over 7 days");
    EXPECT_EQ(harness.text(QStringLiteral("monthSummaryLine1")), "5h 10m \u00b7 2,370 kcal \u00b7 21.1 km");
    const QRectF header = harness.sceneRect(QStringLiteral("monthHeader"));
    EXPECT_DOUBLE_EQ(header.width(), 260);
    const QRectF first = harness.sceneRect(QStringLiteral("monthCard0"));
    const QRectF second = harness.sceneRect(QStringLiteral("monthCard1"));
    const QRectF third = harness.sceneRect(QStringLiteral("monthCard2"));
    EXPECT_DOUBLE_EQ(first.left(), header.right() + 16);
    EXPECT_DOUBLE_EQ(first.top(), header.top());
    EXPECT_DOUBLE_EQ(second.top(), first.top()) << "two cards a row";
    EXPECT_DOUBLE_EQ(second.left(), first.right() + 12);
    EXPECT_DOUBLE_EQ(second.right(), 1024 - 16);
    EXPECT_DOUBLE_EQ(third.top(), first.bottom() + 12);
}

TEST_F(MonthSectionViewsTest, ALongMonthCreatesOnlyTheCardsNearTheVisibleArea)
{
    QList<WorkoutData> many;
    // Ten workouts a day, newest first, from March 31 down to March 2, at hours 20 down to 11.
    // Card 150 therefore falls on day 31 - 150 / 10 = 16, which the last check relies on.
    for (int i = 0; i < 300; ++i)
        many.append(workout(i % 2 ? "Walking" : "Running", utcAt(2025, 3, 31 - i / 10, 20 - i % 10), 30, 4000, 250));
    model.setWorkouts(many);
    QmlHarness harness({393, 852});
    ASSERT_TRUE(harness.loadSource(scrolledSource, properties(false, std::nullopt)));
    const int atTop = createdCards(harness);
    // Loose bounds on purpose: the exact number depends on the card height and on how far beyond
    // the window cards are created. What matters is that it is more than a few and far below 300.
    EXPECT_GT(atTop, 3);
    EXPECT_LT(atTop, 20);
    ASSERT_NE(harness.item(QStringLiteral("monthCard0")), nullptr);

    auto* scroller = harness.item(QStringLiteral("scroller"));
    // Distance from one card's top to the next in a single column: the card's height plus the gap
    // of 12.
    const qreal cardStep = activityCardHeight(1) + 12;
    const QRectF section = harness.sceneRect(QStringLiteral("section"));
    // Measured before scrolling, for two reasons: at contentY 0 a scene position equals the
    // position in the content, and card 0 no longer exists after the jump.
    const qreal cardsTop = harness.sceneRect(QStringLiteral("monthCard0")).top() - section.top();
    // Scroll so that card 150 stands at the visible top.
    scroller->setProperty("contentY", section.top() + cardsTop + 150 * cardStep);
    harness.settle();
    // Cards that are left far behind are removed, so the number of live cards stays bounded while
    // scrolling in either direction of the list.
    EXPECT_EQ(harness.item(QStringLiteral("monthCard0")), nullptr);
    QQuickItem* card = harness.item(QStringLiteral("monthCard150"));
    ASSERT_NE(card, nullptr);
    EXPECT_NEAR(QmlHarness::sceneRect(card).top(), 0, 0.5);
    EXPECT_LT(createdCards(harness), 20);
    // The card carries its own workout.
    EXPECT_EQ(card->findChild<QQuickItem*>(QStringLiteral("rowDate"))->property("text").toString(), "Sunday, March 16");
}

TEST_F(MonthSectionViewsTest, SplitHeaderStaysAtTheTopUntilItsMonthEnds)
{
    QList<WorkoutData> many;
    // Two workouts a day from March 31 down to March 12, which in two columns makes twenty rows,
    // enough for the section to outgrow its header.
    for (int i = 0; i < 40; ++i)
        many.append(workout("Running", utcAt(2025, 3, 31 - i / 2, 18), 30, 4000, 250));
    model.setWorkouts(many);
    QmlHarness harness({1024, 700});
    ASSERT_TRUE(harness.loadSource(scrolledSource, properties(true, std::nullopt)));
    auto* scroller = harness.item(QStringLiteral("scroller"));
    const QRectF section = harness.sceneRect(QStringLiteral("section"));
    const qreal headerHeight = harness.sceneRect(QStringLiteral("monthHeader")).height();
    // Guards the cases below: the header can travel by the section's height less its own. With
    // less than 200 of travel the pinned case would already be scrolling away, and the check under
    // the inset needs 260.
    ASSERT_GT(section.height(), headerHeight + 400);

    struct Case
    {
        qreal contentY;
        qreal headerTop; // in the window
    };
    // The section starts at 300, below the spacer. So contentY 250 leaves the header at 50, and
    // contentY 500 would put it at -200 unless it moved down by 200 to stay at 0. In the last case
    // the travel is used up and the header leaves by the remaining 100.
    const Case cases[] = {
        {0, section.top()},                            // not reached yet: in its place
        {section.top() - 50, 50},                      // still below the visible top
        {section.top() + 200, 0},                      // pinned
        {section.bottom() - headerHeight, 0},          // its bottom meets the section's
        {section.bottom() - headerHeight + 100, -100}, // scrolls away with the section
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentY);
        scroller->setProperty("contentY", c.contentY);
        // The new position reaches the header only once the bindings and layout have settled, so
        // measure after this call.
        harness.settle();
        EXPECT_NEAR(harness.sceneRect(QStringLiteral("monthHeader")).top(), c.headerTop, 0.5);
    }

    // Below a toolbar's inset the column pins under the inset.
    scroller->setProperty("topMargin", 60);
    // The header's own place is now at -200, so it has to move down by 260 to stand at 60.
    scroller->setProperty("contentY", section.top() + 200);
    harness.settle();
    EXPECT_NEAR(harness.sceneRect(QStringLiteral("monthHeader")).top(), 60, 0.5);
    scroller->setProperty("topMargin", 0);

    // The stacked layout never moves its header.
    harness.root()->setProperty("isSplit", false);
    // Back to the start before measuring, because the switch to the stacked layout changes the
    // section's height and scene positions equal content positions only at contentY 0.
    scroller->setProperty("contentY", 0);
    harness.settle();
    const QRectF stacked = harness.sceneRect(QStringLiteral("section"));
    scroller->setProperty("contentY", stacked.top() + 200);
    harness.settle();
    EXPECT_NEAR(harness.sceneRect(QStringLiteral("monthHeader")).top(), -200, 0.5);
}

// Checks only that each grab yields an image; the pictures themselves are not compared here. The
// month of a single kind covers the shortest kinds row and a section with just two cards.
TEST_F(MonthSectionViewsTest, Grabs)
{
    const QList<WorkoutData> oneKind{workout("Walking", utcAt(2025, 3, 27, 18), 35, 3100, 160),
                                     workout("Walking", utcAt(2025, 3, 21, 8), 52, 4600, 230)};
    for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        {
            // Needed on the second pass too, since the block below leaves the model with the walks
            // of the first scheme.
            model.setWorkouts(march());
            QmlHarness harness({393, 1100}, scheme);
            ASSERT_TRUE(harness.loadSource(sectionSource, properties(false)));
            harness.settle(100);
            EXPECT_FALSE(harness.grabPng(QStringLiteral("MonthSectionView_stacked")).isEmpty());
            harness.resize({1024, 760});
            harness.root()->setProperty("isSplit", true);
            // In this source the number of columns is not tied to isSplit, so both have to be set
            // for the split layout.
            harness.root()->setProperty("columns", 2);
            harness.settle(100);
            EXPECT_FALSE(harness.grabPng(QStringLiteral("MonthSectionView_split")).isEmpty());
        }
        {
            model.setWorkouts(oneKind);
            QmlHarness harness({393, 400}, scheme);
            ASSERT_TRUE(harness.loadSource(sectionSource, properties(false)));
            harness.settle(100);
            EXPECT_FALSE(harness.grabPng(QStringLiteral("MonthSectionView_stackedOneKind")).isEmpty());
            harness.resize({1024, 420});
            harness.root()->setProperty("isSplit", true);
            harness.root()->setProperty("columns", 2);
            harness.settle(100);
            EXPECT_FALSE(harness.grabPng(QStringLiteral("MonthSectionView_splitOneKind")).isEmpty());
        }
    }
}

} // namespace
} // namespace vexlo::activity
