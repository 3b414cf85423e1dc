#pragma once
// The client of the step leaderboard: membership of the world board, the user's groups, the daily upload, the
// boards with their caches, month winners, the champion streak, world totals and the ranking widget's
// snapshots. One instance, built by the composition root; every operation runs on the GUI thread and answers
// through its completion, later, once.

#include "app/foundation/DayCalendar.h"
#include "app/leaderboard/board/TrodboardRecords.h"
#include "app/steps/LeaderboardSync.h"
#include "app/steps/StepDailyRecord.h"
#include "platform/backend/BackendClient.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vexlo::leaderboard {

/// One widget the widget centre knows, with the board its configuration names (none when it names none).
struct WidgetConfiguration
{
    QString kind;
    std::optional<QString> boardId;
};

/// The widget centre as the leaderboard uses it.
class LeaderboardWidgets
{
public:
    virtual ~LeaderboardWidgets() = default;
    /// Asks the widget centre to rebuild the timelines of one widget kind.
    virtual void reloadTimelines(const QString& kind) = 0;
    /// The widgets now installed; none when the query failed or nothing can tell.
    virtual void currentConfigurations(std::function<void(std::optional<QList<WidgetConfiguration>>)> done) = 0;
};

/// The system search index of the joined boards.
class BoardSearchIndex
{
public:
    virtual ~BoardSearchIndex() = default;
    /// Rebuilds the index from the joined-groups cache; started, not waited for.
    virtual void reindexBoards() = 0;
};

/// No search index of boards in this build.
class NoBoardSearchIndex final : public BoardSearchIndex
{
public:
    void reindexBoards() override {}
};

/// What the manager needs of the platform and of other features; each outlives the manager.
struct TrodboardEnvironment
{
    backend::BackendClient* client;
    LeaderboardWidgets& widgets;
    BoardSearchIndex& searchIndex;
};

/// A join that the backend accepted: the group's id, and the group when the reloaded list already holds it.
struct GroupJoin
{
    QUuid groupId;
    std::optional<TrodboardGroup> group;
};

/// The backend's answer about a champion streak, told apart from a call that got no answer.
struct StreakFetch
{
    bool answered = false;
    std::optional<TrodboardChampionStreak> streak;
};

class TrodboardManager : public QObject, public LeaderboardSync
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Built by the composition root")
    Q_PROPERTY(bool isOptedIn READ isOptedIn NOTIFY isOptedInChanged)
    Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY isSyncingChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool worldStatsLoading READ worldStatsLoading NOTIFY worldStatsLoadingChanged)
    Q_PROPERTY(bool isRefreshingWidgets READ isRefreshingWidgets NOTIFY isRefreshingWidgetsChanged)
    /// The last board load found the backend unreachable or failing (down, restarting); the next one that
    /// answers clears it.
    Q_PROPERTY(bool isBackendUnavailable READ isBackendUnavailable NOTIFY isBackendUnavailableChanged)

public:
    using Done = std::function<void()>;

    explicit TrodboardManager(TrodboardEnvironment environment, QObject* parent = nullptr);
    ~TrodboardManager() override;

    // Observed state.
    bool isOptedIn() const { return isOptedIn_; }
    bool isSyncing() const { return isSyncing_; }
    bool isLoading() const { return isLoading_; }
    TrodboardRankMode rankMode() const { return rankMode_; }
    TrodboardPeriod period() const { return period_; }
    const QList<TrodboardRow>& trodboardRows() const { return rows_; }
    std::optional<qint64> myRank() const { return myRank_; }
    /// The signed-in user's own row, with its rank, when the shown board's page (its first `boardPageSize`) is
    /// full and does not hold it; none otherwise.
    const std::optional<TrodboardRow>& ownRow() const { return ownRow_; }
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    QString errorMessageText() const { return errorMessage_.value_or(QString()); }
    void setErrorMessage(const std::optional<QString>& message);
    const QList<TrodboardGroup>& groups() const { return groups_; }
    const TrodboardBoard& selectedBoard() const { return selectedBoard_; }
    void setSelectedBoard(const TrodboardBoard& board);
    const QHash<QUuid, QList<TrodboardGroupMember>>& groupMembers() const { return groupMembers_; }
    const std::optional<WorldStats>& worldStats() const { return worldStats_; }
    const QList<TopCountry>& topCountries() const { return topCountries_; }
    bool worldStatsLoading() const { return worldStatsLoading_; }
    const std::optional<TrodboardChampionStreak>& championStreak() const { return championStreak_; }
    const QMap<QString, QList<TrodboardRow>>& cache() const { return cache_; }
    const QMap<QString, QList<TrodboardMonthWinner>>& monthWinnersCache() const { return monthWinnersCache_; }
    const QMap<QString, std::optional<TrodboardChampionStreak>>& streakCache() const { return streakCache_; }
    bool isRefreshingWidgets() const { return isRefreshingWidgets_; }
    bool isBackendUnavailable() const { return isBackendUnavailable_; }

    // Setters of the observed fields: a value equal to the stored one notifies nobody (the rows always notify).
    // They persist nothing.
    void setIsOptedIn(bool value);
    void setIsSyncing(bool value);
    void setIsLoading(bool value);
    void setRows(QList<TrodboardRow> rows);
    void setMyRank(std::optional<qint64> rank);
    void setOwnRow(const std::optional<TrodboardRow>& row);
    void setGroups(const QList<TrodboardGroup>& groups);
    void setWorldStatsLoading(bool value);
    void setChampionStreak(const std::optional<TrodboardChampionStreak>& streak);
    void setIsRefreshingWidgets(bool value);
    void setIsBackendUnavailable(bool value);

    /// What sign-out and account deletion ask of the leaderboard: the membership settings cleared, the user out of
    /// the world board, the widgets' snapshots and joined groups emptied (their timelines reloaded), the caches
    /// reset.
    void forgetSignedInUser();

    // Membership and groups.
    void refreshMembershipStatus(Done done = {});
    void optIn(Done done = {});
    void optOut(Done done = {});
    void loadMyGroups(Done done = {});
    void cacheJoinedGroups();
    void pruneWidgetSnapshots();
    void createGroup(const QString& name, std::function<void(std::optional<TrodboardGroup>)> done);
    /// None when the code is malformed or the backend refused the join (`errorMessage` says why).
    void joinGroup(const QString& code, std::function<void(std::optional<GroupJoin>)> done);
    void leaveGroup(const QUuid& id, const QDateTime& date, Done done = {});
    void deleteGroup(const QUuid& id, const QDateTime& date, Done done = {});
    TrodboardBoard fallbackBoard(const QUuid& excluding) const;
    /// Hands a failed call to the caller; sets no message.
    void renameGroup(const QUuid& id, const QString& name, backend::Completion done);
    void removeMember(const QUuid& groupId, const QUuid& userId, backend::Completion done);
    void loadMembers(const QUuid& groupId, Done done = {});

    // The daily upload. Asked while one runs, it sends nothing more and finishes with the running one.
    void uploadDailyStats(const QList<StepDailyRecord>& records, Done done = {});
    /// The upload as the data store, the launch and the background refresh hand it the records.
    void syncDailySteps(const QList<StepDailyRecord>& records, Done done) override;

    // Boards.
    void loadBoard(const QDateTime& date, Done done = {});
    void fetchBoardRows(const TrodboardBoard& board, TrodboardRankMode rankMode, const QString& day,
                        const std::optional<QString>& startDay,
                        std::function<void(backend::Result<QList<TrodboardRow>>)> done);
    /// The row cache key of a day, rank mode, period and board.
    static QString rowCacheKey(const QString& day, TrodboardRankMode rankMode, TrodboardPeriod period,
                               const TrodboardBoard& board);

    // Widget snapshots.
    void writeWidgetSnapshot(const QList<TrodboardRow>& rows, const TrodboardBoard& board, TrodboardRankMode rankMode);
    void refreshWidgetSnapshots(Done done = {}) override;

    // Board switches.
    void setRankMode(TrodboardRankMode mode, const QDateTime& date, Done done = {});
    void setPeriod(TrodboardPeriod period, const QDateTime& date, Done done = {});
    void selectBoard(const TrodboardBoard& board, const QDateTime& date, Done done = {});
    void resetCaches();

    // Month winners and the champion streak.
    void fetchMonthWinners(const QDateTime& month, std::function<void(QList<TrodboardMonthWinner>)> done);
    QString monthWinnersCacheKey(const QDateTime& month) const;
    static QDateTime streakAsOfDate(const QDateTime& date, const QDateTime& now, const DayCalendar& calendar);
    void refreshChampionStreak(const QDateTime& date, Done done = {});
    void fetchChampionStreak(const QDateTime& asOf, TrodboardRankMode rankMode, const TrodboardBoard& board,
                             std::function<void(StreakFetch)> done);

    // World totals.
    void loadWorldStatsIfNeeded(Done done = {});
    void loadWorldStatsAndTopCountries(Done done = {});

Q_SIGNALS:
    void isOptedInChanged();
    void isSyncingChanged();
    void isLoadingChanged();
    void rankModeChanged();
    void periodChanged();
    void trodboardRowsChanged();
    void myRankChanged();
    void ownRowChanged();
    void errorMessageChanged();
    void groupsChanged();
    void selectedBoardChanged();
    void groupMembersChanged();
    void worldStatsChanged();
    void topCountriesChanged();
    void worldStatsLoadingChanged();
    void championStreakChanged();
    void cacheChanged();
    void monthWinnersCacheChanged();
    void streakCacheChanged();
    void isRefreshingWidgetsChanged();
    void isBackendUnavailableChanged();

private:
    /// What one board load asks for, fixed when it starts.
    struct BoardRequest
    {
        QDateTime date;
        QString day;
        bool today = false;
        TrodboardBoard board;
        TrodboardRankMode rankMode = TrodboardRankMode::steps;
        TrodboardPeriod period = TrodboardPeriod::day;
        QString cacheKey;
        // The uploads that had reached the backend when the request was made.
        quint64 uploads = 0;
        bool sameBoardAs(const BoardRequest& other) const { return cacheKey == other.cacheKey; }
    };

    BoardRequest boardRequest(const QDateTime& date) const;
    /// The first day of the request's month for the month to date; none for one day.
    static std::optional<QString> startDayOf(const BoardRequest& request);
    /// The user's own row for a request's page of `rows`: none when the page holds it or is not full, else from
    /// the own-row cache (past days) or the backend. A failed call answers none: the page stands without it.
    void findOwnRow(const BoardRequest& request, const QList<TrodboardRow>& rows,
                    std::function<void(std::optional<TrodboardRow>)> done);
    void startBoardLoad(const BoardRequest& request, quint64 generation, QList<Done> waiters);
    void finishBoardLoad();
    std::optional<QUuid> currentUserId() const;
    std::optional<qint64> rankOf(const QList<TrodboardRow>& rows) const;
    void reloadRankingWidgets();
    void forgetMembership();
    void switchBoard(const TrodboardBoard& board, const QDateTime& date, Done done);
    /// Puts `board` on show with nothing of the board before it (rows, rank, its champion and month winners; an
    /// answer still on its way for it is dropped), without loading it. False when it was on show already.
    bool showBoard(const TrodboardBoard& board);
    void afterGroupLeft(const QUuid& id, const QDateTime& date, Done done);
    void refreshWidgetBoards(QList<TrodboardBoard> boards, const QString& today, Done done);

    /// Calls a remote procedure and reads its answer with `decode`; an unreadable answer is a decoding error.
    template <typename T, typename Decode>
    void call(const QString& function, const QJsonObject& params, Decode decode,
              std::function<void(backend::Result<T>)> done);

    TrodboardEnvironment env_;

    bool isOptedIn_ = false;
    bool isSyncing_ = false;
    bool isLoading_ = false;
    TrodboardRankMode rankMode_ = TrodboardRankMode::steps;
    TrodboardPeriod period_ = TrodboardPeriod::day;
    QList<TrodboardRow> rows_;
    std::optional<qint64> myRank_;
    std::optional<TrodboardRow> ownRow_;
    /// The own rows of past days' full pages, by row cache key (none: the user has no row on that board).
    QMap<QString, std::optional<TrodboardRow>> ownRowCache_;
    std::optional<QString> errorMessage_;
    QList<TrodboardGroup> groups_;
    TrodboardBoard selectedBoard_;
    QHash<QUuid, QList<TrodboardGroupMember>> groupMembers_;
    std::optional<WorldStats> worldStats_;
    QList<TopCountry> topCountries_;
    bool worldStatsLoading_ = false;
    std::optional<TrodboardChampionStreak> championStreak_;
    QMap<QString, QList<TrodboardRow>> cache_;
    QMap<QString, QList<TrodboardMonthWinner>> monthWinnersCache_;
    QMap<QString, std::optional<TrodboardChampionStreak>> streakCache_;
    bool isRefreshingWidgets_ = false;
    bool isBackendUnavailable_ = false;

    // Board loads: each request takes a new generation; only the newest one's answer reaches the screen.
    quint64 boardGeneration_ = 0;
    std::optional<BoardRequest> runningLoad_;
    QList<Done> runningWaiters_;
    std::optional<BoardRequest> pendingLoad_;
    QList<Done> pendingWaiters_;
    // A load asked after an upload went through does not join one sent before it: that answer lacks the upload.
    quint64 uploads_ = 0;
    QList<Done> syncWaiters_;
};

} // namespace vexlo::leaderboard
