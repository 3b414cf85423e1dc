#pragma once
// One rendered frame of a Quick window, for benchmarks that scroll a view and time its frames.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSurfaceFormat>

#include <atomic>
#include <memory>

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

/// One engine, component and window, kept across iterations, so that each iteration times a view made and drawn:
/// the view of `url`, or of the inline `source` when given.
struct FrameScene
{
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQmlComponent> component;
    std::unique_ptr<QQuickWindow> window;
    QSize size;

    FrameScene(QSize windowSize, const QString& importPath, const QUrl& url, const QByteArray& source = {})
        : size(windowSize)
    {
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(importPath);
        component = std::make_unique<QQmlComponent>(engine.get());
        if (source.isEmpty())
            component->loadUrl(url);
        else
            component->setData(source, url);
        window = std::make_unique<QQuickWindow>();
        window->resize(size);
        window->show();
        renderFrame(*window);
    }

    /// Makes the view with `properties`, draws its first frame and destroys it; false when it did not load.
    bool openOnce(const QVariantMap& properties, QString& error)
    {
        std::unique_ptr<QObject> object(component->createWithInitialProperties(properties));
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (!item) {
            error = component->errorString();
            return false;
        }
        item->setParentItem(window->contentItem());
        item->setSize(size);
        const bool drawn = renderFrame(*window);
        object.reset();
        if (!drawn)
            error = QStringLiteral("no frame was drawn");
        return drawn;
    }
};

} // namespace vexlo::bench
