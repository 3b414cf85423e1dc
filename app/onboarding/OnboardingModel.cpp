/*
 * Stores the services and settings pointers, signalling only when one really changes, and drops an
 * event silently when no services are set or they have been destroyed.
 */
#include "app/onboarding/OnboardingModel.h"

namespace vexlo {

void OnboardingModel::setServices(OnboardingServices* services)
{
    if (services_ == services)
        return;
    services_ = services;
    Q_EMIT servicesChanged();
}

void OnboardingModel::setSettings(SettingsManager* settings)
{
    if (settings_ == settings)
        return;
    settings_ = settings;
    Q_EMIT settingsChanged();
}

void OnboardingModel::capture(const QString& event, const QVariantMap& properties) const
{
    if (services_)
        services_->capture(event, properties);
}

} // namespace vexlo
