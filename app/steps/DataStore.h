#pragma once

#include "app/steps/DataStoreServices.h"
#include "app/steps/RecordCaches.h"
#include "app/steps/StepDailyRecord.h"
#include "app/steps/StepMonthIndex.h"
#include "app/steps/StepQueries.h"
#include "app/steps/StepSettings.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>

#include "platform/core/WorkItem.h"
#include "platform/health/HealthTypes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace vexlo {

class HealthSync;
class SerialQueue;
struct DayTotals;
struct FetchedDays;

namespace health {
class HealthStore;
} // namespace health

/// The one store of step data that the screens observe: the stored step days and their caches, the selected
/// period's summary, the welcome and encouraging lines, the streak, and the health-store fetches that fill them.
///
/// All state lives on the GUI thread; health-store answers and the cache rebuild come back to it before they are
/// assigned. Every observed field notifies only on a real change, except the work items and closures, which
/// notify on every assignment.
class DataStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY isSyncingChanged)
    Q_PROPERTY(bool isSyncCompleted READ isSyncCompleted NOTIFY isSyncCompletedChanged)
    Q_PROPERTY(
        int workoutDataVersion READ workoutDataVersion WRITE setWorkoutDataVersion NOTIFY workoutDataVersionChanged)
    Q_PROPERTY(QList<StepDailyRecord> stepDailyRecords READ stepDailyRecords NOTIFY stepDailyRecordsChanged)
    Q_PROPERTY(QMap<QDateTime, QString> weeklyMessages READ weeklyMessages NOTIFY weeklyMessagesChanged)
    Q_PROPERTY(QMap<QDateTime, QString> monthlyMessages READ monthlyMessages NOTIFY monthlyMessagesChanged)
    Q_PROPERTY(RecordsByKey monthlyRecordsCache READ monthlyRecordsCache NOTIFY monthlyRecordsCacheChanged)
    Q_PROPERTY(RecordsByKey weeklyRecordsCache READ weeklyRecordsCache NOTIFY weeklyRecordsCacheChanged)
    Q_PROPERTY(QSet<QString> monthsWithGoalAchieved READ monthsWithGoalAchieved NOTIFY monthsWithGoalAchievedChanged)
    Q_PROPERTY(QSet<QString> weeksWithGoalAchieved READ weeksWithGoalAchieved NOTIFY weeksWithGoalAchievedChanged)
    Q_PROPERTY(bool isFetchingMissingRecords READ isFetchingMissingRecords NOTIFY isFetchingMissingRecordsChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)
    Q_PROPERTY(
        int celebrationTrigger READ celebrationTrigger WRITE setCelebrationTrigger NOTIFY celebrationTriggerChanged)
    Q_PROPERTY(qint64 stepCount READ stepCount NOTIFY stepCountChanged)
    Q_PROPERTY(double distance READ distance NOTIFY distanceChanged)
    Q_PROPERTY(double calories READ calories NOTIFY caloriesChanged)
    Q_PROPERTY(qint64 flightsClimbed READ flightsClimbed NOTIFY flightsClimbedChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(int currentStreakCount READ currentStreakCount NOTIFY currentStreakCountChanged)
    Q_PROPERTY(QString welcomeMessage READ welcomeMessage NOTIFY welcomeMessageChanged)
    Q_PROPERTY(double stepProgress READ stepProgress NOTIFY stepProgressChanged)
    Q_PROPERTY(QDateTime selectedDate READ selectedDate NOTIFY selectedDateChanged)
    Q_PROPERTY(int lastMessageHour READ lastMessageHour NOTIFY lastMessageHourChanged)

public:
    using RecordsByKey = QHash<QString, QList<StepDailyRecord>>;
    using Completion = std::function<void()>;
    using Progress = std::function<void(int done, int total)>;

    /// A store on `healthStore` (tests create their own; the composition root's uses the process-wide one), which
    /// asks `services` (the workout side, built before it, and the application's state). `healthAccess` is what its
    /// authorization request asks for: the composition root hands every type the app writes and reads, so that the
    /// first request asks for all of them in one sheet; the store's own types are always part of it.
    DataStore(health::HealthStore& healthStore, const DataStoreServices& services,
              health::AccessRequest healthAccess = {}, QObject* parent = nullptr);
    ~DataStore() override;

    /// The date from which a fetch reads the whole history.
    static QDateTime distantPast();

    health::HealthStore& healthStore() const { return health_; }

    // Observed state ---------------------------------------------------------------------------------------
    bool isSyncing() const { return isSyncing_; }
    bool isSyncCompleted() const { return isSyncCompleted_; }
    /// The root view sets it back to false once it has shown that the first sync finished.
    void setIsSyncCompleted(bool value);
    int workoutDataVersion() const { return workoutDataVersion_; }
    void setWorkoutDataVersion(int version);
    const QList<StepDailyRecord>& stepDailyRecords() const { return stepDailyRecords_; }
    /// Every assignment, also of an equal list, schedules the cache rebuild.
    void setStepDailyRecords(QList<StepDailyRecord> records);
    /// The stored days by month in `zone` (GUI thread): built on the first ask after the days or the zone changed, then
    /// the same for every reader.
    std::shared_ptr<const StepMonthIndex> stepMonthIndex(const QTimeZone& zone) const;
    const QMap<QDateTime, QString>& weeklyMessages() const { return weeklyMessages_; }
    const QMap<QDateTime, QString>& monthlyMessages() const { return monthlyMessages_; }
    const RecordsByKey& monthlyRecordsCache() const { return monthlyRecordsCache_; }
    const RecordsByKey& weeklyRecordsCache() const { return weeklyRecordsCache_; }
    const QSet<QString>& monthsWithGoalAchieved() const { return monthsWithGoalAchieved_; }
    const QSet<QString>& weeksWithGoalAchieved() const { return weeksWithGoalAchieved_; }
    const std::optional<QString>& lastChartRecordsRefreshKey() const { return lastChartRecordsRefreshKey_; }
    bool isFetchingMissingRecords() const { return isFetchingMissingRecords_; }
    const std::optional<QDateTime>& pendingFetchMissingStartDate() const { return pendingFetchMissingStartDate_; }
    qsizetype pendingFetchMissingCompletionCount() const { return pendingFetchMissingCompletions_.size(); }
    bool isRefreshing() const { return isRefreshing_; }
    /// Called when a refresh carries the selected period across its goal.
    void setOnProgressCompleted(Completion callback);
    int celebrationTrigger() const { return celebrationTrigger_; }
    void setCelebrationTrigger(int value);
    qint64 stepCount() const { return stepCount_; }
    double distance() const { return distance_; }
    double calories() const { return calories_; }
    qint64 flightsClimbed() const { return flightsClimbed_; }
    const QString& message() const { return message_; }
    int currentStreakCount() const { return currentStreakCount_; }
    const QString& welcomeMessage() const { return welcomeMessage_; }
    double stepProgress() const { return stepProgress_; }
    const QDateTime& selectedDate() const { return selectedDate_; }
    int lastMessageHour() const { return lastMessageHour_; }
    bool isCacheRebuildPending() const { return cacheRebuildWorkItem_.isPending(); }

    // Once-a-day notification state, kept in the app-group suite.
    std::optional<QDateTime> goalNotificationLastCheckDate() const;
    void setGoalNotificationLastCheckDate(const std::optional<QDateTime>& date);
    bool hasSentGoalNotificationToday() const;
    void setHasSentGoalNotificationToday(bool sent);
    std::optional<QDateTime> milestoneNotificationLastCheckDate() const;
    void setMilestoneNotificationLastCheckDate(const std::optional<QDateTime>& date);
    bool hasSentMilestoneNotificationToday() const;
    void setHasSentMilestoneNotificationToday(bool sent);

    // Caches -----------------------------------------------------------------------------------------------
    Q_INVOKABLE QString monthKey(const QDateTime& date) const;
    Q_INVOKABLE QString weekKey(const QDateTime& date) const;
    void scheduleCacheRebuild();
    /// Stores the days under "stepRecords" and reloads the widgets. An empty list never replaces stored days.
    void saveRecords();
    void rebuildCachesNow();
    void rebuildCaches();
    void seedGoalChangeLogIfNeeded();
    static QDateTime weekStart(const QDateTime& date, const QString& weekStartsOn);

    /// Brings the displayed day's progress, today's message, the summaries and the caches in line with the
    /// stored goal, after the goal changed.
    void refreshForGoalChange();
    /// Today's steps as stored, whatever day is displayed.
    qint64 todayStepCount() const;

    // Health-store fetches ---------------------------------------------------------------------------------
    /// Fetches every day from the health store and then replaces the stored days with them in one step; when the
    /// health store does not answer the stored days are kept. `completion` runs either way, on the main thread,
    /// told whether the health store answered.
    void refetchAllRecords(std::function<void(bool answered)> completion);
    void fetchMissingRecords(int lastDays, Completion completion = {});
    void fetchMissingRecords(const QDateTime& from, Progress progress = {}, Completion completion = {});
    void fetchHourlySteps(const QDateTime& date, std::function<void(QList<HourlyStepData>)> completion);
    /// The hours of every day from `from` to `to` (both included) that has steps, from the health store: most stored
    /// days were never loaded hour by hour. Called back on the GUI thread.
    void fetchHourlyStepsByDay(QDate from, QDate to,
                               std::function<void(QHash<QDate, QList<HourlyStepData>>)> completion);
    StepDailyRecord record(const QDateTime& date) const;
    void loadDay(const QDateTime& date, bool forceRefresh, std::function<void(StepDailyRecord)> completion = {});
    /// The cumulative steps of an interval; none when there are none or the query failed. Called back on the
    /// health store's queue.
    void fetchStepCount(const QDateTime& from, const QDateTime& to,
                        std::function<void(std::optional<qint64>)> completion);

    // Selected period --------------------------------------------------------------------------------------
    void refreshSteps(const QDateTime& date, Completion completion = {});
    void refreshChartRecords(CalendarViewMode mode, const QDateTime& date);
    /// Forgets which period the range chart last loaded, so its next refresh loads again.
    void resetChartRecordsRefreshKey();

    // Authorization and observers --------------------------------------------------------------------------
    /// `completion` is called on the health store's queue.
    void requestHealthAuthorization(std::function<void(bool)> completion = {});
    /// Observes step changes in the background: each fetches the recent days, the shown day and the older days
    /// written since the whole history was read.
    void enableStepUpdates();
    void enableWorkoutUpdates();
    /// Asks the workout side to import; `completion` runs once it has ended.
    void fetchWorkouts(Completion completion = {});
    /// Announces `newWorkoutCheckDue`.
    void handleNewWorkout();

    // Queries ----------------------------------------------------------------------------------------------
    QList<HourlyStepData> storedHourlySteps(const QDateTime& date) const;
    QList<StepDailyRecord> records(AverageBaselineWindow window) const;
    std::optional<qint64> averageDailySteps(AverageBaselineWindow window) const;
    std::optional<qint64> averageWeeklySteps(AverageBaselineWindow window) const;
    std::optional<qint64> averageMonthlySteps(AverageBaselineWindow window) const;
    /// The week's records for its chart: the running week has a zero placeholder for each day without a record.
    QList<StepDailyRecord> weekRecords(const QDateTime& date) const;
    /// The week's stored records only, for its sums and averages.
    QList<StepDailyRecord> storedWeekRecords(const QDateTime& date) const;
    QList<StepDailyRecord> completedWeek(const QList<StepDailyRecord>& records, const QDateTime& date) const;
    QList<StepDailyRecord> monthRecords(const QDateTime& date) const;

    // Messages ---------------------------------------------------------------------------------------------
    EncouragingMessageKey dailyMessageKey(qint64 steps) const;
    QString weeklyMessageText(qint64 steps) const;
    QString monthlyMessageText(qint64 steps) const;
    /// The keys of `weeklyMessages` and `monthlyMessages`: the start of the first day of the week (by the
    /// weekStartsOn setting) or of the month that holds the date, so that every instant of a period finds the
    /// period's one entry.
    QDateTime weeklyMessageKey(const QDateTime& date) const;
    QDateTime monthlyMessageKey(const QDateTime& date) const;
    /// The message kept for the week or the month that holds `date`; when there is none yet, a new one for
    /// `steps` (weeklyMessageText / monthlyMessageText), kept under the period's key and returned.
    QString weeklyMessage(const QDateTime& date, qint64 steps);
    QString monthlyMessage(const QDateTime& date, qint64 steps);
    static qint64 milestoneBand(qint64 steps);
    Q_INVOKABLE void refreshTodayMessage();
    Q_INVOKABLE void updateWelcomeMessage(bool force = false);

    // Streak and once-a-day notifications ------------------------------------------------------------------
    void refreshStreak(const QDateTime& asOf);
    void checkGoalNotification(qint64 steps, bool isAppActive);
    void checkMilestoneNotification(qint64 steps, bool isAppActive);
    void resetDailyNotificationState();

    /// The eleven greetings of the day part that holds `hour`, in order.
    static QStringList welcomeTexts(int hour);

Q_SIGNALS:
    void isSyncingChanged();
    void isSyncCompletedChanged();
    void workoutDataVersionChanged();
    void stepDailyRecordsChanged();
    void weeklyMessagesChanged();
    void monthlyMessagesChanged();
    void monthlyRecordsCacheChanged();
    void weeklyRecordsCacheChanged();
    void lastChartRecordsRefreshKeyChanged();
    void monthsWithGoalAchievedChanged();
    void weeksWithGoalAchievedChanged();
    void cacheRebuildWorkItemChanged();
    void isFetchingMissingRecordsChanged();
    void pendingFetchMissingStartDateChanged();
    void pendingFetchMissingCompletionsChanged();
    void isRefreshingChanged();
    void onProgressCompletedChanged();
    void celebrationTriggerChanged();
    void stepCountChanged();
    void distanceChanged();
    void caloriesChanged();
    void flightsClimbedChanged();
    void messageChanged();
    void currentStreakCountChanged();
    void welcomeMessageChanged();
    void stepProgressChanged();
    void selectedDateChanged();
    void lastMessageHourChanged();
    void fetchStepCountWorkItemChanged();
    void animationWorkItemChanged();
    /// Today's day was loaded: the week's and the month's records, today's steps, km and kcal (for the watch).
    void todayLoaded(const QList<StepDailyRecord>& week, const QList<StepDailyRecord>& month, double steps,
                     double distance, double calories);
    /// The day records took in what the health store answered (missing days merged, today loaded, a re-sync):
    /// the whole list, after the call that changed them has returned, for the leaderboard's copy.
    void daysMerged(const QList<StepDailyRecord>& records);
    /// A cache rebuild has been assigned (for tests and benchmarks that wait for it).
    void cachesRebuilt();
    /// The stored days changed, or a fetch found them up to date: the step widgets' timelines are out of date.
    void widgetTimelinesOutdated();
    /// Today's steps were loaded from the health store (after its goal and halfway checks), so that the daily
    /// reminders stop once the goal is reached.
    void todayStepsLoaded(qint64 steps);
    /// The shown day, today, was refreshed: its steps against the stored goal, after the call has returned (the
    /// app lock opens on them).
    void todayStepsRefreshed(qint64 steps, qint64 goal);
    /// Today's goal was reached for the first time today, after the call that found it has returned; `isAppActive`
    /// is the application's state when the steps were checked.
    void goalReached(qint64 steps, qint64 goal, bool isAppActive);
    /// Today's steps passed half the goal for the first time today, after the call that found it has returned.
    void halfwayReached(qint64 steps, bool isAppActive);
    /// The once-a-day notification state started a new day: what was posted for the goal is forgotten.
    void goalNotificationsReset();
    /// The health store's workouts changed and the import that followed has ended: the newest workout may just
    /// have ended, and its follow-up (completion notification, start location) looks.
    void newWorkoutCheckDue();

private:
    friend class HealthSync; // sets the syncing flag

    /// What one missing-day fetch was asked for.
    struct FetchRequest
    {
        QDateTime startDay;
        QDate today;
        int dayCount = 0;
        bool wholeHistory = false;
        Progress progress;
        Completion completion;
    };

    void performFetchMissingRecords(const QDateTime& from, Progress progress, Completion completion);
    void mergeFetchedDays(const FetchRequest& request, const FetchedDays& fetched);
    void finishFetch(const QDateTime& startDay, const Completion& completion);
    void announceDaysMergedLater();
    void applyLoadedDay(const QDateTime& date, const DayTotals& totals,
                        const std::function<void(StepDailyRecord)>& completion);
    void refreshDaySteps(const QDateTime& date, Completion completion);
    void refreshPeriodSteps(const QDateTime& date, bool month, Completion completion);
    void schedulePeriodResult(const QDateTime& date, bool month, QList<QDateTime> days, Completion completion);
    void scheduleProgressCheck(const QDateTime& capturedDate, double progress, bool wasBelow, int granularity);
    void publishTotals(qint64 steps, double distance, double calories, std::optional<qint64> flights);
    void loadStoredRecords();
    /// Whether the health store answered (the days were replaced).
    bool replaceRecords(const FetchedDays& fetched, QDate today);
    void setSelectedDate(const QDateTime& date);
    void setIsRefreshing(bool value);
    void setMessage(const QString& text);
    void setStepProgress(double value);
    void setIsSyncing(bool value);
    void setIsFetchingMissingRecords(bool value);
    void setPendingFetchMissingStartDate(const std::optional<QDateTime>& date);
    void setCurrentStreakCount(int value);
    void setWeeklyMessages(const QMap<QDateTime, QString>& messages);
    void setMonthlyMessages(const QMap<QDateTime, QString>& messages);
    void setFetchStepCountWorkItem(WorkItem item);
    void setAnimationWorkItem(WorkItem item);
    void setCacheRebuildWorkItem(WorkItem item);
    void assignCaches(const RecordCaches& caches);

    health::HealthStore& health_;
    DataStoreServices services_;
    std::shared_ptr<std::atomic<bool>> alive_;

    bool isSyncing_ = false;
    bool isSyncCompleted_ = false;
    int workoutDataVersion_ = 0;
    QList<StepDailyRecord> stepDailyRecords_;
    mutable std::shared_ptr<const StepMonthIndex> stepMonthIndex_;
    QMap<QDateTime, QString> weeklyMessages_;
    QMap<QDateTime, QString> monthlyMessages_;
    RecordsByKey monthlyRecordsCache_;
    RecordsByKey weeklyRecordsCache_;
    std::optional<QString> lastChartRecordsRefreshKey_;
    QSet<QString> monthsWithGoalAchieved_;
    QSet<QString> weeksWithGoalAchieved_;
    std::unique_ptr<SerialQueue> cacheQueue_;
    WorkItem cacheRebuildWorkItem_;
    std::chrono::milliseconds cacheRebuildDebounceDelay_{1000};
    bool isFetchingMissingRecords_ = false;
    std::optional<QDateTime> pendingFetchMissingStartDate_;
    QList<Completion> pendingFetchMissingCompletions_;
    bool isRefreshing_ = false;
    Completion onProgressCompleted_;
    int celebrationTrigger_ = 0;
    qint64 stepCount_ = 0;
    double distance_ = 0;
    double calories_ = 0;
    qint64 flightsClimbed_ = 0;
    QString message_;
    int currentStreakCount_ = 0;
    QString welcomeMessage_;
    double stepProgress_ = 0;
    QDateTime selectedDate_;
    int lastMessageHour_ = -1;
    WorkItem fetchStepCountWorkItem_;
    WorkItem animationWorkItem_;
    std::unique_ptr<HealthSync> sync_;

    /// The stored "stepRecords" could not be read: it is kept as it is until a fetch of the whole history has
    /// rebuilt the days, so that nothing the user had is overwritten by a partial list.
    bool keepUndecodableStoredRecords_ = false;
};

} // namespace vexlo
