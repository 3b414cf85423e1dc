/*
 * Keeps the chats in a hash keyed by workout id and hands out shared pointers, so erasing an entry
 * drops only the store's own hold on it.
 */
#include "app/coach/chat/WorkoutChatStore.h"

namespace vexlo {

WorkoutChatStore::WorkoutChatStore(std::shared_ptr<const CoachChatEnvironment> environment)
    : environment_(environment ? std::move(environment) : std::make_shared<const CoachChatEnvironment>())
{
}

std::shared_ptr<WorkoutChatSession> WorkoutChatStore::session(const WorkoutChatInputs& inputs)
{
    // operator[] inserts a null pointer for an unknown id, and the reference lets the next lines
    // fill it.
    auto& entry = sessions_[inputs.workout.id];
    if (!entry)
        entry = std::make_shared<WorkoutChatSession>(inputs, environment_);
    return entry;
}

void WorkoutChatStore::discardIfUnused(const QUuid& workoutId)
{
    auto found = sessions_.find(workoutId);
    if (found != sessions_.end() && !(*found)->hasUserMessages())
        sessions_.erase(found);
}

} // namespace vexlo
