#pragma once
// The app's seven intents and its two ready-made shortcuts: three answer with data (today's steps, a workout, the
// share card), four move the running app to a workout, the workout list or a leaderboard board. They keep no
// state: each run reads the stores afresh and writes only the navigation state.
#include "app/intents/AppIntentServices.h"
#include "app/intents/ShareCards.h"
#include "app/intents/WorkoutEntityQuery.h"
#include "platform/intents/IntentRegistry.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace vexlo {
class WorkoutRepository;
}

namespace vexlo::intents {

/// The intents' names as they are declared, performed and listed.
namespace IntentNames {
inline constexpr auto getShareCard = "GetShareCardIntent";
inline constexpr auto getTodaySteps = "GetTodayStepsIntent";
inline constexpr auto openLastWorkout = "OpenLastWorkoutIntent";
inline constexpr auto getWorkout = "GetWorkoutIntent";
inline constexpr auto openTrodboard = "OpenTrodboardIntent";
inline constexpr auto openWorkout = "OpenWorkoutIntent";
inline constexpr auto searchWorkouts = "SearchWorkoutsIntent";
} // namespace IntentNames

/// A workout entity's picture's name: the activity and the start, fit to save a file under, with ".png".
QString workoutEntityFileName(const WorkoutEntity& entity);

/// "That workout is no longer in Vexlo.": a workout asked for by an intent is gone.
QString workoutLookupErrorText();

struct AppIntentDependencies
{
    WorkoutRepository& workouts;
    StoredStepDays& stepDays;
    IntentNavigation& navigation;
    ShareCards& shareCards;
    WorkoutEntityQuery& workoutQuery;
};

class AppIntents
{
public:
    /// The declarations, in the order they are listed.
    static QList<IntentDescription> descriptions();
    /// The app's shortcuts (`VexloShortcuts`): today's steps, then the last workout.
    static QList<AppShortcut> shortcuts();

    explicit AppIntents(AppIntentDependencies dependencies);
    ~AppIntents();
    AppIntents(const AppIntents&) = delete;
    AppIntents& operator=(const AppIntents&) = delete;

    /// Makes this the performer of every intent of `registry`.
    void install(IntentRegistry& registry);

private:
    AppIntentDependencies dependencies_;
    std::vector<std::unique_ptr<IntentPerformer>> performers_;
};

} // namespace vexlo::intents
