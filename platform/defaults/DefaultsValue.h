#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace vexlo {

/// The kinds of value a defaults suite stores, as the platform types them.
enum class DefaultsType { Bool, Integer, Double, String, Data, Date, List, Dictionary };

namespace DefaultsValue {

/// `value` in the suite's canonical form (bool, qint64, double, QString, QByteArray, UTC QDateTime,
/// QVariantList, QVariantMap, nested), or nullopt when it holds something a suite cannot store
/// (an invalid date, an unsigned integer beyond 64-bit signed range, a null, any other type).
std::optional<QVariant> normalized(const QVariant& value);

/// The type of a canonical value; nullopt for anything else.
std::optional<DefaultsType> typeOf(const QVariant& value);

/// "bool", "integer", "double", "string", "data", "date", "list", "dictionary".
QString typeName(DefaultsType type);
std::optional<DefaultsType> typeFromName(const QString& name);

/// Equal in type and value, element by element. QVariant's own == treats 1, 1.0 and true as equal.
bool same(const QVariant& a, const QVariant& b);

/// Lists and dictionaries as CBOR, which keeps integers, doubles, data and dates apart.
QByteArray encodeContainer(const QVariant& value);
std::optional<QVariant> decodeContainer(const QByteArray& bytes, DefaultsType expected);

} // namespace DefaultsValue
} // namespace vexlo
