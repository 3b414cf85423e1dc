/*
 * Presents one group of the manager's list, with its members, to the manage-group screen and
 * passes the screen's actions on to the manager. Name, invite code, admin state and link are
 * looked up in the manager at each read, while the member rows are a copy that `rebuild` refreshes
 * when the services, the group id or the manager's members change. Failed renames and removals end
 * in the local error message; leaving and deleting end in `finished`. Actions do nothing without a
 * manager, and their callbacks do nothing once the model is gone.
 */
#include "app/leaderboard/groups/TrodboardManageGroupModel.h"

#include "app/leaderboard/screen/TrodboardTexts.h"
#include "app/leaderboard/world/WorldStatsPresenter.h"
#include "platform/core/Clock.h"

#include <QCoreApplication>

namespace vexlo::leaderboard {

void TrodboardMemberListModel::setMembers(QList<TrodboardGroupMember> members, QList<QUrl> avatars)
{
    // The avatars go in first, so a `data()` call made while the members are being replaced
    // already finds the new pictures. Both lists share the row index.
    avatars_ = std::move(avatars);
    replaceAll(members_, std::move(members));
}

QVariant TrodboardMemberListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= members_.size())
        return {};
    const auto& m = members_.at(index.row());
    switch (role) {
    case UserIdRole:
        return uuidText(m.userId);
    case NameRole:
        return m.displayName;
    case InitialRole:
        return TrodboardTexts::initial(m.displayName);
    case FlagRole:
        return m.countryCode ? WorldStatsTexts::flag(*m.countryCode) : QString();
    case AvatarUrlRole:
        // `value()` gives an empty URL for a row without an entry, where `at()` would require one.
        return avatars_.value(index.row());
    case IsAdminRole:
        return m.isAdmin;
    case IsLastRole:
        // Depends on the length of the list, so adding or removing a member can change the answer
        // for another row.
        return index.row() == members_.size() - 1;
    case RemoveLabelRole:
        //: Accessibility label of the button that removes a member from the group
        return tr("Remove %1", "Manage group: remove member button, spoken").arg(m.displayName);
    default:
        return {};
    }
}

QHash<int, QByteArray> TrodboardMemberListModel::roleNames() const
{
    return {{UserIdRole, "userId"},       {NameRole, "name"},
            {InitialRole, "initial"},     {FlagRole, "flag"},
            {AvatarUrlRole, "avatarUrl"}, {IsAdminRole, "isAdmin"},
            {IsLastRole, "isLast"},       {RemoveLabelRole, "removeLabel"}};
}

// The callback given to `copiedFeedback_` announces the change of the copied state that
// `noteInviteCodeCopied` does not announce itself. `selectedDate_` begins as the current time and
// is handed to the manager on leaving or deleting.
TrodboardManageGroupModel::TrodboardManageGroupModel(QObject* parent)
    : QObject(parent), selectedDate_(Clock::now()), copiedFeedback_(this, [this] { Q_EMIT inviteCodeCopiedChanged(); })
{
}

QString TrodboardManageGroupModel::copyButtonText() const
{
    return inviteCodeCopied()
               //: Copy invite code button, for a moment after the code was copied
               ? tr("Copied", "Copy invite code button after copying")
               //: Copy invite code button
               : tr("Copy", "Copy invite code button");
}

void TrodboardManageGroupModel::noteInviteCodeCopied()
{
    // Read before the timer starts, since afterwards the state before this copy could no longer be
    // told. Only a copy made while the word is down emits the signal.
    const bool was = inviteCodeCopied();
    // A second copy keeps the word up for the full time again.
    copiedFeedback_.start(copiedFeedback);
    if (!was)
        Q_EMIT inviteCodeCopiedChanged();
}

TrodboardManager* TrodboardManageGroupModel::manager() const
{
    // Null until services are set, and also after they are destroyed if the member is a guarded
    // pointer, so callers test the result at each use.
    return services_ ? services_->manager() : nullptr;
}

void TrodboardManageGroupModel::setServices(TrodboardScreenServices* services)
{
    if (services_ == services)
        return;
    // The old manager's connections go first; otherwise its signals would still rebuild the rows
    // after the switch.
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    services_ = services;
    if (auto* m = manager()) {
        connections_ << connect(m, &TrodboardManager::groupsChanged, this, &TrodboardManageGroupModel::groupChanged);
        connections_ << connect(m, &TrodboardManager::groupMembersChanged, this, &TrodboardManageGroupModel::rebuild);
    }
    // The rows are rebuilt before the signals go out, so a listener that reads the members sees
    // those of the new services. `groupChanged` follows because the group's details come from the
    // manager as well.
    rebuild();
    Q_EMIT servicesChanged();
    Q_EMIT groupChanged();
}

QString TrodboardManageGroupModel::groupIdText() const
{
    return groupId_.isNull() ? QString() : uuidText(groupId_);
}

void TrodboardManageGroupModel::setGroupId(const QString& id)
{
    // Text that is not an id becomes the null id, which stands for no group. Going from one
    // unreadable text to another therefore changes nothing and emits nothing.
    const QUuid parsed = uuidFromText(id).value_or(QUuid());
    if (parsed == groupId_)
        return;
    groupId_ = parsed;
    // Shows the members the manager already holds for the group; asking for them is left to
    // `loadMembers`.
    rebuild();
    Q_EMIT groupChanged();
}

// Returns a copy, or nothing when there is no manager or the group is not in its list. The getters
// below then give an empty string or false.
std::optional<TrodboardGroup> TrodboardManageGroupModel::group() const
{
    if (auto* m = manager()) {
        for (const auto& g : m->groups()) {
            if (g.id == groupId_)
                return g;
        }
    }
    return std::nullopt;
}

QString TrodboardManageGroupModel::name() const
{
    const auto g = group();
    return g ? g->name : QString();
}

QString TrodboardManageGroupModel::inviteCode() const
{
    const auto g = group();
    return g ? g->inviteCode : QString();
}

bool TrodboardManageGroupModel::isAdmin() const
{
    const auto g = group();
    return g && g->isAdmin;
}

QString TrodboardManageGroupModel::inviteLink() const
{
    const auto g = group();
    // `services_` is used without a check because a found group implies a manager, and a manager
    // implies services.
    const auto link = g ? TrodboardTexts::inviteLink(services_->inviteHost(), g->inviteCode) : std::nullopt;
    return link ? link->toString() : QString();
}

QString TrodboardManageGroupModel::shareMessage() const
{
    const auto g = group();
    return g ? TrodboardTexts::shareMessage(g->name) : QString();
}

void TrodboardManageGroupModel::rebuild()
{
    auto* m = manager();
    const auto members = m ? m->groupMembers().value(groupId_) : QList<TrodboardGroupMember>();
    QList<QUrl> avatars;
    // Adds one entry per member, an empty URL where there is no picture, to keep both lists
    // aligned. The loop has members only when there was a manager, so `services_` is set inside
    // it.
    for (const auto& member : members)
        avatars.append(services_->avatarUrl(member.avatarURL).value_or(QUrl()));
    members_.setMembers(members, avatars);
}

void TrodboardManageGroupModel::setLocalError(const QString& text)
{
    if (text == localError_)
        return;
    localError_ = text;
    Q_EMIT localErrorMessageChanged();
}

void TrodboardManageGroupModel::loadMembers()
{
    if (auto* m = manager(); m && !groupId_.isNull())
        m->loadMembers(groupId_);
}

void TrodboardManageGroupModel::rename(const QString& draft)
{
    auto* m = manager();
    if (!m)
        return;
    QPointer<TrodboardManageGroupModel> self(this);
    // Only a failure is handled here; the name shown is read from the manager's groups, not from
    // the draft.
    m->renameGroup(groupId_, draft.trimmed(), [self](const std::optional<backend::BackendError>& error) {
        // The text is looked up under the context "TrodboardManageGroupView", not under this class
        // as `tr` would do; with another context its translations would not be found.
        if (self && error)
            self->setLocalError(QCoreApplication::translate("TrodboardManageGroupView", "Failed to rename group.",
                                                            "Error: rename group failed"));
    });
}

void TrodboardManageGroupModel::removeMember(const QString& userId)
{
    auto* m = manager();
    // An id that cannot be parsed ends the call before any request.
    const auto user = uuidFromText(userId);
    if (!m || !user)
        return;
    QPointer<TrodboardManageGroupModel> self(this);
    m->removeMember(groupId_, *user, [self](const std::optional<backend::BackendError>& error) {
        if (self && error)
            self->setLocalError(QCoreApplication::translate("TrodboardManageGroupView", "Failed to remove member.",
                                                            "Error: remove group member failed"));
    });
}

void TrodboardManageGroupModel::leave()
{
    auto* m = manager();
    if (!m)
        return;
    QPointer<TrodboardManageGroupModel> self(this);
    // This callback carries no error, so `finished` is emitted whenever the manager calls back.
    m->leaveGroup(groupId_, selectedDate_, [self] {
        if (self)
            Q_EMIT self->finished();
    });
}

void TrodboardManageGroupModel::deleteGroup()
{
    auto* m = manager();
    if (!m)
        return;
    QPointer<TrodboardManageGroupModel> self(this);
    m->deleteGroup(groupId_, selectedDate_, [self] {
        if (self)
            Q_EMIT self->finished();
    });
}

void TrodboardManageGroupModel::dismissError()
{
    setLocalError({});
}

QString TrodboardManageGroupModel::memberName(const QString& userId) const
{
    // An unreadable id matches no member, so the result is an empty name, as for a user who is not
    // in the list.
    const auto user = uuidFromText(userId);
    for (const auto& member : members_.members()) {
        if (user && member.userId == *user)
            return member.displayName;
    }
    return {};
}

} // namespace vexlo::leaderboard
