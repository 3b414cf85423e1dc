/*
 * Claims and takes swap the old value out while writing the new one, so a second call in a row
 * finds nothing left.
 */
#include "app/coach/tools/ReminderReceiptInbox.h"

namespace vexlo {

bool ReminderReceiptInbox::claimStage()
{
    return !std::exchange(didStage_, true);
}

ReminderReceiptInbox::Request ReminderReceiptInbox::takeRequest()
{
    return Request{.summary = std::exchange(pendingRequest_, std::nullopt),
                   .accessDenied = std::exchange(accessDenied_, false)};
}

void ReminderReceiptInbox::reset()
{
    *this = ReminderReceiptInbox{};
}

} // namespace vexlo
