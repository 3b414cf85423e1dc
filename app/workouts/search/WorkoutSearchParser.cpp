/*
 * Runs a search text through a chain of callbacks: it is trimmed, the models are asked whether the
 * cloud model may be used, a request goes out with instructions and a schema, and the returned
 * JSON is read into a filter and converted to a query. The caller sees a failure only as a missing
 * query; the reason goes to the log. Whether the on-device model can serve is worked out once at
 * the start, and that answer governs both the path without the cloud and the retry after it. The
 * models pointer is the only state that changes, and the mutex guards it.
 */
#include "app/workouts/search/WorkoutSearchParser.h"

#include "app/settings/Settings.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace vexlo {

namespace {

constexpr auto logTag = u"WorkoutSearchParser";

QString label(bool usePrivateCloudCompute)
{
    return usePrivateCloudCompute ? QStringLiteral("PCC") : QStringLiteral("on-device");
}

} // namespace

WorkoutSearchParser::WorkoutSearchParser(std::shared_ptr<WorkoutSearchLanguageModels> models)
    : models_(std::move(models))
{
}

void WorkoutSearchParser::setModels(std::shared_ptr<WorkoutSearchLanguageModels> models)
{
    std::lock_guard lock(mutex_);
    models_ = std::move(models);
}

// Hands out a copy of the shared pointer, so the lock is held only for the copy and the caller's
// object stays alive even if setModels replaces it meanwhile.
std::shared_ptr<WorkoutSearchLanguageModels> WorkoutSearchParser::models() const
{
    std::lock_guard lock(mutex_);
    return models_;
}

// A default-constructed QLocale is the application's default locale: the one given to
// QLocale::setDefault, or else the system's.
QLocale WorkoutSearchParser::appLanguageLocale()
{
    return QLocale();
}

// Tests for models, then availability, then the locale, and reports the first obstacle it meets.
std::optional<QString> WorkoutSearchParser::onDeviceUnavailableReason() const
{
    const auto models = this->models();
    // This wording is used when there are no models: the condition below then stops before the
    // call that could overwrite it.
    QString availability = QStringLiteral("no language model on this device");
    if (!models || !models->isSystemModelAvailable(&availability))
        return QStringLiteral("system language model unavailable (%1)").arg(availability);
    const QLocale locale = appLanguageLocale();
    if (models->systemModelSupportsLocale(locale))
        return std::nullopt;
    return QStringLiteral("locale %1 is not supported by the system language model").arg(locale.name());
}

// Built anew for each request, since the text carries the current date and language. The allowed
// names follow searchableCases, but the umbrella words and their members are fixed text and must
// be kept in step with those names by hand.
QString WorkoutSearchParser::searchInstructions() const
{
    QStringList names;
    for (WorkoutType type : WorkoutTypes::searchableCases())
        names << rawValue(type);
    // The day is taken in the calendar's time zone, because "today" is the person's day: at 23:30
    // UTC on 5 March, a calendar at UTC+2 gives 6 March. The C locale below keeps the digits and
    // the format independent of the app's language.
    const QDate today = Clock::now().toTimeZone(Calendar::current().timeZone).date();
    return QStringLiteral("You fill in workout search filter fields. Never write prose. The search may be in any "
                          "language, including ") +
           appLanguageLocale().name() +
           QStringLiteral("; always emit activity names in English from the allowed list. Today is ") +
           QLocale::c().toString(today, QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(". Use period custom only for an absolute date or month no other choice covers, and then set "
                          "customStartDate and customEndDate together. Allowed activity names: ") +
           names.join(QStringLiteral(", ")) +
           QStringLiteral(
               ". Map the person's words onto these names. Expand umbrella words: cardio covers Running, Cycling, "
               "Elliptical, Rowing, Mixed Cardio, HIIT and Jump Rope; strength covers Traditional Strength Training, "
               "Functional Strength Training and Core Training; outdoor covers Running, Walking, Cycling and Hiking. "
               "Never convert units yourself; write the number as they said it and set the matching unit field. Read "
               "vague sizes as numbers: long means 60 minutes, short 20 minutes, far 10 kilometers. Answer every "
               "field. For anything they did not ask about, choose any, unspecified, or empty; never leave a field "
               "out. Example: \"Long morning runs this month\" produces activityTypes [\"Running\"], period "
               "thisMonth, timeOfDay morning, durationBound atLeast, durationValue 60, durationUnit minutes, and any, "
               "unspecified or empty everywhere else.");
}

// Makes one request to one model and reports its outcome through `completion`; a fallback to the
// other model is the business of parse.
void WorkoutSearchParser::generateQuery(const QString& trimmedText, bool usePrivateCloudCompute,
                                        Completion completion) const
{
    // Read again here and not passed in by parse, so a setModels call between the two takes effect
    // for this request.
    const auto models = this->models();
    if (!models) {
        Log::line(logTag, QStringLiteral("Session failed (%1): no language model").arg(label(usePrivateCloudCompute)));
        completion(std::nullopt);
        return;
    }
    WorkoutSearchLanguageModels::ContextOptions context;
    if (usePrivateCloudCompute && models->privateCloudComputeCanReason())
        context.reasoningLevel = QStringLiteral("deep");
    const auto model = usePrivateCloudCompute ? WorkoutSearchLanguageModels::Model::privateCloudCompute
                                              : WorkoutSearchLanguageModels::Model::onDevice;
    // The text goes to the model as text only; nothing of it reaches a statement.
    const QString prompt = QStringLiteral("Convert this workout search into filter fields: ") + trimmedText;
    // The handler captures the flag and the completion but not the parser, so reading the answer
    // touches no parser state.
    models->respond(
        model, searchInstructions(), context, prompt, GeneratedWorkoutSearchFilter::generationSchema(),
        [usePrivateCloudCompute, completion = std::move(completion)](
            std::optional<QJsonObject> content, std::optional<WorkoutSearchLanguageModels::Failure> failure) {
            const QString modelLabel = label(usePrivateCloudCompute);
            // An answer with neither content nor failure counts as a generation error with the
            // text "no content"; "Session" is logged only for a failure that says it is not a
            // generation error.
            if (failure || !content) {
                const bool generation = !failure || failure->isGenerationError;
                const QString description = failure ? failure->description : QStringLiteral("no content");
                Log::line(logTag, QStringLiteral("%1 failed (%2): %3")
                                      .arg(generation ? QStringLiteral("Generation") : QStringLiteral("Session"),
                                           modelLabel, description));
                completion(std::nullopt);
                return;
            }
            auto read = GeneratedWorkoutSearchFilter::fromGeneratedContent(*content);
            if (const QString* error = std::get_if<QString>(&read)) {
                // The framework reports content that does not fit the schema as a generation error.
                Log::line(logTag, QStringLiteral("Generation failed (%1): %2").arg(modelLabel, *error));
                completion(std::nullopt);
                return;
            }
            // The unit setting is read when the answer arrives, not when the request is sent.
            const auto query = WorkoutSearchConversion::makeQuery(
                std::get<GeneratedWorkoutSearchFilter>(read),
                WorkoutSearchConversion::Environment::present(Settings::unitSystem().read()));
            // Nothing is logged here because makeQuery writes its own line when it returns none.
            if (!query) {
                completion(std::nullopt);
                return;
            }
            // A filter left at "any" throughout would match every workout, so a query without
            // conditions is treated as a failure. Coming from the cloud model, it can therefore
            // still lead to the on-device retry.
            if (query->isEmpty()) {
                Log::line(logTag, QStringLiteral("Parse produced no usable filter fields (%1)").arg(modelLabel));
                completion(std::nullopt);
                return;
            }
            completion(query);
        });
}

// Tries the cloud model first, even when the on-device model cannot serve, for instance because of
// the locale. Blank text ends here, before any model is asked, and its completion runs before
// parse returns.
void WorkoutSearchParser::parse(const QString& text, const Completion& completion) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        Log::line(logTag, QStringLiteral("Search text is empty"));
        completion(std::nullopt);
        return;
    }
    const std::optional<QString> reason = onDeviceUnavailableReason();
    const auto models = this->models();
    // Shared by the two cases in which the cloud is never asked: no models, and a cloud model that
    // may not be used now. The completion is captured by copy because this runs after parse may
    // have returned.
    const auto withoutCloud = [this, trimmed, reason, completion] {
        if (reason) {
            Log::line(logTag, QStringLiteral("Cannot parse: ") + *reason);
            completion(std::nullopt);
            return;
        }
        generateQuery(trimmed, false, completion);
    };
    if (!models) {
        withoutCloud();
        return;
    }
    models->canUsePrivateCloudCompute([this, trimmed, reason, completion, withoutCloud](bool usable) {
        if (!usable) {
            withoutCloud();
            return;
        }
        generateQuery(trimmed, true,
                      [this, trimmed, reason, completion](const std::optional<WorkoutSearchQuery>& query) {
                          // A query ends the search. So does a failure when `reason` is set, as
                          // the on-device model could not serve either. Only a failure with no
                          // `reason` goes on to the second request, whose outcome is final.
                          if (query || reason) {
                              completion(query);
                              return;
                          }
                          Log::line(logTag, QStringLiteral("Retrying on-device after a Private Cloud Compute failure"));
                          generateQuery(trimmed, false, completion);
                      });
    });
}

} // namespace vexlo
