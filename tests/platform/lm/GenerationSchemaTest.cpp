#include "platform/lm/GenerationSchema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace vexlo::lm;

namespace {

GenerationSchema feedbackSchema()
{
    return GenerationSchema::object(
        QStringLiteral("GeneratedWorkoutFeedback"),
        {{QStringLiteral("feedback"), GenerationSchema::string(QStringLiteral("Two sentences"))},
         {QStringLiteral("tips"), GenerationSchema::array(GenerationSchema::string(), QStringLiteral("Tips"), 1, 3)},
         {QStringLiteral("unit"),
          GenerationSchema::anyOf({QStringLiteral("km"), QStringLiteral("mi")}, {},
                                  QStringLiteral("SearchDistanceUnit")),
          true},
         {QStringLiteral("count"), GenerationSchema::integer({}, 0, 10), true},
         {QStringLiteral("done"), GenerationSchema::boolean(), true}});
}

QJsonValue json(const char* text)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text));
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

} // namespace

TEST(GenerationSchema, ObjectListsRequiredPropertiesInOrderAndForbidsOthers)
{
    const QJsonObject schema = feedbackSchema().jsonSchema();
    EXPECT_EQ(schema.value("required").toArray(), QJsonArray({"feedback", "tips"}));
    EXPECT_EQ(schema.value("x-order").toArray(), QJsonArray({"feedback", "tips", "unit", "count", "done"}));
    EXPECT_EQ(schema.value("additionalProperties"), QJsonValue(false));
    EXPECT_EQ(schema.value("properties").toObject().value("feedback").toObject().value("description").toString(),
              "Two sentences");
}

TEST(GenerationSchema, WireFormDropsWhatStrictServersRefuseAndWordsTheBounds)
{
    struct Case
    {
        QJsonObject property;
        const char* wire; // the property as sent
    };
    const Case cases[] = {
        {GenerationSchema::string(QStringLiteral("Two sentences")),
         R"j({"type":"string","description":"Two sentences"})j"},
        {GenerationSchema::anyOf({QStringLiteral("km"), QStringLiteral("mi")}, {}, QStringLiteral("Unit")),
         R"j({"type":"string","enum":["km","mi"]})j"},
        {GenerationSchema::array(GenerationSchema::string(), QStringLiteral("Tips"), std::nullopt, 3),
         R"j({"type":"array","description":"Tips (at most 3 items)","items":{"type":"string"}})j"},
        {GenerationSchema::array(GenerationSchema::string(), {}, 1, std::nullopt),
         R"j({"type":"array","description":"at least 1 item","items":{"type":"string"}})j"},
        {GenerationSchema::integer(QStringLiteral("Hour"), 0, 23),
         R"j({"type":"integer","description":"Hour (at least 0, at most 23)"})j"},
        {GenerationSchema::number({}, 0.5), R"j({"type":"number","description":"at least 0.5"})j"},
        {GenerationSchema::objectValue({{QStringLiteral("b"), GenerationSchema::boolean()},
                                        {QStringLiteral("a"), GenerationSchema::boolean(), true}}),
         R"j({"type":"object","properties":{"b":{"type":"boolean"},"a":{"type":"boolean"}},"required":["b"],)j"
         R"j("additionalProperties":false})j"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wire);
        const GenerationSchema schema =
            GenerationSchema::object(QStringLiteral("S"), {{QStringLiteral("value"), c.property}});
        EXPECT_EQ(schema.wireJson(), QByteArray(R"j({"type":"object","properties":{"value":)j") + c.wire +
                                         R"j(},"required":["value"],"additionalProperties":false})j");
    }
    // The order of the properties survives, though a JSON object sorts them.
    EXPECT_TRUE(feedbackSchema().wireJson().contains(
        R"("properties":{"feedback":{"type":"string","description":"Two sentences"},"tips":{)"));
    EXPECT_LT(feedbackSchema().wireJson().indexOf(R"("unit":{)"), feedbackSchema().wireJson().indexOf(R"("count":{)"));

    // A schema written by hand names its order "propertyOrder"; its title stays at home too.
    const GenerationSchema handWritten(
        QStringLiteral("Filter"),
        QJsonDocument::fromJson(R"({"title":"Filter","type":"object","propertyOrder":["sort","activityTypes"],
                                    "properties":{"activityTypes":{"type":"array","items":{"type":"string"},
                                                                   "maxItems":6},
                                                  "sort":{"title":"SearchSort","type":"string","enum":["newest"]}},
                                    "required":["sort","activityTypes"]})")
            .object());
    EXPECT_EQ(
        handWritten.wireJson(),
        QByteArray(R"j({"type":"object","properties":{"sort":{"type":"string","enum":["newest"]},)j"
                   R"j("activityTypes":{"type":"array","description":"at most 6 items","items":{"type":"string"}}},)j"
                   R"j("required":["sort","activityTypes"]})j"));
}

TEST(GenerationSchema, ValidatesAnswers)
{
    struct Case
    {
        const char* answer;
        const char* failure; // empty: fits
    };
    const Case cases[] = {
        {R"({"feedback":"Good","tips":["a"]})", ""},
        {R"({"feedback":"Good","tips":["a"],"unit":"km","count":3,"done":true})", ""},
        {R"({"feedback":"Good","tips":["a"],"unit":null})", ""},
        {R"({"tips":["a"]})", "missing \"feedback\""},
        {R"({"feedback":1,"tips":["a"]})", "feedback: expected string"},
        {R"({"feedback":"Good","tips":[]})", "tips: too few items"},
        {R"({"feedback":"Good","tips":["a","b","c","d"]})", "tips: too many items"},
        {R"({"feedback":"Good","tips":["a",2]})", "tips[1]: expected string"},
        {R"({"feedback":"Good","tips":["a"],"unit":"yards"})",
         "unit: Unexpected value \"yards\" for SearchDistanceUnit"},
        {R"({"feedback":"Good","tips":["a"],"count":2.5})", "expected integer"},
        {R"({"feedback":"Good","tips":["a"],"count":11})", "above maximum"},
        {R"({"feedback":"Good","tips":["a"],"count":-1})", "below minimum"},
        {R"({"feedback":"Good","tips":["a"],"done":"yes"})", "expected boolean"},
        {R"({"feedback":"Good","tips":["a"],"extra":1})", "extra: not in the schema"},
        {R"(["feedback"])", "expected object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const auto failure = feedbackSchema().validate(json(c.answer));
        if (QByteArray(c.failure).isEmpty()) {
            EXPECT_FALSE(failure) << failure->toStdString();
        } else {
            ASSERT_TRUE(failure);
            EXPECT_TRUE(failure->contains(QString::fromUtf8(c.failure))) << failure->toStdString();
        }
    }
}

TEST(PartialJson, ReadsAnswersCutAnywhere)
{
    struct Case
    {
        const char* text;
        const char* expected; // empty: nothing yet
    };
    const Case cases[] = {
        {"", ""},
        {"Sure, ", ""},
        {"{", "{}"},
        {R"({"feed)", "{}"},
        {R"({"feedback")", "{}"},
        {R"({"feedback":)", "{}"},
        {R"({"feedback":"Gre)", R"({"feedback":"Gre"})"},
        {R"({"feedback":"Great \)", R"({"feedback":"Great "})"},
        {R"({"feedback":"Caf\u00)", R"({"feedback":"Caf"})"},
        {R"({"feedback":"a \"b\" c)", R"({"feedback":"a \"b\" c"})"},
        {R"({"feedback":"Great","tips":["One)", R"({"feedback":"Great","tips":["One"]})"},
        {R"({"feedback":"Great","tips":["One",)", R"({"feedback":"Great","tips":["One"]})"},
        {R"({"feedback":"Great","count":1)", R"({"feedback":"Great","count":1})"},
        {R"({"feedback":"Great","done":tr)", R"({"feedback":"Great"})"},
        {R"({"a":{"b":[1,{"c":"d)", R"({"a":{"b":[1,{"c":"d"}]}})"},
        {R"(```json
{"feedback":"x"})",
         R"({"feedback":"x"})"},
        {R"({"feedback":"x"})", R"({"feedback":"x"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = parsePartialJson(QString::fromUtf8(c.text));
        if (QByteArray(c.expected).isEmpty()) {
            EXPECT_FALSE(value);
        } else {
            ASSERT_TRUE(value);
            EXPECT_EQ(*value, json(c.expected));
        }
    }
}
