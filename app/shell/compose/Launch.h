/*
 * Adapts the app's settings, the data store and the analytics client to the interfaces the launch
 * code asks for, and holds the adapters beside the delegate in one struct. The adapters keep no
 * values of their own: a call goes straight through to the settings or to the object behind the
 * stored reference. The data store and the analytics client therefore have to outlive the struct.
 * The delegate is built last, from the settings and steps adapters and from pointers into the
 * shell and the scene.
 */
#pragma once

#include "app/settings/Settings.h"
#include "app/shell/compose/Platform.h"
#include "app/shell/compose/Scene.h"
#include "app/shell/compose/Shell.h"
#include "app/shell/compose/Steps.h"
#include "app/shell/compose/Trace.h"
#include "app/shell/launch/AppDelegate.h"
#include "app/steps/DataStore.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/notifications/UserNotificationCenter.h"
#include <QElapsedTimer>

#include <memory>

namespace vexlo::compose {

/// The settings and the system version as the launch reads them.
class AppLaunchSettings final : public LaunchSettings
{
public:
    int systemVersion() const override { return vexlo::SystemVersion::majorVersion(); }
    // Read from the settings at the time of the call, so a value written earlier in the launch is
    // seen by a later question.
    bool hasCompletedOnboarding() const override { return Settings::hasCompletedOnboarding().read(); }
    bool appLockEnabled() const override { return Settings::appLockEnabled().read(); }
    qint64 stepGoal() const override { return Settings::stepGoal().read(); }
    void migrateLegacyDistanceUnit() override { vexlo::migrateLegacyDistanceUnit(); }
};

class StoreLaunchSteps final : public LaunchSteps
{
public:
    explicit StoreLaunchSteps(DataStore& store) : store_(store) {}
    void requestHealthAuthorization() override { store_.requestHealthAuthorization(); }
    void fetchMissingRecords(int days) override { store_.fetchMissingRecords(days); }
    QList<StepDailyRecord> stepDailyRecords() const override { return store_.stepDailyRecords(); }
    QDateTime selectedDate() const override { return store_.selectedDate(); }
    qint64 stepCount() const override { return store_.stepCount(); }

private:
    DataStore& store_;
};

class ClientLaunchAnalytics final : public LaunchAnalytics
{
public:
    explicit ClientLaunchAnalytics(analytics::AnalyticsClient& client) : client_(client) {}
    // The identifier comes from the installation, not from the client; identify() is the separate
    // call that gives an id to the client.
    QString anonymousUserId() const override { return analytics::installationIdentifier(); }
    void identify(const QString& id) override { client_.identify(id); }
    void capture(const QString& event) override { client_.capture(event); }

private:
    analytics::AnalyticsClient& client_;
};

/// The application's delegate over the settings, the data store and the analytics client.
struct Launch
{
    // The parameter steps hides the member of the same name, so this->steps is needed to hand the
    // delegate the adapter rather than the Steps struct. No parameter is called settings, so that
    // name already means the member.
    Launch(analytics::AnalyticsClient& analytics, Steps& steps, Scene& scene, Shell& shell,
           notifications::UserNotificationCenter& notificationCenter)
        : steps(steps.dataStore), analytics(analytics), delegate({
                                                            .services = &shell.services,
                                                            .navigation = &scene.navigation,
                                                            .notificationCenter = &notificationCenter,
                                                            .settings = settings,
                                                            .steps = this->steps,
                                                        })
    {
    }

    // Members are built in the order declared here, whatever the initializer list says. The
    // delegate stays last so that the settings and steps adapters exist when it receives them and
    // are destroyed only after it.
    AppLaunchSettings settings;
    StoreLaunchSteps steps;
    ClientLaunchAnalytics analytics;
    AppDelegate delegate;
};

/// The end of launch, then the scene's configuration.
std::unique_ptr<Launch> makeLaunch(PlatformServices& platform, Steps& steps, Scene& scene, Shell& shell,
                                   const QElapsedTimer& sinceStart);

} // namespace vexlo::compose
