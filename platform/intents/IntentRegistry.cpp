/*
 * Holds the declared intents and shortcuts, checks requests against them and passes valid ones to
 * the performer set for the intent. A request runs through check first, so performers see only
 * known parameters with the required ones filled in. Requests and outcomes also convert to and
 * from JSON, where reading refuses malformed input as a whole instead of repairing it. The two
 * list methods render the same declarations as text and as JSON, and safeFileName stands apart as
 * a helper for naming saved files.
 */
#include "platform/intents/IntentRegistry.h"

#include <QJsonArray>

#include <algorithm>

namespace vexlo::intents {

namespace {

// A required parameter "workout" titled "Workout" gives "    --workout WORKOUT  Workout
// (required)" when its value type is "workout".
QString parameterLine(const IntentParameterDescription& parameter)
{
    QString line = QStringLiteral("    --%1 %2").arg(parameter.name, parameter.valueType.toUpper());
    line += QStringLiteral("  %1 (%2)")
                .arg(parameter.title, parameter.required ? QStringLiteral("required") : QStringLiteral("optional"));
    return line;
}

} // namespace

// The name must match in case, unlike the intent name in IntentRegistry::find. The pointer leads
// into the parameters list and is good only while that list stays unchanged.
const IntentParameterDescription* IntentDescription::parameter(const QString& parameterName) const
{
    const auto it = std::find_if(parameters.begin(), parameters.end(),
                                 [&](const IntentParameterDescription& p) { return p.name == parameterName; });
    return it == parameters.end() ? nullptr : &*it;
}

// No space is put between the two parts, so a literal has to end with its own: "Open " and "Vexlo"
// give "Open Vexlo".
QStringList AppShortcut::phrases(const QString& applicationName) const
{
    QStringList spoken;
    for (const QString& literal : phraseLiterals)
        spoken << literal + applicationName;
    return spoken;
}

// The message must not be empty, because an empty error is what succeeded() reads as success.
IntentOutcome IntentOutcome::failure(const QString& message)
{
    IntentOutcome outcome;
    outcome.error = message;
    return outcome;
}

// A failure is written as its error alone; value, dialog and transfer are left out, and fromJson
// looks for the error first.
QJsonObject IntentOutcome::toJson() const
{
    QJsonObject object;
    if (!succeeded()) {
        object.insert(QStringLiteral("error"), error);
        return object;
    }
    object.insert(QStringLiteral("value"), value);
    object.insert(QStringLiteral("dialog"), dialog);
    // JSON strings cannot hold raw bytes, so the data travels as Base64.
    if (transfer) {
        object.insert(QStringLiteral("transfer"),
                      QJsonObject{{QStringLiteral("contentType"), transfer->contentType},
                                  {QStringLiteral("data"), QString::fromLatin1(transfer->data.toBase64())},
                                  {QStringLiteral("suggestedFileName"), transfer->suggestedFileName}});
    }
    return object;
}

std::optional<IntentOutcome> IntentOutcome::fromJson(const QJsonObject& object)
{
    IntentOutcome outcome;
    if (object.contains(QStringLiteral("error"))) {
        const QJsonValue error = object.value(QStringLiteral("error"));
        // An empty error is refused because the outcome built from it would count as a success.
        if (!error.isString() || error.toString().isEmpty())
            return std::nullopt;
        return failure(error.toString());
    }
    // A successful outcome must have a dialog, though it may be an empty text.
    if (!object.value(QStringLiteral("dialog")).isString())
        return std::nullopt;
    outcome.value = object.value(QStringLiteral("value"));
    // A missing value becomes null, the same as in a default outcome, so the two compare equal.
    if (outcome.value.isUndefined())
        outcome.value = QJsonValue::Null;
    outcome.dialog = object.value(QStringLiteral("dialog")).toString();
    if (object.contains(QStringLiteral("transfer"))) {
        // A transfer that is not an object turns into an empty one here and then fails the data
        // check. A missing content type or file name is read as empty.
        const QJsonObject transfer = object.value(QStringLiteral("transfer")).toObject();
        const QJsonValue data = transfer.value(QStringLiteral("data"));
        if (!data.isString())
            return std::nullopt;
        // Strict decoding turns a stray character into a refusal; the lenient kind would skip it
        // and hand on different bytes.
        const auto decoded =
            QByteArray::fromBase64Encoding(data.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        outcome.transfer = IntentTransfer{transfer.value(QStringLiteral("contentType")).toString(), *decoded,
                                          transfer.value(QStringLiteral("suggestedFileName")).toString()};
    }
    return outcome;
}

QJsonObject IntentRequest::toJson() const
{
    QJsonObject values;
    for (auto it = arguments.begin(); it != arguments.end(); ++it)
        values.insert(it.key(), it.value());
    return {{QStringLiteral("name"), name}, {QStringLiteral("arguments"), values}};
}

std::optional<IntentRequest> IntentRequest::fromJson(const QJsonObject& object)
{
    const QJsonValue name = object.value(QStringLiteral("name"));
    const QJsonValue arguments = object.value(QStringLiteral("arguments"));
    // Leaving out the arguments means none were given, but an explicit null is refused.
    if (!name.isString() || !(arguments.isObject() || arguments.isUndefined()))
        return std::nullopt;
    IntentRequest request{name.toString(), {}};
    const QJsonObject values = arguments.toObject();
    for (auto it = values.begin(); it != values.end(); ++it) {
        // One value that is not a string refuses the whole request, so no argument is dropped
        // unnoticed.
        if (!it.value().isString())
            return std::nullopt;
        request.arguments.insert(it.key(), it.value().toString());
    }
    return request;
}

IntentRegistry::IntentRegistry(QList<IntentDescription> intents, QList<AppShortcut> shortcuts)
    : intents_(std::move(intents)), shortcuts_(std::move(shortcuts))
{
}

// The result points into intents_ and carries the declared spelling, which the callers use as the
// key for performers_. If two names differ only in case, the first declared wins.
const IntentDescription* IntentRegistry::find(const QString& name) const
{
    const auto it = std::find_if(intents_.begin(), intents_.end(), [&](const IntentDescription& intent) {
        return intent.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return it == intents_.end() ? nullptr : &*it;
}

// An undeclared name is ignored without notice, and a second call for the same intent replaces the
// first performer. The key is the declared spelling, so perform finds it however the request
// writes the name.
void IntentRegistry::setPerformer(const QString& name, IntentPerformer* performer)
{
    if (const IntentDescription* intent = find(name))
        performers_.insert(intent->name, performer);
}

// Reports only the first problem: an unknown intent, then an unknown parameter, then a missing
// required one.
QString IntentRegistry::check(const IntentRequest& request) const
{
    const IntentDescription* intent = find(request.name);
    if (!intent)
        return QStringLiteral("There is no intent named \u201c%1\u201d.").arg(request.name);
    for (auto it = request.arguments.begin(); it != request.arguments.end(); ++it) {
        if (!intent->parameter(it.key()))
            return intent->parameters.isEmpty()
                       ? QStringLiteral("%1 takes no parameters.").arg(intent->name)
                       : QStringLiteral("%1 has no parameter \u201c%2\u201d.").arg(intent->name, it.key());
    }
    for (const IntentParameterDescription& parameter : intent->parameters) {
        // A value of white space alone counts as missing. The trimming is only for this test; the
        // performer gets the text as given. With the question "Which workout?" the message is
        // "Which workout? (give --workout)".
        if (parameter.required && request.arguments.value(parameter.name).trimmed().isEmpty()) {
            const QString question = parameter.requestDialog.isEmpty()
                                         ? QStringLiteral("%1 is missing.").arg(parameter.title)
                                         : parameter.requestDialog;
            return QStringLiteral("%1 (give --%2)").arg(question, parameter.name);
        }
    }
    return {};
}

void IntentRegistry::perform(const IntentRequest& request, const IntentCompletion& done) const
{
    // Failures call done before perform returns, so callers must be ready for a completion that
    // runs at once.
    if (const QString problem = check(request); !problem.isEmpty())
        return done(IntentOutcome::failure(problem));
    // find cannot return null here, because check has already refused unknown names.
    IntentPerformer* performer = performers_.value(find(request.name)->name);
    // An intent may be declared without a performer in this process; that too ends in a failure
    // for the caller.
    if (!performer)
        return done(IntentOutcome::failure(QStringLiteral("Vexlo cannot perform %1 now.").arg(request.name)));
    performer->perform(request.arguments, done);
}

QString IntentRegistry::listText(const QString& applicationName) const
{
    QStringList lines{QStringLiteral("Shortcuts:")};
    for (const AppShortcut& shortcut : shortcuts_) {
        lines << QStringLiteral("  %1  (%2, %3)").arg(shortcut.shortTitle, shortcut.intent, shortcut.systemImage);
        for (const QString& phrase : shortcut.phrases(applicationName))
            lines << QStringLiteral("    \u201c%1\u201d").arg(phrase);
    }
    lines << QString() << QStringLiteral("Intents:");
    for (const IntentDescription& intent : intents_) {
        QString heading = QStringLiteral("  %1  %2").arg(intent.name, intent.title);
        if (intent.opensApplication)
            heading += QStringLiteral("  (opens %1)").arg(applicationName);
        lines << heading;
        for (const IntentParameterDescription& parameter : intent.parameters)
            lines << parameterLine(parameter);
        lines << QStringLiteral("    gives %1").arg(intent.result);
    }
    return lines.join(u'\n') + u'\n';
}

QJsonObject IntentRegistry::listJson(const QString& applicationName) const
{
    QJsonArray shortcuts;
    for (const AppShortcut& shortcut : shortcuts_) {
        shortcuts.append(
            QJsonObject{{QStringLiteral("intent"), shortcut.intent},
                        {QStringLiteral("shortTitle"), shortcut.shortTitle},
                        {QStringLiteral("systemImage"), shortcut.systemImage},
                        {QStringLiteral("phrases"), QJsonArray::fromStringList(shortcut.phrases(applicationName))}});
    }
    QJsonArray intents;
    for (const IntentDescription& intent : intents_) {
        QJsonArray parameters;
        for (const IntentParameterDescription& parameter : intent.parameters) {
            parameters.append(QJsonObject{{QStringLiteral("name"), parameter.name},
                                          {QStringLiteral("title"), parameter.title},
                                          {QStringLiteral("type"), parameter.valueType},
                                          {QStringLiteral("required"), parameter.required}});
        }
        intents.append(QJsonObject{{QStringLiteral("name"), intent.name},
                                   {QStringLiteral("title"), intent.title},
                                   {QStringLiteral("opensApplication"), intent.opensApplication},
                                   {QStringLiteral("parameters"), parameters}});
    }
    return {{QStringLiteral("shortcuts"), shortcuts}, {QStringLiteral("intents"), intents}};
}

// The order of steps matters: the extension comes off before the length is measured, and the test
// for an empty stem comes after everything that can shorten it. "a/b:c.PNG" with ".png" becomes
// "a-b-c.png".
QString safeFileName(const QString& name, const QString& extension, qsizetype maximumLength)
{
    QString stem;
    stem.reserve(name.size());
    for (const QChar c : name) {
        // The loop sees UTF-16 units. Half of a surrogate pair has a category of its own, so emoji
        // pass through.
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            continue; // line breaks, tabs, escapes and direction marks have no place in a file name
        stem += (c == u'/' || c == u'\\' || c == u':') ? QChar(u'-') : c;
    }
    stem = stem.trimmed();
    if (!extension.isEmpty() && stem.endsWith(extension, Qt::CaseInsensitive))
        stem.chop(extension.size());
    if (stem.size() > maximumLength) {
        stem.truncate(maximumLength);
        // The cut may have split a surrogate pair; a first half left at the end is not valid text.
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
        // The cut can also leave a space at the new end.
        stem = stem.trimmed();
    }
    // A name such as "..." loses all its dots here and ends as "card" plus the extension.
    while (stem.startsWith(u'.'))
        stem.remove(0, 1);
    if (stem.isEmpty())
        stem = QStringLiteral("card");
    return stem + extension;
}

} // namespace vexlo::intents
