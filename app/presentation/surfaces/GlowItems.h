#pragma once
// Glows drawn on the CPU: the progress outline around a card (its sharp line and its blurred glow) and the blurred
// disc behind onboarding. They look the same on the OpenGL and the software scene graph, draw with the standard
// texture material (no shader program of their own) and are redrawn only when they change; the outline's items,
// as large as their card, keep no picture beside their textures.
#include "platform/ui/surfaces/TexturePaintedItem.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

/// The two trims of a progress outline that starts at three quarters of the path and wraps past its end.
struct ProgressShadowSegments
{
    qreal aFrom = 0.75; ///< segment A: the first quarter of progress
    qreal aTo = 0.75;
    qreal bTo = 0;          ///< segment B: from 0 to here, the rest of the progress
    qreal bOpacity = 0;     ///< B is shown only past a quarter
    bool completed = false; ///< progress >= 1 draws in the completed colour
    friend bool operator==(const ProgressShadowSegments&, const ProgressShadowSegments&) = default;
};
ProgressShadowSegments progressShadowSegments(qreal progress);

/// The sharp line of a progress outline: segments A and B of a continuous rounded rectangle, stroked at
/// `lineWidth`. The outline is the item's frame shrunk by `spill`, the room the line's anti-aliasing needs.
class ProgressGlowCanvas : public vexlo::ui::TexturePaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)
    Q_PROPERTY(qreal spill READ spill NOTIFY changed)

public:
    explicit ProgressGlowCanvas(QQuickItem* parent = nullptr);
    qreal progress() const { return progress_; }
    void setProgress(qreal progress);
    qreal lineWidth() const { return lineWidth_; }
    void setLineWidth(qreal width);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    /// Half the line width and a pixel.
    qreal spill() const;
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    /// Tells the bindings and repaints, after a real change of an input.
    void contentChanged();
    qreal progress_ = 0;
    qreal lineWidth_ = 1;
    QColor color_ = Qt::transparent;
    qreal cornerRadius_ = 0;
};

/// The blurred glow of a progress outline, in the item's own coordinates: a stroke of `lineWidth` along the
/// plain rounded rectangle of `cornerRadius` inset by `inset` from the frame, from the top centre
/// clockwise over `progress` of its length, seen through a Gaussian of `sigma`.
struct ProgressGlowShape
{
    QSizeF size;
    qreal inset = 0;
    qreal lineWidth = 0;
    qreal sigma = 1;
    qreal cornerRadius = 0;
    qreal progress = 0;
    /// How much of the stroke's colour covers the point at (x, y), 0..1.
    qreal coverage(qreal x, qreal y) const;
    /// Farthest from the outline that a point is still covered (by more than an 8-bit channel shows).
    qreal reach() const { return lineWidth / 2 + 4 * sigma; }
};

/// A premultiplied picture of `shape` in `color`, `pixelsPerPoint` pixels to the point (each pixel sampled at
/// its centre).
QImage progressGlowImage(const ProgressGlowShape& shape, const QColor& color, qreal pixelsPerPoint);

/// The soft glow behind a progress outline (ProgressGlowShape), painted on the CPU into a small texture that the
/// scene graph scales up: a blur has no edges to lose, and the small picture is quick to paint and upload.
class ProgressGlowBlur : public vexlo::ui::TexturePaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY changed)
    Q_PROPERTY(qreal sigma READ sigma WRITE setSigma NOTIFY changed)
    Q_PROPERTY(qreal inset READ inset WRITE setInset NOTIFY changed)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

public:
    explicit ProgressGlowBlur(QQuickItem* parent = nullptr);
    qreal progress() const { return shape_.progress; }
    void setProgress(qreal progress);
    qreal lineWidth() const { return shape_.lineWidth; }
    void setLineWidth(qreal width);
    qreal sigma() const { return shape_.sigma; }
    void setSigma(qreal sigma);
    qreal inset() const { return shape_.inset; }
    void setInset(qreal inset);
    qreal cornerRadius() const { return shape_.cornerRadius; }
    void setCornerRadius(qreal radius);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    /// Pixels to the point of its picture at a window pixel ratio of `devicePixelRatio`: a blur of sigma σ is
    /// sampled about every σ/2, never finer than the screen's pixels.
    qreal pixelsPerPoint(qreal devicePixelRatio) const;

Q_SIGNALS:
    void changed();

protected:
    qreal pictureScale(qreal devicePixelRatio) const override { return pixelsPerPoint(devicePixelRatio); }
    QImage picture(QSize pixels, qreal scale) override;

private:
    void contentChanged();
    ProgressGlowShape shape_;
    QColor color_ = Qt::transparent;
};

/// Opacity of a disc of radius `discRadius` blurred by `blurRadius`, sampled outwards from its centre to where it
/// fades out: (distance from the centre as a fraction of `extent`, opacity 0..1).
QList<QPair<qreal, qreal>> blurredDiscProfile(qreal discRadius, qreal blurRadius, qreal* extent, int samples = 32);

/// blurredDiscProfile in 64 samples for a disc of `diameter`, kept for the last size asked for.
QList<QPair<qreal, qreal>> blurredDiscProfileOfSize(qreal diameter, qreal blurRadius, qreal* extent);

/// A disc of `color` blurred by `blurRadius`, centred in the item; the item is as large as the glow reaches
/// (`extent` on each side of the centre), and its size is set from `discDiameter` and `blurRadius`.
class GlowDisc : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal discDiameter READ discDiameter WRITE setDiscDiameter NOTIFY changed)
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY changed)
    Q_PROPERTY(qreal extent READ extent NOTIFY changed)

public:
    explicit GlowDisc(QQuickItem* parent = nullptr);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    qreal discDiameter() const { return diameter_; }
    void setDiscDiameter(qreal diameter);
    qreal blurRadius() const { return blurRadius_; }
    void setBlurRadius(qreal radius);
    qreal extent() const { return extent_; }
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

protected:
    void componentComplete() override;

private:
    void relayout();
    QColor color_ = Qt::transparent;
    qreal diameter_ = 0;
    qreal blurRadius_ = 0;
    qreal extent_ = 0;
    QList<QPair<qreal, qreal>> profile_;
};

} // namespace vexlo::presentation
