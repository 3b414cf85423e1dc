// A model session on the scripted model server calling the coach's five tools over health samples and workouts in
// real stores: what each tool answered reaches the server, and the model's final answer reaches the caller.
#include "app/coach/tools/CoachTools.h"

#include "platform/lm/LanguageModelSession.h"
#include "platform/lm/ModelKeyStore.h"
#include "tests/app/coach/tools/ToolTestSupport.h"
#include "tests/support/ScriptedModel.h"

#include <QJsonArray>

using namespace vexlo;
using health::QuantityType;
using health::Unit;
using test::at;

namespace {

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}

} // namespace

// The script has three turns: two ask for tools and the last gives plain text. The session has to
// run the requested tools, send their answers back and ask again until a turn comes without tool
// calls, so one respond() leads to three requests.
TEST(CoachToolsSession, TheModelAnswersFromTheToolsOverTheStoredData)
{
    test::resetSettings();
    test::PinnedZone berlin("Europe/Berlin");
    // 08:00 UTC is 10:00 in Berlin, which is on summer time in May. The clock tool's expected
    // answer depends on both this pin and the zone pin.
    test::PinnedClock clock(utc(2026, 5, 8, 8));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::HealthFixture health(dir.filePath(QStringLiteral("health.sqlite3")));
    ASSERT_TRUE(health.authorized);
    // The model asks for 1 to 7 May, so 3000 + 4500 = 7500 steps count. The 900 steps ten minutes
    // into 8 May are there to show that the end day stops at midnight.
    ASSERT_TRUE(health.save(QuantityType::stepCount, Unit::count(), at(2026, 5, 1, 9), 3000));
    ASSERT_TRUE(health.save(QuantityType::stepCount, Unit::count(), at(2026, 5, 7, 18), 4500));
    ASSERT_TRUE(health.save(QuantityType::stepCount, Unit::count(), at(2026, 5, 8, 0, 10), 900));
    WorkoutRepository workouts(dir.path());
    ASSERT_TRUE(workouts.upsertBatch({
        test::workout("Running", at(2026, 5, 4, 7), 30, 5000, 300, 6.0, 150, 170),
        test::workout("Running", at(2026, 5, 6, 7), 40, 7000, 420, 5.5, 148),
        test::workout("Traditional Strength Training", at(2026, 5, 6, 18), 45, 0, 250),
    }));
    CoachToolDependencies dependencies;
    dependencies.healthStore = health.store.get();
    dependencies.workouts = &workouts;
    const auto toolbox = makeCoachToolbox(dependencies);

    // Each call id comes back with its tool's answer, which is how the outputs are told apart
    // further down. The "week" call gives its dates backwards on purpose, and its answer still has
    // to read May 4 to May 10.
    test::ScriptedModel server(QJsonDocument::fromJson(R"({"turns":[
        {"toolCalls":[
            {"id":"clock","name":"getCurrentDateTime","arguments":{}},
            {"id":"steps","name":"getHealthData","arguments":{"metric":"steps","startDate":"2026-05-01","endDate":"2026-05-07"}},
            {"id":"recent","name":"getWorkoutHistory","arguments":{"query":"recent","limit":2}}]},
        {"toolCalls":[
            {"id":"week","name":"getPeriodSummary","arguments":{"startDate":"2026-05-10","endDate":"2026-05-04"}},
            {"id":"trend","name":"getFitnessTrend","arguments":{"startDate":"2026-05-04","endDate":"2026-05-10","workoutType":"Running"}}]},
        {"content":"You ran twice this week and walked 7500 steps."}]})")
                                   .object());
    ASSERT_TRUE(server.isRunning());
    lm::LanguageModel model;
    model.address = server.address();
    model.modelName = QStringLiteral("scripted");
    lm::ModelKeyStore keys(std::make_shared<MemoryKeyring>());
    lm::LanguageModelSession session(keys, model, QStringLiteral("Coach"), toolbox->coachTools());

    std::optional<lm::Result<QString>> result;
    // The answer arrives through a callback that writes to a local variable, so the test has to
    // stay in this scope and keep the event loop running until result is filled.
    session.respond(QStringLiteral("How was my week?"), {}, [&](lm::Result<QString> r) { result = std::move(r); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
    // get_if gives null when the result holds an error. In that case the assertion below prints
    // the error's own text, which is the quickest clue to what went wrong in the exchange.
    const QString* answer = std::get_if<QString>(&*result);
    ASSERT_TRUE(answer) << std::get<lm::LanguageModelError>(*result).text().toStdString();
    EXPECT_EQ(*answer, "You ran twice this week and walked 7500 steps.");

    // One request goes out per scripted turn. The counts matter for the lookups below: index 0 is
    // the opening request and index 2 is the one sent after both rounds of tools.
    ASSERT_EQ(server.requests().size(), 3);
    QStringList offered;
    for (const QJsonValue& tool : server.requests().at(0).value("tools").toArray())
        offered.append(tool.toObject().value("function").toObject().value("name").toString());
    EXPECT_EQ(offered, (QStringList{"getCurrentDateTime", "getWorkoutHistory", "getHealthData", "getPeriodSummary",
                                    "getFitnessTrend"}));

    // The last request carries the conversation so far, so the answers of both tool rounds are
    // found in it. Keying them by call id makes the comparison independent of message order.
    QMap<QString, QString> outputs;
    for (const QJsonValue& message : server.requests().at(2).value("messages").toArray()) {
        const QJsonObject object = message.toObject();
        if (object.value("role").toString() == "tool")
            outputs.insert(object.value("tool_call_id").toString(), object.value("content").toString());
    }
    // The week adds up as 30 + 40 + 45 = 115 minutes, written 1h 55m, with 5 + 7 = 12 km and 300 +
    // 420 + 250 = 970 kcal. The limit of 2 leaves the run of 4 May out of "recent", and a pace of
    // 5.5 minutes is written 5:30.
    const QMap<QString, QString> expected{
        {"clock", "Current date and time: Friday, May 8, 2026 at 10:00\u202FAM (timezone Europe/Berlin)."},
        {"steps", "Steps: 7500 steps (from 2026-05-01 to 2026-05-07)."},
        {"recent", "May 6, 2026, Traditional Strength Training, 45 min, 250 kcal\n"
                   "May 6, 2026, Run, 40 min, 7.00 km, 5:30 per km pace, 420 kcal, avg HR 148 bpm"},
        {"week", "May 4 - May 10: 3 sessions over 2 active days, 1h 55m, 12.00 km, 970 kcal.\n"
                 "By activity: Run 2 (12.00 km), Traditional Strength Training 1 (45m)."},
        {"trend", "Not enough paced cardio with heart rate between May 4 and May 10 to judge a fitness trend.\n"
                  "Found: Run 2 (2 with pace and heart rate)."},
    };
    EXPECT_EQ(outputs, expected);
}
