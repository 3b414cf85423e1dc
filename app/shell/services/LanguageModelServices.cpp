/*
 * Connects the app's search, notification texts and coach to the language models that the settings
 * describe. The adapters build their model description from the settings at each call, so they
 * hold no model between calls. Guided requests from search and notifications pass through one
 * helper, which gives each its own session and turns the outcome into the caller's own callback
 * form. The install function at the end hands the adapters to their users and sets the factory
 * behind the shared private cloud check.
 */
#include "app/shell/services/LanguageModelServices.h"

#include "app/notifications/ReplyLanguage.h"
#include "platform/core/MainThread.h"
#include "platform/lm/LanguageModelSession.h"

#include <QJsonArray>
#include <QPointer>

namespace vexlo {

namespace {

/// Runs one guided request on a session of its own, which is released once it has answered.
void respondOnce(lm::ModelKeyStore& keys, const lm::LanguageModel& model, const QString& instructions,
                 const QString& prompt, const lm::GenerationSchema& schema, const lm::GenerationOptions& options,
                 std::function<void(lm::Result<QJsonObject>)> done)
{
    // The session has no parent, so the callback below is what frees it.
    auto* session = new lm::LanguageModelSession(keys, model, instructions);
    QPointer<lm::LanguageModelSession> guard(session);
    session->respond(prompt, schema, options, [guard, done = std::move(done)](lm::Result<QJsonObject> result) {
        // The guard turns null if the session is destroyed before this runs. deleteLater waits for
        // the event loop, so a session that is still calling this lambda is not destroyed
        // underneath itself.
        if (guard)
            guard->deleteLater();
        // The caller gets its result even when the session is already gone.
        done(std::move(result));
    });
}

} // namespace

bool LanguageModelSearchModels::isSystemModelAvailable(QString* availabilityDescription) const
{
    const lm::Availability availability = lm::LanguageModel::systemDefault(settings_).availability();
    // The text is written whether or not the model is available; a caller that needs just the yes
    // or no passes null.
    if (availabilityDescription)
        *availabilityDescription = availability.text();
    return availability.isAvailable();
}

bool LanguageModelSearchModels::systemModelSupportsLocale(const QLocale& locale) const
{
    return lm::LanguageModel::systemDefault(settings_).supportsLocale(locale);
}

void LanguageModelSearchModels::canUsePrivateCloudCompute(std::function<void(bool)> completion)
{
    // Goes through the shared check, not through settings_ directly; its models come from the
    // factory set in installLanguageModelServices.
    PrivateCloudComputeAvailability::checkAvailability(std::move(completion));
}

bool LanguageModelSearchModels::privateCloudComputeCanReason() const
{
    return lm::LanguageModel::privateCloud(settings_).canReason;
}

void LanguageModelSearchModels::respond(Model model, const QString& instructions, const ContextOptions& context,
                                        const QString& prompt, const QJsonObject& schema, Response response)
{
    const lm::LanguageModel chosen = model == Model::privateCloudCompute ? lm::LanguageModel::privateCloud(settings_)
                                                                         : lm::LanguageModel::systemDefault(settings_);
    lm::GenerationOptions options;
    options.includeSchemaInPrompt = context.includeSchemaInPrompt;
    // Only the exact text "deep" changes the reasoning level; any other value leaves the option at
    // its default.
    if (context.reasoningLevel == QStringLiteral("deep"))
        options.reasoningLevel = lm::ReasoningLevel::deep;
    // The schema's own title doubles as its name, while the whole object, title included, is
    // passed on as the schema.
    const lm::GenerationSchema guided(schema.value(QStringLiteral("title")).toString(), schema);
    respondOnce(keys_, chosen, instructions, prompt, guided, options, [response](lm::Result<QJsonObject> result) {
        // Exactly one side of the response is filled: an error gives no object and a Failure, a
        // success gives the object and no Failure. The early return keeps std::get from being
        // reached with an error.
        if (const auto* error = std::get_if<lm::LanguageModelError>(&result)) {
            response(std::nullopt, Failure{.isGenerationError = true, .description = error->text()});
            return;
        }
        response(std::get<QJsonObject>(result), std::nullopt);
    });
}

bool LanguageModelNotificationModel::supportsLocale(const QLocale& locale) const
{
    // Stricter than the search adapter's locale check: an unavailable model answers false here
    // even for a language it supports.
    const lm::LanguageModel model = lm::LanguageModel::systemDefault(settings_);
    return model.availability().isAvailable() && model.supportsLocale(locale);
}

void LanguageModelNotificationModel::respond(const QString& instructions, const QString& prompt,
                                             const QJsonObject& schema, const vexlo::GenerationOptions& options,
                                             Completion completion)
{
    // The temperature is copied first so that greedy can override it: 0.7 with "greedy" is sent as
    // 0, while 0.7 with any other sampling stays 0.7.
    lm::GenerationOptions modelOptions;
    modelOptions.temperature = options.temperature;
    modelOptions.maximumResponseTokens = options.maximumResponseTokens;
    // Greedy sampling is the closest a chat-completions server has to the framework's deterministic mode.
    if (options.sampling == QStringLiteral("greedy"))
        modelOptions.temperature = 0;
    respondOnce(keys_, lm::LanguageModel::systemDefault(settings_), instructions, prompt,
                notificationGenerationSchema(schema), modelOptions, [completion](lm::Result<QJsonObject> result) {
                    if (const auto* error = std::get_if<lm::LanguageModelError>(&result)) {
                        completion(std::nullopt, error->text());
                        return;
                    }
                    completion(std::get<QJsonObject>(result), QString());
                });
}

bool LanguageModelPrivateCloud::isAvailable() const
{
    return lm::LanguageModel::privateCloud(settings_).availability().isAvailable();
}

void LanguageModelPrivateCloud::supportsLocale(const QLocale& locale,
                                               std::function<void(std::optional<bool>, QString)> completion)
{
    const bool supported = lm::LanguageModel::privateCloud(settings_).supportsLocale(locale);
    // The answer is worked out before the dispatch and captured by value, without this, so the
    // adapter need not live until the completion runs.
    MainThread::dispatch([completion, supported] { completion(supported, QString()); });
}

lm::LanguageModel SettingsCoachModels::onDevice() const
{
    return lm::LanguageModel::systemDefault(settings_);
}

lm::LanguageModel SettingsCoachModels::privateCloud() const
{
    return lm::LanguageModel::privateCloud(settings_);
}

bool SettingsCoachModels::isPrivateCloudAvailable() const
{
    return PrivateCloudComputeAvailability::isPrivateCloudModelAvailable();
}

void SettingsCoachModels::checkPrivateCloudAvailable(std::function<void(bool)> answer) const
{
    PrivateCloudComputeAvailability::checkAvailability(std::move(answer));
}

QLocale SettingsCoachModels::appLocale() const
{
    return ReplyLanguage::appLocale();
}

// Turns the notification side's schema, whose properties are an array of named entries, into a
// guided object schema. An entry with name "title" and type "string" becomes a property called
// title whose schema holds just that type. Entries keep their array order, and a missing array
// gives an object with no properties.
lm::GenerationSchema notificationGenerationSchema(const QJsonObject& schema)
{
    QList<lm::GenerationSchema::Property> properties;
    for (const QJsonValue value : schema.value(QStringLiteral("properties")).toArray()) {
        const QJsonObject property = value.toObject();
        // Only type and description are carried over; other keys of an entry are dropped.
        QJsonObject type{{QStringLiteral("type"), property.value(QStringLiteral("type"))}};
        if (property.contains(QStringLiteral("description")))
            type.insert(QStringLiteral("description"), property.value(QStringLiteral("description")));
        properties.append({.name = property.value(QStringLiteral("name")).toString(), .schema = type});
    }
    return lm::GenerationSchema::object(schema.value(QStringLiteral("name")).toString(), properties);
}

void installLanguageModelServices(lm::ModelKeyStore& keys, const DefaultsSuite& settings,
                                  WorkoutSearchParser& searchParser, NotificationContentGenerator& notificationTexts)
{
    searchParser.setModels(std::make_shared<LanguageModelSearchModels>(keys, settings));
    notificationTexts.setLanguageModel(std::make_shared<LanguageModelNotificationModel>(keys, settings));
    // The factory keeps a reference to settings, so settings must outlive every later use of it.
    // Each call makes a new adapter.
    PrivateCloudComputeAvailability::setModelFactory(
        [&settings] { return std::make_unique<LanguageModelPrivateCloud>(settings); });
}

} // namespace vexlo
