// The history screen as a person sees it, on fifteen months of step days with rest days and workouts: both
// frames, both modes, the jump to the latest month and the picked day's card; grabbed light and dark.
#include "app/history/HistoryModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/core/SerialQueue.h"
#include "platform/ui/Platform.h"

#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/NoStoreServices.h"
#include "tests/support/QmlHarness.h"

#include <QQmlProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <cmath>

// Registers the statically linked History module, without which its QML types would not be found.
// The macro declares a symbol, so it stands outside the namespaces.
Q_IMPORT_QML_PLUGIN(Vexlo_HistoryPlugin)

using namespace vexlo;
using history::HistoryModel;
using test::at;
using test::QmlHarness;
using test::Scheme;

namespace {

// Each test makes its QmlHarness as a local, so the view is gone before TearDown destroys the
// model it shows. load() builds the model on the fixture's store and hands it to the QML root. The
// checks then find items by object name, read model_ beside them, and let the view settle where an
// action needs time to show.
class HistoryViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stored settings outlast a test, and a view mode left by another one would open the wrong
        // screen.
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
        ASSERT_TRUE(dir_.isValid());
        repository_ = std::make_unique<WorkoutRepository>(dir_.filePath(QStringLiteral("group")));
        workouts_ = std::make_unique<history::RepositoryHistoryWorkouts>(*repository_);
        store_ = std::make_unique<DataStore>(health_, test::noStepStoreServices());
        Settings::stepGoal().write(8000);
        Settings::goalChangeLog().write({});
        QList<StepDailyRecord> records;
        // One record for each day from 1 March 2024 to today: ten months of 2024, six of 2025, and
        // none after 18 June, so a later day can stand for one without a record.
        for (QDate d(2024, 3, 1); d <= QDate(2025, 6, 18); d = d.addDays(1)) {
            // The count depends on the day of the month alone and lies between 3000 and 11999, so
            // a check can work it out again: day 18 gives 18 * 577 = 10386, less 9000 is 1386,
            // plus 3000 is 4386.
            StepDailyRecord record = test::day(at(d.year(), d.month(), d.day(), 21), 3000 + (d.day() * 577) % 9000);
            record.distance = record.stepCount * 0.00075;
            record.calories = record.stepCount * 0.04;
            records.append(record);
        }
        store_->setStepDailyRecords(records);
        Settings::restDays().write({QStringLiteral("2025-05-04"), QStringLiteral("2025-05-11")});
        WorkoutData run;
        run.id = QUuid::createUuid();
        run.workoutType = QStringLiteral("Running");
        // The first instant of May, which a month range that included its end would count in April
        // as well.
        run.startDate = at(2025, 5, 1, 0, 0);
        run.endDate = run.startDate.addSecs(1800);
        ASSERT_TRUE(repository_->upsert(run));
    }

    // The model goes first, then its queue and the main thread are emptied, and the store follows
    // once that work has run, so a late table build does not meet a destroyed store. The last line
    // puts back the version that some tests change.
    void TearDown() override
    {
        model_.reset();
        SerialQueue::named(history::HistoryCalendarCache::queueName()).sync([] {});
        EXPECT_TRUE(vexlo::testing::drainMainThread());
        store_.reset();
        health_.release();
        QThreadPool::globalInstance()->waitForDone(5000);
        EXPECT_TRUE(vexlo::testing::drainMainThread());
        vexlo::SystemVersion::setMajorVersion(ui::Platform::defaultSystemVersion);
    }

    // Returns false when the QML does not load or the tables are not ready within ten seconds, so
    // callers wrap it in ASSERT_TRUE. The extra properties let a test open the view as a column;
    // the screen property is set here and replaces one given by the caller.
    bool load(QmlHarness& harness, QVariantMap properties = {})
    {
        model_ = std::make_unique<HistoryModel>(*store_, settings_, *workouts_, platform_);
        properties.insert(QStringLiteral("screen"), QVariant::fromValue(model_.get()));
        if (!harness.load(QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/History/HistoryView.qml")), properties))
            return false;
        if (!test::processEventsUntil([&] { return model_->tablesReady(); }, 10000))
            return false;
        // The view opens on its latest month; the pause lets that and the layout finish before a
        // test measures positions.
        harness.settle(500);
        return true;
    }

    QQuickItem* scroll(QmlHarness& harness) { return harness.item(QStringLiteral("historyScroll")); }

    /// Light and dark at a phone's size and a tall phone's.
    void grabBoth(QmlHarness& harness, const QString& name)
    {
        for (const QSize size : {QSize(393, 852), QSize(430, 932)}) {
            harness.resize(size);
            for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
                harness.setScheme(scheme);
                harness.settle(100);
                harness.grabPng(QStringLiteral("%1_%2").arg(name).arg(size.width()));
            }
        }
        // Later steps in the same test go on with the phone's window and the light look, so both
        // are put back.
        harness.resize({393, 852});
        harness.setScheme(Scheme::Light);
    }

    // The first member, so the pinned day is in force while the others are built and until they
    // are gone.
    test::PinnedClock clock_{at(2025, 6, 18, 15)};
    QTemporaryDir dir_;
    test::FakeHealthStore health_;
    SettingsManager settings_;
    // The system version and the light or dark look the model follows, as the view services give them.
    ui::Platform platform_{nullptr};
    std::unique_ptr<WorkoutRepository> repository_;
    std::unique_ptr<history::RepositoryHistoryWorkouts> workouts_;
    std::unique_ptr<DataStore> store_;
    std::unique_ptr<HistoryModel> model_;
};

TEST_F(HistoryViewTest, TheCalendarShowsTheYearsMonthsWithTheirTablesUnderTheToolbar)
{
    settings_.setHistoryViewMode(QStringLiteral("list")); // ignored from version 27
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    EXPECT_TRUE(harness.isShown(QStringLiteral("historyToolbar")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("historyCompactHeader")));
    EXPECT_EQ(harness.text(QStringLiteral("historyTitle")), QStringLiteral("2025"));
    EXPECT_TRUE(harness.isShown(QStringLiteral("historyCalendar")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("historyList")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("historyViewModeMenuButton")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("historyMonthsMenuButton")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("historyYearsMenuButton"))) << "two years of data";
    EXPECT_TRUE(harness.isShown(QStringLiteral("historyCloseButton")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("historySettingsButton")));

    const QList<QObject*> grids = harness.findAll(QStringLiteral("calendarMonthGrid"));
    ASSERT_EQ(grids.size(), 6) << "January to June";
    // Grids come in month order, so index 4 is May and index 3 is April.
    QObject* may = grids.at(4);
    EXPECT_EQ(QQmlProperty::read(may, QStringLiteral("restDays")).toList(), (QVariantList{4, 11}));
    EXPECT_EQ(QQmlProperty::read(may, QStringLiteral("workoutDays")).toList(), (QVariantList{1}));
    EXPECT_EQ(QQmlProperty::read(grids.at(3), QStringLiteral("workoutDays")).toList(), QVariantList{})
        << "a workout at midnight on the 1st belongs to its own month";
    // Day 2 gives 3000 + 1154 = 4154 steps.
    EXPECT_EQ(QQmlProperty::read(may, QStringLiteral("dayStepCounts")).toMap().value(QStringLiteral("2")).toInt(),
              3000 + (2 * 577) % 9000);
    EXPECT_EQ(QQmlProperty::read(may, QStringLiteral("selectionGranularity")).toString(), QStringLiteral("daily"));

    // The calendar opens on its latest month: June's card ends inside the visible height.
    QQuickItem* june = harness.item(QStringLiteral("monthCard_6/2025"));
    ASSERT_NE(june, nullptr);
    EXPECT_LE(harness.sceneRect(june).bottom(), 852);
    EXPECT_FALSE(harness.isShown(QStringLiteral("jumpToLatestButton")));

    harness.tap(QStringLiteral("historyYearsMenuButton"));
    harness.settle(300);
    EXPECT_TRUE(harness.find(QStringLiteral("historyYearsMenu"))->property("opened").toBool());
    harness.grabPng(QStringLiteral("HistoryView_yearsMenu"));
    // Menu entries are found by the value they carry, here the year.
    harness.tap(QStringLiteral("menuEntry_2024"));
    harness.settle(300);
    EXPECT_EQ(model_->selectedYear(), 2024);
    EXPECT_EQ(harness.text(QStringLiteral("historyTitle")), QStringLiteral("2024"));
    EXPECT_EQ(harness.findAll(QStringLiteral("calendarMonthGrid")).size(), 10) << "March to December";
    // Back to 2025 through the model, so the pictures show the year with the rest days and the
    // run.
    model_->chooseYear(2025);
    harness.settle(500);
    grabBoth(harness, QStringLiteral("HistoryView_calendar"));
}

TEST_F(HistoryViewTest, TheJumpButtonAppearsWhileTheLatestMonthIsScrolledAwayAndBringsItBack)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    QQuickItem* scroller = scroll(harness);
    ASSERT_NE(scroller, nullptr);
    QQuickItem* june = harness.item(QStringLiteral("monthCard_6/2025"));
    ASSERT_NE(june, nullptr);
    EXPECT_FALSE(harness.isShown(QStringLiteral("jumpToLatestButton")));

    // The top of the content is January, which leaves June's card below the window.
    scroller->setProperty("contentY", 0);
    harness.settle(500);
    EXPECT_TRUE(model_->currentMonthOffScreen());
    EXPECT_TRUE(harness.isShown(QStringLiteral("jumpToLatestButton")));
    harness.grabPng(QStringLiteral("HistoryView_jumpButton"));

    // The latest card's bottom exactly at the visible bottom still counts as off screen; a point higher, not.
    const double bottomAtEdge =
        scroller->property("contentY").toDouble() + harness.sceneRect(june).bottom() - scroller->height();
    // This is the scroll position that puts June's lower edge on the edge of the view. If the
    // content stood at 0 and the card ended at 3000 in a view 852 high, it would be 3000 - 852 =
    // 2148. One more moves the card up by a point, and it counts as on screen.
    scroller->setProperty("contentY", bottomAtEdge);
    harness.settle();
    EXPECT_TRUE(model_->currentMonthOffScreen());
    scroller->setProperty("contentY", bottomAtEdge + 1);
    harness.settle();
    EXPECT_FALSE(model_->currentMonthOffScreen());
    scroller->setProperty("contentY", 0);
    harness.settle(500);
    ASSERT_TRUE(model_->currentMonthOffScreen());

    // Choosing a month centres its card.
    model_->chooseMonth(QDate(2025, 3, 1));
    // The scroll animates: run it to where it ends.
    const auto marchCentre = [&] {
        return harness.sceneRect(harness.item(QStringLiteral("monthCard_3/2025"))).center().y();
    };
    // The middle of the window is at 426. The wait is followed by the same check as EXPECT_NEAR,
    // which prints the distance when it fails.
    EXPECT_TRUE(harness.settleUntil([&] { return std::abs(marchCentre() - 852 / 2.0) <= 1; }, 5000));
    EXPECT_NEAR(marchCentre(), 852 / 2.0, 1);
    EXPECT_TRUE(model_->currentMonthOffScreen());

    // The latest card cannot be centred below the end of the content: the jump ends at the end.
    ASSERT_TRUE(harness.tap(QStringLiteral("jumpToLatestButton")));
    // The comparison is exact: the scroll must come to rest on the last possible position, content
    // height less view height, and not merely near it.
    const auto atEnd = [&] {
        return scroller->property("contentY").toDouble() ==
               scroller->property("contentHeight").toDouble() - scroller->height();
    };
    EXPECT_TRUE(harness.settleUntil(atEnd, 5000));
    // A further settle before comparing again shows that the view stays there after first reaching
    // it.
    harness.settle();
    EXPECT_DOUBLE_EQ(scroller->property("contentY").toDouble(),
                     scroller->property("contentHeight").toDouble() - scroller->height());
    // Strictly less, in line with the edge rule above: a card ending at 852 itself would count as
    // off screen.
    EXPECT_LT(harness.sceneRect(june).bottom(), 852);
    EXPECT_FALSE(model_->currentMonthOffScreen());
    harness.settle(500);
    EXPECT_FALSE(harness.isShown(QStringLiteral("jumpToLatestButton")));
}

TEST_F(HistoryViewTest, ListModeShowsTheMonthsDaysAndTheMonthsMenuMovesTheMonth)
{
    vexlo::SystemVersion::setMajorVersion(26);
    settings_.setHistoryViewMode(QStringLiteral("list"));
    QmlHarness harness;
    ASSERT_TRUE(load(harness, {{QStringLiteral("showsSettingsButton"), true}}));
    // These signals belong to the QML root and have no C++ member to point to, hence the spies by
    // text; the signature has to match, parameter type included.
    QSignalSpy edited(harness.root(), SIGNAL(selectedMonthEdited(QDateTime)));
    QSignalSpy settings(harness.root(), SIGNAL(settingsRequested()));
    EXPECT_EQ(harness.text(QStringLiteral("historyTitle")), QStringLiteral("June 2025"));
    EXPECT_TRUE(harness.isShown(QStringLiteral("historyList")));
    EXPECT_EQ(harness.findAll(QStringLiteral("dailyRecordRow")).size(), 18);
    EXPECT_TRUE(harness.isShown(QStringLiteral("historyMonthsMenuButton")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("historyYearsMenuButton"))) << "a phone's compact width";
    EXPECT_TRUE(harness.isShown(QStringLiteral("historyViewModeMenuButton")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("jumpToLatestButton")));
    // Several items share this name and the lookup gives the newest day: 4386 steps and 4386 *
    // 0.00075 = 3.2895 of distance.
    QQuickItem* newest = harness.item(QStringLiteral("dailyRecordRow"));
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(QQmlProperty::read(newest, QStringLiteral("stepCount")).toInt(), 3000 + (18 * 577) % 9000);
    EXPECT_DOUBLE_EQ(QQmlProperty::read(newest, QStringLiteral("distance")).toDouble(),
                     (3000 + (18 * 577) % 9000) * 0.00075);
    grabBoth(harness, QStringLiteral("HistoryView_list"));

    ASSERT_TRUE(harness.tap(QStringLiteral("historyMonthsMenuButton")));
    harness.settle(300);
    EXPECT_TRUE(harness.find(QStringLiteral("historyMonthsMenu"))->property("opened").toBool());
    harness.grabPng(QStringLiteral("HistoryView_monthsMenu"));
    // The entry's name ends in the month's key. February 2025 has a record for each of its 28
    // days, so the number of rows confirms the move.
    ASSERT_TRUE(harness.tap(QStringLiteral("menuEntry_2025-02")));
    harness.settle(300);
    EXPECT_EQ(harness.text(QStringLiteral("historyTitle")), QStringLiteral("February 2025"));
    EXPECT_EQ(harness.findAll(QStringLiteral("dailyRecordRow")).size(), 28);
    // The month may be reported more than once; the last report is the one that must hold.
    ASSERT_GE(edited.count(), 1);
    EXPECT_EQ(edited.last().at(0).toDateTime(), at(2025, 2, 1, 0, 0));

    ASSERT_TRUE(harness.tap(QStringLiteral("historySettingsButton")));
    EXPECT_EQ(settings.count(), 1);
    // From the keyboard too: the focused button is ringed and Return presses it.
    QQuickItem* settingsButton = harness.item(QStringLiteral("historySettingsButton"));
    // The Tab reason makes this count as keyboard focus, the kind that gets a ring.
    settingsButton->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QmlHarness::showsFocusRing(settingsButton));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    EXPECT_EQ(settings.count(), 2);

    ASSERT_TRUE(harness.tap(QStringLiteral("historyViewModeMenuButton")));
    harness.settle(300);
    ASSERT_TRUE(harness.tap(QStringLiteral("menuEntry_calendar")));
    harness.settle(500);
    EXPECT_EQ(settings_.historyViewMode(), QStringLiteral("calendar"));
    EXPECT_TRUE(harness.isShown(QStringLiteral("historyCalendar")));
    EXPECT_EQ(harness.text(QStringLiteral("historyTitle")), QStringLiteral("2025"));
}

TEST_F(HistoryViewTest, BeforeVersion26TheCompactHeaderTogglesTheModeAndPicksYearsAndMonths)
{
    vexlo::SystemVersion::setMajorVersion(25);
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    QSignalSpy dismissed(harness.root(), SIGNAL(dismiss()));
    EXPECT_FALSE(harness.isShown(QStringLiteral("historyToolbar")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("historyCompactHeader")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("historyYearChip_2024")));
    // The toggle is named for the mode it leads to, so in the calendar it offers the list.
    EXPECT_EQ(harness.accessibleName(QStringLiteral("historyModeToggle")), QStringLiteral("Show list"));
    // The calendar scrolled under the header fades out behind its row: between the chips and the close button
    // nothing of the month titles or weekday letters shows.
    for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        SCOPED_TRACE(scheme == Scheme::Light ? "light" : "dark");
        harness.setScheme(scheme);
        harness.settle(100);
        // The picture is in device pixels and the positions below are in points, so each one is
        // multiplied by the ratio.
        const QImage shot = harness.grab();
        const qreal ratio = shot.devicePixelRatio();
        // One pixel near the bottom of the window, at 200, 845, serves as the background to
        // compare with.
        const QColor ground = shot.pixelColor(int(200 * ratio), int(845 * ratio));
        // Keeps the largest difference in lightness, on a scale of 0 to 255, over x 262 to 324 and
        // y 22 to 59. A maximum and not an average, so that a single thin letter is not evened
        // out.
        int worst = 0;
        for (int y = 22; y < 60; ++y) {
            for (int x = 262; x < 325; ++x)
                worst = std::max(
                    worst, std::abs(shot.pixelColor(int(x * ratio), int(y * ratio)).lightness() - ground.lightness()));
        }
        EXPECT_LT(worst, 40);
    }
    harness.setScheme(Scheme::Light);
    grabBoth(harness, QStringLiteral("HistoryView_compactCalendar"));

    ASSERT_TRUE(harness.tap(QStringLiteral("historyYearChip_2024")));
    EXPECT_EQ(model_->selectedYear(), 2024);

    ASSERT_TRUE(harness.tap(QStringLiteral("historyModeToggle")));
    harness.settle(400);
    EXPECT_EQ(settings_.historyViewMode(), QStringLiteral("list"));
    EXPECT_TRUE(harness.isShown(QStringLiteral("historyList")));
    // In the list the header's chips change from years to months.
    EXPECT_FALSE(harness.isShown(QStringLiteral("historyYearChip_2024")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("historyMonthChip_2025-06")));
    ASSERT_TRUE(harness.tap(QStringLiteral("historyMonthChip_2025-06")));
    EXPECT_EQ(harness.findAll(QStringLiteral("dailyRecordRow")).size(), 18);
    grabBoth(harness, QStringLiteral("HistoryView_compactList"));

    EXPECT_FALSE(harness.isShown(QStringLiteral("historyCloseButton"))) << "the toolbar's, hidden";
    // The compact header has a close button of its own under another name.
    ASSERT_TRUE(harness.tap(QStringLiteral("historyHeaderCloseButton")));
    EXPECT_EQ(dismissed.count(), 1);
}

TEST_F(HistoryViewTest, APickedDayWithARecordFloatsAsACardUntilItsCloseButton)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    EXPECT_FALSE(harness.isShown(QStringLiteral("selectedDayCard")));
    QObject* june = harness.findAll(QStringLiteral("calendarMonthGrid")).last();
    // Sends the grid's own signal in place of a tap, at 9:00 of a day whose record is from 21:00:
    // the card is found by the day, while the selected date keeps its time.
    QMetaObject::invokeMethod(june, "dayTapped", Q_ARG(QDateTime, at(2025, 6, 10, 9)));
    harness.settle(500);
    EXPECT_TRUE(harness.isShown(QStringLiteral("selectedDayCard")));
    QObject* row = harness.find(QStringLiteral("selectedDayRow"));
    ASSERT_NE(row, nullptr);
    // Day 10 gives 5770 + 3000 = 8770 steps.
    EXPECT_EQ(QQmlProperty::read(row, QStringLiteral("stepCount")).toInt(), 3000 + (10 * 577) % 9000);
    EXPECT_EQ(QQmlProperty::read(june, QStringLiteral("selectedDate")).toDateTime(), at(2025, 6, 10, 9));
    // The card floats on an opaque plate of its own size: the calendar does not show through it.
    const QRectF plate = harness.sceneRect(QStringLiteral("selectedDayPlate"));
    EXPECT_EQ(plate, harness.sceneRect(QStringLiteral("selectedDayRow")));
    EXPECT_EQ(harness.find(QStringLiteral("selectedDayPlate"))->property("color").value<QColor>().alpha(), 255);
    grabBoth(harness, QStringLiteral("HistoryView_selectedDay"));

    ASSERT_TRUE(harness.tap(QStringLiteral("selectedDayCloseButton")));
    harness.settle(500);
    EXPECT_FALSE(harness.isShown(QStringLiteral("selectedDayCard")));
    EXPECT_FALSE(model_->selectedDate().isValid());

    // A day without a record stays picked but shows no card.
    QMetaObject::invokeMethod(june, "dayTapped", Q_ARG(QDateTime, at(2025, 6, 25, 9)));
    harness.settle(500);
    EXPECT_TRUE(model_->selectedDate().isValid());
    EXPECT_FALSE(harness.isShown(QStringLiteral("selectedDayCard")));
}

TEST_F(HistoryViewTest, AsAColumnPicksGoToTheOwnerAndThereIsNoCloseButtonOrCard)
{
    // The weekly setting takes effect because the view is loaded as a column; a plain calendar
    // stays with single days.
    settings_.setCalendarViewMode(QStringLiteral("weekly"));
    QmlHarness harness;
    ASSERT_TRUE(load(
        harness, {{QStringLiteral("hasColumnSelection"), true}, {QStringLiteral("columnSelection"), at(2025, 6, 3)}}));
    QSignalSpy picked(harness.root(), SIGNAL(columnSelectionEdited(QDateTime)));
    EXPECT_FALSE(harness.isShown(QStringLiteral("historyCloseButton")));
    QObject* june = harness.findAll(QStringLiteral("calendarMonthGrid")).last();
    EXPECT_EQ(QQmlProperty::read(june, QStringLiteral("selectionGranularity")).toString(), QStringLiteral("weekly"));
    EXPECT_EQ(QQmlProperty::read(june, QStringLiteral("selectedDate")).toDateTime(), at(2025, 6, 3));
    // The pick is reported and not kept by the view. No owner answers here, so the spy is where it
    // can be seen.
    QMetaObject::invokeMethod(june, "dayTapped", Q_ARG(QDateTime, at(2025, 6, 12)));
    harness.settle(300);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toDateTime(), at(2025, 6, 12));
    EXPECT_FALSE(harness.isShown(QStringLiteral("selectedDayCard")));
}

TEST_F(HistoryViewTest, AWideColumnOpensOnItsWholeLatestMonthWithItsTitleBelowTheToolbar)
{
    // The home tab's column in a wide window: at the column's full width the cells are so tall that a month is
    // taller than what a window of 760 points shows under the toolbar.
    QmlHarness harness(QSize(695, 760));
    ASSERT_TRUE(load(harness, {{QStringLiteral("hasColumnSelection"), true},
                               {QStringLiteral("columnSelection"), at(2025, 6, 3)},
                               {QStringLiteral("showsSettingsButton"), true}}));
    QQuickItem* june = harness.item(QStringLiteral("monthCard_6/2025"));
    ASSERT_NE(june, nullptr);
    // Titles come in month order, so the last is June's; its text is checked before its position
    // is used.
    const QList<QObject*> titles = harness.findAll(QStringLiteral("calendarMonthTitle"));
    ASSERT_FALSE(titles.isEmpty());
    auto* juneTitle = qobject_cast<QQuickItem*>(titles.last());
    ASSERT_NE(juneTitle, nullptr);
    ASSERT_EQ(juneTitle->property("text").toString(), QStringLiteral("June"));
    // The opening state, checked twice: after loading and after the column is shown again.
    // Positions are in scene coordinates, with 760 as the window's height.
    const auto opensOnJune = [&] {
        const double toolbarBottom = harness.sceneRect(QStringLiteral("historyToolbar")).bottom();
        EXPECT_GE(harness.sceneRect(juneTitle).top(), toolbarBottom) << "the month's title is not under the toolbar";
        EXPECT_LE(harness.sceneRect(june).bottom(), 760) << "the whole month shows";
        EXPECT_FALSE(model_->currentMonthOffScreen());
        EXPECT_FALSE(harness.isShown(QStringLiteral("jumpToLatestButton")));
    };
    opensOnJune();
    QObject* grid = harness.findAll(QStringLiteral("calendarMonthGrid")).last();
    // A full-width grid is 32 points narrower than the window: 663 at a width of 695, 361 at 393.
    // In this low window it must be narrower still.
    EXPECT_LT(QQmlProperty::read(grid, QStringLiteral("width")).toDouble(), 695 - 32) << "narrowed to fit";
    harness.grabPngLightAndDark(QStringLiteral("HistoryView_wideColumn"), 100);

    // A phone keeps its full-width months.
    harness.resize({393, 852});
    harness.settle(300);
    EXPECT_DOUBLE_EQ(QQmlProperty::read(grid, QStringLiteral("width")).toDouble(), 393 - 32);

    // Back to the column, shown again: it opens the same way.
    harness.resize({695, 760});
    harness.settle(300);
    // Called by name on the scroll item, this stands for the column being shown again; the resize
    // alone is not expected to bring June back.
    QMetaObject::invokeMethod(scroll(harness), "anchorToMode");
    harness.settle(500);
    opensOnJune();
}

} // namespace

namespace {

TEST_F(HistoryViewTest, EachMonthTakesTabRingedAndInViewAndItsArrowsPickDaysAsTapsDo)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    // Focus is held for the test's window first, since the key presses and rings below depend on
    // it.
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    const auto stops = test::walkFocus(harness);
    const QStringList names = test::stopNames(stops);
    EXPECT_GE(names.count(QStringLiteral("calendarMonthGrid")), 2) << names.join(' ').toStdString();
    // Each stop must have a name, a ring and a place in view, so an item that takes focus unseen
    // fails here.
    for (const auto& stop : stops) {
        EXPECT_FALSE(stop.name.isEmpty()) << names.join(' ').toStdString();
        EXPECT_TRUE(stop.ringShown) << stop.name.toStdString();
        EXPECT_TRUE(stop.inView) << stop.name.toStdString();
    }

    // June, this month: the keys start on today and pick the days around it.
    auto* june = qobject_cast<QQuickItem*>(harness.findAll(QStringLiteral("calendarMonthGrid")).last());
    ASSERT_NE(june, nullptr);
    june->forceActiveFocus(Qt::TabFocusReason);
    harness.settle(300);
    EXPECT_TRUE(QmlHarness::showsFocusRing(june));
    EXPECT_TRUE(test::isInView(june));
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(harness.window(), key);
        harness.settle(100);
    };
    // The keys start at 18 June. Right would give 19 June, a day to come, so the pick stops at
    // today; Left then gives the 17th, and Up goes back seven days to the 10th.
    press(Qt::Key_Right);
    EXPECT_EQ(Calendar::dayOf(model_->selectedDate()), QDate(2025, 6, 18)) << "tomorrow cannot be picked: today is";
    press(Qt::Key_Left);
    EXPECT_EQ(Calendar::dayOf(model_->selectedDate()), QDate(2025, 6, 17));
    press(Qt::Key_Up);
    EXPECT_EQ(Calendar::dayOf(model_->selectedDate()), QDate(2025, 6, 10));
    EXPECT_TRUE(harness.isShown(QStringLiteral("selectedDayCard")));
    // The ring is an item of its own inside the grid. Testing its centre against the day's cell
    // leaves room for a ring drawn larger than the cell.
    const QRectF ring = harness.sceneRect(june->findChild<QQuickItem*>(QStringLiteral("calendarKeyCell")));
    EXPECT_TRUE(harness.sceneRect(QStringLiteral("calendarDay-2025-06-10")).contains(ring.center()))
        << "the ring is on the picked day";
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("HistoryView_keys"), 100));
    press(Qt::Key_Space);
    EXPECT_FALSE(model_->selectedDate().isValid()) << "Space taps the picked day again";
}

TEST_F(HistoryViewTest, BeforeVersion26TheHeadersToggleAndTheDayCardsCloseTakeTheKeys)
{
    vexlo::SystemVersion::setMajorVersion(25);
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    QObject* june = harness.findAll(QStringLiteral("calendarMonthGrid")).last();
    // A picked day puts the card on screen, so its close button takes part in the walk.
    QMetaObject::invokeMethod(june, "dayTapped", Q_ARG(QDateTime, at(2025, 6, 10, 9)));
    harness.settle(500);
    const auto stops = test::walkFocus(harness);
    EXPECT_TRUE(test::reachedInOrder(stops, {"historyModeToggle", "historyYearChip_2025", "selectedDayCloseButton",
                                             "calendarMonthGrid", "jumpToLatestButton"}))
        << test::stopNames(stops).join(' ').toStdString();
    for (const auto& stop : stops) {
        EXPECT_TRUE(stop.ringShown) << stop.name.toStdString();
        EXPECT_TRUE(stop.inView) << stop.name.toStdString();
    }
    harness.item("selectedDayCloseButton")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(300);
    EXPECT_FALSE(model_->selectedDate().isValid());
    // The mode is remembered because the check is that Space changes it, not which mode comes out.
    const bool calendar = model_->property("isCalendarMode").toBool();
    harness.item("historyModeToggle")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    harness.settle(300);
    EXPECT_NE(model_->property("isCalendarMode").toBool(), calendar);
}

TEST_F(HistoryViewTest, AsAColumnTheArrowsHandTheirDaysToTheOwner)
{
    QmlHarness harness;
    ASSERT_TRUE(load(
        harness, {{QStringLiteral("hasColumnSelection"), true}, {QStringLiteral("columnSelection"), at(2025, 6, 3)}}));
    QSignalSpy picked(harness.root(), SIGNAL(columnSelectionEdited(QDateTime)));
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    auto* june = qobject_cast<QQuickItem*>(harness.findAll(QStringLiteral("calendarMonthGrid")).last());
    ASSERT_NE(june, nullptr);
    june->forceActiveFocus(Qt::TabFocusReason);
    harness.settle(100);
    QTest::keyClick(harness.window(), Qt::Key_Left);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(Calendar::dayOf(picked.at(0).at(0).toDateTime()), QDate(2025, 6, 2)) << "from the column's day";
    // No owner writes the date back here, so the grid goes on from its own last day: 2 + 7 is 9
    // June, where starting again from 3 June would give the 10th.
    QTest::keyClick(harness.window(), Qt::Key_Down);
    EXPECT_EQ(Calendar::dayOf(picked.last().at(0).toDateTime()), QDate(2025, 6, 9));
}

} // namespace
