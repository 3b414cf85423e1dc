/*
 * Turns the share choices into labels and photo canvases and computes the crop that covers a
 * canvas with a photo. The free functions switch over the enumeration cases, and the list methods
 * run them over the header's arrays, whose order matches the enumerations, so a label's position
 * equals its case's integer value. canvasSize goes the other way, from such a number back to a
 * case. Nothing here keeps state.
 */
#include "app/presentation/share/ShareOptions.h"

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
    // Reached only by a number cast to the enumeration that is none of its cases; the label is
    // then a null string.
    return {};
}

QSizeF mapAspectRatioCanvas(MapAspectRatio ratio)
{
    switch (ratio) {
    case MapAspectRatio::sixteenNine:
        // 600 * 16 / 9 is 1066.67, rounded up to whole points.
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
    // A value outside the cases gets the square canvas, so the sides stay positive.
    return {600, 600};
}

// The third argument of translate is Qt's disambiguation and takes part in the lookup, so
// rewording it can detach existing translations.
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

QString mapTypeLabel(MapType type)
{
    switch (type) {
    case MapType::standard:
        //: Map type: standard
        return QCoreApplication::translate("MapType", "Standard", "Map type: standard");
    case MapType::imagery:
        //: Map type: satellite imagery
        return QCoreApplication::translate("MapType", "Satellite", "Map type: satellite imagery");
    }
    return {};
}

QString poiFilterLabel(POIFilter filter)
{
    switch (filter) {
    case POIFilter::includeAll:
        //: POI filter: include all points of interest
        return QCoreApplication::translate("POIFilter", "Include All", "POI filter: include all points of interest");
    case POIFilter::excludeAll:
        //: POI filter: exclude all points of interest
        return QCoreApplication::translate("POIFilter", "Exclude All", "POI filter: exclude all points of interest");
    }
    return {};
}

QString elevationStyleLabel(ElevationStyle style)
{
    switch (style) {
    case ElevationStyle::flat:
        //: Elevation style: flat
        return QCoreApplication::translate("ElevationStyle", "Flat", "Elevation style: flat");
    case ElevationStyle::realistic:
        //: Elevation style: realistic 3D
        return QCoreApplication::translate("ElevationStyle", "Realistic", "Elevation style: realistic 3D");
    }
    return {};
}

Appearance appearanceForScheme(bool darkScheme)
{
    return darkScheme ? Appearance::dark : Appearance::light;
}

QRectF aspectFillRect(QSizeF imageSize, QSizeF canvas)
{
    // Written as a negation so that a NaN side is turned away along with zero and negative ones,
    // before the divisions below.
    if (!(imageSize.width() > 0 && imageSize.height() > 0))
        return {};
    // The larger ratio covers both axes. A 4000 x 3000 photo on a 600 x 600 canvas gives 0.15 and
    // 0.2; 0.2 draws it 800 x 600, at (-100, 0).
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
    // The number comes from QML. 5 or -1 gives an invalid size here, where mapAspectRatioCanvas
    // would answer with the square one.
    if (ratio < 0 || ratio >= int(allMapAspectRatios.size()))
        return {};
    return mapAspectRatioCanvas(MapAspectRatio(ratio));
}

} // namespace vexlo::presentation
