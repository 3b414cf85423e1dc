/*
 * Keeps one Vexlo running on a data directory: a file lock decides which process that is, and a
 * local socket lets later launches and intent commands pass it one line of JSON and read its
 * answer. Senders enter by start() or deliver(), which test the lock and then call the blocking
 * handOver(). In the running process accept() and read() work from signals, and read() chooses how
 * to answer by the kind of message. Answers that take time go through answerLater(), which replies
 * once or gives up. Both sides must agree on the line form and the time limits.
 */
#include "app/shell/launch/InstanceChannel.h"

#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Timer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexlo {

namespace {

const QString logTag = QStringLiteral("Instance");
constexpr int connectTimeoutMs = 1000;
// Serves as three limits: how long start() waits for the first line, how long a new peer may take
// to send a complete message, and the margin a sender adds to the receiver's own limit so that the
// receiver's answer comes first.
constexpr int answerTimeoutMs = 2000;
/// How long a launch that finds the lock held looks for the holder's socket: the holder may be starting.
constexpr int holderStartMs = 3000;
/// How long an intent that opens the app waits for the Vexlo it started.
constexpr int appStartMs = 30000;

/// The first answer to a link: taken; its verdict follows.
const QByteArray linkWaitLine = QByteArrayLiteral("wait");
/// A verdict line that turns the link away, followed by what the person was told.
const QByteArray linkRefusalPrefix = QByteArrayLiteral("no ");

QString notStarting(const QString& reason)
{
    return reason + QStringLiteral("; not starting a second Vexlo on the same data");
}

} // namespace

// Compact JSON escapes line breaks inside strings, so the newline added at the end is the only one
// and marks the end of the message. A message with no field set becomes "{}" and a newline, three
// bytes.
QByteArray InstanceMessage::encode() const
{
    QJsonObject object;
    if (link)
        object.insert(QStringLiteral("link"), QString::fromUtf8(*link));
    // An empty quick action counts as none, whereas a link is written whenever it is set, even if
    // empty.
    if (!quickAction.isEmpty())
        object.insert(QStringLiteral("quickAction"), quickAction);
    if (workoutIntent)
        object.insert(QStringLiteral("workoutIntent"), intents::workoutIntentName(*workoutIntent));
    if (intent)
        object.insert(QStringLiteral("intent"), intent->toJson());
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// Strict on purpose of the protocol: a line that is no JSON object, an unknown key, a value of the
// wrong type or an intent that cannot be read rejects the whole message, so nothing is acted on in
// part. An empty object is valid and gives a message with no field set.
std::optional<InstanceMessage> InstanceMessage::decode(const QByteArray& line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    InstanceMessage message;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == QLatin1String("intent")) {
            // toObject() turns a value of another type into an empty object, so the check below
            // looks at the type as well as the result.
            message.intent = intents::IntentRequest::fromJson(it.value().toObject());
            if (!it.value().isObject() || !message.intent)
                return std::nullopt;
            continue;
        }
        // The remaining keys all hold strings; the one that holds an object was dealt with above.
        if (!it.value().isString())
            return std::nullopt;
        if (it.key() == QLatin1String("link"))
            message.link = it.value().toString().toUtf8();
        else if (it.key() == QLatin1String("quickAction"))
            message.quickAction = it.value().toString();
        else if (it.key() == QLatin1String("workoutIntent")) {
            message.workoutIntent = intents::workoutIntentFromName(it.value().toString());
            if (!message.workoutIntent)
                return std::nullopt;
        } else
            return std::nullopt;
    }
    return message;
}

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent) {}

InstanceChannel::~InstanceChannel()
{
    server_.reset(); // removes the socket file while the lock still says whose it is
    // Closing the descriptor releases the lock. The lock file itself stays on disk, which is why
    // deliver() tests the lock and not just whether the file is there.
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

// The socket's name and the lock file's path both start from DataDirectory::app(), so a sender
// that finds the lock held looks for the socket of the process that holds it.
QString InstanceChannel::serverName()
{
    return DataDirectory::localSocketName(DataDirectory::app() + QStringLiteral("/vexlo.socket"),
                                          QStringLiteral("vexlo-"));
}

QString InstanceChannel::lockFileName()
{
    return DataDirectory::app() + QStringLiteral("/vexlo.lock");
}

// Gives primary when this process got the lock, handedOver when the holder answered ok, and failed
// otherwise. The message is sent only when another process holds the lock, so the caller of a
// primary still has its own message to act on. Blocks the thread while it waits.
InstanceChannel::Role InstanceChannel::start(const InstanceMessage& message)
{
    QDir().mkpath(DataDirectory::app());
    const QString lockPath = lockFileName();
    // O_CLOEXEC keeps the descriptor out of programs started from here: the lock belongs to the
    // open file, so a child that inherited it would go on holding the lock after Vexlo has ended.
    lockFd_ = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (lockFd_ < 0) {
        Log::line(logTag, notStarting(QStringLiteral("cannot open %1: %2").arg(lockPath, qt_error_string(errno))));
        return Role::failed;
    }
    (void)::fchmod(lockFd_, S_IRUSR | S_IWUSR); // a file made by an older version may be wider

    const QByteArray line = message.encode();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Tried again on each pass, so a launch whose holder quits in the meantime becomes the
        // primary itself.
        if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0)
            return listen();
        if (errno != EWOULDBLOCK && errno != EINTR) {
            Log::line(logTag, notStarting(QStringLiteral("cannot lock %1: %2").arg(lockPath, qt_error_string(errno))));
            return Role::failed;
        }
        // Another Vexlo holds the lock: it listens, or will once it is further in its start.
        if (line.size() > maximumMessageSize) {
            // The size counts the closing newline, as read() does, so a line of exactly
            // maximumMessageSize bytes still passes. A launch that got the lock does not come
            // here, as it has nothing to send.
            Log::line(logTag, notStarting(QStringLiteral("the Vexlo that runs takes messages of at most %1 bytes, "
                                                         "and this launch's is %2")
                                              .arg(maximumMessageSize)
                                              .arg(line.size())));
            return Role::failed;
        }
        QByteArray answer;
        // Only unreachable goes round again, for then nothing was sent. After another outcome the
        // holder may already have the message, and a second sending could act on it twice.
        switch (handOver(line, answerTimeoutMs, answer)) {
        case HandOver::taken:
            return Role::handedOver;
        case HandOver::turnedAway:
            if (answer.startsWith(linkRefusalPrefix)) {
                // From "no link expired" this leaves "link expired", which goes to the log and to
                // the launch's stderr.
                const QString reason = QString::fromUtf8(answer.mid(linkRefusalPrefix.size()).trimmed());
                Log::line(logTag, QStringLiteral("the Vexlo that runs turned this launch's link away: %1").arg(reason));
                std::fputs((reason + u'\n').toLocal8Bit().constData(), stderr);
                return Role::failed;
            }
            Log::line(logTag, notStarting(QStringLiteral("the Vexlo that runs turned this launch away")));
            return Role::failed;
        case HandOver::unanswered:
            Log::line(
                logTag,
                notStarting(
                    QStringLiteral("the Vexlo that runs did not answer within %1 s").arg(answerTimeoutMs / 1000)));
            return Role::failed;
        case HandOver::unreachable:
            break;
        }
        // Tested after an attempt, so the last one may overrun the limit. When connections fail at
        // once, the pause of 50 ms allows about 60 attempts in 3000 ms.
        if (waited.elapsed() >= holderStartMs) {
            Log::line(logTag, notStarting(QStringLiteral("another Vexlo holds %1 but takes no connection on %2")
                                              .arg(lockPath, serverName())));
            return Role::failed;
        }
        QThread::msleep(50);
    }
}

// To be called only with the lock held. Gives primary even when the socket cannot be opened, since
// the lock alone already keeps other launches off the data.
InstanceChannel::Role InstanceChannel::listen()
{
    const QString name = serverName();
    server_ = std::make_unique<QLocalServer>();
    // Only this user may connect: links from other accounts on the machine are no input of ours.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // With the lock held no other Vexlo listens here: a socket file is one left from a crash.
    QLocalServer::removeServer(name);
    if (!server_->listen(name))
        Log::line(logTag, QStringLiteral("cannot listen on %1: %2; later launches end without handing over")
                              .arg(name, server_->errorString()));
    connect(server_.get(), &QLocalServer::newConnection, this, &InstanceChannel::accept);
    return Role::primary;
}

// Makes one attempt with Qt's blocking socket calls, so no event loop has to run. Without a
// connection it is unreachable; a line that starts with ok means taken; another line or a closed
// connection means turnedAway; a peer still connected but silent when time is up means unanswered.
// `answer` is set only when a line came back.
InstanceChannel::HandOver InstanceChannel::handOver(const QByteArray& line, int timeoutMs, QByteArray& answer)
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(connectTimeoutMs))
        return HandOver::unreachable;
    // Tells a peer that hung up, as read() does on a message it rejects, from one that is there
    // but slow.
    const auto silence = [&socket] {
        return socket.state() == QLocalSocket::ConnectedState ? HandOver::unanswered : HandOver::turnedAway;
    };
    QElapsedTimer waited;
    waited.start();
    socket.write(line);
    if (!socket.waitForBytesWritten(timeoutMs))
        return silence();
    // Kept between calls of readLine: when the lines "wait" and "ok" arrive in one piece, the
    // first call takes "wait" and the second finds "ok" here without waiting.
    QByteArray received;
    // One line, read by `deadline` (measured from the write).
    const auto readLine = [&](qint64 deadline) -> std::optional<QByteArray> {
        while (!received.contains('\n')) {
            // What is left of the whole allowance, not a new one for each read: with a deadline of
            // 2000 and 1500 ms gone, the next wait lasts at most 500 ms.
            const qint64 left = deadline - waited.elapsed();
            if (left <= 0 || !socket.waitForReadyRead(int(left)))
                return std::nullopt;
            received += socket.readAll();
        }
        const qsizetype end = received.indexOf('\n');
        const QByteArray first = received.left(end);
        received.remove(0, end + 1);
        return first;
    };
    // The running instance answers once it has taken the message; a link is taken at once, and its verdict
    // follows on a line of its own when it is known.
    auto first = readLine(timeoutMs);
    // This deadline also counts from the write. From start() it is 2000 for the first line, the
    // receiver's own limit for links, and 2000 more so that an answer sent right at that limit
    // still arrives.
    if (first && *first == linkWaitLine)
        first = readLine(timeoutMs + linkAnswerTimeoutMs + answerTimeoutMs);
    if (!first)
        return silence();
    answer = *first + '\n';
    // A prefix test, because the answer to an intent carries its result on the same line after ok.
    return answer.startsWith("ok") ? HandOver::taken : HandOver::turnedAway;
}

void InstanceChannel::accept()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (peers_ >= maximumPeers) {
            // Only the first refusal is logged. The flag falls once enough peers have gone to
            // bring the count below the limit, so a crowd of launches does not fill the log.
            if (!std::exchange(turningAway_, true))
                Log::line(
                    logTag,
                    QStringLiteral("turned a launch away: %1 others are connected and have not finished").arg(peers_));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Counted from here until the socket object is destroyed, whichever way the connection
        // ends. The sockets refused above took no place and give none back.
        ++peers_;
        connect(socket, &QObject::destroyed, this, [this] {
            if (--peers_ < maximumPeers)
                turningAway_ = false;
        });
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // A peer that connects and says nothing is let go.
        QPointer<QLocalSocket> guard(socket);
        Timer::singleShot(std::chrono::milliseconds(answerTimeoutMs), this, [guard] {
            // A workout intent's answer may take longer; it has a bound of its own.
            if (guard && !guard->property("answering").toBool())
                guard->abort();
        });
        // Bytes may have arrived before readyRead was connected, and no signal would tell of
        // those. With none there yet, this call changes nothing that matters.
        read(socket);
    }
}

// Runs whenever bytes arrive and keeps an unfinished line in the socket's "buffer" property. A
// complete message is handled as the first kind that applies: workout intent, intent, link with a
// receiver set, or else a plain ok followed by messageReceived.
void InstanceChannel::read(QLocalSocket* socket)
{
    if (socket->property("answering").toBool())
        return; // one message a connection
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    // Tested before the newline is looked for, so a peer that sends none cannot make the buffer
    // grow on and on.
    if (buffer.size() > maximumMessageSize) {
        Log::line(logTag, QStringLiteral("ignored an over-long message from another launch"));
        socket->abort();
        return;
    }
    const qsizetype end = buffer.indexOf('\n');
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    socket->setProperty("buffer", QVariant());
    const auto message = InstanceMessage::decode(buffer.left(end));
    if (!message) {
        Log::line(logTag, QStringLiteral("ignored a malformed message from another launch"));
        socket->abort();
        return;
    }
    if (message->workoutIntent) {
        answerWorkoutIntent(socket, *message->workoutIntent);
        return;
    }
    if (message->intent) {
        answerIntent(socket, *message->intent);
        return;
    }
    // With no receiver set, a link still goes out with messageReceived below, but its sender gets
    // ok at once and hears no verdict.
    if (message->link && linkReceiver_) {
        answerLink(socket, *message);
        return;
    }
    // Written and flushed before the state is read, so that a failed write can show there before
    // the message is acted on.
    socket->write("ok\n");
    socket->flush();
    // A launch that stopped waiting has ended with a failure: opening its link now would belie that.
    if (socket->state() != QLocalSocket::ConnectedState) {
        Log::line(logTag, QStringLiteral("ignored a message whose launch had stopped waiting"));
        return;
    }
    socket->disconnectFromServer();
    Q_EMIT messageReceived(*message);
}

// Calls `start` with a callback that may answer later, from this thread or another, and sends what
// it is given as the connection's last line. The first of callback and timeout wins, and a later
// answer is dropped. At the timeout `lineAtTimeout` is sent if there is one; otherwise the
// connection is aborted, which the sender takes as turned away.
void InstanceChannel::answerLater(QLocalSocket* socket, int timeoutMs, const QString& what,
                                  const std::function<void(std::function<void(QByteArray)>)>& start,
                                  const std::optional<QByteArray>& lineAtTimeout)
{
    // Lifts the short limit accept() sets on a silent peer and makes read() ignore further bytes.
    socket->setProperty("answering", true);
    // The peer may be gone by the time the handler answers, hence the guarded pointer. The flag is
    // shared because the callback and the timer hold separate copies of `answer`.
    QPointer<QLocalSocket> guard(socket);
    auto answered = std::make_shared<bool>(false);
    const auto answer = [guard, answered, what](const QByteArray& line) {
        if (std::exchange(*answered, true) || !guard)
            return;
        if (guard->state() != QLocalSocket::ConnectedState) {
            Log::line(logTag, QStringLiteral("a launch stopped waiting for the answer to its %1").arg(what));
            return;
        }
        guard->write(line + '\n');
        guard->flush();
        guard->disconnectFromServer();
    };
    // The answer comes once the action was taken, and a handler that never answers does not hold the peer.
    Timer::singleShot(
        std::chrono::milliseconds(timeoutMs), this, [guard, answered, timeoutMs, what, lineAtTimeout, answer] {
            if (*answered || !guard)
                return;
            Log::line(logTag, QStringLiteral("no answer to a %1 within %2 s").arg(what).arg(timeoutMs / 1000));
            if (lineAtTimeout) {
                // `answer` sets the flag itself; were it set before this call, the line would be
                // dropped as a second answer.
                answer(*lineAtTimeout);
                return;
            }
            *answered = true;
            guard->abort();
        });
    // A socket may be used only on its own thread, so an answer given on another one is passed to
    // the main thread first.
    start([this, answer](const QByteArray& line) {
        if (MainThread::isCurrent())
            answer(line);
        else
            MainThread::dispatch(this, [answer, line] { answer(line); });
    });
}

// Needs both message.link and linkReceiver_ set, which read() checks before the call. The link
// goes out twice, in messageReceived and then to linkReceiver_, and the latter's verdict is what
// the sender hears.
void InstanceChannel::answerLink(QLocalSocket* socket, const InstanceMessage& message)
{
    // The launch hears at once that its link arrived, and the verdict once it is known.
    socket->write(linkWaitLine + '\n');
    socket->flush();
    // A launch that stopped waiting has ended with a failure: opening its link now would belie that.
    if (socket->state() != QLocalSocket::ConnectedState) {
        Log::line(logTag, QStringLiteral("ignored a message whose launch had stopped waiting"));
        return;
    }
    Q_EMIT messageReceived(message);
    // A link still on its way when time is up (an invite looked up on a slow network) was taken all the same.
    answerLater(
        socket, linkAnswerTimeoutMs, QStringLiteral("link"),
        [this, link = *message.link](const std::function<void(QByteArray)>& answer) {
            linkReceiver_(link, [answer](const std::optional<QString>& refusal) {
                if (!refusal) {
                    answer("ok");
                    return;
                }
                // An answer is a single line, so line breaks become spaces: a refusal with
                // "Expired" and "Ask again" on two lines is sent as "no Expired Ask again".
                QString text = *refusal;
                text.replace(u'\n', u' ').replace(u'\r', u' ');
                answer(linkRefusalPrefix + text.toUtf8());
            });
        },
        QByteArray("ok"));
}

void InstanceChannel::answerWorkoutIntent(QLocalSocket* socket, intents::WorkoutIntent intent)
{
    answerLater(socket, workoutIntentAnswerTimeoutMs, QStringLiteral("workout intent"),
                [this, intent](const std::function<void(QByteArray)>& answer) {
                    // A failure goes out after ok too: ok says only that the message was taken,
                    // and the encoded response says how it went.
                    if (!workoutIntentHandler_) {
                        answer("ok " + intents::WorkoutIntentResponse::failure(
                                           intents::WorkoutIntentResponse::Reason::notAvailable)
                                           .encode());
                        return;
                    }
                    workoutIntentHandler_(intent, [answer](const intents::WorkoutIntentResponse& response) {
                        answer("ok " + response.encode());
                    });
                });
}

void InstanceChannel::answerIntent(QLocalSocket* socket, const intents::IntentRequest& request)
{
    answerLater(socket, intentAnswerTimeoutMs, QStringLiteral("intent"),
                [this, request](const std::function<void(QByteArray)>& answer) {
                    // Shared by the handler's outcome and the failure below, so sendIntent() gets
                    // both in one form: ok, then compact JSON on the same line.
                    const auto encode = [answer](const intents::IntentOutcome& outcome) {
                        answer("ok " + QJsonDocument(outcome.toJson()).toJson(QJsonDocument::Compact));
                    };
                    if (!intentHandler_)
                        return encode(intents::IntentOutcome::failure(
                            QStringLiteral("This Vexlo cannot perform intents yet; try again in a moment.")));
                    intentHandler_(request, encode);
                });
}

// Finds out whether a Vexlo runs and, if so, sends it `line`, which must already end in its
// newline. `answer` is a result only when answered is returned. A refusal, silence and a socket
// that stays out of reach all come back as unanswered.
intents::IntentDelivery InstanceChannel::deliver(const QByteArray& line, int timeoutMs, QByteArray& answer)
{
    using intents::IntentDelivery;
    const QString lockPath = lockFileName();
    // No lock file, or a lock nobody holds: no Vexlo runs here.
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return IntentDelivery::notRunning;
    const auto closeLock = qScopeGuard([fd] { ::close(fd); });
    // Getting the lock is only the test, and closeLock gives it back on return. A launch that
    // tries in that moment finds it held and tries again about 50 ms later.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return IntentDelivery::notRunning;

    QElapsedTimer waited;
    waited.start();
    for (;;) {
        switch (handOver(line, timeoutMs, answer)) {
        case HandOver::taken:
            // Cuts off "ok " with its space: "ok {}" leaves "{}", and a bare ok leaves an empty
            // answer.
            answer = answer.mid(3).trimmed();
            return IntentDelivery::answered;
        case HandOver::turnedAway:
        case HandOver::unanswered:
            return IntentDelivery::unanswered;
        case HandOver::unreachable:
            break;
        }
        if (waited.elapsed() >= holderStartMs)
            return IntentDelivery::unanswered;
        QThread::msleep(50);
    }
}

// Waits 2000 ms beyond the receiver's own limit, so that a receiver that gives up is heard doing
// so. An answer that does not decode counts as unanswered.
InstanceChannel::WorkoutIntentHandOver InstanceChannel::sendWorkoutIntent(intents::WorkoutIntent intent)
{
    using intents::IntentDelivery;
    InstanceMessage message;
    message.workoutIntent = intent;
    QByteArray answer;
    const IntentDelivery delivery = deliver(message.encode(), workoutIntentAnswerTimeoutMs + answerTimeoutMs, answer);
    if (delivery != IntentDelivery::answered)
        return {delivery, {}};
    if (const auto response = intents::WorkoutIntentResponse::decode(answer))
        return {IntentDelivery::answered, *response};
    Log::line(logTag, QStringLiteral("the Vexlo that runs gave an answer of another form to a workout intent"));
    return {IntentDelivery::unanswered, {}};
}

// Starts `program` only when no Vexlo runs, startIfNeeded is set and the path is not empty;
// otherwise notRunning goes back to the caller. A request too long for the receiver is turned down
// before anything is sent or started, with an outcome that says why.
InstanceChannel::IntentHandOver InstanceChannel::sendIntent(const intents::IntentRequest& request, bool startIfNeeded,
                                                            const QString& program)
{
    using intents::IntentDelivery;
    InstanceMessage message;
    message.intent = request;
    const QByteArray line = message.encode();
    if (line.size() > maximumMessageSize)
        return {IntentDelivery::unanswered,
                intents::IntentOutcome::failure(
                    QStringLiteral("The request is too long (at most %1 bytes).").arg(maximumMessageSize))};
    QByteArray answer;
    IntentDelivery delivery = deliver(line, intentAnswerTimeoutMs + answerTimeoutMs, answer);
    if (delivery == IntentDelivery::notRunning && startIfNeeded && !program.isEmpty()) {
        // An intent that opens the app starts one, and waits for it to take connections.
        // Its log is its own: it goes on long after this command has printed its answer.
        QProcess app;
        app.setProgram(program);
        app.setStandardOutputFile(QProcess::nullDevice());
        app.setStandardErrorFile(QProcess::nullDevice());
        if (!app.startDetached())
            return {IntentDelivery::notRunning, {}};
        QElapsedTimer waited;
        waited.start();
        // Goes on only while nobody holds the lock. Once the new Vexlo has it, deliver() does the
        // waiting for the socket, and whatever it then reports ends the loop, so a request that
        // was sent is not sent again.
        while (delivery == IntentDelivery::notRunning && waited.elapsed() < appStartMs) {
            QThread::msleep(200);
            delivery = deliver(line, intentAnswerTimeoutMs + answerTimeoutMs, answer);
        }
    }
    if (delivery != IntentDelivery::answered)
        return {delivery, {}};
    // Text that is not JSON gives a null document and so an empty object; whether that counts as
    // an outcome is left to fromJson().
    const auto outcome = intents::IntentOutcome::fromJson(QJsonDocument::fromJson(answer).object());
    if (!outcome) {
        Log::line(logTag, QStringLiteral("the Vexlo that runs gave an answer of another form to an intent"));
        return {IntentDelivery::unanswered, {}};
    }
    return {IntentDelivery::answered, *outcome};
}

// The result is meant as an exit code: 0 with the text on stdout, or 1 with it on stderr.
int InstanceChannel::runWorkoutIntentCommand(intents::WorkoutIntent intent)
{
    const WorkoutIntentHandOver result = sendWorkoutIntent(intent);
    const QString line = intents::workoutIntentAnswerText(intent, result.delivery, result.response) + u'\n';
    std::fputs(line.toLocal8Bit().constData(), result.succeeded() ? stdout : stderr);
    return result.succeeded() ? 0 : 1;
}

} // namespace vexlo
