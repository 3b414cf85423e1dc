#pragma once
// One Vexlo per data directory: the running one holds a lock on a file in the data directory, which the kernel
// releases when it ends, however it ends. A later launch hands its link or quick action to it through a local
// socket beside the data, and exits.
#include "app/intents/WorkoutIntent.h"
#include "platform/intents/IntentRegistry.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace vexlo {

/// What a later launch hands to the running one.
struct InstanceMessage
{
    /// The link text as given on the command line (checked again by the receiver).
    std::optional<QByteArray> link;
    QString quickAction;
    /// A workout intent: the running instance answers it on the same connection.
    std::optional<intents::WorkoutIntent> workoutIntent = std::nullopt;
    /// An app intent: the running instance performs it and answers with its outcome on the same connection.
    std::optional<intents::IntentRequest> intent = std::nullopt;

    bool operator==(const InstanceMessage&) const = default;
    QByteArray encode() const;
    /// None for anything that is not a message of this form.
    static std::optional<InstanceMessage> decode(const QByteArray& line);
};

class InstanceChannel : public QObject
{
    Q_OBJECT
public:
    enum class Role {
        primary,    ///< no other instance runs: this one holds the lock, listens and goes on
        handedOver, ///< another instance took the message: this one should exit
        /// Another instance runs but did not take the message (it turned this launch away, did not answer in
        /// time, or takes no connections), or the lock cannot be had: this one should exit with a failure. The
        /// reason is logged.
        failed,
    };

    /// The longest message line, in bytes; a peer that sends more is cut off.
    static constexpr qsizetype maximumMessageSize = 16 * 1024;
    /// Launches connected at once; a further one is turned away, so that peers that connect and say nothing
    /// cannot use up the descriptors of the running instance.
    static constexpr int maximumPeers = 8;

    /// How long the running instance waits for its intent handler before it lets the launch go unanswered.
    static constexpr int workoutIntentAnswerTimeoutMs = 5000;

    /// How long the running instance waits for an app intent's outcome (a card drawn, a search parsed).
    static constexpr int intentAnswerTimeoutMs = 20000;

    /// How long the running instance waits for a link's verdict (an invite looked up on the backend) before it
    /// answers that the link was taken.
    static constexpr int linkAnswerTimeoutMs = 5000;

    /// Opens a later launch's link in the running instance and says once, through `answer` (on the GUI thread),
    /// whether it was turned away: with what the person was told, or none when it opened.
    using LinkReceiver =
        std::function<void(const QByteArray& link, std::function<void(const std::optional<QString>& refusal)> answer)>;

    /// Takes a workout intent in the running instance and answers it once, through `answer` (on the GUI thread).
    using WorkoutIntentHandler = std::function<void(intents::WorkoutIntent intent,
                                                    std::function<void(const intents::WorkoutIntentResponse&)> answer)>;

    /// What became of a workout intent handed to the running instance.
    struct WorkoutIntentHandOver
    {
        intents::IntentDelivery delivery = intents::IntentDelivery::notRunning;
        intents::WorkoutIntentResponse response;
        bool succeeded() const
        {
            return delivery == intents::IntentDelivery::answered &&
                   response.code == intents::IntentResponseCode::success;
        }
    };

    /// Performs an app intent in the running instance and answers once, through `answer` (on the GUI thread).
    using IntentHandler =
        std::function<void(const intents::IntentRequest& request, std::function<void(intents::IntentOutcome)> answer)>;

    /// What became of an app intent handed to the running instance.
    struct IntentHandOver
    {
        intents::IntentDelivery delivery = intents::IntentDelivery::notRunning;
        intents::IntentOutcome outcome;
    };

    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    /// The socket's path: `<data>/app/vexlo.socket`, or, where that path is too long for a socket address, a name
    /// derived from it in the user's runtime directory.
    static QString serverName();
    /// The lock file, `<data>/app/vexlo.lock` (user-only). It is never removed: a lock lives on the file.
    static QString lockFileName();

    /// Becomes the instance of the data directory (takes the lock, removes a socket left from a crash, listens),
    /// or hands `message` to the running one. Never listens beside a running instance. Blocks for a few seconds at
    /// most (only while a running instance is slow to answer or still starting).
    Role start(const InstanceMessage& message);

    /// Installs what answers the workout intents of later launches; without one they are answered with a
    /// failure.
    void setWorkoutIntentHandler(WorkoutIntentHandler handler) { workoutIntentHandler_ = std::move(handler); }
    /// Installs what performs the app intents of later launches; without one they are answered with a failure.
    void setIntentHandler(IntentHandler handler) { intentHandler_ = std::move(handler); }
    /// Installs what opens the links of later launches. The launch then waits for the verdict and ends with a
    /// failure for a link turned away; without a receiver a link is taken as it arrives (`messageReceived`).
    void setLinkReceiver(LinkReceiver receiver) { linkReceiver_ = std::move(receiver); }

    /// Hands `intent` to the Vexlo that runs for this data directory and waits for its answer (a few seconds at
    /// most). Never becomes the running instance itself: with none running it says so.
    static WorkoutIntentHandOver sendWorkoutIntent(intents::WorkoutIntent intent);
    /// The command line's `--workout-intent`: sends the intent, prints the answer (standard output on success,
    /// standard error otherwise) and gives the exit status, 0 when the action was taken, else 1.
    static int runWorkoutIntentCommand(intents::WorkoutIntent intent);
    /// Hands `request` to the Vexlo that runs for this data directory and waits for its outcome. With none running
    /// it says so, unless `startIfNeeded`: then it starts `program` (a Vexlo without arguments) and hands the
    /// request over once that one listens.
    static IntentHandOver sendIntent(const intents::IntentRequest& request, bool startIfNeeded = false,
                                     const QString& program = {});

Q_SIGNALS:
    /// A later launch handed over a message (on the GUI thread).
    void messageReceived(const vexlo::InstanceMessage& message);

private:
    enum class HandOver { taken, turnedAway, unanswered, unreachable };
    /// Writes `line` and waits up to `timeoutMs` for the answer line, which lands in `answer`.
    static HandOver handOver(const QByteArray& line, int timeoutMs, QByteArray& answer);
    /// Answers the message on `socket` once `start` hands over its answer line, or after `timeoutMs` with
    /// `lineAtTimeout` (none lets the peer go unanswered).
    void answerLater(QLocalSocket* socket, int timeoutMs, const QString& what,
                     const std::function<void(std::function<void(QByteArray)>)>& start,
                     const std::optional<QByteArray>& lineAtTimeout = std::nullopt);
    void answerLink(QLocalSocket* socket, const InstanceMessage& message);
    void answerWorkoutIntent(QLocalSocket* socket, intents::WorkoutIntent intent);
    void answerIntent(QLocalSocket* socket, const intents::IntentRequest& request);
    /// Sends `line` to the running instance (waiting a little for one that is still starting) and gives its answer.
    static intents::IntentDelivery deliver(const QByteArray& line, int timeoutMs, QByteArray& answer);
    Role listen();
    void accept();
    void read(QLocalSocket* socket);

    int lockFd_ = -1; // the locked file, while this instance lives
    std::unique_ptr<QLocalServer> server_;
    int peers_ = 0;
    bool turningAway_ = false;
    WorkoutIntentHandler workoutIntentHandler_;
    IntentHandler intentHandler_;
    LinkReceiver linkReceiver_;
};

} // namespace vexlo
