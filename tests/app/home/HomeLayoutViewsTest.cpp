// The home tab's frame as a person sees it: the three layouts by system version and window width, the toolbar's
// sheets and the placeholders, the leaderboard links, the header's period menu and weather, the calendar strip and
// the tab bar folding on scroll; grabbed light and dark.
#include "app/home/HomeModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "app/steps/RecordCoding.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/ui/Platform.h"
#include "platform/ui/style/Appearance.h"

#include "tests/app/home/HomeTestDays.h"
#include "tests/app/home/HomeViewWithHistory.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NoStoreServices.h"
#include "tests/support/QmlHarness.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

// Loads the home view into a test window, once in light and once in dark, and checks what is
// shown, where it stands and what the model holds. The fixture fills a store and builds one
// HomeModel on it; a case then builds a harness of a chosen size, hands that model to the view and
// lets it settle before measuring. Where a case depends on the system version, it sets that before
// the view loads, as the setting is shared by the whole process. The model outlives the windows of
// a case, so the selected date and the presented sheet carry over from one window to the next, and
// the looping sheet cases close their sheet before going on.
Q_IMPORT_QML_PLUGIN(Vexlo_HomePlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_HistoryPlugin)

using namespace vexlo;
using test::at;
using test::QmlHarness;
using test::Scheme;

namespace {

// Each case runs once light and once dark.
/// Hears the home view ask for a sheet's screen, and answers it at once, as the shell does.
class SheetWish : public QObject
{
    Q_OBJECT
public:
    // The callback is kept for the object's life and may hold references to a case's locals, so
    // those locals have to be declared before this object and outlive it.
    explicit SheetWish(std::function<void(int)> answer) : answer_(std::move(answer)) {}
public Q_SLOTS:
    // This is a real slot because the view's signal is declared in QML and can be connected just
    // by its name. Sender and receiver live on one thread, so the answer has run in full before
    // the emitting code goes on.
    void take(int sheet) { answer_(sheet); }

private:
    std::function<void(int)> answer_;
};

// The case's scheme is not stored here: a test passes GetParam() to the harness it builds. The
// base supplies the store and the settings, and this class adds the model and the two view
// services it follows.
class HomeLayoutTest : public ::testing::TestWithParam<Scheme>, protected test::HomeStoreFixture
{
protected:
    void SetUp() override
    {
        // A fatal assertion inside a helper returns from that helper alone. The wrapper ends SetUp
        // as well, so store_ is not used after a failed set-up.
        ASSERT_NO_FATAL_FAILURE(setUpStore());
        store_->updateWelcomeMessage(true);
        // The model is handed the store, the settings and both view services, so it is built after
        // them and has to go before them.
        model_ = std::make_unique<HomeModel>(*store_, settings_, platform_, appearance_);
        // A fixed Friday whose Sunday-based week runs from 28 December 2025 to 3 January 2026. The
        // calendar cases use that crossing of the year end.
        model_->setSelectedDate(at(2026, 1, 2, 10, 0));
        // The steps arrive through the event loop, so events are run until the count is above
        // zero, for at most 5 seconds. Without this wait a case could measure a tab that has no
        // data yet.
        ASSERT_TRUE(test::processEventsUntil([&] { return store_->stepCount() > 0; }, 5000));
    }

    // The model goes first because it was built on the store that tearDownStore() takes down.
    void TearDown() override
    {
        model_.reset();
        tearDownStore();
    }

    // Takes the properties by value, so adding the model leaves the caller's map alone; a "model"
    // entry given by the caller would be replaced. The view gets a plain pointer and model_ stays
    // the owner, so a harness must not be used after TearDown. Callers assert the result, since
    // nothing can be measured in a view that failed to load.
    bool load(QmlHarness& harness, QVariantMap properties = {})
    {
        properties.insert(QStringLiteral("model"), QVariant::fromValue(model_.get()));
        return harness.loadSource(test::homeViewWithHistory, properties);
    }

    /// Weather of this morning stored, and the setting that shows it turned on.
    void showPartlyCloudyWeather()
    {
        WeatherData weather;
        // A half degree on purpose: the header cases expect 21°C, so they pin the rounding of 20.5
        // upwards as well as the text.
        weather.temperature = 20.5;
        // The stored identifier is not what a person reads; the header cases expect it spelled out
        // as "Partly Cloudy".
        weather.condition = QStringLiteral("partlyCloudy");
        weather.location = QStringLiteral("52.52, 13.405");
        weather.timestamp = at(2026, 1, 2, 9);
        // Written before the setting goes on, so a header that reacts to the setting finds the
        // weather already stored.
        Settings::currentWeatherData().write(weather);
        settings_.setShowWeather(true);
    }

    /// Grabs the window, in the case's scheme, under `name`.
    static void grabInScheme(QmlHarness& harness, const QString& name)
    {
        // The wait lets running animations end, so the picture does not catch something halfway.
        // The scheme is not passed in because the harness was built with it.
        harness.settle(400);
        harness.grabPng(name);
    }

    // The system version and the light or dark look the model follows, as the view services give them.
    ui::Platform platform_{nullptr};
    ui::Appearance appearance_{nullptr};
    // Declared after platform_ and appearance_, which it is built from. Members are destroyed in
    // reverse order, so the model would go before them even without TearDown.
    std::unique_ptr<HomeModel> model_;
};

// Version 25 keeps one layout at both widths, while from 26 the width decides: 430 still gives the
// toolbar and the strip, 1024 gives the two columns. Every flag is compared with what is shown, so
// an element too many fails just as a missing one does.
TEST_P(HomeLayoutTest, EachSystemVersionAndWidthHasItsLayout)
{
    struct Case
    {
        const char* name;
        int version;
        QSize size;
        bool header;  // the full header with the period menu
        bool toolbar; // history and settings buttons, the floated header
        bool strip;
        // The dashboard and the history stand side by side; when false, the card stack takes their
        // place.
        bool split;
    };
    // The period menu's header and the toolbar are not expected together, and the split layout has
    // neither of them nor the strip.
    const Case cases[] = {
        {"classic_393x852", 25, {393, 852}, true, false, true, false},
        {"classic_1024x768", 25, {1024, 768}, true, false, true, false},
        {"compact_393x852", 26, {393, 852}, false, true, true, false},
        {"tall_430x932", 26, {430, 932}, false, true, true, false},
        {"regular_1024x768", 26, {1024, 768}, false, false, false, true},
    };
    for (const Case& c : cases) {
        // Set before the harness loads the view, so the first layout is already the one for this
        // version.
        vexlo::SystemVersion::setMajorVersion(c.version);
        QmlHarness harness(c.size, GetParam());
        // A fatal failure here ends the whole test and not just this round, so later rows of the
        // table are then not run.
        ASSERT_TRUE(load(harness)) << c.name;
        harness.settle(900);
        EXPECT_EQ(harness.isShown(QStringLiteral("periodMenu")), c.header) << c.name;
        EXPECT_EQ(harness.isShown(QStringLiteral("historyButton")), c.toolbar) << c.name;
        EXPECT_EQ(harness.isShown(QStringLiteral("settingsButton")), c.toolbar) << c.name;
        EXPECT_EQ(harness.isShown(QStringLiteral("floatingHeader")), c.toolbar) << c.name;
        EXPECT_EQ(harness.isShown(QStringLiteral("horizontalCalendar")), c.strip) << c.name;
        EXPECT_EQ(harness.isShown(QStringLiteral("dashboardColumnSlot")), c.split) << c.name;
        EXPECT_EQ(harness.isShown(QStringLiteral("historyColumnSlot")), c.split) << c.name;
        // The card stack is the counterpart of the split, so it needs no flag of its own.
        EXPECT_EQ(harness.isShown(QStringLiteral("cardStackSlot")), !c.split) << c.name;
        if (c.split) {
            EXPECT_TRUE(harness.isShown(QStringLiteral("historyScroll"))) << "the history as a column";
            // The history's real content has to fill the column, not the notice that stands there
            // when no history is given.
            EXPECT_FALSE(harness.isShown(QStringLiteral("historyColumnUnavailable")));
            EXPECT_TRUE(harness.isShown(QStringLiteral("dashboardControlRow")));
            const QRectF dashboard = harness.sceneRect(QStringLiteral("dashboardColumnSlot"));
            const QRectF history = harness.sceneRect(QStringLiteral("historyColumnSlot"));
            // The divider is one unit wide and the tolerance is one more: if the dashboard ends at
            // 600, the history may start anywhere from 600 to 602.
            EXPECT_NEAR(dashboard.right() + 1, history.left(), 1) << "divider between the two columns";
            EXPECT_NEAR(history.right(), c.size.width(), 1);
            // The column's chart stays above the floating tab bar.
            EXPECT_LE(harness.sceneRect(QStringLiteral("dashboardChart")).bottom(), c.size.height() - 87) << c.name;
        } else {
            // The strip sits below the chart, above the floating tab bar once the column is scrolled to its end
            // (a short window scrolls the column).
            QQuickItem* scroller = harness.item(QStringLiteral("homeScroller"));
            // Fatal, because the scroller is used through its pointer right after.
            ASSERT_NE(scroller, nullptr);
            // The furthest scroll is the content's height less the visible height. Content shorter
            // than the window would make that negative, so it is held at 0 and the column stays
            // where it is.
            scroller->setProperty("contentY",
                                  std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height()));
            // The rectangles below are scene positions, so the new scroll has to take effect
            // before they are read.
            harness.settle();
            const QRectF chart = harness.sceneRect(QStringLiteral("hourlyChart"));
            const QRectF strip = harness.sceneRect(QStringLiteral("horizontalCalendar"));
            EXPECT_GE(strip.top(), chart.bottom()) << c.name;
            // One limit serves both versions: 87 is the floating bar with its margin and the
            // classic bar is 83, so the stricter figure is used. In a window 852 high the strip
            // must end by 765.
            EXPECT_LE(strip.bottom(), c.size.height() - 87) << c.name;
        }
        grabInScheme(harness, QStringLiteral("HomeScreen_%1").arg(QString::fromLatin1(c.name)));
    }
}

// Measures the chart twice in each window, first where the view puts it on loading and then with
// its column scrolled to the end. Both the split layout of 26 and the classic one of 25 are tried,
// each with its own scroller, chart name and bar height.
TEST_P(HomeLayoutTest, WideWindowsKeepTheChartClearOfTheTabBarAtEveryHeight)
{
    struct Case
    {
        int version;
        QSize size;
        const char* column; // the scrolling column that holds the chart
        const char* chart;
        double tabBarHeight; // the floating capsule with its margin, or the classic bar
    };
    // The widths all give the wide layout, so the height is what varies; 700 is the shortest and
    // the likeliest to push the chart towards the bar.
    const Case cases[] = {
        {26, {1024, 700}, "dashboardScroller", "dashboardChart", 87},
        {26, {1024, 768}, "dashboardScroller", "dashboardChart", 87},
        {26, {1280, 800}, "dashboardScroller", "dashboardChart", 87},
        {26, {1280, 900}, "dashboardScroller", "dashboardChart", 87},
        {25, {1024, 700}, "homeScroller", "hourlyChart", 83},
        {25, {1024, 768}, "homeScroller", "hourlyChart", 83},
        {25, {1280, 800}, "homeScroller", "hourlyChart", 83},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.width() << "x" << c.size.height() << " version " << c.version);
        vexlo::SystemVersion::setMajorVersion(c.version);
        QmlHarness harness(c.size, GetParam());
        ASSERT_TRUE(load(harness));
        harness.settle(900);
        QQuickItem* scroller = harness.item(QString::fromLatin1(c.column));
        // A wrong column name for the version ends up here instead of as a null access below.
        ASSERT_NE(scroller, nullptr);
        // The first pass leaves the scroll untouched. The order matters, because the second pass
        // moves the column and nothing moves it back.
        for (const bool atEnd : {false, true}) {
            if (atEnd) {
                scroller->setProperty(
                    "contentY", std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height()));
            }
            harness.settle(100);
            const QRectF chart = harness.sceneRect(QString::fromLatin1(c.chart));
            // An empty rectangle would meet the comparison below without a chart being there, so a
            // real width and height are required first.
            ASSERT_TRUE(chart.isValid());
            // Only a chart still below the fold may reach under the bar; once in view it sits above it.
            if (chart.top() < c.size.height() - c.tabBarHeight) {
                // In a window 700 high with a bar of 87 the limit is 613. A chart starting at 400
                // must end by 613, while one starting at 620 is still out of view and is not
                // checked in this pass.
                EXPECT_LE(chart.bottom(), c.size.height() - c.tabBarHeight) << (atEnd ? "at the end" : "at the top");
            }
        }
        // Taken after both passes, so the picture shows the column at its end. The shortest window
        // is enough, once for each version.
        if (c.size == QSize(1024, 700))
            grabInScheme(harness, QStringLiteral("HomeScreen_end_v%1_1024x700").arg(c.version));
    }
}

// Takes its measures from the content's own rectangle instead of fixed positions, so the same
// checks hold for both window sizes. Half a unit of tolerance leaves room for fractional layout
// positions.
TEST_P(HomeLayoutTest, TheDashboardTilesStandOnTheTwoColumnsOfTheRowsAboveThem)
{
    vexlo::SystemVersion::setMajorVersion(26);
    for (const QSize size : {QSize(1024, 768), QSize(1280, 900)}) {
        SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
        QmlHarness harness(size, GetParam());
        ASSERT_TRUE(load(harness));
        harness.settle(900);
        const QRectF content = harness.sceneRect(QStringLiteral("dashboardContent"));
        const QRectF controls = harness.sceneRect(QStringLiteral("dashboardControlRow"));
        const QRectF share = harness.sceneRect(QStringLiteral("dashboardShareButton"));
        EXPECT_NEAR(controls.left(), content.left(), 0.5);
        EXPECT_NEAR(share.right(), content.right(), 0.5) << "the control row ends where the tiles end";
        // Two equal columns share the width left after a gap of 12. Content 500 wide gives columns
        // of 244, and the trailing one starts 256 from the content's left edge.
        const double column = (content.width() - 12) / 2;
        // The two arrays are read with the same index, so the names at one position must be the
        // two tiles of one row.
        const char* const leading[] = {"stepsTile", "caloriesTile", "streakTile"};
        const char* const trailing[] = {"distanceTile", "flightsTile", "leaderboardTile"};
        for (int row = 0; row < 3; ++row) {
            const QRectF left = harness.sceneRect(QString::fromLatin1(leading[row]));
            const QRectF right = harness.sceneRect(QString::fromLatin1(trailing[row]));
            SCOPED_TRACE(row);
            EXPECT_NEAR(left.left(), content.left(), 0.5);
            EXPECT_NEAR(left.width(), column, 0.5);
            EXPECT_NEAR(right.left(), content.left() + column + 12, 0.5);
            EXPECT_NEAR(right.right(), content.right(), 0.5);
            // Equal tops and equal heights together also make the bottoms level, so a tile with
            // longer text may not grow past its neighbour.
            EXPECT_NEAR(left.top(), right.top(), 0.5) << "a row's tiles side by side";
            EXPECT_NEAR(left.height(), right.height(), 0.5);
        }
        // The chart below shares the column's edges too.
        QRectF chart;
        // More than one object can carry this name, and a hidden one must not be measured. If
        // several were shown the last would count; if none is, the rectangle stays invalid and the
        // assertion after the loop fails.
        for (QObject* found : harness.findAll(QStringLiteral("hourlyChart"))) {
            if (QmlHarness::isShown(qobject_cast<QQuickItem*>(found)))
                chart = QmlHarness::sceneRect(qobject_cast<QQuickItem*>(found));
        }
        ASSERT_TRUE(chart.isValid());
        EXPECT_NEAR(chart.left(), content.left(), 0.5);
        EXPECT_NEAR(chart.right(), content.right(), 0.5);
    }
}

// The history has two homes, a sheet in a narrow window and a column in a wide one. The case opens
// the sheet, widens the window and narrows it again, checking the model's flag as well as what is
// drawn.
TEST_P(HomeLayoutTest, WideningTheWindowClosesTheHistorySheetAndNarrowingBringsTheToolbarBack)
{
    vexlo::SystemVersion::setMajorVersion(26);
    QmlHarness harness({393, 852}, GetParam());
    ASSERT_TRUE(load(harness));
    harness.settle();
    ASSERT_TRUE(harness.tap(QStringLiteral("historyButton")));
    // Read with no wait in between: the tap sets the flag at once, and just the sheet's frame
    // takes time to appear.
    EXPECT_TRUE(model_->showHistory());
    // The sheet animates in.
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("homeSheetFrame")); }, 3000));
    harness.settle(400);
    EXPECT_TRUE(harness.isShown(QStringLiteral("historyScroll")));
    // The view was loaded together with the history, so the sheet must hold the real screen and no
    // placeholder may even exist.
    EXPECT_EQ(harness.find(QStringLiteral("placeholderNotice")), nullptr);
    grabInScheme(harness, QStringLiteral("HomeScreen_historySheet"));

    harness.resize({1024, 768});
    harness.settle();
    // The flag itself has to go, not just the frame. One left on would ask for the sheet again as
    // soon as the window is narrow, which the last part of the case rules out.
    EXPECT_FALSE(model_->showHistory());
    // The frame animates out, so its absence is waited for while the flag was checked straight
    // away.
    EXPECT_TRUE(harness.settleUntil([&] { return !harness.isShown(QStringLiteral("homeSheetFrame")); }, 3000));
    EXPECT_TRUE(harness.isShown(QStringLiteral("historyColumnSlot")));

    harness.resize({393, 852});
    harness.settle(500);
    // Narrowing must not bring back the sheet that widening closed; the button is there to open it
    // again.
    EXPECT_FALSE(harness.isShown(QStringLiteral("homeSheetFrame")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("historyButton")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("horizontalCalendar")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("floatingHeader")));
}

// Goes through the sheets in one window without reloading the view, so each one also has to take
// over properly from what was shown before. Both ways of asking are used: a tap on the toolbar and
// a request made to the model.
TEST_P(HomeLayoutTest, SettingsLeaderboardAndStreaksOpenHonestSheetsThatClose)
{
    vexlo::SystemVersion::setMajorVersion(26);
    QmlHarness harness({393, 852}, GetParam());
    ASSERT_TRUE(load(harness));
    harness.settle();

    ASSERT_TRUE(harness.tap(QStringLiteral("settingsButton")));
    harness.settle(500);
    EXPECT_EQ(harness.text(QStringLiteral("placeholderTitle")), QStringLiteral("Settings"));
    EXPECT_FALSE(harness.text(QStringLiteral("placeholderDescription")).isEmpty());
    EXPECT_EQ(harness.text(QStringLiteral("placeholderNotice")),
              QStringLiteral("This screen is not in this version of Vexlo."));
    grabInScheme(harness, QStringLiteral("HomeScreen_settingsPlaceholder"));
    // From version 26 the placeholder sheet is closed by this button; the drawn one is looked for
    // at the end of the case, under version 25.
    ASSERT_TRUE(harness.tap(QStringLiteral("glassCloseButton")));
    harness.settle(500);
    // Closing from the view has to reach the model too, or the model would go on naming a sheet
    // that is no longer up.
    EXPECT_EQ(model_->presentedSheet(), HomeSheet::None);
    EXPECT_FALSE(harness.isShown(QStringLiteral("homeSheetFrame")));

    // Children of the tab ask through the model.
    model_->requestLeaderboard();
    harness.settle(500);
    EXPECT_EQ(harness.text(QStringLiteral("placeholderTitle")), QStringLiteral("Trodboard"));
    // The streak screen is a real one, and closes itself; twice.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        // On the first visit the leaderboard's sheet is still up, so the streaks replace it; on
        // the second they open with nothing presented.
        model_->requestStreaks();
        // The screen becomes visible after its days have loaded, which takes a varying time, so it
        // is waited for and not given a fixed pause.
        EXPECT_TRUE(test::processEventsUntil([&] { return harness.isShown(QStringLiteral("streakScroller")); }, 5000))
            << "the streak screen loads its days";
        harness.settle(500); // the sheet's way up
        EXPECT_EQ(model_->presentedSheet(), HomeSheet::Streaks);
        // On the first visit this also proves that the leaderboard's placeholder was cleared away
        // when the streaks took over.
        EXPECT_FALSE(harness.isShown(QStringLiteral("placeholderTitle")));
        ASSERT_TRUE(harness.tap(QStringLiteral("streakCloseButton")));
        harness.settle(500);
        EXPECT_EQ(model_->presentedSheet(), HomeSheet::None);
    }

    // Before version 26 the sheet keeps its drawn close button.
    model_->dismissSheet();
    harness.settle(500);
    // The version changes under a view that is already loaded, while no sheet is up. The next
    // sheet to open has to follow the new version.
    vexlo::SystemVersion::setMajorVersion(25);
    model_->requestLeaderboard();
    harness.settle(500);
    EXPECT_TRUE(harness.isShown(QStringLiteral("drawnCloseButton")));
    grabInScheme(harness, QStringLiteral("HomeScreen_leaderboardPlaceholder_v25"));
    ASSERT_TRUE(harness.tap(QStringLiteral("drawnCloseButton")));
    harness.settle(500);
    EXPECT_EQ(model_->presentedSheet(), HomeSheet::None);
}

// An owner that makes a sheet's screen only when that sheet first opens is told before the sheet reads its screen,
// so the first open shows the screen, never the placeholder in its place.
TEST_P(HomeLayoutTest, ASheetsScreenMadeWhenItsSheetIsFirstWantedShowsOnItsFirstOpen)
{
    vexlo::SystemVersion::setMajorVersion(26);
    QmlHarness harness({393, 852}, GetParam());
    ASSERT_TRUE(load(harness));
    harness.settle();
    QQuickItem* home = harness.root();
    // Made with the harness's own engine and declared after the harness, so it is destroyed before
    // that engine is.
    QQmlComponent settingsScreen(&harness.engine());
    // The component is compiled from text with no address of its own. The object name is how the
    // case later tells this screen from the placeholder.
    settingsScreen.setData("import QtQuick\nRectangle { objectName: \"lateSettingsScreen\"; color: \"teal\" }", {});
    ASSERT_TRUE(settingsScreen.isReady()) << settingsScreen.errorString().toStdString();

    QList<int> wanted;
    bool shownBeforeWanted = false;
    // Plays the owner: it records each ask, checks that the sheet has not switched yet, and makes
    // the settings screen on the first ask that needs it. It runs inside the view's signal, so the
    // screen is in place before the view goes on.
    SheetWish wish([&](int sheet) {
        wanted.append(sheet);
        QObject* frame = harness.find(QStringLiteral("homeSheetFrame"));
        // If the frame already names the asked sheet while the signal is being delivered, the
        // sheet changed before its owner heard of it. A frame still showing another sheet, as on
        // the first visit, is fine.
        if (frame && frame->property("sheet").toInt() == sheet)
            shownBeforeWanted = true;
        // Set just when the property is still empty, so the second visit uses the same component
        // again.
        if (sheet == int(HomeSheet::Settings) && !home->property("settingsScreen").value<QObject*>())
            home->setProperty("settingsScreen", QVariant::fromValue(&settingsScreen));
    });
    // The string form finds the QML signal at run time, so a wrong name would not stop the build.
    // The returned connection is tested for that reason.
    ASSERT_TRUE(QObject::connect(home, SIGNAL(sheetScreenWanted(int)), &wish, SLOT(take(int))));

    // First over the streak sheet, whose frame is up already; then from the button.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        // The first visit goes from the streaks straight to the settings, where the frame exists
        // and has only to change its content. The second starts from no sheet at all, since the
        // first was dismissed.
        if (visit == 0) {
            model_->requestStreaks();
            ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("streakScroller")); }));
            model_->requestSettings();
        } else {
            ASSERT_TRUE(harness.tap(QStringLiteral("settingsButton")));
        }
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("lateSettingsScreen")); }));
        EXPECT_FALSE(harness.find(QStringLiteral("placeholderTitle"))) << "no placeholder stood in for it";
        EXPECT_FALSE(shownBeforeWanted) << "the sheet read its screen before its owner was told";
        model_->dismissSheet();
        ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown(QStringLiteral("homeSheetFrame")); }));
    }
    // The owner is told of every presentation, in order: the streaks, the settings that replaced
    // them, and the settings again although their screen was made by then.
    EXPECT_EQ(wanted, (QList<int>{int(HomeSheet::Streaks), int(HomeSheet::Settings), int(HomeSheet::Settings)}));
    EXPECT_EQ(home->property("settingsScreen").value<QObject*>(), &settingsScreen);

    // A sheet whose owner makes nothing keeps its placeholder.
    model_->requestLeaderboard();
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("placeholderTitle")); }));
    EXPECT_EQ(harness.text(QStringLiteral("placeholderTitle")), QStringLiteral("Trodboard"));
    EXPECT_EQ(wanted.size(), 4);
    // value() gives 0 for a missing entry instead of failing hard, which matters because the size
    // check before it does not end the test.
    EXPECT_EQ(wanted.value(3), int(HomeSheet::Leaderboard));
    EXPECT_FALSE(shownBeforeWanted);
}

// Most starts open no sheet: the host of the tab's sheets (and the streak screen with it) is made by the first ask,
// opens that sheet on its way up as every later open does, takes the keys, and is kept for the next ask.
TEST_P(HomeLayoutTest, TheSheetsAreMadeByTheFirstAskAndOpenItAsEachLaterAskDoes)
{
    vexlo::SystemVersion::setMajorVersion(26);
    struct Case
    {
        QSize size;
        bool cover; // compact: a cover sliding up; regular: a sheet fading in
    };
    for (const Case c : {Case{{393, 852}, true}, Case{{1200, 900}, false}}) {
        SCOPED_TRACE(::testing::Message() << c.size.width() << "x" << c.size.height());
        QmlHarness harness(c.size, GetParam());
        ASSERT_TRUE(load(harness));
        harness.settle(900);
        // Looked up by existence and not by visibility: a host that was built and merely hidden
        // would fail here.
        EXPECT_EQ(harness.find(QStringLiteral("homeSheets")), nullptr) << "made with no sheet asked for";

        QObject* host = nullptr;
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE(visit);
            // No events are run between this request and the lookup after it, so the host has to
            // be made inside the call itself.
            model_->requestStreaks();
            QObject* made = harness.find(QStringLiteral("homeSheets"));
            ASSERT_NE(made, nullptr) << "the ask makes the host at once";
            if (visit == 0)
                host = made;
            // Compared by address: a host thrown away on closing and built again would be a
            // different object.
            EXPECT_EQ(made, host) << "a later ask reuses it";
            QObject* presentation = harness.find(QStringLiteral("adaptivePresentation"));
            ASSERT_NE(presentation, nullptr);
            ASSERT_TRUE(presentation->property("visible").toBool());
            EXPECT_EQ(presentation->property("cover").toBool(), c.cover);
            // Short on purpose: the checks below need the animation to have started and not ended.
            // A longer wait would find the sheet at rest.
            harness.settle(100);
            const double height = presentation->property("height").toDouble();
            if (c.cover) {
                // The slide is the distance still to go, from the full height down to 0. A value
                // strictly between the two shows that the first opening is animated and does not
                // jump into place.
                const double slide = presentation->property("slide").toDouble();
                EXPECT_GT(slide, 0) << "on its way up";
                EXPECT_LT(slide, height);
            } else {
                const double opacity = presentation->property("opacity").toDouble();
                EXPECT_GT(opacity, 0) << "on its way in";
                EXPECT_LT(opacity, 1);
            }
            EXPECT_FALSE(harness.find(QStringLiteral("placeholderTitle"))) << "no placeholder stood in for it";
            ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("streakScroller")); }, 5000));
            harness.settle(500);
            // At rest the values are compared exactly, since an animation that has ended leaves
            // its end value: a slide of 0 for the cover, an opacity of 1 for the sheet.
            if (c.cover)
                EXPECT_EQ(presentation->property("slide").toDouble(), 0);
            else
                EXPECT_EQ(presentation->property("opacity").toDouble(), 1);
            // The content item's parent is the popup's own frame item. Focus may rest on that
            // frame or on something inside it.
            const auto* popupFrame = presentation->property("contentItem").value<QQuickItem*>()->parentItem();
            QQuickItem* focused = harness.window()->activeFocusItem();
            ASSERT_NE(focused, nullptr);
            // Both tests are needed, because isAncestorOf() does not count an item as its own
            // ancestor.
            EXPECT_TRUE(focused == popupFrame || popupFrame->isAncestorOf(focused)) << "the keys go to the sheet";

            // The key goes to the window and from there to the focused item, so closing by Escape
            // works just when the sheet really has the focus.
            QTest::keyClick(harness.window(), Qt::Key_Escape);
            ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown(QStringLiteral("homeSheetFrame")); }, 3000));
            EXPECT_EQ(model_->presentedSheet(), HomeSheet::None);
        }
        // Read once both visits are over, so a warning from building, opening or closing the
        // sheets fails the case.
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    }
}

// A sheet asked for before the tab is on screen (a link at launch; in a wide window, the history column's settings)
// opens once the tab's first frame is.
TEST_P(HomeLayoutTest, ASheetAskedForBeforeTheTabIsOnScreenOpensOnceItIs)
{
    vexlo::SystemVersion::setMajorVersion(26);
    struct Case
    {
        QSize size;
        HomeSheet::Kind sheet;
        const char* title;
    };
    for (const Case c :
         {Case{{393, 852}, HomeSheet::Leaderboard, "Trodboard"}, Case{{1200, 900}, HomeSheet::Settings, "Settings"}}) {
        SCOPED_TRACE(c.title);
        // The request is made before a window or a view exists, so it lives in the model alone
        // until the view loads and picks it up.
        model_->presentSheet(c.sheet);
        QmlHarness harness(c.size, GetParam());
        ASSERT_TRUE(load(harness));
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("placeholderTitle")); }, 3000));
        EXPECT_EQ(harness.text(QStringLiteral("placeholderTitle")), QString::fromLatin1(c.title));
        // Opening must not use up the request: the model still names the sheet while it is up.
        EXPECT_EQ(model_->presentedSheet(), c.sheet);
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown(QStringLiteral("homeSheetFrame")); }, 3000));
        // The model is shared by both rounds, so the sheet has to be gone before the next one
        // makes its own request.
        EXPECT_EQ(model_->presentedSheet(), HomeSheet::None);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    }
}

// Compares pictures of the window with and without the sheet, point by point outside the sheet's
// frame. Content that runs past the frame, or a tab that is not dimmed, shows up as a colour other
// than the expected one.
TEST_P(HomeLayoutTest, InAWideWindowTheStreakSheetKeepsItsContentInsideAndDimsTheTabBehindIt)
{
    vexlo::SystemVersion::setMajorVersion(26);
    QmlHarness harness({1200, 900}, GetParam());
    ASSERT_TRUE(load(harness));
    harness.settle(900);
    // The reference picture, taken once the tab is at rest and before the sheet is asked for.
    // Later changes in the tab itself would count as differences.
    const QImage behind = harness.grab();

    model_->requestStreaks();
    ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("streakScroller")); }, 5000));
    harness.settle(600); // the sheet's way up
    QObject* sheet = harness.find(QStringLiteral("adaptivePresentation"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->property("visible").toBool());
    ASSERT_FALSE(sheet->property("cover").toBool()) << "a sheet, not a cover, in a wide window";
    // The frame is in window units and loses its fractions here; the margin used below makes up
    // for that.
    const QRect frame(sheet->property("x").toInt(), sheet->property("y").toInt(), sheet->property("width").toInt(),
                      sheet->property("height").toInt());
    // The sheet has to leave room above or below itself, otherwise content running out of it would
    // have nowhere to show.
    ASSERT_LT(frame.height(), 900);
    QQuickItem* scroller = harness.item(QStringLiteral("streakScroller"));
    ASSERT_NE(scroller, nullptr);
    ASSERT_GT(scroller->property("contentHeight").toDouble(), scroller->height()) << "the case needs a scroll";

    // Scrolled to the middle and to the end: outside the sheet every pixel is the tab's own, dimmed, and never
    // the sheet's content.
    for (const double share : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(share);
        // The share is taken of the scrollable range, so 1.0 is the very end. The range was
        // asserted to be above zero, which is why it is not clamped here.
        scroller->setProperty("contentY",
                              share * (scroller->property("contentHeight").toDouble() - scroller->height()));
        harness.settle(200);
        const QImage shown = harness.grab();
        ASSERT_EQ(shown.size(), behind.size());
        // A grab may hold more pixels than the window has units. A picture 2400 wide gives a scale
        // of 2, so the point (4, 20) is read at pixel (8, 40).
        const double scale = shown.width() / 1200.0;
        int outside = 0;
        int drawnOver = 0;
        int undimmed = 0;
        // Samples a grid with steps of 16, starting 4 in from the edge: 75 columns by 56 rows, or
        // 4200 points. That is dense enough to meet stray content without reading each pixel.
        for (int y = 4; y < 900; y += 16) {
            for (int x = 4; x < 1200; x += 16) {
                // The frame is widened by 4 on each side, so points on its blended edge are
                // counted neither as sheet nor as tab.
                if (frame.adjusted(-4, -4, 4, 4).contains(x, y))
                    continue;
                ++outside;
                const QColor was = behind.pixelColor(int(x * scale), int(y * scale));
                const QColor is = shown.pixelColor(int(x * scale), int(y * scale));
                // Six levels of slack take up rounding in the blending and in the grab.
                const auto near = [](int a, double b) { return std::abs(a - b) <= 6; };
                // The dimming leaves 70 percent of each channel. A value of 200 should come out
                // near 140, so anything from 134 to 146 passes; one channel outside its range is
                // enough to count the point.
                if (!near(is.red(), was.red() * 0.7) || !near(is.green(), was.green() * 0.7) ||
                    !near(is.blue(), was.blue() * 0.7))
                    ++drawnOver;
                // Counted apart, so that a failure tells missing dimming from foreign content.
                // Very dark points are left out because the step is too small to judge there: 15
                // would become 10.5.
                if (was.lightness() > 40 && is.lightness() >= was.lightness())
                    ++undimmed;
            }
        }
        // Makes sure the zero counts below mean something: with few points outside the frame they
        // would come out at zero with little having been looked at.
        EXPECT_GT(outside, 1000);
        EXPECT_EQ(drawnOver, 0) << "of " << outside << " points outside the sheet";
        EXPECT_EQ(undimmed, 0);
    }
    grabInScheme(harness, QStringLiteral("HomeScreen_streakSheetScrolled"));

    // Narrowed and widened again, the streaks stay up: as a cover, then as the sheet.
    harness.resize({393, 852});
    harness.settle(600);
    EXPECT_EQ(model_->presentedSheet(), HomeSheet::Streaks);
    EXPECT_TRUE(harness.isShown(QStringLiteral("streakScroller")));
    harness.resize({1200, 900});
    harness.settle(600);
    EXPECT_EQ(model_->presentedSheet(), HomeSheet::Streaks);
    // This is the pointer taken before the window was resized, so the same presentation object has
    // to have served as sheet, cover and sheet again.
    EXPECT_TRUE(sheet->property("visible").toBool());
    ASSERT_TRUE(harness.tap(QStringLiteral("streakCloseButton")));
    harness.settle(500);
    EXPECT_EQ(model_->presentedSheet(), HomeSheet::None);
}

TEST_P(HomeLayoutTest, APendingInviteOpensTheLeaderboardOnAppearanceAndABoardIsConsumed)
{
    // Starts listening before the view loads, since the invite is dealt with as the view appears.
    test::LogCapture log;
    QmlHarness harness({393, 852}, GetParam());
    // The code is among the properties the view is loaded with, so it is pending before the first
    // frame.
    ASSERT_TRUE(load(harness, {{QStringLiteral("pendingGroupInviteCode"), QStringLiteral("SECRET-CODE-42")}}));
    harness.settle(500);
    EXPECT_EQ(model_->presentedSheet(), HomeSheet::Leaderboard);
    EXPECT_EQ(harness.text(QStringLiteral("placeholderTitle")), QStringLiteral("Trodboard"));
    model_->dismissSheet();
    harness.settle(500);

    // The spy is attached before the property is set, because the signal may be sent while the
    // property is still being written.
    QSignalSpy opened(harness.root(), SIGNAL(trodboardBoardOpened()));
    harness.root()->setProperty("pendingTrodboardBoard", QStringLiteral("world"));
    harness.settle(300);
    // Exactly one signal: the owner is told that the board was taken up, and is not told again for
    // the same one.
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(model_->presentedSheet(), HomeSheet::Leaderboard);
    // The invite code must not be written to the log. Read at the end, so loading, opening and the
    // later board are covered as well.
    EXPECT_TRUE(log.linesContaining(QStringLiteral("SECRET-CODE-42")).isEmpty());
}

TEST_P(HomeLayoutTest, TheStripCentresTheSelectedDayAcrossTheYearEndAndATapMovesTheDate)
{
    // Moved before the view loads, because the case is about where the very first frame puts the
    // strip.
    model_->setSelectedDate(at(2025, 12, 30, 9));
    QmlHarness harness({393, 852}, GetParam());
    ASSERT_TRUE(load(harness));
    // The first frame has the selected day in the middle already: the strip does not scroll there from its start.
    ASSERT_NE(harness.item(QStringLiteral("calendarCell_2025-12-30")), nullptr);
    // Measured straight after loading, with no wait: the middle of a window 393 wide is 196.5, and
    // the cell's centre may be off by 2.
    EXPECT_NEAR(harness.sceneRect(QStringLiteral("calendarCell_2025-12-30")).center().x(), 393 / 2.0, 2);
    const double placedAt = harness.item(QStringLiteral("horizontalCalendar"))->property("contentX").toDouble();
    harness.settle(900);
    // The scroll position is the same after the wait as before it, so the strip did not slide
    // there after the first frame.
    EXPECT_NEAR(harness.item(QStringLiteral("horizontalCalendar"))->property("contentX").toDouble(), placedAt, 2);
    // Cells are named by the calendar year: the last days of December stay 2025's.
    ASSERT_NE(harness.item(QStringLiteral("calendarCell_2025-12-30")), nullptr);
    // 30 December 2025 lies in a week that can be counted as the first of 2026. A name built from
    // the year of the week would read 2026-12-30, so that name must not exist.
    EXPECT_EQ(harness.item(QStringLiteral("calendarCell_2026-12-30")), nullptr);
    ASSERT_NE(harness.item(QStringLiteral("calendarCell_2026-01-01")), nullptr);
    const QRectF selected = harness.sceneRect(QStringLiteral("calendarCell_2025-12-30"));
    EXPECT_NEAR(selected.center().x(), 393 / 2.0, 2) << "the selected day is scrolled into the middle";
    EXPECT_TRUE(harness.item(QStringLiteral("calendarCell_2025-12-30"))->property("selected").toBool());

    ASSERT_TRUE(harness.tap(QStringLiteral("calendarCell_2025-12-29")));
    // A tap selects the day as such: the 9 o'clock of the earlier selection is dropped and the new
    // date starts at midnight.
    EXPECT_EQ(model_->selectedDate(), at(2025, 12, 29, 0, 0));
    EXPECT_TRUE(harness.item(QStringLiteral("calendarCell_2025-12-29"))->property("selected").toBool());
    EXPECT_FALSE(harness.item(QStringLiteral("calendarCell_2025-12-30"))->property("selected").toBool());
    grabInScheme(harness, QStringLiteral("HomeScreen_stripYearEnd"));

    settings_.setCalendarViewMode(QStringLiteral("weekly"));
    harness.settle(900);
    // Sunday weeks: the week of 29 December starts on the 28th, and reads 28-3.
    ASSERT_NE(harness.item(QStringLiteral("calendarCell_2025-12-28")), nullptr);
    // The selected date is still 29 December; in weeks it is the cell named after that week's
    // first day that is marked.
    EXPECT_TRUE(harness.item(QStringLiteral("calendarCell_2025-12-28"))->property("selected").toBool());
    // The current week is the last unit: as near the middle as the strip's end allows.
    EXPECT_NEAR(harness.sceneRect(QStringLiteral("calendarCell_2025-12-28")).right(), 393 - 16, 1);
    grabInScheme(harness, QStringLiteral("HomeScreen_stripWeeks"));
}

// Widens and narrows one window twice and compares the selected cell with where it stood at
// launch. The wheel is used afterwards, to show that placing the selected day again does not fight
// a person's own scrolling.
TEST_P(HomeLayoutTest, AfterAWideWindowTheStripShowsTheSelectedDayAgainAndKeepsAPersonsScroll)
{
    struct Case
    {
        const char* name;
        int version;
        QDateTime selected;
        QString cell;
        bool shownWide; // the classic layout keeps the strip in a wide window; the split layout hides it
    };
    // Covers a strip that is hidden while wide and one that stays, and a selected day at the
    // strip's end as well as one further back.
    const Case cases[] = {
        {"split_today", 26, at(2026, 1, 2, 10, 0), QStringLiteral("calendarCell_2026-01-02"), false},
        {"split_earlier", 26, at(2025, 12, 30, 9), QStringLiteral("calendarCell_2025-12-30"), false},
        {"classic_earlier", 25, at(2025, 12, 30, 9), QStringLiteral("calendarCell_2025-12-30"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vexlo::SystemVersion::setMajorVersion(c.version);
        model_->setSelectedDate(c.selected);
        QmlHarness harness({393, 852}, GetParam());
        ASSERT_TRUE(load(harness));
        harness.settle(900);
        QQuickItem* strip = harness.item(QStringLiteral("horizontalCalendar"));
        ASSERT_NE(strip, nullptr);
        ASSERT_NE(harness.item(c.cell), nullptr);
        // Kept as the measure for later, in place of the window's middle, because the latest day
        // may stand off centre where the strip ends.
        const QRectF atLaunch = harness.sceneRect(c.cell);
        const QRectF visibleArea = harness.sceneRect(strip);
        // Fails early if the launch position is itself cut off, since the later comparisons would
        // then prove nothing.
        ASSERT_TRUE(visibleArea.contains(atLaunch));

        // Twice: the second return starts from where the first one left the strip.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            harness.resize({1200, 900});
            harness.settle(900);
            EXPECT_EQ(harness.isShown(QStringLiteral("horizontalCalendar")), c.shownWide);
            EXPECT_EQ(harness.isShown(QStringLiteral("splitLayout")), !c.shownWide);
            harness.resize({393, 852});
            harness.settle(900);
            ASSERT_TRUE(harness.isShown(QStringLiteral("horizontalCalendar")));
            // Looked up again by name after each resize, as the strip may have made its cells anew
            // in the meantime.
            ASSERT_NE(harness.item(c.cell), nullptr);
            const QRectF shown = harness.sceneRect(c.cell);
            EXPECT_TRUE(harness.sceneRect(strip).contains(shown))
                << "the selected day at " << shown.left() << ".." << shown.right() << ", the strip shows "
                << visibleArea.left() << ".." << visibleArea.right();
            // Being visible is not enough: the cell has to return to its launch position within 2,
            // on the second round as well as the first.
            EXPECT_NEAR(shown.center().x(), atLaunch.center().x(), 2) << "where it stood at launch";
            EXPECT_TRUE(harness.item(c.cell)->property("selected").toBool());
        }
        if (c.version == 26 && c.selected == at(2026, 1, 2, 10, 0))
            grabInScheme(harness, QStringLiteral("HomeScreen_stripAfterWideWindow"));

        // A person's own scroll back through the days stays where it ends.
        const double placed = strip->property("contentX").toDouble();
        const QPoint inStrip = visibleArea.center().toPoint();
        for (int notch = 0; notch < 3; ++notch) {
            // One notch of an ordinary wheel is 120; turned this way it leads back to earlier
            // days. The wheel turns vertically while the strip runs sideways, so the strip has to
            // translate it.
            QWheelEvent wheel(inStrip, harness.window()->mapToGlobal(inStrip), {}, {120, 0}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QGuiApplication::sendEvent(harness.window(), &wheel);
        }
        harness.settle(900);
        const double scrolled = strip->property("contentX").toDouble();
        // Three notches must move the strip by more than 40, which rules out a mere rounding
        // difference.
        EXPECT_LT(scrolled, placed - 40) << "the wheel scrolls the strip back";
        harness.settle(900);
        // After a second wait the strip is still where the wheel left it, so nothing pulled it
        // back to the selected day.
        EXPECT_NEAR(strip->property("contentX").toDouble(), scrolled, 0.5);
    }
}

TEST_P(HomeLayoutTest, ThePeriodMenuKeepsItsWidthAndTheHeaderShowsTheWeather)
{
    // The full header with the period menu belongs to the layout before 26.
    vexlo::SystemVersion::setMajorVersion(25);
    QmlHarness harness({393, 852}, GetParam());
    ASSERT_TRUE(load(harness));
    harness.settle(500);
    EXPECT_EQ(harness.text(QStringLiteral("periodMenuTitle")), QStringLiteral("Day"));
    EXPECT_EQ(harness.text(QStringLiteral("headerWelcome")), store_->welcomeMessage());
    // Measured while the title is "Day" and compared once it is "Month": the longer word must not
    // change the menu's width.
    const double width = harness.sceneRect(QStringLiteral("periodMenu")).width();

    ASSERT_TRUE(harness.tap(QStringLiteral("periodMenu")));
    harness.settle(400);
    ASSERT_TRUE(harness.isShown(QStringLiteral("periodPicker")));
    ASSERT_TRUE(harness.tap(QStringLiteral("modePickerRow_monthly")));
    harness.settle(400);
    // Tapping a row writes the setting, and the title checked next follows it.
    EXPECT_EQ(settings_.calendarViewMode(), QStringLiteral("monthly"));
    EXPECT_EQ(harness.text(QStringLiteral("periodMenuTitle")), QStringLiteral("Month"));
    EXPECT_EQ(harness.sceneRect(QStringLiteral("periodMenu")).width(), width);
    EXPECT_FALSE(harness.isShown(QStringLiteral("periodPicker")));

    showPartlyCloudyWeather();
    harness.settle(300);
    // The weather takes the welcome's place in the header; the two are not shown together.
    EXPECT_FALSE(harness.isShown(QStringLiteral("headerWelcome")));
    EXPECT_EQ(harness.text(QStringLiteral("headerConditionName")), QStringLiteral("Partly Cloudy"));
    EXPECT_EQ(harness.text(QStringLiteral("headerTemperature")), QStringLiteral("21°C"));
    grabInScheme(harness, QStringLiteral("HomeScreen_headerWeather"));
}

TEST_P(HomeLayoutTest, TheFloatingHeaderShowsTheWeatherOnlyWhileItIsOn)
{
    vexlo::SystemVersion::setMajorVersion(26);
    QmlHarness harness({393, 852}, GetParam());
    ASSERT_TRUE(load(harness));
    harness.settle(300);
    ASSERT_TRUE(harness.isShown(QStringLiteral("floatingHeader")));
    EXPECT_EQ(harness.text(QStringLiteral("headerLeadingWelcome")), store_->welcomeMessage());
    // Existence is checked here, not visibility: while the setting is off the weather part must
    // not have been built at all.
    EXPECT_EQ(harness.item(QStringLiteral("headerLeadingWeather")), nullptr) << "made while the weather is off";

    showPartlyCloudyWeather();
    harness.settle(300);
    EXPECT_FALSE(harness.isShown(QStringLiteral("headerLeadingWelcome")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("headerLeadingWeather")));
    EXPECT_EQ(harness.text(QStringLiteral("headerLeadingConditionName")), QStringLiteral("Partly Cloudy"));
    EXPECT_EQ(harness.text(QStringLiteral("headerLeadingTemperature")), QStringLiteral("21°C"));
    const double weatherHeight = harness.item(QStringLiteral("floatingHeader"))->property("implicitHeight").toDouble();
    // The header has to take its height from the weather part once that is in it, or the content
    // would be cut off or leave a gap.
    EXPECT_NEAR(weatherHeight,
                harness.item(QStringLiteral("headerLeadingWeather"))->property("implicitHeight").toDouble(), 0.5);
    grabInScheme(harness, QStringLiteral("HomeScreen_floatingHeaderWeather"));

    settings_.setShowWeather(false);
    harness.settle(300);
    EXPECT_TRUE(harness.isShown(QStringLiteral("headerLeadingWelcome")));
    // Visibility is enough at this point: once built, the part may be kept as long as it is not
    // shown.
    EXPECT_FALSE(harness.isShown(QStringLiteral("headerLeadingWeather")));
}

// Scrolls by setting the position directly, down to 80 and back to 0, and reads the property
// through which the view asks for a folded tab bar. Both versions scroll alike, so just the answer
// may differ.
TEST_P(HomeLayoutTest, ScrollingDownFoldsTheTabBarFromVersion26Only)
{
    for (const int version : {26, 25}) {
        vexlo::SystemVersion::setMajorVersion(version);
        QmlHarness harness({375, 560}, GetParam()); // too short for the column: it scrolls
        ASSERT_TRUE(load(harness));
        harness.settle(300);
        QQuickItem* scroller = harness.item(QStringLiteral("homeScroller"));
        ASSERT_NE(scroller, nullptr);
        // The content must be taller than the window, or a scroll to 80 would not be a position a
        // person could reach.
        ASSERT_GT(scroller->property("contentHeight").toDouble(), 560) << version;
        scroller->setProperty("contentY", 80);
        harness.settle();
        EXPECT_EQ(harness.root()->property("minimizesTabBar").toBool(), version >= 26) << version;
        scroller->setProperty("contentY", 0);
        harness.settle();
        // Back at the top the bar is whole again in both versions; for 25 this shows that it did
        // not fold late.
        EXPECT_FALSE(harness.root()->property("minimizesTabBar").toBool()) << version;
    }
}

// Runs each case of the fixture once for each scheme. The function at the end makes the test names
// end in Light or Dark instead of 0 or 1, so a failure tells its scheme.
INSTANTIATE_TEST_SUITE_P(Schemes, HomeLayoutTest, ::testing::Values(Scheme::Light, Scheme::Dark),
                         [](const ::testing::TestParamInfo<Scheme>& info) {
                             return info.param == Scheme::Light ? "Light" : "Dark";
                         });

} // namespace

#include "HomeLayoutViewsTest.moc"
