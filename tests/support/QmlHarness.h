#pragma once
// Loads one QML component into an offscreen-sized window, so view tests can read what it shows and grab it.
#include <QAccessible>
#include <QImage>
#include <QPointer>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

class QQmlComponent;
class QQmlEngine;

namespace vexlo::test {

class AnimationClock;

} // namespace vexlo::test

namespace vexlo {
class QmlWarningLog;
}

namespace vexlo::ui {
class ViewServices;
}

namespace vexlo::test {

/// Light or dark interface style, set through the shared Appearance.
enum class Scheme { Light, Dark };

/// One QML engine and one window (393 x 852 by default, a phone's points) under the test display.
/// Modules of ours are found under <build>/qml and qrc:/qt/qml; a test that loads a module other than
/// Vexlo.UI links its plugin target and imports it once: Q_IMPORT_QML_PLUGIN(Vexlo_ShieldPlugin).
/// QML errors fail the current test with their text; QML warnings (binding and type errors, a Loader that refuses
/// its component, ...) fail it when the harness is destroyed, unless `allowWarnings()` was called. They are read
/// from the process's QmlWarningLog, so a warning counts whichever way Qt writes it and whichever engine has it;
/// the GUI test main fails a test, too, for a warning that comes while no harness is alive.
///
/// While a harness exists, Qt Quick's animations and QML `Timer`s run on a test clock that moves only in
/// `settle` and `settleUntil`, never with the wall clock: a view looks the same after `settle(300)` on an
/// idle machine and on a loaded one. Real asynchronous work (threads, sockets, processes) still takes real
/// time; wait for its result with `QTest::qWaitFor` on a condition, then settle what it set off. Timers of
/// our own (platform/core `Timer`) run on the installed clock and are moved through it, not here. The GUI test
/// main picks Qt's basic render loop (QSG_RENDER_LOOP=basic): the threaded one drives animations itself.
class QmlHarness
{
public:
    explicit QmlHarness(QSize size = {393, 852}, Scheme scheme = Scheme::Light);
    ~QmlHarness();
    QmlHarness(const QmlHarness&) = delete;
    QmlHarness& operator=(const QmlHarness&) = delete;

    /// Creates the component at `url` (e.g. "qrc:/qt/qml/Vexlo/Shield/ShieldView.qml") with `properties`
    /// set before its bindings run, sizes it to the window and shows the window. False on any error.
    [[nodiscard]] bool load(const QUrl& url, const QVariantMap& properties = {});
    /// As `load`, from inline QML source text.
    [[nodiscard]] bool loadSource(const QByteArray& qml, const QVariantMap& properties = {});

    /// The loaded root item, or null before a successful load.
    QQuickItem* root() const;
    QQuickWindow* window() const;
    QQmlEngine& engine() const;
    /// The view services this harness's QML reads (symbols, motion, pasteboard, web links, sharing).
    ui::ViewServices& viewServices() const;

    /// Switches light/dark for every view (through Appearance's mode) and waits for the next frame.
    void setScheme(Scheme scheme);
    Scheme scheme() const { return scheme_; }
    /// Resizes the window and the root item.
    void resize(QSize size);

    /// The first object named `objectName` in the window (the loaded root and popups over it), searched
    /// through visual children and QObject children, depth first; null when there is none.
    QObject* find(const QString& objectName) const;
    /// As `find`, for items; null when the object is missing or no item.
    QQuickItem* item(const QString& objectName) const;
    /// Every object named `objectName` (repeated delegates), in tree order.
    QList<QObject*> findAll(const QString& objectName) const;

    /// The `text` property of the named object; adds a failure and returns "" when it is missing.
    QString text(const QString& objectName) const;
    /// The accessible name: Accessible.name when set, else what the item reports; a Text without one reads
    /// as its text.
    QString accessibleName(const QString& objectName) const;
    static QString accessibleName(QQuickItem* item);
    /// The accessible role (Accessible.role, or the item type's default); NoRole when it has none.
    QAccessible::Role accessibleRole(const QString& objectName) const;
    static QAccessible::Role accessibleRole(QQuickItem* item);
    /// True when the item and all its ancestors are visible and none has opacity 0.
    bool isShown(const QString& objectName) const;
    static bool isShown(const QQuickItem* item);
    /// True when the item has a focus ring of its own (objectName "focusRing") and it shows.
    bool showsFocusRing(const QString& objectName) const;
    static bool showsFocusRing(const QQuickItem* item);
    /// The item's bounds in window coordinates; an empty rectangle (and a failure) when it is missing.
    QRectF sceneRect(const QString& objectName) const;
    static QRectF sceneRect(const QQuickItem* item);

    /// Taps (presses and releases the left button) at the centre of the named item, then settles.
    /// Adds a failure and returns false when the item is missing or not shown.
    bool tap(const QString& objectName);

    /// Spins the event loop until the window has swapped a frame drawn after this call. False on timeout.
    /// The animation clock stands still meanwhile.
    bool waitForFrame(int timeoutMs = 5000);
    /// Moves the animation clock on by `ms` milliseconds in frame-sized steps (16 ms, the last one shorter),
    /// processing events after each step, when a view that changed draws its frame as in a running app; then
    /// waits for a frame. Animations and QML timers advance by exactly `ms`, however long the machine takes.
    void settle(int ms = 50);
    /// Moves the animation clock on step by step, as `settle` does, until `done` holds, at most `maxMs`
    /// of animation time. True when `done` held (it is checked before the first step, too).
    bool settleUntil(const std::function<bool()>& done, int maxMs = 5000);
    /// Animation time that `settle` and `settleUntil` have moved on since the harness was made.
    qint64 animationTime() const;
    /// The window's content as rendered now.
    QImage grab();
    /// Grabs and writes <build>/screenshots/<name>-<light|dark>.png; `name` defaults to Suite_Test of
    /// the running test. Returns the written path ("" and a failure when writing fails).
    QString grabPng(const QString& name = {});
    /// Grabs `name` in the light and then the dark appearance, each after `settleMs` to let the change show, and
    /// returns to light; true when both pictures were written.
    bool grabPngLightAndDark(const QString& name, int settleMs);
    /// Where `grabPng` writes: <build>/screenshots.
    static QString screenshotDirectory();

    /// QML warnings of the process since the harness was made (one text each).
    QStringList warnings() const;
    /// Expected warnings: do not fail the test for them.
    void allowWarnings() { allowWarnings_ = true; }

private:
    bool finishLoad(QQmlComponent& component, const QVariantMap& properties);
    /// Delivers what is posted, including what that posts in turn (an animation's start takes two turns).
    static void flushEvents();
    /// One frame-sized step or less of animation time, its events and its frame.
    void step(int ms);

    struct MapServices;

    std::shared_ptr<AnimationClock> clock_;
    std::unique_ptr<ui::ViewServices> viewServices_;
    std::unique_ptr<MapServices> maps_;
    Scheme scheme_;
    QSize size_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
    QPointer<QQuickItem> root_;
    /// The process's log, or one of the harness's own in a program whose main installs none.
    std::unique_ptr<QmlWarningLog> ownWarningLog_;
    QmlWarningLog* warningLog_ = nullptr;
    qsizetype firstWarning_ = 0;
    bool allowWarnings_ = false;
};

/// The display's focus for one window while this lives. View tests run side by side on one display with no
/// window manager, where the last window to ask has the focus, and a window without it takes no keys through its
/// shortcuts and gives no item the active focus: the tests that need it take turns through a lock file of the
/// display's, and the window asks until it holds it.
class DisplayFocus
{
public:
    explicit DisplayFocus(QWindow* window);
    ~DisplayFocus();
    DisplayFocus(const DisplayFocus&) = delete;
    DisplayFocus& operator=(const DisplayFocus&) = delete;

    /// Waits for this test's turn (once), then asks until the window is the active one; false after 20 s.
    [[nodiscard]] bool hold();
    /// Waits for this test's turn only: before showing a window that takes the focus by itself (a modal one).
    [[nodiscard]] bool takeTurn();

private:
    QWindow* window_;
    bool holdsTurn_ = false;
};

} // namespace vexlo::test
