#include "app/presentation/surfaces/SharedTextures.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGTexture>

namespace vexlo::presentation {

namespace {
const QString objectNameOfTextures = QStringLiteral("sharedTextures");
} // namespace

SharedTextures::SharedTextures(QQuickWindow* window) : QObject(window), window_(window)
{
    setObjectName(objectNameOfTextures);
    // Emitted on the render thread, which owns the textures.
    connect(window, &QQuickWindow::sceneGraphInvalidated, this, &SharedTextures::clear, Qt::DirectConnection);
}

SharedTextures::~SharedTextures()
{
    clear();
}

SharedTextures* SharedTextures::of(QQuickWindow* window)
{
    auto* found = window->findChild<SharedTextures*>(objectNameOfTextures, Qt::FindDirectChildrenOnly);
    return found ? found : new SharedTextures(window);
}

QSGTexture* SharedTextures::insert(const QString& key, const QImage& image)
{
    QSGTexture* texture =
        image.isNull() ? nullptr : window_->createTextureFromImage(image, QQuickWindow::TextureCanUseAtlas);
    textures_.insert(key, texture);
    return texture;
}

void SharedTextures::clear()
{
    qDeleteAll(textures_);
    textures_.clear();
}

void paintBorderedRoundedRect(QPainter& painter, const QRectF& outer, qreal radius, qreal line, const QColor& fill,
                              const QColor& border)
{
    const QRectF inner = outer.adjusted(line, line, -line, -line);
    QPainterPath fillPath;
    fillPath.addRoundedRect(inner, radius - line, radius - line);
    painter.fillPath(fillPath, fill);
    if (line <= 0)
        return;
    QPainterPath ring;
    ring.addRoundedRect(outer, radius, radius);
    ring.addPath(fillPath);
    ring.setFillRule(Qt::OddEvenFill);
    painter.fillPath(ring, border);
}

} // namespace vexlo::presentation
