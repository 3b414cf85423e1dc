#pragma once
// A workout's effort rating (1 to 10) as the health store keeps it: the person's own rating, related to the
// workout, and the system's estimate over its time span; with the operations that read, write and clear it.

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <variant>

namespace vexlo {

namespace health {
class HealthStore;
struct Workout;
} // namespace health

class WorkoutRepository;

/// Why a rating could not be written or cleared.
struct WorkoutEffortError
{
    enum class Kind { ownedByOtherSource, healthKit, unsupported, workoutUnavailable, notPermitted };
    Kind kind = Kind::healthKit;
    /// The other source's name, or the health store's message.
    QString payload;

    static WorkoutEffortError ownedByOtherSource(QString name) { return {Kind::ownedByOtherSource, std::move(name)}; }
    static WorkoutEffortError healthKit(QString message) { return {Kind::healthKit, std::move(message)}; }
    static WorkoutEffortError unsupported() { return {Kind::unsupported, {}}; }
    static WorkoutEffortError workoutUnavailable() { return {Kind::workoutUnavailable, {}}; }
    static WorkoutEffortError notPermitted() { return {Kind::notPermitted, {}}; }

    bool operator==(const WorkoutEffortError&) const = default;

    /// The text shown to the person, in the current language.
    QString localizedDescription() const;
};

enum class WorkoutEffortBand { easy, moderate, hard, allOut };

struct WorkoutEffort
{
    std::optional<int> score;               ///< the rating that applies, 1 to 10
    std::optional<int> estimatedScore;      ///< the system's estimate, 1 to 10
    bool isScoreOurs = false;               ///< `score` comes from a sample this app wrote
    std::optional<QString> scoreSourceName; ///< the other source of `score`

    bool operator==(const WorkoutEffort&) const = default;

    using Completion = std::function<void(std::optional<WorkoutEffort>)>;
    using LoadCompletion = std::function<void(WorkoutEffort)>;
    using WriteResult = std::variant<WorkoutEffort, WorkoutEffortError>;
    using WriteCompletion = std::function<void(WriteResult)>;

    // The operations talk to the health store they are given and keep the last loaded value of each workout in the
    // workout database they are given; both must outlive them. Completions run on the health store's queue.

    /// Health data available and system version 18 or later.
    static bool isSupported();
    /// The value stored in the workout database; no health-store call.
    static std::optional<WorkoutEffort> cachedEffort(WorkoutRepository& workouts, const QUuid& workoutId);
    static void effort(health::HealthStore& store, WorkoutRepository& workouts, const QUuid& workoutId,
                       Completion completion);
    /// Asks to write ratings and read ratings and estimates; true when writing is allowed afterwards.
    static void requestAuthorization(health::HealthStore& store, std::function<void(bool)> completion);
    static bool isWriteAuthorized(health::HealthStore& store);
    /// Replaces this app's rating (clamped to 1 to 10) and detaches other sources' ratings.
    static void setScore(health::HealthStore& store, WorkoutRepository& workouts, int score, const QUuid& workoutId,
                         WriteCompletion completion);
    /// Removes this app's ratings; another source's rating may still apply afterwards.
    static void clearScore(health::HealthStore& store, WorkoutRepository& workouts, const QUuid& workoutId,
                           WriteCompletion completion);
    /// Reads the applying rating and the estimate of a workout and stores the value in the workout database.
    static void load(health::HealthStore& store, WorkoutRepository& workouts, const health::Workout& workout,
                     LoadCompletion completion);

    /// The score of a sample value: rounded half away from zero, kept only from 1 to 10.
    static std::optional<int> scoreOf(double value);
    static std::optional<WorkoutEffortBand> band(int score);
    static QString label(WorkoutEffortBand band);
};

} // namespace vexlo
