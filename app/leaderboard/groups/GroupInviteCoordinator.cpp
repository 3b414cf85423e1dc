/*
 * Takes an invite code through a format check, a reload of the user's groups and a server lookup
 * that ends in a preview, then through sign-in and join once the preview is accepted.
 * `pendingCode_` links the two halves: it stays set after a successful lookup, and `acceptInvite`
 * reads it from there. Each asynchronous callback holds a `QPointer` to the coordinator and
 * returns without calling `done` when the coordinator is gone. Otherwise each path ends by running
 * `done`, after `inviteHandled` in the handling half.
 */
#include "app/leaderboard/groups/GroupInviteCoordinator.h"

#include "app/leaderboard/board/TrodboardWire.h"
#include "platform/core/Assign.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>

namespace vexlo::leaderboard {

using backend::BackendError;
using backend::Result;

namespace {

QString invalidInviteText()
{
    //: Toast: invalid invite code
    return GroupInviteCoordinator::tr("This invite is no longer valid.");
}

const QString warningSymbol = QStringLiteral("exclamationmark.triangle");

// `Done` defaults to an empty `std::function`, and calling an empty one throws, so the paths here
// end through this check.
void finish(const GroupInviteCoordinator::Done& done)
{
    if (done)
        done();
}

} // namespace

QString maskedInviteCode(const QString& code)
{
    // A code this short is starred whole, since keeping its first two characters would show all of
    // it: "AB" becomes "**".
    if (code.size() <= 2)
        return QString(code.size(), u'*');
    return code.left(2) + QString(code.size() - 2, u'*');
}

GroupInviteCoordinator::GroupInviteCoordinator(GroupInviteEnvironment environment, QObject* parent)
    : QObject(parent), env_(environment)
{
    // Covers the two pointers only, and only in builds with assertions on; the toasts and the
    // account are references.
    Q_ASSERT(env_.client && env_.manager);
}

GroupInviteCoordinator::~GroupInviteCoordinator() = default;

void GroupInviteCoordinator::setPreview(const std::optional<GroupInvitePreview>& preview)
{
    if (assign(preview_, preview))
        Q_EMIT previewChanged();
}

void GroupInviteCoordinator::setPendingCode(const std::optional<QString>& code)
{
    if (assign(pendingCode_, code))
        Q_EMIT pendingCodeChanged();
}

void GroupInviteCoordinator::setIsJoining(bool value)
{
    if (assign(isJoining_, value))
        Q_EMIT isJoiningChanged();
}

void GroupInviteCoordinator::setJoinErrorMessage(const std::optional<QString>& message)
{
    if (assign(joinErrorMessage_, message))
        Q_EMIT joinErrorMessageChanged();
}

void GroupInviteCoordinator::toast(const QString& title, const QString& symbol)
{
    env_.toasts.showInviteToast(title, symbol);
}

void GroupInviteCoordinator::handleInviteCode(const QString& rawCode, Done done)
{
    // Matched after trimming and upper-casing, so " ab2c " passes as "AB2C". Inner blanks are not
    // dropped here: "AB 2C" fails, as does a code with 0 or 1.
    static const QRegularExpression pattern(QStringLiteral("^[A-Z2-9]{4}$"));
    const QString code = rawCode.trimmed().toUpper();
    // A malformed code ends here at once, before `pendingCode_` changes and without a request.
    if (!pattern.match(code).hasMatch()) {
        toast(invalidInviteText(), warningSymbol);
        Q_EMIT inviteHandled(code, false, invalidInviteText());
        finish(done);
        return;
    }
    setPendingCode(code);
    QPointer<GroupInviteCoordinator> self(this);
    // The groups are loaded before the lookup so that a member is taken to the group instead of
    // being offered a join.
    env_.manager->loadMyGroups([self, code, done = std::move(done)] {
        if (!self)
            return;
        TrodboardManager& manager = *self->env_.manager;
        Log::line(u"Coordinator", QStringLiteral("after fetchGroups, groups.count=%1").arg(manager.groups().size()));
        for (const auto& group : manager.groups()) {
            if (group.inviteCode != code)
                continue;
            Log::line(u"Coordinator", u"already-joined match → showing toast");
            // The board is selected first because `loadBoard` is given a time but no board.
            manager.setSelectedBoard(TrodboardBoard::group(group.id));
            manager.loadBoard(Clock::now(), [self, code, done] {
                if (!self)
                    return;
                //: Toast: already a member
                self->toast(tr("You're already in this group."), QStringLiteral("checkmark.circle"));
                // There is nothing left to accept, so the code must not stay pending.
                self->setPendingCode(std::nullopt);
                Q_EMIT self->inviteHandled(code, true, {});
                finish(done);
            });
            // The first match settles the outcome; going on would also start the lookup.
            return;
        }
        self->lookUp(code, done);
    });
}

void GroupInviteCoordinator::lookUp(const QString& code, Done done)
{
    // The full code lets anyone into the group: the log shows it masked.
    Log::line(u"Coordinator",
              QStringLiteral("calling get_trodboard_group_preview for code=%1").arg(maskedInviteCode(code)));
    QPointer<GroupInviteCoordinator> self(this);
    env_.client->rpc(
        QStringLiteral("get_trodboard_group_preview"), {{QStringLiteral("p_invite_code"), code}},
        [self, code, done = std::move(done)](Result<QJsonValue> answer) {
            if (!self)
                return;
            // An error answer is turned into a failed decode, so a failed request and an
            // unreadable reply share the branch below.
            const auto* value = std::get_if<QJsonValue>(&answer);
            const auto decoded =
                value ? wire::decodeInvitePreviewRows(*value) : wire::Decoded<QList<wire::InvitePreviewRow>>(QString());
            const auto* rows = wire::value(decoded);
            if (!rows) {
                //: Toast: invite network failure
                const QString failure = tr("Couldn't load invite. Please try again.");
                self->toast(failure, warningSymbol);
                self->setPendingCode(std::nullopt);
                Q_EMIT self->inviteHandled(code, false, failure);
                finish(done);
                return;
            }
            Log::line(u"Coordinator", QStringLiteral("RPC returned %1 row(s)").arg(rows->size()));
            // The request worked but no group has this code, hence the invalid-invite text and not
            // the one that asks for another try.
            if (rows->isEmpty()) {
                self->toast(invalidInviteText(), warningSymbol);
                self->setPendingCode(std::nullopt);
                Q_EMIT self->inviteHandled(code, false, invalidInviteText());
                finish(done);
                return;
            }
            const wire::InvitePreviewRow& row = rows->first();
            // A name that is empty or only blanks is stored as no name, so the preview never holds
            // an empty one.
            const QString admin = row.admin_first_name.trimmed();
            self->setPreview(GroupInvitePreview{row.id, row.name, row.member_count,
                                                admin.isEmpty() ? std::nullopt : std::optional(admin)});
            Log::line(u"Coordinator",
                      QStringLiteral("preview set → name=%1 members=%2").arg(row.name).arg(row.member_count));
            // Unlike the failing ends, this one keeps `pendingCode_`, which `acceptInvite` needs.
            Q_EMIT self->inviteHandled(code, true, {});
            finish(done);
        });
}

void GroupInviteCoordinator::acceptInvite(Done done)
{
    if (!pendingCode_) {
        finish(done);
        return;
    }
    // A copy, so the join uses the code that was accepted even if `pendingCode_` changes during
    // sign-in.
    const QString code = *pendingCode_;
    // Raised before sign-in so that it spans both sign-in and join; each way out of the two lowers
    // it again.
    setIsJoining(true);
    setJoinErrorMessage(std::nullopt);
    if (env_.account.signedIn()) {
        join(code, done);
        return;
    }
    QPointer<GroupInviteCoordinator> self(this);
    auto afterSignIn = [self, code, done = std::move(done)] {
        if (!self)
            return;
        // The sign-in callback carries no result, so the account is asked again. Without a sign-in
        // the preview and the pending code stay, and the user can accept once more.
        if (!self->env_.account.signedIn()) {
            self->setIsJoining(false);
            finish(done);
            return;
        }
        self->join(code, done);
    };
    env_.account.requestSignIn(afterSignIn);
}

void GroupInviteCoordinator::join(const QString& code, Done done)
{
    QPointer<GroupInviteCoordinator> self(this);
    env_.manager->joinGroup(code, [self, done = std::move(done)](const std::optional<GroupJoin>& joined) {
        if (!self)
            return;
        // Preview and pending code are kept on failure, so the error shows beside the preview and
        // `acceptInvite` can run again.
        if (!joined) {
            //: Inline error: join failed
            self->setJoinErrorMessage(tr("Failed to join group."));
            self->setIsJoining(false);
            finish(done);
            return;
        }
        self->env_.manager->loadBoard(Clock::now(), [self, done] {
            if (!self)
                return;
            // The preview closes only after the board has loaded, and before `isJoining_` drops,
            // so it is never shown as idle after a successful join.
            self->dismiss();
            self->setIsJoining(false);
            finish(done);
        });
    });
}

// Leaves `isJoining_` alone; the join path lowers it itself.
void GroupInviteCoordinator::dismiss()
{
    setPreview(std::nullopt);
    setPendingCode(std::nullopt);
    setJoinErrorMessage(std::nullopt);
}

} // namespace vexlo::leaderboard
