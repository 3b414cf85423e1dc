/*
 * Reads typed values out of Qt's JSON classes and converts whole objects to and from compact text.
 * The readers are strict: a value of another JSON type gives none instead of a converted or
 * default value. Dates are stored as plain numbers of seconds, so reading one goes through
 * `readDouble` and then the shared reference date conversion.
 */
#include "app/foundation/JsonCoding.h"

#include "platform/core/ReferenceDate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariant>

#include <cmath>
#include <limits>

namespace vexlo::Json {

double secondsSinceReferenceDate(const QDateTime& date)
{
    return ReferenceDate::secondsSince(date);
}

std::optional<QDateTime> dateFromSecondsSinceReferenceDate(double seconds)
{
    return ReferenceDate::dateAt(seconds);
}

std::optional<double> readDouble(const QJsonValue& value)
{
    // An undefined value, as a missing key gives, is not a number either and so ends here, as does
    // a number inside quotes.
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<qint64> readInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // A number that Qt holds as an integer is taken exactly. Through a double, 9007199254740993
    // would come back as 9007199254740992, because doubles skip whole numbers beyond 2^53.
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    const double d = value.toDouble();
    // 2^63 is exactly representable; anything at or above it does not fit.
    constexpr double limit = 9223372036854775808.0;
    // So 1000.0 is accepted and 3.5 is not. The lower bound is inclusive because -2^63 itself
    // fits; the checks must precede the cast, which is undefined for values out of range.
    if (!std::isfinite(d) || d != std::trunc(d) || d >= limit || d < -limit)
        return std::nullopt;
    return static_cast<qint64>(d);
}

std::optional<QString> readString(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QDateTime> readDate(const QJsonValue& value)
{
    const auto seconds = readDouble(value);
    if (!seconds)
        return std::nullopt;
    return dateFromSecondsSinceReferenceDate(*seconds);
}

// Searches nested arrays and objects and stops at the first infinity or NaN, which JSON text has
// no way to write. Strings, booleans, null and empty containers count as finite.
bool isFinite(const QJsonValue& value)
{
    if (value.isDouble())
        return std::isfinite(value.toDouble());
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (const auto& element : array) {
            if (!isFinite(element))
                return false;
        }
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!isFinite(it.value()))
                return false;
        }
    }
    return true;
}

QString text(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<QJsonObject> objectFromText(QStringView jsonText)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(jsonText.toUtf8(), &error);
    // Text that parses but has an array at the top level is refused as well.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace vexlo::Json
