#include "app/coach/feedback/WorkoutFeedbackGenerator.h"

#include <utility>

#include "app/coach/feedback/GeneratedWorkoutFeedback.h"
#include "app/notifications/ReplyLanguage.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/lm/LanguageModelSession.h"
#include "platform/lm/ModelKeyStore.h"
#include "platform/ui/SystemVersion.h"

namespace vexlo {

namespace {

/// The private-cloud model, and reasoning levels with it, exist from this system version.
constexpr int privateCloudMajorVersion = 27;

constexpr QStringView logTag = u"WorkoutFeedbackGenerator";

enum class Kind { feedback, shortNote };

QString modelLabel(bool isPrivateCloud)
{
    return isPrivateCloud ? QStringLiteral("PCC") : QStringLiteral("on-device");
}

/// The locale line and the three sentences that bind the answer to the person's language.
QString languagePreamble(const QLocale& locale)
{
    const QString name = ReplyLanguage::languageDisplayName(ReplyLanguage::localeIdentifier(locale));
    return ReplyLanguage::localeInstruction(locale) + QStringLiteral("The person's language is ") +
           WorkoutFeedbackGenerator::languageCode(locale) + QStringLiteral(". You MUST respond only in ") + name +
           QStringLiteral(". NEVER respond in English unless the person's language is English. Be mindful of ") + name;
}

QString lowerDisplayName(const WorkoutData& workout)
{
    return localizedName(workoutTypeOrOther(workout.workoutType)).toLower();
}

WorkoutFeedbackGenerator::Session sessionOn(const CoachModels& models, lm::ModelKeyStore& keys,
                                            const QString& instructions, bool usePrivateCloud)
{
    WorkoutFeedbackGenerator::Session made;
    if (usePrivateCloud && SystemVersion::isAtLeast(privateCloudMajorVersion)) {
        const lm::LanguageModel model = models.privateCloud();
        made.session = std::make_unique<lm::LanguageModelSession>(keys, model, instructions);
        made.canReason = model.canReason;
        made.isPrivateCloud = true;
        return made;
    }
    made.session = std::make_unique<lm::LanguageModelSession>(keys, models.onDevice(), instructions);
    return made;
}

/// One call of the generator: the model choice, at most two attempts, and the one completion.
class Run final : public WorkoutFeedbackGeneration, public std::enable_shared_from_this<Run>
{
public:
    Run(std::shared_ptr<const CoachModels> models, std::shared_ptr<lm::ModelKeyStore> keys, Kind kind,
        QString instructions, QString prompt, WorkoutFeedbackGenerator::Update update,
        WorkoutFeedbackGenerator::Completion completion)
        : models_(std::move(models)), keys_(std::move(keys)), kind_(kind), instructions_(std::move(instructions)),
          prompt_(std::move(prompt)), update_(std::move(update)), completion_(std::move(completion))
    {
        locale_ = models_->appLocale();
    }

    void start(bool onDeviceUsable)
    {
        onDeviceUsable_ = onDeviceUsable;
        // The run lives until it finishes or is cancelled, whoever holds its handle.
        keepAlive_ = shared_from_this();
        std::weak_ptr<Run> weak = weak_from_this();
        const auto answer = [weak](bool mayUsePrivateCloud) {
            if (const auto self = weak.lock())
                self->chooseModel(mayUsePrivateCloud);
        };
        models_->checkPrivateCloudAvailable(answer);
    }

    void cancel() override
    {
        cancelled_ = true;
        dropSession();
        const auto last = std::move(keepAlive_);
    }

private:
    void chooseModel(bool mayUsePrivateCloud)
    {
        if (cancelled_)
            return;
        if (mayUsePrivateCloud)
            return attempt(true);
        if (onDeviceUsable_)
            return attempt(false);
        finish(std::nullopt);
    }

    void attempt(bool usePrivateCloud)
    {
        WorkoutFeedbackGenerator::Session made = sessionOn(*models_, *keys_, instructions_, usePrivateCloud);
        label_ = modelLabel(made.isPrivateCloud);
        isPrivateCloudAttempt_ = made.isPrivateCloud;
        last_.reset();
        snapshotFailure_.reset();
        generationId_ = QUuid::createUuid();

        lm::GenerationOptions options;
        // Deep reasoning only where it is asked for (full feedback) and the cloud model can do it.
        if (SystemVersion::isAtLeast(privateCloudMajorVersion) && kind_ == Kind::feedback && made.canReason)
            options.reasoningLevel = lm::ReasoningLevel::deep;
        options.includeSchemaInPrompt = true;

        dropSession();
        session_ = std::move(made.session);
        std::weak_ptr<Run> weak = weak_from_this();
        const lm::GenerationSchema schema = kind_ == Kind::feedback ? GeneratedWorkoutFeedback::generationSchema()
                                                                    : GeneratedShortWorkoutNote::generationSchema();
        session_->streamResponse(
            prompt_, schema, options,
            [weak](const QJsonObject& snapshot) {
                if (const auto self = weak.lock())
                    self->received(snapshot);
            },
            [weak](std::optional<lm::LanguageModelError> error) {
                if (const auto self = weak.lock())
                    self->ended(std::move(error));
            });
    }

    void received(const QJsonObject& snapshot)
    {
        if (cancelled_ || snapshotFailure_)
            return;
        QString error;
        std::optional<WorkoutFeedbackContent> record;
        bool shows = false;
        if (kind_ == Kind::feedback) {
            if (const auto partial = GeneratedWorkoutFeedback::PartiallyGenerated::fromGeneratedContent(
                    snapshot, generationId_, &error)) {
                record = partial->content();
                shows = !record->feedback.isEmpty();
            }
        } else if (const auto partial = GeneratedShortWorkoutNote::PartiallyGenerated::fromGeneratedContent(
                       snapshot, generationId_, &error)) {
            record = WorkoutFeedbackContent{partial->message.value_or(QString()).trimmed(), {}, {}};
            shows = !record->feedback.isEmpty();
        }
        if (!record) {
            // A snapshot that does not read as the structure ends the stream as the model's own error would.
            snapshotFailure_ = lm::LanguageModelError{lm::LanguageModelError::Kind::decodingFailure, error};
            if (session_)
                session_->cancel();
            return;
        }
        last_ = record;
        if (shows && update_)
            update_(*record);
    }

    void ended(std::optional<lm::LanguageModelError> error)
    {
        if (cancelled_)
            return;
        if (snapshotFailure_)
            error = snapshotFailure_;
        const std::optional<WorkoutFeedbackContent> result = error ? std::nullopt : checked();
        if (error)
            Log::line(logTag, QStringLiteral("Generation failed (") + label_ + QStringLiteral("): ") + error->text());
        if (!result && isPrivateCloudAttempt_ && onDeviceUsable_) {
            Log::line(logTag, u"Retrying on-device after a Private Cloud Compute failure");
            // Off this session's own callback before it goes.
            std::weak_ptr<Run> weak = weak_from_this();
            MainThread::dispatch([weak] {
                if (const auto self = weak.lock(); self && !self->cancelled_)
                    self->attempt(false);
            });
            return;
        }
        finish(result);
    }

    /// The last record when its text is there and in the person's language.
    std::optional<WorkoutFeedbackContent> checked() const
    {
        if (!last_)
            return std::nullopt;
        const QString joined = (QStringList{last_->feedback, last_->tryNextTime} + last_->tips).join(u' ').trimmed();
        if (joined.isEmpty()) {
            Log::line(logTag, QStringLiteral("Generation produced no text (") + label_ + QStringLiteral(")"));
            return std::nullopt;
        }
        if (!ReplyLanguage::textMatchesLanguage(joined, locale_)) {
            Log::line(logTag, QStringLiteral("Generation was not in ") + ReplyLanguage::localeIdentifier(locale_) +
                                  QStringLiteral(" (") + label_ + QStringLiteral(")"));
            return std::nullopt;
        }
        return last_;
    }

    void finish(std::optional<WorkoutFeedbackContent> result)
    {
        if (finished_ || cancelled_)
            return;
        finished_ = true;
        dropSession();
        const auto last = std::move(keepAlive_);
        if (completion_)
            completion_(std::move(result));
    }

    /// A session may be the one whose callback is running: it goes once that has returned.
    void dropSession()
    {
        if (lm::LanguageModelSession* session = session_.release()) {
            session->cancel();
            session->deleteLater();
        }
    }

    std::shared_ptr<const CoachModels> models_;
    std::shared_ptr<lm::ModelKeyStore> keys_;
    Kind kind_;
    QString instructions_;
    QString prompt_;
    WorkoutFeedbackGenerator::Update update_;
    WorkoutFeedbackGenerator::Completion completion_;
    QLocale locale_;
    bool onDeviceUsable_ = false;
    bool cancelled_ = false;
    bool finished_ = false;
    bool isPrivateCloudAttempt_ = false;
    QString label_;
    QUuid generationId_;
    std::unique_ptr<lm::LanguageModelSession> session_;
    std::optional<WorkoutFeedbackContent> last_;
    std::optional<lm::LanguageModelError> snapshotFailure_;
    std::shared_ptr<Run> keepAlive_;
};

} // namespace

WorkoutFeedbackGenerator::WorkoutFeedbackGenerator(std::shared_ptr<const CoachModels> models,
                                                   std::shared_ptr<lm::ModelKeyStore> modelKeys,
                                                   WorkoutPromptFacts::UnitSettings units)
    : models_(std::move(models)), modelKeys_(modelKeys ? std::move(modelKeys) : lm::ModelKeyStore::empty()),
      units_(units)
{
}

QString WorkoutFeedbackGenerator::languageCode(const QLocale& locale)
{
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return QStringLiteral("en");
    const QString code = QLocale::languageToCode(locale.language());
    return code.isEmpty() ? QStringLiteral("en") : code;
}

QString WorkoutFeedbackGenerator::feedbackInstructions(const QLocale& locale)
{
    return languagePreamble(locale) +
           QStringLiteral(
               " spelling, vocabulary, and cultural context. You are a warm, supportive, knowledgeable fitness coach "
               "giving feedback on a workout the person just finished. Celebrate their effort genuinely, then give "
               "specific, constructive advice. Be encouraging, never snarky or sarcastic. Ground every observation "
               "strictly in the numbers provided. Never invent data that was not given. Tailor your feedback to the "
               "activity type and only reference metrics that are meaningful for it; never force-fit irrelevant "
               "numbers (for example, do not discuss pace or distance for strength, yoga, or pilates). Keep the "
               "feedback to 2-3 sentences. Provide 2-3 short, actionable tips written as imperatives. Provide exactly "
               "one concrete thing to try in the next workout. The next-workout suggestion must add something the "
               "tips do not already say; never restate a tip, and never give a different number for the same target "
               "you already named in a tip. Sprinkle in a few fitting emojis to keep the tone warm and lively, but "
               "stay tasteful and never overuse them. Do not use markdown.");
}

QString WorkoutFeedbackGenerator::feedbackPrompt(const QLocale& locale, const WorkoutData& workout,
                                                 std::optional<qint64> stepCount,
                                                 const std::map<int, double>& timeInZones,
                                                 const QList<WorkoutSplitStat>& splits,
                                                 const WorkoutPromptFacts::UnitSettings& units)
{
    const QString name = ReplyLanguage::languageDisplayName(ReplyLanguage::localeIdentifier(locale));
    return QStringLiteral("Write the feedback in ") + name +
           QStringLiteral(".\nHere are the workout details. Give feedback grounded only in these numbers and advice "
                          "appropriate for this activity type.\n") +
           WorkoutPromptFacts::facts(workout, stepCount, timeInZones, splits, units) +
           QStringLiteral("\n\nCoaching focus for this ") + lowerDisplayName(workout) + QStringLiteral(" workout:\n") +
           WorkoutPromptFacts::coachingFocus(workout.workoutType) + QStringLiteral("\n\n") +
           WorkoutPromptFacts::progressionRule(workout, units);
}

QString WorkoutFeedbackGenerator::shortNoteInstructions(const QLocale& locale)
{
    return languagePreamble(locale) +
           QStringLiteral(
               " spelling, vocabulary, and cultural context. You are a witty fitness coach with a soft spot for the "
               "person. They just finished a very short workout, too brief for any meaningful pace, split, or "
               "heart-rate analysis. Give them a brief, playfully sarcastic nudge about how short it was, then land "
               "on a genuinely encouraging push to go a little longer next time. Keep it light and good-natured, "
               "never mean, harsh, or discouraging. Never cite pace, splits, heart rate, or invented numbers. "
               "Sprinkle in a few fitting emojis to play up the playful tone, but stay tasteful and never overuse "
               "them. Do not use markdown.");
}

QString WorkoutFeedbackGenerator::shortNotePrompt(const QLocale& locale, const WorkoutData& workout,
                                                  std::optional<qint64> stepCount,
                                                  const WorkoutPromptFacts::UnitSettings& units)
{
    const QString name = ReplyLanguage::languageDisplayName(ReplyLanguage::localeIdentifier(locale));
    return QStringLiteral("Write a brief, playfully sarcastic but encouraging note in ") + name +
           QStringLiteral(" for this very short ") + lowerDisplayName(workout) + QStringLiteral(" workout.\n") +
           WorkoutPromptFacts::facts(workout, stepCount, {}, {}, units);
}

bool WorkoutFeedbackGenerator::isOnDeviceModelUsable(const QLocale& locale) const
{
    const lm::LanguageModel model = models_->onDevice();
    return model.availability().isAvailable() && model.supportsLocale(locale);
}

WorkoutFeedbackGenerator::Session WorkoutFeedbackGenerator::makeSession(const QString& instructions,
                                                                        bool usePrivateCloud) const
{
    return sessionOn(*models_, *modelKeys_, instructions, usePrivateCloud);
}

WorkoutFeedbackGenerator::Handle WorkoutFeedbackGenerator::generateFeedback(const WorkoutData& workout,
                                                                            std::optional<qint64> stepCount,
                                                                            const std::map<int, double>& timeInZones,
                                                                            const QList<WorkoutSplitStat>& splits,
                                                                            Update update, Completion completion) const
{
    const QLocale locale = models_->appLocale();
    auto run = std::make_shared<Run>(models_, modelKeys_, Kind::feedback, feedbackInstructions(locale),
                                     feedbackPrompt(locale, workout, stepCount, timeInZones, splits, units_),
                                     std::move(update), std::move(completion));
    run->start(isOnDeviceModelUsable(locale));
    return run;
}

WorkoutFeedbackGenerator::Handle WorkoutFeedbackGenerator::generateShortNote(const WorkoutData& workout,
                                                                             std::optional<qint64> stepCount,
                                                                             Update update, Completion completion) const
{
    const QLocale locale = models_->appLocale();
    auto run = std::make_shared<Run>(models_, modelKeys_, Kind::shortNote, shortNoteInstructions(locale),
                                     shortNotePrompt(locale, workout, stepCount, units_), std::move(update),
                                     std::move(completion));
    run->start(isOnDeviceModelUsable(locale));
    return run;
}

} // namespace vexlo
