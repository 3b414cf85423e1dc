/*
 * Loads what the workout detail screen shows (route, samples, zones, steps, earlier workouts,
 * effort), writes effort ratings and deletes the workout. start() sets off the queries once
 * services and a workout are present; each answer returns through onMain, stores its field and
 * emits the matching signal. Answers the coach depends on also set a resolved flag, and when the
 * flags required for the kind of workout are in, setMetricsLoaded() moves on to feedback and the
 * review request. Effort changes are shown before they are written and taken back on failure.
 * stop() ends the running states so that a later start() finds no command blocked.
 */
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
    // The test is for presence, not size: a score of 0 would still win over an estimate of 6.
    return effort->score ? effort->score : effort->estimatedScore;
}

} // namespace

ActivityDetailModel::ActivityDetailModel(QObject* parent)
    : QObject(parent), settings_(this, {&SettingsManager::unitSystemChanged}, [this] {
          // Split length depends on the unit system, so a change cuts the splits again. Before
          // start() there are no samples to cut.
          if (started_)
              recomputeSplits();
      })
{
    // Opening or closing the share preview changes who should hold the user activity, so each
    // presentation change checks it again.
    connect(this, &ActivityDetailModel::presentationChanged, this, &ActivityDetailModel::updateUserActivity);
}

void ActivityDetailModel::setSettings(SettingsManager* settings)
{
    if (settings_.follow(settings))
        Q_EMIT settingsChanged();
}

ActivityDetailModel::~ActivityDetailModel() = default;

// Starts no loading by itself; start() does that and returns without effect while services are
// missing.
void ActivityDetailModel::setServices(ActivityDetailServices* services)
{
    if (services == services_)
        return;
    services_ = services;
    Q_EMIT servicesChanged();
}

// Matched by exact, case-sensitive name. The same test decides whether steps are fetched and
// whether updateWorkoutMetricsLoaded() waits for them; if the two disagreed, the metrics could
// wait for an answer nobody asked for.
bool ActivityDetailModel::isStepWorkout(const QString& workoutType)
{
    static const QStringList kinds{QStringLiteral("Walking"), QStringLiteral("Running"), QStringLiteral("Hiking")};
    return kinds.contains(workoutType);
}

// Cycling is here but not among the step kinds: it has splits to compute but no step count to
// fetch.
bool ActivityDetailModel::isDistanceWorkout(const QString& workoutType)
{
    static const QStringList kinds{QStringLiteral("Running"), QStringLiteral("Walking"), QStringLiteral("Hiking"),
                                   QStringLiteral("Cycling")};
    return kinds.contains(workoutType);
}

// Converts the QML value on first use and keeps the result. A value that cannot be converted
// leaves record_ empty, so the next call tries again. Code that reads record_ directly relies on
// an earlier call of this.
const std::optional<WorkoutData>& ActivityDetailModel::record()
{
    if (!record_)
        record_ = workoutFromValue(workout_);
    return record_;
}

// Lifecycle ----------------------------------------------------------------------------------------------------

void ActivityDetailModel::start()
{
    if (started_)
        return;
    // Leaves started_ false, so start() can be called again once both are set.
    if (!services_ || !record())
        return;
    // Has to be set before the calls below: updateUserActivity(), loadRoute() and loadFeedback()
    // do nothing while it is false.
    started_ = true;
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
    if (!started_)
        return;
    started_ = false;
    // Makes a review request that is still waiting out its delay recognise itself as outdated; see
    // askForReview().
    ++generation_;
    activity_.resignCurrent();
    // The dropped answers would have ended these; a later start must not find the commands blocked.
    if (isSavingEffort_) {
        isSavingEffort_ = false;
        Q_EMIT effortChanged();
    }
    if (isDeleting_) {
        isDeleting_ = false;
        Q_EMIT deletionChanged();
    }
    // The member is emptied before cancel() runs, so anything cancel() sets off finds no
    // generation in progress.
    if (const auto generation = std::exchange(feedbackGeneration_, nullptr))
        generation->cancel();
    if (isGeneratingFeedback_) {
        isGeneratingFeedback_ = false;
        // Half-written text is thrown away. If it stayed, loadFeedback() would take the valid
        // value for finished feedback and not generate again.
        aiFeedback_ = QVariant();
        Q_EMIT feedbackChanged();
        feedbackStateChanged();
    }
}

// The activity is current only while the screen is started, has a workout and is not covered by
// the share preview. Title and identifier are set before it becomes current, so it is not
// announced with old values.
void ActivityDetailModel::updateUserActivity()
{
    if (!started_ || !record_ || isPresentingSharePreview_) {
        activity_.resignCurrent();
        return;
    }
    activity_.setTitle(localizedName(workoutTypeOrOther(record_->workoutType)));
    activity_.setEntityIdentifier(SystemVersion::isAtLeast(entityIdentifierMajorVersion)
                                      ? std::optional<QString>(record_->id.toString(QUuid::WithoutBraces).toUpper())
                                      : std::nullopt);
    activity_.becomeCurrent();
}

// Loads --------------------------------------------------------------------------------------------------------

void ActivityDetailModel::loadWorkoutDetails()
{
    const WorkoutData workout = *record_;
    loadRoute();

    if (isDistanceWorkout(workout.workoutType)) {
        services_->records().fetchDistanceSamples(
            workout, onMain<std::optional<QList<DistanceSample>>>([](ActivityDetailModel& self, auto samples) {
                // A failed query counts as an empty list and still resolves; otherwise one failure
                // would hold back the metrics, and the feedback with them, for good.
                self.distanceSamples_ = samples.value_or(QList<DistanceSample>{});
                // Must come before updateWorkoutMetricsLoaded(), which can start the feedback at
                // once, and that reads the splits.
                self.recomputeSplits();
                self.distanceSamplesResolved_ = true;
                Q_EMIT self.metricsChanged();
                self.updateWorkoutMetricsLoaded();
            }));
    }

    // Not among the answers the metrics wait for: the device is only shown, and feedback starts
    // without it.
    services_->records().fetchRecordingDevice(
        workout.id, onMain<std::optional<WorkoutRecordingDevice>>([](ActivityDetailModel& self, auto device) {
            self.recordingDevice_ = recordingDeviceValue(device);
            Q_EMIT self.metricsChanged();
        }));

    const WorkoutType kind = workoutTypeOrOther(workout.workoutType);
    // Kinds whose place is part of their name compare only with ones done in the same place.
    const WorkoutRepository::IndoorFilter indoor =
        namesPlace(kind) ? WorkoutRepository::IndoorFilter(workout.isIndoor) : std::nullopt;
    const QList<WorkoutData> previous =
        services_->records().earlierWorkouts(workout.workoutType, indoor, workout.startDate, previousWorkoutLimit);
    // Caps the list whatever the query returns: seven workouts would be cut to the first five.
    previousWorkouts_ = workoutValues(previous.mid(0, previousWorkoutLimit));
    Q_EMIT metricsChanged();

    if (isStepWorkout(workout.workoutType)) {
        services_->records().fetchStepCount(workout.startDate, workout.endDate,
                                            onMain<std::optional<qint64>>([](ActivityDetailModel& self, auto steps) {
                                                // No answer leaves an invalid value, which readers
                                                // can tell from 0 steps; either way the count is
                                                // resolved.
                                                self.stepCount_ = steps ? QVariant::fromValue(*steps) : QVariant();
                                                self.stepCountResolved_ = true;
                                                Q_EMIT self.metricsChanged();
                                                self.updateWorkoutMetricsLoaded();
                                            }));
    }

    services_->records().fetchHeartRate(
        workout, onMain<std::optional<QList<HeartRateSample>>>([](ActivityDetailModel& self, auto samples) {
            self.heartRateSamples_ = heartRateSampleValues(samples.value_or(QList<HeartRateSample>{}));
            self.heartRateResolved_ = true;
            Q_EMIT self.metricsChanged();
            self.updateWorkoutMetricsLoaded();
        }));

    // The sheet opens while the queries run, so its sections fill in as they answer.
    isStatsSheetPresented_ = true;
    Q_EMIT presentationChanged();

    // Reads previousWorkouts_, so it has to follow the query for earlier workouts above.
    loadPreviousEffortScores();
}

void ActivityDetailModel::loadRoute()
{
    if (!started_ || !record_)
        return;
    isLoadingRoute_ = true;
    Q_EMIT routeChanged();
    // A retry supersedes an answer still outstanding.
    const quint64 request = ++routeRequest_;
    services_->records().fetchRoute(*record_, onMain<std::optional<std::vector<health::Location>>>(
                                                  [request](ActivityDetailModel& self, auto locations) {
                                                      // Example: the first request is number 1 and a retry
                                                      // makes it 2; when the answer to 1 arrives late, 1
                                                      // is not 2 and it is ignored.
                                                      if (request == self.routeRequest_)
                                                          self.applyRoute(locations);
                                                  }));
}

// Takes the route if it has points, else the single location kept for the workout, else reports
// that loading ended. The last case leaves hasRoute_ as it was and does not emit routeLoaded.
void ActivityDetailModel::applyRoute(const std::optional<std::vector<health::Location>>& locations)
{
    if (locations && !locations->empty()) {
        // Coordinates and location values are both built from this one list, so the same index
        // means the same point in each.
        const std::vector<health::Location> shown = displayedRoute(*locations);
        QList<maps::Coordinate> coordinates;
        coordinates.reserve(qsizetype(shown.size()));
        for (const health::Location& location : shown)
            coordinates.append({location.latitude, location.longitude});
        routeCoordinates_ = coordinates;
        routeLocations_ = locationValues(shown);
    } else if (const auto stored = services_->records().keptLocation(record_->id)) {
        // One coordinate counts as a route for the map but is too short to replay, which takes at
        // least two.
        routeCoordinates_ = {{stored->latitude, stored->longitude}};
    } else {
        isLoadingRoute_ = false;
        Q_EMIT routeChanged();
        return;
    }
    // Both flags are set before either signal, so a listener never sees a found route that still
    // reads as loading.
    isLoadingRoute_ = false;
    hasRoute_ = true;
    Q_EMIT routeChanged();
    Q_EMIT routeLoaded();
}

bool ActivityDetailModel::effortLoadsAvailable() const
{
    return SystemVersion::isAtLeast(effortMajorVersion) && services_ && services_->effort().isAvailable();
}

// Cached scores show at once; the workouts without one go into a queue that fetchPreviousEffort()
// works through.
void ActivityDetailModel::loadPreviousEffortScores()
{
    const QList<WorkoutData> previous = workoutsFromValues(previousWorkouts_);
    if (!effortLoadsAvailable() || previous.isEmpty())
        return;
    QHash<QUuid, int> scores;
    // Shared because the queue has to outlive this call: each answer's handler holds it until the
    // next fetch.
    auto pending = std::make_shared<QList<WorkoutData>>();
    for (const WorkoutData& workout : previous) {
        if (const auto score = shownScore(services_->effort().cachedRating(workout.id)))
            scores.insert(workout.id, *score);
        else
            pending->append(workout);
    }
    previousEffortScores_ = effortScoreValues(scores);
    Q_EMIT metricsChanged();
    fetchPreviousEffort(pending, std::move(scores));
}

// Each answer calls this again with the rest of the queue. With five earlier workouts, two of them
// cached, three fetches run in turn and the completed map is published once at the end. With
// nothing to fetch it publishes the cached map again and stops.
void ActivityDetailModel::fetchPreviousEffort(const std::shared_ptr<QList<WorkoutData>>& pending,
                                              QHash<QUuid, int> scores)
{
    // One workout after the other, so the map is only ever touched here.
    if (pending->isEmpty()) {
        previousEffortScores_ = effortScoreValues(scores);
        Q_EMIT metricsChanged();
        return;
    }
    const QUuid id = pending->takeFirst().id;
    // The handler owns its own copy of the scores, changes it and moves it on to the next round,
    // hence mutable.
    services_->effort().fetchRating(
        id, onMain<std::optional<WorkoutEffort>>([pending, scores, id](ActivityDetailModel& self, auto effort) mutable {
            if (const auto score = shownScore(effort))
                scores.insert(id, *score);
            else
                scores.remove(id);
            self.fetchPreviousEffort(pending, std::move(scores));
        }));
}

// Ends with usable zones either way: when none come back, or the system is too old to be asked,
// they are derived from the stored maximum heart rate, or from 190 if that is 0 or less. So
// zonesResolved_ does not depend on the query succeeding.
void ActivityDetailModel::loadHeartRateZones()
{
    auto apply = onMain<std::optional<HeartRateZones>>([](ActivityDetailModel& self, auto zones) {
        if (!zones) {
            const double stored = self.services_->records().storedMaxHeartRate();
            zones = HeartRateZones::defaultZones(stored > 0 ? stored : fallbackMaxHeartRate);
        }
        self.heartRateZones_ = heartRateZonesValue(zones);
        self.zonesResolved_ = true;
        Q_EMIT self.metricsChanged();
        self.updateWorkoutMetricsLoaded();
    });
    if (SystemVersion::isAtLeast(zoneGroupMajorVersion))
        services_->records().fetchSystemZones(record_->id, std::move(apply));
    else
        apply(std::nullopt);
}

void ActivityDetailModel::loadEffort()
{
    if (!effortLoadsAvailable())
        return;
    // Only an empty effort is filled from the cache, so a second start does not put an older
    // cached rating over the one on screen.
    if (!effortFromValue(effort_)) {
        effort_ = effortValue(services_->effort().cachedRating(record_->id));
        Q_EMIT effortChanged();
    }
    services_->effort().fetchRating(record_->id,
                                    onMain<std::optional<WorkoutEffort>>([](ActivityDetailModel& self, auto effort) {
                                        // Replaces whatever is shown, even a rating that is just
                                        // being saved; revertEffort() allows for that.
                                        self.effort_ = effortValue(effort);
                                        Q_EMIT self.effortChanged();
                                    }));
}

// Reads the unit system at each call, so calling it again after a change cuts the same samples to
// the new length.
void ActivityDetailModel::recomputeSplits()
{
    // However far the stored distance goes, the screen lists a bounded number of splits.
    splits_ =
        splitValues(summarisedSplits(computeSplits(distanceSamples_, splitLength(Settings::unitSystem().read()))));
    Q_EMIT metricsChanged();
}

void ActivityDetailModel::updateWorkoutMetricsLoaded()
{
    if (workoutMetricsLoaded_ || !record_)
        return;
    const QString& type = record_->workoutType;
    // A yoga session waits for heart rate and zones only, a ride also for distance samples, a run
    // for those and the step count. Each handler sets its flag before calling here, so whichever
    // answers last completes the set, in any order.
    const bool ready = heartRateResolved_ && zonesResolved_ && (!isStepWorkout(type) || stepCountResolved_) &&
                       (!isDistanceWorkout(type) || distanceSamplesResolved_);
    if (ready)
        setMetricsLoaded();
}

void ActivityDetailModel::setMetricsLoaded()
{
    // Set before the calls below, since loadFeedback() and prepareChatSession() refuse to go on
    // without it.
    workoutMetricsLoaded_ = true;
    Q_EMIT metricsChanged();
    updateChatAvailability();
    // Where the coach writes feedback, the review waits for it instead.
    if (!coachChatAvailable())
        askForReview();
    // The second attempt: known feedback is tried again, and this time a new one may be generated.
    loadFeedback();
}

// Needs services_ and record_. The request fires after a delay, by which time the screen may be
// gone or stopped. A request made at generation 4 is dropped once stop() has raised it to 5.
void ActivityDetailModel::askForReview()
{
    QPointer<ActivityDetailModel> self(this);
    const quint64 generation = generation_;
    const auto ask = [self, generation] {
        if (self && self->generation_ == generation)
            Q_EMIT self->reviewRequested();
    };
    services_->usage().requestReview(ReviewRequestManager::Trigger::workoutSummary(record_->endDate),
                                     ReviewRequestManager::workoutSummaryDelay, [ask] {
                                         // The callback may arrive on another thread; the check on
                                         // the model and the signal belong on the main thread, so
                                         // it is passed over when needed.
                                         if (MainThread::isCurrent())
                                             ask();
                                         else
                                             MainThread::dispatch(ask);
                                     });
}

// Effort -------------------------------------------------------------------------------------------------------

void ActivityDetailModel::saveEffort(int score)
{
    const std::optional<WorkoutEffort> current = effortFromValue(effort_);
    // One write at a time, because each keeps the record it would go back to. An unset score
    // equals no number, so a first rating passes the last test.
    if (isSavingEffort_ || !current || !services_ || !record() || current->score == score)
        return;
    // Captured by copy below, which copies the record and not the reference, so it stays valid
    // after current is gone.
    const WorkoutEffort& previous = *current;
    const WorkoutEffort optimistic{score, previous.estimatedScore, true, std::nullopt};
    isSavingEffort_ = true;
    effort_ = effortValue(optimistic);
    Q_EMIT effortChanged();

    const QUuid id = record_->id;
    services_->effort().requestAuthorization(onMain<bool>([previous, optimistic, score, id](ActivityDetailModel& self,
                                                                                            bool allowed) {
        if (!allowed) {
            // Nothing was written, so the refusal ends the save here with the same revert as a
            // failed write.
            self.effortWriteDenied_ = true;
            self.revertEffort(previous, optimistic, WorkoutEffortError::notPermitted());
            return;
        }
        self.services_->effort().saveRating(
            score, id,
            self.onMain<WorkoutEffort::WriteResult>(
                [previous, optimistic, score](ActivityDetailModel& model, const WorkoutEffort::WriteResult& result) {
                    model.finishEffortWrite(result, previous, optimistic, true, score);
                }));
    }));
}

void ActivityDetailModel::clearEffort()
{
    const std::optional<WorkoutEffort> current = effortFromValue(effort_);
    // An effort that holds only an estimate has nothing to clear.
    if (isSavingEffort_ || !current || !services_ || !record() || !current->score)
        return;
    const WorkoutEffort& previous = *current;
    WorkoutEffort optimistic = previous;
    // Only the rating goes; the estimate stays in the record shown while the write runs.
    optimistic.score.reset();
    isSavingEffort_ = true;
    effort_ = effortValue(optimistic);
    Q_EMIT effortChanged();

    services_->effort().clearRating(
        record_->id, onMain<WorkoutEffort::WriteResult>(
                         [previous, optimistic](ActivityDetailModel& self, const WorkoutEffort::WriteResult& result) {
                             self.finishEffortWrite(result, previous, optimistic, false, 0);
                         }));
}

// Ends both saving and clearing. The record the store returns replaces the expected one, since the
// store has the last word. The score is used only for a save; clearEffort() passes a 0 that is not
// read.
void ActivityDetailModel::finishEffortWrite(const WorkoutEffort::WriteResult& result, const WorkoutEffort& previous,
                                            const WorkoutEffort& optimistic, bool isSave, int score)
{
    if (const auto* written = std::get_if<WorkoutEffort>(&result)) {
        isSavingEffort_ = false;
        effort_ = effortValue(*written);
        Q_EMIT effortChanged();
        if (isSave)
            services_->usage().capture(QStringLiteral("workout_effort_rated"), {{QStringLiteral("score"), score}});
        return;
    }
    const WorkoutEffortError& error = std::get<WorkoutEffortError>(result);
    if (isSave && error.kind == WorkoutEffortError::Kind::notPermitted)
        effortWriteDenied_ = true;
    revertEffort(previous, optimistic, error);
}

void ActivityDetailModel::revertEffort(const WorkoutEffort& previous, const WorkoutEffort& optimistic,
                                       const WorkoutEffortError& error)
{
    isSavingEffort_ = false;
    // A newer record (the health store's answer to the load) stands over the one this write started from.
    if (effortFromValue(effort_) == optimistic)
        effort_ = effortValue(previous);
    effortError_ = effortErrorValue(error);
    Q_EMIT effortChanged();
}

void ActivityDetailModel::clearEffortError()
{
    if (!effortError_.hasError)
        return;
    effortError_ = {};
    Q_EMIT effortChanged();
}

// Deletion -----------------------------------------------------------------------------------------------------

void ActivityDetailModel::confirmDeleteWorkout()
{
    if (isDeleting_ || !services_ || !record())
        return;
    isDeleting_ = true;
    // Removes the message of an earlier attempt, so a retry does not run with the old failure
    // still showing.
    deletionFailureText_.clear();
    Q_EMIT deletionChanged();
    services_->records().remove(*record_, onMain<WorkoutDeletionResult>([](ActivityDetailModel& self, auto result) {
        self.isDeleting_ = false;
        if (!result.succeeded())
            self.deletionFailureText_ = result.failureText;
        Q_EMIT self.deletionChanged();
        // Sent last, when the deletion state is final. After a failure the screen stays open with
        // the text, and isDeleting_ is false again, so the user can retry.
        if (result.succeeded())
            Q_EMIT self.dismissRequested();
    }));
}

void ActivityDetailModel::clearDeletionFailure()
{
    if (deletionFailureText_.isEmpty())
        return;
    deletionFailureText_.clear();
    Q_EMIT deletionChanged();
}

// Only passes the request on; the model keeps no state for it.
void ActivityDetailModel::openHealthAccess()
{
    Q_EMIT healthAccessRequested();
}

void ActivityDetailModel::setUserActivities(intents::UserActivityCenter* center)
{
    if (center == activity_.center())
        return;
    activity_.setCenter(center);
    Q_EMIT userActivitiesChanged();
}

} // namespace vexlo::activity
