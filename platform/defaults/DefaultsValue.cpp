/*
 * Brings variants into the few types a suite stores, compares them strictly, and turns lists and
 * dictionaries into CBOR bytes and back. normalized() comes first: typeOf(), same() and
 * encodeContainer() go by exact type ids and expect its output. Encoding and decoding walk nested
 * values recursively, and one element that cannot be decoded makes decodeContainer() give up the
 * whole container. The functions share no changing state, and those that return an optional report
 * failure as nullopt.
 */
#include "platform/defaults/DefaultsValue.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace vexlo::DefaultsValue {

// Works recursively: containers are rebuilt element by element, and the first element that cannot
// be stored makes the whole call return nullopt, so a container is never accepted in part. Smaller
// number types are widened and a QStringList becomes a QVariantList, which leaves one type id for
// each kind of value.
std::optional<QVariant> normalized(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QVariant(value.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UShort:
    case QMetaType::UInt:
        return QVariant(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        // The bound must be checked before the cast: 9223372036854775807 passes, while
        // 9223372036854775808 would turn into a negative qint64 and is refused.
        if (u > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return QVariant(static_cast<qint64>(u));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        if (!date.isValid())
            return std::nullopt;
        return QVariant(date.toUTC());
    }
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString& s : value.toStringList())
            list.append(s);
        return QVariant(list);
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant& element : value.toList()) {
            auto n = normalized(element);
            if (!n)
                return std::nullopt;
            list.append(*n);
        }
        return QVariant(list);
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap map;
        if (value.typeId() == QMetaType::QVariantMap) {
            const QVariantMap in = value.toMap();
            for (auto it = in.begin(); it != in.end(); ++it) {
                auto n = normalized(it.value());
                if (!n)
                    return std::nullopt;
                map.insert(it.key(), *n);
            }
        } else {
            // Inserting into a QVariantMap sorts the keys, so a hash and a map with the same
            // entries give the same canonical value.
            const QVariantHash in = value.toHash();
            for (auto it = in.begin(); it != in.end(); ++it) {
                auto n = normalized(it.value());
                if (!n)
                    return std::nullopt;
                map.insert(it.key(), *n);
            }
        }
        return QVariant(map);
    }
    default:
        return std::nullopt;
    }
}

// Matches type ids without converting: a QVariant holding the int 5 gives nullopt, and its
// normalized() form, a qint64, gives Integer. A container is judged by its outer type alone; its
// elements are not looked at.
std::optional<DefaultsType> typeOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return DefaultsType::Bool;
    case QMetaType::LongLong:
        return DefaultsType::Integer;
    case QMetaType::Double:
        return DefaultsType::Double;
    case QMetaType::QString:
        return DefaultsType::String;
    case QMetaType::QByteArray:
        return DefaultsType::Data;
    case QMetaType::QDateTime:
        return DefaultsType::Date;
    case QMetaType::QVariantList:
        return DefaultsType::List;
    case QMetaType::QVariantMap:
        return DefaultsType::Dictionary;
    default:
        return std::nullopt;
    }
}

namespace {

struct TypeNameEntry
{
    DefaultsType type;
    const char* name;
};

// Both directions of the name lookup read this one table, so a new DefaultsType needs a row here,
// or typeName() returns a null string for it.
constexpr TypeNameEntry typeNames[] = {
    {DefaultsType::Bool, "bool"},     {DefaultsType::Integer, "integer"},
    {DefaultsType::Double, "double"}, {DefaultsType::String, "string"},
    {DefaultsType::Data, "data"},     {DefaultsType::Date, "date"},
    {DefaultsType::List, "list"},     {DefaultsType::Dictionary, "dictionary"},
};

// Expects a canonical value. Anything else becomes Undefined, which fromCbor() refuses, so one
// such element makes the whole container unreadable later.
QCborValue toCbor(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QCborValue(value.toBool());
    case QMetaType::LongLong:
        return QCborValue(value.toLongLong());
    case QMetaType::Double:
        return QCborValue(value.toDouble());
    case QMetaType::QString:
        return QCborValue(value.toString());
    case QMetaType::QByteArray:
        return QCborValue(value.toByteArray());
    case QMetaType::QDateTime:
        // The standard date-time tag: Qt writes it as ISO 8601 text with milliseconds.
        return QCborValue(value.toDateTime().toUTC());
    case QMetaType::QVariantList: {
        QCborArray array;
        for (const QVariant& element : value.toList())
            array.append(toCbor(element));
        return array;
    }
    case QMetaType::QVariantMap: {
        QCborMap map;
        const QVariantMap in = value.toMap();
        for (auto it = in.begin(); it != in.end(); ++it)
            map.insert(it.key(), toCbor(it.value()));
        return map;
    }
    default:
        return QCborValue(QCborValue::Undefined);
    }
}

// Rebuilds the canonical form directly. The outermost value has depth 0 and each nesting level
// adds one: a value at depth 64 is accepted, one at depth 65 fails. A failure at any level travels
// up and discards the whole container.
std::optional<QVariant> fromCbor(const QCborValue& value, int depth)
{
    if (depth > 64)
        return std::nullopt; // stored bytes are outside input: bound the recursion
    switch (value.type()) {
    case QCborValue::False:
    case QCborValue::True:
        return QVariant(value.toBool());
    case QCborValue::Integer:
        return QVariant(value.toInteger());
    case QCborValue::Double:
        return QVariant(value.toDouble());
    case QCborValue::String:
        return QVariant(value.toString());
    case QCborValue::ByteArray:
        return QVariant(value.toByteArray());
    case QCborValue::DateTime: {
        const QDateTime date = value.toDateTime();
        if (!date.isValid())
            return std::nullopt;
        return QVariant(date.toUTC());
    }
    case QCborValue::Array: {
        QVariantList list;
        for (const QCborValue element : value.toArray()) {
            auto v = fromCbor(element, depth + 1);
            if (!v)
                return std::nullopt;
            list.append(*v);
        }
        return QVariant(list);
    }
    case QCborValue::Map: {
        QVariantMap map;
        const QCborMap in = value.toMap();
        for (auto it = in.begin(); it != in.end(); ++it) {
            // CBOR permits keys of any type, but a QVariantMap holds only text keys, so a map with
            // an integer key is refused rather than converted.
            if (!it.key().isString())
                return std::nullopt;
            auto v = fromCbor(it.value(), depth + 1);
            if (!v)
                return std::nullopt;
            map.insert(it.key().toString(), *v);
        }
        return QVariant(map);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

QString typeName(DefaultsType type)
{
    for (const auto& entry : typeNames)
        if (entry.type == type)
            return QString::fromLatin1(entry.name);
    return {};
}

std::optional<DefaultsType> typeFromName(const QString& name)
{
    for (const auto& entry : typeNames)
        if (name == QLatin1String(entry.name))
            return entry.type;
    return std::nullopt;
}

bool same(const QVariant& a, const QVariant& b)
{
    // Comparing type ids first keeps 1 apart from 1.0, and it means the conversions below never
    // change a value.
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::Double: {
        // Bitwise, so that NaN equals itself and -0.0 differs from 0.0 as stored.
        const double x = a.toDouble();
        const double y = b.toDouble();
        return std::bit_cast<quint64>(x) == std::bit_cast<quint64>(y);
    }
    case QMetaType::QDateTime:
        // Compares instants to the millisecond, so the same moment given in another time zone
        // counts as equal.
        return a.toDateTime().toMSecsSinceEpoch() == b.toDateTime().toMSecsSinceEpoch();
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList();
        const QVariantList y = b.toList();
        if (x.size() != y.size())
            return false;
        // Elements go through same() again because == on the lists would bring back QVariant's
        // loose comparison: [1] and [1.0] must differ.
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!same(x[i], y[i]))
                return false;
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap();
        const QVariantMap y = b.toMap();
        if (x.size() != y.size())
            return false;
        // A QVariantMap iterates in key order, so with equal sizes both iterators can advance
        // together and jt cannot run past the end. The maps {"a":1} and {"b":1} differ at the
        // first key.
        for (auto it = x.begin(), jt = y.begin(); it != x.end(); ++it, ++jt)
            if (it.key() != jt.key() || !same(it.value(), jt.value()))
                return false;
        return true;
    }
    default:
        return a == b;
    }
}

QByteArray encodeContainer(const QVariant& value)
{
    return toCbor(value).toCbor();
}

// The bytes must parse as CBOR, hold nothing but types a suite stores, and have the expected outer
// type. Bytes that hold an array give nullopt when Dictionary is expected, so a caller never
// receives a container of the wrong kind.
std::optional<QVariant> decodeContainer(const QByteArray& bytes, DefaultsType expected)
{
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError)
        return std::nullopt;
    auto decoded = fromCbor(value, 0);
    if (!decoded || typeOf(*decoded) != expected)
        return std::nullopt;
    return decoded;
}

} // namespace vexlo::DefaultsValue
