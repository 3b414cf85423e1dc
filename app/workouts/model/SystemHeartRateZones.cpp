/*
 * Fetches a workout's heart-rate zones from the health store and converts them to the app's own
 * types. The sources are tried in order: the workout's zone group with its times, the same group
 * without times when none is above zero, then the preferred configuration. The queries answer
 * through callbacks, and the completion is handed along until one step calls it. Sorting and the
 * unit check are left to HeartRateZones::fromZoneConfiguration.
 */
#include "app/workouts/model/SystemHeartRateZones.h"

#include "platform/health/HealthStore.h"
#include "platform/ui/SystemVersion.h"

namespace vexlo {

namespace {

using health::HealthStore;
using health::QuantityType;

// Reads the value only when the unit is compatible with beats per minute. Otherwise the value is 0
// and the flag false, which makes fromZoneConfiguration refuse the whole configuration. An absent
// quantity stays an open bound.
std::optional<HeartRateZones::Bound> bound(const std::optional<health::Quantity>& quantity)
{
    if (!quantity)
        return std::nullopt;
    const bool bpm = quantity->isCompatible(health::Unit::countPerMinute());
    return HeartRateZones::Bound{bpm ? quantity->doubleValue(health::Unit::countPerMinute()) : 0.0, bpm};
}

void preferredZones(HealthStore& store, std::function<void(std::optional<HeartRateZones>)> completion)
{
    store.preferredWorkoutZoneConfiguration(
        QuantityType::heartRate,
        [completion = std::move(completion)](std::optional<health::WorkoutZoneConfiguration> configuration,
                                             const std::optional<health::HealthError>& error) {
            // This is the last source, so an error and a missing configuration both end in none.
            if (error || !configuration)
                return completion(std::nullopt);
            completion(heartRateZones(*configuration, nullptr));
        });
}

} // namespace

std::optional<HeartRateZones> heartRateZones(const health::WorkoutZoneConfiguration& configuration,
                                             const std::vector<health::WorkoutZoneDuration>* durations)
{
    QList<HeartRateZones::ConfiguredZone> zones;
    for (const health::WorkoutZone& zone : configuration.zones)
        zones.append({zone.index, bound(zone.minimum), bound(zone.maximum)});
    // A null pointer leaves the times absent, so durations stay unknown; an empty list would
    // instead give every zone 0 seconds.
    std::optional<QList<HeartRateZones::ZoneDuration>> times;
    if (durations) {
        times.emplace();
        for (const health::WorkoutZoneDuration& duration : *durations)
            times->append({duration.zone, duration.duration});
    }
    return HeartRateZones::fromZoneConfiguration(zones, times);
}

void loadSystemHeartRateZones(HealthStore& store, const QUuid& workoutId,
                              std::function<void(std::optional<HeartRateZones>)> completion)
{
    if (!HealthStore::isHealthDataAvailable() || !SystemVersion::isAtLeast(27))
        return completion(std::nullopt);
    store.execute(std::make_shared<health::SampleQuery>(
        health::ObjectType::workout, health::Predicate::object(workoutId), 1, std::vector<health::SortDescriptor>{},
        [&store, completion = std::move(completion)](std::optional<std::vector<health::Sample>> results,
                                                     const std::optional<health::HealthError>&) {
            // Stays null when the query failed or found nothing, which leads on to the preferred
            // zones.
            const health::Workout* workout =
                results && !results->empty() ? std::get_if<health::Workout>(&results->front()) : nullptr;
            const health::WorkoutZoneGroup* group = workout ? workout->zoneGroupFor(QuantityType::heartRate) : nullptr;
            if (group) {
                if (auto timed = heartRateZones(group->configuration, &group->durations)) {
                    // Without any recorded time the group's bounds are converted again without
                    // durations, so the zones carry unknown times instead of zeros.
                    if (timed->hasRecordedTime())
                        return completion(timed);
                    if (auto bare = heartRateZones(group->configuration, nullptr))
                        return completion(bare);
                }
            }
            preferredZones(store, completion);
        }));
}

} // namespace vexlo
