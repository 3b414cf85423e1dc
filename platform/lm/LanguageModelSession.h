#pragma once

#include "platform/lm/GenerationSchema.h"
#include "platform/lm/LanguageModel.h"
#include "platform/lm/Tool.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QNetworkAccessManager;

namespace vexlo::lm {

class ModelKeyStore;

/// One entry of a session's conversation, in the order it happened.
struct TranscriptEntry
{
    enum class Kind { prompt, toolCalls, toolOutput, response };
    Kind kind = Kind::prompt;
    QString text;         ///< prompt, response or tool output
    QJsonArray toolCalls; ///< toolCalls: the calls as the server sent them
    QString toolCallId;   ///< toolOutput: the call it answers
    QString toolName;     ///< toolOutput
};
using Transcript = QList<TranscriptEntry>;

/// What a session runs with at one request. A dynamic profile picks one from the session's properties.
struct Profile
{
    LanguageModel model;
    QString instructions;
    QList<std::shared_ptr<Tool>> tools;
    bool allowsToolCalling = true;
    GenerationOptions options; ///< defaults under the options of each request
};
using SessionProperties = QVariantMap;
using DynamicProfile = std::function<Profile(const SessionProperties&)>;

template <typename T> using Result = std::variant<T, LanguageModelError>;

/// A conversation with one model: instructions, tools, and the transcript so far. Each response adds to
/// the transcript. Every callback runs on the GUI thread, never after the session is destroyed, and never
/// inside the call that started the request. One request at a time: a new one cancels the one under way.
class LanguageModelSession : public QObject
{
    Q_OBJECT
public:
    /// `keys` answers each request's key; it outlives the session.
    LanguageModelSession(ModelKeyStore& keys, LanguageModel model, QString instructions,
                         QList<std::shared_ptr<Tool>> tools = {}, Transcript history = {}, QObject* parent = nullptr);
    LanguageModelSession(ModelKeyStore& keys, DynamicProfile profile, Transcript history = {},
                         QObject* parent = nullptr);
    ~LanguageModelSession() override;

    /// The dynamic profile reads these at each request.
    SessionProperties properties() const { return properties_; }
    void setSessionProperty(const QString& key, const QVariant& value);

    const Transcript& transcript() const { return transcript_; }
    bool isResponding() const;
    /// The profile the next request runs with.
    Profile currentProfile() const;

    void respond(const QString& prompt, const GenerationOptions& options, std::function<void(Result<QString>)> done);
    /// Guided: the answer is a JSON object that fits `schema`.
    void respond(const QString& prompt, const GenerationSchema& schema, const GenerationOptions& options,
                 std::function<void(Result<QJsonObject>)> done);
    /// Streams the answer: `snapshot` gets the whole text so far each time it grows (at most once a read from
    /// the server), in order; `done` gets nothing on success or the error.
    void streamResponse(const QString& prompt, const GenerationOptions& options,
                        std::function<void(const QString&)> snapshot,
                        std::function<void(std::optional<LanguageModelError>)> done);
    /// Guided stream: each snapshot is the object so far, read leniently (a property may be absent or cut).
    void streamResponse(const QString& prompt, const GenerationSchema& schema, const GenerationOptions& options,
                        std::function<void(const QJsonObject&)> snapshot,
                        std::function<void(std::optional<LanguageModelError>)> done);

    /// Ends the request under way with `cancelled`.
    void cancel();

    /// Time without any data from the server after which a request ends with `timedOut` (on the installed
    /// clock).
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    /// Most tool-call rounds in one response before it ends with `toolCallingFailed`.
    void setToolRoundLimit(int rounds) { toolRoundLimit_ = rounds; }
    /// Longest one answer of the server (a round of a response) may take, however steadily it sends, before
    /// the request ends with `timedOut` (on the installed clock). Time spent in tools does not count.
    void setReplyDeadline(std::chrono::milliseconds deadline) { replyDeadline_ = deadline; }
    /// Most characters one answer may hold (text, guided JSON or tool-call arguments) before the request
    /// ends with `exceededContextWindowSize` and the rest is dropped unread.
    void setReplyLimit(qsizetype characters) { replyLimit_ = characters; }

    /// Far beyond the longest answer the app asks for, and small enough to lay out at once.
    static constexpr qsizetype defaultReplyLimit = 64 * 1024;
    /// Most tool calls one streamed answer may hold; a piece for a call past them makes the answer malformed.
    static constexpr int toolCallLimit = 64;

    struct Request;

private:
    void start(const std::shared_ptr<Request>& request);
    void send(const std::shared_ptr<Request>& request, const std::optional<QString>& key);
    void received(const std::shared_ptr<Request>& request);
    void finishedRound(const std::shared_ptr<Request>& request);
    void runTools(const std::shared_ptr<Request>& request, const QJsonArray& calls);
    /// Whether the answer so far is past the reply limit; then the request has ended.
    bool overflowed(const std::shared_ptr<Request>& request);
    /// Hands the answer so far to the snapshot callback when it grew.
    void announce(const std::shared_ptr<Request>& request);
    void complete(const std::shared_ptr<Request>& request, const std::optional<LanguageModelError>& error,
                  const QJsonObject& object = {});
    QByteArray body(const Request& request) const;

    ModelKeyStore& keys_;
    DynamicProfile profile_;
    SessionProperties properties_;
    Transcript transcript_;
    QNetworkAccessManager* network_;
    std::shared_ptr<Request> current_;
    std::chrono::milliseconds timeout_ = std::chrono::seconds(120);
    int toolRoundLimit_ = 8;
    std::chrono::milliseconds replyDeadline_ = std::chrono::minutes(5);
    qsizetype replyLimit_ = defaultReplyLimit;
};

} // namespace vexlo::lm
