// A chat-completions server that answers from a script, for tests and for trying the app without a model.
//
//   vexlo-scripted-model --script turns.json [--port N]
//
// It listens on 127.0.0.1 (port 0: a free one), prints "listening <port>", then one "request <body>" line
// for each request it answers. The script is {"requireKey": "...", "turns": [turn, ...]}; requests take the
// turns in order, and each turn says what it expects and how to answer:
//   "expect": ["text", ...]        each text must occur in the request body (else HTTP 500)
//   "status": 200                  HTTP status; with "body" the raw answer (errors)
//   "content": "..."               the assistant's text (JSON text for guided answers)
//   "toolCalls": [{"id", "name", "arguments": {...} or "raw text"}]
//   "finishReason": "stop"
//   "chunks": [{"content": "...", "delayMs": 20} or {"toolCalls": [...]}]   streamed pieces
//   "cut": true                    end a stream without its last event and [DONE]
//   "linger": true                 keep the connection open after a stream's [DONE]
//   "repeat": 1000                 send the chunks that many times over (-1: for ever, streams only)
//   "hang": true                   accept the request and never answer
//   "delayMs": 500                 answer a request that is not streamed this much later
// Besides the turns, "replies": [reply, ...] are standing answers, tried first and never used up: a reply with
// "when": ["text", ...] answers every request whose body holds all those texts (an empty "when" answers all),
// with the same fields as a turn. A demo script for the coach's screens is made of them.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// The reason phrase for the status line. A code outside the list still gives a well-formed line,
// so 418 becomes "418 Status", and a script may use whatever number it needs.
QByteArray statusLine(int status)
{
    switch (status) {
    case 200:
        return "200 OK";
    case 400:
        return "400 Bad Request";
    case 401:
        return "401 Unauthorized";
    case 429:
        return "429 Too Many Requests";
    case 500:
        return "500 Internal Server Error";
    case 503:
        return "503 Service Unavailable";
    default:
        return QByteArray::number(status) + " Status";
    }
}

// Turns the script's short form of tool calls into the nested form a chat client parses. Both ways
// of answering use it; only streamed pieces carry an "index".
QJsonArray wireToolCalls(const QJsonArray& calls, bool stream)
{
    QJsonArray result;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        const QJsonObject call = calls.at(i).toObject();
        const QJsonValue arguments = call.value(QStringLiteral("arguments"));
        // On the wire the arguments are a string holding JSON, not an object. An object in the
        // script is serialised compactly, and a missing one becomes "{}". A string passes through
        // untouched, so a script can send broken JSON or one fragment of a longer argument text.
        const QString text =
            arguments.isString()
                ? arguments.toString()
                : QString::fromUtf8(QJsonDocument(arguments.toObject()).toJson(QJsonDocument::Compact));
        QJsonObject wire{
            {QStringLiteral("id"), call.value(QStringLiteral("id")).toString(QStringLiteral("call_%1").arg(i))},
            {QStringLiteral("type"), QStringLiteral("function")},
            {QStringLiteral("function"), QJsonObject{{QStringLiteral("name"), call.value(QStringLiteral("name"))},
                                                     {QStringLiteral("arguments"), text}}}};
        // The default index is the position within this one chunk and starts again at 0 in the
        // next. If one chunk holds call A and a later chunk holds call B, both get index 0 unless
        // the script gives B an "index" of 1.
        if (stream)
            wire.insert(QStringLiteral("index"), call.value(QStringLiteral("index")).toInt(int(i)));
        result.append(wire);
    }
    return result;
}

// One server-sent event: a "data: " line closed by a blank line, which is what tells the client
// the event is complete. Without a finish reason the field is sent as null, as in every piece
// before the last.
QByteArray sseEvent(const QJsonObject& delta, const QString& finishReason = {})
{
    QJsonObject choice{{QStringLiteral("index"), 0}, {QStringLiteral("delta"), delta}};
    choice.insert(QStringLiteral("finish_reason"), finishReason.isEmpty() ? QJsonValue() : QJsonValue(finishReason));
    const QJsonObject chunk{{QStringLiteral("object"), QStringLiteral("chat.completion.chunk")},
                            {QStringLiteral("choices"), QJsonArray{choice}}};
    return "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
}

// Holds the script and its position in it. Each connection goes from accept() to answer(), which
// picks a reply and ends either in reply() for a whole body or in sendChunks() for a stream.
// Everything runs on the event loop of one thread, so the position needs no lock, and connections
// take turns in the order their requests become complete.
class Server : public QObject
{
public:
    explicit Server(QJsonObject script)
        : script_(std::move(script)), turns_(script_.value(QStringLiteral("turns")).toArray())
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is drained until
            // it yields null.
            while (QTcpSocket* socket = server_.nextPendingConnection())
                accept(socket);
        });
    }

    // Returns false when the port cannot be bound. With port 0 the system chooses, and port()
    // tells the result only after this has succeeded.
    bool listen(quint16 port) { return server_.listen(QHostAddress::LocalHost, port); }
    quint16 port() const { return server_.serverPort(); }

private:
    void accept(QTcpSocket* socket)
    {
        // The socket goes away once the connection ends. Pending timers may outlive it, which is
        // why the delayed paths hold it through a QPointer.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Shared with the readyRead handler, so what has arrived so far survives between calls and
        // is freed together with the connection.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            // TCP may deliver a request in any number of pieces. Until the blank line after the
            // headers has come, return and keep the bytes for the next readyRead.
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            const QByteArray head = buffer->left(headerEnd);
            qsizetype length = 0;
            QByteArray authorization;
            for (const QByteArray& line : head.split('\n')) {
                // Header names are matched without regard to case, but the key is cut from the
                // original line, since lowering it would spoil the comparison in answer(). The
                // offsets 15 and 14 are the lengths of the two prefixes with their colons.
                const QByteArray lower = line.trimmed().toLower();
                if (lower.startsWith("content-length:"))
                    length = lower.mid(15).trimmed().toLongLong();
                if (lower.startsWith("authorization:"))
                    authorization = line.trimmed().mid(14).trimmed();
            }
            // The 4 is the "\r\n\r\n" itself. With headerEnd at 100 and a length of 50, the
            // request is complete at 154 bytes. Without a Content-Length the length stays 0 and
            // the body is empty.
            if (buffer->size() < headerEnd + 4 + length)
                return;
            const QByteArray body = buffer->mid(headerEnd + 4, length);
            buffer->clear();
            answer(socket, body, authorization);
        });
    }

    /// The first standing reply whose "when" texts all occur in the request; standing replies are never used up.
    std::optional<QJsonObject> standingReply(const QString& text) const
    {
        for (const auto& value : script_.value(QStringLiteral("replies")).toArray()) {
            const QJsonObject candidate = value.toObject();
            const QJsonArray when = candidate.value(QStringLiteral("when")).toArray();
            // all_of is true for an empty list, so a reply with no "when" matches every request.
            // The first match wins, so such a catch-all has to stand last or it hides the replies
            // after it.
            if (std::all_of(when.begin(), when.end(),
                            [&text](const QJsonValue& t) { return text.contains(t.toString()); }))
                return candidate;
        }
        return std::nullopt;
    }

    // Chooses the reply and sends it. The order of the checks matters: the key comes before a turn
    // is taken, so a request refused with 401 leaves the script where it was, while one that fails
    // "expect" has already used its turn.
    void answer(QTcpSocket* socket, const QByteArray& body, const QByteArray& authorization)
    {
        // Logged before any check, so refused requests show up too. Qt::endl flushes, so a test
        // reading the pipe sees the line at once.
        QTextStream(stdout) << "request " << QString::fromUtf8(body) << Qt::endl;
        const QString key = script_.value(QStringLiteral("requireKey")).toString();
        if (!key.isEmpty() && authorization != "Bearer " + key.toUtf8()) {
            reply(socket, 401, R"({"error":{"message":"invalid api key"}})");
            return;
        }
        const QString text = QString::fromUtf8(body);
        const std::optional<QJsonObject> standing = standingReply(text);
        // Running out of turns is an error only when no standing reply matched.
        if (!standing && next_ >= turns_.size()) {
            reply(socket, 500, R"({"error":{"message":"the script has no more turns"}})");
            return;
        }
        // A standing reply leaves next_ alone, so mixing both kinds does not shift the sequence of
        // turns.
        const QJsonObject turn = standing ? *standing : turns_.at(next_++).toObject();
        for (const auto& expected : turn.value(QStringLiteral("expect")).toArray()) {
            if (!text.contains(expected.toString())) {
                QTextStream(stderr) << "script mismatch: missing " << expected.toString() << Qt::endl;
                reply(socket, 500,
                      QJsonDocument(QJsonObject{{QStringLiteral("error"),
                                                 QJsonObject{{QStringLiteral("message"),
                                                              QStringLiteral("script mismatch: missing ") +
                                                                  expected.toString()}}}})
                          .toJson(QJsonDocument::Compact));
                return;
            }
        }
        // Nothing is written and the socket stays open, so the client waits until it gives up by
        // itself. The turn is spent.
        if (turn.value(QStringLiteral("hang")).toBool())
            return;
        const int status = turn.value(QStringLiteral("status")).toInt(200);
        // The presence of the key decides, so an empty "body" is sent as an empty answer. This
        // comes before the stream check: a raw answer goes out whole and at once even to a client
        // that asked for a stream.
        if (turn.contains(QStringLiteral("body"))) {
            reply(socket, status, turn.value(QStringLiteral("body")).toString().toUtf8());
            return;
        }
        // A body that is not a JSON object reads as "stream" false.
        const bool stream = QJsonDocument::fromJson(body).object().value(QStringLiteral("stream")).toBool();
        QJsonArray chunks = turn.value(QStringLiteral("chunks")).toArray();
        if (!stream) {
            QString content = turn.value(QStringLiteral("content")).toString();
            QJsonArray calls = turn.value(QStringLiteral("toolCalls")).toArray();
            QString once;
            // An unstreamed answer folds the chunks into one message, so the same turn serves both
            // kinds of request. With "content" "ab", chunks "c" and "d" and "repeat" 2, the text
            // is "abcdcd". Tool calls are gathered once, whatever the repeat, and an endless -1
            // counts as 1.
            for (const auto& chunk : chunks) {
                once += chunk.toObject().value(QStringLiteral("content")).toString();
                for (const auto& call : chunk.toObject().value(QStringLiteral("toolCalls")).toArray())
                    calls.append(call);
            }
            content += once.repeated(std::max(1, turn.value(QStringLiteral("repeat")).toInt(1)));
            QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")},
                                {QStringLiteral("content"), content}};
            if (!calls.isEmpty())
                message.insert(QStringLiteral("tool_calls"), wireToolCalls(calls, false));
            const QString finish =
                turn.value(QStringLiteral("finishReason"))
                    .toString(calls.isEmpty() ? QStringLiteral("stop") : QStringLiteral("tool_calls"));
            const QJsonObject completion{
                {QStringLiteral("object"), QStringLiteral("chat.completion")},
                {QStringLiteral("choices"), QJsonArray{QJsonObject{{QStringLiteral("index"), 0},
                                                                   {QStringLiteral("message"), message},
                                                                   {QStringLiteral("finish_reason"), finish}}}}};
            const QByteArray answer = QJsonDocument(completion).toJson(QJsonDocument::Compact);
            const int delayMs = turn.value(QStringLiteral("delayMs")).toInt(0);
            if (delayMs <= 0) {
                reply(socket, status, answer);
                return;
            }
            // The client may hang up during the delay; the QPointer is then null and the answer is
            // dropped.
            QTimer::singleShot(delayMs, this, [this, socket = QPointer<QTcpSocket>(socket), status, answer] {
                if (socket)
                    reply(socket, status, answer);
            });
            return;
        }
        // A turn without chunks is streamed as a single one, in the script's own field names
        // because sendChunks() translates them. When there are chunks, the turn's own "content"
        // and "toolCalls" are not streamed.
        if (chunks.isEmpty()) {
            QJsonObject only;
            if (turn.contains(QStringLiteral("content")))
                only.insert(QStringLiteral("content"), turn.value(QStringLiteral("content")));
            if (turn.contains(QStringLiteral("toolCalls")))
                only.insert(QStringLiteral("toolCalls"), turn.value(QStringLiteral("toolCalls")));
            chunks.append(only);
        }
        // No Content-Length is given, as the size is unknown in advance; closing the connection
        // marks the end of the body.
        socket->write("HTTP/1.1 " + statusLine(status) +
                      "\r\nContent-Type: text/event-stream\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n");
        bool anyCalls = false;
        for (const auto& chunk : chunks)
            anyCalls = anyCalls || chunk.toObject().contains(QStringLiteral("toolCalls"));
        const QString finish = turn.value(QStringLiteral("finishReason"))
                                   .toString(anyCalls ? QStringLiteral("tool_calls") : QStringLiteral("stop"));
        // Any negative repeat becomes -1, and 0 is raised to 1 below, so sendChunks() meets only
        // -1 or a positive count.
        Stream plan{chunks, finish, turn.value(QStringLiteral("cut")).toBool(),
                    std::max(-1, turn.value(QStringLiteral("repeat")).toInt(1)),
                    turn.value(QStringLiteral("linger")).toBool()};
        if (plan.repeat == 0)
            plan.repeat = 1;
        sendChunks(socket, std::make_shared<Stream>(std::move(plan)), 0);
    }

    // What is left to do for one streamed answer. It is shared by the chain of timers, so the
    // repeat count carries over from one step to the next and the plan is freed when the chain
    // ends.
    struct Stream
    {
        QJsonArray chunks;
        QString finish;
        bool cut = false;
        int repeat = 1; ///< rounds still to send; below 0 for ever
        bool linger = false;
    };

    // Sends the chunk at `index` and schedules itself for the next. Each step passes through a
    // timer, even with no delay, so a long or endless stream does not deepen the stack and other
    // connections are served in between.
    void sendChunks(QPointer<QTcpSocket> socket, const std::shared_ptr<Stream>& stream, qsizetype index)
    {
        if (!socket)
            return;
        // Keep what waits in the socket small, so that an endless stream costs neither side memory.
        if (socket->bytesToWrite() > (1 << 20)) {
            QTimer::singleShot(5, this, [this, socket, stream, index] { sendChunks(socket, stream, index); });
            return;
        }
        const QJsonArray& chunks = stream->chunks;
        // Starts another round. With repeat 3 the count drops to 2 after the first round and to 1
        // after the second; the third round then falls through to the ending below. A negative
        // count is never lowered, so it never gets there.
        if (index >= chunks.size() && stream->repeat != 1 && !chunks.isEmpty()) {
            if (stream->repeat > 1)
                --stream->repeat;
            index = 0;
        }
        const QString& finish = stream->finish;
        const bool cut = stream->cut;
        if (index >= chunks.size()) {
            // A cut stream skips the finish reason and [DONE] and just closes, so "linger" has no
            // effect on it.
            if (!cut) {
                socket->write(sseEvent({}, finish));
                socket->write("data: [DONE]\n\n");
                socket->flush();
                if (stream->linger)
                    return;
            }
            socket->disconnectFromHost();
            return;
        }
        const QJsonObject chunk = chunks.at(index).toObject();
        // The delay comes before the chunk it belongs to, and the socket is checked again
        // afterwards because the client may have left meanwhile.
        QTimer::singleShot(chunk.value(QStringLiteral("delayMs")).toInt(0), this, [this, socket, stream, index, chunk] {
            if (!socket)
                return;
            QJsonObject delta;
            if (chunk.contains(QStringLiteral("content")))
                delta.insert(QStringLiteral("content"), chunk.value(QStringLiteral("content")));
            if (chunk.contains(QStringLiteral("toolCalls")))
                delta.insert(QStringLiteral("tool_calls"),
                             wireToolCalls(chunk.value(QStringLiteral("toolCalls")).toArray(), true));
            // "raw" replaces the event and is written as it stands, without the "data: " prefix or
            // the closing blank line, so the script must supply whatever framing it wants.
            if (chunk.contains(QStringLiteral("raw")))
                socket->write(chunk.value(QStringLiteral("raw")).toString().toUtf8());
            else
                socket->write(sseEvent(delta));
            socket->flush();
            sendChunks(socket, stream, index + 1);
        });
    }

    // Sends a complete answer and closes. The length counts bytes, not characters, and
    // disconnectFromHost() lets the pending bytes go out first.
    void reply(QTcpSocket* socket, int status, const QByteArray& body)
    {
        socket->write("HTTP/1.1 " + statusLine(status) + "\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QJsonObject script_;
    QJsonArray turns_;
    // Index of the next unused turn, common to all connections.
    qsizetype next_ = 0;
    QTcpServer server_;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Answers chat-completion requests on loopback from a script."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("script"), QStringLiteral("The script (JSON)."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("port"), QStringLiteral("The port; 0 picks a free one."), QStringLiteral("port"),
                      QStringLiteral("0")});
    // Handles --help and unknown options itself by ending the program.
    parser.process(app);
    // Without --script the name is empty, the open fails and the program ends with 2. Code 2
    // stands for a script that cannot be used, 1 for a port that cannot be had.
    QFile file(parser.value(QStringLiteral("script")));
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cannot read the script" << Qt::endl;
        return 2;
    }
    QJsonParseError error;
    const QJsonDocument script = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !script.isObject()) {
        QTextStream(stderr) << "the script is not a JSON object: " << error.errorString() << Qt::endl;
        return 2;
    }
    Server server(script.object());
    if (!server.listen(quint16(parser.value(QStringLiteral("port")).toUInt()))) {
        QTextStream(stderr) << "cannot listen" << Qt::endl;
        return 1;
    }
    // Printed only once the socket is listening, so whoever waits for this line can connect right
    // away, and the port shown is the real one even when 0 was asked for.
    QTextStream(stdout) << "listening " << server.port() << Qt::endl;
    return app.exec();
}
