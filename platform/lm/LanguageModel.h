#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace vexlo {
class DefaultsSuite;
}

namespace vexlo::lm {

/// How hard a reasoning model thinks before it answers (sent as `reasoning_effort` low, medium, high).
enum class ReasoningLevel { light, moderate, deep };

/// Settings of one request. Unset fields leave the server's defaults in force.
struct GenerationOptions
{
    std::optional<double> temperature;
    std::optional<int> maximumResponseTokens;
    std::optional<ReasoningLevel> reasoningLevel;
    /// For guided generation: the schema is also written into the instructions, for models that ignore
    /// the response format.
    bool includeSchemaInPrompt = true;
};

/// Why a model cannot be used now.
enum class UnavailableReason {
    deviceNotEligible, ///< no model server is set, or its address is not http(s)
    modelNotReady,     ///< a server is set but no model name
};

struct Availability
{
    std::optional<UnavailableReason> unavailableReason;

    bool isAvailable() const { return !unavailableReason; }
    /// "available", or "unavailable(deviceNotEligible)" and the like.
    QString text() const;
};

/// One model server: the on-device model or the private-cloud model, each at an address the user sets.
struct LanguageModel
{
    enum class Kind { onDevice, privateCloud };

    Kind kind = Kind::onDevice;
    QUrl address;      ///< the server's base; requests go to {address}/v1/chat/completions
    QString modelName; ///< the "model" field of each request
    bool canReason = false;

    Availability availability() const;
    /// Languages this layer offers the models for, as language codes ("en", "de", ...).
    static QStringList supportedLanguages();
    bool supportsLocale(const QLocale& locale) const;

    /// The models as the settings describe them now (read at each call, so a change applies at once).
    static LanguageModel systemDefault(const DefaultsSuite& suite);
    static LanguageModel privateCloud(const DefaultsSuite& suite);

    /// Settings keys (standard suite); all empty by default.
    static QString addressKey(Kind kind);
    static QString modelNameKey(Kind kind);
    static QString reasoningKey(Kind kind);
    /// "onDevice" or "privateCloud": the key's name in the keyring and in the key tool.
    static QString kindName(Kind kind);
};

/// The errors a response can end in.
struct LanguageModelError
{
    enum class Kind {
        assetsUnavailable,         ///< the model is unavailable (see `Availability`)
        exceededContextWindowSize, ///< prompt and transcript no longer fit the model's context
        guardrailViolation,        ///< the server's content filter stopped the answer
        decodingFailure,           ///< guided output that is not JSON or does not fit its schema
        toolCallingFailed,         ///< malformed tool calls, or more rounds than the session allows
        rateLimited,               ///< HTTP 429
        timedOut,                  ///< no answer within the session's time-out
        networkFailure,            ///< refused, unreachable, cut off
        serverError,               ///< any other HTTP failure
        cancelled,                 ///< `cancel` was called
    };

    Kind kind = Kind::serverError;
    QString detail; ///< plain text about the failure; never holds the key

    /// "decodingFailure: <detail>"
    QString text() const;
    static QString kindName(Kind kind);
};

} // namespace vexlo::lm
