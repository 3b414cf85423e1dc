// The search parser, the notification texts and the private-cloud check over the model servers of the settings,
// against the scripted model server.
#include "app/shell/LanguageModelServices.h"

#include "app/notifications/PrivateCloudComputeAvailability.h"
#include "app/workouts/search/WorkoutSearchFilter.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/lm/LanguageModel.h"
#include "tests/support/ScriptedModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

using namespace vexlo;
using lm::LanguageModel;

namespace {

class LanguageModelServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clear();
        PrivateCloudComputeAvailability::resetForTesting();
        PrivateCloudComputeAvailability::setModelFactory([] { return std::make_unique<LanguageModelPrivateCloud>(); });
    }
    void TearDown() override
    {
        clear();
        PrivateCloudComputeAvailability::resetForTesting();
    }
    static void clear()
    {
        DefaultsSuite& suite = DefaultsSuite::standard();
        for (const auto kind : {LanguageModel::Kind::onDevice, LanguageModel::Kind::privateCloud}) {
            suite.remove(LanguageModel::addressKey(kind));
            suite.remove(LanguageModel::modelNameKey(kind));
            suite.remove(LanguageModel::reasoningKey(kind));
        }
    }
    static void point(LanguageModel::Kind kind, const test::ScriptedModel& server, bool canReason = false)
    {
        DefaultsSuite& suite = DefaultsSuite::standard();
        suite.setValue(LanguageModel::addressKey(kind), server.address().toString());
        suite.setValue(LanguageModel::modelNameKey(kind), QStringLiteral("scripted"));
        suite.setValue(LanguageModel::reasoningKey(kind), canReason);
    }
    static QJsonObject answer(const QJsonObject& content)
    {
        return QJsonObject{{"content", QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact))}};
    }
    static std::optional<WorkoutSearchQuery> parse(WorkoutSearchParser& parser, const QString& text)
    {
        std::optional<WorkoutSearchQuery> result;
        bool called = false;
        parser.parse(text, [&](std::optional<WorkoutSearchQuery> query) {
            called = true;
            result = std::move(query);
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return called; }, 15000));
        return result;
    }
};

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

    WorkoutSearchParser parser(std::make_shared<LanguageModelSearchModels>());
    EXPECT_FALSE(parser.onDeviceUnavailableReason());
    const auto query = parse(parser, QStringLiteral("my runs"));
    ASSERT_TRUE(query);
    EXPECT_EQ(query->activityTypes, QStringList{"Running"});

    ASSERT_EQ(server.requests().size(), 1);
    const QJsonObject request = server.requests().first();
    const QJsonObject format = request.value("response_format").toObject();
    EXPECT_EQ(format.value("type").toString(), "json_schema");
    EXPECT_EQ(format.value("json_schema").toObject().value("name").toString(), "GeneratedWorkoutSearchFilter");
    const QJsonArray messages = request.value("messages").toArray();
    EXPECT_TRUE(messages.first().toObject().value("content").toString().startsWith(
        "You fill in workout search filter fields."));
    EXPECT_EQ(messages.last().toObject().value("content").toString(),
              "Convert this workout search into filter fields: my runs");
    EXPECT_FALSE(request.contains("reasoning_effort"));
}

TEST_F(LanguageModelServicesTest, SearchTriesTheCloudModelFirstAndFallsBackOnDevice)
{
    test::ScriptedModel cloud(QJsonObject{{"turns", QJsonArray{QJsonObject{{"status", 503}, {"body", "busy"}}}}});
    test::ScriptedModel onDevice(QJsonObject{{"turns", QJsonArray{answer(runsContent())}}});
    ASSERT_TRUE(cloud.isRunning() && onDevice.isRunning());
    point(LanguageModel::Kind::privateCloud, cloud, /*canReason=*/true);
    point(LanguageModel::Kind::onDevice, onDevice);

    WorkoutSearchParser parser(std::make_shared<LanguageModelSearchModels>());
    const auto query = parse(parser, QStringLiteral("runs"));
    ASSERT_TRUE(query);
    EXPECT_EQ(query->activityTypes, QStringList{"Running"});
    ASSERT_EQ(cloud.requests().size(), 1);
    EXPECT_EQ(cloud.requests().first().value("reasoning_effort").toString(), "high");
    EXPECT_EQ(onDevice.requests().size(), 1);
}

TEST_F(LanguageModelServicesTest, SearchWithoutAModelServerCannotParse)
{
    WorkoutSearchParser parser(std::make_shared<LanguageModelSearchModels>());
    EXPECT_EQ(parser.onDeviceUnavailableReason(),
              QStringLiteral("system language model unavailable (unavailable(deviceNotEligible))"));
    EXPECT_FALSE(parse(parser, QStringLiteral("runs")));
}

TEST_F(LanguageModelServicesTest, NotificationTextsComeFromTheModelOrTheCatalogue)
{
    const NotificationContext context = NotificationContexts::GoalAchievement{12000, 10000, 3};
    const auto generate = [&](NotificationContentGenerator& generator) {
        std::optional<GeneratedNotification> texts;
        generator.generate(context, [&](GeneratedNotification generated) { texts = std::move(generated); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return texts.has_value(); }, 15000));
        return texts.value_or(GeneratedNotification{});
    };
    NotificationContentGenerator generator;
    generator.setLanguageModel(std::make_shared<LanguageModelNotificationModel>());

    // No model server: the catalogue (its texts are picked at random, so only their presence is known).
    const GeneratedNotification catalogue = generate(generator);
    EXPECT_FALSE(catalogue.title.isEmpty());
    EXPECT_FALSE(catalogue.body.isEmpty());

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
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_FALSE(fallback.title.isEmpty());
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
    EXPECT_FALSE(schema.validate(QJsonObject{{"title", "a"}, {"body", "b"}}));
    EXPECT_TRUE(schema.validate(QJsonObject{{"title", "a"}}));
}

TEST_F(LanguageModelServicesTest, PrivateCloudIsAvailableOnlyWithItsServerSet)
{
    const auto check = [] {
        std::optional<bool> answer;
        PrivateCloudComputeAvailability::checkAvailability([&](bool available) { answer = available; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
        return answer.value_or(false);
    };
    EXPECT_FALSE(check());

    PrivateCloudComputeAvailability::resetForTesting();
    PrivateCloudComputeAvailability::setModelFactory([] { return std::make_unique<LanguageModelPrivateCloud>(); });
    DefaultsSuite& suite = DefaultsSuite::standard();
    suite.setValue(LanguageModel::addressKey(LanguageModel::Kind::privateCloud), QStringLiteral("http://127.0.0.1:9"));
    suite.setValue(LanguageModel::modelNameKey(LanguageModel::Kind::privateCloud), QStringLiteral("big"));
    EXPECT_TRUE(check());
    EXPECT_TRUE(PrivateCloudComputeAvailability::isPrivateCloudModelAvailable());
}
