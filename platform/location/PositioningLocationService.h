#pragma once

#include "platform/location/LocationService.h"
#include "platform/location/NmeaReplaySource.h"

#include <QGeoPositionInfoSource>
#include <QPointer>

#include <optional>

namespace vexlo::location {

/// The location service over Qt Positioning: GeoClue when the desktop runs it, else the NMEA replay of a
/// simulated route (which loops, and whose fixes carry the time of their delivery).
class PositioningLocationService final : public LocationService
{
    Q_OBJECT
public:
    /// `source` nullptr: choose the desktop's source as described above.
    explicit PositioningLocationService(LocationAuthorization& authorization, QGeoPositionInfoSource* source = nullptr,
                                        bool simulated = false, QObject* parent = nullptr);
    ~PositioningLocationService() override;

    /// The replay of `nmeaFile` as a position source (looping); nullptr, with the reason logged, when the file is
    /// refused (see readNmeaRouteFile). Reads the file on the calling thread.
    static QGeoPositionInfoSource* createSimulatedSource(const QString& nmeaFile, QObject* parent);
    /// True when GeoClue answers on the system bus.
    static bool desktopHasLocationService();

    AuthorizationStatus authorizationStatus() const override;
    void requestWhenInUseAuthorization() override;
    void requestAlwaysAuthorization() override;
    void requestLocation() override;
    void startUpdatingLocation() override;
    void stopUpdatingLocation() override;

    bool isSimulated() const { return simulated_; }
    bool isUpdating() const { return updating_; }

private:
    /// A simulated route as read off the GUI thread: the chosen file, and the built-in walk when it was refused.
    struct LoadedRoute
    {
        QString file;
        NmeaRouteFile chosen;
        std::optional<NmeaRouteFile> builtIn;
    };

    bool authorized() const;
    void ensureSource();
    void routeLoaded(LoadedRoute loaded);
    void attachSource();
    void onPosition(const QGeoPositionInfo& info);
    /// Within `maximumSpeed`, as described there.
    bool isPlausible(const Location& location);
    void onError(QGeoPositionInfoSource::Error error);

    LocationAuthorization& authorization_;
    QPointer<QGeoPositionInfoSource> source_;
    bool simulated_ = false;
    bool loadingRoute_ = false;
    bool updating_ = false;
    bool oneShotPending_ = false;
    std::optional<Location> lastDelivered_;
    int jumpsInARow_ = 0;
};

} // namespace vexlo::location
