/*
 * Builds JSON schemas for a model's answers, writes them out for sending, checks values against
 * them and reads answers that are still being written. The builders return plain JSON fragments
 * that nest in one another, with a few private keys that the later steps use. wireJson and
 * validate walk the same schema: the first turns property order and bounds into a form the model
 * sees, the second enforces them. parsePartialJson needs no schema; it closes what is open in the
 * text and cuts back when that does not parse.
 */
#include "platform/lm/GenerationSchema.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace vexlo::lm {

namespace {

// With an empty description the key is left out altogether, so the schema carries no blank guide.
QJsonObject withDescription(QJsonObject schema, const QString& description)
{
    if (!description.isEmpty())
        schema.insert(QStringLiteral("description"), description);
    return schema;
}

// Shared by object and objectValue. Properties are required unless marked optional, and
// additionalProperties is false, which makes check refuse unknown keys.
QJsonObject objectSchema(const QList<GenerationSchema::Property>& properties, const QString& description)
{
    QJsonObject props;
    QJsonArray required;
    QJsonArray order;
    for (const auto& property : properties) {
        props.insert(property.name, property.schema);
        order.append(property.name);
        if (!property.isOptional)
            required.append(property.name);
    }
    QJsonObject schema{{QStringLiteral("type"), QStringLiteral("object")},
                       {QStringLiteral("properties"), props},
                       {QStringLiteral("required"), required},
                       {QStringLiteral("additionalProperties"), false}};
    // JSON objects do not keep their order; the order the model should write the properties in travels along.
    schema.insert(QStringLiteral("x-order"), order);
    return withDescription(schema, description);
}

// Names a value's kind for error messages. JSON has one kind of number, so 3 and 3.5 both read
// "number".
QString typeOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("boolean");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::String:
        return QStringLiteral("string");
    case QJsonValue::Array:
        return QStringLiteral("array");
    case QJsonValue::Object:
        return QStringLiteral("object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

// Walks schema and value together and returns the first mismatch as "path: reason", or nothing
// when the value fits. The path grows on the way down, as in "days[2].name". A schema with no
// type, such as the empty one of an array without "items", accepts any value.
std::optional<QString> check(const QJsonObject& schema, const QJsonValue& value, const QString& path)
{
    const auto at = [&path](const QString& why) {
        return (path.isEmpty() ? QStringLiteral("value") : path) + QStringLiteral(": ") + why;
    };
    const QString type = schema.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("string")) {
        if (!value.isString())
            return at(QStringLiteral("expected string, got ") + typeOf(value));
        const QJsonArray choices = schema.value(QStringLiteral("enum")).toArray();
        // Without an enum, or with an empty one, any string is accepted.
        if (!choices.isEmpty() && !choices.contains(value)) {
            // "Unexpected value "x" for Metric": the choice's type is named when the schema names it.
            const QString type = schema.value(QStringLiteral("title")).toString();
            return at(QStringLiteral("Unexpected value \"") + value.toString() + QStringLiteral("\"") +
                      (type.isEmpty() ? QString() : QStringLiteral(" for ") + type));
        }
    } else if (type == QLatin1String("integer") || type == QLatin1String("number")) {
        if (!value.isDouble())
            return at(QStringLiteral("expected ") + type + QStringLiteral(", got ") + typeOf(value));
        const double number = value.toDouble();
        // The test is on the value, not on how it was written: 3.0 passes as an integer, 3.5 does
        // not.
        if (type == QLatin1String("integer") && std::floor(number) != number)
            return at(QStringLiteral("expected integer, got ") + QString::number(number));
        // Bounds are inclusive. The key is looked for first because a missing one would read as 0
        // and refuse negative numbers.
        if (schema.contains(QStringLiteral("minimum")) && number < schema.value(QStringLiteral("minimum")).toDouble())
            return at(QStringLiteral("below minimum"));
        if (schema.contains(QStringLiteral("maximum")) && number > schema.value(QStringLiteral("maximum")).toDouble())
            return at(QStringLiteral("above maximum"));
    } else if (type == QLatin1String("boolean")) {
        if (!value.isBool())
            return at(QStringLiteral("expected boolean, got ") + typeOf(value));
    } else if (type == QLatin1String("array")) {
        if (!value.isArray())
            return at(QStringLiteral("expected array, got ") + typeOf(value));
        const QJsonArray items = value.toArray();
        if (schema.contains(QStringLiteral("minItems")) &&
            items.size() < schema.value(QStringLiteral("minItems")).toInt())
            return at(QStringLiteral("too few items"));
        if (schema.contains(QStringLiteral("maxItems")) &&
            items.size() > schema.value(QStringLiteral("maxItems")).toInt())
            return at(QStringLiteral("too many items"));
        const QJsonObject itemSchema = schema.value(QStringLiteral("items")).toObject();
        for (qsizetype i = 0; i < items.size(); ++i) {
            // The index becomes part of the path, so the third item of "days" is "days[2]" and an
            // item of a top-level array is just "[2]".
            if (auto failure = check(itemSchema, items.at(i), path + QStringLiteral("[%1]").arg(i)))
                return failure;
        }
    } else if (type == QLatin1String("object")) {
        if (!value.isObject())
            return at(QStringLiteral("expected object, got ") + typeOf(value));
        const QJsonObject object = value.toObject();
        const QJsonObject properties = schema.value(QStringLiteral("properties")).toObject();
        // Only presence is tested here. A required property written as null gets past this and
        // fails in its own check, for instance with "expected string, got null".
        for (const auto& required : schema.value(QStringLiteral("required")).toArray()) {
            if (!object.contains(required.toString()))
                return at(QStringLiteral("missing \"") + required.toString() + QStringLiteral("\""));
        }
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString child = path.isEmpty() ? it.key() : path + QLatin1Char('.') + it.key();
            if (!properties.contains(it.key())) {
                // Unknown keys are refused only where the schema says false outright; with the key
                // absent they are skipped unchecked.
                if (schema.value(QStringLiteral("additionalProperties")) == QJsonValue(false))
                    return child + QStringLiteral(": not in the schema");
                continue;
            }
            // An optional property may be written as null.
            const bool required = schema.value(QStringLiteral("required")).toArray().contains(it.key());
            if (!required && it.value().isNull())
                continue;
            if (auto failure = check(properties.value(it.key()).toObject(), it.value(), child))
                return failure;
        }
    }
    return std::nullopt;
}

// Leaves quoting and escaping to QJsonDocument, which is why wire also uses it for property names.
// The number 5 is written as [5] and comes back as 5.
QByteArray compact(const QJsonValue& value)
{
    // QJsonDocument writes only objects and arrays; a scalar goes inside a one-element array.
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// Gives "1 item", but "0 items" and "3 items".
QString plural(qint64 count, const char* one, const char* many)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

/// Bounds that strict structured-output servers refuse as keywords still reach the model, as words of the guide.
QString boundsGuide(const QJsonObject& schema)
{
    // An array with minItems 1 and maxItems 5 yields "at least 1 item, at most 5 items"; a schema
    // without bounds yields an empty text.
    QStringList bounds;
    const auto number = [&schema](const char* key) { return compact(schema.value(QLatin1String(key))); };
    if (schema.contains(QStringLiteral("minItems")))
        bounds.append(QStringLiteral("at least ") +
                      plural(schema.value(QStringLiteral("minItems")).toInteger(), "item", "items"));
    if (schema.contains(QStringLiteral("maxItems")))
        bounds.append(QStringLiteral("at most ") +
                      plural(schema.value(QStringLiteral("maxItems")).toInteger(), "item", "items"));
    if (schema.contains(QStringLiteral("minimum")))
        bounds.append(QStringLiteral("at least ") + QString::fromUtf8(number("minimum")));
    if (schema.contains(QStringLiteral("maximum")))
        bounds.append(QStringLiteral("at most ") + QString::fromUtf8(number("maximum")));
    return bounds.join(QStringLiteral(", "));
}

// Puts the text together by hand because QJsonObject sorts its keys and would lose the property
// order. Only the keys named below are written, so "x-order", "title" and the bounds stay out as
// keywords. Nested schemas go through the same function and follow the same rules.
QByteArray wire(const QJsonObject& schema)
{
    QByteArrayList members;
    const auto add = [&members](const char* key, const QByteArray& value) {
        members.append(compact(QString::fromLatin1(key)) + ':' + value);
    };
    if (schema.contains(QStringLiteral("type")))
        add("type", compact(schema.value(QStringLiteral("type"))));
    QString description = schema.value(QStringLiteral("description")).toString();
    // The description "Days" with the bounds 1 and 7 becomes "Days (at least 1, at most 7)";
    // without a description the bounds stand alone.
    if (const QString bounds = boundsGuide(schema); !bounds.isEmpty())
        description = description.isEmpty() ? bounds : description + QStringLiteral(" (") + bounds + QLatin1Char(')');
    if (!description.isEmpty())
        add("description", compact(description));
    if (schema.contains(QStringLiteral("enum")))
        add("enum", compact(schema.value(QStringLiteral("enum"))));
    if (schema.contains(QStringLiteral("items")))
        add("items", wire(schema.value(QStringLiteral("items")).toObject()));
    if (schema.contains(QStringLiteral("properties"))) {
        const QJsonObject properties = schema.value(QStringLiteral("properties")).toObject();
        // The properties go out in the order the model is to write them, which a JSON object does not keep.
        // The builders above keep it as "x-order"; a schema written by hand may say "propertyOrder".
        QStringList order;
        const QString orderKey =
            schema.contains(QStringLiteral("x-order")) ? QStringLiteral("x-order") : QStringLiteral("propertyOrder");
        for (const auto& name : schema.value(orderKey).toArray())
            order.append(name.toString());
        // Properties the order does not mention follow at the end, sorted by name, so an
        // incomplete order loses none of them.
        for (const auto& name : properties.keys()) {
            if (!order.contains(name))
                order.append(name);
        }
        QByteArrayList written;
        for (const auto& name : order)
            written.append(compact(name) + ':' + wire(properties.value(name).toObject()));
        add("properties", '{' + written.join(',') + '}');
    }
    if (schema.contains(QStringLiteral("required")))
        add("required", compact(schema.value(QStringLiteral("required"))));
    if (schema.contains(QStringLiteral("additionalProperties")))
        add("additionalProperties", compact(schema.value(QStringLiteral("additionalProperties"))));
    // The choices go through wire as well, so objects among them keep their property order and
    // have their bounds put into words.
    if (schema.contains(QStringLiteral("anyOf"))) {
        QByteArrayList choices;
        for (const auto& choice : schema.value(QStringLiteral("anyOf")).toArray())
            choices.append(wire(choice.toObject()));
        add("anyOf", '[' + choices.join(',') + ']');
    }
    return '{' + members.join(',') + '}';
}

} // namespace

GenerationSchema::GenerationSchema(QString name, QJsonObject jsonSchema)
    : name_(std::move(name)), schema_(std::move(jsonSchema))
{
}

// The name is kept beside the schema, not inside it. For an object nested in another schema,
// objectValue gives the same fragment without a name.
GenerationSchema GenerationSchema::object(const QString& name, const QList<Property>& properties,
                                          const QString& description)
{
    return GenerationSchema(name, objectSchema(properties, description));
}

QJsonObject GenerationSchema::string(const QString& description)
{
    return withDescription({{QStringLiteral("type"), QStringLiteral("string")}}, description);
}

// The type name is stored as "title", which check uses in its message and wire leaves out. With
// the type name "Metric", an answer "pace" outside the choices fails with "Unexpected value "pace"
// for Metric".
QJsonObject GenerationSchema::anyOf(const QStringList& choices, const QString& description, const QString& typeName)
{
    QJsonObject schema{{QStringLiteral("type"), QStringLiteral("string")},
                       {QStringLiteral("enum"), QJsonArray::fromStringList(choices)}};
    if (!typeName.isEmpty())
        schema.insert(QStringLiteral("title"), typeName);
    return withDescription(schema, description);
}

// A bound is written only when given, and 0 counts as given. Both bounds reach the model as words
// and are enforced by validate.
QJsonObject GenerationSchema::integer(const QString& description, std::optional<qint64> minimum,
                                      std::optional<qint64> maximum)
{
    QJsonObject schema{{QStringLiteral("type"), QStringLiteral("integer")}};
    if (minimum)
        schema.insert(QStringLiteral("minimum"), *minimum);
    if (maximum)
        schema.insert(QStringLiteral("maximum"), *maximum);
    return withDescription(schema, description);
}

// Differs from integer in that fractions pass, both as values and as bounds.
QJsonObject GenerationSchema::number(const QString& description, std::optional<double> minimum,
                                     std::optional<double> maximum)
{
    QJsonObject schema{{QStringLiteral("type"), QStringLiteral("number")}};
    if (minimum)
        schema.insert(QStringLiteral("minimum"), *minimum);
    if (maximum)
        schema.insert(QStringLiteral("maximum"), *maximum);
    return withDescription(schema, description);
}

QJsonObject GenerationSchema::boolean(const QString& description)
{
    return withDescription({{QStringLiteral("type"), QStringLiteral("boolean")}}, description);
}

// The items fragment may come from any of the builders, so arrays of objects or of arrays nest
// freely. Counts left out put no limit on the length.
QJsonObject GenerationSchema::array(const QJsonObject& items, const QString& description,
                                    std::optional<int> minimumCount, std::optional<int> maximumCount)
{
    QJsonObject schema{{QStringLiteral("type"), QStringLiteral("array")}, {QStringLiteral("items"), items}};
    if (minimumCount)
        schema.insert(QStringLiteral("minItems"), *minimumCount);
    if (maximumCount)
        schema.insert(QStringLiteral("maxItems"), *maximumCount);
    return withDescription(schema, description);
}

QJsonObject GenerationSchema::objectValue(const QList<Property>& properties, const QString& description)
{
    return objectSchema(properties, description);
}

QByteArray GenerationSchema::wireJson() const
{
    return wire(schema_);
}

// The path starts empty, so a mismatch at the top is reported as "value: ...".
std::optional<QString> GenerationSchema::validate(const QJsonValue& value) const
{
    return check(schema_, value, {});
}

namespace {

/// The closers for `text` as it stands, or nothing when it ends inside a key or an escape.
struct Scan
{
    QString closers;
    bool inString = false;
    QList<qsizetype> cuts; ///< positions where the text may be cut and still close well
};

// One pass that notes what is still open and where the text could be cut. For {"a":[1,2 the
// closers are ]} and the cuts are 1, 6 and 7: after each opening bracket and before the comma.
Scan scan(QStringView text)
{
    Scan result;
    QString stack;
    bool escaped = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside a string, brackets and commas are plain text, and an escaped quote does not end
        // it. Without this a bracket in a sentence would upset the stack.
        if (result.inString) {
            if (escaped)
                escaped = false;
            else if (c == QLatin1Char('\\'))
                escaped = true;
            else if (c == QLatin1Char('"'))
                result.inString = false;
            continue;
        }
        switch (c.unicode()) {
        case '"':
            result.inString = true;
            break;
        case '{':
        case '[':
            stack.append(c == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char(']'));
            // A cut after the opening bracket leaves an empty object or array once closed.
            result.cuts.append(i + 1);
            break;
        case '}':
        case ']':
            // The kind of bracket is not compared, and a surplus closer is passed over; the parser
            // refuses such text later.
            if (!stack.isEmpty())
                stack.chop(1);
            result.cuts.append(i + 1);
            break;
        case ',':
            // The cut lies before the comma, since JSON allows no comma ahead of a closing
            // bracket.
            result.cuts.append(i);
            break;
        default:
            break;
        }
    }
    // The stack has the innermost bracket last, but that one must close first: after {[ it holds
    // }] and becomes ]}.
    std::reverse(stack.begin(), stack.end());
    result.closers = stack;
    return result;
}

// Accepts only a complete document; anything but white space after its end counts as an error.
// Callers pass text that begins with a bracket, so the result is an object or an array.
std::optional<QJsonValue> parseWhole(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    if (document.isObject())
        return QJsonValue(document.object());
    return QJsonValue(document.array());
}

} // namespace

std::optional<QJsonValue> parsePartialJson(QStringView text)
{
    // Anything ahead of the first bracket is skipped, such as a sentence before the answer. Text
    // with no bracket yields nothing, even if it is a valid scalar.
    const qsizetype start = [&] {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('{') || text.at(i) == QLatin1Char('['))
                return i;
        }
        return qsizetype(-1);
    }();
    if (start < 0)
        return std::nullopt;
    QString body = text.mid(start).toString();
    // A cut escape sequence cannot be closed; drop it.
    const qsizetype lastBackslash = body.lastIndexOf(QLatin1Char('\\'));
    if (lastBackslash >= 0 && lastBackslash >= body.size() - 6) {
        // Counts the backslashes at the very end. Pairs are finished escapes; an odd count means
        // the last one still waits for its character, and the closing quote added below would be
        // taken for it.
        qsizetype run = 0;
        for (qsizetype i = body.size() - 1; i >= 0 && body.at(i) == QLatin1Char('\\'); --i)
            ++run;
        const QStringView tail = QStringView(body).mid(lastBackslash);
        const bool cutUnicode = tail.startsWith(QLatin1String("\\u")) && tail.size() < 6;
        if (run % 2 == 1)
            body.chop(1);
        else if (cutUnicode)
            body.truncate(lastBackslash);
    }
    const Scan whole = scan(body);
    QString candidate = body;
    // The quote must come before the closers, or they would become part of the string. {"a":"hel
    // turns into {"a":"hel"}, so a text can be shown while it grows.
    if (whole.inString)
        candidate += QLatin1Char('"');
    // This first attempt keeps the most. A number at the end is taken as it stands, though more
    // digits may follow.
    if (auto value = parseWhole(candidate + whole.closers))
        return value;
    // Cut back to each earlier boundary until what is left closes.
    for (qsizetype i = whole.cuts.size() - 1; i >= 0; --i) {
        // Cuts are tried from the last to the first, so as little as possible is lost. {"a":1,"b":
        // does not parse when closed, but cut at the comma it gives {"a":1}. Text after a finished
        // answer is dropped the same way. The earliest cut, right after the first bracket, leaves
        // an empty object or array, so a text with a bracket does yield a value.
        const QString shorter = body.left(whole.cuts.at(i));
        // The shorter text has its own set of open brackets, so the closers of the whole cannot be
        // used again.
        const Scan part = scan(shorter);
        if (auto value = parseWhole(shorter + part.closers))
            return value;
    }
    return std::nullopt;
}

} // namespace vexlo::lm
