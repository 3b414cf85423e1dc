// Which screen the workout tab shows for each session state, taken up on the next turn of the event loop, and
// when the "Saving workout" cover is up.
#include "app/live-workout/WorkoutNavigationModel.h"
#include "tests/app/live-workout/StandInWorkoutSource.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vexlo {
namespace {

using State = health::WorkoutSessionState;
using Nav = WorkoutNavigationModel;

// Runs what is queued for this thread. The model takes up a state change in a queued task, so a
// test calls this between changing the state and reading the screen.
void drain()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

TEST(WorkoutNavigationModel, EachStateMapsToItsScreenAndOnlyEndedAndStoppedShowTheCover)
{
    struct Case
    {
        State state;
        Nav::NavigationState screen;
        bool saving;
    };
    const Case cases[] = {
        {State::notStarted, Nav::StartView, false}, {State::prepared, Nav::CountdownView, false},
        {State::running, Nav::SessionView, false},  {State::paused, Nav::SessionView, false},
        {State::stopped, Nav::SessionView, true},   {State::ended, Nav::SessionView, true},
    };
    for (const Case& c : cases) {
        // Each round gets a new source and model, with the state set before observing starts. The
        // screen must therefore be right as soon as observeWorkoutManager() returns, without
        // drain().
        test::StandInWorkoutSource source;
        source.setState(c.state);
        WorkoutNavigationModel model;
        model.observeWorkoutManager(&source);
        EXPECT_EQ(model.viewState(), c.screen) << int(c.state);
        EXPECT_EQ(model.showsSavingOverlay(), c.saving) << int(c.state);
    }
}

TEST(WorkoutNavigationModel, FollowsTheStateOnTheNextTurnAndBackToStartAfterTheReset)
{
    test::StandInWorkoutSource source;
    WorkoutNavigationModel model;
    QSignalSpy changed(&model, &WorkoutNavigationModel::viewStateChanged);
    model.observeWorkoutManager(&source);
    EXPECT_EQ(model.viewState(), Nav::StartView);
    // The model already shows the start view, so observing a workout that has not started sends no
    // signal.
    EXPECT_EQ(changed.count(), 0);

    source.setState(State::prepared);
    EXPECT_EQ(model.viewState(), Nav::StartView) << "mapped before the change ran its course";
    drain();
    EXPECT_EQ(model.viewState(), Nav::CountdownView);

    // These four states share one screen. The first brings the session view up, and the other
    // three write an equal value, which sends nothing.
    for (const State state : {State::running, State::paused, State::stopped, State::ended}) {
        source.setState(state);
        drain();
        EXPECT_EQ(model.viewState(), Nav::SessionView);
    }
    EXPECT_TRUE(model.showsSavingOverlay());
    source.setState(State::notStarted);
    drain();
    EXPECT_EQ(model.viewState(), Nav::StartView);
    EXPECT_FALSE(model.showsSavingOverlay());
    // start -> countdown -> session -> start: one signal each, none for the equal writes between.
    EXPECT_EQ(changed.count(), 3);
}

TEST(WorkoutNavigationModel, TwoChangesBeforeTheTaskRunsEndAtTheLatestState)
{
    test::StandInWorkoutSource source;
    source.setState(State::prepared);
    WorkoutNavigationModel model;
    model.observeWorkoutManager(&source);
    // Made after observing, so the move from the start view to the countdown is not counted.
    QSignalSpy changed(&model, &WorkoutNavigationModel::viewStateChanged);
    source.setState(State::running);
    source.setState(State::notStarted);
    drain();
    EXPECT_EQ(model.viewState(), Nav::StartView);
    // Going from the countdown to the start view is one change. Had the running state been shown
    // on the way, the count would be 2.
    EXPECT_EQ(changed.count(), 1);
}

TEST(WorkoutNavigationModel, TheObservationEndsWhenTheModelOrTheWorkoutIsGone)
{
    test::StandInWorkoutSource source;
    auto model = std::make_unique<WorkoutNavigationModel>();
    model->observeWorkoutManager(&source);
    source.setState(State::running);
    // The model goes away between the change and the turn of the event loop that would take it up.
    model.reset();
    drain(); // the queued task must not touch the released model

    auto other = std::make_unique<test::StandInWorkoutSource>();
    WorkoutNavigationModel survivor;
    survivor.observeWorkoutManager(other.get());
    other->setState(State::prepared);
    // This time the source goes first, with its change still queued.
    other.reset();
    drain();
    // The prepared state went with its source, so the screen stays as it was.
    EXPECT_EQ(survivor.viewState(), Nav::StartView);
}

TEST(WorkoutNavigationModel, AStateOutsideTheSixIsReportedAndChangesNothing)
{
    // Set up ahead of the model and the change, so that the message is caught.
    test::LogCapture log;
    test::StandInWorkoutSource source;
    source.setState(State::running);
    WorkoutNavigationModel model;
    model.observeWorkoutManager(&source);
    // Puts a number into the state that matches none of the six enumerators.
    source.setRawState(9);
    drain();
    // The screen of the last known state stays up.
    EXPECT_EQ(model.viewState(), Nav::SessionView);
    EXPECT_EQ(log.linesContaining("Unknown HKWorkoutSessionState in observeWorkoutManager(workoutManager:)").size(), 1);
}

} // namespace
} // namespace vexlo
