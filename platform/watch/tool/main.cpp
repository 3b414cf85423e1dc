// vexlo-watch: plays a paired watch with the Vexlo app installed, for the phone's watch session on the same data
// directory. Run without a command it is the watch: it prints every message, application context and complication
// info that arrives, answers live messages, and takes commands on its standard input. Run with a command it hands
// that command to the watch that runs and prints the answer.

#include "platform/core/CommandLine.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Timer.h"
#include "platform/watch/PropertyList.h"
#include "platform/watch/WatchLink.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace vexlo;
using namespace vexlo::watch;

namespace {

const QString program = QStringLiteral("vexlo-watch");
constexpr int connectTimeoutMs = 1000;
constexpr std::chrono::milliseconds replyTimeout{10000};
// Longer than replyTimeout, so that a command run beside the watch still receives "the phone did
// not answer" after 10 seconds instead of giving up first.
constexpr int answerTimeoutMs = 15000;

void print(FILE* stream, const QString& text)
{
    // Flushed line by line, because output into a pipe or file is otherwise held back until a
    // buffer fills.
    std::fprintf(stream, "%s\n", qPrintable(text));
    std::fflush(stream);
}

const char* const helpText = "Usage: vexlo-watch [COMMAND]\n"
                             "Plays a paired watch with the Vexlo app installed, for the Vexlo of $VEXLO_DATA_DIR\n"
                             "(else $XDG_DATA_HOME/vexlo, else ~/.local/share/vexlo). Start it before Vexlo: Vexlo\n"
                             "looks for a watch when it starts.\n"
                             "\n"
                             "Without a command it runs the watch: it prints each message, application context and\n"
                             "complication info from the phone on a line of its own, answers live messages, and\n"
                             "reads the commands below on its standard input. With a command it hands the command\n"
                             "to the watch that runs and prints the answer.\n"
                             "\n"
                             "  request-initial-data     ask the phone for its settings (a live message with a reply)\n"
                             "  workout-active on|off    tell the phone whether a workout runs on the watch\n"
                             "  unreachable              the watch app goes to the background: live messages fail\n"
                             "  reachable                the watch app is in front again\n"
                             "  -h, --help               show this help";

/// Why a command line is no command; empty when it is one.
QString commandProblem(const QStringList& words)
{
    // Used on both sides: main checks before it connects, and run checks again, since its words
    // may come from standard input or from any client of the socket.
    if (words.isEmpty())
        return QStringLiteral("give a command: request-initial-data, workout-active, unreachable or reachable");
    const QString& name = words.first();
    if (name == QLatin1String("request-initial-data") || name == QLatin1String("unreachable") ||
        name == QLatin1String("reachable"))
        return words.size() == 1 ? QString() : QStringLiteral("%1 takes nothing more").arg(name);
    if (name == QLatin1String("workout-active")) {
        if (words.size() == 2 && (words[1] == QLatin1String("on") || words[1] == QLatin1String("off")))
            return {};
        return QStringLiteral("workout-active needs on or off");
    }
    return QStringLiteral("unknown command \"%1\"").arg(name);
}

using Answer = std::function<void(bool ok, const QString& text)>;

/// The watch: the one phone connection, and commands from standard input or from `vexlo-watch COMMAND`.
class Watch : public QObject
{
public:
    // Call it only while holding the lock from runWatch: it deletes whatever socket file is at the
    // path, which would otherwise cut off a watch that is running.
    bool listen()
    {
        const QString path = WatchLink::socketPath();
        // Only this user may connect; the socket's directory is the user's own too.
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(path); // the lock is ours: a socket file is one left from a crash
        if (!server_.listen(path)) {
            print(stderr, QStringLiteral("vexlo-watch: cannot listen on %1: %2").arg(path, server_.errorString()));
            return false;
        }
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        connect(&server_, &QLocalServer::newConnection, this, [this] { accept(); });
        print(
            stdout,
            QStringLiteral("watch ready on %1 (paired, Vexlo installed, reachable); type help for commands").arg(path));
        return true;
    }

    // Every command answers at once except request-initial-data with a phone connected: that one
    // is answered later, by the phone's reply, its disconnection or the timeout. An answer must
    // therefore not rely on anything that lives only as long as this call.
    void run(const QStringList& words, const Answer& answer)
    {
        if (const QString problem = commandProblem(words); !problem.isEmpty()) {
            answer(false, problem);
            return;
        }
        const QString& name = words.first();
        if (name == QLatin1String("request-initial-data")) {
            requestInitialData(answer);
        } else if (name == QLatin1String("workout-active")) {
            // Kept even when it is sent right away, because each phone that connects later gets it
            // too. Only the newest counts: "workout-active on" and then "off" while the phone is
            // away delivers just the off.
            context_ = Dictionary{{QStringLiteral("watchWorkoutActive"), words[1] == QLatin1String("on")}};
            const QString shown = PropertyList::readable(*context_);
            if (phone_) {
                sendContext();
                answer(true, QStringLiteral("sent application context %1").arg(shown));
            } else {
                answer(true, QStringLiteral("application context %1 goes to the phone when it connects").arg(shown));
            }
        } else {
            // commandProblem has let only "reachable" or "unreachable" come this far. Without a
            // phone the status goes nowhere, but the flag stays and is sent when one connects.
            reachable_ = name == QLatin1String("reachable");
            sendStatus();
            answer(true, reachable_ ? QStringLiteral("the watch app is reachable")
                                    : QStringLiteral("the watch app is unreachable: live messages fail"));
        }
    }

private:
    struct Peer
    {
        WatchLink::FrameReader reader;
        bool greeted = false;
    };

    void accept()
    {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            // The server would own the socket otherwise; now it belongs to the watch, and lose
            // deletes it earlier when the peer goes.
            socket->setParent(this);
            if (!WatchLink::peerIsSameUser(socket->socketDescriptor())) {
                print(stderr, QStringLiteral("vexlo-watch: turned away a connection of another user"));
                socket->abort();
                socket->deleteLater();
                continue;
            }
            // The entry comes before the signals are connected, because read and lose ignore a
            // socket that has none.
            peers_[socket] = std::make_unique<Peer>();
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] { lose(socket); });
            // Bytes may have arrived before readyRead was connected, and no signal would announce
            // them again. With nothing to read, this call does nothing.
            read(socket);
        }
    }

    void lose(QLocalSocket* socket)
    {
        // Removing the entry also marks the socket as dealt with: a second call for it stops here.
        // The Peer is destroyed with it, so callers must not touch theirs after an abort.
        if (peers_.erase(socket) == 0)
            return;
        if (socket == phone_) {
            phone_ = nullptr;
            print(stdout, QStringLiteral("phone disconnected"));
            // The answers are moved out before any runs, so the map being walked cannot change
            // while an answer closes a control connection and comes back into lose. Their timers
            // later find no entry and do nothing.
            for (auto& [id, answer] : std::exchange(waiting_, {}))
                answer(false, QStringLiteral("the phone went away"));
        }
        // This runs inside a signal of the very socket, so it must not be deleted on the spot.
        socket->deleteLater();
    }

    void read(QLocalSocket* socket)
    {
        auto it = peers_.find(socket);
        if (it == peers_.end())
            return;
        // One bad line drops the peer along with any good frames that came in the same read. The
        // abort leads through the disconnected signal to lose, which does the cleaning up.
        if (!it->second->reader.append(socket->readAll())) {
            print(stderr, QStringLiteral("vexlo-watch: dropped a peer that sent a malformed or over-long frame"));
            socket->abort();
            return;
        }
        for (const QJsonObject& frame : it->second->reader.take()) {
            // Handling a frame can close the socket and remove its peer; the frames left over are
            // then dropped, and peers_[socket] below cannot create an empty entry.
            if (!peers_.contains(socket))
                return;
            handle(socket, *peers_[socket], frame);
        }
    }

    void handle(QLocalSocket* socket, Peer& peer, const QJsonObject& frame)
    {
        const QString type = frame.value(QStringLiteral("type")).toString();
        // The first frame settles what a connection is: a control client with one command, or the
        // phone. Any other first frame ends it.
        if (!peer.greeted) {
            if (type != QLatin1String("hello")) {
                socket->abort();
                return;
            }
            peer.greeted = true;
            const QString role = frame.value(QStringLiteral("role")).toString();
            if (role == QLatin1String("control")) {
                // Undoes the join in sendCommand: "workout-active on" becomes two words again.
                const QStringList words =
                    frame.value(QStringLiteral("command")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
                // The answer may come seconds later, after the client has left and its socket was
                // deleted; the guard is null by then.
                QPointer<QLocalSocket> guard(socket);
                run(words, [guard](bool ok, const QString& text) {
                    if (!guard)
                        return;
                    guard->write(WatchLink::frame({{QStringLiteral("type"), QStringLiteral("answer")},
                                                   {QStringLiteral("ok"), ok},
                                                   {QStringLiteral("text"), text}}));
                    // Closes only after the pending answer is written; abort would throw it away.
                    guard->disconnectFromServer();
                });
            } else if (role == QLatin1String("phone") && !phone_) {
                // The first phone keeps its place until lose clears it; one that connects
                // meanwhile is turned away.
                phone_ = socket;
                print(stdout, QStringLiteral("phone connected"));
                // A new connection knows nothing yet, so it gets the flags first and then the
                // context, which may have been set while no phone was there.
                sendStatus();
                if (context_)
                    sendContext();
            } else {
                print(stderr, QStringLiteral("vexlo-watch: turned away a second phone"));
                socket->abort();
            }
            return;
        }
        // A control client has had its one frame, so whatever else it sends is ignored. From here
        // on the sender is the phone, which is why write needs no socket to answer to.
        if (socket != phone_)
            return;
        const auto payload = PropertyList::fromJson(frame.value(QStringLiteral("payload")).toObject());
        // Without an id this is -1, which matches no waiting request, since ids count up from 1.
        const qint64 id = frame.value(QStringLiteral("id")).toInteger(-1);
        if (type == QLatin1String("message") && payload) {
            if (!frame.value(QStringLiteral("replyWanted")).toBool()) {
                print(stdout, QStringLiteral("message: %1").arg(PropertyList::readable(*payload)));
            } else if (!reachable_) {
                print(stdout,
                      QStringLiteral("message (refused, unreachable): %1").arg(PropertyList::readable(*payload)));
                write(errorFrame(id, QStringLiteral("the watch app is not reachable")));
            } else {
                print(stdout, QStringLiteral("message (replied): %1").arg(PropertyList::readable(*payload)));
                // toJson cannot fail for this single text value, so its result is used unchecked
                // below.
                const Dictionary reply{{QStringLiteral("status"), QStringLiteral("received")}};
                write({{QStringLiteral("type"), QStringLiteral("reply")},
                       {QStringLiteral("id"), id},
                       {QStringLiteral("payload"), *PropertyList::toJson(reply)}});
            }
        } else if (type == QLatin1String("applicationContext") && payload) {
            print(stdout, QStringLiteral("application context: %1").arg(PropertyList::readable(*payload)));
        } else if (type == QLatin1String("complicationUserInfo") && payload) {
            print(stdout, QStringLiteral("complication info: %1").arg(PropertyList::readable(*payload)));
        } else if (type == QLatin1String("reply") || type == QLatin1String("error")) {
            auto it = waiting_.find(id);
            // An id that is not waiting belongs to a request that already timed out, or to none at
            // all; the frame is dropped.
            if (it == waiting_.end())
                return;
            // Copied and removed before it is called, so that the request is answered once and the
            // map is settled if the answer leads back into this class.
            const Answer answer = it->second;
            waiting_.erase(it);
            const QString text =
                type == QLatin1String("reply")
                    ? QStringLiteral("reply: %1").arg(PropertyList::readable(payload.value_or(Dictionary{})))
                    : QStringLiteral("the phone answered with an error: %1")
                          .arg(frame.value(QStringLiteral("message")).toString());
            answer(type == QLatin1String("reply"), text);
        }
    }

    void requestInitialData(const Answer& answer)
    {
        if (!phone_) {
            answer(false, QStringLiteral("no phone is connected"));
            return;
        }
        // Ids are not reused while the tool runs, so a late reply cannot be taken for the answer
        // to a newer request. The phone numbers its own messages; those ids never meet waiting_,
        // as only replies and errors are looked up there.
        const qint64 id = ++lastId_;
        const Dictionary message{{QStringLiteral("requestInitialData"), true}};
        write({{QStringLiteral("type"), QStringLiteral("message")},
               {QStringLiteral("id"), id},
               {QStringLiteral("replyWanted"), true},
               {QStringLiteral("payload"), *PropertyList::toJson(message)}});
        // Registered before control returns to the event loop, where the phone's reply is read.
        waiting_[id] = answer;
        // The timer is not stopped when the reply comes; it looks the id up again and does nothing
        // when the entry is gone.
        Timer::singleShot(replyTimeout, this, [this, id] {
            auto it = waiting_.find(id);
            if (it == waiting_.end())
                return;
            const Answer late = it->second;
            waiting_.erase(it);
            late(false, QStringLiteral("the phone did not answer"));
        });
    }

    void sendStatus()
    {
        write({{QStringLiteral("type"), QStringLiteral("status")},
               {QStringLiteral("paired"), true},
               {QStringLiteral("installed"), true},
               {QStringLiteral("reachable"), reachable_},
               {QStringLiteral("complication"), true}});
    }

    // Needs context_ to be set; both callers see to that. Its one value is a bool, so toJson
    // always gives a result.
    void sendContext()
    {
        write({{QStringLiteral("type"), QStringLiteral("applicationContext")},
               {QStringLiteral("payload"), *PropertyList::toJson(*context_)}});
    }

    static QJsonObject errorFrame(qint64 id, const QString& message)
    {
        return {{QStringLiteral("type"), QStringLiteral("error")},
                {QStringLiteral("id"), id},
                {QStringLiteral("message"), message}};
    }

    void write(const QJsonObject& object)
    {
        // Without a phone the frame is dropped, not queued. What must survive is kept in context_
        // and reachable_ and sent at the next phone's hello.
        if (phone_)
            phone_->write(WatchLink::frame(object));
    }

    QLocalServer server_;
    std::map<QLocalSocket*, std::unique_ptr<Peer>> peers_;
    QPointer<QLocalSocket> phone_;
    // None until the first workout-active, so a phone connecting before that gets no context. It
    // outlives a disconnection.
    std::optional<Dictionary> context_;
    // The requests the phone has not answered, by id. Reply, timeout and disconnection each take
    // an entry out before calling it, so whichever comes first wins.
    std::map<qint64, Answer> waiting_;
    qint64 lastId_ = 0;
    bool reachable_ = true;
};

/// Lines typed on standard input, as commands; the end of input leaves the watch running.
void readCommands(Watch& watch, QObject& parent)
{
    auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &parent);
    // A read may end in the middle of a line: "workout-" waits here until "active on" and the line
    // break arrive. Shared, because it has to outlive this function.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(notifier, &QSocketNotifier::activated, &parent, [&watch, notifier, buffer] {
        char chunk[4096];
        // Read straight from the descriptor: buffered input could take in several lines at once
        // and leave the notifier with nothing to report for them.
        const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (count <= 0) {
            // At the end of input the descriptor stays readable, so the notifier would fire
            // without pause.
            notifier->setEnabled(false);
            return;
        }
        buffer->append(chunk, count);
        qsizetype end = 0;
        while ((end = buffer->indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(buffer->left(end)).trimmed();
            buffer->remove(0, end + 1);
            if (line.isEmpty())
                continue;
            if (line == QLatin1String("help")) {
                print(stdout, QString::fromLatin1(helpText));
                continue;
            }
            // The next line is handled without waiting for this answer, so the answer to
            // request-initial-data may print after those of later commands.
            watch.run(line.split(QLatin1Char(' '), Qt::SkipEmptyParts), [](bool ok, const QString& text) {
                print(ok ? stdout : stderr, ok ? text : QStringLiteral("vexlo-watch: ") + text);
            });
        }
        // Keeps input without line breaks from growing the buffer without end.
        if (buffer->size() > WatchLink::maximumFrameSize)
            buffer->clear();
    });
}

// The handler writes to the second end and the event loop watches the first. Global, because a
// signal handler is given nothing but the signal number.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // A signal can interrupt any code, so the handler makes just this one write, which is allowed
    // there; quitting the application is not. The byte's value does not matter, only that it wakes
    // the notifier.
    const char byte = 1;
    (void)!::write(signalPipe[1], &byte, 1);
}

/// SIGINT and SIGTERM end the event loop, so that the socket file is removed on the way out.
void quitOnSignals(QCoreApplication& app)
{
    // Without the pair no handler is installed, and the signals end the process at once as they do
    // by default.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] { app.quit(); });
    // Installed last, when both ends exist and the notifier is listening.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}

// The order matters: the directory must exist before the lock file can, and the lock must be held
// before listen removes an old socket file.
int runWatch(QCoreApplication& app)
{
    if (!DataDirectory::ensurePrivateDirectory(DataDirectory::platform())) {
        print(stderr, QStringLiteral("vexlo-watch: cannot make %1 (user-only)").arg(DataDirectory::platform()));
        return 1;
    }
    const QString lockPath = WatchLink::lockPath();
    // The lock is the flock on the open file, not the file itself, which stays behind. The kernel
    // releases it when the process ends, even in a crash, so a leftover file blocks nobody.
    const int lock = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Does not wait for the lock: a second watch reports the first and exits.
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        print(stderr, lock < 0 ? QStringLiteral("vexlo-watch: cannot open %1").arg(lockPath)
                               : QStringLiteral("vexlo-watch: another vexlo-watch runs on this data directory"));
        return 1;
    }
    Watch watch;
    if (!watch.listen())
        return 1;
    quitOnSignals(app);
    // The command reader keeps a reference to the watch; it fires only inside the event loop
    // below, while the watch is alive.
    readCommands(watch, app);
    const int status = QCoreApplication::exec();
    ::close(lock);
    return status;
}

/// Hands the command to the running watch and prints its answer.
int sendCommand(const QStringList& words)
{
    // No event loop runs in this mode, so the socket is driven by the blocking waits.
    QLocalSocket socket;
    socket.connectToServer(WatchLink::socketPath());
    if (!socket.waitForConnected(connectTimeoutMs)) {
        print(stderr, QStringLiteral("vexlo-watch: no vexlo-watch runs on this data directory; start one with "
                                     "vexlo-watch"));
        return 1;
    }
    // Checked before anything is written, so that the command does not reach another user's
    // process.
    if (!WatchLink::peerIsSameUser(socket.socketDescriptor())) {
        print(stderr, QStringLiteral("vexlo-watch: the watch socket belongs to another user"));
        return 1;
    }
    // The words passed commandProblem and so contain no spaces; joining them with spaces loses
    // nothing.
    socket.write(WatchLink::frame({{QStringLiteral("type"), QStringLiteral("hello")},
                                   {QStringLiteral("role"), QStringLiteral("control")},
                                   {QStringLiteral("command"), words.join(QLatin1Char(' '))}}));
    WatchLink::FrameReader reader;
    // An answer may arrive in pieces, and each wait has its own 15 seconds. A timeout, a closed
    // connection and a malformed frame all end at the message below the loop.
    while (socket.waitForReadyRead(answerTimeoutMs)) {
        if (!reader.append(socket.readAll()))
            break;
        const QList<QJsonObject> frames = reader.take();
        if (frames.isEmpty())
            continue;
        // Only the first frame counts, as the watch answers once and closes. A frame without "ok"
        // reads as a failure and gives exit status 1.
        const bool ok = frames.first().value(QStringLiteral("ok")).toBool();
        const QString text = frames.first().value(QStringLiteral("text")).toString();
        print(ok ? stdout : stderr, ok ? text : QStringLiteral("vexlo-watch: ") + text);
        return ok ? 0 : 1;
    }
    print(stderr, QStringLiteral("vexlo-watch: the running watch did not answer"));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // Help is recognised only as the first word: "workout-active --help" is reported as needing on
    // or off.
    if (!arguments.isEmpty() &&
        (arguments.first() == QLatin1String("--help") || arguments.first() == QLatin1String("-h"))) {
        print(stdout, QString::fromLatin1(helpText));
        return 0;
    }
    if (arguments.isEmpty())
        return runWatch(app);
    // Checked before connecting, so a mistyped command is reported as such even when no watch
    // runs.
    if (const QString problem = commandProblem(arguments); !problem.isEmpty())
        return reportUsageError(program, problem);
    return sendCommand(arguments);
}
