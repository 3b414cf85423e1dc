// The tab list model: its roles, rows changed in place while their number stays, a reset when it changes.
#include "app/shell/tabs/TabItemModel.h"
#include "app/shell/links/Links.h"
#include "app/shell/tabs/MainTabController.h"
#include "tests/app/shell/ShellTestSupport.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vexlo;

namespace {

// Keeps the tables below short. The symbol is the same for each tab, as no test here tells tabs
// apart by it.
TabItem tab(int value, const char* title, TabScreens::Screen screen, const char* role = "tab")
{
    return {value, QString::fromLatin1(title), QStringLiteral("sparkles"), screen, QString::fromLatin1(role)};
}

// Reads a cell by role name through a reverse lookup in roleNames(). A name that is not there
// gives key 0, which is Qt::DisplayRole, so a mistyped name reads another role and does not fail
// by itself.
QVariant at(const TabItemModel& model, int row, const QByteArray& role)
{
    return model.data(model.index(row), model.roleNames().key(role));
}

} // namespace

TEST(TabItemModel, RowsCarryTheTabsAndMarkTheOneOnShow)
{
    TabItemModel model;
    // Watches the model's signals and aborts the test program as soon as the model breaks a rule
    // of QAbstractItemModel.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The last argument is the value of the tab on show and not its row: 3 marks row 1 here.
    model.setItems(
        {tab(0, "Steps", TabScreens::HomeView), tab(3, "Outdoor Run", TabScreens::WorkoutHomeView, "prominent")}, 3);
    ASSERT_EQ(model.count(), 2);
    EXPECT_EQ(at(model, 1, "value"), 3);
    EXPECT_EQ(at(model, 1, "title"), QStringLiteral("Outdoor Run"));
    EXPECT_EQ(at(model, 1, "symbol"), QStringLiteral("sparkles"));
    EXPECT_EQ(at(model, 1, "screen"), TabScreens::WorkoutHomeView);
    EXPECT_EQ(at(model, 1, "screenName"), QStringLiteral("WorkoutHomeView"));
    EXPECT_EQ(at(model, 1, "screenAddress"), QStringLiteral("qrc:/qt/qml/Vexlo/Shell/WorkoutTabScreen.qml"));
    EXPECT_EQ(at(model, 0, "screenAddress"), QString());
    EXPECT_EQ(at(model, 1, "tabRole"), QStringLiteral("prominent"));
    EXPECT_EQ(at(model, 0, "selected"), false);
    EXPECT_EQ(at(model, 1, "selected"), true);
    // Row 2 is one past the end, so its index is invalid and data has to answer with an invalid
    // variant.
    EXPECT_FALSE(model.data(model.index(2), model.roleNames().key("title")).isValid());
}

TEST(TabItemModel, ASelectionChangeTouchesOnlyTheTwoRowsAndTheirMark)
{
    TabItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QList<TabItem> tabs{tab(0, "Home", TabScreens::HomeView), tab(1, "History", TabScreens::HistoryView),
                              tab(2, "Insights", TabScreens::InsightsView)};
    model.setItems(tabs, 0);
    // The spies are attached after the first setItems, so the filling of the model is not counted.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy count(&model, &TabItemModel::countChanged);

    model.setItems(tabs, 2);
    // From value 0 to value 2: row 0 loses the mark, then row 2 gains it, with one signal each.
    // Row 1 is not mentioned.
    ASSERT_EQ(changed.count(), 2);
    const int selected = model.roleNames().key("selected");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(changed[i][0].toModelIndex().row(), i == 0 ? 0 : 2);
        // The third argument of dataChanged is the list of roles. Naming just this one spares
        // views from reading the title and screen again; an empty list would mean that all roles
        // changed.
        EXPECT_EQ(changed[i][2].value<QList<int>>(), QList<int>{selected});
    }
    // The same tabs and the same tab on show: nothing to tell.
    changed.clear();
    model.setItems(tabs, 2);
    EXPECT_EQ(changed.count(), 0);
    // A renamed tab changes its title only.
    QList<TabItem> renamed = tabs;
    renamed[1].title = QStringLiteral("Verlauf");
    model.setItems(renamed, 2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{model.roleNames().key("title")});
    // The model had three rows throughout, so none of the updates may reset it, which would make
    // views build their items anew.
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(count.count(), 0);
}

TEST(TabItemModel, ADifferentNumberOfTabsResetsTheRows)
{
    TabItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy count(&model, &TabItemModel::countChanged);
    // From 0 rows to 1 and then back to 0: each step is one reset and one countChanged. No tab
    // here has the value 0, so the model also has to cope with a selection that matches no row.
    model.setItems({tab(3, "Outdoor Run", TabScreens::WorkoutHomeView, "search")}, 0);
    EXPECT_EQ(model.count(), 1);
    model.setItems({}, 0);
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(reset.count(), 2);
    EXPECT_EQ(count.count(), 2);
}

TEST(TabItemModel, TheTabALinkToTheWorkoutTabShowsIsOneOfTheTabContainer)
{
    // What the links choose matches the tabs each layout has, with and without a workout set up.
    for (const int version : {25, 26, 27}) {
        for (const bool setUp : {false, true}) {
            SCOPED_TRACE(version);
            SCOPED_TRACE(setUp);
            // A label with no content is enough, as its presence alone says that a workout is set
            // up.
            const auto tabs =
                MainTabController::tabsFor(version, setUp ? std::optional(WorkoutTabLabel{}) : std::nullopt);
            // The links give a tab value, and it has to be found in the list built for the same
            // version and setup; otherwise a link would choose a tab that the layout does not
            // have.
            const qint64 chosen = links::tabShowingWorkouts(version, setUp);
            const auto tab =
                std::find_if(tabs.cbegin(), tabs.cend(), [&](const TabItem& t) { return t.value == chosen; });
            // Leaves the test before the iterator is read below, which is not allowed at the end
            // of the list.
            ASSERT_NE(tab, tabs.cend());
            // The workout screen is expected only from version 26 on and with a workout set up.
            // Version 25 with a workout and version 26 without one both lead to the activity list.
            const bool workoutTab = version >= 26 && setUp;
            EXPECT_EQ(tab->screen, workoutTab ? TabScreens::WorkoutHomeView : TabScreens::ActivityView);
        }
    }
}

TEST(TabScreens, EachScreenHasItsNameAndTheFileThatShowsIt)
{
    // The home screen is made by the tab screen itself; every other one loads its own file.
    const struct
    {
        TabScreens::Screen screen;
        const char* name;
        const char* file;
    } cases[] = {
        {TabScreens::HomeView, "HomeView", ""},
        {TabScreens::HistoryView, "HistoryView", "HistoryTabScreen.qml"},
        {TabScreens::ActivityView, "ActivityView", "ActivityTabScreen.qml"},
        {TabScreens::InsightsView, "InsightsView", "InsightsTabScreen.qml"},
        {TabScreens::SettingsView, "SettingsView", "SettingsTabScreen.qml"},
        {TabScreens::WorkoutHomeView, "WorkoutHomeView", "WorkoutTabScreen.qml"},
    };
    // The table is written by hand, so a new screen is covered only once it has a row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TabScreens::name(c.screen), QLatin1String(c.name));
        const QString file = QLatin1String(c.file);
        // HomeView must give an empty address, while HistoryView gives
        // qrc:/qt/qml/Vexlo/Shell/HistoryTabScreen.qml.
        EXPECT_EQ(TabScreens::address(c.screen), file.isEmpty() ? QString() : "qrc:/qt/qml/Vexlo/Shell/" + file);
        if (!file.isEmpty()) {
            // The address names a file the shell's module holds ("qrc:/..." is ":/..." to QFile).
            EXPECT_TRUE(QFile::exists(TabScreens::address(c.screen).mid(3))) << "no such file";
        }
    }
}
