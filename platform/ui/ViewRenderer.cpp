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
#include <QScreen>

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
    object.release();
    return std::unique_ptr<QQuickItem>(item);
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

/// Renders at `size`, or at the root item's implicit size when there is none.
ViewRenderer::Result renderComponent(QQmlComponent& component, std::optional<QSizeF> size, qreal scale,
                                     const QVariantMap& properties)
{
    ViewRenderer::Result result;
    if (size) {
        result.error = sizeError(*size, scale);
        if (!result.error.isEmpty())
            return result;
    } else if (!(scale > 0 && std::isfinite(scale))) {
        result.error = QStringLiteral("nothing to render at scale %1").arg(scale);
        return result;
    }

    // Declared so that they go in the right order: the item, the window and its scene graph (with the
    // context still current), the framebuffer, and the context last.
    QOpenGLContext context;
    QOffscreenSurface surface;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer;
    QImage softwareImage;
    QQuickRenderControl control;
    QQuickWindow window(&control);
    window.setColor(Qt::transparent);
    std::unique_ptr<QQuickItem> item;

    if (!size) {
        // The implicit size is known once the item has been laid out: positioners and layouts set it on polish.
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
    const bool software = window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software;

    if (software) {
        softwareImage = QImage(pixelSize, QImage::Format_ARGB32_Premultiplied);
        softwareImage.fill(Qt::transparent);
        softwareImage.setDevicePixelRatio(scale);
        // The software scene graph needs no initialize(): it has no graphics device to set up.
        auto target = QQuickRenderTarget::fromPaintDevice(&softwareImage);
        target.setDevicePixelRatio(scale);
        window.setRenderTarget(target);
    } else {
        context.setFormat(window.requestedFormat());
        if (!context.create()) {
            result.error = QStringLiteral("no OpenGL context for offscreen rendering");
            return result;
        }
        surface.setFormat(context.format());
        surface.create();
        if (!context.makeCurrent(&surface)) {
            result.error = QStringLiteral("could not make the offscreen OpenGL context current");
            return result;
        }
        window.setGraphicsDevice(QQuickGraphicsDevice::fromOpenGLContext(&context));
        if (!control.initialize()) {
            result.error = QStringLiteral("the OpenGL renderer did not start");
            return result;
        }
        framebuffer =
            std::make_unique<QOpenGLFramebufferObject>(pixelSize, QOpenGLFramebufferObject::CombinedDepthStencil);
        auto target = QQuickRenderTarget::fromOpenGLTexture(framebuffer->texture(), pixelSize);
        target.setDevicePixelRatio(scale);
        window.setRenderTarget(target);
    }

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
    control.polishItems();
    control.beginFrame();
    control.sync();
    control.render();
    control.endFrame();

    if (software) {
        result.image = softwareImage;
    } else {
        result.image = framebuffer->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        result.image.setDevicePixelRatio(scale);
    }
    item.reset(); // before the window and its scene graph go
    return result;
}

} // namespace

ViewRenderer::ViewRenderer(QQmlEngine& engine) : m_engine(engine) {}

ViewRenderer::Result ViewRenderer::render(const QUrl& url, QSizeF size, qreal scale,
                                          const QVariantMap& properties) const
{
    QQmlComponent component(&m_engine, url, QQmlComponent::PreferSynchronous);
    auto result = renderComponent(component, size, scale, properties);
    if (result.image.isNull())
        Log::line(u"UI", QStringLiteral("could not render %1: %2").arg(Log::address(url), result.error));
    return result;
}

ViewRenderer::Result ViewRenderer::renderSource(const QByteArray& qml, const QUrl& baseUrl, QSizeF size, qreal scale,
                                                const QVariantMap& properties) const
{
    QQmlComponent component(&m_engine);
    component.setData(qml, baseUrl);
    auto result = renderComponent(component, size, scale, properties);
    if (result.image.isNull())
        Log::line(u"UI", QStringLiteral("could not render inline view: %1").arg(result.error));
    return result;
}

ViewRenderer::Result ViewRenderer::renderAtIdealSize(const QUrl& url, qreal scale, const QVariantMap& properties) const
{
    QQmlComponent component(&m_engine, url, QQmlComponent::PreferSynchronous);
    auto result = renderComponent(component, std::nullopt, scale, properties);
    if (result.image.isNull())
        Log::line(u"UI", QStringLiteral("could not render %1: %2").arg(Log::address(url), result.error));
    return result;
}

ViewRenderer::Result ViewRenderer::renderSourceAtIdealSize(const QByteArray& qml, const QUrl& baseUrl, qreal scale,
                                                           const QVariantMap& properties) const
{
    QQmlComponent component(&m_engine);
    component.setData(qml, baseUrl);
    auto result = renderComponent(component, std::nullopt, scale, properties);
    if (result.image.isNull())
        Log::line(u"UI", QStringLiteral("could not render inline view: %1").arg(result.error));
    return result;
}

qreal ViewRenderer::screenScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1;
}

} // namespace vexlo::ui
