#include "app/activity/detail/ActivityDetailModel.h"

#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/activity/detail/SplitRows.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/activity/share/ActivityShareInputs.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/core/MainThread.h"
#include "platform/maps/MapCoordinate.h"
#include "platform/ui/SystemVersion.h"

#include <QPointer>

#include <variant>

namespace vexlo::activity {

namespace {

/// Effort ratings and estimates exist from this system version.
constexpr int effortMajorVersion = 18;
/// The health store computes a workout's zones, and views carry app entity identifiers, from this version.
constexpr int zoneGroupMajorVersion = 27;
constexpr int entityIdentifierMajorVersion = 27;
/// Zones from a maximum heart rate when none is stored.
constexpr double fallbackMaxHeartRate = 190;
constexpr int previousWorkoutLimit = 5;

/// The rating, else the estimate.
std::optional<int> shownScore(const std::optional<WorkoutEffort>& effort)
{
    if (!effort)
        return std::nullopt;
    return effort->score ? effort->score : effort->estimatedScore;
}

} // namespace

ActivityDetailModel::ActivityDetailModel(QObject* parent)
    : QObject(parent), settings_(this, {&SettingsManager::unitSystemChanged}, [this] {
          if (m_started)
              recomputeSplits();
      })
{
    connect(this, &ActivityDetailModel::presentationChanged, this, &ActivityDetailModel::updateUserActivity);
}

void ActivityDetailModel::setSettings(SettingsManager* settings)
{
    if (settings_.follow(settings))
        Q_EMIT settingsChanged();
}

ActivityDetailModel::~ActivityDetailModel() = default;

void ActivityDetailModel::setServices(ActivityDetailServices* services)
{
    if (services == m_services)
        return;
    m_services = services;
    Q_EMIT servicesChanged();
}

bool ActivityDetailModel::isStepWorkout(const QString& workoutType)
{
    static const QStringList kinds{QStringLiteral("Walking"), QStringLiteral("Running"), QStringLiteral("Hiking")};
    return kinds.contains(workoutType);
}

bool ActivityDetailModel::isDistanceWorkout(const QString& workoutType)
{
    static const QStringList kinds{QStringLiteral("Running"), QStringLiteral("Walking"), QStringLiteral("Hiking"),
                                   QStringLiteral("Cycling")};
    return kinds.contains(workoutType);
}

const std::optional<WorkoutData>& ActivityDetailModel::record()
{
    if (!m_record)
        m_record = workoutFromValue(m_workout);
    return m_record;
}

// Lifecycle ----------------------------------------------------------------------------------------------------

void ActivityDetailModel::start()
{
    if (m_started)
        return;
    if (!m_services || !record())
        return;
    m_started = true;
    updateUserActivity();
    updateChatAvailability();
    loadWorkoutDetails();
    loadHeartRateZones();
    loadEffort();
    // Before the metrics are in, only a cached or stored feedback can show.
    loadFeedback();
}

void ActivityDetailModel::stop()
{
    if (!m_started)
        return;
    m_started = false;
    ++m_generation;
    m_activity.resignCurrent();
    // The dropped answers would have ended these; a later start must not find the commands blocked.
    if (m_isSavingEffort) {
        m_isSavingEffort = false;
        Q_EMIT effortChanged();
    }
    if (m_isDeleting) {
        m_isDeleting = false;
        Q_EMIT deletionChanged();
    }
    if (const auto generation = std::exchange(m_feedbackGeneration, nullptr))
        generation->cancel();
    if (m_isGeneratingFeedback) {
        m_isGeneratingFeedback = false;
        m_aiFeedback = QVariant();
        Q_EMIT feedbackChanged();
        feedbackStateChanged();
    }
}

void ActivityDetailModel::updateUserActivity()
{
    if (!m_started || !m_record || m_isPresentingSharePreview) {
        m_activity.resignCurrent();
        return;
    }
    m_activity.setTitle(localizedName(workoutTypeOrOther(m_record->workoutType)));
    m_activity.setEntityIdentifier(SystemVersion::isAtLeast(entityIdentifierMajorVersion)
                                       ? std::optional<QString>(m_record->id.toString(QUuid::WithoutBraces).toUpper())
                                       : std::nullopt);
    m_activity.becomeCurrent();
}

// Loads --------------------------------------------------------------------------------------------------------

void ActivityDetailModel::loadWorkoutDetails()
{
    const WorkoutData workout = *m_record;
    loadRoute();

    if (isDistanceWorkout(workout.workoutType)) {
        m_services->records().fetchDistanceSamples(
            workout, onMain<std::optional<QList<DistanceSample>>>([](ActivityDetailModel& self, auto samples) {
                self.m_distanceSamples = samples.value_or(QList<DistanceSample>{});
                self.recomputeSplits();
                self.m_distanceSamplesResolved = true;
                Q_EMIT self.metricsChanged();
                self.updateWorkoutMetricsLoaded();
            }));
    }

    m_services->records().fetchRecordingDevice(
        workout.id, onMain<std::optional<WorkoutRecordingDevice>>([](ActivityDetailModel& self, auto device) {
            self.m_recordingDevice = recordingDeviceValue(device);
            Q_EMIT self.metricsChanged();
        }));

    const WorkoutType kind = workoutTypeOrOther(workout.workoutType);
    // Kinds whose place is part of their name compare only with ones done in the same place.
    const WorkoutRepository::IndoorFilter indoor =
        namesPlace(kind) ? WorkoutRepository::IndoorFilter(workout.isIndoor) : std::nullopt;
    const QList<WorkoutData> previous =
        m_services->records().earlierWorkouts(workout.workoutType, indoor, workout.startDate, previousWorkoutLimit);
    m_previousWorkouts = workoutValues(previous.mid(0, previousWorkoutLimit));
    Q_EMIT metricsChanged();

    if (isStepWorkout(workout.workoutType)) {
        m_services->records().fetchStepCount(workout.startDate, workout.endDate,
                                             onMain<std::optional<qint64>>([](ActivityDetailModel& self, auto steps) {
                                                 self.m_stepCount = steps ? QVariant::fromValue(*steps) : QVariant();
                                                 self.m_stepCountResolved = true;
                                                 Q_EMIT self.metricsChanged();
                                                 self.updateWorkoutMetricsLoaded();
                                             }));
    }

    m_services->records().fetchHeartRate(
        workout, onMain<std::optional<QList<HeartRateSample>>>([](ActivityDetailModel& self, auto samples) {
            self.m_heartRateSamples = heartRateSampleValues(samples.value_or(QList<HeartRateSample>{}));
            self.m_heartRateResolved = true;
            Q_EMIT self.metricsChanged();
            self.updateWorkoutMetricsLoaded();
        }));

    // The sheet opens while the queries run, so its sections fill in as they answer.
    m_isStatsSheetPresented = true;
    Q_EMIT presentationChanged();

    loadPreviousEffortScores();
}

void ActivityDetailModel::loadRoute()
{
    if (!m_started || !m_record)
        return;
    m_isLoadingRoute = true;
    Q_EMIT routeChanged();
    // A retry supersedes an answer still outstanding.
    const quint64 request = ++m_routeRequest;
    m_services->records().fetchRoute(*m_record, onMain<std::optional<std::vector<health::Location>>>(
                                                    [request](ActivityDetailModel& self, auto locations) {
                                                        if (request == self.m_routeRequest)
                                                            self.applyRoute(locations);
                                                    }));
}

void ActivityDetailModel::applyRoute(const std::optional<std::vector<health::Location>>& locations)
{
    if (locations && !locations->empty()) {
        const std::vector<health::Location> shown = displayedRoute(*locations);
        QList<maps::Coordinate> coordinates;
        coordinates.reserve(qsizetype(shown.size()));
        for (const health::Location& location : shown)
            coordinates.append({location.latitude, location.longitude});
        m_routeCoordinates = coordinates;
        m_routeLocations = locationValues(shown);
    } else if (const auto stored = m_services->records().keptLocation(m_record->id)) {
        m_routeCoordinates = {{stored->latitude, stored->longitude}};
    } else {
        m_isLoadingRoute = false;
        Q_EMIT routeChanged();
        return;
    }
    m_isLoadingRoute = false;
    m_hasRoute = true;
    Q_EMIT routeChanged();
    Q_EMIT routeLoaded();
}

bool ActivityDetailModel::effortLoadsAvailable() const
{
    return SystemVersion::isAtLeast(effortMajorVersion) && m_services && m_services->effort().isAvailable();
}

void ActivityDetailModel::loadPreviousEffortScores()
{
    const QList<WorkoutData> previous = workoutsFromValues(m_previousWorkouts);
    if (!effortLoadsAvailable() || previous.isEmpty())
        return;
    QHash<QUuid, int> scores;
    auto pending = std::make_shared<QList<WorkoutData>>();
    for (const WorkoutData& workout : previous) {
        if (const auto score = shownScore(m_services->effort().cachedRating(workout.id)))
            scores.insert(workout.id, *score);
        else
            pending->append(workout);
    }
    m_previousEffortScores = effortScoreValues(scores);
    Q_EMIT metricsChanged();
    fetchPreviousEffort(pending, std::move(scores));
}

void ActivityDetailModel::fetchPreviousEffort(const std::shared_ptr<QList<WorkoutData>>& pending,
                                              QHash<QUuid, int> scores)
{
    // One workout after the other, so the map is only ever touched here.
    if (pending->isEmpty()) {
        m_previousEffortScores = effortScoreValues(scores);
        Q_EMIT metricsChanged();
        return;
    }
    const QUuid id = pending->takeFirst().id;
    m_services->effort().fetchRating(
        id, onMain<std::optional<WorkoutEffort>>([pending, scores, id](ActivityDetailModel& self, auto effort) mutable {
            if (const auto score = shownScore(effort))
                scores.insert(id, *score);
            else
                scores.remove(id);
            self.fetchPreviousEffort(pending, std::move(scores));
        }));
}

void ActivityDetailModel::loadHeartRateZones()
{
    auto apply = onMain<std::optional<HeartRateZones>>([](ActivityDetailModel& self, auto zones) {
        if (!zones) {
            const double stored = self.m_services->records().storedMaxHeartRate();
            zones = HeartRateZones::defaultZones(stored > 0 ? stored : fallbackMaxHeartRate);
        }
        self.m_heartRateZones = heartRateZonesValue(zones);
        self.m_zonesResolved = true;
        Q_EMIT self.metricsChanged();
        self.updateWorkoutMetricsLoaded();
    });
    if (SystemVersion::isAtLeast(zoneGroupMajorVersion))
        m_services->records().fetchSystemZones(m_record->id, std::move(apply));
    else
        apply(std::nullopt);
}

void ActivityDetailModel::loadEffort()
{
    if (!effortLoadsAvailable())
        return;
    if (!effortFromValue(m_effort)) {
        m_effort = effortValue(m_services->effort().cachedRating(m_record->id));
        Q_EMIT effortChanged();
    }
    m_services->effort().fetchRating(m_record->id,
                                     onMain<std::optional<WorkoutEffort>>([](ActivityDetailModel& self, auto effort) {
                                         self.m_effort = effortValue(effort);
                                         Q_EMIT self.effortChanged();
                                     }));
}

void ActivityDetailModel::recomputeSplits()
{
    m_splits = splitValues(computeSplits(m_distanceSamples, splitLength(Settings::unitSystem().read())));
    Q_EMIT metricsChanged();
}

void ActivityDetailModel::updateWorkoutMetricsLoaded()
{
    if (m_workoutMetricsLoaded || !m_record)
        return;
    const QString& type = m_record->workoutType;
    const bool ready = m_heartRateResolved && m_zonesResolved && (!isStepWorkout(type) || m_stepCountResolved) &&
                       (!isDistanceWorkout(type) || m_distanceSamplesResolved);
    if (ready)
        setMetricsLoaded();
}

void ActivityDetailModel::setMetricsLoaded()
{
    m_workoutMetricsLoaded = true;
    Q_EMIT metricsChanged();
    updateChatAvailability();
    // Where the coach writes feedback, the review waits for it instead.
    if (!coachChatAvailable())
        askForReview();
    loadFeedback();
}

void ActivityDetailModel::askForReview()
{
    QPointer<ActivityDetailModel> self(this);
    const quint64 generation = m_generation;
    const auto ask = [self, generation] {
        if (self && self->m_generation == generation)
            Q_EMIT self->reviewRequested();
    };
    m_services->usage().requestReview(ReviewRequestManager::Trigger::workoutSummary(m_record->endDate),
                                      ReviewRequestManager::workoutSummaryDelay, [ask] {
                                          if (MainThread::isCurrent())
                                              ask();
                                          else
                                              MainThread::dispatch(ask);
                                      });
}

// Effort -------------------------------------------------------------------------------------------------------

void ActivityDetailModel::saveEffort(int score)
{
    const std::optional<WorkoutEffort> current = effortFromValue(m_effort);
    if (m_isSavingEffort || !current || !m_services || !record() || current->score == score)
        return;
    const WorkoutEffort& previous = *current;
    const WorkoutEffort optimistic{score, previous.estimatedScore, true, std::nullopt};
    m_isSavingEffort = true;
    m_effort = effortValue(optimistic);
    Q_EMIT effortChanged();

    const QUuid id = m_record->id;
    m_services->effort().requestAuthorization(onMain<bool>([previous, optimistic, score, id](ActivityDetailModel& self,
                                                                                             bool allowed) {
        if (!allowed) {
            self.m_effortWriteDenied = true;
            self.revertEffort(previous, optimistic, WorkoutEffortError::notPermitted());
            return;
        }
        self.m_services->effort().saveRating(
            score, id,
            self.onMain<WorkoutEffort::WriteResult>(
                [previous, optimistic, score](ActivityDetailModel& model, const WorkoutEffort::WriteResult& result) {
                    model.finishEffortWrite(result, previous, optimistic, true, score);
                }));
    }));
}

void ActivityDetailModel::clearEffort()
{
    const std::optional<WorkoutEffort> current = effortFromValue(m_effort);
    if (m_isSavingEffort || !current || !m_services || !record() || !current->score)
        return;
    const WorkoutEffort& previous = *current;
    WorkoutEffort optimistic = previous;
    optimistic.score.reset();
    m_isSavingEffort = true;
    m_effort = effortValue(optimistic);
    Q_EMIT effortChanged();

    m_services->effort().clearRating(
        m_record->id, onMain<WorkoutEffort::WriteResult>(
                          [previous, optimistic](ActivityDetailModel& self, const WorkoutEffort::WriteResult& result) {
                              self.finishEffortWrite(result, previous, optimistic, false, 0);
                          }));
}

void ActivityDetailModel::finishEffortWrite(const WorkoutEffort::WriteResult& result, const WorkoutEffort& previous,
                                            const WorkoutEffort& optimistic, bool isSave, int score)
{
    if (const auto* written = std::get_if<WorkoutEffort>(&result)) {
        m_isSavingEffort = false;
        m_effort = effortValue(*written);
        Q_EMIT effortChanged();
        if (isSave)
            m_services->usage().capture(QStringLiteral("workout_effort_rated"), {{QStringLiteral("score"), score}});
        return;
    }
    const WorkoutEffortError& error = std::get<WorkoutEffortError>(result);
    if (isSave && error.kind == WorkoutEffortError::Kind::notPermitted)
        m_effortWriteDenied = true;
    revertEffort(previous, optimistic, error);
}

void ActivityDetailModel::revertEffort(const WorkoutEffort& previous, const WorkoutEffort& optimistic,
                                       const WorkoutEffortError& error)
{
    m_isSavingEffort = false;
    // A newer record (the health store's answer to the load) stands over the one this write started from.
    if (effortFromValue(m_effort) == optimistic)
        m_effort = effortValue(previous);
    m_effortError = effortErrorValue(error);
    Q_EMIT effortChanged();
}

void ActivityDetailModel::clearEffortError()
{
    if (!m_effortError.hasError)
        return;
    m_effortError = {};
    Q_EMIT effortChanged();
}

// Deletion -----------------------------------------------------------------------------------------------------

void ActivityDetailModel::confirmDeleteWorkout()
{
    if (m_isDeleting || !m_services || !record())
        return;
    m_isDeleting = true;
    m_deletionFailureText.clear();
    Q_EMIT deletionChanged();
    m_services->records().remove(*m_record, onMain<WorkoutDeletionResult>([](ActivityDetailModel& self, auto result) {
        self.m_isDeleting = false;
        if (!result.succeeded())
            self.m_deletionFailureText = result.failureText;
        Q_EMIT self.deletionChanged();
        if (result.succeeded())
            Q_EMIT self.dismissRequested();
    }));
}

void ActivityDetailModel::clearDeletionFailure()
{
    if (m_deletionFailureText.isEmpty())
        return;
    m_deletionFailureText.clear();
    Q_EMIT deletionChanged();
}

void ActivityDetailModel::openHealthAccess()
{
    Q_EMIT healthAccessRequested();
}

void ActivityDetailModel::setUserActivities(intents::UserActivityCenter* center)
{
    if (center == m_activity.center())
        return;
    m_activity.setCenter(center);
    Q_EMIT userActivitiesChanged();
}

} // namespace vexlo::activity
