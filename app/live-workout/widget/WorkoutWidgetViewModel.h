#pragma once
// The running workout's live activity: requested when the workout starts, given the metrics while it runs (each
// update shows two seconds after its call), ended when the workout finishes, with an observable copy of what the
// platform last reported. The workout controller is its only caller; lives on the GUI thread.
#include "app/live-workout/LiveWorkoutServices.h"
#include "app/live-workout/widget/WorkoutWidgetAttributes.h"
#include "platform/activities/ActivityCenter.h"

#include <QObject>

#include <functional>
#include <list>
#include <memory>
#include <optional>

namespace vexlo {

class Timer;

class WorkoutWidgetViewModel : public QObject, public WorkoutLiveActivity
{
    Q_OBJECT
public:
    struct ActivityViewState
    {
        activities::ActivityState activityState = activities::ActivityState::active;
        WorkoutWidgetAttributes::ContentState contentState;
        /// Lower-case hexadecimal, two digits a byte; none when the platform gave no token.
        std::optional<QString> pushToken;
        /// True while an update is waiting to be sent.
        bool updateControlDisabled = false;
        bool operator==(const ActivityViewState&) const = default;
    };

    /// How long an update waits before it is sent.
    static constexpr std::chrono::seconds updateDelay{2};
    /// An update's content goes stale this long after it is sent.
    static constexpr qint64 staleAfterSeconds = 15;

    /// Registers the workout's formatter with `center`.
    explicit WorkoutWidgetViewModel(activities::ActivityCenter& center, QObject* parent = nullptr);
    ~WorkoutWidgetViewModel() override;

    const std::optional<ActivityViewState>& activityViewState() const { return activityViewState_; }
    const std::shared_ptr<activities::LiveActivity>& currentActivity() const { return currentActivity_; }

    /// Requests the activity with zero metrics. Does nothing while live activities are switched off; a refused
    /// request reports false to the controller. An activity still driven is ended at once first, so none is
    /// left running untracked.
    void startLiveActivity(const QString& symbol, quint64 activityType, const QString& workoutName) override;
    /// Sends `metrics` two seconds from now (stale 15 s after sending, relevance 100).
    void updateLiveActivity(const MetricsModel& metrics) override;
    /// Ends the activity with `metrics` as finished content: no `dismissAfter` is the platform's default
    /// dismissal, 0 or less at once, else that many seconds from now. Updates still waiting are dropped, so
    /// none replaces the final content.
    void endLiveActivity(const MetricsModel& metrics, std::optional<double> dismissAfter) override;

Q_SIGNALS:
    void activityViewStateChanged();
    void currentActivityChanged();
    /// Whether the live activity is on show, as the platform reports it (the controller's `isLiveActivityActive`).
    void liveActivityActiveReported(bool active);

private:
    void track(const std::shared_ptr<activities::LiveActivity>& activity);
    void forget();
    void cancelWaitingUpdates();
    void setUpdateControlDisabled(bool disabled);
    void setViewState(std::optional<ActivityViewState> state);
    void reportActive(bool active);

    activities::ActivityCenter& center_;
    std::optional<ActivityViewState> activityViewState_;
    std::shared_ptr<activities::LiveActivity> currentActivity_;
    QList<QMetaObject::Connection> observers_;
    struct WaitingUpdate
    {
        quint64 id;
        std::unique_ptr<Timer> timer;
    };
    std::list<WaitingUpdate> waitingUpdates_;
    quint64 lastUpdateId_ = 0;
};

} // namespace vexlo
