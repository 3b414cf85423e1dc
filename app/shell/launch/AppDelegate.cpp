/*
 * Carries out the launch work, routes notification taps and scene events, and applies the chosen
 * appearance. Launch runs in a fixed order, with steps that depend on the system version and on
 * finished onboarding. Taps are connected only after the notification centre has reported
 * authorization. The scene side keeps the windows' appearance in step with the settings through a
 * connection that it has to undo itself.
 */
#include "app/shell/launch/AppDelegate.h"

#include "app/presentation/AppearanceHelper.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/shell/links/QuickActionTypes.h"
#include "app/shell/links/UuidText.h"
#include "app/shell/root/NavigationManager.h"
#include "app/shell/services/ShellServices.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/notifications/UserNotificationCenter.h"

#include <QCoreApplication>
#include <QWindow>

namespace vexlo {

namespace {

const QString feedbackActionType = QString::fromLatin1(feedbackQuickActionType);
/// Workout-session mirroring and recovery come with version 26, the system search index with 27.
constexpr int mirroringMinimumVersion = 26;
constexpr int searchIndexMinimumVersion = 27;

} // namespace

AppDelegate::AppDelegate(Environment environment, QObject* parent) : QObject(parent), env_(environment) {}

QList<QuickActionItem> AppDelegate::quickActionItems()
{
    return {{
        feedbackActionType,
        //: Home screen quick action title for feedback
        QCoreApplication::translate("AppDelegate", "Deleting? Tell us why 🥺"),
        //: Home screen quick action subtitle for feedback
        QCoreApplication::translate("AppDelegate", "Send us feedback"),
        QStringLiteral("paperplane"),
    }};
}

bool AppDelegate::didFinishLaunching()
{
    ShellServices& services = *env_.services;
    const int version = env_.settings.systemVersion();
    if (version >= mirroringMinimumVersion)
        services.workout.registerMirroringStart();
    // The quick action is the desktop file's action (vexlo.desktop): it is in place before any launch.
    env_.settings.migrateLegacyDistanceUnit();
    if (version >= searchIndexMinimumVersion)
        services.searchIndex.install();
    // Until onboarding is finished, launch neither asks for health access nor sends the settings
    // to the watch.
    if (env_.settings.hasCompletedOnboarding()) {
        env_.steps.requestHealthAuthorization();
        services.watch.sendSettings();
    }
    services.backgroundTasks.registerTasks();

    if (env_.notificationCenter) {
        // The delegate may be destroyed before the answer arrives or before the dispatched call
        // runs; the guarded pointer is then null and nothing happens.
        QPointer<AppDelegate> self(this);
        // The centre answers later on the GUI thread, never inside the call.
        env_.notificationCenter->getNotificationSettings([self](notifications::NotificationSettings settings) {
            MainThread::dispatch(self, [self, settings] {
                if (self)
                    self->registerForPushIfAuthorized(settings);
            });
        });
    }

    // A workout already started is left alone. With version 25 this is skipped; with 26 or 27
    // recovery is tried.
    if (version >= mirroringMinimumVersion && services.workout.isNotStarted())
        services.workout.recoverActiveSession();
    return true;
}

void AppDelegate::registerForPushIfAuthorized(const notifications::NotificationSettings& settings)
{
    // Any other status leaves taps unconnected and reminders unscheduled.
    if (settings.authorizationStatus != notifications::AuthorizationStatus::Authorized)
        return;
    // The flag keeps a repeated call from connecting the signal twice, which would handle each tap
    // twice.
    if (!isCenterDelegate_) {
        isCenterDelegate_ = true;
        connect(env_.notificationCenter, &notifications::UserNotificationCenter::responseReceived, this,
                &AppDelegate::handleNotificationResponse);
    }
    // A desktop has no push service to register with; the device token never arrives here.
    ShellServices* services = env_.services;
    // This stands outside the check above, so reminders are scheduled on each authorized call, not
    // just the first.
    MainThread::dispatch(this, [services] { services->upkeep.scheduleReminders([] {}); });
}

SceneConfiguration AppDelegate::configurationForConnecting(bool handlesActiveWorkoutRecovery)
{
    ShellServices& services = *env_.services;
    if (env_.settings.systemVersion() >= mirroringMinimumVersion && handlesActiveWorkoutRecovery &&
        services.workout.isNotStarted())
        services.workout.recoverActiveSession();
    return {QStringLiteral("Default Configuration"), QStringLiteral("AppSceneDelegate")};
}

void AppDelegate::registerDeviceToken(const QByteArray& token)
{
    const QString text = QString::fromLatin1(token.toHex());
    const auto stored = Settings::deviceRemoteNotificationToken().read();
    ShellServices* services = env_.services;
    // With nothing stored there is no old row to remove. The same token again also skips the
    // removal, but is still written and uploaded below.
    if (stored && *stored != text) {
        const QString& old = *stored;
        // Capturing `old` copies the string, which is needed because `stored` ends with this
        // function.
        MainThread::dispatch(this, [services, old] { services->pushTokens.remove(old, [] {}); });
    }
    Settings::deviceRemoteNotificationToken().write(text);
    MainThread::dispatch(this, [services, text] { services->pushTokens.upload(text, [] {}); });
}

void AppDelegate::handleNotificationResponse(const notifications::NotificationResponse& response)
{
    const QString& identifier = response.requestIdentifier;
    // Only the start of the identifier counts, so "milestone-5" matches as well as "milestone".
    if (identifier.startsWith(QLatin1String("goal-achievement")) || identifier.startsWith(QLatin1String("milestone")) ||
        identifier.startsWith(QLatin1String("daily-reminder"))) {
        env_.navigation->setSelectedTab(0);
        return;
    }
    if (!identifier.startsWith(QLatin1String(workoutCompletionPrefix)))
        return;
    const QVariant value = response.content.userInfo.value(QStringLiteral("workoutId"));
    // A missing entry gives an invalid variant, whose type is not a string, so it stops here just
    // like an id of another type.
    if (value.typeId() != QMetaType::QString)
        return;
    const auto id = uuidFromText(value.toString());
    if (!id)
        return;
    // The workout may no longer be in the store when its notification is tapped; the tap then does
    // nothing.
    const auto workout = env_.services->workouts.workout(*id);
    if (!workout)
        return;
    QPointer<NavigationManager> navigation = env_.navigation;
    // The lambda owns a copy of the workout, since the local optional ends with this function, and
    // checks the navigation again because it may be gone by then.
    MainThread::dispatch(navigation, [navigation, workout = *workout] {
        if (navigation)
            navigation->showWorkout(workout);
    });
}

AppSceneDelegate::AppSceneDelegate(SettingsManager& settings, ui::Appearance& appearance, QString supportMailAddress,
                                   UrlOpener opener)
    : appearance_(appearance), supportMailAddress_(std::move(supportMailAddress)), opener_(std::move(opener))
{
    // Not only the settings screen writes the setting: vexlo-defaults or another process may, and the windows
    // should not wait for the next activation to show it.
    appearanceChanges_ = QObject::connect(&settings, &SettingsManager::appearanceModeChanged, &settings,
                                          [this] { presentation::AppearanceHelper::applyToAllWindows(appearance_); });
}

AppSceneDelegate::~AppSceneDelegate()
{
    // The connection belongs to the settings object, while its lambda captures `this`. Left in
    // place, the next appearance change would call into a destroyed delegate.
    QObject::disconnect(appearanceChanges_);
}

void AppSceneDelegate::sceneWillConnect(const QList<QWindow*>& windows, const QString& launchQuickAction)
{
    for (QWindow* window : windows)
        presentation::AppearanceHelper::apply(appearance_, window);
    if (!launchQuickAction.isEmpty())
        handleQuickAction(launchQuickAction);
}

bool AppSceneDelegate::performQuickAction(const QString& type)
{
    handleQuickAction(type);
    return true;
}

void AppSceneDelegate::sceneDidBecomeActive()
{
    presentation::AppearanceHelper::applyToAllWindows(appearance_);
}

QUrl AppSceneDelegate::feedbackMailUrl() const
{
    // The subject is already percent-encoded. Strict parsing makes a malformed address give an
    // invalid URL instead of a silently corrected one.
    return QUrl(QStringLiteral("mailto:") + supportMailAddress_ + QStringLiteral("?subject=Vexlo%20App%20Feedback"),
                QUrl::StrictMode);
}

void AppSceneDelegate::handleQuickAction(const QString& type)
{
    if (type != feedbackActionType)
        return;
    const QUrl url = feedbackMailUrl();
    // The address is tested on its own because the text around it is never empty.
    if (!url.isValid() || supportMailAddress_.isEmpty())
        return;
    // Without an opener nothing is opened or logged; the line is for an opener that returned
    // false.
    if (opener_ && !opener_(url))
        Log::line(u"AppSceneDelegate", QStringLiteral("no mail program took the feedback link"));
}

} // namespace vexlo
