// The workout detail screen's coach: its feedback (from the memory cache, the stored copy in the current language,
// or a new generation streamed in), the chat it prepares for the workout and the chat button's texts.
#include "app/activity/detail/ActivityDetailModel.h"

#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/activity/detail/HeartRateSection.h"
#include "app/activity/detail/SplitRows.h"
#include "app/activity/detail/WorkoutStats.h"
#include "app/settings/Settings.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/ui/SystemVersion.h"

#include <QCoreApplication>

#include <cmath>

namespace vexlo::activity {

namespace {

/// The coach's feedback and chat exist from this system version.
constexpr int coachMajorVersion = 26;
/// Below these a workout gets the short note: too brief, or too short a walk, run or hike.
constexpr double shortWorkoutSeconds = 300;
constexpr double shortDistanceMeters = 1000;

// An invalid or null value gives nullopt, so a step count that never arrived stays apart from a
// count of 0; toLongLong() alone would turn both into 0.
std::optional<qint64> wholeNumber(const QVariant& value)
{
    return value.isValid() && !value.isNull() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
}

} // namespace

QString ActivityDetailModel::chatButtonAccessibleName()
{
    return QCoreApplication::translate("ActivityDetailModel", "Chat with your workout data",
                                       "Button that opens the AI chat about this workout");
}

// Without a readable workout the title is empty. A place label goes in front of the kind's name
// with one space; with no label the name stands alone, without a leading space.
QString ActivityDetailModel::chatSheetTitle()
{
    if (!record())
        return {};
    const QString name = localizedName(workoutTypeOrOther(record_->workoutType));
    const QString place = workoutPlaceLabel(*record_);
    return place.isEmpty() ? name : place + QLatin1Char(' ') + name;
}

QString ActivityDetailModel::feedbackLanguageCode() const
{
    return services_ ? services_->coach().feedbackLanguageCode() : QStringLiteral("en");
}

// Decides between full feedback and the short note. 299 seconds is too brief and 300 passes; after
// that a run of 999 metres fails and one of 1000 passes. A step workout with distance 0 skips the
// distance test, so a 20-minute walk with no recorded distance is still eligible.
bool ActivityDetailModel::isFeedbackEligible(const WorkoutData& workout)
{
    if (workout.duration < shortWorkoutSeconds)
        return false;
    if (isStepWorkout(workout.workoutType) && workout.distance > 0)
        return workout.distance >= shortDistanceMeters;
    return true;
}

bool ActivityDetailModel::isFeedbackEligible()
{
    return record() && isFeedbackEligible(*record_);
}

// Worked out anew from the heart rate samples and zones held at the time of the call, then fitted
// to the workout's duration. Being const it cannot fill record_ through record(), so it gives an
// empty map until something else has. The activity:: prefix reaches the free function that this
// method's name hides.
std::map<int, double> ActivityDetailModel::timeInZones() const
{
    std::map<int, double> seconds;
    if (!record_)
        return seconds;
    const QMap<qint64, double> zones =
        activity::fittedToDuration(activity::timeInZones(heartRateSamplesFromValues(heartRateSamples_),
                                                         record_->endDate, heartRateZonesFromValue(heartRateZones_)),
                                   record_->duration);
    for (auto it = zones.begin(); it != zones.end(); ++it)
        seconds[int(it.key())] = it.value();
    return seconds;
}

// The map is ordered by key, so the list comes out in ascending zone number.
QList<ZoneTimeValue> ActivityDetailModel::timeInZonesValue() const
{
    QList<ZoneTimeValue> values;
    for (const auto& [zone, seconds] : timeInZones())
        values.append({zone, seconds});
    return values;
}

// Each split is kept even when it has no average heart rate; its rate is then nullopt rather than
// 0. Averages are rounded to the nearest whole number, halves upwards: 151.5 becomes 152.
QList<WorkoutSplitStat> ActivityDetailModel::splitStats() const
{
    const QList<HeartRateSample> samples = heartRateSamplesFromValues(heartRateSamples_);
    QList<WorkoutSplitStat> stats;
    for (const WorkoutSplit& split : splitsFromValues(splits_)) {
        const std::optional<double> average = splitAverageHeartRate(split, samples);
        stats.append({split, average ? std::optional<qint64>(std::llround(*average)) : std::nullopt});
    }
    return stats;
}

bool ActivityDetailModel::coachChatAvailable() const
{
    return SystemVersion::isAtLeast(coachMajorVersion) && services_ && services_->coach().isChatAvailable();
}

// Must be called again whenever availability may have changed, since nothing here watches the
// coach; the signal goes out only when the answer flips.
void ActivityDetailModel::updateChatAvailability()
{
    const bool shows = coachChatAvailable();
    if (shows == showsChatButton_)
        return;
    showsChatButton_ = shows;
    Q_EMIT chatChanged();
}

// Emits nothing itself, so that callers can bring the other feedback fields up to date before they
// send feedbackChanged.
void ActivityDetailModel::setFeedback(const std::optional<WorkoutFeedbackContent>& content)
{
    aiFeedback_ = feedbackValue(content);
}

// Looks in the memory cache first, then in storage, and returns true when feedback was shown. It
// uses record_ and services_ unchecked, so the caller must have made sure of both.
bool ActivityDetailModel::takeKnownFeedback()
{
    const QUuid id = record_->id;
    WorkoutCoach& coach = services_->coach();
    std::optional<WorkoutFeedbackContent> known = coach.cachedFeedbackOf(id);
    if (!known) {
        const auto stored = coach.storedFeedbackOf(id);
        // Feedback written in another language is not shown: a new one is written in the current one.
        if (!stored || stored->languageCode != feedbackLanguageCode())
            return false;
        known = WorkoutFeedbackContent{stored->feedback, stored->tips.value_or(QStringList()), stored->tryNextTime};
        // Puts the stored copy into the memory cache, so the next lookup does not go to storage.
        coach.keepFeedback(id, *known);
    }
    setFeedback(known);
    feedbackResolved_ = true;
    Q_EMIT feedbackChanged();
    feedbackStateChanged();
    return true;
}

// Runs twice in a normal start: from start(), when it can only show known feedback, and from
// setMetricsLoaded(), when it may generate. Returning early for missing metrics leaves
// feedbackResolved_ false, so the feedback still counts as pending.
void ActivityDetailModel::loadFeedback()
{
    if (!started_ || !record() || isGeneratingFeedback_)
        return;
    if (takeKnownFeedback())
        return;
    if (!workoutMetricsLoaded_ || aiFeedback_.isValid())
        return;
    if (!SystemVersion::isAtLeast(coachMajorVersion)) {
        feedbackResolved_ = true;
        Q_EMIT feedbackChanged();
        return;
    }
    generateFeedback();
}

// Goes straight to generateFeedback(); by way of loadFeedback() the cached text would simply come
// back.
void ActivityDetailModel::regenerateFeedback()
{
    if (!SystemVersion::isAtLeast(coachMajorVersion) || isGeneratingFeedback_ || !started_ || !record())
        return;
    aiFeedback_ = QVariant();
    feedbackResolved_ = false;
    Q_EMIT feedbackChanged();
    // With the value cleared this drops feedbackReady_ to false. Without that step the end of the
    // new generation would not count as a change, and no chat would be prepared from the new text.
    feedbackStateChanged();
    generateFeedback();
}

void ActivityDetailModel::generateFeedback()
{
    const WorkoutData workout = *record_;
    const bool eligible = isFeedbackEligible(workout);
    // Taken once at the start, so the saved text carries the language it was requested under even
    // if the setting changes while it is being written.
    const QString languageCode = feedbackLanguageCode();

    auto update = onMain<WorkoutFeedbackContent>([](ActivityDetailModel& self, WorkoutFeedbackContent partial) {
        // Partial text that arrives after the generation ended or stop() ran is dropped; otherwise
        // it would overwrite the final or cleared feedback.
        if (!self.isGeneratingFeedback_)
            return;
        self.setFeedback(partial);
        Q_EMIT self.feedbackChanged();
    });
    auto done = onMain<std::optional<WorkoutFeedbackContent>>(
        [languageCode](ActivityDetailModel& self, std::optional<WorkoutFeedbackContent> result) {
            self.feedbackGeneration_.reset();
            self.isGeneratingFeedback_ = false;
            const QUuid id = self.record_->id;
            if (result && self.services_) {
                WorkoutCoach& coach = self.services_->coach();
                coach.keepFeedback(id, *result);
                coach.saveFeedback(*result, languageCode, id);
                // The chat made with the old feedback goes; the next one is made with this one.
                coach.forgetChat(id);
            }
            // A generation without a result leaves no half-written feedback behind.
            self.setFeedback(result);
            self.feedbackResolved_ = true;
            Q_EMIT self.feedbackChanged();
            self.updateChatAvailability();
            if (result)
                self.askForReview();
            // Comes last: isGeneratingFeedback_ is false and the old chat is forgotten by now, so
            // turning ready prepares a session based on the new feedback.
            self.feedbackStateChanged();
        });
    const std::optional<qint64> steps = wholeNumber(stepCount_);
    WorkoutCoach& coach = services_->coach();
    // Both answers come on a later turn, after the state below is set.
    feedbackGeneration_ =
        eligible ? coach.writeFeedback(workout, steps, timeInZones(), splitStats(), std::move(update), std::move(done))
                 : coach.writeShortNote(workout, steps, std::move(update), std::move(done));
    if (!feedbackGeneration_) {
        // No model can write it here: resolved without content.
        feedbackResolved_ = true;
        Q_EMIT feedbackChanged();
        return;
    }
    isGeneratingFeedback_ = true;
    Q_EMIT feedbackChanged();
    feedbackStateChanged();
}

// Acts only when readiness changes. Streamed partials already make aiFeedback_ valid, but
// readiness waits for the generation to end, so the chat is not built on half a text.
void ActivityDetailModel::feedbackStateChanged()
{
    const bool ready = aiFeedback_.isValid() && !isGeneratingFeedback_;
    if (ready == feedbackReady_)
        return;
    feedbackReady_ = ready;
    if (ready)
        prepareChatSession();
}

// Prepares a session ahead of the tap. A workout that only gets the short note is left out here,
// yet openWorkoutChat() can still make its session on demand.
void ActivityDetailModel::prepareChatSession()
{
    if (!workoutMetricsLoaded_ || !coachChatAvailable() || !isFeedbackEligible() || !aiFeedback_.isValid() ||
        isGeneratingFeedback_)
        return;
    holdChatSession();
}

void ActivityDetailModel::holdChatSession()
{
    // Hands the coach the data as it stands now. When the coach returns the session already held,
    // nothing changes and no signal goes out.
    std::shared_ptr<QObject> session = services_->coach().chatAbout(
        {*record_, wholeNumber(stepCount_), timeInZones(), splitStats(), feedbackFromValue(aiFeedback_)});
    if (session == chatSession_)
        return;
    chatSession_ = std::move(session);
    Q_EMIT chatChanged();
}

void ActivityDetailModel::openWorkoutChat()
{
    if (!showsChatButton_ || !record())
        return;
    // Asked again on each opening, so the sheet gets a session for the current steps, zones,
    // splits and feedback, even if none was prepared.
    holdChatSession();
    if (!showWorkoutChat_) {
        showWorkoutChat_ = true;
        Q_EMIT presentationChanged();
    }
}

} // namespace vexlo::activity
