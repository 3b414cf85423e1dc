// The settings screen and its sheets as a person sees them: the cards and their values, rows that open sheets or
// change a setting in place, the goal sheet's wheel, milestone and history, the notification switches; grabbed
// light and dark, compact and regular, on both system looks.
#include "FakePreferencesServices.h"
#include "app/foundation/DayKey.h"
#include "app/preferences/about/Changelog.h"
#include "app/preferences/about/Credits.h"
#include "app/preferences/about/QrShareCode.h"
#include "app/preferences/screen/SettingsScreenModel.h"
#include "app/presentation/AppIcon.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "platform/ui/Platform.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/QmlHarness.h"
#include "tests/support/QrDecode.h"
#include "tests/support/WheelEvents.h"

#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// A statically linked QML module is not found by itself: its plugin has to be named once in the
// program, or the module's types are missing when the views load.
Q_IMPORT_QML_PLUGIN(Vexlo_PreferencesPlugin)

using namespace vexlo;
using test::QmlHarness;
using test::Scheme;

namespace {

// The place of the module's files among the Qt resources. The tests append a file name to it to
// load one view on its own.
const QString base = QStringLiteral("qrc:/qt/qml/Vexlo/Preferences/");

// Sets the system version for one scope. The destructor also runs when an ASSERT leaves the test
// early, so a failure cannot hand its version to the next test. Declare it before the harness: the
// version is then in place when the view loads and outlasts it.
class SystemLook
{
public:
    explicit SystemLook(int version) { SystemVersion::setMajorVersion(version); }
    // This goes back to the platform's default and not to the version found on entry, so an inner
    // one of these would undo an outer one.
    ~SystemLook() { SystemVersion::setMajorVersion(ui::Platform::defaultSystemVersion); }
};

// Loads real QML views against the fake services and a settings manager. The harness is a local of
// the test, so it and its view go before the two objects the view points to.
class SettingsViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The stored settings are shared by the process, so they are reset on both sides of a
        // test: here against what ran before, in TearDown for what runs next.
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
    }
    void TearDown() override
    {
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
    }
    // The initial properties most views here are loaded with. The pointers are cast to QObject
    // because a QVariant holds the exact static type it is given. Tests add to the returned map or
    // remove from it, as it is a copy.
    QVariantMap inputs() const
    {
        return {{QStringLiteral("services"), QVariant::fromValue(static_cast<QObject*>(&services))},
                {QStringLiteral("settings"), QVariant::fromValue(static_cast<QObject*>(&settings))}};
    }
    /// Scrolls the named scroll view so its content's bottom shows.
    static void scrollToEnd(QmlHarness& harness, const QString& name)
    {
        QObject* scroll = harness.find(name);
        // In a helper this ASSERT leaves the helper only, so the calling test carries on with an
        // unscrolled view and a recorded failure.
        ASSERT_NE(scroll, nullptr);
        // The largest offset is the content's height less the view's. Content of 1,500 in a view
        // of 800 scrolls to 700, while content of 600 would give -200 and is held at 0.
        const qreal end = scroll->property("contentHeight").toReal() - scroll->property("height").toReal();
        scroll->setProperty("contentY", std::max<qreal>(0, end));
        harness.settle(50);
    }
    /// The loaded settings screen's model, once the window holds the display's focus (the keys reach it).
    static preferences::SettingsScreenModel* keyedModel(QmlHarness& harness, test::DisplayFocus& focus)
    {
        // The view gets time to finish loading before the focus is taken and its model is read.
        harness.settle(100);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. The
        // result is null if the property does not hold such a model, so callers that use it check
        // it first.
        EXPECT_TRUE(focus.hold());
        return harness.root()->property("model").value<preferences::SettingsScreenModel*>();
    }
    /// Taps the one item of that name on show (hidden screens below keep theirs).
    static bool tapShown(QmlHarness& harness, const char* objectName)
    {
        // Stacked screens can hold items of the same name, so the first one on show is taken
        // instead of the first one found.
        for (QObject* found : harness.findAll(QString::fromLatin1(objectName))) {
            auto* item = qobject_cast<QQuickItem*>(found);
            if (QmlHarness::isShown(item)) {
                // The click goes to the window at the item's centre in scene coordinates, so it
                // passes through the same hit testing as a person's.
                QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlHarness::sceneRect(item).center().toPoint());
                harness.settle(50);
                return true;
            }
        }
        // The failure is recorded here and false returned, and callers wrap the call in
        // ASSERT_TRUE to stop.
        ADD_FAILURE() << "no " << objectName << " on show";
        return false;
    }
    /// The texts of the visible rows' titles, in order.
    static QStringList rowTitles(QmlHarness& harness)
    {
        QStringList titles;
        // Rows that do not apply can stay in the tree unseen, so only those on show are counted.
        for (QObject* title : harness.findAll(QStringLiteral("rowTitle"))) {
            if (QmlHarness::isShown(qobject_cast<QQuickItem*>(title)))
                titles.append(title->property("text").toString());
        }
        return titles;
    }

    // Mutable because inputs() is const and yet hands out non-const pointers to both objects.
    mutable test::FakePreferencesServices services;
    mutable SettingsManager settings;
};

TEST_F(SettingsViewsTest, TheScreenStacksItsFiveCardsWithTheirRows)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.load(QUrl(base + "SettingsView.qml"), inputs()));
    harness.settle(100);
    const QStringList titles = rowTitles(harness);
    // The order is part of the expectation. The baseline row is missing from it because a fresh
    // install shows no step comparison.
    const QStringList expected{"Appearance",
                               "Color Theme",
                               "App icon",
                               "Home insight",
                               "Show weather",
                               "Measurements",
                               "Week starts on",
                               "Step timeframe",
                               "Home chart",
                               "Daily goal",
                               "Yearly goal",
                               "Notifications",
                               "App Lock",
                               "App Language",
                               "Home Screen widgets",
                               "Re-sync from Vexlo's health store",
                               "Restart Onboarding",
                               "Feedback Board",
                               "Leave a Review",
                               "Help & Docs",
                               "Terms of Service",
                               "Privacy Policy",
                               "Fitness Tools",
                               "What's New",
                               "Credits",
                               "Share Vexlo",
                               "Follow me on 𝕏",
                               "Blog"};
    EXPECT_EQ(titles, expected);
    QStringList headers;
    for (QObject* header : harness.findAll(QStringLiteral("sectionHeader")))
        headers.append(header->property("text").toString());
    EXPECT_EQ(headers, QStringList({"Appearance", "General", "Widgets & Data", "Support", "About"}));
    // Only the beginning is compared, so that the version number may change without breaking the
    // test.
    EXPECT_TRUE(harness.text("versionFooter").startsWith(QStringLiteral("Vexlo: Workout & Pedometer v")));
    harness.grabPngLightAndDark(QStringLiteral("SettingsView-compact-top"), 100);
    scrollToEnd(harness, QStringLiteral("settingsScroll"));
    harness.grabPngLightAndDark(QStringLiteral("SettingsView-compact-bottom"), 100);
    // The same loaded view is widened in place, so the regular layout is reached by resizing and
    // not by a new load.
    harness.resize({1024, 768});
    harness.settle(100);
    harness.grabPngLightAndDark(QStringLiteral("SettingsView-regular"), 100);
}

TEST_F(SettingsViewsTest, TabWalksTheCloseButtonAndEveryRowInOrderEachRingedAndScrolledIntoView)
{
    // Object names of the rows in reading order, one for each title in the card test above. A new
    // row has to be entered in both lists.
    const QStringList rows{"appearanceRow",
                           "colorThemeRow",
                           "appIconRow",
                           "homeInsightRow",
                           "weatherRow",
                           "measurementsRow",
                           "weekStartRow",
                           "timeframeRow",
                           "homeChartRow",
                           "dailyGoalRow",
                           "yearlyGoalRow",
                           "notificationsRow",
                           "appLockRow",
                           "languageRow",
                           "widgetsRow",
                           "resyncRow",
                           "restartOnboardingRow",
                           "feedbackRow",
                           "reviewRow",
                           "helpRow",
                           "termsRow",
                           "privacyRow",
                           "toolsRow",
                           "whatsNewRow",
                           "creditsRow",
                           "shareRow",
                           "followRow",
                           "blogRow"};
    // The two versions on either side of the change of look, which differ here in the close
    // button's name.
    for (const int version : {26, 25}) {
        SCOPED_TRACE(version);
        SystemLook look(version);
        QmlHarness harness({393, 852});
        QVariantMap properties = inputs();
        // The close button belongs to a screen that can be closed, so this test asks for one. The
        // other loads of this view go without.
        properties.insert(QStringLiteral("closable"), true);
        ASSERT_TRUE(harness.load(QUrl(base + "SettingsView.qml"), properties));
        harness.settle(100);
        test::DisplayFocus focus(harness.window());
        // Key presses act on the focused window, so the walk would be meaningless without the
        // focus.
        ASSERT_TRUE(focus.hold());

        const auto stops = test::walkFocus(harness);
        const QString close = version >= 26 ? QStringLiteral("glassCloseButton") : QStringLiteral("drawnCloseButton");
        // The whole walk is compared, so an extra stop fails as much as a missing or misplaced
        // one.
        EXPECT_EQ(test::stopNames(stops), QStringList{close} + rows);
        // Reaching a row is not enough. It must also be marked as focused and be scrolled into the
        // window, which matters for rows far below the first screenful.
        for (const test::FocusStop& stop : stops) {
            EXPECT_TRUE(stop.ringShown) << stop.name.toStdString();
            EXPECT_TRUE(stop.inView) << stop.name.toStdString() << " was not scrolled into view";
        }
        if (version == 26) {
            // The last row, reached from the top, scrolled the screen down to it.
            EXPECT_GT(harness.find(QStringLiteral("settingsScroll"))->property("contentY").toReal(), 500);
            harness.grabPngLightAndDark(QStringLiteral("SettingsView-focusedRow"), 100);
        }
    }
}

TEST_F(SettingsViewsTest, SpaceAndReturnPressTheRowInFocus)
{
    QmlHarness harness({393, 852});
    ASSERT_TRUE(harness.load(QUrl(base + "SettingsView.qml"), inputs()));
    test::DisplayFocus focus(harness.window());
    auto* model = keyedModel(harness, focus);
    ASSERT_NE(model, nullptr);
    // Gives a row the focus with the Tab reason, as though the person had tabbed to it, without
    // walking there through the rows above.
    const auto focusRow = [&](const char* name) {
        QQuickItem* row = harness.item(QString::fromLatin1(name));
        row->forceActiveFocus(Qt::TabFocusReason);
        harness.settle(50);
    };

    // A row that opens a sheet, with either key.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        // The focus is set again in each round, so the second key does not depend on where closing
        // the sheet left it.
        focusRow("dailyGoalRow");
        QTest::keyClick(harness.window(), key);
        // The pause lets the sheet finish opening, so that Escape is pressed on a sheet that is
        // up.
        harness.settle(500);
        EXPECT_EQ(model->presentedSheet(), preferences::SettingsSheet::DailyGoal) << key;
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        harness.settle(600);
        // The model must know that the sheet has closed, or the next round could pass on the old
        // value.
        EXPECT_EQ(model->presentedSheet(), preferences::SettingsSheet::None);
    }
    // A switch row turns its switch; a menu row opens its menu, where the arrows and Return choose.
    focusRow("weatherRow");
    const bool weatherBefore = harness.find(QStringLiteral("weatherRow"))->property("checked").toBool();
    QTest::keyClick(harness.window(), Qt::Key_Space);
    harness.settle(100);
    // Either outcome shows that the switch was pressed: an undecided location access leads to a
    // request, and otherwise the stored value has changed.
    EXPECT_TRUE(services.locationRequests > 0 || Settings::showWeather().read() != weatherBefore);
    focusRow("weekStartRow");
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(300);
    ASSERT_TRUE(harness.isShown(QStringLiteral("menuEntry_Monday")));
    // From a freshly opened menu it takes two presses of Down to reach Monday.
    QTest::keyClick(harness.window(), Qt::Key_Down);
    QTest::keyClick(harness.window(), Qt::Key_Down);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(300);
    EXPECT_EQ(Settings::weekStartsOn().read(), QStringLiteral("Monday"));
}

TEST_F(SettingsViewsTest, TheInAppBrowserTakesTheKeysAndEscapeClosesIt)
{
    QmlHarness harness({393, 852});
    ASSERT_TRUE(harness.load(QUrl(base + "SettingsView.qml"), inputs()));
    test::DisplayFocus focus(harness.window());
    auto* model = keyedModel(harness, focus);
    // The second round shows that closing the browser leaves the screen able to take the keys and
    // open it again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        harness.item(QStringLiteral("termsRow"))->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(harness.window(), Qt::Key_Return);
        harness.settle(300);
        // An empty address means no browser, so this tells a key that was not taken from a page
        // that was not shown.
        ASSERT_FALSE(model->safariURL().isEmpty());
        ASSERT_TRUE(harness.isShown(QStringLiteral("browserTitle")));
        const auto stops = test::walkFocus(harness);
        QStringList reached = test::stopNames(stops);
        // Sorting leaves the order of the stops out of the comparison. What counts is that the
        // walk stays within the browser's two controls and does not reach the rows behind it.
        reached.sort();
        EXPECT_EQ(reached, (QStringList{"glassCloseButton", "openAgain"}));
        for (const test::FocusStop& stop : stops)
            EXPECT_TRUE(stop.ringShown) << stop.name.toStdString();
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        harness.settle(300);
        EXPECT_TRUE(model->safariURL().isEmpty()) << "Escape left the browser up";
        EXPECT_TRUE(harness.isShown(QStringLiteral("settingsView")));
    }
}

TEST_F(SettingsViewsTest, TheLanguageMenuTicksTheAppsLanguageAndStaysInsideTheCompactWindow)
{
    QmlHarness harness({393, 852});
    ASSERT_TRUE(harness.load(QUrl(base + "SettingsView.qml"), inputs()));
    harness.settle(100);
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    // The row near the window's bottom, as it is once the general card has scrolled up.
    QQuickItem* row = harness.item(QStringLiteral("languageRow"));
    ASSERT_NE(row, nullptr);
    QObject* scroll = harness.find(QStringLiteral("settingsScroll"));
    // Mapping to the scroll view's content item gives the row's place within the content, whatever
    // the current scroll offset is.
    const qreal rowTop =
        row->mapToItem(qobject_cast<QQuickItem*>(scroll->property("contentItem").value<QObject*>()), QPointF()).y();
    // Puts the row 120 above the window's bottom. The target line is 852 - 120 = 732, so a row at
    // 1,000 in the content needs an offset of 268. A row already higher than the line needs none,
    // hence the 0.
    scroll->setProperty("contentY", std::max<qreal>(0, rowTop - (852 - 120)));
    harness.settle(100);
    // Makes sure that the row really is low in the window. From a row further up, a menu could fit
    // without being moved and the checks below would prove nothing.
    ASSERT_GT(QmlHarness::sceneRect(row).bottom(), 852 - 120);
    row->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(300);
    ASSERT_TRUE(harness.isShown(QStringLiteral("menuEntry_en")));
    // The menu's list lies inside the window, and End brings its last entry into view there.
    QQuickItem* list = harness.item(QStringLiteral("menuEntry_en"));
    // Climbs from an entry to the flickable that holds it. The class is asked for by name, so no
    // private Qt header is needed.
    while (list != nullptr && !list->inherits("QQuickFlickable"))
        list = list->parentItem();
    ASSERT_NE(list, nullptr);
    // Both edges are checked, since a menu pushed up to clear the bottom could run off the top
    // instead.
    EXPECT_GE(QmlHarness::sceneRect(list).top(), 0);
    EXPECT_LE(QmlHarness::sceneRect(list).bottom(), 852) << "the menu runs off the window";
    EXPECT_TRUE(test::isInView(harness.item(QStringLiteral("menuEntry_en"))));
    QTest::keyClick(harness.window(), Qt::Key_End);
    harness.settle(100);
    EXPECT_TRUE(test::isInView(harness.item(QStringLiteral("menuEntry_zh-Hans"))));
    // English, the language the app shows, carries the tick; no other does.
    QStringList ticked;
    // Each language of the menu is looked at, so a second tick would be noticed as well as a
    // missing one.
    for (const char* code : {"en", "de", "es", "fr", "it", "ja", "ko", "pt-BR", "ru", "zh-Hans"}) {
        QQuickItem* entry = harness.item(QStringLiteral("menuEntry_") + QLatin1String(code));
        ASSERT_NE(entry, nullptr) << code;
        // The tick can exist unseen in an entry that is not chosen, so finding a child named
        // checkmark is not enough: it must be on show.
        for (QQuickItem* child : entry->findChildren<QQuickItem*>()) {
            if (child->property("name").toString() == QLatin1String("checkmark") && QmlHarness::isShown(child))
                ticked << QLatin1String(code);
        }
    }
    EXPECT_EQ(ticked, QStringList{QStringLiteral("en")});
    harness.grabPngLightAndDark(QStringLiteral("SettingsView-languageMenu"), 100);
}

TEST_F(SettingsViewsTest, AWeeklyTimeframeDropsTheHomeChartRowAndTheAverageAddsTheBaseline)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.load(QUrl(base + "SettingsView.qml"), inputs()));
    harness.settle(100);
    // Both settings are written after the screen has loaded, straight into the store and not
    // through the model, so the rows have to follow a change made elsewhere.
    Settings::calendarViewMode().write(CalendarViewMode::weekly);
    Settings::homeInsightMode().write(HomeInsightMode::stepComparison);
    harness.settle(100);
    const QStringList titles = rowTitles(harness);
    // One row goes and another comes in the same update. They follow different settings: the chart
    // row the timeframe, the baseline row the home insight.
    EXPECT_FALSE(titles.contains(QStringLiteral("Home chart")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Average baseline")));
}

TEST_F(SettingsViewsTest, TheGoalRowOpensTheGoalSheetAndItsValueFollowsTheWheel)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.load(QUrl(base + "SettingsView.qml"), inputs()));
    harness.settle(100);
    ASSERT_TRUE(harness.tap(QStringLiteral("dailyGoalRow")));
    harness.settle(500);
    ASSERT_TRUE(harness.isShown(QStringLiteral("goalSettingView")));
    EXPECT_EQ(harness.text("goalNumber"), QStringLiteral("10,000")) << "grouped like the settings row";
    QObject* wheel = harness.find(QStringLiteral("goalWheel"));
    ASSERT_NE(wheel, nullptr);
    // The wheel gets the focus directly, as this test is about the value. Reaching it with Tab is
    // covered by the next one.
    qobject_cast<QQuickItem*>(wheel)->forceActiveFocus();
    // One press moves the wheel by one step of 500, from 10,000 to 10,500.
    QTest::keyClick(harness.window(), Qt::Key_Down);
    harness.settle(300);
    // The goal is stored while the sheet is still open. What waits for the sheet to close is the
    // refresh counted below.
    EXPECT_EQ(Settings::stepGoal().read(), 10500);
    EXPECT_EQ(harness.text("goalNumber"), QStringLiteral("10,500"));
    const auto* row = wheel->property("currentItem").value<QObject*>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->property("text").toString(), QStringLiteral("10,500")) << "the wheel's row reads as the figure";
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    harness.settle(600);
    EXPECT_FALSE(harness.isShown(QStringLiteral("goalSettingView")));
    // The fixture's counter starts at 0, so this also shows that turning the wheel did not refresh
    // for itself.
    EXPECT_EQ(services.goalRefreshes, 1) << "closing applies the changed goal";
    EXPECT_EQ(harness.find(QStringLiteral("dailyGoalRow"))->property("value").toString(),
              QStringLiteral("10,500 steps"));
}

TEST_F(SettingsViewsTest, TheGoalWheelShowsItsRingAndTurnsWithTheKeysTheMouseWheelAndATouchpad)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.load(QUrl(base + "GoalSettingView.qml"), inputs()));
    // The long pause lets the wheel come to rest on the stored goal before keys are sent to it.
    harness.settle(800);
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    const auto stops = test::walkFocus(harness);
    // The wheel is a single stop: Tab goes past it as a whole, and its rows are reached with the
    // keys tried below.
    ASSERT_EQ(test::stopNames(stops), (QStringList{"glassCloseButton", "goalWheel"}));
    for (const test::FocusStop& stop : stops)
        EXPECT_TRUE(stop.ringShown) << stop.name.toStdString();
    // The round ends back on the first stop; Tab goes on to the wheel.
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    harness.settle(50);
    ASSERT_TRUE(harness.item(QStringLiteral("goalWheel"))->hasActiveFocus());
    EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("goalWheel")));
    harness.grabPngLightAndDark(QStringLiteral("GoalSettingView-keyboard"), 100);
    // The picture switches the colour scheme back and forth, and the ring has to survive that.
    EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("goalWheel")));

    // The goals run from 1,000 to 20,000 in steps of 500; the sheet opens at 10,000.
    struct KeyCase
    {
        Qt::Key key;
        qint64 goal;
    };
    // The cases build on one another, so their order matters: 10,000 goes up a step to 10,500 and
    // back, a page of four steps reaches 12,000 and returns, and End and Home go to the limits of
    // 20,000 and 1,000.
    for (const KeyCase& c :
         {KeyCase{Qt::Key_Down, 10500}, KeyCase{Qt::Key_Up, 10000}, KeyCase{Qt::Key_PageDown, 12000},
          KeyCase{Qt::Key_PageUp, 10000}, KeyCase{Qt::Key_End, 20000}, KeyCase{Qt::Key_Home, 1000}}) {
        QTest::keyClick(harness.window(), c.key);
        harness.settle(300);
        EXPECT_EQ(Settings::stepGoal().read(), c.goal) << "key " << c.key;
    }
    QQuickItem* wheel = harness.item(QStringLiteral("goalWheel"));
    // Home has left the wheel at 1,000, and two notches of one step each lead to 2,000.
    test::scrollOver(harness, wheel, test::ScrollDevice::Wheel, 2);
    EXPECT_EQ(Settings::stepGoal().read(), 2000);
    // A touchpad scrolls by distance, with 30 to a step: 60 is two steps, from 2,000 to 3,000.
    test::scrollOver(harness, wheel, test::ScrollDevice::Touchpad, 30 * 2);
    EXPECT_EQ(Settings::stepGoal().read(), 3000);
    // A notch the other way takes off one step, which shows that the sign is respected.
    test::scrollOver(harness, wheel, test::ScrollDevice::Wheel, -1);
    EXPECT_EQ(Settings::stepGoal().read(), 2500);
}

TEST_F(SettingsViewsTest, TheNotificationSheetTakesTheKeyboardRowByRowAndOnTheHumourSlider)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.load(QUrl(base + "NotificationSettingsView.qml"), inputs()));
    harness.settle(100);
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    const auto stops = test::walkFocus(harness);
    // The four switches and the slider are one stop apiece. The slider is among them because the
    // default look is one that has the humour card.
    EXPECT_EQ(test::stopNames(stops), (QStringList{"glassCloseButton", "goalKindRow", "workoutKindRow", "unlockKindRow",
                                                   "remindersKindRow", "humorSlider"}));
    for (const test::FocusStop& stop : stops) {
        EXPECT_TRUE(stop.ringShown) << stop.name.toStdString();
        EXPECT_TRUE(stop.inView) << stop.name.toStdString();
    }
    auto* controller = harness.root()->property("controller").value<QObject*>();
    ASSERT_NE(controller, nullptr);
    // The level is read anew from the controller at each call, so the checks see what was stored
    // and not just where the slider's knob is drawn.
    const auto level = [&] { return controller->property("humorLevel").toInt(); };
    // The round ends back on the first stop; Shift+Tab goes back to the slider.
    QTest::keyClick(harness.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    harness.settle(50);
    ASSERT_TRUE(harness.item(QStringLiteral("humorSlider"))->hasActiveFocus());
    // Kept for the failure message only. The first case presses Home, so the starting level has no
    // bearing on the results.
    const int start = level();
    struct KeyCase
    {
        Qt::Key key;
        int level;
    };
    // A chain again: Home gives 0, Right 1, Page Up 2, End the top level 4, Page Down 3 and Left
    // 2. Page Up raises the level here, whereas on the goal wheel it lowers the goal.
    for (const KeyCase& c : {KeyCase{Qt::Key_Home, 0}, KeyCase{Qt::Key_Right, 1}, KeyCase{Qt::Key_PageUp, 2},
                             KeyCase{Qt::Key_End, 4}, KeyCase{Qt::Key_PageDown, 3}, KeyCase{Qt::Key_Left, 2}}) {
        QTest::keyClick(harness.window(), c.key);
        harness.settle(100);
        EXPECT_EQ(level(), c.level) << "key " << c.key << " from " << start;
    }
    harness.grabPngLightAndDark(QStringLiteral("NotificationSettingsView-keyboard"), 100);

    // Space turns the switch of the row in focus.
    harness.item(QStringLiteral("workoutKindRow"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    harness.settle(50);
    // The switch is on after the fixture's reset, so one press has to leave it off.
    EXPECT_FALSE(Settings::enableWorkoutNotifications().read());
}

TEST_F(SettingsViewsTest, TheGoalSheetWithAHistory)
{
    const QDate today = Clock::now().date();
    // The days are keys made by dayKey, in rising order. The first entry is dated in the year 1,
    // ahead of the two changes, which are counted back from today so that the history does not
    // age.
    Settings::goalChangeLog().write(
        {{dayKey(QDate(1, 1, 1)), 10000}, {dayKey(today.addDays(-60)), 8000}, {dayKey(today.addDays(-20)), 12500}});
    // Kept equal to the log's last entry, so the wheel and the history tell of the same goal.
    Settings::stepGoal().write(12500);
    // The sheet is drawn once in the look that starts at 26 and once in an older one, with a fresh
    // harness for each.
    for (const int version : {26, 18}) {
        SystemLook look(version);
        QmlHarness harness;
        ASSERT_TRUE(harness.load(QUrl(base + "GoalSettingView.qml"), inputs()));
        // The wheel turns to the stored goal.
        harness.settle(800);
        EXPECT_EQ(harness.text("milestoneTitle"), QStringLiteral("Excellent Goal! 🎯"));
        // 9.50 km for 12,500 steps works out at 0.76 m a step.
        EXPECT_EQ(harness.text("estimatedDistance"), QStringLiteral("9.50 km"));
        EXPECT_TRUE(harness.isShown(QStringLiteral("goalHistoryCard")));
        // One date for each entry of the log, the one from the year 1 included.
        EXPECT_EQ(harness.findAll(QStringLiteral("goalChartDate")).size(), 3);
        harness.grabPngLightAndDark(QStringLiteral("GoalSettingView-compact-v%1").arg(version), 100);
        // The history card lies below the first screenful, so it gets a picture of its own from
        // the bottom of the sheet.
        scrollToEnd(harness, QStringLiteral("sheetScroll"));
        harness.grabPngLightAndDark(QStringLiteral("GoalSettingView-compact-history-v%1").arg(version), 100);
        harness.resize({1024, 768});
        harness.settle(100);
        harness.grabPngLightAndDark(QStringLiteral("GoalSettingView-regular-v%1").arg(version), 100);
    }
}

TEST_F(SettingsViewsTest, TheColourThemeSheetWithItsCustomColours)
{
    // The colour pickers go with the custom theme, so it is stored before the sheet loads.
    Settings::colorThemePreset().write(ColorThemePreset::custom);
    for (const int version : {26, 18}) {
        SystemLook look(version);
        QmlHarness harness;
        ASSERT_TRUE(harness.load(QUrl(base + "ColorThemeSettingView.qml"), inputs()));
        harness.settle(200);
        EXPECT_TRUE(harness.isShown(QStringLiteral("inProgressPicker")));
        // The title heads the content on every system, under the navigation bar's "Color Theme" from 26.
        ASSERT_TRUE(harness.isShown(QStringLiteral("colorThemeTitle"))) << version;
        EXPECT_EQ(harness.text(QStringLiteral("colorThemeTitle")), QStringLiteral("Choose a color theme"));
        // The title has to start below what the system look puts at the top, which leaves a
        // slightly larger gap before 26.
        EXPECT_GT(harness.sceneRect(QStringLiteral("colorThemeTitle")).top(), version >= 26 ? 60 : 70);
        harness.grabPngLightAndDark(QStringLiteral("ColorThemeSettingView-compact-v%1").arg(version), 100);
        scrollToEnd(harness, QStringLiteral("sheetScroll"));
        harness.grabPngLightAndDark(QStringLiteral("ColorThemeSettingView-compact-end-v%1").arg(version), 100);
        harness.resize({1024, 768});
        harness.settle(100);
        harness.grabPngLightAndDark(QStringLiteral("ColorThemeSettingView-regular-v%1").arg(version), 100);
    }
    // The versions' scopes have ended, so this harness runs in the default look. It is a new load
    // because those in the loop are gone.
    QmlHarness harness;
    ASSERT_TRUE(harness.load(QUrl(base + "ColorThemeSettingView.qml"), inputs()));
    harness.settle(100);
    ASSERT_TRUE(harness.tap(QStringLiteral("themeRow_teal")));
    EXPECT_EQ(Settings::colorThemePreset().read(), ColorThemePreset::teal);
    // Choosing a named theme has to take the pickers away at once, in the sheet that is already
    // open.
    EXPECT_FALSE(harness.isShown(QStringLiteral("inProgressPicker"))) << "the pickers are the custom theme's";
    // Loading the sheets above must not sync a theme, so the one count belongs to the tap.
    EXPECT_EQ(services.themeSyncs, 1);
}

TEST_F(SettingsViewsTest, TheColourThemeSheetTakesTheKeyboardDownToTheSwatchesOfItsColourGrid)
{
    Settings::colorThemePreset().write(ColorThemePreset::custom);
    // The window is lower than the usual 852, so the last stops have to be scrolled to.
    QmlHarness harness({393, 700});
    ASSERT_TRUE(harness.load(QUrl(base + "ColorThemeSettingView.qml"), inputs()));
    harness.settle(200);
    test::DisplayFocus focus(harness.window());
    ASSERT_TRUE(focus.hold());
    QObject* controller = harness.root()->property("controller").value<QObject*>();
    ASSERT_NE(controller, nullptr);
    // The theme rows are taken from the controller's own list, so a new preset needs no change
    // here. Only the controls around them are written out.
    QStringList expected{QStringLiteral("glassCloseButton")};
    for (const QVariant& preset : controller->property("presets").toList())
        expected << QStringLiteral("themeChoice_") + preset.toMap().value("preset").toString();
    expected << QStringLiteral("themeRow_custom") << QStringLiteral("inProgressPicker")
             << QStringLiteral("completedPicker") << QStringLiteral("restDayPicker");
    // Guards against an empty or cut-off preset list, with which the comparison would pass for the
    // wrong reason. Five stops are fixed, so this asks for at least six presets.
    ASSERT_GT(expected.size(), 10);

    // The walk reports the stops from the one after its start and ends on the start. Beginning at
    // the last control therefore gives the list from the top.
    harness.item(QStringLiteral("restDayPicker"))->forceActiveFocus(Qt::TabFocusReason);
    const auto stops = test::walkFocus(harness);
    EXPECT_EQ(test::stopNames(stops), expected);
    for (const test::FocusStop& stop : stops) {
        EXPECT_TRUE(stop.ringShown) << stop.name.toStdString();
        EXPECT_TRUE(stop.inView) << stop.name.toStdString();
    }

    // Space opens the grid; the arrows move the ring a swatch (right) and a row (down); Return picks it.
    harness.item(QStringLiteral("inProgressPicker"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    harness.settle(300);
    QQuickItem* keys = harness.item(QStringLiteral("inProgressPickerSwatchKeys"));
    // The focus must have moved from the picker's row into the grid, or the arrows below would act
    // on the sheet.
    ASSERT_TRUE(keys->hasActiveFocus());
    // Home goes to swatch 0, Right to 1, and Down adds a whole row of 12, which gives 13.
    QTest::keyClick(harness.window(), Qt::Key_Home);
    QTest::keyClick(harness.window(), Qt::Key_Right);
    QTest::keyClick(harness.window(), Qt::Key_Down);
    harness.settle(50);
    EXPECT_EQ(keys->property("current").toInt(), 13);
    EXPECT_TRUE(harness.showsFocusRing(QStringLiteral("inProgressPickerSwatchKeys")));
    harness.grabPngLightAndDark(QStringLiteral("ColorPicker-keyboard"), 100);
    // The colour is read before Return, while the grid is still open. Swatches count from 0, so
    // this is the one the ring is on.
    const QColor thirteenth =
        harness.item(QStringLiteral("inProgressPickerSwatch13"))->property("color").value<QColor>();
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(300);
    // Comparing the names compares red, green and blue and leaves the alpha out.
    EXPECT_EQ(controller->property("customInProgress").value<QColor>().name(), thirteenth.name());
    EXPECT_FALSE(keys->hasActiveFocus()) << "the grid closed";

    // Return on a named theme chooses it, and the keys stay on its row.
    harness.item(QStringLiteral("themeChoice_teal"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    harness.settle(100);
    EXPECT_EQ(Settings::colorThemePreset().read(), ColorThemePreset::teal);
    // Choosing teal removes the custom theme's pickers below. The focus has to stay on the chosen
    // row through that change, so the window is asked which item holds it.
    QQuickItem* focused = harness.window()->activeFocusItem();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), QStringLiteral("themeChoice_teal"));
}

TEST_F(SettingsViewsTest, AnEmptyLogShowsNoHistoryCard)
{
    QmlHarness harness;
    // The fixture has reset the log, so nothing has to be written for the empty case.
    ASSERT_TRUE(harness.load(QUrl(base + "GoalSettingView.qml"), inputs()));
    harness.settle(100);
    EXPECT_FALSE(harness.isShown(QStringLiteral("goalHistoryCard")));
}

TEST_F(SettingsViewsTest, TheNotificationSwitchesAndTheHumourCard)
{
    for (const int version : {26, 18}) {
        SystemLook look(version);
        QmlHarness harness;
        ASSERT_TRUE(harness.load(QUrl(base + "NotificationSettingsView.qml"), inputs()));
        harness.settle(100);
        // The card must be absent in the older look as well as present in the newer one, so one
        // comparison serves both.
        EXPECT_EQ(harness.isShown(QStringLiteral("humorCard")), version >= 26);
        EXPECT_EQ(harness.text("sampleTitle"), QStringLiteral("Your goal is waiting"));
        harness.grabPngLightAndDark(QStringLiteral("NotificationSettingsView-compact-v%1").arg(version), 100);
        harness.resize({1024, 768});
        harness.settle(100);
        harness.grabPngLightAndDark(QStringLiteral("NotificationSettingsView-regular-v%1").arg(version), 100);
    }
    QmlHarness harness;
    ASSERT_TRUE(harness.load(QUrl(base + "NotificationSettingsView.qml"), inputs()));
    harness.settle(100);
    QQuickItem* reminders = harness.item(QStringLiteral("remindersKindRow"));
    ASSERT_NE(reminders, nullptr);
    // Calls the row's own method by name, so this part does not depend on the row being inside the
    // window, as a tap would.
    QMetaObject::invokeMethod(reminders, "activate");
    harness.settle(50);
    EXPECT_FALSE(Settings::enableDailyReminders().read());
    // Turning the reminders off goes beyond storing the value: the services are also told, once,
    // to remove what was set up.
    EXPECT_EQ(services.removals, 1);
    EXPECT_FALSE(reminders->property("checked").toBool());
}

TEST_F(SettingsViewsTest, TheResyncCoverShowsItsProgressOverTheWholeWindowUntilTheSyncEnds)
{
    for (const int version : {26, 18}) {
        SCOPED_TRACE(version);
        SystemLook look(version);
        QmlHarness harness;
        ASSERT_TRUE(harness.load(QUrl(base + "SettingsView.qml"), inputs()));
        harness.settle(100);
        // The row is in the third card: scrolled to as a person would.
        QQuickItem* row = harness.item(QStringLiteral("resyncRow"));
        ASSERT_NE(row, nullptr);
        QObject* scroll = harness.find(QStringLiteral("settingsScroll"));
        // The row's place in the content less 200 leaves it 200 below the top of the scroll view,
        // clear of both edges, so that the tap can land on it.
        scroll->setProperty(
            "contentY",
            row->mapToItem(qobject_cast<QQuickItem*>(scroll->property("contentItem").value<QObject*>()), QPointF(0, 0))
                    .y() -
                200);
        harness.settle(50);
        // The desktop's health data is Vexlo's own store: no phone maker's app is named.
        EXPECT_EQ(row->property("title").toString(), QStringLiteral("Re-sync from Vexlo's health store"));
        ASSERT_TRUE(harness.tap(QStringLiteral("resyncRow")));
        // The tap only raises the question, and the sync starts with the alert's button.
        harness.settle(300);
        EXPECT_EQ(harness.text(QStringLiteral("resyncAlertTitle")), QStringLiteral("Re-sync Health Data?"));
        EXPECT_EQ(harness.text(QStringLiteral("resyncAlertMessage")),
                  QStringLiteral("This will re-download all your health data from Vexlo's health store. This may take "
                                 "a moment."));
        // The fake is shared by the rounds of this loop and its count goes on from the last one,
        // so the check is against the count just before the tap.
        const int resyncsBefore = services.resyncs;
        ASSERT_TRUE(harness.tap(QStringLiteral("resyncButton")));
        ASSERT_EQ(services.resyncs, resyncsBefore + 1);
        harness.settle(400);

        ASSERT_TRUE(harness.isShown(QStringLiteral("syncProgressView")));
        // The rectangle is that of the whole default window, so a cover that kept to the settings
        // sheet's area would fail.
        EXPECT_EQ(harness.sceneRect(QStringLiteral("syncProgressView")), QRectF(0, 0, 393, 852));
        QStringList labels;
        for (QObject* label : harness.findAll(QStringLiteral("syncRowLabel")))
            labels << label->property("text").toString();
        EXPECT_EQ(labels, QStringList({"Syncing steps", "Syncing workouts"}));
        harness.grabPngLightAndDark(QStringLiteral("SyncProgressCover-v%1").arg(version), 200);

        // Only the steps are finished. The workouts stay open, so the cover is still up for the
        // label check and goes with the harness at the end of the round.
        services.finishSteps(true);
        harness.settle(100);
        // The labels are searched for again because they are read as texts at one moment and do
        // not follow the view.
        labels.clear();
        for (QObject* label : harness.findAll(QStringLiteral("syncRowLabel")))
            labels << label->property("text").toString();
        EXPECT_EQ(labels, QStringList({"Steps synced", "Syncing workouts"}));
    }
}

TEST_F(SettingsViewsTest, TheOtherSheetsShowTheirContentAtBothSizes)
{
    // One sheet to load by itself: its file, the name for its pictures, the properties beyond the
    // shared ones, and a check run at both window sizes.
    struct Sheet
    {
        const char* file;
        const char* name;
        QVariantMap extra;
        /// What the sheet must show.
        std::function<void(QmlHarness&)> shows;
    };
    // Used by a later lambda through a reference, so it has to be declared ahead of the list and
    // live as long as it does.
    const auto texts = [](QmlHarness& harness, const QString& name) {
        QStringList shown;
        for (QObject* found : harness.findAll(name))
            shown << found->property("text").toString();
        return shown;
    };
    const QList<Sheet> sheets{
        {"CreditsView.qml",
         "CreditsView",
         {},
         [](QmlHarness& harness) {
             // A second model built here supplies the expected number, so the test keeps up when a
             // library is added.
             const preferences::CreditsModel libraries;
             // Inside the lambda an ASSERT ends this check only, and the test goes on to the
             // picture.
             ASSERT_GT(libraries.count(), 0);
             int cards = 0;
             // The cards are numbered from 0. The count stops at the first number not on show, so
             // a gap makes the total fall short.
             while (harness.isShown(QStringLiteral("libraryCard_%1").arg(cards)))
                 ++cards;
             EXPECT_EQ(cards, libraries.count()) << "a card for each library, each on show";
             EXPECT_FALSE(harness.sceneRect(QStringLiteral("libraryCard_0")).isEmpty());
         }},
        {"QRCodeShareSheet.qml",
         "QRCodeShareSheet",
         {{QStringLiteral("appURL"), QStringLiteral("https://vexlo.app/download")}},
         [](QmlHarness& harness) {
             ASSERT_TRUE(harness.isShown(QStringLiteral("qrCode")));
             const QRectF code = harness.sceneRect(QStringLiteral("qrCode"));
             EXPECT_GT(code.width(), 150);
             // A difference of up to one unit is allowed, for a side that is rounded to whole
             // pixels.
             EXPECT_NEAR(code.width(), code.height(), 1) << "the code is square";
             EXPECT_TRUE(harness.isShown(QStringLiteral("copyQrCodeButton")));
             EXPECT_TRUE(harness.isShown(QStringLiteral("copyLinkButton")));
         }},
        {"SyncProgressView.qml",
         "SyncProgressView",
         {{QStringLiteral("isStepsDone"), true}, {QStringLiteral("isWorkoutsDone"), false}},
         [&texts](QmlHarness& harness) {
             EXPECT_EQ(texts(harness, QStringLiteral("syncRowLabel")),
                       QStringList({"Steps synced", "Syncing workouts"}));
             const QStringList amounts = texts(harness, QStringLiteral("syncRowAmount"));
             ASSERT_EQ(amounts.size(), 2);
             EXPECT_EQ(amounts.first(), QStringLiteral("Done"));
             // Only the percent sign is checked, since the figure for a running row depends on how
             // many slots are lit at that moment.
             EXPECT_TRUE(amounts.last().endsWith(u'%')) << amounts.last().toStdString();
         }},
        {"SettingsPlaceholderSheet.qml",
         "SettingsPlaceholderSheet",
         {{QStringLiteral("sheet"), 9}},
         [](QmlHarness& harness) {
             EXPECT_EQ(harness.text(QStringLiteral("placeholderTitle")), QStringLiteral("Color Theme"));
         }},
        {"YearlyGoalSettingView.qml",
         "YearlyGoalSettingView",
         {},
         [](QmlHarness& harness) {
             EXPECT_EQ(harness.text(QStringLiteral("yearlyGoalNumber")), QStringLiteral("3,650,000"));
             // The hint goes on with a figure worked out from the goal, so only its fixed
             // beginning is compared.
             EXPECT_TRUE(harness.text(QStringLiteral("yearlyDailyHint")).startsWith(QStringLiteral("That's about ")));
             EXPECT_TRUE(harness.isShown(QStringLiteral("yearlyGoalRuler")));
             EXPECT_FALSE(harness.sceneRect(QStringLiteral("yearlyGoalRuler")).isEmpty());
         }},
    };
    for (const Sheet& sheet : sheets) {
        for (const QSize size : {QSize(393, 852), QSize(1024, 768)}) {
            SCOPED_TRACE(QStringLiteral("%1 %2x%3")
                             .arg(QLatin1String(sheet.file))
                             .arg(size.width())
                             .arg(size.height())
                             .toStdString());
            // A new harness for each size, so the layout is built at that size and not resized
            // into it.
            QmlHarness harness(size);
            QVariantMap properties = inputs();
            // An extra property replaces a shared one of the same name, as insert overwrites.
            for (auto it = sheet.extra.cbegin(); it != sheet.extra.cend(); ++it)
                properties.insert(it.key(), it.value());
            // QML complains about initial properties that a component does not have, so the shared
            // objects are taken out again for these sheets. The next condition takes out the
            // settings alone.
            if (QLatin1String(sheet.file) == QLatin1String("CreditsView.qml") ||
                QLatin1String(sheet.file) == QLatin1String("SyncProgressView.qml") ||
                QLatin1String(sheet.file) == QLatin1String("SettingsPlaceholderSheet.qml")) {
                properties.remove(QStringLiteral("services"));
                properties.remove(QStringLiteral("settings"));
            }
            if (QLatin1String(sheet.file) == QLatin1String("QRCodeShareSheet.qml") ||
                QLatin1String(sheet.file) == QLatin1String("YearlyGoalSettingView.qml"))
                properties.remove(QStringLiteral("settings"));
            ASSERT_TRUE(harness.load(QUrl(base + sheet.file), properties)) << sheet.file;
            harness.settle(300);
            sheet.shows(harness);
            // Widths under 700 are labelled compact, so 393 and 1,024 give two file names and
            // neither picture overwrites the other.
            harness.grabPngLightAndDark(
                QStringLiteral("%1-%2").arg(QLatin1String(sheet.name), size.width() < 700 ? "compact" : "regular"),
                200);
        }
    }
}

TEST_F(SettingsViewsTest, TheOtherSheetsTakeTheKeyboardInReadingOrderRingedAndScrolledIntoView)
{
    // One sheet with its properties, the stops expected at the start of the round, and a control
    // with a test for what pressing it should do.
    struct Sheet
    {
        const char* file;
        QVariantMap properties;
        QStringList firstStops; ///< the round from the first control, in order (others may follow)
        const char* press;      ///< the control Return presses
        std::function<bool(QmlHarness&)> pressed;
    };
    // These locals hide the fixture's members of the same name. Code below that needs the objects
    // themselves has to write this-> in front.
    const QVariant services = QVariant::fromValue(static_cast<QObject*>(&this->services));
    const QVariant settings = QVariant::fromValue(static_cast<QObject*>(&this->settings));
    // The list of sheets is made before any view, and so any signal spy, exists. The credits check
    // therefore reads its result from this shared list, which is filled after the key press.
    auto opened = std::make_shared<QStringList>();
    const QList<Sheet> sheets{
        {"CreditsView.qml",
         {},
         {"glassCloseButton", "libraryCard_0", "licenseToggle", "libraryCard_1"},
         "libraryCard_0",
         [opened](QmlHarness&) { return opened->size() == 1; }},
        {"QRCodeShareSheet.qml",
         {{"services", services}, {"appURL", QStringLiteral("https://vexlo.app/download")}},
         {"glassCloseButton", "copyQrCodeButton", "copyLinkButton"},
         "copyLinkButton",
         [this](QmlHarness&) { return this->services.copiedTexts.size() == 1; }},
        {"WhatsNewSheetView.qml",
         {},
         {"whatsNewDone", "viewAllChanges"},
         "viewAllChanges",
         [](QmlHarness& harness) { return harness.root()->property("showFullChangelog").toBool(); }},
        {"MeasurementsSettingsView.qml",
         {},
         {"glassCloseButton", "unitSystemRow", "temperatureRow"},
         "unitSystemRow",
         [](QmlHarness& harness) { return harness.isShown(QStringLiteral("menuEntry_imperial")); }},
    };
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.file);
        // Only 600 high, so that the later controls start outside the window and have to be
        // scrolled to.
        QmlHarness harness({393, 600});
        QVariantMap properties = sheet.properties;
        if (QLatin1String(sheet.file) == QLatin1String("MeasurementsSettingsView.qml")) {
            // This sheet takes a ready model instead of making one. The window is the parent and
            // deletes it with the harness, so it is not freed here.
            auto* model = new preferences::SettingsScreenModel(harness.window());
            model->setServices(&this->services);
            model->setSettings(&this->settings);
            properties.insert(QStringLiteral("model"), QVariant::fromValue(static_cast<QObject*>(model)));
        }
        ASSERT_TRUE(harness.load(QUrl(base + sheet.file), properties));
        harness.settle(300);
        std::unique_ptr<QSignalSpy> openedPages;
        // The signal is declared in QML and has no C++ member to point to, so the spy is made from
        // its text signature. It has to exist before the key is pressed.
        if (QLatin1String(sheet.file) == QLatin1String("CreditsView.qml"))
            openedPages = std::make_unique<QSignalSpy>(harness.root(), SIGNAL(openPage(QString)));
        test::DisplayFocus focus(harness.window());
        ASSERT_TRUE(focus.hold());
        harness.item(sheet.firstStops.first())->forceActiveFocus(Qt::TabFocusReason);
        const auto stops = test::walkFocus(harness);
        QStringList names = test::stopNames(stops);
        // For example, a walk from the close button gives copy code, copy link, close, and moving
        // the last name to the front restores the reading order.
        names.prepend(names.takeLast()); // the round ends on the control it started from
        // Only as many names as are listed are compared. The credits go on with more cards, which
        // need not be written out.
        EXPECT_EQ(names.mid(0, sheet.firstStops.size()), sheet.firstStops) << names.join(u' ').toStdString();
        for (const test::FocusStop& stop : stops) {
            EXPECT_TRUE(stop.ringShown) << stop.name.toStdString();
            EXPECT_TRUE(stop.inView) << stop.name.toStdString();
        }
        harness.item(QString::fromLatin1(sheet.press))->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(harness.window(), Qt::Key_Return);
        harness.settle(300);
        // Turns the number of emissions into as many list entries, so the check for a size of 1
        // also fails if the page was asked for twice.
        if (openedPages)
            *opened = QStringList(openedPages->size(), QStringLiteral("page"));
        EXPECT_TRUE(sheet.pressed(harness)) << "Return did not press " << sheet.press;
    }
}

TEST_F(SettingsViewsTest, ShowLicenceShowsTheLicencesTextAsPlainText)
{
    const QList<preferences::OpenSourceLibrary> libraries = preferences::openSourceLibraries();
    // Gives the library's place in the list or -1, which the caller rejects before using it as an
    // index.
    const auto find = [&libraries](const char* name) {
        for (qsizetype i = 0; i < libraries.size(); ++i) {
            if (libraries.at(i).name == QLatin1String(name))
                return int(i);
        }
        return -1;
    };
    for (const char* name : {"GStreamer", "JetBrains Mono"}) {
        SCOPED_TRACE(name);
        const int index = find(name);
        ASSERT_GE(index, 0);
        // The licence texts come from the documentation installed with the packages. Without it
        // there is nothing to compare, and the skip leaves the whole test, the remaining name
        // included.
        if (libraries.at(index).licenseText.isEmpty())
            GTEST_SKIP() << "the packages' documentation is not installed";
        QmlHarness harness({393, 852});
        ASSERT_TRUE(harness.load(QUrl(base + "CreditsView.qml"), {}));
        harness.settle(200);
        test::DisplayFocus focus(harness.window());
        ASSERT_TRUE(focus.hold());
        const QList<QObject*> toggles = harness.findAll(QStringLiteral("licenseToggle"));
        // One toggle for each library, in the list's order, is what allows the library's index to
        // pick out its toggle and its text below.
        ASSERT_EQ(toggles.size(), libraries.size());
        auto* toggle = qobject_cast<QQuickItem*>(toggles.at(index));
        EXPECT_EQ(toggle->property("text").toString(), QStringLiteral("Show licence"));
        // The text item exists while the licence is closed, so it is its being on show that is
        // tested and not whether it can be found.
        EXPECT_FALSE(
            QmlHarness::isShown(qobject_cast<QQuickItem*>(harness.findAll(QStringLiteral("licenseText")).at(index))));
        toggle->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(harness.window(), Qt::Key_Space);
        harness.settle(300);
        EXPECT_EQ(toggle->property("text").toString(), QStringLiteral("Hide licence"));
        QObject* shown = nullptr;
        // Looks for the text on show instead of taking the one at the index, so that a toggle that
        // opened another library's licence is caught by the comparison.
        for (QObject* text : harness.findAll(QStringLiteral("licenseText"))) {
            if (QmlHarness::isShown(qobject_cast<QQuickItem*>(text)))
                shown = text;
        }
        ASSERT_NE(shown, nullptr);
        const QString text = shown->property("text").toString();
        EXPECT_EQ(text, libraries.at(index).licenseText);
        EXPECT_FALSE(text.startsWith(QLatin1String("Format:")) || text.contains(QLatin1String("Files-Excluded")));
        // Licences can contain angle brackets and the like, which any other text format might read
        // as markup and swallow.
        EXPECT_EQ(shown->property("textFormat").toInt(), int(Qt::PlainText));
        // Scrolled to the licence for the picture.
        auto* item = qobject_cast<QQuickItem*>(shown);
        // The enclosing flickable is found by climbing the parents, as the text itself cannot
        // scroll.
        QQuickItem* scroller = item->parentItem();
        while (scroller && !scroller->inherits("QQuickFlickable"))
            scroller = scroller->parentItem();
        ASSERT_NE(scroller, nullptr);
        // Shifts the content so that the text starts 240 from the window's top: with its top at
        // 900, the offset grows by 660.
        scroller->setProperty("contentY",
                              scroller->property("contentY").toReal() + QmlHarness::sceneRect(item).top() - 240);
        harness.settle(100);
        harness.grabPngLightAndDark(
            QStringLiteral("CreditsView-licence-%1").arg(QString::fromLatin1(name).remove(u' ')), 100);
    }
}

TEST_F(SettingsViewsTest, TheShareSheetCopiesTheCodeAndTheLink)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.load(QUrl(base + "QRCodeShareSheet.qml"),
                             {{QStringLiteral("services"), QVariant::fromValue(static_cast<QObject*>(&services))},
                              {QStringLiteral("appURL"), QStringLiteral("https://vexlo.app/download")}}));
    harness.settle(100);
    // The same button is tapped twice because the second copy has to be confirmed like the first,
    // though nothing about the code has changed.
    ASSERT_TRUE(harness.tap(QStringLiteral("copyQrCodeButton")));
    ASSERT_TRUE(harness.tap(QStringLiteral("copyQrCodeButton")));
    ASSERT_TRUE(harness.tap(QStringLiteral("copyLinkButton")));
    ASSERT_EQ(services.copiedImages.size(), 2) << "each tap copies and confirms";
    // The side is 1,024 times the whole part of the display's pixel ratio and at least 1,024. A
    // ratio of 2 gives 2,048, and 1.5 is cut to 1.
    EXPECT_EQ(services.copiedImages.first().width(), 1024 * std::max(1, int(harness.window()->devicePixelRatio())));
    EXPECT_EQ(services.copiedTexts, QStringList{QStringLiteral("https://vexlo.app/download")});
    // Two taps on the code and one on the link, with a toast for each.
    EXPECT_EQ(services.toasts.size(), 3);
    // In spite of its name this counts the image copies, so a repeated one still changes the
    // property.
    EXPECT_EQ(harness.root()->property("showImageCopyIndicator").toInt(), 2);
}

TEST_F(SettingsViewsTest, TheShareSheetRisesFiveHundredHighWithTheChosenIconAndReadsInBothAppearances)
{
    const QString link = preferences::SettingsLinks::appStorePage();
    // A window size, the icon chosen in it, and the rectangle the sheet should take up there. No
    // icon name stands for the primary icon.
    struct Case
    {
        QSize window;
        std::optional<QString> icon;
        QRectF frame;
    };
    // In the compact window the sheet spans the width and rests on the bottom: 852 - 500 = 352. In
    // the wide one it is 540 across and centred: (1,200 - 540) / 2 = 330 and (900 - 500) / 2 =
    // 200.
    const QList<Case> cases{
        {{393, 852}, std::nullopt, {0, 352, 393, 500}},
        {{1200, 900}, QStringLiteral("Crocs"), {330, 200, 540, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.window.width()).arg(c.window.height()).toStdString());
        // Set before the view is loaded, so the name is already there when the code is drawn and
        // no change signal is needed.
        services.alternateIconName = c.icon;
        QmlHarness harness(c.window);
        ASSERT_TRUE(harness.load(QUrl(base + "SettingsView.qml"), inputs()));
        harness.settle(100);
        test::DisplayFocus focus(harness.window());
        auto* model = keyedModel(harness, focus);
        ASSERT_NE(model, nullptr);
        // The sheet is presented, closed and presented again, to see that it returns with the same
        // frame and icon.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            // Goes through the model instead of the row, so no scrolling to the About card is
            // needed.
            model->present(preferences::SettingsSheet::Share);
            harness.settle(500);
            QObject* sheet = harness.find(QStringLiteral("adaptivePresentation"));
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(sheet->property("visible").toBool());
            EXPECT_FALSE(sheet->property("cover").toBool()) << "never the full screen";
            // The frame is put together from the presentation's own properties, while the next
            // check measures the content in the scene. Both have to agree with the table.
            EXPECT_EQ(QRectF(sheet->property("x").toReal(), sheet->property("y").toReal(),
                             sheet->property("width").toReal(), sheet->property("height").toReal()),
                      c.frame);
            EXPECT_EQ(harness.sceneRect(QStringLiteral("qrCodeShareSheet")), c.frame) << "the sheet fills its frame";
            EXPECT_EQ(harness.find(QStringLiteral("adaptiveSheetGround"))->property("radius").toReal(), 32)
                << "the ground rounds as the sheet's outline does";
            EXPECT_EQ(harness.find(QStringLiteral("qrCodeShareSheet"))->property("radius").toReal(), 32);
            QObject* code = harness.find(QStringLiteral("qrCode"));
            // The expected name comes from the services' optional name by way of the app's own
            // conversion, which also covers the case of no name.
            EXPECT_EQ(code->property("iconName").toString(),
                      presentation::displayName(presentation::appIconFromCurrent(c.icon)));
            for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
                harness.setScheme(scheme);
                harness.settle(100);
                QImage image;
                // The image is fetched from the code item itself and not from a screen grab, so
                // scaling and the sheet around it cannot affect the comparison.
                QMetaObject::invokeMethod(code, "image", Q_RETURN_ARG(QImage, image));
                const int side = image.width();
                // The same code is built again from the link, the logo and the side found in the
                // image, and compared pixel by pixel. The side is read from the image because it
                // need not be the same on every display.
                EXPECT_EQ(image, preferences::shareQrCode(
                                     link, preferences::shareQrLogo(code->property("iconName").toString(), side), side))
                    << "the chosen icon in the centre";
                // The pixel lies in the margin around the code. It has to stay white in the dark
                // scheme too, as scanners expect dark modules on a light ground.
                EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white)) << "dark on light in either appearance";
                // Decoding shows that the logo in the centre leaves enough of the code readable to
                // give back the link.
                EXPECT_EQ(test::decodedQrCode(image), link);
            }
            harness.grabPngLightAndDark(QStringLiteral("QRCodeShareSheet-shown-%1").arg(c.window.width()), 100);
            QTest::keyClick(harness.window(), Qt::Key_Escape);
            harness.settle(500);
            EXPECT_EQ(model->presentedSheet(), preferences::SettingsSheet::None);
        }
    }
    services.alternateIconName.reset();
}

TEST_F(SettingsViewsTest, MeasurementsChangeTheUnitsThroughTheirMenu)
{
    QmlHarness harness;
    ASSERT_TRUE(harness.load(QUrl(base + "SettingsView.qml"), inputs()));
    harness.settle(100);
    ASSERT_TRUE(harness.tap(QStringLiteral("measurementsRow")));
    harness.settle(500);
    ASSERT_TRUE(harness.isShown(QStringLiteral("measurementsSettingsView")));
    harness.grabPngLightAndDark(QStringLiteral("MeasurementsSettingsView-compact"), 100);
    // The row belongs to the sheet and not to the settings screen, so the sheet has to be up
    // before it can be tapped.
    ASSERT_TRUE(harness.tap(QStringLiteral("unitSystemRow")));
    harness.settle(300);
    ASSERT_TRUE(harness.isShown(QStringLiteral("menuEntry_imperial")));
    harness.grabPng(QStringLiteral("MeasurementsSettingsView-menu"));
    ASSERT_TRUE(harness.tap(QStringLiteral("menuEntry_imperial")));
    harness.settle(300);
    // Choosing an entry closes the menu but must leave the sheet beneath it open.
    ASSERT_TRUE(harness.isShown(QStringLiteral("measurementsSettingsView")));
    EXPECT_EQ(Settings::unitSystem().read(), UnitSystem::imperial);
    // One choice, one sync and one reload, as in the model's own test, here after real taps in the
    // view.
    EXPECT_EQ(services.watchSyncs, 1);
    EXPECT_EQ(services.widgetReloads, 1);
    // The row's own value has to follow as well, without the sheet being opened again.
    EXPECT_EQ(harness.find(QStringLiteral("unitSystemRow"))->property("value").toString(), QStringLiteral("Imperial"));
}

TEST_F(SettingsViewsTest, AMenuOpenedByTheMouseTakesTheKeysAsOneOpenedByTheKeyboard)
{
    // The unit system in the measurements sheet and the week start on the screen itself, compact and wide, each
    // opened twice by a click and then driven by the arrows and Return only.
    struct Case
    {
        // The window, the row whose menu is opened, the keys pressed in that menu, and a test for
        // the setting they should have changed.
        QSize window;
        const char* row;
        std::vector<Qt::Key> keys;
        std::function<bool()> chosen;
    };
    // The last key differs on purpose: Return, Enter on the keypad and Space all have to choose.
    // The last case goes up twice first, and End still takes it to Monday, the last entry.
    const std::vector<Case> cases{
        {{393, 852},
         "unitSystemRow",
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return},
         [] { return Settings::unitSystem().read() == UnitSystem::imperial; }},
        {{1200, 900},
         "unitSystemRow",
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return},
         [] { return Settings::unitSystem().read() == UnitSystem::imperial; }},
        {{393, 852},
         "weekStartRow",
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter},
         [] { return Settings::weekStartsOn().read() == QStringLiteral("Monday"); }},
        {{1200, 900},
         "weekStartRow",
         {Qt::Key_Up, Qt::Key_Up, Qt::Key_End, Qt::Key_Space},
         [] { return Settings::weekStartsOn().read() == QStringLiteral("Monday"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2x%3")
                         .arg(QString::fromLatin1(c.row))
                         .arg(c.window.width())
                         .arg(c.window.height())
                         .toStdString());
        QmlHarness harness(c.window);
        ASSERT_TRUE(harness.load(QUrl(base + "SettingsView.qml"), inputs()));
        test::DisplayFocus focus(harness.window());
        auto* model = keyedModel(harness, focus);
        ASSERT_NE(model, nullptr);
        // QByteArray compares the characters, where comparing the two plain pointers would compare
        // addresses.
        const bool inSheet = QByteArray(c.row) == "unitSystemRow";
        if (inSheet) {
            ASSERT_TRUE(tapShown(harness, "measurementsRow"));
            // The sheet's row must be on show before it can be clicked. The further pause lets the
            // sheet come to rest, so the click does not miss a moving row.
            ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("unitSystemRow")); }));
            harness.settle(500);
        }
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            // Undoes the previous round's choice, so the second round has to make it again. The
            // casts bring two key types to their common base so that they fit in one list.
            for (const SettingsKeyBase* key : {static_cast<const SettingsKeyBase*>(&Settings::unitSystem()),
                                               static_cast<const SettingsKeyBase*>(&Settings::weekStartsOn())})
                key->reset();
            // Without this a choice left over from before would let the final check pass with no
            // key having worked.
            ASSERT_FALSE(c.chosen());
            ASSERT_TRUE(tapShown(harness, c.row));
            QQuickItem* menuKeys = nullptr;
            ASSERT_TRUE(harness.settleUntil([&] {
                // Other menus can have items of this name that are not on show, so the search
                // repeats until one is visible and keeps that one.
                for (QObject* found : harness.findAll(QStringLiteral("menuKeys"))) {
                    auto* keys = qobject_cast<QQuickItem*>(found);
                    if (QmlHarness::isShown(keys))
                        menuKeys = keys;
                }
                return menuKeys != nullptr;
            }));
            harness.settle(300);
            // This is what sets the test apart: after a mouse click the menu must hold the focus
            // by itself, with no Tab pressed.
            EXPECT_TRUE(menuKeys->hasActiveFocus()) << "the menu takes the keys as it opens";
            for (const Qt::Key key : c.keys) {
                QTest::keyClick(harness.window(), key);
                // A short pause after each key lets the highlight move before the next one
                // arrives.
                harness.settle(30);
            }
            harness.settle(300);
            EXPECT_TRUE(c.chosen()) << "the keys chose in the menu";
            // The pointer found above is used again, so this counts on a closed menu being hidden
            // and kept, not deleted.
            EXPECT_FALSE(QmlHarness::isShown(menuKeys)) << "the choice closed it";
            if (inSheet)
                EXPECT_TRUE(harness.isShown(QStringLiteral("measurementsSettingsView"))) << "the sheet stays up";
            else
                EXPECT_EQ(model->presentedSheet(), preferences::SettingsSheet::None);
        }
    }
}

TEST_F(SettingsViewsTest, TheWhatsNewRowOpensTheChangelogWithEveryRelease)
{
    // The system version, the window size, and a name used for both the trace and the picture
    // file.
    struct Case
    {
        int systemVersion;
        QSize size;
        const char* name;
    };
    for (const Case c :
         {Case{26, {393, 852}, "compact"}, Case{26, {1024, 768}, "regular"}, Case{18, {393, 852}, "compact18"}}) {
        SCOPED_TRACE(c.name);
        SystemLook look(c.systemVersion);
        QmlHarness harness(c.size);
        ASSERT_TRUE(harness.load(QUrl(base + "SettingsView.qml"), inputs()));
        harness.settle(100);
        scrollToEnd(harness, QStringLiteral("settingsScroll"));
        ASSERT_TRUE(harness.tap(QStringLiteral("whatsNewRow")));
        // Waits for the view to appear instead of for a set time, and the pause after it lets the
        // movement end before anything is measured.
        ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("changelogView")); }));
        harness.settle(400);
        // The row has to lead to the real changelog and not to the placeholder sheet that other
        // entries can show.
        EXPECT_FALSE(harness.isShown(QStringLiteral("settingsPlaceholderSheet")));
        // The count and the newest version below are written out, so they have to be changed
        // whenever a release is added.
        EXPECT_EQ(harness.findAll(QStringLiteral("releaseVersion")).size(), 38);
        const QList<QObject*> versions = harness.findAll(QStringLiteral("releaseVersion"));
        EXPECT_EQ(versions.first()->property("text").toString(), QStringLiteral("Version 1.32"));
        EXPECT_EQ(versions.last()->property("text").toString(), QStringLiteral("Version 1.0"));
        const QList<QObject*> notes = harness.findAll(QStringLiteral("releaseNotes"));
        ASSERT_EQ(notes.size(), 38);
        // The notes are matched by position, so the view must list the releases in the same order
        // as the data, newest first.
        for (int i = 0; i < notes.size(); ++i)
            EXPECT_EQ(notes.at(i)->property("text").toString(),
                      preferences::displayedNotes(preferences::releases().at(i)));
        EXPECT_EQ(harness.text(QStringLiteral("changelogSubtitle")),
                  QStringLiteral("See what's changed in each version of Vexlo."));
        // From 26 the title is in the bar and the content starts 24 below it; before, in large type under the strip.
        EXPECT_EQ(harness.isShown(QStringLiteral("changelogLargeTitle")), c.systemVersion < 26);
        const QRectF view = harness.sceneRect(QStringLiteral("changelogView"));
        // The topmost text differs with the look, so the one to measure is chosen first: the
        // subtitle from 26, the large title before.
        const QRectF header = harness.sceneRect(c.systemVersion < 26 ? QStringLiteral("changelogLargeTitle")
                                                                     : QStringLiteral("changelogSubtitle"));
        // Measured from the view's own top, so the sheet's place in the window does not matter.
        // The expected gap is 84 from 26 and 80 before, give or take 2.
        EXPECT_NEAR(header.top() - view.top(), c.systemVersion < 26 ? 80 : 60 + 24, 2);
        harness.grabPngLightAndDark(QStringLiteral("ChangelogView-%1").arg(QLatin1String(c.name)), 200);
        // The settings screen below can have a button of the same name, so the tap goes to the one
        // on show.
        ASSERT_TRUE(tapShown(harness, c.systemVersion >= 26 ? "glassCloseButton" : "drawnCloseButton"));
        ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown(QStringLiteral("changelogView")); }));
        // And again, from the same row.
        ASSERT_TRUE(harness.tap(QStringLiteral("whatsNewRow")));
        // A sheet that closed on screen but was still recorded as open would not come up a second
        // time.
        EXPECT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("changelogView")); }));
    }
}

TEST_F(SettingsViewsTest, TheWhatsNewSheetShowsTheNewestReleaseAndReturnsFromTheFullChangelog)
{
    for (const int version : {26, 18}) {
        SCOPED_TRACE(version);
        SystemLook look(version);
        QmlHarness harness({393, 852});
        // The sheet is loaded with no properties and finds its release data by itself.
        ASSERT_TRUE(harness.load(QUrl(base + "WhatsNewSheetView.qml"), {}));
        harness.settle(200);
        // As the signal belongs to the QML view, it is named by text. The spy is set up ahead of
        // the rounds, so that it would also count a dismissal that came too early.
        QSignalSpy dismissed(harness.root(), SIGNAL(dismiss()));
        EXPECT_EQ(harness.text(QStringLiteral("whatsNewTitle")), QStringLiteral("What's New"));
        EXPECT_EQ(harness.text(QStringLiteral("releaseVersion")), QStringLiteral("Version 1.32"));
        const QString shownNotes = harness.text(QStringLiteral("releaseNotes"));
        EXPECT_EQ(shownNotes, preferences::displayedNotes(preferences::releases().first()));
        // Blank lines around the notes in the data have to be gone by the time they are displayed.
        EXPECT_FALSE(shownNotes.startsWith(u'\n') || shownNotes.endsWith(u'\n'));
        EXPECT_TRUE(harness.isShown(QStringLiteral("whatsNewDone")));
        if (version == 26)
            harness.grabPngLightAndDark(QStringLiteral("WhatsNewSheetView"), 100);

        // Two rounds, so that the return from the full changelog is shown to leave the sheet ready
        // to open it again.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(harness.tap(QStringLiteral("viewAllChanges")));
            ASSERT_TRUE(harness.settleUntil([&] { return harness.isShown(QStringLiteral("changelogView")); }));
            // The property and the view on screen are checked together, both on opening and on
            // closing, so the two cannot drift apart.
            EXPECT_TRUE(harness.root()->property("showFullChangelog").toBool());
            harness.settle(400);
            ASSERT_TRUE(tapShown(harness, version >= 26 ? "glassCloseButton" : "drawnCloseButton"));
            ASSERT_TRUE(harness.settleUntil([&] { return !harness.isShown(QStringLiteral("changelogView")); }));
            EXPECT_FALSE(harness.root()->property("showFullChangelog").toBool());
            EXPECT_TRUE(harness.isShown(QStringLiteral("whatsNewSheetView"))) << "back on the sheet";
        }
        // Closing the changelog twice must not have dismissed the sheet beneath it. Only the Done
        // button does that, and the count then goes from 0 to 1.
        EXPECT_EQ(dismissed.count(), 0);
        ASSERT_TRUE(harness.tap(QStringLiteral("whatsNewDone")));
        EXPECT_EQ(dismissed.count(), 1);
    }
}

} // namespace
