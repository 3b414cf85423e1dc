#pragma once
// How a workout card opens its workout. The composition root decides what opening means (it sets the opener
// once at start-up); the cards only ask.
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vexlo::activity {

/// QML's singleton `ActivityNavigation`. Every instance shares the one opener of the process, so the
/// singleton of each QML engine and the C++ callers reach the same screen.
class ActivityNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using Opener = std::function<void(QUuid)>;

    using QObject::QObject;

    /// Replaces the process's opener; an empty function makes opening do nothing. Main thread only.
    static void setOpener(Opener opener);
    /// Whether an opener is set.
    static bool hasOpener();

    /// Hands the workout to the opener; false (and nothing happens) for a null id or while no opener is set.
    static bool open(const QUuid& workoutId);

    /// `workoutId` is the UUID text of the list models' `workoutId` role; text that is no UUID opens nothing.
    Q_INVOKABLE bool openWorkout(const QString& workoutId);
};

} // namespace vexlo::activity
