#include "platform/location/PositioningLocationService.h"

#include "platform/core/Log.h"

#include "platform/location/NmeaReplaySource.h"
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>

#include <cmath>

namespace vexlo::location {
namespace {

const auto tag = u"Location";
// A one-shot request gives up after this long.
constexpr int oneShotTimeoutMs = 15000;
} // namespace

bool PositioningLocationService::desktopHasLocationService()
{
    auto bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString geoclue = QStringLiteral("org.freedesktop.GeoClue2");
    return bus.interface()->isServiceRegistered(geoclue).value() ||
           bus.interface()->activatableServiceNames().value().contains(geoclue);
}

QGeoPositionInfoSource* PositioningLocationService::createSimulatedSource(const QString& nmeaFile, QObject* parent)
{
    QFile file(nmeaFile);
    if (!file.open(QIODevice::ReadOnly)) {
        Log::line(tag, QStringLiteral("Cannot read the simulated route %1: %2").arg(nmeaFile, file.errorString()));
        return nullptr;
    }
    const QByteArray data = file.readAll();
    if (data.isEmpty()) {
        Log::line(tag, QStringLiteral("The simulated route %1 is empty").arg(nmeaFile));
        return nullptr;
    }
    auto route = parseNmeaRoute(data);
    if (route.isEmpty()) {
        Log::line(tag, QStringLiteral("The simulated route %1 has no usable fix").arg(nmeaFile));
        return nullptr;
    }
    auto* source = new NmeaReplaySource(std::move(route), parent);
    return source;
}

PositioningLocationService::PositioningLocationService(LocationAuthorization& authorization,
                                                       QGeoPositionInfoSource* source, bool simulated, QObject* parent)
    : LocationService(parent), authorization_(authorization), source_(source), simulated_(simulated)
{
    if (source_) {
        source_->setParent(this);
        connect(source_, &QGeoPositionInfoSource::positionUpdated, this, &PositioningLocationService::onPosition);
        connect(source_, &QGeoPositionInfoSource::errorOccurred, this, &PositioningLocationService::onError);
    }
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

void PositioningLocationService::ensureSource()
{
    if (source_)
        return;
    const QString chosen = simulationFile();
    if (chosen.isEmpty() && desktopHasLocationService()) {
        source_ = QGeoPositionInfoSource::createSource(QStringLiteral("geoclue2"),
                                                       {{QStringLiteral("desktopId"), QStringLiteral("vexlo")}}, this);
        if (source_)
            Log::line(tag, QStringLiteral("Using the desktop's location service"));
    }
    if (!source_) {
        const QString file = chosen.isEmpty() ? QString::fromLatin1(builtInWalk) : chosen;
        source_ = createSimulatedSource(file, this);
        if (!source_ && file != QLatin1String(builtInWalk))
            source_ = createSimulatedSource(QString::fromLatin1(builtInWalk), this);
        simulated_ = source_ != nullptr;
        if (source_)
            Log::line(tag, QStringLiteral("Replaying the simulated route %1").arg(file));
    }
    if (!source_)
        return;
    source_->setUpdateInterval(1000);
    connect(source_, &QGeoPositionInfoSource::positionUpdated, this, &PositioningLocationService::onPosition);
    connect(source_, &QGeoPositionInfoSource::errorOccurred, this, &PositioningLocationService::onError);
}

void PositioningLocationService::requestLocation()
{
    if (!authorized()) {
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT failed(QStringLiteral("Location use is not authorized.")); }, Qt::QueuedConnection);
        return;
    }
    ensureSource();
    if (!source_) {
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT failed(QStringLiteral("No location source.")); }, Qt::QueuedConnection);
        return;
    }
    oneShotPending_ = true;
    if (!updating_)
        source_->requestUpdate(oneShotTimeoutMs);
}

void PositioningLocationService::startUpdatingLocation()
{
    updating_ = true;
    if (!authorized())
        return; // starts when permission arrives
    ensureSource();
    if (source_)
        source_->startUpdates();
}

void PositioningLocationService::stopUpdatingLocation()
{
    updating_ = false;
    if (source_)
        source_->stopUpdates();
}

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
    location.altitude = std::isnan(info.coordinate().altitude()) ? 0.0 : info.coordinate().altitude();
    auto attribute = [&](QGeoPositionInfo::Attribute a) { return info.hasAttribute(a) ? info.attribute(a) : -1.0; };
    location.horizontalAccuracy = attribute(QGeoPositionInfo::HorizontalAccuracy);
    location.verticalAccuracy = attribute(QGeoPositionInfo::VerticalAccuracy);
    location.speed = attribute(QGeoPositionInfo::GroundSpeed);
    location.course = attribute(QGeoPositionInfo::Direction);
    location.timestamp = info.timestamp();
    if (!oneShotPending_ && distanceFilter > 0 && lastDelivered_ &&
        lastDelivered_->distanceTo(location) < distanceFilter)
        return;
    oneShotPending_ = false;
    lastDelivered_ = location;
    Q_EMIT locationsUpdated({location});
}

void PositioningLocationService::onError(QGeoPositionInfoSource::Error error)
{
    if (error == QGeoPositionInfoSource::NoError)
        return;
    oneShotPending_ = false;
    Q_EMIT failed(error == QGeoPositionInfoSource::UpdateTimeoutError ? QStringLiteral("No location in time.")
                                                                      : QStringLiteral("The location source failed."));
}

} // namespace vexlo::location
