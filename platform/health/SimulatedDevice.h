#pragma once
// The simulated device: on a phone the steps come from the device's sensors; here this writes them into the
// health store. It seeds an empty store with a realistic history and, while the app runs, adds the live day's
// samples every minute, so the app's observers fire as they would on a phone.

#include <QDate>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vexlo::health {

/// The health options of `vexlo`:
///   --health-history-days N   days of history to write into an empty store (default 730)
///   --no-simulated-device     write nothing: the store keeps what it has
///   --deny-health-access      answer every health authorization request of this run with "Don't Allow"
struct SimulatedDeviceOptions
{
    bool enabled = true;
    int historyDays = 730;
    bool historyDaysGiven = false; ///< `--health-history-days` was on the command line
    bool denyHealthAccess = false;
    /// The first screen shows the recent days, so a store that holds none gets them before the start returns;
    /// else every day is written in the background.
    bool firstScreenShowsHistory = true;
    QStringList errors;

    /// Takes the health options out of `arguments` (leaving the others for the shell's own parser).
    /// A malformed value is reported in `errors`.
    static SimulatedDeviceOptions take(QStringList& arguments);
    /// Help lines for the options.
    static QStringList usage();
};

class WorkoutSessionService;

/// How often the device's sensors hand a running workout their samples.
inline constexpr std::chrono::seconds liveWorkoutSampleInterval{5};

/// The device's sensors during a workout: while a local session of the service runs, every
/// `liveWorkoutSampleInterval` (on the installed clock) they give its builder the samples of the types it
/// collects: steps, the distance of the workout's kind, active and basal energy and a heart rate that warms up, holds
/// steady for the kind and drifts a little. Nothing while the session is paused.
class LiveWorkoutSensors
{
public:
    /// Metres per second of an outdoor workout `elapsed` seconds in, never over `maximumSpeed` (the kind's
    /// `maximumPlausibleSpeed`); none: the kind's own pace.
    using Pace = std::function<std::optional<double>(double elapsed, double maximumSpeed)>;

    explicit LiveWorkoutSensors(WorkoutSessionService& service, Pace outdoorPace = {});
    ~LiveWorkoutSensors();
    LiveWorkoutSensors(const LiveWorkoutSensors&) = delete;
    LiveWorkoutSensors& operator=(const LiveWorkoutSensors&) = delete;

    void start();
    void stop();

    /// The pace of the route that the location layer replays (its NMEA file) when the desktop has no location
    /// service of its own; none when the desktop gives real positions or the route cannot be read. Reads the
    /// disk on first use: not on the GUI thread.
    static Pace replayedRoutePace();

private:
    struct State;
    std::shared_ptr<State> state_;
};

/// Applies the options for this process. With the device enabled and an empty store it writes the recent days
/// (what the first screen needs, a fraction of a second) before it returns unless the first screen shows no
/// history, the rest of the history in the background; then it adds the live samples every minute. A store that
/// holds data is not seeded again (`vexlo-device reseed DAYS` rewrites it). Call once, on the GUI thread, after the
/// application object exists and before the first window; later calls do nothing. The device's workout sensors
/// (`LiveWorkoutSensors`) are built by the owner of the workout session service they feed.
void startSimulatedDevice(const SimulatedDeviceOptions& options);

/// Stops the device of this process at quit: the background history ends after the batch it is writing (the
/// next start writes the rest), the live minute stops, and the device's connection to the store closes. Call on
/// the GUI thread; does nothing when the device was not started.
void stopSimulatedDevice();

/// The number of recent days written before `startSimulatedDevice` returns.
inline constexpr int firstScreenDays = 14;

/// Progress of the background part of a seed, for logs and benchmarks.
struct SeedProgress
{
    int daysWritten = 0;
    int daysTotal = 0;
    bool finished = false;
};

/// Seeds the store at `path` (empty or not: the device's own earlier samples are replaced) with `days` days
/// of history ending now, synchronously: the recent `firstScreenDays` first, then the rest, each batch in one
/// transaction. `onFirstScreenReady` is called once the recent days are written. Returns false with `error`
/// when the store cannot be written. Used by `vexlo-device reseed` and the benchmark.
bool seedHistory(const QString& path, int days, QString* error = nullptr,
                 const std::function<void()>& onFirstScreenReady = {},
                 const std::function<void(const SeedProgress&)>& progress = {});

/// Adds `steps` steps ending now as one sample of the device (with matching distance and energy). Returns false
/// with `error` when the store cannot be written or `steps` is not positive.
bool addSteps(const QString& path, int steps, QString* error = nullptr);

} // namespace vexlo::health
