#pragma once
// Workouts on their way to the views: a list model of whole records, each row's record travelling through QML as
// an opaque value that the row's presenter reads back.
#include "app/workouts/model/WorkoutData.h"

#include <QAbstractListModel>
#include <QMetaType>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

Q_DECLARE_METATYPE(vexlo::WorkoutData)

namespace vexlo::activity {

/// `workout` as a value QML can hold and hand back to C++.
QVariant workoutValue(const WorkoutData& workout);
/// The record inside a value of `workoutValue`; none for anything else.
std::optional<WorkoutData> workoutFromValue(const QVariant& value);

/// The workouts of one list in the order they are shown. Roles: `workout` (the record as a `workoutValue`),
/// `workoutId` (upper-case UUID text).
class WorkoutListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lists of workouts come from the screens' models.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { WorkoutRole = Qt::UserRole + 1, WorkoutIdRole };

    using QAbstractListModel::QAbstractListModel;

    /// Replaces the list; a list equal to the one held changes nothing.
    void setWorkouts(const QList<WorkoutData>& workouts);
    const QList<WorkoutData>& workouts() const { return workouts_; }
    int count() const { return int(workouts_.size()); }
    Q_INVOKABLE QVariant workoutAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<WorkoutData> workouts_;
};

} // namespace vexlo::activity
