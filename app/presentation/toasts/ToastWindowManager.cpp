/*
 * Shows toasts as QML items laid over the content of the active window. There are two independent
 * slots, one for a passing toast and one for a persistent toast, and each holds one layer at most,
 * since showing a new one first removes the old. Both go through createLayer(), which builds the
 * QML file, puts it on top and keeps it as large as the window. ToastModifier turns a changing
 * counter into calls of show().
 */
#include "app/presentation/toasts/ToastWindowManager.h"

#include "platform/core/Log.h"
#include "platform/ui/Services.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace vexlo::presentation {

namespace {
// Above the popup overlay of Qt Quick Controls (z 1000001), so toasts cover sheets too.
constexpr qreal toastLayerZ = 2000000;

// Looks through the direct children because the content item itself is made by the window, not by
// QML; the first child with an engine decides.
QQmlEngine* engineOf(QQuickWindow* window)
{
    const auto items = window->contentItem()->childItems();
    for (QQuickItem* item : items) {
        if (QQmlEngine* engine = qmlEngine(item))
            return engine;
    }
    return nullptr;
}
} // namespace

ToastWindowManager::ToastWindowManager(ui::Haptics& haptics, QObject* parent) : QObject(parent), haptics_(haptics) {}

void ToastWindowManager::setTopInset(qreal inset)
{
    // Adding 1 makes the tolerance work near zero, where qFuzzyCompare alone would treat 0 and
    // 1e-13 as different.
    if (qFuzzyCompare(inset + 1, topInset_ + 1))
        return;
    topInset_ = inset;
    Q_EMIT topInsetChanged();
}

QQuickWindow* ToastWindowManager::activeWindow()
{
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        // While no visible Qt Quick window is active the result is null, and show() and
        // showPersistent() then display nothing.
        if (quick && quick->isVisible() && quick->isActive())
            return quick;
    }
    return nullptr;
}

QQuickItem* ToastWindowManager::createLayer(QQuickWindow* window, const QString& file, const QVariantMap& properties)
{
    QQmlEngine* engine = engineOf(window);
    if (!engine) {
        Log::line(u"ToastWindowManager", u"no QML engine draws the active window; toast dropped");
        return nullptr;
    }
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Presentation/") + file));
    QObject* object = component.createWithInitialProperties(properties, engine->rootContext());
    auto* layer = qobject_cast<QQuickItem*>(object);
    if (!layer) {
        // The component ships with the module: failing to build it is a programming error.
        qFatal("ToastWindowManager: %s", qPrintable(component.errorString()));
    }
    // Keeps the QML garbage collector away from the layer; hide(), hidePersistent() or
    // showPersistentSuccess() deletes it.
    QQmlEngine::setObjectOwnership(layer, QQmlEngine::CppOwnership);
    layer->setParentItem(window->contentItem());
    layer->setZ(toastLayerZ);
    // The layer covers the window but takes no input; only the capsule inside it does.
    layer->setSize(window->contentItem()->size());
    // With the layer as context object, both size connections end when it is deleted, so the
    // lambdas never run with a dangling layer.
    QObject::connect(window->contentItem(), &QQuickItem::widthChanged, layer,
                     [layer, window] { layer->setWidth(window->contentItem()->width()); });
    QObject::connect(window->contentItem(), &QQuickItem::heightChanged, layer,
                     [layer, window] { layer->setHeight(window->contentItem()->height()); });
    return layer;
}

void ToastWindowManager::show(const QString& title, const QString& systemImage, const QColor& tintColor,
                              double duration)
{
    // Comes before the window check, so the old toast goes even when no window can take the new
    // one.
    hide();
    QQuickWindow* window = activeWindow();
    if (!window)
        return;
    QQuickItem* layer = createLayer(window, QStringLiteral("ToastContainerView.qml"),
                                    {{QStringLiteral("title"), title},
                                     {QStringLiteral("systemImage"), systemImage},
                                     {QStringLiteral("tintColor"), tintColor},
                                     {QStringLiteral("duration"), duration}});
    if (!layer)
        return;
    window_ = layer;
    // Reached only once a layer exists, so a dropped toast gives no haptic feedback.
    haptics_.impact(ui::Haptics::Light);
}

void ToastWindowManager::dismiss(QQuickItem* layer)
{
    // A toast that finished animating out removes itself, unless a newer one replaced it meanwhile.
    if (layer && layer == window_)
        hide();
}

void ToastWindowManager::hide()
{
    if (window_) {
        // Hidden at once but deleted from the event loop, because dismiss() may be called from
        // code of the layer itself, which must be able to return first.
        window_->setVisible(false);
        window_->deleteLater();
    }
    window_ = nullptr;
}

void ToastWindowManager::hidePersistent()
{
    if (persistentWindow_) {
        persistentWindow_->setVisible(false);
        persistentWindow_->deleteLater();
    }
    persistentWindow_ = nullptr;
}

// Starts no timer here: the toast stays until hidePersistent(), another showPersistent() or the
// success state replaces it.
void ToastWindowManager::showPersistent(const QString& title, const QColor& tintColor)
{
    hidePersistent();
    QQuickWindow* window = activeWindow();
    if (!window)
        return;
    persistentWindow_ = createLayer(window, QStringLiteral("PersistentToastContainerView.qml"),
                                    {{QStringLiteral("title"), title},
                                     {QStringLiteral("tintColor"), tintColor},
                                     {QStringLiteral("showSuccess"), false},
                                     {QStringLiteral("initiallyVisible"), false}});
}

// Only turns a persistent toast that is already there into its success state; without one it does
// nothing.
void ToastWindowManager::showPersistentSuccess(const QString& title)
{
    if (!persistentWindow_)
        return;
    // Replace the root view: a fresh container in its success state, appearing with its own animation.
    auto* window = persistentWindow_->window();
    // The window was read from the old layer before its removal, so the success state appears
    // where the toast was, even if another window has become active.
    persistentWindow_->setVisible(false);
    persistentWindow_->deleteLater();
    persistentWindow_ = window ? createLayer(window, QStringLiteral("PersistentToastContainerView.qml"),
                                             {{QStringLiteral("title"), title},
                                              {QStringLiteral("tintColor"), QColor(0x34C759)},
                                              {QStringLiteral("showSuccess"), true},
                                              {QStringLiteral("initiallyVisible"), false}})
                               : nullptr;
    QPointer<ToastWindowManager> self(this);
    // The success view stays for 2000 ms. Having this object as context cancels the call when the
    // manager is destroyed.
    QTimer::singleShot(2000, this, [self] {
        if (self)
            self->hidePersistent();
    });
}

// The count works as a trigger: a different value, higher or lower, shows the toast, while the
// same value again does nothing.
void ToastModifier::setIsPresented(int count)
{
    if (count == count_)
        return;
    count_ = count;
    Q_EMIT isPresentedChanged();
    // A change that arrives before complete_ is set is stored and signalled but shows no toast,
    // then or later.
    if (complete_ && toasts_)
        toasts_->show(title_, systemImage_, tint_, duration_);
}

} // namespace vexlo::presentation
