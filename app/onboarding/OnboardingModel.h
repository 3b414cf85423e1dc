#pragma once
// What every onboarding model is given by its view: the services it asks, and the settings manager for the
// screens that store answers. Models name it `vexlo::OnboardingModel` as their base: the QML type descriptions
// take the base's name as written, and only the qualified one is found.
#include "app/onboarding/OnboardingServices.h"
#include "app/settings/SettingsManager.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

class OnboardingModel : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(vexlo::OnboardingServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    /// The settings manager (a QObject for QML, which does not know its type here).
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY settingsChanged)
public:
    using QObject::QObject;

    OnboardingServices* services() const { return services_; }
    void setServices(OnboardingServices* services);
    SettingsManager* settings() const { return settings_; }
    void setSettings(SettingsManager* settings);
    QObject* settingsObject() const { return settings_; }
    void setSettingsObject(QObject* settings) { setSettings(qobject_cast<SettingsManager*>(settings)); }

Q_SIGNALS:
    void servicesChanged();
    void settingsChanged();

protected:
    /// Sends an event when there are services to send it to.
    void capture(const QString& event, const QVariantMap& properties = {}) const;

    QPointer<OnboardingServices> services_;
    QPointer<SettingsManager> settings_;
};

} // namespace vexlo
