#include "platform/intents/UserActivity.h"

#include "platform/core/MainThread.h"

namespace vexlo::intents {
namespace {

UserActivity*& currentActivity()
{
    static UserActivity* activity = nullptr;
    return activity;
}

} // namespace

UserActivity::UserActivity(QString type) : m_type(std::move(type)) {}

UserActivity::~UserActivity()
{
    resignCurrent();
}

void UserActivity::setTitle(QString title)
{
    m_title = std::move(title);
}

void UserActivity::setEntityIdentifier(std::optional<QString> identifier)
{
    m_entityIdentifier = std::move(identifier);
}

void UserActivity::becomeCurrent()
{
    Q_ASSERT(MainThread::isCurrent());
    currentActivity() = this;
}

void UserActivity::resignCurrent()
{
    Q_ASSERT(MainThread::isCurrent());
    if (currentActivity() == this)
        currentActivity() = nullptr;
}

bool UserActivity::isCurrent() const
{
    return currentActivity() == this;
}

std::optional<ActivityInfo> UserActivity::current()
{
    const UserActivity* activity = currentActivity();
    if (!activity)
        return std::nullopt;
    return ActivityInfo{activity->m_type, activity->m_title, activity->m_entityIdentifier};
}

} // namespace vexlo::intents
