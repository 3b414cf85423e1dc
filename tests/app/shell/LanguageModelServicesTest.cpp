// The search parser, the notification texts and the private-cloud check over the model servers of the settings,
// against the scripted model server.
#include "app/shell/services/LanguageModelServices.h"

#include "app/notifications/PrivateCloudComputeAvailability.h"
#include "app/workouts/search/WorkoutSearchFilter.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/lm/LanguageModel.h"
#include "platform/lm/LanguageModelSession.h"
#include "platform/lm/ModelKeyStore.h"
#include "tests/support/ScriptedModel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

using namespace vexlo;
using lm::LanguageModel;

namespace {

/// The suite the tests point the models at: not the app's standard suite, so that only the suite handed in counts.
DefaultsSuite& modelSettings()
{
    // Looked up once and kept as a reference, so the fixture's helpers and the models under test
    // share one suite, and a value set by `point()` is the one the models read.
    static DefaultsSuite& suite = *DefaultsSuite::named(QStringLiteral("language-model-services-test"));
    return suite;
}

// Starts each test with no model server configured; a test that wants one calls `point()`. The
// helpers keep the event loop running while they wait, since the answers arrive through callbacks.
class LanguageModelServicesTest : public ::testing::Test
{
protected:
    // Keys live in memory, so the tests neither read nor change the keyring of the person running
    // them.
    lm::ModelKeyStore keys{std::make_shared<MemoryKeyring>()};

    void SetUp() override
    {
        // Clears before the test as well as after it, so settings left by a run that was cut short
        // cannot point a model at a server that is gone.
        clear();
        PrivateCloudComputeAvailability::resetForTesting();
        PrivateCloudComputeAvailability::setModelFactory(
            [] { return std::make_unique<LanguageModelPrivateCloud>(modelSettings()); });
    }
    void TearDown() override
    {
        clear();
        PrivateCloudComputeAvailability::resetForTesting();
    }
    static void clear()
    {
        DefaultsSuite& suite = modelSettings();
        // Has to remove the same keys that `point()` writes. A setting added there and forgotten
        // here would carry over into the next test.
        for (const auto kind : {LanguageModel::Kind::onDevice, LanguageModel::Kind::privateCloud}) {
            suite.remove(LanguageModel::addressKey(kind));
            suite.remove(LanguageModel::modelNameKey(kind));
            suite.remove(LanguageModel::reasoningKey(kind));
        }
    }
    static void point(LanguageModel::Kind kind, const test::ScriptedModel& server, bool canReason = false)
    {
        DefaultsSuite& suite = modelSettings();
        suite.setValue(LanguageModel::addressKey(kind), server.address().toString());
        suite.setValue(LanguageModel::modelNameKey(kind), QStringLiteral("scripted"));
        suite.setValue(LanguageModel::reasoningKey(kind), canReason);
    }
    // One scripted turn. The structured answer travels as JSON text inside `content`, not as a
    // nested object: `{"title":"a"}` is sent as the string `{\"title\":\"a\"}`.
    static QJsonObject answer(const QJsonObject& content)
    {
        return QJsonObject{{"content", QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact))}};
    }
    static std::optional<WorkoutSearchQuery> parse(WorkoutSearchParser& parser, const QString& text)
    {
        std::optional<WorkoutSearchQuery> result;
        // Kept apart from `result` because an empty query is a valid outcome. Waiting for `result`
        // to be filled would spend the full 15 seconds on each search that cannot be parsed.
        bool called = false;
        parser.parse(text, [&](std::optional<WorkoutSearchQuery> query) {
            called = true;
            result = std::move(query);
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return called; }, 15000));
        return result;
    }
};

// Builds the answer through the filter type itself, so its field names follow that type and are
// not spelled out a second time here.
QJsonObject runsContent()
{
    GeneratedWorkoutSearchFilter filter;
    filter.activityScope = SearchActivityScope::namedActivities;
    filter.activityTypes = {"Running"};
    return filter.generatedContent();
}

} // namespace

TEST_F(LanguageModelServicesTest, SearchIsParsedByTheOnDeviceModelWithTheFilterSchema)
{
    test::ScriptedModel server(QJsonObject{{"turns", QJsonArray{answer(runsContent())}}});
    ASSERT_TRUE(server.isRunning());
    point(LanguageModel::Kind::onDevice, server);

    WorkoutSearchParser parser(std::make_shared<LanguageModelSearchModels>(keys, modelSettings()));
    EXPECT_FALSE(parser.onDeviceUnavailableReason());
    const auto query = parse(parser, QStringLiteral("my runs"));
    ASSERT_TRUE(query);
    EXPECT_EQ(query->activityTypes, QStringList{"Running"});

    // Only the on-device model has an address, so the cloud model is passed over and a single
    // request is made.
    ASSERT_EQ(server.requests().size(), 1);
    const QJsonObject request = server.requests().first();
    const QJsonObject format = request.value("response_format").toObject();
    EXPECT_EQ(format.value("type").toString(), "json_schema");
    EXPECT_EQ(format.value("json_schema").toObject().value("name").toString(), "GeneratedWorkoutSearchFilter");
    const QJsonArray messages = request.value("messages").toArray();
    // The instructions open the conversation and the prompt closes it, with the person's words
    // unchanged after the colon.
    EXPECT_TRUE(messages.first().toObject().value("content").toString().startsWith(
        "You fill in workout search filter fields."));
    EXPECT_EQ(messages.last().toObject().value("content").toString(),
              "Convert this workout search into filter fields: my runs");
    // `point()` was called without `canReason`, so the request must not mention reasoning at all.
    // The next test sets it for the cloud model and expects `high`.
    EXPECT_FALSE(request.contains("reasoning_effort"));
}

TEST_F(LanguageModelServicesTest, SearchTriesTheCloudModelFirstAndFallsBackOnDevice)
{
    // The cloud server answers its one turn with status 503. The parser must then turn to the
    // on-device model without asking the cloud again, which the counts of one request each
    // confirm.
    test::ScriptedModel cloud(QJsonObject{{"turns", QJsonArray{QJsonObject{{"status", 503}, {"body", "busy"}}}}});
    test::ScriptedModel onDevice(QJsonObject{{"turns", QJsonArray{answer(runsContent())}}});
    ASSERT_TRUE(cloud.isRunning() && onDevice.isRunning());
    point(LanguageModel::Kind::privateCloud, cloud, /*canReason=*/true);
    point(LanguageModel::Kind::onDevice, onDevice);

    WorkoutSearchParser parser(std::make_shared<LanguageModelSearchModels>(keys, modelSettings()));
    const auto query = parse(parser, QStringLiteral("runs"));
    ASSERT_TRUE(query);
    EXPECT_EQ(query->activityTypes, QStringList{"Running"});
    ASSERT_EQ(cloud.requests().size(), 1);
    EXPECT_EQ(cloud.requests().first().value("reasoning_effort").toString(), "high");
    EXPECT_EQ(onDevice.requests().size(), 1);
}

// Without an address the model is unavailable, and the reason is given as text. The callback is
// still called, with no query, so a caller is not left waiting.
TEST_F(LanguageModelServicesTest, SearchWithoutAModelServerCannotParse)
{
    WorkoutSearchParser parser(std::make_shared<LanguageModelSearchModels>(keys, modelSettings()));
    EXPECT_EQ(parser.onDeviceUnavailableReason(),
              QStringLiteral("system language model unavailable (unavailable(deviceNotEligible))"));
    EXPECT_FALSE(parse(parser, QStringLiteral("runs")));
}

TEST_F(LanguageModelServicesTest, NotificationTextsComeFromTheModelOrTheCatalogue)
{
    const NotificationContext context = NotificationContexts::GoalAchievement{12000, 10000, 3};
    // Shared by the three calls below. `texts` stays empty until the callback runs; on a timeout
    // the expectation fails and empty texts are returned, so the lambda does not read an empty
    // optional.
    const auto generate = [&](NotificationContentGenerator& generator) {
        std::optional<GeneratedNotification> texts;
        generator.generate(context, [&](GeneratedNotification generated) { texts = std::move(generated); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return texts.has_value(); }, 15000));
        return texts.value_or(GeneratedNotification{});
    };
    // The same generator serves before and after a server is configured, so the model settings
    // have to be read for each request and not once at the start.
    NotificationContentGenerator generator;
    generator.setLanguageModel(std::make_shared<LanguageModelNotificationModel>(keys, modelSettings()));

    // No model server: the catalogue (its texts are picked at random, so only their presence is known).
    const GeneratedNotification catalogue = generate(generator);
    EXPECT_FALSE(catalogue.title.isEmpty());
    EXPECT_FALSE(catalogue.body.isEmpty());

    // The turns are used in order: the first answer fits the schema, the second is not JSON at
    // all.
    test::ScriptedModel server(QJsonObject{
        {"turns", QJsonArray{answer(QJsonObject{{"title", "Goal smashed 🎉"}, {"body", "You walked past your goal."}}),
                             QJsonObject{{"content", "not json"}}}}});
    ASSERT_TRUE(server.isRunning());
    point(LanguageModel::Kind::onDevice, server);
    const GeneratedNotification written = generate(generator);
    EXPECT_EQ(written.title, "Goal smashed 🎉");
    EXPECT_EQ(written.body, "You walked past your goal.");
    const QJsonObject schema =
        server.requests().first().value("response_format").toObject().value("json_schema").toObject();
    EXPECT_EQ(schema.value("name").toString(), "GeneratedNotification");
    EXPECT_EQ(schema.value("schema").toObject().value("required").toArray(), (QJsonArray{"title", "body"}));

    // A malformed answer ends in the catalogue's texts.
    const GeneratedNotification fallback = generate(generator);
    // Two requests show that the model was asked again before the catalogue stepped in, and that
    // the very first call, made before the server was set, did not reach it.
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_FALSE(fallback.title.isEmpty());
    // A different title shows that the model's earlier answer is not used again.
    EXPECT_NE(fallback.title, written.title);
}

TEST_F(LanguageModelServicesTest, NotificationSchemaKeepsItsPropertiesInOrder)
{
    const lm::GenerationSchema schema = notificationGenerationSchema(generatedNotificationSchema());
    EXPECT_EQ(schema.name(), "GeneratedNotification");
    const QJsonObject properties = schema.jsonSchema().value("properties").toObject();
    EXPECT_EQ(properties.value("title").toObject().value("description").toString(),
              "Short notification title with one emoji, max 25 characters");
    EXPECT_EQ(properties.value("body").toObject().value("type").toString(), "string");
    // `validate()` reports a problem, so false means the object fits. With both fields there is
    // nothing to report; without `body` there is, as both are required.
    EXPECT_FALSE(schema.validate(QJsonObject{{"title", "a"}, {"body", "b"}}));
    EXPECT_TRUE(schema.validate(QJsonObject{{"title", "a"}}));
}

TEST_F(LanguageModelServicesTest, PrivateCloudIsAvailableOnlyWithItsServerSet)
{
    // The answer arrives through a callback. The optional tells "no answer yet" from "not
    // available", which a plain bool could not.
    const auto check = [] {
        std::optional<bool> answer;
        PrivateCloudComputeAvailability::checkAvailability([&](bool available) { answer = available; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
        return answer.value_or(false);
    };
    EXPECT_FALSE(check());

    // Goes back to the state `SetUp()` leaves, so the second check cannot rest on the answer of
    // the first.
    PrivateCloudComputeAvailability::resetForTesting();
    PrivateCloudComputeAvailability::setModelFactory(
        [] { return std::make_unique<LanguageModelPrivateCloud>(modelSettings()); });
    DefaultsSuite& suite = modelSettings();
    // No server is started for this address, yet the check succeeds: availability depends on the
    // address and model name being set, not on reaching the server.
    suite.setValue(LanguageModel::addressKey(LanguageModel::Kind::privateCloud), QStringLiteral("http://127.0.0.1:9"));
    suite.setValue(LanguageModel::modelNameKey(LanguageModel::Kind::privateCloud), QStringLiteral("big"));
    EXPECT_TRUE(check());
    EXPECT_TRUE(PrivateCloudComputeAvailability::isPrivateCloudModelAvailable());
}

// Uses one scripted server for three kinds of request: a chat of two messages, a structured list
// of questions, and a workout search. The script has to recognise each by its content.
TEST_F(LanguageModelServicesTest, TheDemoScriptAnswersTheCoachsRequestsByWhatTheyAsk)
{
    QFile file(QStringLiteral(VEXLO_SOURCE_DIR "/tests/data/coach/demo.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    test::ScriptedModel server(QJsonDocument::fromJson(file.readAll()).object());
    ASSERT_TRUE(server.isRunning());
    // The sessions are given this model directly. Only the search at the end goes through the
    // settings.
    LanguageModel model;
    model.address = server.address();
    model.modelName = QStringLiteral("scripted");

    lm::LanguageModelSession chat(keys, model, QStringLiteral("You are a coach."));
    QString greeting;
    bool greeted = false;
    // The text callback replaces `greeting` instead of adding to it, so the check sees the text of
    // the last call. `greeted` turns true only when the stream ends without an error; a failed
    // stream therefore shows up as a timeout.
    chat.streamResponse(
        QStringLiteral("This is your first message and it opens the chat."), {},
        [&](const QString& text) { greeting = text; }, [&](auto error) { greeted = !error; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return greeted; }, 15000));
    EXPECT_TRUE(greeting.startsWith("Nice run!"));
    bool answered = false;
    QString reply;
    // Sent in the same session, and only after the greeting has finished. The expected fragment is
    // the divider row of a Markdown table with three columns.
    chat.streamResponse(
        QStringLiteral("How did it go?"), {}, [&](const QString& text) { reply = text; },
        [&](auto error) { answered = !error; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 15000));
    EXPECT_TRUE(reply.contains("| --- | --- | --- |"));

    lm::LanguageModelSession starters(keys, model, QStringLiteral("Suggest questions."));
    std::optional<lm::Result<QJsonObject>> result;
    starters.respond(QStringLiteral("Questions?"),
                     lm::GenerationSchema::object(
                         QStringLiteral("GeneratedChatStarters"),
                         {{.name = QStringLiteral("starters"),
                           .schema = lm::GenerationSchema::array(lm::GenerationSchema::string(), {}, {}, 4)}}),
                     {}, [&](lm::Result<QJsonObject> r) { result = std::move(r); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 15000));
    // The result holds either the object or an error. Stopping here on an error keeps `std::get`
    // below from throwing.
    ASSERT_TRUE(std::holds_alternative<QJsonObject>(*result));
    EXPECT_EQ(std::get<QJsonObject>(*result).value("starters").toArray().size(), 4);

    // The Activity tab's search reads the walks and runs out of any text.
    WorkoutSearchParser parser(std::make_shared<LanguageModelSearchModels>(keys, modelSettings()));
    // Set after the parser is built, which works because the address is looked up when a search is
    // parsed.
    point(LanguageModel::Kind::onDevice, server);
    const auto query = parse(parser, QStringLiteral("walks"));
    ASSERT_TRUE(query);
    // The search asked only for walks; getting runs as well shows that the scripted answer does
    // not depend on the text.
    EXPECT_EQ(query->activityTypes, (QStringList{"Walking", "Running"}));
}
