#pragma once
// What the shell works with around it, one small interface each: the live workout controller, the workout
// database, the watch link, the app lock, the leaderboard, the daily upkeep of the notification and location
// managers, the push-token rows, the search index and the background tasks. The composition root (main.cpp)
// hands over one of each.
#include "app/steps/AppLock.h"
#include "app/steps/LeaderboardSync.h"
#include "app/workouts/model/WorkoutData.h"
#include "platform/backend/BackendClient.h"
#include "platform/health/HealthTypes.h"

#include <QColor>
#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

namespace vexlo {

/// What the tab container shows for the workout tab while a workout is set up.
struct WorkoutTabLabel
{
    QString title;  // the workout type's display name
    QString symbol; // the workout type's symbol, its indoor variant for an indoor session
    QColor tint;    // the workout type's colour
    bool operator==(const WorkoutTabLabel&) const = default;
};

using ShellDone = std::function<void()>;

/// The live workout controller as the shell sees it.
class ShellWorkout : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// The workout set up on the controller, none while there is none.
    virtual std::optional<health::WorkoutConfiguration> configuration() const = 0;
    /// The tab label of the set-up workout, none while there is none.
    virtual std::optional<WorkoutTabLabel> tabLabel() const = 0;
    virtual void requestAuthorization(ShellDone done) = 0;
    virtual void start(health::WorkoutConfiguration configuration) = 0;
    /// True while the controller's session state is "not started".
    virtual bool isNotStarted() const = 0;
    /// True from the end of a workout until its record is saved and shown (the session stopped or ended): the
    /// workout tab stays, with its saving cover, until the detail screen is up.
    virtual bool isSaving() const = 0;
    virtual void registerMirroringStart() = 0;
    /// Asks the health store for a session that was running when the process ended and hands it to the controller.
    virtual void recoverActiveSession() = 0;

    bool hasConfiguration() const { return configuration().has_value(); }

Q_SIGNALS:
    /// The controller's workout configuration was set or cleared, or its saving began or ended (the workout tab
    /// comes or goes).
    void workoutConfigurationChanged();
};

/// The workout database's reading of one workout.
class WorkoutLookup
{
public:
    virtual ~WorkoutLookup() = default;
    virtual std::optional<WorkoutData> workout(const QUuid& id) const = 0;
};

/// The watch link: sends the settings a paired watch shows.
class WatchSettingsSync
{
public:
    virtual ~WatchSettingsSync() = default;
    virtual void sendSettings() = 0;
};

/// The notification and location managers' work at each start and activation.
class DailyUpkeep
{
public:
    virtual ~DailyUpkeep() = default;
    virtual void askNotificationPermission(ShellDone done) = 0;
    virtual void scheduleReminders(ShellDone done) = 0;
    virtual void refreshWeather(ShellDone done) = 0;
};

/// The backend's rows of push-device tokens.
class PushTokenRows
{
public:
    virtual ~PushTokenRows() = default;
    virtual void upload(const QString& token, ShellDone done) = 0;
    virtual void remove(const QString& token, ShellDone done) = 0;
};

/// The device's row of `notification_opt_in` through the backend client; a failed call is logged, never retried.
class BackendPushTokenRows final : public PushTokenRows
{
public:
    explicit BackendPushTokenRows(backend::BackendClient& client) : client_(client) {}
    void upload(const QString& token, ShellDone done) override;
    void remove(const QString& token, ShellDone done) override;

private:
    backend::BackendClient& client_;
};

/// The system search index of the app's content.
class SearchIndex
{
public:
    virtual ~SearchIndex() = default;
    virtual void install() = 0;
};

class BackgroundTaskRegistry
{
public:
    virtual ~BackgroundTaskRegistry() = default;
    virtual void registerTasks() = 0;
};

/// The collaborators the shell's controllers share; each lives as long as the shell does.
struct ShellServices
{
    ShellWorkout& workout;
    WorkoutLookup& workouts;
    WatchSettingsSync& watch;
    AppLock& appLock;
    LeaderboardSync& leaderboard;
    DailyUpkeep& upkeep;
    PushTokenRows& pushTokens;
    SearchIndex& searchIndex;
    BackgroundTaskRegistry& backgroundTasks;
};

} // namespace vexlo
