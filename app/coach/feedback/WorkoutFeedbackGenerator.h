#pragma once
// The coach's written comment on one finished workout: full feedback, or a playful note on a very short workout.
// It prefers the private-cloud model when that may be used, retries once on the on-device model after a cloud
// failure, passes the answer on while it streams, and checks that the finished text is in the person's language.
// Every failure ends in no content and at most one log line; nothing of it is shown to the person.

#include "app/coach/feedback/WorkoutFeedbackContent.h"
#include "app/coach/models/CoachModels.h"
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/model/WorkoutPromptFacts.h"
#include "app/workouts/model/WorkoutSplits.h"
#include "platform/lm/LanguageModel.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vexlo {

namespace lm {
class LanguageModelSession;
class ModelKeyStore;
} // namespace lm

/// One generation under way. Dropping the handle does not stop it; `cancel` does, and then neither the update
/// nor the completion is called.
class WorkoutFeedbackGeneration
{
public:
    virtual ~WorkoutFeedbackGeneration() = default;
    virtual void cancel() = 0;
};

/// GUI thread only. Each attempt builds its own session, so several workouts can be generated at once.
class WorkoutFeedbackGenerator
{
public:
    /// The answer so far; called in snapshot order, never overlapping.
    using Update = std::function<void(const WorkoutFeedbackContent&)>;
    /// Called once, later: the finished record, or nothing.
    using Completion = std::function<void(std::optional<WorkoutFeedbackContent>)>;
    using Handle = std::shared_ptr<WorkoutFeedbackGeneration>;

    /// Asks `models` with the keys of `modelKeys` (none: the servers are asked without a key); the prompts are
    /// written in `units`.
    WorkoutFeedbackGenerator(std::shared_ptr<const CoachModels> models, std::shared_ptr<lm::ModelKeyStore> modelKeys,
                             WorkoutPromptFacts::UnitSettings units = {});

    Handle generateFeedback(const WorkoutData& workout, std::optional<qint64> stepCount,
                            const std::map<int, double>& timeInZones, const QList<WorkoutSplitStat>& splits,
                            Update update, Completion completion) const;
    Handle generateShortNote(const WorkoutData& workout, std::optional<qint64> stepCount, Update update,
                             Completion completion) const;

    /// The on-device model is available and speaks the locale's language.
    bool isOnDeviceModelUsable(const QLocale& locale) const;

    /// The language code of the locale's language; "en" when it has none.
    static QString languageCode(const QLocale& locale);

    static QString feedbackInstructions(const QLocale& locale);
    static QString feedbackPrompt(const QLocale& locale, const WorkoutData& workout, std::optional<qint64> stepCount,
                                  const std::map<int, double>& timeInZones, const QList<WorkoutSplitStat>& splits,
                                  const WorkoutPromptFacts::UnitSettings& units);
    static QString shortNoteInstructions(const QLocale& locale);
    static QString shortNotePrompt(const QLocale& locale, const WorkoutData& workout, std::optional<qint64> stepCount,
                                   const WorkoutPromptFacts::UnitSettings& units);

    struct Session
    {
        std::unique_ptr<lm::LanguageModelSession> session;
        bool canReason = false;
        bool isPrivateCloud = false;
    };
    /// A session on the private-cloud model (when `usePrivateCloud` and the system has it) or on the on-device
    /// model, with no tools and the instructions.
    Session makeSession(const QString& instructions, bool usePrivateCloud) const;

private:
    std::shared_ptr<const CoachModels> models_;
    std::shared_ptr<lm::ModelKeyStore> modelKeys_;
    WorkoutPromptFacts::UnitSettings units_;
};

} // namespace vexlo
