#include "app/foundation/RecordJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace vexlo::RecordCoding {

QString missingOrInvalid(QLatin1String key)
{
    return QStringLiteral("missing or invalid \"%1\"").arg(key);
}

bool isAbsent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

std::optional<qint64> integerOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (d != std::trunc(d))
        return std::nullopt;
    constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
    const qint64 i = value.toInteger(sentinel);
    if (i == sentinel && d != static_cast<double>(sentinel))
        return std::nullopt;
    return i;
}

std::optional<QUuid> uuidOf(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (text.size() != 36)
        return std::nullopt;
    const QUuid uuid = QUuid::fromString(text);
    if (uuid.isNull() && text != QLatin1String("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return uuid;
}

std::optional<QDateTime> dateOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return dateFromReferenceSeconds(value.toDouble());
}

void appendKey(QByteArray& out, const char* key)
{
    out += '"';
    out += key;
    out += "\":";
}

void appendUuid(QByteArray& out, const QUuid& uuid)
{
    out += '"';
    out += uuid.toByteArray(QUuid::WithoutBraces).toUpper();
    out += '"';
}

void appendDate(QByteArray& out, const QDateTime& date)
{
    appendNumber(out, referenceSeconds(date));
}

void appendOptional(QByteArray& out, const char* key, const std::optional<double>& value)
{
    if (!value)
        return;
    out += ',';
    appendKey(out, key);
    appendNumber(out, *value);
}

// Reads an optional number: absent or null gives nullopt, a value of another type is an error.
bool optionalNumber(const QJsonObject& object, QLatin1String key, std::optional<double>& out)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return true;
    if (!value.isDouble())
        return false;
    out = value.toDouble();
    return true;
}

double referenceSeconds(const QDateTime& date)
{
    const qint64 msecs = date.toMSecsSinceEpoch() - referenceDateOffsetSeconds * 1000;
    return static_cast<double>(msecs) / 1000.0;
}

std::optional<QDateTime> dateFromReferenceSeconds(double seconds)
{
    // QDateTime keeps milliseconds; the range keeps the conversion well inside 64 bits.
    constexpr double limit = 1.0e14;
    if (!std::isfinite(seconds) || std::abs(seconds) > limit)
        return std::nullopt;
    const auto msecs = static_cast<qint64>(std::llround(seconds * 1000.0)) + referenceDateOffsetSeconds * 1000;
    QDateTime date = QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void appendInteger(QByteArray& out, qint64 value)
{
    char buffer[24];
    char* end = buffer + sizeof buffer;
    char* p = end;
    quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--p = '-';
    out.append(p, end - p);
}

void appendNumber(QByteArray& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null"; // as QJsonDocument writes infinities and NaN
        return;
    }
    const double magnitude = std::abs(value);
    if (value == std::trunc(value) && magnitude < 9007199254740992.0) {
        // Whole numbers print as integers; below 2^53 the double holds the integer exactly.
        appendInteger(out, static_cast<qint64>(value));
        return;
    }
    const bool integral = value == std::trunc(value) && magnitude < 18446744073709551616.0;
    out += QByteArray::number(value, integral ? 'f' : 'g', QLocale::FloatingPointShortest);
}

void appendString(QByteArray& out, QStringView text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    qsizetype plainStart = 0;
    auto flushPlain = [&](qsizetype upTo) {
        if (upTo > plainStart)
            out += text.mid(plainStart, upTo - plainStart).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        flushPlain(i);
        plainStart = i + 1;
        out += '\\';
        switch (c) {
        case u'"':
            out += '"';
            break;
        case u'\\':
            out += '\\';
            break;
        case u'\b':
            out += 'b';
            break;
        case u'\f':
            out += 'f';
            break;
        case u'\n':
            out += 'n';
            break;
        case u'\r':
            out += 'r';
            break;
        case u'\t':
            out += 't';
            break;
        default:
            out += "u00";
            out += hex[(c >> 4) & 0xf];
            out += hex[c & 0xf];
        }
    }
    flushPlain(text.size());
    out += '"';
}

} // namespace vexlo::RecordCoding
