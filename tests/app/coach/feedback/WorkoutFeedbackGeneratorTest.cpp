/*
 * Drives the feedback generator end to end against scripted model servers and checks what the
 * caller, the servers and the log get to see. An answer is cut into pieces of JSON, wrapped as a
 * streamed turn and loaded into a ScriptedModel; modelAt and models turn the running servers into
 * the CoachModels handed to the generator. The fixture then runs the event loop until the
 * completion callback fires and collects updates and result in an Outcome. Servers have to be
 * running before their addresses are used, and a LogCapture has to exist before the generation it
 * checks.
 */
#include "app/coach/feedback/WorkoutFeedbackGenerator.h"

#include "platform/lm/ModelKeyStore.h"
#include "platform/ui/SystemVersion.h"
#include "tests/app/coach/FakeCoachModels.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace vexlo {
/// Readable failures: the three fields as text.
inline void PrintTo(const WorkoutFeedbackContent& content, std::ostream* out)
{
    *out << "{feedback: \"" << content.feedback.toStdString() << "\", tips: [" << content.tips.join(u'|').toStdString()
         << "], tryNextTime: \"" << content.tryNextTime.toStdString() << "\"}";
}
} // namespace vexlo

using namespace vexlo;
using vexlo::test::LogCapture;
using vexlo::test::ScriptedModel;

namespace {

// The samples are real sentences because the generator checks the language of an answer: the
// German text below is refused when the app speaks en-US. Filler words could fail that check and
// turn a success test into a failure.
const QString english = QStringLiteral(
    "Great job on this steady run today, you kept a consistent pace the whole way and your heart rate stayed "
    "in a comfortable aerobic zone.");
const QStringList englishTips{QStringLiteral("1. Start the first kilometre a little slower to warm up properly."),
                              QStringLiteral("2. Drink some water within the hour after you finish running."),
                              QStringLiteral("3. Keep your shoulders relaxed when the legs get tired.")};
const QString englishNext =
    QStringLiteral("Add four short strides at the end of your next run to practise a quicker cadence.");
const QString german = QStringLiteral(
    "Toller Lauf heute, du hast ein gleichmäßiges Tempo gehalten und deine Herzfrequenz blieb die ganze Zeit in "
    "einem angenehmen Bereich.");

// QJsonDocument takes an array or an object at its top level, so a bare string is wrapped in an
// array and the brackets are cut off again: the value A is written as ["A"] and comes back as "A",
// with its quotes and escapes in place.
QString jsonText(const QJsonValue& value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

/// A streamed answer cut into the given pieces, each after a short pause so that each arrives on its own.
QJsonObject streamed(const QStringList& pieces)
{
    QJsonArray chunks;
    for (const QString& piece : pieces)
        chunks.append(QJsonObject{{QStringLiteral("content"), piece}, {QStringLiteral("delayMs"), 15}});
    return {{QStringLiteral("chunks"), chunks}};
}

// The message goes into the JSON body as it is, without escaping, so it must hold no quotes or
// backslashes; it must also be Latin-1.
QJsonObject failing(int status, const char* message)
{
    return {{QStringLiteral("status"), status},
            {QStringLiteral("body"), QStringLiteral(R"({"error":{"message":"%1"}})").arg(QLatin1String(message))}};
}

QJsonObject script(const QList<QJsonObject>& turns)
{
    QJsonArray array;
    for (const QJsonObject& turn : turns)
        array.append(turn);
    return {{QStringLiteral("turns"), array}};
}

/// The full answer in pieces: the feedback in two, then each tip, then the next-time text.
QStringList fullAnswerPieces(const QString& feedback, const QStringList& tips, const QString& next)
{
    // The cuts count JSON characters, including the opening quote. left(20) is that quote and 19
    // characters of the feedback. An empty feedback is just two quotes, so the first piece holds
    // both and mid(20) adds nothing.
    const QString text = jsonText(feedback);
    QStringList pieces{QStringLiteral("{\"feedback\":") + text.left(20), text.mid(20) + QStringLiteral(",\"tips\":[")};
    // The comma leads each tip but the first, so the array is valid JSON whatever the number of
    // tips; with none, the pieces join to an empty array. Three tips give seven pieces in all.
    for (qsizetype i = 0; i < tips.size(); ++i)
        pieces.append((i ? QStringLiteral(",") : QString()) + jsonText(tips.at(i)));
    pieces.append(QStringLiteral("],\"tryNextTime\":") + jsonText(next).left(12));
    pieces.append(jsonText(next).mid(12) + QStringLiteral("}"));
    return pieces;
}

lm::LanguageModel modelAt(const ScriptedModel& server, lm::LanguageModel::Kind kind, bool canReason = false)
{
    lm::LanguageModel model;
    model.kind = kind;
    model.address = server.address();
    model.modelName = QStringLiteral("scripted");
    model.canReason = canReason;
    return model;
}

// Each call makes a new id, while pace, heart rate and energy stay fixed. The pace of 6.0 fits the
// default of 45 minutes over 7500 metres (45 / 7.5); it is not worked out again for other
// arguments such as run(4, 700).
WorkoutData run(double minutes = 45, double metres = 7500)
{
    WorkoutData workout;
    workout.id = QUuid::createUuid();
    workout.workoutType = QStringLiteral("Running");
    workout.startDate = QDateTime(QDate(2026, 5, 4), QTime(7, 30), QTimeZone::utc());
    workout.endDate = workout.startDate.addSecs(qint64(minutes * 60));
    workout.duration = minutes * 60;
    workout.distance = metres;
    workout.activeEngery = 480;
    workout.totalEngery = 560;
    workout.averagePace = 6.0;
    workout.averageHeartRate = 152;
    workout.isIndoor = false;
    return workout;
}

// Shared by the callbacks and the waiting test, which is why it is held by shared_ptr: a callback
// that fires after a wait has timed out still writes to a live object. finished is separate from
// result because an empty result is a valid ending.
struct Outcome
{
    QList<WorkoutFeedbackContent> updates;
    bool finished = false;
    std::optional<WorkoutFeedbackContent> result;
};

class WorkoutFeedbackGeneratorTest : public ::testing::Test
{
protected:
    // The version is process-wide state. Without the reset, the 26 set by one test would still
    // apply to the tests that run after it in the same process.
    void TearDown() override { SystemVersion::setMajorVersion(0); }

    /// Models: the on-device one at `onDevice` (none: unavailable), the cloud one at `cloud` and allowed when
    /// given; the app speaks `locale`.
    std::shared_ptr<const CoachModels> models(const ScriptedModel* onDevice, const ScriptedModel* cloud = nullptr,
                                              bool cloudCanReason = false,
                                              QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates))
    {
        // A null server pointer leaves a default LanguageModel in that place, which the generator
        // treats as not usable. privateCloudAvailable follows the cloud pointer, so a test grants
        // the cloud simply by passing a server.
        auto m = std::make_shared<test::FakeCoachModels>();
        m->onDeviceModel = onDevice ? modelAt(*onDevice, lm::LanguageModel::Kind::onDevice) : lm::LanguageModel{};
        m->privateCloudModel =
            cloud ? modelAt(*cloud, lm::LanguageModel::Kind::privateCloud, cloudCanReason) : lm::LanguageModel{};
        m->privateCloudAvailable = cloud != nullptr;
        m->locale = locale;
        return m;
    }

    static std::shared_ptr<Outcome> feedback(const std::shared_ptr<const CoachModels>& models,
                                             const WorkoutData& workout = run())
    {
        auto outcome = std::make_shared<Outcome>();
        // The generator is a temporary that is gone before the wait below starts, and the returned
        // handle is dropped as well. The generation therefore has to keep itself alive until the
        // completion callback, or the wait would time out.
        WorkoutFeedbackGenerator(models, nullptr)
            .generateFeedback(
                workout, 9000, {{2, 600}, {3, 1500}}, {},
                [outcome](const WorkoutFeedbackContent& update) { outcome->updates.append(update); },
                [outcome](std::optional<WorkoutFeedbackContent> result) {
                    outcome->finished = true;
                    outcome->result = std::move(result);
                });
        // qWaitFor runs the event loop, which the network replies need, for up to ten seconds. It
        // is an EXPECT because an ASSERT cannot be used in a function that returns a value; on a
        // timeout finished stays false and the test goes on with an empty result.
        EXPECT_TRUE(QTest::qWaitFor([outcome] { return outcome->finished; }, 10000));
        return outcome;
    }

    static std::shared_ptr<Outcome> shortNote(const std::shared_ptr<const CoachModels>& models,
                                              const WorkoutData& workout)
    {
        auto outcome = std::make_shared<Outcome>();
        WorkoutFeedbackGenerator(models, nullptr)
            .generateShortNote(
                workout, 400, [outcome](const WorkoutFeedbackContent& update) { outcome->updates.append(update); },
                [outcome](std::optional<WorkoutFeedbackContent> result) {
                    outcome->finished = true;
                    outcome->result = std::move(result);
                });
        EXPECT_TRUE(QTest::qWaitFor([outcome] { return outcome->finished; }, 10000));
        return outcome;
    }
};

QJsonArray messagesOf(const QJsonObject& request)
{
    return request.value(QStringLiteral("messages")).toArray();
}

} // namespace

TEST_F(WorkoutFeedbackGeneratorTest, StreamsFullFeedbackInOrderAndReturnsTheLastRecord)
{
    ScriptedModel device(script({streamed(fullAnswerPieces(english, englishTips, englishNext))}));
    ASSERT_TRUE(device.isRunning());
    LogCapture log;
    const auto outcome = feedback(models(&device));

    const WorkoutFeedbackContent expected{english, englishTips, englishNext};
    EXPECT_EQ(outcome->result, expected);
    // A minimum and not an exact number, because pieces may reach the generator joined together.
    // It has to be an ASSERT: first() and last() below need a list that is not empty.
    ASSERT_GE(outcome->updates.size(), 4);
    // The opening piece carries 19 characters of the feedback, so the first update is "Great job
    // on this s", with no tips and no next-time text yet.
    EXPECT_EQ(outcome->updates.first(), (WorkoutFeedbackContent{english.left(19), {}, {}}));
    EXPECT_EQ(outcome->updates.last(), expected);
    // The answer only grows: the feedback text, then the tips one by one in their order, then the next-time text.
    for (qsizetype i = 1; i < outcome->updates.size(); ++i) {
        const WorkoutFeedbackContent& before = outcome->updates.at(i - 1);
        const WorkoutFeedbackContent& now = outcome->updates.at(i);
        EXPECT_TRUE(now.feedback.startsWith(before.feedback)) << i;
        EXPECT_GE(now.tips.size(), before.tips.size()) << i;
        // A tip may still be incomplete in an update, so it is compared as a prefix of its final
        // text. Indexing englishTips also relies on an update holding no more than three tips.
        for (qsizetype t = 0; t < now.tips.size(); ++t)
            EXPECT_TRUE(englishTips.at(t).startsWith(now.tips.at(t))) << i;
    }
    EXPECT_TRUE(log.linesContaining(QStringLiteral("[WorkoutFeedbackGenerator]")).isEmpty());

    ASSERT_EQ(device.requests().size(), 1);
    const QJsonObject request = device.requests().first();
    EXPECT_TRUE(request.value(QStringLiteral("stream")).toBool());
    EXPECT_FALSE(request.contains(QStringLiteral("reasoning_effort")));
    EXPECT_EQ(request.value(QStringLiteral("response_format"))
                  .toObject()
                  .value(QStringLiteral("json_schema"))
                  .toObject()
                  .value(QStringLiteral("name"))
                  .toString(),
              QStringLiteral("GeneratedWorkoutFeedback"));
    const QJsonArray messages = messagesOf(request);
    ASSERT_EQ(messages.size(), 2);
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    // The schema is written into the instructions too.
    EXPECT_TRUE(messages.at(0)
                    .toObject()
                    .value(QStringLiteral("content"))
                    .toString()
                    .startsWith(WorkoutFeedbackGenerator::feedbackInstructions(locale) +
                                QStringLiteral("\n\nAnswer with one JSON object")));
    const QString prompt = messages.at(1).toObject().value(QStringLiteral("content")).toString();
    // run() is called again here and has another id, so equality also shows that the id has no
    // part in the prompt. Both sides come from the same function, though, which is why the next
    // two checks spell out parts of the text.
    EXPECT_EQ(prompt, WorkoutFeedbackGenerator::feedbackPrompt(locale, run(), 9000, {{2, 600}, {3, 1500}}, {}, {}));
    EXPECT_TRUE(prompt.contains(QStringLiteral("Steps: 9000\n")));
    // 600 seconds in zone 2 become 10:00 and 1500 seconds in zone 3 become 25:00.
    EXPECT_TRUE(prompt.contains(QStringLiteral("Time in heart rate zones: Zone 2 10:00, Zone 3 25:00")));
}

// Tips and next-time text alone trigger no update, yet they count as content at the end: the
// result is the full record with an empty feedback and not std::nullopt, unlike an answer whose
// texts are all blank.
TEST_F(WorkoutFeedbackGeneratorTest, FeedbackThatStaysEmptyWhileTipsArriveIsReturnedWithoutUpdates)
{
    ScriptedModel device(script({streamed(fullAnswerPieces(QString(), englishTips, englishNext))}));
    ASSERT_TRUE(device.isRunning());
    const auto outcome = feedback(models(&device));
    EXPECT_TRUE(outcome->updates.isEmpty());
    EXPECT_EQ(outcome->result, (WorkoutFeedbackContent{QString(), englishTips, englishNext}));
}

TEST_F(WorkoutFeedbackGeneratorTest, ACloudFailureIsRetriedOnceOnDevice)
{
    // The cloud is tried first; its 503 ends that attempt, and the answer of a second attempt on
    // the device becomes the result as if nothing had failed. Just the log tells the two attempts
    // apart.
    ScriptedModel cloud(script({failing(503, "overloaded")}));
    ScriptedModel device(script({streamed(fullAnswerPieces(english, englishTips, englishNext))}));
    ASSERT_TRUE(cloud.isRunning() && device.isRunning());
    LogCapture log;
    const auto outcome = feedback(models(&device, &cloud, true));

    EXPECT_EQ(outcome->result, (WorkoutFeedbackContent{english, englishTips, englishNext}));
    EXPECT_EQ(log.linesContaining(QStringLiteral("Retrying on-device after a Private Cloud Compute failure")).size(),
              1);
    const QStringList failures =
        log.linesContaining(QStringLiteral("[WorkoutFeedbackGenerator] Generation failed (PCC): "));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().contains(QStringLiteral("serverError"))) << failures.first().toStdString();
    // Full feedback on a cloud model that can reason thinks deeply; the on-device retry does not.
    ASSERT_EQ(cloud.requests().size(), 1);
    EXPECT_EQ(cloud.requests().first().value(QStringLiteral("reasoning_effort")).toString(), QStringLiteral("high"));
    ASSERT_EQ(device.requests().size(), 1);
    EXPECT_FALSE(device.requests().first().contains(QStringLiteral("reasoning_effort")));
}

TEST_F(WorkoutFeedbackGeneratorTest, TheCloudModelAnswersWhenItMayAndOnlyAReasoningModelIsAskedToThink)
{
    // Servers are made anew in each round, so the request counts start from zero. The device
    // server has no turns and must stay unasked, as a cloud success needs no fallback.
    for (const bool canReason : {true, false}) {
        SCOPED_TRACE(canReason);
        ScriptedModel cloud(script({streamed(fullAnswerPieces(english, englishTips, englishNext))}));
        ScriptedModel device(script({}));
        ASSERT_TRUE(cloud.isRunning() && device.isRunning());
        const auto outcome = feedback(models(&device, &cloud, canReason));
        EXPECT_EQ(outcome->result, (WorkoutFeedbackContent{english, englishTips, englishNext}));
        ASSERT_EQ(cloud.requests().size(), 1);
        EXPECT_EQ(cloud.requests().first().contains(QStringLiteral("reasoning_effort")), canReason);
        EXPECT_TRUE(device.requests().isEmpty());
    }
}

TEST_F(WorkoutFeedbackGeneratorTest, BeforeTheCloudSystemVersionNoReasoningIsRequested)
{
    // With the version at 26 the cloud must stay out of reach although models() reports it as
    // available and able to reason. Its script is empty, so the expected answer can come from the
    // device alone.
    SystemVersion::setMajorVersion(26);
    ScriptedModel cloud(script({}));
    ScriptedModel device(script({streamed(fullAnswerPieces(english, englishTips, englishNext))}));
    ASSERT_TRUE(cloud.isRunning() && device.isRunning());
    // Even when the check allows the cloud, a system without it builds the session on the on-device model.
    const auto outcome = feedback(models(&device, &cloud, true));
    EXPECT_EQ(outcome->result, (WorkoutFeedbackContent{english, englishTips, englishNext}));
    EXPECT_TRUE(cloud.requests().isEmpty());
    ASSERT_EQ(device.requests().size(), 1);
    EXPECT_FALSE(device.requests().first().contains(QStringLiteral("reasoning_effort")));
}

TEST_F(WorkoutFeedbackGeneratorTest, WritesTheShortNoteTrimmedAndNeverAsksToThink)
{
    const QString note = QStringLiteral(
        "Four minutes? My warm-up lasts longer than that, but hey, you showed up, so stay out for a whole song next "
        "time!");
    // The blanks around the note test the trimming. In JSON the line break is the two characters
    // \n, so text.left(8) is the quote, two spaces, those two characters and "Fou". With the
    // leading blanks removed, the first update is "Fou".
    const QString text = jsonText(QStringLiteral("  \n") + note + QStringLiteral(" \n"));
    ScriptedModel cloud(
        script({streamed({QStringLiteral("{\"message\":") + text.left(8), text.mid(8) + QStringLiteral("}")})}));
    ScriptedModel device(script({}));
    ASSERT_TRUE(cloud.isRunning() && device.isRunning());
    const WorkoutData workout = run(4, 700);
    const auto outcome = shortNote(models(&device, &cloud, true), workout);

    EXPECT_EQ(outcome->result, (WorkoutFeedbackContent{note, {}, {}}));
    ASSERT_EQ(outcome->updates.size(), 2);
    EXPECT_EQ(outcome->updates.first(), (WorkoutFeedbackContent{QStringLiteral("Fou"), {}, {}}));
    EXPECT_EQ(outcome->updates.last(), (WorkoutFeedbackContent{note, {}, {}}));

    ASSERT_EQ(cloud.requests().size(), 1);
    const QJsonObject request = cloud.requests().first();
    // This cloud model can reason, and full feedback would ask it for high effort; the short note
    // still leaves the setting out.
    EXPECT_FALSE(request.contains(QStringLiteral("reasoning_effort")));
    EXPECT_EQ(request.value(QStringLiteral("response_format"))
                  .toObject()
                  .value(QStringLiteral("json_schema"))
                  .toObject()
                  .value(QStringLiteral("name"))
                  .toString(),
              QStringLiteral("GeneratedShortWorkoutNote"));
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const QString prompt = messagesOf(request).at(1).toObject().value(QStringLiteral("content")).toString();
    EXPECT_EQ(prompt, WorkoutFeedbackGenerator::shortNotePrompt(locale, workout, 400, {}));
    EXPECT_TRUE(prompt.startsWith(QStringLiteral(
        "Write a brief, playfully sarcastic but encouraging note in English for this very short run workout.\n"
        "Activity: Run (outdoor)\n")));
    EXPECT_FALSE(prompt.contains(QStringLiteral("Time in heart rate zones")));
}

TEST_F(WorkoutFeedbackGeneratorTest, EveryFailureEndsInNoContentAndOneLogLine)
{
    // Each case is one scripted failure with the log line that must come last. Whatever the cause,
    // the caller sees the same empty result, so the log is where the causes can be told apart.
    const struct
    {
        const char* name;
        QList<QJsonObject> deviceTurns;
        bool cloudFails;
        const char* logLine;
    } cases[] = {
        {"server error",
         {failing(500, "boom")},
         false,
         "[WorkoutFeedbackGenerator] Generation failed (on-device): serverError"},
        {"rate limited",
         {failing(429, "slow down")},
         false,
         "[WorkoutFeedbackGenerator] Generation failed (on-device): rateLimited"},
        {"cut stream",
         {[] {
             // The stream breaks off in the middle of a JSON string. An answer that was cut counts
             // as networkFailure, while one that arrives whole but cannot be read, as in the next
             // three cases, counts as decodingFailure.
             QJsonObject turn = streamed({QStringLiteral("{\"feedback\":\"Great job on"), QStringLiteral(" this run")});
             turn.insert(QStringLiteral("cut"), true);
             return turn;
         }()},
         false,
         "[WorkoutFeedbackGenerator] Generation failed (on-device): networkFailure"},
        {"not json",
         {streamed({QStringLiteral("Sorry, I cannot"), QStringLiteral(" do that.")})},
         false,
         "[WorkoutFeedbackGenerator] Generation failed (on-device): decodingFailure"},
        {"a fourth tip",
         {streamed(fullAnswerPieces(english, englishTips + QStringList{QStringLiteral("4. Sleep.")}, englishNext))},
         false,
         "[WorkoutFeedbackGenerator] Generation failed (on-device): decodingFailure"},
        {"a mistyped tip",
         {streamed(
             {QStringLiteral("{\"feedback\":\"Good\",\"tips\":[1,2]"), QStringLiteral(",\"tryNextTime\":\"x\"}")})},
         false,
         "[WorkoutFeedbackGenerator] Generation failed (on-device): decodingFailure"},
        {"no text",
         {streamed(fullAnswerPieces(QStringLiteral(" \n "), {QStringLiteral("  ")}, QStringLiteral("\n")))},
         false,
         "[WorkoutFeedbackGenerator] Generation produced no text (on-device)"},
        {"another language",
         {streamed(fullAnswerPieces(german, {}, QString()))},
         false,
         "[WorkoutFeedbackGenerator] Generation was not in en-US (on-device)"},
        {"a 50 MB answer",
         {[] {
             // The feedback string is opened and never closed, so the text just grows: with the
             // repeat count below, 1000 characters times 50000 make 50 million. The generator has
             // to give up instead of collecting it all.
             QJsonObject turn = streamed({QStringLiteral("{\"feedback\":\""), QString(1000, QLatin1Char('x'))});
             turn.insert(QStringLiteral("repeat"), 50000);
             return turn;
         }()},
         false,
         "[WorkoutFeedbackGenerator] Generation failed (on-device): exceededContextWindowSize"},
        {"cloud and device fail",
         {failing(503, "down")},
         true,
         "[WorkoutFeedbackGenerator] Generation failed (on-device): serverError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedModel device(script(c.deviceTurns));
        // Started in all cases but passed to models() only in the last one. Without it the
        // generator has just the device model, and no retry line can appear.
        ScriptedModel cloud(script({failing(500, "cloud down")}));
        ASSERT_TRUE(device.isRunning() && cloud.isRunning());
        LogCapture log;
        const auto outcome = feedback(models(&device, c.cloudFails ? &cloud : nullptr));
        EXPECT_EQ(outcome->result, std::nullopt);
        const QStringList lines = log.linesContaining(QStringLiteral("[WorkoutFeedbackGenerator]"));
        // The cloud attempt adds its own failure and the retry line; the device attempt ends with one line.
        ASSERT_EQ(lines.size(), c.cloudFails ? 3 : 1) << lines.join(u'\n').toStdString();
        // A prefix check leaves room for details after the error name. The ASSERT above keeps
        // last() from being called on an empty list.
        EXPECT_TRUE(lines.last().startsWith(QString::fromUtf8(c.logLine))) << lines.last().toStdString();
    }
}

TEST_F(WorkoutFeedbackGeneratorTest, AShortNoteOfOnlyBlanksProducesNoText)
{
    // The blanks come in two pieces, with the line breaks as JSON escapes. Trimming leaves nothing
    // at either step, so no update goes out and the ending is the no-text line, not a decoding
    // failure.
    ScriptedModel device(script({streamed({QStringLiteral("{\"message\":\"  \\n"), QStringLiteral(" \\n \"}")})}));
    ASSERT_TRUE(device.isRunning());
    LogCapture log;
    const auto outcome = shortNote(models(&device), run(4, 700));
    EXPECT_EQ(outcome->result, std::nullopt);
    EXPECT_TRUE(outcome->updates.isEmpty());
    EXPECT_EQ(log.linesContaining(QStringLiteral("[WorkoutFeedbackGenerator]")),
              QStringList{QStringLiteral("[WorkoutFeedbackGenerator] Generation produced no text (on-device)")});
}

TEST_F(WorkoutFeedbackGeneratorTest, ACloudFailureWithNoUsableDeviceModelIsFinal)
{
    ScriptedModel cloud(script({failing(500, "cloud down")}));
    ASSERT_TRUE(cloud.isRunning());
    LogCapture log;
    // With no device server the device model is a default one, so there is nothing to fall back
    // to: the retry line must be missing and the cloud failure is the one failure logged.
    const auto outcome = feedback(models(nullptr, &cloud));
    EXPECT_EQ(outcome->result, std::nullopt);
    EXPECT_TRUE(log.linesContaining(QStringLiteral("Retrying on-device")).isEmpty());
    EXPECT_EQ(log.linesContaining(QStringLiteral("[WorkoutFeedbackGenerator] Generation failed (PCC): ")).size(), 1);
}

TEST_F(WorkoutFeedbackGeneratorTest, WithNeitherModelUsableNoModelIsAsked)
{
    // The device model is set up but does not speak Icelandic; the cloud may not be used.
    ScriptedModel device(script({streamed(fullAnswerPieces(english, englishTips, englishNext))}));
    ASSERT_TRUE(device.isRunning());
    LogCapture log;
    const std::shared_ptr<const CoachModels> icelandic =
        models(&device, nullptr, false, QLocale(QLocale::Icelandic, QLocale::Iceland));
    // The method judges the locale it is given, not the one stored in the models: the same models
    // are refused for Icelandic and accepted for English.
    EXPECT_FALSE(WorkoutFeedbackGenerator(icelandic, nullptr)
                     .isOnDeviceModelUsable(QLocale(QLocale::Icelandic, QLocale::Iceland)));
    EXPECT_TRUE(WorkoutFeedbackGenerator(icelandic, nullptr)
                    .isOnDeviceModelUsable(QLocale(QLocale::English, QLocale::UnitedStates)));
    const auto outcome = feedback(icelandic);
    EXPECT_EQ(outcome->result, std::nullopt);
    // The server had a full answer ready, so a request sent by mistake would show up both here and
    // in the result.
    EXPECT_TRUE(device.requests().isEmpty());
    EXPECT_TRUE(log.linesContaining(QStringLiteral("[WorkoutFeedbackGenerator]")).isEmpty());

    // The ending is the same with no model at all: the completion callback still fires, since
    // feedback() waits for it, and carries std::nullopt.
    const auto none = feedback(models(nullptr));
    EXPECT_EQ(none->result, std::nullopt);
}

TEST_F(WorkoutFeedbackGeneratorTest, ACancelledGenerationNeverAnswers)
{
    // Seven pieces, each held back by 15 ms, leave time to cancel after the first update and
    // before the answer is complete.
    QJsonObject slow = streamed(fullAnswerPieces(english, englishTips, englishNext));
    ScriptedModel device(script({slow}));
    ASSERT_TRUE(device.isRunning());
    auto outcome = std::make_shared<Outcome>();
    const auto handle = WorkoutFeedbackGenerator(models(&device), nullptr)
                            .generateFeedback(
                                run(), std::nullopt, {}, {},
                                [outcome](const WorkoutFeedbackContent& update) { outcome->updates.append(update); },
                                [outcome](std::optional<WorkoutFeedbackContent>) { outcome->finished = true; });
    ASSERT_TRUE(QTest::qWaitFor([outcome] { return !outcome->updates.isEmpty(); }, 10000));
    handle->cancel();
    // Taken right after cancel(): updates delivered earlier are legitimate, and the count must not
    // grow from here on.
    const qsizetype seen = outcome->updates.size();
    // A second generation on the same server's next turn finishing proves the first one's events have drained.
    ScriptedModel next(script({streamed(fullAnswerPieces(english, englishTips, englishNext))}));
    ASSERT_TRUE(next.isRunning());
    // feedback() runs the event loop for a whole answer of the same length, which gives a late
    // piece of the cancelled one the chance to reach its callbacks.
    const auto other = feedback(models(&next));
    EXPECT_TRUE(other->result.has_value());
    EXPECT_FALSE(outcome->finished);
    EXPECT_EQ(outcome->updates.size(), seen);
}

TEST(WorkoutFeedbackPrompts, EnglishHasNoLocaleLineAndGermanAsksForGerman)
{
    // en-US gets no sentence about the locale and the text starts straight with the language;
    // de-DE below gets the locale sentence first. The demand to answer in the language is part of
    // both.
    const QString englishInstructions =
        WorkoutFeedbackGenerator::feedbackInstructions(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(englishInstructions.startsWith(QStringLiteral(
        "The person's language is en. You MUST respond only in English. NEVER respond in English unless the person's "
        "language is English. Be mindful of English spelling, vocabulary, and cultural context. You are a warm, "
        "supportive, knowledgeable fitness coach")))
        << englishInstructions.toStdString();
    EXPECT_TRUE(englishInstructions.endsWith(QStringLiteral(
        "Sprinkle in a few fitting emojis to keep the tone warm and lively, but stay tasteful and never overuse them. "
        "Do not use markdown.")));

    const QLocale germany(QLocale::German, QLocale::Germany);
    const QString germanNote = WorkoutFeedbackGenerator::shortNoteInstructions(germany);
    EXPECT_TRUE(germanNote.startsWith(QStringLiteral(
        "The person's locale is de-DE. The person's language is de. You MUST respond only in German. NEVER respond in "
        "English unless the person's language is English. Be mindful of German spelling, vocabulary, and cultural "
        "context. You are a witty fitness coach with a soft spot for the person.")))
        << germanNote.toStdString();
    EXPECT_TRUE(germanNote.endsWith(QStringLiteral("never overuse them. Do not use markdown.")));

    EXPECT_EQ(WorkoutFeedbackGenerator::languageCode(germany), QStringLiteral("de"));
    // The C locale names no real language, so the code falls back to en.
    EXPECT_EQ(WorkoutFeedbackGenerator::languageCode(QLocale::c()), QStringLiteral("en"));
}

TEST(WorkoutFeedbackPrompts, TheFullPromptEmbedsFactsFocusAndProgression)
{
    const WorkoutData workout = run(60, 12000);
    const WorkoutPromptFacts::UnitSettings metric;
    const QString prompt = WorkoutFeedbackGenerator::feedbackPrompt(QLocale(QLocale::German, QLocale::Germany), workout,
                                                                    std::nullopt, {}, {}, metric);
    const QString facts = WorkoutPromptFacts::facts(workout, std::nullopt, {}, {}, metric);
    // The app language changes just the opening request; the rest of the prompt stays in English.
    // The smallest increase, 1.2 km, is a tenth of the 12 km run. That figure is written out by
    // hand and belongs to the 12000 metres above, while the facts are computed.
    EXPECT_EQ(
        prompt,
        QStringLiteral("Write the feedback in German.\nHere are the workout details. Give feedback grounded only "
                       "in these numbers and advice appropriate for this activity type.\n") +
            facts +
            QStringLiteral("\n\nCoaching focus for this run workout:\nDistance-based cardio. Focus on pace, "
                           "distance, endurance, and heart-rate effort. Suggest pacing, route, or distance "
                           "progression.\n\nIf you suggest going further next time, the increase must be at least "
                           "1.2 km. Never propose a smaller increase; a token step is measurement noise, not a "
                           "goal. If a bigger distance is not the right advice here, suggest something else "
                           "entirely rather than a tiny one."));
    // The facts on both sides above come from the same function, so this check is the one that
    // holds their text to a known start.
    EXPECT_TRUE(facts.startsWith(QStringLiteral("Activity: Run (outdoor)\n")));
}
