#pragma once
// The application icons a person can choose: the primary one and sixteen alternates named after shoes. The
// platform remembers the choice by the alternate icon's name, which also names its preview image.
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace vexlo::presentation {

enum class AppIcon {
    defaultIcon,
    canvasShoes,
    crocs,
    flipFlop,
    highTopSneakers,
    lightUpSneakers,
    tennisShoe,
    velcroSneakers,
    waterShoes,
    chunkySneakers,
    nikeAirJordan1,
    nikeAirForce1,
    nikeVaporfly,
    runningShoes,
    shoes,
    sneakers,
    classic
};

/// Every icon, the primary one first.
QList<AppIcon> allAppIcons();
/// The name shown to the person ("Liquid Glass" for the primary icon); never translated.
QString displayName(AppIcon icon);
/// The platform's name of the alternate icon; none for the primary icon.
std::optional<QString> alternateIconName(AppIcon icon);
/// The icon whose alternate name is `name`, compared whole and case-sensitive; the primary icon for any other text.
AppIcon appIconFromAlternateName(const QString& name);
/// The icon of the platform's current alternate icon name: none is the primary icon.
AppIcon appIconFromCurrent(const std::optional<QString>& currentAlternateName);
/// The image named by the alternate name ("AppIcon" for the primary icon), with " Dark" appended in the dark
/// appearance, `size` pixels square; an empty image when there is no such image.
QImage appIconImage(AppIcon icon, bool dark = false, int size = 180);
/// The address of that image's drawing ("qrc:/..."), for views.
QString appIconSource(AppIcon icon, bool dark = false);

} // namespace vexlo::presentation
