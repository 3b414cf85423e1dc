/*
 * Drives a WorkoutIntentHandler against a fake target and checks the response code, its reason and
 * when it arrives relative to the action. A test sets up the target first, then passes a callback
 * that stores the response in a local. Where the outcome settles later, a single-shot timer
 * changes the target and QTest::qWaitFor turns the event loop until the answer is there. The last
 * two tests need no target: they check the text form of a response and the sentences given to the
 * command line.
 */
#include "app/intents/WorkoutIntentHandler.h"
#include "tests/app/intents/FakeWorkoutIntentTarget.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>
#include <thread>

using namespace vexlo::intents;
using Reason = WorkoutIntentResponse::Reason;

namespace {

/// Starts with no workout.
class FakeTarget : public test::FakeWorkoutIntentTarget
{
public:
    // State 1 is the one in which the cases below expect pause, resume and end all to be refused
    // with noMatch.
    FakeTarget() : FakeWorkoutIntentTarget(1) {}
};

} // namespace

// Each row gets a fresh target and handler, so its log starts empty and no state leaks from the
// row before.
TEST(WorkoutIntentHandlerTest, AnswersEachIntentByTheSessionState)
{
    struct Case
    {
        WorkoutIntent intent;
        // The fake's own moves show two of the numbers: a recorded pause leads to 4 and a recorded
        // resume to 2. So 2 accepts a pause and 4 accepts a resume.
        int state;
        bool mirrored;
        IntentResponseCode code;
        const char* action; // "" for none
    };
    constexpr auto ok = IntentResponseCode::success;
    constexpr auto no = IntentResponseCode::failure;
    // In these rows pause is taken from 2 alone and resume from 4 alone, while an end is refused
    // in 1 and 3 and goes through in the others, even for 0 and 9. State 5 is the odd one: the end
    // is carried out, yet the answer is a failure.
    const Case cases[] = {
        {WorkoutIntent::pause, 2, false, ok, "pause"},
        {WorkoutIntent::pause, 4, false, no, ""},
        {WorkoutIntent::pause, 1, false, no, ""},
        {WorkoutIntent::pause, 5, false, no, ""},
        {WorkoutIntent::resume, 4, false, ok, "resume"},
        {WorkoutIntent::resume, 2, false, no, ""},
        {WorkoutIntent::resume, 1, false, no, ""},
        {WorkoutIntent::resume, 6, false, no, ""},
        {WorkoutIntent::end, 1, false, no, ""},
        {WorkoutIntent::end, 3, false, no, ""},
        {WorkoutIntent::end, 2, false, ok, "end"},
        {WorkoutIntent::end, 4, false, ok, "end"},
        // A countdown that still waits is cancelled, and the answer does not claim an ended workout.
        {WorkoutIntent::end, 5, false, no, "end"},
        {WorkoutIntent::end, 6, false, ok, "end"},
        {WorkoutIntent::end, 0, false, ok, "end"},
        {WorkoutIntent::end, 9, false, ok, "end"},
        // A mirrored session is the watch's: every intent is refused and nothing is asked of the controller.
        {WorkoutIntent::pause, 2, true, no, ""},
        {WorkoutIntent::resume, 4, true, no, ""},
        {WorkoutIntent::end, 2, true, no, ""},
    };
    for (const auto& c : cases) {
        // Names the failing row, since the assertions below are shared by the whole table. A
        // mirrored row in state 2 ends in "in state 2, mirrored".
        SCOPED_TRACE(QStringLiteral("%1 in state %2%3")
                         .arg(workoutIntentName(c.intent))
                         .arg(c.state)
                         .arg(c.mirrored ? QStringLiteral(", mirrored") : QString())
                         .toStdString());
        FakeTarget target;
        target.state_ = c.state;
        target.mirrored_ = c.mirrored;
        WorkoutIntentHandler handler(target);
        int answers = 0;
        WorkoutIntentResponse answer;
        QStringList logAtAnswer;
        // The log is copied inside the callback, which freezes what had been asked of the target
        // at the moment of the answer. Reading target.log afterwards could not tell an action
        // before the answer from one after it.
        handler.handle(c.intent, [&](const WorkoutIntentResponse& response) {
            ++answers;
            answer = response;
            logAtAnswer = target.log;
        });
        // No event loop turn lies between the call and this check, so the answer must have come
        // exactly once inside handle. For ends this relies on the fake's default stateAfterEnd of
        // 1, which leaves no save to wait for.
        ASSERT_EQ(answers, 1);
        EXPECT_EQ(answer.code, c.code);
        // Tests the first character: "" starts with the terminator and gives an empty list, not a
        // list holding one empty string.
        const QStringList expected = *c.action ? QStringList{QLatin1String(c.action)} : QStringList{};
        // The answer comes once the action was taken.
        EXPECT_EQ(logAtAnswer, expected);
        // Compared again after handle returned, to catch an action taken after the answer.
        EXPECT_EQ(target.log, expected);
        if (c.code == no) {
            const bool cancelled = c.intent == WorkoutIntent::end && c.state == 5;
            // Mirrored takes precedence. For example, an end in state 5 that is not mirrored
            // expects notStarted although "end" was logged, an end in state 2 that is mirrored
            // expects mirrored, and a pause in state 4 expects noMatch.
            EXPECT_EQ(answer.reason, c.mirrored ? Reason::mirrored : cancelled ? Reason::notStarted : Reason::noMatch);
        }
    }
}

// An end that leaves the save running is watched for up to the settle time. A refusal seen in that
// time turns the answer into notSaved; silence until its end counts as success.
TEST(WorkoutIntentHandlerTest, AnEndIsAnsweredAsDoneOnlyWhenItsSaveWasNotRefused)
{
    struct Case
    {
        const char* name;
        // 0 makes endWorkout itself raise the unsaved flag, and a positive value leaves that to a
        // timer.
        int becomesUnsavedAfterMs; // -1: never
        Reason reason;
    };
    const Case cases[] = {
        {"the store refuses the stop at once", 0, Reason::notSaved},
        {"the store refuses the finish a moment later", 200, Reason::notSaved},
        {"the save is still under way after the settle time", -1, Reason::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTarget target;
        target.state_ = 2;
        // Keeps the save under way after the end. With the default of 1 the workout would count as
        // saved and there would be nothing to wait for.
        target.stateAfterEnd = 6;
        // endWorkout copies this into endUnsaved_, so it has to be set before the handler is
        // called. In the 200 ms row it is false, and the timer raises the flag afterwards.
        target.unsavedAfterEnd = c.becomesUnsavedAfterMs == 0;
        WorkoutIntentHandler handler(target);
        // The timer can fire only while qWaitFor below turns the event loop. Its delay has to stay
        // below endSettleTimeMs, or the handler would already have answered with success.
        if (c.becomesUnsavedAfterMs > 0)
            QTimer::singleShot(c.becomesUnsavedAfterMs, [&target] { target.endUnsaved_ = true; });
        std::optional<WorkoutIntentResponse> answer;
        handler.handleEndWorkout([&](const WorkoutIntentResponse& response) { answer = response; });
        // The last row is answered only when the settle time has run out, so the limit must be
        // longer than that; the extra 2000 ms allow for a slow machine.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, WorkoutIntentHandler::endSettleTimeMs + 2000));
        EXPECT_EQ(answer->reason, c.reason);
        EXPECT_EQ(answer->code, c.reason == Reason::none ? IntentResponseCode::success : IntentResponseCode::failure);
        // A single entry shows that the handler does not ask for the end again while it waits.
        EXPECT_EQ(target.log, QStringList{QStringLiteral("end")});
    }
    // Ending again while the end waits for room asks nothing more and says why.
    FakeTarget target;
    target.state_ = 6;
    // This flag makes the difference: the first test ends from state 6 without it and expects the
    // action and a success.
    target.endUnsaved_ = true;
    WorkoutIntentHandler handler(target);
    std::optional<WorkoutIntentResponse> answer;
    handler.handleEndWorkout([&](const WorkoutIntentResponse& response) { answer = response; });
    // There is no wait before this check, so the refusal must come within the call.
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, WorkoutIntentResponse::failure(Reason::notSaved));
    EXPECT_TRUE(target.log.isEmpty());
}

// A pause or resume counts as done only when the state really changed. A refusal at once, a later
// refusal and no answer in time all give notSaved.
TEST(WorkoutIntentHandlerTest, APauseOrResumeIsAnsweredAsDoneOnlyOnceTheSessionRecordedIt)
{
    using Control = test::FakeWorkoutIntentTarget::Control;
    struct Case
    {
        const char* name;
        WorkoutIntent intent;
        Control outcome;
        int settlesAfterMs; // -1: never; else the state the control records comes (recorded) or the refusal
        // The expected outcome. In the rows with a delay it also tells the timer whether to move
        // the state.
        bool recorded;
    };
    const Case cases[] = {
        {"a pause recorded at once", WorkoutIntent::pause, Control::recorded, 0, true},
        {"a pause the store refuses", WorkoutIntent::pause, Control::refused, 0, false},
        {"a pause refused a moment later", WorkoutIntent::pause, Control::pending, 200, false},
        {"a pause recorded a moment later", WorkoutIntent::pause, Control::pending, 200, true},
        {"a pause not answered in time", WorkoutIntent::pause, Control::pending, -1, false},
        {"a resume the store refuses", WorkoutIntent::resume, Control::refused, 0, false},
        {"a resume recorded a moment later", WorkoutIntent::resume, Control::pending, 200, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool pausing = c.intent == WorkoutIntent::pause;
        FakeTarget target;
        // Starts in the state that accepts the intent; from another one the handler would answer
        // noMatch and never reach the control under test.
        target.state_ = pausing ? 2 : 4;
        // Read by the fake while the action is called, so it must be set before handle. With
        // pending, the state stays as it was and controlPending_ becomes true.
        target.controlOutcome = c.outcome;
        WorkoutIntentHandler handler(target);
        if (c.settlesAfterMs > 0)
            QTimer::singleShot(c.settlesAfterMs, [&target, &c, pausing] {
                // The flag and the state change in one callback, so the handler cannot see the
                // control settled with the old state in between. A cleared flag with an unchanged
                // state is how a refusal looks.
                target.controlPending_ = false;
                if (c.recorded)
                    target.state_ = pausing ? 4 : 2;
            });
        std::optional<WorkoutIntentResponse> answer;
        handler.handle(c.intent, [&](const WorkoutIntentResponse& response) { answer = response; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, WorkoutIntentHandler::endSettleTimeMs + 2000));
        // The row that never settles expects a failure here, whereas an end that is still being
        // saved after the same time is a success.
        EXPECT_EQ(*answer,
                  c.recorded ? WorkoutIntentResponse::success() : WorkoutIntentResponse::failure(Reason::notSaved));
        EXPECT_EQ(target.log, QStringList{pausing ? QStringLiteral("pause") : QStringLiteral("resume")});
    }
}

// The handler may be called off the GUI thread, but must carry both the action and the answer over
// to it.
TEST(WorkoutIntentHandlerTest, FromAnotherThreadTheActionAndTheAnswerRunOnTheGuiThread)
{
    FakeTarget target;
    target.state_ = 2;
    WorkoutIntentHandler handler(target);
    // Atomic because a callback run on the wrong thread would write these while the test thread
    // reads them.
    std::atomic<int> answers = 0;
    std::atomic<bool> onGuiThread = false;
    QStringList logAtAnswer;
    std::thread caller([&] {
        handler.handlePauseWorkout([&](const WorkoutIntentResponse& response) {
            onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            logAtAnswer = target.log;
            EXPECT_EQ(response, WorkoutIntentResponse::success());
            // Counted last, so the other results are already stored when the wait below sees 1.
            ++answers;
        });
    });
    // The GUI thread turns no events during the join, so the call must return without waiting for
    // its answer; otherwise both threads would block each other.
    caller.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.load() == 1; }));
    EXPECT_TRUE(onGuiThread.load());
    EXPECT_EQ(logAtAnswer, QStringList{QStringLiteral("pause")});
}

TEST(WorkoutIntentHandlerTest, ResponsesCrossTheChannelAsOneLine)
{
    const WorkoutIntentResponse responses[] = {WorkoutIntentResponse::success(),
                                               WorkoutIntentResponse::failure(Reason::noMatch),
                                               WorkoutIntentResponse::failure(Reason::mirrored),
                                               WorkoutIntentResponse::failure(Reason::notAvailable),
                                               WorkoutIntentResponse::failure(Reason::notSaved),
                                               WorkoutIntentResponse::failure(Reason::notStarted)};
    for (const auto& response : responses)
        EXPECT_EQ(WorkoutIntentResponse::decode(response.encode()), response) << response.encode().constData();
    // Pins the exact bytes: the code alone for success, the code and the reason for a failure. The
    // round trip above would still pass if encode and decode changed together.
    EXPECT_EQ(WorkoutIntentResponse::success().encode(), QByteArray("7"));
    EXPECT_EQ(WorkoutIntentResponse::failure(Reason::mirrored).encode(), QByteArray("5 mirrored"));
    // Decoding is strict: an empty line, an unknown code, text after a success, a failure without
    // a reason or with an unknown one, and extra words are all turned down.
    for (const char* bad : {"", "6", "7 extra", "5", "5 tired", "ok", "5 mirrored more"})
        EXPECT_FALSE(WorkoutIntentResponse::decode(bad)) << bad;

    for (const auto intent : {WorkoutIntent::pause, WorkoutIntent::resume, WorkoutIntent::end})
        EXPECT_EQ(workoutIntentFromName(workoutIntentName(intent)), intent);
    EXPECT_FALSE(workoutIntentFromName(u"stop"));
    // Names are matched with their case.
    EXPECT_FALSE(workoutIntentFromName(u"Pause"));
}

TEST(WorkoutIntentHandlerTest, TheCommandLineSaysWhatHappened)
{
    struct Case
    {
        WorkoutIntent intent;
        // The rows for notRunning and unanswered carry a default response, as no answer arrived.
        IntentDelivery delivery;
        WorkoutIntentResponse response;
        const char* text;
    };
    const auto ok = WorkoutIntentResponse::success();
    const auto noMatch = WorkoutIntentResponse::failure(Reason::noMatch);
    const auto mirrored = WorkoutIntentResponse::failure(Reason::mirrored);
    // One reason reads differently for each intent: notSaved means an ended workout for end, a
    // running one for pause and a paused one for resume.
    const Case cases[] = {
        {WorkoutIntent::pause, IntentDelivery::answered, ok, "Paused the workout."},
        {WorkoutIntent::resume, IntentDelivery::answered, ok, "Resumed the workout."},
        {WorkoutIntent::end, IntentDelivery::answered, ok, "Ended the workout."},
        {WorkoutIntent::pause, IntentDelivery::answered, noMatch, "No running workout to pause."},
        {WorkoutIntent::resume, IntentDelivery::answered, noMatch, "No paused workout to resume."},
        {WorkoutIntent::end, IntentDelivery::answered, noMatch, "No workout to end."},
        {WorkoutIntent::pause, IntentDelivery::answered, mirrored, "The workout runs on the watch: pause it there."},
        {WorkoutIntent::end, IntentDelivery::answered, WorkoutIntentResponse::failure(Reason::notAvailable),
         "This Vexlo cannot pause, resume or end workouts from the command line."},
        {WorkoutIntent::resume,
         IntentDelivery::notRunning,
         {},
         "Vexlo is not running, so there is no workout to resume."},
        {WorkoutIntent::end, IntentDelivery::unanswered, {}, "Vexlo did not answer; the workout was left as it was."},
        {WorkoutIntent::end, IntentDelivery::answered, WorkoutIntentResponse::failure(Reason::notSaved),
         "The workout ended at the time you chose but could not be saved yet; Vexlo keeps it and saves it as soon "
         "as it can."},
        {WorkoutIntent::end, IntentDelivery::answered, WorkoutIntentResponse::failure(Reason::notStarted),
         "No workout had started yet; the one waiting to start was cancelled."},
        {WorkoutIntent::pause, IntentDelivery::answered, WorkoutIntentResponse::failure(Reason::notSaved),
         "The workout could not be paused and is still running; Vexlo keeps trying. Free up space or end the "
         "workout."},
        {WorkoutIntent::resume, IntentDelivery::answered, WorkoutIntentResponse::failure(Reason::notSaved),
         "The workout could not be resumed and is still paused; Vexlo keeps trying. Free up space on this device."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(workoutIntentAnswerText(c.intent, c.delivery, c.response), QString::fromUtf8(c.text));
}
