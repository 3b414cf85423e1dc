#pragma once
// Mouse wheels and touchpads over a popup that was opened above another one.
#include <QObject>

namespace vexlo::ui {

/// Qt 6.4's popup overlay drops wheel events it should deliver once a modal popup is open beside another popup:
/// nothing in a sheet opened from a sheet or a cover scrolls with the wheel or a touchpad, though it follows drags,
/// nor does a cover under a menu. While one of these lives, a wheel event goes to the items under it, past the
/// overlay, when the topmost popup there takes input and no modal popup is above it (or no popup is there and none
/// is modal); the overlay keeps every other case (what a modal popup covers).
class PopupWheelDelivery : public QObject
{
    Q_OBJECT

public:
    /// Build it on the GUI thread, once the application exists: it watches every window's wheel events.
    explicit PopupWheelDelivery(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vexlo::ui
