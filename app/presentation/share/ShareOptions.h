#pragma once
// The choices of the share sheets (what is shared, the photo canvas's shape, light or dark ink), their labels,
// the photo canvases and the aspect-fill crop that fits a photo to one.
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

namespace vexlo::presentation {

/// What a share sheet renders; the home sheet offers only `transparent` and `photo`.
enum class ShareMode { transparent, overlay, frame, photo };
/// The shape of a photo image, in picker order.
enum class MapAspectRatio { sixteenNine, fourThree, square, threeFour, nineSixteen };
/// The ink of a transparent image: `light` draws white figures (for dark photos), `dark` black ones.
enum class Appearance { light, dark };

/// The map under a workout's route picture, its points of interest and its terrain.
enum class MapType { standard, imagery };
enum class POIFilter { includeAll, excludeAll };
enum class ElevationStyle { flat, realistic };

inline constexpr std::array<MapType, 2> allMapTypes{MapType::standard, MapType::imagery};
inline constexpr std::array<POIFilter, 2> allPOIFilters{POIFilter::includeAll, POIFilter::excludeAll};
inline constexpr std::array<ElevationStyle, 2> allElevationStyles{ElevationStyle::flat, ElevationStyle::realistic};

/// The `value`th of `cases`; none for a number outside them (a view's index that went stale).
template <typename E, size_t N> std::optional<E> caseAt(int value, const std::array<E, N>& cases)
{
    if (value < 0 || value >= int(N))
        return std::nullopt;
    return cases[size_t(value)];
}

inline constexpr std::array<MapAspectRatio, 5> allMapAspectRatios{
    MapAspectRatio::sixteenNine, MapAspectRatio::fourThree, MapAspectRatio::square, MapAspectRatio::threeFour,
    MapAspectRatio::nineSixteen};
inline constexpr std::array<Appearance, 2> allAppearances{Appearance::light, Appearance::dark};

/// "16:9", "4:3", "1:1", "3:4", "9:16": the same in every language.
QString mapAspectRatioLabel(MapAspectRatio ratio);
/// The canvas of a photo image in points; the long side of the wide and tall ratios is 1067.
QSizeF mapAspectRatioCanvas(MapAspectRatio ratio);
/// "Light" or "Dark", translated.
QString appearanceLabel(Appearance appearance);
/// "Standard", "Satellite"; "Include All", "Exclude All"; "Flat", "Realistic": translated.
QString mapTypeLabel(MapType type);
QString poiFilterLabel(POIFilter filter);
QString elevationStyleLabel(ElevationStyle style);
/// The appearance a sheet starts with: the presenting screen's scheme, light for light and dark otherwise.
Appearance appearanceForScheme(bool darkScheme);

/// Where an image of `imageSize` lands when it covers `canvas` keeping its shape: scaled by
/// max(W / w, H / h) and centred, so the overflow on one axis is cut equally on both sides. Empty for an
/// empty image.
QRectF aspectFillRect(QSizeF imageSize, QSizeF canvas);

/// QML's view of the choices (singleton `ShareOptions`): the enumerations' cases and their labels.
class ShareOptions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList aspectRatioLabels READ aspectRatioLabels CONSTANT)
    Q_PROPERTY(QStringList appearanceLabels READ appearanceLabels CONSTANT)

public:
    enum Mode { Transparent = int(ShareMode::transparent), Overlay, Frame, Photo };
    Q_ENUM(Mode)
    enum Ratio { SixteenNine = int(MapAspectRatio::sixteenNine), FourThree, Square, ThreeFour, NineSixteen };
    Q_ENUM(Ratio)
    enum Ink { Light = int(Appearance::light), Dark };
    Q_ENUM(Ink)

    using QObject::QObject;
    /// The five ratio labels in picker order (index = `Ratio`).
    QStringList aspectRatioLabels() const;
    /// "Light", "Dark" (index = `Ink`).
    QStringList appearanceLabels() const;
    Q_INVOKABLE QSizeF canvasSize(int ratio) const;
};

} // namespace vexlo::presentation
