#pragma once
// The extension's own images, drawn in code rather than shipped as files.
#include <QImage>
#include <QString>

#include <optional>

namespace vexlo::shield {

/// The picture behind the shield's icon: a full-bleed square, 80 x 80 points at 3x.
QImage drawShieldIcon();

/// The asset named `name` ("ShieldIcon"), or nullopt for a name the extension has no image for.
std::optional<QImage> shieldAsset(const QString& name);

} // namespace vexlo::shield
