#pragma once
// What the data store calls in the managers around it, one small interface each. The composition root hands over
// one of each; where it has no manager for one it hands over the null object that does nothing.
#include "app/steps/AppLock.h"

#include <QString>

#include <functional>

namespace vexlo {

/// The widget centre's timelines.
class WidgetReloads
{
public:
    virtual ~WidgetReloads() = default;
    virtual void reloadAllTimelines() = 0;
    virtual void reloadTimelines(const QString& kind) = 0;
};

/// No widgets in this build.
class NoWidgetReloads final : public WidgetReloads
{
public:
    void reloadAllTimelines() override {}
    void reloadTimelines(const QString&) override {}
};

/// The notification service's step-goal side; it decides itself whether to post.
class GoalNotifications
{
public:
    virtual ~GoalNotifications() = default;
    /// Today's steps, so that reminders stop once the goal is reached.
    virtual void cancelRemindersIfGoalReached(qint64 steps) = 0;
    virtual void scheduleGoalAchieved(qint64 steps, qint64 goal, bool isAppActive) = 0;
    /// The halfway notification.
    virtual void scheduleMilestone(qint64 steps, bool isAppActive) = 0;
    virtual void resetGoalNotifications() = 0;
};

/// No notification service: nothing is posted.
class NoGoalNotifications final : public GoalNotifications
{
public:
    void cancelRemindersIfGoalReached(qint64) override {}
    void scheduleGoalAchieved(qint64, qint64, bool) override {}
    void scheduleMilestone(qint64, bool) override {}
    void resetGoalNotifications() override {}
};

/// Whether the application is in the foreground.
class ApplicationActivity
{
public:
    virtual ~ApplicationActivity() = default;
    virtual bool isApplicationActive() const = 0;
};

/// No application state known: taken as in the foreground, so that nothing is posted while it is unknown.
class NoApplicationActivity final : public ApplicationActivity
{
public:
    bool isApplicationActive() const override { return true; }
};

/// What the step store asks of the workout side: the workout database's one-time migration (while the store is
/// built), the import of new workouts and the follow-up of a workout that has just ended.
class StepStoreWorkouts
{
public:
    using Done = std::function<void()>;
    virtual ~StepStoreWorkouts() = default;
    virtual void migrateRepositoryIfNeeded() = 0;
    /// Imports the health store's new workouts; `done` runs on the GUI thread once the import has ended.
    virtual void fetchWorkouts(Done done) = 0;
    virtual void handleNewWorkout() = 0;
};

/// No workout side: nothing to migrate or import, and each import is done at once.
class NoStepStoreWorkouts final : public StepStoreWorkouts
{
public:
    void migrateRepositoryIfNeeded() override {}
    void fetchWorkouts(Done done) override { done(); }
    void handleNewWorkout() override {}
};

/// The collaborators of the data store; each outlives it.
struct DataStoreServices
{
    WidgetReloads& widgets;
    GoalNotifications& notifications;
    AppLock& appLock;
    ApplicationActivity& application;
    StepStoreWorkouts& workouts;
};

} // namespace vexlo
