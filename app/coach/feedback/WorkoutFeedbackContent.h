#pragma once
// The coach's written feedback on one workout as the screens show it, and the memory cache its owner keeps it in
// while the app runs.

#include "app/workouts/model/WorkoutRecords.h"

#include <QHash>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace vexlo {

/// A short note is carried in `WorkoutFeedbackContent` (the workout records' type) with `feedback` = the note
/// and no tips or next-time text.
/// GUI thread only.
class WorkoutFeedbackCache
{
public:
    std::optional<WorkoutFeedbackContent> content(const QUuid& workoutId) const;
    void setContent(const QUuid& workoutId, WorkoutFeedbackContent content);

private:
    QHash<QUuid, WorkoutFeedbackContent> store_;
};

} // namespace vexlo
