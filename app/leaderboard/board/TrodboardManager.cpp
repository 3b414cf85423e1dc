/*
 * Holds the leaderboard's state and keeps it in step with the server, the stored settings and the
 * home-screen widgets. Requests mostly go through call(), which decodes an answer and drops it
 * when the manager is gone; the handlers then update members through setters that notify. Changes
 * to groups end in loadMyGroups(), so groups_, the stored group list and the widget snapshots
 * follow one server list. Board loads run one at a time, and boardGeneration_ tells whether an
 * answer still belongs to the screen. Uploads are counted, so that a board asked for before one is
 * told from a board asked for after it.
 */
#include "app/leaderboard/board/TrodboardManager.h"

#include "app/foundation/DayKey.h"
#include "app/foundation/RawTextEnum.h"
#include "app/leaderboard/board/TrodboardWidgetSnapshot.h"
#include "app/leaderboard/board/TrodboardWire.h"
#include "app/settings/Settings.h"
#include "platform/core/Assign.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/ui/SystemVersion.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <memory>

namespace vexlo::leaderboard {

using backend::BackendError;
using backend::Result;

namespace {

/// Trimmed of blanks and line breaks at both ends.
QString trimmed(const QString& text)
{
    return text.trimmed();
}

BackendError decodingError(const QString& message)
{
    // Gives an unreadable answer the same type as a failed call, so callers handle one kind of
    // failure. Its kind is neither network nor server, so startBoardLoad() does not take it for a
    // backend that is down.
    BackendError error;
    error.kind = BackendError::Kind::decoding;
    error.message = message;
    return error;
}

void finish(const TrodboardManager::Done& done)
{
    // A Done may be empty and is then skipped. Callbacks that carry a value, such as those of
    // createGroup() or renameGroup(), are called without this check and must be set.
    if (done)
        done();
}

/// Number of user-perceived characters.
qsizetype characterCount(const QString& text)
{
    // Counts the UTF-16 units that start a character. An emoji stored as a surrogate pair counts
    // once, through its high half, and "e" followed by a combining accent counts 1. A mark at the
    // very start has nothing to join, so it counts by itself.
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isLowSurrogate())
            continue;
        const auto category = c.category();
        if (i > 0 && (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
                      category == QChar::Mark_Enclosing || c.unicode() == 0x200D))
            continue;
        ++count;
    }
    return count;
}

} // namespace

// The opt-in flag, rank mode and period come from the settings, so the first loadBoard() already
// asks for the user's last choice.
TrodboardManager::TrodboardManager(TrodboardEnvironment environment, QObject* parent)
    : QObject(parent), env_(environment), isOptedIn_(Settings::trodboardOptedIn().read()),
      rankMode_(Settings::trodboardRankMode().read()), period_(Settings::trodboardPeriod().read())
{
    // The client is used without a further check from here on, so it has to be set before
    // construction.
    Q_ASSERT(env_.client);
}

TrodboardManager::~TrodboardManager() = default;

// Setters: an equal value notifies nobody, except for the rows, which always notify.

void TrodboardManager::setIsOptedIn(bool value)
{
    if (assign(isOptedIn_, value))
        Q_EMIT isOptedInChanged();
}

void TrodboardManager::setIsSyncing(bool value)
{
    if (assign(isSyncing_, value))
        Q_EMIT isSyncingChanged();
}

void TrodboardManager::setIsLoading(bool value)
{
    if (assign(isLoading_, value))
        Q_EMIT isLoadingChanged();
}

void TrodboardManager::setRows(QList<TrodboardRow> rows)
{
    rows_ = std::move(rows);
    Q_EMIT trodboardRowsChanged();
}

void TrodboardManager::setMyRank(std::optional<qint64> rank)
{
    if (assign(myRank_, rank))
        Q_EMIT myRankChanged();
}

void TrodboardManager::setOwnRow(const std::optional<TrodboardRow>& row)
{
    if (assign(ownRow_, row))
        Q_EMIT ownRowChanged();
}

void TrodboardManager::setErrorMessage(const std::optional<QString>& message)
{
    if (assign(errorMessage_, message))
        Q_EMIT errorMessageChanged();
}

void TrodboardManager::setGroups(const QList<TrodboardGroup>& groups)
{
    if (assign(groups_, groups))
        Q_EMIT groupsChanged();
}

void TrodboardManager::setSelectedBoard(const TrodboardBoard& board)
{
    if (assign(selectedBoard_, board))
        Q_EMIT selectedBoardChanged();
}

void TrodboardManager::setWorldStatsLoading(bool value)
{
    if (assign(worldStatsLoading_, value))
        Q_EMIT worldStatsLoadingChanged();
}

void TrodboardManager::setChampionStreak(const std::optional<TrodboardChampionStreak>& streak)
{
    if (assign(championStreak_, streak))
        Q_EMIT championStreakChanged();
}

void TrodboardManager::setIsRefreshingWidgets(bool value)
{
    if (assign(isRefreshingWidgets_, value))
        Q_EMIT isRefreshingWidgetsChanged();
}

void TrodboardManager::setIsBackendUnavailable(bool value)
{
    if (assign(isBackendUnavailable_, value))
        Q_EMIT isBackendUnavailableChanged();
}

// Sends one remote call and hands done either the decoded T or a BackendError, whether the call
// failed or its answer could not be decoded. When the manager was destroyed meanwhile, done is not
// called at all; that is why handlers passed here may capture a plain this. Code that uses the
// client directly has to hold its own QPointer.
template <typename T, typename Decode>
void TrodboardManager::call(const QString& function, const QJsonObject& params, Decode decode,
                            std::function<void(Result<T>)> done)
{
    QPointer<TrodboardManager> self(this);
    env_.client->rpc(function, params, [self, decode, done = std::move(done)](Result<QJsonValue> answer) {
        if (!self)
            return;
        if (const auto* error = std::get_if<BackendError>(&answer)) {
            done(*error);
            return;
        }
        auto decoded = decode(std::get<QJsonValue>(answer));
        if (const auto* value = wire::value(decoded)) {
            done(*value);
            return;
        }
        done(decodingError(wire::error(decoded)));
    });
}

std::optional<QUuid> TrodboardManager::currentUserId() const
{
    if (const auto session = env_.client->currentSession())
        return session->userId;
    return std::nullopt;
}

std::optional<qint64> TrodboardManager::rankOf(const QList<TrodboardRow>& rows) const
{
    // The rank is the one the server put in the row, not the row's position in the list. Signed
    // out, or absent from these rows, means no rank; findOwnRow() uses that to decide whether to
    // ask for the user's row.
    const auto user = currentUserId();
    if (!user)
        return std::nullopt;
    for (const auto& row : rows) {
        if (row.userId == *user)
            return row.rank;
    }
    return std::nullopt;
}

void TrodboardManager::reloadRankingWidgets()
{
    env_.widgets.reloadTimelines(QLatin1String(rankingWidgetKind));
}

// Membership and groups.

void TrodboardManager::forgetMembership()
{
    // Clears the membership on this device only. Both dates go, as uploadDailyStats() derives its
    // first day from them. The earliest group date stays, because a user who is in a group still
    // uploads without being opted in.
    setIsOptedIn(false);
    Settings::trodboardOptedIn().write(false);
    Settings::trodboardOptedInAt().reset();
    Settings::trodboardLastSyncedDate().reset();
}

// Brings the local opt-in flag in line with the server's member row. A failed query changes
// nothing, so being offline does not opt anyone out. Whatever the answer, the groups are loaded
// next and done travels on with them; a signed-out caller gets done at once.
void TrodboardManager::refreshMembershipStatus(Done done)
{
    const auto user = currentUserId();
    if (!user) {
        finish(done);
        return;
    }
    QPointer<TrodboardManager> self(this);
    env_.client->select(QStringLiteral("trodboard_members"), QStringLiteral("user_id,joined_at"),
                        {{QStringLiteral("user_id"), uuidText(*user)}},
                        [self, done = std::move(done)](Result<QJsonArray> answer) {
                            if (!self)
                                return;
                            if (const auto* array = std::get_if<QJsonArray>(&answer)) {
                                const auto decoded = wire::decodeMembershipRows(*array);
                                if (const auto* rows = wire::value(decoded)) {
                                    if (rows->isEmpty()) {
                                        // No row: the membership was removed at the server (or never existed).
                                        self->forgetMembership();
                                    } else {
                                        self->setIsOptedIn(true);
                                        Settings::trodboardOptedIn().write(true);
                                        // A known opt-in date is kept. On a new device it is taken
                                        // from the server's row, and if that day cannot be read,
                                        // the present moment stands in.
                                        if (!Settings::trodboardOptedInAt().read())
                                            Settings::trodboardOptedInAt().write(
                                                wire::dayStart(rows->first().joined_at).value_or(Clock::now()));
                                    }
                                }
                            }
                            self->loadMyGroups(done);
                        });
}

void TrodboardManager::optIn(Done done)
{
    const auto user = currentUserId();
    if (!user) {
        finish(done);
        return;
    }
    // The start of the day rather than the present moment, so the stored date and the day sent to
    // the server name the same day. uploadDailyStats() compares whole days, so steps walked
    // earlier today count too.
    const QDateTime today = DayCalendar::current().startOfDay(Clock::now());
    QPointer<TrodboardManager> self(this);
    // An upsert on user_id: joining again updates the member's row instead of adding a second one.
    env_.client->upsert(QStringLiteral("trodboard_members"), wire::memberInsert(*user, dayKey(today)),
                        QStringLiteral("user_id"),
                        [self, today, done = std::move(done)](const std::optional<BackendError>& error) {
                            if (!self)
                                return;
                            if (error) {
                                //: Error: trodboard join failed
                                self->setErrorMessage(tr("Failed to join Trodboard."));
                            } else {
                                self->setIsOptedIn(true);
                                Settings::trodboardOptedIn().write(true);
                                Settings::trodboardOptedInAt().write(today);
                                // Without this reset a mark from an earlier sync could push the
                                // first uploaded day past the start date.
                                Settings::trodboardLastSyncedDate().reset();
                            }
                            finish(done);
                        });
}

void TrodboardManager::optOut(Done done)
{
    const auto user = currentUserId();
    if (!user) {
        finish(done);
        return;
    }
    QPointer<TrodboardManager> self(this);
    // The server's row is removed first. If that fails, the local membership, rows and caches stay
    // as they were and just the message is set.
    env_.client->remove(QStringLiteral("trodboard_members"), {{QStringLiteral("user_id"), uuidText(*user)}},
                        [self, done = std::move(done)](const std::optional<BackendError>& error) {
                            if (!self)
                                return;
                            if (error) {
                                //: Error: trodboard leave failed
                                self->setErrorMessage(tr("Failed to leave Trodboard."));
                            } else {
                                // The rows on show and the cached ones go together, so a past day
                                // opened later is asked from the server again instead of showing
                                // the user as still listed.
                                self->forgetMembership();
                                self->setRows({});
                                self->setMyRank(std::nullopt);
                                self->setOwnRow(std::nullopt);
                                self->cache_.clear();
                                self->ownRowCache_.clear();
                                Q_EMIT self->cacheChanged();
                            }
                            finish(done);
                        });
}

// Replaces the groups with the server's list and updates all that is derived from it. Creating,
// joining, leaving, deleting and renaming a group end here, as does removing a member. done also
// runs when the call fails, so a caller that needs a certain group must cope with an old list.
void TrodboardManager::loadMyGroups(Done done)
{
    if (!currentUserId()) {
        finish(done);
        return;
    }
    call<QList<wire::GroupRow>>(QStringLiteral("list_my_trodboard_groups"), {}, wire::decodeGroupRows,
                                [this, done = std::move(done)](Result<QList<wire::GroupRow>> answer) {
                                    const auto* rows = std::get_if<QList<wire::GroupRow>>(&answer);
                                    // A failed call keeps the former groups, their stored list and
                                    // the snapshots; an empty list, in contrast, is an answer and
                                    // clears them.
                                    if (!rows) {
                                        finish(done);
                                        return;
                                    }
                                    const QDateTime now = Clock::now();
                                    QList<TrodboardGroup> groups;
                                    for (const auto& row : *rows)
                                        groups.append(wire::toGroup(row, now));
                                    setGroups(groups);
                                    if (groups.isEmpty()) {
                                        Settings::trodboardEarliestGroupJoinedAt().reset();
                                    } else {
                                        // uploadDailyStats() needs the earliest join: with groups
                                        // joined on 12 April and 3 May, 12 April is stored, so the
                                        // older group gets its days as well.
                                        QDateTime earliest = groups.first().joinedAt;
                                        for (const auto& group : groups)
                                            earliest = std::min(earliest, group.joinedAt);
                                        Settings::trodboardEarliestGroupJoinedAt().write(earliest);
                                    }
                                    // The order matters: both steps read groups_, which was set
                                    // above, and the widgets are reloaded last so that they find
                                    // the new group list and no snapshot of a group that was left.
                                    cacheJoinedGroups();
                                    pruneWidgetSnapshots();
                                    reloadRankingWidgets();
                                    // A user who is not opted in but has a group is moved from the
                                    // world board to the first group. Just the selection changes;
                                    // no load starts here.
                                    if (!isOptedIn_ && selectedBoard_.isWorld() && !groups.isEmpty())
                                        setSelectedBoard(TrodboardBoard::group(groups.first().id));
                                    finish(done);
                                });
}

void TrodboardManager::cacheJoinedGroups()
{
    QList<TrodboardJoinedGroupCache> joined;
    for (const auto& group : groups_)
        joined.append({group.id, group.name});
    // The list outlives the process: TrodboardBoardQuery builds its entities from it, and
    // writeWidgetSnapshot() looks up a name there when groups_ does not have the group.
    LeaderboardSettings::trodboardJoinedGroupsCache().write(joined);
    if (SystemVersion::isAtLeast(27))
        env_.searchIndex.reindexBoards();
}

void TrodboardManager::forgetSignedInUser()
{
    // The stores are emptied before the widgets reload, so the reload finds neither the former
    // user's snapshots nor the group names. The caches have to go too, because their keys name
    // day, mode and board but not the user.
    forgetMembership();
    LeaderboardSettings::trodboardWidgetSnapshots().write({});
    LeaderboardSettings::trodboardJoinedGroupsCache().write({});
    reloadRankingWidgets();
    resetCaches();
    setOwnRow(std::nullopt);
}

void TrodboardManager::pruneWidgetSnapshots()
{
    QSet<QUuid> ids;
    for (const auto& group : groups_)
        ids.insert(group.id);
    auto snapshots = LeaderboardSettings::trodboardWidgetSnapshots().read();
    for (auto it = snapshots.begin(); it != snapshots.end();) {
        // The world board's key holds no group id, so its snapshot stays; just the snapshots of
        // groups missing from groups_ are erased. erase() returns the next entry, which is why the
        // iterator is not advanced in that branch.
        const auto id = groupIdOfBoardKey(it.key());
        if (id && !ids.contains(*id))
            it = snapshots.erase(it);
        else
            ++it;
    }
    LeaderboardSettings::trodboardWidgetSnapshots().write(snapshots);
}

void TrodboardManager::createGroup(const QString& name, std::function<void(std::optional<TrodboardGroup>)> done)
{
    // A name of blanks alone ends with no group, without a call and without an error message.
    const QString trimmedName = trimmed(name);
    if (trimmedName.isEmpty()) {
        done(std::nullopt);
        return;
    }
    call<QList<wire::CreateResult>>(
        QStringLiteral("create_trodboard_group"), {{QStringLiteral("p_name"), trimmedName}}, wire::decodeCreateResults,
        [this, trimmedName, done = std::move(done)](Result<QList<wire::CreateResult>> answer) {
            const auto* results = std::get_if<QList<wire::CreateResult>>(&answer);
            if (!results) {
                //: Error: create group failed
                setErrorMessage(tr("Failed to create group. Please try again."));
                done(std::nullopt);
                return;
            }
            if (results->isEmpty()) {
                done(std::nullopt);
                return;
            }
            const wire::CreateResult created = results->first();
            // The reload comes first because its list holds the group as the server knows it. The
            // lookup runs after it, when groups_ is up to date.
            loadMyGroups([this, created, trimmedName, done] {
                std::optional<TrodboardGroup> group;
                for (const auto& candidate : groups_) {
                    if (candidate.id == created.id) {
                        group = candidate;
                        break;
                    }
                }
                // The group exists on the server even if the reload failed or does not list it
                // yet. The caller then gets one put together from the new id, the trimmed name,
                // the invite code and the present time.
                if (!group)
                    group = TrodboardGroup{created.id, trimmedName, created.invite_code, true, 1, Clock::now()};
                // Its rows load later; the board before's must not show under its name meanwhile.
                showBoard(TrodboardBoard::group(created.id));
                done(group);
            });
        });
}

void TrodboardManager::joinGroup(const QString& code, std::function<void(std::optional<GroupJoin>)> done)
{
    // Typed codes are forgiving about blanks and case: " ab12 " becomes "AB12". A code that does
    // not have four characters after that is turned away without asking the server.
    const QString normalized = trimmed(code).toUpper();
    if (characterCount(normalized) != 4) {
        done(std::nullopt);
        return;
    }
    call<QUuid>(QStringLiteral("join_trodboard_group"), {{QStringLiteral("p_invite_code"), normalized}},
                wire::decodeJoinResult, [this, done = std::move(done)](Result<QUuid> answer) {
                    if (const auto* error = std::get_if<BackendError>(&answer)) {
                        // The server's reason is recognised by its text, so an unknown code gets a
                        // message of its own and other failures share the general one.
                        if (error->text().contains(QLatin1String("group_not_found"))) {
                            //: Error: join group not found
                            setErrorMessage(tr("No group found with that code."));
                        } else {
                            //: Error: join group failed
                            setErrorMessage(tr("Failed to join group."));
                        }
                        done(std::nullopt);
                        return;
                    }
                    const QUuid id = std::get<QUuid>(answer);
                    loadMyGroups([this, id, done] {
                        // The board is selected before done runs, so the caller already finds the
                        // joined group as selectedBoard_. Its rows are not loaded here.
                        showBoard(TrodboardBoard::group(id));
                        GroupJoin join{id, std::nullopt};
                        for (const auto& group : groups_) {
                            if (group.id == id) {
                                join.group = group;
                                break;
                            }
                        }
                        // The join stands even when the reloaded list does not show the group yet.
                        done(join);
                    });
                });
}

void TrodboardManager::afterGroupLeft(const QUuid& id, const QDateTime& date, Done done)
{
    // The screen moves just when it showed the group that is gone; otherwise the user stays on the
    // present board and nothing is loaded. When it moves, done runs after the new board's load.
    if (selectedBoard_ == TrodboardBoard::group(id)) {
        switchBoard(fallbackBoard(id), date, std::move(done));
        return;
    }
    finish(done);
}

void TrodboardManager::leaveGroup(const QUuid& id, const QDateTime& date, Done done)
{
    // The content of the answer is not used, so the decoder accepts any JSON value and just an
    // error counts as failure.
    call<QJsonValue>(
        QStringLiteral("leave_trodboard_group"), wire::groupIdParams(id),
        [](const QJsonValue& v) { return wire::Decoded<QJsonValue>(v); },
        [this, id, date, done = std::move(done)](const Result<QJsonValue>& answer) {
            if (std::holds_alternative<BackendError>(answer)) {
                //: Error: leave group failed
                setErrorMessage(tr("Failed to leave group."));
                finish(done);
                return;
            }
            // The groups are reloaded before the switch, so that the fallback board is chosen from
            // the list without this group.
            loadMyGroups([this, id, date, done] { afterGroupLeft(id, date, done); });
        });
}

void TrodboardManager::deleteGroup(const QUuid& id, const QDateTime& date, Done done)
{
    call<QJsonValue>(
        QStringLiteral("delete_trodboard_group"), wire::groupIdParams(id),
        [](const QJsonValue& v) { return wire::Decoded<QJsonValue>(v); },
        [this, id, date, done = std::move(done)](const Result<QJsonValue>& answer) {
            if (std::holds_alternative<BackendError>(answer)) {
                //: Error: delete group failed
                setErrorMessage(tr("Failed to delete group."));
                finish(done);
                return;
            }
            loadMyGroups([this, id, date, done] {
                // The member list of a deleted group is of no more use. remove() returns how many
                // entries it took out, so nobody is notified when the members were never loaded.
                if (groupMembers_.remove(id) > 0)
                    Q_EMIT groupMembersChanged();
                afterGroupLeft(id, date, done);
            });
        });
}

TrodboardBoard TrodboardManager::fallbackBoard(const QUuid& excluding) const
{
    // An opted-in user goes to the world board, others to their first remaining group. The
    // excluded id matters when the reload failed and groups_ still lists the group just left. With
    // no other group the world board is the last resort, opted in or not.
    if (isOptedIn_)
        return TrodboardBoard::world();
    for (const auto& group : groups_) {
        if (group.id != excluding)
            return TrodboardBoard::group(group.id);
    }
    return TrodboardBoard::world();
}

// The completion gets an error or nullopt for success. A blank name ends with nullopt without a
// call. After a rename the groups are reloaded first, so the new name is in groups_, the stored
// list and the search index by the time done runs, provided the reload worked.
void TrodboardManager::renameGroup(const QUuid& id, const QString& name, backend::Completion done)
{
    const QString trimmedName = trimmed(name);
    if (trimmedName.isEmpty()) {
        done(std::nullopt);
        return;
    }
    QJsonObject params = wire::groupIdParams(id);
    params.insert(QStringLiteral("p_name"), trimmedName);
    call<QJsonValue>(
        QStringLiteral("rename_trodboard_group"), params,
        [](const QJsonValue& v) { return wire::Decoded<QJsonValue>(v); },
        [this, done = std::move(done)](Result<QJsonValue> answer) {
            if (const auto* error = std::get_if<BackendError>(&answer)) {
                done(*error);
                return;
            }
            loadMyGroups([done] { done(std::nullopt); });
        });
}

void TrodboardManager::removeMember(const QUuid& groupId, const QUuid& userId, backend::Completion done)
{
    QJsonObject params = wire::groupIdParams(groupId);
    params.insert(QStringLiteral("p_user_id"), uuidText(userId));
    call<QJsonValue>(
        QStringLiteral("remove_trodboard_group_member"), params,
        [](const QJsonValue& v) { return wire::Decoded<QJsonValue>(v); },
        [this, groupId, done = std::move(done)](Result<QJsonValue> answer) {
            if (const auto* error = std::get_if<BackendError>(&answer)) {
                done(*error);
                return;
            }
            // First the member list, then the groups, one after the other, so both are in before
            // the caller hears. The removal itself has succeeded by now, so a failed reload is not
            // reported as an error.
            loadMembers(groupId, [this, done] { loadMyGroups([done] { done(std::nullopt); }); });
        });
}

void TrodboardManager::loadMembers(const QUuid& groupId, Done done)
{
    call<QList<wire::MemberListRow>>(
        QStringLiteral("list_trodboard_group_members"), wire::groupIdParams(groupId), wire::decodeMemberListRows,
        [this, groupId, done = std::move(done)](Result<QList<wire::MemberListRow>> answer) {
            // A failed call leaves the members loaded before in place. An answer replaces them and
            // notifies even when nothing changed.
            if (const auto* rows = std::get_if<QList<wire::MemberListRow>>(&answer)) {
                const QDateTime now = Clock::now();
                QList<TrodboardGroupMember> members;
                for (const auto& row : *rows)
                    members.append(wire::toMember(row, now));
                groupMembers_.insert(groupId, members);
                Q_EMIT groupMembersChanged();
            }
            finish(done);
        });
}

// The daily upload.

void TrodboardManager::uploadDailyStats(const QList<StepDailyRecord>& records, Done done)
{
    // One upload runs at a time. A call made meanwhile does not send its own records; its callback
    // waits and runs with the others when the running upload ends.
    if (isSyncing_) {
        syncWaiters_.append(std::move(done));
        return;
    }
    const auto user = currentUserId();
    // Steps leave the device only for a signed-in user who is opted in or belongs to a group.
    if (!user || (!isOptedIn_ && groups_.isEmpty())) {
        finish(done);
        return;
    }
    const auto optedInAt = Settings::trodboardOptedInAt().read();
    const auto groupJoinedAt = Settings::trodboardEarliestGroupJoinedAt().read();
    // The earlier of the two dates counts, since one upload serves the world board and the groups.
    // With an opt-in on 10 May and a first group on 3 May, the start is 3 May. With neither date
    // there is nothing to upload from.
    std::optional<QDateTime> start;
    if (optedInAt && groupJoinedAt)
        start = std::min(*optedInAt, *groupJoinedAt);
    else
        start = optedInAt ? optedInAt : groupJoinedAt;
    if (!start) {
        finish(done);
        return;
    }
    // Set after the checks above, so none of their early returns can leave the flag on. From here
    // each way out has to clear it, or later calls would wait for an upload that never ends.
    setIsSyncing(true);
    const DayCalendar calendar = DayCalendar::current();
    const QDate today = calendar.dayOf(Clock::now());
    QDate firstDay = calendar.dayOf(*start);
    // The stored mark can move the first day forward but not back before the start: with a start
    // on 3 May and a mark on 21 May, the upload begins on 21 May, and that day is sent again.
    if (const auto lastSynced = Settings::trodboardLastSyncedDate().read())
        firstDay = std::max(firstDay, calendar.dayOf(*lastSynced));

    // A hash has no order, so the days are listed here in the order they first appear, and the
    // rows are sent in that order.
    QList<QString> order;
    QHash<QString, wire::UpsertData> byDay;
    for (const auto& record : records) {
        const QDate day = calendar.dayOf(record.date);
        if (day < firstDay || day > today)
            continue;
        const QString key = dayKey(day);
        const wire::UpsertData data{
            *user, key, record.stepCount, record.distance, record.calories, record.flightsClimbed};
        // One row per day: of several records for a day the one with the most steps wins as a
        // whole. Records of 4000 and 6500 steps send the 6500 together with that record's
        // distance, calories and floors; at equal steps the first stays.
        const auto existing = byDay.constFind(key);
        if (existing == byDay.constEnd()) {
            order.append(key);
            byDay.insert(key, data);
        } else if (existing->steps < record.stepCount) {
            byDay.insert(key, data);
        }
    }
    if (order.isEmpty()) {
        setIsSyncing(false);
        finish(done);
        return;
    }
    QJsonArray rows;
    for (const auto& key : order)
        rows.append(byDay.value(key).toJson());
    QPointer<TrodboardManager> self(this);
    env_.client->upsert(QStringLiteral("user_daily_stats"), rows, QStringLiteral("user_id,date"),
                        [self, calendar, done = std::move(done)](std::optional<BackendError> error) {
                            if (!self)
                                return;
                            if (error) {
                                Log::line(u"SYNC ERROR", error->text());
                            } else {
                                // The mark is yesterday, not today, because today's count still
                                // grows. An upload on 22 May stores 21 May, so the next one sends
                                // 21 and 22 May again and corrects late changes.
                                const QDateTime yesterday = calendar.addDays(calendar.startOfDay(Clock::now()), -1);
                                if (yesterday.isValid())
                                    Settings::trodboardLastSyncedDate().write(yesterday);
                                // A board requested after this gets a different uploads value from
                                // one requested before, so loadBoard() does not attach it to a
                                // load that may lack the new steps.
                                ++self->uploads_;
                            }
                            self->setIsSyncing(false);
                            // The list is taken out and the flag cleared before a callback runs,
                            // because a callback may start the next upload. New waiters then go to
                            // a fresh list instead of the one being walked. Waiters are told after
                            // a failure too.
                            QList<Done> waiters = std::exchange(self->syncWaiters_, {});
                            waiters.prepend(done);
                            for (const auto& waiter : waiters)
                                finish(waiter);
                        });
}

void TrodboardManager::syncDailySteps(const QList<StepDailyRecord>& records, Done done)
{
    uploadDailyStats(records, std::move(done));
}

// Boards.

QString TrodboardManager::rowCacheKey(const QString& day, TrodboardRankMode rankMode, TrodboardPeriod period,
                                      const TrodboardBoard& board)
{
    // Day, rank mode, period and board together decide the rows, so each is part of the key, and a
    // change of mode or period needs no clearing of this cache.
    return day + u'|' + rawValue(rankMode) + u'|' + rawValue(period) + u'|' + board.cacheText();
}

TrodboardManager::BoardRequest TrodboardManager::boardRequest(const QDateTime& date) const
{
    // Freezes what the screen asks for at this moment. Answers arrive later, when the selection
    // may have changed, so the handlers work from this copy and not from the members.
    const DayCalendar calendar = DayCalendar::current();
    BoardRequest request;
    request.date = date;
    request.day = dayKey(calendar.dayOf(date));
    request.today = calendar.isSameDay(date, Clock::now());
    request.board = selectedBoard_;
    request.rankMode = rankMode_;
    request.period = period_;
    request.cacheKey = rowCacheKey(request.day, rankMode_, period_, selectedBoard_);
    request.uploads = uploads_;
    return request;
}

void TrodboardManager::loadBoard(const QDateTime& date, Done done)
{
    // Takes one of three ways: a past day in the cache is shown at once, a request made during a
    // load joins it or waits behind it, and otherwise a new load starts. Today is not served from
    // the cache, as its steps still change.
    BoardRequest request = boardRequest(date);
    if (!request.today && cache_.contains(request.cacheKey)) {
        // A newer request than any load in flight: an older answer must not replace these rows.
        ++boardGeneration_;
        // The cached rows answer the newest request, so a waiting load is no longer needed. Its
        // callers are not lost: they are told together with this one.
        pendingLoad_.reset();
        QList<Done> waiters = std::exchange(pendingWaiters_, {});
        waiters.append(std::move(done));
        const QList<TrodboardRow> rows = cache_.value(request.cacheKey);
        setRows(rows);
        setMyRank(rankOf(rows));
        // The user's own row may need a call of its own. If another request comes first, the
        // generation has moved on and the late row is dropped.
        findOwnRow(request, rows, [this, generation = boardGeneration_](const std::optional<TrodboardRow>& own) {
            if (generation == boardGeneration_)
                setOwnRow(own);
        });
        refreshChampionStreak(date, [waiters] {
            for (const auto& waiter : waiters)
                finish(waiter);
        });
        return;
    }
    if (isLoading_) {
        if (runningLoad_ && runningLoad_->sameBoardAs(request) && runningLoad_->today == request.today &&
            runningLoad_->uploads == request.uploads && !pendingLoad_) {
            runningWaiters_.append(std::move(done));
            return;
        }
        // The answer in flight no longer answers what the screen shows; the newest request runs after it.
        ++boardGeneration_;
        // There is one waiting place, and a newer request takes it over. With A running, B and
        // then C asked for, B is not sent: A's answer no longer reaches the screen, C runs next,
        // and the callers of both B and C hear when C ends.
        pendingLoad_ = std::move(request);
        pendingWaiters_.append(std::move(done));
        return;
    }
    ++boardGeneration_;
    startBoardLoad(request, boardGeneration_, {std::move(done)});
}

// Runs one load through its steps: rows, own row, champion streak, widget snapshot. Each step that
// shows something first compares its generation with the newest. Every path has to end in
// finishBoardLoad(); a path without it would leave isLoading_ on and the waiting request unsent.
void TrodboardManager::startBoardLoad(const BoardRequest& request, quint64 generation, QList<Done> waiters)
{
    setIsLoading(true);
    runningLoad_ = request;
    runningWaiters_ = std::move(waiters);
    fetchBoardRows(request.board, request.rankMode, request.day, startDayOf(request),
                   [this, request, generation](Result<QList<TrodboardRow>> answer) {
                       const bool newest = generation == boardGeneration_;
                       const auto* rows = std::get_if<QList<TrodboardRow>>(&answer);
                       if (newest) {
                           // No answer or a failing server: the backend is down or restarting, not the board
                           // empty. A refusal or an unreadable answer says nothing of that.
                           const auto* error = std::get_if<BackendError>(&answer);
                           // A good answer has no error and so clears the flag again.
                           setIsBackendUnavailable(error != nullptr && (error->kind == BackendError::Kind::network ||
                                                                        error->kind == BackendError::Kind::server));
                       }
                       if (!rows) {
                           if (newest) {
                               //: Error: trodboard load failed
                               setErrorMessage(tr("Failed to load Trodboard."));
                           }
                           finishBoardLoad();
                           return;
                       }
                       // A past day's rows are kept even when the answer is no longer the newest:
                       // the key comes from the request, so they are filed under the board they
                       // belong to and not under the one on show.
                       if (!request.today) {
                           cache_.insert(request.cacheKey, *rows);
                           Q_EMIT cacheChanged();
                       }
                       if (!newest) {
                           finishBoardLoad();
                           return;
                       }
                       // The page and the user's own place below it show together.
                       findOwnRow(request, *rows,
                                  [this, request, rows = *rows, generation](const std::optional<TrodboardRow>& own) {
                                      // Asked again, because findOwnRow() may have waited for the
                                      // server while the user moved on.
                                      if (generation != boardGeneration_) {
                                          finishBoardLoad();
                                          return;
                                      }
                                      setRows(rows);
                                      setMyRank(rankOf(rows));
                                      setOwnRow(own);
                                      refreshChampionStreak(request.date, [this, request, rows, generation] {
                                          // The snapshot names the board the rows belong to, and only while they
                                          // are the newest answer.
                                          if (request.today && request.period == TrodboardPeriod::day &&
                                              generation == boardGeneration_)
                                              writeWidgetSnapshot(rows, request.board, request.rankMode);
                                          // Last of all, so the load counts as running until the
                                          // streak is in and the snapshot written, and callers
                                          // hear after that.
                                          finishBoardLoad();
                                      });
                                  });
                   });
}

std::optional<QString> TrodboardManager::startDayOf(const BoardRequest& request)
{
    // For the month to date the range starts on the first: a request for 17 May gives 1 May. The
    // single-day period has no start day, and the server is then asked for the one day.
    if (request.period != TrodboardPeriod::monthToDate)
        return std::nullopt;
    const QDate day = DayCalendar::current().dayOf(request.date);
    const QDate first(day.year(), day.month(), 1);
    return first.isValid() ? std::optional(dayKey(first)) : std::nullopt;
}

void TrodboardManager::findOwnRow(const BoardRequest& request, const QList<TrodboardRow>& rows,
                                  std::function<void(std::optional<TrodboardRow>)> done)
{
    const std::optional<QUuid> user = currentUserId();
    // Three cases need no call: nobody is signed in, the page is not full and therefore already
    // holds the whole board, or the user is among its rows. Just a full page without the user
    // leaves a place further down to ask for.
    if (!user || rows.size() < wire::boardPageSize || rankOf(rows)) {
        done(std::nullopt);
        return;
    }
    // A cached nullopt is an answer too, meaning the user has no row on that past day, so it is
    // returned without asking again.
    if (const auto cached = ownRowCache_.constFind(request.cacheKey);
        !request.today && cached != ownRowCache_.constEnd()) {
        done(*cached);
        return;
    }
    const std::optional<QUuid> groupId = request.board.isWorld() ? std::nullopt : std::optional(request.board.groupId);
    call<QList<wire::BoardRow>>(
        QStringLiteral("get_trodboard_own_row"),
        wire::ownRowParams(request.day, request.rankMode, groupId, startDayOf(request)), wire::decodeBoardRows,
        [this, request, user = *user, done = std::move(done)](Result<QList<wire::BoardRow>> answer) {
            const auto* answered = std::get_if<QList<wire::BoardRow>>(&answer);
            // A failed call gives no row and is not cached, so the next visit asks again.
            if (!answered) {
                done(std::nullopt);
                return;
            }
            std::optional<TrodboardRow> own;
            // Only the caller's own row is taken, whatever else came back.
            for (const auto& row : *answered) {
                if (row.user_id == user) {
                    own = wire::toRow(row);
                    break;
                }
            }
            if (!request.today)
                ownRowCache_.insert(request.cacheKey, own);
            done(own);
        });
}

void TrodboardManager::finishBoardLoad()
{
    // Closes the running load and starts the waiting one, if there is one. The callers' list is
    // taken out first, because startBoardLoad() overwrites runningWaiters_ with those of the next
    // load.
    runningLoad_.reset();
    QList<Done> waiters = std::exchange(runningWaiters_, {});
    if (pendingLoad_) {
        BoardRequest next = std::move(*pendingLoad_);
        pendingLoad_.reset();
        // The waiting load gets the generation of this moment, not of when it was asked for, so
        // its answer counts as the newest. isLoading_ stays on between the two, so the busy sign
        // does not flicker.
        startBoardLoad(next, boardGeneration_, std::exchange(pendingWaiters_, {}));
    } else {
        setIsLoading(false);
    }
    // Callers are told once the state is settled, so one of them may call loadBoard() again.
    for (const auto& waiter : waiters)
        finish(waiter);
}

void TrodboardManager::fetchBoardRows(const TrodboardBoard& board, TrodboardRankMode rankMode, const QString& day,
                                      const std::optional<QString>& startDay,
                                      std::function<void(Result<QList<TrodboardRow>>)> done)
{
    // Shared by the screen and the widget refresh. It changes no state, neither cache nor
    // generation nor rows, so a widget refresh cannot disturb the board on show.
    const std::optional<QUuid> groupId = board.isWorld() ? std::nullopt : std::optional(board.groupId);
    call<QList<wire::BoardRow>>(QStringLiteral("get_trodboard"), wire::boardParams(day, rankMode, groupId, startDay),
                                wire::decodeBoardRows, [done = std::move(done)](Result<QList<wire::BoardRow>> answer) {
                                    if (const auto* error = std::get_if<BackendError>(&answer)) {
                                        done(*error);
                                        return;
                                    }
                                    QList<TrodboardRow> rows;
                                    for (const auto& row : std::get<QList<wire::BoardRow>>(answer))
                                        rows.append(wire::toRow(row));
                                    done(rows);
                                });
}

// Widget snapshots.

void TrodboardManager::writeWidgetSnapshot(const QList<TrodboardRow>& rows, const TrodboardBoard& board,
                                           TrodboardRankMode rankMode)
{
    // The name is looked for in the loaded groups, then in the stored list, which covers the time
    // before the groups have been loaded, and last falls back to a general word.
    QString name;
    if (board.isWorld()) {
        //: Trodboard widget: world board name
        name = tr("World");
    } else {
        for (const auto& group : groups_) {
            if (group.id == board.groupId) {
                name = group.name;
                break;
            }
        }
        if (name.isNull()) {
            for (const auto& joined : LeaderboardSettings::trodboardJoinedGroupsCache().read()) {
                if (joined.id == board.groupId) {
                    name = joined.name;
                    break;
                }
            }
        }
        if (name.isNull()) {
            //: Trodboard widget: fallback group name
            name = tr("Group");
        }
    }
    const auto user = currentUserId();
    const auto widgetRow = [&user](const TrodboardRow& row) {
        return TrodboardWidgetRow{row.rank,
                                  row.userId,
                                  row.displayName,
                                  row.countryCode,
                                  row.steps,
                                  row.distance,
                                  user && *user == row.userId};
    };
    const QDateTime now = Clock::now();
    // The day is that of the present moment, so the rows passed in have to be today's; both
    // callers see to that.
    TrodboardWidgetSnapshot snapshot{board.key(), name, dayKey(now), rawValue(rankMode), {}, std::nullopt, now};
    // At most five rows are kept. The user's own row is stored separately, so a user at rank 8 of
    // these rows is still in the snapshot, and one at rank 3 is in it twice. A user outside the
    // rows has no entry.
    for (qsizetype i = 0; i < rows.size() && i < 5; ++i)
        snapshot.topRows.append(widgetRow(rows[i]));
    if (user) {
        for (const auto& row : rows) {
            if (row.userId == *user) {
                snapshot.currentUser = widgetRow(row);
                break;
            }
        }
    }
    // The store holds the snapshots of all boards in one map, so it is read, changed at this
    // board's key and written back whole. The widgets are told after the write.
    auto snapshots = LeaderboardSettings::trodboardWidgetSnapshots().read();
    snapshots.insert(snapshot.boardKey, snapshot);
    LeaderboardSettings::trodboardWidgetSnapshots().write(snapshots);
    reloadRankingWidgets();
}

// Fetches new snapshots for the boards that placed widgets show, and skips those still fresh.
// Unlike an upload, a second call made meanwhile does not wait: its done runs at once.
void TrodboardManager::refreshWidgetSnapshots(Done done)
{
    if (isRefreshingWidgets_) {
        finish(done);
        return;
    }
    setIsRefreshingWidgets(true);
    QPointer<TrodboardManager> self(this);
    auto withConfigurations =
        [self, done = std::move(done)](const std::optional<QList<WidgetConfiguration>>& configurations) {
            if (!self)
                return;
            const QDateTime now = Clock::now();
            const QString today = dayKey(now);
            const auto snapshots = LeaderboardSettings::trodboardWidgetSnapshots().read();
            QSet<QString> seen;
            QList<TrodboardBoard> boards;
            // Without an answer about the widgets the list is empty. The refresh then still passes
            // through refreshWidgetBoards(), which clears the flag and calls done.
            for (const auto& widget : configurations.value_or(QList<WidgetConfiguration>{})) {
                if (widget.kind != QLatin1String(rankingWidgetKind) || !widget.boardId || widget.boardId->isEmpty())
                    continue;
                const QString& id = *widget.boardId;
                if (seen.contains(id))
                    continue;
                // Two widgets with the same board cost one call. The id is noted before it is
                // parsed, so an unreadable one is not tried twice either.
                seen.insert(id);
                const auto board = TrodboardBoard::fromKey(id);
                if (!board)
                    continue;
                // A snapshot is left alone if it is from today and less than 900 seconds old: one
                // fetched 10 minutes ago stays, one fetched 15 minutes ago is replaced. After
                // midnight yesterday's is replaced whatever its age.
                const auto snapshot = snapshots.constFind(id);
                if (snapshot != snapshots.constEnd() && snapshot->dateString == today &&
                    snapshot->fetchedAt.secsTo(now) < 900)
                    continue;
                boards.append(*board);
            }
            self->refreshWidgetBoards(boards, today, done);
        };
    env_.widgets.currentConfigurations(withConfigurations);
}

void TrodboardManager::refreshWidgetBoards(QList<TrodboardBoard> boards, const QString& today, Done done)
{
    // Groups the user is not in are dropped before the next call. This is checked on every round
    // and not once at the start, because groups_ may change while an answer is awaited. The world
    // board needs no such check.
    while (!boards.isEmpty() && !boards.first().isWorld()) {
        const QUuid id = boards.first().groupId;
        if (std::any_of(groups_.begin(), groups_.end(), [&id](const TrodboardGroup& g) { return g.id == id; }))
            break;
        boards.removeFirst();
    }
    if (boards.isEmpty()) {
        setIsRefreshingWidgets(false);
        finish(done);
        return;
    }
    const TrodboardBoard board = boards.takeFirst();
    // No start day is passed, so widgets get the single day even when the screen shows the month
    // to date.
    fetchBoardRows(board, rankMode_, today, std::nullopt,
                   [this, board, boards, today, done = std::move(done)](Result<QList<TrodboardRow>> answer) {
                       if (const auto* rows = std::get_if<QList<TrodboardRow>>(&answer))
                           writeWidgetSnapshot(*rows, board, rankMode_);
                       // The boards are fetched one after another, each answer starting the next
                       // round with a shorter list. A failed board keeps its old snapshot and does
                       // not stop the others; the empty list ends the refresh.
                       refreshWidgetBoards(boards, today, done);
                   });
}

// Board switches.

void TrodboardManager::setRankMode(TrodboardRankMode mode, const QDateTime& date, Done done)
{
    // Choosing the present mode again is no reload; done runs at once.
    if (rankMode_ == mode) {
        finish(done);
        return;
    }
    rankMode_ = mode;
    Q_EMIT rankModeChanged();
    Settings::trodboardRankMode().write(mode);
    monthWinnersCache_.clear();
    Q_EMIT monthWinnersCacheChanged();
    streakCache_.clear();
    Q_EMIT streakCacheChanged();
    // Emptied at once, so the champion of the former mode is not shown while the new board loads.
    // loadBoard() then brings the new streak.
    setChampionStreak(std::nullopt);
    loadBoard(date, std::move(done));
}

void TrodboardManager::setPeriod(TrodboardPeriod period, const QDateTime& date, Done done)
{
    if (period_ == period) {
        finish(done);
        return;
    }
    // Month winners and streaks stay cached here: their keys hold no period, since both are
    // independent of it. The rows need no clearing either, as their key does name it.
    period_ = period;
    Q_EMIT periodChanged();
    Settings::trodboardPeriod().write(period);
    loadBoard(date, std::move(done));
}

void TrodboardManager::selectBoard(const TrodboardBoard& board, const QDateTime& date, Done done)
{
    switchBoard(board, date, std::move(done));
}

void TrodboardManager::switchBoard(const TrodboardBoard& board, const QDateTime& date, Done done)
{
    // Selecting the board already on show loads nothing. To refresh that board, call loadBoard().
    if (!showBoard(board)) {
        finish(done);
        return;
    }
    loadBoard(date, std::move(done));
}

bool TrodboardManager::showBoard(const TrodboardBoard& board)
{
    // Selects a board and empties what belonged to the former one, without loading anything. The
    // result tells switchBoard() whether a load is needed; createGroup() and joinGroup() ignore it
    // and leave the loading to later.
    if (selectedBoard_ == board)
        return false;
    // The rows of a load still on its way belong to the board before, and so does a load waiting its turn: its
    // callers hear when the one on its way ends.
    ++boardGeneration_;
    if (pendingLoad_) {
        pendingLoad_.reset();
        runningWaiters_.append(std::exchange(pendingWaiters_, {}));
    }
    setSelectedBoard(board);
    setRows({});
    setMyRank(std::nullopt);
    setOwnRow(std::nullopt);
    monthWinnersCache_.clear();
    Q_EMIT monthWinnersCacheChanged();
    streakCache_.clear();
    Q_EMIT streakCacheChanged();
    setChampionStreak(std::nullopt);
    return true;
}

void TrodboardManager::resetCaches()
{
    // Drops the remembered answers but leaves the rows on show. The own-row cache has no signal of
    // its own.
    cache_.clear();
    Q_EMIT cacheChanged();
    ownRowCache_.clear();
    monthWinnersCache_.clear();
    Q_EMIT monthWinnersCacheChanged();
    streakCache_.clear();
    Q_EMIT streakCacheChanged();
    setChampionStreak(std::nullopt);
}

// Month winners and the champion streak.

QString TrodboardManager::monthWinnersCacheKey(const QDateTime& month) const
{
    const QDate day = DayCalendar::current().dayOf(month);
    const int year = day.isValid() ? day.year() : 0;
    const int number = day.isValid() ? day.month() : 0;
    // March 2024 on the world board gives "2024-03|", the rank mode, then "|world". The zero
    // padding keeps the parts at fixed widths; an invalid date becomes "0000-00".
    return QStringLiteral("%1-%2|%3|%4")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(number, 2, 10, QLatin1Char('0'))
        .arg(rawValue(rankMode_), selectedBoard_.cacheText());
}

void TrodboardManager::fetchMonthWinners(const QDateTime& month, std::function<void(QList<TrodboardMonthWinner>)> done)
{
    // The key is formed before the call and kept for the answer, so winners that arrive after a
    // switch of board or mode are filed under what was asked.
    const QString key = monthWinnersCacheKey(month);
    if (const auto cached = monthWinnersCache_.constFind(key); cached != monthWinnersCache_.constEnd()) {
        done(*cached);
        return;
    }
    const QDate day = DayCalendar::current().dayOf(month);
    if (!day.isValid()) {
        done({});
        return;
    }
    const std::optional<QUuid> groupId =
        selectedBoard_.isWorld() ? std::nullopt : std::optional(selectedBoard_.groupId);
    call<QList<wire::WinnerRow>>(QStringLiteral("get_trodboard_month_winners"),
                                 wire::monthWinnersParams(day.year(), day.month(), rankMode_, groupId),
                                 wire::decodeWinnerRows,
                                 [this, key, done = std::move(done)](Result<QList<wire::WinnerRow>> answer) {
                                     const auto* rows = std::get_if<QList<wire::WinnerRow>>(&answer);
                                     // A failed call looks like a month without winners to the
                                     // caller, but it is not cached, so the next request tries
                                     // again.
                                     if (!rows) {
                                         done({});
                                         return;
                                     }
                                     QList<TrodboardMonthWinner> winners;
                                     for (const auto& row : *rows) {
                                         // A row that cannot be turned into a winner is left out,
                                         // and the rest of the month still counts.
                                         if (auto winner = wire::toWinner(row))
                                             winners.append(*winner);
                                     }
                                     monthWinnersCache_.insert(key, winners);
                                     Q_EMIT monthWinnersCacheChanged();
                                     done(winners);
                                 });
}

QDateTime TrodboardManager::streakAsOfDate(const QDateTime& date, const QDateTime& now, const DayCalendar& calendar)
{
    // A streak is counted over finished days. On 22 May, asking for that same day gives 21 May, as
    // today's winner is still open; a past day is used as it is.
    if (!calendar.isSameDay(date, now))
        return date;
    const QDateTime start = calendar.startOfDay(date);
    const QDateTime yesterday = calendar.addDays(start, -1);
    return yesterday.isValid() ? yesterday : start;
}

void TrodboardManager::refreshChampionStreak(const QDateTime& date, Done done)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime asOf = streakAsOfDate(date, Clock::now(), calendar);
    // Built from the day the streak is counted to, so asking for today and for yesterday share one
    // entry.
    const QString key = dayKey(calendar.dayOf(asOf)) + u'|' + rawValue(rankMode_) + u'|' + selectedBoard_.cacheText();
    if (const auto cached = streakCache_.constFind(key); cached != streakCache_.constEnd()) {
        setChampionStreak(*cached);
        finish(done);
        return;
    }
    fetchChampionStreak(asOf, rankMode_, selectedBoard_, [this, key, done = std::move(done)](StreakFetch fetch) {
        // Only an answer is remembered: a failed call is asked again next time.
        if (fetch.answered) {
            streakCache_.insert(key, fetch.streak);
            Q_EMIT streakCacheChanged();
        }
        // Set in either case: after a failed call the streak is empty, so that of another day does
        // not stay on show.
        setChampionStreak(fetch.streak);
        finish(done);
    });
}

void TrodboardManager::fetchChampionStreak(const QDateTime& asOf, TrodboardRankMode rankMode,
                                           const TrodboardBoard& board, std::function<void(StreakFetch)> done)
{
    const std::optional<QUuid> groupId = board.isWorld() ? std::nullopt : std::optional(board.groupId);
    call<QList<wire::StreakRow>>(QStringLiteral("get_trodboard_streak"),
                                 wire::streakParams(dayKey(asOf), rankMode, groupId), wire::decodeStreakRows,
                                 [done = std::move(done)](Result<QList<wire::StreakRow>> answer) {
                                     const auto* rows = std::get_if<QList<wire::StreakRow>>(&answer);
                                     if (!rows) {
                                         done({});
                                         return;
                                     }
                                     // An answer without a streak still counts as answered and is
                                     // cached by refreshChampionStreak(); a failed call hands over
                                     // the default value instead and is not.
                                     done({true, wire::toStreak(*rows)});
                                 });
}

// World totals.

void TrodboardManager::loadWorldStatsIfNeeded(Done done)
{
    // Meant for a first showing: once the totals are there, it asks no more, and
    // loadWorldStatsAndTopCountries() is the way to renew them. An empty or failed answer leaves
    // them unset, so the next call tries again.
    if (worldStats_ || worldStatsLoading_) {
        finish(done);
        return;
    }
    setWorldStatsLoading(true);
    call<QList<WorldStats>>(QStringLiteral("get_world_stats"), {}, wire::decodeWorldStats,
                            [this, done = std::move(done)](Result<QList<WorldStats>> answer) {
                                if (const auto* stats = std::get_if<QList<WorldStats>>(&answer)) {
                                    const auto first = stats->isEmpty() ? std::nullopt : std::optional(stats->first());
                                    if (worldStats_ != first) {
                                        worldStats_ = first;
                                        Q_EMIT worldStatsChanged();
                                    }
                                }
                                setWorldStatsLoading(false);
                                finish(done);
                            });
}

void TrodboardManager::loadWorldStatsAndTopCountries(Done done)
{
    // Both loaders share this flag, so they do not overlap. A call made during a load ends at
    // once, before the new totals are in.
    if (worldStatsLoading_) {
        finish(done);
        return;
    }
    setWorldStatsLoading(true);
    // Both calls run at once; their answers are applied together once both are in.
    struct Pending
    {
        // The outer optional tells whether an answer has arrived, the Result inside whether it
        // succeeded; a failed call therefore also counts as arrived and does not block the other.
        std::optional<Result<QList<WorldStats>>> stats;
        std::optional<Result<QList<TopCountry>>> countries;
    };
    // Shared between the two answer handlers, since both outlive this function and either may come
    // first.
    auto pending = std::make_shared<Pending>();
    auto settle = [this, pending, done = std::move(done)] {
        // Runs after each answer. The first finds the other half missing and returns, the second
        // goes on, so done runs once.
        if (!pending->stats || !pending->countries)
            return;
        const auto* stats = std::get_if<QList<WorldStats>>(&*pending->stats);
        const auto* countries = std::get_if<QList<TopCountry>>(&*pending->countries);
        // Applied together or not at all: if one call failed, the former totals and countries both
        // stay, so the two on show come from the same load. The loading flag ends either way.
        if (stats && countries) {
            const auto first = stats->isEmpty() ? std::nullopt : std::optional(stats->first());
            if (worldStats_ != first) {
                worldStats_ = first;
                Q_EMIT worldStatsChanged();
            }
            if (topCountries_ != *countries) {
                topCountries_ = *countries;
                Q_EMIT topCountriesChanged();
            }
        }
        setWorldStatsLoading(false);
        finish(done);
    };
    call<QList<WorldStats>>(QStringLiteral("get_world_stats"), {}, wire::decodeWorldStats,
                            [pending, settle](Result<QList<WorldStats>> answer) {
                                pending->stats = std::move(answer);
                                settle();
                            });
    call<QList<TopCountry>>(QStringLiteral("get_top_countries"), {{QStringLiteral("p_limit"), 1000}},
                            wire::decodeTopCountries, [pending, settle](Result<QList<TopCountry>> answer) {
                                pending->countries = std::move(answer);
                                settle();
                            });
}

} // namespace vexlo::leaderboard
