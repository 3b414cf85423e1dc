#include "app/presentation/startup/FirstFrameGate.h"

#include <QQuickWindow>

namespace vexlo::presentation {
namespace {

// Kept on the window, so that gates made after its first frame need not wait for another one.
constexpr const char* shownProperty = "_vexloFirstFrameShown";

} // namespace

FirstFrameGate::FirstFrameGate(QQuickItem* parent) : QQuickItem(parent) {}

FirstFrameGate::~FirstFrameGate()
{
    disconnect(swapped_);
}

bool FirstFrameGate::hasShownFrame(const QQuickWindow* window)
{
    return window && window->property(shownProperty).toBool();
}

void FirstFrameGate::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemSceneChange)
        watch(data.window);
    QQuickItem::itemChange(change, data);
}

void FirstFrameGate::watch(QQuickWindow* window)
{
    disconnect(swapped_);
    window_ = window;
    if (open_ || !window)
        return;
    if (hasShownFrame(window)) {
        frameSwapped();
        return;
    }
    // The threaded render loop swaps on its own thread: the signal is queued here. The basic loop swaps on this
    // thread, and the gate opens before the code that waited for the frame goes on.
    swapped_ = connect(window, &QQuickWindow::frameSwapped, this, &FirstFrameGate::frameSwapped);
}

void FirstFrameGate::frameSwapped()
{
    disconnect(swapped_);
    if (window_)
        window_->setProperty(shownProperty, true);
    if (open_)
        return;
    open_ = true;
    Q_EMIT openChanged();
}

} // namespace vexlo::presentation
