#pragma once

#include "app/presentation/share/ShareServices.h"
#include "app/presentation/toasts/ToastWindowManager.h"
#include "app/settings/SettingsManager.h"
#include "app/shell/compose/Platform.h"
#include "app/shell/launch/SignificantTimeChange.h"
#include "app/shell/root/NavigationManager.h"
#include "platform/maps/MapTiles.h"
#include "platform/ui/ViewServices.h"
#include "platform/ui/style/Colors.h"

#include <memory>

namespace vexlo::compose {

/// The state the screens share: the navigation, the settings, the day changing, the toasts, what the share sheets
/// use (the photo library they save into and the share card they publish) and the maps' tile server.
struct Scene
{
    Scene(photos::PhotoLibrary& photos, ui::Haptics& haptics)
        : toasts(haptics),
          sharing(std::shared_ptr<photos::PhotoLibrary>(&photos, [](photos::PhotoLibrary*) {}), shareCards, toasts)
    {
    }

    NavigationManager navigation;
    SettingsManager settings;
    SignificantTimeChange timeChange;
    presentation::ToastWindowManager toasts;
    presentation::ShareCardContext shareCards;
    presentation::ShareServices sharing;
    maps::MapTileSource mapTiles{maps::MapTileLayers::configured(DefaultsSuite::standard())};

private:
    ui::QmlInstallation<presentation::ToastWindowManager> toastsInstallation_{toasts};
    ui::QmlInstallation<maps::MapTileSource> mapTilesInstallation_{mapTiles};
    ui::QmlInstallation<presentation::ShareServices> sharingInstallation_{sharing};
};

/// Shows a message as a warning toast for `seconds`: what could not be saved, and what the person can do.
std::function<void(const QString&)> warning(presentation::ToastWindowManager& toasts, const ui::Colors& colors,
                                            double seconds);

std::unique_ptr<Scene> makeScene(PlatformServices& platform, ui::ViewServices& view);

} // namespace vexlo::compose
