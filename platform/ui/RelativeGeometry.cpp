/*
 * Maps one item's bounds into another's coordinates and signals when the result differs. A new
 * item or window moves the per-frame connection along, while a new reference only triggers a fresh
 * mapping.
 */
#include "platform/ui/RelativeGeometry.h"

#include <QQuickWindow>

namespace vexlo::ui {

RelativeGeometry::RelativeGeometry(QObject* parent) : QObject(parent) {}

void RelativeGeometry::setItem(QQuickItem* item)
{
    if (item == m_item)
        return;
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    if (m_item)
        connect(m_item, &QQuickItem::windowChanged, this, &RelativeGeometry::watchWindow);
    Q_EMIT itemChanged();
    watchWindow();
}

void RelativeGeometry::setReference(QQuickItem* reference)
{
    if (reference == m_reference)
        return;
    m_reference = reference;
    Q_EMIT referenceChanged();
    update();
}

void RelativeGeometry::watchWindow()
{
    QQuickWindow* window = m_item ? m_item->window() : nullptr;
    if (window != m_window) {
        // The old window must stop driving updates before the new one is connected, or both would.
        disconnect(m_frameConnection);
        m_window = window;
        // afterAnimating runs on the GUI thread before each frame is synchronised.
        if (m_window)
            m_frameConnection = connect(m_window, &QQuickWindow::afterAnimating, this, &RelativeGeometry::update);
    }
    update();
}

void RelativeGeometry::update()
{
    // Stays an empty rectangle while either item is missing, so losing one also resets `rect`.
    QRectF mapped;
    if (m_item && m_reference)
        mapped = m_item->mapRectToItem(m_reference, QRectF(0, 0, m_item->width(), m_item->height()));
    if (mapped == m_rect)
        return;
    m_rect = mapped;
    Q_EMIT rectChanged();
}

} // namespace vexlo::ui
