#pragma once
// What the app's intents need of the running app beyond the workout database and the share card on screen; the
// composition root implements each over the shell, tests over fakes.
#include "app/steps/StepDailyRecord.h"
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/store/WorkoutSearchQuery.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace vexlo::intents {

/// The navigation state the screens observe.
class IntentNavigation
{
public:
    virtual ~IntentNavigation() = default;
    /// The workout whose detail screen is open or about to open.
    virtual std::optional<QUuid> workoutToShowId() const = 0;
    virtual void showWorkout(const WorkoutData& workout) = 0;
    virtual void clearWorkoutToShow() = 0;
    /// Selects the tab that lists the workouts, whichever number it has in the layout on show.
    virtual void selectWorkoutListTab() = 0;
    virtual void setPendingSearchTerm(const QString& term) = 0;
    /// "world" or "group:" and an upper-case UUID.
    virtual void setPendingTrodboardBoard(const QString& boardKey) = 0;
    /// Raises the window, for an intent that opens the app.
    virtual void bringToFront() = 0;
};

/// The step days as stored under "stepRecords", in their stored order.
class StoredStepDays
{
public:
    virtual ~StoredStepDays() = default;
    virtual QList<StepDailyRecord> stepRecords() const = 0;
};

/// The workout share card drawn off screen: the transparent card with the route, in the app's appearance.
class WorkoutCardRendering
{
public:
    virtual ~WorkoutCardRendering() = default;
    /// Calls `done` once, on the GUI thread, with the card, or a null image when it could not be drawn.
    virtual void render(const WorkoutData& workout, std::function<void(QImage)> done) = 0;
};

/// Turns typed words into a structured workout search, where a language model can.
class WorkoutTextParsing
{
public:
    virtual ~WorkoutTextParsing() = default;
    /// Calls `done` once, on the GUI thread, with the query or none.
    virtual void parse(const QString& text, std::function<void(std::optional<WorkoutSearchQuery>)> done) = 0;
};

} // namespace vexlo::intents
