#include "app/shell/launch/HeapTrim.h"

#include "app/shell/launch/SceneRendererRenewal.h"

#include <QQmlEngine>
#include <QQuickWindow>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vexlo {

HeapTrim::HeapTrim(QQuickWindow& window, QQmlEngine* scripts, std::chrono::milliseconds quiet)
    : window_(window), scripts_(scripts)
{
    quiet_.setSingleShot(true);
    quiet_.setInterval(quiet);
    connect(&quiet_, &QTimer::timeout, this, &HeapTrim::quietened);
    settling_.setSingleShot(true);
    settling_.setInterval(std::min(quiet, std::chrono::milliseconds(200)));
    connect(&settling_, &QTimer::timeout, this, &HeapTrim::trimHeaps);
    // Emitted on the render thread: queued to this one, where each frame puts the trim off again.
    connect(&window, &QQuickWindow::frameSwapped, this, &HeapTrim::frameSwapped);
}

void HeapTrim::mapLargeBlocksApart()
{
#if defined(__GLIBC__)
    ::mallopt(M_MMAP_THRESHOLD, int(largeBlockBytes));
#endif
}

void HeapTrim::frameSwapped()
{
    // The renewed renderer's first frame, also one later than the wait for it (a loaded machine): once the one it
    // asks for is out too, the old batches' pages go back. It is no drawing of the person's.
    if (renewed_->exchange(false)) {
        renewing_ = false;
        settlingFrames_ = 0;
        settling_.start();
        return;
    }
    if (renewing_)
        return;
    // More frames than the renewal's own: the window is drawing again.
    if (settling_.isActive() && ++settlingFrames_ <= renewalFrames) {
        settling_.start();
        return;
    }
    settling_.stop();
    drewSinceRenewal_ = true;
    quiet_.start();
}

void HeapTrim::quietened()
{
    ++trims_;
    if (scripts_ != nullptr)
        scripts_->collectGarbage();
    // The start's renderer has drawn only the first screen, and a renewed one that drew only the frame it was
    // made for holds nothing to let go either: rebuilding their batches would only cost a frame.
    if (trims_ > 1 && drewSinceRenewal_ && window_.isExposed() && sceneRendererRenewable(window_)) {
        drewSinceRenewal_ = false;
        renewing_ = true;
        ++renewals_;
        renewSceneRenderer(window_, [renewed = renewed_] { renewed->store(true); });
        // A window hidden before that frame, or whose scene graph went with its jobs, draws no renewal.
        QTimer::singleShot(renewalWait, this, [this, renewal = renewals_] {
            if (renewing_ && renewals_ == renewal) {
                renewing_ = false;
                trimHeaps();
            }
        });
        return;
    }
    trimHeaps();
}

void HeapTrim::trimHeaps()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

} // namespace vexlo
