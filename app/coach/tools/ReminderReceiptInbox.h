#pragma once
// The hand-off between the reminder tools and the chat that owns them: the request the coach recorded, whether
// access was refused, whether this turn already wrote its reminder, and the receipt of that reminder.

#include "app/coach/chat/ChatMessage.h"

#include <QString>

#include <optional>
#include <utility>

namespace vexlo {

/// One per chat, shared with both reminder tools. GUI thread only (tools answer there too), so it needs no lock.
class ReminderReceiptInbox
{
public:
    /// True the first time in a turn, false after: a turn writes at most one reminder.
    bool claimStage();
    /// Gives the turn's one reminder back after a write that failed, so a later call may try again.
    void releaseStage() { didStage_ = false; }
    void stage(ChatReminderReceipt receipt) { pending_ = std::move(receipt); }
    std::optional<ChatReminderReceipt> takePending() { return std::exchange(pending_, std::nullopt); }
    /// A later request replaces an earlier one.
    void setRequest(QString summary) { pendingRequest_ = std::move(summary); }
    void setAccessDenied() { accessDenied_ = true; }
    struct Request
    {
        std::optional<QString> summary;
        bool accessDenied = false;
    };
    /// The recorded request and the refusal, cleared as they are read.
    Request takeRequest();
    void reset();

private:
    std::optional<ChatReminderReceipt> pending_;
    bool didStage_ = false;
    std::optional<QString> pendingRequest_;
    bool accessDenied_ = false;
};

} // namespace vexlo
