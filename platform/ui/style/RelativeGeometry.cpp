/*
 * Keeps an item's bounds mapped into a reference item's coordinates. Changing either item maps at
 * once, and the item's window then triggers a new mapping each frame, which catches moves of
 * ancestors that send the item no signal.
 */
#include "platform/ui/style/RelativeGeometry.h"

#include <QQuickWindow>

namespace vexlo::ui {

RelativeGeometry::RelativeGeometry(QObject* parent) : QObject(parent) {}

void RelativeGeometry::setItem(QQuickItem* item)
{
    if (item == item_)
        return;
    if (item_)
        disconnect(item_, nullptr, this, nullptr);
    item_ = item;
    if (item_)
        connect(item_, &QQuickItem::windowChanged, this, &RelativeGeometry::watchWindow);
    Q_EMIT itemChanged();
    watchWindow();
}

void RelativeGeometry::setReference(QQuickItem* reference)
{
    if (reference == reference_)
        return;
    reference_ = reference;
    Q_EMIT referenceChanged();
    update();
}

void RelativeGeometry::watchWindow()
{
    QQuickWindow* window = item_ ? item_->window() : nullptr;
    if (window != window_) {
        // The old window's connection goes first, otherwise its frames would keep calling update()
        // after the item has moved to another window.
        disconnect(frameConnection_);
        window_ = window;
        // afterAnimating runs on the GUI thread before each frame is synchronised.
        if (window_)
            frameConnection_ = connect(window_, &QQuickWindow::afterAnimating, this, &RelativeGeometry::update);
    }
    update();
}

void RelativeGeometry::update()
{
    QRectF mapped;
    // Without both items the rectangle stays empty.
    if (item_ && reference_)
        mapped = item_->mapRectToItem(reference_, QRectF(0, 0, item_->width(), item_->height()));
    if (mapped == rect_)
        return;
    rect_ = mapped;
    Q_EMIT rectChanged();
}

} // namespace vexlo::ui
