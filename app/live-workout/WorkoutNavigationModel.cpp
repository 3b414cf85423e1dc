/*
 * Maps the session state of the observed workout to a screen and to the saving cover. Each change
 * signal queues one mapping, which reads the state only when it runs, so it acts on the latest
 * value; observing a workout maps at once.
 */
#include "app/live-workout/WorkoutNavigationModel.h"

#include "platform/core/Log.h"

#include <QCoreApplication>
#include <QTimer>

namespace vexlo {

QString WorkoutNavigationModel::savingTitle()
{
    return QCoreApplication::translate("WorkoutHomeView", "Saving workout",
                                       "Shown over the workout screen while the finished workout is saved");
}

std::optional<WorkoutNavigationModel::NavigationState> WorkoutNavigationModel::viewStateFor(int sessionState)
{
    switch (static_cast<health::WorkoutSessionState>(sessionState)) {
    case health::WorkoutSessionState::notStarted:
        return StartView;
    case health::WorkoutSessionState::prepared:
        return CountdownView;
    case health::WorkoutSessionState::running:
    case health::WorkoutSessionState::ended:
    case health::WorkoutSessionState::paused:
    case health::WorkoutSessionState::stopped:
        return SessionView;
    }
    // The switch has no default, so a number outside the listed states lands here.
    return std::nullopt;
}

bool WorkoutNavigationModel::savingOverlayFor(int sessionState)
{
    const auto state = static_cast<health::WorkoutSessionState>(sessionState);
    return state == health::WorkoutSessionState::ended || state == health::WorkoutSessionState::stopped;
}

void WorkoutNavigationModel::observeWorkoutManager(LiveWorkoutSource* workoutManager)
{
    // Observing the same workout again must not connect a second time; it only maps anew. For
    // another one the old connection goes first, or the former workout would still trigger
    // mappings.
    if (workoutManager != source_) {
        disconnect(stateConnection_);
        source_ = workoutManager;
        if (source_)
            stateConnection_ =
                connect(source_, &LiveWorkoutSource::stateChanged, this, &WorkoutNavigationModel::stateWillChange);
    }
    map();
}

void WorkoutNavigationModel::stateWillChange()
{
    if (mappingQueued_)
        return;
    mappingQueued_ = true;
    // The context ends the task with this model; the guard ends it when the workout went first.
    QTimer::singleShot(0, this, [this, source = source_] {
        // Cleared before mapping, so a change made by a handler of the signals below queues a new
        // pass, and cleared even when the workout is gone, or no later change would ever be
        // queued.
        mappingQueued_ = false;
        if (source)
            map();
    });
}

void WorkoutNavigationModel::map()
{
    if (!source_)
        return;
    const int state = source_->stateValue();
    const bool saving = savingOverlayFor(state);
    // The cover is settled before the screen: an unknown state takes the cover down but leaves the
    // screen as it was.
    if (saving != showsSavingOverlay_) {
        showsSavingOverlay_ = saving;
        Q_EMIT showsSavingOverlayChanged();
    }
    const auto mapped = viewStateFor(state);
    if (!mapped) {
        Log::line(u"WorkoutNavigationModel",
                  u"Unknown HKWorkoutSessionState in observeWorkoutManager(workoutManager:)");
        return;
    }
    setViewState(*mapped);
}

void WorkoutNavigationModel::setViewState(NavigationState state)
{
    if (state == viewState_)
        return;
    viewState_ = state;
    Q_EMIT viewStateChanged();
}

} // namespace vexlo
