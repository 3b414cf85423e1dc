#pragma once
// Wheel and touchpad scrolls as the desktop delivers them to a window (QTest has no wheel events).
#include <QPoint>
#include <QPointF>
#include <QString>

#include <ostream>

class QQuickItem;
class QQuickWindow;

namespace vexlo::test {

class QmlHarness;

/// How a scroll reaches the window: a mouse wheel's notches (angle delta) or a touchpad's pixels (pixel delta, with
/// the part of a notch they come to, as X11 reports a touchpad).
enum class ScrollDevice { Wheel, Touchpad };

/// One scroll at `position` (window coordinates) of `amount`: notches of 15 degrees for a wheel, points for a
/// touchpad; positive moves the content towards its end (as a wheel turned towards the person does).
void scrollAt(QQuickWindow* window, QPointF position, ScrollDevice device, int amount,
              Qt::Orientation orientation = Qt::Vertical);

/// Scrolls over the centre of the named item (the first one on show) and settles the harness; false (and a
/// failure) when no such item shows.
bool scrollOver(QmlHarness& harness, const QString& objectName, ScrollDevice device, int amount,
                Qt::Orientation orientation = Qt::Vertical);
bool scrollOver(QmlHarness& harness, const QQuickItem* item, ScrollDevice device, int amount,
                Qt::Orientation orientation = Qt::Vertical);

/// The name of the device, for test names and messages.
const char* deviceName(ScrollDevice device);
inline void PrintTo(ScrollDevice device, std::ostream* out)
{
    *out << deviceName(device);
}

} // namespace vexlo::test
