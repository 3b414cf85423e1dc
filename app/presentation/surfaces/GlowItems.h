#pragma once
// Glows drawn on the CPU: the progress outline around a card (its sharp line; the blurred one is a shader) and
// the blurred disc behind onboarding. Both look the same on the OpenGL and the software scene graph, and are
// redrawn only when they change; the outline, as large as its card, keeps no picture beside its texture.
#include "platform/ui/surfaces/TexturePaintedItem.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QQuickPaintedItem>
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

/// Opacity of a disc of radius `discRadius` blurred by `blurRadius`, sampled outwards from its centre to where it
/// fades out: (distance from the centre as a fraction of `extent`, opacity 0..1).
QList<QPair<qreal, qreal>> blurredDiscProfile(qreal discRadius, qreal blurRadius, qreal* extent, int samples = 32);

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
