/*
 * Keeps at most one card in a slot without a lock; debug builds assert that both writers run on
 * the main thread.
 */
#include "app/presentation/share/ShareCardContext.h"

#include "platform/core/MainThread.h"

namespace vexlo::presentation {

void ShareCardContext::setCurrent(Card card)
{
    Q_ASSERT(MainThread::isCurrent());
    current_ = std::move(card);
}

void ShareCardContext::clearCurrent(const QString& id)
{
    Q_ASSERT(MainThread::isCurrent());
    if (current_ && current_->id == id)
        current_.reset();
}

} // namespace vexlo::presentation
