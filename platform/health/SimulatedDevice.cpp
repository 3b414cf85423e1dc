#include "platform/health/SimulatedDevice.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/SerialQueue.h"
#include "platform/core/Timer.h"
#include "platform/health/HealthDatabase.h"
#include "platform/health/HealthStore.h"
#include "platform/health/SimulatedHistory.h"
#include "platform/health/WorkoutSessionRecords.h"
#include "platform/location/LocationService.h"
#include "platform/location/NmeaReplaySource.h"
#include "platform/location/PositioningLocationService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include <sys/resource.h>
#include <unistd.h>

namespace vexlo::health {
namespace {

// What the device remembers in the store, so that it continues where it stopped, also after a restart.
const QString writtenThroughKey = QStringLiteral("device.writtenThrough"); // ms: everything before is written
const QString historyStartKey = QStringLiteral("device.historyStart");     // the first day of the history
const QString seededFromKey = QStringLiteral("device.seededFrom");         // the oldest day written so far

constexpr int maxHistoryDays = 3650;
constexpr int olderBatchDays = 30;
constexpr int maxCatchUpDays = 60; // a longer absence leaves a gap, as a phone left in a drawer would
constexpr auto tick = std::chrono::minutes(1);
constexpr qint64 smallStoreBytes = 4 * 1024 * 1024; // an empty store is a few hundred kilobytes

QString tag()
{
    return QStringLiteral("SimulatedDevice");
}

QString isoDay(QDate date)
{
    return date.toString(Qt::ISODate);
}

/// Writes the days [first, last] of the history (`last` up to now) in one transaction, with the bookkeeping.
bool writeDays(HealthDatabase& db, const simulation::SimulatedHistory& history, QDate first, QDate last,
               const QDateTime& now, bool isNewest, QString* error)
{
    const QDateTime from = Calendar::startOfDay(first);
    const QDateTime dayAfter = Calendar::startOfDay(last.addDays(1));
    const QDateTime to = std::min(dayAfter, now);
    auto batch = history.record(from, to);
    batch.settings.emplace_back(seededFromKey, isoDay(first));
    if (isNewest)
        batch.settings.emplace_back(writtenThroughKey, QString::number(to.toMSecsSinceEpoch()));
    return db.write(batch, error);
}

/// The recent days that the first screen needs, in one transaction.
bool writeRecent(HealthDatabase& db, const simulation::SimulatedHistory& history, int days, const QDateTime& now,
                 QString* error)
{
    const QDate today = Calendar::dayOf(now);
    const QDate historyStart = today.addDays(-(days - 1));
    const QDate first = today.addDays(-(std::min(days, firstScreenDays) - 1));
    const HealthDatabase::BulkWrites bulk(db);
    db.setSetting(historyStartKey, isoDay(historyStart));
    db.setPreferredZoneConfiguration(simulation::heartRateZones());
    return writeDays(db, history, first, today, now, true, error);
}

/// The older days, newest first, in batches; stops at the first failure, or before a batch once `stopped` says
/// so (what is written stays, and a later start continues from there).
bool writeOlder(HealthDatabase& db, const simulation::SimulatedHistory& history, const QDateTime& now,
                const std::function<void(const SeedProgress&)>& progress, QString* error,
                const std::function<bool()>& stopped = {})
{
    const auto start = QDate::fromString(db.setting(historyStartKey).value_or(QString()), Qt::ISODate);
    auto seededFrom = QDate::fromString(db.setting(seededFromKey).value_or(QString()), Qt::ISODate);
    if (!start.isValid() || !seededFrom.isValid())
        return true;
    SeedProgress state;
    state.daysTotal = int(start.daysTo(seededFrom));
    const HealthDatabase::BulkWrites bulk(db);
    while (seededFrom > start) {
        if (stopped && stopped())
            return true;
        const QDate last = seededFrom.addDays(-1);
        const QDate first = std::max(start, last.addDays(-(olderBatchDays - 1)));
        if (!writeDays(db, history, first, last, now, false, error))
            return false;
        state.daysWritten += int(first.daysTo(last)) + 1;
        seededFrom = first;
        if (progress)
            progress(state);
    }
    // Written newest first, the history leaves its index pages part empty: once it is all there the file is
    // rewritten without that room. A store that others hold open meanwhile keeps its size; nothing is lost.
    if (state.daysWritten > 0) {
        try {
            db.connection().exec("VACUUM");
            // The rewrite passed through the log: hand its room back now, not at the app's quit.
            db.connection().exec("PRAGMA wal_checkpoint(TRUNCATE)");
        } catch (const std::exception& e) {
            Log::line(tag(), QStringLiteral("the seeded store was left as written: %1").arg(e.what()));
        }
    }
    state.finished = true;
    if (progress)
        progress(state);
    return true;
}

/// The device's queue runs behind the app's own threads: on a busy machine the history it writes at start must
/// not take the CPU from the app's first screen.
void yieldToTheApp()
{
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
}

/// The device of the running app: seeding in the background and the live minute.
class LiveDevice
{
public:
    LiveDevice() : queue_(QStringLiteral("com.vexlo.simulatedDevice")) {}

    void start(const SimulatedDeviceOptions& options)
    {
        path_ = HealthStore::defaultPath();
        options_ = options;
        // The open reads the whole file to check it: a store large enough to hold a history is opened on the
        // device's queue, so that the check does not hold up the first screen. A first run's store is small: it is
        // made here, before the store's own connections look for it, and its recent days are written here too
        // unless the first screen shows no history.
        const qint64 size = QFileInfo(path_).size() + QFileInfo(path_ + QStringLiteral("-wal")).size();
        if (size > smallStoreBytes) {
            queue_.async([this] {
                yieldToTheApp();
                if (open(true))
                    seedOlder();
            });
        } else {
            if (!open(options.firstScreenShowsHistory))
                return;
            queue_.async([this] {
                yieldToTheApp();
                // As when they are written at once: without the recent days the device writes nothing more.
                if (recentPending_ && !writeRecentDays(*db_)) {
                    db_.reset();
                    return;
                }
                seedOlder();
            });
        }
        queue_.async([this] { writeLive(); });
        timer_ = new QTimer(QCoreApplication::instance());
        timer_->setInterval(tick);
        QObject::connect(timer_, &QTimer::timeout, timer_, [this] { queue_.async([this] { writeLive(); }); });
        timer_->start();
    }

    /// Ends the history after the batch being written and the live minute, then closes the store (GUI thread).
    void stop()
    {
        stopping_ = true;
        if (timer_)
            timer_->stop();
        queue_.sync([this] { db_.reset(); });
    }

private:
    /// Opens the store; one that holds nothing yet (a first run, or a fresh store in place of a damaged one) gets
    /// the recent days at once, or `recentPending_` when not `recentNow`. False when the store cannot be opened or
    /// read.
    bool open(bool recentNow)
    {
        QString message;
        auto db = HealthDatabase::open(path_, &message);
        if (!db) {
            Log::line(tag(), QStringLiteral("cannot open the health store: %1").arg(message));
            return false;
        }
        bool fresh = false;
        try {
            fresh = db->isEmpty() && !db->setting(writtenThroughKey);
        } catch (const std::exception& e) {
            Log::line(tag(), QStringLiteral("cannot read the health store: %1").arg(e.what()));
            return false;
        }
        if (fresh && recentNow) {
            if (!writeRecentDays(*db))
                return false;
        } else if (fresh) {
            recentPending_ = true;
        } else if (options_.historyDaysGiven) {
            Log::line(tag(), QStringLiteral("the health store already holds data, so --health-history-days is not "
                                            "used; vexlo-device reseed DAYS rewrites the history"));
        }
        db_ = std::move(db);
        return true;
    }

    bool writeRecentDays(HealthDatabase& db)
    {
        QElapsedTimer timer;
        timer.start();
        QString message;
        if (!writeRecent(db, history_, options_.historyDays, Clock::now(), &message)) {
            Log::line(tag(), QStringLiteral("seeding failed: %1").arg(message));
            return false;
        }
        Log::line(tag(), QStringLiteral("wrote the last %1 days in %2 ms; %3 more days follow in the background")
                             .arg(std::min(options_.historyDays, firstScreenDays))
                             .arg(timer.elapsed())
                             .arg(std::max(0, options_.historyDays - firstScreenDays)));
        return true;
    }

    void seedOlder()
    {
        if (!db_)
            return;
        QElapsedTimer timer;
        timer.start();
        QString message;
        int written = 0;
        bool cut = false;
        try {
            if (!writeOlder(
                    *db_, history_, Clock::now(), [&](const SeedProgress& progress) { written = progress.daysWritten; },
                    &message, [&] { return cut = stopping_.load(); })) {
                Log::line(tag(), QStringLiteral("seeding failed: %1").arg(message));
                return;
            }
        } catch (const std::exception& e) {
            Log::line(tag(), QStringLiteral("seeding failed: %1").arg(e.what()));
            return;
        }
        if (cut)
            Log::line(tag(), QStringLiteral("stopped the history at quit after %1 older days; the next start writes "
                                            "the rest")
                                 .arg(written));
        else if (written > 0)
            Log::line(tag(), QStringLiteral("wrote %1 older days in %2 ms").arg(written).arg(timer.elapsed()));
    }

    /// Everything the device recorded since it last wrote, up to now.
    void writeLive()
    {
        if (!db_)
            return; // not opened, or stopped
        try {
            const QDateTime now = Clock::now();
            const auto stored = db_->setting(writtenThroughKey);
            if (!stored) {
                // A store filled by someone else: continue from now on.
                db_->setSetting(writtenThroughKey, QString::number(now.toMSecsSinceEpoch()));
                return;
            }
            QDateTime from = QDateTime::fromMSecsSinceEpoch(stored->toLongLong(), QTimeZone::utc());
            from = std::max(from, now.addDays(-maxCatchUpDays));
            if (from >= now)
                return;
            auto batch = history_.record(from, now);
            batch.settings.emplace_back(writtenThroughKey, QString::number(now.toMSecsSinceEpoch()));
            QString message;
            if (!db_->write(batch, &message))
                Log::line(tag(), QStringLiteral("live samples not written: %1").arg(message));
        } catch (const std::exception& e) {
            Log::line(tag(), QStringLiteral("live samples not written: %1").arg(e.what()));
        }
    }

    QString path_;
    SimulatedDeviceOptions options_;
    simulation::SimulatedHistory history_;
    std::unique_ptr<HealthDatabase> db_; // queue only once started
    bool recentPending_ = false;         // set before the queue first reads it
    QTimer* timer_ = nullptr;
    std::atomic<bool> stopping_{false};
    SerialQueue queue_;
};

// The workout sensors ------------------------------------------------------------------------------------------

/// How a kind of workout moves the body: cadence, pace, energy and the heart rate it settles at.
struct Effort
{
    double stepsPerMinute;
    double metresPerSecond;
    double kilocaloriesPerMinute;
    double steadyHeartRate;
};

Effort effortOf(WorkoutActivityType type)
{
    switch (type) {
    case WorkoutActivityType::walking:
        return {108, 1.35, 4.5, 112};
    case WorkoutActivityType::hiking:
        return {96, 1.1, 6.5, 122};
    case WorkoutActivityType::running:
        return {162, 2.9, 11.0, 152};
    case WorkoutActivityType::soccer:
        return {120, 1.6, 9.0, 148};
    case WorkoutActivityType::cycling:
        return {0, 5.6, 8.5, 138};
    case WorkoutActivityType::swimming:
        return {0, 0.7, 9.0, 140};
    case WorkoutActivityType::highIntensityIntervalTraining:
        return {0, 0, 11.0, 158};
    case WorkoutActivityType::yoga:
        return {0, 0, 3.0, 95};
    default:
        return {0, 0, 6.0, 124};
    }
}

constexpr double restingHeartRate = 72;
constexpr double basalKilocaloriesPerMinute = 1.15; // about 1,650 kcal a day
constexpr double warmUpSeconds = 150;               // the heart rate's time constant on the way up to its steady rate

/// The heart rate `elapsed` seconds into a workout: a warm-up towards the kind's steady rate, a slow upward
/// drift, and small waves as the effort varies.
double heartRateAt(const Effort& effort, double elapsed)
{
    const double warmUp = (effort.steadyHeartRate - restingHeartRate) * (1 - std::exp(-elapsed / warmUpSeconds));
    const double drift = 0.05 * elapsed / 60.0;
    const double waves = 3.0 * std::sin(elapsed / 37.0) + 1.5 * std::sin(elapsed / 11.0);
    return std::round(restingHeartRate + warmUp + drift + waves);
}

bool isDistance(QuantityType type)
{
    return type == QuantityType::distanceWalkingRunning || type == QuantityType::distanceCycling ||
           type == QuantityType::distanceSwimming || type == QuantityType::distanceDownhillSnowSports;
}

/// The replayed route as speeds along its segments, looping as the replay does.
class RoutePace
{
public:
    explicit RoutePace(const QList<location::NmeaFix>& fixes)
    {
        for (qsizetype i = 0; i + 1 < fixes.size(); ++i) {
            qint64 gap = fixes[i].time.msecsTo(fixes[i + 1].time);
            if (gap <= 0)
                gap += 24 * 3600 * 1000; // past midnight
            if (gap <= 0 || gap > 60 * 1000)
                continue; // a jump in the file, not a moment of the walk
            const double seconds = gap / 1000.0;
            const double moved = location::Location::distance(fixes[i].latitude, fixes[i].longitude,
                                                              fixes[i + 1].latitude, fixes[i + 1].longitude);
            segments_.push_back({seconds, fixes[i].speed.value_or(-1), moved / seconds});
            total_ += seconds;
        }
    }

    /// The speed `elapsed` seconds in, never beyond `maximumSpeed`: the receiver's own speed over ground (the
    /// fixes' scatter would add metres nobody walked), else the move to the next fix, else 0 (a jump nobody
    /// made).
    std::optional<double> at(double elapsed, double maximumSpeed) const
    {
        if (segments_.empty() || total_ <= 0)
            return std::nullopt;
        double offset = std::fmod(std::max(0.0, elapsed), total_);
        for (const auto& segment : segments_) {
            if (offset < segment.seconds)
                return segment.speedWithin(maximumSpeed);
            offset -= segment.seconds;
        }
        return segments_.back().speedWithin(maximumSpeed);
    }

private:
    struct Segment
    {
        double seconds;
        double receiverSpeed; ///< negative: the file gave none
        double movedSpeed;

        double speedWithin(double maximum) const
        {
            if (receiverSpeed >= 0 && receiverSpeed <= maximum)
                return receiverSpeed;
            if (movedSpeed <= maximum)
                return movedSpeed;
            return 0;
        }
    };
    std::vector<Segment> segments_;
    double total_ = 0;
};

} // namespace

struct LiveWorkoutSensors::State
{
    sessions::LiveSampleTarget* target = nullptr;
    Pace outdoorPace;
    std::unique_ptr<Timer> timer;

    void tick()
    {
        const auto running = target->runningWorkout();
        if (!running || running->state != WorkoutSessionState::running)
            return;
        const QDateTime now = Clock::now();
        // From where its samples end, but never across a pause; a session recovered after a restart goes on
        // from its last sample.
        QDateTime from = running->runningSince;
        if (running->collectedUpTo.isValid() && running->collectedUpTo > from)
            from = running->collectedUpTo;
        if (!from.isValid() || from >= now)
            return;
        const double seconds = from.msecsTo(now) / 1000.0;
        const Effort effort = effortOf(running->configuration.activityType);
        std::optional<double> pace;
        if (outdoorPace && running->configuration.locationType == WorkoutSessionLocationType::outdoor)
            pace = outdoorPace(running->elapsed, maximumPlausibleSpeed(running->configuration.activityType));
        const double heartRate = heartRateAt(effort, running->elapsed);
        const double effortShare = std::clamp(
            (heartRate - restingHeartRate) / std::max(1.0, effort.steadyHeartRate - restingHeartRate), 0.0, 1.2);

        std::vector<QuantitySample> samples;
        const auto add = [&](QuantityType type, double value, const QDateTime& start, bool watch) {
            QuantitySample sample;
            sample.uuid = QUuid::createUuid();
            sample.type = type;
            sample.quantity = Quantity(canonicalUnit(type), value);
            sample.startDate = start;
            sample.endDate = now;
            sample.sourceRevision = watch ? simulation::watchSource() : simulation::phoneSource();
            sample.device = watch ? simulation::watchDevice() : simulation::phoneDevice();
            samples.push_back(std::move(sample));
        };
        for (QuantityType type : running->types) {
            if (type == QuantityType::stepCount && effort.stepsPerMinute > 0)
                add(type, std::round(effort.stepsPerMinute * seconds / 60.0), from, false);
            else if (isDistance(type) && (pace || effort.metresPerSecond > 0))
                add(type, std::round(pace.value_or(effort.metresPerSecond) * seconds * 10) / 10, from, false);
            else if (type == QuantityType::activeEnergyBurned)
                add(type,
                    std::round(effort.kilocaloriesPerMinute * seconds / 60.0 * (0.6 + 0.4 * effortShare) * 10) / 10,
                    from, true);
            else if (type == QuantityType::basalEnergyBurned)
                add(type, std::round(basalKilocaloriesPerMinute * seconds / 60.0 * 10) / 10, from, true);
            else if (type == QuantityType::heartRate)
                add(type, heartRate, now, true);
        }
        std::erase_if(samples, [](const QuantitySample& sample) {
            return sample.quantity.doubleValue(canonicalUnit(sample.type)) <= 0;
        });
        if (!samples.empty())
            target->collect(running->session, std::move(samples));
    }
};

LiveWorkoutSensors::LiveWorkoutSensors(WorkoutSessionService& service, Pace outdoorPace)
    : state_(std::make_shared<State>())
{
    state_->target = sessions::liveSampleTarget(service);
    state_->outdoorPace = std::move(outdoorPace);
    if (state_->target)
        state_->timer = std::make_unique<Timer>(state_->target->queue(), [state = state_.get()] { state->tick(); });
}

LiveWorkoutSensors::~LiveWorkoutSensors()
{
    stop();
}

void LiveWorkoutSensors::start()
{
    if (state_->timer)
        state_->timer->startRepeating(liveWorkoutSampleInterval);
}

void LiveWorkoutSensors::stop()
{
    if (state_->timer)
        state_->timer->stop();
}

LiveWorkoutSensors::Pace LiveWorkoutSensors::replayedRoutePace()
{
    auto route = std::make_shared<std::optional<std::optional<RoutePace>>>();
    return [route](double elapsed, double maximumSpeed) -> std::optional<double> {
        if (!*route) {
            // The location layer replays its file whenever one is chosen, and its built-in walk when the desktop
            // has no location service.
            const QString chosen = location::simulationFile();
            if (chosen.isEmpty() && location::PositioningLocationService::desktopHasLocationService()) {
                *route = std::optional<RoutePace>();
            } else {
                auto file =
                    location::readNmeaRouteFile(chosen.isEmpty() ? QString::fromLatin1(location::builtInWalk) : chosen);
                if (!file.error.isEmpty() && !chosen.isEmpty())
                    file = location::readNmeaRouteFile(QString::fromLatin1(location::builtInWalk));
                *route = file.error.isEmpty() ? std::optional(RoutePace(file.fixes)) : std::optional<RoutePace>();
            }
        }
        return **route ? (**route)->at(elapsed, maximumSpeed) : std::nullopt;
    };
}

namespace {
LiveDevice* startedDevice = nullptr; // GUI thread only

} // namespace

SimulatedDeviceOptions SimulatedDeviceOptions::take(QStringList& arguments)
{
    SimulatedDeviceOptions options;
    const QString daysOption = QStringLiteral("--health-history-days");
    const auto parseDays = [&](const QString& text) {
        bool ok = false;
        const int days = text.toInt(&ok);
        if (!ok || days < 1 || days > maxHistoryDays)
            options.errors << QStringLiteral("%1 needs a number of days from 1 to %2, not \"%3\"")
                                  .arg(daysOption)
                                  .arg(maxHistoryDays)
                                  .arg(text);
        else {
            options.historyDays = days;
            options.historyDaysGiven = true;
        }
    };
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (i > 0 && argument == daysOption) {
            if (i + 1 < arguments.size())
                parseDays(arguments[++i]);
            else
                options.errors << QStringLiteral("%1 needs a number of days").arg(daysOption);
        } else if (i > 0 && argument.startsWith(daysOption + u'=')) {
            parseDays(argument.mid(daysOption.size() + 1));
        } else if (i > 0 && argument == QLatin1String("--no-simulated-device")) {
            options.enabled = false;
        } else if (i > 0 && argument == QLatin1String("--deny-health-access")) {
            options.denyHealthAccess = true;
        } else {
            rest << argument;
        }
    }
    arguments = rest;
    return options;
}

QStringList SimulatedDeviceOptions::usage()
{
    return {
        QStringLiteral("--health-history-days N  days of simulated history for an empty health store (default 730)"),
        QStringLiteral("--no-simulated-device    the simulated device writes nothing"),
        QStringLiteral("--deny-health-access     answer health access requests with \"Don't Allow\""),
    };
}

void startSimulatedDevice(const SimulatedDeviceOptions& options)
{
    HealthStore::setDeniesAuthorizationRequests(options.denyHealthAccess);
    if (options.denyHealthAccess)
        Log::line(tag(), QStringLiteral("health access requests will be denied"));
    if (!options.enabled) {
        Log::line(tag(), QStringLiteral("off: the health store keeps what it has"));
        return;
    }
    static std::once_flag started;
    std::call_once(started, [&] {
        startedDevice = new LiveDevice; // lives as long as the process
        startedDevice->start(options);
    });
}

void stopSimulatedDevice()
{
    if (startedDevice)
        startedDevice->stop();
}

bool seedHistory(const QString& path, int days, QString* error, const std::function<void()>& onFirstScreenReady,
                 const std::function<void(const SeedProgress&)>& progress)
{
    if (days < 1 || days > maxHistoryDays) {
        if (error)
            *error = QStringLiteral("days must be from 1 to %1").arg(maxHistoryDays);
        return false;
    }
    auto db = HealthDatabase::open(path, error);
    if (!db)
        return false;
    try {
        for (const auto& source : {simulation::phoneSource(), simulation::watchSource()}) {
            if (db->deleteObjectsFromSource(source.source.bundleIdentifier, error) < 0)
                return false;
        }
        for (const auto& key : {writtenThroughKey, historyStartKey, seededFromKey})
            db->setSetting(key, std::nullopt);
        const simulation::SimulatedHistory history;
        const QDateTime now = Clock::now();
        if (!writeRecent(*db, history, days, now, error))
            return false;
        if (onFirstScreenReady)
            onFirstScreenReady();
        return writeOlder(*db, history, now, progress, error);
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

bool addSteps(const QString& path, int steps, QString* error)
{
    if (steps < 1 || steps > 1'000'000) {
        if (error)
            *error = QStringLiteral("steps must be from 1 to 1000000");
        return false;
    }
    auto db = HealthDatabase::open(path, error);
    if (!db)
        return false;
    // About a hundred steps a minute, ending now, but never before today's midnight: steps added just after
    // midnight are today's, not partly yesterday's.
    const QDateTime now = Clock::now();
    const QDateTime midnight = Calendar::startOfDay(Calendar::dayOf(now));
    const qint64 minutes = std::clamp<qint64>(steps / 100, 1, 12 * 60);
    const QDateTime start = std::max(now.addSecs(-minutes * 60), midnight);
    const QDateTime end = std::max(now, start.addSecs(1));
    const auto sample = [&](QuantityType type, const Quantity& quantity) {
        QuantitySample s;
        s.uuid = QUuid::createUuid();
        s.type = type;
        s.quantity = quantity;
        s.startDate = start;
        s.endDate = end;
        s.sourceRevision = simulation::phoneSource();
        s.device = simulation::phoneDevice();
        return s;
    };
    HealthDatabase::WriteBatch batch;
    batch.quantities.push_back(sample(QuantityType::stepCount, Quantity(Unit::count(), steps)));
    batch.quantities.push_back(
        sample(QuantityType::distanceWalkingRunning, Quantity(Unit::meter(), std::round(steps * 0.72 * 10) / 10)));
    batch.quantities.push_back(
        sample(QuantityType::activeEnergyBurned, Quantity(Unit::kilocalorie(), std::round(steps * 0.04 * 10) / 10)));
    return db->write(batch, error);
}

} // namespace vexlo::health
