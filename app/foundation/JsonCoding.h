#pragma once

// The JSON form of stored records: dates as seconds since 2001-01-01 UTC, numbers read strictly,
// compact text. Nothing here throws; a value that cannot be read gives none.

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <concepts>
#include <optional>

namespace vexlo::Json {

/// Seconds from 2001-01-01 00:00 UTC to `date` (the platform's reference date).
double secondsSinceReferenceDate(const QDateTime& date);
/// The moment that many seconds after the reference date, in UTC; none when out of range.
std::optional<QDateTime> dateFromSecondsSinceReferenceDate(double seconds);

/// A JSON number.
std::optional<double> readDouble(const QJsonValue& value);
/// A JSON number that is a whole number within the 64-bit range.
std::optional<qint64> readInteger(const QJsonValue& value);
std::optional<QString> readString(const QJsonValue& value);
/// A JSON number read as seconds since the reference date.
std::optional<QDateTime> readDate(const QJsonValue& value);
/// A present key of null reads as absent, like a missing one.
inline bool isAbsent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

/// False when the value holds a NaN or an infinity somewhere, which JSON cannot carry.
bool isFinite(const QJsonValue& value);

/// Compact UTF-8 JSON text of the object (keys come out sorted).
QString text(const QJsonObject& object);
/// The object that the text holds; none for malformed JSON or JSON that is not an object.
std::optional<QJsonObject> objectFromText(QStringView text);

/// A record coded to a JSON object by field name.
template <typename T>
concept Record = requires(const T& record, const QJsonObject& object)
{
    {
        record.toJson()
        } -> std::same_as<QJsonObject>;
    {
        T::fromJson(object)
        } -> std::same_as<std::optional<T>>;
};

/// The record's JSON text; none when a field holds a number JSON cannot carry.
template <Record T> std::optional<QString> encode(const T& record)
{
    const QJsonObject object = record.toJson();
    if (!isFinite(object))
        return std::nullopt;
    return text(object);
}

template <Record T> std::optional<T> decode(QStringView jsonText)
{
    const auto object = objectFromText(jsonText);
    if (!object)
        return std::nullopt;
    return T::fromJson(*object);
}

} // namespace vexlo::Json
