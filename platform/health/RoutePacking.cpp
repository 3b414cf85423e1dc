/*
 * Turns a run of route locations into one compact byte value and back without losing a bit. The
 * value starts with a format byte and a location count; each location then gives its time step,
 * four bytes of 4-bit codes and the bytes those codes announce. Packing and unpacking carry the
 * same state from one location to the next, the previous time and the previous bits of each
 * figure, so a run can only be read from its beginning and the two loops must change together.
 * Input that is cut short, has bytes left over or uses an unknown code gives no locations at all.
 */
#include "platform/health/RoutePacking.h"

#include <QTimeZone>

#include <array>
#include <bit>
#include <cmath>

namespace vexlo::health::packing {
namespace {

constexpr char formatByte = 1;
constexpr int figureCount = 7;

// The order of this array is the stored order. `setFigures` relies on the same positions, so a
// figure moved in only one of them would read back as another one.
std::array<double, figureCount> figures(const Location& location)
{
    return {location.latitude,         location.longitude, location.altitude, location.horizontalAccuracy,
            location.verticalAccuracy, location.course,    location.speed};
}

void setFigures(Location& location, const std::array<double, figureCount>& values)
{
    location.latitude = values[0];
    location.longitude = values[1];
    location.altitude = values[2];
    location.horizontalAccuracy = values[3];
    location.verticalAccuracy = values[4];
    location.course = values[5];
    location.speed = values[6];
}

/// True when `value` reads back exactly from one signed byte (negative zero does not).
bool fitsInByte(double value)
{
    // NaN fails the range comparisons and takes the bytewise path. Negative zero compares equal to
    // 0, hence the sign test: one byte would bring it back as plain zero.
    return value >= -128 && value <= 127 && std::trunc(value) == value && !(value == 0 && std::signbit(value));
}

/// How a figure is stored: 0 .. 8, the bits that differ from the same figure of the location before (its
/// leading bytes that stay alike are left out, 8 when all do); smallWhole, one signed byte.
constexpr quint8 smallWhole = 9;
// Two codes share a byte, so seven figures need (7 + 1) / 2 = 4 bytes; the high half of the last
// one stays 0.
constexpr int codeBytes = (figureCount + 1) / 2;

void appendVarint(QByteArray& out, quint64 value)
{
    // Seven bits a byte, lowest first, the top bit set while more follow: 300 becomes 0xAC 0x02.
    while (value >= 0x80) {
        out.append(char((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

quint64 zigzag(qint64 value)
{
    // Keeps small steps short in either direction: 0, -1, 1, -2 become 0, 1, 2, 3. Without it a
    // step back in time would take ten bytes.
    return (quint64(value) << 1) ^ quint64(value >> 63);
}

qint64 unzigzag(quint64 value)
{
    return qint64(value >> 1) ^ -qint64(value & 1);
}

/// Reads from a packed value, failing once past its end.
class Reader
{
public:
    explicit Reader(const QByteArray& data) : data_(data) {}

    bool byte(quint8& value)
    {
        if (at_ >= data_.size())
            return false;
        value = quint8(data_[at_++]);
        return true;
    }

    bool varint(quint64& value)
    {
        value = 0;
        // Shifts run from 0 to 63, so at most ten bytes are read; a tenth byte that still
        // announces another one is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            quint8 next = 0;
            if (!byte(next))
                return false;
            value |= quint64(next & 0x7f) << shift;
            if (!(next & 0x80))
                return true;
        }
        return false;
    }

    bool atEnd() const { return at_ == data_.size(); }

private:
    // A reference, not a copy: the packed bytes must outlive the reader.
    const QByteArray& data_;
    qsizetype at_ = 0;
};

} // namespace

QByteArray packLocations(std::span<const Location> locations)
{
    QByteArray out;
    out.reserve(2 + qsizetype(locations.size()) * 40);
    out.append(formatByte);
    appendVarint(out, locations.size());
    // The first location has nothing before it, so its step from 0 is its whole time since the
    // epoch.
    qint64 previousTime = 0;
    std::array<quint64, figureCount> previous{};
    for (const Location& location : locations) {
        const qint64 time = location.timestamp.toMSecsSinceEpoch();
        appendVarint(out, zigzag(time - previousTime));
        previousTime = time;
        const auto values = figures(location);
        std::array<quint8, codeBytes> codes{};
        QByteArray bytes;
        for (int i = 0; i < figureCount; ++i) {
            const double value = values[size_t(i)];
            const auto bits = std::bit_cast<quint64>(value);
            quint8 code = 0;
            if (fitsInByte(value)) {
                code = smallWhole;
                bytes.append(char(qint8(value)));
            } else {
                // Equal leading bytes cancel to zero. A difference of 0x123456789A has 27 leading
                // zero bits, so the code is 27 / 8 = 3 and five bytes follow, lowest first; an
                // unchanged figure gets code 8 and no bytes.
                const quint64 changed = bits ^ previous[size_t(i)];
                code = quint8(std::countl_zero(changed) / 8);
                for (int b = 0; b < 8 - code; ++b)
                    bytes.append(char((changed >> (8 * b)) & 0xff));
            }
            // Kept for small whole figures too, because the reader also compares the next location
            // with their full bits.
            previous[size_t(i)] = bits;
            codes[size_t(i / 2)] |= quint8(code << (4 * (i % 2)));
        }
        out.append(reinterpret_cast<const char*>(codes.data()), codeBytes);
        out.append(bytes);
    }
    return out;
}

std::optional<std::vector<Location>> unpackLocations(const QByteArray& packed)
{
    Reader reader(packed);
    quint8 format = 0;
    quint64 count = 0;
    // Each location takes at least five bytes: a bound on the count before anything is reserved.
    if (!reader.byte(format) || format != formatByte || !reader.varint(count) || count > quint64(packed.size()))
        return std::nullopt;
    std::vector<Location> locations;
    locations.reserve(size_t(count));
    qint64 time = 0;
    std::array<quint64, figureCount> previous{};
    for (quint64 n = 0; n < count; ++n) {
        quint64 delta = 0;
        std::array<quint8, codeBytes> codes{};
        if (!reader.varint(delta))
            return std::nullopt;
        for (quint8& code : codes) {
            if (!reader.byte(code))
                return std::nullopt;
        }
        time += unzigzag(delta);
        std::array<double, figureCount> values{};
        for (int i = 0; i < figureCount; ++i) {
            const quint8 code = (codes[size_t(i / 2)] >> (4 * (i % 2))) & 0x0f;
            quint64 bits = 0;
            if (code == smallWhole) {
                quint8 byte = 0;
                if (!reader.byte(byte))
                    return std::nullopt;
                // The cast through a signed byte restores negatives: 0xFF is -1, not 255.
                bits = std::bit_cast<quint64>(double(qint8(byte)));
            } else if (code <= 8) {
                quint64 changed = 0;
                for (int b = 0; b < 8 - code; ++b) {
                    quint8 byte = 0;
                    if (!reader.byte(byte))
                        return std::nullopt;
                    changed |= quint64(byte) << (8 * b);
                }
                bits = changed ^ previous[size_t(i)];
            } else {
                return std::nullopt;
            }
            previous[size_t(i)] = bits;
            values[size_t(i)] = std::bit_cast<double>(bits);
        }
        Location location;
        setFigures(location, values);
        location.timestamp = QDateTime::fromMSecsSinceEpoch(time, QTimeZone::utc());
        locations.push_back(location);
    }
    // Bytes after the last announced location mean the count and the content disagree, so the
    // value is refused.
    if (!reader.atEnd())
        return std::nullopt;
    return locations;
}

} // namespace vexlo::health::packing
