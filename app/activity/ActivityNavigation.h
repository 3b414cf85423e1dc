#pragma once
// How a workout card opens its workout. The composition root builds the one navigation, installs it for QML and
// decides what opening means by connecting to `workoutOpened`; the cards only ask.
#include "platform/ui/QmlInstance.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqml.h>

namespace vexlo::activity {

/// QML's singleton `ActivityNavigation`: the instance its owner installed (a view hands it to its cards'
/// presenters). No default constructor: Qt 6.4's QML would build one of its own.
class ActivityNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ActivityNavigation(QObject* parent) : QObject(parent) {}

    static ActivityNavigation* create(QQmlEngine*, QJSEngine*) { return ui::QmlInstance<ActivityNavigation>::create(); }

    /// Whether anything opens workouts: something is connected to `workoutOpened`.
    bool hasOpener() const;

    /// Announces the workout in `workoutOpened`; false (and nothing happens) for a null id or while nothing opens
    /// workouts.
    bool open(const QUuid& workoutId);

    /// `workoutId` is the UUID text of the list models' `workoutId` role; text that is no UUID opens nothing.
    Q_INVOKABLE bool openWorkout(const QString& workoutId);

Q_SIGNALS:
    /// A card asked to open the workout `workoutId`.
    void workoutOpened(const QUuid& workoutId);
};

} // namespace vexlo::activity
