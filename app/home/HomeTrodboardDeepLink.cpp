#include "app/home/HomeTrodboardDeepLink.h"

#include "platform/core/Log.h"

namespace vexlo {

bool HomeTrodboardDeepLink::isPending(const QVariant& value)
{
    return value.isValid() && !value.isNull() && !value.toString().isEmpty();
}

void HomeTrodboardDeepLink::setPendingGroupInviteCode(const QVariant& code)
{
    const bool wasPending = isPending(code_);
    const bool pending = isPending(code);
    if (code == code_ || (!wasPending && !pending)) {
        code_ = code;
        return;
    }
    code_ = code;
    Q_EMIT pendingGroupInviteCodeChanged();
    if (!appeared_)
        return;
    // Only whether a code waits: the code is a credential.
    Log::line(u"Home", pending ? QStringLiteral("pendingGroupInviteCode changed → pending")
                               : QStringLiteral("pendingGroupInviteCode changed → nil"));
    if (pending) {
        Log::line(u"Home", QStringLiteral("opening Trodboard sheet"));
        Q_EMIT trodboardRequested();
    }
}

void HomeTrodboardDeepLink::setPendingTrodboardBoard(const QVariant& board)
{
    if (board == board_)
        return;
    board_ = board;
    Q_EMIT pendingTrodboardBoardChanged();
    if (appeared_ && isPending(board_))
        openBoard();
}

void HomeTrodboardDeepLink::appeared()
{
    appeared_ = true;
    if (isPending(code_)) {
        Log::line(u"Home", QStringLiteral(".task saw pending code → opening Trodboard sheet"));
        Q_EMIT trodboardRequested();
    }
    if (isPending(board_))
        openBoard();
}

void HomeTrodboardDeepLink::openBoard()
{
    const QString key = board_.toString();
    const QDateTime date = selectedDate_;
    auto open = [self = QPointer(this), key, date] {
        if (!self)
            return;
        Q_EMIT self->trodboardRequested();
        Q_EMIT self->boardOpened(key, date);
    };
    if (selector_)
        selector_->selectBoard(key, date, std::move(open));
    else
        open();
}

} // namespace vexlo
