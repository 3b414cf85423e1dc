/*
 * Turns the state of the leaderboard manager, the sign-in and the invite coordinator into what the
 * screen binds to, and passes the user's choices back to them. Data flows one way: an action calls
 * the manager, the manager's signals lead to rebuildRows or refresh, and the getters work out
 * their values afresh from the manager. What is kept here is the shown day, the two row lists and
 * a few flags whose changes have signals of their own. Loads run through callbacks, which hold a
 * QPointer to the model because it may be gone by the time they run. setServices does the wiring,
 * and a pending invite code waits until appeared has run.
 */
#include "app/leaderboard/screen/TrodboardScreenModel.h"

#include "app/foundation/DayCalendar.h"
#include "app/leaderboard/screen/TrodboardTexts.h"
#include "app/leaderboard/world/WorldStatsPresenter.h"
#include "app/settings/Settings.h"
#include "platform/core/Clock.h"

#include <QDebug>
#include <QGuiApplication>

namespace vexlo::leaderboard {

namespace {
// Builds one entry of the actions menu. The keys are the contract with the view that reads the
// map. Name and symbol are read as Latin-1 and so must be plain literals, while the text comes in
// already translated.
QVariantMap action(TrodboardScreenModel::Action kind, const char* name, const QString& text, const char* symbol,
                   int section, bool destructive = false)
{
    return {{QStringLiteral("action"), kind},     {QStringLiteral("name"), QString::fromLatin1(name)},
            {QStringLiteral("text"), text},       {QStringLiteral("symbol"), QString::fromLatin1(symbol)},
            {QStringLiteral("section"), section}, {QStringLiteral("destructive"), destructive}};
}
} // namespace

// ---- rows

QVariant TrodboardRowListModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end get an empty value, since entries_.at would assert or read outside the
    // list.
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    const Entry& e = entries_.at(index.row());
    switch (role) {
    case RankRole:
        return e.row.rank;
    case MedalRole:
        return TrodboardTexts::medal(e.row.rank);
    case RankTextRole:
        return TrodboardTexts::rankNumber(e.row.rank);
    case NameRole:
        return TrodboardTexts::rowName(e.row.displayName, e.isCurrentUser);
    case IsCurrentUserRole:
        return e.isCurrentUser;
    case FlagRole:
        // The country code is optional and may be read only when set; a row without one gives an
        // empty text.
        return e.row.countryCode ? WorldStatsTexts::flag(*e.row.countryCode) : QString();
    case FigureRole:
        return e.figure;
    case InitialRole:
        return TrodboardTexts::initial(e.row.displayName);
    case AvatarUrlRole:
        return e.avatarUrl;
    case LocalImageRole:
        return e.row.localImageName.value_or(QString());
    case StreakRole:
        return e.streak;
    case IsLastRole:
        // Worked out from the position and not stored. That holds because setEntries resets the
        // whole list, so no row becomes or stops being the last without the delegates being made
        // again.
        return index.row() == entries_.size() - 1;
    case UserIdRole:
        return uuidText(e.row.userId);
    default:
        return {};
    }
}

// Delegates reach a role by these names, so a new role needs an entry here as well as a case in
// data.
QHash<int, QByteArray> TrodboardRowListModel::roleNames() const
{
    return {{RankRole, "rank"},
            {MedalRole, "medal"},
            {RankTextRole, "rankText"},
            {NameRole, "name"},
            {IsCurrentUserRole, "isCurrentUser"},
            {FlagRole, "flag"},
            {FigureRole, "figure"},
            {InitialRole, "initial"},
            {AvatarUrlRole, "avatarUrl"},
            {LocalImageRole, "localImage"},
            {StreakRole, "streak"},
            {IsLastRole, "isLast"},
            {UserIdRole, "userId"}};
}

// ---- the screen

TrodboardScreenModel::TrodboardScreenModel(QObject* parent)
    : QObject(parent), selectedDate_(Clock::now()), listAppearDate_(selectedDate_)
{
    // The application back in the foreground: the groups and the shown day's board load again.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // With this object as the context, the connection ends when the model is destroyed. It is
        // not put in connections_, so a change of services leaves it in place.
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                applicationActivated();
        });
    }
}

// Null until services are set, and again once they are destroyed, because services_ is a QPointer.
// A manager that is not null therefore also means that services_ can be used, which several
// methods below rely on.
TrodboardManager* TrodboardScreenModel::manager() const
{
    return services_ ? services_->manager() : nullptr;
}

void TrodboardScreenModel::setServices(TrodboardScreenServices* services)
{
    if (services_ == services)
        return;
    // The old connections go before the new services come in; otherwise the earlier manager's
    // signals would go on rebuilding the rows of this model.
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    services_ = services;
    if (auto* m = manager()) {
        // Read once at creation: the content shows when the user takes part in the world board or a group.
        showContent_ = m->isOptedIn() || !m->groups().isEmpty();
        // These signals change what a row says or which rows there are, so the lists are built
        // again. The period counts because the streak belongs to the day board, and the rank mode
        // because it decides the figure.
        for (auto signal : {&TrodboardManager::isLoadingChanged, &TrodboardManager::trodboardRowsChanged,
                            &TrodboardManager::championStreakChanged, &TrodboardManager::periodChanged,
                            &TrodboardManager::rankModeChanged, &TrodboardManager::ownRowChanged})
            connections_ << connect(m, signal, this, &TrodboardScreenModel::rebuildRows);
        // These touch the title, the menus and the community figures but no row, so reading the
        // properties again is enough.
        for (auto signal : {&TrodboardManager::selectedBoardChanged, &TrodboardManager::worldStatsChanged})
            connections_ << connect(m, signal, this, &TrodboardScreenModel::refresh);
        connections_ << connect(m, &TrodboardManager::isOptedInChanged, this, &TrodboardScreenModel::followContent);
        connections_ << connect(m, &TrodboardManager::groupsChanged, this, [this] {
            // followContent refreshes only when its flag flips. The refresh after it is needed for
            // the rest, such as a renamed group in the title menu.
            followContent();
            refresh();
        });
        connections_ << connect(m, &TrodboardManager::errorMessageChanged, this, &TrodboardScreenModel::followError);
        if (auto* invites = services_->invites()) {
            for (auto signal : {&GroupInviteCoordinator::previewChanged, &GroupInviteCoordinator::isJoiningChanged,
                                &GroupInviteCoordinator::joinErrorMessageChanged})
                connections_ << connect(invites, signal, this, &TrodboardScreenModel::inviteChanged);
        }
        connections_ << connect(services_, &TrodboardScreenServices::isSignedInChanged, this, [this] {
            // The step stays Initial until appeared or signIn works it out for the first time; a
            // sign-in change before that does not move it.
            if (joinStep_ != Initial)
                updateJoinStep();
            Q_EMIT inviteChanged();
        });
    }
    // Runs without a manager too, and then empties both lists so that no rows of the former
    // services stay on show.
    rebuildRows();
    Q_EMIT servicesChanged();
    Q_EMIT showContentChanged();
}

void TrodboardScreenModel::setPendingInviteCode(const QVariant& code)
{
    if (pendingCode_ == code)
        return;
    pendingCode_ = code;
    Q_EMIT pendingInviteCodeChanged();
    // Before the screen has appeared the code is only kept, and appeared takes it. Afterwards each
    // new code is taken at once.
    if (appeared_)
        takePendingCode();
}

void TrodboardScreenModel::takePendingCode()
{
    // Without services or a coordinator the code stays pending, so a later call can still take it.
    if (!pendingCode_.isValid() || pendingCode_.isNull() || !services_ || !services_->invites())
        return;
    const QString code = pendingCode_.toString();
    if (code.isEmpty())
        return;
    // The code is a credential of sorts: logs show it masked.
    qInfo().noquote() << "[TrodboardView] picked up code=" + maskedInviteCode(code) + " → dispatching coordinator";
    // The code is cleared before it is handed on, so whatever the hand-over sets off finds nothing
    // pending and cannot dispatch it twice. When the owner then clears its own value, the setter
    // sees an equal one and stops.
    pendingCode_ = QVariant();
    Q_EMIT pendingInviteCodeChanged();
    Q_EMIT inviteCodeTaken();
    services_->invites()->handleInviteCode(code);
}

// Most of the screen's properties share the one changed signal. It is raised through the gate, so
// callers use this method and do not emit it themselves.
void TrodboardScreenModel::refresh()
{
    changes_.notify();
}

// Builds the rows and the user's own row from the manager's present state, as a whole each time.
// The lists are filled before refresh, because showsRows, showsEmpty and their like count them.
void TrodboardScreenModel::rebuildRows()
{
    auto* m = manager();
    if (!m) {
        rows_.setEntries({});
        ownRows_.setEntries({});
        refresh();
        return;
    }
    const auto me = services_->currentUserId();
    // The day board's champion, as plain values (an optional of it trips GCC's maybe-uninitialized in release).
    TrodboardChampionStreak champion;
    // For any other period the champion stays at its default value, and the null test on its id
    // below then keeps every streak at 0.
    if (m->period() == TrodboardPeriod::day)
        champion = m->championStreak().value_or(TrodboardChampionStreak{});
    const UnitSystem units = Settings::unitSystem().read();
    const auto entry = [&](const TrodboardRow& row) {
        TrodboardRowListModel::Entry e;
        e.row = row;
        e.isCurrentUser = me && *me == row.userId;
        // A streak counts from 2 up: the champion's row with a streak of 3 gets 3, with a streak
        // of 1 it gets 0, and all other rows get 0.
        e.streak =
            !champion.userId.isNull() && champion.userId == row.userId && champion.streak >= 2 ? champion.streak : 0;
        e.figure = TrodboardTexts::figure(row, m->rankMode(), units);
        e.avatarUrl = services_->avatarUrl(row.avatarURL).value_or(QUrl());
        return e;
    };
    QList<TrodboardRowListModel::Entry> entries;
    entries.reserve(m->trodboardRows().size());
    for (const TrodboardRow& row : m->trodboardRows())
        entries.append(entry(row));
    rows_.setEntries(std::move(entries));
    QList<TrodboardRowListModel::Entry> own;
    // The own row needs other rows to stand under, so an empty board shows none even if the
    // manager has one.
    if (m->ownRow() && !m->trodboardRows().isEmpty())
        own.append(entry(*m->ownRow()));
    ownRows_.setEntries(std::move(own));
    refresh();
}

void TrodboardScreenModel::followContent()
{
    auto* m = manager();
    // The same rule as in setServices: taking part in the world board or in one group is enough.
    // Leaving the last group without being opted in turns it false.
    const bool show = m && (m->isOptedIn() || !m->groups().isEmpty());
    if (show == showContent_)
        return;
    showContent_ = show;
    Q_EMIT showContentChanged();
    // boardTitle depends on this flag, yet it notifies through changed.
    refresh();
}

void TrodboardScreenModel::followError()
{
    const bool show = !errorMessage().isEmpty();
    // The text is refreshed before the flag is signalled. When one error replaces another, the
    // flag stays true and only the text changes.
    refresh();
    if (show == showError_)
        return;
    showError_ = show;
    Q_EMIT showErrorChanged();
}

bool TrodboardScreenModel::showsJoin() const
{
    auto* m = manager();
    // No manager counts as the join screen. A group's board shows its content even to a user who
    // is not opted in to the world board.
    return !m || (m->selectedBoard().isWorld() && !m->isOptedIn());
}

// Join, skeleton, rows and empty exclude one another. Outside the join screen, rows win whenever
// the list holds some, even during a load, so a reload does not blank the board; an empty list
// shows the skeleton while loading and the empty text otherwise.
bool TrodboardScreenModel::showsSkeleton() const
{
    return !showsJoin() && isLoading() && rows_.rowCount() == 0;
}

bool TrodboardScreenModel::showsRows() const
{
    return !showsJoin() && rows_.rowCount() > 0;
}

bool TrodboardScreenModel::showsOwnRow() const
{
    return showsRows() && ownRows_.rowCount() > 0;
}

bool TrodboardScreenModel::showsEmpty() const
{
    return !showsJoin() && !isLoading() && rows_.rowCount() == 0;
}

QString TrodboardScreenModel::emptyDescription() const
{
    return TrodboardTexts::emptyDescription(manager() ? manager()->period() : TrodboardPeriod::day);
}

bool TrodboardScreenModel::isLoading() const
{
    return manager() && manager()->isLoading();
}

std::optional<TrodboardGroup> TrodboardScreenModel::shownGroup() const
{
    auto* m = manager();
    if (!m || m->selectedBoard().isWorld())
        return std::nullopt;
    for (const auto& group : m->groups()) {
        if (group.id == m->selectedBoard().groupId)
            return group;
    }
    // The selected group may be absent from the list, for example before the groups have loaded.
    // Callers then act as if no group were shown: no link, no share text and no group entries in
    // the menu.
    return std::nullopt;
}

QString TrodboardScreenModel::boardTitle() const
{
    // Tested first, so the general title stands while the content is hidden, whatever board is
    // selected.
    if (!showContent_)
        return tr("Trodboard", "Leaderboard title");
    auto* m = manager();
    if (!m || m->selectedBoard().isWorld())
        return tr("World", "The world board");
    if (const auto group = shownGroup())
        return group->name;
    return tr("Trodboard", "Leaderboard title");
}

QString TrodboardScreenModel::titleDate() const
{
    return TrodboardTexts::titleDate(selectedDate_, Clock::now());
}

QString TrodboardScreenModel::shortDate() const
{
    return TrodboardTexts::shortDate(selectedDate_, Clock::now());
}

QString TrodboardScreenModel::dateButtonLabel() const
{
    //: Accessibility label of the date button of the leaderboard's controls bar; %1 is "Today" or "Mar 7"
    return tr("Choose date, %1", "Leaderboard date button, spoken").arg(titleDate());
}

bool TrodboardScreenModel::isToday() const
{
    return DayCalendar::current().isSameDay(selectedDate_, Clock::now());
}

bool TrodboardScreenModel::periodIsMonth() const
{
    return manager() && manager()->period() == TrodboardPeriod::monthToDate;
}

QString TrodboardScreenModel::periodName() const
{
    return TrodboardTexts::periodName(manager() ? manager()->period() : TrodboardPeriod::day);
}

bool TrodboardScreenModel::rankIsDistance() const
{
    return manager() && manager()->rankMode() == TrodboardRankMode::distance;
}

QVariantList TrodboardScreenModel::boards() const
{
    auto* m = manager();
    if (!m)
        return {};
    QVariantList out;
    // The key is what chooseBoard receives back and turns into a board with fromKey, so it must
    // come from the board's own key().
    out.append(QVariantMap{{QStringLiteral("key"), TrodboardBoard::world().key()},
                           {QStringLiteral("title"), tr("World", "The world board")},
                           {QStringLiteral("checked"), m->selectedBoard().isWorld()}});
    for (const auto& group : m->groups()) {
        const auto board = TrodboardBoard::group(group.id);
        out.append(QVariantMap{{QStringLiteral("key"), board.key()},
                               {QStringLiteral("title"), group.name},
                               {QStringLiteral("checked"), m->selectedBoard() == board}});
    }
    return out;
}

// The entries depend on the board and the user's part in it. An opted-in user on the world board
// gets world stats, create, join and leave Trodboard; a plain member on a group's board gets
// manage, share, create, join and leave group.
QVariantList TrodboardScreenModel::actions() const
{
    auto* m = manager();
    if (!m)
        return {};
    QVariantList out;
    const auto group = shownGroup();
    if (m->selectedBoard().isWorld() && m->isOptedIn())
        out << action(TrodboardScreenModel::WorldStats, "worldStats", tr("World stats", "Actions menu item"),
                      "chart.bar.fill", 1);
    if (group) {
        out << action(TrodboardScreenModel::ManageGroup, "manage", tr("Manage group", "Actions menu item"), "person.2",
                      2);
        // Offered only when a link can be built, since inviteLink would otherwise give the share
        // action an empty text.
        if (TrodboardTexts::inviteLink(services_->inviteHost(), group->inviteCode))
            out << action(TrodboardScreenModel::ShareGroup, "share", tr("Share group", "Actions menu item"),
                          "square.and.arrow.up", 3);
    }
    out << action(TrodboardScreenModel::CreateGroup, "create", tr("Create group", "Actions menu item"), "plus", 4);
    out << action(TrodboardScreenModel::JoinGroup, "join", tr("Join group", "Actions menu item"), "person.badge.plus",
                  4);
    // At most one destructive entry closes the menu: an admin deletes the group, another member
    // leaves it, and with no group shown an opted-in user can leave the Trodboard.
    if (group && group->isAdmin)
        out << action(TrodboardScreenModel::DeleteGroup, "delete", tr("Delete group", "Actions menu item"), "trash", 5,
                      true);
    else if (group)
        out << action(TrodboardScreenModel::LeaveGroup, "leaveGroup", tr("Leave group", "Actions menu item"),
                      "rectangle.portrait.and.arrow.right", 5, true);
    else if (m->isOptedIn())
        out << action(TrodboardScreenModel::LeaveTrodboard, "leaveTrodboard",
                      tr("Leave Trodboard", "Actions menu item"), "rectangle.portrait.and.arrow.right", 5, true);
    return out;
}

QString TrodboardScreenModel::errorMessage() const
{
    return manager() ? manager()->errorMessageText() : QString();
}

QString TrodboardScreenModel::shownGroupId() const
{
    const auto group = shownGroup();
    return group ? uuidText(group->id) : QString();
}

QString TrodboardScreenModel::inviteLink() const
{
    const auto group = shownGroup();
    // A group is found only through a manager, so services_ is set whenever the first branch runs.
    const auto link = group ? TrodboardTexts::inviteLink(services_->inviteHost(), group->inviteCode) : std::nullopt;
    return link ? link->toString() : QString();
}

QString TrodboardScreenModel::shareMessage() const
{
    const auto group = shownGroup();
    return group ? TrodboardTexts::shareMessage(group->name) : QString();
}

QString TrodboardScreenModel::shareSubject() const
{
    return TrodboardTexts::shareSubject();
}

bool TrodboardScreenModel::hasCommunityStats() const
{
    const auto* m = manager();
    // Both figures must be present, because communityMembers and communitySteps each read their
    // optional after this one test. With just one of them the join screen shows neither.
    return m && m->worldStats() && m->worldStats()->total_users && m->worldStats()->all_time_steps;
}

QString TrodboardScreenModel::communityMembers() const
{
    return hasCommunityStats() ? TrodboardTexts::communityFigure(*manager()->worldStats()->total_users) : QString();
}

QString TrodboardScreenModel::communitySteps() const
{
    return hasCommunityStats() ? TrodboardTexts::communityFigure(*manager()->worldStats()->all_time_steps) : QString();
}

bool TrodboardScreenModel::hasInvitePreview() const
{
    // The guard for the three preview texts below, which read the preview without a check of their
    // own.
    return services_ && services_->invites() && services_->invites()->hasPreview();
}

QString TrodboardScreenModel::previewName() const
{
    return hasInvitePreview() ? services_->invites()->preview()->name : QString();
}

QString TrodboardScreenModel::previewMembers() const
{
    return hasInvitePreview()
               ? QStringLiteral("👥 ") + TrodboardTexts::memberCount(services_->invites()->preview()->memberCount)
               : QString();
}

QString TrodboardScreenModel::previewInviter() const
{
    return hasInvitePreview() ? TrodboardTexts::invitedBy(services_->invites()->preview()->adminFirstName) : QString();
}

bool TrodboardScreenModel::inviteJoining() const
{
    return services_ && services_->invites() && services_->invites()->isJoining();
}

QString TrodboardScreenModel::inviteError() const
{
    return services_ && services_->invites() ? services_->invites()->joinErrorMessageText() : QString();
}

bool TrodboardScreenModel::isSignedIn() const
{
    return services_ && services_->isSignedIn();
}

// ---- loads

void TrodboardScreenModel::appeared()
{
    // Set before takePendingCode, so that from here on a code that arrives later is taken by its
    // setter.
    appeared_ = true;
    if (auto* m = manager()) {
        m->loadMyGroups();
        m->loadWorldStatsIfNeeded();
    }
    updateJoinStep();
    takePendingCode();
}

// Three steps, each begun in the callback of the one before: the groups, the upload of the daily
// records, then the board. The board is thus asked for after the upload has answered, and can take
// in the figures just sent.
void TrodboardScreenModel::contentAppeared()
{
    auto* m = manager();
    if (!m)
        return;
    QPointer<TrodboardScreenModel> self(this);
    m->loadMyGroups([self] {
        // The model or its services can go away between the steps, so each callback tests both
        // again.
        if (!self || !self->manager())
            return;
        self->manager()->uploadDailyStats(self->services_->stepDailyRecords(), [self] {
            if (!self || !self->manager())
                return;
            self->listAppearDate_ = Clock::now();
            Q_EMIT self->listAppearDateChanged();
            // The day is read here and not at the start, so a day chosen while the upload ran is
            // the one that loads.
            self->manager()->loadBoard(self->selectedDate_);
        });
    });
}

void TrodboardScreenModel::applicationActivated()
{
    auto* m = manager();
    // While the join screen stands in place of the content there is no board to bring up to date.
    if (!m || !showContent_)
        return;
    QPointer<TrodboardScreenModel> self(this);
    m->loadMyGroups([self] {
        if (self && self->manager())
            self->manager()->loadBoard(self->selectedDate_);
    });
}

void TrodboardScreenModel::reload()
{
    if (auto* m = manager())
        m->loadBoard(selectedDate_);
}

// Changes the shown day without loading anything; the callers decide when to reload. It compares
// the full date and time, so another hour of the same day still counts as a change.
void TrodboardScreenModel::setDate(const QDateTime& date)
{
    if (!date.isValid() || date == selectedDate_)
        return;
    selectedDate_ = date;
    refresh();
}

bool TrodboardScreenModel::previousDay()
{
    setDate(DayCalendar::current().addDays(selectedDate_, -1));
    reload();
    return true;
}

bool TrodboardScreenModel::nextDay()
{
    // The shown day does not step past today. The test goes by calendar day, whatever the time of
    // day in selectedDate_.
    if (isToday())
        return false;
    setDate(DayCalendar::current().addDays(selectedDate_, 1));
    reload();
    return true;
}

void TrodboardScreenModel::pickDate(const QDateTime& date)
{
    // No day after the present moment.
    setDate(std::min(date, Clock::now()));
}

// The picker may change the day several times while it is open; loading here makes that one load
// for the last choice.
void TrodboardScreenModel::closeDatePicker()
{
    reload();
}

void TrodboardScreenModel::selectDay(const QDateTime& date)
{
    setDate(date);
    reload();
}

bool TrodboardScreenModel::choosePeriod(bool monthToDate)
{
    auto* m = manager();
    const auto period = monthToDate ? TrodboardPeriod::monthToDate : TrodboardPeriod::day;
    if (!m || m->period() == period)
        return false;
    // The rows are not rebuilt here: the manager's periodChanged and trodboardRowsChanged are
    // wired to rebuildRows.
    m->setPeriod(period, selectedDate_);
    return true;
}

bool TrodboardScreenModel::chooseRankMode(bool distance)
{
    auto* m = manager();
    const auto mode = distance ? TrodboardRankMode::distance : TrodboardRankMode::steps;
    if (!m || m->rankMode() == mode)
        return false;
    m->setRankMode(mode, selectedDate_);
    return true;
}

void TrodboardScreenModel::chooseBoard(const QString& key)
{
    const auto board = TrodboardBoard::fromKey(key);
    // A key that stands for no board gives an empty optional, and the selection stays as it is.
    if (auto* m = manager(); m && board)
        m->selectBoard(*board, selectedDate_);
}

// Runs the step at once for a signed-in user, otherwise after the sign-in has answered. If the
// user is still not signed in by then, the step is dropped without a signal.
void TrodboardScreenModel::whenSignedIn(std::function<void()> then)
{
    if (!services_)
        return;
    if (services_->isSignedIn())
        return then();
    QPointer<TrodboardScreenModel> self(this);
    services_->signIn([self, then = std::move(then)] {
        // The callers' steps capture the bare model pointer, so self must be tested before then()
        // is called.
        if (self && self->services_ && self->services_->isSignedIn())
            then();
    });
}

void TrodboardScreenModel::requestCreateGroup()
{
    whenSignedIn([this] { Q_EMIT createGroupRequested(); });
}

void TrodboardScreenModel::requestJoinGroup()
{
    whenSignedIn([this] { Q_EMIT joinGroupRequested(); });
}

void TrodboardScreenModel::createGroup(const QString& name)
{
    auto* m = manager();
    if (!m)
        return;
    QPointer<TrodboardScreenModel> self(this);
    m->createGroup(name.trimmed(), [self](std::optional<TrodboardGroup> group) {
        // No group means that the creation failed: no code is set, so no group-created alert
        // opens, and the board is left alone.
        if (!self || !group)
            return;
        self->postCreateCode_ = group->inviteCode;
        Q_EMIT self->postCreateCodeChanged();
        // Under the alert, the new group's own board (its one member) loads rather than standing empty.
        self->reload();
    });
}

void TrodboardScreenModel::joinGroup(const QString& code)
{
    auto* m = manager();
    if (!m)
        return;
    QPointer<TrodboardScreenModel> self(this);
    // Spaces around the code and lower case are forgiven: " ab12 " is sent as "AB12".
    m->joinGroup(code.trimmed().toUpper(), [self](const std::optional<GroupJoin>&) {
        // Whether or not the join went through, the shown day's board loads.
        if (self)
            self->reload();
    });
}

void TrodboardScreenModel::finishGroupCreated()
{
    // An empty code means that the alert has been dealt with, so a second call on closing neither
    // signals nor loads again.
    if (postCreateCode_.isEmpty())
        return;
    postCreateCode_.clear();
    Q_EMIT postCreateCodeChanged();
    reload();
}

void TrodboardScreenModel::deleteShownGroup()
{
    auto* m = manager();
    // Takes the id from the selected board and not from shownGroup, so it works even when the
    // group is not in the list. The world board has no group to delete.
    if (m && !m->selectedBoard().isWorld())
        m->deleteGroup(m->selectedBoard().groupId, selectedDate_);
}

void TrodboardScreenModel::leaveShownGroup()
{
    auto* m = manager();
    if (m && !m->selectedBoard().isWorld())
        m->leaveGroup(m->selectedBoard().groupId, selectedDate_);
}

void TrodboardScreenModel::optOut()
{
    if (auto* m = manager())
        m->optOut();
}

void TrodboardScreenModel::dismissError()
{
    if (auto* m = manager())
        m->setErrorMessage(std::nullopt);
}

// ---- the join screen

void TrodboardScreenModel::updateJoinStep()
{
    // Reads the present sign-in state instead of being told it, so it can be called from several
    // places in any order; a repeated call with the same result emits nothing.
    const int step = isSignedIn() ? Ready : NeedsSignIn;
    if (step == joinStep_)
        return;
    joinStep_ = step;
    Q_EMIT joinChanged();
}

void TrodboardScreenModel::setJoining(bool joining)
{
    if (joining == isJoining_)
        return;
    isJoining_ = joining;
    Q_EMIT joinChanged();
}

// Opts in, uploads the daily records and loads the board, one after the other. The joining flag
// stays up until the board's callback, so the button shows one unbroken wait.
void TrodboardScreenModel::join()
{
    auto* m = manager();
    // A second press during the work is ignored, so only one chain runs at a time.
    if (!m || isJoining_)
        return;
    setJoining(true);
    QPointer<TrodboardScreenModel> self(this);
    m->optIn([self] {
        if (!self || !self->manager())
            return;
        // Not opted in after the answer means that the attempt failed or was given up: the flag
        // drops and the user can try again.
        if (!self->manager()->isOptedIn())
            return self->setJoining(false);
        self->manager()->uploadDailyStats(self->services_->stepDailyRecords(), [self] {
            if (!self || !self->manager())
                return;
            // The board of the present moment loads here, and not the one of selectedDate_.
            self->manager()->loadBoard(Clock::now(), [self] {
                if (self)
                    self->setJoining(false);
            });
        });
    });
}

void TrodboardScreenModel::signIn()
{
    if (!services_)
        return;
    QPointer<TrodboardScreenModel> self(this);
    services_->signIn([self] {
        // Called whether or not the sign-in worked: after a cancelled one the step comes out as
        // NeedsSignIn.
        if (self)
            self->updateJoinStep();
    });
}

// The outcome is not awaited here. The coordinator's preview, joining and error signals are wired
// to inviteChanged, which makes the sheet read its state again.
void TrodboardScreenModel::acceptInvite()
{
    if (services_ && services_->invites())
        services_->invites()->acceptInvite();
}

void TrodboardScreenModel::dismissInvite()
{
    if (services_ && services_->invites())
        services_->invites()->dismiss();
}

} // namespace vexlo::leaderboard
