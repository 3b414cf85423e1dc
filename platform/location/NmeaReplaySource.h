#pragma once

#include "platform/core/Timer.h"

#include <QGeoPositionInfoSource>

#include <optional>

namespace vexlo::location {

/// One fix read from an NMEA route: the GGA and RMC sentences of one moment merged.
struct NmeaFix
{
    QTime time;
    double latitude = 0;
    double longitude = 0;
    std::optional<double> altitude;
    std::optional<double> hdop;
    std::optional<double> speed;  ///< metres per second
    std::optional<double> course; ///< degrees
};

/// Reads GGA and RMC sentences (any talker); lines with a wrong checksum, no fix or bad fields are skipped.
QList<NmeaFix> parseNmeaRoute(const QByteArray& text);

/// A route read from a file, or why the file was refused (`error` empty when `fixes` were read).
struct NmeaRouteFile
{
    QList<NmeaFix> fixes;
    QString error;
};

/// The largest route file read; the built-in routes are under 200 kB.
inline constexpr qint64 maximumNmeaFileSize = 4 * 1024 * 1024;

/// Reads the route in `path`: a regular file of at most `maximumNmeaFileSize` bytes with at least one fix, or a
/// resource (":/..."). A FIFO or a device is refused without waiting on it. Reads the disk: not on the GUI thread.
NmeaRouteFile readNmeaRouteFile(const QString& path);

/// Replays a route at the pace of its own time stamps and starts over at its end, as a position source.
/// (Qt's own NMEA simulation stops, or spins, when the times run backwards at the start of a new lap.)
/// Each fix is stamped with the moment it is delivered.
class NmeaReplaySource final : public QGeoPositionInfoSource
{
    Q_OBJECT
public:
    /// Horizontal accuracy of a fix = HDOP x this (metres), as a receiver estimates it.
    static constexpr double userEquivalentRangeError = 5.0;

    NmeaReplaySource(QList<NmeaFix> route, QObject* parent = nullptr);

    void setUpdateInterval(int msec) override;
    QGeoPositionInfo lastKnownPosition(bool fromSatellitePositioningMethodsOnly = false) const override;
    PositioningMethods supportedPositioningMethods() const override;
    int minimumUpdateInterval() const override;
    Error error() const override;

public Q_SLOTS:
    void startUpdates() override;
    void stopUpdates() override;
    void requestUpdate(int timeout = 0) override;

private:
    void tick();
    QGeoPositionInfo infoFor(const NmeaFix& fix) const;
    int delayAfter(qsizetype index) const;

    QList<NmeaFix> route_;
    qsizetype next_ = 0;
    bool updating_ = false;
    bool oneShot_ = false;
    Timer timer_{this, [this] { tick(); }};
    QGeoPositionInfo last_;
};

} // namespace vexlo::location
