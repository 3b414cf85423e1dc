#pragma once
// The workout share sheet's choices as texts: the stored raw value of every case (also its translation key), the
// titles and display names the pickers show, which modes a workout offers and the name of its share card.
#include "app/foundation/RawTextEnum.h"
#include "app/presentation/share/ShareOptions.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace vexlo {

template <> struct EnumInfo<presentation::ShareMode>
{
    using ShareMode = presentation::ShareMode;
    static constexpr const char* context = "ShareMode";
    static constexpr std::array<EnumCase<ShareMode>, 4> cases{{
        //: Share mode: transparent background
        {ShareMode::transparent, "Transparent", QT_TRANSLATE_NOOP("ShareMode", "Transparent")},
        //: Share mode: overlay on map
        {ShareMode::overlay, "Overlay", QT_TRANSLATE_NOOP("ShareMode", "Overlay")},
        //: Share mode: framed layout
        {ShareMode::frame, "Frame", QT_TRANSLATE_NOOP("ShareMode", "Frame")},
        //: Share mode: photo background
        {ShareMode::photo, "Photo", QT_TRANSLATE_NOOP("ShareMode", "Photo")},
    }};
};

/// The ratios have no display name: their segments show the raw value, the same in every language.
template <> struct EnumInfo<presentation::MapAspectRatio>
{
    using MapAspectRatio = presentation::MapAspectRatio;
    static constexpr const char* context = "MapAspectRatio";
    static constexpr std::array<EnumCase<MapAspectRatio>, 5> cases{{
        {MapAspectRatio::sixteenNine, "16:9"},
        {MapAspectRatio::fourThree, "4:3"},
        {MapAspectRatio::square, "1:1"},
        {MapAspectRatio::threeFour, "3:4"},
        {MapAspectRatio::nineSixteen, "9:16"},
    }};
};

template <> struct EnumInfo<presentation::MapType>
{
    using MapType = presentation::MapType;
    static constexpr const char* context = "MapType";
    static constexpr std::array<EnumCase<MapType>, 2> cases{{
        //: Map type: standard
        {MapType::standard, "Standard", QT_TRANSLATE_NOOP("MapType", "Standard")},
        //: Map type: satellite imagery
        {MapType::imagery, "Satellite", QT_TRANSLATE_NOOP("MapType", "Satellite")},
    }};
};

template <> struct EnumInfo<presentation::POIFilter>
{
    using POIFilter = presentation::POIFilter;
    static constexpr const char* context = "POIFilter";
    static constexpr std::array<EnumCase<POIFilter>, 2> cases{{
        //: POI filter: include all points of interest
        {POIFilter::includeAll, "Include All", QT_TRANSLATE_NOOP("POIFilter", "Include All")},
        //: POI filter: exclude all points of interest
        {POIFilter::excludeAll, "Exclude All", QT_TRANSLATE_NOOP("POIFilter", "Exclude All")},
    }};
};

template <> struct EnumInfo<presentation::ElevationStyle>
{
    using ElevationStyle = presentation::ElevationStyle;
    static constexpr const char* context = "ElevationStyle";
    static constexpr std::array<EnumCase<ElevationStyle>, 2> cases{{
        //: Elevation style: flat
        {ElevationStyle::flat, "Flat", QT_TRANSLATE_NOOP("ElevationStyle", "Flat")},
        //: Elevation style: realistic 3D
        {ElevationStyle::realistic, "Realistic", QT_TRANSLATE_NOOP("ElevationStyle", "Realistic")},
    }};
};

template <> struct EnumInfo<presentation::Appearance>
{
    using Appearance = presentation::Appearance;
    static constexpr const char* context = "Appearance";
    static constexpr std::array<EnumCase<Appearance>, 2> cases{{
        //: Appearance: light mode
        {Appearance::light, "Light", QT_TRANSLATE_NOOP("Appearance", "Light")},
        //: Appearance: dark mode
        {Appearance::dark, "Dark", QT_TRANSLATE_NOOP("Appearance", "Dark")},
    }};
};

} // namespace vexlo

namespace vexlo::activity {

/// The mode's title in the current language, looked up by its title key (equal to the raw value, which itself
/// is never translated).
QString shareModeTitle(presentation::ShareMode mode);

/// Every mode in order, without the two map modes when the route has no coordinate (one is enough for them).
QList<presentation::ShareMode> availableShareModes(qsizetype routeCoordinateCount);

/// "workout-" and the workout's identifier in upper-case text with hyphens.
QString shareCardID(const QUuid& workoutId);

/// The GPX export needs a line: two route points or more.
bool offersGPXExport(qsizetype routeCoordinateCount);

} // namespace vexlo::activity
