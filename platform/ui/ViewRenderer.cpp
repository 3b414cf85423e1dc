#include "platform/ui/ViewRenderer.h"

#include "platform/core/Log.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickGraphicsDevice>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickRenderTarget>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace vexlo::ui {
namespace {

QString errorText(const QList<QQmlError>& errors)
{
    QStringList lines;
    for (const auto& error : errors)
        lines << error.toString();
    return lines.join(QLatin1Char('\n'));
}

/// Creates the root item; on failure `error` holds the QML errors.
std::unique_ptr<QQuickItem> createItem(QQmlComponent& component, const QVariantMap& properties, QString& error)
{
    if (component.isLoading()) {
        // Network components are not used for snapshots; a local one is ready at once.
        error = QStringLiteral("component still loading: %1").arg(component.url().toString());
        return nullptr;
    }
    if (component.isError()) {
        error = errorText(component.errors());
        return nullptr;
    }
    // createWithInitialProperties leaks the object when a required property is left unset (Qt 6.4).
    std::unique_ptr<QObject> object(component.beginCreate(component.engine()->rootContext()));
    if (object) {
        component.setInitialProperties(object.get(), properties);
        component.completeCreate();
    }
    if (!object || component.isError()) {
        error = errorText(component.errors());
        return nullptr;
    }
    auto* item = qobject_cast<QQuickItem*>(object.get());
    if (!item) {
        error = QStringLiteral("the root object is no Item");
        return nullptr;
    }
    return std::unique_ptr<QQuickItem>(static_cast<QQuickItem*>(object.release()));
}

/// The windows of the sessions alive on the GUI thread.
QList<const QWindow*>& renderWindows()
{
    static QList<const QWindow*> windows;
    return windows;
}

QString sizeError(QSizeF size, qreal scale)
{
    if (!(size.width() > 0 && size.height() > 0 && scale > 0 && std::isfinite(scale)))
        return QStringLiteral("nothing to render at %1 x %2, scale %3").arg(size.width()).arg(size.height()).arg(scale);
    const QSize pixelSize(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
    if (pixelSize.width() > 16384 || pixelSize.height() > 16384)
        return QStringLiteral("image too large: %1 x %2 pixels").arg(pixelSize.width()).arg(pixelSize.height());
    return {};
}

} // namespace

/// The offscreen window and what it draws with, kept from one render to the next: building them again for each
/// image would compile every shader again.
class ViewRenderer::Session
{
public:
    Session() { renderWindows().append(&window); }
    ~Session()
    {
        renderWindows().removeAll(&window);
        // The window and its scene graph, then the framebuffer, go with the context still current.
        if (context.isValid())
            context.makeCurrent(&surface);
    }

    /// Renders at `size`, or at the root item's implicit size when there is none.
    Result render(QQmlComponent& component, std::optional<QSizeF> size, qreal scale, const QVariantMap& properties);

    /// Set when the window cannot serve the next render: its graphics failed or the view left an item behind.
    bool broken = false;

private:
    /// Sets up the graphics on the first render and makes the context current for this one.
    bool start(QString& error);
    /// Points the window at a cleared image of `pixelSize`.
    void target(QSize pixelSize, qreal scale);

    // Declared so that they go in the right order: the window and its scene graph (with the context still
    // current), the framebuffer, and the context last.
    QOpenGLContext context;
    QOffscreenSurface surface;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer;
    std::unique_ptr<QImage> softwareImage;
    QQuickRenderControl control;
    QQuickWindow window{&control};
    const bool software = window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    bool started = false;
};

bool ViewRenderer::Session::start(QString& error)
{
    if (software)
        return true; // the software scene graph needs no initialize(): it has no graphics device to set up
    if (!started) {
        context.setFormat(window.requestedFormat());
        if (!context.create()) {
            error = QStringLiteral("no OpenGL context for offscreen rendering");
            return false;
        }
        surface.setFormat(context.format());
        surface.create();
    }
    if (!context.makeCurrent(&surface)) {
        error = QStringLiteral("could not make the offscreen OpenGL context current");
        return false;
    }
    if (!started) {
        window.setGraphicsDevice(QQuickGraphicsDevice::fromOpenGLContext(&context));
        if (!control.initialize()) {
            error = QStringLiteral("the OpenGL renderer did not start");
            return false;
        }
        started = true;
    }
    return true;
}

void ViewRenderer::Session::target(QSize pixelSize, qreal scale)
{
    if (software) {
        // A new image each time, and a target the window has not seen: the software scene graph then paints all
        // of it, not only what changed since the last frame.
        softwareImage = std::make_unique<QImage>(pixelSize, QImage::Format_ARGB32_Premultiplied);
        softwareImage->fill(Qt::transparent);
        softwareImage->setDevicePixelRatio(scale);
        auto target = QQuickRenderTarget::fromPaintDevice(softwareImage.get());
        target.setDevicePixelRatio(scale);
        window.setRenderTarget(target);
        return;
    }
    // The frame clears the whole texture to the window's transparent colour, so one of the right size serves.
    if (!framebuffer || framebuffer->size() != pixelSize) {
        framebuffer.reset();
        framebuffer =
            std::make_unique<QOpenGLFramebufferObject>(pixelSize, QOpenGLFramebufferObject::CombinedDepthStencil);
    }
    auto target = QQuickRenderTarget::fromOpenGLTexture(framebuffer->texture(), pixelSize);
    target.setDevicePixelRatio(scale);
    window.setRenderTarget(target);
}

ViewRenderer::Result ViewRenderer::Session::render(QQmlComponent& component, std::optional<QSizeF> size, qreal scale,
                                                   const QVariantMap& properties)
{
    Result result;
    if (size) {
        result.error = sizeError(*size, scale);
        if (!result.error.isEmpty())
            return result;
    } else if (!(scale > 0 && std::isfinite(scale))) {
        result.error = QStringLiteral("nothing to render at scale %1").arg(scale);
        return result;
    }

    // What a view may have changed on the window last time.
    window.setColor(Qt::transparent);
    // Declared before the item, so that the context is released after the item went, on every way out.
    const auto release = qScopeGuard([this] {
        if (software)
            window.setRenderTarget(QQuickRenderTarget());
        else if (QOpenGLContext::currentContext() == &context)
            context.doneCurrent();
    });
    std::unique_ptr<QQuickItem> item;

    if (!size) {
        // The implicit size is known once the item has been laid out: positioners and layouts set it on polish.
        // It is laid out in an empty window, as in a new one.
        window.contentItem()->setSize(QSizeF(0, 0));
        item = createItem(component, properties, result.error);
        if (!item)
            return result;
        item->setParentItem(window.contentItem());
        QCoreApplication::processEvents();
        control.polishItems();
        size = QSizeF(item->implicitWidth(), item->implicitHeight());
        result.error = sizeError(*size, scale);
        if (!result.error.isEmpty())
            return result;
    }
    const QSize pixelSize(int(std::ceil(size->width() * scale)), int(std::ceil(size->height() * scale)));
    window.setGeometry(0, 0, int(std::ceil(size->width())), int(std::ceil(size->height())));
    if (!start(result.error)) {
        broken = true;
        return result;
    }
    target(pixelSize, scale);

    if (!item) {
        item = createItem(component, properties, result.error);
        if (!item)
            return result;
        item->setParentItem(window.contentItem());
    }
    window.contentItem()->setSize(*size);
    item->setSize(*size);

    // Let bindings, loaders and layouts settle before the single frame.
    QCoreApplication::processEvents();
    // What ran meanwhile (another render) may have left its own context current.
    if (!software && !context.makeCurrent(&surface)) {
        result.error = QStringLiteral("could not make the offscreen OpenGL context current");
        broken = true;
        return result;
    }
    control.polishItems();
    control.beginFrame();
    control.sync();
    control.render();
    control.endFrame();

    if (software) {
        result.image = *softwareImage;
        softwareImage.reset(); // the image keeps the pixels
    } else {
        result.image = framebuffer->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        result.image.setDevicePixelRatio(scale);
    }
    item.reset(); // out of the window before the next render, or before the window goes
    // An item the view parented to the window itself (an overlay) would show in the next image.
    broken = !window.contentItem()->childItems().isEmpty();
    return result;
}

ViewRenderer::ViewRenderer(QQmlEngine& engine) : engine_(engine) {}

ViewRenderer::~ViewRenderer() = default;

ViewRenderer::Result ViewRenderer::renderComponent(QQmlComponent& component, std::optional<QSizeF> size, qreal scale,
                                                   const QVariantMap& properties) const
{
    // A render started while another one lets events run (a timer, a queued call) cannot share its window.
    if (rendering_)
        return Session().render(component, size, scale, properties);
    if (!session_)
        session_ = std::make_unique<Session>();
    const QScopedValueRollback rendering(rendering_, true);
    auto result = session_->render(component, size, scale, properties);
    if (session_->broken)
        session_.reset();
    return result;
}

ViewRenderer::Result ViewRenderer::render(const QUrl& url, QSizeF size, qreal scale,
                                          const QVariantMap& properties) const
{
    QQmlComponent component(&engine_, url, QQmlComponent::PreferSynchronous);
    auto result = renderComponent(component, size, scale, properties);
    if (result.image.isNull())
        Log::line(u"UI", QStringLiteral("could not render %1: %2").arg(Log::address(url), result.error));
    return result;
}

ViewRenderer::Result ViewRenderer::renderSource(const QByteArray& qml, const QUrl& baseUrl, QSizeF size, qreal scale,
                                                const QVariantMap& properties) const
{
    QQmlComponent component(&engine_);
    component.setData(qml, baseUrl);
    auto result = renderComponent(component, size, scale, properties);
    if (result.image.isNull())
        Log::line(u"UI", QStringLiteral("could not render inline view: %1").arg(result.error));
    return result;
}

ViewRenderer::Result ViewRenderer::renderAtIdealSize(const QUrl& url, qreal scale, const QVariantMap& properties) const
{
    QQmlComponent component(&engine_, url, QQmlComponent::PreferSynchronous);
    auto result = renderComponent(component, std::nullopt, scale, properties);
    if (result.image.isNull())
        Log::line(u"UI", QStringLiteral("could not render %1: %2").arg(Log::address(url), result.error));
    return result;
}

ViewRenderer::Result ViewRenderer::renderSourceAtIdealSize(const QByteArray& qml, const QUrl& baseUrl, qreal scale,
                                                           const QVariantMap& properties) const
{
    QQmlComponent component(&engine_);
    component.setData(qml, baseUrl);
    auto result = renderComponent(component, std::nullopt, scale, properties);
    if (result.image.isNull())
        Log::line(u"UI", QStringLiteral("could not render inline view: %1").arg(result.error));
    return result;
}

bool ViewRenderer::isRenderWindow(const QWindow* window)
{
    return window && renderWindows().contains(window);
}

qreal ViewRenderer::screenScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return std::max(phoneScreenScale, screen ? screen->devicePixelRatio() : 1.0);
}

} // namespace vexlo::ui
