/*
 * Checks the types that carry generated workout feedback: the schema sent to a model, the
 * conversion to and from JSON, and the partial forms read while a reply is still arriving. The
 * full forms refuse missing or mistyped properties and name the one at fault. The partial forms
 * accept missing properties but still refuse a wrong type. Both end in the same
 * WorkoutFeedbackContent, so callers can treat a finished reply, a short note and a snapshot
 * alike.
 */
#include "app/coach/feedback/GeneratedWorkoutFeedback.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace vexlo;

namespace {

// Text that does not parse gives an empty object and no error, so a typo in a literal below would
// act like {} and could let a refusal test pass for the wrong reason.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Property order is read from its own array because QJsonObject keeps its keys sorted and forgets
// the order of insertion. A schema without the array gives an empty list.
QStringList order(const QJsonObject& schema)
{
    QStringList names;
    for (const auto& name : schema.value(QStringLiteral("x-order")).toArray())
        names.append(name.toString());
    return names;
}

// Each missing step yields an empty object, so an unknown property ends as an empty string and
// fails the comparison instead of crashing.
QString guide(const QJsonObject& schema, const char* property)
{
    return schema.value(QStringLiteral("properties"))
        .toObject()
        .value(QLatin1String(property))
        .toObject()
        .value(QStringLiteral("description"))
        .toString();
}

} // namespace

TEST(GeneratedWorkoutFeedback, SchemaListsItsThreePropertiesInOrderWithTheirGuides)
{
    const lm::GenerationSchema schema = GeneratedWorkoutFeedback::generationSchema();
    // Within this test the name json means the schema and hides the helper function above.
    const QJsonObject json = schema.jsonSchema();
    EXPECT_EQ(schema.name(), QStringLiteral("GeneratedWorkoutFeedback"));
    EXPECT_EQ(order(json), (QStringList{"feedback", "tips", "tryNextTime"}));
    EXPECT_EQ(json.value(QStringLiteral("properties")).toObject().keys().size(), 3);
    EXPECT_EQ(json.value(QStringLiteral("required")).toArray(), (QJsonArray{"feedback", "tips", "tryNextTime"}));
    // The guides belong to the single properties, and the schema as a whole has none.
    EXPECT_FALSE(json.contains(QStringLiteral("description")));
    EXPECT_EQ(guide(json, "feedback"),
              QStringLiteral("2-3 sentence assessment of how this workout went, grounded in the actual stats"));
    EXPECT_EQ(guide(json, "tips"),
              QStringLiteral("Short, actionable tips relevant to this specific workout, written as imperatives"));
    EXPECT_EQ(guide(json, "tryNextTime"),
              QStringLiteral("One specific, concrete thing to try in the next workout of this type"));

    // Three tips are an upper bound with no lower one, so an empty list fits the schema.
    const QJsonObject tips =
        json.value(QStringLiteral("properties")).toObject().value(QStringLiteral("tips")).toObject();
    EXPECT_EQ(tips.value(QStringLiteral("type")).toString(), QStringLiteral("array"));
    EXPECT_EQ(tips.value(QStringLiteral("maxItems")).toInt(), 3);
    EXPECT_FALSE(tips.contains(QStringLiteral("minItems")));
    EXPECT_EQ(tips.value(QStringLiteral("items")).toObject().value(QStringLiteral("type")).toString(),
              QStringLiteral("string"));
}

// validate() returns nullopt when the object fits and a value when it does not. Three tips pass
// and a fourth fails; a missing tryNextTime and a number among the tips are refused too.
TEST(GeneratedWorkoutFeedback, SchemaRefusesAFourthTipAndMissingProperties)
{
    const lm::GenerationSchema schema = GeneratedWorkoutFeedback::generationSchema();
    EXPECT_EQ(schema.validate(json(R"({"feedback":"a","tips":["1","2","3"],"tryNextTime":"b"})")), std::nullopt);
    EXPECT_NE(schema.validate(json(R"({"feedback":"a","tips":["1","2","3","4"],"tryNextTime":"b"})")), std::nullopt);
    EXPECT_NE(schema.validate(json(R"({"feedback":"a","tips":[]})")), std::nullopt);
    EXPECT_NE(schema.validate(json(R"({"feedback":"a","tips":[2],"tryNextTime":"b"})")), std::nullopt);
}

// The guide bars pace, split and heart-rate claims, so the wording is part of what this test holds
// fixed.
TEST(GeneratedShortWorkoutNote, SchemaHasTheOneMessageProperty)
{
    const lm::GenerationSchema schema = GeneratedShortWorkoutNote::generationSchema();
    const QJsonObject json = schema.jsonSchema();
    EXPECT_EQ(schema.name(), QStringLiteral("GeneratedShortWorkoutNote"));
    EXPECT_EQ(order(json), QStringList{"message"});
    EXPECT_FALSE(json.contains(QStringLiteral("description")));
    EXPECT_EQ(guide(json, "message"),
              QStringLiteral("A brief, playfully sarcastic but ultimately encouraging note about a very short workout, "
                             "with no pace, split, or heart-rate claims"));
}

TEST(GeneratedWorkoutFeedback, GeneratedContentRoundTripsAndRefusesMissingOrMistypedProperties)
{
    const GeneratedWorkoutFeedback feedback{QStringLiteral("Solid run."),
                                            {QStringLiteral("Hydrate."), QStringLiteral("Stretch.")},
                                            QStringLiteral("Add a hill.")};
    const QJsonObject content = feedback.generatedContent();
    // keys() comes back sorted, which for these three names is also the schema order. The JSON
    // holds just the generated properties and no id.
    EXPECT_EQ(content.keys(), (QStringList{"feedback", "tips", "tryNextTime"}));
    EXPECT_FALSE(content.contains(QStringLiteral("id")));
    EXPECT_EQ(GeneratedWorkoutFeedback::fromGeneratedContent(content), feedback);
    EXPECT_EQ(feedback.content(), (WorkoutFeedbackContent{QStringLiteral("Solid run."),
                                                          {QStringLiteral("Hydrate."), QStringLiteral("Stretch.")},
                                                          QStringLiteral("Add a hill.")}));

    // Errors read as "property: reason". For a bad array element the zero-based index is added, so
    // true in second place is reported as tips[1].
    const struct
    {
        const char* content;
        const char* error;
    } cases[] = {
        {R"({"tips":[],"tryNextTime":"b"})", "feedback: missing"},
        {R"({"feedback":"a","tryNextTime":"b"})", "tips: missing"},
        {R"({"feedback":"a","tips":[]})", "tryNextTime: missing"},
        {R"({"feedback":3,"tips":[],"tryNextTime":"b"})", "feedback: expected string"},
        {R"({"feedback":"a","tips":"x","tryNextTime":"b"})", "tips: expected array"},
        {R"({"feedback":"a","tips":["x",true],"tryNextTime":"b"})", "tips[1]: expected string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        // Declared inside the loop so that a message from one case cannot satisfy the next.
        QString error;
        EXPECT_EQ(GeneratedWorkoutFeedback::fromGeneratedContent(json(c.content), &error), std::nullopt);
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
}

// A note has a single text, which becomes the feedback, while tips and the next-time suggestion
// stay empty. The error argument may be left out, as the last check does.
TEST(GeneratedShortWorkoutNote, GeneratedContentRoundTripsAndCarriesTheNoteAsFeedback)
{
    const GeneratedShortWorkoutNote note{QStringLiteral("Blink and you missed it!")};
    EXPECT_EQ(GeneratedShortWorkoutNote::fromGeneratedContent(note.generatedContent()), note);
    EXPECT_EQ(note.content(), (WorkoutFeedbackContent{QStringLiteral("Blink and you missed it!"), {}, {}}));
    QString error;
    EXPECT_EQ(GeneratedShortWorkoutNote::fromGeneratedContent(json(R"({"message":1})"), &error), std::nullopt);
    EXPECT_EQ(error, QStringLiteral("message: expected string"));
    EXPECT_EQ(GeneratedShortWorkoutNote::fromGeneratedContent(QJsonObject{}), std::nullopt);
}

// The text stops in the middle of a word and is still accepted. Properties that have not arrived
// are nullopt, which keeps "not yet" apart from "empty", but content() turns both into empty
// values. The id passed in is kept, so a caller can give all snapshots of one reply the same
// identity.
TEST(GeneratedWorkoutFeedbackPartial, ASnapshotWithOnlyFeedbackHasNoTipsOrNextTimeYet)
{
    const QUuid id = QUuid::createUuid();
    const auto partial =
        GeneratedWorkoutFeedback::PartiallyGenerated::fromGeneratedContent(json(R"({"feedback":"Great ef"})"), id);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->id, id);
    EXPECT_EQ(partial->feedback, QStringLiteral("Great ef"));
    EXPECT_EQ(partial->tips, std::nullopt);
    EXPECT_EQ(partial->tryNextTime, std::nullopt);
    EXPECT_EQ(partial->content(), (WorkoutFeedbackContent{QStringLiteral("Great ef"), {}, {}}));
}

TEST(GeneratedWorkoutFeedbackPartial, ReadsWhatHasArrivedUntrimmedAndRefusesAMistypedProperty)
{
    // Spaces at the ends stay and the unfinished last tip is included, so the content shows just
    // what has come so far.
    const auto partial = GeneratedWorkoutFeedback::PartiallyGenerated::fromGeneratedContent(
        json(R"({"feedback":" Nice pace ","tips":["Warm up","Cool d"]})"));
    ASSERT_TRUE(partial);
    EXPECT_FALSE(partial->id.isNull()); // a new identifier when the content has none
    EXPECT_EQ(partial->content(),
              (WorkoutFeedbackContent{
                  QStringLiteral(" Nice pace "), {QStringLiteral("Warm up"), QStringLiteral("Cool d")}, {}}));

    // Before any property arrives the snapshot is valid and its content is empty. This differs
    // from the full form, where the same object is refused.
    const auto empty = GeneratedWorkoutFeedback::PartiallyGenerated::fromGeneratedContent({});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->content(), WorkoutFeedbackContent{});

    // Arriving in parts does not excuse a wrong type: the snapshot is refused with the same
    // message as the full form.
    QString error;
    EXPECT_EQ(GeneratedWorkoutFeedback::PartiallyGenerated::fromGeneratedContent(json(R"({"tips":"one"})"), {}, &error),
              std::nullopt);
    EXPECT_EQ(error, QStringLiteral("tips: expected array"));

    // The note's partial form follows the same two rules: a missing message is nullopt inside a
    // valid snapshot, while an array in its place refuses the whole snapshot.
    const auto note = GeneratedShortWorkoutNote::PartiallyGenerated::fromGeneratedContent(json(R"({})"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->message, std::nullopt);
    EXPECT_EQ(GeneratedShortWorkoutNote::PartiallyGenerated::fromGeneratedContent(json(R"({"message":[]})")),
              std::nullopt);
}
