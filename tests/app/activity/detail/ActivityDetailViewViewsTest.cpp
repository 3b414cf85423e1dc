// The workout detail screen in the harness: the controls of both layouts in every state, their commands, the
// menu, the presentations over the stats sheet and what they hand back, the delete flow, the share sheet, and
// grabs of the whole screen in light and dark. The screen's state and replay are recording stand-ins whose
// state the tests set directly; their own logic has tests of its own.
#include "app/activity/detail/ActivityDetailChrome.h"
#include "app/activity/detail/ActivityDetailModel.h"
#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/activity/replay/RouteReplay.h"
#include "app/activity/share/ActivityShareController.h"
#include "app/presentation/share/ShareOptions.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/maps/MapCoordinate.h"
#include "platform/ui/Platform.h"
#include "platform/ui/ViewServices.h"
#include "platform/ui/style/Appearance.h"
#include "platform/ui/style/Colors.h"
#include "tests/app/activity/ScriptedDetailServices.h"
#include "tests/app/presentation/share/InstalledShareServices.h"
#include "tests/support/FileChooserSteps.h"
#include "tests/support/QmlHarness.h"

#include <QDir>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <cmath>

Q_IMPORT_QML_PLUGIN(Vexlo_ActivityPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_MapsPlugin)

using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace vexlo::activity {
namespace {

// The share sheets these views open save and publish through services of the test's own.
[[maybe_unused]] ::testing::Environment* const shareServices =
    ::testing::AddGlobalTestEnvironment(new vexlo::test::ShareServicesEnvironment);

/// The screen's state with its commands written down in the order they come.
class RecordingModel : public ActivityDetailModel
{
    Q_OBJECT
public:
    explicit RecordingModel(QStringList& log) : log_(log) {}
    // QML finds methods by name through the meta-object, starting at the most derived class, so
    // the view's calls land here. Each command just writes its name: no state changes, and a test
    // that needs a result of the command sets the property itself.
    Q_INVOKABLE void start() { log_ << QStringLiteral("start"); }
    Q_INVOKABLE void stop() { log_ << QStringLiteral("stop"); }
    Q_INVOKABLE void loadRoute() { log_ << QStringLiteral("loadRoute"); }
    // The score becomes part of the entry, so a save of 7 reads "saveEffort(7)" and a wrong
    // argument fails the same comparison as a wrong command.
    Q_INVOKABLE void saveEffort(int score) { log_ << QStringLiteral("saveEffort(%1)").arg(score); }
    Q_INVOKABLE void clearEffort() { log_ << QStringLiteral("clearEffort"); }
    Q_INVOKABLE void clearEffortError() { log_ << QStringLiteral("clearEffortError"); }
    Q_INVOKABLE void confirmDeleteWorkout() { log_ << QStringLiteral("confirmDeleteWorkout"); }
    Q_INVOKABLE void clearDeletionFailure() { log_ << QStringLiteral("clearDeletionFailure"); }
    Q_INVOKABLE void openHealthAccess() { log_ << QStringLiteral("openHealthAccess"); }

private:
    QStringList& log_;
};

/// The replay with its commands written down in the same log.
class RecordingReplay : public RouteReplay
{
    Q_OBJECT
public:
    // Takes the list that the model writes to. With two lists, an order such as exitPlayback
    // before confirmDeleteWorkout could not be checked.
    explicit RecordingReplay(QStringList& log) : log_(log) {}
    Q_INVOKABLE void startPlayback() { log_ << QStringLiteral("startPlayback"); }
    Q_INVOKABLE void togglePlayback() { log_ << QStringLiteral("togglePlayback"); }
    Q_INVOKABLE void exitPlayback() { log_ << QStringLiteral("exitPlayback"); }

private:
    QStringList& log_;
};

const QUrl detailView(QStringLiteral("qrc:/qt/qml/Vexlo/Activity/ActivityDetailView.qml"));

// Sets the process-wide system version for one block. Declare it before the Screen: the view then
// loads under this version, and the Screen is destroyed before the version goes back.
struct SystemVersionScope
{
    explicit SystemVersionScope(int version) { vexlo::SystemVersion::setMajorVersion(version); }
    // Goes back to the platform's default and not to the value found on entry, so scopes are used
    // one after another and not nested.
    ~SystemVersionScope() { vexlo::SystemVersion::setMajorVersion(ui::Platform::defaultSystemVersion); }
};

// The outdoor run that the tests load unless told otherwise. Later expectations rest on its
// values: the kind and the outdoor flag give "Outdoor Run", 5230 gives the distance "5.23", and
// the start day ends up in the GPX file name.
WorkoutData run()
{
    WorkoutData workout;
    // A fixed id, because separate calls of run() must describe the same workout: one call stores
    // the record, another loads the view, and the stats test compares the id with a third.
    workout.id = QUuid::fromString(u"3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    workout.workoutType = QStringLiteral("Running");
    workout.isIndoor = false;
    // Given in UTC so that the moment does not depend on the machine's time zone.
    workout.startDate = QDateTime(QDate(2025, 3, 2), QTime(7, 5), QTimeZone::utc());
    workout.endDate = workout.startDate.addSecs(1815);
    workout.duration = 1815;
    workout.distance = 5230;
    workout.averagePace = 5.79;
    return workout;
}

/// A loop through a park: enough points for a line with bends.
QList<maps::Coordinate> parkLoop()
{
    QList<maps::Coordinate> route;
    // The end is included, which gives 61 points; the tests that count coordinates expect that
    // number.
    for (int i = 0; i <= 60; ++i) {
        // Runs from 0 to a full turn, so the last point falls on the first again, up to rounding,
        // and the loop closes.
        const double t = i / 60.0 * 2 * M_PI;
        // The sin(3t) term bends the ellipse. At i = 15, t is a quarter turn: sin(t) is 1 and
        // sin(3t) is -1, so the latitude is 51.5073 + 0.004 - 0.001 = 51.5103 and the longitude is
        // -0.1657.
        route.append({51.5073 + 0.004 * std::sin(t) + 0.001 * std::sin(3 * t), -0.1657 + 0.007 * std::cos(t)});
    }
    return route;
}

// Looks the colour up for the appearance the harness has at the time of the call, so the same
// expectation holds in light and in dark.
QColor red(const QmlHarness& harness)
{
    return ui::Colors::value(ui::Colors::Name::SystemRed, harness.viewServices().appearance.isDark());
}

QColor label(const QmlHarness& harness)
{
    return ui::Colors::value(ui::Colors::Name::Label, harness.viewServices().appearance.isDark());
}

/// One screen in the harness over the recording state and replay.
struct Screen
{
    // Must stay ahead of the model and the replay: members are built in the order of declaration,
    // and both take a reference to this list.
    QStringList log;
    RecordingModel model{log};
    RecordingReplay replay{log};
    // Empty once the destructor has reset it; the helpers below go through it, and those that use
    // the root need a successful load() first.
    std::unique_ptr<QmlHarness> harness;
    /// The stores the screen hands its share sheet; none: the sheet finds no record.
    activity::ActivityDetailServices* services = nullptr;

    // The default size is narrow enough for the compact width; tests of the regular width pass
    // 1024 by 768.
    explicit Screen(QSize size = {393, 852}, Scheme scheme = Scheme::Light)
        : harness(std::make_unique<QmlHarness>(size, scheme))
    {
        // Both objects are members of this struct, so the QML engine must never delete them;
        // explicit C++ ownership keeps its garbage collector away.
        QQmlEngine::setObjectOwnership(&model, QQmlEngine::CppOwnership);
        QQmlEngine::setObjectOwnership(&replay, QQmlEngine::CppOwnership);
    }
    ~Screen()
    {
        // The view goes before the state it was given.
        harness.reset();
    }

    [[nodiscard]] bool load(const WorkoutData& workout = run())
    {
        if (!harness->load(detailView, {{QStringLiteral("workout"), workoutValue(workout)},
                                        {QStringLiteral("model"), QVariant::fromValue<QObject*>(&model)},
                                        {QStringLiteral("replay"), QVariant::fromValue<QObject*>(&replay)},
                                        {QStringLiteral("services"), QVariant::fromValue<QObject*>(services)}}))
            return false;
        // Lets the event loop run, so that what the view does on appearing has happened before the
        // test looks. The log then already holds "start".
        harness->settle(60);
        return true;
    }

    // Puts the model in the state of a finished route load. An empty list means no route, while a
    // single point still sets hasRoute, which is how the tests show that one point is not enough
    // for a play button.
    void withRoute(const QList<maps::Coordinate>& route = parkLoop())
    {
        // setProperty takes the name as a string and the compiler cannot check it: a misspelt name
        // just adds a dynamic property that the view does not read. Rename these together with the
        // model's properties.
        model.setProperty("routeCoordinates", QVariant::fromValue(route));
        model.setProperty("hasRoute", !route.isEmpty());
        model.setProperty("isLoadingRoute", false);
    }
    void presentStats(int detent = 1)
    {
        // The height is chosen before the sheet is presented, so the sheet comes up at that
        // height. 0 is the peek, 2 the large height and 1 lies between.
        model.setProperty("selectedDetent", detent);
        model.setProperty("isStatsSheetPresented", true);
        // A longer wait than after a plain property change, because the sheet has to rise before
        // its items are looked at or tapped.
        harness->settle(360);
    }
    QQuickItem* root() const { return harness->root(); }
    // Reads the chrome from the view's own `chrome` property, so the colours compared are those
    // this very screen uses.
    ActivityDetailChrome* chrome() const { return root()->property("chrome").value<ActivityDetailChrome*>(); }
    // Gives null when nothing has that name. Tests use this both ways: they assert that an item
    // exists, and that the share controller does not exist while its sheet is closed.
    QObject* find(const char* name) const { return harness->find(QString::fromLatin1(name)); }
    bool shown(const QString& name) const { return harness->isShown(name); }
};

/// The detail screen's records as the workout database keeps them.
test::ScriptedDetailServices storedIn(WorkoutRepository& repository)
{
    test::ScriptedDetailServices scripted;
    // Captures the repository by reference, so the repository has to outlive the services made
    // from this. The tests declare it first.
    scripted.stored = [&repository](const QUuid& id) { return repository.get(id); };
    return scripted;
}

// Filters `names` down to those on screen and keeps their order. An expected list must therefore
// follow the order of the candidates, and a control that should be hidden fails the comparison
// just as a missing one does.
QStringList shownOf(const Screen& screen, const QStringList& names)
{
    QStringList shown;
    for (const QString& name : names) {
        if (screen.shown(name))
            shown << name;
    }
    return shown;
}

} // namespace

// Compares the complete set of visible controls with each case's list, and then the enabled state,
// the accessible names and the play button's look.
TEST(ActivityDetailView, ShowsTheControlsOfEachLayoutForEachState)
{
    // Candidates in the order shownOf() reports them; the `shown` lists below keep to it.
    const QStringList toolbarItems{"toolbarCloseButton", "toolbarExitReplayButton", "toolbarPlayButton",
                                   "toolbarMenuButton"};
    // The row has two play buttons: the round one starts a replay, and the other pauses and
    // resumes once the replay is up.
    const QStringList rowItems{"rowCloseButton", "rowExitReplayButton", "rowPlayButton", "rowRoundPlayButton",
                               "rowMenuButton"};
    // `none` leaves the model's route properties as the model made them, `onePoint` sets a route
    // of one coordinate and `loop` the 61 points of parkLoop().
    enum Route { none, onePoint, loop };
    struct Case
    {
        const char* name;
        int version;
        QSize size;
        Route route;
        bool playback;
        bool playing;
        // Index of the sheet's height: 0 the peek, 1 the middle, 2 the large height.
        int detent;
        QStringList shown;
        // Whether the bar or row as a whole is enabled. Buttons stay visible when it is not, so
        // this is checked apart from `shown`.
        bool enabled;
        const char* playSymbol; // the shown play button's symbol, "" without one
        const char* playLabel;
    };
    // The cases at heights 0 and 2 belong together: at 393 wide the toolbar is disabled at height
    // 2 but not at 0, and at 1024 wide it stays enabled at height 2. It takes both the narrow
    // width and the large height to switch the controls off.
    const QList<Case> cases{
        {"toolbar, a route",
         26,
         {393, 852},
         loop,
         false,
         false,
         1,
         {"toolbarCloseButton", "toolbarPlayButton", "toolbarMenuButton"},
         true,
         "play.fill",
         "Play"},
        {"toolbar, no route",
         26,
         {393, 852},
         none,
         false,
         false,
         1,
         {"toolbarCloseButton", "toolbarMenuButton"},
         true,
         "",
         ""},
        {"toolbar, a single point",
         26,
         {393, 852},
         onePoint,
         false,
         false,
         1,
         {"toolbarCloseButton", "toolbarMenuButton"},
         true,
         "",
         ""},
        {"toolbar, replay playing",
         27,
         {393, 852},
         loop,
         true,
         true,
         1,
         {"toolbarCloseButton", "toolbarExitReplayButton", "toolbarPlayButton"},
         true,
         "pause.fill",
         "Pause"},
        {"toolbar, replay paused",
         26,
         {393, 852},
         loop,
         true,
         false,
         0,
         {"toolbarCloseButton", "toolbarExitReplayButton", "toolbarPlayButton"},
         true,
         "play.fill",
         "Play"},
        {"toolbar, compact at the large height",
         26,
         {393, 852},
         loop,
         false,
         false,
         2,
         {"toolbarCloseButton", "toolbarPlayButton", "toolbarMenuButton"},
         false,
         "play.fill",
         "Play"},
        {"toolbar, compact at the peek",
         26,
         {393, 852},
         loop,
         false,
         false,
         0,
         {"toolbarCloseButton", "toolbarPlayButton", "toolbarMenuButton"},
         true,
         "play.fill",
         "Play"},
        {"toolbar, regular at the large height",
         26,
         {1024, 768},
         loop,
         false,
         false,
         2,
         {"toolbarCloseButton", "toolbarPlayButton", "toolbarMenuButton"},
         true,
         "play.fill",
         "Play"},
        {"row, a route",
         25,
         {393, 852},
         loop,
         false,
         false,
         1,
         {"rowCloseButton", "rowRoundPlayButton", "rowMenuButton"},
         true,
         "play.fill",
         "Play"},
        {"row, no route", 25, {393, 852}, none, false, false, 1, {"rowCloseButton", "rowMenuButton"}, true, "", ""},
        {"row, a single point",
         25,
         {393, 852},
         onePoint,
         false,
         false,
         1,
         {"rowCloseButton", "rowMenuButton"},
         true,
         "",
         ""},
        {"row, replay playing",
         25,
         {393, 852},
         loop,
         true,
         true,
         1,
         {"rowCloseButton", "rowExitReplayButton", "rowPlayButton"},
         true,
         "pause.fill",
         "Pause"},
        {"row, replay paused",
         25,
         {393, 852},
         loop,
         true,
         false,
         1,
         {"rowCloseButton", "rowExitReplayButton", "rowPlayButton"},
         true,
         "play.fill",
         "Play"},
        {"row, compact at the large height",
         25,
         {393, 852},
         loop,
         false,
         false,
         2,
         {"rowCloseButton", "rowRoundPlayButton", "rowMenuButton"},
         false,
         "play.fill",
         "Play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Before the Screen, as the layout depends on the version when the view loads.
        SystemVersionScope version(c.version);
        Screen screen(c.size);
        ASSERT_TRUE(screen.load());
        if (c.route == loop)
            screen.withRoute();
        else if (c.route == onePoint)
            screen.withRoute({{51.5073, -0.1657}});
        // Just the height is set and the sheet is not presented: the controls follow
        // selectedDetent alone here.
        screen.model.setProperty("selectedDetent", c.detent);
        // Mode and playing are two properties, as a paused replay is still a replay: the exit
        // button stays while the play button goes back to "play.fill".
        screen.replay.setProperty("isPlaybackMode", c.playback);
        screen.replay.setProperty("isPlaying", c.playing);
        screen.harness->settle(60);

        // 26 is the first version with the toolbar; 25 gets the button row. The two checks below
        // make sure that exactly one of them is on screen.
        const bool toolbar = c.version >= 26;
        EXPECT_EQ(screen.shown(QStringLiteral("detailToolbar")), toolbar);
        EXPECT_EQ(screen.shown(QStringLiteral("detailButtonRow")), !toolbar);
        EXPECT_EQ(shownOf(screen, toolbar ? toolbarItems : rowItems), c.shown);
        const QString controls = toolbar ? QStringLiteral("detailToolbar") : QStringLiteral("detailButtonRow");
        // Reads the container and not each button, because in Qt Quick a disabled item disables
        // its children too.
        EXPECT_EQ(screen.harness->item(controls)->isEnabled(), c.enabled);
        EXPECT_EQ(screen.harness->accessibleName(toolbar ? "toolbarCloseButton" : "rowCloseButton"),
                  QStringLiteral("Close"));

        // The name of the play button this case should show. The toolbar keeps one button for both
        // modes; in the row, playback selects "rowPlayButton" and otherwise "rowRoundPlayButton".
        const QString play =
            toolbar ? QStringLiteral("toolbarPlayButton")
                    : (c.playback ? QStringLiteral("rowPlayButton") : QStringLiteral("rowRoundPlayButton"));
        // Cases without a play button end here, since the item read below would not be on screen.
        // These are the ones with no route or a single point.
        if (QString::fromLatin1(c.playSymbol).isEmpty())
            continue;
        // The two layouts use different button types, and the symbol's property is named
        // differently in each.
        EXPECT_EQ(screen.harness->item(play)->property(toolbar ? "symbol" : "symbolName").toString(),
                  QString::fromLatin1(c.playSymbol));
        // The spoken name has to change with the symbol: "Pause" while the replay runs, "Play"
        // otherwise.
        EXPECT_EQ(screen.harness->accessibleName(play), QString::fromLatin1(c.playLabel));
        if (toolbar) { // the prominent glass in the kind's colour
            EXPECT_EQ(screen.harness->item(play)->property("tint").value<QColor>(), screen.chrome()->kindColor());
        }
    }
}

// Taps each control and compares the whole log, so an extra command fails as well as a missing
// one.
TEST(ActivityDetailView, EachControlRunsItsCommand)
{
    struct Case
    {
        const char* name;
        int version;
        bool playback;
        const char* button;
        // Closing logs exitPlayback even when no replay is on: the view ends playback
        // unconditionally and then dismisses.
        QStringList log;
        bool dismisses;
    };
    // The toolbar's play button logs togglePlayback in both modes, while the row starts a replay
    // with startPlayback and toggles only once in it. The commands do not depend on isPlaying,
    // which these cases leave alone.
    const QList<Case> cases{
        {"toolbar play", 26, false, "toolbarPlayButton", {"togglePlayback"}, false},
        {"toolbar pause", 26, true, "toolbarPlayButton", {"togglePlayback"}, false},
        {"toolbar exit replay", 26, true, "toolbarExitReplayButton", {"exitPlayback"}, false},
        {"toolbar close", 26, false, "toolbarCloseButton", {"exitPlayback"}, true},
        {"toolbar close during replay", 26, true, "toolbarCloseButton", {"exitPlayback"}, true},
        {"row play starts replay", 25, false, "rowRoundPlayButton", {"startPlayback"}, false},
        {"row pause", 25, true, "rowPlayButton", {"togglePlayback"}, false},
        {"row exit replay", 25, true, "rowExitReplayButton", {"exitPlayback"}, false},
        {"row close", 25, false, "rowCloseButton", {"exitPlayback"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemVersionScope version(c.version);
        Screen screen;
        ASSERT_TRUE(screen.load());
        screen.withRoute();
        screen.replay.setProperty("isPlaybackMode", c.playback);
        screen.harness->settle(60);
        // The signal is declared by the QML root, so there is no C++ member to point to and the
        // spy takes its name as a string.
        QSignalSpy dismissed(screen.root(), SIGNAL(dismiss()));
        // Loading has already logged "start"; cleared here, so that the log holds what the tap
        // caused and nothing else.
        screen.log.clear();
        ASSERT_TRUE(screen.harness->tap(QString::fromLatin1(c.button)));
        EXPECT_EQ(screen.log, c.log);
        EXPECT_EQ(dismissed.count(), c.dismisses ? 1 : 0);
    }

    // In compact width at the large height nothing answers.
    for (const int version : {26, 25}) {
        // One version for each layout, 26 for the toolbar and 25 for the row, as each disables its
        // own container.
        SystemVersionScope scope(version);
        Screen screen;
        ASSERT_TRUE(screen.load());
        screen.withRoute();
        screen.model.setProperty("selectedDetent", 2);
        screen.harness->settle(60);
        QSignalSpy dismissed(screen.root(), SIGNAL(dismiss()));
        screen.log.clear();
        // The results of these taps are left unchecked on purpose: the controls are disabled, and
        // what counts is that the log, the signal and the menu stay untouched.
        for (const char* name : version >= 26
                                    ? QList<const char*>{"toolbarCloseButton", "toolbarPlayButton", "toolbarMenuButton"}
                                    : QList<const char*>{"rowCloseButton", "rowRoundPlayButton", "rowMenuButton"})
            screen.harness->tap(QString::fromLatin1(name));
        EXPECT_TRUE(screen.log.isEmpty()) << version << ": " << screen.log.join(u',').toStdString();
        EXPECT_EQ(dismissed.count(), 0) << version;
        // The share entry stands for the whole menu: were it shown, the menu button would have
        // answered.
        EXPECT_FALSE(screen.shown(QStringLiteral("detailMenuEntry_share"))) << version;
    }
}

// Opens the menu in each layout and picks each entry in turn, which gives six runs of the same
// checks.
TEST(ActivityDetailView, TheMenuOffersShareMapSettingsAndARedDelete)
{
    struct Entry
    {
        const char* action;
        const char* flag;      // the model's presentation flag the entry raises
        const char* presented; // what shows it, with its `open` bound to the flag ("" for the share sheet)
    };
    const QList<Entry> entries{
        {"share", "isPresentingSharePreview", ""},
        {"mapSettings", "showMapSettingsSheet", "mapSettingsSheet"},
        {"delete", "showDeleteConfirmation", "deleteConfirmation"},
    };
    for (const int version : {26, 25}) {
        SCOPED_TRACE(version);
        SystemVersionScope scope(version);
        const QString button = version >= 26 ? QStringLiteral("toolbarMenuButton") : QStringLiteral("rowMenuButton");
        for (const Entry& entry : entries) {
            SCOPED_TRACE(entry.action);
            // A fresh screen for each entry, so that no flag is left raised by the entry before
            // it.
            Screen screen;
            ASSERT_TRUE(screen.load());
            screen.withRoute();
            ASSERT_TRUE(screen.harness->tap(button));
            // The menu must have opened before its texts, symbols and dividers can be read.
            screen.harness->settle(200);
            EXPECT_EQ(screen.harness->text("detailMenuText_share"), QStringLiteral("Share"));
            EXPECT_EQ(screen.harness->text("detailMenuText_mapSettings"), QStringLiteral("Map Settings"));
            EXPECT_EQ(screen.harness->text("detailMenuText_delete"), QStringLiteral("Delete"));
            const auto symbol = [&](const char* action) {
                return screen.harness->item(QStringLiteral("detailMenuSymbol_") + QLatin1String(action))
                    ->property("name")
                    .toString();
            };
            EXPECT_EQ(symbol("share"), QStringLiteral("square.and.arrow.up"));
            EXPECT_EQ(symbol("mapSettings"), QStringLiteral("map"));
            EXPECT_EQ(symbol("delete"), QStringLiteral("trash"));
            // Dividers between share and map settings and before delete.
            EXPECT_FALSE(screen.shown(QStringLiteral("detailMenuDivider_share")));
            // A divider carries the name of the entry it stands above, so the first entry has
            // none.
            EXPECT_TRUE(screen.shown(QStringLiteral("detailMenuDivider_mapSettings")));
            EXPECT_TRUE(screen.shown(QStringLiteral("detailMenuDivider_delete")));
            // Delete is red: the whole entry in the toolbar's menu, the symbol alone in the row's.
            EXPECT_EQ(screen.harness->item("detailMenuSymbol_delete")->property("color").value<QColor>(),
                      red(*screen.harness));
            // The one colour that depends on the layout: from version 26 the text is red like the
            // symbol, and in the row's menu it keeps the label colour.
            EXPECT_EQ(screen.harness->item("detailMenuText_delete")->property("color").value<QColor>(),
                      version >= 26 ? red(*screen.harness) : label(*screen.harness));
            // The control for the red checks: another entry's symbol must keep the label colour.
            EXPECT_EQ(screen.harness->item("detailMenuSymbol_share")->property("color").value<QColor>(),
                      label(*screen.harness));
            // The role tells assistive technology that this is an entry of a menu and not a plain
            // button.
            EXPECT_EQ(screen.harness->accessibleRole("detailMenuEntry_delete"), QAccessible::MenuItem);

            ASSERT_TRUE(screen.harness->tap(QStringLiteral("detailMenuEntry_") + QLatin1String(entry.action)));
            screen.harness->settle(200);
            EXPECT_FALSE(screen.shown(QStringLiteral("detailMenuEntry_share"))); // the menu closed
            // Reads all three flags after each tap. `other` and `entry` refer to elements of the
            // same list, so equal addresses mean the same entry: its flag must be true and the
            // other two false.
            for (const Entry& other : entries)
                EXPECT_EQ(screen.model.property(other.flag).toBool(), &other == &entry) << other.flag;
            // Share has no `open` property to read here; its sheet is followed in a test of its
            // own further down.
            if (*entry.presented) {
                EXPECT_TRUE(screen.find(entry.presented)->property("open").toBool());
            }
            EXPECT_TRUE(screen.find("detailSheets")->property("visible").toBool());
        }
    }
}

// Walks one screen through cancel, confirm, progress, failure and success. The recording model
// performs nothing, so each stage is set by hand and the steps depend on their order.
TEST(ActivityDetailView, DeletingLeavesReplayFirstAndClosesOnlyOnceTheWorkoutIsGone)
{
    SystemVersionScope scope(26);
    Screen screen;
    ASSERT_TRUE(screen.load());
    screen.withRoute();
    // Puts the screen in a replay, the situation in which the order of the two commands matters.
    screen.replay.setProperty("isPlaybackMode", true);
    QSignalSpy dismissed(screen.root(), SIGNAL(dismiss()));
    QObject* confirmation = screen.find("deleteConfirmation");
    ASSERT_TRUE(confirmation);

    // Cancel: the flag falls, nothing else happens.
    screen.model.setProperty("showDeleteConfirmation", true);
    // Checked without settling: a property change runs the dependent bindings at once.
    EXPECT_TRUE(confirmation->property("open").toBool());
    screen.log.clear();
    // Emits the dialog's signal by name, as its button would. Within one thread the call is
    // direct, so the handlers have run when it returns.
    QMetaObject::invokeMethod(confirmation, "cancelled");
    EXPECT_FALSE(screen.model.property("showDeleteConfirmation").toBool());
    EXPECT_FALSE(confirmation->property("open").toBool());
    EXPECT_TRUE(screen.log.isEmpty());

    // Delete: replay ends, then the deletion starts; the screen stays until the model says the workout is gone.
    screen.model.setProperty("showDeleteConfirmation", true);
    QMetaObject::invokeMethod(confirmation, "confirmed");
    // Playback has to end before the deletion begins. The log is compared as a list, so the
    // reverse order fails.
    EXPECT_EQ(screen.log, (QStringList{"exitPlayback", "confirmDeleteWorkout"}));
    EXPECT_FALSE(screen.model.property("showDeleteConfirmation").toBool());
    // Confirming alone must not close the screen, as the deletion may still fail.
    EXPECT_EQ(dismissed.count(), 0);

    // While the health store answers the screen shows that it works, and its controls take no taps.
    EXPECT_FALSE(screen.harness->isShown(QStringLiteral("deletingOverlay")));
    // Set by hand, because the recorded confirmDeleteWorkout() starts no deletion.
    screen.model.setProperty("isDeleting", true);
    screen.harness->settle(300);
    EXPECT_TRUE(screen.harness->isShown(QStringLiteral("deletingOverlay")));
    EXPECT_TRUE(screen.harness->isShown(QStringLiteral("deletingSpinner")));
    EXPECT_EQ(screen.harness->text(QStringLiteral("deletingLabel")), QStringLiteral("Deleting Workout…"));
    screen.harness->grabPngLightAndDark(QStringLiteral("ActivityDetailView_Deleting"), 100);
    // Cleared before the tap on close, which logs exitPlayback whenever it gets through. An empty
    // log and no dismissal show that the overlay took it.
    screen.log.clear();
    (void)screen.harness->tap(QStringLiteral("toolbarCloseButton"));
    EXPECT_EQ(dismissed.count(), 0);
    EXPECT_TRUE(screen.log.isEmpty());
    screen.model.setProperty("isDeleting", false);
    screen.harness->settle(300);
    EXPECT_FALSE(screen.harness->isShown(QStringLiteral("deletingOverlay")));

    // A failure is told and the screen stays.
    QObject* failure = screen.find("deletionFailureAlert");
    ASSERT_TRUE(failure);
    // The alert follows the text: an empty one means there is no failure to tell.
    EXPECT_TRUE(failure->property("text").toString().isEmpty());
    EXPECT_FALSE(screen.harness->isShown(QStringLiteral("deletionFailureAlertCard")));
    screen.model.setProperty("deletionFailureText", QStringLiteral("The workout could not be deleted."));
    screen.harness->settle(300);
    EXPECT_EQ(failure->property("text").toString(), QStringLiteral("The workout could not be deleted."));
    EXPECT_TRUE(screen.harness->isShown(QStringLiteral("deletionFailureAlertCard")));
    EXPECT_EQ(screen.harness->text(QStringLiteral("deletionFailureAlertMessage")),
              QStringLiteral("The workout could not be deleted."));
    screen.log.clear();
    QMetaObject::invokeMethod(failure, "closed");
    EXPECT_EQ(screen.log, QStringList{"clearDeletionFailure"});
    EXPECT_EQ(dismissed.count(), 0);

    // Gone: the screen closes.
    Q_EMIT screen.model.dismissRequested();
    EXPECT_EQ(dismissed.count(), 1);
    // With no deletion under way (and the alert gone) the same tap on close reaches the button.
    screen.model.setProperty("deletionFailureText", QString());
    screen.harness->settle(300);
    screen.log.clear();
    ASSERT_TRUE(screen.harness->tap(QStringLiteral("toolbarCloseButton")));
    // The counterpart to the silent tap during the deletion. Without it, that check could pass
    // merely because the tap never hit the button.
    EXPECT_FALSE(screen.log.isEmpty());
}

// Emits the signals of the map settings sheet and the effort alert, and checks what the view makes
// of them in the model and the replay.
TEST(ActivityDetailView, ThePresentationsHandTheirAnswersBack)
{
    SystemVersionScope scope(26);
    Screen screen;
    ASSERT_TRUE(screen.load());
    screen.withRoute();

    // The map settings sheet: its inputs, the replay length it edits, and its close.
    QObject* mapSettings = screen.find("mapSettingsSheet");
    ASSERT_TRUE(mapSettings);
    screen.replay.setProperty("defaultPlaybackDuration", 45.0);
    screen.model.setProperty("showMapSettingsSheet", true);
    screen.harness->settle(60);
    EXPECT_TRUE(mapSettings->property("open").toBool());
    EXPECT_TRUE(mapSettings->property("hasRoute").toBool());
    EXPECT_EQ(mapSettings->property("routeCoordinateCount").toInt(), 61);
    EXPECT_EQ(mapSettings->property("defaultPlaybackDuration").toDouble(), 45.0);
    // Invalid stands for "no length chosen", which differs from any number; the default of 45
    // applies apart from it.
    EXPECT_FALSE(mapSettings->property("playbackDurationOverride").isValid());
    // A round trip: the sheet reports 90, the view writes it to the replay, and the sheet's own
    // property follows from there. The next two checks cover one half each.
    QMetaObject::invokeMethod(mapSettings, "playbackDurationEdited", Q_ARG(double, 90.0));
    EXPECT_EQ(screen.replay.property("playbackDurationOverride").toDouble(), 90.0);
    EXPECT_EQ(mapSettings->property("playbackDurationOverride").toDouble(), 90.0);
    QMetaObject::invokeMethod(mapSettings, "closeRequested");
    EXPECT_FALSE(screen.model.property("showMapSettingsSheet").toBool());

    // The effort alert: up while an error is held; "Open Health" and the close go to the model.
    QObject* effortAlert = screen.find("effortErrorAlert");
    ASSERT_TRUE(effortAlert);
    // The alert has a value even without an error; hasError tells the two apart.
    EXPECT_FALSE(effortAlert->property("error").value<EffortErrorValue>().hasError);
    screen.model.setProperty("effortError", QVariant::fromValue(effortErrorValue(WorkoutEffortError::notPermitted())));
    screen.harness->settle(60);
    EXPECT_EQ(effortAlert->property("error").value<EffortErrorValue>().kind, EffortErrorValue::Kind::NotPermitted);
    // By now the map settings sheet is closed and the stats sheet was never presented, so this
    // shows the layer visible with just the effort error held.
    EXPECT_TRUE(screen.find("detailSheets")->property("visible").toBool());
    screen.log.clear();
    QMetaObject::invokeMethod(effortAlert, "openHealthRequested");
    QMetaObject::invokeMethod(effortAlert, "closed");
    // Two separate signals give two commands, in this order: opening Health does not clear the
    // error, the closing of the alert does.
    EXPECT_EQ(screen.log, (QStringList{"openHealthAccess", "clearEffortError"}));
}

// Follows one screen from loading to being taken away, checking what the view passes between the
// model, the replay, the stats sheet and the map.
TEST(ActivityDetailView, TheStatsSheetFollowsTheStateAndReplay)
{
    SystemVersionScope scope(27);
    Screen screen;
    ASSERT_TRUE(screen.load());
    // The entire log after loading: the view asks the model to start and sends nothing else.
    EXPECT_EQ(screen.log, QStringList{"start"});
    EXPECT_TRUE(screen.replay.property("active").toBool());
    QObject* panel = screen.find("statsPanel");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->property("visible").toBool());

    // Up while the state says so, with the state's values in its sections.
    screen.withRoute();
    // One sample is enough to see the list arrive; its time is left null, as nothing here reads
    // it.
    screen.model.setProperty("heartRateSamples", QVariant::fromValue(QList<HeartRateSampleValue>{{QDateTime(), 140}}));
    screen.presentStats();
    EXPECT_TRUE(panel->property("visible").toBool());
    QObject* stack = screen.find("statsStack");
    ASSERT_TRUE(stack);
    EXPECT_EQ(workoutFromValue(stack->property("workout"))->id, run().id);
    EXPECT_EQ(stack->property("heartRateSamples").toList().size(), 1);
    // Content exactly as wide as the viewport leaves nothing to scroll sideways.
    EXPECT_EQ(screen.find("statsScroll")->property("contentWidth").toDouble(),
              screen.find("statsScroll")->property("width").toDouble());

    // The replay is fed from the state and the workout.
    EXPECT_EQ(screen.replay.property("routeCoordinates").value<QList<maps::Coordinate>>().size(), 61);
    EXPECT_EQ(screen.replay.property("workoutDistance").toDouble(), 5230);

    // Effort edits, and the height the person drags to, go to the state.
    screen.log.clear();
    QMetaObject::invokeMethod(stack, "effortSaveRequested", Q_ARG(int, 7));
    QMetaObject::invokeMethod(stack, "effortClearRequested");
    EXPECT_EQ(screen.log, (QStringList{"saveEffort(7)", "clearEffort"}));
    // Reports height 0 after the sheet was presented at 1. The model must take it and the sheet's
    // selection must show it, so the edit travels to the state and back.
    QMetaObject::invokeMethod(screen.find("statsPresentation"), "selectionEdited", Q_ARG(int, 0));
    EXPECT_EQ(screen.model.property("selectedDetent").toInt(), 0);
    EXPECT_EQ(screen.find("statsPresentation")->property("selection").toInt(), 0);

    // Replay hides the sheet; leaving it shows the sheet again.
    Q_EMIT screen.replay.entered();
    EXPECT_FALSE(screen.model.property("isStatsSheetPresented").toBool());
    Q_EMIT screen.replay.exited();
    EXPECT_TRUE(screen.model.property("isStatsSheetPresented").toBool());

    // The map's retry and camera reports reach the state and the replay.
    screen.log.clear();
    QMetaObject::invokeMethod(screen.find("detailMap"), "retryRequested");
    EXPECT_EQ(screen.log, QStringList{"loadRoute"});
    // Values unlike a default camera's, so that the comparison below cannot pass on an untouched
    // one.
    maps::MapCamera camera;
    camera.centerCoordinate = {51.51, -0.16};
    camera.distance = 750;
    camera.heading = 30;
    // The argument is wrapped in a QVariant because invokeMethod matches parameter types exactly,
    // and the signal's parameter is an untyped one.
    QMetaObject::invokeMethod(screen.find("detailMap"), "cameraChangeEnded",
                              Q_ARG(QVariant, QVariant::fromValue(camera)));
    const auto live = screen.replay.property("liveCamera").value<maps::MapCamera>();
    EXPECT_EQ(live.distance, 750);
    EXPECT_EQ(live.heading, 30);
    EXPECT_EQ(live.centerCoordinate.latitude, 51.51);

    // Taken away: the loads and the replay stop and the sheet goes.
    screen.root()->setProperty("presented", false);
    screen.harness->settle(300);
    // Only the last entry is compared: stop has to come after whatever else was logged.
    EXPECT_EQ(screen.log.last(), QStringLiteral("stop"));
    EXPECT_FALSE(screen.replay.property("active").toBool());
    EXPECT_FALSE(panel->property("visible").toBool());
}

TEST(ActivityDetailView, TheSheetSitsAtTheLeadingSideOnlyInRegularWidthFromVersion27)
{
    struct Case
    {
        int version;
        QSize size;
        bool leading;
    };
    // One case meets both conditions, and each of the others breaks one: 1024 wide under 26 fails
    // on the version, 393 wide under 27 on the width.
    for (const Case& c : {Case{27, {1024, 768}, true}, Case{26, {1024, 768}, false}, Case{27, {393, 852}, false}}) {
        SCOPED_TRACE(c.version);
        SystemVersionScope scope(c.version);
        Screen screen(c.size);
        ASSERT_TRUE(screen.load());
        screen.presentStats();
        EXPECT_EQ(screen.find("statsPresentation")->property("usesLeadingPlacement").toBool(), c.leading)
            << c.size.width();
        // The map is told about the width apart from the sheet's placement. 1024 is regular and
        // 393 compact, and the version plays no part.
        EXPECT_EQ(screen.find("detailMap")->property("isRegularWidth").toBool(), c.size.width() >= 700);
    }
}

TEST(ActivityDetailView, ShareOpensTheShareSheetWithTheWorkoutInTheScreensAppearance)
{
    SystemVersionScope scope(26);
    QTemporaryDir container;
    // A store in a temporary folder, gone with the test. The share sheet looks its record up by
    // id, so the run has to be saved before the view loads.
    WorkoutRepository repository(container.path());
    ASSERT_TRUE(repository.upsert(run()));
    // Declared outside the loop so that it outlives each Screen that is handed a pointer to it.
    test::HeldDetailServices stores(storedIn(repository));
    for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        SCOPED_TRACE(scheme == Scheme::Dark ? "dark" : "light");
        Screen screen({393, 852}, scheme);
        // Must precede load(), which passes the pointer on as an initial property.
        screen.services = &stores.services;
        ASSERT_TRUE(screen.load());
        screen.withRoute();
        screen.presentStats();
        // The controller is created when the sheet opens and is gone after it closes; the checks
        // for null below rely on this.
        EXPECT_EQ(screen.find("shareController"), nullptr);
        ASSERT_TRUE(screen.harness->tap(QStringLiteral("toolbarMenuButton")));
        screen.harness->settle(200);
        ASSERT_TRUE(screen.harness->tap(QStringLiteral("detailMenuEntry_share")));
        screen.harness->settle(100);
        QObject* controller = screen.find("shareController");
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->property("workoutName").toString(), QStringLiteral("Outdoor Run"));
        // 5230 metres shown in kilometres with two decimals.
        EXPECT_EQ(controller->property("distanceValue").toString(), QStringLiteral("5.23"));
        EXPECT_EQ(controller->property("routeCoordinates").toList().size(), 61);
        EXPECT_EQ(controller->property("routeColor").value<QColor>(), screen.chrome()->kindColor());
        EXPECT_EQ(controller->property("workoutIcon").toString(), QStringLiteral("figure.run"));
        // The sheet has to open in the appearance of the screen beneath it, which is why the whole
        // flow runs once per scheme.
        EXPECT_EQ(controller->property("appearance").toInt(),
                  int(scheme == Scheme::Dark ? presentation::Appearance::dark : presentation::Appearance::light));
        // The preview is made after the sheet opens and takes a varying time, so this waits for
        // the image, up to 20 seconds, and not for a fixed span.
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.shown(QStringLiteral("previewImage")); }, 20000));
        screen.harness->settle(350); // the sheet has risen over the stats sheet
        // A top edge at 0 means that the sheet covers the window to its full height.
        EXPECT_EQ(screen.harness->sceneRect(QStringLiteral("workoutShareSheet")).top(), 0);
        screen.harness->grabPng(QStringLiteral("ActivityDetailView_share"));

        // The share sheet's own close button (the map settings sheet has one of the same name).
        auto* close = screen.harness->item(QStringLiteral("workoutShareSheet"))
                          ->findChild<QQuickItem*>(QStringLiteral("glassCloseButton"));
        ASSERT_TRUE(close);
        // Clicks at a point of the window, because a tap by name could find the other button of
        // that name.
        QTest::mouseClick(screen.harness->window(), Qt::LeftButton, {},
                          QmlHarness::sceneRect(close).center().toPoint());
        screen.harness->settle(100);
        EXPECT_FALSE(screen.model.property("isPresentingSharePreview").toBool());
        EXPECT_EQ(screen.find("shareController"), nullptr);
        EXPECT_FALSE(screen.harness->isShown(QStringLiteral("shareLayer")));

        // Opened again, Escape closes it as the button did.
        ASSERT_TRUE(screen.harness->tap(QStringLiteral("toolbarMenuButton")));
        screen.harness->settle(200);
        ASSERT_TRUE(screen.harness->tap(QStringLiteral("detailMenuEntry_share")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.shown(QStringLiteral("previewImage")); }, 20000));
        screen.harness->settle(350);
        QTest::keyClick(screen.harness->window(), Qt::Key_Escape);
        screen.harness->settle(100);
        EXPECT_FALSE(screen.model.property("isPresentingSharePreview").toBool());
        EXPECT_EQ(screen.find("shareController"), nullptr);
        EXPECT_FALSE(screen.harness->isShown(QStringLiteral("shareLayer")));
    }
}

/// The popup drawn on top at the centre of `item`: the item of the popup that takes a tap there.
QObject* popupOnTopAt(QmlHarness& harness, QQuickItem* item)
{
    // The overlay is a child of the window's content item. Its class is private to Qt Quick
    // Controls, so it is recognised by class name; without one there are no popups and the result
    // is null.
    const QList<QQuickItem*> children = harness.window()->contentItem()->childItems();
    const auto overlay = std::find_if(children.cbegin(), children.cend(),
                                      [](const QQuickItem* child) { return child->inherits("QQuickOverlay"); });
    if (overlay == children.cend())
        return nullptr;
    // The overlay draws its popups by z, then in the order they came.
    QList<QQuickItem*> popups = (*overlay)->childItems();
    // Sorting by z has to be stable, since popups of equal z are drawn in the order of the list.
    // With z values 0, 1, 1 the last of the two ones ends up at the back, which is the one on top.
    std::stable_sort(popups.begin(), popups.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    const QPointF centre = QmlHarness::sceneRect(item).center();
    // Goes from the back, so the first hit is the topmost. Hidden popups are passed over, and the
    // point is mapped into each item's own coordinates, as contains() expects.
    for (auto it = popups.crbegin(); it != popups.crend(); ++it) {
        if ((*it)->isVisible() && (*it)->contains((*it)->mapFromScene(centre)))
            return (*it)->parent(); // the popup that owns the item
    }
    // No visible popup covers the point.
    return nullptr;
}

TEST(ActivityDetailView, TheShareSheetsDialogsOpenAboveTheRaisedShareSheet)
{
    SystemVersionScope scope(26);
    QTemporaryDir home;
    // The choosers and the saved file should stay within a temporary home. The guard restores the
    // old value even when an ASSERT leaves the test early, and it runs before the folder is
    // deleted, being declared after it.
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", previousHome); });
    // The standard folders do not exist in a new temporary home, and the chooser is pointed at one
    // of them below.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Pictures")));
    QTemporaryDir container;
    WorkoutRepository repository(container.path());
    ASSERT_TRUE(repository.upsert(run()));
    test::HeldDetailServices stores(storedIn(repository));

    Screen screen({393, 852});
    screen.services = &stores.services;
    ASSERT_TRUE(screen.load());
    screen.withRoute();
    screen.presentStats();
    ASSERT_TRUE(screen.harness->tap(QStringLiteral("toolbarMenuButton")));
    screen.harness->settle(200);
    ASSERT_TRUE(screen.harness->tap(QStringLiteral("detailMenuEntry_share")));
    auto* controller = qobject_cast<ActivityShareController*>(screen.find("shareController"));
    ASSERT_TRUE(controller);
    // A presenter that shows nothing keeps toasts off the screen while clicks and grabs go on.
    controller->setToastPresenter([](const QString&, const QString&, const QColor&, double) {});
    test::ScriptedDetailServices scripted;
    // Answers the request for the recorded route at once, on the same call. The GPX export gets
    // two locations, both with the run's start time.
    scripted.route = [](const WorkoutData&, ActivityShareController::RouteCompletion done) {
        std::vector<health::Location> locations(2);
        for (auto& location : locations)
            location.timestamp = QDateTime(QDate(2025, 3, 2), QTime(7, 5), QTimeZone::utc());
        done(locations);
    };
    test::HeldDetailServices records(std::move(scripted));
    // Replaces the services the view gave the controller, so that the export reads the scripted
    // route.
    controller->setWorkoutServices(&records.services);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.shown(QStringLiteral("previewImage")); }, 20000));
    screen.harness->settle(350);
    // Searches inside the share sheet alone, as names can repeat elsewhere on the screen. Gives
    // null when the item is missing, hence the ASSERT before the first click.
    const auto inSheet = [&](const char* name) {
        return screen.harness->item(QStringLiteral("workoutShareSheet"))
            ->findChild<QQuickItem*>(QString::fromLatin1(name));
    };

    // The chooser's window takes the display's keyboard focus when it opens, and gives it back when it closes.
    test::DisplayFocus turn(screen.harness->window());
    ASSERT_TRUE(turn.takeTurn());
    // The GPX's save chooser, a window of its own beside the phone-sized one, then the sheet that says where the
    // file went, over the share sheet.
    ASSERT_TRUE(inSheet("glassGpxButton"));
    QTest::mouseClick(screen.harness->window(), Qt::LeftButton, {},
                      QmlHarness::sceneRect(inSheet("glassGpxButton")).center().toPoint());
    QObject* saveDialog = screen.find("shareSaveDialog");
    ASSERT_TRUE(saveDialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saveDialog->property("visible").toBool(); }, 5000));
    // Made from the workout's name and start day: "Outdoor Run" gets an underscore for its space,
    // then the date and the extension follow.
    EXPECT_EQ(saveDialog->property("selectedFile").toUrl().fileName(), QStringLiteral("Outdoor_Run_2025-03-02.gpx"));
    QQuickWindow* chooser = test::chooserWindow(saveDialog);
    ASSERT_TRUE(chooser);
    EXPECT_NE(chooser, screen.harness->window());
    // Wider than the phone-sized window, which it could not be if it were drawn inside it.
    EXPECT_GT(chooser->width(), screen.harness->window()->width());
    QQuickItem* fileName = test::itemIn(chooser, QStringLiteral("fileChooserName"));
    ASSERT_TRUE(fileName);
    EXPECT_EQ(fileName->property("text").toString(), QStringLiteral("Outdoor_Run_2025-03-02.gpx"));
    // Picks the folder explicitly, so that the check for the file below knows where to look.
    test::showFolder(chooser, home.filePath(QStringLiteral("Documents")));
    chooser->grabWindow().save(QmlHarness::screenshotDirectory() +
                               QStringLiteral("/ActivityDetailView_shareGpxDialog-light.png"));
    test::clickIn(chooser, QStringLiteral("fileChooserAccept"));
    screen.harness->settle(300);
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("Documents/Outdoor_Run_2025-03-02.gpx"))));
    QObject* share = screen.find("gpxShareSheet");
    ASSERT_TRUE(share && share->property("visible").toBool());
    // Being visible is not enough: the sheet must be the popup that takes a tap at its own "Done"
    // button, or it would lie under the share sheet.
    EXPECT_EQ(popupOnTopAt(*screen.harness, screen.harness->item(QStringLiteral("share_done"))), share);
    screen.harness->grabPng(QStringLiteral("ActivityDetailView_shareGpxSaved"));
    ASSERT_TRUE(screen.harness->tap(QStringLiteral("share_done")));
    // Closing is animated, so the test waits for the sheet to be gone before it clicks what lies
    // beneath.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !share->property("visible").toBool(); }, 5000));

    // The photo picker too.
    ASSERT_TRUE(screen.harness->tap(QStringLiteral("shareModePickerOption3")));
    // Confirms that the fourth option is the photo mode; the picker's button below belongs to that
    // mode.
    EXPECT_EQ(controller->shareMode(), int(presentation::ShareMode::photo));
    QTest::mouseClick(screen.harness->window(), Qt::LeftButton, {},
                      QmlHarness::sceneRect(inSheet("photoPickerButton")).center().toPoint());
    screen.harness->settle(300);
    // The photo dialog sits behind a loader, so it is reached in two steps: the loader's item,
    // then that item's `dialog`.
    QObject* picker = screen.find("photoDialogLoader")->property("item").value<QObject*>();
    ASSERT_TRUE(picker);
    QObject* photoDialog = picker->property("dialog").value<QObject*>();
    ASSERT_TRUE(photoDialog && photoDialog->property("visible").toBool());
    chooser = test::chooserWindow(photoDialog);
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->title(), QStringLiteral("Select Photo"));
    EXPECT_GT(chooser->width(), screen.harness->window()->width());
    // Turns the dialog down as its cancel button would; no photo is needed to show where it opens.
    ASSERT_TRUE(QMetaObject::invokeMethod(photoDialog, "reject"));
    screen.harness->settle(100);
    EXPECT_FALSE(photoDialog->property("visible").toBool());
}

// Takes pictures of each layout at rest, in a replay and with its menu open. The check is that the
// grabs succeed; the pictures are not compared here.
TEST(ActivityDetailView, GrabsOfBothLayoutsInLightAndDark)
{
    struct Case
    {
        const char* name;
        int version;
        bool playback;
        bool menu;
    };
    for (const Case& c : {Case{"ActivityDetailView_toolbar", 26, false, false},
                          Case{"ActivityDetailView_toolbarReplay", 26, true, false},
                          Case{"ActivityDetailView_toolbarMenu", 26, false, true},
                          Case{"ActivityDetailView_buttonRow", 25, false, false},
                          Case{"ActivityDetailView_buttonRowReplay", 25, true, false},
                          Case{"ActivityDetailView_buttonRowMenu", 25, false, true}}) {
        SCOPED_TRACE(c.name);
        SystemVersionScope scope(c.version);
        Screen screen;
        ASSERT_TRUE(screen.load());
        screen.withRoute();
        // The replay cases leave the stats sheet down, as entering a replay hides it; the others
        // show the controls with the sheet up.
        if (c.playback) {
            screen.replay.setProperty("isPlaybackMode", true);
            screen.replay.setProperty("isPlaying", true);
        } else {
            screen.presentStats();
        }
        if (c.menu) {
            ASSERT_TRUE(screen.harness->tap(c.version >= 26 ? QStringLiteral("toolbarMenuButton")
                                                            : QStringLiteral("rowMenuButton")));
            // Waits for the menu to finish opening, so that it is not caught halfway.
            screen.harness->settle(250);
        }
        // One loaded screen serves both schemes, so the grab also shows that the view follows a
        // change of appearance.
        EXPECT_TRUE((*screen.harness).grabPngLightAndDark(QString::fromLatin1(c.name), 150));
    }
}

} // namespace vexlo::activity

#include "ActivityDetailViewViewsTest.moc"
