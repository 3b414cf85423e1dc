// The route half of the live workout controller: the route builder, the location consumer, the persisted points
// and finishing the route with the workout.
#include "app/live-workout/manager/WorkoutManager.h"

#include "app/workouts/model/WorkoutTypeCatalogue.h"
#include "platform/core/MainThread.h"

#include <QPointer>

#include <cmath>

namespace vexlo {

namespace {

/// A fix less precise than this, or of unknown precision (negative), stays out of the route.
constexpr double maximumRouteAccuracy = 50;

/// Precise enough and on the earth.
bool isPlausibleRouteFix(const location::Location& fix)
{
    return fix.horizontalAccuracy >= 0 && fix.horizontalAccuracy <= maximumRouteAccuracy &&
           location::Location::isValidCoordinate(fix.latitude, fix.longitude);
}

/// The fix as a route point; a speed the workout's kind cannot reach (`maximumSpeed`) is not known.
health::Location healthLocation(const location::Location& fix, double maximumSpeed)
{
    health::Location location;
    location.latitude = fix.latitude;
    location.longitude = fix.longitude;
    location.altitude = fix.altitude;
    location.horizontalAccuracy = fix.horizontalAccuracy;
    location.verticalAccuracy = fix.verticalAccuracy;
    location.course = fix.course;
    location.speed = std::isfinite(fix.speed) && fix.speed <= maximumSpeed ? fix.speed : -1;
    location.timestamp = fix.timestamp;
    return location;
}

} // namespace

// Ending the workout clears the published configuration before the route is finished; the session still
// knows where the workout took place, so an indoor route keeps its single point.
std::optional<health::WorkoutConfiguration> WorkoutManager::routeConfiguration() const
{
    if (configuration_)
        return configuration_;
    if (session_)
        return session_->configuration();
    return std::nullopt;
}

bool WorkoutManager::supportsRoute() const
{
    const auto configuration = routeConfiguration();
    return configuration && WorkoutTypeCatalogue::hasDistanceType(configuration->activityType);
}

double WorkoutManager::routeMaximumSpeed() const
{
    const auto configuration = routeConfiguration();
    return health::maximumPlausibleSpeed(configuration ? configuration->activityType
                                                       : health::WorkoutActivityType::other);
}

bool WorkoutManager::isOutdoorRoute() const
{
    const auto configuration = routeConfiguration();
    return !configuration || configuration->locationType != health::WorkoutSessionLocationType::indoor;
}

void WorkoutManager::setUpRouteBuilder()
{
    if (!supportsRoute())
        return;
    if (!routeBuilder_)
        routeBuilder_ = sessions_.makeRouteBuilder(sessions_.localDevice());
    location_.requestAuthorization(true);
}

void WorkoutManager::startRouteUpdates()
{
    if (!routeBuilder_ || isCollectingRoute_)
        return;
    location_.setWorkoutLocationConsumer([self = QPointer(this)](const QList<location::Location>& batch) {
        MainThread::dispatch([self, batch] {
            if (self)
                self->handleRouteLocations(batch);
        });
    });
    // The location layer drops the jumps no one could make; what reaches the route is checked again here.
    location_.startWorkoutTracking(routeMaximumSpeed());
    isCollectingRoute_ = true;
}

void WorkoutManager::stopRouteUpdates()
{
    if (!isCollectingRoute_)
        return;
    location_.stopWorkoutTracking();
    location_.setWorkoutLocationConsumer({});
    isCollectingRoute_ = false;
}

void WorkoutManager::handleRouteLocations(const QList<location::Location>& batch)
{
    if (!isCollectingRoute_ || isFinishingRoute_ || !routeBuilder_)
        return;
    const double maximumSpeed = routeMaximumSpeed();
    QList<health::Location> kept;
    for (const location::Location& fix : batch) {
        if (isPlausibleRouteFix(fix))
            kept.append(healthLocation(fix, maximumSpeed));
    }
    if (kept.isEmpty())
        return;
    if (!isOutdoorRoute()) {
        lastIndoorLocation_ = kept.last();
        return;
    }
    persistRouteLocations(kept);
    // The restored points go into the route first; what arrives while they are read waits for them.
    if (isRestoringRoute_) {
        heldWhileRestoring_.insert(heldWhileRestoring_.end(), kept.begin(), kept.end());
        return;
    }
    queueRoutePoints({kept.begin(), kept.end()});
}

void WorkoutManager::queueRoutePoints(const std::vector<health::Location>& points)
{
    // Past the bound the builder's route has a gap for good: the whole route is kept at the end instead.
    if (routeQueueOverflowed_)
        return;
    queuedRoutePoints_.insert(queuedRoutePoints_.end(), points.begin(), points.end());
    sendQueuedRoutePoints();
}

void WorkoutManager::sendQueuedRoutePoints()
{
    // One insertion at a time: a later batch must not reach the route while an earlier one may still be refused.
    if (isInsertingQueuedPoints_ || queuedRoutePoints_.empty() || !routeBuilder_)
        return;
    isInsertingQueuedPoints_ = true;
    std::vector<health::Location> points = std::exchange(queuedRoutePoints_, {});
    const std::shared_ptr<health::WorkoutRouteBuilder> builder = routeBuilder_;
    insertRouteData(builder, points, [self = QPointer(this), builder, points](bool success) {
        if (!self || self->routeBuilder_ != builder)
            return;
        self->isInsertingQueuedPoints_ = false;
        if (success)
            return self->sendQueuedRoutePoints();
        // Refused (a full store): the points wait, ahead of those that came meanwhile, for the next batch or the
        // end of the route.
        auto& queued = self->queuedRoutePoints_;
        queued.insert(queued.begin(), points.begin(), points.end());
        if (queued.size() > maximumQueuedRoutePoints) {
            queued.clear();
            self->routeQueueOverflowed_ = true;
        }
    });
}

void WorkoutManager::insertRouteData(const std::shared_ptr<health::WorkoutRouteBuilder>& builder,
                                     std::vector<health::Location> locations, std::function<void(bool)> completion)
{
    ++insertsInFlight_;
    builder->insertRouteData(std::move(locations), [self = QPointer(this), completion = std::move(completion)](
                                                       bool success, const std::optional<health::HealthError>&) {
        MainThread::dispatch([self, completion, success] {
            if (!self)
                return;
            --self->insertsInFlight_;
            completion(success);
            if (self->insertsInFlight_ == 0 && self->afterInserts_)
                std::exchange(self->afterInserts_, {})();
        });
    });
}

void WorkoutManager::persistRouteLocations(const QList<health::Location>& locations)
{
    if (locations.isEmpty())
        return;
    QList<WorkoutSessionLocation> points;
    points.reserve(locations.size());
    for (const health::Location& location : locations)
        points.append(WorkoutSessionLocation::fromLocation(location));
    routeStore_.append(points);
    routeLocations_.append(points);
    Q_EMIT routeLocationsAppended(static_cast<int>(points.size()));
}

void WorkoutManager::setRouteLocations(QList<WorkoutSessionLocation> locations)
{
    routeLocations_ = std::move(locations);
    Q_EMIT routeLocationsChanged();
}

void WorkoutManager::restorePersistedRoute()
{
    if (!isOutdoorRoute() || hasRestoredPersistedLocations_ || isRestoringRoute_ || !routeBuilder_)
        return;
    isRestoringRoute_ = true;
    // Reading the file counts as an insertion in flight: a route finished meanwhile waits for its points.
    ++insertsInFlight_;
    const std::shared_ptr<health::WorkoutRouteBuilder> builder = routeBuilder_;
    routeStore_.load([self = QPointer(this), builder](const QList<WorkoutSessionLocation>& points) {
        MainThread::dispatch([self, builder, points] {
            if (self)
                self->restoreLoadedRoute(builder, points);
        });
    });
}

void WorkoutManager::restoreLoadedRoute(const std::shared_ptr<health::WorkoutRouteBuilder>& builder,
                                        const QList<WorkoutSessionLocation>& points)
{
    isRestoringRoute_ = false;
    std::vector<health::Location> held = std::exchange(heldWhileRestoring_, {});
    if (routeBuilder_ == builder && !points.isEmpty()) {
        // Points that arrived while the file was read come after the restored ones.
        setRouteLocations(points + routeLocations_);
        std::vector<health::Location> locations;
        locations.reserve(points.size());
        for (const WorkoutSessionLocation& point : points)
            locations.push_back(point.toLocation());
        insertRouteData(builder, std::move(locations), [self = QPointer(this), builder](bool success) {
            if (self && success && self->routeBuilder_ == builder)
                self->hasRestoredPersistedLocations_ = true;
        });
    }
    if (routeBuilder_ == builder && !held.empty())
        queueRoutePoints(held);
    --insertsInFlight_;
    if (insertsInFlight_ == 0 && afterInserts_)
        std::exchange(afterInserts_, {})();
}

void WorkoutManager::forgetQueuedRoutePoints()
{
    queuedRoutePoints_.clear();
    isInsertingQueuedPoints_ = false;
    routeQueueOverflowed_ = false;
}

void WorkoutManager::clearPersistedRoute()
{
    if (!routeLocations_.isEmpty())
        setRouteLocations({});
    // The file may hold the points of an earlier workout that ended without a reset, which the list never saw.
    routeStore_.clear();
    routeStore_.clearEnd();
    hasRestoredPersistedLocations_ = false;
    lastIndoorLocation_.reset();
}

void WorkoutManager::finishRoute(const health::Workout& workout, const std::function<void()>& done)
{
    if (!routeBuilder_)
        return done();
    isFinishingRoute_ = true;
    stopRouteUpdates();
    const std::shared_ptr<health::WorkoutRouteBuilder> builder = routeBuilder_;
    // Batches handed to the builder before the end must be in the route it saves.
    if (insertsInFlight_ > 0) {
        afterInserts_ = [this, builder, workout, done] { finishRouteNow(builder, workout, done); };
        return;
    }
    finishRouteNow(builder, workout, done);
}

void WorkoutManager::finishRouteNow(const std::shared_ptr<health::WorkoutRouteBuilder>& builder,
                                    const health::Workout& workout, std::function<void()> done)
{
    // What the route holds. A route the store does not take is kept with these points, never dropped; a route
    // without a point (no fix was precise enough) has nothing to keep.
    QList<WorkoutSessionLocation> points = routeLocations_;
    if (!isOutdoorRoute())
        points = lastIndoorLocation_ ? QList{WorkoutSessionLocation::fromLocation(*lastIndoorLocation_)}
                                     : QList<WorkoutSessionLocation>();
    auto cleanUp = [self = QPointer(this), builder, workout, points, done = std::move(done)](bool saved) {
        if (!self)
            return;
        if (!saved && !points.isEmpty()) {
            self->routeStore_.keep(workout.uuid, points);
            Q_EMIT self->routeNotSaved(routeNotSavedMessage());
        }
        if (self->routeBuilder_ == builder) {
            self->routeBuilder_.reset();
            self->lastIndoorLocation_.reset();
            self->isFinishingRoute_ = false;
            self->forgetQueuedRoutePoints();
        }
        // The store takes routes now: the ones it refused before follow.
        if (saved)
            self->saveKeptRoutes();
        done();
    };
    auto finish = [builder, workout, cleanUp] {
        builder->finishRoute(
            workout, health::Metadata(),
            [cleanUp](const std::optional<health::WorkoutRoute>& route, const std::optional<health::HealthError>&) {
                MainThread::dispatch([cleanUp, saved = route.has_value()] { cleanUp(saved); });
            });
    };
    if (isOutdoorRoute() && routeQueueOverflowed_)
        return cleanUp(false);
    if (isOutdoorRoute() && !queuedRoutePoints_.empty()) {
        // The points the store refused go in first; a route still missing them is kept whole, never saved cut.
        insertRouteData(builder, std::exchange(queuedRoutePoints_, {}), [finish, cleanUp](bool success) {
            if (success)
                finish();
            else
                cleanUp(false);
        });
        return;
    }
    if (isOutdoorRoute() || !lastIndoorLocation_)
        return finish();
    // An indoor route is the one last accepted location; when it cannot be inserted the route is not finished.
    insertRouteData(builder, {*lastIndoorLocation_}, [finish, cleanUp](bool success) {
        if (success)
            finish();
        else
            cleanUp(false);
    });
}

QString WorkoutManager::routeNotSavedMessage()
{
    //: Toast after a workout ended whose route the health store would not take (writing routes is not allowed,
    //: or the store cannot be written); the route's points stay on the device and are saved later
    return tr("The workout's route could not be saved to Health. It is kept on this device and saved later.");
}

void WorkoutManager::saveKeptRoutes()
{
    if (keptRoutesInFlight_ > 0)
        return;
    // The load counts as one in flight, so that a second call meanwhile does not read the same routes again.
    keptRoutesInFlight_ = 1;
    routeStore_.loadKept([self = QPointer(this)](const QList<WorkoutRouteStore::KeptRoute>& routes) {
        MainThread::dispatch([self, routes] {
            if (self)
                self->saveLoadedKeptRoutes(routes);
        });
    });
}

void WorkoutManager::saveLoadedKeptRoutes(const QList<WorkoutRouteStore::KeptRoute>& routes)
{
    keptRoutesInFlight_ = static_cast<int>(routes.size());
    for (const WorkoutRouteStore::KeptRoute& kept : routes) {
        const std::shared_ptr<health::WorkoutRouteBuilder> builder =
            sessions_.makeRouteBuilder(sessions_.localDevice());
        std::vector<health::Location> locations;
        locations.reserve(kept.points.size());
        for (const WorkoutSessionLocation& point : kept.points)
            locations.push_back(point.toLocation());
        health::Workout workout;
        workout.uuid = kept.workout;
        const auto answered = [self = QPointer(this), workout](bool saved) {
            MainThread::dispatch([self, workout, saved] {
                if (!self)
                    return;
                --self->keptRoutesInFlight_;
                // A route still refused stays kept, for the next try.
                if (saved)
                    self->routeStore_.forgetKept(workout.uuid);
            });
        };
        builder->insertRouteData(std::move(locations), [builder, workout, answered](
                                                           bool inserted, const std::optional<health::HealthError>&) {
            if (!inserted)
                return answered(false);
            builder->finishRoute(
                workout, health::Metadata(),
                [answered](const std::optional<health::WorkoutRoute>& route,
                           const std::optional<health::HealthError>&) { answered(route.has_value()); });
        });
    }
}

} // namespace vexlo
