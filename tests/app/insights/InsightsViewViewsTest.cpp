// The insights tab as a person sees it, over a year and a half of step days and a handful of workouts: every
// card in one column and in two, the year menu, a year without data, the record selection; grabbed light and
// dark, compact and regular.
#include "app/insights/InsightsModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "platform/ui/Platform.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/charts/ChartSeries.h"
#include "platform/ui/style/Colors.h"

#include "tests/app/insights/FakeInsightsWorkouts.h"
#include "tests/app/preferences/FakePreferencesServices.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/NoStoreServices.h"
#include "tests/support/QmlHarness.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Runs the real insights page from its QML module in a test window, over stored step days, made-up
// workouts and a pinned clock, and judges it by the text, geometry, focus and pixels it shows.
// Each test may change the store first, then builds a harness and calls load, which hands the
// fixture's objects to the page and waits until the model's figures have stopped changing. Input
// then goes in as taps, keys or accessibility actions, and the result is read back from the page,
// the model or the settings. Both plugins are named here because a statically linked QML module is
// dropped by the linker unless something refers to it.
Q_IMPORT_QML_PLUGIN(Vexlo_InsightsPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PreferencesPlugin)

using namespace vexlo;
using insights::InsightsModel;
using test::at;
using test::QmlHarness;
using test::Scheme;

namespace {

// The fixture owns what the page reads: store, settings, workouts and services, all handed to QML
// as raw pointers. The harness is a local of each test body, so window and engine are gone before
// TearDown takes the store away. A harness kept in the fixture would break that order.
class InsightsViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings outlive a SettingsManager, so a goal stored by one test would otherwise still
        // be there in the next. Tests that expect the default of 3,650,000 steps rely on this
        // reset.
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
        store_ = std::make_unique<DataStore>(health_, test::noStepStoreServices());
        QList<StepDailyRecord> records;
        for (QDate d(2024, 1, 1); d <= QDate(2025, 6, 14); d = d.addDays(1)) {
            // The counts vary by day yet are the same on every run, and stay between 4000 and
            // 12999. For Saturday 14 June 2025: 14 * 577 + 6 * 911 = 13544, modulo 9000 is 4544,
            // plus 4000 gives 8544 steps.
            StepDailyRecord record =
                test::day(at(d.year(), d.month(), d.day(), 21), 4000 + (d.day() * 577 + d.dayOfWeek() * 911) % 9000);
            record.distance = record.stepCount * 0.00075;
            record.calories = record.stepCount * 0.04;
            record.hourlySteps = {{8, record.stepCount / 3}, {18, record.stepCount / 2}};
            records.append(record);
        }
        store_->setStepDailyRecords(records);
        QList<WorkoutData> workouts;
        const QStringList kinds{"Running", "Walking", "Cycling", "Yoga", "Traditional Strength Training", "Running"};
        for (int i = 0; i < 12; ++i) {
            WorkoutData w;
            w.id = QUuid::createUuid();
            w.workoutType = kinds.at(i % kinds.size());
            // Months run from January to May, days from 3 to 25 and hours from 6 to 19, so each
            // date exists and lies before the pinned 14 June. The last one, i = 11, falls on 25
            // February at 19:15.
            w.startDate = at(2025, 1 + i % 5, 3 + i * 2, 6 + (i * 5) % 14, 15);
            w.duration = 1500 + i * 400;
            // Distance grows with i, which makes the last workout the farthest: 3000 + 11 * 1500 =
            // 19500. The two Yoga workouts, i = 3 and i = 9, get none.
            w.distance = w.workoutType == "Yoga" ? 0 : 3000 + i * 1500;
            w.activeEngery = 200 + i * 35;
            // A workout without distance has no pace at all rather than a pace of zero, which
            // would count as the fastest. Among the others the pace figure rises with i, from 5.2
            // at i = 0.
            w.averagePace = w.distance > 0 ? std::optional<double>(5.2 + i * 0.1) : std::nullopt;
            w.elevationGain = 20.0 + i * 7;
            w.maxHeartRate = 150.0 + i;
            w.isIndoor = i % 3 == 0;
            w.temperature = 18;
            w.humidity = 55;
            workouts.append(w);
        }
        workouts_.setWorkouts(workouts);
    }

    // Work may still be queued on the main thread or running in the pool when a test ends. It is
    // brought to an end here, so that nothing of this test runs into the next one.
    void TearDown() override
    {
        EXPECT_TRUE(vexlo::testing::drainMainThread());
        store_.reset();
        health_.release();
        // The wait is bounded at five seconds, so a stuck worker can't hang the whole run. The
        // drain after it takes in whatever the workers posted to the main thread while finishing,
        // which the first drain came too early for.
        QThreadPool::globalInstance()->waitForDone(5000);
        EXPECT_TRUE(vexlo::testing::drainMainThread());
    }

    // Returns null when the page does not load or has no figures within ten seconds, so callers
    // assert on the result before using it. Changes to the store or the workouts that a test wants
    // on the page from the start belong before this call.
    InsightsModel* load(QmlHarness& harness, const QVariantMap& sheets = {})
    {
        QVariantMap properties{{"dataStore", QVariant::fromValue<QObject*>(store_.get())},
                               {"settings", QVariant::fromValue<QObject*>(&settings_)},
                               {"workouts", QVariant::fromValue(static_cast<insights::InsightsWorkouts*>(&workouts_))},
                               {"title", "Insights"}};
        // Inserted last, so an entry in `sheets` wins over a default property of the same name.
        properties.insert(sheets);
        if (!harness.load(QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Insights/InsightsView.qml")), properties))
            return nullptr;
        auto* model = qvariant_cast<InsightsModel*>(harness.root()->property("model"));
        if (!model || !harness.settleUntil([&] { return model->hasFigures() && model->didAppear(); }, 10000))
            return nullptr;
        // A later load (the year's hours, the workouts) replaces the figures from worker threads, in real time: on a
        // loaded machine it may come while the test already walks the page. Wait until they stay put.
        QSignalSpy replaced(model, &InsightsModel::figuresChanged);
        QElapsedTimer quiet;
        // No count equals -1, so the first poll always starts the timer, which has no valid
        // elapsed time before that. Each further change starts it anew: with changes at 0 and 400
        // ms the wait ends at about 1000 ms. After five seconds it gives up, and the test goes on
        // with the figures it has.
        qsizetype seen = -1;
        (void)QTest::qWaitFor(
            [&] {
                if (replaced.count() != seen) {
                    seen = replaced.count();
                    quiet.start();
                }
                return quiet.elapsed() >= 600;
            },
            5000);
        harness.settle(800);
        return model;
    }

    /// Every stretch of the page, light and dark.
    void grabPage(QmlHarness& harness, const QString& name)
    {
        // An assertion here leaves only this helper, not the test that called it: the failure is
        // recorded and the caller carries on.
        QQuickItem* scroll = harness.item(QStringLiteral("insightsScroll"));
        ASSERT_NE(scroll, nullptr);
        const double contentHeight = scroll->property("contentHeight").toDouble();
        int part = 0;
        // Each step is 60 short of the visible height, so neighbouring pictures overlap and a card
        // cut at one edge can be seen in the next. The height must exceed 60 or the loop would not
        // advance.
        for (double y = 0; y < contentHeight - 10; y += scroll->height() - 60, ++part) {
            // The last stretch is clamped to the end of the page. With a content height of 2000
            // and a visible height of 800, y takes 0, 740 and 1480, and the page is set to 0, 740
            // and 1200. A page shorter than the window stays at 0.
            scroll->setProperty("contentY", std::min(y, std::max(0.0, contentHeight - scroll->height())));
            for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
                harness.setScheme(scheme);
                harness.settle(150);
                harness.grabPng(QStringLiteral("%1_%2").arg(name).arg(part));
            }
        }
        // Light and the top of the page are put back, so checks after the pictures start from the
        // state that load left.
        harness.setScheme(Scheme::Light);
        scroll->setProperty("contentY", 0);
    }

    /// A component made from `qml` in the harness's engine, kept for the test's length.
    QQmlComponent* component(QmlHarness& harness, const QByteArray& qml)
    {
        components_.push_back(std::make_unique<QQmlComponent>(&harness.engine()));
        // The URL only gives the inline text a base for its imports and a name in error messages;
        // nothing is read from it.
        components_.back()->setData(qml, QUrl(QStringLiteral("qrc:/insights-test/Sheet.qml")));
        EXPECT_TRUE(components_.back()->isReady()) << components_.back()->errorString().toStdString();
        return components_.back().get();
    }

    /// Loads the view with the preferences' yearly goal sheet, as the insights tab has it.
    InsightsModel* loadWithGoalSheet(QmlHarness& harness)
    {
        // The name has to be in the root context before the page creates the sheet, because the
        // sheet's `services: preferenceServices` binding looks it up at that moment. The object is
        // a fixture member and so outlives the harness's engine.
        harness.engine().rootContext()->setContextProperty(QStringLiteral("preferenceServices"), &preferences_);
        QQmlComponent* goalSheet =
            component(harness, "import Vexlo.Preferences\nYearlyGoalSettingView { services: preferenceServices }\n");
        return load(harness, {{"yearlyGoalSheet", QVariant::fromValue(goalSheet)}});
    }

    /// Scrolls the page until the item is on screen.
    static void scrollTo(QmlHarness& harness, const QString& objectName)
    {
        QQuickItem* scroll = harness.item(QStringLiteral("insightsScroll"));
        // A scene position depends on how far the page is already scrolled, so the current
        // contentY is added to get a position on the page. An item at scene 1500 with contentY 300
        // gives 1600, which moves the page by 1300 and leaves the item at 200.
        scroll->setProperty("contentY",
                            harness.sceneRect(objectName).top() + scroll->property("contentY").toDouble() - 200);
        harness.settle(200);
    }

    // Pins now to 15:00 on 14 June 2025, the last day that has a step record. The current year,
    // the days behind pace and the farewell to 2026 all follow from it. Being the first member, it
    // is in place before the others are built and goes last.
    test::PinnedClock clock_{at(2025, 6, 14, 15)};
    test::FakePreferencesServices preferences_;
    std::vector<std::unique_ptr<QQmlComponent>> components_;
    test::FakeHealthStore health_;
    SettingsManager settings_;
    test::FakeInsightsWorkouts workouts_;
    // Built in SetUp with a reference to health_, and declared after it, so even without the reset
    // in TearDown it would be destroyed first.
    std::unique_ptr<DataStore> store_;
};

TEST_F(InsightsViewTest, TheCompactPageStacksEveryCardInOneColumn)
{
    QmlHarness harness({393, 852});
    InsightsModel* model = load(harness);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(harness.text("stepsHeader"), "Steps");
    EXPECT_TRUE(harness.isShown("weekdayCard"));
    EXPECT_TRUE(harness.item("workoutsBlock")->isVisible());
    EXPECT_EQ(harness.text("workoutsHeader"), "Workouts");
    EXPECT_TRUE(harness.item("trainingClock")->isVisible()) << "twelve workouts";
    EXPECT_EQ(harness.text("stampFooter"), "AWAITS");
    EXPECT_EQ(harness.text("nextYear"), "See you in 2026!");
    // font.family is a grouped QML property, which QObject::property can't reach by its dotted
    // name; QQmlProperty resolves it.
    EXPECT_EQ(QQmlProperty::read(harness.find("nextYear"), "font.family").toString(), "Dancing Script");
    // The workout block sits below the steps block in one column.
    EXPECT_GT(harness.sceneRect("workoutsHeader").top(), harness.sceneRect("yearlyGoalCard").bottom());
    // Showing the page must ask for exactly one route, even though twelve workouts are loaded. A
    // second request would mean that cards fetch routes nobody is looking at.
    ASSERT_EQ(workouts_.requests.size(), 1);
    // The fake holds the request until it is answered by its id. Three points are enough of a
    // route for the model to come up with a map.
    workouts_.answer(workouts_.requests.first().id,
                     QList<std::pair<double, double>>{{47.0, 8.0}, {47.004, 8.006}, {47.01, 8.02}});
    // The map arrives later than the answer, so the pictures wait for it. The result of the wait
    // is not checked: a missing map would show in the pictures and not fail the test.
    harness.settleUntil([&] { return !model->highlighted().value("mapUrl").toString().isEmpty(); }, 10000);
    grabPage(harness, "InsightsView_compact");
}

TEST_F(InsightsViewTest, TheRegularPagePutsTheWorkoutsBesideTheSteps)
{
    QmlHarness harness({1024, 1366});
    InsightsModel* model = load(harness);
    ASSERT_NE(model, nullptr);
    // The two headers need not line up to the pixel; within 40 they count as the same row.
    // Together with a left edge beyond 500 of 1024, this tells two columns from one, where the
    // workouts come far below.
    EXPECT_LT(std::abs(harness.sceneRect("workoutsHeader").top() - harness.sceneRect("stepsHeader").top()), 40);
    EXPECT_GT(harness.sceneRect("workoutsHeader").left(), 500);
    grabPage(harness, "InsightsView_regular");
}

TEST_F(InsightsViewTest, TheYearComparisonShowsLinesFirstAndBarsAfterTheStyleButton)
{
    QmlHarness harness({393, 852});
    InsightsModel* model = load(harness);
    ASSERT_NE(model, nullptr);
    QQuickItem* scroll = harness.item("insightsScroll");
    // The page is still at the top after load, so the scene position can serve as the scroll
    // position without adding contentY. The 120 keeps the card's head clear of the window's top
    // edge.
    scroll->setProperty("contentY", harness.sceneRect("yearComparison").top() - 120);
    harness.settle(200);
    EXPECT_TRUE(harness.isShown("lineChart"));
    harness.grabPng("InsightsView_comparisonLines");
    ASSERT_TRUE(harness.tap("chartStyleButton"));
    harness.settle(200);
    EXPECT_TRUE(model->comparisonBars());
    EXPECT_FALSE(harness.isShown("lineChart"));
    harness.grabPng("InsightsView_comparisonBars");
}

TEST_F(InsightsViewTest, PickingARecordReplacesTheRecordWorkoutCard)
{
    QmlHarness harness({393, 852});
    InsightsModel* model = load(harness);
    ASSERT_NE(model, nullptr);
    // Taken before the tap, since the check below is that the card changes to another workout.
    // That holds only while the fixture's farthest workout is not the one highlighted at the
    // start.
    const QString before = model->highlighted().value("id").toString();
    QQuickItem* scroll = harness.item("insightsScroll");
    scroll->setProperty("contentY",
                        harness.sceneRect("personalRecords").top() + scroll->property("contentY").toDouble() - 120);
    harness.settle(200);
    ASSERT_TRUE(harness.tap("record_farthest"));
    harness.settle(200);
    EXPECT_EQ(model->selectedRecord(), "farthest");
    EXPECT_NE(model->highlighted().value("id").toString(), before);
    EXPECT_TRUE(harness.text("recordSentence").contains("Your farthest workout was"));
    harness.grabPng("InsightsView_recordSelected");
}

TEST_F(InsightsViewTest, TheRecordWorkoutCardOpensItsWorkoutFromTheKeysAndForAssistiveTechnology)
{
    QmlHarness harness({393, 852});
    InsightsModel* model = load(harness);
    ASSERT_NE(model, nullptr);
    // The signal is declared in QML, so there is no C++ member to point to and the spy needs the
    // string form. Its untyped parameter appears there as a QVariant.
    QSignalSpy opened(harness.root(), SIGNAL(workoutOpened(QVariant)));
    QQuickItem* card = harness.item("recordWorkoutCard");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->isVisible());
    vexlo::test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    // The focus is given with the reason a Tab press would have, because the ring is meant for
    // keyboard users and a plain focus change need not show it.
    card->forceActiveFocus(Qt::TabFocusReason);
    harness.settle(20);
    EXPECT_TRUE(QmlHarness::showsFocusRing(card));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    harness.settle(50);
    // One signal for Return and one for Space. The accessibility press below must bring the count
    // to three, which shows that it takes the same route as the keys and fires once.
    EXPECT_EQ(opened.count(), 2);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(card);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    // This is how a screen reader presses the card, without any key or mouse event. A card that
    // handled only those would pass the checks above and fail here.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    harness.settle(50);
    EXPECT_EQ(opened.count(), 3);
}

TEST_F(InsightsViewTest, AYearWithoutWorkoutsShowsNoWorkoutCards)
{
    // Both sources are emptied before load, so the model never holds the fixture's figures and
    // nothing stale can stay on the page.
    workouts_.setWorkouts({});
    store_->setStepDailyRecords({});
    QmlHarness harness({1024, 900});
    auto* model = load(harness);
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(harness.item("workoutsBlock")->isVisible());
    EXPECT_TRUE(model->yearMenu().isEmpty()) << "no year has data";
    // 14 June is day 165 of 2025: 31 + 28 + 31 + 30 + 31 + 14. With no steps at all, each of these
    // days is behind.
    EXPECT_EQ(harness.text("goalStatus"), "165 days behind pace") << "the year's progress is there, at zero";
    grabPage(harness, "InsightsView_empty");
}

TEST_F(InsightsViewTest, TheYearlyGoalCardOpensTheGoalSheetAndTheNewGoalShowsOnTheCard)
{
    QmlHarness harness({393, 852});
    InsightsModel* model = loadWithGoalSheet(harness);
    ASSERT_NE(model, nullptr);
    scrollTo(harness, "yearlyGoalCard");
    EXPECT_EQ(harness.text("goalSubtitle"), "of 3,650,000 steps") << "the default goal";

    ASSERT_TRUE(harness.tap("yearlyGoalCard"));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("yearlyGoalSettingView"); }));
    // The sheet counts as shown while it may still be sliding in, and a tap on its close button
    // needs it at its place.
    harness.settle(500);
    EXPECT_EQ(harness.text("yearlyGoalNumber"), "3,650,000");
    harness.grabPngLightAndDark("InsightsView_yearlyGoalSheet", 200);
    auto* controller = qvariant_cast<QObject*>(harness.item("yearlyGoalSettingView")->property("controller"));
    ASSERT_NE(controller, nullptr);
    // Set on the controller directly, without dragging the ruler. The setting is checked before
    // the sheet closes, so closing is not what saves the goal.
    controller->setProperty("selectedGoal", 5000000.0);
    EXPECT_EQ(settings_.yearlyStepGoal(), 5000000) << "stored at once";
    ASSERT_TRUE(harness.tap("glassCloseButton"));
    ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown("yearlyGoalSettingView"); }));
    // The flag that opened the sheet must go back to false when the sheet closes itself. If it
    // stayed true, the next tap on the card would change nothing and the sheet could not open
    // again.
    EXPECT_FALSE(harness.root()->property("showYearlyGoal").toBool());
    ASSERT_TRUE(harness.settleUntil([&] { return harness.text("goalSubtitle") == "of 5,000,000 steps"; }))
        << harness.text("goalSubtitle").toStdString();

    // Opened again, the sheet starts from the stored goal.
    ASSERT_TRUE(harness.tap("yearlyGoalCard"));
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("yearlyGoalSettingView"); }));
    EXPECT_EQ(harness.text("yearlyGoalNumber"), "5,000,000");
}

// Goes from 2024 to 2025 and back, setting a different goal in each. The return to 2024 matters:
// it shows that the later change to this year's goal did not overwrite last year's.
TEST_F(InsightsViewTest, TheGoalSheetOfLastYearsCardSetsLastYearsGoalAndThisYearsSheetLeavesIt)
{
    QmlHarness harness({393, 852});
    InsightsModel* model = loadWithGoalSheet(harness);
    ASSERT_NE(model, nullptr);
    // An assertion inside these lambdas leaves the lambda only, so the test body runs on after a
    // failure and later messages may be mere consequences of the first.
    const auto showYear = [&](int year) {
        model->setSelectedYear(year);
        ASSERT_TRUE(harness.settleUntil([&] { return model->hasFigures(); }, 10000));
        harness.settle(300);
        scrollTo(harness, "yearlyGoalCard");
    };
    const auto setGoalOnItsSheet = [&](const QString& yearText, double goal) {
        ASSERT_TRUE(harness.tap("yearlyGoalCard"));
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("yearlyGoalSettingView"); }));
        harness.settle(500);
        // The year named on the sheet proves that the page handed over the year on show, before a
        // goal is stored under it.
        EXPECT_EQ(harness.text("yearlyGoalYear"), yearText);
        auto* controller = qvariant_cast<QObject*>(harness.item("yearlyGoalSettingView")->property("controller"));
        ASSERT_NE(controller, nullptr);
        controller->setProperty("selectedGoal", goal);
        ASSERT_TRUE(harness.tap("glassCloseButton"));
        ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown("yearlyGoalSettingView"); }));
    };
    const auto subtitleBecomes = [&](const QString& text) {
        return harness.settleUntil([&] { return harness.text("goalSubtitle") == text; });
    };

    showYear(2024);
    setGoalOnItsSheet("steps in 2024", 2000000);
    EXPECT_TRUE(subtitleBecomes("of 2,000,000 steps")) << harness.text("goalSubtitle").toStdString();
    // yearlyStepGoal is the current year's goal. Had the 2024 sheet written to it, it would now
    // read 2,000,000.
    EXPECT_EQ(settings_.yearlyStepGoal(), 3650000) << "this year's goal stays";

    showYear(2025);
    EXPECT_TRUE(subtitleBecomes("of 3,650,000 steps")) << harness.text("goalSubtitle").toStdString();
    setGoalOnItsSheet("steps in 2025", 5000000);
    EXPECT_TRUE(subtitleBecomes("of 5,000,000 steps")) << harness.text("goalSubtitle").toStdString();

    showYear(2024);
    EXPECT_TRUE(subtitleBecomes("of 2,000,000 steps")) << "last year's card keeps its goal";
    harness.grabPngLightAndDark("InsightsView_lastYearsGoal", 200);
}

TEST_F(InsightsViewTest, TheSettingsButtonOpensTheSettingsSheetOnTheNewerSystemOnly)
{
    struct Case
    {
        int systemVersion;
        bool shown;
    };
    for (const Case c : {Case{26, true}, Case{18, false}}) {
        SCOPED_TRACE(c.systemVersion);
        // The version is global to the process, so it is set before the harness creates the page
        // and put back to the platform's default at the end. Each case gets its own harness, as
        // the page is built anew for its version.
        SystemVersion::setMajorVersion(c.systemVersion);
        QmlHarness harness({393, 852});
        // A stand-alone sheet keeps the real settings screen out of this test. All the page needs
        // from it is the dismiss signal.
        QQmlComponent* settingsSheet =
            component(harness, "import QtQuick\nRectangle { objectName: \"handedSettings\"; signal dismiss(); "
                               "Keys.onEscapePressed: dismiss(); focus: true }\n");
        ASSERT_NE(load(harness, {{"settingsSheet", QVariant::fromValue(settingsSheet)}}), nullptr);
        EXPECT_EQ(harness.isShown("insightsSettingsButton"), c.shown);
        EXPECT_TRUE(harness.isShown("yearMenu")) << "the year menu stays";
        if (!c.shown)
            continue;
        EXPECT_LT(harness.sceneRect("yearMenu").right(), harness.sceneRect("insightsSettingsButton").left());
        harness.grabPngLightAndDark("InsightsView_toolbar", 100);
        ASSERT_TRUE(harness.tap("insightsSettingsButton"));
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("handedSettings"); }));
        EXPECT_TRUE(harness.root()->property("showSettings").toBool());
        // A signal can be invoked like a method, so this emits dismiss just as the sheet would.
        // The page has to answer by closing the sheet and clearing showSettings.
        QMetaObject::invokeMethod(harness.find("handedSettings"), "dismiss");
        ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown("handedSettings"); }));
        EXPECT_FALSE(harness.root()->property("showSettings").toBool());
        // Opening a second time catches a page that closes the sheet but leaves its own state
        // behind.
        ASSERT_TRUE(harness.tap("insightsSettingsButton"));
        EXPECT_TRUE(harness.settleUntil([&] { return harness.isShown("handedSettings"); })) << "opens again";
    }
    SystemVersion::setMajorVersion(ui::Platform::defaultSystemVersion);
}

} // namespace

namespace {

TEST_F(InsightsViewTest, ATabWalkReachesEveryControlInReadingOrderRingedAndScrolledIntoView)
{
    // The same order is expected in one column and in two, so the steps side is read to its end
    // before the workouts beside it. The list names chosen stops, not all of them: the page also
    // has tiles such as record_farthest, and the loop over the stops checks those too.
    const QStringList order{"yearMenu",
                            "insightsSettingsButton",
                            "comparisonFewerYears",
                            "comparisonMoreYears",
                            "chartStyleButton",
                            "comparisonMetricButton",
                            "lineChart",
                            "yearlyGoalButton",
                            "breakdownSwitch",
                            "record_fastestPace",
                            "record_maxHeartRate",
                            "recordWorkoutCard"};
    for (const QSize size : {QSize(393, 852), QSize(1200, 900)}) {
        SCOPED_TRACE(size.width());
        QmlHarness harness(size);
        // The toolbar's settings button shows once the screen has a settings sheet to open.
        QQmlComponent* settingsSheet = component(harness, "import QtQuick\nItem { signal dismiss() }\n");
        ASSERT_NE(load(harness, {{"settingsSheet", QVariant::fromValue(settingsSheet)}}), nullptr);
        ASSERT_TRUE(harness.isShown("insightsSettingsButton"));
        test::DisplayFocus focus(harness.window());
        ASSERT_TRUE(focus.hold());
        const auto stops = test::walkFocus(harness);
        const QString names = test::stopNames(stops).join(QLatin1Char(' '));
        EXPECT_TRUE(test::reachedInOrder(stops, order)) << names.toStdString();
        // Holds for each stop of the walk, listed above or not, so a new control on the page needs
        // an object name, a visible ring and scrolling into view to pass.
        for (const auto& stop : stops) {
            SCOPED_TRACE(stop.name.toStdString());
            EXPECT_FALSE(stop.name.isEmpty()) << names.toStdString();
            EXPECT_TRUE(stop.ringShown);
            EXPECT_TRUE(stop.inView) << "scrolled into view, above the tab bar";
        }
        // The page's last controls lie far below the window: the walk scrolled to them.
        QQuickItem* scroll = harness.item("insightsScroll");
        // Only the 393 wide page is checked for its scroll position. The first walk does not end
        // on the last card, so a second one stops there and leaves the page as the focused card
        // scrolled it.
        if (size.width() < 700) {
            test::FocusWalkOptions untilLast;
            untilLast.stopWhen = [](const test::FocusStop& stop) { return stop.name == "recordWorkoutCard"; };
            test::walkFocus(harness, untilLast);
            EXPECT_GT(scroll->property("contentY").toDouble(), 1000);
            // On the 852 high window the card's bottom has to be at 752 or higher, which leaves
            // the lowest 100 to the tab bar.
            EXPECT_LE(harness.sceneRect("recordWorkoutCard").bottom(), size.height() - 100);
        }
        harness.grabPng(QStringLiteral("InsightsKeys_walk_%1").arg(size.width()));
    }
}

TEST_F(InsightsViewTest, TheSwitchesStepperChartsAndTilesAnswerTheKeysAndThePageKeysScroll)
{
    QmlHarness harness({393, 852});
    InsightsModel* model = load(harness);
    ASSERT_NE(model, nullptr);
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    // Uses EXPECT and not ASSERT, so one control that can't be focused is reported by name and the
    // rest are still tried.
    const auto focusOn = [&](const char* name) {
        QQuickItem* item = harness.item(QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        if (item)
            item->forceActiveFocus(Qt::TabFocusReason);
        harness.settle(60);
        EXPECT_TRUE(harness.showsFocusRing(QString::fromLatin1(name))) << name;
    };
    // The keys go to the window, which passes them to whatever holds the focus. A focusOn must
    // therefore come before, and several keys are sent without a pause between them.
    const auto press = [&](std::initializer_list<Qt::Key> keys) {
        for (const Qt::Key key : keys)
            QTest::keyClick(harness.window(), key);
        harness.settle(60);
    };

    // The stepper: either half's Space presses it; the arrows, Home and End step the count.
    focusOn("comparisonFewerYears");
    press({Qt::Key_Space});
    // The counts build on each other: one press down gives 2, two arrows 4, End 5, Home 1, and two
    // presses of the other half 3. A changed step breaks the ones after it.
    EXPECT_EQ(model->comparisonYears(), 2);
    press({Qt::Key_Right, Qt::Key_Up});
    EXPECT_EQ(model->comparisonYears(), 4);
    press({Qt::Key_End});
    EXPECT_EQ(model->comparisonYears(), 5) << "the lines compare five years at most";
    press({Qt::Key_Home});
    EXPECT_EQ(model->comparisonYears(), 1);
    focusOn("comparisonMoreYears");
    press({Qt::Key_Return, Qt::Key_Return});
    EXPECT_EQ(model->comparisonYears(), 3);

    // The lines: the arrows pick months, Space drops the pick.
    focusOn("lineChart");
    press({Qt::Key_Right, Qt::Key_Right});
    // Months count from 1, and 0 stands for no pick. The first Right goes from 0 to January, the
    // second to February.
    EXPECT_EQ(model->selectedLineMonth(), 2);
    press({Qt::Key_End});
    EXPECT_EQ(model->selectedLineMonth(), 12);
    press({Qt::Key_Space});
    EXPECT_EQ(model->selectedLineMonth(), 0);

    // The style switch and the metric switch; then the bars take the arrows.
    focusOn("chartStyleButton");
    press({Qt::Key_Space});
    EXPECT_TRUE(model->comparisonBars());
    focusOn("comparisonMetricButton");
    press({Qt::Key_Return});
    EXPECT_TRUE(model->comparisonDistance());
    // The bars take the place of the lines only after the style button was pressed above, so they
    // can't be focused earlier.
    focusOn("comparisonBars");
    press({Qt::Key_Left});
    EXPECT_EQ(model->selectedBarYear(), "2025") << "from none, back is the last year";
    press({Qt::Key_Left});
    EXPECT_EQ(model->selectedBarYear(), "2024");
    // The bars run from the oldest year to the newest, so the first entry is 2024, the one just
    // picked. Its spoken name has to carry the same value text as the model.
    EXPECT_EQ(harness.accessibleName("comparisonBars"),
              "2024: " + model->comparison().value("bars").toList().first().toMap().value("value").toString());
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("InsightsKeys_bars"), 100));

    // The breakdown switch and a record tile.
    focusOn("breakdownSwitch");
    // The name tells what a press will do, not what is shown now. It offers the list first, so the
    // page starts with the ring.
    EXPECT_EQ(harness.accessibleName("breakdownSwitch"), "Show the kinds as a list");
    press({Qt::Key_Space});
    EXPECT_EQ(harness.accessibleName("breakdownSwitch"), "Show the kinds as a ring");
    focusOn("record_longest");
    press({Qt::Key_Return});
    EXPECT_EQ(model->selectedRecord(), "longest");

    // Page Up and Page Down, Home and End scroll the page from a control that leaves them.
    QQuickItem* scroll = harness.item("insightsScroll");
    // The record tile still has the focus and has no use for Home, so the key reaches the page. On
    // the stepper or a chart the same key would have moved their own value.
    press({Qt::Key_Home});
    EXPECT_EQ(scroll->property("contentY").toDouble(), 0);
    press({Qt::Key_PageDown});
    const double paged = scroll->property("contentY").toDouble();
    EXPECT_GT(paged, 400);
    // The end of the page is its content height less the visible height. The tolerance of 1 allows
    // for fractions in the layout.
    press({Qt::Key_End});
    EXPECT_NEAR(scroll->property("contentY").toDouble(),
                scroll->property("contentHeight").toDouble() - scroll->height(), 1);
    press({Qt::Key_PageUp});
    EXPECT_LT(scroll->property("contentY").toDouble(),
              scroll->property("contentHeight").toDouble() - scroll->height() - 400);
    EXPECT_EQ(harness.window()->activeFocusItem(), harness.item("record_longest")) << "the focus stays";
}

TEST_F(InsightsViewTest, TheYearlyGoalCardOpensItsSheetFromTheKeysWhoseRulerTakesTheArrows)
{
    QmlHarness harness({393, 852});
    harness.engine().rootContext()->setContextProperty(QStringLiteral("preferenceServices"), &preferences_);
    QQmlComponent* goalSheet =
        component(harness, "import Vexlo.Preferences\nYearlyGoalSettingView { services: preferenceServices }\n");
    ASSERT_NE(load(harness, {{"yearlyGoalSheet", QVariant::fromValue(goalSheet)}}), nullptr);
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    // The name is put together from the texts on the card, so someone who can't see it hears
    // title, goal and standing in one sentence, followed by what a press does.
    EXPECT_EQ(harness.accessibleName("yearlyGoalButton"), "2025 Step Goal: " + harness.text("goalTitle") +
                                                              " of 3,650,000 steps, " + harness.text("goalStatus") +
                                                              ". Change the goal");
    harness.item("yearlyGoalButton")->forceActiveFocus(Qt::TabFocusReason);
    harness.settle(60);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown("yearlyGoalSettingView"); }));
    // On a loaded machine the sheet can still be sliding in after a fixed wait: the walk reads where it comes to rest.
    QRectF sheetRect = harness.sceneRect(QStringLiteral("yearlyGoalSettingView"));
    // Compares the sheet's place every 100 ms and takes two equal readings in a row as rest. After
    // 50 rounds, about five seconds, it goes on regardless. Walking earlier could find stops out
    // of view only because the sheet was still on its way.
    for (int i = 0; i < 50; ++i) {
        harness.settle(100);
        const QRectF now = harness.sceneRect(QStringLiteral("yearlyGoalSettingView"));
        if (now == sheetRect)
            break;
        sheetRect = now;
    }
    harness.settle(200);

    // The sheet's walk reaches the ruler, ringed, whose keys step the goal.
    const auto stops = test::walkFocus(harness);
    ASSERT_TRUE(test::reachedInOrder(stops, {"yearlyGoalRuler"})) << test::stopNames(stops).join(' ').toStdString();
    for (const auto& stop : stops) {
        EXPECT_TRUE(stop.ringShown) << stop.name.toStdString();
        EXPECT_TRUE(stop.inView) << stop.name.toStdString();
    }
    harness.item("yearlyGoalRuler")->forceActiveFocus(Qt::TabFocusReason);
    harness.settle(60);
    struct Case
    {
        std::vector<Qt::Key> keys;
        // The goal after the keys of this row, counted from where the row before ended, so the
        // rows can't be reordered. An arrow moves it by 50,000 and a page key by 500,000:
        // 3,650,000 becomes 3,700,000, then 3,600,000, 4,100,000 and 3,100,000.
        qint64 goal;
    };
    const Case cases[] = {
        {{Qt::Key_Right}, 3'700'000},
        {{Qt::Key_Down, Qt::Key_Left}, 3'600'000},
        {{Qt::Key_PageUp}, 4'100'000},
        {{Qt::Key_PageDown, Qt::Key_PageDown}, 3'100'000},
    };
    for (const Case& c : cases) {
        for (const Qt::Key key : c.keys)
            QTest::keyClick(harness.window(), key);
        // The goal reaches the settings with a delay, hence the wait. Its result is ignored
        // because the check that follows reports the value actually stored.
        harness.settleUntil([&] { return settings_.yearlyStepGoal() == c.goal; }, 3000);
        EXPECT_EQ(settings_.yearlyStepGoal(), c.goal);
    }
    QTest::keyClick(harness.window(), Qt::Key_Home);
    harness.settle(300);
    // Only the order of the two ends is checked, not their values, so the ruler's range can change
    // without touching this test.
    const qint64 lowest = settings_.yearlyStepGoal();
    QTest::keyClick(harness.window(), Qt::Key_End);
    harness.settle(300);
    EXPECT_GT(settings_.yearlyStepGoal(), lowest);
    harness.grabPngLightAndDark("InsightsKeys_goalRuler", 200);
}

} // namespace

namespace {

/// The label texts of an axis's marks, as the chart lays them out.
QStringList markLabels(QQuickItem* chart, const char* axis)
{
    // A chart without such a property, or with one of another type, yields an empty list. The
    // caller's comparison then fails with a readable message instead of a crash.
    QStringList labels;
    for (const ui::ChartAxisMark& mark : chart->property(axis).value<QList<ui::ChartAxisMark>>())
        if (mark.hasLabel)
            labels << mark.label.text;
    return labels;
}

} // namespace

TEST_F(InsightsViewTest, TheYearComparisonLabelsEveryMarkAndDrawsACurrentYearOfOneMonth)
{
    // 2024 in full, and of 2025 (the year on show) only one day of June.
    QList<StepDailyRecord> records;
    // Each month of 2024 has its own daily count, from 6500 in January to 12000 in December, so
    // June has 9000 a day. The 12000 of the single day in June 2025 can't be mistaken for it.
    for (QDate d(2024, 1, 1); d <= QDate(2024, 12, 31); d = d.addDays(1))
        records.append(test::day(at(d.year(), d.month(), d.day(), 21), 6000 + d.month() * 500));
    records.append(test::day(at(2025, 6, 2, 21), 12000));
    store_->setStepDailyRecords(records);
    QmlHarness harness({393, 852});
    InsightsModel* model = load(harness);
    ASSERT_NE(model, nullptr);
    scrollTo(harness, "yearComparison");

    QQuickItem* lines = harness.item("lineChart");
    ASSERT_TRUE(harness.isShown("lineChart"));
    EXPECT_EQ(markLabels(lines, "xMarks"),
              (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    const QStringList values = markLabels(lines, "yMarks");
    // Guards against an axis that labels just its top value. Each label must also be 0 or in
    // thousands, which holds because the lines show counts of a day's size and not a year's sum.
    EXPECT_GE(values.size(), 3) << "only the top value is labelled: " << values.join(", ").toStdString();
    for (const QString& label : values)
        EXPECT_TRUE(label == "0" || label.endsWith('K')) << label.toStdString();
    // June 2025 alone is a line of one point: it shows as a point in the year's colour.
    const auto points = lines->property("points").value<QList<ui::ChartPoint>>();
    const QColor june = ui::Colors::value(QStringLiteral("systemCyan"), false);
    EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const ui::ChartPoint& p) {
        // Month, value and colour have to match together: 12000 also occurs in December 2024, and
        // June also has a point for 2024.
        return p.x.toInt() == 6 && p.y == 12000 && p.color == june;
    })) << "the current year's only month is not drawn";
    harness.grabPngLightAndDark("InsightsView_comparisonOneMonth", 150);
    // A tap near April shows its tooltip, centred over April inside the plot.
    const QRectF plot = lines->property("plotRect").toRectF();
    ASSERT_GT(plot.width(), 0);
    // Twelve months have eleven gaps between them, and April is three gaps from January. In a plot
    // that starts at 40 and is 330 wide, that is 40 + 330 * 3 / 11 = 130.
    const QPointF april = lines->mapToScene({plot.left() + plot.width() * 3 / 11, plot.center().y()});
    QTest::mouseClick(lines->window(), Qt::LeftButton, {}, april.toPoint());
    harness.settle(200);
    EXPECT_EQ(model->selectedLineMonth(), 4);
    ASSERT_TRUE(harness.isShown("monthTooltip"));
    // The tap is rounded to whole pixels, while the tooltip centres on the month itself. The
    // tolerance of 1.5 covers that, yet would show a tooltip pushed aside or placed at the wrong
    // month.
    EXPECT_NEAR(harness.sceneRect("monthTooltip").center().x(), april.x(), 1.5);
    harness.grabPngLightAndDark("InsightsView_comparisonTooltip", 150);

    ASSERT_TRUE(harness.tap("chartStyleButton"));
    harness.settle(300);
    QQuickItem* bars = harness.item("comparisonBars");
    ASSERT_TRUE(harness.isShown("comparisonBars"));
    const QStringList years = markLabels(bars, "xMarks");
    EXPECT_TRUE(years.contains("2024") && years.contains("2025")) << years.join(", ").toStdString();
    EXPECT_GE(markLabels(bars, "yMarks").size(), 3);
    // The days of 2024 add up to 3,388,000 steps, so an axis for yearly sums runs into millions.
    // Which of the two labels appears depends on the spacing the chart picks, and either is
    // accepted.
    EXPECT_TRUE(markLabels(bars, "yMarks").contains("1M") || markLabels(bars, "yMarks").contains("2M"));
    harness.grabPngLightAndDark("InsightsView_comparisonBarsLabelled", 150);
}

TEST_F(InsightsViewTest, TicketsAndTheReceiptArePunchedThroughAtTheirTearLines)
{
    QmlHarness harness({393, 852});
    InsightsModel* model = load(harness);
    ASSERT_NE(model, nullptr);
    // Positions are in logical units, but a grabbed frame has device pixels. At a ratio of 2 the
    // point (100, 50) is read at pixel (200, 100); without the factor the checks would look at
    // another part of the page.
    const auto pixelAt = [](const QImage& frame, QPointF point) {
        return frame.pixelColor((point * frame.devicePixelRatio()).toPoint());
    };
    // The page behind the cards, and what a notch must show.
    const auto page = [&](const QImage& frame, const QRectF& rect) {
        // The colour is taken from the frame itself, two units left of the band and at its middle
        // height, so the test does not depend on a fixed page colour. The cards need at least that
        // much margin.
        return pixelAt(frame, {rect.left() - 2, rect.center().y()});
    };

    const QList<QObject*> tickets = harness.findAll(QStringLiteral("ticketCard"));
    ASSERT_EQ(tickets.size(), 2);
    scrollTo(harness, "ticketCard");
    // One frame serves both tickets, so both must fit in the window after scrolling to the first.
    // Moving the page between the grab and the checks would make the rectangles disagree with the
    // picture.
    QImage frame = harness.grab();
    for (QObject* ticket : tickets) {
        QQuickItem* tear = nullptr;
        for (QQuickItem* child : qobject_cast<QQuickItem*>(ticket)->findChildren<QQuickItem*>())
            if (child->objectName() == QLatin1String("ticketTear"))
                tear = child;
        ASSERT_NE(tear, nullptr);
        const QRectF band = harness.sceneRect(tear);
        EXPECT_DOUBLE_EQ(band.height(), 16);
        const QColor behind = page(frame, band);
        // A notch painted in a colour close to the page would look right by eye. Comparing it with
        // the page beside it, in the same frame, demands the exact colour.
        EXPECT_EQ(pixelAt(frame, {band.left() + 2, band.center().y()}), behind) << "the left notch is not a hole";
        EXPECT_EQ(pixelAt(frame, {band.right() - 2, band.center().y()}), behind) << "the right notch is not a hole";
        // The counter-check: near the band's top the same edge must still be paper. Without it, a
        // band that is missing altogether would pass as two perfect notches.
        EXPECT_NE(pixelAt(frame, {band.left() + 2, band.top() + 1}), behind) << "the band beside the notch is paper";
    }
    harness.grabPngLightAndDark("InsightsView_tickets", 150);

    const QList<QObject*> dividers = harness.findAll(QStringLiteral("receiptDivider"));
    ASSERT_EQ(dividers.size(), 3);
    scrollTo(harness, "receiptDivider");
    frame = harness.grab();
    for (QObject* divider : dividers) {
        const QRectF band = harness.sceneRect(qobject_cast<QQuickItem*>(divider));
        const QColor behind = page(frame, band);
        EXPECT_EQ(pixelAt(frame, {band.left() + 1, band.center().y()}), behind) << "the receipt's notch is not a hole";
        // As with the tickets, the top row of the band must differ from the page, so the hole has
        // to be a notch at mid-height and not a gap across the whole band.
        EXPECT_NE(pixelAt(frame, {band.left() + 1, band.top()}), behind);
    }
    harness.grabPngLightAndDark("InsightsView_receipt", 150);
}

TEST_F(InsightsViewTest, TheRecordWorkoutsWeatherShowsEachReadingWithItsSymbolInTheColoursOfItsValue)
{
    QmlHarness harness({393, 852});
    InsightsModel* model = load(harness);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->highlighted().value("present").toBool());
    // The workouts were 18 °C at 55 %: the middle thermometer in green and teal, the drop in teal and cyan.
    const struct
    {
        // Each row ties a symbol's object name to what it should show. All twelve workouts carry
        // the same weather, so the rows hold whichever workout is highlighted.
        const char* name;
        const char* symbol;
        const char* primary;
        const char* secondary;
        const char* text;
    } readings[] = {
        {"temperatureSymbol", "thermometer.medium", "green", "teal", "18°C"},
        {"humiditySymbol", "humidity.fill", "teal", "cyan", "55%"},
    };
    for (const auto& reading : readings) {
        QQuickItem* symbol = harness.item(QString::fromLatin1(reading.name));
        ASSERT_NE(symbol, nullptr) << reading.name;
        EXPECT_TRUE(harness.isShown(QString::fromLatin1(reading.name))) << reading.name;
        EXPECT_EQ(symbol->property("name").toString(), reading.symbol);
        // Each symbol is drawn in two colours, and both are compared with the palette's own values
        // by name. A change to the palette therefore does not break this test, while a wrong
        // choice of colour does.
        EXPECT_EQ(symbol->property("color").value<QColor>(),
                  ui::Colors::value(QString::fromLatin1(reading.primary), false));
        EXPECT_EQ(symbol->property("secondaryColor").value<QColor>(),
                  ui::Colors::value(QString::fromLatin1(reading.secondary), false));
    }
    // Only the leading number of the temperature is compared, so the unit after it is left open.
    // The humidity has to match in full.
    EXPECT_TRUE(model->highlighted().value("temperature").toString().startsWith("18"));
    EXPECT_EQ(model->highlighted().value("humidity").toString(), readings[1].text);
    scrollTo(harness, "weatherReadings");
    harness.grabPngLightAndDark("InsightsView_recordWeather", 150);
}
