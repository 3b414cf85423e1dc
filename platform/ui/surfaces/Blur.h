#pragma once
// The CPU blur behind the soft shadows and glows: the same picture on every scene graph, shaders or not.
#include <QImage>
#include <QtGlobal>

namespace vexlo::ui {

/// Standard deviation of the Gaussian that a blur radius (the framework's shadow and blur radius) stands for.
qreal blurSigma(qreal radius);
/// Blurs a premultiplied image in place with three box passes, a close Gaussian of `sigma` pixels.
void blurImage(QImage& image, qreal sigma);

} // namespace vexlo::ui
