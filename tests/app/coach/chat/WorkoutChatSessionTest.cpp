/*
 * Drives a WorkoutChatSession against scripted model servers and checks both what the chat shows
 * and what it sent. A test lists the servers' answers as turns, builds the chat with the fixture's
 * environment, acts on it, then lets the event loop run until the chat is idle and an expected
 * result or number of requests is there. The turns are used up in request order, so adding or
 * dropping a request in the session shifts the later answers and the request indexes that tests
 * read. Clock, system version and the remembered private cloud check are global and must be put
 * back after use. The last tests cover the chat store and message equality.
 */
#include "app/coach/chat/WorkoutChatSession.h"
#include "app/coach/chat/CoachInstructions.h"
#include "app/coach/chat/WorkoutChatProfile.h"
#include "app/coach/chat/WorkoutChatStore.h"
#include "app/coach/chat/WorkoutChatSuggestions.h"
#include "app/notifications/PrivateCloudComputeAvailability.h"
#include "platform/core/Clock.h"
#include "platform/ui/SystemVersion.h"
#include "tests/app/coach/FakeCoachModels.h"
#include "tests/app/coach/chat/ChatTestSupport.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

using namespace vexlo;
using namespace vexlo::testing;
using vexlo::test::ScriptedModel;

namespace {

const QString errorText = QStringLiteral("Something went wrong. Please try again.");
const QString fallbackGreeting = QStringLiteral("Nice work! Ask me anything about this workout.");
// Differ from the fixed questions below, so a test can tell whether the suggestions came from the
// model or from the fallback.
const QStringList englishStarters{QStringLiteral("How was my pace today?"),
                                  QStringLiteral("What should I improve next?"),
                                  QStringLiteral("How hard was this run?")};
// The questions shown when the model gives no usable ones. They fit the fixture's workout, which
// has a pace and heart rate zones, so inputs without those can't be checked against this list.
const QStringList runningFallback{QStringLiteral("How did I do?"), QStringLiteral("Compare this to last week"),
                                  QStringLiteral("How was my pace?"), QStringLiteral("How were my heart rate zones?")};

// Each piece becomes a chunk of its own, so the reply grows in visible steps: "Hi " and then "Hi
// there!". The delay is set on each chunk, so two pieces with 200 carry it twice.
QJsonObject streamed(const QStringList& pieces, int delayMs = 0)
{
    QJsonArray chunks;
    for (const auto& piece : pieces)
        chunks.append(QJsonObject{{QStringLiteral("content"), piece}, {QStringLiteral("delayMs"), delayMs}});
    return QJsonObject{{QStringLiteral("chunks"), chunks}};
}

// An error answer with a JSON body. Tests use both 500 and 503 because the chat is expected to
// handle them alike.
QJsonObject failure(int status = 500)
{
    return QJsonObject{{QStringLiteral("status"), status},
                       {QStringLiteral("body"), QStringLiteral(R"({"error":{"message":"boom"}})")}};
}

// A streamed call is wrapped in a chunk, and a plain one stands at the top level of the turn. The
// flag has to match how the session asks: the coach's reply is streamed, whereas the reminder turn
// is not.
QJsonObject toolCall(const QString& name, const QJsonObject& arguments, bool stream)
{
    const QJsonArray calls{QJsonObject{{QStringLiteral("id"), QStringLiteral("call_1")},
                                       {QStringLiteral("name"), name},
                                       {QStringLiteral("arguments"), arguments}}};
    if (stream)
        return QJsonObject{{QStringLiteral("chunks"), QJsonArray{QJsonObject{{QStringLiteral("toolCalls"), calls}}}}};
    return QJsonObject{{QStringLiteral("toolCalls"), calls}};
}

// The object is written out as JSON text inside the content string, since a guided answer reaches
// the client as message text that it parses itself.
QJsonObject guided(const QJsonObject& content, int delayMs = 0)
{
    return QJsonObject{
        {QStringLiteral("content"), QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact))},
        {QStringLiteral("delayMs"), delayMs}};
}

// Also used where a judgement is expected. The two requests after a reply are not told apart by
// order, so tests that only care about the questions answer both with this.
QJsonObject starters(const QStringList& questions = englishStarters, int delayMs = 0)
{
    return guided(QJsonObject{{QStringLiteral("starters"), QJsonArray::fromStringList(questions)}}, delayMs);
}

QJsonObject judgement(bool recommends, const QString& label)
{
    return guided(
        QJsonObject{{QStringLiteral("recommendsNextSession"), recommends}, {QStringLiteral("reminderLabel"), label}});
}

// Wraps the answers for one server. An empty list is for a server that no request should reach.
QJsonObject turns(const QList<QJsonObject>& list)
{
    QJsonArray array;
    for (const auto& turn : list)
        array.append(turn);
    return QJsonObject{{QStringLiteral("turns"), array}};
}

// Gives an empty string for a request without a response format, because reading a missing key
// yields an empty object at each step. This is how the tests tell guided requests from ordinary
// chat turns.
QString schemaName(const QJsonObject& request)
{
    return request.value(QStringLiteral("response_format"))
        .toObject()
        .value(QStringLiteral("json_schema"))
        .toObject()
        .value(QStringLiteral("name"))
        .toString();
}

// The five names from FakeToolbox::coachTools() in its order, with the request tool last. Requests
// are compared with this as an ordered list.
const QStringList allToolNames{QStringLiteral("getCurrentDateTime"), QStringLiteral("getWorkoutHistory"),
                               QStringLiteral("getHealthData"),      QStringLiteral("getPeriodSummary"),
                               QStringLiteral("getFitnessTrend"),    QStringLiteral("requestReminder")};

// Gives each test a fixed time, a neutral system version and its own toolbox. GoogleTest makes a
// new fixture object for each test, so the toolbox's records start empty.
class WorkoutChatSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Version 0 leaves the chat with its dynamic profile, as ProfilePerModeAndPlatform checks
        // before it sets a version. Tests about older systems set 26 themselves.
        SystemVersion::setMajorVersion(0);
        // A Friday. The reminder prompt prints this date, so the expected text in the reminder
        // test depends on it. The time moves only when a test advances the clock.
        clock = std::make_shared<FixedClock>(QDateTime(QDate(2027, 1, 1), QTime(9, 0), QTimeZone::utc()));
        Clock::install(clock);
    }
    void TearDown() override
    {
        // The installed clock and the version are global, so without this a later test would run
        // with the time or platform of this one.
        Clock::install(nullptr);
        SystemVersion::setMajorVersion(0);
    }

    /// The chat's models: on-device at `onDevice`, private cloud at `cloud` when it is given and available.
    static std::shared_ptr<test::FakeCoachModels> models(const ScriptedModel& onDevice, const ScriptedModel* cloud,
                                                         bool canReason = false)
    {
        auto models = std::make_shared<test::FakeCoachModels>();
        models->onDeviceModel = modelAt(onDevice.address());
        // Without a cloud server the model keeps an empty address and is marked unavailable below.
        // canReason goes to this model only; the on-device one keeps the default of false.
        models->privateCloudModel =
            modelAt(cloud ? cloud->address() : QUrl(), lm::LanguageModel::Kind::privateCloud, canReason);
        models->privateCloudAvailable = cloud != nullptr;
        models->locale = QLocale(QStringLiteral("en_US"));
        return models;
    }

    /// The tools and `models(onDevice, cloud, canReason)`.
    std::shared_ptr<CoachChatEnvironment> environment(const ScriptedModel& onDevice, const ScriptedModel* cloud,
                                                      bool canReason = false)
    {
        auto env = std::make_shared<CoachChatEnvironment>();
        // Shared with the fixture, so a test can change the toolbox's answers while the chat lives
        // and read what it recorded.
        env->toolbox = toolbox;
        env->models = models(onDevice, cloud, canReason);
        return env;
    }

    // The zones make the question about heart rate zones appear among the fixed suggestions. Their
    // 600 and 900 seconds add up to 1500 of the run's 1800.
    static WorkoutChatInputs inputs()
    {
        WorkoutChatInputs in;
        in.workout = runningWorkout();
        in.stepCount = 4800;
        in.timeInZones = {{2, 600}, {3, 900}};
        return in;
    }

    // True only when neither a reply nor a suggestion run is going on. It is also true before
    // anything has started, so most tests pair it with a result or a request count.
    static bool idle(const WorkoutChatSession& chat) { return !chat.isResponding() && !chat.isGeneratingSuggestions(); }

    /// Each text the message at `index` showed, in order, while the chat changed.
    static std::shared_ptr<QStringList> recordTexts(WorkoutChatSession& chat, qsizetype index)
    {
        // Must be connected before the action it watches, or the empty placeholder is missed.
        // Equal neighbours are skipped because messagesChanged also fires for changes other than
        // this text. The chat is the context object, which ends the connection with it, and the
        // list is shared so that it stays readable.
        auto texts = std::make_shared<QStringList>();
        QObject::connect(&chat, &WorkoutChatSession::messagesChanged, &chat, [&chat, index, texts] {
            if (index < chat.messages().size() &&
                (texts->isEmpty() || texts->constLast() != chat.messages().at(index).text))
                texts->append(chat.messages().at(index).text);
        });
        return texts;
    }

    std::shared_ptr<FixedClock> clock;
    std::shared_ptr<FakeToolbox> toolbox = std::make_shared<FakeToolbox>();
};

} // namespace

// Follows the opening of a chat: a streamed greeting, then a guided request for the starter
// questions, both on the on-device model although the private cloud is available and can reason.
TEST_F(WorkoutChatSessionTest, GreetingStreamsOnTheOnDeviceModelThenStarterQuestions)
{
    ScriptedModel onDevice(turns({streamed({QStringLiteral("Hi "), QStringLiteral("there!")}), starters()}));
    ScriptedModel cloud(turns({}));
    ASSERT_TRUE(onDevice.isRunning() && cloud.isRunning());
    WorkoutChatSession chat(inputs(), environment(onDevice, &cloud, true));
    EXPECT_TRUE(chat.isUsingPrivateCloudCompute());
    EXPECT_TRUE(chat.supportsReasoning());
    // Index 0 is the greeting's own message, since opening the chat adds no user message.
    const auto texts = recordTexts(chat, 0);
    chat.start();
    EXPECT_TRUE(chat.isResponding());
    EXPECT_EQ(chat.chatMode(), WorkoutChatMode::greeting);
    // Waits for the questions as well, because the chat being idle does not prove that they have
    // arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(chat) && !chat.suggestions().isEmpty(); }));

    test::expectSnapshotsFrom(*texts, QStringList{QString(), QStringLiteral("Hi "), QStringLiteral("Hi there!")});
    ASSERT_EQ(chat.messages().size(), 1);
    EXPECT_EQ(chat.messages().at(0).role, ChatMessage::Role::assistant);
    EXPECT_EQ(chat.suggestions(), englishStarters);
    EXPECT_FALSE(chat.isStreamingReply());
    EXPECT_FALSE(chat.hasUserMessages());
    EXPECT_EQ(chat.chatMode(), WorkoutChatMode::coach);
    // The greeting mode must be dropped when the greeting ends, or the next message would be
    // answered with the greeting's instructions and no tools. Zero is the coach mode, and a
    // property that is absent reads as zero too.
    EXPECT_EQ(chat.languageModelSession()->properties().value(QLatin1String(workoutChatModeKey)).toInt(), 0);
    // The greeting never goes to the private cloud, even in a chat that does.
    EXPECT_TRUE(cloud.requests().isEmpty());
    // One request for the greeting and one for the starters; no judgement about a reminder follows
    // a greeting.
    ASSERT_EQ(onDevice.requests().size(), 2);
    const QJsonObject greeting = onDevice.requests().at(0);
    EXPECT_TRUE(greeting.value(QStringLiteral("stream")).toBool());
    // The limit belongs to the greeting's profile. Tools and reasoning must be absent from the
    // same request, which shows that the coach's settings do not leak into it.
    EXPECT_EQ(greeting.value(QStringLiteral("max_tokens")).toInt(), 100);
    EXPECT_FALSE(greeting.contains(QStringLiteral("tools")));
    EXPECT_FALSE(greeting.contains(QStringLiteral("reasoning_effort")));
    EXPECT_EQ(contents(greeting, QStringLiteral("system")), QStringList{chat.greetingInstructions()});
    EXPECT_EQ(contents(greeting, QStringLiteral("user")), QStringList{CoachInstructions::greetingPrompt()});
    EXPECT_EQ(schemaName(onDevice.requests().at(1)), QStringLiteral("GeneratedChatStarters"));

    // Starting again keeps the chat as it is.
    chat.start();
    // Checked without running the event loop: a second start that began a greeting would already
    // be responding here.
    EXPECT_FALSE(chat.isResponding());
    EXPECT_EQ(chat.messages().size(), 1);
}

// A greeting is decoration, so its failure is hidden behind a fixed text instead of the error that
// a failed reply shows. The three cases are an answer of white space only, a server error, and a
// stream that breaks off.
TEST_F(WorkoutChatSessionTest, EmptyOrFailedGreetingsBecomeTheFallbackGreeting)
{
    // The broken stream has already shown "Hel" when it ends, so the fallback has to replace
    // partial text and not merely fill an empty message.
    QJsonObject cut = streamed({QStringLiteral("Hel")});
    cut.insert(QStringLiteral("cut"), true);
    const QList<QJsonObject> greetings{streamed({QStringLiteral("  \n "), QStringLiteral("\t")}), failure(500), cut};
    for (const auto& greeting : greetings) {
        // The second answer goes to the starter questions. A new server and chat per case keep the
        // turns of one case from being used by the next.
        ScriptedModel onDevice(turns({greeting, failure(503)}));
        ASSERT_TRUE(onDevice.isRunning());
        WorkoutChatSession chat(inputs(), environment(onDevice, nullptr));
        chat.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return idle(chat) && !chat.suggestions().isEmpty(); }));
        ASSERT_EQ(chat.messages().size(), 1);
        EXPECT_EQ(chat.messages().at(0).text, fallbackGreeting);
        // The starter questions failed too: the fixed ones for a run with pace and zones.
        EXPECT_EQ(chat.suggestions(), runningFallback);
        EXPECT_EQ(chat.chatMode(), WorkoutChatMode::coach);
        // Two requests in all: the failed greeting is not tried again.
        EXPECT_EQ(onDevice.requests().size(), 2);
    }
}

// The cloud answers the reply, while the two requests after it, questions and judgement, go to the
// on-device model. That is why the cloud needs one turn and the on-device server two.
TEST_F(WorkoutChatSessionTest, SendStreamsTheReplyIntoItsPlaceholder)
{
    ScriptedModel cloud(turns({streamed({QStringLiteral("You ran "), QStringLiteral("5 km.")})}));
    ScriptedModel onDevice(turns({starters(), starters()}));
    ASSERT_TRUE(onDevice.isRunning() && cloud.isRunning());
    WorkoutChatSession chat(inputs(), environment(onDevice, &cloud, true));
    EXPECT_TRUE(chat.supportsReasoning());
    // Index 1 is the reply, as the person's message takes index 0 in a chat that was never
    // started.
    const auto texts = recordTexts(chat, 1);
    chat.send(QStringLiteral("  How far did I go?\n"));
    // Both messages exist as soon as send() returns, before any answer: the trimmed question and
    // an empty placeholder that the stream then fills.
    ASSERT_EQ(chat.messages().size(), 2);
    EXPECT_EQ(chat.messages().at(0).role, ChatMessage::Role::user);
    EXPECT_EQ(chat.messages().at(0).text, QStringLiteral("How far did I go?"));
    EXPECT_TRUE(chat.isResponding());
    EXPECT_TRUE(chat.isStreamingReply());
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(chat) && !chat.suggestions().isEmpty(); }));

    test::expectSnapshotsFrom(*texts,
                              QStringList{QString(), QStringLiteral("You ran "), QStringLiteral("You ran 5 km.")});
    EXPECT_EQ(chat.messages().at(1).role, ChatMessage::Role::assistant);
    EXPECT_FALSE(chat.lastSendFailed());
    EXPECT_TRUE(chat.hasUserMessages());
    EXPECT_EQ(chat.suggestions(), englishStarters);
    ASSERT_EQ(cloud.requests().size(), 1);
    const QJsonObject body = cloud.requests().at(0);
    // Sent because the cloud model in this test was built with canReason; the coach mode asks for
    // medium effort.
    EXPECT_EQ(body.value(QStringLiteral("reasoning_effort")).toString(), QStringLiteral("medium"));
    EXPECT_EQ(toolNames(body), allToolNames);
    EXPECT_EQ(contents(body, QStringLiteral("system")), QStringList{chat.instructions()});
    // The model gets the trimmed text, the same as the list shows.
    EXPECT_EQ(contents(body, QStringLiteral("user")), QStringList{QStringLiteral("How far did I go?")});
    EXPECT_EQ(onDevice.requests().size(), 2);
}

// Two kinds of message must be dropped without a trace: one with no text after trimming, and one
// sent while a reply is running.
TEST_F(WorkoutChatSessionTest, WhiteSpaceAndMessagesWhileAReplyRunsAreIgnored)
{
    // The delays keep the first reply going well past the second send().
    ScriptedModel cloud(turns({streamed({QStringLiteral("First half"), QStringLiteral(" done")}, 200)}));
    ScriptedModel onDevice(turns({starters(), starters()}));
    ASSERT_TRUE(onDevice.isRunning() && cloud.isRunning());
    WorkoutChatSession chat(inputs(), environment(onDevice, &cloud));
    QSignalSpy changes(&chat, &WorkoutChatSession::messagesChanged);
    chat.send(QStringLiteral(" \n\t "));
    // No signal at all, not only an unchanged list, so the view is not redrawn for an empty
    // message.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(chat.isResponding());

    chat.send(QStringLiteral("First"));
    ASSERT_TRUE(chat.isResponding());
    // Accepting this would add a second pair of messages and make the session answer two prompts
    // at once. The counts after the wait show that it was not queued for later either.
    chat.send(QStringLiteral("Second"));
    EXPECT_EQ(chat.messages().size(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(chat) && !chat.suggestions().isEmpty(); }));
    ASSERT_EQ(chat.messages().size(), 2);
    EXPECT_EQ(chat.messages().at(1).text, QStringLiteral("First half done"));
    EXPECT_EQ(cloud.requests().size(), 1);
}

// When the cloud fails, the session is rebuilt on the on-device model with the conversation so
// far, and the question is asked again there. The person sees one reply in the same placeholder
// and no error.
TEST_F(WorkoutChatSessionTest, ACloudFailureIsRetriedOnTheOnDeviceModelWithTheConversation)
{
    ScriptedModel cloud(turns({failure(503)}));
    // By request index: 0 is the greeting, 1 its starters, 2 the retried question, and 3 and 4 the
    // questions and judgement after the reply.
    ScriptedModel onDevice(
        turns({streamed({QStringLiteral("Hello!")}), starters(),
               streamed({QStringLiteral("Steady "), QStringLiteral("pace.")}), starters(), starters()}));
    ASSERT_TRUE(onDevice.isRunning() && cloud.isRunning());
    WorkoutChatSession chat(inputs(), environment(onDevice, &cloud, true));
    chat.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(chat) && !chat.suggestions().isEmpty(); }));
    // Made after the greeting has finished, so the single change counted is the switch from the
    // cloud to the on-device model.
    QSignalSpy modelChanges(&chat, &WorkoutChatSession::modelChanged);
    // The list now holds the greeting at 0 and the question at 1, so the reply is message 2.
    const auto texts = recordTexts(chat, 2);
    chat.send(QStringLiteral("How was my pace?"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(chat) && onDevice.requests().size() == 5; }));

    EXPECT_EQ(chat.messages().at(2).text, QStringLiteral("Steady pace."));
    test::expectSnapshotsFrom(*texts,
                              QStringList{QString(), QStringLiteral("Steady "), QStringLiteral("Steady pace.")});
    EXPECT_FALSE(chat.lastSendFailed());
    // The switch lasts beyond the failed reply: the chat reports the on-device model from now on,
    // and reasoning goes with the cloud model.
    EXPECT_FALSE(chat.isUsingPrivateCloudCompute());
    EXPECT_FALSE(chat.supportsReasoning());
    EXPECT_EQ(modelChanges.count(), 1);
    EXPECT_EQ(cloud.requests().size(), 1);
    const QJsonObject retry = onDevice.requests().at(2);
    // The retried question appears once. A retry that kept the failed turn in the transcript and
    // then asked again would list it twice.
    EXPECT_EQ(contents(retry, QStringLiteral("user")),
              (QStringList{CoachInstructions::greetingPrompt(), QStringLiteral("How was my pace?")}));
    EXPECT_EQ(contents(retry, QStringLiteral("assistant")), QStringList{QStringLiteral("Hello!")});
    EXPECT_EQ(contents(retry, QStringLiteral("system")), QStringList{chat.instructions()});
    EXPECT_EQ(toolNames(retry), allToolNames);
    EXPECT_FALSE(retry.contains(QStringLiteral("reasoning_effort")));
}

// Runs once with a cloud that fails before the on-device model does, and once with the on-device
// model alone. Both must end in the error text with the flag set.
TEST_F(WorkoutChatSessionTest, WhenEveryModelFailsTheReplyIsTheErrorTextAndNothingFollows)
{
    for (const bool withCloud : {true, false}) {
        ScriptedModel cloud(turns({failure(503)}));
        ScriptedModel onDevice(turns({failure(500)}));
        ASSERT_TRUE(onDevice.isRunning() && cloud.isRunning());
        WorkoutChatSession chat(inputs(), environment(onDevice, withCloud ? &cloud : nullptr));
        chat.send(QStringLiteral("How was my pace?"));
        // Waits on the reply only, because no suggestion run is expected after a failure.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !chat.isResponding(); }));
        ASSERT_EQ(chat.messages().size(), 2);
        EXPECT_EQ(chat.messages().at(1).text, errorText);
        EXPECT_TRUE(chat.lastSendFailed());
        EXPECT_FALSE(chat.isStreamingReply());
        // No suggestions are asked for and no reminder is attempted.
        EXPECT_EQ(chat.suggestionGeneration(), 0);
        EXPECT_FALSE(chat.isGeneratingSuggestions());
        EXPECT_TRUE(chat.suggestions().isEmpty());
        EXPECT_EQ(cloud.requests().size(), withCloud ? 1 : 0);
        // Without the private cloud there is nothing to fall back to.
        EXPECT_EQ(onDevice.requests().size(), 1);
    }
}

// Replies that arrive with a good status but can't be used must count as failures. The same bad
// turn is given to both servers, so the fallback fails too and the error text is the final result.
TEST_F(WorkoutChatSessionTest, MalformedOrWordlessRepliesEndInTheErrorTextAtOnce)
{
    const QJsonObject numberAsText{{QStringLiteral("chunks"), QJsonArray{QJsonObject{{QStringLiteral("content"), 7}}}},
                                   {QStringLiteral("linger"), true}};
    // A client that grew its list of tool calls up to the given index would allocate a hundred
    // million entries. The index has to be refused before it is used as a size.
    const QJsonObject farToolIndex{
        {QStringLiteral("chunks"),
         QJsonArray{QJsonObject{{QStringLiteral("toolCalls"),
                                 QJsonArray{QJsonObject{{QStringLiteral("index"), 99999999},
                                                        {QStringLiteral("name"), QStringLiteral("getHealthData")},
                                                        {QStringLiteral("arguments"), QJsonObject{}}}}}}}},
        {QStringLiteral("linger"), true}};
    // Well-formed, but nothing remains after trimming. For a greeting the same answer leads to the
    // fixed greeting; for a reply it is an error, as the question went unanswered.
    const QJsonObject wordless = streamed({QStringLiteral(" "), QStringLiteral("\n")});
    const QList<std::pair<const char*, QJsonObject>> cases{{"content that is a number", numberAsText},
                                                           {"a tool index past any list", farToolIndex},
                                                           {"an answer of white space", wordless}};
    for (const auto& [name, turn] : cases) {
        SCOPED_TRACE(name);
        ScriptedModel cloud(turns({turn}));
        ScriptedModel onDevice(turns({turn}));
        ASSERT_TRUE(onDevice.isRunning() && cloud.isRunning());
        WorkoutChatSession chat(inputs(), environment(onDevice, &cloud));
        QElapsedTimer took;
        took.start();
        chat.send(QStringLiteral("How was my pace?"));
        // The wait allows twice the time that the next check accepts, so a slow ending is reported
        // with its duration and does not just time out. The time covers both models' attempts.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !chat.isResponding(); }, 10000));
        EXPECT_LT(took.elapsed(), 5000);
        ASSERT_EQ(chat.messages().size(), 2);
        EXPECT_EQ(chat.messages().at(1).text, errorText);
        EXPECT_TRUE(chat.lastSendFailed());
        EXPECT_FALSE(chat.isStreamingReply());
        // The cloud's failure is retried once on the on-device model, as any failure is.
        EXPECT_EQ(cloud.requests().size(), 1);
        EXPECT_EQ(onDevice.requests().size(), 1);
        EXPECT_EQ(chat.suggestionGeneration(), 0);
    }
}

// The chat has to end a reply that is far too long or never finishes, and the interface must stay
// responsive while it does so. The size case stops by itself; the endless one needs the clock to
// pass a deadline.
TEST_F(WorkoutChatSessionTest, OversizedAndEndlessRepliesEndInTheErrorTextWithTheLoopKeptFree)
{
    struct Case
    {
        const char* name;
        QJsonObject turn;
        bool endless;
    };
    // 1000 characters repeated 50000 times make 50 million, which the chat must refuse to collect.
    const QJsonObject flood{{QStringLiteral("chunks"),
                             QJsonArray{QJsonObject{{QStringLiteral("content"), QString(1000, QLatin1Char('x'))}}}},
                            {QStringLiteral("repeat"), 50000}};
    // Sends a short piece every 10 ms, so data keeps arriving and a timeout that only notices
    // silence would never fire.
    const QJsonObject endless{
        {QStringLiteral("chunks"), QJsonArray{QJsonObject{{QStringLiteral("content"), QStringLiteral("and on ")},
                                                          {QStringLiteral("delayMs"), 10}}}},
        {QStringLiteral("repeat"), -1}};
    const Case cases[] = {{"a 50 MB reply", flood, false}, {"a reply that never ends", endless, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedModel cloud(turns({c.turn}));
        ScriptedModel onDevice(turns({c.turn}));
        ASSERT_TRUE(onDevice.isRunning() && cloud.isRunning());
        WorkoutChatSession chat(inputs(), environment(onDevice, &cloud));
        // The longest the event loop went without running a 10 ms timer.
        QElapsedTimer sinceTick;
        sinceTick.start();
        qint64 longestStall = 0;
        QTimer ticks;
        // restart() returns the milliseconds since the last tick, so a loop blocked for 300 ms is
        // recorded as about 300 where a free one gives about 10.
        QObject::connect(&ticks, &QTimer::timeout, &ticks,
                         [&] { longestStall = std::max(longestStall, sinceTick.restart()); });
        ticks.start(10);
        chat.send(QStringLiteral("How was my pace?"));
        if (c.endless) {
            // Past the deadline on the cloud model, then on the on-device model it falls back to.
            for (const ScriptedModel* server : {&cloud, &onDevice}) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return server->requests().size() == 1; }, 10000));
                // The clock is moved only once the message has text, so the deadline is tested on
                // a reply that is under way and not on a connection that is still opening.
                ASSERT_TRUE(QTest::qWaitFor([&] { return !chat.messages().at(1).text.isEmpty(); }, 10000));
                EXPECT_TRUE(chat.isResponding());
                // The clock is fixed, so the deadline can't pass by waiting. It is moved once per
                // model, because the cloud's timeout is itself a failure that starts the reply
                // again on the on-device model.
                clock->advance(std::chrono::minutes(6));
            }
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !chat.isResponding(); }, 20000));
        ASSERT_EQ(chat.messages().size(), 2);
        EXPECT_EQ(chat.messages().at(1).text, errorText);
        EXPECT_TRUE(chat.lastSendFailed());
        EXPECT_EQ(cloud.requests().size(), 1);
        EXPECT_EQ(onDevice.requests().size(), 1);
        // Far above the 10 ms tick, to allow for a busy machine, yet low enough to catch a chat
        // that handles the whole flood in one turn of the event loop.
        EXPECT_LT(longestStall, 1000);
    }
}

// Follows one reminder from the request to its removal. The coach's reply only records that a
// reminder is wanted; a second, hidden turn in reminder mode then adds it, and its receipt is
// attached to the reply that is already on screen.
TEST_F(WorkoutChatSessionTest, AReminderTurnAddsTheReceiptAndItsUndoIsFinalOnceRemoved)
{
    // Requests 0 and 1 are the coach's tool call and spoken reply, 2 and 3 the reminder turn's
    // tool call and closing sentence, 4 and 5 the questions and judgement. Request 6 answers the
    // thanks, followed by two more of the same kind.
    ScriptedModel onDevice(turns({
        toolCall(QStringLiteral("requestReminder"), {{QStringLiteral("summary"), QStringLiteral("Walk 3 km tomorrow")}},
                 true),
        streamed({QStringLiteral("I'll set that up.")}),
        toolCall(QStringLiteral("addWorkoutReminder"),
                 {{QStringLiteral("title"), QStringLiteral("Walk 3 km")},
                  {QStringLiteral("date"), QStringLiteral("2027-01-02")}},
                 false),
        QJsonObject{{QStringLiteral("content"), QStringLiteral("It's set.")}},
        starters(),
        starters(),
        streamed({QStringLiteral("You're welcome.")}),
        starters(),
        starters(),
    }));
    ASSERT_TRUE(onDevice.isRunning());
    WorkoutChatSession chat(inputs(), environment(onDevice, nullptr));
    // isAddingReminder is set only while the reminder turn runs and is gone when the waiting ends,
    // so it has to be caught from the signal.
    bool sawAdding = false;
    QObject::connect(&chat, &WorkoutChatSession::messagesChanged, &chat, [&] {
        sawAdding =
            sawAdding || (chat.messages().size() > 1 && chat.messages().at(1).isAddingReminder && chat.isResponding());
    });
    chat.send(QStringLiteral("Remind me to walk tomorrow"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(chat) && onDevice.requests().size() == 6; }));

    EXPECT_TRUE(sawAdding);
    ASSERT_EQ(chat.messages().size(), 2);
    // A copy, so the checks below describe the reply as it was before the undo changes its
    // receipt.
    const ChatMessage reply = chat.messages().at(1);
    // The closing sentence of the reminder turn, "It's set.", is not shown: the reply keeps the
    // coach's own words and the receipt speaks for the rest.
    EXPECT_EQ(reply.text, QStringLiteral("I'll set that up."));
    EXPECT_FALSE(reply.isAddingReminder);
    ASSERT_TRUE(reply.reminderReceipt.has_value());
    EXPECT_EQ(reply.reminderReceipt->title, QStringLiteral("Walk 3 km"));
    EXPECT_EQ(reply.reminderReceipt->identifier, QStringLiteral("reminder-1"));
    EXPECT_EQ(reply.reminderReceipt->state, ChatReminderReceipt::State::added);
    EXPECT_TRUE(chat.hasAddedReminder());
    EXPECT_FALSE(chat.lastSendFailed());
    EXPECT_FALSE(chat.showsReminderPill());
    EXPECT_EQ(chat.chatMode(), WorkoutChatMode::coach);
    // The tool is made for the chat's own workout, and once in the life of this session.
    EXPECT_EQ(toolbox->reminderWorkouts, QList<QUuid>{runningWorkout().id});

    EXPECT_EQ(toolNames(onDevice.requests().at(0)), allToolNames);
    const QJsonObject turn = onDevice.requests().at(2);
    // Not streamed, since its text is never displayed. It offers only the adding tool, so the
    // model can't record another request from within the reminder turn.
    EXPECT_FALSE(turn.value(QStringLiteral("stream")).toBool());
    EXPECT_EQ(toolNames(turn), QStringList{QStringLiteral("addWorkoutReminder")});
    EXPECT_EQ(turn.value(QStringLiteral("max_tokens")).toInt(), 120);
    EXPECT_EQ(turn.value(QStringLiteral("temperature")).toDouble(), 0.3);
    // The reminder turn asks for light reasoning, but this model's setting does not say it reasons: nothing is sent.
    EXPECT_FALSE(turn.contains(QStringLiteral("reasoning_effort")));
    EXPECT_EQ(contents(turn, QStringLiteral("system")), QStringList{chat.reminderInstructions()});
    // The user messages include the earlier conversation, so the prompt is the last one. Its
    // quoted text is the summary recorded by the request tool, not what the person typed, and its
    // date comes from the fixed clock.
    EXPECT_EQ(
        contents(turn, QStringLiteral("user")).constLast(),
        QStringLiteral("You asked to remind them of this, and the reminder must be about this and nothing "
                       "else:\n\"Walk 3 km tomorrow\"\n\nAdd the reminder now. Today is Friday, January 1, 2027, "
                       "timezone UTC. Call addWorkoutReminder exactly once, then reply with one short sentence."));

    // Undo: a failed removal may be tried again; once removed, nothing more happens.
    const QUuid id = reply.id;
    // The toolbox gives these out in order: the first removal fails, the second succeeds.
    toolbox->removalResults = {false, true};
    chat.removeReminder(id);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return chat.messages().at(1).reminderReceipt->state == ChatReminderReceipt::State::failed; }));
    // After a failure the reminder still exists, so the coach must not be told that it is gone and
    // the chat still counts it as added.
    EXPECT_FALSE(chat.pendingRemovalNote().has_value());
    EXPECT_TRUE(chat.hasAddedReminder());
    chat.removeReminder(id);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return chat.messages().at(1).reminderReceipt->state == ChatReminderReceipt::State::removed; }));
    EXPECT_EQ(chat.pendingRemovalNote(), CoachInstructions::removalNote(QStringLiteral("Walk 3 km")));
    EXPECT_FALSE(chat.hasAddedReminder());
    // None of these three calls may reach the toolbox: the receipt is already removed, the id is
    // unknown, or the message has no receipt. The list of removals, filled at the moment of the
    // call, still holds two entries.
    chat.removeReminder(id);
    chat.removeReminder(QUuid::createUuid());
    chat.removeReminder(chat.messages().at(0).id);
    EXPECT_EQ(toolbox->removals, (QStringList{QStringLiteral("reminder-1"), QStringLiteral("reminder-1")}));
    chat.openReminder(id);
    chat.openReminder(chat.messages().at(0).id);
    EXPECT_EQ(toolbox->opened, QStringList{QStringLiteral("reminder-1")});

    // The next message tells the coach first, once.
    chat.send(QStringLiteral("Thanks"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(chat) && onDevice.requests().size() == 9; }));
    // The note is joined to the front of the prompt with a blank line between, because the model
    // knows nothing of a removal made by a button. The list shows only what the person typed, as
    // the last check confirms.
    EXPECT_EQ(contents(onDevice.requests().at(6), QStringLiteral("user")).constLast(),
              CoachInstructions::removalNote(QStringLiteral("Walk 3 km")) + QStringLiteral("\n\nThanks"));
    // Used up by the send; otherwise each later message would repeat it.
    EXPECT_FALSE(chat.pendingRemovalNote().has_value());
    EXPECT_EQ(chat.messages().at(2).text, QStringLiteral("Thanks"));
}

// The cloud fails after the reply has succeeded, in the middle of the reminder work. Only the
// reminder turn is repeated on the on-device model; the reply that is already shown stays.
TEST_F(WorkoutChatSessionTest, AFailedCloudReminderTurnIsRetriedOnTheOnDeviceModelInReminderMode)
{
    ScriptedModel cloud(turns({
        toolCall(QStringLiteral("requestReminder"), {{QStringLiteral("summary"), QStringLiteral("Easy 5 km run")}},
                 true),
        streamed({QStringLiteral("Setting it up now.")}),
        failure(503),
    }));
    ScriptedModel onDevice(turns({
        toolCall(QStringLiteral("addWorkoutReminder"),
                 {{QStringLiteral("title"), QStringLiteral("Easy 5 km run")},
                  {QStringLiteral("date"), QStringLiteral("2027-01-03")}},
                 false),
        QJsonObject{{QStringLiteral("content"), QStringLiteral("It's set.")}},
        starters(),
        starters(),
    }));
    ASSERT_TRUE(onDevice.isRunning() && cloud.isRunning());
    WorkoutChatSession chat(inputs(), environment(onDevice, &cloud));
    chat.send(QStringLiteral("Remind me to run on Sunday"));
    // Four on-device requests: the reminder's tool call, its closing sentence, then the questions
    // and the judgement. The coach's reply is not asked for again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(chat) && onDevice.requests().size() == 4; }));
    ASSERT_EQ(chat.messages().size(), 2);
    ASSERT_TRUE(chat.messages().at(1).reminderReceipt.has_value());
    EXPECT_EQ(chat.messages().at(1).reminderReceipt->title, QStringLiteral("Easy 5 km run"));
    EXPECT_FALSE(chat.lastSendFailed());
    EXPECT_FALSE(chat.isUsingPrivateCloudCompute());
    EXPECT_EQ(chat.chatMode(), WorkoutChatMode::coach);
    // The rebuilt session must leave reminder mode too, or the next question would be answered
    // with only the reminder tool at hand.
    EXPECT_EQ(chat.languageModelSession()->properties().value(QLatin1String(workoutChatModeKey)).toInt(), 0);
    EXPECT_EQ(cloud.requests().size(), 3);
    // The rebuilt session answers in reminder mode, with the conversation so far.
    const QJsonObject retry = onDevice.requests().at(0);
    EXPECT_EQ(toolNames(retry), QStringList{QStringLiteral("addWorkoutReminder")});
    EXPECT_EQ(contents(retry, QStringLiteral("system")), QStringList{chat.reminderInstructions()});
    const QStringList prompts = contents(retry, QStringLiteral("user"));
    // The person's message and the reminder prompt, each once. Together with the assistant's reply
    // checked below, this is the context the new model needs to word the reminder.
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_EQ(prompts.at(0), QStringLiteral("Remind me to run on Sunday"));
    EXPECT_TRUE(prompts.at(1).startsWith(QStringLiteral("You asked to remind them of this")));
    EXPECT_TRUE(contents(retry, QStringLiteral("assistant")).contains(QStringLiteral("Setting it up now.")));
}

// The model says "Done." but never calls the tool. Success is judged by the staged receipt and not
// by the model's words, so the chat corrects the promise it has already made.
TEST_F(WorkoutChatSessionTest, AReminderTurnWithoutAReceiptSaysSo)
{
    ScriptedModel onDevice(turns({
        toolCall(QStringLiteral("requestReminder"), {{QStringLiteral("summary"), QStringLiteral("Rest two days")}},
                 true),
        streamed({QStringLiteral("Setting it up.")}),
        QJsonObject{{QStringLiteral("content"), QStringLiteral("Done.")}},
        starters(),
        starters(),
    }));
    ASSERT_TRUE(onDevice.isRunning());
    WorkoutChatSession chat(inputs(), environment(onDevice, nullptr));
    chat.send(QStringLiteral("Remind me to rest"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(chat) && onDevice.requests().size() == 5; }));
    // The failure gets a message of its own after the reply, since the reply's text is finished
    // and can't be taken back.
    ASSERT_EQ(chat.messages().size(), 3);
    EXPECT_FALSE(chat.messages().at(1).reminderReceipt.has_value());
    EXPECT_FALSE(chat.messages().at(1).isAddingReminder);
    EXPECT_EQ(chat.messages().at(2).role, ChatMessage::Role::assistant);
    EXPECT_EQ(chat.messages().at(2).text,
              QStringLiteral("I couldn't add that reminder. You can still add it in Vexlo's reminders."));
    // Set although the reply itself arrived. Unlike a failed reply, this does not stop the
    // questions and judgement, which make up the last two of the five requests.
    EXPECT_TRUE(chat.lastSendFailed());
    EXPECT_FALSE(chat.hasAddedReminder());
}

// The refusal comes from the request tool, so the coach can explain it in the same reply and the
// message offers the way to the settings.
TEST_F(WorkoutChatSessionTest, RefusedRemindersAccessOffersTheSettings)
{
    // Set before the chat is built, because the toolbox copies the flag into the tool when it
    // makes it.
    toolbox->accessDenied = true;
    ScriptedModel onDevice(turns({
        toolCall(QStringLiteral("requestReminder"), {{QStringLiteral("summary"), QStringLiteral("Walk 3 km")}}, true),
        streamed({QStringLiteral("Turn on Reminders for Vexlo in Settings.")}),
        starters(),
        starters(),
    }));
    ASSERT_TRUE(onDevice.isRunning());
    WorkoutChatSession chat(inputs(), environment(onDevice, nullptr));
    chat.send(QStringLiteral("Remind me to walk"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(chat) && onDevice.requests().size() == 4; }));
    ASSERT_EQ(chat.messages().size(), 2);
    EXPECT_TRUE(chat.messages().at(1).showsRemindersSettings);
    EXPECT_FALSE(chat.messages().at(1).reminderReceipt.has_value());
    EXPECT_FALSE(chat.lastSendFailed());
    // No reminder turn: the two requests after the reply are the questions and the judgement.
    EXPECT_NE(schemaName(onDevice.requests().at(2)), QString());
    // A reminder turn would carry no schema, so a name on both requests rules it out.
    EXPECT_NE(schemaName(onDevice.requests().at(3)), QString());
}

// Clearing forgets the conversation but not the opening: the greeting stays, a new model session
// starts, and the suggestions begin again with starter questions.
TEST_F(WorkoutChatSessionTest, ClearKeepsTheGreetingAndStartsTheAnglesAgain)
{
    const QString performance = WorkoutChatSuggestions::angleFocus(WorkoutChatSuggestions::Angle::performance);
    const QString comparison = WorkoutChatSuggestions::angleFocus(WorkoutChatSuggestions::Angle::comparison);
    // Counted in requests, the greeting and its starters make 2, the first question 5, the second
    // 8, the clear asks for one more set of starters and makes 9, and the third question ends at
    // 12.
    ScriptedModel onDevice(turns({streamed({QStringLiteral("Hello!")}), starters(), streamed({QStringLiteral("One.")}),
                                  starters(), starters(), streamed({QStringLiteral("Two.")}), starters(), starters(),
                                  starters(), streamed({QStringLiteral("Three.")}), starters(), starters()}));
    ASSERT_TRUE(onDevice.isRunning());
    WorkoutChatSession chat(inputs(), environment(onDevice, nullptr));
    chat.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(chat) && onDevice.requests().size() == 2; }));
    const ChatMessage greeting = chat.messages().at(0);
    chat.send(QStringLiteral("First question"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(chat) && onDevice.requests().size() == 5; }));
    chat.send(QStringLiteral("Second question"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(chat) && onDevice.requests().size() == 8; }));
    // Each set of questions after a reply moves the angle on by one, so two replies give 2. The
    // starters after the greeting do not count.
    EXPECT_EQ(chat.suggestionAngleIndex(), 2);
    // Set by hand, so that the checks after clear() have something to see being reset.
    chat.setShowsReminderPill(true);
    chat.setReminderPillLabel(QStringLiteral("Remind me to run"));
    const lm::LanguageModelSession* before = chat.languageModelSession();

    chat.clear();
    // Compares whole messages, id included, so the greeting must be kept and not made anew with
    // the same text.
    EXPECT_EQ(chat.messages(), QList<ChatMessage>{greeting});
    EXPECT_TRUE(chat.suggestions().isEmpty());
    EXPECT_EQ(chat.suggestionAngleIndex(), 0);
    EXPECT_FALSE(chat.showsReminderPill());
    EXPECT_EQ(chat.reminderPillLabel(), QStringLiteral("Remind me to do this"));
    EXPECT_NE(chat.languageModelSession(), before);
    EXPECT_TRUE(chat.languageModelSession()->transcript().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(chat) && onDevice.requests().size() == 9; }));
    EXPECT_EQ(chat.suggestions(), englishStarters);
    chat.send(QStringLiteral("Third question"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(chat) && onDevice.requests().size() == 12; }));
    // Neither the earlier questions nor the greeting prompt are sent again: the greeting remains
    // on screen, but the new session's transcript does not contain it.
    EXPECT_EQ(contents(onDevice.requests().at(9), QStringLiteral("user")),
              QStringList{QStringLiteral("Third question")});

    // The follow-up sets ran through performance and comparison, then performance again after the clear.
    QStringList focuses;
    for (const auto& request : onDevice.requests()) {
        // Skips chat replies, which have no schema, and judgements, which have another, and leaves
        // one prompt per set of questions.
        if (schemaName(request) != QLatin1String("GeneratedChatStarters"))
            continue;
        const QString prompt = contents(request, QStringLiteral("user")).value(0);
        // The starter prompt names no angle, so whatever contains neither focus text is counted as
        // a starter set.
        focuses.append(prompt.contains(performance)  ? QStringLiteral("performance")
                       : prompt.contains(comparison) ? QStringLiteral("comparison")
                                                     : QStringLiteral("starter"));
    }
    EXPECT_EQ(focuses,
              (QStringList{QStringLiteral("starter"), QStringLiteral("performance"), QStringLiteral("comparison"),
                           QStringLiteral("starter"), QStringLiteral("performance")}));
}

// The running reply would lose its message and its session if the chat were cleared under it. The
// session pointer stays the same and the reply arrives whole.
TEST_F(WorkoutChatSessionTest, ClearWhileAReplyRunsDoesNothing)
{
    ScriptedModel onDevice(
        turns({streamed({QStringLiteral("Slow "), QStringLiteral("reply.")}, 200), starters(), starters()}));
    ASSERT_TRUE(onDevice.isRunning());
    WorkoutChatSession chat(inputs(), environment(onDevice, nullptr));
    chat.send(QStringLiteral("Question"));
    const lm::LanguageModelSession* session = chat.languageModelSession();
    chat.clear();
    EXPECT_EQ(chat.messages().size(), 2);
    EXPECT_EQ(chat.languageModelSession(), session);
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(chat) && onDevice.requests().size() == 3; }));
    EXPECT_EQ(chat.messages().at(1).text, QStringLiteral("Slow reply."));
}

// Two overlapping runs finish in the opposite order to their start. Only the latest run may set
// the questions or end the busy state, or old questions would replace newer ones.
TEST_F(WorkoutChatSessionTest, ALaterSuggestionRunMakesAnEarlierOneStale)
{
    const QStringList late{QStringLiteral("Was my cadence good today?"), QStringLiteral("How did my legs hold up?")};
    ScriptedModel onDevice(turns({starters(late, 1500), starters()}));
    ASSERT_TRUE(onDevice.isRunning());
    WorkoutChatSession chat(inputs(), environment(onDevice, nullptr));
    chat.generateSuggestions();
    // The second run must not start before the first has taken the delayed answer; otherwise the
    // two requests could take each other's turns.
    ASSERT_TRUE(onDevice.waitForRequests(1));
    chat.generateSuggestions();
    EXPECT_EQ(chat.suggestionGeneration(), 2);
    // Becomes false when the second run ends, while the first is still waiting for its answer 1.5
    // seconds after being asked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chat.isGeneratingSuggestions(); }));
    EXPECT_EQ(chat.suggestions(), englishStarters);
    // The first run answers last and changes nothing.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return chat.findChildren<lm::LanguageModelSession*>(Qt::FindDirectChildrenOnly).size() == 1; }, 10000));
    // Each run works in a session that is a child of the chat. When only the chat's own session is
    // left, the slow run has ended, so this check comes after its late answer and not before it.
    EXPECT_EQ(chat.suggestions(), englishStarters);
    EXPECT_FALSE(chat.isGeneratingSuggestions());
}

// After a reply the model judges whether a next session was recommended and words a label for it.
// The pill offers that reminder.
TEST_F(WorkoutChatSessionTest, TheJudgementOffersThePillWithItsLabel)
{
    const QString label = QStringLiteral("Remind me to run 6 km");
    for (const int version : {27, 26}) {
        // Set before the chat is built, as the session is made for the version it finds.
        SystemVersion::setMajorVersion(version);
        // Both answers are the judgement's, whichever request takes which: the questions then fail and the fixed
        // ones show.
        ScriptedModel onDevice(turns({streamed({QStringLiteral("Run an easy 6 km on Sunday.")}), judgement(true, label),
                                      judgement(true, label)}));
        ASSERT_TRUE(onDevice.isRunning());
        WorkoutChatSession chat(inputs(), environment(onDevice, nullptr));
        chat.send(QStringLiteral("What should I train next?"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return idle(chat) && onDevice.requests().size() == 3; }));
        EXPECT_EQ(chat.reminderPillLabel(), label) << version;
        // Without the dynamic profile there is no reminder turn, so no pill.
        EXPECT_EQ(chat.showsReminderPill(), version == 27) << version;
        // The request for questions receives a judgement, which holds no starters, so the fixed
        // ones appear on both versions.
        EXPECT_EQ(chat.suggestions(), runningFallback) << version;
    }
}

// Checks which model, instructions, tools and limits each mode uses, first through a live session
// and then by calling the profile directly with a mode property.
TEST_F(WorkoutChatSessionTest, ProfilePerModeAndPlatform)
{
    ScriptedModel onDevice(turns({}));
    ScriptedModel cloud(turns({}));
    ASSERT_TRUE(onDevice.isRunning() && cloud.isRunning());
    WorkoutChatSession chat(inputs(), environment(onDevice, &cloud, true));
    EXPECT_TRUE(chat.usesDynamicProfile());
    EXPECT_TRUE(chat.isUsingPrivateCloudCompute());
    EXPECT_TRUE(chat.supportsReasoning());
    const lm::Profile coach = chat.languageModelSession()->currentProfile();
    EXPECT_EQ(coach.model.kind, lm::LanguageModel::Kind::privateCloud);
    EXPECT_EQ(coach.instructions, chat.instructions());
    EXPECT_TRUE(coach.allowsToolCalling);
    QStringList names;
    for (const auto& tool : coach.tools)
        names.append(tool->name());
    EXPECT_EQ(names, allToolNames);

    // Called like a function with the session's properties, so the modes can be read without
    // sending anything. Its main model is the cloud, which makes the greeting's switch to the
    // on-device model visible.
    WorkoutChatProfile profile;
    profile.model = modelAt(cloud.address(), lm::LanguageModel::Kind::privateCloud);
    profile.onDeviceModel = modelAt(onDevice.address());
    profile.greetingInstructions = QStringLiteral("greet");
    profile.reminderInstructions = QStringLiteral("remind");
    profile.reminderTool = toolbox->reminderTool(chat.reminderInbox(), runningWorkout());
    const lm::Profile greeting = profile({{QLatin1String(workoutChatModeKey), int(WorkoutChatMode::greeting)}});
    EXPECT_EQ(greeting.model.kind, lm::LanguageModel::Kind::onDevice);
    EXPECT_EQ(greeting.instructions, QStringLiteral("greet"));
    EXPECT_TRUE(greeting.tools.isEmpty());
    EXPECT_FALSE(greeting.allowsToolCalling);
    EXPECT_EQ(greeting.options.maximumResponseTokens, 100);
    EXPECT_FALSE(greeting.options.temperature.has_value());
    // Unlike the greeting, this stays on the main model. The low temperature and the 120 token
    // limit suit a turn that fills in one tool call and writes a single sentence.
    const lm::Profile reminder = profile({{QLatin1String(workoutChatModeKey), int(WorkoutChatMode::reminder)}});
    EXPECT_EQ(reminder.model.kind, lm::LanguageModel::Kind::privateCloud);
    EXPECT_EQ(reminder.instructions, QStringLiteral("remind"));
    ASSERT_EQ(reminder.tools.size(), 1);
    EXPECT_EQ(reminder.tools.at(0)->name(), QStringLiteral("addWorkoutReminder"));
    EXPECT_EQ(reminder.options.temperature, 0.3);
    EXPECT_EQ(reminder.options.maximumResponseTokens, 120);
    EXPECT_EQ(reminder.options.reasoningLevel, lm::ReasoningLevel::light);
    // A missing mode and an unknown number such as 7 both mean coach, so a bad property can't
    // leave the session without a usable profile.
    EXPECT_EQ(WorkoutChatProfile::mode({}), WorkoutChatMode::coach);
    EXPECT_EQ(WorkoutChatProfile::mode({{QLatin1String(workoutChatModeKey), 7}}), WorkoutChatMode::coach);

    // Before version 27: the coach instructions and the five tools on the on-device model, no modes.
    SystemVersion::setMajorVersion(26);
    // The cloud is available here and still goes unused, since version 26 has no dynamic profile
    // to choose it with.
    WorkoutChatSession older(inputs(), environment(onDevice, &cloud, true));
    EXPECT_FALSE(older.usesDynamicProfile());
    EXPECT_FALSE(older.isUsingPrivateCloudCompute());
    EXPECT_FALSE(older.supportsReasoning());
    const lm::Profile plain = older.languageModelSession()->currentProfile();
    EXPECT_EQ(plain.model.kind, lm::LanguageModel::Kind::onDevice);
    EXPECT_EQ(plain.instructions, older.instructions());
    // The five lookup tools without requestReminder, as no reminder turn could follow a recorded
    // request.
    EXPECT_EQ(plain.tools.size(), 5);

    // The on-device model never reasons, even when it could.
    SystemVersion::setMajorVersion(27);
    // environment() passes canReason to the cloud model only, so the models are replaced here with
    // an on-device one that claims to reason.
    auto env = environment(onDevice, nullptr);
    auto reasoningOnDevice = models(onDevice, nullptr);
    reasoningOnDevice->onDeviceModel = modelAt(onDevice.address(), lm::LanguageModel::Kind::onDevice, true);
    env->models = reasoningOnDevice;
    WorkoutChatSession local(inputs(), env);
    EXPECT_FALSE(local.supportsReasoning());
    EXPECT_FALSE(local.isUsingPrivateCloudCompute());
}

// The feedback goes into the coach's instructions but not the greeting's, which must equal the
// text built from the workout and locale alone. A chat without feedback carries no trace of the
// block.
TEST_F(WorkoutChatSessionTest, InstructionsCarryTheFeedback)
{
    ScriptedModel onDevice(turns({}));
    ASSERT_TRUE(onDevice.isRunning());
    WorkoutChatInputs in = inputs();
    in.feedback = WorkoutFeedbackContent{QStringLiteral("Strong finish."), {QStringLiteral("Stretch")}, {}};
    WorkoutChatSession chat(in, environment(onDevice, nullptr));
    EXPECT_TRUE(chat.instructions().contains(CoachInstructions::coachFeedbackBlock(in.feedback)));
    WorkoutChatSession plain(inputs(), environment(onDevice, nullptr));
    EXPECT_FALSE(plain.instructions().contains(QStringLiteral("You have already given them this feedback")));
    EXPECT_EQ(chat.greetingInstructions(),
              CoachInstructions::coachGreetingInstructions(in.workout, QLocale(QStringLiteral("en_US"))));
}

// The chat is offered when some model can answer. The rows show that from version 27 the cloud
// alone is enough, that on 26 only the on-device model counts, and that sw_KE is turned down even
// with an on-device model set.
TEST_F(WorkoutChatSessionTest, AvailabilityOfTheChat)
{
    ScriptedModel onDevice(turns({}));
    ASSERT_TRUE(onDevice.isRunning());
    struct Case
    {
        int version;
        bool cloud;
        bool onDeviceSet;
        const char* locale;
        bool expected;
    };
    const std::vector<Case> cases{
        {27, true, false, "en_US", true},  {27, false, true, "en_US", true},  {27, false, false, "en_US", false},
        {27, false, true, "sw_KE", false}, {26, true, false, "en_US", false}, {26, true, true, "de_DE", true},
    };
    for (const auto& c : cases) {
        SystemVersion::setMajorVersion(c.version);
        CoachChatEnvironment env;
        auto models = std::make_shared<test::FakeCoachModels>();
        // Left out, the model keeps its default values without an address, which counts as not
        // set.
        if (c.onDeviceSet)
            models->onDeviceModel = modelAt(onDevice.address());
        models->privateCloudAvailable = c.cloud;
        models->locale = QLocale(QString::fromLatin1(c.locale));
        env.models = models;
        EXPECT_EQ(WorkoutChatSession::isCoachChatAvailable(env), c.expected)
            << c.version << " " << c.cloud << " " << c.onDeviceSet << " " << c.locale;
    }
}

namespace {
// Accepts whatever locale it is asked about, and answers within the call.
class ServingPrivateCloud : public PrivateCloudModel
{
public:
    bool isAvailable() const override { return true; }
    void supportsLocale(const QLocale&, std::function<void(std::optional<bool>, QString)> completion) override
    {
        completion(true, {});
    }
};
} // namespace

// An environment without models falls back to the result of the last private cloud check, which is
// kept for the whole process.
TEST_F(WorkoutChatSessionTest, WithoutItsOwnFlagTheChatReadsTheRememberedPrivateCloudCheck)
{
    // Clears what an earlier test may have left, so that the first check below really sees no
    // remembered result.
    PrivateCloudComputeAvailability::resetForTesting();
    const CoachChatEnvironment empty;
    EXPECT_FALSE(WorkoutChatSession::isCoachChatAvailable(empty));
    PrivateCloudComputeAvailability::setModelFactory([] { return std::make_unique<ServingPrivateCloud>(); });
    std::optional<bool> answer;
    // The first look found nothing, so availability is only read there and never fetched: this
    // check has to finish before the chat can be offered.
    PrivateCloudComputeAvailability::checkAvailability([&](bool available) { answer = available; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
    EXPECT_TRUE(WorkoutChatSession::isCoachChatAvailable(empty));
    WorkoutChatSession chat(inputs(), std::make_shared<CoachChatEnvironment>());
    EXPECT_TRUE(chat.isUsingPrivateCloudCompute());
    // Drops the remembered result and the factory, which would otherwise make the private cloud
    // look available to the tests after this one.
    PrivateCloudComputeAvailability::resetForTesting();
}

// Passing no environment is allowed. Building the chat starts nothing, and a message sent without
// a usable model ends in the error text instead of leaving the placeholder waiting.
TEST_F(WorkoutChatSessionTest, ADefaultEnvironmentMakesNoRequestUntilDriven)
{
    WorkoutChatSession chat(inputs(), nullptr);
    EXPECT_TRUE(chat.messages().isEmpty());
    EXPECT_FALSE(chat.isResponding());
    chat.send(QStringLiteral("Hello?"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chat.isResponding(); }));
    EXPECT_EQ(chat.messages().at(1).text, errorText);
    EXPECT_TRUE(chat.lastSendFailed());
}

// The store keeps one chat per workout id. Asking again returns the existing chat with its old
// inputs, so newer inputs take effect only after the unused chat has been discarded.
TEST(WorkoutChatStoreTest, OneChatPerWorkoutUntilItIsDiscardedUnused)
{
    WorkoutChatStore store;
    WorkoutChatInputs first;
    first.workout = runningWorkout();
    first.stepCount = 100;
    const auto chat = store.session(first);
    WorkoutChatInputs second = first;
    second.stepCount = 200;
    second.feedback = WorkoutFeedbackContent{QStringLiteral("New"), {}, {}};
    EXPECT_EQ(store.session(second), chat);
    // Still 100 and not 200: the second inputs were ignored because the chat already existed.
    EXPECT_EQ(chat->inputs().stepCount, 100);

    // A greeting alone does not count as use, so this chat may be dropped and is rebuilt with the
    // inputs of the next request.
    chat->setMessages({ChatMessage::make(ChatMessage::Role::assistant, QStringLiteral("Hello!"))});
    store.discardIfUnused(first.workout.id);
    const auto rebuilt = store.session(second);
    EXPECT_NE(rebuilt, chat);
    EXPECT_EQ(rebuilt->inputs().stepCount, 200);

    // A message from the person makes the chat worth keeping, so the discard does nothing and the
    // same chat comes back.
    rebuilt->setMessages({ChatMessage::make(ChatMessage::Role::user, QStringLiteral("Hi"))});
    store.discardIfUnused(first.workout.id);
    EXPECT_EQ(store.session(first), rebuilt);
    // An id the store does not hold must be accepted quietly.
    store.discardIfUnused(QUuid::createUuid());
}

// Equality matters to views and tests that compare message lists: a changed flag or receipt state
// has to count as a difference.
TEST(ChatMessageTest, EqualityCoversEveryField)
{
    ChatMessage message = ChatMessage::make(ChatMessage::Role::assistant, QStringLiteral("Hi"));
    ChatMessage other = message;
    EXPECT_EQ(message, other);
    other.showsRemindersSettings = true;
    EXPECT_NE(message, other);
    ChatReminderReceipt receipt{QUuid::createUuid(), QStringLiteral("Walk"), QDateTime(), QStringLiteral("r"),
                                ChatReminderReceipt::State::added};
    ChatReminderReceipt removed = receipt;
    removed.state = ChatReminderReceipt::State::removed;
    EXPECT_NE(receipt, removed);
    // Two messages made from the same arguments differ in their ids, which is what
    // removeReminder() and openReminder() look messages up by.
    EXPECT_NE(ChatMessage::make(ChatMessage::Role::user).id, ChatMessage::make(ChatMessage::Role::user).id);
}
