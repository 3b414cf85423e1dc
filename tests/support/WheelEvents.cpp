#include "tests/support/WheelEvents.h"

#include "tests/support/QmlHarness.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace vexlo::test {

namespace {

void send(QQuickWindow* window, QPointF position, QPoint pixels, QPoint angle, Qt::ScrollPhase phase)
{
    // A touchpad's events come a frame apart: Flickable reads their speed from the time stamps.
    static quint64 timestamp = 1000;
    timestamp += 16;
    QWheelEvent event(position, window->mapToGlobal(position), pixels, angle, Qt::NoButton, Qt::NoModifier, phase,
                      false);
    event.setTimestamp(timestamp);
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

void scrollAt(QQuickWindow* window, QPointF position, ScrollDevice device, int amount, Qt::Orientation orientation)
{
    // Wheels and touchpads report a move towards the content's end as a negative delta.
    const auto along = [orientation](int value) {
        return orientation == Qt::Vertical ? QPoint(0, value) : QPoint(value, 0);
    };
    if (device == ScrollDevice::Wheel) {
        send(window, position, {}, along(-120 * amount), Qt::NoScrollPhase);
        return;
    }
    // A touchpad's swipe as X11 reports it: steps of at most 20 points, each with its pixels and a part of a notch.
    const int sign = amount < 0 ? -1 : 1;
    for (int left = std::abs(amount); left > 0; left -= 20) {
        const int step = sign * std::min(left, 20);
        send(window, position, along(-step), along(-step * 2), Qt::NoScrollPhase);
    }
}

bool scrollOver(QmlHarness& harness, const QQuickItem* item, ScrollDevice device, int amount,
                Qt::Orientation orientation)
{
    if (item == nullptr || !QmlHarness::isShown(item)) {
        ADD_FAILURE() << "nothing on show to scroll over";
        return false;
    }
    scrollAt(harness.window(), QmlHarness::sceneRect(item).center(), device, amount, orientation);
    harness.settle(device == ScrollDevice::Wheel ? 600 : 100);
    return true;
}

bool scrollOver(QmlHarness& harness, const QString& objectName, ScrollDevice device, int amount,
                Qt::Orientation orientation)
{
    for (QObject* found : harness.findAll(objectName)) {
        auto* item = qobject_cast<QQuickItem*>(found);
        if (item != nullptr && QmlHarness::isShown(item))
            return scrollOver(harness, item, device, amount, orientation);
    }
    ADD_FAILURE() << "no " << objectName.toStdString() << " on show to scroll over";
    return false;
}

const char* deviceName(ScrollDevice device)
{
    return device == ScrollDevice::Wheel ? "Wheel" : "Touchpad";
}

} // namespace vexlo::test
