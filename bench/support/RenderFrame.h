#pragma once
// One rendered frame of a Quick window, for benchmarks that scroll a view and time its frames.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QQuickWindow>
#include <QSurfaceFormat>

#include <atomic>

namespace vexlo::bench {

/// One frame per request, rendered on the requesting thread and never held back by a swap interval. Set while
/// the program starts, before any window exists, in every benchmark that includes this header.
inline const bool unthrottledRendering = [] {
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    return true;
}();

/// Asks `window` for a frame and waits until it is swapped; false when none came within two seconds.
inline bool renderFrame(QQuickWindow& window)
{
    std::atomic<bool> swapped = false;
    const auto connection = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [&swapped] { swapped = true; }, Qt::DirectConnection);
    window.update();
    QElapsedTimer timer;
    timer.start();
    while (!swapped && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QObject::disconnect(connection);
    return swapped;
}

} // namespace vexlo::bench
