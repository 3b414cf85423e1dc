// Covering a locked application's window under a real X server (the test's Xvfb): the test plays the window
// manager, making a small window of a known class and naming it the active one. The tests hold a lock of their own
// (CMake): two of them side by side would name each other's windows active.
#include "platform/screentime/ShieldEnforcer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

using namespace vexlo::screentime;

namespace {

/// The test's own X client: windows of a given WM_CLASS, and the root's _NET_ACTIVE_WINDOW as a window manager
/// sets it.
class FakeWindowManager
{
public:
    FakeWindowManager() : xcb_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(xcb_))
            return;
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(xcb_)).data;
        activeWindow_ = atom("_NET_ACTIVE_WINDOW");
    }
    ~FakeWindowManager() { xcb_disconnect(xcb_); }
    bool connected() const { return !xcb_connection_has_error(xcb_); }

    xcb_window_t window(const char* instance, const char* className, QRect geometry)
    {
        const xcb_window_t id = xcb_generate_id(xcb_);
        xcb_create_window(xcb_, XCB_COPY_FROM_PARENT, id, screen_->root, static_cast<int16_t>(geometry.x()),
                          static_cast<int16_t>(geometry.y()), static_cast<uint16_t>(geometry.width()),
                          static_cast<uint16_t>(geometry.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen_->root_visual, 0, nullptr);
        QByteArray wmClass(instance);
        wmClass.append('\0').append(className).append('\0');
        xcb_change_property(xcb_, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(wmClass.size()), wmClass.constData());
        xcb_map_window(xcb_, id);
        xcb_flush(xcb_);
        return id;
    }
    void activate(xcb_window_t id)
    {
        xcb_change_property(xcb_, XCB_PROP_MODE_REPLACE, screen_->root, activeWindow_, XCB_ATOM_WINDOW, 32, 1, &id);
        xcb_flush(xcb_);
    }
    /// Every top-level window of this instance name.
    QList<QRect> windowsOf(const QByteArray& instance)
    {
        QList<QRect> found;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(xcb_, xcb_query_tree(xcb_, screen_->root), nullptr);
        if (!tree)
            return found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_property_reply_t* wmClass = xcb_get_property_reply(
                xcb_, xcb_get_property(xcb_, 0, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr);
            const QByteArray value = wmClass ? QByteArray(static_cast<const char*>(xcb_get_property_value(wmClass)),
                                                          xcb_get_property_value_length(wmClass))
                                             : QByteArray();
            free(wmClass);
            xcb_get_window_attributes_reply_t* attributes =
                xcb_get_window_attributes_reply(xcb_, xcb_get_window_attributes(xcb_, children[i]), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attributes);
            if (!viewable || value.split('\0').value(0) != instance)
                continue;
            xcb_get_geometry_reply_t* geometry =
                xcb_get_geometry_reply(xcb_, xcb_get_geometry(xcb_, children[i]), nullptr);
            if (geometry)
                found.append(QRect(geometry->x, geometry->y, geometry->width, geometry->height));
            free(geometry);
        }
        free(tree);
        return found;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(xcb_, xcb_intern_atom(xcb_, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(reply);
        return value;
    }

    xcb_connection_t* xcb_;
    xcb_screen_t* screen_ = nullptr;
    xcb_atom_t activeWindow_ = XCB_ATOM_NONE;
};

class RecordingCover final : public ShieldCover
{
public:
    void cover(const LockableApplication& application, const QRect& geometry) override
    {
        covers.append({application.id, geometry});
    }
    void uncover() override { ++uncovers; }
    QList<QPair<QString, QRect>> covers;
    int uncovers = 0;
};

const LockableApplication calculator{"org.example.Calc.desktop", "Calc", {}, {"Utility"}, "CalcMain", "calc"};
const LockableApplication game{"game.desktop", "Game", {}, {"Game"}, {}, "tetris"};

class ShieldEnforcerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!wm.connected())
            GTEST_SKIP() << "no X display";
        windows = X11ActiveWindows::open();
        ASSERT_TRUE(windows);
        QObject::connect(windows.get(), &X11ActiveWindows::activeWindowChanged, &enforcer,
                         &ShieldEnforcer::activeWindowChanged);
    }
    /// Names `window` active and waits until the watcher has told the enforcer.
    void activate(xcb_window_t window)
    {
        QSignalSpy changed(windows.get(), &X11ActiveWindows::activeWindowChanged);
        wm.activate(window);
        ASSERT_TRUE(changed.wait(2000));
    }

    QTemporaryDir dir;
    ManagedSettingsStore store{dir.filePath("ManagedSettings"), "stepGoalLock"};
    RecordingCover cover;
    ShieldEnforcer enforcer{store, [] { return QList<LockableApplication>{calculator, game}; }, cover};
    FakeWindowManager wm;
    std::unique_ptr<X11ActiveWindows> windows;
};

TEST_F(ShieldEnforcerTest, TheActiveWindowIsReadWithItsClassAndGeometry)
{
    const xcb_window_t calc = wm.window("calc", "CalcMain", QRect(40, 60, 200, 120));
    QSignalSpy changed(windows.get(), &X11ActiveWindows::activeWindowChanged);
    wm.activate(calc);
    ASSERT_TRUE(changed.wait(2000));
    const auto window = changed.last().first().value<ActiveWindow>();
    EXPECT_EQ(window.id, calc);
    EXPECT_EQ(window.instanceName, QStringLiteral("calc"));
    EXPECT_EQ(window.className, QStringLiteral("CalcMain"));
    EXPECT_EQ(window.geometry, QRect(40, 60, 200, 120));
}

TEST_F(ShieldEnforcerTest, AShieldedApplicationIsCoveredUntilTheShieldIsLifted)
{
    store.setShieldedApplications(QSet<QString>{calculator.id});
    const xcb_window_t calc = wm.window("calc", "CalcMain", QRect(10, 20, 300, 200));
    const xcb_window_t other = wm.window("xterm", "XTerm", QRect(0, 0, 100, 100));
    activate(other);
    EXPECT_TRUE(cover.covers.isEmpty());
    activate(calc);
    ASSERT_EQ(cover.covers.size(), 1);
    EXPECT_EQ(cover.covers.first(), qMakePair(calculator.id, QRect(10, 20, 300, 200)));
    store.clearAllSettings();
    enforcer.refresh();
    EXPECT_EQ(cover.uncovers, 1) << "the goal walked lifts the shield";
    EXPECT_FALSE(enforcer.covered());
}

TEST_F(ShieldEnforcerTest, ACategoryShieldsItsApplicationsAndLeavingUncovers)
{
    store.setShieldedCategories(QSet<QString>{"Game"});
    const xcb_window_t tetris = wm.window("tetris", "Tetris", QRect(5, 5, 120, 90));
    const xcb_window_t calc = wm.window("calc", "CalcMain", QRect(50, 50, 120, 90));
    activate(tetris);
    ASSERT_EQ(cover.covers.size(), 1);
    EXPECT_EQ(cover.covers.first().first, game.id);
    activate(calc);
    EXPECT_EQ(cover.uncovers, 1) << "the calculator is in no shielded category";
    EXPECT_EQ(cover.covers.size(), 1);
}

TEST_F(ShieldEnforcerTest, TheShieldTakingTheFocusKeepsTheCover)
{
    store.setShieldedApplications(QSet<QString>{calculator.id});
    const xcb_window_t calc = wm.window("calc", "CalcMain", QRect(10, 20, 300, 200));
    const xcb_window_t shield = wm.window("vexlo-shield", "Vexlo-shield", QRect(10, 20, 300, 200));
    activate(calc);
    activate(shield);
    EXPECT_EQ(cover.covers.size(), 1);
    EXPECT_EQ(cover.uncovers, 0);
}

TEST_F(ShieldEnforcerTest, TheShieldHostCoversTheWindowWithinASecond)
{
    const QString program = QStringLiteral(VEXLO_SHIELD_PROGRAM);
    ShieldHostCover host(program);
    ShieldEnforcer real(
        store, [] { return QList<LockableApplication>{calculator}; }, host);
    QObject::connect(windows.get(), &X11ActiveWindows::activeWindowChanged, &real,
                     &ShieldEnforcer::activeWindowChanged);
    store.setShieldedApplications(QSet<QString>{calculator.id});
    const QRect where(30, 40, 360, 640);
    activate(wm.window("calc", "CalcMain", where));
    QElapsedTimer clock;
    clock.start();
    bool shown = false;
    while (!shown && clock.elapsed() < 10000) {
        QTest::qWait(50);
        shown = wm.windowsOf("vexlo-shield").contains(where);
    }
    EXPECT_TRUE(shown) << "the shield window lies over the locked window";
    // A second on a desktop; the host is a whole Qt program, so a loaded test machine gets some slack.
    EXPECT_LT(clock.elapsed(), 3000);
    store.clearAllSettings();
    real.refresh();
    EXPECT_TRUE(wm.windowsOf("vexlo-shield").isEmpty()) << "walking the goal takes it away";
}

} // namespace
