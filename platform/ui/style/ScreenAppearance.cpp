/*
 * Tells a screen when it comes into view and when it leaves. Signals from the item, its window and
 * the window's presentation stack only mark the screen as pending. One queued flush() then works
 * out the state of all pending screens and reports the changes through setShown().
 */
#include "platform/ui/style/ScreenAppearance.h"

#include "platform/ui/presentation/PresentationStack.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QtQml/qqml.h>

namespace vexlo::ui {

ScreenAppearanceAttached::ScreenAppearanceAttached(QObject* attachee)
    : QObject(attachee), item_(qobject_cast<QQuickItem*>(attachee))
{
    if (!item_) {
        qWarning("ScreenAppearance is for items; %s is none", attachee ? attachee->metaObject()->className() : "null");
        return;
    }
    connect(item_, &QQuickItem::visibleChanged, this, &ScreenAppearanceAttached::scheduleUpdate);
    connect(item_, &QQuickItem::windowChanged, this, &ScreenAppearanceAttached::followWindow);
    // The item's own destruction comes too late to run a QML handler; the component's comes just before it.
    if (QObject* component = qmlAttachedPropertiesObject<QQmlComponent>(item_))
        connect(component, SIGNAL(destruction()), this, SLOT(leaveOnDestruction()));
    followWindow();
}

void ScreenAppearanceAttached::leaveOnDestruction()
{
    // This does not wait for the queue, because by the next flush the screen would be gone and its
    // handler could not run.
    setShown(false);
}

void ScreenAppearanceAttached::followWindow()
{
    // Connections to the previous window and stack are dropped before new ones are made, so a
    // screen moved between windows follows only its current one.
    for (const QMetaObject::Connection& connection : std::as_const(windowConnections_))
        disconnect(connection);
    windowConnections_.clear();
    window_ = item_ ? item_->window() : nullptr;
    stack_ = PresentationStack::forWindow(window_);
    if (window_)
        windowConnections_ << connect(window_, &QWindow::visibilityChanged, this,
                                      &ScreenAppearanceAttached::scheduleUpdate);
    if (stack_)
        windowConnections_ << connect(stack_, &PresentationStack::changed, this,
                                      &ScreenAppearanceAttached::scheduleUpdate);
    scheduleUpdate();
}

namespace {

/// The screens whose state may have changed since the event loop last ran; GUI thread only.
QList<QPointer<ScreenAppearanceAttached>>& pendingScreens()
{
    static QList<QPointer<ScreenAppearanceAttached>> pending;
    return pending;
}

} // namespace

void ScreenAppearanceAttached::scheduleUpdate()
{
    if (updatePending_)
        return;
    updatePending_ = true;
    QList<QPointer<ScreenAppearanceAttached>>& pending = pendingScreens();
    pending.append(this);
    // Only the first screen added posts a flush; those added before it runs share it.
    if (pending.size() == 1)
        QMetaObject::invokeMethod(qApp, &ScreenAppearanceAttached::flush, Qt::QueuedConnection);
}

void ScreenAppearanceAttached::flush()
{
    // The screens that leave go first, so that a screen coming on finds the one it replaces gone.
    const QList<QPointer<ScreenAppearanceAttached>> screens = std::exchange(pendingScreens(), {});
    QList<QPointer<ScreenAppearanceAttached>> arriving;
    for (const QPointer<ScreenAppearanceAttached>& screen : screens) {
        if (!screen)
            continue;
        // Cleared before any signal goes out, so that a change made by a handler can queue the
        // screen again.
        screen->updatePending_ = false;
        if (screen->computeShown())
            arriving.append(screen);
        else
            screen->setShown(false);
    }
    for (const QPointer<ScreenAppearanceAttached>& screen : std::as_const(arriving)) {
        // Computed afresh, since a handler of a leaving screen may have hidden or destroyed this
        // one.
        if (screen)
            screen->setShown(screen->computeShown());
    }
}

bool ScreenAppearanceAttached::computeShown() const
{
    if (!item_ || !window_ || !item_->isVisible())
        return false;
    const QWindow::Visibility visibility = window_->visibility();
    if (visibility == QWindow::Hidden || visibility == QWindow::Minimized)
        return false;
    return !stack_ || !stack_->isCovered(item_);
}

void ScreenAppearanceAttached::setShown(bool shown)
{
    if (shown == shown_)
        return;
    // Stored before the signals, so handlers read the new value and a nested call with the same
    // value does nothing.
    shown_ = shown;
    Q_EMIT shownChanged();
    if (shown)
        Q_EMIT appeared();
    else
        Q_EMIT disappeared();
}

} // namespace vexlo::ui
