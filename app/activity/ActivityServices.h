#pragma once
// What the Activity tab asks of the managers that live above it, in two interfaces: the start of a workout (the
// live-workout controller, the watch link, the tab selection) and the language models that decide whether search
// is offered. The composition root implements both over those managers; the tab's view hands them to its model.
#include "platform/health/HealthTypes.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vexlo::activity {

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
