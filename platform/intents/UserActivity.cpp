#include "platform/intents/UserActivity.h"

#include "platform/core/MainThread.h"

namespace vexlo::intents {

UserActivityCenter::~UserActivityCenter() = default;

std::optional<ActivityInfo> UserActivityCenter::current() const
{
    if (!current_)
        return std::nullopt;
    return ActivityInfo{current_->m_type, current_->m_title, current_->m_entityIdentifier};
}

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

void UserActivity::setCenter(UserActivityCenter* center)
{
    if (m_center == center)
        return;
    resignCurrent();
    m_center = center;
}

void UserActivity::becomeCurrent()
{
    Q_ASSERT(MainThread::isCurrent());
    if (m_center)
        m_center->current_ = this;
}

void UserActivity::resignCurrent()
{
    Q_ASSERT(MainThread::isCurrent());
    if (isCurrent())
        m_center->current_ = nullptr;
}

bool UserActivity::isCurrent() const
{
    return m_center && m_center->current_ == this;
}

} // namespace vexlo::intents
