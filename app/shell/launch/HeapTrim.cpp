#include "app/shell/launch/HeapTrim.h"

#include <QQmlEngine>
#include <QQuickWindow>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vexlo {

HeapTrim::HeapTrim(QQuickWindow& window, QQmlEngine* scripts, std::chrono::milliseconds quiet) : scripts_(scripts)
{
    quiet_.setSingleShot(true);
    quiet_.setInterval(quiet);
    connect(&quiet_, &QTimer::timeout, this, &HeapTrim::trim);
    // Emitted on the render thread: queued to this one, where each frame puts the trim off again.
    connect(&window, &QQuickWindow::frameSwapped, &quiet_, qOverload<>(&QTimer::start));
}

void HeapTrim::mapLargeBlocksApart()
{
#if defined(__GLIBC__)
    ::mallopt(M_MMAP_THRESHOLD, int(largeBlockBytes));
#endif
}

void HeapTrim::trim()
{
    ++trims_;
    if (scripts_ != nullptr)
        scripts_->collectGarbage();
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

} // namespace vexlo
