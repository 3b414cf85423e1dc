/*
 * Keeps the state and content of one activity and decides whether an update or an end still
 * applies. An accepted change is stored and signalled here first, then handed to the centre, which
 * arms the timers and refreshes what is shown. The centre is held weakly, so once it is destroyed
 * both calls do nothing.
 */
#include "platform/activities/LiveActivity.h"

#include "platform/activities/ActivityCenter.h"
#include "platform/core/Clock.h"

namespace vexlo::activities {

QString activityStateName(ActivityState state)
{
    switch (state) {
    case ActivityState::active:
        return QStringLiteral("active");
    case ActivityState::ended:
        return QStringLiteral("ended");
    case ActivityState::dismissed:
        return QStringLiteral("dismissed");
    case ActivityState::stale:
        return QStringLiteral("stale");
    }
    return QString();
}

// Stale dates are compared as instants: 12:00 UTC equals 14:00 at UTC+2. Two absent dates are
// equal, an absent and a present one are not.
bool ActivityContent::operator==(const ActivityContent& other) const
{
    const bool sameStale = staleDate.has_value() == other.staleDate.has_value() &&
                           (!staleDate || staleDate->toMSecsSinceEpoch() == other.staleDate->toMSecsSinceEpoch());
    return state == other.state && sameStale && relevanceScore == other.relevanceScore;
}

LiveActivity::LiveActivity(ActivityCenter* center, QString id, QString attributesType, QJsonObject attributes,
                           ActivityContent content, std::optional<QByteArray> pushToken)
    : center_(center), id_(std::move(id)), attributesType_(std::move(attributesType)),
      attributes_(std::move(attributes)), content_(std::move(content)), pushToken_(std::move(pushToken))
{
}

LiveActivity::~LiveActivity() = default;

void LiveActivity::update(const ActivityContent& content)
{
    if (!center_ || (state_ != ActivityState::active && state_ != ActivityState::stale))
        return;
    content_ = content;
    Q_EMIT contentUpdated(content_);
    // Must come before contentChanged(), which arms a stale timer only for an active activity.
    if (state_ == ActivityState::stale)
        setState(ActivityState::active);
    center_->contentChanged(*this);
}

void LiveActivity::end(const std::optional<ActivityContent>& content, const DismissalPolicy& policy)
{
    if (!center_ || state_ == ActivityState::dismissed)
        return;
    if (content) {
        content_ = *content;
        Q_EMIT contentUpdated(content_);
    }
    const QDateTime now = Clock::now();
    const QDateTime latest = now.addSecs(ActivityCenter::longestDismissalDelaySeconds);
    QDateTime dismissal;
    switch (policy.kind) {
    case DismissalPolicy::Kind::byDefault:
        dismissal = latest;
        break;
    case DismissalPolicy::Kind::immediate:
        dismissal = now;
        break;
    case DismissalPolicy::Kind::after:
        // The date is held between now and four hours on. Ended at 10:00, a date of 09:00 gives
        // 10:00, 12:00 stays, and 20:00 becomes 14:00; an invalid date means now.
        dismissal = !policy.date.isValid() || policy.date < now ? now : std::min(policy.date, latest);
        break;
    }
    // Set before the state signal, so its listeners can read the date. Ending again moves the date
    // but emits no second state change.
    dismissalDate_ = dismissal;
    setState(ActivityState::ended);
    center_->ended(*this, dismissal);
}

void LiveActivity::setState(ActivityState state)
{
    if (state_ == state)
        return;
    state_ = state;
    Q_EMIT activityStateUpdated(state);
}

} // namespace vexlo::activities
