// The home tab's dashboard column and the step card's corner controls as a person uses them: which controls
// show in which mode, the rest-day confirmation on today only, one toast and one watch push a change, and the
// sheets they ask the home tab for; grabbed light and dark.
#include "app/home/HomeModel.h"
#include "app/home/dashboard/HomeQuickSettings.h"
#include "app/home/share/HomeSharePresenter.h"
#include "app/presentation/controls/BadgeTierStyle.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "app/steps/RecordCoding.h"
#include "platform/ui/Platform.h"
#include "platform/ui/style/Appearance.h"

#include "tests/app/home/ScriptedHomeServices.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"
#include "tests/support/NoStoreServices.h"
#include "tests/support/QmlHarness.h"
#include "tests/support/TemporarySettings.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Pulls the statically linked QML module into the test binary; without it the sources' import of
// Vexlo.Home may not resolve. The macro belongs at global scope, so it stands outside the
// namespaces.
Q_IMPORT_QML_PLUGIN(Vexlo_HomePlugin)

using namespace vexlo;
using test::at;
using test::QmlHarness;
using test::Scheme;

namespace {

// Shared head of the QML sources in this file. It has to stay above them: they are built from it
// during static initialisation, which runs in order of declaration within a file.
const QByteArray imports = "import QtQuick\nimport Vexlo.UI\nimport Vexlo.Presentation\nimport Vexlo.Home\n";

// The column as the home view builds it, with the hourly chart in its chart slot.
const QByteArray columnSource = imports + R"(
HomeDashboardColumn {
    id: column
    chart: Component {
        Item {
            HourlyStepsChartView {
                x: 16
                width: parent.width - 32
                height: 160
                chartHeight: 160
                hourlySteps: column.screen.hourlySteps
                totalSteps: column.screen.selectedDayTotal
                date: column.screen.selectedDate
            }
        }
    }
}
)";

// The corner controls in the top corners of a card, as the front card places them.
const QByteArray cornersSource = imports + R"(
Rectangle {
    id: host
    required property HomeModel screen
    color: Colors.appBackground
    StepCountDisplayPresenter {
        id: values
        dataStore: host.screen.dataStore
        settings: host.screen.settings
        selectedDate: host.screen.selectedDate
        chartDateSelection: host.screen.chartDateSelection
    }
    RoundedGlassCard {
        x: 16; y: 16; width: parent.width - 32; height: 180; cornerRadius: 28
        Item {
            StepCountLeadingControls {
                objectName: "leading"; x: 4; y: 4
                screen: host.screen; values: values
            }
            StepCountTrailingControls {
                objectName: "trailing"; anchors.right: parent.right; anchors.rightMargin: 4; y: 4
                screen: host.screen; values: values
            }
        }
    }
}
)";

// Builds a HomeModel on a real DataStore, with a fake health store below it and a clock pinned to
// Wednesday 18 June 2025, 15:05. Each test loads one of the QML sources with this model as its
// screen, taps in it, and then reads the stored settings, the model's signals or the service calls
// noted in log_.
class HomeControlsViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The version is static state shared by the whole process, so TearDown puts the default
        // back.
        vexlo::SystemVersion::setMajorVersion(26);
        // Two weeks before today, all but every fourth day at the goal; today short of it.
        QList<StepDailyRecord> records;
        // Back 12, 8 and 4 are the short days, for instance 5400 + 41 * 4 = 5564. Yesterday, back
        // 1, gets 10600 + 97 = 10697, a number a later test expects literally. Back 1 to 3 are
        // full days, which gives the streak that SetUp waits for.
        for (int back = 14; back >= 1; --back) {
            StepDailyRecord record = test::day(at(2025, 6, 18).addDays(-back), 0);
            record.stepCount = back % 4 == 0 ? 5400 + 41 * back : 10600 + 97 * back;
            // Distance and calories are derived from the steps, so the tiles of one day agree with
            // each other: 10697 steps make about 8.02 of distance and 428 calories.
            record.distance = record.stepCount * 0.00075;
            record.calories = record.stepCount * 0.04;
            // Runs through 0 to 5, so the days at back 6 and 12 have no flights at all.
            record.flightsClimbed = back % 6;
            records.append(record);
        }
        // The history must be in the settings before the DataStore below is made, so that its
        // first rebuild finds it.
        suite_.suite().setValue(QStringLiteral("stepRecords"), RecordCoding::encodeStepRecords(records));
        // Eight hourly entries, from 855 at 7:00 to 1100 at 14:00, which add up to 7820 steps for
        // today.
        for (int hour = 7; hour < 15; ++hour)
            health_.addSteps(at(2025, 6, 18, hour), 610 + 35 * hour, 30);
        store_ = std::make_unique<DataStore>(health_, test::noStepStoreServices());
        // The spy is attached after the constructor has returned, so it counts only a rebuild that
        // arrives later through the event loop.
        QSignalSpy rebuilt(store_.get(), &DataStore::cachesRebuilt);
        ASSERT_TRUE(test::processEventsUntil([&] { return rebuilt.count() >= 1; }, 5000));
        model_ = std::make_unique<HomeModel>(*store_, settings_, platform_, appearance_);
        // Selecting a date makes the model ask the store for that day's figures. They arrive
        // asynchronously, hence the waits that follow.
        model_->setSelectedDate(at(2025, 6, 18, 15, 0));
        ASSERT_TRUE(test::processEventsUntil([&] { return store_->stepCount() > 0; }, 5000));
        // The streak is awaited separately from the step count, because tests read it once and
        // build the expected texts from that value.
        ASSERT_TRUE(test::processEventsUntil([&] { return store_->currentStreakCount() > 0; }, 5000));
    }

    void TearDown() override
    {
        // The model was built on *store_ and the store on health_, so they go in the reverse order
        // of their making.
        model_.reset();
        store_.reset();
        health_.release();
        // Workers may still be finishing after the store is gone. The pool is waited for first and
        // the main thread drained after it, so that what the workers posted there is run before
        // the next test.
        QThreadPool::globalInstance()->waitForDone(5000);
        EXPECT_TRUE(vexlo::testing::drainMainThread());
        vexlo::SystemVersion::setMajorVersion(ui::Platform::defaultSystemVersion);
    }

    // Initial properties for loadSource. The key must match the property name screen that the QML
    // sources use.
    QVariantMap screen() const { return {{QStringLiteral("screen"), QVariant::fromValue(model_.get())}}; }

    /// The named quick settings of the loaded view, with services that write into `log_`.
    HomeQuickSettings* recordingQuickSettings(QmlHarness& harness, const QString& name)
    {
        // Null if the name isn't found or belongs to another type, so callers assert the result
        // before they tap anything.
        auto* quick = qobject_cast<HomeQuickSettings*>(harness.find(name));
        if (!quick)
            return nullptr;
        watch_.onScheduleDailyReminders = [this] { log_ << QStringLiteral("schedule reminders"); };
        watch_.onCancelDailyReminders = [this] { log_ << QStringLiteral("cancel reminders"); };
        watch_.onReloadWidgetTimelines = [this] { log_ << QStringLiteral("reload widgets"); };
        // Only the title is noted; the symbol's name is dropped, so the expected lists don't cover
        // it.
        watch_.onShowToast = [this](const QString& title, const QString&) { log_ << QStringLiteral("toast ") + title; };
        watch_.onSyncSettingsToWatch = [this] { log_ << QStringLiteral("watch"); };
        // Hands over a bare pointer. watch_ is a fixture member and the harness is local to the
        // test, so the services outlive the view. Calls made before this line are not in log_.
        quick->setServices(&watch_);
        return quick;
    }

    /// The item named `name` inside the item named `owner`, or null.
    static QQuickItem* inside(QmlHarness& harness, const QString& owner, const QString& name)
    {
        // Tiles reuse the same inner names, such as metricValueRow, so a part has to be looked up
        // below its own tile.
        QQuickItem* parent = harness.item(owner);
        return parent ? parent->findChild<QQuickItem*>(name) : nullptr;
    }

    static bool opened(QmlHarness& harness, const QString& name)
    {
        // A popup that was never made counts as not opened, so a false result doesn't tell closed
        // from absent.
        QObject* popup = harness.find(name);
        return popup && popup->property("opened").toBool();
    }

    /// Grabs of every state worth a look, in one scheme. Each scheme has a process of its own: Qt 6.4 keeps a
    /// colour emoji's glyph cache of every text colour it was drawn in past exit, so text with emoji that is
    /// recoloured by a scheme switch reads as a leak to the sanitizer.
    void grabAll(Scheme scheme)
    {
        const auto grab = [](QmlHarness& harness, const QString& name) {
            harness.settle(1000); // the chart's bars grow in
            // An expectation and not an assertion: one empty grab is reported and the remaining
            // ones are still taken.
            EXPECT_FALSE(harness.grabPng(name).isEmpty()) << name.toStdString();
        };
        {
            // Each block has its own harness, which is destroyed before the settings below change,
            // so the next view starts from the new state and doesn't animate into it.
            QmlHarness harness({420, 900}, scheme);
            ASSERT_TRUE(harness.loadSource(columnSource, screen()));
            grab(harness, QStringLiteral("HomeDashboardColumn_day_420"));
            harness.resize({560, 1000});
            grab(harness, QStringLiteral("HomeDashboardColumn_day_560"));
            ASSERT_TRUE(harness.tap(QStringLiteral("calendarModeButton")));
            grab(harness, QStringLiteral("HomeDashboardColumn_modePopover"));
            // The popover is still up from the tap before; this tap and the pause clear it away
            // before the rest-day confirmation is grabbed.
            ASSERT_TRUE(harness.tap(QStringLiteral("calendarModeButton")));
            harness.settle(300);
            // Needed before the tap on the rest-day button, so that the quick settings have
            // services to call.
            ASSERT_TRUE(recordingQuickSettings(harness, QStringLiteral("quickSettings")));
            ASSERT_TRUE(harness.tap(QStringLiteral("dashboardRestDayButton")));
            grab(harness, QStringLiteral("HomeDashboardColumn_restDayConfirmation"));
        }
        Settings::calendarViewMode().write(CalendarViewMode::weekly);
        Settings::stepCountMode().write(StepCountMode::average);
        Settings::restDays().write({QStringLiteral("2025-06-18")});
        // Four days of the week have steps: 10891, 10794, 10697 and today's 7820, together 40202.
        // No single day passes 11958, so a count above 30000 can only be the week's.
        ASSERT_TRUE(test::processEventsUntil([&] { return store_->stepCount() > 30000; }, 5000));
        Settings::homeInsightMode().write(HomeInsightMode::stepComparison);
        {
            QmlHarness harness({420, 900}, scheme);
            ASSERT_TRUE(harness.loadSource(columnSource, screen()));
            grab(harness, QStringLiteral("HomeDashboardColumn_week_average"));
        }
        {
            QmlHarness harness({393, 240}, scheme);
            ASSERT_TRUE(harness.loadSource(cornersSource, screen()));
            grab(harness, QStringLiteral("StepCountCornerControls_week"));
        }
        // Back to a plain day for the last grab, with neither the week's mode nor the rest day
        // left over.
        Settings::calendarViewMode().write(CalendarViewMode::daily);
        Settings::restDays().write({});
        {
            QmlHarness harness({393, 240}, scheme);
            ASSERT_TRUE(harness.loadSource(cornersSource, screen()));
            grab(harness, QStringLiteral("StepCountCornerControls_day"));
        }
    }

    // The order of the members matters. The clock is pinned before anything can read the time, and
    // the temporary settings are in place before SettingsManager is made. Destruction runs the
    // other way, so both are still there while the rest goes.
    test::PinnedClock clock_{at(2025, 6, 18, 15, 5)};
    test::FakeHealthStore health_;
    test::TemporarySettings suite_;
    SettingsManager settings_;
    // The system version and the light or dark look the model follows, as the view services give them.
    ui::Platform platform_{nullptr};
    ui::Appearance appearance_{nullptr};
    std::unique_ptr<DataStore> store_;
    std::unique_ptr<HomeModel> model_;
    // Notes service calls in the order they were made. Tests compare the whole list, so a doubled
    // or misplaced call fails as surely as a missing one, and they clear it between steps.
    QStringList log_;
    // Its functions capture the fixture and write into log_. Being declared after log_, it is
    // destroyed before it.
    test::ScriptedHomeServices watch_;
};

TEST_F(HomeControlsViewTest, TheDailyColumnShowsTheDaysTilesAndNoCountModeButton)
{
    QmlHarness harness({420, 900});
    ASSERT_TRUE(harness.loadSource(columnSource, screen()));
    harness.settle(600);
    EXPECT_EQ(harness.text(QStringLiteral("calendarModeTitle")), QStringLiteral("Wednesday, June 18"));
    // Every metric tile has a metricValue, so this line also relies on the lookup finding the
    // steps tile's.
    EXPECT_EQ(harness.text(QStringLiteral("metricValue")), QLocale().toString(store_->stepCount()));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("stepsTile")),
              QStringLiteral("Steps, ") + QLocale().toString(store_->stepCount()));
    EXPECT_EQ(harness.accessibleRole(QStringLiteral("stepsTile")), QAccessible::StaticText) << "no action: no button";
    EXPECT_TRUE(harness.accessibleName(QStringLiteral("distanceTile")).endsWith(QStringLiteral(" km")));
    EXPECT_FALSE(harness.accessibleName(QStringLiteral("flightsTile")).contains(QStringLiteral("not available")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("dashboardCountModeButton")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("dashboardRestDayButton")));
    EXPECT_EQ(harness.accessibleRole(QStringLiteral("dashboardRestDayButton")), QAccessible::Button);
    EXPECT_EQ(harness.accessibleName(QStringLiteral("dashboardShareButton")), QStringLiteral("Share step summary"));
    const int streak = store_->currentStreakCount();
    EXPECT_EQ(harness.text(QStringLiteral("laurelCount")), QString::number(streak));
    // The wording has a singular of its own, so the expected text is built from the streak the
    // store reports and not from a fixed number.
    EXPECT_EQ(harness.accessibleName(QStringLiteral("streakTile")),
              QStringLiteral("Current streak %1 %2. Tap for details.").arg(streak).arg(streak == 1 ? "day" : "days"));
    EXPECT_EQ(harness.text(QStringLiteral("streakTileSubtitle")),
              streak == 1 ? QStringLiteral("day streak") : QStringLiteral("days streak"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("leaderboardTile")), QStringLiteral("Trodboard"));
    // Tiles side by side are as tall as each other; the chart slot holds the 160-point chart under the section's
    // 8-point top margin, below the tiles.
    EXPECT_EQ(harness.sceneRect(QStringLiteral("stepsTile")).height(),
              harness.sceneRect(QStringLiteral("distanceTile")).height());
    EXPECT_EQ(harness.sceneRect(QStringLiteral("streakTile")).height(),
              harness.sceneRect(QStringLiteral("leaderboardTile")).height());
    EXPECT_EQ(harness.sceneRect(QStringLiteral("dashboardChart")).height(), 168);
    EXPECT_GT(harness.sceneRect(QStringLiteral("dashboardChart")).top(),
              harness.sceneRect(QStringLiteral("streakTile")).bottom());

    // The insight section below the tiles follows the insight mode; the message stays on its own line.
    EXPECT_FALSE(harness.isShown(QStringLiteral("insightComparison")));
    // Written while the view is loaded: the section has to follow the setting without a reload.
    Settings::homeInsightMode().write(HomeInsightMode::stepComparison);
    harness.settle(400);
    // Asserted first, because the comparison needs an average to compare with. If the two weeks of
    // records gave none, the next check would fail for a less obvious reason.
    ASSERT_TRUE(store_->averageDailySteps(AverageBaselineWindow::oneYear).has_value());
    EXPECT_TRUE(harness.isShown(QStringLiteral("insightComparison")));
    EXPECT_GT(harness.sceneRect(QStringLiteral("dashboardInsight")).top(),
              harness.sceneRect(QStringLiteral("streakTile")).bottom());
    // Together with the check above, this places the insight between the tiles and the chart.
    EXPECT_LT(harness.sceneRect(QStringLiteral("dashboardInsight")).bottom(),
              harness.sceneRect(QStringLiteral("dashboardChart")).top());
}

TEST_F(HomeControlsViewTest, WeeksAndMonthsShowTheCountModeButtonAndNoFlights)
{
    // The mode, date and rest day are all set before the view is loaded, so this test starts in
    // the week and sees no change of mode.
    Settings::calendarViewMode().write(CalendarViewMode::weekly);
    model_->setSelectedDate(at(2025, 6, 5, 12)); // an earlier week: the rest-day control still concerns today
    Settings::restDays().write({QStringLiteral("2025-06-18")});
    QmlHarness harness({420, 900});
    ASSERT_TRUE(harness.loadSource(columnSource, screen()));
    harness.settle(600);
    HomeQuickSettings* quick = recordingQuickSettings(harness, QStringLiteral("quickSettings"));
    ASSERT_TRUE(quick);
    EXPECT_TRUE(harness.isShown(QStringLiteral("dashboardCountModeButton")));
    // Looked up inside the flights tile, since the other metric tiles have an item of this name
    // too.
    EXPECT_TRUE(
        QmlHarness::isShown(inside(harness, QStringLiteral("flightsTile"), QStringLiteral("metricNotAvailable"))));
    EXPECT_FALSE(QmlHarness::isShown(inside(harness, QStringLiteral("flightsTile"), QStringLiteral("metricValueRow"))));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("flightsTile")),
              QStringLiteral("Flights, not available for this timeframe"));
    EXPECT_EQ(harness.find(QStringLiteral("restDayIndicator"))->property("opacity").toDouble(), 1.0)
        << "today is a rest day";
    EXPECT_EQ(harness.accessibleRole(QStringLiteral("dashboardRestDayButton")), QAccessible::Button);
    EXPECT_EQ(harness.find(QStringLiteral("countModeSymbol"))->property("name").toString(), QStringLiteral("sum"));

    ASSERT_TRUE(harness.tap(QStringLiteral("dashboardCountModeButton")));
    harness.settle(500);
    EXPECT_EQ(Settings::stepCountMode().read(), StepCountMode::average);
    // The whole list is compared, which shows that one tap gives exactly one toast and one push to
    // the watch.
    EXPECT_EQ(log_, (QStringList{"toast Viewing daily average", "watch"}));
    EXPECT_EQ(harness.find(QStringLiteral("countModeSymbol"))->property("name").toString(),
              QStringLiteral("character"));
    // An average is marked by its unit: the tiles' names now end in a per-day form.
    EXPECT_TRUE(harness.accessibleName(QStringLiteral("stepsTile")).endsWith(QStringLiteral("/day")));
    EXPECT_TRUE(harness.accessibleName(QStringLiteral("distanceTile")).endsWith(QStringLiteral("km/day")));

    // The average mode chosen above carries over into the month, so the next tap switches back to
    // the total and the toast names the month.
    Settings::calendarViewMode().write(CalendarViewMode::monthly);
    harness.settle(300);
    log_.clear();
    ASSERT_TRUE(harness.tap(QStringLiteral("dashboardCountModeButton")));
    harness.settle(500);
    EXPECT_EQ(log_, (QStringList{"toast Viewing monthly total", "watch"}));
    EXPECT_EQ(harness.find(QStringLiteral("countModeSymbol"))->property("name").toString(), QStringLiteral("sum"));
    EXPECT_EQ(harness.text(QStringLiteral("calendarModeTitle")), QStringLiteral("June 2025"));
}

TEST_F(HomeControlsViewTest, TheSymbolIsReplacedThroughAnAnimationNotACut)
{
    Settings::calendarViewMode().write(CalendarViewMode::weekly);
    QmlHarness harness({420, 900});
    ASSERT_TRUE(harness.loadSource(columnSource, screen()));
    harness.settle(300);
    ASSERT_TRUE(recordingQuickSettings(harness, QStringLiteral("quickSettings")));
    QObject* replace = harness.find(QStringLiteral("countModeReplace"));
    ASSERT_TRUE(replace);
    // The string form of the signal is used because the animation comes from QML and is known here
    // only as a QObject, with no C++ type to name.
    QSignalSpy started(replace, SIGNAL(started()));
    // The setting is written directly, not through the button. No event loop runs before the next
    // two checks, so the animation must start within this call.
    Settings::stepCountMode().write(StepCountMode::average);
    EXPECT_EQ(started.count(), 1);
    // Half way the old symbol is still shrinking away.
    EXPECT_EQ(harness.find(QStringLiteral("countModeSymbol"))->property("name").toString(), QStringLiteral("sum"));
    harness.settle(500);
    EXPECT_EQ(harness.find(QStringLiteral("countModeSymbol"))->property("name").toString(),
              QStringLiteral("character"));
    // The symbol shrinks and grows during the replacement and must end at its full size.
    EXPECT_DOUBLE_EQ(harness.find(QStringLiteral("countModeSymbol"))->property("scale").toDouble(), 1.0);
}

TEST_F(HomeControlsViewTest, ARestDayIsMarkedAndRemovedOnlyOnTodayAfterTheConfirmation)
{
    QmlHarness harness({420, 900});
    ASSERT_TRUE(harness.loadSource(columnSource, screen()));
    harness.settle(400);
    ASSERT_TRUE(recordingQuickSettings(harness, QStringLiteral("quickSettings")));
    // The indicator is dimmed to 0.4 on an ordinary day and drawn at 1.0 on a rest day; the checks
    // below read the state from this.
    EXPECT_EQ(harness.find(QStringLiteral("restDayIndicator"))->property("opacity").toDouble(), 0.4);

    ASSERT_TRUE(harness.tap(QStringLiteral("dashboardRestDayButton")));
    harness.settle(300);
    ASSERT_TRUE(opened(harness, QStringLiteral("restDayConfirmation")));
    EXPECT_EQ(harness.text(QStringLiteral("restDayConfirmationTitle")), QStringLiteral("Rest Day"));
    EXPECT_EQ(harness.text(QStringLiteral("restDayConfirmationMessage")),
              QStringLiteral("Take a break today? Your streak won't be affected."));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("restDayConfirmationAction")), QStringLiteral("Mark as Rest Day"));
    EXPECT_TRUE(log_.isEmpty()) << "nothing changes before the action";

    ASSERT_TRUE(harness.tap(QStringLiteral("restDayConfirmationAction")));
    harness.settle(300);
    EXPECT_FALSE(opened(harness, QStringLiteral("restDayConfirmation")));
    // Rest days are stored as a set of ISO dates, here the day of the pinned clock.
    EXPECT_EQ(Settings::restDays().read(), QSet<QString>{"2025-06-18"});
    // Marking the day cancels the reminders; removing it further down schedules them again. The
    // other three calls are the same both times and in the same order.
    EXPECT_EQ(log_, (QStringList{"cancel reminders", "reload widgets", "watch", "toast Rest day set"}));
    EXPECT_EQ(harness.find(QStringLiteral("restDayIndicator"))->property("opacity").toDouble(), 1.0);

    // Cancel changes nothing.
    log_.clear();
    ASSERT_TRUE(harness.tap(QStringLiteral("dashboardRestDayButton")));
    harness.settle(300);
    // The day is marked now, so the same confirmation offers the opposite action.
    EXPECT_EQ(harness.accessibleName(QStringLiteral("restDayConfirmationAction")), QStringLiteral("Remove Rest Day"));
    ASSERT_TRUE(harness.tap(QStringLiteral("restDayConfirmationCancel")));
    harness.settle(300);
    EXPECT_FALSE(opened(harness, QStringLiteral("restDayConfirmation")));
    EXPECT_TRUE(log_.isEmpty());
    EXPECT_EQ(Settings::restDays().read(), QSet<QString>{"2025-06-18"});

    // The same path once more, this time confirmed, so that it differs from the cancelled one only
    // in the last tap.
    ASSERT_TRUE(harness.tap(QStringLiteral("dashboardRestDayButton")));
    harness.settle(300);
    ASSERT_TRUE(harness.tap(QStringLiteral("restDayConfirmationAction")));
    harness.settle(300);
    EXPECT_TRUE(Settings::restDays().read().isEmpty());
    EXPECT_EQ(log_, (QStringList{"schedule reminders", "reload widgets", "watch", "toast Rest day removed"}));

    // A past day shows its own state and takes no tap.
    log_.clear();
    // The 16th is marked and today is not, so a full indicator can only come from the selected
    // day. This is the daily mode; in the weekly mode the same control speaks of today whatever
    // date is selected.
    Settings::restDays().write({QStringLiteral("2025-06-16")});
    model_->setSelectedDate(at(2025, 6, 16, 12));
    harness.settle(300);
    EXPECT_EQ(harness.find(QStringLiteral("restDayIndicator"))->property("opacity").toDouble(), 1.0);
    // The role changes along with the behaviour: it is announced as text on a past day and as a
    // button on today.
    EXPECT_EQ(harness.accessibleRole(QStringLiteral("dashboardRestDayButton")), QAccessible::StaticText);
    ASSERT_TRUE(harness.tap(QStringLiteral("dashboardRestDayButton")));
    harness.settle(300);
    EXPECT_FALSE(opened(harness, QStringLiteral("restDayConfirmation")));
    EXPECT_TRUE(log_.isEmpty());
}

// The column beside the history in a regular window: the confirmation is a popover at its button.
const QByteArray wideSource = imports + R"(
Rectangle {
    id: host
    required property HomeModel screen
    color: Colors.appBackground
    HomeDashboardColumn {
        objectName: "column"; width: 420; height: parent.height; screen: host.screen
    }
    Rectangle { x: 420; width: 1; height: parent.height; color: Colors.separator }
}
)";

TEST_F(HomeControlsViewTest, InARegularWindowTheConfirmationIsAPopoverAtItsButton)
{
    // At 1000 wide the confirmation takes its popover form, while the column itself keeps the 420
    // it has in the narrow tests.
    QmlHarness harness({1000, 760});
    ASSERT_TRUE(harness.loadSource(wideSource, screen()));
    harness.settle(400);
    ASSERT_TRUE(recordingQuickSettings(harness, QStringLiteral("quickSettings")));
    ASSERT_TRUE(harness.tap(QStringLiteral("dashboardRestDayButton")));
    harness.settle(300);
    ASSERT_TRUE(opened(harness, QStringLiteral("restDayConfirmation")));
    // The popover has no cancel row, since a tap outside does that job.
    EXPECT_FALSE(harness.isShown(QStringLiteral("restDayConfirmationCancel")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("restDayConfirmationArrow")));
    const QRectF button = harness.sceneRect(QStringLiteral("dashboardRestDayButton"));
    const QRectF group = harness.sceneRect(QStringLiteral("restDayConfirmationGroup"));
    // The group must start below the button but within 20 of its lower edge, and its width must
    // span the button's centre, where the arrow points.
    EXPECT_GT(group.top(), button.bottom());
    EXPECT_LT(group.top(), button.bottom() + 20);
    EXPECT_LE(group.left(), button.center().x());
    EXPECT_GE(group.right(), button.center().x());
    harness.grabPng(QStringLiteral("HomeDashboardColumn_restDayPopover"));

    // A tap outside dismisses it and changes nothing.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(800, 600));
    // The point (800, 600) lies to the right of the 420-wide column, so the click hits neither the
    // popover nor a control.
    harness.settle(300);
    EXPECT_FALSE(opened(harness, QStringLiteral("restDayConfirmation")));
    EXPECT_TRUE(log_.isEmpty());
    EXPECT_TRUE(Settings::restDays().read().isEmpty());

    ASSERT_TRUE(harness.tap(QStringLiteral("dashboardRestDayButton")));
    harness.settle(300);
    ASSERT_TRUE(harness.tap(QStringLiteral("restDayConfirmationAction")));
    harness.settle(300);
    // The popover's action must store and report the same as the narrow form's.
    EXPECT_EQ(Settings::restDays().read(), QSet<QString>{"2025-06-18"});
    EXPECT_EQ(log_, (QStringList{"cancel reminders", "reload widgets", "watch", "toast Rest day set"}));
}

TEST_F(HomeControlsViewTest, TheColumnsTilesAndButtonsAskTheHomeTabForItsSheets)
{
    QmlHarness harness({420, 900});
    ASSERT_TRUE(harness.loadSource(columnSource, screen()));
    harness.settle(400);
    // The column shows no sheets itself; it asks through these signals of the model, so the test
    // needs no home view around it.
    QSignalSpy streaks(model_.get(), &HomeModel::streaksRequested);
    QSignalSpy leaderboard(model_.get(), &HomeModel::leaderboardRequested);
    QSignalSpy share(model_.get(), &HomeModel::shareRequested);

    ASSERT_TRUE(harness.tap(QStringLiteral("streakTile")));
    EXPECT_EQ(streaks.count(), 1);
    ASSERT_TRUE(harness.tap(QStringLiteral("leaderboardTile")));
    EXPECT_EQ(leaderboard.count(), 1);
    ASSERT_TRUE(harness.tap(QStringLiteral("stepsTile"))); // a metric tile has no action
    // One request each from the two tiles and none from sharing make 2, so the metric tile added
    // nothing.
    EXPECT_EQ(streaks.count() + leaderboard.count() + share.count(), 2);

    // A chart day changes the tiles but not what is shared: the loaded period's live figures.
    model_->setChartDateSelection(at(2025, 6, 17, 10));
    harness.settle(400);
    EXPECT_EQ(harness.text(QStringLiteral("calendarModeTitle")), QStringLiteral("Tuesday, June 17"));
    // The 17th is back 1 in SetUp: 10600 + 97 * 1 = 10697.
    EXPECT_EQ(harness.text(QStringLiteral("metricValue")), QLocale().toString(10697));
    ASSERT_TRUE(harness.tap(QStringLiteral("dashboardShareButton")));
    ASSERT_EQ(share.count(), 1);
    const auto figures = share.at(0).at(0).value<home::HomeShareFigures>();
    // The store still holds the selected day's count, so the shared figure is today's and not the
    // 10697 on the tile.
    EXPECT_EQ(figures.stepCount, store_->stepCount());
    EXPECT_EQ(figures.period.kind, home::HomeSharePeriod::Kind::daily);
    EXPECT_TRUE(figures.flightsClimbed.has_value());
    EXPECT_EQ(streaks.count(), 1);
}

TEST_F(HomeControlsViewTest, TheCalendarModePopoverStoresTheModeAndCloses)
{
    QmlHarness harness({420, 900});
    ASSERT_TRUE(harness.loadSource(columnSource, screen()));
    harness.settle(400);
    ASSERT_TRUE(harness.tap(QStringLiteral("calendarModeButton")));
    harness.settle(300);
    ASSERT_TRUE(opened(harness, QStringLiteral("calendarModePopover")));
    ASSERT_TRUE(harness.tap(QStringLiteral("modePickerRow_weekly")));
    harness.settle(400);
    EXPECT_FALSE(opened(harness, QStringLiteral("calendarModePopover")));
    EXPECT_EQ(Settings::calendarViewMode().read(), CalendarViewMode::weekly);
    // The mode is stored at once but the figures follow later. The week comes to 40202 steps, far
    // above any single day, so passing 30000 shows that it has arrived.
    ASSERT_TRUE(test::processEventsUntil([&] { return store_->stepCount() > 30000; }, 5000))
        << "the week's figures are loaded";
    harness.settle(400);
    // The week runs from Sunday to Saturday around Wednesday the 18th, so its title includes days
    // still to come.
    EXPECT_EQ(harness.text(QStringLiteral("calendarModeTitle")), QStringLiteral("June 15-21"));
    EXPECT_TRUE(harness.isShown(QStringLiteral("dashboardCountModeButton")));
}

TEST_F(HomeControlsViewTest, TheCornerControlsShowTheStreakAndTheControlsOfTheMode)
{
    QmlHarness harness({393, 240});
    ASSERT_TRUE(harness.loadSource(cornersSource, screen()));
    harness.settle(400);
    auto* trailing = qobject_cast<QQuickItem*>(harness.find(QStringLiteral("trailing")));
    ASSERT_TRUE(trailing);
    // The corner controls have a quick settings object with a name of its own, which needs the
    // recording services just as the column's does.
    ASSERT_TRUE(recordingQuickSettings(harness, QStringLiteral("trailingQuickSettings")));
    const int streak = store_->currentStreakCount();
    EXPECT_EQ(harness.text(QStringLiteral("laurelCount")), QString::number(streak));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("cornerStreakButton")),
              QStringLiteral("Current streak %1 %2. Tap for details.").arg(streak).arg(streak == 1 ? "day" : "days"));
    EXPECT_FALSE(harness.isShown(QStringLiteral("cornerCountModeButton")));
    // The button is narrower than it is tall; a changed size here would alter the tap area in the
    // card's corner.
    EXPECT_EQ(harness.sceneRect(QStringLiteral("cornerShareButton")).size(), QSizeF(36, 44));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("cornerShareButton")), QStringLiteral("Share step summary"));

    QSignalSpy streaks(model_.get(), &HomeModel::streaksRequested);
    QSignalSpy leaderboard(model_.get(), &HomeModel::leaderboardRequested);
    QSignalSpy share(model_.get(), &HomeModel::shareRequested);
    ASSERT_TRUE(harness.tap(QStringLiteral("cornerStreakButton")));
    ASSERT_TRUE(harness.tap(QStringLiteral("cornerLeaderboardButton")));
    ASSERT_TRUE(harness.tap(QStringLiteral("cornerShareButton")));
    // All three taps come first and are counted together, so a control that also set off its
    // neighbour's request would show up as a 2.
    EXPECT_EQ(streaks.count(), 1);
    EXPECT_EQ(leaderboard.count(), 1);
    ASSERT_EQ(share.count(), 1);
    EXPECT_EQ(share.at(0).at(0).value<home::HomeShareFigures>().stepCount, store_->stepCount());

    // The rest day goes through the same confirmation; one toast and one watch push.
    ASSERT_TRUE(harness.tap(QStringLiteral("cornerRestDayButton")));
    harness.settle(300);
    ASSERT_TRUE(harness.tap(QStringLiteral("restDayConfirmationAction")));
    harness.settle(300);
    // The list holds only the rest day's calls, which also shows that the three taps before it
    // reached none of the recorded services.
    EXPECT_EQ(log_, (QStringList{"cancel reminders", "reload widgets", "watch", "toast Rest day set"}));

    log_.clear();
    Settings::calendarViewMode().write(CalendarViewMode::monthly);
    harness.settle(400);
    EXPECT_TRUE(harness.isShown(QStringLiteral("cornerCountModeButton")));
    ASSERT_TRUE(harness.tap(QStringLiteral("cornerCountModeButton")));
    harness.settle(400);
    // The count mode was still the total, so the first tap in the month leads to the average.
    EXPECT_EQ(log_, (QStringList{"toast Viewing daily average", "watch"}));
}

// Covers the tile on its own, without a store or model: available with a value, unavailable,
// without a value, with an action, and too narrow for its texts.
TEST(HomeMetricTile, ValueDashOrNothingAndAButtonOnlyWithAnAction)
{
    QmlHarness harness({393, 420});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    id: host
    color: Colors.appBackground
    property int taps: 0
    Grid {
        x: 16; y: 16; columns: 2; columnSpacing: 12; rowSpacing: 12
        HomeMetricTile {
            objectName: "shown"; width: 174; icon: "figure.walk"; title: "Distance"; value: "3.45"; unit: "km"
            accentColor: Colors.blue
        }
        HomeMetricTile {
            objectName: "dash"; width: 174; icon: "figure.stairs"; title: "Flights"; value: "0"; isAvailable: false
            accentColor: Colors.green
        }
        HomeMetricTile {
            objectName: "none"; width: 174; icon: "flame.fill"; title: "Calories"; accentColor: Colors.red
        }
        HomeMetricTile {
            objectName: "button"; width: 174; icon: "shoeprints.fill"; title: "Steps"; value: "12,480"
            accentColor: Colors.orange; hasAction: true; onAction: host.taps += 1
        }
        HomeMetricTile {
            objectName: "long"; width: 120; icon: "shoeprints.fill"
            title: "A title far too long for its tile"; value: "1,234,567,890"; unit: "/day"
        }
    }
})"));
    harness.settle(300);
    // The five tiles share their inner names, so each part is searched for below the tile it
    // belongs to. Null if either isn't found.
    const auto in = [&](const char* tile, const char* name) {
        QQuickItem* item = harness.item(QString::fromLatin1(tile));
        return item ? item->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
    };
    EXPECT_EQ(harness.accessibleName(QStringLiteral("shown")), QStringLiteral("Distance, 3.45 km"));
    EXPECT_TRUE(QmlHarness::isShown(in("shown", "metricValueRow")));
    EXPECT_FALSE(QmlHarness::isShown(in("shown", "metricNotAvailable")));

    // This tile does have a value, "0", but being unavailable wins: the dash is shown and the name
    // doesn't mention the number.
    EXPECT_EQ(harness.accessibleName(QStringLiteral("dash")),
              QStringLiteral("Flights, not available for this timeframe"));
    EXPECT_FALSE(QmlHarness::isShown(in("dash", "metricValueRow")));
    EXPECT_TRUE(QmlHarness::isShown(in("dash", "metricNotAvailable")));
    EXPECT_EQ(in("dash", "metricNotAvailable")->property("text").toString(), QStringLiteral("—"));

    // Without a value but still available, there is neither a number nor a dash, and the name is
    // the title alone.
    EXPECT_EQ(harness.accessibleName(QStringLiteral("none")), QStringLiteral("Calories"));
    EXPECT_FALSE(QmlHarness::isShown(in("none", "metricValueRow")));
    EXPECT_FALSE(QmlHarness::isShown(in("none", "metricNotAvailable")));
    // The value row takes no space when it is absent, so this tile is shorter.
    EXPECT_LT(harness.sceneRect(QStringLiteral("none")).height(), harness.sceneRect(QStringLiteral("shown")).height());

    EXPECT_EQ(harness.accessibleRole(QStringLiteral("shown")), QAccessible::StaticText);
    EXPECT_EQ(harness.accessibleRole(QStringLiteral("button")), QAccessible::Button);
    // The tap itself succeeds on a plain tile; what matters is that the counter stays at 0.
    ASSERT_TRUE(harness.tap(QStringLiteral("shown")));
    EXPECT_EQ(harness.root()->property("taps").toInt(), 0);
    ASSERT_TRUE(harness.tap(QStringLiteral("button")));
    EXPECT_EQ(harness.root()->property("taps").toInt(), 1);

    // A long title and value shrink to fit (to 80 % and 70 % at most) before they are cut.
    QQuickItem* title = in("long", "metricTitle");
    QQuickItem* value = in("long", "metricValue");
    ASSERT_TRUE(title && value);
    // The half pixel allows for rounding in the text layout.
    EXPECT_LE(title->property("contentWidth").toDouble(), title->width() + 0.5);
    // The limits are cut to whole pixels: 15 * 0.8 gives 12, and 22 * 0.7 = 15.4 gives 15.
    EXPECT_EQ(title->property("minimumPixelSize").toInt(), int(15 * 0.8));
    EXPECT_EQ(value->property("minimumPixelSize").toInt(), int(22 * 0.7));
    EXPECT_LT(value->property("fontInfo").value<QFont>().pixelSize(), 22);
    EXPECT_LE(value->property("contentWidth").toDouble(), value->width() + 0.5);
    const QRectF tile = harness.sceneRect(QStringLiteral("long"));
    const QRectF unit = QmlHarness::sceneRect(in("long", "metricUnit"));
    EXPECT_TRUE(QmlHarness::isShown(in("long", "metricUnit")));
    // The unit follows the value in its row, so a value that didn't shrink would push it past the
    // tile's right padding of 16.
    EXPECT_LE(unit.right(), tile.right() - 16 + 0.5) << "the unit stays inside the padding";
    harness.grabPng(QStringLiteral("HomeMetricTile_variants"));
}

// The count is set on the tile directly and its screen is null, so streaks can be tried that the
// fixture's two weeks of records could never give.
TEST(HomeStreakTile, LaurelsTakeTheTierColoursAndTheSubtitleTheCount)
{
    QmlHarness harness({393, 300});
    ASSERT_TRUE(harness.loadSource(imports + R"(
Rectangle {
    color: Colors.appBackground
    property HomeModel screen: null
    HomeStreakTile { objectName: "tile"; x: 16; y: 16; width: 180; screen: parent.screen }
})"));
    struct Case
    {
        int days;
        const char* subtitle;
    };
    // Only 1 takes the singular; 0 and 2 on either side of it show that the plural holds for zero
    // as well. The larger counts are there for the laurels' colours.
    for (const Case c : {Case{0, "days streak"}, Case{1, "day streak"}, Case{2, "days streak"}, Case{7, "days streak"},
                         Case{45, "days streak"}, Case{400, "days streak"}}) {
        harness.find(QStringLiteral("tile"))->setProperty("streakCount", c.days);
        harness.settle(400);
        EXPECT_EQ(harness.text(QStringLiteral("streakTileSubtitle")), QString::fromLatin1(c.subtitle)) << c.days;
        EXPECT_EQ(harness.text(QStringLiteral("laurelCount")), QString::number(c.days));
        EXPECT_EQ(
            harness.accessibleName(QStringLiteral("tile")),
            QStringLiteral("Current streak %1 %2. Tap for details.").arg(c.days).arg(c.days == 1 ? "day" : "days"));
        // The expected colours come from laurelStyle itself, so this checks that the tile passes
        // them on, in order and to both laurels, and not which colours a tier has.
        const QList<QColor> style = presentation::laurelStyle(c.days, false);
        for (const char* name : {"laurelLeft", "laurelRight"}) {
            QObject* laurel = harness.find(QString::fromLatin1(name));
            ASSERT_NE(laurel, nullptr) << name;
            QList<QColor> colors;
            for (const QVariant& color : laurel->property("colors").toList())
                colors.append(color.value<QColor>());
            EXPECT_EQ(colors, style) << name << " " << c.days;
        }
    }
    // Shows the last case of the loop, since the tile still holds a streak of 400.
    harness.grabPng(QStringLiteral("HomeStreakTile_diamond"));
}

// The two schemes are separate tests so that each can be run in a process of its own, which
// grabAll needs.
TEST_F(HomeControlsViewTest, GrabsLight)
{
    grabAll(Scheme::Light);
}

TEST_F(HomeControlsViewTest, GrabsDark)
{
    grabAll(Scheme::Dark);
}

} // namespace
