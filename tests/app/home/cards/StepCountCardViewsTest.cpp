// The step card stack as a person uses it: swipes that move the home tab a day, week or month and short ones that
// spring back, the neighbour card's own figures mid-swipe, the front card's ripple, calendar mode picker and goal
// celebration, and the sizes of small screens; grabbed light and dark on three phone sizes.
#include "app/home/HomeModel.h"
#include "app/home/cards/StepCountCardStack.h"
#include "app/home/share/HomeSharePresenter.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "app/steps/RecordCoding.h"
#include "platform/core/LocaleFormat.h"

#include "platform/ui/Platform.h"
#include "platform/ui/style/Appearance.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"
#include "tests/support/NoStoreServices.h"
#include "tests/support/QmlHarness.h"
#include "tests/support/TestPrinting.h"

#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Loads the step card stack from QML source into a test window, drives it with mouse events and
// settings, and compares its texts, geometry and pixels with what the model and store hold. The
// fixture fills a DataStore with forty past days and a partial today, then builds a HomeModel on
// it; a test chooses a date, loads the scene through a QmlHarness and acts on it. Swipes go from
// the mouse through the stack to the model's date, and from there to the store, which refreshes
// asynchronously. So the tests wait for animations, the pinned clock and the store before they
// read a result.
Q_IMPORT_QML_PLUGIN(Vexlo_HomePlugin)

using namespace vexlo;
using test::at;
using test::QmlHarness;
using test::Scheme;

namespace {

// The stack as the home screen places it: inside the container reader, on the screen's background.
const QByteArray stackSource = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

ContainerLayoutReader {
    id: root
    property HomeModel screen
    Rectangle {
        anchors.fill: parent
        color: Colors.appBackground
    }
    StepCountCardView {
        objectName: "cardStack"
        x: 16
        y: 64
        width: root.width - 32
        height: implicitHeight
        screen: root.screen
    }
}
)";

// The neighbour card alone, for its own date.
const QByteArray stackedSource = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Home

Rectangle {
    id: root
    property HomeModel screen
    property date day
    color: Colors.appBackground
    StepCountContentStackedView {
        objectName: "stacked"
        x: 16
        y: 64
        width: root.width - 32
        height: implicitHeight
        screen: root.screen
        selectedDate: root.day
    }
}
)";

/// Steps of the stored day `back` days before 18 June 2025: every third day short of the goal.
qint64 historySteps(int back)
{
    // The two ranges stay clear of the 10,000 goal on either side: 2 days back gives 10,400 + 226
    // = 10,626, while 3 days back gives 6,200 + 111 = 6,311. Over the forty stored days the short
    // ones reach at most 7,643 and the others start at 10,513. No two days share a figure, so a
    // card that shows the wrong day cannot match by chance.
    return back % 3 == 0 ? 6200 + 37 * back : 10400 + 113 * back;
}

// Each scheme in a window of its own: a colour emoji redrawn after a scheme switch leaves font engines behind in
// this Qt, which the leak checker reports.
constexpr Scheme schemes[] = {Scheme::Light, Scheme::Dark};

// Gives a test a settled store and a model on 18 June 2025 at 15:00, but no window: the test opens
// its own harness, after any change of date or settings it needs. Today's steps come from the fake
// health store, 8 x 650 + 40 x (7 + ... + 14) = 5,200 + 3,360 = 8,560, while the past days come
// from stored records.
class StepCountCardViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings outlive a single test, so a calendar mode, count mode or rest day set by an
        // earlier one would otherwise change the headings and figures expected here.
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
        QList<StepDailyRecord> records;
        // Runs from the oldest day, 9 May, to yesterday, 17 June, so the list is in date order.
        // Today is left out because its steps come from the health store.
        for (int back = 40; back >= 1; --back) {
            StepDailyRecord record = test::day(at(2025, 6, 18).addDays(-back), historySteps(back));
            record.distance = record.stepCount * 0.00075;
            record.calories = record.stepCount * 0.04;
            record.flightsClimbed = back % 5;
            records.append(record);
        }
        // The records have to be in the settings before the DataStore is built below, as they are
        // the past the tests expect it to show.
        settingsSuite().setValue(QStringLiteral("stepRecords"), RecordCoding::encodeStepRecords(records));
        // Today so far: 8,560 steps, short of the goal.
        for (int hour = 7; hour < 15; ++hour)
            health_.addSteps(at(2025, 6, 18, hour), 650 + 40 * hour, 30);
        store_ = std::make_unique<DataStore>(health_, test::noStepStoreServices());
        // The spy is attached after the store is constructed, so it counts a rebuild announced
        // while the event loop runs. Without this wait a test could read figures from before the
        // caches are filled.
        QSignalSpy rebuilt(store_.get(), &DataStore::cachesRebuilt);
        ASSERT_TRUE(test::processEventsUntil([&] { return rebuilt.count() >= 1; }, 5000));
        model_ = std::make_unique<HomeModel>(*store_, settings_, platform_, appearance_);
        select(at(2025, 6, 18, 15, 0));
    }

    void TearDown() override
    {
        // The model goes before the store it was built on. The thread pool then gets up to five
        // seconds to finish, and the main thread is drained last, so that what the workers post in
        // that time is still handled inside this test and not in the next one.
        model_.reset();
        store_.reset();
        health_.release();
        QThreadPool::globalInstance()->waitForDone(5000);
        EXPECT_TRUE(vexlo::testing::drainMainThread());
    }

    /// Moves the tab to `date` and waits for the store's figures of its period.
    void select(const QDateTime& date)
    {
        // The store follows the model's date asynchronously, so three things must hold: it has
        // taken the date, it is no longer refreshing, and it has steps. The last one makes this
        // helper usable only for periods with steps; for an empty one it would run into the
        // timeout. A failed assertion leaves this helper, not the test that called it.
        model_->setSelectedDate(date);
        ASSERT_TRUE(test::processEventsUntil(
            [&] { return store_->selectedDate() == date && !store_->isRefreshing() && store_->stepCount() > 0; },
            5000));
    }

    // Call this after the date and settings are in place. It returns false when the source does
    // not load or when a number is still rolling after ten seconds, so callers assert on it before
    // reading any text.
    bool load(QmlHarness& harness)
    {
        if (!harness.loadSource(stackSource, {{QStringLiteral("screen"), QVariant::fromValue(model_.get())}}))
            return false;
        // The numbers' springs run out.
        const bool settled = harness.settleUntil(
            [&] {
                // A face has settled when the number it shows equals its target exactly; while the
                // spring still moves, the two differ. The faces are looked up again at each check,
                // so the comparison covers whichever cards exist at that moment.
                for (QObject* face : harness.findAll(QStringLiteral("cardFace"))) {
                    const auto* values = face->property("values").value<QObject*>();
                    if (face->property("shownSteps").toDouble() != values->property("stepCountValue").toDouble())
                        return false;
                }
                return true;
            },
            10000);
        harness.settle(500); // the glow
        return settled;
    }

    // The stack's state object, read from the view's property: drag offset, scales, opacities and
    // whether dragging is allowed. It needs a scene that load() has already placed.
    StepCountCardStack* stack(QmlHarness& harness) const
    {
        return harness.find(QStringLiteral("cardStack"))->property("stack").value<StepCountCardStack*>();
    }

    /// A text inside one of the three cards ("previousCard", "frontCard", "nextCard").
    static QString cardText(QmlHarness& harness, const char* card, const char* name)
    {
        // The cards use the same object names inside, so the search starts at the card and not at
        // the window. A missing card or text gives a readable placeholder, which then appears in
        // the failed comparison and tells the two cases apart.
        QQuickItem* item = harness.item(QString::fromLatin1(card));
        if (!item)
            return QStringLiteral("<no card>");
        QObject* text = item->findChild<QObject*>(QString::fromLatin1(name));
        return text ? text->property("text").toString() : QStringLiteral("<no text>");
    }

    /// Presses the middle of the stack and drags it `dx` points in steps; lifts the finger when `lift`.
    static void drag(QmlHarness& harness, double dx, bool lift = true)
    {
        // Three quarters of the way down keeps the press on the card's face, away from the header,
        // which takes its own taps. The travel is split into twelve moves, for 180 points 15 at a
        // time, so that the stack sees a drag and not one jump. With `lift` false the button stays
        // down, and the caller has to send the release.
        const QRectF rect = harness.sceneRect(QStringLiteral("cardStack"));
        const QPoint start(int(rect.center().x()), int(rect.top() + rect.height() * 0.75));
        QTest::mousePress(harness.window(), Qt::LeftButton, {}, start);
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(harness.window(), start + QPoint(int(dx * i / steps), 0), 8);
        }
        harness.settle(20);
        if (lift)
            QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, start + QPoint(int(dx), 0), 8);
    }

    /// Lets the layer animation run out, then the quarter second of the reset pass on the clock.
    void finishSwipe(QmlHarness& harness)
    {
        // The reset delay is counted on the test's clock, so real waiting with settle() does not
        // stand in for it. The animation comes first because the model's date moves when it ends;
        // the last settle lets the reset reach the view.
        waitForLayers(harness);
        clock_.clock().advance(StepCountSwipe::resetDelay);
        harness.settle(50);
    }

    /// Waits until the layers' animation has run out.
    static void waitForLayers(QmlHarness& harness)
    {
        // This first pause gives the animation time to start. Checked at once, `running` could
        // still be false from before the release, and the wait would end with the cards not yet
        // moved.
        harness.settle(50);
        QObject* animation = harness.find(QStringLiteral("layerAnimation"));
        ASSERT_NE(animation, nullptr);
        EXPECT_TRUE(harness.settleUntil([&] { return !animation->property("running").toBool(); }, 10000));
        harness.settle(50);
    }

    // Five minutes after the time the tests select, so 18 June counts as today whatever the real
    // date is. As the first member it is built before the others and destroyed after them.
    test::PinnedClock clock_{at(2025, 6, 18, 15, 5)};
    // The store is built on this object, so it is declared earlier and outlives it. Tests add
    // steps here and then ask the store to refresh.
    test::FakeHealthStore health_;
    SettingsManager settings_;
    // The system version and the light or dark look the model follows, as the view services give them.
    ui::Platform platform_{nullptr};
    ui::Appearance appearance_{nullptr};
    std::unique_ptr<DataStore> store_;
    // Declared after the store, so that even without TearDown() the model would be destroyed
    // first.
    std::unique_ptr<HomeModel> model_;
};

TEST_F(StepCountCardViewsTest, ShowsTodayBelowItsGoalOnThreePhoneSizes)
{
    // Two of the sizes run here, in both schemes. The small one, 375 by 667, has a test of its
    // own, because different fonts and paddings are expected there.
    for (const QSize size : {QSize(393, 852), QSize(430, 932)})
        for (const Scheme scheme : schemes) {
            QmlHarness harness(size, scheme);
            ASSERT_TRUE(load(harness));
            EXPECT_EQ(cardText(harness, "frontCard", "cardHeading"), QStringLiteral("Wednesday"));
            EXPECT_EQ(cardText(harness, "frontCard", "cardSubtitle"), QStringLiteral("June 18"));
            EXPECT_EQ(cardText(harness, "frontCard", "stepNumber"), QStringLiteral("8,560"));
            EXPECT_EQ(cardText(harness, "frontCard", "stepsLabel"), QStringLiteral("steps"));
            EXPECT_EQ(cardText(harness, "frontCard", "distanceUnit"), QStringLiteral("km"));
            EXPECT_EQ(cardText(harness, "frontCard", "caloriesLabel"), QStringLiteral("calories"));
            EXPECT_TRUE(cardText(harness, "frontCard", "flightsRow").endsWith(QStringLiteral("flights climbed")));
            // Nothing has pressed the stack yet, so the neighbours do not even exist; isShown() is
            // false for a name it cannot find as well as for a hidden card.
            EXPECT_FALSE(harness.isShown(QStringLiteral("previousCard")));
            EXPECT_FALSE(harness.isShown(QStringLiteral("nextCard")));
            QObject* glow =
                harness.item(QStringLiteral("frontCard"))->findChild<QObject*>(QStringLiteral("progressGlow"));
            ASSERT_NE(glow, nullptr);
            // The goal is 10,000 steps, so 8,560 of them fill 8,560 / 10,000 = 0.856 of the glow.
            EXPECT_NEAR(glow->property("progress").toDouble(), 0.856, 1e-6);
            // Distance and calories are taken from the card's own texts, so this checks that the
            // spoken summary agrees with what is shown, whatever the exact figures are. No flights
            // were added for today, hence the zero.
            EXPECT_EQ(harness.accessibleName(QStringLiteral("frontCard")),
                      QStringLiteral("Wednesday, June 18: 8,560 steps, %1 km, %2 calories, 0 flights climbed")
                          .arg(cardText(harness, "frontCard", "distanceValue"),
                               cardText(harness, "frontCard", "caloriesValue")));
            // The regular screen's sizes: the number at least 48 points, the heading in the title style.
            const QFont number = harness.item(QStringLiteral("frontCard"))
                                     ->findChild<QObject*>(QStringLiteral("stepNumber"))
                                     ->property("font")
                                     .value<QFont>();
            EXPECT_GE(number.pixelSize(), 48);
            EXPECT_FALSE(
                harness.grabPng(QStringLiteral("StepCountCard_dayBelowGoal_%1x%2").arg(size.width()).arg(size.height()))
                    .isEmpty());
        }
}

TEST_F(StepCountCardViewsTest, TheHeadingFadesDownwardsIntoTheCardsFill)
{
    for (const Scheme scheme : schemes) {
        QmlHarness harness(QSize(393, 852), scheme);
        ASSERT_TRUE(load(harness));
        QQuickItem* front = harness.item(QStringLiteral("frontCard"));
        ASSERT_NE(front, nullptr);
        auto* heading = front->findChild<QQuickItem*>(QStringLiteral("cardHeading"));
        auto* fade = front->findChild<QQuickItem*>(QStringLiteral("cardHeadingFade"));
        auto* fill = front->findChild<QQuickItem*>(QStringLiteral("cardFill"));
        ASSERT_TRUE(heading && fade && fill);
        // The fade's rectangle stands for the area of the heading's glyphs; the pixel checks below
        // sample inside it.
        const QRectF glyphs = QmlHarness::sceneRect(fade);
        const QRectF card = QmlHarness::sceneRect(fill);
        EXPECT_TRUE(card.contains(glyphs)) << "the fade lies on the card's fill, never past its corners";
        EXPECT_LT(glyphs.width(), QmlHarness::sceneRect(heading).width() / 2) << "only over the heading's text";

        const QImage image = harness.grab();
        // The rectangles are in scene points but the image is in device pixels, so positions are
        // multiplied by this ratio before a pixel is read.
        const qreal dpr = image.devicePixelRatio();
        const QColor cardColor = fill->property("color").value<QColor>();
        // Sums the differences of the three colour channels, from 0 for the fill itself to 765 for
        // black against white. A pixel that is off by 10, 5 and 0 scores 15.
        auto contrast = [&](const QColor& c) {
            return std::abs(c.red() - cardColor.red()) + std::abs(c.green() - cardColor.green()) +
                   std::abs(c.blue() - cardColor.blue());
        };
        // Beside the glyphs, the fade over the fill cannot be seen.
        EXPECT_LE(contrast(image.pixelColor((QPointF(glyphs.left() + 0.5, glyphs.center().y()) * dpr).toPoint())), 3)
            << int(scheme);
        EXPECT_LE(contrast(image.pixelColor((QPointF(glyphs.right() - 0.5, glyphs.bottom() - 1) * dpr).toPoint())), 3)
            << int(scheme);
        // The rows the glyphs cover: the strongest pixel of their top quarter stands out more than the bottom's.
        QList<int> strongest;
        for (int y = int(glyphs.top() * dpr); y < int(glyphs.bottom() * dpr); ++y) {
            int most = 0;
            for (int x = int(glyphs.left() * dpr); x < int(glyphs.right() * dpr); ++x)
                most = std::max(most, contrast(image.pixelColor(x, y)));
            // Rows without visible glyph pixels are dropped, so the blank space above and below
            // the letters does not count as part of the fade.
            if (most > 20)
                strongest.append(most);
        }
        // With at least eight rows a quarter holds two or more, so neither range below is empty
        // and both maxima can be read. For 20 rows, the first five are compared with the last
        // five.
        ASSERT_GE(strongest.size(), 8) << int(scheme);
        const qsizetype quarter = strongest.size() / 4;
        const int top = *std::max_element(strongest.begin(), strongest.begin() + quarter);
        const int bottom = *std::max_element(strongest.end() - quarter, strongest.end());
        // The top has to stand out more than one and a half times as much as the bottom: with 100
        // at the bottom, the top needs at least 151. An evenly coloured heading would score about
        // the same in both.
        EXPECT_GT(top, bottom * 3 / 2) << int(scheme) << ": top " << top << ", bottom " << bottom;
    }
}

TEST_F(StepCountCardViewsTest, SmallScreensTakeTheSmallerFontsAndPaddings)
{
    // The two heights are kept outside the block because the window they are measured in closes
    // before the small one opens.
    double regularHeight = 0;
    double regularSubtitle = 0;
    {
        QmlHarness regular;
        ASSERT_TRUE(load(regular));
        regularHeight = regular.sceneRect(QStringLiteral("frontCard")).height();
        regularSubtitle = regular.sceneRect(QStringLiteral("cardSubtitle")).height();
    }
    // The first window decides, so the regular one is gone before the small one opens.
    for (const Scheme scheme : schemes) {
        QmlHarness small(QSize(375, 667), scheme);
        ASSERT_TRUE(load(small));
        QObject* number = small.item(QStringLiteral("frontCard"))->findChild<QObject*>(QStringLiteral("stepNumber"));
        ASSERT_NE(number, nullptr);
        // The regular screens ask for at least 48, so 48 itself would pass in both tests. The
        // strict height comparisons below are what tell the small layout from the regular one.
        EXPECT_LE(number->property("font").value<QFont>().pixelSize(), 48);
        EXPECT_GE(number->property("font").value<QFont>().pixelSize(), 36);
        QObject* figures = small.item(QStringLiteral("frontCard"))->findChild<QObject*>(QStringLiteral("cardFigures"));
        ASSERT_NE(figures, nullptr);
        EXPECT_EQ(figures->property("spacing").toDouble(), 6);
        EXPECT_EQ(figures->property("topPadding").toDouble(), 16);
        EXPECT_LT(small.sceneRect(QStringLiteral("cardSubtitle")).height(), regularSubtitle);
        EXPECT_LT(small.sceneRect(QStringLiteral("frontCard")).height(), regularHeight);
        EXPECT_FALSE(small.grabPng(QStringLiteral("StepCountCard_small_375x667")).isEmpty());
    }
}

TEST_F(StepCountCardViewsTest, ADayAtItsGoalGlowsFull)
{
    select(at(2025, 6, 16, 15)); // two days back: 10,626 steps
    for (const Scheme scheme : schemes) {
        QmlHarness harness(QSize(393, 852), scheme);
        ASSERT_TRUE(load(harness));
        EXPECT_EQ(cardText(harness, "frontCard", "cardHeading"), QStringLiteral("Monday"));
        EXPECT_EQ(cardText(harness, "frontCard", "stepNumber"), LocaleFormat::integer(historySteps(2)));
        QObject* glow = harness.item(QStringLiteral("frontCard"))->findChild<QObject*>(QStringLiteral("progressGlow"));
        // 10,626 of 10,000 steps would be 1.0626, so an exact 1.0 shows that the progress is
        // capped.
        EXPECT_EQ(glow->property("progress").toDouble(), 1.0) << "above the goal the glow stays full";
        EXPECT_FALSE(harness.grabPng(QStringLiteral("StepCountCard_dayAtGoal")).isEmpty());
    }
}

TEST_F(StepCountCardViewsTest, AWeekInTheAverageModeShowsPerDayFiguresAndABlankFlightsLine)
{
    // Both modes are set before the date is selected, so the figures waited for are already those
    // of a week.
    settings_.setStepCountMode(QStringLiteral("average"));
    settings_.setCalendarViewMode(QStringLiteral("weekly"));
    select(at(2025, 6, 11, 15)); // the whole week of 8 to 14 June
    ASSERT_TRUE(test::processEventsUntil([&] { return !store_->isRefreshing(); }, 5000));
    for (const Scheme scheme : schemes) {
        QmlHarness harness(QSize(393, 852), scheme);
        ASSERT_TRUE(load(harness));
        qint64 sum = 0;
        // The days 4 to 10 back are 14 June down to 8 June. They sum to 68,797 steps, and the
        // whole-number division by 7 gives 9,828 a day.
        for (int back = 4; back <= 10; ++back)
            sum += historySteps(back);
        EXPECT_EQ(cardText(harness, "frontCard", "stepNumber"), LocaleFormat::integer(sum / 7));
        EXPECT_EQ(cardText(harness, "frontCard", "stepsLabel"), QStringLiteral("steps/day"));
        EXPECT_EQ(cardText(harness, "frontCard", "distanceUnit"), QStringLiteral("km/day"));
        EXPECT_EQ(cardText(harness, "frontCard", "flightsRow"), QStringLiteral(" "));
        // Weeks run from Sunday to Saturday here, and week 1 is the one that holds 1 January. It
        // began on 29 December 2024, and 23 weeks later is Sunday 8 June, the start of week 24.
        EXPECT_EQ(cardText(harness, "frontCard", "cardHeading"), QStringLiteral("Week 24"));
        EXPECT_EQ(cardText(harness, "frontCard", "cardSubtitle"), QStringLiteral("June 8-14"));
        EXPECT_FALSE(harness.grabPng(QStringLiteral("StepCountCard_weekAverage")).isEmpty());
    }
}

TEST_F(StepCountCardViewsTest, SwipesTowardsTheTrailingEdgeMoveToThePreviousDay)
{
    // Sets a chart day so that the test can see the swipe clear it.
    model_->setChartDateSelection(at(2025, 6, 18, 10));
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    drag(harness, 180);
    // Between the lift and the reset no new drag is accepted, so a second swipe cannot start while
    // the first is still moving the cards.
    EXPECT_FALSE(stack(harness)->isDraggingEnabled()) << "committing";
    EXPECT_FALSE(model_->chartDateSelection().has_value()) << "the chart day goes at once";
    EXPECT_EQ(model_->selectedDate(), at(2025, 6, 18, 15)) << "the date moves when the animation ends";
    finishSwipe(harness);
    EXPECT_EQ(model_->selectedDate(), at(2025, 6, 17, 15));
    EXPECT_TRUE(stack(harness)->isDraggingEnabled());
    EXPECT_EQ(stack(harness)->dragOffset(), 0);
    // The date has moved, but the new day's figures arrive only when the store's refresh ends.
    ASSERT_TRUE(test::processEventsUntil([&] { return !store_->isRefreshing(); }, 5000));
    harness.settle(100);
    EXPECT_EQ(cardText(harness, "frontCard", "cardHeading"), QStringLiteral("Tuesday"));
    // Little more than 100 ms pass before this read. A number that rolls is still on its way after
    // 150 ms in the animation test below, so an exact 10,513 here means that it did not roll.
    EXPECT_EQ(cardText(harness, "frontCard", "stepNumber"), LocaleFormat::integer(historySteps(1)))
        << "the front card took the new day's figures without rolling";
    EXPECT_FALSE(harness.isShown(QStringLiteral("previousCard")));
}

TEST_F(StepCountCardViewsTest, SwipesTowardsTheLeadingEdgeMoveToTheNextDayButNeverPastToday)
{
    // Two days before today, which leaves room for two swipes forward before the limit is reached.
    select(at(2025, 6, 16, 15));
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    // The finger stays down, because the next card can be read and grabbed only while the swipe is
    // under way.
    drag(harness, -180, false);
    EXPECT_TRUE(harness.isShown(QStringLiteral("nextCard")));
    EXPECT_EQ(cardText(harness, "nextCard", "cardHeading"), QStringLiteral("Tuesday"));
    EXPECT_EQ(cardText(harness, "nextCard", "stepNumber"), LocaleFormat::integer(historySteps(1)));
    EXPECT_FALSE(harness.grabPng(QStringLiteral("StepCountCard_midSwipeNext")).isEmpty());
    // The release keeps the horizontal distance of the drag, 180 points to the left of the middle,
    // so the swipe commits as it stood.
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {},
                        harness.sceneRect(QStringLiteral("cardStack")).center().toPoint() + QPoint(-180, 0));
    finishSwipe(harness);
    EXPECT_EQ(model_->selectedDate(), at(2025, 6, 17, 15));
    drag(harness, -180);
    finishSwipe(harness);
    EXPECT_EQ(model_->selectedDate(), at(2025, 6, 18, 15));

    // Today: the next card stays hidden and the swipe springs back, however long.
    drag(harness, -300, false);
    // At today the front card still reacts to the finger by shrinking, although there is no next
    // day to bring in.
    EXPECT_LT(stack(harness)->topScale(), 1);
    EXPECT_FALSE(harness.isShown(QStringLiteral("nextCard")));
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {},
                        harness.sceneRect(QStringLiteral("cardStack")).center().toPoint() + QPoint(-300, 0));
    finishSwipe(harness);
    EXPECT_EQ(model_->selectedDate(), at(2025, 6, 18, 15));
    EXPECT_EQ(stack(harness)->dragOffset(), 0);
    EXPECT_TRUE(stack(harness)->isDraggingEnabled());
}

TEST_F(StepCountCardViewsTest, AShortDragSpringsBack)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    drag(harness, 40, false);
    // 40 points of finger travel at three tenths give an offset of 12. The tolerance of 3.5
    // corresponds to nearly 12 points of travel.
    EXPECT_NEAR(stack(harness)->dragOffset(), 40 * 0.3, 3.5) << "the cards follow at three tenths";
    EXPECT_TRUE(harness.isShown(QStringLiteral("previousCard")));
    // The finger is lifted back at the middle, where it started, so no swipe commits.
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {},
                        harness.sceneRect(QStringLiteral("cardStack")).center().toPoint());
    // Springing back needs no reset delay: the offset is zero and dragging is allowed again
    // without moving the pinned clock.
    waitForLayers(harness);
    EXPECT_EQ(stack(harness)->dragOffset(), 0);
    EXPECT_EQ(model_->selectedDate(), at(2025, 6, 18, 15));
    EXPECT_TRUE(stack(harness)->isDraggingEnabled());
}

// Most visits never drag: the neighbouring cards are made by the first press on the stack, so that the drag's first
// movement already shows the neighbour in its place under the finger, and every later drag reuses them.
TEST_F(StepCountCardViewsTest, TheNeighbourCardsAreMadeByTheFirstPressAndShowFromTheDragsFirstMovement)
{
    // 16 June has a stored day on both sides, so both directions have a neighbour to show.
    select(at(2025, 6, 16, 15));
    QmlHarness harness(QSize(393, 852));
    ASSERT_TRUE(load(harness));
    EXPECT_EQ(harness.find(QStringLiteral("previousCard")), nullptr) << "made before anyone touched the stack";
    EXPECT_EQ(harness.find(QStringLiteral("nextCard")), nullptr);

    const QRectF rect = harness.sceneRect(QStringLiteral("cardStack"));
    const QPoint start(int(rect.center().x()), int(rect.top() + rect.height() * 0.75));
    struct Way
    {
        int dx;
        const char* card;
        const char* heading;
    };
    // `dx` is the travel of one mouse move, not of the whole drag. Steps of 3 points come close to
    // the smallest offset at which the stack starts to follow.
    const Way ways[] = {{3, "previousCard", "Sunday"}, {-3, "nextCard", "Tuesday"}};
    // Holds the two cards found at the very first press. The four drags, two visits in two
    // directions, must keep finding these same objects.
    QQuickItem* made[2] = {nullptr, nullptr};
    for (int visit = 0; visit < 2; ++visit) {
        for (const Way& way : ways) {
            SCOPED_TRACE(::testing::Message() << "visit " << visit << " " << way.card);
            QTest::mousePress(harness.window(), Qt::LeftButton, {}, start);
            // Looked up straight after the press with no settling between, so the cards must be
            // created while the press is handled and not on a later event.
            QQuickItem* previous = harness.item(QStringLiteral("previousCard"));
            QQuickItem* next = harness.item(QStringLiteral("nextCard"));
            ASSERT_NE(previous, nullptr) << "the press makes them";
            ASSERT_NE(next, nullptr);
            EXPECT_FALSE(QmlHarness::isShown(previous)) << "nothing shows under a press alone";
            EXPECT_FALSE(QmlHarness::isShown(next));
            if (made[0] == nullptr) {
                made[0] = previous;
                made[1] = next;
            }
            EXPECT_EQ(previous, made[0]) << "a later press reuses them";
            EXPECT_EQ(next, made[1]);

            // The first movement that moves the stack: the neighbour is read at once, with no event after it.
            StepCountCardStack* cards = stack(harness);
            QPoint finger = start;
            // Moves the finger on from where it is until the stack's offset reaches the given size
            // in either direction. It gives up after 30 moves, which is 90 points, so a stack that
            // does not follow fails the checks after it and does not hang the test.
            const auto moveUntil = [&](double offset) {
                for (int moves = 0; std::abs(cards->dragOffset()) < offset && moves < 30; ++moves) {
                    finger += QPoint(way.dx, 0);
                    QTest::mouseMove(harness.window(), finger, 8);
                }
            };
            // Any offset at all is enough here; the loop stops at the first move the stack
            // answers.
            moveUntil(0.01);
            ASSERT_NE(cards->dragOffset(), 0) << "the stack follows the finger";
            QQuickItem* card = harness.item(QString::fromLatin1(way.card));
            EXPECT_TRUE(QmlHarness::isShown(card));
            const QRectF placed = QmlHarness::sceneRect(card);
            const QRectF front = harness.sceneRect(QStringLiteral("frontCard"));
            // The neighbour must already have its full height in this first frame, not grow into
            // it while the finger moves.
            EXPECT_DOUBLE_EQ(card->height(), harness.item(QStringLiteral("frontCard"))->height()) << "a whole card";
            if (way.dx > 0) {
                EXPECT_DOUBLE_EQ(card->opacity(), cards->previousOpacity());
                EXPECT_DOUBLE_EQ(card->scale(), cards->previousScale());
                EXPECT_NEAR(placed.center().x(), rect.center().x(), 0.5) << "behind the front card";
            } else {
                EXPECT_DOUBLE_EQ(card->opacity(), cards->nextOpacity());
                // The next card moves sideways with the drag, whereas the previous one stays
                // centred and changes its scale and opacity.
                EXPECT_DOUBLE_EQ(card->x(), cards->nextOffset()) << "sliding in from the trailing edge";
                EXPECT_GT(placed.left(), front.left());
            }
            // Far enough for the stack to name the neighbouring day, which the card shows at once.
            moveUntil(StepCountSwipe::neighbourThreshold * StepCountSwipe::followFactor);
            EXPECT_EQ(cardText(harness, way.card, "cardHeading"), QString::fromLatin1(way.heading));
            QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, finger, 8);
            waitForLayers(harness);
            EXPECT_EQ(model_->selectedDate(), at(2025, 6, 16, 15)) << "a short drag springs back";
            EXPECT_FALSE(harness.isShown(QString::fromLatin1(way.card)));
        }
    }
    // Creating the cards late must not cause QML warnings either, such as bindings read before
    // their objects exist.
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
}

TEST_F(StepCountCardViewsTest, MidSwipeTheNeighbourCardShowsItsOwnPeriod)
{
    settings_.setCalendarViewMode(QStringLiteral("weekly"));
    ASSERT_TRUE(test::processEventsUntil([&] { return !store_->isRefreshing(); }, 5000));
    for (const Scheme scheme : schemes) {
        // The swipe at the end of the loop leaves the model on 8 June, so the second scheme has to
        // start from today again.
        select(at(2025, 6, 18, 15));
        QmlHarness harness(QSize(393, 852), scheme);
        ASSERT_TRUE(load(harness));
        drag(harness, 200, false);
        harness.settle(100);
        EXPECT_TRUE(harness.isShown(QStringLiteral("previousCard")));
        EXPECT_EQ(cardText(harness, "previousCard", "cardHeading"), QStringLiteral("Week 24"));
        EXPECT_EQ(cardText(harness, "previousCard", "cardSubtitle"), QStringLiteral("June 8-14"));
        qint64 sum = 0;
        // The same seven days as in the average test, but the count mode is left alone here and
        // the card shows their total, 68,797.
        for (int back = 4; back <= 10; ++back)
            sum += historySteps(back);
        EXPECT_EQ(cardText(harness, "previousCard", "stepNumber"), LocaleFormat::integer(sum));
        EXPECT_EQ(cardText(harness, "frontCard", "cardHeading"), QStringLiteral("Week 25"));
        EXPECT_FALSE(harness.grabPng(QStringLiteral("StepCountCard_midSwipe")).isEmpty());
        QTest::mouseRelease(harness.window(), Qt::LeftButton, {},
                            harness.sceneRect(QStringLiteral("cardStack")).center().toPoint() + QPoint(200, 0));
        finishSwipe(harness);
        // A weekly swipe does not go back seven days, which would be 11 June; it lands on the
        // week's first day and keeps the time of day.
        EXPECT_EQ(model_->selectedDate(), at(2025, 6, 8, 15)) << "the previous week's first day";
    }
}

TEST_F(StepCountCardViewsTest, ReachingTodaysGoalCelebratesOnce)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    QQuickItem* front = harness.item(QStringLiteral("frontCard"));
    // Both counters are read beforehand and compared by their increase, so the test does not
    // depend on what they start from.
    const int trigger = store_->celebrationTrigger();
    const int ripples = front->property("counter").toInt();

    health_.addSteps(at(2025, 6, 18, 15), 1500, 5); // 10,060: past the goal
    bool done = false;
    store_->refreshSteps(at(2025, 6, 18, 15), [&] { done = true; });
    ASSERT_TRUE(test::processEventsUntil([&] { return done; }, 5000));
    // The celebration follows on the test's clock and not during the refresh itself, so the clock
    // has to move before the counters are read.
    clock_.clock().advance(std::chrono::seconds(1));
    harness.settle(50);
    EXPECT_EQ(store_->celebrationTrigger(), trigger + 1);
    EXPECT_EQ(front->property("counter").toInt(), ripples + 1);
    EXPECT_EQ(front->property("origin").toPointF(), QPointF(front->width() / 2, 30)) << "from the top centre";

    done = false;
    // The steps are unchanged and still above the goal. The clock then moves two seconds, longer
    // than the first time, so that a late second celebration would be seen.
    store_->refreshSteps(at(2025, 6, 18, 15), [&] { done = true; });
    ASSERT_TRUE(test::processEventsUntil([&] { return done; }, 5000));
    clock_.clock().advance(std::chrono::seconds(2));
    harness.settle(50);
    EXPECT_EQ(store_->celebrationTrigger(), trigger + 1) << "once";
}

TEST_F(StepCountCardViewsTest, ATapRipplesFromTheFingerAndTheHeaderOpensTheCalendarModes)
{
    for (const Scheme scheme : schemes) {
        QmlHarness harness(QSize(393, 852), scheme);
        ASSERT_TRUE(load(harness));
        QQuickItem* front = harness.item(QStringLiteral("frontCard"));
        const QRectF card = harness.sceneRect(QStringLiteral("frontCard"));
        // Near the lower left corner, so the ripple's origin cannot be mistaken for the top centre
        // that the goal celebration uses.
        const QPoint face(int(card.left() + 40), int(card.bottom() - 30));
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, face);
        harness.settle(50);
        EXPECT_EQ(front->property("counter").toInt(), 1);
        // The card reports the origin in its own coordinates, so the clicked scene point is mapped
        // into them first.
        EXPECT_EQ(front->property("origin").toPointF(), front->mapFromScene(QPointF(face)));

        auto* subtitle = front->findChild<QQuickItem*>(QStringLiteral("cardSubtitle"));
        ASSERT_NE(subtitle, nullptr);
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlHarness::sceneRect(subtitle).center().toPoint());
        harness.settle(3000); // the ripple runs out before the grab
        EXPECT_EQ(front->property("counter").toInt(), 1) << "the header takes its own taps";
        EXPECT_TRUE(harness.isShown(QStringLiteral("calendarModePicker")));
        EXPECT_FALSE(harness.grabPng(QStringLiteral("StepCountCard_calendarModes")).isEmpty());
    }
}

TEST_F(StepCountCardViewsTest, TheCornersHoldTheControlsAtTheCardsTopEdges)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    const QRectF card = harness.sceneRect(QStringLiteral("frontCard"));
    const QRectF leading = harness.sceneRect(QStringLiteral("cornerLeadingSlot"));
    const QRectF trailing = harness.sceneRect(QStringLiteral("cornerTrailingSlot"));
    // The rectangles of slots and card are all in scene coordinates, so their edges can be
    // compared directly.
    EXPECT_EQ(leading.height(), 44);
    EXPECT_EQ(trailing.height(), 44);
    EXPECT_EQ(leading.left(), card.left());
    EXPECT_EQ(trailing.right(), card.right());
    EXPECT_EQ(leading.top(), card.top());
    EXPECT_EQ(trailing.top(), card.top());
    // Each slot is as wide as the controls it holds, and they sit inside it.
    const QRectF leadingControls = harness.sceneRect(QStringLiteral("leadingControls"));
    const QRectF trailingControls = harness.sceneRect(QStringLiteral("trailingControls"));
    // Without this, a slot and controls that were both empty would match at a width of zero and
    // pass the checks below.
    EXPECT_GT(leadingControls.width(), 0);
    EXPECT_DOUBLE_EQ(leading.width(), leadingControls.width());
    EXPECT_DOUBLE_EQ(trailing.width(), trailingControls.width());
    EXPECT_EQ(trailingControls.right(), card.right());
    EXPECT_TRUE(harness.isShown(QStringLiteral("cornerStreakButton")));
}

TEST_F(StepCountCardViewsTest, TheFrontCardsFiguresMoveWithTheirAnimationsUnlessTheyAreOff)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    QQuickItem* front = harness.item(QStringLiteral("frontCard"));
    auto number = [&] { return front->findChild<QObject*>(QStringLiteral("stepNumber"))->property("text").toString(); };
    ASSERT_EQ(number(), QStringLiteral("8,560"));
    // Adds steps for an hour of today and returns when the store has refreshed. That is also why
    // the callback may set a local flag: the wait ends when it has run.
    auto addSteps = [&](int hour, qint64 steps) {
        health_.addSteps(at(2025, 6, 18, hour), steps, 5);
        bool done = false;
        store_->refreshSteps(at(2025, 6, 18, 15), [&] { done = true; });
        ASSERT_TRUE(test::processEventsUntil([&] { return done; }, 5000));
    };

    addSteps(15, 1000);
    harness.settle(150);
    // Reads the shown text back as a number, grouping separators included. After 150 ms it must
    // lie strictly between the old 8,560 and the new 9,560, which proves that it is rolling.
    const qint64 rolling = QLocale().toLongLong(number());
    EXPECT_GT(rolling, 8560) << "on its way";
    EXPECT_LT(rolling, 9560) << "not there yet";
    EXPECT_TRUE(harness.settleUntil([&] { return number() == QStringLiteral("9,560"); }, 5000));

    // With animation off, 9,560 + 200 = 9,760 has to be there after only 30 ms, too soon for a
    // roll to finish.
    front->setProperty("enableAnimation", false);
    addSteps(16, 200);
    harness.settle(30);
    EXPECT_EQ(number(), QStringLiteral("9,760")) << "at once";

    // The other texts roll a new value in while animation is on, and simply change while it is off.
    auto* subtitle = front->findChild<QObject*>(QStringLiteral("cardSubtitle"));
    front->setProperty("enableAnimation", true);
    // The date is set on the model directly, because select() waits for the store and the roll
    // could be over by the time it returns.
    model_->setSelectedDate(at(2025, 6, 17, 15));
    harness.settle(30);
    EXPECT_EQ(subtitle->property("text").toString(), QStringLiteral("June 17"));
    EXPECT_TRUE(subtitle->property("rolling").toBool());
    // A positive offset means that the new text starts below its place and moves up to zero.
    EXPECT_GT(subtitle->property("rollOffset").toDouble(), 0);
    EXPECT_TRUE(harness.settleUntil([&] { return !subtitle->property("rolling").toBool(); }, 5000));
    EXPECT_EQ(subtitle->property("rollOffset").toDouble(), 0);
    // The refresh for 17 June has to end before the next change of date, so that the second half
    // starts from a quiet store.
    ASSERT_TRUE(test::processEventsUntil([&] { return !store_->isRefreshing(); }, 5000));
    front->setProperty("enableAnimation", false);
    model_->setSelectedDate(at(2025, 6, 16, 15));
    harness.settle(30);
    EXPECT_EQ(subtitle->property("text").toString(), QStringLiteral("June 16"));
    EXPECT_FALSE(subtitle->property("rolling").toBool());
    // Full opacity 30 ms after the change shows that the new text does not fade in either.
    EXPECT_EQ(subtitle->property("opacity").toDouble(), 1.0);
    ASSERT_TRUE(test::processEventsUntil([&] { return !store_->isRefreshing(); }, 5000));
}

TEST_F(StepCountCardViewsTest, TheFirstFrameShowsEveryFigureInPlace)
{
    QmlHarness harness;
    // Uses loadSource() and not load(), whose wait for the numbers would let a wrong opening
    // animation finish unseen.
    ASSERT_TRUE(harness.loadSource(stackSource, {{QStringLiteral("screen"), QVariant::fromValue(model_.get())}}));
    // Nothing was shown before the first values: none of them rolls in from below, invisible at first.
    QQuickItem* front = harness.item(QStringLiteral("frontCard"));
    for (const char* name : {"cardSubtitle", "stepsLabel", "distanceValue", "distanceUnit", "caloriesValue",
                             "caloriesLabel", "flightsRow"}) {
        auto* text = front->findChild<QObject*>(QString::fromLatin1(name));
        ASSERT_NE(text, nullptr) << name;
        // The text is trimmed first, as a line holding just a space, like the flights row of an
        // averaged week, would otherwise count as filled.
        EXPECT_FALSE(text->property("text").toString().trimmed().isEmpty()) << name;
        EXPECT_FALSE(text->property("rolling").toBool()) << name;
        EXPECT_EQ(text->property("opacity").toDouble(), 1.0) << name;
        EXPECT_EQ(text->property("rollOffset").toDouble(), 0) << name;
    }
}

TEST_F(StepCountCardViewsTest, TheNeighbourCardShowsItsWeekAndSharesIt)
{
    settings_.setCalendarViewMode(QStringLiteral("weekly"));
    settings_.setStepCountMode(QStringLiteral("average"));
    // 18 June is today and lies outside the week shown below, so the rest day mark can come only
    // from today.
    settings_.setRestDays({QStringLiteral("2025-06-18")});
    ASSERT_TRUE(test::processEventsUntil([&] { return !store_->isRefreshing(); }, 5000));
    for (const Scheme scheme : schemes) {
        QmlHarness harness(QSize(393, 852), scheme);
        // The card gets 4 June while the model stays on 18 June. Figures taken from the model's
        // date would therefore give a different week.
        ASSERT_TRUE(harness.loadSource(stackedSource, {{QStringLiteral("screen"), QVariant::fromValue(model_.get())},
                                                       {QStringLiteral("day"), at(2025, 6, 4, 12)}}));
        harness.settle(300);
        qint64 sum = 0;
        // The seven days sum to 73,422 steps, which is 10,488 a day. The division drops the
        // remainder, where rounding would give 10,489.
        for (int back = 11; back <= 17; ++back) // 1 to 7 June
            sum += historySteps(back);
        EXPECT_EQ(harness.text(QStringLiteral("cardHeading")), QStringLiteral("Week 23"));
        EXPECT_EQ(harness.text(QStringLiteral("cardSubtitle")), QStringLiteral("June 1-7"));
        EXPECT_EQ(harness.text(QStringLiteral("stepNumber")), LocaleFormat::integer(sum / 7));
        EXPECT_EQ(harness.text(QStringLiteral("stepsLabel")), QStringLiteral("steps/day"));
        EXPECT_TRUE(harness.isShown(QStringLiteral("stackedCountMode")));
        EXPECT_EQ(harness.find(QStringLiteral("stackedRestDay"))->property("opacity").toDouble(), 1.0)
            << "in a week the rest day is today's";
        ASSERT_GT(store_->currentStreakCount(), 0);
        EXPECT_EQ(harness.accessibleName(QStringLiteral("stackedStreak")),
                  QStringLiteral("Current streak %1 days").arg(store_->currentStreakCount()));
        EXPECT_EQ(harness.accessibleName(QStringLiteral("stackedShareButton")), QStringLiteral("Share step summary"));

        // The spy has to exist before the tap, or the request would go uncounted.
        QSignalSpy shared(model_.get(), &HomeModel::shareRequested);
        ASSERT_TRUE(harness.tap(QStringLiteral("stackedShareButton")));
        ASSERT_EQ(shared.count(), 1);
        // The first index picks the emission and the second its argument. The count asserted above
        // guarantees that there is one to read.
        const auto figures = shared.at(0).at(0).value<home::HomeShareFigures>();
        // The shared summary carries the same average the card shows for its own week, not the
        // steps of the day selected in the model.
        EXPECT_EQ(figures.stepCount, sum / 7);
        EXPECT_FALSE(figures.flightsClimbed.has_value()) << "a week has no flights";
        EXPECT_FALSE(harness.grabPng(QStringLiteral("StepCountCard_stackedWeek")).isEmpty());
    }
}

} // namespace
