/*
 * Keeps one texture per key for a window and hands it out again until the scene graph goes. A miss
 * in texture() draws the image and passes it to insert(), which uploads it and remembers the
 * result; clear() drops them all. Free helpers paint the pictures and empty nodes before a
 * rebuild.
 */
#include "app/presentation/surfaces/SharedTextures.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGNode>
#include <QSGTexture>

namespace vexlo::presentation {

namespace {
const QString objectNameOfTextures = QStringLiteral("sharedTextures");
} // namespace

SharedTextures::SharedTextures(QQuickWindow* window) : QObject(window), window_(window)
{
    // of() finds the existing object by this name, so without it each call would make another
    // cache.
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
    // A null picture is remembered as a null texture, so its draw function does not run again
    // until clear().
    textures_.insert(key, texture);
    return texture;
}

void SharedTextures::clear()
{
    qDeleteAll(textures_);
    textures_.clear();
}

QString SharedTextures::key(const char* kind, qreal ratio, std::initializer_list<QString> parts)
{
    // Kind "row" at ratio 2 with parts a and b gives "row@2|a|b"; the order of parts matters.
    QString key = QLatin1String(kind) + u'@' + QString::number(ratio);
    for (const QString& part : parts)
        key += u'|' + part;
    return key;
}

QImage SharedTextures::canvas(QSizeF size, qreal ratio)
{
    QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    return image;
}

void deleteChildNodes(QSGNode* node)
{
    while (QSGNode* child = node->firstChild()) {
        node->removeChildNode(child);
        delete child;
    }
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
    // Odd-even filling leaves the inner shape out of the ring, so a translucent border never mixes
    // with the fill.
    QPainterPath ring;
    ring.addRoundedRect(outer, radius, radius);
    ring.addPath(fillPath);
    ring.setFillRule(Qt::OddEvenFill);
    painter.fillPath(ring, border);
}

} // namespace vexlo::presentation
