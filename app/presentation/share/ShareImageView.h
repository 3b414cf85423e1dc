#pragma once
// Shows an image that C++ rendered or decoded (a share card, a picked photo), fitted into the item or covering
// it; the image's own shape is kept either way. The image goes to the scene graph as one texture, with no
// second raster pass, since share images are large.
#include <QImage>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

class ShareImageView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    /// A QImage (from C++; QML passes it on as a value).
    // QVariant: QML has no image type; it passes the QImage on as it is.
    Q_PROPERTY(QVariant image READ imageValue WRITE setImageValue NOTIFY imageChanged)
    /// Fit: the whole image, centred (letterboxed); fill: covers the item, the overflow cut equally.
    Q_PROPERTY(bool fill READ fill WRITE setFill NOTIFY fillChanged)
    /// The image's size in points (pixels over its device pixel ratio).
    Q_PROPERTY(QSizeF imageSize READ imageSize NOTIFY imageChanged)
    /// Where the image is drawn inside the item, for the views around it (the checkerboard behind a fit image).
    Q_PROPERTY(QRectF paintedRect READ paintedRect NOTIFY paintedRectChanged)

public:
    explicit ShareImageView(QQuickItem* parent = nullptr);

    QImage image() const { return image_; }
    void setImage(const QImage& image);
    QVariant imageValue() const { return QVariant::fromValue(image_); }
    void setImageValue(const QVariant& image) { setImage(image.value<QImage>()); }
    bool fill() const { return fill_; }
    void setFill(bool fill);
    QSizeF imageSize() const;
    QRectF paintedRect() const;

Q_SIGNALS:
    void imageChanged();
    void fillChanged();
    void paintedRectChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QImage image_;
    bool fill_ = false;
    bool textureStale_ = true;
    bool textureHasMipmaps_ = false;
};

} // namespace vexlo::presentation
