#pragma once
// One chat per workout while the app runs, so that leaving a workout's chat and opening it again resumes it.

#include "app/coach/chat/WorkoutChatSession.h"

#include <QHash>
#include <QUuid>

#include <memory>

namespace vexlo {

/// GUI thread only. The composition root builds one.
class WorkoutChatStore
{
public:
    /// New chats are built with `environment`; none: the default-made one.
    explicit WorkoutChatStore(std::shared_ptr<const CoachChatEnvironment> environment = nullptr);

    const std::shared_ptr<const CoachChatEnvironment>& environment() const { return environment_; }

    /// The workout's chat; made from `inputs` the first time, returned unchanged after (the inputs are then
    /// ignored).
    std::shared_ptr<WorkoutChatSession> session(const WorkoutChatInputs& inputs);
    /// Forgets the workout's chat when the person has not written in it; it lives on while a screen holds it.
    void discardIfUnused(const QUuid& workoutId);

private:
    std::shared_ptr<const CoachChatEnvironment> environment_;
    QHash<QUuid, std::shared_ptr<WorkoutChatSession>> sessions_;
};

} // namespace vexlo
