#pragma once
// An image file's shape filled with a vertical gradient (a laurel in its tier's colours), painted once into a
// texture: it draws with the scene graph's standard texture material, the same on every renderer, instead of a
// masking shader program of its own.
#include "platform/ui/surfaces/TexturePaintedItem.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

/// `shape`'s coverage (its alpha) in the colours of a vertical gradient through `colors`, evenly spaced from the
/// top row's centre-to-edge position to the bottom's, mixed premultiplied: one colour fills plainly, none leaves
/// it transparent. The result is premultiplied and keeps `shape`'s pixel ratio.
QImage gradientFilled(const QImage& shape, const QList<QColor>& colors);

/// Shows `source` (an SVG or any image Qt reads) scaled to the item, its shape filled with `colors` top to bottom;
/// its implicit size is the image's own.
class GradientFilledImage : public vexlo::ui::TexturePaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    /// Colours top to bottom, evenly spaced; one colour fills plainly.
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY colorsChanged)

public:
    explicit GradientFilledImage(QQuickItem* parent = nullptr);
    QUrl source() const { return source_; }
    void setSource(const QUrl& source);
    QVariantList colors() const;
    void setColors(const QVariantList& colors);

Q_SIGNALS:
    void sourceChanged();
    void colorsChanged();

protected:
    QImage picture(QSize pixels, qreal scale) override;

private:
    QUrl source_;
    QString path_;
    QList<QColor> colors_;
};

} // namespace vexlo::presentation
