#include "app/activity/list/WorkoutListModel.h"

namespace vexlo::activity {

QVariant workoutValue(const WorkoutData& workout)
{
    return QVariant::fromValue(workout);
}

std::optional<WorkoutData> workoutFromValue(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<WorkoutData>())
        return std::nullopt;
    return value.value<WorkoutData>();
}

void WorkoutListModel::setWorkouts(const QList<WorkoutData>& workouts)
{
    if (workouts == workouts_)
        return;
    const bool countChanges = workouts.size() != workouts_.size();
    beginResetModel();
    workouts_ = workouts;
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

QVariant WorkoutListModel::workoutAt(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return workoutValue(workouts_.at(row));
}

int WorkoutListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant WorkoutListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const auto& workout = workouts_.at(index.row());
    switch (role) {
    case WorkoutRole:
        return workoutValue(workout);
    case WorkoutIdRole:
        return workout.id.toString(QUuid::WithoutBraces).toUpper();
    default:
        return {};
    }
}

QHash<int, QByteArray> WorkoutListModel::roleNames() const
{
    return {{WorkoutRole, "workout"}, {WorkoutIdRole, "workoutId"}};
}

} // namespace vexlo::activity
