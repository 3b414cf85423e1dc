#pragma once
// What the Activity tab asks of the managers that live above it, in three interfaces: the stored workouts it
// lists and searches, the start of a workout (the live-workout controller, the watch link, the tab selection) and
// the language models that decide whether search is offered. The composition root implements them over those
// managers; the tab's view hands them to its model.
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/search/WorkoutSearchService.h"
#include "platform/health/HealthTypes.h"

#include <QHash>
#include <QList>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vexlo::activity {

/// The stored workouts the tab lists, their refresh from the health store, and the search over them.
class ActivityWorkouts : public QObject, public WorkoutSearchService
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root provides the Activity tab's workouts")
public:
    using QObject::QObject;

    /// For each calendar month of `year` in the current time zone, January first, how many workouts of each
    /// stored kind start in it: all the list needs of a year before a month of it comes on screen.
    virtual QList<QHash<QString, int>> monthKindCounts(int year) const = 0;
    /// The workouts of calendar month `month` (1 to 12) of `year` in the current time zone, newest first.
    virtual QList<WorkoutData> workoutsInMonth(int year, int month) const = 0;
    /// The years with workouts, newest first.
    virtual QList<int> availableYears() const = 0;
    /// While it stays, a reload of the same year reads nothing again; empty reads every time.
    virtual QList<qint64> changeStamp() const = 0;
    /// Refreshes the stored workouts from the health store, then calls `done` on the GUI thread.
    virtual void loadWorkouts(std::function<void()> done) = 0;

Q_SIGNALS:
    /// Workouts were saved or deleted (on the GUI thread): the list reads its year again.
    void workoutsChanged();
};

/// Starts a workout from the tab's start menu.
class WorkoutStarter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root provides the workout starter")
public:
    using QObject::QObject;

    /// True while a workout is configured or running on the controller.
    virtual bool hasWorkoutConfiguration() const = 0;
    /// True while the controller's session is mirrored from the watch.
    virtual bool isMirrored() const = 0;
    /// True while the watch reports a workout of its own in progress.
    virtual bool watchWorkoutActive() const = 0;
    /// Selects the workout to start; the controller's session flow takes over from there.
    virtual void selectWorkout(health::WorkoutConfiguration configuration) = 0;
    /// Writes the navigation state's selected tab.
    virtual void selectTab(int tab) = 0;

Q_SIGNALS:
    /// The controller's workout configuration came or went.
    void workoutConfigurationChanged();
    /// A live workout was saved: the list shows it whatever it was filtered by.
    void workoutRecorded(const vexlo::WorkoutData& workout);
};

/// Whether a language model can parse a search.
class SearchModelAvailability : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root provides the search models' availability")
public:
    using QObject::QObject;

    /// Whether the private-cloud model may be used; answered once a process, on the GUI thread.
    virtual void privateCloudModelAvailable(std::function<void(bool)> answer) = 0;
    /// Why the on-device model cannot serve now, or none when it can.
    virtual std::optional<QString> systemModelUnavailableReason() const = 0;
};

} // namespace vexlo::activity
