#include "app/live-workout/countdown/CountDownController.h"

#include "platform/core/Assign.h"
#include "platform/core/Timer.h"
#include "platform/ui/Services.h"

#include <QCoreApplication>
#include <QLocale>

namespace vexlo {

using namespace std::chrono_literals;

CountDownController::CountDownController(QObject* parent) : QObject(parent)
{
    connect(&manager_, &CountDownManager::displayedCountChanged, this, [this] {
        Q_EMIT countChanged();
        play(Feedback::selection);
    });
    connect(&manager_, &CountDownManager::timerFinished, this, &CountDownController::finish);
}

void CountDownController::setWorkoutManager(LiveWorkoutSource* source)
{
    if (source == source_)
        return;
    source_ = source;
    Q_EMIT workoutManagerChanged();
}

QString CountDownController::countText() const
{
    return QLocale().toString(manager_.displayedCount());
}

QString CountDownController::accessibleCount() const
{
    return QCoreApplication::translate("CountDownView", "%1, %2", "Spoken countdown: the count, then its word")
        .arg(countText(), word());
}

QString CountDownController::cancelTitle()
{
    return QCoreApplication::translate("CountDownView", "Cancel", "Countdown: abandon the workout before it starts");
}

void CountDownController::setShown(bool shown)
{
    if (!assign(shown_, shown))
        return;
    if (!shown)
        done_ = false; // the next appearance counts down again
    Q_EMIT shownChanged();
    follow();
}

void CountDownController::setFrontmost(bool frontmost)
{
    if (!assign(frontmost_, frontmost))
        return;
    Q_EMIT frontmostChanged();
    follow();
}

void CountDownController::follow()
{
    // Counting only while the person can see it: a countdown left running behind the screen (the tab gone, the
    // window minimised) or behind a question would start the workout unseen.
    const bool counts = shown_ && frontmost_ && !done_;
    if (counts && !manager_.isRunning())
        start();
    else if (!counts && manager_.isRunning())
        manager_.stopCountdown();
}

void CountDownController::start()
{
    manager_.startCountdown();
    Q_EMIT started();
}

void CountDownController::cancel()
{
    play(Feedback::success);
    // A countdown left running would start the workout that was just abandoned.
    done_ = true;
    manager_.stopCountdown();
    if (!source_)
        return;
    source_->showActivitiesTab();
    source_->resetWorkout();
    // Timed on the workout, not on this screen: clearing the configuration is what removes the screen.
    Timer::singleShot(100ms, source_, [source = source_] {
        if (source)
            source->clearWorkoutConfiguration();
    });
}

void CountDownController::finish()
{
    done_ = true;
    play(Feedback::success);
    if (source_)
        source_->startWorkout();
}

void CountDownController::play(Feedback feedback)
{
    if (haptics_ && feedback == Feedback::selection)
        haptics_->selection();
    else if (haptics_)
        haptics_->notification(ui::Haptics::Success);
    Q_EMIT feedbackPlayed(feedback);
}

} // namespace vexlo
