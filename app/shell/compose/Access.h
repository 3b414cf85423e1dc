#pragma once

#include "app/notifications/PermissionPromptController.h"
#include "app/shell/compose/Platform.h"
#include "platform/health/HealthAccessSettings.h"
#include "platform/health/HealthStore.h"
#include <QGuiApplication>

#include <memory>

namespace vexlo::compose {

/// The desktop asks its permission questions in the app's own alert; in place before anything asks. The health
/// store's own access screen for the app, where "Open Health" sends people, lists the types the data store's sync,
/// the effort rating and live workouts ask for.
struct AccessPrompts
{
    explicit AccessPrompts(const health::AccessRequest& healthTypes)
        : healthSettings(QGuiApplication::applicationName(), healthTypes.share, healthTypes.read,
                         health::HealthStore::defaultPath())
    {
    }

    PermissionPromptController permissionPrompt;
    health::HealthAccessSettings healthSettings;
};

std::unique_ptr<AccessPrompts> makeAccessPrompts(PlatformServices& platform, const health::AccessRequest& healthTypes);

} // namespace vexlo::compose
