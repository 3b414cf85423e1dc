/*
 * Adapts the app's managers to the interface the settings screens call. Most calls pass straight
 * through to a manager held by reference; the rest translate an authorization status, join two
 * steps of work, or build a widget preview. Completions travel back from the managers to the
 * screen that asked, and a change of location permission arrives as a signal. The chart previews
 * have their own sources and a list of kinds that is filled on first use and then kept.
 */
#pragma once

#include "app/applock/AppLockManager.h"
#include "app/location/LocationManager.h"
#include "app/preferences/PreferencesServices.h"
#include "app/presentation/PresentationHelpers.h"
#include "app/presentation/toasts/ToastWindowManager.h"
#include "app/settings/SettingsSuite.h"
#include "app/shell/compose/AppLock.h"
#include "app/shell/compose/Location.h"
#include "app/shell/compose/Notifications.h"
#include "app/shell/compose/Platform.h"
#include "app/shell/compose/Scene.h"
#include "app/shell/compose/Steps.h"
#include "app/widgets/WidgetPreviewContainers.h"
#include "app/widgets/charts/ChartWidgetKinds.h"
#include "app/widgets/charts/ChartWidgetSources.h"
#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"
#include "platform/ui/ViewServices.h"
#include "platform/ui/style/AlternateAppIcon.h"
#include "platform/widgets/WidgetCenter.h"

#include <memory>

namespace vexlo::compose {

/// The settings screens' view of the managers: the watch link, the widgets, the data store and its workouts, the
/// app lock, the notification permission and reminders, the location for weather, the toasts and the pasteboard.
class ShellPreferencesServices final : public preferences::PreferencesServices
{
public:
    // The arguments are stored as references and nothing is owned, so the groups and managers must
    // outlive this object.
    ShellPreferencesServices(Steps& steps, Notifications& notifications, LocationManager& location,
                             widgets::WidgetCenter& widgets, applock::AppLockManager& appLock,
                             presentation::ToastWindowManager& toasts, ui::ViewServices& view)
        : steps_(steps), notifications_(notifications), location_(location), widgets_(widgets), appLock_(appLock),
          toasts_(toasts), view_(view)
    {
        // One signal is joined directly to another, so a settings screen can listen here without
        // knowing the location manager. With this object as the receiver, Qt ends the connection
        // when it is destroyed.
        connect(&location_, &LocationManager::authorizationStatusChanged, this,
                &preferences::PreferencesServices::locationAuthorizationChanged);
    }
    void syncSettingsToWatch() override { steps_.watchLink.sendCurrentSettings(); }
    void syncColorThemeToWatch() override { steps_.watchLink.sendColorTheme(); }
    void reloadWidgetTimelines() override { widgets_.reloadAllTimelines(); }
    qint64 todaySteps() const override { return steps_.dataStore.todayStepCount(); }
    // The distance is worked out from the records saved under "stepRecords" in the settings suite
    // at each call, not from the data store that todaySteps reads.
    double kilometresPerStep() const override
    {
        return presentation::distancePerStep(settingsSuite().value(QStringLiteral("stepRecords")));
    }
    void refreshForGoalChange() override { steps_.dataStore.refreshForGoalChange(); }
    void appLockGoalDidChange(qint64 goal, qint64 todaySteps) override { appLock_.goalDidChange(goal, todaySteps); }
    NotificationAuthorization notificationAuthorization() const override
    {
        // There is no default case, so a compiler that checks enum switches can point out a status
        // added later. Provisional and Ephemeral break out to the shared return below: Ephemeral
        // is reported to the settings as Provisional, and so would be a value outside the enum.
        switch (notifications_.permission.authorizationStatus()) {
        case notifications::AuthorizationStatus::NotDetermined:
            return NotificationAuthorization::NotDetermined;
        case notifications::AuthorizationStatus::Denied:
            return NotificationAuthorization::Denied;
        case notifications::AuthorizationStatus::Authorized:
            return NotificationAuthorization::Authorized;
        case notifications::AuthorizationStatus::Provisional:
        case notifications::AuthorizationStatus::Ephemeral:
            break;
        }
        return NotificationAuthorization::Provisional;
    }
    void requestNotificationPermission(std::function<void(bool)> completion) override
    {
        notifications_.permission.requestPermission(std::move(completion));
    }
    void openNotificationSettings() override { notifications_.permission.openSettings(); }
    void rescheduleDailyReminders(std::function<void()> completion) override
    {
        notifications_.manager.scheduleDailyReminders(std::move(completion));
    }
    void removeDailyReminders() override { notifications_.manager.cancelDailyReminders(); }
    LocationAuthorization locationAuthorization() const override
    {
        // The number is cast without a table, so the cases of LocationAuthorization must keep the
        // same values as the manager's status numbers. Reordering one side alone would show the
        // wrong permission.
        return static_cast<LocationAuthorization>(location_.authorizationStatusValue());
    }
    void requestWhenInUseLocation() override { location_.requestAuthorization(false); }
    void requestLocationFix() override { location_.requestCurrentLocation(); }
    void clearWeather() override
    {
        location_.clearWeather();
        // The welcome message is updated after the weather is cleared, so that it is not composed
        // while the old weather is still held.
        steps_.dataStore.updateWelcomeMessage(false);
    }
    // The desktop has no page of an app's settings where its language is chosen.
    bool openAppSettings() override { return false; }
    // Starts two jobs with a completion each: the step records are fetched again, and the workouts
    // are deleted and then fetched. Nothing here waits for the first job before starting the
    // second, so a caller that needs both must wait for both completions.
    void resyncHealthData(std::function<void(bool)> stepsDone, std::function<void()> workoutsDone) override
    {
        steps_.dataStore.refetchAllRecords(std::move(stepsDone));
        // The delete comes before the fetch is started; the other way round it could remove
        // workouts that had just been fetched.
        steps_.workoutRepository.deleteAll();
        // The QPointer turns null if this object is destroyed while the fetch is running. The
        // lambda is mutable because the completion is moved on out of it, so it can deliver only
        // once.
        steps_.dataStore.fetchWorkouts([done = std::move(workoutsDone), context = QPointer<QObject>(this)]() mutable {
            // The completion is passed to the main thread, and the pointer is tested there, just
            // before the call. Testing it earlier would miss an object destroyed while the
            // dispatch was waiting.
            MainThread::dispatch([done = std::move(done), context] {
                if (context)
                    done();
            });
        });
    }
    void reloadDay(const QDateTime& date, std::function<void()> completion) override
    {
        // The loaded record is dropped, since the caller only needs to know that the load has
        // finished. An empty completion is allowed.
        steps_.dataStore.loadDay(date, true, [completion = std::move(completion)](const StepDailyRecord&) {
            if (completion)
                completion();
        });
    }
    void showToast(const QString& title, const QString& systemImage) override
    {
        toasts_.show(title, systemImage, view_.colors.systemGreen(), 2.0);
    }
    // The helper returns a function, which is called at once with the message. The warning stays
    // for 4 seconds, against 2 for the toast above.
    void showWarning(const QString& message) override { warning(toasts_, view_.colors, 4.0)(message); }
    void copyImage(const QImage& image) override { view_.pasteboard.setImage(image); }
    void copyText(const QString& text) override { view_.pasteboard.setString(text); }
    void openExternal(const QString& url) override { view_.webLinks.open(QUrl(url)); }
    // Tries the step widgets first and the chart widgets second. A container known to neither
    // gives an empty map, which the caller must take as no preview.
    QVariantMap widgetPreview(const QString& container) override
    {
        const auto preview =
            widgets::stepWidgetPreview(container, steps_.dataStore.stepDailyRecords(),
                                       steps_.dataStore.currentStreakCount(), steps_.dataStore.todayStepCount());
        if (preview)
            return preview->toVariantMap();
        // The chart kinds are made the first time a container is not a step widget, and reused for
        // later previews. A screen that shows only step widgets never builds them.
        if (chartKinds_.empty())
            chartKinds_ = widgets::makeChartWidgetKinds(chartSources_);
        const auto chart = widgets::kindWidgetPreview(container, chartKinds_, Clock::now());
        return chart ? chart->toVariantMap() : QVariantMap();
    }
    std::optional<QString> currentAlternateIconName() const override
    {
        // No value is returned until setAppIcons has supplied an object; after that the answer is
        // whatever currentName gives.
        return appIcons_ ? appIcons_->currentName() : std::nullopt;
    }
    // The pointer is borrowed: the icons must outlive this object, or be replaced with null before
    // they go.
    void setAppIcons(const ui::AlternateAppIcon* icons) { appIcons_ = icons; }

private:
    const ui::AlternateAppIcon* appIcons_ = nullptr;
    Steps& steps_;
    Notifications& notifications_;
    LocationManager& location_;
    widgets::WidgetCenter& widgets_;
    applock::AppLockManager& appLock_;
    presentation::ToastWindowManager& toasts_;
    ui::ViewServices& view_;
    // The chart previews read what the widgets read, from the app's own stores.
    widgets::charts::StoredStepDays chartStepDays_{settingsSuite()};
    // Its initializer reads steps_, so it must stay declared below that reference: members are
    // initialized in the order of declaration.
    widgets::charts::RepositoryWorkouts chartWorkouts_{steps_.workoutRepository};
    // Built from the two chart stores above, so it must stay below them. It is also destroyed
    // before them.
    widgets::charts::ChartWidgetSources chartSources_{settingsSuite(), chartStepDays_, chartWorkouts_};
    // Empty until widgetPreview first needs a chart.
    widgets::WidgetKinds chartKinds_;
};

std::unique_ptr<ShellPreferencesServices> makePreferences(PlatformServices& platform, Steps& steps,
                                                          Notifications& notifications, Location& location,
                                                          AppLocking& appLocking, Scene& scene, ui::ViewServices& view);

} // namespace vexlo::compose
