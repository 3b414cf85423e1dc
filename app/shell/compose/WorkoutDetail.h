/*
 * Adapts the coach's stores and feedback generator to the interface the workout detail screen
 * asks, and bundles that adapter with the screen's records, effort ratings and usage. Feedback is
 * kept in two places: an in-memory cache that lives as long as the adapter, and the workout
 * database behind the repository. Writing goes through a generator built for each request, whose
 * handle comes back wrapped so that the screen can cancel it.
 */
#pragma once

#include "app/activity/detail/ActivityDetailServices.h"
#include "app/activity/detail/ActivityDetailStores.h"
#include "app/coach/chat/WorkoutChatStore.h"
#include "app/coach/feedback/WorkoutFeedbackContent.h"
#include "app/coach/feedback/WorkoutFeedbackGenerator.h"
#include "app/settings/Settings.h"
#include "app/shell/compose/Coach.h"
#include "app/shell/compose/Health.h"
#include "app/shell/compose/Platform.h"
#include "app/shell/compose/Steps.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/lm/ModelKeyStore.h"

#include <memory>

namespace vexlo::compose {

/// The coach as the workout detail screen asks it: the feedback cache, the stored feedback in the workout
/// database, the feedback generator and the chat store, whose chats the coach's chat sheet shows.
class CoachForWorkoutDetail final : public activity::WorkoutCoach
{
public:
    // The repository and the chat store are held by reference and must outlive this object, while
    // the models and keys are shared.
    CoachForWorkoutDetail(WorkoutRepository& repository, WorkoutChatStore& chats,
                          std::shared_ptr<const CoachModels> models, std::shared_ptr<lm::ModelKeyStore> modelKeys)
        : repository_(repository), chats_(chats), models_(std::move(models)), modelKeys_(std::move(modelKeys))
    {
    }

    std::optional<WorkoutFeedbackContent> cachedFeedbackOf(const QUuid& id) const override
    {
        // Looks in memory only; a miss does not fall through to the database, which the caller
        // asks separately through storedFeedbackOf().
        return feedbackCache_.content(id);
    }
    void keepFeedback(const QUuid& id, const WorkoutFeedbackContent& content) override
    {
        feedbackCache_.setContent(id, content);
    }
    std::optional<StoredWorkoutFeedback> storedFeedbackOf(const QUuid& id) const override
    {
        return repository_.getFeedback(id);
    }
    void saveFeedback(const WorkoutFeedbackContent& content, const QString& languageCode, const QUuid& id) override
    {
        repository_.setFeedback(content, languageCode, id);
    }
    QString feedbackLanguageCode() const override { return WorkoutFeedbackGenerator::languageCode(QLocale()); }
    Writing writeFeedback(const WorkoutData& workout, std::optional<qint64> stepCount,
                          const std::map<int, double>& timeInZones, const QList<WorkoutSplitStat>& splits,
                          Update update, Completion completion) override
    {
        // The generator is a temporary that ends with this statement, so only the returned handle
        // reaches the caller. The units are read here, so a changed setting takes effect with the
        // next request.
        return writing(
            WorkoutFeedbackGenerator(models_, modelKeys_, units())
                .generateFeedback(workout, stepCount, timeInZones, splits, std::move(update), std::move(completion)));
    }
    Writing writeShortNote(const WorkoutData& workout, std::optional<qint64> stepCount, Update update,
                           Completion completion) override
    {
        return writing(WorkoutFeedbackGenerator(models_, modelKeys_, units())
                           .generateShortNote(workout, stepCount, std::move(update), std::move(completion)));
    }
    bool isChatAvailable() const override { return WorkoutChatSession::isCoachChatAvailable(*chats_.environment()); }
    std::shared_ptr<QObject> chatAbout(const activity::CoachChatRequest& request) override
    {
        // The request carries no units, so the current ones are added here for the chat to use.
        return chats_.session(
            {request.workout, request.stepCount, request.timeInZones, request.splits, request.feedback, units()});
    }
    void forgetChat(const QUuid& id) override { chats_.discardIfUnused(id); }

private:
    // The coach writes in the units of the settings.
    static WorkoutPromptFacts::UnitSettings units()
    {
        return {Settings::unitSystem().read(), Settings::temperatureUnit().read()};
    }
    /// The generator's handle as the screen holds it; none stays none.
    class GeneratorWriting final : public activity::CoachFeedbackWriting
    {
    public:
        explicit GeneratorWriting(WorkoutFeedbackGenerator::Handle handle) : handle_(std::move(handle)) {}
        // The handle is not checked here: writing() wraps only a handle that is not null, and any
        // other creator must do the same.
        void cancel() override { handle_->cancel(); }

    private:
        WorkoutFeedbackGenerator::Handle handle_;
    };
    static activity::WorkoutCoach::Writing writing(WorkoutFeedbackGenerator::Handle handle)
    {
        // A missing handle becomes a null pointer rather than an empty wrapper, so the caller must
        // test the result before cancelling.
        return handle ? std::make_shared<GeneratorWriting>(std::move(handle)) : nullptr;
    }

    WorkoutRepository& repository_;
    WorkoutChatStore& chats_;
    std::shared_ptr<const CoachModels> models_;
    std::shared_ptr<lm::ModelKeyStore> modelKeys_;
    // The feedback written while the app runs, for the detail screen to show again without asking the model.
    WorkoutFeedbackCache feedbackCache_;
};

/// The workout detail screen: its records, effort ratings and usage over the stores, and the coach.
struct WorkoutDetail
{
    // The parameter `coach` hides the member of that name inside the initialisers: `coach.chats`
    // reads the parameter, while `this->coach` hands the adapter just built to the services.
    WorkoutDetail(PlatformServices& platform, HealthServices& health, Steps& steps, Coach& coach)
        : records(steps.dataStoreWorkouts, steps.workoutRepository, steps.dataStore),
          effortRatings(*health.store, steps.workoutRepository), usage(platform.analytics),
          coach(steps.workoutRepository, coach.chats, coach.models, coach.modelKeys),
          services(records, effortRatings, usage, this->coach)
    {
    }

    activity::StoreWorkoutDetailRecords records;
    activity::HealthEffortRatings effortRatings;
    activity::AppDetailUsage usage;
    CoachForWorkoutDetail coach;
    // Built from the four members above, so it has to stay below them; members are initialised in
    // declaration order, whatever the initialiser list says. It is also destroyed first.
    activity::ActivityDetailServices services;
};

std::unique_ptr<WorkoutDetail> makeWorkoutDetail(PlatformServices& platform, HealthServices& health, Steps& steps,
                                                 Coach& coach);

} // namespace vexlo::compose
