#pragma once
// The stored workouts the history screen's month tables mark, over the app's workout database.
#include "app/workouts/model/WorkoutData.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vexlo {
class WorkoutRepository;
}

namespace vexlo::history {

class HistoryWorkouts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root provides the history screen's workouts")
public:
    using QObject::QObject;

    /// The workouts starting from `from` to `to`, both ends included. Called on the history's queue.
    virtual QList<WorkoutData> workouts(const QDateTime& from, const QDateTime& to) const = 0;
};

class RepositoryHistoryWorkouts final : public HistoryWorkouts
{
public:
    explicit RepositoryHistoryWorkouts(WorkoutRepository& repository, QObject* parent = nullptr)
        : HistoryWorkouts(parent), repository_(repository)
    {
    }

    QList<WorkoutData> workouts(const QDateTime& from, const QDateTime& to) const override;

private:
    WorkoutRepository& repository_;
};

} // namespace vexlo::history
