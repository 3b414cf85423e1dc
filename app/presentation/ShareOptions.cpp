#include "app/presentation/ShareOptions.h"

#include <QCoreApplication>

#include <algorithm>

namespace vexlo::presentation {

QString mapAspectRatioLabel(MapAspectRatio ratio)
{
    switch (ratio) {
    case MapAspectRatio::sixteenNine:
        return QStringLiteral("16:9");
    case MapAspectRatio::fourThree:
        return QStringLiteral("4:3");
    case MapAspectRatio::square:
        return QStringLiteral("1:1");
    case MapAspectRatio::threeFour:
        return QStringLiteral("3:4");
    case MapAspectRatio::nineSixteen:
        return QStringLiteral("9:16");
    }
    return {};
}

QSizeF mapAspectRatioCanvas(MapAspectRatio ratio)
{
    switch (ratio) {
    case MapAspectRatio::sixteenNine:
        return {1067, 600};
    case MapAspectRatio::fourThree:
        return {600, 450};
    case MapAspectRatio::square:
        return {600, 600};
    case MapAspectRatio::threeFour:
        return {600, 800};
    case MapAspectRatio::nineSixteen:
        return {600, 1067};
    }
    return {600, 600};
}

QString appearanceLabel(Appearance appearance)
{
    switch (appearance) {
    case Appearance::light:
        //: Appearance: light mode
        return QCoreApplication::translate("Appearance", "Light", "Appearance: light mode");
    case Appearance::dark:
        //: Appearance: dark mode
        return QCoreApplication::translate("Appearance", "Dark", "Appearance: dark mode");
    }
    return {};
}

Appearance appearanceForScheme(bool darkScheme)
{
    return darkScheme ? Appearance::dark : Appearance::light;
}

QRectF aspectFillRect(QSizeF imageSize, QSizeF canvas)
{
    if (!(imageSize.width() > 0 && imageSize.height() > 0))
        return {};
    const qreal scale = std::max(canvas.width() / imageSize.width(), canvas.height() / imageSize.height());
    const QSizeF drawn = imageSize * scale;
    return {canvas.width() / 2 - drawn.width() / 2, canvas.height() / 2 - drawn.height() / 2, drawn.width(),
            drawn.height()};
}

QStringList ShareOptions::aspectRatioLabels() const
{
    QStringList labels;
    for (MapAspectRatio ratio : allMapAspectRatios)
        labels << mapAspectRatioLabel(ratio);
    return labels;
}

QStringList ShareOptions::appearanceLabels() const
{
    QStringList labels;
    for (Appearance appearance : allAppearances)
        labels << appearanceLabel(appearance);
    return labels;
}

QSizeF ShareOptions::canvasSize(int ratio) const
{
    if (ratio < 0 || ratio >= int(allMapAspectRatios.size()))
        return {};
    return mapAspectRatioCanvas(MapAspectRatio(ratio));
}

} // namespace vexlo::presentation
