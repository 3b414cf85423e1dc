#include "app/steps/DataStore.h"

#include "app/settings/Settings.h"

#include "app/foundation/DayCalendar.h"
#include "app/steps/RecordCoding.h"
#include "app/steps/StepStreak.h"
#include "platform/core/Clock.h"
#include "platform/core/DispatchGroup.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/SerialQueue.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/health/HealthStore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <mutex>

namespace vexlo {
namespace {

const QString stepRecordsKey = QStringLiteral("stepRecords");

const QString logTag = QStringLiteral("DataStore");

std::mutex sharedHooksMutex;
DataStoreHooks sharedHooks;

struct TranslatedText
{
    const char* source;
    const char* comment;
};

// clang-format off
constexpr std::array<std::array<TranslatedText, 11>, 4> welcomeTable = {{
    // morning
    {{
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Rise & shine! ☀️", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Morning vibes! 🌅", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Fresh start! 🚶♂️", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Let's go! 💪", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Morning walk? 🏃♂️", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "New day! 🌞", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Good morning! 🌞", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Early bird! 🐦", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Dawn patrol! 🌄", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Morning flow! 🌊", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Sunrise steps! 🌅", "Welcome message: morning"),
    }},
    // afternoon
    {{
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Afternoon boost! ⚡", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Keep going! 🚀", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Time to walk! 🚶♀️", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Midday energy! 💫", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Quick stroll? 🏃♀️", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Stay active! 🌟", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Lunch break? 🥪", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Power walk! 💪", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Day energy! ☀️", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Step it up! 🎯", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Walk break? 🚶♂️", "Welcome message: afternoon"),
    }},
    // evening
    {{
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Evening walk? 🌆", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Finish strong! 💪", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Sunset steps! 🌅", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Evening stroll? 🚶♂️", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Almost there! 🎯", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Golden hour! 🌇", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Dusk walk? 🌆", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Wind down! 🌅", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Day's end! 🌆", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Evening flow! 🌊", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Sunset vibes! 🌇", "Welcome message: evening"),
    }},
    // night
    {{
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Night owl! 🌙", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Late night walk? 🦉", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Night energy! ⭐", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Peaceful walk? 🌠", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Night steps! 🌛", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Moonlight walk? 🌌", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Starlight? ✨", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Night flow! 🌊", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Midnight walk? 🌙", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Night vibes! 🌠", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Late night! 🌌", "Welcome message: night"),
    }},
}};
// clang-format on

enum Granularity { dayGranularity, weekGranularity, monthGranularity };

void sortNewestFirst(QList<StepDailyRecord>& records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const StepDailyRecord& a, const StepDailyRecord& b) { return a.date > b.date; });
}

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

template <typename T> bool assign(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

/// Working values of one missing-day fetch, shared by its four query handlers and its merge.
struct DataStore::FetchState
{
    QDateTime startDay;
    QDateTime endDay;
    QDateTime todayStart;
    int dayCount = 0;
    bool wholeHistory = false;
    QHash<QDate, StepDailyRecord> existingByDay;
    QHash<QDate, qint64> steps;
    QHash<QDate, double> distance;
    QHash<QDate, double> energy;
    QHash<QDate, qint64> flights;
    bool stepsAnswered = false;
    Progress progress;
    Completion completion;
};

/// The results of one day load; each query handler writes only its own field.
struct DataStore::DayTotals
{
    qint64 steps = 0;
    double distance = 0;
    double energy = 0;
    qint64 flights = 0;
    bool failed = false;
    QList<HourlyStepData> hours;
};

DataStore& DataStore::shared()
{
    static DataStore* store = [] {
        DataStoreHooks hooks;
        {
            std::lock_guard lock(sharedHooksMutex);
            hooks = sharedHooks;
        }
        return new DataStore(health::HealthStore::shared(), std::move(hooks));
    }();
    return *store;
}

void DataStore::installSharedHooks(DataStoreHooks hooks)
{
    std::lock_guard lock(sharedHooksMutex);
    sharedHooks = std::move(hooks);
}

QDateTime DataStore::distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

DataStore::DataStore(health::HealthStore& healthStore, DataStoreHooks hooks, QObject* parent)
    : QObject(parent), health_(healthStore), hooks_(std::move(hooks)),
      alive_(std::make_shared<std::atomic<bool>>(true)),
      cacheQueue_(std::make_unique<SerialQueue>(QStringLiteral("com.vexlo.recordsCache"))), selectedDate_(Clock::now())
{
    loadStoredRecords();
    if (hooks_.migrateWorkoutRepository)
        hooks_.migrateWorkoutRepository();
    seedGoalChangeLogIfNeeded();
    updateWelcomeMessage(false);
    rebuildCachesNow();
    refreshStreak(Clock::now());
}

DataStore::~DataStore()
{
    alive_->store(false);
    cacheRebuildWorkItem_.cancel();
    fetchStepCountWorkItem_.cancel();
    animationWorkItem_.cancel();
    if (stepObserver_)
        health_.stop(stepObserver_);
    if (workoutObserver_)
        health_.stop(workoutObserver_);
}

void DataStore::loadStoredRecords()
{
    const QVariant stored = StepSettings::suite().persistentValue(stepRecordsKey);
    RecordCoding::StepRecordList decoded = RecordCoding::decodeStepRecords(stored, StepSettings::stepGoal());
    if (decoded.undecodable) {
        keepUndecodableStoredRecords_ = true;
        Log::line(logTag, QStringLiteral("Could not decode the stored step days (%1); keeping them until the "
                                         "health store has rebuilt the days")
                              .arg(decoded.error));
    }
    if (decoded.droppedImpossible > 0)
        Log::line(logTag,
                  QStringLiteral("Dropped %1 stored step days with impossible values").arg(decoded.droppedImpossible));
    stepDailyRecords_ = std::move(decoded.records);
}

// Observed setters --------------------------------------------------------------------------------------------

void DataStore::setWorkoutDataVersion(int version)
{
    if (assign(workoutDataVersion_, version))
        Q_EMIT workoutDataVersionChanged();
}

void DataStore::setStepDailyRecords(QList<StepDailyRecord> records)
{
    const bool changed = stepDailyRecords_ != records;
    stepDailyRecords_ = std::move(records);
    if (changed)
        Q_EMIT stepDailyRecordsChanged();
    scheduleCacheRebuild();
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

void DataStore::setWeeklyMessages(QMap<QDateTime, QString> messages)
{
    if (assign(weeklyMessages_, messages))
        Q_EMIT weeklyMessagesChanged();
}

void DataStore::setMonthlyMessages(QMap<QDateTime, QString> messages)
{
    if (assign(monthlyMessages_, messages))
        Q_EMIT monthlyMessagesChanged();
}

void DataStore::setFetchStepCountWorkItem(WorkItem item)
{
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
    const auto sent = Settings::goalNotificationLastSentDate().read();
    return sent && DayCalendar::current().isSameDay(*sent, Clock::now());
}

void DataStore::setHasSentGoalNotificationToday(bool sent)
{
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
    return DayCalendar::monthKey(DayCalendar::current().dayOf(date));
}

QString DataStore::weekKey(const QDateTime& date) const
{
    const QDate day = DayCalendar::current().dayOf(date);
    return DayCalendar::dayKey(DayCalendar::weekStartDay(day, StepSettings::weekStartsOn()));
}

QDateTime DataStore::weekStart(const QDateTime& date, const QString& weekStartsOn)
{
    return DayCalendar::current().weekStart(date, weekStartsOn);
}

void DataStore::scheduleCacheRebuild()
{
    cacheRebuildWorkItem_.cancel();
    QPointer<DataStore> self(this);
    setCacheRebuildWorkItem(WorkItem::schedule(cacheRebuildDebounceDelay_, [self] {
        if (self)
            self->rebuildCaches();
    }));
}

void DataStore::rebuildCachesNow()
{
    cacheRebuildWorkItem_.cancel();
    rebuildCaches();
}

void DataStore::rebuildCaches()
{
    QList<StepSettings::GoalChange> log = StepSettings::goalChangeLog();
    const qint64 goal = StepSettings::stepGoal();
    QString weekStartsOn = StepSettings::weekStartsOn();
    DayCalendar calendar = DayCalendar::current();
    QList<StepDailyRecord> records = stepDailyRecords_;
    QPointer<DataStore> self(this);
    cacheQueue_->async([alive = alive_, self, records = std::move(records), log = std::move(log), goal,
                        weekStartsOn = std::move(weekStartsOn), calendar = std::move(calendar)] {
        if (!alive->load())
            return;
        RecordCaches caches = RecordCaches::build(records, log, goal, weekStartsOn, calendar);
        MainThread::dispatch([self, caches = std::move(caches)]() mutable {
            if (self)
                self->assignCaches(std::move(caches));
        });
    });
}

void DataStore::assignCaches(RecordCaches caches)
{
    if (assign(monthlyRecordsCache_, caches.monthlyRecords))
        Q_EMIT monthlyRecordsCacheChanged();
    if (assign(weeklyRecordsCache_, caches.weeklyRecords))
        Q_EMIT weeklyRecordsCacheChanged();
    if (assign(monthsWithGoalAchieved_, caches.monthsWithGoalAchieved))
        Q_EMIT monthsWithGoalAchievedChanged();
    if (assign(weeksWithGoalAchieved_, caches.weeksWithGoalAchieved))
        Q_EMIT weeksWithGoalAchievedChanged();
    Q_EMIT cachesRebuilt();
}

void DataStore::seedGoalChangeLogIfNeeded()
{
    if (!StepSettings::goalChangeLog().isEmpty())
        return;
    // A key in year 1 sorts before every day the app deals with, so the current goal holds for all of them
    // until the first real change.
    StepSettings::setGoalChangeLog({{DayCalendar::dayKey(QDate(1, 1, 1)), StepSettings::stepGoal()}});
}

void DataStore::saveRecords()
{
    if (keepUndecodableStoredRecords_)
        return;
    DefaultsSuite& suite = StepSettings::suite();
    if (stepDailyRecords_.isEmpty() && !storedValueIsEmpty(suite.persistentValue(stepRecordsKey)))
        return;
    suite.setValue(stepRecordsKey, RecordCoding::encodeStepRecords(stepDailyRecords_));
    if (hooks_.reloadAllWidgetTimelines)
        hooks_.reloadAllWidgetTimelines();
}

// Missing-day fetch -------------------------------------------------------------------------------------------

void DataStore::fetchMissingRecords(int lastDays, Completion completion)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDate today = calendar.dayOf(Clock::now());
    fetchMissingRecords(calendar.startOfDay(today.addDays(-lastDays)), {}, std::move(completion));
}

void DataStore::fetchMissingRecords(const QDateTime& from, Progress progress, Completion completion)
{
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
    if (isFetchingMissingRecords_) {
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
    auto state = std::make_shared<FetchState>();
    state->startDay = calendar.startOfDay(from);
    state->endDay = calendar.startOfDay(calendar.dayOf(now).addDays(1));
    state->todayStart = calendar.startOfDay(now);
    state->dayCount = static_cast<int>(std::max<qint64>(0, calendar.dayOf(from).daysTo(calendar.dayOf(now)) + 1));
    state->wholeHistory = from <= distantPast();
    state->progress = std::move(progress);
    state->completion = std::move(completion);
    for (const StepDailyRecord& record : stepDailyRecords_) {
        const QDate day = calendar.dayOf(record.date);
        auto it = state->existingByDay.find(day);
        if (it == state->existingByDay.end())
            state->existingByDay.insert(day, record);
        else if (record.stepCount > it->stepCount)
            *it = record;
    }

    DispatchGroup group;
    const health::Predicate predicate =
        health::Predicate::samples(state->startDay, state->endDay, health::Predicate::strictStartDate);
    const QDateTime anchor = state->startDay;

    const auto runQuery = [&](health::QuantityType type,
                              std::function<void(FetchState&, QDate, const health::Statistics&)> store) {
        group.enter();
        auto query = std::make_shared<health::StatisticsCollectionQuery>(type, predicate, health::cumulativeSum, anchor,
                                                                         health::DateComponents::days(1));
        query->initialResultsHandler = [state, group, store = std::move(store),
                                        type](std::optional<health::StatisticsCollection> collection,
                                              std::optional<health::HealthError>) mutable {
            if (collection) {
                const DayCalendar handlerCalendar = DayCalendar::current();
                for (const health::Statistics& statistics : collection->statistics()) {
                    if (statistics.startDate < state->startDay || statistics.startDate >= state->endDay)
                        continue;
                    store(*state, handlerCalendar.dayOf(statistics.startDate), statistics);
                }
                if (type == health::QuantityType::stepCount)
                    state->stepsAnswered = true;
            }
            group.leave();
        };
        health_.execute(query);
    };

    runQuery(health::QuantityType::stepCount, [](FetchState& s, QDate day, const health::Statistics& statistics) {
        const auto steps = static_cast<qint64>(
            statistics.sumQuantity ? statistics.sumQuantity->doubleValue(health::Unit::count()) : 0);
        if (steps >= 1)
            s.steps.insert(day, steps);
    });
    runQuery(health::QuantityType::distanceWalkingRunning,
             [](FetchState& s, QDate day, const health::Statistics& statistics) {
                 const double km =
                     statistics.sumQuantity ? statistics.sumQuantity->doubleValue(health::Unit::meter()) / 1000 : 0;
                 if (km > 0)
                     s.distance.insert(day, km);
             });
    runQuery(health::QuantityType::activeEnergyBurned,
             [](FetchState& s, QDate day, const health::Statistics& statistics) {
                 const double kcal =
                     statistics.sumQuantity ? statistics.sumQuantity->doubleValue(health::Unit::kilocalorie()) : 0;
                 if (kcal > 0)
                     s.energy.insert(day, kcal);
             });
    runQuery(health::QuantityType::flightsClimbed, [](FetchState& s, QDate day, const health::Statistics& statistics) {
        const auto flights = static_cast<qint64>(
            statistics.sumQuantity ? statistics.sumQuantity->doubleValue(health::Unit::count()) : 0);
        if (flights >= 1)
            s.flights.insert(day, flights);
    });

    QPointer<DataStore> self(this);
    group.notify([self, state] {
        if (!self) {
            if (state->completion)
                state->completion();
            return;
        }
        self->mergeFetchedDays(state);
    });
}

void DataStore::mergeFetchedDays(const std::shared_ptr<FetchState>& state)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDate todayStartDay = calendar.dayOf(state->todayStart);

    QList<QDate> kept;
    for (auto it = state->steps.constBegin(); it != state->steps.constEnd(); ++it) {
        const auto existing = state->existingByDay.constFind(it.key());
        if (existing == state->existingByDay.constEnd() ||
            (it.key() < todayStartDay && existing->stepCount != it.value()))
            kept.append(it.key());
    }
    std::sort(kept.begin(), kept.end());

    // A whole-history fetch that the health store answered has rebuilt every day it knows: from now on the
    // stored value, even one that could not be read, may be replaced.
    const bool rebuilt = state->wholeHistory && state->stepsAnswered && keepUndecodableStoredRecords_;
    if (rebuilt) {
        keepUndecodableStoredRecords_ = false;
        Log::line(logTag, QStringLiteral("Step days rebuilt from the health store; replacing the stored days"));
    }

    if (kept.isEmpty()) {
        if (rebuilt)
            saveRecords();
        else if (hooks_.reloadAllWidgetTimelines)
            hooks_.reloadAllWidgetTimelines();
        finishFetch(state->startDay, std::move(state->completion));
        return;
    }

    const int dayCount = state->dayCount;
    // Reported before the batch, not queued behind it, so that progress never runs backwards.
    if (state->progress)
        state->progress(0, dayCount);

    const qsizetype k = kept.size();
    QList<StepDailyRecord> batch;
    batch.reserve(k);
    QSet<QDate> keptDays;
    for (qsizetype i = 0; i < k; ++i) {
        const QDate day = kept[i];
        keptDays.insert(day);
        const qint64 steps = state->steps.value(day);
        const auto existing = state->existingByDay.constFind(day);
        StepDailyRecord record;
        if (existing != state->existingByDay.constEnd()) {
            record = *existing;
            const qint64 oldSteps = record.stepCount;
            record.stepCount = steps;
            record.distance = state->distance.value(day, record.distance);
            record.calories = state->energy.value(day, record.calories);
            record.flightsClimbed = state->flights.value(day, record.flightsClimbed);
            if (milestoneBand(oldSteps) != milestoneBand(steps))
                record.messageKey = dailyMessageKey(steps);
        } else {
            record = StepDailyRecord::make(calendar.startOfDay(day));
            record.stepCount = steps;
            record.distance = state->distance.value(day, 0);
            record.calories = state->energy.value(day, 0);
            record.flightsClimbed = state->flights.value(day, 0);
            record.messageKey = dailyMessageKey(steps);
        }
        batch.append(std::move(record));
        if (state->progress && (i % 10 == 0 || i == k - 1))
            state->progress(static_cast<int>(static_cast<double>(i + 1) / static_cast<double>(k) * dayCount), dayCount);
    }

    QList<StepDailyRecord> records;
    records.reserve(stepDailyRecords_.size() + batch.size());
    for (const StepDailyRecord& record : stepDailyRecords_) {
        if (!keptDays.contains(calendar.dayOf(record.date)))
            records.append(record);
    }
    records.append(batch);
    sortNewestFirst(records);
    Log::line(logTag, QStringLiteral("Loaded %1 days from the health store (%2 to %3)")
                          .arg(k)
                          .arg(kept.first().toString(Qt::ISODate), kept.last().toString(Qt::ISODate)));
    setStepDailyRecords(std::move(records));

    refreshStreak(Clock::now());
    saveRecords();
    if (state->progress)
        state->progress(dayCount, dayCount);
    if (hooks_.syncDailySteps) {
        QPointer<DataStore> self(this);
        MainThread::dispatch([self] {
            if (self && self->hooks_.syncDailySteps)
                self->hooks_.syncDailySteps(self->stepDailyRecords_);
        });
    }
    finishFetch(state->startDay, std::move(state->completion));
}

void DataStore::finishFetch(const QDateTime& startDay, Completion completion)
{
    const std::optional<QDateTime> pendingStart = pendingFetchMissingStartDate_;
    QList<Completion> pending = std::move(pendingFetchMissingCompletions_);
    pendingFetchMissingCompletions_.clear();
    setPendingFetchMissingStartDate(std::nullopt);
    if (!pending.isEmpty())
        Q_EMIT pendingFetchMissingCompletionsChanged();
    setIsFetchingMissingRecords(false);

    if (completion)
        completion();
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
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime dayStart = calendar.startOfDay(date);
    const QDateTime dayEnd = calendar.endOfDayExclusive(date);
    // The whole day up to the next midnight: 23, 24 or 25 one-hour intervals.
    auto query = std::make_shared<health::StatisticsCollectionQuery>(
        health::QuantityType::stepCount,
        health::Predicate::samples(dayStart, dayEnd, health::Predicate::strictStartDate), health::cumulativeSum,
        dayStart, health::DateComponents::hours(1));
    query->initialResultsHandler = [dayStart, dayEnd, calendar, completion = std::move(completion)](
                                       std::optional<health::StatisticsCollection> collection,
                                       std::optional<health::HealthError>) {
        QList<HourlyStepData> hours;
        if (collection) {
            collection->enumerateStatistics(
                dayStart, dayEnd.addMSecs(-1), [&](const health::Statistics& statistics, bool&) {
                    const qint64 steps = static_cast<qint64>(
                        statistics.sumQuantity ? statistics.sumQuantity->doubleValue(health::Unit::count()) : 0);
                    hours.append({calendar.hourOf(statistics.startDate), steps});
                });
        }
        if (completion)
            completion(std::move(hours));
    };
    health_.execute(query);
}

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
    const DayCalendar calendar = DayCalendar::current();
    const QDate day = calendar.dayOf(date);
    const bool isToday = day == calendar.dayOf(Clock::now());
    if (!forceRefresh && !isToday) {
        for (const StepDailyRecord& record : stepDailyRecords_) {
            if (calendar.dayOf(record.date) != day)
                continue;
            if (record.stepCount > 0 && !record.hourlySteps.isEmpty()) {
                if (completion)
                    completion(record);
                return;
            }
            break;
        }
    }

    const QDateTime dayStart = calendar.startOfDay(day);
    const QDateTime dayEnd = calendar.startOfDay(day.addDays(1));
    const health::Predicate predicate =
        health::Predicate::samples(dayStart, dayEnd, health::Predicate::strictStartDate);
    auto totals = std::make_shared<DayTotals>();
    DispatchGroup group;

    group.enter();
    fetchHourlySteps(date, [totals, group](QList<HourlyStepData> hours) mutable {
        totals->hours = std::move(hours);
        group.leave();
    });

    const auto runQuery = [&](health::QuantityType type,
                              std::function<void(DayTotals&, const std::optional<health::Statistics>&, bool)> store) {
        group.enter();
        health_.execute(std::make_shared<health::StatisticsQuery>(
            type, predicate, health::cumulativeSum,
            [totals, group, store = std::move(store)](std::optional<health::Statistics> statistics,
                                                      std::optional<health::HealthError> error) mutable {
                store(*totals, statistics, error.has_value());
                group.leave();
            }));
    };
    runQuery(health::QuantityType::stepCount, [](DayTotals& t, const auto& statistics, bool error) {
        if (statistics && statistics->sumQuantity)
            t.steps = static_cast<qint64>(statistics->sumQuantity->doubleValue(health::Unit::count()));
        else if (error)
            t.failed = true;
    });
    runQuery(health::QuantityType::distanceWalkingRunning, [](DayTotals& t, const auto& statistics, bool) {
        if (statistics && statistics->sumQuantity)
            t.distance = statistics->sumQuantity->doubleValue(health::Unit::meter()) / 1000;
    });
    runQuery(health::QuantityType::activeEnergyBurned, [](DayTotals& t, const auto& statistics, bool) {
        if (statistics && statistics->sumQuantity)
            t.energy = statistics->sumQuantity->doubleValue(health::Unit::kilocalorie());
    });
    runQuery(health::QuantityType::flightsClimbed, [](DayTotals& t, const auto& statistics, bool) {
        if (statistics && statistics->sumQuantity)
            t.flights = static_cast<qint64>(statistics->sumQuantity->doubleValue(health::Unit::count()));
    });

    QPointer<DataStore> self(this);
    group.notify([self, date, totals, completion = std::move(completion)]() mutable {
        if (self)
            self->applyLoadedDay(date, *totals, std::move(completion));
    });
}

void DataStore::applyLoadedDay(const QDateTime& date, const DayTotals& totals,
                               std::function<void(StepDailyRecord)> completion)
{
    if (totals.failed) {
        if (completion)
            completion(record(date));
        return;
    }
    const DayCalendar calendar = DayCalendar::current();
    const QDate day = calendar.dayOf(date);
    const EncouragingMessageKey newKey = dailyMessageKey(totals.steps);

    QList<StepDailyRecord> records;
    records.reserve(stepDailyRecords_.size() + 1);
    std::optional<StepDailyRecord> existing;
    for (const StepDailyRecord& stored : stepDailyRecords_) {
        if (calendar.dayOf(stored.date) == day) {
            if (!existing)
                existing = stored;
        } else {
            records.append(stored);
        }
    }
    StepDailyRecord loaded;
    if (existing) {
        loaded = *existing;
        if (milestoneBand(existing->stepCount) != milestoneBand(totals.steps))
            loaded.messageKey = newKey;
    } else {
        loaded = StepDailyRecord::make(date);
        loaded.messageKey = newKey;
    }
    loaded.stepCount = totals.steps;
    loaded.distance = totals.distance;
    loaded.calories = totals.energy;
    loaded.flightsClimbed = totals.flights;
    loaded.hourlySteps = totals.hours;
    records.append(loaded);
    sortNewestFirst(records);
    setStepDailyRecords(std::move(records));

    const QDateTime now = Clock::now();
    refreshStreak(now);
    if (day == calendar.dayOf(now)) {
        const bool active = hooks_.isApplicationActive ? hooks_.isApplicationActive() : true;
        checkGoalNotification(totals.steps, active);
        checkMilestoneNotification(totals.steps, active);
        if (hooks_.cancelRemindersIfGoalReached)
            hooks_.cancelRemindersIfGoalReached(totals.steps);
        if (hooks_.watchDayUpdate)
            hooks_.watchDayUpdate(weekRecords(now), monthRecords(now), static_cast<double>(totals.steps),
                                  totals.distance, totals.energy);
        saveRecords();
        if (hooks_.syncDailySteps) {
            QPointer<DataStore> self(this);
            MainThread::dispatch([self] {
                if (self && self->hooks_.syncDailySteps)
                    self->hooks_.syncDailySteps(self->stepDailyRecords_);
            });
        }
    }
    if (completion)
        completion(loaded);
}

void DataStore::fetchStepCount(const QDateTime& from, const QDateTime& to,
                               std::function<void(std::optional<qint64>)> completion)
{
    health_.execute(std::make_shared<health::StatisticsQuery>(
        health::QuantityType::stepCount, health::Predicate::samples(from, to, health::Predicate::strictStartDate),
        health::cumulativeSum,
        [completion = std::move(completion)](std::optional<health::Statistics> statistics,
                                             std::optional<health::HealthError>) {
            std::optional<qint64> count;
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
    fetchStepCountWorkItem_.cancel();
    setFetchStepCountWorkItem(WorkItem());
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
        if (calendar.isSameDay(date, Clock::now()) && StepSettings::appLockEnabled() && self->hooks_.updateAppLock) {
            const qint64 steps = loaded.stepCount;
            const qint64 goal = StepSettings::stepGoal();
            MainThread::dispatch([self, steps, goal] {
                if (self && self->hooks_.updateAppLock)
                    self->hooks_.updateAppLock(steps, goal);
            });
        }
        const double oldProgress = self->stepProgress_;
        const qint64 goal =
            StepSettings::goalInForce(calendar.dayKey(date), StepSettings::goalChangeLog(), StepSettings::stepGoal());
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
        const QDate day = calendar.dayOf(date);
        days = calendar.datesOfMonth(day.month(), day.year());
    } else {
        const QDateTime first = calendar.weekStart(date, StepSettings::weekStartsOn());
        for (int offset = 0; offset < 7; ++offset)
            days.append(calendar.addDays(first, offset));
    }
    const QDateTime endOfToday = calendar.endOfDay(now);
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
    auto sums = std::make_shared<Accumulator>();
    DispatchGroup group;
    for (const QDateTime& day : days) {
        group.enter();
        loadDay(day, false, [sums, group](StepDailyRecord loaded) mutable {
            sums->steps += loaded.stepCount;
            sums->distance += loaded.distance;
            sums->calories += loaded.calories;
            group.leave();
        });
    }
    QPointer<DataStore> self(this);
    group.notify([self, date, month, days = std::move(days), sums, completion = std::move(completion)] {
        if (!self)
            return;
        QMap<QDateTime, QString> messages = month ? self->monthlyMessages_ : self->weeklyMessages_;
        QString text = messages.value(date);
        if (!messages.contains(date)) {
            text = month ? self->monthlyMessageText(sums->steps) : self->weeklyMessageText(sums->steps);
            messages.insert(date, text);
            if (month)
                self->setMonthlyMessages(messages);
            else
                self->setWeeklyMessages(messages);
        }
        if (text != self->message_)
            self->setMessage(text);
        self->publishTotals(sums->steps, sums->distance, sums->calories, std::nullopt);
        const double oldProgress = self->stepProgress_;
        const QList<StepSettings::GoalChange> log = StepSettings::goalChangeLog();
        const qint64 currentGoal = StepSettings::stepGoal();
        const DayCalendar calendar = DayCalendar::current();
        qint64 goal = 0;
        for (const QDateTime& day : days)
            goal += StepSettings::goalInForce(calendar.dayKey(day), log, currentGoal);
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
    animationWorkItem_.cancel();
    setAnimationWorkItem(WorkItem());
    QPointer<DataStore> self(this);
    setAnimationWorkItem(
        WorkItem::schedule(std::chrono::milliseconds(1000), [self, capturedDate, progress, wasBelow, granularity] {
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
                samePeriod = DayCalendar::weekStartDay(selected, weekStartsOn) ==
                             DayCalendar::weekStartDay(captured, weekStartsOn);
                break;
            }
            default:
                samePeriod = selected.year() == captured.year() && selected.month() == captured.month();
            }
            if (samePeriod && progress >= 1.0 && wasBelow && self->onProgressCompleted_)
                self->onProgressCompleted_();
        }));
}

void DataStore::refreshChartRecords(CalendarViewMode mode, const QDateTime& date)
{
    if (mode == CalendarViewMode::daily)
        return;
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = Clock::now();
    QString key;
    QList<QDateTime> days;
    if (mode == CalendarViewMode::weekly) {
        key = QStringLiteral("week-") + weekKey(date);
        const QDateTime first = calendar.weekStart(date, StepSettings::weekStartsOn());
        for (int offset = 0; offset < 7; ++offset)
            days.append(calendar.addDays(first, offset));
    } else {
        key = QStringLiteral("month-") + monthKey(date);
        const QDate day = calendar.dayOf(date);
        days = calendar.datesOfMonth(day.month(), day.year());
    }
    const QDateTime endOfToday = calendar.endOfDay(now);
    days.erase(std::remove_if(days.begin(), days.end(),
                              [&](const QDateTime& day) { return !calendar.isSameDay(day, now) && day > endOfToday; }),
               days.end());
    if (lastChartRecordsRefreshKey_ == key)
        return;
    lastChartRecordsRefreshKey_ = key;
    Q_EMIT lastChartRecordsRefreshKeyChanged();
    DispatchGroup group;
    for (const QDateTime& day : days) {
        group.enter();
        loadDay(day, false, [group](StepDailyRecord) mutable { group.leave(); });
    }
    QPointer<DataStore> self(this);
    group.notify([self] {
        if (self)
            self->saveRecords();
    });
}

// Authorization and first sync --------------------------------------------------------------------------------

void DataStore::requestHealthAuthorization(std::function<void(bool)> completion)
{
    if (!health::HealthStore::isHealthDataAvailable()) {
        if (completion)
            completion(false);
        return;
    }
    using health::ObjectType;
    const health::TypeSet read{ObjectType::stepCount,          ObjectType::distanceWalkingRunning,
                               ObjectType::workoutRoute,       ObjectType::workout,
                               ObjectType::heartRate,          ObjectType::walkingHeartRateAverage,
                               ObjectType::activeEnergyBurned, ObjectType::flightsClimbed,
                               ObjectType::workoutEffortScore, ObjectType::estimatedWorkoutEffortScore};
    const health::TypeSet share{ObjectType::workout, ObjectType::workoutEffortScore};
    QPointer<DataStore> self(this);
    health_.getRequestStatusForAuthorization(
        share, read,
        [this, self, alive = alive_, share, read, completion = std::move(completion)](
            health::AuthorizationRequestStatus status, std::optional<health::HealthError>) {
            if (!alive->load()) {
                if (completion)
                    completion(false);
                return;
            }
            if (status == health::AuthorizationRequestStatus::unnecessary) {
                MainThread::dispatch([self] {
                    if (self)
                        self->quietStart();
                });
                if (completion)
                    completion(true);
                return;
            }
            health_.requestAuthorization(share, read,
                                         [self, completion](bool success, std::optional<health::HealthError>) {
                                             MainThread::dispatch([self, success] {
                                                 if (self)
                                                     self->startFirstSync(success);
                                             });
                                             if (completion)
                                                 completion(success);
                                         });
        });
}

void DataStore::quietStart()
{
    QPointer<DataStore> self(this);
    refreshSteps(Clock::now(), [self] {
        if (!self)
            return;
        self->fetchMissingRecords(distantPast(), {}, [self] {
            if (!self)
                return;
            self->enableStepUpdates();
            self->enableWorkoutUpdates();
        });
    });
    fetchWorkouts();
}

void DataStore::startFirstSync(bool granted)
{
    if (!granted)
        return;
    setIsSyncing(true);
    DispatchGroup group;
    QPointer<DataStore> self(this);
    group.enter();
    refreshSteps(Clock::now(), [self, group]() mutable {
        if (!self) {
            group.leave();
            return;
        }
        self->fetchMissingRecords(distantPast(), {}, [self, group]() mutable {
            if (self) {
                self->enableStepUpdates();
                self->enableWorkoutUpdates();
            }
            group.leave();
        });
    });
    group.enter();
    fetchWorkouts([group]() mutable { group.leave(); });
    group.notify([self] {
        if (!self)
            return;
        self->setIsSyncing(false);
        self->setIsSyncCompleted(true);
    });
}

// Observers ---------------------------------------------------------------------------------------------------

void DataStore::enableStepUpdates()
{
    observeUpdates(health::ObjectType::stepCount, &DataStore::stepObserver_,
                   [](DataStore& store, std::function<void()> completionHandler) {
                       store.handleStepUpdate(std::move(completionHandler));
                   });
}

void DataStore::observeUpdates(health::ObjectType type, std::shared_ptr<health::Query> DataStore::*observer,
                               std::function<void(DataStore&, std::function<void()>)> onUpdate)
{
    QPointer<DataStore> self(this);
    health_.enableBackgroundDelivery(
        type, health::UpdateFrequency::immediate,
        [self, alive = alive_, type, observer, onUpdate](bool, std::optional<health::HealthError> error) {
            if (error || !alive->load())
                return;
            auto query = std::make_shared<health::ObserverQuery>(
                type, std::nullopt,
                [self, alive, onUpdate](health::ObserverQuery&,
                                        health::ObserverQuery::CompletionHandler completionHandler,
                                        std::optional<health::HealthError> error) {
                    if (error || !alive->load()) {
                        completionHandler();
                        return;
                    }
                    MainThread::dispatch([self, onUpdate, completionHandler = std::move(completionHandler)] {
                        if (!self) {
                            completionHandler();
                            return;
                        }
                        onUpdate(*self, completionHandler);
                    });
                });
            MainThread::dispatch([self, query, observer] {
                if (!self)
                    return;
                auto& current = self.data()->*observer;
                if (current)
                    self->health_.stop(current);
                current = query;
                self->health_.execute(query);
            });
        });
}

void DataStore::handleStepUpdate(std::function<void()> completionHandler)
{
    const QDateTime now = Clock::now();
    DispatchGroup group;
    QPointer<DataStore> self(this);
    group.enter();
    fetchMissingRecords(14, [group]() mutable { group.leave(); });
    group.enter();
    if (DayCalendar::current().isSameDay(selectedDate_, now)) {
        refreshSteps(selectedDate_, [group]() mutable { group.leave(); });
    } else {
        loadDay(now, true, [self, group](StepDailyRecord) mutable {
            if (!self) {
                group.leave();
                return;
            }
            self->refreshSteps(self->selectedDate_, [group]() mutable { group.leave(); });
        });
    }
    group.notify(std::move(completionHandler));
}

void DataStore::enableWorkoutUpdates()
{
    observeUpdates(health::ObjectType::workout, &DataStore::workoutObserver_,
                   [](DataStore& store, std::function<void()> completionHandler) {
                       QPointer<DataStore> self(&store);
                       store.fetchWorkouts([self, completionHandler] {
                           if (self)
                               self->handleNewWorkout();
                           completionHandler();
                       });
                   });
}

void DataStore::fetchWorkouts(Completion completion)
{
    if (hooks_.fetchWorkouts) {
        hooks_.fetchWorkouts(completion ? std::move(completion) : [] {});
        return;
    }
    if (completion)
        completion();
}

void DataStore::handleNewWorkout()
{
    if (hooks_.handleNewWorkout)
        hooks_.handleNewWorkout();
}

// Queries -----------------------------------------------------------------------------------------------------

QList<HourlyStepData> DataStore::storedHourlySteps(const QDateTime& date) const
{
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
    if (auto average = StepQueries::averageDailySteps(records(window), now, calendar))
        return average;
    return StepQueries::averageDailySteps(stepDailyRecords_, now, calendar);
}

std::optional<qint64> DataStore::averageWeeklySteps(AverageBaselineWindow window) const
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = Clock::now();
    const QString weekStartsOn = StepSettings::weekStartsOn();
    if (auto average = StepQueries::averageWeeklySteps(records(window), now, weekStartsOn, calendar))
        return average;
    return StepQueries::averageWeeklySteps(stepDailyRecords_, now, weekStartsOn, calendar);
}

std::optional<qint64> DataStore::averageMonthlySteps(AverageBaselineWindow window) const
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = Clock::now();
    if (auto average = StepQueries::averageMonthlySteps(records(window), now, calendar))
        return average;
    return StepQueries::averageMonthlySteps(stepDailyRecords_, now, calendar);
}

QList<StepDailyRecord> DataStore::weekRecords(const QDateTime& date) const
{
    return StepQueries::weekRecords(stepDailyRecords_, weeklyRecordsCache_, date, Clock::now(),
                                    StepSettings::weekStartsOn(), DayCalendar::current());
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
    return EncouragingMessages::select(MessageFamily::daily, steps, StepSettings::stepGoal());
}

QString DataStore::weeklyMessageText(qint64 steps) const
{
    const qint64 goal = 7 * StepSettings::stepGoal();
    const EncouragingMessageKey key = EncouragingMessages::select(MessageFamily::weekly, steps, goal);
    return EncouragingMessages::localizedText(key, std::nullopt, steps - goal, std::nullopt);
}

QString DataStore::monthlyMessageText(qint64 steps) const
{
    const QDate selected = DayCalendar::current().dayOf(selectedDate_);
    const int days = selected.isValid() ? selected.daysInMonth() : 30;
    const qint64 goal = StepSettings::stepGoal() * days;
    const EncouragingMessageKey key = EncouragingMessages::select(MessageFamily::monthly, steps, goal);
    return EncouragingMessages::localizedText(key, std::nullopt, steps - goal, std::nullopt);
}

qint64 DataStore::milestoneBand(qint64 steps)
{
    static constexpr qint64 bands[] = {20000, 15000, 10000, 7000, 3000};
    for (qint64 band : bands) {
        if (steps >= band)
            return band;
    }
    return 0;
}

void DataStore::refreshTodayMessage()
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = Clock::now();
    const QDate today = calendar.dayOf(now);
    const auto it = std::find_if(stepDailyRecords_.cbegin(), stepDailyRecords_.cend(),
                                 [&](const StepDailyRecord& record) { return calendar.dayOf(record.date) == today; });
    if (it != stepDailyRecords_.cend()) {
        const qsizetype index = it - stepDailyRecords_.cbegin();
        QList<StepDailyRecord> records = stepDailyRecords_;
        records[index].messageKey = dailyMessageKey(records[index].stepCount);
        const QString text = records[index].messageText();
        setStepDailyRecords(std::move(records));
        setMessage(text);
        saveRecords();
    }
    setWeeklyMessages({});
    setMonthlyMessages({});
    resetDailyNotificationState();
    refreshStreak(now);
}

QStringList DataStore::welcomeTexts(int hour)
{
    int part = 3; // night: 21 to 23 and 0 to 4
    if (hour >= 5 && hour <= 11)
        part = 0;
    else if (hour >= 12 && hour <= 16)
        part = 1;
    else if (hour >= 17 && hour <= 20)
        part = 2;
    QStringList texts;
    for (const TranslatedText& text : welcomeTable[part])
        texts.append(QCoreApplication::translate("WelcomeMessage", text.source, text.comment));
    return texts;
}

void DataStore::updateWelcomeMessage(bool force)
{
    const int hour = DayCalendar::current().hourOf(Clock::now());
    if (!force && hour == lastMessageHour_)
        return;
    const QStringList texts = welcomeTexts(hour);
    const QString text = texts.at(static_cast<qsizetype>(QRandomGenerator::system()->bounded(texts.size())));
    if (assign(welcomeMessage_, text))
        Q_EMIT welcomeMessageChanged();
    if (assign(lastMessageHour_, hour))
        Q_EMIT lastMessageHourChanged();
}

// Streak and once-a-day notifications -------------------------------------------------------------------------

void DataStore::refreshStreak(const QDateTime& asOf)
{
    QPointer<DataStore> self(this);
    StepStreak::computeCurrentStreakInBackground(stepDailyRecords_, asOf, [self](int count) {
        if (self)
            self->setCurrentStreakCount(count);
    });
}

void DataStore::checkGoalNotification(qint64 steps, bool isAppActive)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = Clock::now();
    if (StepSettings::restDays().contains(calendar.dayKey(now)))
        return;
    const qint64 goal = StepSettings::stepGoal();
    const auto lastCheck = goalNotificationLastCheckDate();
    if (lastCheck && !calendar.isSameDay(*lastCheck, now))
        resetDailyNotificationState();
    if (!hasSentGoalNotificationToday() && steps >= goal) {
        if (hooks_.scheduleGoalAchievedNotification) {
            QPointer<DataStore> self(this);
            MainThread::dispatch([self, steps, goal, isAppActive] {
                if (self && self->hooks_.scheduleGoalAchievedNotification)
                    self->hooks_.scheduleGoalAchievedNotification(steps, goal, isAppActive);
            });
        }
        setHasSentGoalNotificationToday(true);
        setGoalNotificationLastCheckDate(now);
    }
}

void DataStore::checkMilestoneNotification(qint64 steps, bool isAppActive)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = Clock::now();
    const qint64 goal = StepSettings::stepGoal();
    const auto lastCheck = milestoneNotificationLastCheckDate();
    if (lastCheck && !calendar.isSameDay(*lastCheck, now)) {
        setHasSentMilestoneNotificationToday(false);
        setMilestoneNotificationLastCheckDate(std::nullopt);
    }
    if (!hasSentMilestoneNotificationToday() && steps < goal && steps >= goal / 2) {
        if (hooks_.scheduleMilestoneNotification) {
            QPointer<DataStore> self(this);
            MainThread::dispatch([self, steps, isAppActive] {
                if (self && self->hooks_.scheduleMilestoneNotification)
                    self->hooks_.scheduleMilestoneNotification(steps, isAppActive);
            });
        }
        setHasSentMilestoneNotificationToday(true);
        setMilestoneNotificationLastCheckDate(now);
    }
}

void DataStore::resetDailyNotificationState()
{
    setHasSentGoalNotificationToday(false);
    setGoalNotificationLastCheckDate(std::nullopt);
    setHasSentMilestoneNotificationToday(false);
    setMilestoneNotificationLastCheckDate(std::nullopt);
    if (hooks_.resetGoalNotifications)
        hooks_.resetGoalNotifications();
}

} // namespace vexlo
