/*
 * Describes two kinds of model answer as schemas and converts them between JSON and typed values.
 * The readers treat an absent property as acceptable and a wrongly typed one as an error; the
 * complete types then add requirePresent for each property, while the PartiallyGenerated types
 * leave it out and so accept an answer that still lacks some. Schema, reader and writer share the
 * same key constants. Failures come back as nullopt, with a short text in `error` when the caller
 * gave a pointer.
 */
#include "app/coach/feedback/GeneratedWorkoutFeedback.h"

#include <QJsonArray>

namespace vexlo {

namespace {

using lm::GenerationSchema;

// Passed to the schema only; readTexts takes over the list at whatever length it arrives.
constexpr int maximumTipCount = 3;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

/// A property read as text: none when absent; false when present but not text.
bool readText(const QJsonObject& content, const QString& name, std::optional<QString>& out, QString* error)
{
    const QJsonValue value = content.value(name);
    // Absent and null are treated alike and leave `out` as it was, so the caller must start with
    // an empty optional to tell "not there" from a value.
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString()) {
        setError(error, name + QStringLiteral(": expected string"));
        return false;
    }
    out = value.toString();
    return true;
}

// Works as readText does, for a list. An empty array is a value, not an absence, so it later
// satisfies requirePresent.
bool readTexts(const QJsonObject& content, const QString& name, std::optional<QStringList>& out, QString* error)
{
    const QJsonValue value = content.value(name);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isArray()) {
        setError(error, name + QStringLiteral(": expected array"));
        return false;
    }
    // Items are gathered in a local list, and `out` is set only once all of them proved to be
    // text. One bad item rejects the whole list and is named by its index from zero, as in
    // "tips[1]: expected string".
    QStringList texts;
    const QJsonArray items = value.toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items.at(i).isString()) {
            setError(error, name + QStringLiteral("[%1]: expected string").arg(i));
            return false;
        }
        texts.append(items.at(i).toString());
    }
    out = texts;
    return true;
}

// Returns the flag it was given, so it can stand in a chain of conditions and leave its message on
// the way.
bool requirePresent(bool present, const QString& name, QString* error)
{
    if (!present)
        setError(error, name + QStringLiteral(": missing"));
    return present;
}

// One constant per property keeps the names the model is asked for equal to those read and
// written; a differing name would make every complete parse end in "missing".
const QString feedbackKey = QStringLiteral("feedback");
const QString tipsKey = QStringLiteral("tips");
const QString tryNextTimeKey = QStringLiteral("tryNextTime");
const QString messageKey = QStringLiteral("message");

} // namespace

GenerationSchema GeneratedWorkoutFeedback::generationSchema()
{
    return GenerationSchema::object(
        QStringLiteral("GeneratedWorkoutFeedback"),
        {{feedbackKey, GenerationSchema::string(QStringLiteral(
                           "2-3 sentence assessment of how this workout went, grounded in the actual stats"))},
         {tipsKey, GenerationSchema::array(GenerationSchema::string(),
                                           QStringLiteral("Short, actionable tips relevant to this specific workout, "
                                                          "written as imperatives"),
                                           std::nullopt, maximumTipCount)},
         {tryNextTimeKey, GenerationSchema::string(QStringLiteral(
                              "One specific, concrete thing to try in the next workout of this type"))}});
}

std::optional<GeneratedWorkoutFeedback> GeneratedWorkoutFeedback::fromGeneratedContent(const QJsonObject& content,
                                                                                       QString* error)
{
    std::optional<QString> feedback;
    std::optional<QStringList> tips;
    std::optional<QString> tryNextTime;
    // The chain stops at the first failure, so `error` names one problem, in the order feedback,
    // tips, tryNextTime. Each property is read before its presence is required, and getting past
    // the chain is what makes the three dereferences below valid.
    if (!readText(content, feedbackKey, feedback, error) || !requirePresent(bool(feedback), feedbackKey, error) ||
        !readTexts(content, tipsKey, tips, error) || !requirePresent(bool(tips), tipsKey, error) ||
        !readText(content, tryNextTimeKey, tryNextTime, error) ||
        !requirePresent(bool(tryNextTime), tryNextTimeKey, error))
        return std::nullopt;
    return GeneratedWorkoutFeedback{*feedback, *tips, *tryNextTime};
}

// Writes all three properties even when they are empty, so the result can be read back by
// fromGeneratedContent.
QJsonObject GeneratedWorkoutFeedback::generatedContent() const
{
    return {{feedbackKey, feedback}, {tipsKey, QJsonArray::fromStringList(tips)}, {tryNextTimeKey, tryNextTime}};
}

std::optional<GeneratedWorkoutFeedback::PartiallyGenerated>
GeneratedWorkoutFeedback::PartiallyGenerated::fromGeneratedContent(const QJsonObject& content, std::optional<QUuid> id,
                                                                   QString* error)
{
    PartiallyGenerated partial;
    // A caller that parses successive states of one answer can pass the same id to keep them
    // recognisable as one; without an id each call makes a new random one.
    partial.id = id ? *id : QUuid::createUuid();
    // Missing properties simply stay empty, but a property of the wrong type still rejects the
    // whole partial value.
    if (!readText(content, feedbackKey, partial.feedback, error) || !readTexts(content, tipsKey, partial.tips, error) ||
        !readText(content, tryNextTimeKey, partial.tryNextTime, error))
        return std::nullopt;
    return partial;
}

// Fills the gaps with empty text or an empty list, so after this step a property that has not
// arrived looks the same as one that arrived empty.
WorkoutFeedbackContent GeneratedWorkoutFeedback::PartiallyGenerated::content() const
{
    return {feedback.value_or(QString()), tips.value_or(QStringList()), tryNextTime.value_or(QString())};
}

GenerationSchema GeneratedShortWorkoutNote::generationSchema()
{
    return GenerationSchema::object(
        QStringLiteral("GeneratedShortWorkoutNote"),
        {{messageKey, GenerationSchema::string(QStringLiteral(
                          "A brief, playfully sarcastic but ultimately encouraging note about a very short workout, "
                          "with no pace, split, or heart-rate claims"))}});
}

// Follows the same read-then-require order as the full feedback, with one property. An empty
// message is accepted, as only its presence and type are tested.
std::optional<GeneratedShortWorkoutNote> GeneratedShortWorkoutNote::fromGeneratedContent(const QJsonObject& content,
                                                                                         QString* error)
{
    std::optional<QString> message;
    if (!readText(content, messageKey, message, error) || !requirePresent(bool(message), messageKey, error))
        return std::nullopt;
    return GeneratedShortWorkoutNote{*message};
}

QJsonObject GeneratedShortWorkoutNote::generatedContent() const
{
    return {{messageKey, message}};
}

// An object without a message is valid here and gives a value with just an id; only a message that
// is not text fails.
std::optional<GeneratedShortWorkoutNote::PartiallyGenerated>
GeneratedShortWorkoutNote::PartiallyGenerated::fromGeneratedContent(const QJsonObject& content, std::optional<QUuid> id,
                                                                    QString* error)
{
    PartiallyGenerated partial;
    partial.id = id ? *id : QUuid::createUuid();
    if (!readText(content, messageKey, partial.message, error))
        return std::nullopt;
    return partial;
}

} // namespace vexlo
