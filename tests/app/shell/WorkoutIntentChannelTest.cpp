// A later launch's workout intent reaching the running instance and its answer coming back on the same
// connection. This process serves as the running instance; the later launch runs on a thread of its own, as
// its calls block.
#include "app/intents/WorkoutIntentHandler.h"
#include "app/shell/launch/InstanceChannel.h"
#include "platform/core/Clock.h"
#include "tests/app/intents/FakeWorkoutIntentTarget.h"

#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace vexlo;
using namespace vexlo::intents;
using Reason = WorkoutIntentResponse::Reason;

namespace {

/// Starts running.
class FakeTarget : public test::FakeWorkoutIntentTarget
{
public:
    FakeTarget() : FakeWorkoutIntentTarget(2) {}
};

/// Sends `intent` as a later launch would, while this thread goes on serving.
InstanceChannel::WorkoutIntentHandOver sendFromLaterLaunch(WorkoutIntent intent)
{
    // A plain object written by the other thread. Reading it needs no lock because join() comes
    // before the return.
    InstanceChannel::WorkoutIntentHandOver result;
    std::atomic<bool> done = false;
    std::thread launch([&] {
        result = InstanceChannel::sendWorkoutIntent(intent);
        // Set after the result is stored, so a true value means that the call has returned.
        done = true;
    });
    // qWaitFor processes this thread's events between checks, which lets the running instance go
    // on serving. Joining straight away would block the very thread the launch is waiting for.
    const bool finished = QTest::qWaitFor([&] { return done.load(); }, 20000);
    // The join precedes the expectation on purpose: destroying a joinable std::thread ends the
    // whole process, so the thread is collected even when the wait ran out.
    launch.join();
    EXPECT_TRUE(finished);
    return result;
}

} // namespace

TEST(WorkoutIntentChannel, WithNoRunningInstanceItSaysSoAndBecomesNoneItself)
{
    // Called straight from this thread: with no instance running there is nothing to serve
    // meanwhile, so the blocking call can return by itself.
    EXPECT_EQ(InstanceChannel::sendWorkoutIntent(WorkoutIntent::pause).delivery, IntentDelivery::notRunning);
    {
        // A lock file left by an instance that has ended holds no lock.
        InstanceChannel ended;
        ASSERT_EQ(ended.start({}), InstanceChannel::Role::primary);
    }
    const auto result = InstanceChannel::sendWorkoutIntent(WorkoutIntent::end);
    EXPECT_EQ(result.delivery, IntentDelivery::notRunning);
    EXPECT_FALSE(result.succeeded());
    // The command form turns the same failed hand-over into a process exit code, 1.
    EXPECT_EQ(InstanceChannel::runWorkoutIntentCommand(WorkoutIntent::end), 1);

    // The intent did not make this process the running instance.
    InstanceChannel next;
    EXPECT_EQ(next.start({}), InstanceChannel::Role::primary);
}

TEST(WorkoutIntentChannel, TheRunningInstanceAnswersAfterTheActionWasTaken)
{
    InstanceChannel running;
    ASSERT_EQ(running.start({}), InstanceChannel::Role::primary);
    FakeTarget target;
    WorkoutIntentHandler handler(target);
    QStringList logAtAnswer;
    // `answer` is captured by copy because the response may come after this lambda has returned.
    // The other captures are locals of the test and outlive the exchange.
    running.setWorkoutIntentHandler([&](WorkoutIntent intent, auto answer) {
        handler.handle(intent, [&, answer](const WorkoutIntentResponse& response) {
            // The log is copied before the answer goes out. Were the response given before the
            // action, the copy would lack "pause" and differ from the case's expected log.
            logAtAnswer = target.log;
            answer(response);
        });
    });
    int messages = 0;
    QObject::connect(&running, &InstanceChannel::messageReceived, [&] { ++messages; });

    struct Case
    {
        WorkoutIntent intent;
        int state;
        bool mirrored;
        InstanceChannel::WorkoutIntentHandOver expected;
        QStringList log;
    };
    // The state decides the outcome: a pause succeeds in state 2 but gives noMatch in state 4,
    // where a resume succeeds. Ending in state 4 fails when mirrored, and a refused intent leaves
    // the target's log empty.
    const Case cases[] = {
        {WorkoutIntent::pause, 2, false, {IntentDelivery::answered, WorkoutIntentResponse::success()}, {"pause"}},
        {WorkoutIntent::pause,
         4,
         false,
         {IntentDelivery::answered, WorkoutIntentResponse::failure(Reason::noMatch)},
         {}},
        {WorkoutIntent::resume, 4, false, {IntentDelivery::answered, WorkoutIntentResponse::success()}, {"resume"}},
        {WorkoutIntent::end, 4, true, {IntentDelivery::answered, WorkoutIntentResponse::failure(Reason::mirrored)}, {}},
        {WorkoutIntent::end, 6, false, {IntentDelivery::answered, WorkoutIntentResponse::success()}, {"end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(workoutIntentName(c.intent).toStdString() + " in state " + std::to_string(c.state));
        // One target serves every case, so without the clearing the second case would still hold
        // the "pause" of the first.
        target.log.clear();
        target.state_ = c.state;
        target.mirrored_ = c.mirrored;
        const auto result = sendFromLaterLaunch(c.intent);
        EXPECT_EQ(result.delivery, c.expected.delivery);
        EXPECT_EQ(result.response, c.expected.response);
        EXPECT_EQ(target.log, c.log);
        EXPECT_EQ(logAtAnswer, c.log);
    }
    // An intent is no link or quick action: the window is not brought forward for it.
    EXPECT_EQ(messages, 0);
}

TEST(WorkoutIntentChannel, AnAnswerThatComesLaterStillReachesTheLaunch)
{
    InstanceChannel running;
    ASSERT_EQ(running.start({}), InstanceChannel::Role::primary);
    // Empty until the request arrives, so it doubles as the sign of arrival that the wait below
    // checks.
    std::function<void(const WorkoutIntentResponse&)> pending;
    std::optional<WorkoutIntent> received;
    running.setWorkoutIntentHandler([&](WorkoutIntent intent, auto answer) {
        received = intent;
        pending = answer;
    });

    InstanceChannel::WorkoutIntentHandOver result;
    std::atomic<bool> done = false;
    // The thread is started here and not through sendFromLaterLaunch(), which returns only after
    // the answer. This test has to act between the request and its answer.
    std::thread launch([&] {
        result = InstanceChannel::sendWorkoutIntent(WorkoutIntent::resume);
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return pending != nullptr; }, 10000));
    EXPECT_EQ(received, WorkoutIntent::resume);
    // The handler has returned without answering, and the launch is still waiting.
    EXPECT_FALSE(done.load());
    pending(WorkoutIntentResponse::success());
    pending(WorkoutIntentResponse::failure(Reason::noMatch)); // a second answer is dropped
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
    launch.join();
    EXPECT_EQ(result.delivery, IntentDelivery::answered);
    EXPECT_EQ(result.response, WorkoutIntentResponse::success());
}

TEST(WorkoutIntentChannel, WithoutAHandlerOrAnAnswerTheLaunchFails)
{
    // Time on this clock moves only by advance(), so the answer timeout can pass without a real
    // wait.
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 5, 2), QTime(7, 0), Qt::UTC));
    Clock::install(clock);
    InstanceChannel running;
    ASSERT_EQ(running.start({}), InstanceChannel::Role::primary);

    // No handler is set yet. The channel answers by itself with notAvailable, so delivery reads
    // "answered" although the intent did not succeed.
    const auto unhandled = sendFromLaterLaunch(WorkoutIntent::pause);
    EXPECT_EQ(unhandled.delivery, IntentDelivery::answered);
    EXPECT_EQ(unhandled.response, WorkoutIntentResponse::failure(Reason::notAvailable));
    EXPECT_FALSE(unhandled.succeeded());

    // A handler that never answers lets the launch go once its time is up.
    bool asked = false;
    running.setWorkoutIntentHandler([&](WorkoutIntent, auto) { asked = true; });
    InstanceChannel::WorkoutIntentHandOver result;
    std::atomic<bool> done = false;
    std::thread launch([&] {
        result = InstanceChannel::sendWorkoutIntent(WorkoutIntent::end);
        done = true;
    });
    // The clock is moved only once the request has arrived. Moved earlier, the time could be gone
    // before the launch began to count it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked; }, 10000));
    clock->advance(std::chrono::milliseconds(InstanceChannel::workoutIntentAnswerTimeoutMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
    launch.join();
    EXPECT_EQ(result.delivery, IntentDelivery::unanswered);
    Clock::install(nullptr);
}

TEST(WorkoutIntentChannel, MessagesCarryTheIntentByName)
{
    InstanceMessage message;
    message.workoutIntent = WorkoutIntent::end;
    // The exact bytes matter: a single JSON object holding just the field that was set, ended by a
    // newline. decode() is given the line without that newline, hence trimmed().
    EXPECT_EQ(message.encode(), QByteArray("{\"workoutIntent\":\"end\"}\n"));
    EXPECT_EQ(InstanceMessage::decode(message.encode().trimmed()), message);
    // An unknown name and a value that is not a string both fail the whole decode, instead of
    // giving a message without an intent.
    EXPECT_FALSE(InstanceMessage::decode(R"({"workoutIntent":"stop"})"));
    EXPECT_FALSE(InstanceMessage::decode(R"({"workoutIntent":7})"));
}
