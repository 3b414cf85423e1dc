/*
 * Picks a position source, turns its fixes into `Location` values and passes on those that are
 * authorized, wanted and plausible. The source is handed in or chosen on first need: the desktop's
 * service unless a simulation file is set, otherwise a route read on a background queue. While
 * that read runs, `loadingRoute_` holds back a second choice, and `updating_` and
 * `oneShotPending_` remember what was asked until `routeLoaded` acts on it. Delivered fixes go
 * into `lastDelivered_`, from which the distance filter and the jump check measure the next one.
 */
#include "platform/location/PositioningLocationService.h"

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/SerialQueue.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <cmath>

namespace vexlo::location {
namespace {

const auto tag = u"Location";
// A one-shot request gives up after this long.
constexpr int oneShotTimeoutMs = 15000;
} // namespace

// Asks the bus synchronously, so the calling thread waits for the replies. A failed reply yields
// false or an empty list, which counts as no service.
bool PositioningLocationService::desktopHasLocationService()
{
    auto bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString geoclue = QStringLiteral("org.freedesktop.GeoClue2");
    // A service that is not running yet still counts when the bus can start it on demand.
    return bus.interface()->isServiceRegistered(geoclue).value() ||
           bus.interface()->activatableServiceNames().value().contains(geoclue);
}

QGeoPositionInfoSource* PositioningLocationService::createSimulatedSource(const QString& nmeaFile, QObject* parent)
{
    auto route = readNmeaRouteFile(nmeaFile);
    if (!route.error.isEmpty()) {
        Log::line(tag, QStringLiteral("Cannot replay the simulated route %1: %2").arg(nmeaFile, route.error));
        return nullptr;
    }
    return new NmeaReplaySource(std::move(route.fixes), parent);
}

// A source handed in is reparented, so it lives no longer than this object. It does not pass
// through `attachSource`, so its update interval stays as the caller set it.
PositioningLocationService::PositioningLocationService(LocationAuthorization& authorization,
                                                       QGeoPositionInfoSource* source, bool simulated, QObject* parent)
    : LocationService(parent), authorization_(authorization), source_(source), simulated_(simulated)
{
    if (source_) {
        source_->setParent(this);
        connect(source_, &QGeoPositionInfoSource::positionUpdated, this, &PositioningLocationService::onPosition);
        connect(source_, &QGeoPositionInfoSource::errorOccurred, this, &PositioningLocationService::onError);
    }
    // Losing permission stops a running source but leaves `updating_` set, so that the same source
    // starts again once permission returns.
    connect(&authorization_, &LocationAuthorization::statusChanged, this, [this](AuthorizationStatus status) {
        if (updating_ && source_) {
            if (authorized())
                source_->startUpdates();
            else
                source_->stopUpdates();
        }
        Q_EMIT authorizationChanged(status);
    });
    // The platform tells every new handle its status once, just after creating it.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT authorizationChanged(authorization_.status()); }, Qt::QueuedConnection);
}

PositioningLocationService::~PositioningLocationService() = default;

AuthorizationStatus PositioningLocationService::authorizationStatus() const
{
    return authorization_.status();
}

bool PositioningLocationService::authorized() const
{
    const auto status = authorization_.status();
    return status == AuthorizationStatus::AuthorizedAlways || status == AuthorizationStatus::AuthorizedWhenInUse;
}

void PositioningLocationService::requestWhenInUseAuthorization()
{
    authorization_.request(LocationAuthorization::Question::WhenInUse);
}

void PositioningLocationService::requestAlwaysAuthorization()
{
    authorization_.request(LocationAuthorization::Question::Always);
}

// Returns with a source, with a route still loading, or with neither if an earlier choice cannot
// be made; callers therefore check `loadingRoute_` and `source_` afterwards. A chosen simulation
// file takes precedence over the desktop's service, and a desktop source that cannot be created
// falls through to the built-in walk.
void PositioningLocationService::ensureSource()
{
    if (source_ || loadingRoute_)
        return;
    const QString chosen = simulationFile();
    if (chosen.isEmpty() && desktopHasLocationService()) {
        source_ = QGeoPositionInfoSource::createSource(QStringLiteral("geoclue2"),
                                                       {{QStringLiteral("desktopId"), QStringLiteral("vexlo")}}, this);
        if (source_) {
            Log::line(tag, QStringLiteral("Using the desktop's location service"));
            attachSource();
            return;
        }
    }
    // The file is the user's choice and may be anything (a FIFO, a device, a huge file): it is read off the GUI
    // thread, and requests wait for it in routeLoaded.
    loadingRoute_ = true;
    const QString builtIn = QString::fromLatin1(builtInWalk);
    const QString file = chosen.isEmpty() ? builtIn : chosen;
    // The service may be destroyed while the file is being read. The weak pointer is tested back
    // on the main thread, just before the result is used.
    QPointer<PositioningLocationService> self(this);
    SerialQueue::named(QStringLiteral("com.korvanel.Vexlo.location.route"))
        .async([self = std::move(self), file, builtIn]() mutable {
            LoadedRoute loaded{file, readNmeaRouteFile(file), {}};
            // The fallback is read in the same job, so the main thread gets one complete result.
            // When the refused file is the built-in walk itself, a second read would fail alike
            // and is left out.
            if (!loaded.chosen.error.isEmpty() && file != builtIn)
                loaded.builtIn = readNmeaRouteFile(builtIn);
            MainThread::dispatch([self = std::move(self), loaded = std::move(loaded)]() mutable {
                if (self)
                    self->routeLoaded(std::move(loaded));
            });
        });
}

// Runs on the main thread when the read is over. It takes the chosen route, or the built-in one if
// the chosen was refused, and then serves whatever was asked in the meantime.
void PositioningLocationService::routeLoaded(LoadedRoute loaded)
{
    loadingRoute_ = false;
    QString file = loaded.file;
    NmeaRouteFile* route = &loaded.chosen;
    if (!route->error.isEmpty()) {
        Log::line(tag, QStringLiteral("Cannot replay the simulated route %1: %2").arg(file, route->error));
        if (loaded.builtIn) {
            file = QString::fromLatin1(builtInWalk);
            route = &*loaded.builtIn;
            if (!route->error.isEmpty())
                Log::line(tag, QStringLiteral("Cannot replay the simulated route %1: %2").arg(file, route->error));
        }
    }
    // With both routes refused `source_` stays null and `loadingRoute_` is already false, so the
    // next request tries the whole choice again.
    if (!route->error.isEmpty()) {
        // The flag is cleared before the signal goes out, so a handler that asks again at once has
        // its new request kept.
        if (std::exchange(oneShotPending_, false))
            Q_EMIT failed(QStringLiteral("No location source."));
        return;
    }
    Log::line(tag, QStringLiteral("Replaying the simulated route %1").arg(file));
    source_ = new NmeaReplaySource(std::move(route->fixes), this);
    simulated_ = true;
    attachSource();
    // Running updates also answer a waiting one-shot request, because `onPosition` clears it with
    // the first fix it delivers. Permission is checked again since it may have changed during the
    // read.
    if (updating_ && authorized())
        source_->startUpdates();
    else if (oneShotPending_)
        source_->requestUpdate(oneShotTimeoutMs);
}

// Expects a freshly created source: calling it twice on one source would connect the slots twice
// and deliver each fix twice. The interval is in milliseconds.
void PositioningLocationService::attachSource()
{
    source_->setUpdateInterval(1000);
    connect(source_, &QGeoPositionInfoSource::positionUpdated, this, &PositioningLocationService::onPosition);
    connect(source_, &QGeoPositionInfoSource::errorOccurred, this, &PositioningLocationService::onError);
}

// Asks for one fix, which `onPosition` delivers past the distance filter and the jump check.
// Failures found here are emitted from the event loop, so the caller does not receive `failed`
// before this method has returned.
void PositioningLocationService::requestLocation()
{
    if (!authorized()) {
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT failed(QStringLiteral("Location use is not authorized.")); }, Qt::QueuedConnection);
        return;
    }
    ensureSource();
    if (loadingRoute_) {
        oneShotPending_ = true; // asked of the route once it is read
        return;
    }
    if (!source_) {
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT failed(QStringLiteral("No location source.")); }, Qt::QueuedConnection);
        return;
    }
    oneShotPending_ = true;
    // While updates run, the next regular fix answers the request and no separate one is needed.
    if (!updating_)
        source_->requestUpdate(oneShotTimeoutMs);
}

void PositioningLocationService::startUpdatingLocation()
{
    // Set before the checks below, so that `routeLoaded` finds the wish when the route arrives
    // later.
    updating_ = true;
    if (!authorized())
        return; // starts when permission arrives
    ensureSource();
    if (source_)
        source_->startUpdates();
}

// A route still being read is not cancelled; `routeLoaded` attaches it but finds `updating_` false
// and leaves it idle.
void PositioningLocationService::stopUpdatingLocation()
{
    updating_ = false;
    if (source_)
        source_->stopUpdates();
}

// The order matters: the cheap refusals come first, the distance filter comes before the jump
// check, and state changes just before delivery. A dropped fix thus does not become the reference
// for later ones.
void PositioningLocationService::onPosition(const QGeoPositionInfo& info)
{
    if (!authorized() || !info.coordinate().isValid())
        return;
    const bool wanted = oneShotPending_ || updating_;
    if (!wanted)
        return;
    Location location;
    location.latitude = info.coordinate().latitude();
    location.longitude = info.coordinate().longitude();
    // Qt marks a missing altitude with NaN, which would spread through later arithmetic.
    location.altitude = std::isnan(info.coordinate().altitude()) ? 0.0 : info.coordinate().altitude();
    // Attributes the source did not supply become -1, which the code below and `isPlausible` can
    // tell from a real value.
    auto attribute = [&](QGeoPositionInfo::Attribute a) { return info.hasAttribute(a) ? info.attribute(a) : -1.0; };
    location.horizontalAccuracy = attribute(QGeoPositionInfo::HorizontalAccuracy);
    location.verticalAccuracy = attribute(QGeoPositionInfo::VerticalAccuracy);
    location.speed = attribute(QGeoPositionInfo::GroundSpeed);
    // A speed over ground no one reaches says nothing of the speed; the position is judged on its own.
    if (!std::isfinite(location.speed) || (maximumSpeed > 0 && location.speed > maximumSpeed))
        location.speed = -1;
    location.course = attribute(QGeoPositionInfo::Direction);
    location.timestamp = info.timestamp();
    // Measured from the last delivered fix, not the last received one, so slow movement adds up:
    // with a filter of 10 m and steps of 4 m in a straight line, the fixes at 4 m and 8 m are
    // dropped and the one at 12 m is delivered.
    if (!oneShotPending_ && distanceFilter > 0 && lastDelivered_ &&
        lastDelivered_->distanceTo(location) < distanceFilter)
        return;
    if (!oneShotPending_ && !isPlausible(location))
        return;
    // Cleared before the signal, so that a request made inside a handler is not wiped out
    // afterwards.
    oneShotPending_ = false;
    lastDelivered_ = location;
    Q_EMIT locationsUpdated({location});
}

// Tells whether the device could have come from the last delivered fix in the time between the
// two. Without a positive `maximumSpeed`, an earlier fix or both time stamps there is nothing to
// judge by, and the fix passes.
bool PositioningLocationService::isPlausible(const Location& location)
{
    // So many jumps in a row say the fix they are measured from was the fault (or the replay started over).
    constexpr int jumpsBeforeStartingOver = 5;
    if (!(maximumSpeed > 0) || !lastDelivered_ || !lastDelivered_->timestamp.isValid() || !location.timestamp.isValid())
        return true;
    // A second's slack and both fixes' own uncertainty.
    const double seconds = std::max<qint64>(0, lastDelivered_->timestamp.msecsTo(location.timestamp)) / 1000.0;
    // With 10 m/s, one second between the fixes and 5 m of uncertainty each, the reach is 10 x 2 +
    // 5 + 5 = 30 m. Unknown accuracies (-1) add nothing, and a clock running backwards counts as
    // zero seconds.
    const double reach = maximumSpeed * (seconds + 1) + std::max(0.0, location.horizontalAccuracy) +
                         std::max(0.0, lastDelivered_->horizontalAccuracy);
    // The counter rises only when the distance is out of reach. Four such fixes in a row are
    // refused; the fifth is accepted and becomes the new reference.
    if (lastDelivered_->distanceTo(location) <= reach || ++jumpsInARow_ >= jumpsBeforeStartingOver) {
        jumpsInARow_ = 0;
        return true;
    }
    return false;
}

// An error ends a pending one-shot request but leaves `updating_` alone, so later fixes from the
// source are still delivered.
void PositioningLocationService::onError(QGeoPositionInfoSource::Error error)
{
    if (error == QGeoPositionInfoSource::NoError)
        return;
    oneShotPending_ = false;
    Q_EMIT failed(error == QGeoPositionInfoSource::UpdateTimeoutError ? QStringLiteral("No location in time.")
                                                                      : QStringLiteral("The location source failed."));
}

} // namespace vexlo::location
