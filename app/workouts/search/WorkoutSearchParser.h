#pragma once
// Turns the person's free search text into a `WorkoutSearchQuery` by asking a language model to fill a
// `GeneratedWorkoutSearchFilter`: the Private Cloud Compute model when it may be used, else (or after its
// failure) the on-device model. Every failure ends in no query and at most one "[WorkoutSearchParser]" line.

#include "app/workouts/search/WorkoutSearchFilter.h"

#include <QJsonObject>
#include <QLocale>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace vexlo {

/// The language models the search can use. The platform's layer implements it; without one the search has no
/// model and every parse fails with its "Cannot parse" line.
class WorkoutSearchLanguageModels
{
public:
    enum class Model { privateCloudCompute, onDevice };

    /// How one generation request failed: an error of the model framework, or any other error.
    struct Failure
    {
        bool isGenerationError = true;
        QString description;
    };
    struct ContextOptions
    {
        bool includeSchemaInPrompt = true;
        /// "deep" for the cloud model when it can reason; none otherwise.
        std::optional<QString> reasoningLevel;
    };
    using Response = std::function<void(std::optional<QJsonObject> content, std::optional<Failure> failure)>;

    virtual ~WorkoutSearchLanguageModels() = default;

    /// Whether the on-device model can serve now; the textual form of its availability when it cannot.
    virtual bool isSystemModelAvailable(QString* availabilityDescription) const = 0;
    virtual bool systemModelSupportsLocale(const QLocale& locale) const = 0;
    /// The shared check whether the Private Cloud Compute model may be used now (answered once, later).
    virtual void canUsePrivateCloudCompute(std::function<void(bool)> completion) = 0;
    virtual bool privateCloudComputeCanReason() const = 0;
    /// One new session with `instructions` and no tools, asked to respond to `prompt` with content of `schema`
    /// (default generation options, empty metadata). `response` is called once, later, on any thread.
    virtual void respond(Model model, const QString& instructions, const ContextOptions& context, const QString& prompt,
                         const QJsonObject& schema, Response response) = 0;
};

class WorkoutSearchParser
{
public:
    using Completion = std::function<void(std::optional<WorkoutSearchQuery>)>;

    explicit WorkoutSearchParser(std::shared_ptr<WorkoutSearchLanguageModels> models = nullptr);

    void setModels(std::shared_ptr<WorkoutSearchLanguageModels> models);

    /// Calls `completion` once, later (on the models' thread), with the query or none.
    void parse(const QString& text, const Completion& completion) const;

    /// Why the on-device model cannot serve, or none when it can.
    std::optional<QString> onDeviceUnavailableReason() const;
    void generateQuery(const QString& trimmedText, bool usePrivateCloudCompute, Completion completion) const;
    QString searchInstructions() const;

    /// The language the app speaks; the search may be written in any language.
    static QLocale appLanguageLocale();

private:
    std::shared_ptr<WorkoutSearchLanguageModels> models() const;

    mutable std::mutex mutex_;
    std::shared_ptr<WorkoutSearchLanguageModels> models_;
};

} // namespace vexlo
