// The app lock sheet as a person sees it: off with its three rows, the screen-time question, on with what is
// locked, and the picker of desktop applications; grabbed light and dark, compact and regular.
#include "app/applock/AppLockManager.h"
#include "app/applock/AppLockSettingsModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/ui/SystemVersion.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/QmlHarness.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <string_view>

// The view module is a static plugin: without this import the linker may leave it out, and the
// view and types the tests load would be missing.
Q_IMPORT_QML_PLUGIN(Vexlo_AppLockPlugin)

using namespace vexlo;
using namespace vexlo::applock;
using test::QmlHarness;

namespace {

// Drops the notification, since these tests look at the screen and the store, and reports the app
// as active.
class NoLockServices final : public AppLockServices
{
public:
    void sendAppUnlockNotification(qint64, qint64, bool) override {}
    bool isApplicationActive() const override { return true; }
};

// Puts the sheet over a real manager whose state files lie under `dir`. The manager lives as long
// as the fixture, not one pass of a test's loop, so the loops undo their changes by hand.
class AppLockViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings live in the defaults suite and outlast a test, so they are reset before and
        // after; the selection is removed by its own key.
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
        DefaultsSuite::appGroupOrStandard().remove(QStringLiteral("appLockSelection"));
        // The picker lists the desktop entries of the XDG data directories: the test's own.
        QDir().mkpath(dir.filePath("share/applications"));
        // Two entries to choose from, with one category each, and two that must not be offered.
        // The last one has neither Vexlo's id nor its window class, so its program alone gives it
        // away.
        for (const auto& [file, text] :
             {std::pair{"vim.desktop", "[Desktop Entry]\nType=Application\nName=Vim\nExec=vim\nCategories=Utility;\n"},
              std::pair{"game.desktop",
                        "[Desktop Entry]\nType=Application\nName=Solitaire\nExec=sol\nCategories=Game;\n"},
              // Vexlo's own entry, and a copy of it under another name: the lock never offers the app itself.
              std::pair{"vexlo.desktop", "[Desktop Entry]\nType=Application\nName=Vexlo\nExec=vexlo %u\n"
                                         "Categories=Utility;Sports;\nStartupWMClass=vexlo\n"},
              std::pair{"com.example.Vexlo-Copy.desktop",
                        "[Desktop Entry]\nType=Application\nName=Vexlo\nExec=/usr/bin/vexlo %u\nCategories=Game;\n"}}) {
            QFile entry(dir.filePath(QStringLiteral("share/applications/") + QLatin1String(file)));
            ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
            entry.write(text);
        }
        qputenv("XDG_DATA_HOME", dir.filePath("share").toUtf8());
        // Names a directory that is not created: unset or empty, XDG_DATA_DIRS would fall back to
        // the system's directories, and the machine's own applications could turn up in the
        // picker.
        qputenv("XDG_DATA_DIRS", dir.filePath("none").toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_DIRS");
        for (const SettingsKeyBase* key : Settings::allKeys())
            key->reset();
    }
    QVariantMap inputs()
    {
        return {{QStringLiteral("manager"), QVariant::fromValue(static_cast<QObject*>(&manager))},
                {QStringLiteral("settings"), QVariant::fromValue(static_cast<QObject*>(&settings))}};
    }

    // The order matters: the files lie under `dir` and the manager is built from the members above
    // it, so it is also destroyed before them.
    QTemporaryDir dir;
    screentime::AuthorizationCenter authorization{dir.filePath("platform/authorization.json")};
    screentime::ManagedSettingsStore store{dir.filePath("group/ManagedSettings"), AppLockManager::storeName};
    screentime::DeviceActivityCenter activities{dir.filePath("platform/activity.json")};
    NoLockServices services;
    AppLockManager manager{authorization, store, activities, DefaultsSuite::appGroupOrStandard(), services};
    SettingsManager settings;
};

// One of the three marks is enough. Names are compared whole, so the entry of vexlo-screentime is
// not taken for Vexlo, and the window class matches in spite of its capital.
TEST(AppLockEntries, VexloIsKnownByItsIdItsProgramOrItsWindowClass)
{
    const auto entry = [](const char* id, const char* executable, const char* windowClass) {
        screentime::LockableApplication application;
        application.id = QString::fromLatin1(id);
        application.executable = QString::fromLatin1(executable);
        application.windowClass = QString::fromLatin1(windowClass);
        return application;
    };
    EXPECT_TRUE(isVexloEntry(entry("vexlo.desktop", "", "")));
    EXPECT_TRUE(isVexloEntry(entry("com.example.Copy.desktop", "vexlo", "")));
    EXPECT_TRUE(isVexloEntry(entry("a.desktop", "other", "Vexlo")));
    EXPECT_FALSE(isVexloEntry(entry("vexlo-screentime.desktop", "vexlo-screentime", "")));
    EXPECT_FALSE(isVexloEntry(entry("vim.desktop", "vim", "")));
}

TEST_F(AppLockViewsTest, FromOffThroughTheQuestionToLockedApps)
{
    const QUrl url(QStringLiteral("qrc:/qt/qml/Vexlo/AppLock/AppLockSettingsView.qml"));
    for (const QSize size : {QSize(393, 852), QSize(1024, 768)}) {
        // 393 falls below 700 and is named compact, 1024 is named regular; the name just tells the
        // grabbed pictures apart.
        const QString width = size.width() < 700 ? QStringLiteral("compact") : QStringLiteral("regular");
        QmlHarness harness(size);
        ASSERT_TRUE(harness.load(url, inputs()));
        harness.settle(200);
        EXPECT_TRUE(harness.isShown(QStringLiteral("appLockExplanationCard")));
        EXPECT_FALSE(harness.isShown(QStringLiteral("appLockSelectionCard")));
        harness.grabPngLightAndDark(QStringLiteral("AppLockSettingsView-off-") + width, 100);

        QMetaObject::invokeMethod(harness.item(QStringLiteral("appLockSwitch")), "toggle");
        harness.settle(300);
        EXPECT_TRUE(harness.isShown(QStringLiteral("appLockAuthorizing")));
        harness.grabPngLightAndDark(QStringLiteral("AppLockSettingsView-question-") + width, 100);
        manager.answerAuthorization(true);
        harness.settle(300);
        EXPECT_TRUE(Settings::appLockEnabled().read());
        EXPECT_TRUE(harness.isShown(QStringLiteral("appLockSelectionCard")));

        QObject* model = harness.root()->property("model").value<QObject*>();
        ASSERT_NE(model, nullptr);
        QMetaObject::invokeMethod(model, "openPicker");
        harness.settle(300);
        ASSERT_TRUE(harness.isShown(QStringLiteral("activityPicker")));
        QMetaObject::invokeMethod(model, "togglePickerApplication", Q_ARG(QString, QStringLiteral("vim.desktop")));
        QMetaObject::invokeMethod(model, "togglePickerCategory", Q_ARG(QString, QStringLiteral("Game")));
        harness.settle(100);
        harness.grabPngLightAndDark(QStringLiteral("AppLockSettingsView-picker-") + width, 100);
        // Up to here the choices are the picker's alone; Done makes them the selection, one
        // application and one category, hence two locked items.
        ASSERT_TRUE(harness.tap(QStringLiteral("pickerDone")));
        harness.settle(300);
        EXPECT_EQ(harness.findAll(QStringLiteral("lockedItem")).size(), 2);
        EXPECT_EQ(store.shieldedApplications(), QSet<QString>{"vim.desktop"});
        harness.grabPngLightAndDark(QStringLiteral("AppLockSettingsView-on-") + width, 100);

        // Brings the shared manager back to the start for the next size: lock off, nothing chosen,
        // the stored approval gone. Otherwise the second pass would find the lock already on where
        // it expects the explanation card without the selection card, and then the question.
        manager.disableAppLock();
        manager.updateSelection({});
        authorization.answer(false);
        QFile::remove(dir.filePath("platform/authorization.json"));
        harness.settle(100);
    }
}

} // namespace

namespace {

TEST_F(AppLockViewsTest, TheSheetAndThePickerTakeTheKeyboardInReadingOrder)
{
    const QUrl url(QStringLiteral("qrc:/qt/qml/Vexlo/AppLock/AppLockSettingsView.qml"));
    for (const int version : {26, 25}) {
        SCOPED_TRACE(version);
        // Set before the view is loaded, so that it is built for this version; the close button's
        // name differs between the two.
        SystemVersion::setMajorVersion(version);
        const QString close = version >= 26 ? QStringLiteral("glassCloseButton") : QStringLiteral("drawnCloseButton");
        QmlHarness harness({393, 600});
        ASSERT_TRUE(harness.load(url, inputs()));
        harness.settle(200);
        // Tab and the focus rings need a window that has the keyboard, so the focus is held for
        // the rest of the pass.
        test::DisplayFocus focus(harness.window());
        ASSERT_TRUE(focus.hold());
        // Walks the Tab stops and checks that the listed ones come in this order; stops not listed
        // are allowed, as a later walk leaves out the Done button. Every stop, listed or not,
        // needs a name, a visible ring and a place in view. The names go back to the caller for
        // checks of its own.
        const auto walk = [&](const QStringList& order) {
            const auto stops = test::walkFocus(harness);
            EXPECT_TRUE(test::reachedInOrder(stops, order)) << test::stopNames(stops).join(' ').toStdString();
            for (const auto& stop : stops) {
                EXPECT_FALSE(stop.name.isEmpty()) << test::stopNames(stops).join(' ').toStdString();
                EXPECT_TRUE(stop.ringShown) << stop.name.toStdString();
                EXPECT_TRUE(stop.inView) << stop.name.toStdString();
            }
            return test::stopNames(stops);
        };
        walk({close, "appLockSwitch"});

        // Space turns the lock on (through the question), Return opens the picker.
        harness.item("appLockSwitch")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(harness.window(), Qt::Key_Space);
        harness.settle(300);
        manager.answerAuthorization(true);
        harness.settle(300);
        ASSERT_TRUE(Settings::appLockEnabled().read());
        walk({close, "appLockSwitch", "selectAppsButton"});
        // The Tab reason makes this count as keyboard focus, which Qt Quick Controls tells from
        // other focus by the reason given.
        harness.item("selectAppsButton")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(harness.window(), Qt::Key_Return);
        harness.settle(300);
        ASSERT_TRUE(harness.isShown("activityPicker"));

        // The picker alone takes Tab while it is up; the sheet under it takes none.
        const QStringList names = walk(
            {"pickerCancel", "pickerDone", "pick_category_Game", "pick_application_vim.desktop", "webDomainField"});
        EXPECT_FALSE(names.contains("appLockSwitch")) << names.join(' ').toStdString();
        EXPECT_NE(harness.find("pick_application_vim.desktop"), nullptr);
        EXPECT_EQ(harness.find("pick_application_vexlo.desktop"), nullptr);
        EXPECT_EQ(harness.find("pick_application_com.example.Vexlo-Copy.desktop"), nullptr);
        EXPECT_FALSE(names.contains(close));
        harness.item("pick_application_vim.desktop")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(harness.window(), Qt::Key_Space);
        harness.settle(30);
        // The ticked row, made again, keeps the keys.
        ASSERT_NE(harness.window()->activeFocusItem(), nullptr);
        // Compared by name and not by pointer, because the row is a new item after the tick.
        EXPECT_EQ(harness.window()->activeFocusItem()->objectName(), "pick_application_vim.desktop");
        EXPECT_TRUE(harness.showsFocusRing("pick_application_vim.desktop"));
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        harness.settle(30);
        ASSERT_NE(harness.window()->activeFocusItem(), nullptr);
        EXPECT_NE(harness.window()->activeFocusItem()->objectName(), "pick_application_vim.desktop") << "Tab goes on";
        harness.item("pick_category_Game")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(harness.window(), Qt::Key_Return);
        harness.settle(30);
        ASSERT_NE(harness.window()->activeFocusItem(), nullptr);
        EXPECT_EQ(harness.window()->activeFocusItem()->objectName(), "pick_category_Game");
        harness.item("webDomainField")->forceActiveFocus(Qt::TabFocusReason);
        // Typed key by key through the window, so the field's own key handling is exercised;
        // Return then adds the domain and leaves the field focused for the next one.
        for (const char c : std::string_view("news.example"))
            QTest::keyClick(harness.window(), c);
        QTest::keyClick(harness.window(), Qt::Key_Return);
        harness.settle(100);
        EXPECT_TRUE(harness.showsFocusRing("webDomainField"));
        ASSERT_NE(harness.item("removeWebDomain"), nullptr) << "the domain was added";
        // The new domain's remove button has to come between the application row and the field.
        walk({"pick_application_vim.desktop", "removeWebDomain", "webDomainField"});
        harness.grabPngLightAndDark(QStringLiteral("AppLockKeys_picker_%1").arg(version), 100);
        harness.item("pickerDone")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(harness.window(), Qt::Key_Return);
        harness.settle(300);
        EXPECT_FALSE(harness.isShown("activityPicker"));
        // Done pressed with Return has the same effect as a tap: the choices made by key are now
        // in the store.
        EXPECT_EQ(store.shieldedApplications(), QSet<QString>{"vim.desktop"});
        EXPECT_EQ(store.shieldedCategories(), QSet<QString>{"Game"});
        EXPECT_EQ(harness.findAll("lockedItem").size(), 2);
        // The keys are back with the sheet: Tab goes on through it.
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        harness.settle(60);
        ASSERT_NE(harness.window()->activeFocusItem(), nullptr);
        // The close button is the stop that the sheet's walks above name first.
        EXPECT_EQ(harness.window()->activeFocusItem()->objectName(), close);

        // Undoes the pass for the next version, as the manager, the settings and the authorization
        // outlive the harness.
        manager.disableAppLock();
        manager.updateSelection({});
        authorization.answer(false);
        QFile::remove(dir.filePath("platform/authorization.json"));
        harness.settle(100);
    }
    // The version is set through a static call and the last pass leaves it at 25, so later tests
    // in this process would otherwise run with that.
    SystemVersion::setMajorVersion(SystemVersion::defaultMajorVersion);
}

} // namespace
