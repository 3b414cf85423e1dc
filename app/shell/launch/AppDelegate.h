#pragma once
// The application's delegate: the launch work that must not wait for the first screen, notification taps and
// the push-device token. The scene delegate applies the appearance and carries out home-screen quick actions.
#include "app/shell/launch/LaunchSources.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QWindow;

namespace vexlo {

namespace notifications {
class UserNotificationCenter;
struct NotificationResponse;
struct NotificationSettings;
} // namespace notifications
namespace ui {
class Appearance;
}
class NavigationManager;
class SettingsManager;
struct ShellServices;

/// A home-screen quick action (on the desktop: an action of vexlo.desktop).
struct QuickActionItem
{
    QString type;
    QString title;
    QString subtitle;
    QString icon;
};

/// Where a connecting scene is configured: its name and the delegate it gets.
struct SceneConfiguration
{
    QString name;
    QString delegateClass;
};

/// The request identifiers whose tap shows the first tab, and the one whose tap opens a workout.
inline constexpr auto workoutCompletionPrefix = "workout-completion";

class AppDelegate : public QObject
{
    Q_OBJECT
public:
    struct Environment
    {
        ShellServices* services;
        NavigationManager* navigation;
        /// None: no notification taps and no push registration.
        notifications::UserNotificationCenter* notificationCenter;
        LaunchSettings& settings;
        LaunchSteps& steps;
    };

    explicit AppDelegate(Environment environment, QObject* parent = nullptr);

    /// The one quick action the app offers, at every launch.
    static QList<QuickActionItem> quickActionItems();

    /// The end of launch: the launch set-up, in order. Returns true.
    bool didFinishLaunching();
    /// The configuration of a connecting scene; recovers a running workout first when the connection asks for it.
    SceneConfiguration configurationForConnecting(bool handlesActiveWorkoutRecovery);
    /// A push-device token: kept as lower-case hex, the old row deleted when it changed, the new one uploaded.
    void registerDeviceToken(const QByteArray& token);
    /// A tapped notification: goal, milestone and reminder notifications show tab 0, a workout's opens it.
    void handleNotificationResponse(const notifications::NotificationResponse& response);

    /// True once taps are handled here (notifications were authorized at launch).
    bool isNotificationCenterDelegate() const { return isCenterDelegate_; }

private:
    void registerForPushIfAuthorized(const notifications::NotificationSettings& settings);

    Environment env_;
    bool isCenterDelegate_ = false;
};

/// The window scene's delegate.
class AppSceneDelegate
{
public:
    /// Opens a URL with the desktop's handler; true when it was handed over.
    using UrlOpener = std::function<bool(const QUrl&)>;

    /// From here on every window follows "appearanceMode" as `settings` reports it, whichever process writes it,
    /// drawn by `appearance`.
    AppSceneDelegate(SettingsManager& settings, ui::Appearance& appearance, QString supportMailAddress,
                     UrlOpener opener);
    ~AppSceneDelegate();
    AppSceneDelegate(const AppSceneDelegate&) = delete;
    AppSceneDelegate& operator=(const AppSceneDelegate&) = delete;

    /// The scene connects: every window takes the chosen appearance; a launch from a quick action carries it out.
    void sceneWillConnect(const QList<QWindow*>& windows, const QString& launchQuickAction);
    /// A quick action chosen while the app runs. Returns true (handled).
    bool performQuickAction(const QString& type);
    void sceneDidBecomeActive();

    /// "mailto:<support>?subject=Vexlo%20App%20Feedback" for the feedback action; an invalid URL otherwise.
    QUrl feedbackMailUrl() const;

private:
    void handleQuickAction(const QString& type);

    ui::Appearance& appearance_;
    QString supportMailAddress_;
    UrlOpener opener_;
    QMetaObject::Connection appearanceChanges_;
};

} // namespace vexlo
