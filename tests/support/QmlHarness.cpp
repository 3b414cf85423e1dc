#include "tests/support/QmlHarness.h"

#include "platform/defaults/DefaultsSuite.h"

#include "tests/support/DisplayTurn.h"

#include "platform/core/QmlWarningLog.h"
#include "platform/maps/MapTiles.h"
#include "platform/ui/ViewServices.h"
#include "platform/ui/style/Appearance.h"
#include "platform/ui/style/Fonts.h"

#include <QAbstractAnimation>
#include <QAnimationDriver>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLockFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(Vexlo_UIPlugin)

namespace vexlo::test {

/// The animation time of every harness alive in the program: an animation driver whose time moves only in
/// `advanceBy(ms)`. Qt counts an animation's progress from the driver's `elapsed()` whenever the driver runs.
class AnimationClock final : public QAnimationDriver
{
public:
    AnimationClock()
    {
        install();
        keepRunning_.start();
        // The driver starts once Qt has handled the keeper's start (queued calls, one leading to the next);
        // one tick at the start time then takes up whatever time Qt counted before, so that the first step
        // moves animations by that step alone.
        for (int round = 0; round < 5 && !isRunning(); ++round)
            QCoreApplication::sendPostedEvents();
        if (isRunning())
            advanceAnimation();
    }
    ~AnimationClock() override
    {
        keepRunning_.stop();
        uninstall();
    }
    AnimationClock(const AnimationClock&) = delete;
    AnimationClock& operator=(const AnimationClock&) = delete;

    /// The clock shared by the harnesses alive now, made with the first of them.
    static std::shared_ptr<AnimationClock> shared()
    {
        static std::weak_ptr<AnimationClock> current;
        auto clock = current.lock();
        if (!clock) {
            clock = std::make_shared<AnimationClock>();
            current = clock;
        }
        return clock;
    }

    void advanceBy(int ms)
    {
        total_ += ms;
        sinceStart_ += ms;
        if (isRunning())
            advanceAnimation();
    }
    qint64 total() const { return total_; }

    // A frame tick from Qt (none comes, as nothing else drives this driver) moves no time.
    void advance() override {}
    qint64 elapsed() const override { return sinceStart_; }

protected:
    // Qt adds elapsed() to the time at which the driver started.
    void start() override
    {
        sinceStart_ = 0;
        QAnimationDriver::start();
    }

private:
    /// Never ends and does nothing. While only QML timers (pause animations) run, Qt stops the driver and
    /// waits for the nearest of them with a wall-clock timer; a running animation keeps the driver in charge.
    class KeepRunning final : public QAbstractAnimation
    {
    public:
        int duration() const override { return -1; }

    protected:
        void updateCurrentTime(int) override {}
    };

    KeepRunning keepRunning_;
    qint64 sinceStart_ = 0;
    qint64 total_ = 0;
};

namespace {

/// One animation frame at 60 Hz, the step in which `settle` moves the clock.
constexpr int frameMs = 16;

QString errorText(const QList<QQmlError>& errors)
{
    QStringList lines;
    for (const auto& error : errors)
        lines << error.toString();
    return lines.join(QLatin1Char('\n'));
}

void collect(QObject* object, const QString& name, QList<QObject*>& found, QSet<QObject*>& visited, bool firstOnly)
{
    if (!object || visited.contains(object) || (firstOnly && !found.isEmpty()))
        return;
    visited.insert(object);
    if (object->objectName() == name)
        found << object;
    // Visual children first (they carry the layout order), then the other QObject children.
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        for (auto* child : item->childItems())
            collect(child, name, found, visited, firstOnly);
    }
    for (auto* child : object->children())
        collect(child, name, found, visited, firstOnly);
}

/// Qt parents the `Accessible` attached object to its item; it is a private type, so it is read by name.
QObject* accessibleAttached(QQuickItem* item)
{
    for (auto* child : item->children()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    }
    return nullptr;
}

QString screenshotName(const QString& name)
{
    QString base = name;
    if (base.isEmpty()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        base = info ? QStringLiteral("%1_%2").arg(QString::fromUtf8(info->test_suite_name()),
                                                  QString::fromUtf8(info->name()))
                    : QStringLiteral("screenshot");
    }
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
    return base.replace(unsafe, QStringLiteral("_"));
}

} // namespace

/// The maps draw their ground alone: no test fetches tiles over the network.
struct QmlHarness::MapServices
{
    maps::MapTileSource tiles{maps::MapTileLayers{}};
    ui::QmlInstallation<maps::MapTileSource> installation{tiles};
};

namespace {

/// Where the share sheets of the views under test remember their folders: a suite of the tests' own.
DefaultsSuite* rememberedFolders()
{
    static DefaultsSuite* suite = DefaultsSuite::named(QStringLiteral("test.share-sheet-folders"));
    return suite;
}

} // namespace

QmlHarness::QmlHarness(QSize size, Scheme scheme)
    : clock_(AnimationClock::shared()), viewServices_(std::make_unique<ui::ViewServices>(rememberedFolders())),
      maps_(std::make_unique<MapServices>()), scheme_(scheme), size_(size), engine_(std::make_unique<QQmlEngine>()),
      window_(std::make_unique<QQuickWindow>())
{
    warningLog_ = QmlWarningLog::current();
    if (!warningLog_) {
        ownWarningLog_ = std::make_unique<QmlWarningLog>();
        warningLog_ = ownWarningLog_.get();
    }
    firstWarning_ = warningLog_->count();
    if (!clock_->isRunning()) {
        ADD_FAILURE() << "QmlHarness: the test animation clock is not in charge; another animation driver is "
                         "installed (the threaded render loop's?). View tests run with QSG_RENDER_LOOP=basic.";
    }
    ui::Fonts::install();
    // As with a screen reader on: items then report the names and roles they would announce.
    QAccessible::setActive(true);
    engine_->addImportPath(QStringLiteral(VEXLO_BUILD_DIR "/qml"));
    engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
    window_->resize(size);
    window_->setTitle(QStringLiteral("QmlHarness"));
    viewServices_->appearance.setMode(scheme == Scheme::Dark ? ui::Appearance::Dark : ui::Appearance::Light);
    window_->setColor(scheme == Scheme::Dark ? Qt::black : Qt::white);
}

QmlHarness::~QmlHarness()
{
    delete root_.data();
    // A closed popup hands its dimmer and transitions to deferred deletion: let them go while their window is here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    engine_.reset();
    // The engine writes its warnings through the message handler, where the log reads them with everyone else's.
    const QStringList warnings = warningLog_->takeUnreported(firstWarning_);
    if (!allowWarnings_ && !warnings.isEmpty())
        ADD_FAILURE() << "QML warnings:\n" << qPrintable(warnings.join(QLatin1Char('\n')));
}

QStringList QmlHarness::warnings() const
{
    return warningLog_->since(firstWarning_);
}

bool QmlHarness::load(const QUrl& url, const QVariantMap& properties)
{
    QQmlComponent component(engine_.get(), url, QQmlComponent::PreferSynchronous);
    return finishLoad(component, properties);
}

bool QmlHarness::loadSource(const QByteArray& qml, const QVariantMap& properties)
{
    QQmlComponent component(engine_.get());
    // A file URL under the build dir, so relative imports and error texts name something real.
    component.setData(qml, QUrl::fromLocalFile(QStringLiteral(VEXLO_BUILD_DIR "/inline/Inline.qml")));
    return finishLoad(component, properties);
}

bool QmlHarness::finishLoad(QQmlComponent& component, const QVariantMap& properties)
{
    if (root_) {
        ADD_FAILURE() << "QmlHarness: a component is already loaded";
        return false;
    }
    if (component.isLoading())
        (void)QTest::qWaitFor([&] { return !component.isLoading(); }, 5000);
    if (component.isError()) {
        ADD_FAILURE() << "QML load failed:\n" << qPrintable(errorText(component.errors()));
        return false;
    }
    // createWithInitialProperties leaks the object when a required property is left unset (Qt 6.4).
    std::unique_ptr<QObject> object(component.beginCreate(engine_->rootContext()));
    if (object) {
        component.setInitialProperties(object.get(), properties);
        component.completeCreate();
    }
    if (!object || component.isError()) {
        ADD_FAILURE() << "QML create failed:\n" << qPrintable(errorText(component.errors()));
        return false;
    }
    auto* item = qobject_cast<QQuickItem*>(object.get());
    if (!item) {
        ADD_FAILURE() << "QmlHarness: the root object is no Item (" << object->metaObject()->className() << ")";
        return false;
    }
    object.release();
    root_ = item;
    item->setParentItem(window_->contentItem());
    item->setSize(size_);
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get(), 5000)) {
        ADD_FAILURE() << "QmlHarness: the window was never exposed (is there a display?)";
        return false;
    }
    waitForFrame();
    return true;
}

QQuickItem* QmlHarness::root() const
{
    return root_.data();
}

QQuickWindow* QmlHarness::window() const
{
    return window_.get();
}

QQmlEngine& QmlHarness::engine() const
{
    return *engine_;
}

ui::ViewServices& QmlHarness::viewServices() const
{
    return *viewServices_;
}

void QmlHarness::setScheme(Scheme scheme)
{
    scheme_ = scheme;
    viewServices_->appearance.setMode(scheme == Scheme::Dark ? ui::Appearance::Dark : ui::Appearance::Light);
    window_->setColor(scheme == Scheme::Dark ? Qt::black : Qt::white);
    settle();
}

void QmlHarness::resize(QSize size)
{
    size_ = size;
    window_->resize(size);
    if (root_)
        root_->setSize(size);
    settle();
}

QObject* QmlHarness::find(const QString& objectName) const
{
    QList<QObject*> found;
    QSet<QObject*> visited;
    // From the window's content item, so that popups (under the overlay) are found too.
    collect(root_ ? window_->contentItem() : nullptr, objectName, found, visited, true);
    return found.value(0);
}

QQuickItem* QmlHarness::item(const QString& objectName) const
{
    return qobject_cast<QQuickItem*>(find(objectName));
}

QList<QObject*> QmlHarness::findAll(const QString& objectName) const
{
    QList<QObject*> found;
    QSet<QObject*> visited;
    collect(root_ ? window_->contentItem() : nullptr, objectName, found, visited, false);
    return found;
}

QString QmlHarness::text(const QString& objectName) const
{
    auto* object = find(objectName);
    if (!object) {
        ADD_FAILURE() << "no object named " << qPrintable(objectName);
        return {};
    }
    const QVariant value = object->property("text");
    if (!value.isValid())
        ADD_FAILURE() << qPrintable(objectName) << " has no text property";
    return value.toString();
}

QString QmlHarness::accessibleName(const QString& objectName) const
{
    auto* found = item(objectName);
    if (!found) {
        ADD_FAILURE() << "no item named " << qPrintable(objectName);
        return {};
    }
    return accessibleName(found);
}

QString QmlHarness::accessibleName(QQuickItem* item)
{
    if (!item)
        return {};
    if (auto* attached = accessibleAttached(item)) {
        const QString name = attached->property("name").toString();
        if (!name.isEmpty())
            return name;
    }
    if (auto* iface = QAccessible::queryAccessibleInterface(item)) {
        if (const QString name = iface->text(QAccessible::Name); !name.isEmpty())
            return name;
    }
    // Screen readers read a text element by its text when nothing names it.
    if (item->inherits("QQuickText"))
        return item->property("text").toString();
    return {};
}

QAccessible::Role QmlHarness::accessibleRole(const QString& objectName) const
{
    auto* found = item(objectName);
    if (!found) {
        ADD_FAILURE() << "no item named " << qPrintable(objectName);
        return QAccessible::NoRole;
    }
    return accessibleRole(found);
}

QAccessible::Role QmlHarness::accessibleRole(QQuickItem* item)
{
    if (!item)
        return QAccessible::NoRole;
    if (auto* attached = accessibleAttached(item))
        return static_cast<QAccessible::Role>(attached->property("role").toInt());
    if (auto* iface = QAccessible::queryAccessibleInterface(item))
        return iface->role();
    return QAccessible::NoRole;
}

bool QmlHarness::isShown(const QString& objectName) const
{
    return isShown(item(objectName));
}

bool QmlHarness::showsFocusRing(const QString& objectName) const
{
    return showsFocusRing(item(objectName));
}

bool QmlHarness::showsFocusRing(const QQuickItem* item)
{
    if (item == nullptr)
        return false;
    // Its own objects, and the items it shows: a list's ring sits on a delegate, which the list does not own.
    for (const auto* ring : item->findChildren<QQuickItem*>(QStringLiteral("focusRing")))
        if (ring->isVisible())
            return true;
    for (const QQuickItem* child : item->childItems())
        if ((child->objectName() == QLatin1String("focusRing") && child->isVisible()) || showsFocusRing(child))
            return true;
    return false;
}

bool QmlHarness::isShown(const QQuickItem* item)
{
    if (!item || !item->window())
        return false;
    for (auto* it = item; it; it = it->parentItem()) {
        if (!it->isVisible() || it->opacity() <= 0)
            return false;
    }
    return true;
}

QRectF QmlHarness::sceneRect(const QString& objectName) const
{
    auto* found = item(objectName);
    if (!found)
        ADD_FAILURE() << "no item named " << qPrintable(objectName);
    return sceneRect(found);
}

QRectF QmlHarness::sceneRect(const QQuickItem* item)
{
    if (!item)
        return {};
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

bool QmlHarness::tap(const QString& objectName)
{
    auto* target = item(objectName);
    if (!isShown(target)) {
        ADD_FAILURE() << "cannot tap " << qPrintable(objectName) << ": " << (target ? "not shown" : "no such item");
        return false;
    }
    const QPoint centre = sceneRect(target).center().toPoint();
    QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, centre);
    settle();
    return true;
}

bool QmlHarness::waitForFrame(int timeoutMs)
{
    if (!window_->isVisible())
        return false;
    QEventLoop loop;
    bool swapped = false;
    // Queued to this thread when a threaded render loop swaps on its render thread.
    const auto connection = QObject::connect(window_.get(), &QQuickWindow::frameSwapped, &loop, [&] {
        swapped = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    window_->update();
    loop.exec();
    QObject::disconnect(connection);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return swapped;
}

void QmlHarness::settle(int ms)
{
    flushEvents();
    for (int left = ms; left > 0; left -= frameMs)
        step(std::min(left, frameMs));
    waitForFrame();
}

bool QmlHarness::settleUntil(const std::function<bool()>& done, int maxMs)
{
    flushEvents();
    bool held = done();
    for (int left = maxMs; !held && left > 0; left -= frameMs) {
        step(std::min(left, frameMs));
        held = done();
    }
    waitForFrame();
    return held || done();
}

qint64 QmlHarness::animationTime() const
{
    return clock_->total();
}

void QmlHarness::flushEvents()
{
    // A started animation joins the running ones through two queued calls, one posting the next.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void QmlHarness::step(int ms)
{
    clock_->advanceBy(ms);
    // A window that changed asks for a frame, which renders here (with no idle delay in tests): it polishes
    // layouts and starts animators, as in a running app, and what that sets off moves in the next step.
    flushEvents();
}

QImage QmlHarness::grab()
{
    waitForFrame();
    return window_->grabWindow();
}

QString QmlHarness::screenshotDirectory()
{
    return QStringLiteral(VEXLO_BUILD_DIR "/screenshots");
}

bool QmlHarness::grabPngLightAndDark(const QString& name, int settleMs)
{
    bool written = true;
    for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        setScheme(scheme);
        settle(settleMs);
        written &= !grabPng(name).isEmpty();
    }
    setScheme(Scheme::Light);
    return written;
}

QString QmlHarness::grabPng(const QString& name)
{
    const QImage image = grab();
    QDir().mkpath(screenshotDirectory());
    const QString path = QStringLiteral("%1/%2-%3.png")
                             .arg(screenshotDirectory(), screenshotName(name),
                                  scheme_ == Scheme::Dark ? QStringLiteral("dark") : QStringLiteral("light"));
    if (image.isNull() || !image.save(path)) {
        ADD_FAILURE() << "could not write " << qPrintable(path);
        return {};
    }
    return path;
}

namespace {

/// The windows whose test holds the display's focus now. By address only: a window may be gone before its hold.
QSet<const QWindow*>& heldWindows()
{
    static QSet<const QWindow*> windows;
    return windows;
}

/// While its test holds the turn, a window that another program on the shared display activated (a built
/// program a test runs, a test that does not take turns) takes the activation back; one of this program's own
/// windows taking it is the test's own doing.
void keepActivationWhileHeld(QWindow* window)
{
    static const char* const guarded = "vexloKeepsActivationWhileHeld";
    if (window->property(guarded).toBool())
        return;
    window->setProperty(guarded, true);
    QObject::connect(window, &QWindow::activeChanged, window, [window] {
        if (window->isActive() || !heldWindows().contains(window))
            return;
        QTimer::singleShot(0, window, [window] {
            if (!window->isActive() && QGuiApplication::focusWindow() == nullptr && heldWindows().contains(window))
                window->requestActivate();
        });
    });
}

} // namespace

namespace {

/// The display's turn, held once for the whole program while any of its DisplayFocus holds it: a test may hold
/// one for its window and another for a window that window opens.
struct ProgramTurn
{
    std::unique_ptr<QLockFile> lock;
    int holders = 0;
};

ProgramTurn& programTurn()
{
    static ProgramTurn turn;
    return turn;
}

} // namespace

DisplayFocus::DisplayFocus(QWindow* window) : window_(window) {}

DisplayFocus::~DisplayFocus()
{
    heldWindows().remove(window_);
    if (holdsTurn_ && --programTurn().holders == 0)
        programTurn().lock.reset();
}

bool DisplayFocus::takeTurn()
{
    if (holdsTurn_)
        return true;
    ProgramTurn& turn = programTurn();
    if (turn.holders == 0) {
        auto lock = std::make_unique<QLockFile>(displayTurnLockPath());
        lock->setStaleLockTime(0); // stale only when its test has gone, however long a turn lasts
        if (!lock->tryLock(120000))
            return false;
        turn.lock = std::move(lock);
    }
    ++turn.holders;
    holdsTurn_ = true;
    return true;
}

bool DisplayFocus::hold()
{
    if (!takeTurn())
        return false;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        window_->requestActivate();
        if (QTest::qWaitFor([this] { return window_->isActive(); }, 200)) {
            heldWindows().insert(window_);
            keepActivationWhileHeld(window_);
            return true;
        }
    }
    return false;
}

} // namespace vexlo::test
