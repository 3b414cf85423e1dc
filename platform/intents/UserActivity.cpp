/*
 * Keeps track of which activity is current through one plain pointer in the centre, which
 * activities set and clear themselves; current() copies the fields out, so its result outlives the
 * activity.
 */
#include "platform/intents/UserActivity.h"

#include "platform/core/MainThread.h"

namespace vexlo::intents {

UserActivityCenter::~UserActivityCenter() = default;

std::optional<ActivityInfo> UserActivityCenter::current() const
{
    if (!current_)
        return std::nullopt;
    return ActivityInfo{current_->type_, current_->title_, current_->entityIdentifier_};
}

UserActivity::UserActivity(QString type) : type_(std::move(type)) {}

// The centre holds a raw pointer, which would dangle if the activity went away without resigning.
UserActivity::~UserActivity()
{
    resignCurrent();
}

void UserActivity::setTitle(QString title)
{
    title_ = std::move(title);
}

void UserActivity::setEntityIdentifier(std::optional<QString> identifier)
{
    entityIdentifier_ = std::move(identifier);
}

void UserActivity::setCenter(UserActivityCenter* center)
{
    if (center_ == center)
        return;
    // This must come before center_ changes, since resigning works on the centre held now.
    resignCurrent();
    center_ = center;
}

void UserActivity::becomeCurrent()
{
    Q_ASSERT(MainThread::isCurrent());
    if (center_)
        center_->current_ = this;
}

void UserActivity::resignCurrent()
{
    Q_ASSERT(MainThread::isCurrent());
    if (isCurrent())
        center_->current_ = nullptr;
}

bool UserActivity::isCurrent() const
{
    // center_ is a QPointer and turns null when the centre is destroyed, so an activity may
    // outlive it.
    return center_ && center_->current_ == this;
}

} // namespace vexlo::intents
