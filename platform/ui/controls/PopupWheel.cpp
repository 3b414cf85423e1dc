#include "platform/ui/controls/PopupWheel.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>

#include <algorithm>

namespace vexlo::ui {

namespace {

/// Hands an event to the window's own delivery, past the event filters installed on the window (the overlay's).
struct WindowDelivery : QQuickWindow
{
    static bool deliver(QQuickWindow& window, QEvent* event) { return (window.*(&WindowDelivery::event))(event); }
};

QQuickItem* overlayOf(const QQuickWindow& window)
{
    const QList<QQuickItem*> children = window.contentItem()->childItems();
    const auto overlay = std::find_if(children.begin(), children.end(),
                                      [](QQuickItem* child) { return child->inherits("QQuickOverlay"); });
    return overlay == children.end() ? nullptr : *overlay;
}

/// The popup an overlay child belongs to: Qt makes each popup's item a child object of its popup.
QObject* popupOf(const QQuickItem* item)
{
    QObject* owner = item->parent();
    return owner && owner->inherits("QQuickPopup") ? owner : nullptr;
}

/// True when a wheel event at `position` should reach the items under it: the topmost shown popup there takes
/// input and no modal popup is above it, or no popup is there and none is modal.
bool takesWheelAt(const QQuickItem& overlay, QPointF position)
{
    // Paint order is by z, then in the order the popups opened; topmost first here.
    QList<QQuickItem*> layers = overlay.childItems();
    std::reverse(layers.begin(), layers.end());
    std::stable_sort(layers.begin(), layers.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() > b->z(); });
    for (QQuickItem* layer : layers) {
        QObject* popup = popupOf(layer);
        if (!popup || !layer->isVisible())
            continue;
        if (layer->contains(layer->mapFromScene(position)))
            return layer->isEnabled();
        if (popup->property("modal").toBool())
            return false;
    }
    return true;
}

} // namespace

PopupWheelDelivery::PopupWheelDelivery(QObject* parent) : QObject(parent)
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

bool PopupWheelDelivery::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto* window = qobject_cast<QQuickWindow*>(watched);
    QQuickItem* overlay = window ? overlayOf(*window) : nullptr;
    // Without popups on show the overlay lets the event be.
    if (!overlay || !overlay->isVisible() || !takesWheelAt(*overlay, static_cast<QWheelEvent*>(event)->position()))
        return false;
    WindowDelivery::deliver(*window, event);
    return true;
}

} // namespace vexlo::ui
