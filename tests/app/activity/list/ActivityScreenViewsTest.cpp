// The Activity screen on screen: the year list by month, the kind and year menu, the empty states, the search bar
// and every search state driven by a fake parser, the start menu with a fake workout manager, and the older
// header; grabbed light and dark at a phone's and a tablet's width.
#include "app/activity/ActivityNavigation.h"
#include "app/activity/list/ActivityModel.h"
#include "app/settings/Settings.h"
#include "platform/ui/Platform.h"
#include "platform/ui/ViewServices.h"
#include "tests/app/activity/ScriptedActivityServices.h"

#include "tests/app/steps/DataTestSupport.h"
#include "tests/support/Drain.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/QmlHarness.h"

#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <gtest/gtest.h>

// The Activity module's QML types live in a statically linked plugin, which nothing else here
// refers to. This import keeps the linker from dropping it; without it the view at viewUrl and its
// types could not be found at run time.
Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)

using namespace vexlo;
using namespace vexlo::activity;
using test::at;
using test::QmlHarness;
using test::Scheme;

namespace {

const QUrl viewUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Activity/ActivityView.qml"));

// Builds one workout from figures that read easily in a table: kilometres become metres, minutes
// become seconds, and energy is a flat nine per minute. So 8.2 km in 44 minutes gives a distance
// of 8200, a duration of 2640 and an energy of 396. Pass std::nullopt as indoor for a workout that
// doesn't say where it took place.
WorkoutData workout(const char* type, const QDateTime& start, double km, int minutes,
                    std::optional<bool> indoor = false)
{
    WorkoutData w;
    // A version 5 UUID is a hash of its name, so the same kind and start second give the same id
    // on every run. Two workouts of one kind starting in the same second would share an id, so
    // keep the starts in the tables distinct.
    w.id = QUuid::createUuidV5(QUuid(), QStringLiteral("%1-%2").arg(QLatin1String(type)).arg(start.toSecsSinceEpoch()));
    w.workoutType = QString::fromLatin1(type);
    w.startDate = start;
    w.duration = minutes * 60;
    w.endDate = start.addSecs(minutes * 60);
    w.distance = km * 1000;
    w.activeEngery = minutes * 9;
    w.isIndoor = indoor;
    return w;
}

// Holds the scripted services, their data and the model; each test makes its own harness as a
// local. That order matters: the harness, and the view with it, is gone when the test body ends,
// and TearDown then drops the model while the services it points to still stand. A test that wants
// other answers sets them before load(), which makes the model.
class ActivityScreenViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Puts every setting back to its default first, so a value left by an earlier test in the
        // same process can't change what this one shows.
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
        // Later tests count on this table, by position as well as by content. It runs newest
        // first, with three workouts in June, three in May and two in April. The runs stand at 0,
        // 4 and 7, one in each month, so filtering by Running still leaves three sections. The
        // last run starts at midnight on 1 April, right on the month's edge, and must still be
        // listed under April. Add new rows with those positions in mind.
        byYear[2025] = {
            workout("Running", at(2025, 6, 16, 7, 10), 8.2, 44),
            workout("Walking", at(2025, 6, 14, 18, 30), 3.1, 38),
            workout("Cycling", at(2025, 6, 9, 17, 0), 24.5, 62),
            workout("Yoga", at(2025, 5, 28, 20, 0), 0, 30),
            workout("Running", at(2025, 5, 20, 6, 45), 10.0, 55),
            workout("Traditional Strength Training", at(2025, 5, 2, 12, 0), 0, 45),
            workout("Hiking", at(2025, 4, 12, 9, 0), 12.4, 190),
            workout("Running", at(2025, 4, 1, 0, 0), 5.0, 28, true),
        };
        // A single walk: 2024 has something to list, yet nothing once Running is also chosen,
        // which is what the filtered empty state needs.
        byYear[2024] = {workout("Walking", at(2024, 11, 3, 10, 0), 4.2, 50)};
        years = {2025, 2024};
    }

    void TearDown() override
    {
        // The model goes before the drain, so work it left queued on the main thread runs now,
        // while the scripted services are still alive, and not in the middle of the next test. A
        // drain that doesn't finish fails the test.
        model_.reset();
        EXPECT_TRUE(vexlo::testing::drainMainThread(2));
        // The version is shared by the whole process, and one test lowers it to 18; without this
        // the tests after it would get the older header.
        vexlo::SystemVersion::setMajorVersion(ui::Platform::defaultSystemVersion);
    }

    // Scripts the services, then makes the model and connects it. The fixture keeps ownership, and
    // a second call would destroy the first model. The scripts capture the fixture and read
    // byYear, years and found when they are called, so a test may change the data after loading.
    // Scripts assigned here replace whatever a test set for the same hook; the other hooks, such
    // as onWorkoutsInMonth, keep the test's own.
    ActivityModel* makeModel()
    {
        workouts.onWorkoutsInYear = [this](int year) { return byYear.value(year); };
        workouts.onAvailableYears = [this] { return years; };
        // Counts the refresh and finishes it at once, so no test has to wait for the store.
        workouts.onLoadWorkouts = [this](std::function<void()> done) {
            ++refreshes;
            done();
        };
        // The parser doesn't answer by itself: the completion is parked in parses, and the search
        // stays in its parsing state until answerParse() hands over a result. That gives a test
        // time to look at the indicator.
        workouts.onParse = [this](const QString&, auto completion) { parses.append(std::move(completion)); };
        workouts.onDistinctWorkoutTypes = [] { return QStringList{"Running", "Walking", "Cycling"}; };
        // The query is ignored and found is returned as it stands, neither filtered nor sorted.
        // The search tests therefore check how results are shown, not how they are matched, and
        // must put found in the order they want to see.
        workouts.onSearch = [this](const WorkoutSearchQuery&) { return found; };
        workouts.onIsSearchAvailable = [] { return true; };
        model_ = std::make_unique<ActivityModel>();
        model_->setWorkouts(&workouts);
        model_->setPlatform(&platform_);
        // Having set onSelectWorkout is what tells the fixture that a test wants a workout
        // manager. Otherwise the model gets null and the screen has no start button, so the hook
        // must be set before load() even when its body is empty.
        model_->setWorkoutStarter(starter.onSelectWorkout ? &starter : nullptr);
        model_->setSearchModels(&models);
        return model_.get();
    }

    // Makes a fresh model, hands it to the view as an initial property and gives the screen time
    // to settle. It returns false rather than asserting, so that the caller's ASSERT_TRUE can end
    // the test itself.
    bool load(QmlHarness& harness)
    {
        if (!harness.load(viewUrl, {{QStringLiteral("model"), QVariant::fromValue(makeModel())}}))
            return false;
        harness.settle(300);
        return true;
    }

    // Answers the oldest waiting parse; std::nullopt means the parser made nothing of the text. A
    // search must have been submitted first. The ASSERTs here leave this helper alone and not the
    // calling test, which runs on after a failure.
    void answerParse(QmlHarness& harness, std::optional<WorkoutSearchQuery> query)
    {
        ASSERT_FALSE(parses.isEmpty());
        parses.takeFirst()(std::move(query));
        // The model may take up the answer through the main thread's queue, so the queue is
        // emptied before the view gets time to redraw.
        ASSERT_TRUE(vexlo::testing::drainMainThread());
        harness.settle(200);
    }

    /// Light and dark at the phone's size, and at a tablet's when asked.
    void grabBoth(QmlHarness& harness, const QString& name, bool tablet = false)
    {
        QList<QSize> sizes{QSize(393, 852)};
        if (tablet)
            sizes << QSize(1180, 820);
        for (const QSize size : sizes) {
            harness.resize(size);
            for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
                harness.setScheme(scheme);
                harness.settle(150);
                // The width joins the name just when two sizes are grabbed, so that the tablet's
                // picture doesn't take the phone's name: activity_list becomes activity_list_393
                // and activity_list_1180, while a phone-only grab keeps its plain name.
                harness.grabPng(tablet ? QStringLiteral("%1_%2").arg(name).arg(size.width()) : name);
            }
        }
        // Back to the phone's size in light, since tests go on tapping and comparing colours in
        // the same harness after a grab.
        harness.resize({393, 852});
        harness.setScheme(Scheme::Light);
        harness.settle(100);
    }

    // Now is 15:00 on 18 June 2025, two days after the newest workout, so the table's 2025 is the
    // current year whatever day the tests run. Time-driven text on the screen is moved on by
    // advancing this clock by hand.
    test::PinnedClock clock_{at(2025, 6, 18, 15)};
    test::ScriptedWorkoutStarter starter;
    test::ScriptedSearchModels models;
    test::ScriptedActivityWorkouts workouts;
    QHash<int, QList<WorkoutData>> byYear;
    QList<int> years;
    int refreshes = 0;
    // Parser completions still waiting for an answer, oldest first.
    QList<std::function<void(std::optional<WorkoutSearchQuery>)>> parses;
    QList<WorkoutData> found;
    ui::Platform platform_{nullptr};
    ActivityNavigation navigation_{nullptr};
    // Declared after navigation_, which it refers to, so it is built from a live object and is
    // gone before that object is.
    ui::QmlInstallation<ActivityNavigation> navigationInstallation_{navigation_};
    std::unique_ptr<ActivityModel> model_;
};

} // namespace

// Checks the screen as it opens with no filter, no search and no workout manager, and then the
// pinned month title, which appears only after scrolling.
TEST_F(ActivityScreenViewsTest, TheYearIsListedByMonthNewestFirstUnderTheToolbar)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    EXPECT_EQ(refreshes, 1) << "appearing asks the store to refresh";
    EXPECT_TRUE(harness.isShown(QStringLiteral("activityToolbar")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("activityHeader")));
    EXPECT_EQ(harness.text(QStringLiteral("activityTitle")), QStringLiteral("All Activities"));
    // The model reports search as usable when onSystemModelUnavailableReason returns an empty
    // optional. That hook is left unset here, which keeps the button away; the search tests set it
    // before loading.
    EXPECT_FALSE(harness.isShown(QStringLiteral("searchButton"))) << "no language model answers";
    EXPECT_FALSE(harness.isShown(QStringLiteral("startMenuButton"))) << "no workout manager";
    EXPECT_TRUE(harness.isShown(QStringLiteral("profileButton")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("monthList")));

    const QList<QObject*> sections = harness.findAll(QStringLiteral("monthSection"));
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(QQmlProperty::read(sections[0], QStringLiteral("monthTitle")).toString(), QStringLiteral("June 2025"));
    EXPECT_EQ(QQmlProperty::read(sections[2], QStringLiteral("monthTitle")).toString(), QStringLiteral("April 2025"));
    QStringList headers;
    for (QObject* header : harness.findAll(QStringLiteral("monthTitleHeader")))
        headers << QQmlProperty::read(header, QStringLiteral("title")).toString();
    EXPECT_EQ(headers, (QStringList{"June 2025", "May 2025", "April 2025"}));
    EXPECT_FALSE(harness.isShown(QStringLiteral("pinnedMonthHeader"))) << "nothing scrolled yet";

    // Scrolled into May, May's title stays pinned at the top of the list.
    QQuickItem* list = harness.item(QStringLiteral("monthList"));
    QQuickItem* may = qobject_cast<QQuickItem*>(harness.findAll(QStringLiteral("monthSection")).at(1));
    ASSERT_NE(may, nullptr);
    // At rest contentY is minus the top margin, which places the first month just under the bar.
    // May's y less the margin would put May there in the same way, and the extra 120 pushes its
    // own title out of sight. With a margin of 100 and May at 500, contentY becomes 520.
    list->setProperty("contentY", may->y() + 120 - list->property("topMargin").toReal());
    harness.settle(100);
    EXPECT_TRUE(harness.isShown(QStringLiteral("pinnedMonthHeader")));
    EXPECT_EQ(QQmlProperty::read(harness.find(QStringLiteral("pinnedMonthHeader")), QStringLiteral("title")).toString(),
              QStringLiteral("May 2025"));
    harness.grabPng(QStringLiteral("activity_list_pinned"));
    // Returns to the resting position, so the grabs below show the top of the list.
    list->setProperty("contentY", -list->property("topMargin").toReal());
    harness.settle(100);
    grabBoth(harness, QStringLiteral("activity_list"), true);
}

// A full year opens reading only the months on screen; scrolled to its end, its first month is read then, and
// each month once.
TEST_F(ActivityScreenViewsTest, TheTabReadsTheMonthsItShowsAsTheyComeIntoView)
{
    // Six months with eight runs each, on days 1, 4, 7 and so on to 22. These 48 cards make the
    // list far taller than the screen, which puts January well out of view at the start.
    byYear[2025].clear();
    for (int month = 1; month <= 6; ++month) {
        for (int day = 1; day <= 24; day += 3)
            byYear[2025].append(workout("Running", at(2025, month, day, 7), 5.0, 30));
    }
    QList<int> monthsRead;
    // A store that stands: its refresh on appearing brings nothing new.
    workouts.onChangeStamp = [] { return QList<qint64>{1, 1}; };
    // Notes every read, repeats included, so the last check can tell a month read twice from one
    // read once. It is set before load() because the first months are read while the screen
    // appears.
    workouts.onWorkoutsInMonth = [&](int year, int month) {
        monthsRead.append(month);
        return test::ScriptedActivityWorkouts::monthOf(byYear.value(year), year, month);
    };
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    // The model knows all six months before it has read the workouts of each; the checks below
    // show that fewer than six reads were made.
    ASSERT_EQ(model_->months()->count(), 6);
    ASSERT_FALSE(monthsRead.isEmpty());
    EXPECT_EQ(monthsRead.first(), 6) << "the newest month first";
    EXPECT_FALSE(monthsRead.contains(1)) << "January lies far below the screen";
    EXPECT_LT(monthsRead.size(), 6);

    QQuickItem* list = harness.item(QStringLiteral("monthList"));
    ASSERT_NE(list, nullptr);
    // Steps of 800 are shorter than the 852 high window, so no month is jumped over without coming
    // into view. The limit of 40 steps makes a list that never reports its end fail the checks
    // below instead of hanging the test.
    for (int step = 0; step < 40 && !list->property("atYEnd").toBool(); ++step) {
        list->setProperty("contentY", list->property("contentY").toReal() + 800);
        harness.settle(30);
    }
    EXPECT_TRUE(monthsRead.contains(1)) << "scrolled to the end, January is read";
    // Sorting drops the order of reading, which isn't at issue here, but keeps repeats: a second
    // read of May would give seven entries and fail the comparison.
    QList<int> sorted = monthsRead;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (QList<int>{1, 2, 3, 4, 5, 6})) << "each month once";
}

// Follows the count through three appearances: 1 on loading, still 1 when hidden, 2 when shown
// again and 3 after the window itself was hidden and shown. Hiding must not refresh.
TEST_F(ActivityScreenViewsTest, EachAppearanceRefreshesFromTheHealthStore)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    EXPECT_EQ(refreshes, 1);
    // Another tab is chosen, and this one again: a tab keeps its screen, and refreshes it each time it shows.
    harness.root()->setVisible(false);
    harness.settle();
    EXPECT_EQ(refreshes, 1);
    harness.root()->setVisible(true);
    harness.settle();
    EXPECT_EQ(refreshes, 2);
    // The window minimised and back.
    harness.window()->hide();
    harness.settle();
    harness.window()->show();
    // Showing a window takes effect some time after show() returns, so the count is read once the
    // window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window()));
    harness.settle();
    EXPECT_EQ(refreshes, 3);
}

// Walks the focus with real key presses, forward over the toolbar into the list and back again,
// and then opens the menu by keyboard alone.
TEST_F(ActivityScreenViewsTest, TabRingsTheToolbarButtonsInTurnAndSpaceOpensTheFilterMenu)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    // Only the active window gives an item the active focus.
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    // Along the bar: the filter, then the settings (the start button leads where the screen has one).
    QStringList buttons;
    // Takes the buttons that are on screen, in the order of the bar. This test sets no workout
    // starter, so the list is the filter and the profile button, which is why two are enough
    // below.
    for (const char* name : {"startMenuButton", "filterMenuButton", "profileButton"}) {
        if (harness.isShown(QString::fromLatin1(name)))
            buttons << QString::fromLatin1(name);
    }
    ASSERT_GE(buttons.size(), 2);
    QStringList ringed;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        harness.settle(50);
        // All buttons are checked after each Tab, not just the expected one. A ring left behind on
        // the previous button would add an extra name and break the comparison with buttons.
        for (const QString& name : buttons) {
            if (harness.showsFocusRing(name))
                ringed << name;
        }
    }
    EXPECT_EQ(ringed, buttons);
    // Then the list's cards, top first.
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    harness.settle(50);
    ASSERT_NE(harness.window()->activeFocusItem(), nullptr);
    EXPECT_EQ(harness.window()->activeFocusItem()->objectName(), QStringLiteral("monthCard0"));
    // Two steps back from the first card: the first reaches the profile button, the second the
    // filter button.
    QTest::keyClick(harness.window(), Qt::Key_Backtab);
    harness.settle(50);
    QTest::keyClick(harness.window(), Qt::Key_Backtab);
    harness.settle(50);
    ASSERT_TRUE(harness.item(QStringLiteral("filterMenuButton"))->hasActiveFocus());
    QTest::keyClick(harness.window(), Qt::Key_Space);
    harness.settle(300);
    EXPECT_TRUE(harness.find(QStringLiteral("filterMenu"))->property("opened").toBool());
}

TEST_F(ActivityScreenViewsTest, TheFilterMenuNarrowsByKindAndYearAndTintsItsButton)
{
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    // Black is the button's colour in the light scheme with no filter set; the check after
    // choosing Running compares with the same value.
    EXPECT_EQ(
        QQmlProperty::read(harness.find(QStringLiteral("filterMenuButton")), QStringLiteral("tint")).value<QColor>(),
        QColor(Qt::black));
    ASSERT_TRUE(harness.tap(QStringLiteral("filterMenuButton")));
    harness.settle(300);
    EXPECT_TRUE(harness.find(QStringLiteral("filterMenu"))->property("opened").toBool());
    harness.grabPng(QStringLiteral("activity_filter_menu"));
    // The kinds open in a menu of their own, whose entries are named after the types that the
    // scripted store lists, such as menuEntry_Running.
    ASSERT_TRUE(harness.tap(QStringLiteral("menuEntry_types")));
    harness.settle(300);
    EXPECT_TRUE(harness.find(QStringLiteral("typeMenu"))->property("opened").toBool());
    harness.grabPng(QStringLiteral("activity_type_menu"));
    ASSERT_TRUE(harness.tap(QStringLiteral("menuEntry_Running")));
    harness.settle(300);
    EXPECT_EQ(harness.text(QStringLiteral("activityTitle")), QStringLiteral("Running"));
    EXPECT_EQ(harness.findAll(QStringLiteral("monthSection")).size(), 3) << "runs in June, May and April";
    EXPECT_NE(
        QQmlProperty::read(harness.find(QStringLiteral("filterMenuButton")), QStringLiteral("tint")).value<QColor>(),
        QColor(Qt::black))
        << "orange while a filter is active";

    ASSERT_TRUE(harness.tap(QStringLiteral("filterMenuButton")));
    harness.settle(300);
    ASSERT_TRUE(harness.tap(QStringLiteral("menuEntry_years")));
    harness.settle(300);
    ASSERT_TRUE(harness.tap(QStringLiteral("menuEntry_2024")));
    harness.settle(300);
    // The year is added to the kind and doesn't replace it: Running is still chosen, and 2024
    // holds just a walk, so nothing is left to list and the title names the kind.
    EXPECT_EQ(model_->selectedYear(), 2024);
    EXPECT_TRUE(harness.isShown(QStringLiteral("emptyState"))) << "no run in 2024";
    EXPECT_EQ(harness.text(QStringLiteral("emptyStateTitle")), QStringLiteral("No Running Workouts"));
    grabBoth(harness, QStringLiteral("activity_empty_filtered"));

    // Now the year has no workouts of any kind. Running is still selected, yet the title changes
    // to the general one, so an empty year takes precedence over an empty filter. The explicit
    // reload is needed because changing byYear tells the model nothing.
    byYear[2024].clear();
    model_->loadYearWorkouts();
    harness.settle(100);
    EXPECT_EQ(harness.text(QStringLiteral("emptyStateTitle")), QStringLiteral("No Workouts Yet"));
    grabBoth(harness, QStringLiteral("activity_empty_year"));
}

// Takes one screen through the whole search: idle bar, parsing, not understood, kind not found, no
// results, results by month, ranked results, cleared and dismissed. Each stage starts from the
// state the one before left behind, so the order of the steps matters.
TEST_F(ActivityScreenViewsTest, SearchRunsThroughTheBarAndShowsEveryState)
{
    // An empty optional means there is no reason why the model can't be used, which is what brings
    // up the search button. It has to be in place before load().
    models.onSystemModelUnavailableReason = [] { return std::optional<QString>(); };
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    ASSERT_TRUE(harness.isShown(QStringLiteral("searchButton")));
    ASSERT_TRUE(harness.tap(QStringLiteral("searchButton")));
    harness.settle(300);
    EXPECT_TRUE(harness.isShown(QStringLiteral("searchBar")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("searchButton")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("searchPrompt")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("searchClearButton")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("monthList"))) << "the list stays under an idle bar";
    EXPECT_FALSE(harness.isShown(QStringLiteral("pinnedMonthHeader"))) << "the list moved down, still at its top";
    const QList<QObject*> titles = harness.findAll(QStringLiteral("monthTitleHeader"));
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_GE(QmlHarness::sceneRect(qobject_cast<QQuickItem*>(titles[0])).top(),
              harness.sceneRect(QStringLiteral("searchBar")).bottom())
        << "June's title sits below the bar";
    // Moves the fixture's clock on by 275 ms, after which the prompt must show the whole word.
    clock_.clock().advance(std::chrono::milliseconds(55 * 5));
    harness.settle(50);
    EXPECT_EQ(harness.text(QStringLiteral("searchPrompt")), QStringLiteral("Search"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("searchField")), QStringLiteral("Search workouts"));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("searchDismissButton")), QStringLiteral("Dismiss search"));
    grabBoth(harness, QStringLiteral("activity_search_open"));

    QObject* field = harness.find(QStringLiteral("searchField"));
    ASSERT_NE(field, nullptr);
    // Text is set on the model, not typed, to show that the field follows the model. The search is
    // then submitted from the field by emitting its accepted signal, so both directions are
    // covered without needing keyboard focus.
    model_->setSearchText(QStringLiteral("long runs in July"));
    harness.settle(50);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("long runs in July"));
    EXPECT_FALSE(harness.isShown(QStringLiteral("searchPrompt")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("searchClearButton")));
    QMetaObject::invokeMethod(field, "accepted");
    harness.settle(100);
    EXPECT_TRUE(harness.isShown(QStringLiteral("parsingIndicator")));
    EXPECT_EQ(harness.text(QStringLiteral("activityTitle")), QStringLiteral("Search"));
    EXPECT_FALSE(harness.find(QStringLiteral("filterMenuButton"))->property("enabled").toBool());
    EXPECT_TRUE(QQmlProperty::read(harness.find(QStringLiteral("searchSymbol")), QStringLiteral("spinning")).toBool());
    // The dots belong to the visible text alone and change with the clock; the accessible name
    // stays the plain word, so a screen reader doesn't read out the animation.
    clock_.clock().advance(std::chrono::milliseconds(800));
    harness.settle(50);
    EXPECT_EQ(harness.text(QStringLiteral("parsingText")), QStringLiteral("Thinking.."));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("parsingLabel")), QStringLiteral("Thinking"));
    grabBoth(harness, QStringLiteral("activity_search_parsing"));

    answerParse(harness, std::nullopt);
    EXPECT_TRUE(harness.isShown(QStringLiteral("searchMessage")));
    EXPECT_EQ(harness.text(QStringLiteral("searchMessageTitle")), QStringLiteral("Couldn't Understand That"));
    EXPECT_FALSE(QQmlProperty::read(harness.find(QStringLiteral("searchSymbol")), QStringLiteral("spinning")).toBool());
    grabBoth(harness, QStringLiteral("activity_search_failed"));

    // The found list is empty for this query and for the next one, so the two messages differ by
    // kind alone. Swimming isn't among the types the store lists and is named in the title;
    // Running is among them, and gets the general message.
    WorkoutSearchQuery swims;
    swims.activityTypes = {QStringLiteral("Swimming")};
    model_->submitSearch();
    answerParse(harness, swims);
    EXPECT_EQ(harness.text(QStringLiteral("searchMessageTitle")), QStringLiteral("No Workouts Matching Swim"));
    grabBoth(harness, QStringLiteral("activity_search_no_activity"));

    WorkoutSearchQuery newest;
    newest.activityTypes = {QStringLiteral("Running")};
    model_->submitSearch();
    answerParse(harness, newest);
    EXPECT_EQ(harness.text(QStringLiteral("searchMessageTitle")), QStringLiteral("No Matching Workouts"));
    grabBoth(harness, QStringLiteral("activity_search_no_results"));

    // The runs of 16 June, 20 May and 1 April, one in each month, hence three sections. The query
    // asks for no particular sort, so the results stay grouped by month.
    found = {byYear[2025][0], byYear[2025][4], byYear[2025][7]};
    model_->submitSearch();
    answerParse(harness, newest);
    EXPECT_TRUE(harness.isShown(QStringLiteral("monthList")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("rankedResults")));
    EXPECT_EQ(harness.findAll(QStringLiteral("monthSection")).size(), 3);
    // Several items may carry this name, so it takes the first that is on screen and has a height.
    // With none it returns an empty string; the check that the model's text isn't empty keeps two
    // empty strings from passing as a match.
    const auto shownSummary = [&]() -> QString {
        for (QObject* summary : harness.findAll(QStringLiteral("filterSummary"))) {
            auto* item = qobject_cast<QQuickItem*>(summary);
            if (item && harness.isShown(item) && item->height() > 0)
                return summary->property("text").toString();
        }
        return {};
    };
    EXPECT_EQ(shownSummary(), model_->filterSummaryText());
    EXPECT_FALSE(model_->filterSummaryText().isEmpty());
    grabBoth(harness, QStringLiteral("activity_search_by_month"));

    WorkoutSearchQuery longest = newest;
    longest.sort = WorkoutSearchQuery::Sort::longestDistance;
    // The same runs by distance: 10.0, 8.2 and 5.0 km. That order goes May, June, April, which a
    // list by month couldn't show, so the ranked list takes its place.
    found = {byYear[2025][4], byYear[2025][0], byYear[2025][7]};
    model_->submitSearch();
    answerParse(harness, longest);
    EXPECT_TRUE(harness.isShown(QStringLiteral("rankedResults")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("monthList")));
    EXPECT_EQ(harness.findAll(QStringLiteral("rankedRow")).size(), 3);
    EXPECT_EQ(shownSummary(), model_->filterSummaryText());
    grabBoth(harness, QStringLiteral("activity_search_ranked"), true);

    // Clearing the field brings the list back with the bar open; dismissing closes the bar.
    ASSERT_TRUE(harness.tap(QStringLiteral("searchClearButton")));
    harness.settle(200);
    EXPECT_EQ(model_->searchText(), QString());
    EXPECT_TRUE(harness.isShown(QStringLiteral("monthList")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("searchBar")));
    EXPECT_EQ(harness.text(QStringLiteral("activityTitle")), QStringLiteral("All Activities"));
    ASSERT_TRUE(harness.tap(QStringLiteral("searchDismissButton")));
    harness.settle(300);
    EXPECT_FALSE(harness.isShown(QStringLiteral("searchBar")));
    EXPECT_TRUE(harness.isShown(QStringLiteral("searchButton")));
}

// Drives the open search bar from the keyboard: first the order and rings of its stops, then what
// Space and Return do on its two buttons.
TEST_F(ActivityScreenViewsTest, TheSearchBarsFieldClearButtonAndDismissButtonTakeTheKeyboard)
{
    models.onSystemModelUnavailableReason = [] { return std::optional<QString>(); };
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    ASSERT_TRUE(harness.tap(QStringLiteral("searchButton")));
    harness.settle(300);
    // The clear button is hidden while the field is empty, so some text is needed for it to be a
    // stop at all.
    model_->setSearchText(QStringLiteral("long runs"));
    harness.settle(50);
    ASSERT_TRUE(harness.isShown(QStringLiteral("searchClearButton")));

    // From the field: Tab reaches the clear button, then the dismiss button, each ringed, as the bar reads.
    harness.item(QStringLiteral("searchField"))->forceActiveFocus(Qt::TabFocusReason);
    harness.settle(50);
    EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("searchField")));
    // Ends the walk at the dismiss button, the last stop of interest, instead of going on through
    // the rest of the screen.
    test::FocusWalkOptions untilDismiss;
    untilDismiss.stopWhen = [](const test::FocusStop& stop) {
        return stop.name == QLatin1String("searchDismissButton");
    };
    const auto stops = test::walkFocus(harness, untilDismiss);
    EXPECT_TRUE(
        test::reachedInOrder(stops, {QStringLiteral("searchClearButton"), QStringLiteral("searchDismissButton")}))
        << test::stopNames(stops).join(u' ').toStdString();
    // The ring is required just of stops whose names begin with "search"; the walk may pass other
    // items, which aren't judged here.
    for (const test::FocusStop& stop : stops) {
        EXPECT_TRUE(stop.ringShown || !stop.name.startsWith(QLatin1String("search"))) << stop.name.toStdString();
    }

    // Space on the clear button clears the field and gives it the keys back; Return on dismiss closes the bar.
    harness.item(QStringLiteral("searchClearButton"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    harness.settle(200);
    EXPECT_EQ(model_->searchText(), QString());
    // The clear button disappears along with the text, so the focus has to move on to something
    // visible; the field takes it and typing can go on.
    EXPECT_TRUE(harness.item(QStringLiteral("searchField"))->hasActiveFocus());
    harness.item(QStringLiteral("searchDismissButton"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(300);
    EXPECT_FALSE(harness.isShown(QStringLiteral("searchBar")));
}

// Follows a choice in the start menu twice, first refused because the watch is busy and then
// accepted, and after that checks when the start button is shown. The flags are captured by
// reference, so changing a local changes what the starter answers next.
TEST_F(ActivityScreenViewsTest, TheStartMenuListsTheWorkoutsAndTheAlertRefusesWhileTheWatchHasOne)
{
    bool watchActive = true;
    bool configured = false;
    QList<health::WorkoutConfiguration> selected;
    starter.onHasWorkoutConfiguration = [&] { return configured; };
    starter.onIsMirrored = [] { return false; };
    starter.onWatchWorkoutActive = [&] { return watchActive; };
    starter.onSelectWorkout = [&](health::WorkoutConfiguration c) { selected << c; };
    QList<int> tabs;
    starter.onSelectTab = [&](int tab) { tabs << tab; };
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    ASSERT_TRUE(harness.isShown(QStringLiteral("startMenuButton")));
    ASSERT_TRUE(harness.tap(QStringLiteral("startMenuButton")));
    harness.settle(300);
    EXPECT_EQ(harness.text(QStringLiteral("startMenuHeader")), QStringLiteral("Start a workout"));
    // Entries are numbered from 0, so finding exactly one with number 14 shows that the list
    // reaches a fifteenth entry.
    EXPECT_EQ(harness.findAll(QStringLiteral("startEntry_14")).size(), 1);
    EXPECT_EQ(harness.accessibleName(QStringLiteral("startEntry_0")), QStringLiteral("Outdoor Walk"));
    grabBoth(harness, QStringLiteral("activity_start_menu"));

    ASSERT_TRUE(harness.tap(QStringLiteral("startEntry_2")));
    harness.settle(300);
    EXPECT_TRUE(harness.isShown(QStringLiteral("workoutInProgressAlert")));
    EXPECT_EQ(harness.text(QStringLiteral("alertTitle")), QStringLiteral("Workout in Progress"));
    EXPECT_EQ(harness.text(QStringLiteral("alertMessage")),
              QStringLiteral("A workout is already in progress on your watch. End it there to start a new one here."));
    // A refusal must leave nothing behind: no workout handed to the starter and no change of tab.
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_TRUE(tabs.isEmpty());
    grabBoth(harness, QStringLiteral("activity_watch_alert"));
    ASSERT_TRUE(harness.tap(QStringLiteral("alertOkButton")));
    harness.settle(100);
    EXPECT_FALSE(harness.isShown(QStringLiteral("workoutInProgressAlert")));

    // No signal goes with this change. The second choice succeeds because the watch's state is
    // asked for when an entry is chosen, not remembered from the refusal.
    watchActive = false;
    ASSERT_TRUE(harness.tap(QStringLiteral("startMenuButton")));
    harness.settle(300);
    ASSERT_TRUE(harness.tap(QStringLiteral("startEntry_2")));
    harness.settle(100);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].activityType, health::WorkoutActivityType::running);
    // Comparing with a list of one also shows that the tab was changed once and not during the
    // refused attempt.
    EXPECT_EQ(tabs, QList<int>{3});

    // The workout is set up: the button goes, and comes back once the workout is over; twice.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        configured = true;
        // The starter's answer alone doesn't reach the screen; the signal makes it ask again. The
        // second round catches a button that reacts to the first change and then no longer
        // follows.
        Q_EMIT starter.workoutConfigurationChanged();
        harness.settle(100);
        EXPECT_FALSE(harness.isShown(QStringLiteral("startMenuButton")));
        configured = false;
        Q_EMIT starter.workoutConfigurationChanged();
        harness.settle(100);
        EXPECT_TRUE(harness.isShown(QStringLiteral("startMenuButton")));
    }
    // Covers the whole test: a QML warning from the menu, the alert or the button's comings and
    // goings fails it here.
    EXPECT_EQ(harness.warnings(), QStringList{});
}

// Checks that a menu opened by a tap, not by a key, still takes the keyboard, and on its second
// opening too.
TEST_F(ActivityScreenViewsTest, TheStartMenuOpenedByATapTakesTheArrowKeysAndReturn)
{
    QList<health::WorkoutConfiguration> selected;
    starter.onHasWorkoutConfiguration = [] { return false; };
    starter.onIsMirrored = [] { return false; };
    starter.onWatchWorkoutActive = [] { return false; };
    starter.onSelectWorkout = [&](health::WorkoutConfiguration c) { selected << c; };
    starter.onSelectTab = [](int) {};
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    // Made on the first opening and kept: the keys work on both.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        // Emptied each round, so that selected[0] is this round's choice and the wait below can't
        // be met by the last one.
        selected.clear();
        ASSERT_TRUE(harness.tap(QStringLiteral("startMenuButton")));
        // Waits for the menu to report itself open; keys sent before that could go to the screen
        // behind it.
        ASSERT_TRUE(harness.settleUntil(
            [&] { return harness.find(QStringLiteral("startMenu"))->property("opened").toBool(); }));
        // Nothing is highlighted at first: one Down reaches entry 0, the outdoor walk, and the
        // second reaches entry 1, the indoor walk checked below.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down}) {
            QTest::keyClick(harness.window(), key);
            harness.settle(20);
        }
        EXPECT_TRUE(harness.item(QStringLiteral("startEntry_1"))->property("highlighted").toBool());
        QTest::keyClick(harness.window(), Qt::Key_Return);
        ASSERT_TRUE(harness.settleUntil([&] { return !selected.isEmpty(); }));
        EXPECT_EQ(selected[0].activityType, health::WorkoutActivityType::walking);
        EXPECT_EQ(selected[0].locationType, health::WorkoutSessionLocationType::indoor);
        // Gives the menu time to close before the next round taps the start button again.
        harness.settle(300);
    }
}

// The watch stays busy throughout, so each choice brings up the alert. The two rounds close it
// with Return and with Escape, and the second also shows that it can be opened again after being
// closed.
TEST_F(ActivityScreenViewsTest, TheWatchAlertTakesTheKeysAndReturnOrEscapeClosesIt)
{
    starter.onHasWorkoutConfiguration = [] { return false; };
    starter.onIsMirrored = [] { return false; };
    starter.onWatchWorkoutActive = [] { return true; };
    starter.onSelectWorkout = [](health::WorkoutConfiguration) {};
    starter.onSelectTab = [](int) {};
    QmlHarness harness;
    ASSERT_TRUE(load(harness));
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(harness.tap(QStringLiteral("startMenuButton")));
        harness.settle(300);
        ASSERT_TRUE(harness.tap(QStringLiteral("startEntry_2")));
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("workoutInProgressAlert")); }));
        // The message keeps its margin above the button's separator.
        EXPECT_LE(harness.sceneRect(QStringLiteral("alertMessage")).bottom(),
                  harness.sceneRect(QStringLiteral("alertOkButton")).top() - 1 + 0.5);
        // The key goes to the window and not to the alert's button, so it works only if the alert
        // took the focus when it appeared.
        QTest::keyClick(harness.window(), key);
        harness.settle(100);
        EXPECT_FALSE(harness.isShown(QStringLiteral("workoutInProgressAlert")));
        // The keys went back to what had them, on screen.
        EXPECT_TRUE(QmlHarness::isShown(harness.window()->activeFocusItem()));
    }
}

TEST_F(ActivityScreenViewsTest, TheProfileButtonOpensTheSettingsSheetUntilItClosesItself)
{
    QmlHarness harness;
    // Declared after the harness, whose engine it uses, so it is destroyed before that engine is.
    QQmlComponent sheet(&harness.engine());
    // A bare item with a dismiss signal is all the sheet's content needs for this test, which
    // keeps the real settings screen out of it. The URL serves as the component's base address;
    // the QML comes from the string, not from a file.
    sheet.setData("import QtQuick\nItem { objectName: \"settingsStandIn\"; signal dismiss() }",
                  QUrl(QStringLiteral("file:///test/SettingsStandIn.qml")));
    // Loads directly instead of through load(), because the view needs a second initial property,
    // the sheet's component.
    ASSERT_TRUE(harness.load(viewUrl, {{QStringLiteral("model"), QVariant::fromValue(makeModel())},
                                       {QStringLiteral("settingsSheet"), QVariant::fromValue(&sheet)}}));
    harness.settle(300);
    // The component is passed in, but its content isn't created until the sheet opens.
    EXPECT_EQ(harness.find(QStringLiteral("settingsStandIn")), nullptr);
    ASSERT_TRUE(harness.tap(QStringLiteral("profileButton")));
    harness.settle(500);
    EXPECT_TRUE(model_->showSettings());
    QObject* standIn = harness.find(QStringLiteral("settingsStandIn"));
    ASSERT_NE(standIn, nullptr) << "the sheet shows the given content";
    // Emits the signal from the content itself. Both ends must follow: the model's flag goes back
    // to false, and the presentation in the view is no longer presented.
    QMetaObject::invokeMethod(standIn, "dismiss");
    harness.settle(500);
    EXPECT_FALSE(model_->showSettings());
    EXPECT_FALSE(QQmlProperty::read(harness.find(QStringLiteral("settingsPresentation")), QStringLiteral("isPresented"))
                     .toBool());
}

TEST_F(ActivityScreenViewsTest, BelowVersion26TheHeaderHoldsTheFilterAndNothingElse)
{
    // Set before the view is loaded, so the screen is built for version 18 from the start;
    // TearDown puts the default back.
    vexlo::SystemVersion::setMajorVersion(18);
    QmlHarness harness;
    // Search and the workout starter are both made available on purpose. Their buttons are missing
    // below because of the version, then, and not for want of a service.
    models.onSystemModelUnavailableReason = [] { return std::optional<QString>(); };
    starter.onSelectWorkout = [](health::WorkoutConfiguration) {};
    ASSERT_TRUE(load(harness));
    EXPECT_TRUE(harness.isShown(QStringLiteral("activityHeader")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("activityToolbar")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("startMenuButton")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("searchButton")));
    EXPECT_FALSE(harness.isShown(QStringLiteral("profileButton")));
    EXPECT_EQ(harness.text(QStringLiteral("activityHeaderTitle")), QStringLiteral("All Activities"));
    grabBoth(harness, QStringLiteral("activity_header_pre26"));

    // The older header has a button of its own but leads to the same entries, so the kind is
    // chosen just as from the toolbar.
    ASSERT_TRUE(harness.tap(QStringLiteral("headerFilterButton")));
    harness.settle(300);
    harness.grabPng(QStringLiteral("activity_header_menu_pre26"));
    ASSERT_TRUE(harness.tap(QStringLiteral("menuEntry_types")));
    harness.settle(300);
    ASSERT_TRUE(harness.tap(QStringLiteral("menuEntry_Walking")));
    harness.settle(300);
    EXPECT_EQ(harness.text(QStringLiteral("activityHeaderTitle")), QStringLiteral("Walking"));
    // Compares the button with the title beside it instead of with a fixed colour, so the check
    // still holds if the primary colour changes.
    EXPECT_EQ(
        QQmlProperty::read(harness.find(QStringLiteral("headerFilterButton")), QStringLiteral("color")).value<QColor>(),
        QQmlProperty::read(harness.find(QStringLiteral("activityHeaderTitle")), QStringLiteral("color"))
            .value<QColor>())
        << "an active filter fills the button with the primary colour";
    grabBoth(harness, QStringLiteral("activity_header_filtered_pre26"));
}
