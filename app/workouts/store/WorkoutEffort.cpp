/*
 * Reads, sets and clears a workout's effort rating through chains of asynchronous health store
 * calls. Loading picks one of the samples related to the workout, adds the system's estimate and
 * hands the result to the workout database. Setting and clearing are lists of small steps that
 * share one EffortWrite; a step either passes control on or ends the chain through the completion.
 * Both lists finish with a load, so a successful caller receives what the store now reports and
 * not what was asked for.
 */
#include "app/workouts/store/WorkoutEffort.h"

#include "app/workouts/store/WorkoutRepository.h"
#include "platform/health/HealthStore.h"
#include "platform/ui/SystemVersion.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace vexlo {

namespace {

using health::HealthError;
using health::HealthStore;
using health::ObjectType;
using health::Predicate;
using health::QuantitySample;
using health::QuantityType;
using health::SampleQuery;
using health::Workout;

// Ownership is decided by bundle identifier alone. It settles which rating load prefers and which
// samples may be deleted.
bool isOurs(const QuantitySample& sample)
{
    return sample.sourceRevision.source.bundleIdentifier == health::Source::defaultSource().bundleIdentifier;
}

// Both authorization codes become notPermitted. Any other error keeps its message, and a refusal
// that came without an error gets a fixed text.
WorkoutEffortError mapped(const std::optional<HealthError>& error)
{
    if (error && (error->code == HealthError::Code::authorizationDenied ||
                  error->code == HealthError::Code::authorizationNotDetermined))
        return WorkoutEffortError::notPermitted();
    return WorkoutEffortError::healthKit(error ? error->message : QStringLiteral("The health store refused."));
}

// Looks the workout up by its id. A failed query, an empty result and a sample of another kind all
// arrive as nullopt, so callers cannot tell them apart.
void workoutSample(HealthStore& store, const QUuid& id, std::function<void(std::optional<Workout>)> completion)
{
    store.execute(std::make_shared<SampleQuery>(
        ObjectType::workout, Predicate::object(id), 1, std::vector<health::SortDescriptor>{},
        [completion = std::move(completion)](std::optional<std::vector<health::Sample>> results,
                                             const std::optional<HealthError>&) {
            if (results && !results->empty()) {
                if (const auto* workout = std::get_if<Workout>(&results->front()))
                    return completion(*workout);
            }
            completion(std::nullopt);
        }));
}

// Collects the effort scores linked to the workout, whatever their source. A failed query gives an
// empty list, just like a workout without ratings.
void relatedScoreSamples(HealthStore& store, const Workout& workout,
                         std::function<void(std::vector<QuantitySample>)> completion)
{
    store.execute(std::make_shared<SampleQuery>(
        ObjectType::workoutEffortScore, Predicate::fromWorkout(workout.uuid), health::queryNoLimit,
        std::vector<health::SortDescriptor>{},
        [completion = std::move(completion)](std::optional<std::vector<health::Sample>> results,
                                             const std::optional<HealthError>&) {
            std::vector<QuantitySample> samples;
            if (results) {
                for (const auto& sample : *results) {
                    if (const auto* quantity = std::get_if<QuantitySample>(&sample))
                        samples.push_back(*quantity);
                }
            }
            completion(std::move(samples));
        }));
}

// The unit is checked before the value is read in it, so an incompatible quantity yields no score.
// A value that scoreOf rejects yields none either.
std::optional<int> sampleScore(const QuantitySample& sample)
{
    if (!sample.quantity.isCompatible(health::Unit::effortScore()))
        return std::nullopt;
    return WorkoutEffort::scoreOf(sample.quantity.doubleValue(health::Unit::effortScore()));
}

// Estimates are matched by the workout's time span, not by a link to it. With a limit of one, the
// sort on end date decides which estimate is used when several fall inside the span.
void fetchEstimatedScore(HealthStore& store, const Workout& workout, std::function<void(std::optional<int>)> completion)
{
    store.execute(std::make_shared<SampleQuery>(
        ObjectType::estimatedWorkoutEffortScore,
        Predicate::samples(workout.startDate, workout.endDate, Predicate::strictStartDate), 1,
        std::vector<health::SortDescriptor>{{health::SortDescriptor::Key::endDate, false}},
        [completion = std::move(completion)](std::optional<std::vector<health::Sample>> results,
                                             const std::optional<HealthError>&) {
            if (results && !results->empty()) {
                if (const auto* quantity = std::get_if<QuantitySample>(&results->front()))
                    return completion(sampleScore(*quantity));
            }
            completion(std::nullopt);
        }));
}

// The outcome is ignored and next runs either way, so a failed deletion does not stop the chain.
void deleteQuietly(HealthStore& store, const QUuid& sample, std::function<void()> next)
{
    store.deleteObject(ObjectType::workoutEffortScore, sample,
                       [next = std::move(next)](bool, const std::optional<HealthError>&) { next(); });
}

// Removes only the link between sample and workout; the sample itself stays. As with
// deleteQuietly, next runs whatever the outcome.
void unrelateQuietly(HealthStore& store, const QUuid& sample, const QUuid& workout, std::function<void()> next)
{
    store.unrelateWorkoutEffortSample(sample, workout,
                                      [next = std::move(next)](bool, const std::optional<HealthError>&) { next(); });
}

/// One rating write: what it was asked and what its steps find and make, handed on from step to step.
struct EffortWrite
{
    HealthStore& store;
    WorkoutRepository& workouts;
    QUuid workoutId;
    // Already clamped when it comes from setScore. clearScore passes 0, which none of its steps
    // read.
    int score = 0;
    WorkoutEffort::WriteCompletion completion;
    // Empty until findWorkout fills it. Later steps take the uuid and time span from here, which
    // is why findWorkout comes first in both lists.
    Workout workout;
    /// The ratings to take off the workout, in turn.
    std::vector<QuantitySample> ratings;
    // Chosen by saveNewRating, so that relateNewRating can link that sample or delete it again.
    QUuid newRatingId;
};

using Next = std::function<void()>;
/// A step calls `next` to go on, or ends the write by calling its completion instead.
using WriteStep = void (*)(const std::shared_ptr<EffortWrite>&, const Next&);

/// Runs the steps one after another: each starts from the health store's answer to the one before, on the thread
/// that answer comes on.
void runInTurn(const std::shared_ptr<EffortWrite>& write, const std::shared_ptr<const std::vector<WriteStep>>& steps,
               size_t index = 0)
{
    // The lambda holds the write and the step list through shared pointers, which keeps them alive
    // between store callbacks. Past the end nothing happens, so the last step of a list has to
    // call the completion itself.
    if (index < steps->size())
        (*steps)[index](write, [write, steps, index] { runInTurn(write, steps, index + 1); });
}

void findWorkout(const std::shared_ptr<EffortWrite>& write, const Next& next)
{
    workoutSample(write->store, write->workoutId, [write, next](std::optional<Workout> found) {
        if (!found)
            return write->completion(WorkoutEffortError::workoutUnavailable());
        write->workout = *found;
        next();
    });
}

// Placed ahead of detachRatings in setScore, so a missing permission ends the write while the
// existing ratings are still untouched.
void requireWritePermission(const std::shared_ptr<EffortWrite>& write, const Next& next)
{
    if (!WorkoutEffort::isWriteAuthorized(write->store))
        return write->completion(WorkoutEffortError::notPermitted());
    next();
}

void findRelatedRatings(const std::shared_ptr<EffortWrite>& write, const Next& next)
{
    relatedScoreSamples(write->store, write->workout, [write, next](std::vector<QuantitySample> samples) {
        write->ratings = std::move(samples);
        next();
    });
}

// Used for clearing only. Dropping the other sources' samples from the list here keeps them linked
// to the workout, whereas setScore detaches them too.
void keepOnlyOurRatings(const std::shared_ptr<EffortWrite>& write, const Next& next)
{
    std::erase_if(write->ratings, [](const QuantitySample& sample) { return !isOurs(sample); });
    next();
}

// An asynchronous loop: each call handles one rating and starts the next from the store's answer,
// so the calls never overlap. With two ratings it runs for index 0 and 1, and at index 2 it calls
// done. An empty list calls done at once.
void detachRatingsFrom(const std::shared_ptr<EffortWrite>& write, size_t index, Next done)
{
    if (index >= write->ratings.size())
        return done();
    const QuantitySample& sample = write->ratings[index];
    const bool ours = isOurs(sample);
    const QUuid uuid = sample.uuid;
    // Other sources' ratings are only detached, never deleted.
    unrelateQuietly(write->store, uuid, write->workout.uuid, [write, ours, uuid, index, done = std::move(done)] {
        Next following = [write, index, done] { detachRatingsFrom(write, index + 1, done); };
        if (ours)
            deleteQuietly(write->store, uuid, std::move(following));
        else
            following();
    });
}

void detachRatings(const std::shared_ptr<EffortWrite>& write, const Next& next)
{
    detachRatingsFrom(write, 0, next);
}

// Creates a sample covering exactly the workout's time span. Saving does not link it to the
// workout; relateNewRating does that next.
void saveNewRating(const std::shared_ptr<EffortWrite>& write, const Next& next)
{
    QuantitySample rating;
    rating.uuid = QUuid::createUuid();
    rating.type = QuantityType::workoutEffortScore;
    rating.quantity = health::Quantity(health::Unit::effortScore(), write->score);
    rating.startDate = write->workout.startDate;
    rating.endDate = write->workout.endDate;
    // Kept before the save starts, because the next step runs from its callback and needs the id.
    write->newRatingId = rating.uuid;
    write->store.save({rating}, [write, next](bool saved, const std::optional<HealthError>& error) {
        if (!saved)
            return write->completion(mapped(error));
        next();
    });
}

// Without this link, relatedScoreSamples would not find the new sample, and load would not see the
// rating.
void relateNewRating(const std::shared_ptr<EffortWrite>& write, const Next& next)
{
    write->store.relateWorkoutEffortSample(
        write->newRatingId, write->workout.uuid, [write, next](bool related, const std::optional<HealthError>& error) {
            if (related)
                return next();
            // A rating that belongs to no workout would be an orphan: it goes again.
            const WorkoutEffortError failure = mapped(error);
            // The failure is mapped first because the error reference belongs to this callback,
            // while the report waits for the deletion. The caller gets the linking error even if
            // the deletion fails as well.
            deleteQuietly(write->store, write->newRatingId, [write, failure] { write->completion(failure); });
        });
}

// Checks the reloaded value against the request. If 7 was asked for and another source's 5 is what
// applies, the result is ownedByOtherSource with that source's name; another source's 7 counts as
// success. Since load prefers this app's sample, this happens only when it finds none.
void reloadAfterSetting(const std::shared_ptr<EffortWrite>& write, const Next&)
{
    WorkoutEffort::load(write->store, write->workouts, write->workout, [write](WorkoutEffort effort) {
        if (effort.scoreSourceName && effort.score != write->score)
            return write->completion(WorkoutEffortError::ownedByOtherSource(*effort.scoreSourceName));
        write->completion(effort);
    });
}

// Ends clearScore. Another source's rating is an acceptable result here, so the loaded value is
// reported without a comparison.
void reload(const std::shared_ptr<EffortWrite>& write, const Next&)
{
    WorkoutEffort::load(write->store, write->workouts, write->workout,
                        [write](WorkoutEffort effort) { write->completion(effort); });
}

} // namespace

QString WorkoutEffortError::localizedDescription() const
{
    switch (kind) {
    case Kind::ownedByOtherSource:
        //: Effort rating error: another app owns the rating
        return QCoreApplication::translate("WorkoutEffortError",
                                           "This workout's Effort was set in %1. Change it there.")
            .arg(payload);
    case Kind::healthKit:
        return payload;
    case Kind::unsupported:
        //: Effort rating error: the OS is too old
        return QCoreApplication::translate("WorkoutEffortError", "Effort ratings need system version 18 or later.");
    case Kind::workoutUnavailable:
        //: Effort rating error: the HealthKit workout is gone
        return QCoreApplication::translate("WorkoutEffortError", "This workout is no longer in Vexlo's health store.");
    case Kind::notPermitted:
        //: Effort rating error: write access denied
        return QCoreApplication::translate("WorkoutEffortError", "Vexlo needs permission to update Effort in Vexlo's "
                                                                 "health store.");
    }
    // Reached only if kind holds a value outside the enumeration.
    return payload;
}

bool WorkoutEffort::isSupported()
{
    return HealthStore::isHealthDataAvailable() && SystemVersion::isAtLeast(18);
}

std::optional<int> WorkoutEffort::scoreOf(double value)
{
    // NaN has to be stopped here: both range comparisons below would be false for it, and
    // converting it to int is undefined.
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::round(value);
    // Checked after rounding, so 0.5 becomes 1 and 10.4 becomes 10, while 0.4 and 10.5 give no
    // score.
    if (rounded < 1 || rounded > 10)
        return std::nullopt;
    return int(rounded);
}

// The four bands cover 1 to 10 without gaps; anything else, such as 0 or 11, has no band.
std::optional<WorkoutEffortBand> WorkoutEffort::band(int score)
{
    if (score >= 1 && score <= 3)
        return WorkoutEffortBand::easy;
    if (score >= 4 && score <= 6)
        return WorkoutEffortBand::moderate;
    if (score == 7 || score == 8)
        return WorkoutEffortBand::hard;
    if (score == 9 || score == 10)
        return WorkoutEffortBand::allOut;
    return std::nullopt;
}

QString WorkoutEffort::label(WorkoutEffortBand band)
{
    switch (band) {
    case WorkoutEffortBand::easy:
        //: Workout effort band, scores 1 to 3
        return QCoreApplication::translate("WorkoutEffortBand", "Easy");
    case WorkoutEffortBand::moderate:
        //: Workout effort band, scores 4 to 6
        return QCoreApplication::translate("WorkoutEffortBand", "Moderate");
    case WorkoutEffortBand::hard:
        //: Workout effort band, scores 7 to 8
        return QCoreApplication::translate("WorkoutEffortBand", "Hard");
    case WorkoutEffortBand::allOut:
        //: Workout effort band, scores 9 to 10
        return QCoreApplication::translate("WorkoutEffortBand", "All Out");
    }
    return {};
}

// On an unsupported system this returns nothing, without asking the database.
std::optional<WorkoutEffort> WorkoutEffort::cachedEffort(WorkoutRepository& workouts, const QUuid& workoutId)
{
    if (!isSupported())
        return std::nullopt;
    return workouts.getEffort(workoutId);
}

bool WorkoutEffort::isWriteAuthorized(HealthStore& store)
{
    // The support check comes first, so the store is not asked for a status where health data is
    // unavailable or the system is too old.
    return isSupported() &&
           store.authorizationStatus(ObjectType::workoutEffortScore) == health::AuthorizationStatus::sharingAuthorized;
}

void WorkoutEffort::requestAuthorization(HealthStore& store, std::function<void(bool)> completion)
{
    if (!isSupported())
        return completion(false);
    store.requestAuthorization(
        {ObjectType::workoutEffortScore}, {ObjectType::workoutEffortScore, ObjectType::estimatedWorkoutEffortScore},
        [&store, completion = std::move(completion)](bool success, const std::optional<HealthError>&) {
            // A successful request does not by itself mean that write access was granted, so the
            // status is read again.
            completion(success && isWriteAuthorized(store));
        });
}

// Runs two queries in sequence, ratings and then the estimate. It does not check isSupported
// itself; effort, setScore and clearScore do so before they get here.
void WorkoutEffort::load(HealthStore& store, WorkoutRepository& workouts, const Workout& workout,
                         LoadCompletion completion)
{
    relatedScoreSamples(
        store, workout,
        [&store, &workouts, workout, completion = std::move(completion)](const std::vector<QuantitySample>& samples) {
            std::optional<QuantitySample> chosen;
            // This app's first sample in the returned order wins, whatever its date. An own 6 is
            // therefore chosen over another source's later 9.
            for (const auto& sample : samples) {
                if (isOurs(sample)) {
                    chosen = sample;
                    break;
                }
            }
            // With no sample of ours, the one ending last applies. The strict comparison keeps the
            // earlier entry when two end at the same moment.
            if (!chosen) {
                for (const auto& sample : samples) {
                    if (!chosen || sample.endDate > chosen->endDate)
                        chosen = sample;
                }
            }
            fetchEstimatedScore(store, workout, [&workouts, workout, chosen, completion](std::optional<int> estimate) {
                WorkoutEffort effort;
                if (chosen) {
                    // May stay empty although a sample was chosen, if its unit or value is not
                    // usable. The source name below is set regardless.
                    effort.score = sampleScore(*chosen);
                    effort.isScoreOurs = isOurs(*chosen);
                    if (!effort.isScoreOurs)
                        effort.scoreSourceName = chosen->sourceRevision.source.name;
                }
                effort.estimatedScore = estimate;
                // Handed to the database before the completion runs, and also when no rating or
                // estimate was found, so an older stored value is not kept on purpose.
                workouts.setEffort(effort, workout.uuid);
                completion(effort);
            });
        });
}

// The completion gets nullopt when the system is unsupported or the workout was not found. A
// workout that merely has no rating gives a WorkoutEffort with an empty score.
void WorkoutEffort::effort(HealthStore& store, WorkoutRepository& workouts, const QUuid& workoutId,
                           Completion completion)
{
    if (!isSupported())
        return completion(std::nullopt);
    workoutSample(store, workoutId,
                  [&store, &workouts, completion = std::move(completion)](std::optional<Workout> workout) {
                      if (!workout)
                          return completion(std::nullopt);
                      load(store, workouts, *workout, [completion](WorkoutEffort effort) { completion(effort); });
                  });
}

void WorkoutEffort::setScore(HealthStore& store, WorkoutRepository& workouts, int score, const QUuid& workoutId,
                             WriteCompletion completion)
{
    // In this case the completion runs on the caller's thread, before setScore returns.
    if (!isSupported())
        return completion(WorkoutEffortError::unsupported());
    // One constant list serves all calls, as everything that varies lives in EffortWrite. The old
    // ratings are collected before the new one is saved, so the new sample is never among those
    // detached.
    static const auto steps = std::make_shared<const std::vector<WriteStep>>(
        std::vector<WriteStep>{findWorkout, requireWritePermission, findRelatedRatings, detachRatings, saveNewRating,
                               relateNewRating, reloadAfterSetting});
    // The clamp turns 0 into 1 and 12 into 10, so an out-of-range request is adjusted and not
    // refused.
    runInTurn(std::make_shared<EffortWrite>(
                  EffortWrite{store, workouts, workoutId, std::clamp(score, 1, 10), std::move(completion), {}, {}, {}}),
              steps);
}

void WorkoutEffort::clearScore(HealthStore& store, WorkoutRepository& workouts, const QUuid& workoutId,
                               WriteCompletion completion)
{
    if (!isSupported())
        return completion(WorkoutEffortError::unsupported());
    // keepOnlyOurRatings must stand between finding and detaching, because detachRatings works
    // through whatever the list holds. If none of the ratings are ours, the chain goes straight on
    // to the reload.
    static const auto steps = std::make_shared<const std::vector<WriteStep>>(
        std::vector<WriteStep>{findWorkout, findRelatedRatings, keepOnlyOurRatings, detachRatings, reload});
    runInTurn(
        std::make_shared<EffortWrite>(EffortWrite{store, workouts, workoutId, 0, std::move(completion), {}, {}, {}}),
        steps);
}

} // namespace vexlo
