/*
 * Tracks whether an item is really on screen and tells it when it appears or disappears. Changes
 * in the item, its window or the window's presentation stack only queue the object; one queued
 * flush per batch then works out the state and emits the signals. Destruction of the item bypasses
 * the queue.
 */
#include "platform/ui/ScreenAppearance.h"

#include "platform/ui/PresentationStack.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QtQml/qqml.h>

namespace vexlo::ui {

ScreenAppearanceAttached::ScreenAppearanceAttached(QObject* attachee)
    : QObject(attachee), m_item(qobject_cast<QQuickItem*>(attachee))
{
    if (!m_item) {
        qWarning("ScreenAppearance is for items; %s is none", attachee ? attachee->metaObject()->className() : "null");
        return;
    }
    connect(m_item, &QQuickItem::visibleChanged, this, &ScreenAppearanceAttached::scheduleUpdate);
    connect(m_item, &QQuickItem::windowChanged, this, &ScreenAppearanceAttached::followWindow);
    // The item's own destruction comes too late to run a QML handler; the component's comes just before it.
    if (QObject* component = qmlAttachedPropertiesObject<QQmlComponent>(m_item))
        connect(component, SIGNAL(destruction()), this, SLOT(leaveOnDestruction()));
    followWindow();
}

void ScreenAppearanceAttached::leaveOnDestruction()
{
    // Set directly, because a queued update would find this object already gone.
    setShown(false);
}

void ScreenAppearanceAttached::followWindow()
{
    // Connections to the previous window and stack are dropped first, so they no longer schedule
    // updates for an item that has moved elsewhere.
    for (const QMetaObject::Connection& connection : std::as_const(m_windowConnections))
        disconnect(connection);
    m_windowConnections.clear();
    m_window = m_item ? m_item->window() : nullptr;
    m_stack = PresentationStack::forWindow(m_window);
    if (m_window)
        m_windowConnections << connect(m_window, &QWindow::visibilityChanged, this,
                                       &ScreenAppearanceAttached::scheduleUpdate);
    if (m_stack)
        m_windowConnections << connect(m_stack, &PresentationStack::changed, this,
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
    // Keeps each screen in the list at most once, however many of its triggers fire before the
    // flush.
    if (m_updatePending)
        return;
    m_updatePending = true;
    QList<QPointer<ScreenAppearanceAttached>>& pending = pendingScreens();
    pending.append(this);
    // Only the first entry posts a flush; if three screens change together, the other two ride
    // along with it.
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
        // Cleared before any signal goes out, so a change made by a handler can queue this screen
        // again, in the fresh list and with a flush of its own.
        screen->m_updatePending = false;
        if (screen->computeShown())
            arriving.append(screen);
        else
            screen->setShown(false);
    }
    // Handlers run in the first pass may have destroyed or covered an arriving screen, hence the
    // null check and the second computation.
    for (const QPointer<ScreenAppearanceAttached>& screen : std::as_const(arriving)) {
        if (screen)
            screen->setShown(screen->computeShown());
    }
}

bool ScreenAppearanceAttached::computeShown() const
{
    if (!m_item || !m_window || !m_item->isVisible())
        return false;
    const QWindow::Visibility visibility = m_window->visibility();
    if (visibility == QWindow::Hidden || visibility == QWindow::Minimized)
        return false;
    // Without a stack, the item's and window's visibility alone decide.
    return !m_stack || !m_stack->isCovered(m_item);
}

void ScreenAppearanceAttached::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    // Stored before the signals, so handlers already see the new state.
    m_shown = shown;
    Q_EMIT shownChanged();
    if (shown)
        Q_EMIT appeared();
    else
        Q_EMIT disappeared();
}

} // namespace vexlo::ui
