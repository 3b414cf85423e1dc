#pragma once

#include "app/shell/links/TrodboardBoard.h"
#include "app/workouts/model/WorkoutData.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>

#include <optional>

namespace vexlo {

/// The navigation state that outlives screens and can be set from outside the view tree: the selected main tab,
/// the workout to open in detail, the month the history shows, and three one-shot requests (a group invite code,
/// a leaderboard board, a workout search) that wait until the screen that handles them takes them.
///
/// Producers write a field; the consumer reads it and writes none. Every write notifies only when the value
/// really changes. Lives on the GUI thread.
class NavigationManager : public QObject
{
    Q_OBJECT
    /// The tab container's tab value (its two layouts give the values different screens).
    Q_PROPERTY(qint64 selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(bool hasWorkoutToShow READ hasWorkoutToShow NOTIFY workoutToShowChanged)
    /// The workout type of the workout to show, "" when there is none.
    Q_PROPERTY(QString workoutToShowType READ workoutToShowType NOTIFY workoutToShowChanged)
    /// The identifier of the workout to show (upper-case UUID text), "" when there is none.
    Q_PROPERTY(QString workoutToShowId READ workoutToShowId NOTIFY workoutToShowChanged)
    /// Any instant inside the month the history calendar shows.
    Q_PROPERTY(QDateTime historySelectedMonth READ historySelectedMonth WRITE setHistorySelectedMonth NOTIFY
                   historySelectedMonthChanged)
    /// Text, or undefined when no code waits.
    // QVariant: views tell "none waits" (undefined) from an empty text.
    Q_PROPERTY(QVariant pendingGroupInviteCode READ pendingGroupInviteCodeValue WRITE setPendingGroupInviteCodeValue
                   NOTIFY pendingGroupInviteCodeChanged)
    /// The board key ("world", "group:<UUID>"), or undefined when no board waits.
    // QVariant: views tell "none waits" (undefined) from an empty text.
    Q_PROPERTY(QVariant pendingTrodboardBoard READ pendingTrodboardBoardValue WRITE setPendingTrodboardBoardValue NOTIFY
                   pendingTrodboardBoardChanged)
    /// Text, or undefined when no search waits.
    // QVariant: views tell "none waits" (undefined) from an empty text.
    Q_PROPERTY(QVariant pendingSearchTerm READ pendingSearchTermValue WRITE setPendingSearchTermValue NOTIFY
                   pendingSearchTermChanged)

public:
    /// A fresh state: tab 0, nothing pending, no workout to show, the history at the month of now.
    explicit NavigationManager(QObject* parent = nullptr);

    qint64 selectedTab() const { return selectedTab_; }
    void setSelectedTab(qint64 tab);

    const std::optional<WorkoutData>& workoutToShow() const { return workoutToShow_; }
    void setWorkoutToShow(const std::optional<WorkoutData>& workout);
    /// Opens the workout's detail screen; leaves the selected tab as it is.
    void showWorkout(const WorkoutData& workout) { setWorkoutToShow(workout); }
    /// Called when the detail screen closes.
    Q_INVOKABLE void clearWorkoutToShow() { setWorkoutToShow(std::nullopt); }
    bool hasWorkoutToShow() const { return workoutToShow_.has_value(); }
    QString workoutToShowType() const { return workoutToShow_ ? workoutToShow_->workoutType : QString(); }
    QString workoutToShowId() const
    {
        return workoutToShow_ ? workoutToShow_->id.toString(QUuid::WithoutBraces).toUpper() : QString();
    }

    const QDateTime& historySelectedMonth() const { return historySelectedMonth_; }
    void setHistorySelectedMonth(const QDateTime& month);

    const std::optional<QString>& pendingGroupInviteCode() const { return pendingGroupInviteCode_; }
    void setPendingGroupInviteCode(const std::optional<QString>& code);
    const std::optional<TrodboardBoard>& pendingTrodboardBoard() const { return pendingTrodboardBoard_; }
    void setPendingTrodboardBoard(const std::optional<TrodboardBoard>& board);
    const std::optional<QString>& pendingSearchTerm() const { return pendingSearchTerm_; }
    void setPendingSearchTerm(const std::optional<QString>& term);

    QVariant pendingGroupInviteCodeValue() const;
    void setPendingGroupInviteCodeValue(const QVariant& value);
    QVariant pendingTrodboardBoardValue() const;
    void setPendingTrodboardBoardValue(const QVariant& value);
    QVariant pendingSearchTermValue() const;
    void setPendingSearchTermValue(const QVariant& value);

Q_SIGNALS:
    void selectedTabChanged();
    void workoutToShowChanged();
    void historySelectedMonthChanged();
    void pendingGroupInviteCodeChanged();
    void pendingTrodboardBoardChanged();
    void pendingSearchTermChanged();

private:
    qint64 selectedTab_ = 0;
    std::optional<WorkoutData> workoutToShow_;
    QDateTime historySelectedMonth_;
    std::optional<QString> pendingGroupInviteCode_;
    std::optional<TrodboardBoard> pendingTrodboardBoard_;
    std::optional<QString> pendingSearchTerm_;
};

} // namespace vexlo
