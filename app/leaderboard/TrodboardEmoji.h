#pragma once
// A short emoji text (a flag, a medal) drawn from a shared raster: a board repeats the same few, and laying out a
// colour emoji costs far more than drawing a picture of it.

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace vexlo::leaderboard {

class TrodboardEmoji : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    /// The font's pixel size.
    Q_PROPERTY(qreal pixelSize READ pixelSize WRITE setPixelSize NOTIFY pixelSizeChanged)

public:
    explicit TrodboardEmoji(QQuickItem* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    qreal pixelSize() const { return pixelSize_; }
    void setPixelSize(qreal size);

    /// The text drawn at `pixelSize` for a device pixel ratio, from the cache; a null image for an empty text.
    static QImage raster(const QString& text, qreal pixelSize, qreal devicePixelRatio);
    /// The size the text takes at `pixelSize`, in points.
    static QSizeF measure(const QString& text, qreal pixelSize);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void textChanged();
    void pixelSizeChanged();

private:
    void remeasure();

    QString text_;
    qreal pixelSize_ = 15;
};

} // namespace vexlo::leaderboard
