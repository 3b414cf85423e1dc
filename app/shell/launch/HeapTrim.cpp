#include "app/shell/launch/HeapTrim.h"

#include <QQuickWindow>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vexlo {

HeapTrim::HeapTrim(QQuickWindow& window, std::chrono::milliseconds quiet)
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
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

} // namespace vexlo
