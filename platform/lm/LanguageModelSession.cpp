/*
 * Runs prompts against a chat-completions server, one at a time, and keeps the transcript that
 * later prompts build on. A public call fills a Request and hands it to start(), which cancels the
 * running one, takes the profile, asks for the key and goes on to send(). Reply bytes gather in
 * received(), and a whole round goes to finishedRound(), which ends the request or lets runTools()
 * add tool outputs and send again. Apart from destruction, a request ends in complete(), which
 * clears current_ and rolls the transcript back after an error. Late callbacks compare their
 * request with current_ and do nothing when it has been replaced.
 */
#include "platform/lm/LanguageModelSession.h"

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Timer.h"
#include "platform/lm/ModelKeyStore.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <cmath>
#include <utility>

namespace vexlo::lm {

namespace {

const QString logTag = QStringLiteral("LanguageModel");

// Off unless QT_LOGGING_RULES turns "vexlo.lm.debug" on: callers decide what a failure is worth logging, and
// some fall back silently.
Q_LOGGING_CATEGORY(lmLog, "vexlo.lm", QtInfoMsg)

QString reasoningEffort(ReasoningLevel level)
{
    switch (level) {
    case ReasoningLevel::light:
        return QStringLiteral("low");
    case ReasoningLevel::moderate:
        return QStringLiteral("medium");
    case ReasoningLevel::deep:
        return QStringLiteral("high");
    }
    // Each named level returns above; a value outside them falls back to the middle effort.
    return QStringLiteral("medium");
}

GenerationOptions merged(const GenerationOptions& base, const GenerationOptions& request)
{
    GenerationOptions options = base;
    if (request.temperature)
        options.temperature = request.temperature;
    if (request.maximumResponseTokens)
        options.maximumResponseTokens = request.maximumResponseTokens;
    if (request.reasoningLevel)
        options.reasoningLevel = request.reasoningLevel;
    // A plain bool cannot say "unset", so the request's value wins here and the profile's is not
    // consulted.
    options.includeSchemaInPrompt = request.includeSchemaInPrompt;
    return options;
}

QUrl completionsUrl(const QUrl& base)
{
    QUrl url = base;
    QString path = url.path();
    // Trailing slashes go first so that the joined path has no double slash: "/api/" gives
    // "/api/v1/chat/completions", and an empty path or "/" gives "/v1/chat/completions".
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/v1/chat/completions"));
    return url;
}

/// A server's error text, short and on one line.
QString serverMessage(const QByteArray& body)
{
    // Tries three shapes in turn: an "error" object with a "message", an "error" that is itself
    // text, and last the first 200 bytes of the raw body. A body that is not JSON parses to an
    // empty object and so ends at the raw text.
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    QString message = object.value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString();
    if (message.isEmpty())
        message = object.value(QStringLiteral("error")).toString();
    if (message.isEmpty())
        message = QString::fromUtf8(body.left(200));
    message.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return message.left(200);
}

// Maps a failed reply to an error kind. The order counts: 429 is decided by status alone, then the
// context check, then the filter check, and what is left becomes serverError. A 400 whose message
// speaks of "context" gives exceededContextWindowSize, while a 500 with the same message gives
// serverError with "HTTP 500: " before it.
LanguageModelError httpError(int status, const QByteArray& body)
{
    const QString message = serverMessage(body);
    const QString lower = message.toLower();
    if (status == 429)
        return {LanguageModelError::Kind::rateLimited, message};
    if ((status == 400 || status == 413) &&
        (lower.contains(QLatin1String("context")) || lower.contains(QLatin1String("too long"))))
        return {LanguageModelError::Kind::exceededContextWindowSize, message};
    if (lower.contains(QLatin1String("content_filter")) || lower.contains(QLatin1String("content filter")))
        return {LanguageModelError::Kind::guardrailViolation, message};
    return {LanguageModelError::Kind::serverError, QStringLiteral("HTTP %1: %2").arg(status).arg(message)};
}

// A missing field counts as fitting, because a chunk carries only the pieces that changed.
bool isTextOrNull(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull() || value.isString();
}

/// Where a streamed event departs from the chunk shape we read ("choices" of objects whose "delta" holds text
/// and tool-call pieces at indexes we keep); empty when it fits. Such an event means the server and we do not
/// speak the same stream, so the answer is not trusted.
QString malformedEvent(const QJsonDocument& document, qsizetype toolCallLimit)
{
    // Text that does not parse gives a null document, which is no object either.
    if (!document.isObject())
        return QStringLiteral("an event that is not a JSON object");
    // An event without choices is accepted: it adds nothing to the answer, but is no sign of a
    // broken stream.
    const QJsonValue choices = document.object().value(QStringLiteral("choices"));
    if (choices.isUndefined() || choices.isNull())
        return {};
    if (!choices.isArray())
        return QStringLiteral("\"choices\" is not a list");
    for (const auto& choiceValue : choices.toArray()) {
        if (!choiceValue.isObject())
            return QStringLiteral("a choice that is not an object");
        const QJsonObject choice = choiceValue.toObject();
        if (!isTextOrNull(choice.value(QStringLiteral("finish_reason"))))
            return QStringLiteral("\"finish_reason\" is not text");
        // A choice may come without a delta, for example one that brings only the finish reason.
        const QJsonValue deltaValue = choice.value(QStringLiteral("delta"));
        if (deltaValue.isUndefined() || deltaValue.isNull())
            continue;
        if (!deltaValue.isObject())
            return QStringLiteral("\"delta\" is not an object");
        const QJsonObject delta = deltaValue.toObject();
        if (!isTextOrNull(delta.value(QStringLiteral("content"))))
            return QStringLiteral("\"content\" is not text");
        const QJsonValue calls = delta.value(QStringLiteral("tool_calls"));
        if (calls.isUndefined() || calls.isNull())
            continue;
        if (!calls.isArray())
            return QStringLiteral("\"tool_calls\" is not a list");
        for (const auto& callValue : calls.toArray()) {
            if (!callValue.isObject())
                return QStringLiteral("a tool call that is not an object");
            const QJsonObject call = callValue.toObject();
            const QJsonValue index = call.value(QStringLiteral("index"));
            // A missing index is allowed, and received() then treats the piece as a new call. A
            // present one must be a whole number below the limit: with a limit of 8, 7 passes
            // while 8, -1, 1.5 and null fail. Without this check a value such as 1.5 would reach
            // toInt() there, fall back to its default and start a new call unnoticed.
            if (!index.isUndefined()) {
                const double number = index.toDouble(-1);
                if (!index.isDouble() || number != std::floor(number) || number < 0 || number >= double(toolCallLimit))
                    return QStringLiteral("a tool call index outside 0 to %1").arg(toolCallLimit - 1);
            }
            if (!isTextOrNull(call.value(QStringLiteral("id"))))
                return QStringLiteral("a tool call id that is not text");
            const QJsonValue function = call.value(QStringLiteral("function"));
            if (function.isUndefined() || function.isNull())
                continue;
            if (!function.isObject())
                return QStringLiteral("a tool call function that is not an object");
            if (!isTextOrNull(function.toObject().value(QStringLiteral("name"))) ||
                !isTextOrNull(function.toObject().value(QStringLiteral("arguments"))))
                return QStringLiteral("a tool call name or arguments that are not text");
        }
    }
    return {};
}

} // namespace

// The state of one prompt from start() to complete(), including the tool rounds in between.
// current_ holds the running one; callbacks hold weak pointers, so a finished request is not kept
// alive by a timer or reply that still refers to it.
struct LanguageModelSession::Request
{
    QString prompt;
    std::optional<GenerationSchema> schema;
    GenerationOptions options;
    bool stream = false;
    // Taken once in start(), so property changes made while the request runs do not alter its
    // model or tools between rounds.
    Profile profile;
    // Tool rounds so far, held against toolRoundLimit_ in finishedRound().
    int rounds = 0;
    // Transcript length before this prompt was appended; complete() cuts back to it after an
    // error.
    qsizetype transcriptStart = 0;
    // Read once and reused for the rounds that follow tool calls.
    std::optional<QString> key;

    // Of the two snapshot callbacks, a streamed request sets the one that matches its kind: onText
    // for plain text, onObject for a schema. Requests that are not streamed set neither, hence the
    // null checks before each use.
    std::function<void(const QString&)> onText;
    std::function<void(const QJsonObject&)> onObject;
    // Called with an error, or with the text and, for a schema, the decoded object. The wrappers
    // set up by the public methods pick out the part their caller asked for.
    std::function<void(std::optional<LanguageModelError>, QString, QJsonObject)> onDone;

    QPointer<QNetworkReply> reply;
    std::unique_ptr<Timer> timer;    ///< inactivity
    std::unique_ptr<Timer> deadline; ///< the whole of one answer
    // Bytes not yet consumed: the whole body of an unstreamed reply, or the unfinished last line
    // of a stream.
    QByteArray buffer;
    QString content;
    // Calls pieced together by index while streaming, each in the server's own JSON shape.
    QJsonArray toolCalls;
    QString finishReason;
    // The last snapshot handed out, so that an unchanged answer is not announced twice. lastObject
    // does the same for guided answers. Neither is reset between tool rounds.
    QString lastText;
    QJsonObject lastObject;
    bool sawDone = false;
    bool streamError = false;
    // An error event met inside a stream, held until the stream ends and then reported.
    std::optional<LanguageModelError> failure;
    // Set once by complete(), which uses it to make a second ending do nothing.
    bool finished = false;
};

// Wraps the fixed parts in a profile function that ignores its argument, so there is one path for
// both kinds of session. setSessionProperty() therefore has no effect on the profile of a session
// built this way.
LanguageModelSession::LanguageModelSession(ModelKeyStore& keys, LanguageModel model, QString instructions,
                                           QList<std::shared_ptr<Tool>> tools, Transcript history, QObject* parent)
    : LanguageModelSession(
          keys,
          [profile = Profile{std::move(model), std::move(instructions), std::move(tools), true, {}}](
              const SessionProperties&) { return profile; },
          std::move(history), parent)
{
}

LanguageModelSession::LanguageModelSession(ModelKeyStore& keys, DynamicProfile profile, Transcript history,
                                           QObject* parent)
    : QObject(parent), keys_(keys), profile_(std::move(profile)), transcript_(std::move(history)),
      network_(new QNetworkAccessManager(this))
{
}

// Stops the running request without calling its done callback.
LanguageModelSession::~LanguageModelSession()
{
    if (current_) {
        current_->finished = true;
        if (current_->reply) {
            // abort() emits finished() at once, so the session must be disconnected first or its
            // handler would run during destruction.
            current_->reply->disconnect(this);
            current_->reply->abort();
        }
        // Both timers are built with this session as context and call into it, so they go now
        // rather than with whoever still holds the request.
        current_->timer.reset();
        current_->deadline.reset();
    }
}

// Takes effect with the next request, since a running one keeps the profile that start() took.
void LanguageModelSession::setSessionProperty(const QString& key, const QVariant& value)
{
    properties_.insert(key, value);
}

// True from start() until complete() clears current_, also while tools run between two rounds. It
// is already false when the done callback is run.
bool LanguageModelSession::isResponding() const
{
    return current_ != nullptr;
}

// Calls the profile function afresh with the present properties; this may differ from the profile
// a running request uses.
Profile LanguageModelSession::currentProfile() const
{
    return profile_(properties_);
}

// Plain text in one piece. The adapter below turns the general onDone into a Result, and the error
// wins: any text that had arrived before a failure is dropped.
void LanguageModelSession::respond(const QString& prompt, const GenerationOptions& options,
                                   std::function<void(Result<QString>)> done)
{
    auto request = std::make_shared<Request>();
    request->prompt = prompt;
    request->options = options;
    request->onDone = [done = std::move(done)](std::optional<LanguageModelError> error, QString text,
                                               const QJsonObject&) {
        if (error)
            done(*error);
        else
            done(text);
    };
    start(request);
}

// As the text form, but setting the schema makes body() ask for guided output and finishedRound()
// decode and validate it, so the object handed to `done` has passed validate().
void LanguageModelSession::respond(const QString& prompt, const GenerationSchema& schema,
                                   const GenerationOptions& options, std::function<void(Result<QJsonObject>)> done)
{
    auto request = std::make_shared<Request>();
    request->prompt = prompt;
    request->schema = schema;
    request->options = options;
    request->onDone = [done = std::move(done)](std::optional<LanguageModelError> error, const QString&,
                                               QJsonObject object) {
        if (error)
            done(*error);
        else
            done(object);
    };
    start(request);
}

// Snapshots carry the whole text so far, not just the new piece. `done` gets no text, so the
// receiver keeps the last snapshot as the answer.
void LanguageModelSession::streamResponse(const QString& prompt, const GenerationOptions& options,
                                          std::function<void(const QString&)> snapshot,
                                          std::function<void(std::optional<LanguageModelError>)> done)
{
    auto request = std::make_shared<Request>();
    request->prompt = prompt;
    request->options = options;
    request->stream = true;
    request->onText = std::move(snapshot);
    request->onDone = [done = std::move(done)](std::optional<LanguageModelError> error, const QString&,
                                               const QJsonObject&) { done(std::move(error)); };
    start(request);
}

// Snapshots here come from JSON that may still be cut and are not checked against the schema. Only
// the end of the stream is, so a decodingFailure may follow snapshots that were already delivered.
void LanguageModelSession::streamResponse(const QString& prompt, const GenerationSchema& schema,
                                          const GenerationOptions& options,
                                          std::function<void(const QJsonObject&)> snapshot,
                                          std::function<void(std::optional<LanguageModelError>)> done)
{
    auto request = std::make_shared<Request>();
    request->prompt = prompt;
    request->schema = schema;
    request->options = options;
    request->stream = true;
    request->onObject = std::move(snapshot);
    request->onDone = [done = std::move(done)](std::optional<LanguageModelError> error, const QString&,
                                               const QJsonObject&) { done(std::move(error)); };
    start(request);
}

// Does nothing when no request is running. Otherwise the prompt and whatever followed it leave the
// transcript, and the done callback gets `cancelled`.
void LanguageModelSession::cancel()
{
    if (current_)
        complete(current_, LanguageModelError{LanguageModelError::Kind::cancelled, {}});
}

void LanguageModelSession::start(const std::shared_ptr<Request>& request)
{
    // One request at a time: the running one ends as cancelled. This must come before
    // transcriptStart is read below, because cancelling shortens the transcript; a start taken
    // earlier would point past its end.
    cancel();
    request->profile = profile_(properties_);
    request->options = merged(request->profile.options, request->options);
    request->transcriptStart = transcript_.size();
    // The request owns the timer, so a strong pointer in the callback would form a cycle and keep
    // both alive. Neither timer runs yet: send() starts them, so waiting for the key does not
    // count.
    request->timer = std::make_unique<Timer>(this, [this, weak = std::weak_ptr<Request>(request)] {
        if (auto live = weak.lock(); live && live == current_)
            complete(live, LanguageModelError{LanguageModelError::Kind::timedOut, {}});
    });
    request->deadline = std::make_unique<Timer>(this, [this, weak = std::weak_ptr<Request>(request)] {
        if (auto live = weak.lock(); live && live == current_)
            complete(live, LanguageModelError{
                               LanguageModelError::Kind::timedOut,
                               QStringLiteral("no whole answer within %1 s")
                                   .arg(std::chrono::duration_cast<std::chrono::seconds>(replyDeadline_).count())});
    });
    // Set before the availability check, so that even an immediate failure ends through complete()
    // like the others.
    current_ = request;
    const Availability availability = request->profile.model.availability();
    if (!availability.isAvailable()) {
        complete(request, LanguageModelError{LanguageModelError::Kind::assetsUnavailable, availability.text()});
        return;
    }
    // The prompt goes in only once the model is known to be available. body() builds its messages
    // from the transcript, so this must happen before send().
    transcript_.append({TranscriptEntry::Kind::prompt, request->prompt, {}, {}, {}});
    QPointer<LanguageModelSession> self(this);
    keys_.readKey(request->profile.model.kind,
                  [self, weak = std::weak_ptr<Request>(request)](std::optional<QString> key) {
                      // The key may come after the session is gone or the request was cancelled or
                      // replaced; then nothing may be sent.
                      auto live = weak.lock();
                      if (!self || !live || live != self->current_)
                          return;
                      live->key = std::move(key);
                      self->send(live, live->key);
                  });
}

// Builds the JSON text of one round: system message, full transcript, options, then the schemas
// spliced in as text. It is built anew for each round, so tool outputs added since the last one
// are included.
QByteArray LanguageModelSession::body(const Request& request) const
{
    QJsonArray messages;
    QString system = request.profile.instructions;
    // This comes on top of the response_format member below, not in place of it. The system text
    // is made here for each round and never enters the transcript, so a new profile changes it for
    // old conversations too.
    if (request.schema && request.options.includeSchemaInPrompt) {
        if (!system.isEmpty())
            system += QStringLiteral("\n\n");
        system += QStringLiteral("Answer with one JSON object that follows this JSON schema:\n") +
                  QString::fromUtf8(request.schema->wireJson());
    }
    if (!system.isEmpty())
        messages.append(
            QJsonObject{{QStringLiteral("role"), QStringLiteral("system")}, {QStringLiteral("content"), system}});
    for (const auto& entry : transcript_) {
        switch (entry.kind) {
        case TranscriptEntry::Kind::prompt:
            messages.append(
                QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), entry.text}});
            break;
        case TranscriptEntry::Kind::response:
            messages.append(QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")},
                                        {QStringLiteral("content"), entry.text}});
            break;
        // Calls without accompanying text are sent with a null content rather than an empty
        // string. The ids in them must match the tool_call_id of the outputs that follow, which is
        // how the server pairs the two.
        case TranscriptEntry::Kind::toolCalls:
            messages.append(
                QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")},
                            {QStringLiteral("content"), entry.text.isEmpty() ? QJsonValue() : QJsonValue(entry.text)},
                            {QStringLiteral("tool_calls"), entry.toolCalls}});
            break;
        case TranscriptEntry::Kind::toolOutput:
            messages.append(QJsonObject{{QStringLiteral("role"), QStringLiteral("tool")},
                                        {QStringLiteral("tool_call_id"), entry.toolCallId},
                                        {QStringLiteral("content"), entry.text}});
            break;
        }
    }
    QJsonObject body{{QStringLiteral("model"), request.profile.model.modelName},
                     {QStringLiteral("messages"), messages},
                     {QStringLiteral("stream"), request.stream}};
    if (request.options.temperature)
        body.insert(QStringLiteral("temperature"), *request.options.temperature);
    if (request.options.maximumResponseTokens)
        body.insert(QStringLiteral("max_tokens"), *request.options.maximumResponseTokens);
    // A server that does not reason may refuse the field, so it goes only where the model's setting says it reasons.
    if (request.options.reasoningLevel && request.profile.model.canReason)
        body.insert(QStringLiteral("reasoning_effort"), reasoningEffort(*request.options.reasoningLevel));
    // The schemas are written as text of their own: a JSON object would lose the order of their properties.
    QByteArrayList schemaMembers;
    if (request.profile.allowsToolCalling && !request.profile.tools.isEmpty()) {
        QByteArrayList tools;
        for (const auto& tool : request.profile.tools) {
            const QByteArray head = QJsonDocument(QJsonObject{{QStringLiteral("name"), tool->name()},
                                                              {QStringLiteral("description"), tool->description()}})
                                        .toJson(QJsonDocument::Compact);
            // The closing brace of `head` is cut off so that one more member fits in:
            // {"name":"a","description":"b"} becomes
            // {"name":"a","description":"b","parameters":...}. The final "}}" closes the function
            // and the tool around it.
            tools.append(R"({"type":"function","function":)" + head.chopped(1) + R"(,"parameters":)" +
                         tool->arguments().wireJson() + "}}");
        }
        schemaMembers.append(R"("tools":[)" + tools.join(',') + ']');
    }
    if (request.schema) {
        const QByteArray head = QJsonDocument(QJsonObject{{QStringLiteral("name"), request.schema->name()},
                                                          {QStringLiteral("strict"), true}})
                                    .toJson(QJsonDocument::Compact);
        // Same splice: the cut brace makes room for "schema", and "}}" closes json_schema and
        // response_format.
        schemaMembers.append(R"("response_format":{"type":"json_schema","json_schema":)" + head.chopped(1) +
                             R"(,"schema":)" + request.schema->wireJson() + "}}");
    }
    QByteArray text = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // `body` holds at least model, messages and stream, so after its last brace is cut a comma may
    // follow. {"stream":true} with one tools member would become {"stream":true,"tools":[...]}.
    if (!schemaMembers.isEmpty())
        text = text.chopped(1) + ',' + schemaMembers.join(',') + '}';
    return text;
}

// Posts one round and wires up its reply. Called first when the key is there and again after each
// round of tools, so it has to clear what the previous round left.
void LanguageModelSession::send(const std::shared_ptr<Request>& request, const std::optional<QString>& key)
{
    QNetworkRequest http(completionsUrl(request->profile.model.address));
    http.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    http.setRawHeader("Accept", request->stream ? "text/event-stream" : "application/json");
    // Without a key the header is left out altogether, for servers that ask for none.
    if (key && !key->isEmpty())
        http.setRawHeader("Authorization", "Bearer " + key->toUtf8());
    // Redirects are not followed, so the prompt and the key go only to the address that was set. A
    // 3xx reply then counts as a failure in the finished handler, which takes any status from 300
    // up as an error.
    http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Only the state of a single round is cleared. The round count, the key, the transcript start
    // and the last snapshots belong to the whole request and stay.
    request->buffer.clear();
    request->content.clear();
    request->toolCalls = {};
    request->finishReason.clear();
    request->sawDone = false;
    request->streamError = false;
    request->failure.reset();
    QNetworkReply* reply = network_->post(http, body(*request));
    request->reply = reply;
    request->timer->start(timeout_);
    // Unlike the inactivity timer, this one is not restarted when data arrives, so a server that
    // trickles bytes without end is still stopped. Each round gets a fresh deadline.
    request->deadline->start(replyDeadline_);
    connect(reply, &QNetworkReply::readyRead, this, [this, weak = std::weak_ptr<Request>(request)] {
        if (auto live = weak.lock(); live && live == current_)
            received(live);
    });
    connect(reply, &QNetworkReply::finished, this, [this, weak = std::weak_ptr<Request>(request), reply] {
        // Done first because the handler returns early in many places, and the reply must be freed
        // on each of them.
        reply->deleteLater();
        auto live = weak.lock();
        // The comparison with `reply` keeps the end of an earlier round's reply from ending the
        // round now running.
        if (!live || live != current_ || live->reply != reply)
            return;
        // With the pointer cleared, received() skips its "[DONE]" branch, which would otherwise
        // finish the round there and a second time below. complete() has no reply left to abort
        // either.
        live->reply = nullptr;
        received(live);
        // received() may itself have ended the request, for example over the size limit.
        if (live != current_ || live->finished)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 300) {
            complete(live, httpError(status, live->buffer));
            return;
        }
        // An error after "[DONE]" does not matter in a stream: the answer was already whole.
        // Without it, a refused or broken connection ends as networkFailure.
        if (reply->error() != QNetworkReply::NoError && !(live->stream && live->sawDone)) {
            complete(live, LanguageModelError{LanguageModelError::Kind::networkFailure, reply->errorString()});
            return;
        }
        if (!live->stream) {
            const QJsonObject answer = QJsonDocument::fromJson(live->buffer).object();
            // Only the first choice is read. at(0) on an empty list gives an undefined value, so a
            // missing, empty or unparsable answer ends in the isEmpty() check below.
            const QJsonObject choice = answer.value(QStringLiteral("choices")).toArray().at(0).toObject();
            if (choice.isEmpty()) {
                complete(live, LanguageModelError{LanguageModelError::Kind::serverError,
                                                  QStringLiteral("no answer in the reply")});
                return;
            }
            const QJsonObject message = choice.value(QStringLiteral("message")).toObject();
            live->content = message.value(QStringLiteral("content")).toString();
            live->toolCalls = message.value(QStringLiteral("tool_calls")).toArray();
            live->finishReason = choice.value(QStringLiteral("finish_reason")).toString();
            // The content and arguments are counted here for the first time, since received() had
            // only the raw body to measure.
            if (overflowed(live))
                return;
        } else if (live->failure) {
            complete(live, *live->failure);
            return;
        } else if (!live->sawDone && live->finishReason.isEmpty()) {
            // A finish reason is enough to count as ended, for servers that close without
            // "[DONE]". With neither, the text may be only part of an answer.
            complete(live, LanguageModelError{LanguageModelError::Kind::networkFailure,
                                              QStringLiteral("the stream was cut off")});
            return;
        }
        finishedRound(live);
    });
}

// Checks both the decoded answer and the raw bytes, and ends the request when either is too long.
// A true result means it is finished and the caller must return at once. With a limit of 1000
// characters, the raw limit is 1000 * 12 + 4096 = 16096 bytes.
bool LanguageModelSession::overflowed(const std::shared_ptr<Request>& request)
{
    // A body is JSON text, where an escape takes six bytes a character; twice that leaves room for the rest.
    const qsizetype rawLimit = replyLimit_ * 12 + 4096;
    qsizetype characters = request->content.size();
    // Tool arguments count too, or a model could grow them without bound while the content stays
    // empty.
    for (const auto& call : std::as_const(request->toolCalls))
        characters += call.toObject()
                          .value(QStringLiteral("function"))
                          .toObject()
                          .value(QStringLiteral("arguments"))
                          .toString()
                          .size();
    if (characters <= replyLimit_ && request->buffer.size() <= rawLimit)
        return false;
    complete(request, LanguageModelError{LanguageModelError::Kind::exceededContextWindowSize,
                                         QStringLiteral("the answer passed %1 characters").arg(replyLimit_)});
    return true;
}

// Takes in what has arrived. An unstreamed body only gathers here until the finished handler
// decodes it; a stream is parsed line by line into content, tool calls and finish reason.
void LanguageModelSession::received(const std::shared_ptr<Request>& request)
{
    QNetworkReply* reply = request->reply;
    if (reply)
        request->buffer += reply->readAll();
    // Any arrival counts as activity and restarts the inactivity timer.
    request->timer->start(timeout_);
    if (!request->stream) {
        (void)overflowed(request);
        return;
    }
    const int status = reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 200;
    if (status >= 300) {
        (void)overflowed(request);
        return;
    }
    // Server-sent events: one "data: {...}" line an event; keep a cut line for the next read. A read that
    // grows the answer gives one snapshot, however many events it held: a flood of tiny events costs the
    // receiver one update a read, not one an event.
    qsizetype lineEnd = 0;
    while ((lineEnd = request->buffer.indexOf('\n')) >= 0) {
        // Trimming also removes the carriage return of servers that end lines with CR LF.
        const QByteArray line = request->buffer.left(lineEnd).trimmed();
        request->buffer.remove(0, lineEnd + 1);
        // Blank separator lines, comments and other event fields carry no answer text.
        if (!line.startsWith("data:"))
            continue;
        // Five is the length of "data:"; the trim makes the blank after it optional.
        const QByteArray data = line.mid(5).trimmed();
        if (data == "[DONE]") {
            request->sawDone = true;
            continue;
        }
        const QJsonDocument document = QJsonDocument::fromJson(data);
        const QJsonObject chunk = document.object();
        // Looked for before the shape check, because an error event has no choices and would pass
        // that check as an event that adds nothing.
        if (chunk.contains(QStringLiteral("error"))) {
            request->failure = httpError(500, data);
            continue;
        }
        if (const QString malformed = malformedEvent(document, toolCallLimit); !malformed.isEmpty()) {
            complete(request, LanguageModelError{LanguageModelError::Kind::decodingFailure,
                                                 QStringLiteral("the stream sent ") + malformed});
            return;
        }
        // An empty or missing list of choices gives empty objects here, and the appends below then
        // add nothing.
        const QJsonObject choice = chunk.value(QStringLiteral("choices")).toArray().at(0).toObject();
        const QJsonObject delta = choice.value(QStringLiteral("delta")).toObject();
        request->content += delta.value(QStringLiteral("content")).toString();
        for (const auto& item : delta.value(QStringLiteral("tool_calls")).toArray()) {
            const QJsonObject part = item.toObject();
            // Without an index the piece opens a new call: with two calls gathered, the default is
            // 2, one past the last. That default can reach the limit although malformedEvent() let
            // the event through, hence the check that follows.
            const int index = part.value(QStringLiteral("index")).toInt(int(request->toolCalls.size()));
            if (index < 0 || index >= toolCallLimit) {
                complete(request, LanguageModelError{LanguageModelError::Kind::decodingFailure,
                                                     QStringLiteral("more than %1 tool calls").arg(toolCallLimit)});
                return;
            }
            // Indexes may skip ahead: index 2 on an empty list adds three entries, and the gaps
            // can be filled by later pieces.
            while (request->toolCalls.size() <= index)
                request->toolCalls.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("function")}});
            QJsonObject call = request->toolCalls.at(index).toObject();
            if (part.contains(QStringLiteral("id")))
                call.insert(QStringLiteral("id"), part.value(QStringLiteral("id")));
            QJsonObject function = call.value(QStringLiteral("function")).toObject();
            const QJsonObject piece = part.value(QStringLiteral("function")).toObject();
            // Names and arguments come in fragments and are joined in order of arrival: {"a"
            // followed by :1} makes {"a":1}. They are parsed only in runTools(), once the round is
            // whole.
            if (piece.contains(QStringLiteral("name")))
                function.insert(QStringLiteral("name"), function.value(QStringLiteral("name")).toString() +
                                                            piece.value(QStringLiteral("name")).toString());
            function.insert(QStringLiteral("arguments"), function.value(QStringLiteral("arguments")).toString() +
                                                             piece.value(QStringLiteral("arguments")).toString());
            call.insert(QStringLiteral("function"), function);
            // QJsonArray hands out copies, so the changed call must be written back.
            request->toolCalls.replace(index, call);
        }
        const QString finish = choice.value(QStringLiteral("finish_reason")).toString();
        if (!finish.isEmpty())
            request->finishReason = finish;
        // Checked after each event, not just once a read, so a single large read cannot go far
        // past the limit before it is stopped.
        if (overflowed(request))
            return;
    }
    if (overflowed(request))
        return;
    // "[DONE]" ends the answer whether or not the server closes the connection after it.
    if (request->sawDone && reply) {
        request->reply = nullptr;
        // Disconnected before the abort, since abort() emits finished() and the handler would take
        // the round for its own.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        if (request->failure) {
            complete(request, *request->failure);
            return;
        }
        // Comes before finishedRound() so that the receiver sees the last snapshot before the done
        // callback.
        announce(request);
        finishedRound(request);
        return;
    }
    announce(request);
}

// Hands out a snapshot if the answer has changed since the last one. Called once a read, after all
// complete lines in it were taken in.
void LanguageModelSession::announce(const std::shared_ptr<Request>& request)
{
    // Text that comes with tool calls is the model's thinking aloud, not the answer.
    if (!request->toolCalls.isEmpty())
        return;
    if (request->schema) {
        const auto partial = parsePartialJson(request->content);
        // lastObject starts empty, so an opening brace alone gives no snapshot: the object read
        // from it equals the last one. Cut text that changes no readable value is passed over the
        // same way.
        if (partial && partial->isObject() && partial->toObject() != request->lastObject) {
            request->lastObject = partial->toObject();
            if (request->onObject)
                request->onObject(request->lastObject);
        }
    } else if (request->content != request->lastText) {
        request->lastText = request->content;
        if (request->onText)
            request->onText(request->lastText);
    }
}

// Decides what a whole round means: a filtered answer, tool calls to run, plain text, or JSON to
// decode. The filter is checked first so that a stopped answer is never recorded or run as a call.
void LanguageModelSession::finishedRound(const std::shared_ptr<Request>& request)
{
    if (request->finishReason == QLatin1String("content_filter")) {
        complete(request, LanguageModelError{LanguageModelError::Kind::guardrailViolation,
                                             QStringLiteral("the answer was filtered")});
        return;
    }
    if (!request->toolCalls.isEmpty()) {
        if (!request->profile.allowsToolCalling || request->profile.tools.isEmpty()) {
            complete(request, LanguageModelError{LanguageModelError::Kind::toolCallingFailed,
                                                 QStringLiteral("tool call without tools")});
            return;
        }
        // Counted before the test, so a limit of 3 allows three rounds of tools and a fourth ends
        // the request. Without a limit a model that keeps calling tools would never end.
        if (++request->rounds > toolRoundLimit_) {
            complete(request, LanguageModelError{LanguageModelError::Kind::toolCallingFailed,
                                                 QStringLiteral("more than %1 tool rounds").arg(toolRoundLimit_)});
            return;
        }
        QJsonArray calls;
        for (qsizetype i = 0; i < request->toolCalls.size(); ++i) {
            QJsonObject call = request->toolCalls.at(i).toObject();
            // Servers may leave the id out. The made-up one joins round and position, "call_1_0"
            // for the first call of the first round, so it differs between rounds of the same
            // request. It must be set before the calls are recorded, as the outputs refer back to
            // it.
            if (call.value(QStringLiteral("id")).toString().isEmpty())
                call.insert(QStringLiteral("id"), QStringLiteral("call_%1_%2").arg(request->rounds).arg(i));
            call.insert(QStringLiteral("type"), QStringLiteral("function"));
            calls.append(call);
        }
        transcript_.append({TranscriptEntry::Kind::toolCalls, request->content, calls, {}, {}});
        runTools(request, calls);
        return;
    }
    if (!request->schema) {
        transcript_.append({TranscriptEntry::Kind::response, request->content, {}, {}, {}});
        // Only for text that no snapshot has shown yet; usually announce() has already sent it.
        if (request->stream && request->content != request->lastText && request->onText)
            request->onText(request->content);
        complete(request, std::nullopt);
        return;
    }
    QJsonParseError parseError;
    // The final text is parsed strictly, unlike the snapshots, so an answer cut off halfway fails
    // here instead of passing as a shorter object.
    const QJsonDocument document = QJsonDocument::fromJson(request->content.trimmed().toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        complete(request, LanguageModelError{LanguageModelError::Kind::decodingFailure,
                                             parseError.error != QJsonParseError::NoError
                                                 ? parseError.errorString()
                                                 : QStringLiteral("not a JSON object")});
        return;
    }
    if (auto mismatch = request->schema->validate(document.object())) {
        complete(request, LanguageModelError{LanguageModelError::Kind::decodingFailure, *mismatch});
        return;
    }
    // Recorded only after the answer has passed the schema, and as the model's own text rather
    // than the decoded object.
    transcript_.append({TranscriptEntry::Kind::response, request->content, {}, {}, {}});
    if (request->stream && document.object() != request->lastObject && request->onObject)
        request->onObject(document.object());
    complete(request, std::nullopt, document.object());
}

// Runs the calls of one round and then sends the next. Each step starts one call, and its answer
// records the output and runs the step again, until none is left and send() goes out with all
// outputs in the transcript.
void LanguageModelSession::runTools(const std::shared_ptr<Request>& request, const QJsonArray& calls)
{
    // The time a tool takes is not the server's, so neither timer may fire meanwhile; send()
    // starts both again.
    request->timer->stop();
    request->deadline->stop();
    // The calls run one after another, so their outputs reach the transcript in the model's order.
    struct Run
    {
        QJsonArray calls;
        qsizetype next = 0;
    };
    auto run = std::make_shared<Run>(Run{calls, 0});
    auto step = std::make_shared<std::function<void()>>();
    QPointer<LanguageModelSession> self(this);
    std::weak_ptr<Request> weak = request;
    *step = [self, weak, run, weakStep = std::weak_ptr<std::function<void()>>(step)] {
        // Tested before each call, so after a cancel the remaining tools are not started.
        auto live = weak.lock();
        if (!self || !live || live != self->current_)
            return;
        if (run->next >= run->calls.size()) {
            // The key from the first round is reused, so the key store is not asked again.
            self->send(live, live->key);
            return;
        }
        const QJsonObject call = run->calls.at(run->next++).toObject();
        const QString id = call.value(QStringLiteral("id")).toString();
        const QJsonObject function = call.value(QStringLiteral("function")).toObject();
        const QString name = function.value(QStringLiteral("name")).toString();
        // The step refers to itself only weakly, since a strong pointer inside it would never be
        // released. The answer takes a strong one, which keeps the step alive until the tool has
        // replied.
        auto answer = [self, weak, id, name, stepHolder = weakStep.lock()](QString output) {
            // The transcript and the next step are touched inside the dispatched block only,
            // whatever place the tool answers from. The request is checked again there, because it
            // may have been cancelled while the tool ran.
            MainThread::dispatch(self, [self, weak, id, name, output = std::move(output), stepHolder] {
                auto again = weak.lock();
                if (!self || !again || again != self->current_)
                    return;
                self->transcript_.append({TranscriptEntry::Kind::toolOutput, output, {}, id, name});
                (*stepHolder)();
            });
        };
        std::shared_ptr<Tool> tool;
        QStringList names;
        for (const auto& candidate : live->profile.tools) {
            names.append(candidate->name());
            if (candidate->name() == name)
                tool = candidate;
        }
        // An unknown name is told to the model as the tool's output instead of failing the
        // request, so it can correct itself in the next round. That round still counts toward the
        // limit.
        if (!tool) {
            answer(QStringLiteral("There is no tool named \"%1\". Use one of: %2.")
                       .arg(name, names.join(QStringLiteral(", "))));
            return;
        }
        QJsonParseError parseError;
        const QString rawArguments = function.value(QStringLiteral("arguments")).toString();
        // Blank arguments stand for a call without any and are read as an empty object, which
        // validate() then still holds against the schema.
        const QJsonDocument arguments = QJsonDocument::fromJson(
            rawArguments.trimmed().isEmpty() ? QByteArray("{}") : rawArguments.toUtf8(), &parseError);
        if (parseError.error != QJsonParseError::NoError || !arguments.isObject()) {
            answer(QStringLiteral(
                       "The arguments are not a JSON object. Call %1 again with arguments that follow its schema.")
                       .arg(name));
            return;
        }
        // Checked before the call, so a tool only sees arguments that fit the schema it declared.
        if (auto mismatch = tool->arguments().validate(arguments.object())) {
            answer(QStringLiteral("The arguments do not fit the schema (%1). Call %2 again with corrected arguments.")
                       .arg(*mismatch, name));
            return;
        }
        // A tool that answers twice would record two outputs for one id and advance the steps
        // twice; only the first answer counts.
        auto once = std::make_shared<bool>(false);
        tool->call(arguments.object(), [answer, once](QString output) {
            if (*once)
                return;
            *once = true;
            answer(std::move(output));
        });
    };
    // The step function lives as long as a call may still answer into it.
    MainThread::dispatch(this, [step] { (*step)(); });
}

// The single way a request ends, with or without an error. It stops the timers and the reply,
// frees current_, undoes the transcript on failure and then passes the result on.
void LanguageModelSession::complete(const std::shared_ptr<Request>& finishing,
                                    const std::optional<LanguageModelError>& error, const QJsonObject& object)
{
    // A copy: `finishing` may be `current_` itself, which is reset below.
    const std::shared_ptr<Request> request = finishing; // NOLINT(performance-unnecessary-copy-initialization)
    // Several paths can try to end the same request; the first one wins, and the done callback
    // runs once at most.
    if (request->finished)
        return;
    request->finished = true;
    request->timer->stop();
    request->deadline->stop();
    if (request->reply) {
        QNetworkReply* reply = request->reply;
        request->reply = nullptr;
        // Order matters: abort() emits finished(), and with the connection still there the handler
        // would run in the middle of this method.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    // Cleared before the callback is dispatched, so a done callback that asks for the next
    // response does not cancel the request it was called for.
    if (current_ == request)
        current_.reset();
    if (error) {
        // A failed response leaves the transcript as it was before it.
        if (transcript_.size() > request->transcriptStart)
            transcript_.resize(request->transcriptStart);
        // Cancelling is the caller's own doing, not a failure worth a log line.
        if (error->kind != LanguageModelError::Kind::cancelled)
            Log::debug(lmLog(), logTag,
                       QStringLiteral("Request failed (") + Log::address(request->profile.model.address) +
                           QStringLiteral("): ") + error->text());
    }
    // The callback is moved out of the request and the text copied, so the dispatched call needs
    // nothing from the request itself.
    MainThread::dispatch(this, [done = std::move(request->onDone), error, text = request->content, object] {
        done(error, text, object);
    });
}

} // namespace vexlo::lm
