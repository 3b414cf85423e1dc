/*
 * Checks and masks invite codes, and carries a pending code from the navigation state to the
 * coordinator. Both entry points log and clear the code through one helper before the coordinator
 * gets it: the screen's appearance calls the coordinator directly, a later change goes through
 * MainThread::dispatch. The sheet only passes a dismissal back.
 */
#include "app/shell/links/PendingInvites.h"

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

#include <QRegularExpression>

namespace vexlo {

namespace InviteCode {

std::optional<QString> normalized(const QString& raw)
{
    // Matched after trimming and upper-casing: " ab2c" gives "AB2C", while "AB1C" gives none
    // because 1 is outside 2-9.
    static const QRegularExpression pattern(QStringLiteral("^[A-Z2-9]{4}$"));
    const QString code = raw.trimmed().toUpper();
    if (!pattern.match(code).hasMatch())
        return std::nullopt;
    return code;
}

QString masked(const QString& code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.size() <= 2)
        return QString(trimmed.size(), u'*');
    // The length of a long, malformed text is not worth keeping either.
    return trimmed.left(2) + QString(std::min<qsizetype>(trimmed.size() - 2, 6), u'*');
}

} // namespace InviteCode

PendingInviteConsumer::PendingInviteConsumer(PendingInviteCode& pendingCode, InviteCodeHandler& coordinator)
    : pendingCode_(pendingCode), coordinator_(coordinator)
{
}

void PendingInviteConsumer::consume(const QString& code, const char* path)
{
    Log::line(u"TrodboardView", QStringLiteral("%1 picked up code=%2 → dispatching coordinator")
                                    .arg(QLatin1String(path), InviteCode::masked(code)));
    // Cleared before anything waits, so no other observer takes the same code.
    pendingCode_.write(std::nullopt);
}

void PendingInviteConsumer::appear()
{
    const auto code = pendingCode_.read();
    if (!code)
        return;
    // The optional read above is a local copy, so clearing the pending state here leaves the code
    // intact for the coordinator.
    consume(*code, ".task");
    coordinator_.handleInviteCode(*code);
}

void PendingInviteConsumer::pendingCodeChanged(const std::optional<QString>& code)
{
    if (!code)
        return; // also where either path's clearing ends
    consume(*code, ".onChange");
    const QString& taken = *code;
    InviteCodeHandler* coordinator = &coordinator_;
    // The lambda holds its own copy of the code and points at the coordinator, not at this
    // consumer.
    MainThread::dispatch([coordinator, taken] { coordinator->handleInviteCode(taken); });
}

void InvitePreviewSheet::setPresentedIdentity(const std::optional<QUuid>& identity)
{
    if (!identity)
        coordinator_.dismiss();
}

} // namespace vexlo
