/*
 * Holds the step days in memory and keeps everything derived from them in line: stored copy, month
 * and week caches, streak, message texts and once-a-day notifications. Days come from the defaults
 * suite at start and later from the health store, through the missing-day fetch, the full re-sync
 * or the loading of a single day. Each of these builds a new list and installs it with
 * setStepDailyRecords, which schedules a debounced cache rebuild on a background queue. Writing
 * the list back is a separate step that has to follow the installation. Asynchronous callbacks
 * come back through a QPointer, and the published state belongs to the main thread.
 */
#include "app/steps/DataStore.h"

#include "app/settings/Settings.h"
#include "app/settings/StepGoalHistory.h"

#include "app/foundation/DayCalendar.h"
#include "app/foundation/SaturatingMath.h"
#include "app/steps/DayLoading.h"
#include "app/steps/GoalNotificationRules.h"
#include "app/steps/HealthSync.h"
#include "app/steps/HistoryFetch.h"
#include "app/steps/RecordCoding.h"
#include "app/steps/StepMessages.h"
#include "app/steps/StepStreak.h"
#include "platform/core/Assign.h"
#include "platform/core/Clock.h"
#include "platform/core/DispatchGroup.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/SerialQueue.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/health/HealthStore.h"

#include <QPointer>
#include <QRandomGenerator>

#include <algorithm>

namespace vexlo {
namespace {

const QString stepRecordsKey = QStringLiteral("stepRecords");

const QString logTag = QStringLiteral("DataStore");

// The span in which a delayed progress check still counts as being about the same period. It
// travels as a plain int, and the month value is handled by the default branch of the switch in
// scheduleProgressCheck.
enum Granularity { dayGranularity, weekGranularity, monthGranularity };

// Tells whether a stored value holds no days: no value at all, an empty list, blank text or the
// text "[]". A value of another type counts as content, so saveRecords will not put an empty list
// over it.
bool storedValueIsEmpty(const QVariant& value)
{
    if (!value.isValid())
        return true;
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList().isEmpty();
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().isEmpty() || value.toString().trimmed() == QLatin1String("[]");
    return false;
}

} // namespace

QDateTime DataStore::distantPast()
{
    // Doubles as a marker: a missing-day fetch that starts here or earlier is treated as one of
    // the whole history.
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

DataStore::DataStore(health::HealthStore& healthStore, const DataStoreServices& services,
                     health::AccessRequest healthAccess, QObject* parent)
    : QObject(parent), health_(healthStore), services_(services), alive_(std::make_shared<std::atomic<bool>>(true)),
      cacheQueue_(std::make_unique<SerialQueue>(QStringLiteral("com.vexlo.recordsCache"))), selectedDate_(Clock::now()),
      sync_(std::make_unique<HealthSync>(*this, healthStore, std::move(healthAccess)))
{
    // The order matters. The stored days must be in place before the caches and the streak are
    // computed from them, and the goal log must be seeded before the cache rebuild takes its copy
    // of it. The caches are still empty when the constructor returns, because rebuildCachesNow
    // skips only the delay and the build itself runs on the queue.
    loadStoredRecords();
    services_.workouts.migrateRepositoryIfNeeded();
    seedGoalChangeLogIfNeeded();
    updateWelcomeMessage(false);
    rebuildCachesNow();
    refreshStreak(Clock::now());
}

DataStore::~DataStore()
{
    // The flag comes first, so a cache build still waiting on the queue gives up before it starts
    // its work. Cancelling the work items stops the delayed calls. The sync object was given this
    // store at construction, so it is destroyed here while the store's members still exist.
    alive_->store(false);
    cacheRebuildWorkItem_.cancel();
    fetchStepCountWorkItem_.cancel();
    animationWorkItem_.cancel();
    sync_.reset();
}

void DataStore::loadStoredRecords()
{
    const QVariant stored = services_.settings.persistentValue(stepRecordsKey);
    RecordCoding::StepRecordList decoded = RecordCoding::decodeStepRecords(stored, StepSettings::stepGoal());
    // Unreadable data raises a flag that makes saveRecords do nothing, so the stored value
    // survives until a whole-history fetch or a re-sync has replaced the days.
    if (decoded.undecodable) {
        keepUndecodableStoredRecords_ = true;
        Log::line(logTag, QStringLiteral("Could not decode the stored step days (%1); keeping them until the "
                                         "health store has rebuilt the days")
                              .arg(decoded.error));
    }
    if (decoded.droppedImpossible > 0)
        Log::line(logTag,
                  QStringLiteral("Dropped %1 stored step days with impossible values").arg(decoded.droppedImpossible));
    // Assigned directly rather than through the setter, so there is no change signal and no
    // delayed rebuild. The constructor starts the rebuild itself once the goal log is ready.
    stepDailyRecords_ = std::move(decoded.records);
}

// Observed setters --------------------------------------------------------------------------------------------

void DataStore::setWorkoutDataVersion(int version)
{
    // This setter and the similar ones below signal only when assign reports a change, so writing
    // the same value again does not wake the bindings.
    if (assign(workoutDataVersion_, version))
        Q_EMIT workoutDataVersionChanged();
}

void DataStore::setStepDailyRecords(QList<StepDailyRecord> records)
{
    // The comparison has to come before the move, which gives up the old list. The rebuild is
    // scheduled even when the lists are equal, and the debounce folds a run of such calls into one
    // build.
    const bool changed = stepDailyRecords_ != records;
    stepDailyRecords_ = std::move(records);
    if (changed)
        Q_EMIT stepDailyRecordsChanged();
    scheduleCacheRebuild();
}

std::shared_ptr<const StepMonthIndex> DataStore::stepMonthIndex(const QTimeZone& zone) const
{
    // The index holds the list it was built from: any change gives the store a new list and the index away.
    if (!stepMonthIndex_ || !stepMonthIndex_->indexes(stepDailyRecords_, zone))
        stepMonthIndex_ = std::make_shared<const StepMonthIndex>(stepDailyRecords_, zone);
    // Callers share ownership, so an index already handed out stays usable after a later call has
    // replaced it with one for a newer list or another time zone.
    return stepMonthIndex_;
}

void DataStore::setOnProgressCompleted(Completion callback)
{
    onProgressCompleted_ = std::move(callback);
    Q_EMIT onProgressCompletedChanged();
}

void DataStore::setCelebrationTrigger(int value)
{
    if (assign(celebrationTrigger_, value))
        Q_EMIT celebrationTriggerChanged();
}

void DataStore::setSelectedDate(const QDateTime& date)
{
    if (assign(selectedDate_, date))
        Q_EMIT selectedDateChanged();
}

void DataStore::setIsRefreshing(bool value)
{
    if (assign(isRefreshing_, value))
        Q_EMIT isRefreshingChanged();
}

void DataStore::setMessage(const QString& text)
{
    if (assign(message_, text))
        Q_EMIT messageChanged();
}

void DataStore::setStepProgress(double value)
{
    if (assign(stepProgress_, value))
        Q_EMIT stepProgressChanged();
}

void DataStore::setIsSyncing(bool value)
{
    if (assign(isSyncing_, value))
        Q_EMIT isSyncingChanged();
}

void DataStore::setIsSyncCompleted(bool value)
{
    if (assign(isSyncCompleted_, value))
        Q_EMIT isSyncCompletedChanged();
}

void DataStore::setIsFetchingMissingRecords(bool value)
{
    if (assign(isFetchingMissingRecords_, value))
        Q_EMIT isFetchingMissingRecordsChanged();
}

void DataStore::setPendingFetchMissingStartDate(const std::optional<QDateTime>& date)
{
    if (assign(pendingFetchMissingStartDate_, date))
        Q_EMIT pendingFetchMissingStartDateChanged();
}

void DataStore::setCurrentStreakCount(int value)
{
    if (assign(currentStreakCount_, value))
        Q_EMIT currentStreakCountChanged();
}

void DataStore::setWeeklyMessages(const QMap<QDateTime, QString>& messages)
{
    if (assign(weeklyMessages_, messages))
        Q_EMIT weeklyMessagesChanged();
}

void DataStore::setMonthlyMessages(const QMap<QDateTime, QString>& messages)
{
    if (assign(monthlyMessages_, messages))
        Q_EMIT monthlyMessagesChanged();
}

void DataStore::setFetchStepCountWorkItem(WorkItem item)
{
    // Work items are stored without a comparison, so this setter and the two after it signal on
    // each call, also when a blank item takes the place of a cancelled one.
    fetchStepCountWorkItem_ = std::move(item);
    Q_EMIT fetchStepCountWorkItemChanged();
}

void DataStore::setAnimationWorkItem(WorkItem item)
{
    animationWorkItem_ = std::move(item);
    Q_EMIT animationWorkItemChanged();
}

void DataStore::setCacheRebuildWorkItem(WorkItem item)
{
    cacheRebuildWorkItem_ = std::move(item);
    Q_EMIT cacheRebuildWorkItemChanged();
}

void DataStore::publishTotals(qint64 steps, double distance, double calories, std::optional<qint64> flights)
{
    // Each total signals by itself, so a listener to stepCountChanged can still read the old
    // distance and calories. Without a flights value the earlier count stays, which is how the
    // week and month refreshes call this.
    if (assign(stepCount_, steps))
        Q_EMIT stepCountChanged();
    if (assign(distance_, distance))
        Q_EMIT distanceChanged();
    if (assign(calories_, calories))
        Q_EMIT caloriesChanged();
    if (flights && assign(flightsClimbed_, *flights))
        Q_EMIT flightsClimbedChanged();
}

// Once-a-day notification state -------------------------------------------------------------------------------

std::optional<QDateTime> DataStore::goalNotificationLastCheckDate() const
{
    return Settings::goalNotificationLastCheckDate().read();
}

void DataStore::setGoalNotificationLastCheckDate(const std::optional<QDateTime>& date)
{
    Settings::goalNotificationLastCheckDate().write(date);
}

bool DataStore::hasSentGoalNotificationToday() const
{
    // The answer comes from a stored date rather than a flag, so it turns false by itself at
    // midnight. A notification sent on Monday at 21:00 is kept as Monday 00:00, which reads as
    // true until the day ends and as false on Tuesday.
    const auto sent = Settings::goalNotificationLastSentDate().read();
    return sent && DayCalendar::current().isSameDay(*sent, Clock::now());
}

void DataStore::setHasSentGoalNotificationToday(bool sent)
{
    // True stores the start of today, and false removes the date so that the day counts as not yet
    // notified.
    Settings::goalNotificationLastSentDate().write(sent ? std::optional(DayCalendar::current().startOfDay(Clock::now()))
                                                        : std::nullopt);
}

std::optional<QDateTime> DataStore::milestoneNotificationLastCheckDate() const
{
    return Settings::milestoneNotificationLastCheckDate().read();
}

void DataStore::setMilestoneNotificationLastCheckDate(const std::optional<QDateTime>& date)
{
    Settings::milestoneNotificationLastCheckDate().write(date);
}

bool DataStore::hasSentMilestoneNotificationToday() const
{
    // The same day comparison as for the goal notification, on a date of its own, so sending one
    // of the two does not mark the other as sent.
    const auto sent = Settings::milestoneNotificationLastSentDate().read();
    return sent && DayCalendar::current().isSameDay(*sent, Clock::now());
}

void DataStore::setHasSentMilestoneNotificationToday(bool sent)
{
    Settings::milestoneNotificationLastSentDate().write(
        sent ? std::optional(DayCalendar::current().startOfDay(Clock::now())) : std::nullopt);
}

// Caches ------------------------------------------------------------------------------------------------------

QString DataStore::monthKey(const QDateTime& date) const
{
    return vexlo::monthKey(DayCalendar::current().dayOf(date));
}

QString DataStore::weekKey(const QDateTime& date) const
{
    // A week is named by the key of its first day, so the result depends on the week-start
    // setting. Wednesday the 15th belongs to the key of the 13th when weeks start on Monday, and
    // to that of the 12th when they start on Sunday.
    const QDate day = DayCalendar::current().dayOf(date);
    return dayKey(DayCalendar::weekStartDay(day, StepSettings::weekStartsOn()));
}

QDateTime DataStore::weekStart(const QDateTime& date, const QString& weekStartsOn)
{
    return DayCalendar::current().startOfWeek(date, weekStartsOn);
}

void DataStore::scheduleCacheRebuild()
{
    // Each call drops the waiting rebuild and starts the delay again, so a burst of changed days,
    // such as a month being loaded day by day, leads to one rebuild after the last of them.
    cacheRebuildWorkItem_.cancel();
    QPointer<DataStore> self(this);
    setCacheRebuildWorkItem(WorkItem::schedule(cacheRebuildDebounceDelay_, [self] {
        if (self)
            self->rebuildCaches();
    }));
}

void DataStore::rebuildCachesNow()
{
    // The waiting rebuild is dropped because this one already covers its changes. The result still
    // arrives later, by way of the queue and the main thread.
    cacheRebuildWorkItem_.cancel();
    rebuildCaches();
}

void DataStore::rebuildCaches()
{
    // Everything the build needs is copied before the queue takes over, so the worker touches
    // neither the members nor the settings while the main thread may be changing them. Copying the
    // record list is cheap, because QList shares its data until one side writes.
    QList<StepSettings::GoalChange> log = StepSettings::goalChangeLog();
    const qint64 goal = StepSettings::stepGoal();
    QString weekStartsOn = StepSettings::weekStartsOn();
    DayCalendar calendar = DayCalendar::current();
    QList<StepDailyRecord> records = stepDailyRecords_;
    QPointer<DataStore> self(this);
    cacheQueue_->async([alive = alive_, self, records = std::move(records), log = std::move(log), goal,
                        weekStartsOn = std::move(weekStartsOn), calendar = std::move(calendar)] {
        // The worker tests this shared flag and not the QPointer, since a QPointer may not be
        // tested on one thread while its object is destroyed on another. The pointer is only
        // carried along here and is tested on the main thread below.
        if (!alive->load())
            return;
        RecordCaches caches = RecordCaches::build(records, log, goal, weekStartsOn, calendar);
        MainThread::dispatch([self, caches = std::move(caches)]() mutable {
            if (self)
                self->assignCaches(caches);
        });
    });
}

void DataStore::assignCaches(const RecordCaches& caches)
{
    if (assign(monthlyRecordsCache_, caches.monthlyRecords))
        Q_EMIT monthlyRecordsCacheChanged();
    if (assign(weeklyRecordsCache_, caches.weeklyRecords))
        Q_EMIT weeklyRecordsCacheChanged();
    if (assign(monthsWithGoalAchieved_, caches.monthsWithGoalAchieved))
        Q_EMIT monthsWithGoalAchievedChanged();
    if (assign(weeksWithGoalAchieved_, caches.weeksWithGoalAchieved))
        Q_EMIT weeksWithGoalAchievedChanged();
    // Sent after all four caches are in place, and also when none of them changed. A listener that
    // reads more than one cache should wait for this signal, because the single ones above fire
    // while later caches still hold old content.
    Q_EMIT cachesRebuilt();
}

void DataStore::seedGoalChangeLogIfNeeded()
{
    // The log reads entry by entry: its trusted entries are the goal history. Entries that do not read back or
    // cannot be trusted (no real day, a goal no picker offers) are dropped from the stored log once, here.
    if (const QList<StepSettings::GoalChange> readable = StepSettings::goalChangeLog(); !readable.isEmpty()) {
        // With five stored entries and four readable ones, the four are written back and one is
        // reported as dropped. At the next start both counts are four and nothing is written. If
        // no entry is readable, the code skips this block and the seed below replaces the log.
        if (const qsizetype stored = StepSettings::storedGoalChangeCount(); stored > readable.size()) {
            Log::line(logTag, QStringLiteral("The goal log held %1 entries that cannot be read or trusted; kept the "
                                             "%2 readable ones")
                                  .arg(stored - readable.size())
                                  .arg(readable.size()));
            StepSettings::setGoalChangeLog(readable);
        }
        return;
    }
    // A key in year 1 sorts before every day the app deals with, so the current goal holds for all of them
    // until the first real change.
    StepSettings::setGoalChangeLog({{dayKey(QDate(1, 1, 1)), StepSettings::stepGoal()}});
}

// Writes the step days to the defaults suite and tells the widgets, unless one of two guards
// holds. Callers must install the new list first, as this encodes whatever stepDailyRecords_ holds
// at the time.
void DataStore::saveRecords()
{
    if (keepUndecodableStoredRecords_)
        return;
    DefaultsSuite& suite = services_.settings;
    // An empty list in memory does not overwrite stored days, because it may only mean that
    // nothing has been loaded yet. It is written when the stored value is empty as well.
    // replaceRecords goes round this guard on purpose, after the health store has answered.
    if (stepDailyRecords_.isEmpty() && !storedValueIsEmpty(suite.persistentValue(stepRecordsKey)))
        return;
    suite.setValue(stepRecordsKey, RecordCoding::encodeStepRecords(stepDailyRecords_));
    Q_EMIT widgetTimelinesOutdated();
}

// Missing-day fetch -------------------------------------------------------------------------------------------

void DataStore::fetchMissingRecords(int lastDays, Completion completion)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDate today = calendar.dayOf(Clock::now());
    // Today is counted on top of the days going back, so a lastDays of 7 covers eight calendar
    // days. The empty braces mean that no progress is reported.
    fetchMissingRecords(calendar.startOfDay(today.addDays(-lastDays)), {}, std::move(completion));
}

void DataStore::fetchMissingRecords(const QDateTime& from, Progress progress, Completion completion)
{
    // The in-flight flag and the waiting completions have no lock, so the work must run on the
    // main thread. A call already there starts at once, and one from another thread is passed
    // over.
    if (MainThread::isCurrent()) {
        performFetchMissingRecords(from, std::move(progress), std::move(completion));
        return;
    }
    QPointer<DataStore> self(this);
    MainThread::dispatch([self, from, progress = std::move(progress), completion = std::move(completion)]() mutable {
        if (self)
            self->performFetchMissingRecords(from, std::move(progress), std::move(completion));
    });
}

void DataStore::performFetchMissingRecords(const QDateTime& from, Progress progress, Completion completion)
{
    Q_ASSERT(MainThread::isCurrent());
    // Only one fetch of this kind runs at a time. A call that arrives meanwhile leaves its start
    // date and completion behind, and finishFetch decides whether the running fetch has already
    // covered it.
    if (isFetchingMissingRecords_) {
        // One start date serves all waiting calls, so the earliest wins. With the 10th waiting, a
        // call for the 3rd moves it to the 3rd, and a later call for the 5th leaves it there.
        if (!pendingFetchMissingStartDate_ || from < *pendingFetchMissingStartDate_)
            setPendingFetchMissingStartDate(from);
        if (completion) {
            pendingFetchMissingCompletions_.append(std::move(completion));
            Q_EMIT pendingFetchMissingCompletionsChanged();
        }
        return;
    }
    setIsFetchingMissingRecords(true);

    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = Clock::now();
    FetchRequest request;
    request.startDay = calendar.startOfDay(from);
    request.today = calendar.dayOf(now);
    // Both ends count, so a fetch from today is one day and a fetch from yesterday is two. A start
    // in the future would give zero or less: two days ahead makes -2 + 1 = -1, which is raised to
    // 0.
    request.dayCount = static_cast<int>(std::max<qint64>(0, calendar.dayOf(from).daysTo(request.today) + 1));
    request.wholeHistory = from <= distantPast();
    request.progress = std::move(progress);
    request.completion = std::move(completion);
    const QDateTime startDay = request.startDay;
    if (request.wholeHistory)
        sync_->wholeHistoryFetchStarting();
    // The range runs to the start of tomorrow, so samples from the rest of today fall inside it.
    const QDateTime endDay = calendar.startOfDay(request.today.addDays(1));

    QPointer<DataStore> self(this);
    HistoryFetch::fetchDays(health_, startDay, endDay,
                            [self, request = std::move(request)](const FetchedDays& fetched) {
                                // The completion still runs when the store has gone, so that a
                                // caller waiting for it is not left hanging.
                                if (!self) {
                                    if (request.completion)
                                        request.completion();
                                    return;
                                }
                                self->mergeFetchedDays(request, fetched);
                            });
}

void DataStore::mergeFetchedDays(const FetchRequest& request, const FetchedDays& fetched)
{
    // A whole-history fetch that the health store answered has rebuilt every day it knows: from now on the
    // stored value, even one that could not be read, may be replaced.
    const bool rebuilt = request.wholeHistory && fetched.stepsAnswered && keepUndecodableStoredRecords_;
    if (rebuilt) {
        keepUndecodableStoredRecords_ = false;
        Log::line(logTag, QStringLiteral("Step days rebuilt from the health store; replacing the stored days"));
    }

    const DayCalendar calendar = DayCalendar::current();
    HistoryFetch::Merged merged = HistoryFetch::merge(
        stepDailyRecords_, fetched, request.today, StepSettings::stepGoal(),
        [this](qint64 steps) { return dailyMessageKey(steps); }, calendar);
    // With no changed day the list stays as it is, and no rebuild, streak count or merge
    // announcement is needed. A rebuilt history must still be saved, because the stored value may
    // be the unreadable one. In the other case only the widgets are told, which saveRecords does
    // itself when it writes.
    if (merged.changedDays.isEmpty()) {
        if (rebuilt)
            saveRecords();
        else
            Q_EMIT widgetTimelinesOutdated();
        finishFetch(request.startDay, request.completion);
        return;
    }

    const int dayCount = request.dayCount;
    if (request.progress) {
        // These reports come before the new list is installed. The closing report, dayCount out of
        // dayCount, waits until the days have been set and saved.
        for (int done : HistoryFetch::progressPoints(merged.changedDays.size(), dayCount))
            request.progress(done, dayCount);
    }
    Log::line(logTag, QStringLiteral("Loaded %1 days from the health store (%2 to %3)")
                          .arg(merged.changedDays.size())
                          .arg(merged.changedDays.first().toString(Qt::ISODate),
                               merged.changedDays.last().toString(Qt::ISODate)));
    // The list goes in first because the streak, the save and the announcement all read the
    // member. finishFetch comes last, so completions find the merged days in place and a follow-up
    // fetch starts from them.
    setStepDailyRecords(std::move(merged.records));

    refreshStreak(Clock::now());
    saveRecords();
    if (request.progress)
        request.progress(dayCount, dayCount);
    announceDaysMergedLater();
    finishFetch(request.startDay, request.completion);
}

// Fetches from year 1 to the end of today and replaces the stored days instead of merging into
// them. It runs beside the missing-day fetch, without using its in-flight flag or its queue. The
// completion receives false when the health store did not answer or this store is gone. The day
// taken at the start is handed on to the merge, so the range and the merge agree on today even if
// midnight passes in between.
void DataStore::refetchAllRecords(std::function<void(bool answered)> completion)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDate today = calendar.dayOf(Clock::now());
    const QDateTime startDay = calendar.startOfDay(distantPast());
    const QDateTime endDay = calendar.startOfDay(today.addDays(1));
    QPointer<DataStore> self(this);
    HistoryFetch::fetchDays(health_, startDay, endDay,
                            [self, today, completion = std::move(completion)](const FetchedDays& fetched) {
                                const bool answered = self && self->replaceRecords(fetched, today);
                                if (completion)
                                    completion(answered);
                            });
}

bool DataStore::replaceRecords(const FetchedDays& fetched, QDate today)
{
    // No answer is not the same as no steps: going on would replace the history with an empty
    // list.
    if (!fetched.stepsAnswered) {
        Log::line(logTag, QStringLiteral("The health store did not answer the re-sync; kept the stored step days"));
        return false;
    }
    const DayCalendar calendar = DayCalendar::current();
    // Merging into an empty list is what makes this a replacement, since a stored day that the
    // health store does not return has nothing to carry it over.
    HistoryFetch::Merged merged = HistoryFetch::merge(
        {}, fetched, today, StepSettings::stepGoal(), [this](qint64 steps) { return dailyMessageKey(steps); },
        calendar);
    keepUndecodableStoredRecords_ = false;
    setStepDailyRecords(std::move(merged.records));
    // Written directly, because saveRecords refuses to put an empty list over stored days, while
    // here an empty answer is a real result. The flag for unreadable data was lowered above for
    // the same reason: the old value is no longer needed.
    services_.settings.setValue(stepRecordsKey, RecordCoding::encodeStepRecords(stepDailyRecords_));
    Q_EMIT widgetTimelinesOutdated();
    refreshStreak(Clock::now());
    scheduleCacheRebuild();
    announceDaysMergedLater();
    return true;
}

void DataStore::refreshForGoalChange()
{
    // Measures the steps now on show against the new goal, then has today's message, the kept
    // texts and the notification state brought up to date.
    setStepProgress(StepGoalHistory::goalProgress(stepCount_, StepSettings::stepGoal()));
    refreshTodayMessage();
    // Needed even though the list setter schedules a rebuild too: refreshTodayMessage calls that
    // setter only when today has a record, and the goal-achieved sets depend on the goal in either
    // case.
    scheduleCacheRebuild();
}

qint64 DataStore::todayStepCount() const
{
    return record(Clock::now()).stepCount;
}

void DataStore::announceDaysMergedLater()
{
    // Not awaited: the leaderboard's copy follows the stored days.
    QPointer<DataStore> self(this);
    // The list is read when the posted call runs, so listeners receive what the store holds at
    // that moment, including changes made after the announcement was requested.
    MainThread::dispatch([self] {
        if (self)
            Q_EMIT self->daysMerged(self->stepDailyRecords_);
    });
}

void DataStore::finishFetch(const QDateTime& startDay, const Completion& completion)
{
    // The waiting state is moved out and the flag lowered before any callback runs, because a
    // completion may ask for another fetch. With the flag still up, that request would be queued
    // behind a fetch that has already ended.
    const std::optional<QDateTime> pendingStart = pendingFetchMissingStartDate_;
    QList<Completion> pending = std::move(pendingFetchMissingCompletions_);
    // A moved-from list has no promised content, so it is cleared explicitly before new
    // completions can be added.
    pendingFetchMissingCompletions_.clear();
    setPendingFetchMissingStartDate(std::nullopt);
    if (!pending.isEmpty())
        Q_EMIT pendingFetchMissingCompletionsChanged();
    setIsFetchingMissingRecords(false);

    if (completion)
        completion();
    // A waiting call is already answered if it starts no earlier than this fetch did. After a
    // fetch from the 10th, a waiting start on the 12th has its completions run at once, while one
    // on the 3rd begins a second fetch that takes the completions along and runs them at its end.
    if (pendingStart && *pendingStart < startDay) {
        fetchMissingRecords(*pendingStart, {}, [pending = std::move(pending)] {
            for (const Completion& queued : pending)
                queued();
        });
        return;
    }
    for (const Completion& queued : pending)
        queued();
}

// Day loading -------------------------------------------------------------------------------------------------

void DataStore::fetchHourlySteps(const QDateTime& date, std::function<void(QList<HourlyStepData>)> completion)
{
    DayLoading::fetchHourlySteps(health_, date, std::move(completion));
}

void DataStore::fetchHourlyStepsByDay(QDate from, QDate to,
                                      std::function<void(QHash<QDate, QList<HourlyStepData>>)> completion)
{
    // The answer is passed to the main thread before the caller sees it. The map is moved at each
    // step, so the hourly lists are not copied on the way.
    DayLoading::fetchHourlyStepsByDay(
        health_, from, to, [completion = std::move(completion)](QHash<QDate, QList<HourlyStepData>> days) mutable {
            MainThread::dispatch([completion = std::move(completion), days = std::move(days)]() mutable {
                if (completion)
                    completion(std::move(days));
            });
        });
}

// Finds a day by its calendar date in the current time zone, so the time of day in the argument
// does not matter. A day without a record yields a fresh one made for that date, which is returned
// but not added to the list, so a caller cannot tell from the result whether the day was stored.
StepDailyRecord DataStore::record(const QDateTime& date) const
{
    const DayCalendar calendar = DayCalendar::current();
    const QDate day = calendar.dayOf(date);
    for (const StepDailyRecord& record : stepDailyRecords_) {
        if (calendar.dayOf(record.date) == day)
            return record;
    }
    return StepDailyRecord::make(date);
}

void DataStore::loadDay(const QDateTime& date, bool forceRefresh, std::function<void(StepDailyRecord)> completion)
{
    if (!forceRefresh) {
        // A stored day that counts as complete is answered without asking the health store. The
        // completion then runs before loadDay returns, so callers must have their own state ready
        // before the call. With forceRefresh the stored day is not considered.
        if (auto stored =
                DayLoading::completeStoredDay(stepDailyRecords_, date, Clock::now(), DayCalendar::current())) {
            if (completion)
                completion(*stored);
            return;
        }
    }
    QPointer<DataStore> self(this);
    DayLoading::fetchDay(health_, date,
                         [self, date, completion = std::move(completion)](const DayTotals& totals) mutable {
                             if (self)
                                 self->applyLoadedDay(date, totals, completion);
                         });
}

void DataStore::applyLoadedDay(const QDateTime& date, const DayTotals& totals,
                               const std::function<void(StepDailyRecord)>& completion)
{
    // A failed load changes nothing: the caller gets the day as it is stored, or a fresh record,
    // and no signal or save follows.
    if (totals.failed) {
        if (completion)
            completion(record(date));
        return;
    }
    const DayCalendar calendar = DayCalendar::current();
    const QDate day = calendar.dayOf(date);
    DayLoading::Applied applied = DayLoading::apply(stepDailyRecords_, date, totals, dailyMessageKey(totals.steps),
                                                    StepSettings::stepGoal(), calendar);
    const StepDailyRecord loaded = applied.loaded;
    setStepDailyRecords(std::move(applied.records));

    const QDateTime now = Clock::now();
    // Comes after the new list is installed, since the streak is counted from the member.
    refreshStreak(now);
    // Notifications and the today signals make sense for the current day only. Another day is
    // installed here but not written to the defaults suite, and the day, period and chart
    // refreshes save once after their loads have finished.
    if (day == calendar.dayOf(now)) {
        const bool active = services_.application.isApplicationActive();
        checkGoalNotification(totals.steps, active);
        checkMilestoneNotification(totals.steps, active);
        Q_EMIT todayStepsLoaded(totals.steps);
        Q_EMIT todayLoaded(weekRecords(now), monthRecords(now), static_cast<double>(totals.steps), totals.distance,
                           totals.energy);
        saveRecords();
        announceDaysMergedLater();
    }
    if (completion)
        completion(loaded);
}

void DataStore::fetchStepCount(const QDateTime& from, const QDateTime& to,
                               std::function<void(std::optional<qint64>)> completion)
{
    // Only samples that lie wholly inside: the phone writes its everyday steps a minute after they began, so one
    // that began inside a workout and ends after it would reach the sum only once it arrived, and a saved
    // workout's steps would change each time it is opened.
    health_.execute(std::make_shared<health::StatisticsQuery>(
        health::QuantityType::stepCount,
        health::Predicate::samples(from, to, health::Predicate::strictStartDate | health::Predicate::strictEndDate),
        health::cumulativeSum,
        [completion = std::move(completion)](std::optional<health::Statistics> statistics,
                                             const std::optional<health::HealthError>&) {
            std::optional<qint64> count;
            // A missing answer, a missing sum and a sum below one all come out as no count, so a
            // caller never receives zero. The cast drops the fraction: 12.9 becomes 12, and 0.6
            // becomes 0 and therefore no count.
            if (statistics && statistics->sumQuantity) {
                const auto value = static_cast<qint64>(statistics->sumQuantity->doubleValue(health::Unit::count()));
                if (value >= 1)
                    count = value;
            }
            if (completion)
                completion(count);
        }));
}

// Selected period ---------------------------------------------------------------------------------------------

void DataStore::refreshSteps(const QDateTime& date, Completion completion)
{
    // A step fetch still scheduled from before is dropped, and a blank item takes its place so
    // that observers see nothing waiting.
    fetchStepCountWorkItem_.cancel();
    setFetchStepCountWorkItem(WorkItem());
    // The date is set before loading starts, because the completed load hands selectedDate_ to the
    // progress check. The refreshing mark stays up until the chosen day, week or month path lowers
    // it.
    setSelectedDate(date);
    setIsRefreshing(true);
    switch (StepSettings::calendarViewMode()) {
    case CalendarViewMode::daily:
        refreshDaySteps(date, std::move(completion));
        break;
    case CalendarViewMode::weekly:
        refreshPeriodSteps(date, false, std::move(completion));
        break;
    case CalendarViewMode::monthly:
        refreshPeriodSteps(date, true, std::move(completion));
        break;
    }
}

void DataStore::refreshDaySteps(const QDateTime& date, Completion completion)
{
    const StepDailyRecord stored = record(date);
    // The stored numbers are shown at once, so the screen has something to display while the day
    // loads. The loaded totals replace them below.
    publishTotals(stored.stepCount, stored.distance, stored.calories, stored.flightsClimbed);

    QPointer<DataStore> self(this);
    loadDay(date, false, [self, date, completion = std::move(completion)](StepDailyRecord loaded) {
        if (!self)
            return;
        const QString text = loaded.messageText();
        if (text != self->message_)
            self->setMessage(text);
        self->publishTotals(loaded.stepCount, loaded.distance, loaded.calories, loaded.flightsClimbed);
        const DayCalendar calendar = DayCalendar::current();
        if (calendar.isSameDay(date, Clock::now())) {
            const qint64 steps = loaded.stepCount;
            const qint64 goal = StepSettings::stepGoal();
            // Posted rather than emitted here, so the listeners run after this refresh has
            // finished its own updates.
            MainThread::dispatch([self, steps, goal] {
                if (self)
                    Q_EMIT self->todayStepsRefreshed(steps, goal);
            });
        }
        // Read before the new progress is set, since the check needs to know whether this refresh
        // is what carried the value over the goal.
        const double oldProgress = self->stepProgress_;
        // A day is measured against the goal that held on that day. If the goal was 6000 then and
        // is 8000 now, 6000 steps still give 6000 / 6000 = 1.0 and not 0.75.
        const qint64 goal = StepSettings::goalInForce(dayKey(calendar.dayOf(date)), StepSettings::goalChangeLog(),
                                                      StepSettings::stepGoal());
        self->setStepProgress(static_cast<double>(self->stepCount_) / static_cast<double>(goal));
        self->scheduleProgressCheck(self->selectedDate_, self->stepProgress_, oldProgress < 1.0, dayGranularity);
        self->setIsRefreshing(false);
        self->saveRecords();
        if (completion)
            completion();
    });
}

void DataStore::refreshPeriodSteps(const QDateTime& date, bool month, Completion completion)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = Clock::now();
    QList<QDateTime> days;
    if (month) {
        // The month is listed from its calendar month and year, so the result has as many entries
        // as the month has days.
        const QDate day = calendar.dayOf(date);
        days = calendar.daysInMonth(day.month(), day.year());
    } else {
        const QDateTime first = calendar.startOfWeek(date, StepSettings::weekStartsOn());
        for (int offset = 0; offset < 7; ++offset)
            days.append(calendar.addDays(first, offset));
    }
    const QDateTime endOfToday = calendar.endOfDay(now);
    // Days after today are removed so that neither their steps nor their goals enter the sums. On
    // a Wednesday, a week that starts on Monday keeps three days.
    days.erase(std::remove_if(days.begin(), days.end(),
                              [&](const QDateTime& day) { return !calendar.isSameDay(day, now) && day > endOfToday; }),
               days.end());
    schedulePeriodResult(date, month, std::move(days), std::move(completion));
}

void DataStore::schedulePeriodResult(const QDateTime& date, bool month, QList<QDateTime> days, Completion completion)
{
    struct Accumulator
    {
        qint64 steps = 0;
        double distance = 0;
        double calories = 0;
    };
    // Shared, because the loads can finish after this function has returned. The callbacks and the
    // final step all hold the same sums.
    auto sums = std::make_shared<Accumulator>();
    DispatchGroup group;
    for (const QDateTime& day : days) {
        // Must come before loadDay, which may call back immediately for a stored day; the group
        // would otherwise be left before it was entered.
        group.enter();
        loadDay(day, false, [sums, group](const StepDailyRecord& loaded) mutable {
            // Step sums stop at the limit of the type instead of overflowing.
            sums->steps = saturatingAdd(sums->steps, loaded.stepCount);
            sums->distance += loaded.distance;
            sums->calories += loaded.calories;
            group.leave();
        });
    }
    QPointer<DataStore> self(this);
    // Registered after the loop, when each day has already entered the group, so the result is
    // built once from the complete sums.
    group.notify([self, date, month, days = std::move(days), sums, completion = std::move(completion)] {
        if (!self)
            return;
        const QString text = month ? self->monthlyMessage(date, sums->steps) : self->weeklyMessage(date, sums->steps);
        if (text != self->message_)
            self->setMessage(text);
        // The day totals collected above do not include flights, so none are passed and the
        // published flight count keeps its earlier value.
        self->publishTotals(sums->steps, sums->distance, sums->calories, std::nullopt);
        const double oldProgress = self->stepProgress_;
        const QList<StepSettings::GoalChange> log = StepSettings::goalChangeLog();
        const qint64 currentGoal = StepSettings::stepGoal();
        const DayCalendar calendar = DayCalendar::current();
        qint64 goal = 0;
        // The period's goal is the sum of the daily goals in force on the days kept. Three days at
        // 8000 make 24000, so 18000 steps give a progress of 0.75; a goal changed midweek counts
        // only from its own day.
        for (const QDateTime& day : days)
            goal = saturatingAdd(goal, StepSettings::goalInForce(dayKey(calendar.dayOf(day)), log, currentGoal));
        self->setStepProgress(static_cast<double>(sums->steps) / static_cast<double>(goal));
        self->scheduleProgressCheck(self->selectedDate_, self->stepProgress_, oldProgress < 1.0,
                                    month ? monthGranularity : weekGranularity);
        self->setIsRefreshing(false);
        self->saveRecords();
        if (completion)
            completion();
    });
}

void DataStore::scheduleProgressCheck(const QDateTime& capturedDate, double progress, bool wasBelow, int granularity)
{
    // At most one check waits at a time. A newer refresh drops the older check, so quick moves
    // between days do not set off a celebration for a day already left.
    animationWorkItem_.cancel();
    setAnimationWorkItem(WorkItem());
    QPointer<DataStore> self(this);
    setAnimationWorkItem(
        WorkItem::schedule(std::chrono::milliseconds(1000), [self, capturedDate, progress, wasBelow, granularity] {
            // Runs a second after the refresh, when the user may have moved on, so the date
            // selected now is compared with the one captured then.
            if (!self)
                return;
            const DayCalendar calendar = DayCalendar::current();
            const QDate selected = calendar.dayOf(self->selectedDate_);
            const QDate captured = calendar.dayOf(capturedDate);
            bool samePeriod = false;
            switch (granularity) {
            case dayGranularity:
                samePeriod = selected == captured;
                break;
            case weekGranularity: {
                const QString weekStartsOn = StepSettings::weekStartsOn();
                // Two days share a week when their week starts agree, which also holds for a week
                // that spans two months or two years.
                samePeriod = DayCalendar::weekStartDay(selected, weekStartsOn) ==
                             DayCalendar::weekStartDay(captured, weekStartsOn);
                break;
            }
            default:
                // The year is compared as well, so that May of one year is not taken for May of
                // another.
                samePeriod = selected.year() == captured.year() && selected.month() == captured.month();
            }
            // The callback is for crossing the goal, not for being above it: going from 0.8 to
            // 1.05 runs it, while going from 1.05 to 1.1 does not, because the earlier value was
            // no longer below 1.0.
            if (samePeriod && progress >= 1.0 && wasBelow && self->onProgressCompleted_)
                self->onProgressCompleted_();
        }));
}

void DataStore::refreshChartRecords(CalendarViewMode mode, const QDateTime& date)
{
    // A single day needs no extra loading here, so the daily mode leaves the refresh key as it
    // was.
    if (mode == CalendarViewMode::daily)
        return;
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = Clock::now();
    QString key;
    QList<QDateTime> days;
    if (mode == CalendarViewMode::weekly) {
        // The prefix keeps week and month keys apart, as both are kept in the same field.
        key = QStringLiteral("week-") + weekKey(date);
        const QDateTime first = calendar.startOfWeek(date, StepSettings::weekStartsOn());
        for (int offset = 0; offset < 7; ++offset)
            days.append(calendar.addDays(first, offset));
    } else {
        key = QStringLiteral("month-") + monthKey(date);
        const QDate day = calendar.dayOf(date);
        days = calendar.daysInMonth(day.month(), day.year());
    }
    const QDateTime endOfToday = calendar.endOfDay(now);
    days.erase(std::remove_if(days.begin(), days.end(),
                              [&](const QDateTime& day) { return !calendar.isSameDay(day, now) && day > endOfToday; }),
               days.end());
    // Asking again for the period loaded last does nothing, so a chart that redraws does not start
    // the loads anew. Only the latest key is remembered: going to another week and back loads the
    // first one again, and resetChartRecordsRefreshKey allows a repeat without leaving.
    if (lastChartRecordsRefreshKey_ == key)
        return;
    lastChartRecordsRefreshKey_ = key;
    Q_EMIT lastChartRecordsRefreshKeyChanged();
    DispatchGroup group;
    for (const QDateTime& day : days) {
        group.enter();
        loadDay(day, false, [group](const StepDailyRecord&) mutable { group.leave(); });
    }
    QPointer<DataStore> self(this);
    // Saves once after the last load, since days other than today are only held in memory by
    // applyLoadedDay.
    group.notify([self] {
        if (self)
            self->saveRecords();
    });
}

void DataStore::resetChartRecordsRefreshKey()
{
    // Without a key there is nothing to forget, and observers are not told of a change that did
    // not happen.
    if (!lastChartRecordsRefreshKey_)
        return;
    lastChartRecordsRefreshKey_.reset();
    Q_EMIT lastChartRecordsRefreshKeyChanged();
}

// Authorization and observers -------------------------------------------------------------------------------

void DataStore::requestHealthAuthorization(std::function<void(bool)> completion)
{
    sync_->requestAuthorization(std::move(completion));
}

void DataStore::enableStepUpdates()
{
    sync_->enableStepUpdates();
}

void DataStore::enableWorkoutUpdates()
{
    sync_->enableWorkoutUpdates();
}

void DataStore::fetchWorkouts(Completion completion)
{
    // An absent completion is replaced by an empty function, so the import is handed something it
    // can call in either case.
    services_.workouts.importWorkouts(completion ? std::move(completion) : [] {});
}

void DataStore::handleNewWorkout()
{
    Q_EMIT newWorkoutCheckDue();
}

// Queries -----------------------------------------------------------------------------------------------------

QList<HourlyStepData> DataStore::storedHourlySteps(const QDateTime& date) const
{
    // Answers from the days in memory and does not ask the health store, unlike fetchHourlySteps.
    return StepQueries::storedHourlySteps(stepDailyRecords_, date, DayCalendar::current());
}

QList<StepDailyRecord> DataStore::records(AverageBaselineWindow window) const
{
    return StepQueries::records(stepDailyRecords_, window, Clock::now(), DayCalendar::current());
}

std::optional<qint64> DataStore::averageDailySteps(AverageBaselineWindow window) const
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = Clock::now();
    // The window is tried first. If its days yield no average, the whole list is used, so the
    // result is empty only when the full history gives none either.
    if (auto average = StepQueries::averageDailySteps(records(window), now, calendar))
        return average;
    return StepQueries::averageDailySteps(stepDailyRecords_, now, calendar);
}

std::optional<qint64> DataStore::averageWeeklySteps(AverageBaselineWindow window) const
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = Clock::now();
    const QString weekStartsOn = StepSettings::weekStartsOn();
    // The same fallback as for the daily average. The week-start setting is read once, so both
    // attempts cut the weeks in the same way.
    if (auto average = StepQueries::averageWeeklySteps(records(window), now, weekStartsOn, calendar))
        return average;
    return StepQueries::averageWeeklySteps(stepDailyRecords_, now, weekStartsOn, calendar);
}

std::optional<qint64> DataStore::averageMonthlySteps(AverageBaselineWindow window) const
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = Clock::now();
    // Window first and full history second here too, with one reading of the clock for both
    // attempts.
    if (auto average = StepQueries::averageMonthlySteps(records(window), now, calendar))
        return average;
    return StepQueries::averageMonthlySteps(stepDailyRecords_, now, calendar);
}

QList<StepDailyRecord> DataStore::weekRecords(const QDateTime& date) const
{
    // Both the list and the cache are passed, because the cache lags behind the list until the
    // debounced rebuild has been delivered.
    return StepQueries::weekRecords(stepDailyRecords_, weeklyRecordsCache_, date, Clock::now(),
                                    StepSettings::weekStartsOn(), DayCalendar::current());
}

QList<StepDailyRecord> DataStore::storedWeekRecords(const QDateTime& date) const
{
    return StepQueries::storedWeekRecords(stepDailyRecords_, weeklyRecordsCache_, date, StepSettings::weekStartsOn(),
                                          DayCalendar::current());
}

QList<StepDailyRecord> DataStore::completedWeek(const QList<StepDailyRecord>& records, const QDateTime& date) const
{
    return StepQueries::completedWeek(records, date, StepSettings::weekStartsOn(), DayCalendar::current());
}

QList<StepDailyRecord> DataStore::monthRecords(const QDateTime& date) const
{
    return StepQueries::monthRecords(stepDailyRecords_, monthlyRecordsCache_, date, DayCalendar::current());
}

// Messages ----------------------------------------------------------------------------------------------------

EncouragingMessageKey DataStore::dailyMessageKey(qint64 steps) const
{
    // Uses the goal set now, also when the fetch merges past days, so the message of an older day
    // is not judged by the goal that held then.
    return StepMessages::dailyKey(steps, StepSettings::stepGoal());
}

QString DataStore::weeklyMessageText(qint64 steps) const
{
    return StepMessages::weeklyText(steps, StepSettings::stepGoal());
}

QString DataStore::monthlyMessageText(qint64 steps) const
{
    const QDate selected = DayCalendar::current().dayOf(selectedDate_);
    // The length of the selected month scales the text, and 30 days are assumed when the selected
    // date gives no valid day.
    return StepMessages::monthlyText(steps, StepSettings::stepGoal(), selected.isValid() ? selected.daysInMonth() : 30);
}

QDateTime DataStore::weeklyMessageKey(const QDateTime& date) const
{
    const DayCalendar calendar = DayCalendar::current();
    // All dates of a week lead to the same moment, the start of its first day, which lets the
    // message map find the week from whichever day is selected.
    return calendar.startOfDay(DayCalendar::weekStartDay(calendar.dayOf(date), StepSettings::weekStartsOn()));
}

QDateTime DataStore::monthlyMessageKey(const QDateTime& date) const
{
    const DayCalendar calendar = DayCalendar::current();
    const QDate day = calendar.dayOf(date);
    // The month counterpart: each date maps to the start of the first of its month.
    return calendar.startOfDay(QDate(day.year(), day.month(), 1));
}

QString DataStore::weeklyMessage(const QDateTime& date, qint64 steps)
{
    const QDateTime key = weeklyMessageKey(date);
    // The first text chosen for a week is kept, so it does not change with every refresh. A text
    // picked at 20000 steps is still returned at 40000, until refreshTodayMessage empties the map.
    if (const auto kept = weeklyMessages_.constFind(key); kept != weeklyMessages_.constEnd())
        return *kept;
    QString text = weeklyMessageText(steps);
    // A copy is edited and handed to the setter, which needs the old map unchanged to notice the
    // difference and signal it.
    QMap<QDateTime, QString> messages = weeklyMessages_;
    messages.insert(key, text);
    setWeeklyMessages(messages);
    return text;
}

QString DataStore::monthlyMessage(const QDateTime& date, qint64 steps)
{
    const QDateTime key = monthlyMessageKey(date);
    // Months keep their first text in the same way, in a map of their own.
    if (const auto kept = monthlyMessages_.constFind(key); kept != monthlyMessages_.constEnd())
        return *kept;
    QString text = monthlyMessageText(steps);
    QMap<QDateTime, QString> messages = monthlyMessages_;
    messages.insert(key, text);
    setMonthlyMessages(messages);
    return text;
}

qint64 DataStore::milestoneBand(qint64 steps)
{
    return StepMessages::milestoneBand(steps);
}

void DataStore::refreshTodayMessage()
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = Clock::now();
    const QDate today = calendar.dayOf(now);
    const auto it = std::find_if(stepDailyRecords_.cbegin(), stepDailyRecords_.cend(),
                                 [&](const StepDailyRecord& record) { return calendar.dayOf(record.date) == today; });
    if (it != stepDailyRecords_.cend()) {
        // The position is taken as an index because the iterator belongs to the old list, while
        // the edit is made in the copy.
        const qsizetype index = it - stepDailyRecords_.cbegin();
        QList<StepDailyRecord> records = stepDailyRecords_;
        records[index].messageKey = dailyMessageKey(records[index].stepCount);
        // Taken before the copy is moved into the setter, after which records may no longer be
        // read.
        const QString text = records[index].messageText();
        setStepDailyRecords(std::move(records));
        setMessage(text);
        saveRecords();
    }
    // The week and month texts were chosen against the earlier goal, so they are dropped even if
    // today has no record. Clearing the notification state lets the goal and halfway notifications
    // be judged afresh on the same day.
    setWeeklyMessages({});
    setMonthlyMessages({});
    resetDailyNotificationState();
    refreshStreak(now);
}

QStringList DataStore::welcomeTexts(int hour)
{
    return StepMessages::welcomeTexts(hour);
}

void DataStore::updateWelcomeMessage(bool force)
{
    const int hour = DayCalendar::current().hourOf(Clock::now());
    // The line changes at most once per hour, so repeated calls do not make it flicker. Force
    // picks again within the same hour, though chance may bring up the same text.
    if (!force && hour == lastMessageHour_)
        return;
    const QStringList texts = welcomeTexts(hour);
    // The upper bound is exclusive, so four texts give an index from 0 to 3. The list must not be
    // empty.
    const QString& text = texts.at(static_cast<qsizetype>(QRandomGenerator::system()->bounded(texts.size())));
    if (assign(welcomeMessage_, text))
        Q_EMIT welcomeMessageChanged();
    if (assign(lastMessageHour_, hour))
        Q_EMIT lastMessageHourChanged();
}

// Streak and once-a-day notifications -------------------------------------------------------------------------

void DataStore::refreshStreak(const QDateTime& asOf)
{
    QPointer<DataStore> self(this);
    // The count runs in the background on the list as it is at this call, so a caller that changes
    // the days must install them first.
    StepStreak::computeCurrentStreakInBackground(stepDailyRecords_, asOf, [self](int count) {
        if (self)
            self->setCurrentStreakCount(count);
    });
}

void DataStore::checkGoalNotification(qint64 steps, bool isAppActive)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = Clock::now();
    const qint64 goal = StepSettings::stepGoal();
    // The rule receives the day's rest state and both stored dates, and answers two separate
    // questions: whether a new day has begun and whether to post now.
    const auto decision = GoalNotificationRules::goalReached(
        steps, goal, StepSettings::restDays().contains(dayKey(calendar.dayOf(now))),
        {goalNotificationLastCheckDate(), Settings::goalNotificationLastSentDate().read()}, now, calendar);
    // A new day clears the halfway state along with the goal state and signals the reset. It comes
    // before the post branch, which would otherwise have its fresh marks wiped.
    if (decision.startNewDay)
        resetDailyNotificationState();
    if (decision.post) {
        QPointer<DataStore> self(this);
        MainThread::dispatch([self, steps, goal, isAppActive] {
            if (self)
                Q_EMIT self->goalReached(steps, goal, isAppActive);
        });
        // The marks are written at once although the signal is only posted, so another load of
        // today that finishes before the signal is delivered already finds the notification
        // recorded as sent.
        setHasSentGoalNotificationToday(true);
        setGoalNotificationLastCheckDate(now);
    }
}

void DataStore::checkMilestoneNotification(qint64 steps, bool isAppActive)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = Clock::now();
    const auto decision = GoalNotificationRules::halfway(
        steps, StepSettings::stepGoal(),
        {milestoneNotificationLastCheckDate(), Settings::milestoneNotificationLastSentDate().read()}, now, calendar);
    // Clears only the halfway marks, unlike the goal check, so a goal notification already sent
    // today stays recorded and goalNotificationsReset is not emitted.
    if (decision.startNewDay) {
        setHasSentMilestoneNotificationToday(false);
        setMilestoneNotificationLastCheckDate(std::nullopt);
    }
    if (decision.post) {
        QPointer<DataStore> self(this);
        MainThread::dispatch([self, steps, isAppActive] {
            if (self)
                Q_EMIT self->halfwayReached(steps, isAppActive);
        });
        // Recorded before the posted signal runs, for the same reason as in the goal check.
        setHasSentMilestoneNotificationToday(true);
        setMilestoneNotificationLastCheckDate(now);
    }
}

void DataStore::resetDailyNotificationState()
{
    // Clears the sent and the checked date of both notifications, then signals, so a listener that
    // reads the state finds all four gone.
    setHasSentGoalNotificationToday(false);
    setGoalNotificationLastCheckDate(std::nullopt);
    setHasSentMilestoneNotificationToday(false);
    setMilestoneNotificationLastCheckDate(std::nullopt);
    Q_EMIT goalNotificationsReset();
}

} // namespace vexlo
