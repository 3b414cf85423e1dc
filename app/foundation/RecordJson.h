#pragma once
// The stored JSON form of the records: compact, keys sorted, dates as seconds since 2001-01-01 00:00:00 UTC,
// UUIDs upper-case, optional keys only when present. The writer gives byte for byte what QJsonDocument's
// compact form gives for the same object, so a stored text survives a parse and re-serialisation unchanged.
// These are the pieces every record's coder shares.

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

namespace vexlo {

/// The outcome of decoding one value: the value, or why it could not be read.
template <typename T> struct Decoded
{
    std::optional<T> value;
    QString error;
    /// The value was readable but impossible (a negative count, an hour outside 0 to 23).
    bool impossible = false;

    explicit operator bool() const { return value.has_value(); }
};

namespace RecordCoding {

/// Seconds between 1970-01-01 and 2001-01-01 (UTC).
inline constexpr qint64 referenceDateOffsetSeconds = 978307200;

double referenceSeconds(const QDateTime& date);
/// nullopt for a value that is no finite number inside the date range.
std::optional<QDateTime> dateFromReferenceSeconds(double seconds);

/// Appends `value` as QJsonDocument's compact form writes a JSON number.
void appendNumber(QByteArray& out, double value);
void appendInteger(QByteArray& out, qint64 value);
/// Appends `text` as a JSON string with QJsonDocument's escapes.
void appendString(QByteArray& out, QStringView text);
/// Appends `"key":`.
void appendKey(QByteArray& out, const char* key);
/// Appends the UUID in upper case, as a JSON string.
void appendUuid(QByteArray& out, const QUuid& uuid);
/// Appends the date as seconds since the reference date.
void appendDate(QByteArray& out, const QDateTime& date);
/// Appends `,"key":value` when there is a value.
void appendOptional(QByteArray& out, const char* key, const std::optional<double>& value);

template <typename T> Decoded<T> failure(QString error)
{
    return Decoded<T>{std::nullopt, std::move(error)};
}

template <typename T> Decoded<T> impossible(QString error)
{
    return Decoded<T>{std::nullopt, std::move(error), true};
}

QString missingOrInvalid(QLatin1String key);
bool isAbsent(const QJsonValue& value);
/// A JSON number that is a whole number inside 64 bits; none for anything else.
std::optional<qint64> integerOf(const QJsonValue& value);
/// A 36-character UUID text; none for anything else.
std::optional<QUuid> uuidOf(const QJsonValue& value);
/// A number of seconds since the reference date; none for anything else.
std::optional<QDateTime> dateOf(const QJsonValue& value);
/// Reads an optional number: absent or null gives nullopt, a value of another type is an error (false).
bool optionalNumber(const QJsonObject& object, QLatin1String key, std::optional<double>& out);

} // namespace RecordCoding
} // namespace vexlo
