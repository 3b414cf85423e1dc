// The Linux watch session: with no vexlo-watch it has no watch and sends nothing; against the real tool it
// activates, carries messages, replies and contexts both ways, follows the tool's reachability, and gets the
// newest context to a tool that comes back.
#include "platform/watch/LinuxWatchSession.h"
#include "platform/core/Clock.h"
#include "platform/core/DataDirectory.h"
#include "platform/watch/WatchLink.h"
#include "tests/platform/watch/WatchToolProcess.h"
#include "tests/support/Drain.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <mutex>

using namespace vexlo;
using namespace vexlo::watch;

namespace {

/// Writes down every report; the reports come on the session's queue.
class RecordingDelegate : public WatchSessionDelegate
{
public:
    // State and error of one report, kept together; a successful activation carries no error.
    struct Activation
    {
        ActivationState state;
        std::optional<SessionError> error;
    };
    // The reply handler is empty for a message that came without a wish for an answer.
    struct Message
    {
        Dictionary message;
        ReplyHandler reply;
    };

    // Takes the lock because the session calls from its own queue while the test polls
    // activations() from its thread.
    void activationDidComplete(ActivationState state, const std::optional<SessionError>& error) override
    {
        std::lock_guard lock(mutex_);
        activations_.append({state, error});
    }
    void sessionDidBecomeInactive() override {}
    void sessionDidDeactivate() override {}
    // Keeps the handler instead of calling it, so that a test can look at the message first and
    // answer later from its own thread.
    void didReceiveMessage(const Dictionary& message, ReplyHandler reply) override
    {
        std::lock_guard lock(mutex_);
        messages_.append({message, std::move(reply)});
    }
    // The form without a reply is stored with an empty handler, so a test can tell the two apart
    // by testing the handler.
    void didReceiveMessage(const Dictionary& message) override
    {
        std::lock_guard lock(mutex_);
        messages_.append({message, {}});
    }
    void didReceiveApplicationContext(const Dictionary& context) override
    {
        std::lock_guard lock(mutex_);
        contexts_.append(context);
    }

    // This and the two getters below return a copy made under the lock; the caller can go through
    // it while new reports are being appended.
    QList<Activation> activations() const
    {
        std::lock_guard lock(mutex_);
        return activations_;
    }
    QList<Message> messages() const
    {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    QList<Dictionary> contexts() const
    {
        std::lock_guard lock(mutex_);
        return contexts_;
    }

private:
    // Mutable so that the const getters can lock it. It guards the three lists together.
    mutable std::mutex mutex_;
    QList<Activation> activations_;
    QList<Message> messages_;
    QList<Dictionary> contexts_;
};

/// The outcome of one live message, written on the session's queue.
struct Outcome
{
    std::mutex mutex;
    std::optional<Dictionary> reply;
    std::optional<SessionError> error;

    // True once either handler has run. The tests read reply and error without the lock, but only
    // after this returned true, when the locked write is visible to them.
    bool done()
    {
        std::lock_guard lock(mutex);
        return reply || error;
    }
};

// Starts a live message and returns at once; the outcome fills in later. Both handlers share
// ownership of it, so a handler that runs after the test has let go still writes to a living
// object.
std::shared_ptr<Outcome> send(WatchSession& session, const Dictionary& message)
{
    auto outcome = std::make_shared<Outcome>();
    session.sendMessage(
        message,
        [outcome](const Dictionary& reply) {
            std::lock_guard lock(outcome->mutex);
            outcome->reply = reply;
        },
        [outcome](const SessionError& error) {
            std::lock_guard lock(outcome->mutex);
            outcome->error = error;
        });
    return outcome;
}

// Polls for at most 10 seconds and handles events meanwhile, so sockets and callbacks living on
// the test's thread go on working. It returns as soon as the condition holds.
[[nodiscard]] bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 10000);
}

class LinuxWatchSessionTest : public ::testing::Test
{
protected:
    /// A session on the running tool, activated.
    void connect()
    {
        // Built here and not with the fixture, so that a test can first bring up the watch end
        // that isSupported() is expected to find.
        session_ = std::make_unique<LinuxWatchSession>();
        ASSERT_TRUE(session_->isSupported());
        session_->setDelegate(delegate_);
        session_->activate();
        // Activation is reported through the delegate, not by activate() itself, so nothing about
        // the session is checked before the first report is in.
        ASSERT_TRUE(waitFor([this] { return !delegate_->activations().isEmpty(); }));
        const auto activation = delegate_->activations().first();
        EXPECT_EQ(activation.state, ActivationState::activated);
        EXPECT_FALSE(activation.error.has_value());
    }

    // Declared first, so it is set up before the tool and the session and taken down after both;
    // members are destroyed in reverse order.
    test::ScopedDataDirectory data_;
    test::WatchToolProcess tool_;
    // The fixture holds its own reference, so the records can be read whatever the session does
    // with its share.
    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
    std::unique_ptr<LinuxWatchSession> session_;
};

// Covers each way in while no tool runs: activation, a live message and a context must all fail
// with notActivated, and the session must stay unpaired and unreachable.
TEST_F(LinuxWatchSessionTest, WithoutTheToolThereIsNoWatchAndNothingIsSent)
{
    // Built directly because connect() expects a supported session and a successful activation.
    LinuxWatchSession session;
    session.setDelegate(delegate_);
    EXPECT_FALSE(session.isSupported());
    session.activate();
    // A failed activation is reported through the delegate too, with an error beside the state.
    ASSERT_TRUE(waitFor([this] { return !delegate_->activations().isEmpty(); }));
    EXPECT_EQ(delegate_->activations().first().state, ActivationState::notActivated);
    ASSERT_TRUE(delegate_->activations().first().error.has_value());
    EXPECT_EQ(session.activationState(), ActivationState::notActivated);
    EXPECT_FALSE(session.isPaired());
    EXPECT_FALSE(session.isReachable());

    const auto outcome = send(session, {{QStringLiteral("a"), 1}});
    ASSERT_TRUE(waitFor([&] { return outcome->done(); }));
    EXPECT_EQ(outcome->error->code, SessionError::Code::notActivated);
    SessionError error;
    EXPECT_FALSE(session.updateApplicationContext({{QStringLiteral("a"), 1}}, &error));
    EXPECT_EQ(error.code, SessionError::Code::notActivated);
    // A refused context must not be kept as the current one.
    EXPECT_TRUE(session.applicationContext().isEmpty());
    // The session must not create the socket itself; that is left to the watch end.
    EXPECT_FALSE(QFileInfo::exists(WatchLink::socketPath()));
}

// Follows one connection from the socket's permissions to each kind of transfer. Arrival is judged
// by the lines the tool prints, not just by what the session returns.
TEST_F(LinuxWatchSessionTest, TheToolIsAPairedReachableWatchThatAnswersAndPrints)
{
    ASSERT_TRUE(tool_.start());
    const QFileInfo socket(WatchLink::socketPath());
    // The owner's, the group's and the others' bits (Qt's "user" bits are the reader's own).
    const QFileDevice::Permissions mask = QFileDevice::Permissions::fromInt(0x7077);
    // The mask has 7 for the owner, 0 for Qt's user bits and 7 each for group and others. What
    // remains must be 0x6000, the owner's read and write, so any bit for group or others fails.
    EXPECT_EQ(socket.permissions() & mask, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QFileInfo(socket.path()).permissions() & mask,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    connect();
    // Waits for the tool's side of the connection as well; the delegate's report covers the
    // phone's side only.
    ASSERT_TRUE(tool_.waitForLine(QStringLiteral("phone connected")));
    EXPECT_TRUE(session_->isPaired());
    EXPECT_TRUE(session_->isWatchAppInstalled());
    EXPECT_TRUE(session_->isReachable());
    EXPECT_TRUE(session_->isComplicationEnabled());

    const auto outcome = send(*session_, {{QStringLiteral("currentSteps"), 4200.0}});
    ASSERT_TRUE(waitFor([&] { return outcome->done(); }));
    ASSERT_TRUE(outcome->reply.has_value());
    EXPECT_EQ(outcome->reply->value(QStringLiteral("status")), QVariant(QStringLiteral("received")));
    // The value prints as 4200.0 and not 4200, which shows that it crossed the link as a double.
    EXPECT_TRUE(tool_.waitForLine(QStringLiteral("message (replied): {currentSteps=4200.0}")));

    SessionError error;
    ASSERT_TRUE(session_->updateApplicationContext({{QStringLiteral("phoneWorkoutActive"), true}}, &error));
    EXPECT_TRUE(tool_.waitForLine(QStringLiteral("application context: {phoneWorkoutActive=true}")));
    // The call's result is not looked at; the tool's printed line is the proof that the info
    // arrived.
    session_->transferCurrentComplicationUserInfo({{QStringLiteral("currentSteps"), 10.0}});
    EXPECT_TRUE(tool_.waitForLine(QStringLiteral("complication info: {currentSteps=10.0}")));
}

// The other direction: commands typed to the tool come out at the delegate, first as a context,
// then as a message that wants an answer.
TEST_F(LinuxWatchSessionTest, TheWatchAsksForDataAndSetsItsWorkoutFlag)
{
    ASSERT_TRUE(tool_.start());
    connect();
    tool_.command(QStringLiteral("workout-active on"));
    ASSERT_TRUE(waitFor([this] { return !delegate_->contexts().isEmpty(); }));
    EXPECT_EQ(delegate_->contexts().first(), (Dictionary{{QStringLiteral("watchWorkoutActive"), true}}));

    tool_.command(QStringLiteral("request-initial-data"));
    ASSERT_TRUE(waitFor([this] { return !delegate_->messages().isEmpty(); }));
    const auto message = delegate_->messages().first();
    EXPECT_EQ(message.message, (Dictionary{{QStringLiteral("requestInitialData"), true}}));
    ASSERT_TRUE(message.reply);
    // Answers from the test's thread after the delegate call is long over; the handler must still
    // reach the tool, which prints the reply.
    message.reply({{QStringLiteral("status"), QStringLiteral("received")}});
    EXPECT_TRUE(tool_.waitForLine(QStringLiteral("reply: {status=\"received\"}")));

    // The same commands as a second vexlo-watch run beside the watch.
    QProcess command;
    // A separate process that sends one command and ends, while tool_ goes on being the watch.
    command.start(QStringLiteral(VEXLO_WATCH_PATH), {QStringLiteral("workout-active"), QStringLiteral("off")});
    ASSERT_TRUE(command.waitForFinished(10000));
    EXPECT_EQ(command.exitCode(), 0);
    EXPECT_EQ(command.readAllStandardOutput(), "sent application context {watchWorkoutActive=false}\n");
    // The context from the first command is still recorded, so the new one makes two and is the
    // last.
    ASSERT_TRUE(waitFor([this] { return delegate_->contexts().size() == 2; }));
    EXPECT_EQ(delegate_->contexts().last(), (Dictionary{{QStringLiteral("watchWorkoutActive"), false}}));
}

// The tool stays connected here and only declares itself unreachable. The session must then stay
// paired, fail live messages and still deliver contexts.
TEST_F(LinuxWatchSessionTest, AnUnreachableWatchFailsLiveMessagesButTakesTheContext)
{
    ASSERT_TRUE(tool_.start());
    connect();
    tool_.command(QStringLiteral("unreachable"));
    ASSERT_TRUE(waitFor([this] { return !session_->isReachable(); }));
    EXPECT_TRUE(session_->isPaired());
    const auto outcome = send(*session_, {{QStringLiteral("x"), 1}});
    ASSERT_TRUE(waitFor([&] { return outcome->done(); }));
    ASSERT_TRUE(outcome->error.has_value());
    // The failure comes back as notReachable, not as connectionLost: the link is still up.
    EXPECT_EQ(outcome->error->code, SessionError::Code::notReachable);
    SessionError error;
    ASSERT_TRUE(session_->updateApplicationContext({{QStringLiteral("currentSteps"), 5.0}}, &error));
    EXPECT_TRUE(tool_.waitForLine(QStringLiteral("application context: {currentSteps=5.0}")));

    tool_.command(QStringLiteral("reachable"));
    ASSERT_TRUE(waitFor([this] { return session_->isReachable(); }));
    // A fresh message, because the earlier one has already failed and is not expected to be sent
    // again.
    const auto again = send(*session_, {{QStringLiteral("x"), 2}});
    ASSERT_TRUE(waitFor([&] { return again->done(); }));
    EXPECT_TRUE(again->reply.has_value());
}

// Refusals are made for the payload while the watch is connected and reachable, so the error codes
// cannot stem from the link's state.
TEST_F(LinuxWatchSessionTest, MessagesTheLinkCannotCarryAreRefused)
{
    ASSERT_TRUE(tool_.start());
    connect();
    const auto unsupported = send(*session_, {{QStringLiteral("list"), QVariantList{1}}});
    // The blob alone is as long as a whole frame may be, so with its key and framing it must
    // exceed the limit.
    const auto large = send(*session_, {{QStringLiteral("blob"), QByteArray(WatchLink::maximumFrameSize, 'x')}});
    ASSERT_TRUE(waitFor([&] { return unsupported->done() && large->done(); }));
    EXPECT_EQ(unsupported->error->code, SessionError::Code::payloadUnsupported);
    EXPECT_EQ(large->error->code, SessionError::Code::payloadTooLarge);
    SessionError error;
    // A date is no supported value. The context call refuses at once through its return value and
    // error, where a live message reports through its handler.
    EXPECT_FALSE(session_->updateApplicationContext({{QStringLiteral("d"), QDateTime()}}, &error));
    EXPECT_EQ(error.code, SessionError::Code::payloadUnsupported);
    EXPECT_TRUE(session_->applicationContext().isEmpty());
}

// Stops the tool under an activated session, sends and updates while it is away, then starts
// another one. The session must find it without a second activate().
TEST_F(LinuxWatchSessionTest, AWatchThatGoesAwayFailsWhatWaitsAndGetsTheNewestContextWhenBack)
{
    ASSERT_TRUE(tool_.start());
    connect();
    tool_.stop();
    ASSERT_TRUE(waitFor([this] { return !session_->isReachable(); }));
    EXPECT_EQ(session_->activationState(), ActivationState::activated); // still paired, only away
    const auto outcome = send(*session_, {{QStringLiteral("x"), 1}});
    ASSERT_TRUE(waitFor([&] { return outcome->done(); }));
    // This message was sent after the watch had gone, hence notReachable; one already waiting at
    // that moment would end as connectionLost.
    EXPECT_EQ(outcome->error->code, SessionError::Code::notReachable);

    SessionError error;
    // Both updates are accepted while nobody listens. The second replaces the first, so just one
    // context is due when a watch returns.
    ASSERT_TRUE(session_->updateApplicationContext({{QStringLiteral("phoneWorkoutActive"), false}}, &error));
    ASSERT_TRUE(session_->updateApplicationContext({{QStringLiteral("phoneWorkoutActive"), true}}, &error));
    test::WatchToolProcess back;
    ASSERT_TRUE(back.start());
    ASSERT_TRUE(back.waitForLine(QStringLiteral("phone connected")));
    ASSERT_TRUE(back.waitForLine(QStringLiteral("application context: {phoneWorkoutActive=true}")));
    // Looked up only after the newest context was printed; the replaced one must not have been
    // delivered ahead of it.
    EXPECT_TRUE(back.linesWith(QStringLiteral("phoneWorkoutActive=false")).isEmpty());
    EXPECT_TRUE(waitFor([this] { return session_->isReachable(); }));
    EXPECT_EQ(delegate_->activations().size(), 1); // activation happened once
}

} // namespace

namespace {

/// A watch end of the link scripted by the test: it greets like the tool, then answers nothing.
class SilentWatch
{
public:
    // Listens at the path where the session looks for the tool. The directory is made first
    // because the socket is created in it.
    SilentWatch()
    {
        (void)DataDirectory::ensurePrivateDirectory(DataDirectory::platform());
        // Set before listen(), since the option applies to the socket as it is created.
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        listening_ = server_.listen(WatchLink::socketPath());
        // Runs from the event loop of the test's thread, so a connection is taken up only while a
        // test waits or drains events.
        QObject::connect(&server_, &QLocalServer::newConnection, [this] {
            peer_ = server_.nextPendingConnection();
            QObject::connect(peer_, &QLocalSocket::readyRead, [this] { reader_.append(peer_->readAll()); });
            // The greeting declares the watch paired, installed and reachable, so that connect()
            // finds an activated session and messages are sent instead of refused.
            peer_->write(WatchLink::frame({{QStringLiteral("type"), QStringLiteral("status")},
                                           {QStringLiteral("paired"), true},
                                           {QStringLiteral("installed"), true},
                                           {QStringLiteral("reachable"), true}}));
        });
    }
    bool listening() const { return listening_; }
    /// Frames the phone sent so far.
    QList<QJsonObject> frames()
    {
        // take() hands over each frame once, so they are gathered here and repeated calls return
        // the whole history.
        received_ += reader_.take();
        return received_;
    }
    // Needs a connected phone: peer_ is null until newConnection has been handled.
    void write(const QByteArray& bytes) { peer_->write(bytes); }
    // Cuts the connection at once, without flushing what is still unwritten.
    void drop() { peer_->abort(); }

private:
    QLocalServer server_;
    // A child of server_, which deletes it.
    QLocalSocket* peer_ = nullptr;
    WatchLink::FrameReader reader_;
    QList<QJsonObject> received_;
    bool listening_ = false;
};

class LinuxWatchSessionScriptedTest : public LinuxWatchSessionTest
{
protected:
    // Waits until at least this many live messages have arrived. Other frames do not count: after
    // the phone's introduction and one message there are two frames but one message.
    bool sawMessages(int count)
    {
        return waitFor([&] {
            int messages = 0;
            for (const QJsonObject& frame : watch_.frames())
                messages += frame.value(QStringLiteral("type")) == QLatin1String("message");
            return messages >= count;
        });
    }

    // Belongs to the derived fixture, so it is built after data_ and listens inside the test's own
    // directory; tool_ is not started in these tests.
    SilentWatch watch_;
};

TEST_F(LinuxWatchSessionScriptedTest, AnUnansweredMessageTimesOutOnTheInstalledClock)
{
    ASSERT_TRUE(watch_.listening());
    connect();
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 16), QTime(15, 0), QTimeZone::utc()));
    // Installed after connect(), so activation ran on the usual clock, and before send(), so the
    // reply's deadline is measured on this one.
    Clock::install(clock);
    const auto outcome = send(*session_, {{QStringLiteral("x"), 1}});
    ASSERT_TRUE(sawMessages(1));
    EXPECT_EQ(watch_.frames().first().value(QStringLiteral("role")), QStringLiteral("phone"));
    // One millisecond short of the deadline. The timeout must not fire yet, and the next advance
    // lands exactly on it.
    clock->advance(LinuxWatchSession::replyTimeout - std::chrono::milliseconds(1));
    // Lets queued callbacks run first; otherwise an early timeout could still be on its way when
    // done() is checked.
    ASSERT_TRUE(vexlo::testing::drainMainThread());
    EXPECT_FALSE(outcome->done());
    clock->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitFor([&] { return outcome->done(); }));
    // The clock is installed for the whole process, so it is taken out before the checks below can
    // end the test.
    Clock::install(nullptr);
    ASSERT_TRUE(outcome->error.has_value());
    EXPECT_EQ(outcome->error->code, SessionError::Code::replyTimedOut);
}

// The message has reached the watch and is unanswered when the connection breaks, so it must fail
// at once as connectionLost and not wait for the reply timeout.
TEST_F(LinuxWatchSessionScriptedTest, AMessageWaitingWhenTheWatchGoesFailsAsLost)
{
    ASSERT_TRUE(watch_.listening());
    connect();
    const auto outcome = send(*session_, {{QStringLiteral("x"), 1}});
    ASSERT_TRUE(sawMessages(1));
    watch_.drop();
    ASSERT_TRUE(waitFor([&] { return outcome->done(); }));
    ASSERT_TRUE(outcome->error.has_value());
    EXPECT_EQ(outcome->error->code, SessionError::Code::connectionLost);
    EXPECT_FALSE(session_->isReachable());
}

TEST_F(LinuxWatchSessionScriptedTest, AWatchThatSendsGarbageIsDroppedAndItsRepliesIgnored)
{
    ASSERT_TRUE(watch_.listening());
    connect();
    const auto outcome = send(*session_, {{QStringLiteral("x"), 1}});
    ASSERT_TRUE(sawMessages(1));
    // A reply to a message never sent is ignored; then a line that is no JSON object ends the connection.
    watch_.write(WatchLink::frame({{QStringLiteral("type"), QStringLiteral("reply")},
                                   {QStringLiteral("id"), 999},
                                   {QStringLiteral("payload"), QJsonObject()}}));
    // Follows the stray reply on the same stream, so by the time the connection ends the reply has
    // been read too.
    watch_.write("not json\n");
    ASSERT_TRUE(waitFor([&] { return outcome->done(); }));
    // An error here also shows that the reply with id 999 did not settle the waiting message.
    EXPECT_EQ(outcome->error->code, SessionError::Code::connectionLost);
}

} // namespace
