#include "platform/lm/LanguageModelSession.h"

#include "platform/core/Clock.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/lm/ModelKeyStore.h"
#include "platform/lm/PersonWait.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedModel.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::lm;
using vexlo::test::expectSnapshotsFrom;
using vexlo::test::ScriptedModel;

namespace {

QJsonObject script(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

LanguageModel modelAt(const QUrl& address, LanguageModel::Kind kind = LanguageModel::Kind::onDevice,
                      bool canReason = false)
{
    LanguageModel model;
    model.kind = kind;
    model.canReason = canReason;
    model.address = address;
    model.modelName = QStringLiteral("scripted");
    return model;
}

/// A tool that records its calls and answers with a fixed text, now or when the test says so.
class RecordingTool : public Tool
{
public:
    RecordingTool(QString name, QString output, bool answersLater = false)
        : name_(std::move(name)), output_(std::move(output)), answersLater_(answersLater)
    {
    }
    QString name() const override { return name_; }
    QString description() const override { return QStringLiteral("Looks up ") + name_; }
    GenerationSchema arguments() const override
    {
        return GenerationSchema::object(
            QStringLiteral("Arguments"),
            {{QStringLiteral("day"), GenerationSchema::string(QStringLiteral("yyyy-MM-dd"))}});
    }
    void call(const QJsonObject& arguments, std::function<void(QString)> reply) override
    {
        calls.append(arguments);
        if (answersLater_)
            pending = std::move(reply);
        else
            reply(output_);
    }

    QList<QJsonObject> calls;
    std::function<void(QString)> pending;

private:
    QString name_;
    QString output_;
    bool answersLater_;
};

/// Asks the person a question, as the reminders tool does; the test answers it, or leaves it unanswered.
class QuestionTool : public Tool
{
public:
    QString name() const override { return QStringLiteral("askPerson"); }
    QString description() const override { return QStringLiteral("Asks the person"); }
    GenerationSchema arguments() const override { return GenerationSchema::object(QStringLiteral("Arguments"), {}); }
    void call(const QJsonObject&, std::function<void(QString)> reply) override
    {
        ++calls;
        const auto wait = PersonWait::start([this, reply] {
            ++timeOuts;
            reply(QStringLiteral("They did not answer."));
        });
        answer = [wait, reply](bool yes) {
            if (wait->answer())
                reply(yes ? QStringLiteral("They said yes.") : QStringLiteral("They said no."));
        };
        waiting = wait;
    }

    int calls = 0;
    int timeOuts = 0;
    std::function<void(bool)> answer;
    std::weak_ptr<PersonWait> waiting;
};

struct TextOutcome
{
    bool done = false;
    std::optional<QString> text;
    std::optional<LanguageModelError> error;
};

TextOutcome respond(LanguageModelSession& session, const QString& prompt, const GenerationOptions& options = {})
{
    TextOutcome outcome;
    session.respond(prompt, options, [&outcome](Result<QString> result) {
        outcome.done = true;
        if (auto* text = std::get_if<QString>(&result))
            outcome.text = *text;
        else
            outcome.error = std::get<LanguageModelError>(result);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.done; }, 15000));
    return outcome;
}

QJsonArray messages(const QJsonObject& request)
{
    return request.value("messages").toArray();
}

class LanguageModelSessionTest : public ::testing::Test
{
protected:
    void TearDown() override { Clock::install(nullptr); }

    ModelKeyStore keys{std::make_shared<MemoryKeyring>()};
};

} // namespace

TEST(LanguageModel, AvailabilityFollowsTheAddressAndModelName)
{
    struct Case
    {
        const char* address;
        const char* modelName;
        const char* text;
    };
    const Case cases[] = {
        {"", "m", "unavailable(deviceNotEligible)"},
        {"ftp://127.0.0.1:8080", "m", "unavailable(deviceNotEligible)"},
        {"file:///tmp/model", "m", "unavailable(deviceNotEligible)"},
        {"127.0.0.1:8080", "m", "unavailable(deviceNotEligible)"},
        {"http://127.0.0.1:8080", "", "unavailable(modelNotReady)"},
        {"http://127.0.0.1:8080", "  ", "unavailable(modelNotReady)"},
        {"http://127.0.0.1:8080", "m", "available"},
        {"HTTPS://models.example", "m", "available"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        LanguageModel model;
        model.address = QUrl(QString::fromUtf8(c.address));
        model.modelName = QString::fromUtf8(c.modelName);
        EXPECT_EQ(model.availability().text(), QString::fromUtf8(c.text));
        EXPECT_EQ(model.availability().isAvailable(), QByteArray(c.text) == "available");
    }
}

TEST(LanguageModel, ModelsAreUnavailableUntilTheirSettingsAreSet)
{
    DefaultsSuite* suite = DefaultsSuite::named(QStringLiteral("com.korvanel.Vexlo.lmtest"));
    ASSERT_NE(suite, nullptr);
    for (const auto kind : {LanguageModel::Kind::onDevice, LanguageModel::Kind::privateCloud}) {
        suite->remove(LanguageModel::addressKey(kind));
        suite->remove(LanguageModel::modelNameKey(kind));
        suite->remove(LanguageModel::reasoningKey(kind));
    }
    EXPECT_EQ(LanguageModel::systemDefault(*suite).availability().text(), "unavailable(deviceNotEligible)");
    EXPECT_EQ(LanguageModel::privateCloud(*suite).availability().text(), "unavailable(deviceNotEligible)");

    suite->setValue(LanguageModel::addressKey(LanguageModel::Kind::privateCloud), QStringLiteral("http://127.0.0.1:9"));
    suite->setValue(LanguageModel::modelNameKey(LanguageModel::Kind::privateCloud), QStringLiteral("big"));
    suite->setValue(LanguageModel::reasoningKey(LanguageModel::Kind::privateCloud), true);
    const LanguageModel cloud = LanguageModel::privateCloud(*suite);
    EXPECT_TRUE(cloud.availability().isAvailable());
    EXPECT_EQ(cloud.kind, LanguageModel::Kind::privateCloud);
    EXPECT_EQ(cloud.modelName, "big");
    EXPECT_TRUE(cloud.canReason);
    EXPECT_FALSE(LanguageModel::systemDefault(*suite).availability().isAvailable());
}

TEST(LanguageModel, SupportsLocalesByLanguage)
{
    const LanguageModel model;
    EXPECT_TRUE(model.supportsLocale(QLocale(QStringLiteral("en_US"))));
    EXPECT_TRUE(model.supportsLocale(QLocale(QStringLiteral("de_CH"))));
    EXPECT_TRUE(model.supportsLocale(QLocale(QStringLiteral("ja_JP"))));
    EXPECT_FALSE(model.supportsLocale(QLocale(QStringLiteral("sw_KE"))));
    EXPECT_FALSE(model.supportsLocale(QLocale(QStringLiteral("cy_GB"))));
}

TEST_F(LanguageModelSessionTest, AnUnavailableModelFailsWithItsReasonAndSendsNothing)
{
    LanguageModelSession session(keys, LanguageModel{}, QStringLiteral("Be brief."));
    const TextOutcome outcome = respond(session, QStringLiteral("Hello"));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind, LanguageModelError::Kind::assetsUnavailable);
    EXPECT_EQ(outcome.error->detail, "unavailable(deviceNotEligible)");
    EXPECT_TRUE(session.transcript().isEmpty());
    EXPECT_FALSE(session.isResponding());
}

TEST_F(LanguageModelSessionTest, StandingRepliesAnswerByContentInAnyOrderAndAreNeverUsedUp)
{
    ScriptedModel server(script(R"({"replies":[{"when":["weather"],"content":"Sunny"},
                                               {"when":["steps","today"],"content":"9000"}],
                                    "turns":[{"content":"in order"}]})"));
    ASSERT_TRUE(server.isRunning());
    // A session sends its whole transcript, so each question goes on a session of its own.
    const auto text = [&](const QString& prompt) {
        LanguageModelSession session(keys, modelAt(server.address()), QStringLiteral("Be brief."));
        const TextOutcome outcome = respond(session, prompt);
        return outcome.text.value_or(outcome.error ? outcome.error->text() : QString());
    };
    EXPECT_EQ(text(QStringLiteral("My steps today?")), "9000");
    EXPECT_EQ(text(QStringLiteral("And the weather?")), "Sunny");
    EXPECT_EQ(text(QStringLiteral("The weather again?")), "Sunny");
    EXPECT_EQ(text(QStringLiteral("Anything else")), "in order");
    EXPECT_TRUE(text(QStringLiteral("Anything more")).startsWith("serverError"));
}

TEST_F(LanguageModelSessionTest, RespondsWithTextAndSendsInstructionsHistoryAndOptions)
{
    ScriptedModel server(script(R"({"turns":[{"expect":["Second question"],"content":"Second answer"}]})"));
    ASSERT_TRUE(server.isRunning());
    const Transcript history{{TranscriptEntry::Kind::prompt, QStringLiteral("First question"), {}, {}, {}},
                             {TranscriptEntry::Kind::response, QStringLiteral("First answer"), {}, {}, {}}};
    LanguageModelSession session(keys, modelAt(server.address(), LanguageModel::Kind::privateCloud, true),
                                 QStringLiteral("You are a coach."), {}, history);
    GenerationOptions options;
    options.temperature = 0.3;
    options.maximumResponseTokens = 120;
    options.reasoningLevel = ReasoningLevel::light;
    const TextOutcome outcome = respond(session, QStringLiteral("Second question"), options);
    ASSERT_TRUE(outcome.text) << outcome.error->text().toStdString();
    EXPECT_EQ(*outcome.text, "Second answer");

    ASSERT_EQ(server.requests().size(), 1);
    const QJsonObject request = server.requests().at(0);
    EXPECT_EQ(request.value("model").toString(), "scripted");
    EXPECT_FALSE(request.value("stream").toBool());
    EXPECT_DOUBLE_EQ(request.value("temperature").toDouble(), 0.3);
    EXPECT_EQ(request.value("max_tokens").toInt(), 120);
    EXPECT_EQ(request.value("reasoning_effort").toString(), "low");
    EXPECT_FALSE(request.contains("tools"));
    EXPECT_FALSE(request.contains("response_format"));
    const QJsonArray sent = messages(request);
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent.at(0).toObject().value("role").toString(), "system");
    EXPECT_EQ(sent.at(0).toObject().value("content").toString(), "You are a coach.");
    EXPECT_EQ(sent.at(1).toObject().value("content").toString(), "First question");
    EXPECT_EQ(sent.at(2).toObject().value("role").toString(), "assistant");
    EXPECT_EQ(sent.at(3).toObject().value("content").toString(), "Second question");

    ASSERT_EQ(session.transcript().size(), 4);
    EXPECT_EQ(session.transcript().at(3).kind, TranscriptEntry::Kind::response);
    EXPECT_EQ(session.transcript().at(3).text, "Second answer");
}

TEST_F(LanguageModelSessionTest, ReasoningEffortGoesOnlyToAModelWhoseSettingSaysItReasons)
{
    struct Case
    {
        bool canReason;
        std::optional<ReasoningLevel> level;
        const char* effort; // empty: the field is not sent
    };
    const Case cases[] = {
        {true, ReasoningLevel::light, "low"},
        {true, ReasoningLevel::moderate, "medium"},
        {true, ReasoningLevel::deep, "high"},
        {true, std::nullopt, ""},
        {false, ReasoningLevel::light, ""},
        {false, ReasoningLevel::deep, ""},
        {false, std::nullopt, ""},
    };
    ScriptedModel server(script(R"({"replies":[{"when":["q"],"content":"a"}]})"));
    ASSERT_TRUE(server.isRunning());
    qsizetype index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "canReason " << c.canReason << " effort " << c.effort);
        LanguageModelSession session(keys, modelAt(server.address(), LanguageModel::Kind::privateCloud, c.canReason),
                                     {});
        GenerationOptions options;
        options.reasoningLevel = c.level;
        ASSERT_TRUE(respond(session, QStringLiteral("q"), options).text);
        ASSERT_EQ(server.requests().size(), index + 1);
        const QJsonObject request = server.requests().at(index);
        EXPECT_EQ(request.contains("reasoning_effort"), QByteArray(c.effort) != "");
        EXPECT_EQ(request.value("reasoning_effort").toString(), QString::fromUtf8(c.effort));
        EXPECT_FALSE(request.contains("temperature"));
        ++index;
    }
}

TEST_F(LanguageModelSessionTest, RunsOneToolRoundAndSendsItsOutputBack)
{
    ScriptedModel server(script(R"({"turns":[
        {"toolCalls":[{"id":"c1","name":"getSteps","arguments":{"day":"2026-12-31"}}]},
        {"expect":["\"tool_call_id\":\"c1\"","8421 steps"],"content":"You walked 8421 steps."}]})"));
    ASSERT_TRUE(server.isRunning());
    auto steps = std::make_shared<RecordingTool>(QStringLiteral("getSteps"), QStringLiteral("8421 steps"));
    LanguageModelSession session(keys, modelAt(server.address()), QStringLiteral("Coach"), {steps});
    const TextOutcome outcome = respond(session, QStringLiteral("How many steps yesterday?"));
    ASSERT_TRUE(outcome.text) << outcome.error->text().toStdString();
    EXPECT_EQ(*outcome.text, "You walked 8421 steps.");
    ASSERT_EQ(steps->calls.size(), 1);
    EXPECT_EQ(steps->calls.at(0).value("day").toString(), "2026-12-31");

    const QJsonArray tools = server.requests().at(0).value("tools").toArray();
    ASSERT_EQ(tools.size(), 1);
    const QJsonObject function = tools.at(0).toObject().value("function").toObject();
    EXPECT_EQ(function.value("name").toString(), "getSteps");
    EXPECT_EQ(function.value("description").toString(), "Looks up getSteps");
    EXPECT_EQ(function.value("parameters").toObject().value("required").toArray(), QJsonArray({"day"}));

    QList<TranscriptEntry::Kind> kinds;
    for (const auto& entry : session.transcript())
        kinds.append(entry.kind);
    EXPECT_EQ(kinds,
              (QList<TranscriptEntry::Kind>{TranscriptEntry::Kind::prompt, TranscriptEntry::Kind::toolCalls,
                                            TranscriptEntry::Kind::toolOutput, TranscriptEntry::Kind::response}));
    EXPECT_EQ(session.transcript().at(2).toolName, "getSteps");
    EXPECT_EQ(session.transcript().at(2).toolCallId, "c1");
}

TEST_F(LanguageModelSessionTest, RunsSeveralToolsAndRoundsInOrder)
{
    ScriptedModel server(script(R"({"turns":[
        {"toolCalls":[{"id":"a","name":"getSteps","arguments":{"day":"2026-12-30"}},
                      {"id":"b","name":"getSleep","arguments":{"day":"2026-12-30"}}]},
        {"expect":["steps-out","sleep-out"],"toolCalls":[{"id":"c","name":"getSleep","arguments":{"day":"2026-12-31"}}]},
        {"content":"Done."}]})"));
    ASSERT_TRUE(server.isRunning());
    auto steps = std::make_shared<RecordingTool>(QStringLiteral("getSteps"), QStringLiteral("steps-out"));
    auto sleep = std::make_shared<RecordingTool>(QStringLiteral("getSleep"), QStringLiteral("sleep-out"), true);
    LanguageModelSession session(keys, modelAt(server.address()), {}, {steps, sleep});
    TextOutcome outcome;
    session.respond(QStringLiteral("Compare"), {}, [&outcome](Result<QString> result) {
        outcome.done = true;
        if (auto* text = std::get_if<QString>(&result))
            outcome.text = *text;
    });
    for (int call = 1; call <= 2; ++call) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return sleep->calls.size() == call && sleep->pending; }, 15000));
        auto reply = std::exchange(sleep->pending, {});
        reply(QStringLiteral("sleep-out"));
        reply(QStringLiteral("a second answer is ignored"));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.done; }, 15000));
    ASSERT_TRUE(outcome.text);
    EXPECT_EQ(*outcome.text, "Done.");
    EXPECT_EQ(steps->calls.size(), 1);
    EXPECT_EQ(sleep->calls.at(1).value("day").toString(), "2026-12-31");
    ASSERT_EQ(server.requests().size(), 3);
    // The outputs of one round follow the calls' order.
    const QJsonArray second = messages(server.requests().at(1));
    EXPECT_EQ(second.at(second.size() - 2).toObject().value("tool_call_id").toString(), "a");
    EXPECT_EQ(second.at(second.size() - 1).toObject().value("tool_call_id").toString(), "b");
    EXPECT_EQ(session.transcript().size(), 7);
}

TEST_F(LanguageModelSessionTest, BadToolCallsAreAnsweredWithCorrectiveText)
{
    struct Case
    {
        const char* call;
        const char* corrective;
        bool reachesTool;
    };
    const Case cases[] = {
        {R"({"id":"x","name":"getSteps","arguments":{"day":"2026-12-31"}})", "No data for that day; ask for another",
         true},
        {R"({"id":"x","name":"getWeather","arguments":{}})",
         R"(There is no tool named \\\"getWeather\\\". Use one of: getSteps.)", false},
        {R"({"id":"x","name":"getSteps","arguments":"{day:"})", "The arguments are not a JSON object", false},
        {R"({"id":"x","name":"getSteps","arguments":{"day":3}})",
         "The arguments do not fit the schema (day: expected string", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        const QString text = QStringLiteral(R"({"turns":[{"toolCalls":[%1]},{"expect":["%2"],"content":"ok"}]})")
                                 .arg(QString::fromUtf8(c.call), QString::fromUtf8(c.corrective));
        ScriptedModel server(QJsonDocument::fromJson(text.toUtf8()).object());
        ASSERT_TRUE(server.isRunning());
        auto steps = std::make_shared<RecordingTool>(QStringLiteral("getSteps"),
                                                     QStringLiteral("No data for that day; ask for another"));
        LanguageModelSession session(keys, modelAt(server.address()), {}, {steps});
        const TextOutcome outcome = respond(session, QStringLiteral("q"));
        ASSERT_TRUE(outcome.text) << outcome.error->text().toStdString();
        EXPECT_EQ(steps->calls.size(), c.reachesTool ? 1 : 0);
    }
}

TEST_F(LanguageModelSessionTest, StopsAfterTheToolRoundLimit)
{
    ScriptedModel server(script(R"({"turns":[
        {"toolCalls":[{"name":"getSteps","arguments":{"day":"1"}}]},
        {"toolCalls":[{"name":"getSteps","arguments":{"day":"2"}}]},
        {"toolCalls":[{"name":"getSteps","arguments":{"day":"3"}}]}]})"));
    ASSERT_TRUE(server.isRunning());
    auto steps = std::make_shared<RecordingTool>(QStringLiteral("getSteps"), QStringLiteral("0"));
    LanguageModelSession session(keys, modelAt(server.address()), {}, {steps});
    session.setToolRoundLimit(2);
    const TextOutcome outcome = respond(session, QStringLiteral("q"));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind, LanguageModelError::Kind::toolCallingFailed);
    EXPECT_EQ(steps->calls.size(), 2);
    EXPECT_TRUE(session.transcript().isEmpty());
}

namespace {

GenerationSchema feedbackSchema()
{
    return GenerationSchema::object(
        QStringLiteral("GeneratedWorkoutFeedback"),
        {{QStringLiteral("feedback"), GenerationSchema::string(QStringLiteral("Two sentences"))},
         {QStringLiteral("tips"), GenerationSchema::array(GenerationSchema::string(), QStringLiteral("Numbered tips"))},
         {QStringLiteral("level"), GenerationSchema::anyOf({QStringLiteral("easy"), QStringLiteral("hard")}), true}});
}

} // namespace

TEST_F(LanguageModelSessionTest, GuidedGenerationChecksTheAnswerAgainstItsSchema)
{
    struct Case
    {
        const char* content;
        bool fits;
        const char* detail;
    };
    const Case cases[] = {
        {R"({\"feedback\":\"Strong run\",\"tips\":[\"Warm up\"],\"level\":\"hard\"})", true, ""},
        {R"(  {\"feedback\":\"Strong run\",\"tips\":[]}  )", true, ""},
        {R"({\"feedback\":\"Strong run\",\"tips\":[\"Warm)", false, ""},
        {R"(Here is your feedback!)", false, ""},
        {R"([\"feedback\"])", false, "not a JSON object"},
        {R"({\"feedback\":\"Strong run\"})", false, "missing \\\"tips\\\""},
        {R"({\"feedback\":\"Strong run\",\"tips\":[],\"level\":\"medium\"})", false, "Unexpected value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        const QString text =
            QStringLiteral(R"({"turns":[{"expect":["json_schema","GeneratedWorkoutFeedback"],"content":"%1"}]})")
                .arg(QString::fromUtf8(c.content));
        ScriptedModel server(QJsonDocument::fromJson(text.toUtf8()).object());
        ASSERT_TRUE(server.isRunning());
        LanguageModelSession session(keys, modelAt(server.address()), QStringLiteral("Review the workout."));
        bool done = false;
        std::optional<QJsonObject> object;
        std::optional<LanguageModelError> error;
        session.respond(QStringLiteral("Workout: 5 km"), feedbackSchema(), {}, [&](Result<QJsonObject> result) {
            done = true;
            if (auto* value = std::get_if<QJsonObject>(&result))
                object = *value;
            else
                error = std::get<LanguageModelError>(result);
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 15000));
        if (c.fits) {
            ASSERT_TRUE(object) << error->text().toStdString();
            EXPECT_EQ(object->value("feedback").toString(), "Strong run");
            EXPECT_EQ(session.transcript().size(), 2);
        } else {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->kind, LanguageModelError::Kind::decodingFailure);
            EXPECT_TRUE(error->detail.contains(QString::fromUtf8(c.detail).replace("\\\"", "\"")))
                << error->detail.toStdString();
            EXPECT_TRUE(session.transcript().isEmpty());
        }
        const QJsonObject request = server.requests().at(0);
        const QJsonObject format = request.value("response_format").toObject();
        EXPECT_EQ(format.value("type").toString(), "json_schema");
        EXPECT_EQ(format.value("json_schema").toObject().value("schema").toObject(),
                  QJsonDocument::fromJson(feedbackSchema().wireJson()).object());
        EXPECT_TRUE(messages(request).at(0).toObject().value("content").toString().startsWith(
            "Review the workout.\n\nAnswer with one JSON object that follows this JSON schema:"));
    }
}

TEST_F(LanguageModelSessionTest, TheRequestBodyCarriesOnlyWhatTheStructuredOutputFormAccepts)
{
    // The keys a strict chat-completions server takes, at the top of the body and inside a JSON schema.
    const QStringList bodyKeys{"model",      "messages",         "stream", "temperature",
                               "max_tokens", "reasoning_effort", "tools",  "response_format"};
    const QStringList schemaKeys{"type",     "description",          "enum", "items", "properties",
                                 "required", "additionalProperties", "anyOf"};
    ScriptedModel server(script(R"({"turns":[{"content":"{\"feedback\":\"Good\",\"tips\":[]}"}]})"));
    ASSERT_TRUE(server.isRunning());
    auto tool = std::make_shared<RecordingTool>(QStringLiteral("getSteps"), QStringLiteral("9000"));
    LanguageModelSession session(keys, modelAt(server.address()), QStringLiteral("Review."), {tool});
    const GenerationSchema schema = GenerationSchema::object(
        QStringLiteral("Feedback"),
        {{QStringLiteral("feedback"), GenerationSchema::string(QStringLiteral("Two sentences"))},
         {QStringLiteral("tips"), GenerationSchema::array(GenerationSchema::string(), QStringLiteral("Tips"), 1, 3)},
         {QStringLiteral("metric"),
          GenerationSchema::anyOf({QStringLiteral("steps"), QStringLiteral("distance")}, {}, QStringLiteral("Metric")),
          true},
         {QStringLiteral("limit"), GenerationSchema::integer(QStringLiteral("How many"), 1, 50), true},
         {QStringLiteral("detail"),
          GenerationSchema::objectValue({{QStringLiteral("zone"), GenerationSchema::integer()},
                                         {QStringLiteral("average"), GenerationSchema::number()}}),
          true}});
    GenerationOptions options;
    options.reasoningLevel = ReasoningLevel::deep;
    options.includeSchemaInPrompt = true;
    bool done = false;
    session.respond(QStringLiteral("Workout"), schema, options, [&](Result<QJsonObject>) { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 15000));
    ASSERT_EQ(server.rawRequests().size(), 1);

    const QJsonObject body = server.requests().at(0);
    for (const auto& key : body.keys())
        EXPECT_TRUE(bodyKeys.contains(key)) << key.toStdString();
    QList<std::pair<QString, QJsonObject>> pending{
        {"response_format",
         body.value("response_format").toObject().value("json_schema").toObject().value("schema").toObject()},
        {"tools[0]",
         body.value("tools").toArray().at(0).toObject().value("function").toObject().value("parameters").toObject()}};
    int checked = 0;
    while (!pending.isEmpty()) {
        const auto [path, node] = pending.takeFirst();
        ++checked;
        ASSERT_FALSE(node.isEmpty()) << path.toStdString();
        for (const auto& key : node.keys())
            EXPECT_TRUE(schemaKeys.contains(key)) << path.toStdString() << ": " << key.toStdString();
        const QJsonObject properties = node.value("properties").toObject();
        for (const auto& name : properties.keys())
            pending.append({path + "." + name, properties.value(name).toObject()});
        if (node.contains("items"))
            pending.append({path + "[]", node.value("items").toObject()});
    }
    EXPECT_EQ(checked, 2 + 5 + 1 + 2 + 1);

    // Properties go out in the order given, which is not the alphabetical order a JSON object keeps.
    const QByteArray raw = server.rawRequests().at(0);
    const qsizetype format = raw.indexOf(R"("response_format")");
    ASSERT_GE(format, 0);
    qsizetype last = format;
    for (const char* name : {R"("feedback":{)", R"("tips":{)", R"("metric":{)", R"("limit":{)", R"("detail":{)",
                             R"("zone":{)", R"("average":{)"}) {
        const qsizetype at = raw.indexOf(name, format);
        EXPECT_GT(at, last) << name;
        last = at;
    }
    // The bounds a strict server refuses still reach the model, in words.
    const QJsonObject properties = QJsonDocument::fromJson(schema.wireJson()).object().value("properties").toObject();
    EXPECT_EQ(properties.value("tips").toObject().value("description").toString(),
              "Tips (at least 1 item, at most 3 items)");
    EXPECT_EQ(properties.value("limit").toObject().value("description").toString(),
              "How many (at least 1, at most 50)");
    EXPECT_FALSE(body.contains("reasoning_effort"));
    EXPECT_TRUE(
        messages(body).at(0).toObject().value("content").toString().endsWith(QString::fromUtf8(schema.wireJson())));
}

TEST_F(LanguageModelSessionTest, GuidedStreamGivesPartialObjectsInOrder)
{
    ScriptedModel server(script(R"({"turns":[{"chunks":[
        {"content":"{\"feedback\":\"Str"},
        {"content":"ong run\",","delayMs":20},
        {"content":"\"tips\":[\"Warm","delayMs":20},
        {"content":" up\",\"Cool down\"]}","delayMs":20}]}]})"));
    ASSERT_TRUE(server.isRunning());
    LanguageModelSession session(keys, modelAt(server.address()), {});
    QList<QJsonObject> snapshots;
    bool done = false;
    std::optional<LanguageModelError> error;
    GenerationOptions options;
    options.includeSchemaInPrompt = false;
    session.streamResponse(
        QStringLiteral("Review"), feedbackSchema(), options,
        [&](const QJsonObject& snapshot) { snapshots.append(snapshot); },
        [&](std::optional<LanguageModelError> failure) {
            done = true;
            error = failure;
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 15000));
    ASSERT_FALSE(error) << error->text().toStdString();
    const QList<QJsonObject> expected{
        script(R"({"feedback":"Str"})"),
        script(R"({"feedback":"Strong run"})"),
        script(R"({"feedback":"Strong run","tips":["Warm"]})"),
        script(R"({"feedback":"Strong run","tips":["Warm up","Cool down"]})"),
    };
    expectSnapshotsFrom(snapshots, expected);
    EXPECT_TRUE(server.requests().at(0).value("stream").toBool());
    EXPECT_TRUE(messages(server.requests().at(0)).at(0).toObject().value("role").toString() != "system");
}

TEST_F(LanguageModelSessionTest, GuidedStreamThatEndsMalformedIsADecodingFailure)
{
    ScriptedModel server(script(R"({"turns":[{"chunks":[{"content":"{\"feedback\":\"Str"},{"content":"ong"}]}]})"));
    ASSERT_TRUE(server.isRunning());
    LanguageModelSession session(keys, modelAt(server.address()), {});
    QList<QJsonObject> snapshots;
    std::optional<std::optional<LanguageModelError>> outcome;
    session.streamResponse(
        QStringLiteral("Review"), feedbackSchema(), {},
        [&](const QJsonObject& snapshot) { snapshots.append(snapshot); },
        [&](std::optional<LanguageModelError> failure) { outcome = failure; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 15000));
    ASSERT_TRUE(*outcome);
    EXPECT_EQ((*outcome)->kind, LanguageModelError::Kind::decodingFailure);
    ASSERT_FALSE(snapshots.isEmpty());
    EXPECT_EQ(snapshots.last(), script(R"({"feedback":"Strong"})"));
}

TEST_F(LanguageModelSessionTest, TextStreamsGiveGrowingSnapshotsOrFail)
{
    struct Case
    {
        const char* turn;
        QStringList snapshots;
        std::optional<LanguageModelError::Kind> failure;
    };
    const Case cases[] = {
        {R"({"chunks":[{"content":"Nice"},{"content":" pace"},{"content":""},{"content":" today."}]})",
         {"Nice", "Nice pace", "Nice pace today."},
         std::nullopt},
        {R"({"chunks":[{"content":"Slow","delayMs":150},{"content":" but","delayMs":150},{"content":" sure.","delayMs":150}]})",
         {"Slow", "Slow but", "Slow but sure."},
         std::nullopt},
        {R"({"chunks":[{"content":"Cut"},{"content":" off"}],"cut":true})",
         {"Cut", "Cut off"},
         LanguageModelError::Kind::networkFailure},
        {R"({"chunks":[{"content":"Half"},{"raw":"data: {\"error\":{\"message\":\"model crashed\"}}\n\n"}],"cut":true})",
         {"Half"},
         LanguageModelError::Kind::serverError},
        {R"({"chunks":[{"content":"Bad"}],"finishReason":"content_filter"})",
         {"Bad"},
         LanguageModelError::Kind::guardrailViolation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        ScriptedModel server(QJsonDocument::fromJson(QByteArray(R"({"turns":[)") + c.turn + "]}").object());
        ASSERT_TRUE(server.isRunning());
        LanguageModelSession session(keys, modelAt(server.address()), {});
        QStringList snapshots;
        std::optional<std::optional<LanguageModelError>> outcome;
        session.streamResponse(
            QStringLiteral("Say something"), {}, [&](const QString& snapshot) { snapshots.append(snapshot); },
            [&](std::optional<LanguageModelError> failure) { outcome = failure; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 15000));
        expectSnapshotsFrom(snapshots, c.snapshots);
        if (c.failure) {
            ASSERT_TRUE(*outcome);
            EXPECT_EQ((*outcome)->kind, *c.failure) << (*outcome)->text().toStdString();
            EXPECT_TRUE(session.transcript().isEmpty());
        } else {
            EXPECT_FALSE(*outcome) << (*outcome)->text().toStdString();
            ASSERT_EQ(session.transcript().size(), 2);
            EXPECT_EQ(session.transcript().at(1).text, c.snapshots.last());
        }
    }
}

TEST_F(LanguageModelSessionTest, MalformedStreamEventsEndTheAnswerAtOnceAndDoneNeedsNoClosedConnection)
{
    struct Case
    {
        const char* turn;
        std::optional<LanguageModelError::Kind> failure;
    };
    const Case cases[] = {
        {R"({"chunks":[{"content":"Fine"},{"content":7}],"linger":true})", LanguageModelError::Kind::decodingFailure},
        {R"({"chunks":[{"toolCalls":[{"index":99999999,"name":"getSteps","arguments":"{}"}]}],"linger":true})",
         LanguageModelError::Kind::decodingFailure},
        {R"({"chunks":[{"raw":"data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"index\":1.5}]}}]}\n\n"}],"linger":true})",
         LanguageModelError::Kind::decodingFailure},
        {R"({"chunks":[{"raw":"data: [1,2]\n\n"}],"linger":true})", LanguageModelError::Kind::decodingFailure},
        {R"({"chunks":[{"raw":"data: {\"choices\":{\"delta\":{}}}\n\n"}],"linger":true})",
         LanguageModelError::Kind::decodingFailure},
        {R"({"chunks":[{"raw":"data: {\"choices\":[{\"delta\":\"hi\"}]}\n\n"}],"linger":true})",
         LanguageModelError::Kind::decodingFailure},
        {R"({"chunks":[{"raw":"data: {\"choices\":[{\"delta\":{\"tool_calls\":{\"index\":0}}}]}\n\n"}],"linger":true})",
         LanguageModelError::Kind::decodingFailure},
        {R"({"chunks":[{"raw":"data: {\"choices\":[{\"delta\":{\"tool_calls\":[{\"function\":{\"name\":3}}]}}]}\n\n"}],"linger":true})",
         LanguageModelError::Kind::decodingFailure},
        // What servers really send around the text: null content, an empty list of choices with the usage.
        {R"({"chunks":[{"content":null},{"content":"Fine"},{"raw":"data: {\"choices\":[],\"usage\":{\"total_tokens\":3}}\n\n"}],"linger":true})",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        ScriptedModel server(QJsonDocument::fromJson(QByteArray(R"({"turns":[)") + c.turn + "]}").object());
        ASSERT_TRUE(server.isRunning());
        auto steps = std::make_shared<RecordingTool>(QStringLiteral("getSteps"), QStringLiteral("8000"));
        LanguageModelSession session(keys, modelAt(server.address()), {}, {steps});
        QStringList snapshots;
        std::optional<std::optional<LanguageModelError>> outcome;
        QElapsedTimer took;
        took.start();
        session.streamResponse(
            QStringLiteral("Say something"), {}, [&](const QString& snapshot) { snapshots.append(snapshot); },
            [&](std::optional<LanguageModelError> failure) { outcome = failure; });
        // The server keeps the connection open: the answer ends on what it read, long before any time-out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 5000));
        EXPECT_LT(took.elapsed(), 3000);
        EXPECT_TRUE(steps->calls.isEmpty());
        if (c.failure) {
            ASSERT_TRUE(*outcome);
            EXPECT_EQ((*outcome)->kind, *c.failure) << (*outcome)->text().toStdString();
            EXPECT_TRUE(session.transcript().isEmpty());
        } else {
            EXPECT_FALSE(*outcome) << (*outcome)->text().toStdString();
            EXPECT_EQ(snapshots.value(snapshots.size() - 1), QStringLiteral("Fine"));
            ASSERT_EQ(session.transcript().size(), 2);
            EXPECT_EQ(session.transcript().at(1).text, QStringLiteral("Fine"));
        }
        EXPECT_FALSE(session.isResponding());
    }
}

TEST_F(LanguageModelSessionTest, StreamedToolCallsAreAssembledAndRun)
{
    ScriptedModel server(script(R"({"turns":[
        {"chunks":[{"toolCalls":[{"index":0,"id":"s1","name":"getSteps","arguments":"{\"da"}]},
                   {"raw":"data: {\"choices\":[{\"index\":0,\"delta\":{\"tool_calls\":[{\"index\":0,\"function\":{\"arguments\":\"y\\\":\\\"2026-12-31\\\"}\"}}]}}]}\n\n"}]},
        {"expect":["\"tool_call_id\":\"s1\""],"chunks":[{"content":"8k"},{"content":" steps"}]}]})"));
    ASSERT_TRUE(server.isRunning());
    auto steps = std::make_shared<RecordingTool>(QStringLiteral("getSteps"), QStringLiteral("8000"));
    LanguageModelSession session(keys, modelAt(server.address()), {}, {steps});
    QStringList snapshots;
    std::optional<std::optional<LanguageModelError>> outcome;
    session.streamResponse(
        QStringLiteral("Steps?"), {}, [&](const QString& snapshot) { snapshots.append(snapshot); },
        [&](std::optional<LanguageModelError> failure) { outcome = failure; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 15000));
    ASSERT_FALSE(*outcome) << (*outcome)->text().toStdString();
    ASSERT_EQ(steps->calls.size(), 1);
    EXPECT_EQ(steps->calls.at(0).value("day").toString(), "2026-12-31");
    expectSnapshotsFrom(snapshots, QStringList{"8k", "8k steps"});
}

TEST_F(LanguageModelSessionTest, HttpFailuresMapToErrors)
{
    struct Case
    {
        const char* turn;
        LanguageModelError::Kind kind;
        const char* detail;
    };
    const Case cases[] = {
        {R"({"status":400,"body":"{\"error\":{\"message\":\"the request exceeds the available context size\"}}"})",
         LanguageModelError::Kind::exceededContextWindowSize, "context size"},
        {R"({"status":429,"body":"{\"error\":{\"message\":\"slow down\"}}"})", LanguageModelError::Kind::rateLimited,
         "slow down"},
        {R"({"status":400,"body":"{\"error\":{\"message\":\"blocked by content_filter\"}}"})",
         LanguageModelError::Kind::guardrailViolation, "content_filter"},
        {R"({"status":404,"body":"{\"error\":\"model not found\"}"})", LanguageModelError::Kind::serverError,
         "HTTP 404: model not found"},
        {R"({"status":500,"body":"boom"})", LanguageModelError::Kind::serverError, "HTTP 500: boom"},
        {R"({"status":503,"body":""})", LanguageModelError::Kind::serverError, "HTTP 503"},
        {R"({"status":200,"body":"{}"})", LanguageModelError::Kind::serverError, "no answer"},
        {R"({"content":"filtered","finishReason":"content_filter"})", LanguageModelError::Kind::guardrailViolation, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        ScriptedModel server(QJsonDocument::fromJson(QByteArray(R"({"turns":[)") + c.turn + "]}").object());
        ASSERT_TRUE(server.isRunning());
        LanguageModelSession session(keys, modelAt(server.address()), {});
        const TextOutcome outcome = respond(session, QStringLiteral("q"));
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->kind, c.kind) << outcome.error->text().toStdString();
        EXPECT_TRUE(outcome.error->detail.contains(QString::fromUtf8(c.detail))) << outcome.error->detail.toStdString();
        EXPECT_TRUE(session.transcript().isEmpty());
    }
}

TEST_F(LanguageModelSessionTest, ARefusedConnectionIsANetworkFailure)
{
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    LanguageModelSession session(keys, modelAt(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port))), {});
    test::LogCapture log;
    const TextOutcome quiet = respond(session, QStringLiteral("q"));
    ASSERT_TRUE(quiet.error);
    EXPECT_EQ(quiet.error->kind, LanguageModelError::Kind::networkFailure);
    // Failures are the callers' to log; the layer's own lines are for debugging.
    EXPECT_TRUE(log.lines().isEmpty());

    QLoggingCategory::setFilterRules(QStringLiteral("vexlo.lm.debug=true"));
    const TextOutcome outcome = respond(session, QStringLiteral("q"));
    QLoggingCategory::setFilterRules({});
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(log.linesContaining(
                     QStringLiteral("[LanguageModel] Request failed (http://127.0.0.1:%1): networkFailure").arg(port))
                  .size(),
              1);
}

TEST_F(LanguageModelSessionTest, ASilentServerTimesOutOnTheInstalledClock)
{
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2027, 1, 1), QTime(8, 0), QTimeZone::utc()));
    Clock::install(clock);
    ScriptedModel server(script(R"({"turns":[{"hang":true}]})"));
    ASSERT_TRUE(server.isRunning());
    LanguageModelSession session(keys, modelAt(server.address()), {});
    session.setTimeout(std::chrono::seconds(30));
    std::optional<Result<QString>> outcome;
    session.respond(QStringLiteral("q"), {}, [&](Result<QString> result) { outcome = std::move(result); });
    ASSERT_TRUE(server.waitForRequests(1));
    clock->advance(std::chrono::seconds(29));
    QCoreApplication::processEvents();
    EXPECT_FALSE(outcome);
    EXPECT_TRUE(session.isResponding());
    clock->advance(std::chrono::seconds(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 5000));
    ASSERT_TRUE(std::holds_alternative<LanguageModelError>(*outcome));
    EXPECT_EQ(std::get<LanguageModelError>(*outcome).kind, LanguageModelError::Kind::timedOut);
    EXPECT_FALSE(session.isResponding());
}

namespace {

/// A turn that sends `piece` `times` over ({"content": piece} chunks, or tool-call arguments).
QByteArray repeatedTurn(const QByteArray& chunk, int times)
{
    return R"({"turns":[{"chunks":[)" + chunk + R"(],"repeat":)" + QByteArray::number(times) + "}]}";
}

QByteArray textChunk(qsizetype characters)
{
    return R"({"content":")" + QByteArray(characters, 'x') + R"("})";
}

} // namespace

TEST_F(LanguageModelSessionTest, AnswersPastTheReplyLimitEndWithoutReadingTheRest)
{
    enum class Ask { text, guided, stream, guidedStream };
    struct Case
    {
        const char* name;
        Ask ask;
        QByteArray script;
        qsizetype limit;
        bool overflows;
    };
    const QByteArray guidedOpening = R"({"content":"{\"feedback\":\""})";
    const Case cases[] = {
        {"a streamed answer just inside the limit", Ask::stream, repeatedTurn(textChunk(100), 19), 2000, false},
        {"a streamed answer past it", Ask::stream, repeatedTurn(textChunk(100), 21), 2000, true},
        {"an answer past it", Ask::text, repeatedTurn(textChunk(100), 21), 2000, true},
        {"a guided answer past it", Ask::guided,
         R"({"turns":[{"content":"{\"feedback\":\")" + QByteArray(3000, 'x') + R"(\",\"tips\":[]}"}]})", 2000, true},
        {"a guided stream past it", Ask::guidedStream,
         R"({"turns":[{"chunks":[)" + guidedOpening + "," + textChunk(500) + R"(],"repeat":10}]})", 2000, true},
        {"streamed tool-call arguments past it", Ask::stream,
         repeatedTurn(R"({"toolCalls":[{"index":0,"id":"c","name":"getSteps","arguments":")" + QByteArray(100, 'y') +
                          R"("}]})",
                      30),
         2000, true},
        // 50 MB at the default limit: ended as soon as the limit passes, the rest never read.
        {"a 50 MB stream", Ask::stream, repeatedTurn(textChunk(1000), 50000), LanguageModelSession::defaultReplyLimit,
         true},
        {"a 5 MB answer", Ask::text, repeatedTurn(textChunk(1000), 5000), LanguageModelSession::defaultReplyLimit,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedModel server(QJsonDocument::fromJson(c.script).object());
        ASSERT_TRUE(server.isRunning());
        auto steps = std::make_shared<RecordingTool>(QStringLiteral("getSteps"), QStringLiteral("0"));
        LanguageModelSession session(keys, modelAt(server.address()), {}, {steps});
        session.setReplyLimit(c.limit);
        qsizetype longest = 0;
        bool done = false;
        std::optional<LanguageModelError> error;
        auto finish = [&](std::optional<LanguageModelError> failure) {
            done = true;
            error = std::move(failure);
        };
        QElapsedTimer elapsed;
        elapsed.start();
        switch (c.ask) {
        case Ask::text:
            session.respond(QStringLiteral("q"), {}, [&](Result<QString> result) {
                finish(std::holds_alternative<LanguageModelError>(result)
                           ? std::optional(std::get<LanguageModelError>(result))
                           : std::nullopt);
            });
            break;
        case Ask::guided:
            session.respond(QStringLiteral("q"), feedbackSchema(), {}, [&](Result<QJsonObject> result) {
                finish(std::holds_alternative<LanguageModelError>(result)
                           ? std::optional(std::get<LanguageModelError>(result))
                           : std::nullopt);
            });
            break;
        case Ask::stream:
            session.streamResponse(
                QStringLiteral("q"), {}, [&](const QString& text) { longest = std::max(longest, text.size()); },
                finish);
            break;
        case Ask::guidedStream:
            session.streamResponse(
                QStringLiteral("q"), feedbackSchema(), {},
                [&](const QJsonObject& object) {
                    longest = std::max(longest, object.value("feedback").toString().size());
                },
                finish);
            break;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
        EXPECT_LE(longest, c.limit);
        EXPECT_TRUE(steps->calls.isEmpty());
        if (c.overflows) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->kind, LanguageModelError::Kind::exceededContextWindowSize) << error->text().toStdString();
            EXPECT_TRUE(session.transcript().isEmpty());
            EXPECT_FALSE(session.isResponding());
            EXPECT_LT(elapsed.elapsed(), 5000);
        } else {
            EXPECT_FALSE(error) << error->text().toStdString();
            EXPECT_EQ(longest, 1900);
        }
    }
}

TEST_F(LanguageModelSessionTest, AStreamThatNeverEndsMeetsTheReplyDeadline)
{
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2027, 1, 1), QTime(8, 0), QTimeZone::utc()));
    Clock::install(clock);
    ScriptedModel server(QJsonDocument::fromJson(repeatedTurn(R"({"content":"and ","delayMs":10})", -1)).object());
    ASSERT_TRUE(server.isRunning());
    LanguageModelSession session(keys, modelAt(server.address()), {});
    session.setTimeout(std::chrono::seconds(30));
    session.setReplyDeadline(std::chrono::seconds(60));
    qsizetype snapshots = 0;
    std::optional<std::optional<LanguageModelError>> outcome;
    session.streamResponse(
        QStringLiteral("q"), {}, [&](const QString&) { ++snapshots; },
        [&](std::optional<LanguageModelError> failure) { outcome = failure; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return snapshots > 0; }, 10000));
    // Chunks keep coming, so the inactivity time-out never runs out; the deadline does.
    for (int step = 0; step < 5; ++step) {
        const qsizetype before = snapshots;
        clock->advance(std::chrono::seconds(11));
        ASSERT_TRUE(QTest::qWaitFor([&] { return snapshots > before; }, 5000));
        ASSERT_FALSE(outcome) << "ended after " << (step + 1) * 11 << " s";
    }
    clock->advance(std::chrono::seconds(6));
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 5000));
    ASSERT_TRUE(*outcome);
    EXPECT_EQ((*outcome)->kind, LanguageModelError::Kind::timedOut);
    EXPECT_FALSE(session.isResponding());
    EXPECT_TRUE(session.transcript().isEmpty());
}

TEST_F(LanguageModelSessionTest, AToolThatWaitsForAPersonAnswersItselfAfterItsOwnTimeOut)
{
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2027, 1, 1), QTime(8, 0), QTimeZone::utc()));
    Clock::install(clock);
    ScriptedModel server(script(R"({"turns":[
        {"toolCalls":[{"id":"q","name":"askPerson","arguments":{}}]},
        {"expect":["They did not answer."],"content":"Ask me again when you are back."}]})"));
    ASSERT_TRUE(server.isRunning());
    auto question = std::make_shared<QuestionTool>();
    LanguageModelSession session(keys, modelAt(server.address()), {}, {question});
    session.setTimeout(std::chrono::seconds(30));
    std::optional<Result<QString>> outcome;
    session.respond(QStringLiteral("Remind me"), {}, [&](Result<QString> result) { outcome = std::move(result); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return question->calls == 1; }, 15000));

    // Far past the session's own time-out, which rests while a tool runs: the question is still open.
    clock->advance(personAnswerTimeout - std::chrono::seconds(1));
    QCoreApplication::processEvents();
    EXPECT_FALSE(outcome);
    EXPECT_TRUE(session.isResponding());
    EXPECT_EQ(question->timeOuts, 0);

    clock->advance(std::chrono::seconds(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 15000));
    ASSERT_TRUE(std::holds_alternative<QString>(*outcome))
        << std::get<LanguageModelError>(*outcome).text().toStdString();
    EXPECT_EQ(std::get<QString>(*outcome), "Ask me again when you are back.");
    EXPECT_EQ(question->timeOuts, 1);
    EXPECT_EQ(session.transcript().at(2).text, "They did not answer.");

    // The answer that comes after all is dropped.
    question->answer(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(session.transcript().size(), 4);
    question->answer = {};
    EXPECT_TRUE(question->waiting.expired()) << "the time-out let go of the wait";
}

TEST_F(LanguageModelSessionTest, APersonsAnswerBeforeTheTimeOutStopsIt)
{
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2027, 1, 1), QTime(8, 0), QTimeZone::utc()));
    Clock::install(clock);
    ScriptedModel server(script(R"({"turns":[
        {"toolCalls":[{"id":"q","name":"askPerson","arguments":{}}]},
        {"expect":["They said yes."],"content":"Done."}]})"));
    ASSERT_TRUE(server.isRunning());
    auto question = std::make_shared<QuestionTool>();
    LanguageModelSession session(keys, modelAt(server.address()), {}, {question});
    std::optional<Result<QString>> outcome;
    session.respond(QStringLiteral("Remind me"), {}, [&](Result<QString> result) { outcome = std::move(result); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return question->calls == 1; }, 15000));
    clock->advance(std::chrono::minutes(1));
    question->answer(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 15000));
    ASSERT_TRUE(std::holds_alternative<QString>(*outcome));
    EXPECT_EQ(std::get<QString>(*outcome), "Done.");
    EXPECT_FALSE(question->waiting.lock()->isWaiting());

    clock->advance(personAnswerTimeout * 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(question->timeOuts, 0);
    EXPECT_EQ(server.requests().size(), 2);
    question->answer = {};
    EXPECT_TRUE(question->waiting.expired()) << "the stopped time-out let go of the wait";
}

TEST_F(LanguageModelSessionTest, CancelEndsTheRequestAndANewOneReplacesIt)
{
    ScriptedModel server(script(R"({"turns":[{"hang":true},{"hang":true},{"content":"third"}]})"));
    ASSERT_TRUE(server.isRunning());
    LanguageModelSession session(keys, modelAt(server.address()), {});
    std::optional<Result<QString>> first;
    session.respond(QStringLiteral("one"), {}, [&](Result<QString> result) { first = std::move(result); });
    ASSERT_TRUE(server.waitForRequests(1));
    session.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.has_value(); }, 5000));
    EXPECT_EQ(std::get<LanguageModelError>(*first).kind, LanguageModelError::Kind::cancelled);

    std::optional<Result<QString>> second;
    session.respond(QStringLiteral("two"), {}, [&](Result<QString> result) { second = std::move(result); });
    ASSERT_TRUE(server.waitForRequests(2));
    const TextOutcome third = respond(session, QStringLiteral("three"));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(std::get<LanguageModelError>(*second).kind, LanguageModelError::Kind::cancelled);
    ASSERT_TRUE(third.text);
    EXPECT_EQ(*third.text, "third");
    // The cancelled prompts left nothing behind.
    EXPECT_EQ(messages(server.requests().at(2)).size(), 1);
}

TEST_F(LanguageModelSessionTest, AnswersAfterTheSessionIsGoneAreDropped)
{
    ScriptedModel server(script(R"({"turns":[
        {"chunks":[{"content":"First"},{"content":" second","delayMs":300},{"content":" third","delayMs":300}]},
        {"toolCalls":[{"name":"getSteps","arguments":{"day":"2026-12-31"}}]},
        {"content":"after"}]})"));
    ASSERT_TRUE(server.isRunning());
    int snapshots = 0;
    bool streamDone = false;
    QPointer<LanguageModelSession> streaming = new LanguageModelSession(keys, modelAt(server.address()), {});
    streaming->streamResponse(
        QStringLiteral("q"), {},
        [&](const QString&) {
            ++snapshots;
            streaming->deleteLater();
        },
        [&](std::optional<LanguageModelError>) { streamDone = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return streaming.isNull(); }, 15000));

    auto steps = std::make_shared<RecordingTool>(QStringLiteral("getSteps"), QString(), true);
    bool toolDone = false;
    auto* withTool = new LanguageModelSession(keys, modelAt(server.address()), {}, {steps});
    withTool->respond(QStringLiteral("q"), {}, [&](Result<QString>) { toolDone = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(steps->pending); }, 15000));
    delete withTool;
    steps->pending(QStringLiteral("late output"));
    QCoreApplication::processEvents();

    // The server keeps its third turn: nothing was sent for the late tool output.
    LanguageModelSession last(keys, modelAt(server.address()), {});
    const TextOutcome outcome = respond(last, QStringLiteral("q"));
    ASSERT_TRUE(outcome.text);
    EXPECT_EQ(*outcome.text, "after");
    EXPECT_EQ(snapshots, 1);
    EXPECT_FALSE(streamDone);
    EXPECT_FALSE(toolDone);
}

TEST_F(LanguageModelSessionTest, DynamicProfilesFollowTheSessionProperties)
{
    ScriptedModel server(script(R"({"turns":[{"content":"hi"},{"content":"set"},{"content":"coach"}]})"));
    ASSERT_TRUE(server.isRunning());
    auto reminder = std::make_shared<RecordingTool>(QStringLiteral("addWorkoutReminder"), QStringLiteral("added"));
    auto history = std::make_shared<RecordingTool>(QStringLiteral("getWorkoutHistory"), QStringLiteral("runs"));
    const LanguageModel model = modelAt(server.address(), LanguageModel::Kind::privateCloud, true);
    LanguageModelSession session(keys, [&](const SessionProperties& properties) {
        const QString mode = properties.value(QStringLiteral("workoutChatMode"), QStringLiteral("coach")).toString();
        Profile profile;
        profile.model = model;
        if (mode == QLatin1String("greeting")) {
            profile.instructions = QStringLiteral("Greet");
            profile.allowsToolCalling = false;
            profile.tools = {history};
            profile.options.maximumResponseTokens = 100;
        } else if (mode == QLatin1String("reminder")) {
            profile.instructions = QStringLiteral("Remind");
            profile.tools = {reminder};
            profile.options.temperature = 0.3;
            profile.options.maximumResponseTokens = 120;
            profile.options.reasoningLevel = ReasoningLevel::light;
        } else {
            profile.instructions = QStringLiteral("Coach");
            profile.tools = {history, reminder};
        }
        return profile;
    });
    session.setSessionProperty(QStringLiteral("workoutChatMode"), QStringLiteral("greeting"));
    ASSERT_TRUE(respond(session, QStringLiteral("Open")).text);
    session.setSessionProperty(QStringLiteral("workoutChatMode"), QStringLiteral("reminder"));
    GenerationOptions override;
    override.maximumResponseTokens = 50;
    ASSERT_TRUE(respond(session, QStringLiteral("Add it"), override).text);
    session.setSessionProperty(QStringLiteral("workoutChatMode"), QStringLiteral("coach"));
    ASSERT_TRUE(respond(session, QStringLiteral("How was it?")).text);

    ASSERT_EQ(server.requests().size(), 3);
    const QJsonObject greeting = server.requests().at(0);
    EXPECT_EQ(messages(greeting).at(0).toObject().value("content").toString(), "Greet");
    EXPECT_FALSE(greeting.contains("tools"));
    EXPECT_EQ(greeting.value("max_tokens").toInt(), 100);
    const QJsonObject remind = server.requests().at(1);
    EXPECT_EQ(messages(remind).at(0).toObject().value("content").toString(), "Remind");
    EXPECT_EQ(remind.value("tools").toArray().size(), 1);
    EXPECT_DOUBLE_EQ(remind.value("temperature").toDouble(), 0.3);
    EXPECT_EQ(remind.value("max_tokens").toInt(), 50);
    EXPECT_EQ(remind.value("reasoning_effort").toString(), "low");
    const QJsonObject coach = server.requests().at(2);
    EXPECT_EQ(coach.value("tools").toArray().size(), 2);
    EXPECT_FALSE(coach.contains("max_tokens"));
    // The conversation carries over from mode to mode.
    EXPECT_EQ(messages(coach).size(), 1 + 5);
}

TEST_F(LanguageModelSessionTest, TheKeyTravelsAsBearerTokenAndNeverReachesLogsOrSuites)
{
    const QString secret = QStringLiteral("sk-vexlo-test-7Hq2");
    ScriptedModel server(QJsonObject{
        {"requireKey", secret},
        {"turns", QJsonArray{QJsonObject{{"content", "with key"}}, QJsonObject{{"status", 500}, {"body", "down"}}}}});
    ASSERT_TRUE(server.isRunning());
    DefaultsSuite& suite = *DefaultsSuite::named(QStringLiteral("language-model-session-test"));
    suite.setValue(LanguageModel::addressKey(LanguageModel::Kind::privateCloud), server.address().toString());
    suite.setValue(LanguageModel::modelNameKey(LanguageModel::Kind::privateCloud), QStringLiteral("scripted"));
    const LanguageModel cloud = LanguageModel::privateCloud(suite);
    test::LogCapture log;
    QLoggingCategory::setFilterRules(QStringLiteral("vexlo.lm.debug=true"));

    LanguageModelSession withoutKey(keys, cloud, {});
    const TextOutcome refused = respond(withoutKey, QStringLiteral("q"));
    ASSERT_TRUE(refused.error);
    EXPECT_TRUE(refused.error->detail.startsWith("HTTP 401")) << refused.error->detail.toStdString();

    bool written = false;
    keys.writeKey(LanguageModel::Kind::privateCloud, secret,
                  [&](std::optional<QString> failure) { written = !failure; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return written; }, 5000));
    LanguageModelSession session(keys, cloud, {});
    const TextOutcome accepted = respond(session, QStringLiteral("q"));
    ASSERT_TRUE(accepted.text);
    EXPECT_EQ(*accepted.text, "with key");
    const TextOutcome failed = respond(session, QStringLiteral("q"));
    ASSERT_TRUE(failed.error);

    QLoggingCategory::setFilterRules({});
    EXPECT_EQ(log.linesContaining(QStringLiteral("Request failed")).size(), 2);
    EXPECT_TRUE(log.linesContaining(secret).isEmpty());
    EXPECT_FALSE(failed.error->text().contains(secret));
    const QVariantMap stored = suite.persistentValues();
    EXPECT_EQ(stored.value(LanguageModel::addressKey(LanguageModel::Kind::privateCloud)).toString(),
              server.address().toString());
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_FALSE(it.value().toString().contains(secret));
        EXPECT_FALSE(it.key().contains(secret));
    }
    suite.remove(LanguageModel::addressKey(LanguageModel::Kind::privateCloud));
    suite.remove(LanguageModel::modelNameKey(LanguageModel::Kind::privateCloud));
}

TEST_F(LanguageModelSessionTest, AFailedCloudTurnCanBeRetriedOnDeviceWithTheConversationSoFar)
{
    ScriptedModel cloudServer(script(R"({"turns":[{"content":"Cloud answer"},{"status":503,"body":"busy"}]})"));
    ScriptedModel deviceServer(
        script(R"({"turns":[{"expect":["First","Cloud answer","Second"],"content":"Device answer"}]})"));
    ASSERT_TRUE(cloudServer.isRunning());
    ASSERT_TRUE(deviceServer.isRunning());
    LanguageModelSession cloud(keys, modelAt(cloudServer.address(), LanguageModel::Kind::privateCloud),
                               QStringLiteral("Coach"));
    ASSERT_TRUE(respond(cloud, QStringLiteral("First")).text);
    ASSERT_TRUE(respond(cloud, QStringLiteral("Second")).error);
    ASSERT_EQ(cloud.transcript().size(), 2);

    LanguageModelSession device(keys, modelAt(deviceServer.address()), QStringLiteral("Coach"), {}, cloud.transcript());
    const TextOutcome retried = respond(device, QStringLiteral("Second"));
    ASSERT_TRUE(retried.text) << retried.error->text().toStdString();
    EXPECT_EQ(*retried.text, "Device answer");
    EXPECT_EQ(messages(deviceServer.requests().at(0)).size(), 4);
    EXPECT_EQ(device.transcript().size(), 4);
}

TEST(ModelKeyStore, KeepsOneKeyPerModelAndReadsALockedKeyringAsNoKey)
{
    auto keyring = std::make_shared<MemoryKeyring>();
    ModelKeyStore keys(keyring);
    const auto read = [&keys](LanguageModel::Kind kind) {
        std::optional<std::optional<QString>> answer;
        keys.readKey(kind, [&](std::optional<QString> key) { answer = std::move(key); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 2000));
        return answer.value_or(std::nullopt);
    };
    const auto write = [&keys](LanguageModel::Kind kind, const QString& key) {
        std::optional<std::optional<QString>> answer;
        keys.writeKey(kind, key, [&](std::optional<QString> error) { answer = std::move(error); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 2000));
        return answer.value_or(QStringLiteral("no answer"));
    };

    EXPECT_EQ(write(LanguageModel::Kind::privateCloud, QStringLiteral("sk-cloud")), std::nullopt);
    EXPECT_EQ(keyring->stored(QStringLiteral("privateCloud")), QStringLiteral("sk-cloud"));
    EXPECT_EQ(read(LanguageModel::Kind::privateCloud), QStringLiteral("sk-cloud"));
    EXPECT_EQ(read(LanguageModel::Kind::onDevice), std::nullopt);

    keyring->failReads = true;
    EXPECT_EQ(read(LanguageModel::Kind::privateCloud), std::nullopt);
    keyring->failWrites = true;
    EXPECT_NE(write(LanguageModel::Kind::privateCloud, QString()), std::nullopt);
    EXPECT_EQ(keyring->stored(QStringLiteral("privateCloud")), QStringLiteral("sk-cloud"));
}
