// The home tab from the keyboard, made as the tab container makes it (the view builds its own model from the store
// and the settings): Tab reaches every control in reading order, ringed and scrolled into view, in the classic,
// compact and wide layouts; Space and Return press them; the arrows move the day on the chart and the strip; the
// mode popovers take the arrows and Return; the strip follows the calendar view mode as it is chosen.
#include "app/home/HomeModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "app/steps/RecordCoding.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/ui/Platform.h"

#include "tests/app/home/HomeTestDays.h"
#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/Drain.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/NoStoreServices.h"
#include "tests/support/QmlHarness.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <vector>

Q_IMPORT_QML_PLUGIN(Vexlo_HomePlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_HistoryPlugin)

using namespace vexlo;
using test::at;
using test::DisplayFocus;
using test::QmlHarness;

namespace {

// As the tab container makes the tab: the store and the settings handed in, the model made by the view.
const QByteArray tabSource = R"(
import QtQuick
import Vexlo.History
import Vexlo.Home

HomeView {
    id: home
    historyScreen: Component {
        HistoryView {
            dataStore: home.dataStore
            settings: home.settings
        }
    }
}
)";

QDateTime midnight(int year, int month, int day)
{
    return DayCalendar::current().startOfDay(QDate(year, month, day));
}

/// The calendar day of a date, if any: what the keys pick is a day, at its start or at a moment in it.
std::optional<QDate> dayOf(const std::optional<QDateTime>& date)
{
    return date ? std::optional(DayCalendar::current().dayOf(*date)) : std::nullopt;
}

class HomeKeyboardTest : public ::testing::Test, protected test::HomeStoreFixture
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(setUpStore()); }
    void TearDown() override { tearDownStore(); }

    /// Loads the tab as the app does and returns the model the view made; null on failure.
    HomeModel* load(QmlHarness& harness)
    {
        if (!harness.loadSource(tabSource, {{QStringLiteral("dataStore"), QVariant::fromValue<QObject*>(store_.get())},
                                            {QStringLiteral("settings"), QVariant::fromValue<QObject*>(&settings_)}}))
            return nullptr;
        harness.settle(900);
        return harness.root()->property("model").value<HomeModel*>();
    }

    static void press(QmlHarness& harness, const std::vector<Qt::Key>& keys)
    {
        for (const Qt::Key key : keys) {
            QTest::keyClick(harness.window(), key);
            harness.settle(60);
        }
    }

    /// Gives `name` the focus as Tab would.
    static bool focusOn(QmlHarness& harness, const QString& name)
    {
        QQuickItem* item = harness.item(name);
        if (item == nullptr)
            return false;
        item->forceActiveFocus(Qt::TabFocusReason);
        harness.settle(60);
        return harness.window()->activeFocusItem() == item;
    }

    static bool opened(QmlHarness& harness, const QString& popover)
    {
        QObject* found = harness.find(popover);
        return found != nullptr && found->property("opened").toBool();
    }

    static bool selectedCell(QmlHarness& harness, const QString& identity)
    {
        QQuickItem* cell = harness.item(QStringLiteral("calendarCell_") + identity);
        return cell != nullptr && cell->property("selected").toBool();
    }
};

TEST_F(HomeKeyboardTest, TheStripFollowsTheModeChosenOnTheCardAndLeavingAMonthGoesToTheDayPickedInItsChart)
{
    vexlo::SystemVersion::setMajorVersion(26);
    QmlHarness harness({393, 852});
    HomeModel* model = load(harness);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(harness.item(QStringLiteral("calendarCell_2026-01-01")));

    const auto choose = [&](const char* mode) {
        ASSERT_TRUE(harness.tap(QStringLiteral("cardHeader")));
        harness.settle(300);
        ASSERT_TRUE(opened(harness, QStringLiteral("calendarModePopover")));
        ASSERT_TRUE(harness.tap(QStringLiteral("modePickerRow_") + QString::fromLatin1(mode)));
        harness.settle(900);
    };
    choose("weekly");
    // Sunday weeks: the strip's cells are weeks now, without a restart.
    EXPECT_TRUE(selectedCell(harness, QStringLiteral("2025-12-28")));
    EXPECT_EQ(harness.item(QStringLiteral("calendarCell_2026-01-01")), nullptr);
    choose("monthly");
    EXPECT_TRUE(selectedCell(harness, QStringLiteral("2026-01-02"))) << "the current month's cell is today";
    ASSERT_TRUE(harness.tap(QStringLiteral("calendarCell_2025-12-31")));
    harness.settle(600);
    ASSERT_EQ(model->selectedDate(), midnight(2025, 12, 31));

    // A day picked in December's chart, with the keys: the first, a week on, one more.
    DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    ASSERT_TRUE(focusOn(harness, QStringLiteral("monthlyChart")));
    press(harness, {Qt::Key_Home, Qt::Key_PageDown, Qt::Key_Right});
    EXPECT_EQ(dayOf(model->chartDateSelection()), QDate(2025, 12, 9));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("monthlyChart")),
              QStringLiteral("Tuesday, December 9: 6,144 steps"));

    choose("daily");
    EXPECT_EQ(model->selectedDate(), midnight(2025, 12, 9)) << "Month to Day shows the picked day";
    EXPECT_TRUE(selectedCell(harness, QStringLiteral("2025-12-09")));
    EXPECT_NEAR(harness.sceneRect(QStringLiteral("calendarCell_2025-12-09")).center().x(), 393 / 2.0, 2)
        << "and centres it";
    harness.grabPng(QStringLiteral("HomeKeyboard_monthToDay"));
}

TEST_F(HomeKeyboardTest, ATabWalkReachesEveryControlInReadingOrderRingedAndScrolledIntoView)
{
    struct Case
    {
        const char* name;
        int version;
        QSize size;
        QStringList order;
    };
    const QStringList card{QStringLiteral("cornerStreakButton"),  QStringLiteral("cornerLeaderboardButton"),
                           QStringLiteral("cornerRestDayButton"), QStringLiteral("cornerShareButton"),
                           QStringLiteral("cardHeader"),          QStringLiteral("insightLine"),
                           QStringLiteral("hourlyTapTarget"),     QStringLiteral("horizontalCalendar")};
    const Case cases[] = {
        // Short windows: the column scrolls to what the keyboard reaches.
        {"classic", 25, {393, 620}, QStringList{QStringLiteral("periodMenu")} + card},
        {"compact",
         26,
         {393, 620},
         QStringList{QStringLiteral("historyButton"), QStringLiteral("settingsButton")} + card},
        {"wide",
         26,
         {1200, 640},
         {QStringLiteral("calendarModeButton"), QStringLiteral("dashboardRestDayButton"),
          QStringLiteral("dashboardShareButton"), QStringLiteral("streakTile"), QStringLiteral("leaderboardTile"),
          QStringLiteral("hourlyTapTarget")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vexlo::SystemVersion::setMajorVersion(c.version);
        QmlHarness harness(c.size);
        ASSERT_NE(load(harness), nullptr);
        DisplayFocus focus(harness.window());
        ASSERT_TRUE(focus.hold());
        const auto stops = test::walkFocus(harness);
        const QStringList names = test::stopNames(stops);
        EXPECT_TRUE(test::reachedInOrder(stops, c.order)) << names.join(QLatin1Char(' ')).toStdString();
        for (const auto& stop : stops) {
            SCOPED_TRACE(stop.name.toStdString());
            EXPECT_FALSE(stop.name.isEmpty()) << "an unnamed stop: " << names.join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(stop.ringShown) << stop.name.toStdString() << " shows no ring";
            EXPECT_TRUE(stop.inView) << stop.name.toStdString() << " was not scrolled into view";
        }
        // The last control of the compact column lies below a short window: the walk scrolled to it.
        if (c.version == 25 || QLatin1String(c.name) == QLatin1String("compact")) {
            // Round again, to the strip: the column scrolled to it.
            test::FocusWalkOptions untilStrip;
            untilStrip.stopWhen = [](const test::FocusStop& stop) {
                return stop.name == QLatin1String("horizontalCalendar");
            };
            ASSERT_EQ(test::stopNames(test::walkFocus(harness, untilStrip)).last(),
                      QStringLiteral("horizontalCalendar"));
            EXPECT_GT(harness.item(QStringLiteral("homeScroller"))->property("contentY").toDouble(), 0);
            // Its ringed cell lies above the tab bar that floats over the column's foot.
            EXPECT_LE(harness.sceneRect(QStringLiteral("calendarCell_2026-01-02")).bottom(), c.size.height() - 100);
        }
        harness.grabPng(QStringLiteral("HomeKeyboard_walk_%1").arg(QString::fromLatin1(c.name)));
    }
}

TEST_F(HomeKeyboardTest, SpaceAndReturnOpenTheModePopoversWhoseArrowsAndReturnChooseAndGiveTheFocusBack)
{
    struct Case
    {
        int version;
        const char* control;
        const char* popover;
        Qt::Key opening;
        std::vector<Qt::Key> keys; // after the opening
        const char* calendarViewMode;
        const char* homeChartRange;
    };
    const Case cases[] = {
        {25,
         "periodMenu",
         "periodMenuPopover",
         Qt::Key_Space,
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return},
         "weekly",
         "daily"},
        {26, "cardHeader", "calendarModePopover", Qt::Key_Return, {Qt::Key_End, Qt::Key_Space}, "monthly", "daily"},
        {26,
         "hourlyTapTarget",
         "chartRangePopover",
         Qt::Key_Space,
         {Qt::Key_Up, Qt::Key_Up, Qt::Key_Enter},
         "daily",
         "weekly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        Settings::calendarViewMode().reset();
        Settings::homeChartRange().reset();
        vexlo::SystemVersion::setMajorVersion(c.version);
        QmlHarness harness({393, 852});
        ASSERT_NE(load(harness), nullptr);
        DisplayFocus focus(harness.window());
        ASSERT_TRUE(focus.hold());
        const QString control = QString::fromLatin1(c.control);
        ASSERT_TRUE(focusOn(harness, control));
        EXPECT_TRUE(harness.showsFocusRing(control));
        press(harness, {c.opening});
        harness.settle(300);
        ASSERT_TRUE(opened(harness, QString::fromLatin1(c.popover)));
        // The highlight the arrows moved, then the key that chooses it.
        press(harness, std::vector<Qt::Key>(c.keys.begin(), c.keys.end() - 1));
        EXPECT_TRUE(
            harness.grabPngLightAndDark(QStringLiteral("HomeKeyboard_%1").arg(QString::fromLatin1(c.popover)), 100));
        press(harness, {c.keys.back()});
        harness.settle(400);
        EXPECT_FALSE(opened(harness, QString::fromLatin1(c.popover)));
        EXPECT_EQ(settings_.calendarViewMode(), QString::fromLatin1(c.calendarViewMode));
        EXPECT_EQ(settings_.homeChartRange(), QString::fromLatin1(c.homeChartRange));
        // The keys go back to what opened the popover (the chart's control when the range changed the chart).
        QQuickItem* focused = harness.window()->activeFocusItem();
        ASSERT_NE(focused, nullptr);
        if (QLatin1String(c.control) != QLatin1String("hourlyTapTarget")) {
            EXPECT_EQ(focused->objectName(), control);
        }

        // Escape closes a popover without a choice.
        if (QLatin1String(c.control) == QLatin1String("periodMenu")) {
            press(harness, {Qt::Key_Return});
            harness.settle(300);
            ASSERT_TRUE(opened(harness, QString::fromLatin1(c.popover)));
            press(harness, {Qt::Key_Down, Qt::Key_Escape});
            harness.settle(300);
            EXPECT_FALSE(opened(harness, QString::fromLatin1(c.popover)));
            EXPECT_EQ(settings_.calendarViewMode(), QStringLiteral("weekly"));
            EXPECT_EQ(harness.window()->activeFocusItem(), harness.item(control));
        }
    }
}

TEST_F(HomeKeyboardTest, TheArrowsMoveTheDayOnTheStripAndTheDaysChartNeverIntoTheFuture)
{
    vexlo::SystemVersion::setMajorVersion(26);
    QmlHarness harness({393, 852});
    HomeModel* model = load(harness);
    ASSERT_NE(model, nullptr);
    DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());

    struct Case
    {
        const char* control;
        std::vector<Qt::Key> keys;
        QDate selected;
    };
    const Case cases[] = {
        {"horizontalCalendar", {Qt::Key_Left}, {2026, 1, 1}},
        {"horizontalCalendar", {Qt::Key_Right, Qt::Key_Right}, {2026, 1, 2}},
        {"horizontalCalendar", {Qt::Key_PageUp}, {2025, 12, 26}},
        {"horizontalCalendar", {Qt::Key_Home}, {2025, 9, 5}},
        {"horizontalCalendar", {Qt::Key_End}, {2026, 1, 2}},
        {"hourlyTapTarget", {Qt::Key_Left, Qt::Key_Left}, {2025, 12, 31}},
        {"hourlyTapTarget", {Qt::Key_PageDown}, {2026, 1, 2}},
        {"hourlyTapTarget", {Qt::Key_PageUp, Qt::Key_Right}, {2025, 12, 27}},
        {"hourlyTapTarget", {Qt::Key_Home}, {2025, 11, 21}},
        {"hourlyTapTarget", {Qt::Key_End, Qt::Key_Right}, {2026, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.control << " to " << c.selected.toString().toStdString());
        // Another program's window on the shared display may have taken the activation meanwhile.
        ASSERT_TRUE(focus.hold());
        ASSERT_TRUE(focusOn(harness, QString::fromLatin1(c.control)));
        press(harness, c.keys);
        harness.settle(400);
        EXPECT_EQ(dayOf(model->selectedDate()), c.selected);
        const QQuickItem* focused = harness.window()->activeFocusItem();
        ASSERT_NE(focused, nullptr) << "the window lost the keys";
        EXPECT_EQ(focused->objectName(), QString::fromLatin1(c.control)) << "the control keeps the keys";
    }
    // The strip's ring sits on the selected cell, in view.
    ASSERT_TRUE(focusOn(harness, QStringLiteral("horizontalCalendar")));
    press(harness, {Qt::Key_Left, Qt::Key_Left, Qt::Key_Left});
    harness.settle(400);
    QQuickItem* cell = harness.item(QStringLiteral("calendarCell_2025-12-30"));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(QmlHarness::showsFocusRing(cell));
    EXPECT_TRUE(test::isInView(cell));
    EXPECT_EQ(harness.accessibleName(QStringLiteral("horizontalCalendar")),
              QStringLiteral("Days, Tuesday, December 30 selected"));
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("HomeKeyboard_strip"), 100));
}

TEST_F(HomeKeyboardTest, TheWeekAndRangeChartsPickDaysWithTheArrowsAsTapsOnTheirBarsDo)
{
    vexlo::SystemVersion::setMajorVersion(26);
    QmlHarness harness({393, 852});
    HomeModel* model = load(harness);
    ASSERT_NE(model, nullptr);
    DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());

    // A week range chart beside one day: the arrows pick days from the day on show.
    settings_.setHomeChartRange(QStringLiteral("weekly"));
    harness.settle(600);
    ASSERT_TRUE(focusOn(harness, QStringLiteral("weeklyChart")));
    EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("weeklyChart")));
    press(harness, {Qt::Key_Left});
    EXPECT_EQ(dayOf(model->chartPickedDate()), QDate(2026, 1, 1));
    EXPECT_EQ(dayOf(model->selectedDate()), QDate(2026, 1, 1));
    press(harness, {Qt::Key_Home});
    EXPECT_EQ(dayOf(model->selectedDate()), QDate(2025, 12, 28)) << "the week's first day";
    press(harness, {Qt::Key_Space});
    harness.settle(300);
    EXPECT_TRUE(opened(harness, QStringLiteral("chartRangePopover"))) << "as a tap on the chart's background";
    press(harness, {Qt::Key_Escape});
    harness.settle(300);

    // The week's own chart: the arrows select bars; Space drops the selection and Return selects the latest.
    settings_.setCalendarViewMode(QStringLiteral("weekly"));
    harness.settle(900);
    ASSERT_TRUE(focusOn(harness, QStringLiteral("weeklyChart")));
    press(harness, {Qt::Key_Left});
    EXPECT_EQ(dayOf(model->chartDateSelection()), QDate(2026, 1, 2)) << "from none, back is the latest";
    press(harness, {Qt::Key_Left, Qt::Key_Left});
    EXPECT_EQ(dayOf(model->chartDateSelection()), QDate(2025, 12, 31));
    // (The chart asks for no selection as a tap on the selected bar does: the tab takes it without an error.)
    press(harness, {Qt::Key_Space});
    EXPECT_FALSE(model->chartDateSelection()) << "the selection is dropped";
    press(harness, {Qt::Key_Return});
    EXPECT_EQ(dayOf(model->chartDateSelection()), QDate(2026, 1, 2));
    EXPECT_TRUE(harness.grabPngLightAndDark(QStringLiteral("HomeKeyboard_weekChart"), 100));
}

} // namespace
