#include "tests/support/QmlHarness.h"

#include "platform/maps/MapTiles.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ViewServices.h"

#include <QAbstractAnimation>
#include <QAnimationDriver>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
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
        m_keepRunning.start();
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
        m_keepRunning.stop();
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
        m_total += ms;
        m_sinceStart += ms;
        if (isRunning())
            advanceAnimation();
    }
    qint64 total() const { return m_total; }

    // A frame tick from Qt (none comes, as nothing else drives this driver) moves no time.
    void advance() override {}
    qint64 elapsed() const override { return m_sinceStart; }

protected:
    // Qt adds elapsed() to the time at which the driver started.
    void start() override
    {
        m_sinceStart = 0;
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

    KeepRunning m_keepRunning;
    qint64 m_sinceStart = 0;
    qint64 m_total = 0;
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
    maps::MapTileSource tiles{nullptr};
    ui::QmlInstallation<maps::MapTileSource> installation{tiles};
};

QmlHarness::QmlHarness(QSize size, Scheme scheme)
    : m_clock(AnimationClock::shared()), m_viewServices(std::make_unique<ui::ViewServices>()),
      m_maps(std::make_unique<MapServices>()), m_scheme(scheme), m_size(size), m_engine(std::make_unique<QQmlEngine>()),
      m_window(std::make_unique<QQuickWindow>())
{
    if (!m_clock->isRunning()) {
        ADD_FAILURE() << "QmlHarness: the test animation clock is not in charge; another animation driver is "
                         "installed (the threaded render loop's?). View tests run with QSG_RENDER_LOOP=basic.";
    }
    ui::Fonts::install();
    // As with a screen reader on: items then report the names and roles they would announce.
    QAccessible::setActive(true);
    m_engine->addImportPath(QStringLiteral(VEXLO_BUILD_DIR "/qml"));
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, m_engine.get(), [this](const QList<QQmlError>& warnings) {
        for (const auto& warning : warnings)
            m_warnings << warning.toString();
    });
    m_window->resize(size);
    m_window->setTitle(QStringLiteral("QmlHarness"));
    m_viewServices->appearance.setMode(scheme == Scheme::Dark ? ui::Appearance::Dark : ui::Appearance::Light);
    m_window->setColor(scheme == Scheme::Dark ? Qt::black : Qt::white);
}

QmlHarness::~QmlHarness()
{
    delete m_root.data();
    // A closed popup hands its dimmer and transitions to deferred deletion: let them go while their window is here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_engine.reset();
    if (!m_allowWarnings && !m_warnings.isEmpty())
        ADD_FAILURE() << "QML warnings:\n" << qPrintable(m_warnings.join(QLatin1Char('\n')));
}

bool QmlHarness::load(const QUrl& url, const QVariantMap& properties)
{
    QQmlComponent component(m_engine.get(), url, QQmlComponent::PreferSynchronous);
    return finishLoad(component, properties);
}

bool QmlHarness::loadSource(const QByteArray& qml, const QVariantMap& properties)
{
    QQmlComponent component(m_engine.get());
    // A file URL under the build dir, so relative imports and error texts name something real.
    component.setData(qml, QUrl::fromLocalFile(QStringLiteral(VEXLO_BUILD_DIR "/inline/Inline.qml")));
    return finishLoad(component, properties);
}

bool QmlHarness::finishLoad(QQmlComponent& component, const QVariantMap& properties)
{
    if (m_root) {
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
    std::unique_ptr<QObject> object(component.beginCreate(m_engine->rootContext()));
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
    m_root = item;
    item->setParentItem(m_window->contentItem());
    item->setSize(m_size);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get(), 5000)) {
        ADD_FAILURE() << "QmlHarness: the window was never exposed (is there a display?)";
        return false;
    }
    waitForFrame();
    return true;
}

QQuickItem* QmlHarness::root() const
{
    return m_root.data();
}

QQuickWindow* QmlHarness::window() const
{
    return m_window.get();
}

QQmlEngine& QmlHarness::engine() const
{
    return *m_engine;
}

ui::ViewServices& QmlHarness::viewServices() const
{
    return *m_viewServices;
}

void QmlHarness::setScheme(Scheme scheme)
{
    m_scheme = scheme;
    m_viewServices->appearance.setMode(scheme == Scheme::Dark ? ui::Appearance::Dark : ui::Appearance::Light);
    m_window->setColor(scheme == Scheme::Dark ? Qt::black : Qt::white);
    settle();
}

void QmlHarness::resize(QSize size)
{
    m_size = size;
    m_window->resize(size);
    if (m_root)
        m_root->setSize(size);
    settle();
}

QObject* QmlHarness::find(const QString& objectName) const
{
    QList<QObject*> found;
    QSet<QObject*> visited;
    // From the window's content item, so that popups (under the overlay) are found too.
    collect(m_root ? m_window->contentItem() : nullptr, objectName, found, visited, true);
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
    collect(m_root ? m_window->contentItem() : nullptr, objectName, found, visited, false);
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
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, centre);
    settle();
    return true;
}

bool QmlHarness::waitForFrame(int timeoutMs)
{
    if (!m_window->isVisible())
        return false;
    QEventLoop loop;
    bool swapped = false;
    // Queued to this thread when a threaded render loop swaps on its render thread.
    const auto connection = QObject::connect(m_window.get(), &QQuickWindow::frameSwapped, &loop, [&] {
        swapped = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    m_window->update();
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
    return m_clock->total();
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
    m_clock->advanceBy(ms);
    // A window that changed asks for a frame, which renders here (with no idle delay in tests): it polishes
    // layouts and starts animators, as in a running app, and what that sets off moves in the next step.
    flushEvents();
}

QImage QmlHarness::grab()
{
    waitForFrame();
    return m_window->grabWindow();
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
                                  m_scheme == Scheme::Dark ? QStringLiteral("dark") : QStringLiteral("light"));
    if (image.isNull() || !image.save(path)) {
        ADD_FAILURE() << "could not write " << qPrintable(path);
        return {};
    }
    return path;
}

} // namespace vexlo::test
