/*
 * Turns watch dictionaries into the type-tagged JSON of the link and back, and into one line for a
 * person. kindOf alone decides which QVariant types count as property-list values; the key check,
 * the encoder and the printer all go through it, so a kind added there needs a branch in both
 * toJson and readable, and a matching tag in fromJson. Nothing is kept between calls. Either
 * conversion gives the whole dictionary or none: one bad value refuses all of it.
 */
#include "platform/watch/PropertyList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLocale>

#include <cmath>
#include <limits>

namespace vexlo::watch::PropertyList {

namespace {

// The tags are the wire format: toJson writes them and fromJson compares against them, so changing
// one cuts off a peer built with the old spelling.
const QString boolTag = QStringLiteral("bool");
const QString intTag = QStringLiteral("int");
const QString doubleTag = QStringLiteral("double");
const QString stringTag = QStringLiteral("string");
const QString dataTag = QStringLiteral("data");

} // namespace

// Goes by the type the variant holds, not by what it could convert to: the text "42" stays text
// and never becomes a whole number.
std::optional<Kind> kindOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Kind::boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Kind::integer;
    case QMetaType::ULongLong:
        // Whole numbers are read with toLongLong later on, where anything above
        // 9223372036854775807 would wrap to a negative number, so it counts as unsupported here.
        if (value.toULongLong() > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return Kind::integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::real;
    case QMetaType::QString:
        return Kind::text;
    case QMetaType::QByteArray:
        return Kind::data;
    default:
        return std::nullopt;
    }
}

// Looks at types only: a dictionary that passes can still be refused by toJson, for a double that
// is infinite or not a number.
std::optional<QString> unsupportedKey(const Dictionary& dictionary)
{
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        if (!kindOf(it.value()))
            return it.key();
    }
    return std::nullopt;
}

std::optional<QJsonObject> toJson(const Dictionary& dictionary)
{
    QJsonObject out;
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        const auto kind = kindOf(it.value());
        if (!kind)
            return std::nullopt;
        QJsonObject tagged;
        switch (*kind) {
        case Kind::boolean:
            tagged.insert(boolTag, it.value().toBool());
            break;
        case Kind::integer:
            // As text: a JSON number is a double and loses whole numbers beyond 2^53.
            tagged.insert(intTag, QString::number(it.value().toLongLong()));
            break;
        case Kind::real: {
            const double value = it.value().toDouble();
            // JSON has no form for infinity or NaN; written anyway, the value would turn into null
            // and fromJson would refuse the frame at the other end.
            if (!std::isfinite(value))
                return std::nullopt;
            tagged.insert(doubleTag, value);
            break;
        }
        case Kind::text:
            tagged.insert(stringTag, it.value().toString());
            break;
        case Kind::data:
            // JSON text cannot carry arbitrary bytes; base64 is plain ASCII, so Latin-1 loses
            // nothing.
            tagged.insert(dataTag, QString::fromLatin1(it.value().toByteArray().toBase64()));
            break;
        }
        out.insert(it.key(), tagged);
    }
    return out;
}

// An empty object is a valid, empty dictionary, not a failure.
std::optional<Dictionary> fromJson(const QJsonObject& object)
{
    Dictionary out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isObject())
            return std::nullopt;
        const QJsonObject tagged = it.value().toObject();
        // Exactly one tag: {"int": "1", "bool": true} is refused rather than one of the two
        // picked.
        if (tagged.size() != 1)
            return std::nullopt;
        const QString tag = tagged.begin().key();
        const QJsonValue value = tagged.begin().value();
        // Tag and JSON type must both fit. {"int": 42} matches no branch and is refused, because
        // whole numbers travel as text.
        if (tag == boolTag && value.isBool()) {
            out.insert(it.key(), value.toBool());
        } else if (tag == intTag && value.isString()) {
            bool ok = false;
            // Text that is no number, or is out of range such as "9223372036854775808", clears ok.
            // Whatever integer type was sent, it arrives as a qint64.
            const qint64 number = value.toString().toLongLong(&ok);
            if (!ok)
                return std::nullopt;
            out.insert(it.key(), number);
        } else if (tag == doubleTag && value.isDouble()) {
            out.insert(it.key(), value.toDouble());
        } else if (tag == stringTag && value.isString()) {
            out.insert(it.key(), value.toString());
        } else if (tag == dataTag && value.isString()) {
            // Without the abort option, stray characters would be skipped and different bytes
            // delivered without notice.
            const auto decoded =
                QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return std::nullopt;
            out.insert(it.key(), *decoded);
        } else {
            return std::nullopt;
        }
    }
    return out;
}

QString readable(const Dictionary& dictionary)
{
    QStringList parts;
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) { // QVariantMap iterates in key order
        QString shown;
        const QVariant& value = it.value();
        // An unsupported value does not fail the line; it is shown as whatever text toString makes
        // of it.
        switch (kindOf(value).value_or(Kind::text)) {
        case Kind::boolean:
            shown = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
            break;
        case Kind::integer:
            shown = QString::number(value.toLongLong());
            break;
        case Kind::real: {
            // A double always shows a point or an exponent, so that 3.0 reads apart from the whole number 3.
            shown = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
            // 3.0 formats as "3" and becomes "3.0"; 1e+20 has its exponent already, and the "n"
            // leaves "inf" and "nan" alone.
            if (!shown.contains(QLatin1Char('.')) && !shown.contains(QLatin1Char('e')) &&
                !shown.contains(QLatin1Char('n')))
                shown += QStringLiteral(".0");
            break;
        }
        case Kind::text: {
            // A JSON document holds an array or object at the top, so the text goes into an array
            // of one and the brackets are cut off again. Quotes and line breaks come out escaped,
            // which keeps the result on one line.
            const QJsonArray quoted{value.toString()};
            const QByteArray json = QJsonDocument(quoted).toJson(QJsonDocument::Compact);
            shown = QString::fromUtf8(json.mid(1, json.size() - 2));
            break;
        }
        case Kind::data: {
            const QByteArray bytes = value.toByteArray();
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
            // Only an object or array parses as a document: the bytes 42 show as <2 bytes>, and
            // empty Data as <0 bytes>.
            if (error.error == QJsonParseError::NoError && !document.isNull())
                shown = QString::fromUtf8(document.toJson(QJsonDocument::Compact));
            else
                shown = QStringLiteral("<%1 bytes>").arg(bytes.size());
            break;
        }
        }
        parts.append(QStringLiteral("%1=%2").arg(it.key(), shown));
    }
    return QStringLiteral("{") + parts.join(QStringLiteral(", ")) + QStringLiteral("}");
}

} // namespace vexlo::watch::PropertyList
