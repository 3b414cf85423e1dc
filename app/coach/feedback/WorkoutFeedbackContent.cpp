#include "app/coach/feedback/WorkoutFeedbackContent.h"

namespace vexlo {

std::optional<WorkoutFeedbackContent> WorkoutFeedbackCache::content(const QUuid& workoutId) const
{
    auto found = store_.constFind(workoutId);
    if (found == store_.constEnd())
        return std::nullopt;
    return *found;
}

void WorkoutFeedbackCache::setContent(const QUuid& workoutId, WorkoutFeedbackContent content)
{
    store_.emplace(workoutId, std::move(content));
}

} // namespace vexlo
