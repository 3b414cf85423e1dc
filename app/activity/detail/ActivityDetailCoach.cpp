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

QString ActivityDetailModel::chatSheetTitle()
{
    if (!record())
        return {};
    const QString name = localizedName(workoutTypeOrOther(m_record->workoutType));
    const QString place = workoutPlaceLabel(*m_record);
    return place.isEmpty() ? name : place + QLatin1Char(' ') + name;
}

QString ActivityDetailModel::feedbackLanguageCode() const
{
    return m_services ? m_services->coach().feedbackLanguageCode() : QStringLiteral("en");
}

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
    return record() && isFeedbackEligible(*m_record);
}

std::map<int, double> ActivityDetailModel::timeInZones() const
{
    std::map<int, double> seconds;
    if (!m_record)
        return seconds;
    const QMap<qint64, double> zones = activity::timeInZones(
        heartRateSamplesFromValues(m_heartRateSamples), m_record->endDate, heartRateZonesFromValue(m_heartRateZones));
    for (auto it = zones.begin(); it != zones.end(); ++it)
        seconds[int(it.key())] = it.value();
    return seconds;
}

QVariantMap ActivityDetailModel::timeInZonesValue() const
{
    QVariantMap values;
    for (const auto& [zone, seconds] : timeInZones())
        values.insert(QString::number(zone), seconds);
    return values;
}

QList<WorkoutSplitStat> ActivityDetailModel::splitStats() const
{
    const QList<HeartRateSample> samples = heartRateSamplesFromValues(m_heartRateSamples);
    QList<WorkoutSplitStat> stats;
    for (const WorkoutSplit& split : splitsFromValues(m_splits)) {
        const std::optional<double> average = splitAverageHeartRate(split, samples);
        stats.append({split, average ? std::optional<qint64>(std::llround(*average)) : std::nullopt});
    }
    return stats;
}

bool ActivityDetailModel::coachChatAvailable() const
{
    return SystemVersion::isAtLeast(coachMajorVersion) && m_services && m_services->coach().isChatAvailable();
}

void ActivityDetailModel::updateChatAvailability()
{
    const bool shows = coachChatAvailable();
    if (shows == m_showsChatButton)
        return;
    m_showsChatButton = shows;
    Q_EMIT chatChanged();
}

void ActivityDetailModel::setFeedback(const std::optional<WorkoutFeedbackContent>& content)
{
    m_aiFeedback = feedbackValue(content);
}

bool ActivityDetailModel::takeKnownFeedback()
{
    const QUuid id = m_record->id;
    WorkoutCoach& coach = m_services->coach();
    std::optional<WorkoutFeedbackContent> known = coach.cachedFeedbackOf(id);
    if (!known) {
        const auto stored = coach.storedFeedbackOf(id);
        // Feedback written in another language is not shown: a new one is written in the current one.
        if (!stored || stored->languageCode != feedbackLanguageCode())
            return false;
        known = WorkoutFeedbackContent{stored->feedback, stored->tips.value_or(QStringList()), stored->tryNextTime};
        coach.keepFeedback(id, *known);
    }
    setFeedback(known);
    m_feedbackResolved = true;
    Q_EMIT feedbackChanged();
    feedbackStateChanged();
    return true;
}

void ActivityDetailModel::loadFeedback()
{
    if (!m_started || !record() || m_isGeneratingFeedback)
        return;
    if (takeKnownFeedback())
        return;
    if (!m_workoutMetricsLoaded || m_aiFeedback.isValid())
        return;
    if (!SystemVersion::isAtLeast(coachMajorVersion)) {
        m_feedbackResolved = true;
        Q_EMIT feedbackChanged();
        return;
    }
    generateFeedback();
}

void ActivityDetailModel::regenerateFeedback()
{
    if (!SystemVersion::isAtLeast(coachMajorVersion) || m_isGeneratingFeedback || !m_started || !record())
        return;
    m_aiFeedback = QVariant();
    m_feedbackResolved = false;
    Q_EMIT feedbackChanged();
    feedbackStateChanged();
    generateFeedback();
}

void ActivityDetailModel::generateFeedback()
{
    const WorkoutData workout = *m_record;
    const bool eligible = isFeedbackEligible(workout);
    const QString languageCode = feedbackLanguageCode();

    auto update = onMain<WorkoutFeedbackContent>([](ActivityDetailModel& self, WorkoutFeedbackContent partial) {
        if (!self.m_isGeneratingFeedback)
            return;
        self.setFeedback(partial);
        Q_EMIT self.feedbackChanged();
    });
    auto done = onMain<std::optional<WorkoutFeedbackContent>>(
        [languageCode](ActivityDetailModel& self, std::optional<WorkoutFeedbackContent> result) {
            self.m_feedbackGeneration.reset();
            self.m_isGeneratingFeedback = false;
            const QUuid id = self.m_record->id;
            if (result && self.m_services) {
                WorkoutCoach& coach = self.m_services->coach();
                coach.keepFeedback(id, *result);
                coach.saveFeedback(*result, languageCode, id);
                // The chat made with the old feedback goes; the next one is made with this one.
                coach.forgetChat(id);
            }
            // A generation without a result leaves no half-written feedback behind.
            self.setFeedback(result);
            self.m_feedbackResolved = true;
            Q_EMIT self.feedbackChanged();
            self.updateChatAvailability();
            if (result)
                self.askForReview();
            self.feedbackStateChanged();
        });
    const std::optional<qint64> steps = wholeNumber(m_stepCount);
    WorkoutCoach& coach = m_services->coach();
    // Both answers come on a later turn, after the state below is set.
    m_feedbackGeneration =
        eligible ? coach.writeFeedback(workout, steps, timeInZones(), splitStats(), std::move(update), std::move(done))
                 : coach.writeShortNote(workout, steps, std::move(update), std::move(done));
    if (!m_feedbackGeneration) {
        // No model can write it here: resolved without content.
        m_feedbackResolved = true;
        Q_EMIT feedbackChanged();
        return;
    }
    m_isGeneratingFeedback = true;
    Q_EMIT feedbackChanged();
    feedbackStateChanged();
}

void ActivityDetailModel::feedbackStateChanged()
{
    const bool ready = m_aiFeedback.isValid() && !m_isGeneratingFeedback;
    if (ready == m_feedbackReady)
        return;
    m_feedbackReady = ready;
    if (ready)
        prepareChatSession();
}

void ActivityDetailModel::prepareChatSession()
{
    if (!m_workoutMetricsLoaded || !coachChatAvailable() || !isFeedbackEligible() || !m_aiFeedback.isValid() ||
        m_isGeneratingFeedback)
        return;
    holdChatSession();
}

void ActivityDetailModel::holdChatSession()
{
    std::shared_ptr<QObject> session = m_services->coach().chatAbout(
        {*m_record, wholeNumber(m_stepCount), timeInZones(), splitStats(), feedbackFromValue(m_aiFeedback)});
    if (session == m_chatSession)
        return;
    m_chatSession = std::move(session);
    Q_EMIT chatChanged();
}

void ActivityDetailModel::openWorkoutChat()
{
    if (!m_showsChatButton || !record())
        return;
    holdChatSession();
    if (!m_showWorkoutChat) {
        m_showWorkoutChat = true;
        Q_EMIT presentationChanged();
    }
}

} // namespace vexlo::activity
