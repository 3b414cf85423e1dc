/*
 * Turns loosely typed stored variants into exact types, giving none for another type instead of
 * letting QVariant convert it. The codecs call these functions, and a key falls back to its
 * default on none. The rest picks a key's suite and registers its default there.
 */
#include "app/settings/SettingsKey.h"

#include <QJsonArray>

#include <cmath>

namespace vexlo {

namespace SettingsCoding {

std::optional<bool> decodeBool(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::Bool)
        return std::nullopt;
    return stored.toBool();
}

std::optional<qint64> decodeInteger(const QVariant& stored)
{
    switch (stored.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        return stored.toLongLong();
    case QMetaType::ULongLong: {
        const qulonglong value = stored.toULongLong();
        // Anything above 2^63 - 1 would come out negative from the cast.
        if (value > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return static_cast<qint64>(value);
    }
    case QMetaType::Double: {
        // A whole double within range reads as that integer; a fraction, NaN or infinity does not.
        const double value = stored.toDouble();
        // This is 2^63, which a double holds exactly while the largest qint64 it cannot; hence the
        // upper bound is excluded and -2^63 still passes.
        constexpr double limit = 9223372036854775808.0;
        if (!std::isfinite(value) || value != std::trunc(value) || value >= limit || value < -limit)
            return std::nullopt;
        return static_cast<qint64>(value);
    }
    default:
        return std::nullopt;
    }
}

// A stored whole number such as 5 reads as 5.0, but the unsigned types that decodeInteger takes
// give none here.
std::optional<double> decodeDouble(const QVariant& stored)
{
    switch (stored.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return stored.toDouble();
    default:
        return std::nullopt;
    }
}

std::optional<QString> decodeString(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

std::optional<QDateTime> decodeDate(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    const QDateTime date = stored.toDateTime();
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QStringList> decodeStringList(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::QStringList)
        return stored.toStringList();
    // The codec writes a QVariantList, so each element's type is checked; a single one that is not
    // text makes the whole list unreadable.
    if (stored.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList result;
    const QVariantList list = stored.toList();
    result.reserve(list.size());
    for (const auto& element : list) {
        if (element.typeId() != QMetaType::QString)
            return std::nullopt;
        result.append(element.toString());
    }
    return result;
}

QString jsonScalarText(const QJsonValue& value)
{
    // QJsonDocument writes only arrays and objects: write a one-element array and take its inside.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // The text classic is written as ["classic"]; dropping the first and last byte leaves it with
    // its quotes.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

std::optional<QJsonValue> jsonScalarFromText(const QVariant& stored)
{
    const auto text = decodeString(stored);
    if (!text)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson("[" + text->toUtf8() + "]", &error);
    // Empty text parses to no element and 1,2 to two, so only a single value gets through.
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    const QJsonValue value = document.array().first();
    if (value.isArray() || value.isObject())
        return std::nullopt;
    return value;
}

} // namespace SettingsCoding

DefaultsSuite& suiteOfKind(SettingsSuiteKind kind)
{
    return kind == SettingsSuiteKind::standard ? DefaultsSuite::standard() : settingsSuite();
}

void SettingsKeyBase::registerDefault(DefaultsSuite& suite) const
{
    const QVariant stored = storedDefault();
    if (stored.isValid())
        suite.registerDefaults({{name_, stored}});
}

} // namespace vexlo
