/*
 * Turns recorded NMEA text into a list of fixes and replays them as a Qt position source. Reading
 * checks the file's kind and size, then parsing drops each sentence that is damaged or has no fix
 * and merges neighbouring ones of the same second. The replay runs on one timer shared by
 * continuous updates and single requests; each tick sends the next fix and wraps round at the end
 * of the route. The timer is started only for a route with fixes, which the index arithmetic
 * relies on.
 */
#include "platform/location/NmeaReplaySource.h"

#include "platform/core/Clock.h"
#include "platform/location/LocationService.h"

#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexlo::location {
namespace {

constexpr double knotsToMetresPerSecond = 0.514444;

// XORs the bytes between "$" and the last "*" and compares the result with the two hex digits
// after it. The bounds test makes sure both digits are there.
bool checksumMatches(const QByteArray& line)
{
    const auto star = line.lastIndexOf('*');
    if (!line.startsWith('$') || star < 1 || star + 3 > line.size())
        return false;
    char sum = 0;
    for (qsizetype i = 1; i < star; ++i)
        sum ^= line.at(i);
    bool ok = false;
    const int expected = line.mid(star + 1, 2).toInt(&ok, 16);
    // The cast matters where char is signed: a sum of 0xC7 would otherwise compare as -57 and not
    // match 199.
    return ok && expected == static_cast<uchar>(sum);
}

/// "ddmm.mmmm" (or "dddmm.mmmm") and a hemisphere to signed degrees.
std::optional<double> degrees(const QByteArray& value, const QByteArray& hemisphere, int degreeDigits)
{
    // With two degree digits, "4807.038" and "N" split into 48 and 7.038, giving 48 + 7.038 / 60 =
    // 48.1173; "S" would give -48.1173. Longitudes use three digits. An unknown hemisphere or a
    // missing minutes part gives nothing.
    bool okDegrees = false;
    bool okMinutes = false;
    const double d = value.left(degreeDigits).toDouble(&okDegrees);
    const double m = value.mid(degreeDigits).toDouble(&okMinutes);
    if (!okDegrees || !okMinutes || value.size() <= degreeDigits)
        return std::nullopt;
    const double result = d + m / 60.0;
    if (hemisphere == "S" || hemisphere == "W")
        return -result;
    if (hemisphere == "N" || hemisphere == "E")
        return result;
    return std::nullopt;
}

std::optional<double> number(const QByteArray& value)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

/// The bytes of a regular file of at most `maximumNmeaFileSize`, or why it is refused. Opening without blocking
/// keeps a FIFO from waiting for a writer; the type and size are checked on the opened file, not on its name.
std::optional<QByteArray> readRegularFile(const QString& path, QString& error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = qt_error_string(errno);
        return std::nullopt;
    }
    // Closes the descriptor on every return below.
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        error = qt_error_string(errno);
        return std::nullopt;
    }
    const auto tooLarge = [&] { return QStringLiteral("larger than %1 bytes").arg(maximumNmeaFileSize); };
    if (!S_ISREG(status.st_mode)) {
        error = QStringLiteral("not a regular file");
        return std::nullopt;
    }
    if (status.st_size > maximumNmeaFileSize) {
        error = tooLarge();
        return std::nullopt;
    }
    // One byte more than the limit tells a file that grew since fstat from one that fits.
    QByteArray data(maximumNmeaFileSize + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    // A read may return fewer bytes than asked for, so it repeats until the end of the file or a
    // full buffer. A read interrupted by a signal is tried again.
    while (filled < data.size()) {
        const ssize_t n = ::read(fd, data.data() + filled, static_cast<size_t>(data.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = qt_error_string(errno);
            return std::nullopt;
        }
        if (n == 0)
            break;
        filled += n;
    }
    if (filled > maximumNmeaFileSize) {
        error = tooLarge();
        return std::nullopt;
    }
    data.truncate(filled);
    return data;
}

} // namespace

// On failure the fixes are empty and the error says why; on success the error stays empty.
NmeaRouteFile readNmeaRouteFile(const QString& path)
{
    NmeaRouteFile result;
    std::optional<QByteArray> data;
    if (path.startsWith(QLatin1Char(':'))) {
        // A resource is built into the program: memory, never a FIFO or a device.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.size() <= maximumNmeaFileSize)
            data = file.readAll();
        else
            result.error =
                file.isOpen() ? QStringLiteral("larger than %1 bytes").arg(maximumNmeaFileSize) : file.errorString();
    } else {
        data = readRegularFile(path, result.error);
    }
    if (!data)
        return result;
    if (data->isEmpty()) {
        result.error = QStringLiteral("the file is empty");
        return result;
    }
    result.fixes = parseNmeaRoute(*data);
    if (result.fixes.isEmpty())
        result.error = QStringLiteral("no usable fix");
    return result;
}

QList<NmeaFix> parseNmeaRoute(const QByteArray& text)
{
    QList<NmeaFix> fixes;
    // Trimming removes the carriage return that NMEA lines end with, which would otherwise be left
    // after the split.
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (!checksumMatches(line))
            continue;
        const auto fields = line.left(line.lastIndexOf('*')).split(',');
        const QByteArray type = fields.first().mid(3); // after "$" and the two-letter talker
        // The counts cover the highest index read below: 9 for GGA and 8 for RMC.
        const bool gga = type == "GGA" && fields.size() >= 10;
        const bool rmc = type == "RMC" && fields.size() >= 9;
        if (!gga && !rmc)
            continue;
        // Fractions of a second are cut off, so several readings within one second share a time
        // and end up in one fix.
        const QTime time = QTime::fromString(QString::fromLatin1(fields[1].left(6)), QStringLiteral("HHmmss"));
        // RMC has its status in field 2, which moves the position one field further than in GGA.
        const int latIndex = gga ? 2 : 3;
        const auto lat = degrees(fields[latIndex], fields[latIndex + 1], 2);
        const auto lon = degrees(fields[latIndex + 2], fields[latIndex + 3], 3);
        const bool hasFix = gga ? fields[6] != "0" : fields[2] == "A";
        if (!time.isValid() || !lat || !lon || !hasFix || !Location::isValidCoordinate(*lat, *lon))
            continue;
        // GGA brings accuracy and altitude, RMC speed and course; sentences with the same time
        // fill one fix, and the later position wins. Only the last fix is compared, so the same
        // time on a later lap starts a new one.
        if (fixes.isEmpty() || fixes.last().time != time)
            fixes.append({time, *lat, *lon, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
        auto& fix = fixes.last();
        fix.latitude = *lat;
        fix.longitude = *lon;
        if (gga) {
            fix.hdop = number(fields[8]);
            fix.altitude = number(fields[9]);
        } else {
            // A negative speed over ground is no reading; how fast is too fast depends on the workout.
            if (const auto knots = number(fields[7]); knots && *knots >= 0)
                fix.speed = *knots * knotsToMetresPerSecond;
            fix.course = number(fields[8]);
        }
    }
    return fixes;
}

NmeaReplaySource::NmeaReplaySource(QList<NmeaFix> route, QObject* parent)
    : QGeoPositionInfoSource(parent), route_(std::move(route))
{
}

// The interval is only passed to the base class; the pace of the replay comes from delayAfter.
void NmeaReplaySource::setUpdateInterval(int msec)
{
    QGeoPositionInfoSource::setUpdateInterval(msec);
}

QGeoPositionInfo NmeaReplaySource::lastKnownPosition(bool) const
{
    return last_;
}

QGeoPositionInfoSource::PositioningMethods NmeaReplaySource::supportedPositioningMethods() const
{
    return SatellitePositioningMethods;
}

int NmeaReplaySource::minimumUpdateInterval() const
{
    return 100;
}

QGeoPositionInfoSource::Error NmeaReplaySource::error() const
{
    return NoError;
}

void NmeaReplaySource::startUpdates()
{
    // A second start changes nothing, and an empty route starts no timer, as tick divides by its
    // size.
    if (updating_ || route_.isEmpty())
        return;
    updating_ = true;
    if (!timer_.isActive())
        timer_.start(std::chrono::milliseconds(0));
}

void NmeaReplaySource::stopUpdates()
{
    updating_ = false;
    // A single request still waiting keeps the timer, so stopping the updates does not lose its
    // answer.
    if (!oneShot_)
        timer_.stop();
}

// Uses the next tick, at once if the timer is idle, else when it is due; requests made before that
// tick share its answer. The time-out argument is not used. An empty route reports its error right
// away.
void NmeaReplaySource::requestUpdate(int)
{
    if (route_.isEmpty()) {
        Q_EMIT errorOccurred(UpdateTimeoutError);
        return;
    }
    oneShot_ = true;
    if (!timer_.isActive())
        timer_.start(std::chrono::milliseconds(0));
}

void NmeaReplaySource::tick()
{
    const qsizetype index = next_;
    next_ = (next_ + 1) % route_.size();
    last_ = infoFor(route_.at(index));
    oneShot_ = false;
    // Restarted before the signal, so a receiver that calls stopUpdates from its slot really stops
    // the timer. Clearing oneShot_ earlier likewise lets a slot ask for another single update.
    if (updating_)
        timer_.start(std::chrono::milliseconds(delayAfter(index)));
    Q_EMIT positionUpdated(last_);
}

QGeoPositionInfo NmeaReplaySource::infoFor(const NmeaFix& fix) const
{
    QGeoCoordinate coordinate(fix.latitude, fix.longitude);
    if (fix.altitude)
        coordinate.setAltitude(*fix.altitude);
    // Stamped with the current time, not the file's, so a recorded route looks live. Values the
    // file lacked stay unset instead of becoming 0.
    QGeoPositionInfo info(coordinate, Clock::now());
    // HDOP is a factor without a unit; multiplying by the range error turns it into metres.
    if (fix.hdop)
        info.setAttribute(QGeoPositionInfo::HorizontalAccuracy, *fix.hdop * userEquivalentRangeError);
    if (fix.speed)
        info.setAttribute(QGeoPositionInfo::GroundSpeed, *fix.speed);
    if (fix.course)
        info.setAttribute(QGeoPositionInfo::Direction, *fix.course);
    return info;
}

int NmeaReplaySource::delayAfter(qsizetype index) const
{
    // The file's own pace; a jump back (a new lap, midnight) or a long gap becomes one second.
    const qsizetype following = (index + 1) % route_.size();
    // From 12:00:05 to 12:00:08 waits 3000 ms. From 23:59:59 to 00:00:00 the gap is negative, and
    // a 30-second pause is over the limit, so both wait 1000 ms. The last fix is measured against
    // the first, as the route repeats.
    const int gap = route_.at(index).time.msecsTo(route_.at(following).time);
    return gap > 0 && gap <= 10000 ? gap : 1000;
}

} // namespace vexlo::location
