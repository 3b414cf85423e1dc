/*
 * Drives at most one live activity at a time and mirrors the platform's reports about it into an
 * observable view state. A start requests the activity and track() connects its signals; each
 * update waits in a list with its own timer; an end drops the waiting updates and sends the final
 * content. The activity stays tracked after an end until its dismissed state arrives, when
 * forget() clears everything. The slots, timers and control flag all go through setViewState(),
 * which signals only real changes.
 */
#include "app/live-workout/widget/WorkoutWidgetViewModel.h"

#include "app/settings/Settings.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Timer.h"

namespace vexlo {

using activities::ActivityContent;
using activities::ActivityState;
using activities::DismissalPolicy;
using activities::LiveActivity;

namespace {

const auto tag = u"LiveActivity";

// Start, update and end all build their content here, so the JSON has the same shape in each.
ActivityContent contentOf(const MetricsModel& metrics, bool isFinished, std::optional<QDateTime> staleDate,
                          double relevance)
{
    return {WorkoutWidgetAttributes::ContentState{metrics, isFinished}.toJson(), std::move(staleDate), relevance};
}

} // namespace

WorkoutWidgetViewModel::WorkoutWidgetViewModel(activities::ActivityCenter& center, QObject* parent)
    : QObject(parent), center_(center)
{
    // The formatter captures nothing, so it does not depend on this object's lifetime. It reads
    // the unit setting at each call and so follows a later change.
    center_.registerFormatter(
        WorkoutWidgetAttributes::typeName(), [](const QJsonObject& attributes, const ActivityContent& content) {
            return WorkoutWidgetAttributes::presentation(attributes, content, Settings::unitSystem().read());
        });
}

WorkoutWidgetViewModel::~WorkoutWidgetViewModel()
{
    // The QObject base would drop these connections only after the members are destroyed, and the
    // slots read those members.
    for (const auto& connection : std::as_const(observers_))
        disconnect(connection);
}

void WorkoutWidgetViewModel::startLiveActivity(const QString& symbol, quint64 activityType, const QString& workoutName)
{
    // Returns before anything else, so an activity already driven is left as it is and nothing is
    // reported.
    if (!center_.areActivitiesEnabled())
        return;
    if (currentActivity_) {
        // The workout it stood for is over: end it rather than leave it on screen with nobody driving it.
        const auto replaced = currentActivity_;
        // The local copy keeps the activity alive while forget() releases the member. Forgetting
        // first also disconnects the slots, so the states reported by the ending do not reach the
        // view state of the next activity.
        forget();
        replaced->end(std::nullopt, DismissalPolicy::immediately());
    }
    const WorkoutWidgetAttributes attributes{symbol, activityType, workoutName};
    const auto result = center_.request({WorkoutWidgetAttributes::typeName(), attributes.toJson(),
                                         contentOf(MetricsModel::fresh(Clock::now()), false, std::nullopt, 0),
                                         activities::PushType::token});
    if (!result.activity) {
        Log::line(
            tag,
            QStringLiteral("The live activity was refused: %1").arg(result.error ? result.error->message : QString()));
        reportActive(false);
        return;
    }
    track(result.activity);
    reportActive(true);
}

void WorkoutWidgetViewModel::track(const std::shared_ptr<LiveActivity>& activity)
{
    // Set before the connections are made, because the slots compare their activity with this
    // member and ignore a mismatch.
    currentActivity_ = activity;
    // The slots capture a raw pointer used only for comparison. A captured shared pointer would
    // make the activity's own connections keep it alive.
    LiveActivity* tracked = activity.get();
    observers_ << connect(tracked, &LiveActivity::activityStateUpdated, this, [this, tracked](ActivityState state) {
        if (currentActivity_.get() != tracked)
            return;
        // Dismissal is the one state that is not copied into the view state: it drops the activity
        // and the view state together.
        if (state == ActivityState::dismissed) {
            forget();
            return;
        }
        if (activityViewState_) {
            auto next = *activityViewState_;
            next.activityState = state;
            setViewState(next);
        }
    });
    observers_ << connect(tracked, &LiveActivity::contentUpdated, this,
                          [this, tracked](const ActivityContent& content) {
                              if (currentActivity_.get() != tracked || !activityViewState_)
                                  return;
                              const auto state = WorkoutWidgetAttributes::ContentState::fromJson(content.state);
                              // Content that cannot be decoded leaves the last readable one in
                              // place.
                              if (!state)
                                  return;
                              auto next = *activityViewState_;
                              next.contentState = *state;
                              setViewState(next);
                          });
    // The signals carry only later changes, so the first view state is read from the activity
    // itself. Unreadable content falls back to the default content state.
    ActivityViewState state;
    state.activityState = activity->activityState();
    state.contentState =
        WorkoutWidgetAttributes::ContentState::fromJson(activity->content().state).value_or(state.contentState);
    if (const auto token = activity->pushToken())
        state.pushToken = QString::fromLatin1(token->toHex());
    setViewState(state);
    Q_EMIT currentActivityChanged();
}

void WorkoutWidgetViewModel::forget()
{
    for (const auto& connection : std::as_const(observers_))
        disconnect(connection);
    observers_.clear();
    cancelWaitingUpdates();
    // Remembered before the reset, so that the signal at the end goes out only if there was an
    // activity to lose.
    const bool hadActivity = currentActivity_ != nullptr;
    currentActivity_.reset();
    setViewState(std::nullopt);
    if (hadActivity)
        Q_EMIT currentActivityChanged();
}

void WorkoutWidgetViewModel::updateLiveActivity(const MetricsModel& metrics)
{
    setUpdateControlDisabled(true);
    const quint64 id = ++lastUpdateId_;
    // The metrics are captured by value and each call gets its own timer, so updates are not
    // merged: calls at 0 s and 1 s are sent at about 2 s and 3 s. The stale date is counted from
    // the sending, which puts it at about 17 s and 18 s.
    auto timer = std::make_unique<Timer>(this, [this, id, metrics] {
        // Checked when the timer fires, not when the update is requested, since the activity can
        // be gone by then.
        if (currentActivity_)
            currentActivity_->update(contentOf(metrics, false, Clock::now().addSecs(staleAfterSeconds), 100));
        setUpdateControlDisabled(false);
        // A timer's work outlives the timer, so it may go now.
        waitingUpdates_.remove_if([id](const WaitingUpdate& waiting) { return waiting.id == id; });
    });
    // Ownership moves into the list on the next line, so the plain pointer is kept for starting
    // the timer. It starts once its entry is listed, so the callback finds the id it removes.
    Timer* raw = timer.get();
    waitingUpdates_.push_back({id, std::move(timer)});
    raw->start(updateDelay);
}

void WorkoutWidgetViewModel::endLiveActivity(const MetricsModel& metrics, std::optional<double> dismissAfter)
{
    if (!currentActivity_)
        return;
    // Has to come before the end, as a waiting timer would otherwise send unfinished content after
    // it.
    cancelWaitingUpdates();
    const ActivityContent content = contentOf(metrics, true, std::nullopt, 0);
    DismissalPolicy policy = DismissalPolicy::standard();
    // Zero or a negative delay dismisses at once; 1.5 becomes a date 1500 ms from now.
    if (dismissAfter)
        policy = *dismissAfter <= 0 ? DismissalPolicy::immediately()
                                    : DismissalPolicy::at(Clock::now().addMSecs(qint64(*dismissAfter * 1000)));
    // Reported here without waiting for the platform, since the activity may stay on screen for a
    // while after its end.
    reportActive(false);
    currentActivity_->end(content, policy);
}

void WorkoutWidgetViewModel::cancelWaitingUpdates()
{
    if (waitingUpdates_.empty())
        return;
    // Destroying the entries destroys their timers, and the control is enabled again because none
    // of those callbacks will do it.
    waitingUpdates_.clear();
    setUpdateControlDisabled(false);
}

void WorkoutWidgetViewModel::setUpdateControlDisabled(bool disabled)
{
    // Without a view state there is no flag to change, and creating one here would suggest an
    // activity that does not exist.
    if (!activityViewState_)
        return;
    auto next = *activityViewState_;
    next.updateControlDisabled = disabled;
    setViewState(next);
}

void WorkoutWidgetViewModel::setViewState(std::optional<ActivityViewState> state)
{
    // An equal state is dropped, so callers may set one freely without causing a signal.
    if (state == activityViewState_)
        return;
    activityViewState_ = std::move(state);
    Q_EMIT activityViewStateChanged();
}

void WorkoutWidgetViewModel::reportActive(bool active)
{
    Q_EMIT liveActivityActiveReported(active);
}

} // namespace vexlo
