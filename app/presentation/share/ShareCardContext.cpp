#include "app/presentation/share/ShareCardContext.h"

#include "platform/core/MainThread.h"

namespace vexlo::presentation {

void ShareCardContext::setCurrent(Card card)
{
    Q_ASSERT(MainThread::isCurrent());
    m_current = std::move(card);
}

void ShareCardContext::clearCurrent(const QString& id)
{
    Q_ASSERT(MainThread::isCurrent());
    if (m_current && m_current->id == id)
        m_current.reset();
}

} // namespace vexlo::presentation
