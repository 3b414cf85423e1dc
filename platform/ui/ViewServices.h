#pragma once
// The view services QML reads as singletons of Vexlo.UI, built once by their owner (the composition root, a test's
// harness) and installed for QML while that owner lives.
#include "platform/intents/UserActivity.h"
#include "platform/ui/Platform.h"
#include "platform/ui/QmlInstance.h"
#include "platform/ui/Services.h"
#include "platform/ui/controls/PopupWheel.h"
#include "platform/ui/files/FileChooser.h"
#include "platform/ui/style/Appearance.h"
#include "platform/ui/style/Colors.h"
#include "platform/ui/style/Motion.h"
#include "platform/ui/style/SymbolTable.h"
#include "platform/ui/style/Typography.h"

namespace vexlo::ui {

/// Installs one service for QML while it lives and gives back the one installed before when it goes.
template <typename T> class QmlInstallation
{
public:
    explicit QmlInstallation(T& instance) : previous_(QmlInstance<T>::install(&instance)) {}
    ~QmlInstallation() { QmlInstance<T>::install(previous_); }
    QmlInstallation(const QmlInstallation&) = delete;
    QmlInstallation& operator=(const QmlInstallation&) = delete;

private:
    T* previous_;
};

/// Installs its services for QML when built and gives back the ones installed before when it goes.
class ViewServices
{
public:
    /// `rememberedFolders` keeps the folders the share sheet last saved in (the app's standard suite); none in a
    /// program that shows no share sheet.
    explicit ViewServices(DefaultsSuite* rememberedFolders) : sharing{pasteboard, rememberedFolders} {}

    Appearance appearance{nullptr};
    Platform platform{nullptr};
    Haptics haptics{nullptr};
    Colors colors{appearance};
    Typography typography{1.0};
    SymbolTable symbols{nullptr};
    Motion motion{nullptr};
    Pasteboard pasteboard{nullptr};
    WebLinks webLinks{nullptr};
    Sharing sharing;
    FileChoosers fileChoosers{nullptr};
    intents::UserActivityCenter userActivities;
    PopupWheelDelivery popupWheel{nullptr};

private:
    QmlInstallation<Appearance> appearanceInstallation_{appearance};
    QmlInstallation<Platform> platformInstallation_{platform};
    QmlInstallation<Haptics> hapticsInstallation_{haptics};
    QmlInstallation<Colors> colorsInstallation_{colors};
    QmlInstallation<Typography> typographyInstallation_{typography};
    QmlInstallation<SymbolTable> symbolsInstallation_{symbols};
    QmlInstallation<Motion> motionInstallation_{motion};
    QmlInstallation<Pasteboard> pasteboardInstallation_{pasteboard};
    QmlInstallation<WebLinks> webLinksInstallation_{webLinks};
    QmlInstallation<Sharing> sharingInstallation_{sharing};
    QmlInstallation<FileChoosers> fileChoosersInstallation_{fileChoosers};
    QmlInstallation<intents::UserActivityCenter> userActivitiesInstallation_{userActivities};
};

} // namespace vexlo::ui
