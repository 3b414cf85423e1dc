/*
 * Checks how follow-up questions are offered in a workout chat and how a coach reply is judged for
 * a next-session reminder. Text rules such as keys, filters, prompts and label limits are called
 * directly with fixed input, while generation and judging run against a scripted model. Small
 * helpers build messages and scripted turns, start the asynchronous call and wait for its
 * callback, so a test reads the outcome as a plain value. Turns are used up one per request, so
 * calls must follow the order of the script, and the count of recorded requests shows whether the
 * model was asked at all.
 */
#include "app/coach/chat/WorkoutChatSuggestions.h"
#include "platform/lm/ModelKeyStore.h"
#include "tests/app/coach/chat/ChatTestSupport.h"

using namespace vexlo;
using namespace vexlo::WorkoutChatSuggestions;
using namespace vexlo::testing;
using vexlo::test::ScriptedModel;

namespace {

// Serves both as the language that questions must be written in and as the language named in the
// prompts, so the expected prompt texts below say "English".
const QLocale english(QStringLiteral("en_US"));

ChatMessage message(ChatMessage::Role role, const QString& text)
{
    return ChatMessage::make(role, text);
}

ChatMessage me(const QString& text)
{
    return message(ChatMessage::Role::user, text);
}

ChatMessage coach(const QString& text)
{
    return message(ChatMessage::Role::assistant, text);
}

// The model's reply text is itself JSON, so the object is serialised into the content string
// instead of being nested as an object. Turns that need an error status or unparsable text are
// written out by hand instead.
QJsonObject answer(const QJsonObject& content)
{
    return QJsonObject{
        {QStringLiteral("content"), QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact))}};
}

// List order is the order of the replies: the first request gets the first turn, the second
// request the second.
QJsonObject turns(const QList<QJsonObject>& list)
{
    QJsonArray array;
    for (const auto& turn : list)
        array.append(turn);
    return QJsonObject{{QStringLiteral("turns"), array}};
}

// Turns the callback of generateStarters() into a return value. Each call gets its own key store
// over an in-memory keyring, so no stored key carries over from one call to the next.
std::optional<QStringList> starters(const StarterRequest& request)
{
    QObject context;
    bool done = false;
    std::optional<QStringList> result;
    lm::ModelKeyStore keys(std::make_shared<MemoryKeyring>());
    generateStarters(keys, request, &context, [&](std::optional<QStringList> r) {
        result = std::move(r);
        done = true;
    });
    // The callback must not run inside generateStarters() itself. This also holds when no request
    // is sent, because the calls with an empty model or an unsupported language come through here
    // too.
    EXPECT_FALSE(done) << "answers later";
    // Waiting runs the event loop, which the reply needs in order to arrive. On a timeout the
    // result would still be nullopt, the same value the failure tests expect, so this check is
    // what tells a missing callback from a real empty answer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }));
    return result;
}

// The same bridge for judgeNextSession(), except that it does not check whether the callback comes
// before or after the call returns.
NextSessionOffer judge(const JudgementRequest& request)
{
    QObject context;
    bool done = false;
    // Starts with a value that no test expects. Were it default-constructed, a callback that never
    // ran would look just like the NextSessionOffer{} that a failed judgement gives.
    NextSessionOffer result{true, QStringLiteral("unset")};
    lm::ModelKeyStore keys(std::make_shared<MemoryKeyring>());
    judgeNextSession(keys, request, &context, [&](NextSessionOffer offer) {
        result = std::move(offer);
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }));
    return result;
}

} // namespace

// The index may be any running count, since the six angles repeat: 6 gives the same as 0, and 13
// the same as 1. Negative indexes wrap backwards, so -1 gives the last angle. A bare % would not
// do that, because in C++ -1 % 6 is -1.
TEST(WorkoutChatSuggestionsTest, AnglesRotateAndNameTheirTheme)
{
    EXPECT_EQ(angleAt(0), Angle::performance);
    EXPECT_EQ(angleAt(5), Angle::nextSession);
    EXPECT_EQ(angleAt(6), Angle::performance);
    EXPECT_EQ(angleAt(13), Angle::comparison);
    EXPECT_EQ(angleAt(-1), Angle::nextSession);
    // These phrases are inserted in the follow-up prompt after "Focus this whole set on", so they
    // have to read as the end of that sentence.
    EXPECT_EQ(angleFocus(Angle::recovery),
              QStringLiteral("recovering from this session, including rest, soreness, fueling, and sleep"));
    EXPECT_EQ(angleFocus(Angle::nextSession), QStringLiteral("what to train next and how to build on this session"));
}

// Two questions count as the same when their keys are equal. A key is lower case, with each run of
// spaces and punctuation turned into one space and none left at the ends. Letters beyond ASCII and
// digits stay, so "Zone 2 time?" keeps its 2. An apostrophe also splits, which gives "läuft s".
// Text made of punctuation alone has an empty key.
TEST(WorkoutChatSuggestionsTest, QuestionKeys)
{
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("How was my pace?"), QStringLiteral("how was my pace")},
        {QStringLiteral("how was MY pace"), QStringLiteral("how was my pace")},
        {QStringLiteral("  How -- was my...pace!! "), QStringLiteral("how was my pace")},
        {QStringLiteral("Zone 2 time?"), QStringLiteral("zone 2 time")},
        {QStringLiteral("Wie läuft's?"), QStringLiteral("wie läuft s")},
        {QStringLiteral("?!"), QString()},
    };
    for (const auto& [text, key] : cases)
        EXPECT_EQ(questionKey(text), key) << text.toStdString();
}

TEST(WorkoutChatSuggestionsTest, CleaningDropsRepeatsAndWrongLanguage)
{
    // Seven candidates, of which three go: the first has the key of the question already asked,
    // the third repeats the second in other case, and the fourth is blank. The remaining four keep
    // their order.
    const QStringList generated{
        QStringLiteral(" How was my pace! "),         QStringLiteral("What should I improve next?"),
        QStringLiteral("what should i improve NEXT"), QStringLiteral("   "),
        QStringLiteral("How hard was this run?"),     QStringLiteral("How should I recover today?"),
        QStringLiteral("Was my heart rate too high?")};
    EXPECT_EQ(
        cleanStarters(generated, {QStringLiteral("How was my pace?")}, english),
        (QStringList{QStringLiteral("What should I improve next?"), QStringLiteral("How hard was this run?"),
                     QStringLiteral("How should I recover today?"), QStringLiteral("Was my heart rate too high?")}));
    // At most four, even when more survive.
    EXPECT_EQ(cleanStarters(generated + QStringList{QStringLiteral("Did I start too fast?")}, {}, english),
              (QStringList{QStringLiteral("How was my pace!"), QStringLiteral("What should I improve next?"),
                           QStringLiteral("How hard was this run?"), QStringLiteral("How should I recover today?")}));
    // When nothing survives the result is nullopt, not an empty list, so a caller has one case to
    // test for.
    EXPECT_EQ(cleanStarters({QStringLiteral("How was my pace?")}, {QStringLiteral("how was my pace")}, english),
              std::nullopt);
    const QStringList german{QStringLiteral("Wie war mein Tempo heute?"), QStringLiteral("Was sollte ich verbessern?"),
                             QStringLiteral("Wie anstrengend war dieser Lauf für mich?")};
    // The same list is refused for English and returned unchanged for German, which shows that the
    // language check alone decides here.
    EXPECT_EQ(cleanStarters(german, {}, english), std::nullopt);
    EXPECT_EQ(cleanStarters(german, {}, QLocale(QStringLiteral("de_DE"))), german);
}

TEST(WorkoutChatSuggestionsTest, RecentConversation)
{
    // Without a message from the person there is no conversation to quote, and a user message of
    // spaces does not count as one.
    EXPECT_EQ(recentConversation({coach(QStringLiteral("Hello there!"))}), QString());
    EXPECT_EQ(recentConversation({coach(QStringLiteral("Hi")), me(QStringLiteral("  ")), coach(QStringLiteral("Ok"))}),
              QString());
    // Blank messages are dropped before the last five are taken. Of these seven, six have text, so
    // "too old" falls out and "Hi" stays. Taking the last five first would have lost "Hi" and left
    // four lines. The text itself is not trimmed, hence the two spaces before "Steady.".
    QList<ChatMessage> long_{
        me(QStringLiteral("too old")),           coach(QStringLiteral("Hi")), me(QStringLiteral("How was my pace?")),
        coach(QStringLiteral(" Steady. ")),      me(QStringLiteral("   ")),   coach(QStringLiteral("Anything else?")),
        me(QStringLiteral("And my heart rate?"))};
    EXPECT_EQ(recentConversation(long_), QStringLiteral("Coach: Hi\nMe: How was my pace?\nCoach:  Steady. \nCoach: "
                                                        "Anything else?\nMe: And my heart rate?"));
}

TEST(WorkoutChatSuggestionsTest, PromptsForAnEmptyChatAndForFollowUps)
{
    StarterRequest request;
    request.locale = english;
    request.workout = runningWorkout();
    request.angle = Angle::recovery;
    // A greeting from the coach still counts as an empty chat. The prompt then asks for starter
    // questions and leaves out the angle, although one is set.
    request.messages = {coach(QStringLiteral("Hello!"))};
    EXPECT_EQ(starterPrompt(request),
              QStringLiteral("Write 3 or 4 short starter questions in English, grounded only in the workout summary "
                             "above."));
    // One question from the person switches the prompt to follow-ups: it now quotes the
    // conversation, names the angle and lists what was asked.
    request.messages.append(me(QStringLiteral("How was my pace?")));
    request.messages.append(coach(QStringLiteral("Steady.")));
    request.alreadyAsked = {QStringLiteral("How was my pace?"), QStringLiteral("Was it hot?")};
    const QString prompt = starterPrompt(request);
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("Recent conversation:\nCoach: Hello!\nMe: How was my pace?\nCoach: "
                                                 "Steady.\nWrite 3 or 4 short follow-up questions in English that the "
                                                 "person might tap to ask next. Focus this whole set on recovering "
                                                 "from this session, including rest, soreness, fueling, and sleep. "
                                                 "Take the conversation somewhere new")))
        << prompt.toStdString();
    // The asked questions are joined with "; " and a full stop closes the list, so a last entry
    // ending in a question mark gives "?.".
    EXPECT_TRUE(prompt.endsWith(QStringLiteral("Never use the coach's point of view (\"your\"/\"you\").\nThe person "
                                               "has already asked these; do not suggest them again: How was my pace?; "
                                               "Was it hot?.")));
    const QString instructions = starterInstructions(request);
    EXPECT_TRUE(instructions.startsWith(QStringLiteral("The person's language is en. You MUST write only in English. "
                                                       "NEVER write in English unless the person's language is "
                                                       "English. Be mindful of English spelling, vocabulary, and "
                                                       "cultural context. You generate short starter questions")));
    EXPECT_TRUE(instructions.endsWith(QStringLiteral(" Tailor the questions to this activity type and only ask about "
                                                     "metrics that are meaningful for it; never force-fit irrelevant "
                                                     "numbers.")));
}

// Candidates have a fixed order: result, last week, pace, heart rate zones, improvement. Those
// that do not fit the workout are skipped and the list stops at four. A run with zones fits all
// five, so the improvement question is the one cut; without zones it moves up into fourth place.
TEST(WorkoutChatSuggestionsTest, FallbackQuestionsPerWorkout)
{
    WorkoutData strength = runningWorkout();
    strength.workoutType = QStringLiteral("Strength");
    WorkoutData hiking = runningWorkout();
    hiking.workoutType = QStringLiteral("Hiking");
    WorkoutData noPace = runningWorkout();
    noPace.averagePace = 0;
    const std::map<int, double> zones{{2, 600}, {3, 900}};
    const QString did = QStringLiteral("How did I do?");
    const QString week = QStringLiteral("Compare this to last week");
    const QString pace = QStringLiteral("How was my pace?");
    const QString heart = QStringLiteral("How were my heart rate zones?");
    const QString improve = QStringLiteral("What should I improve?");
    // Pace is left out for strength and hiking and when the average pace is 0. The heart rate
    // question needs time in zones.
    const std::vector<std::tuple<WorkoutData, std::map<int, double>, QStringList>> cases{
        {runningWorkout(), zones, {did, week, pace, heart}},
        {runningWorkout(), {}, {did, week, pace, improve}},
        {strength, {}, {did, week, improve}},
        {hiking, zones, {did, week, heart, improve}},
        {noPace, {}, {did, week, improve}},
    };
    for (const auto& [workout, timeInZones, expected] : cases)
        EXPECT_EQ(fallbackStarters(workout, timeInZones), expected) << workout.workoutType.toStdString();
}

TEST(WorkoutChatSuggestionsTest, GeneratesQuestionsOnTheModel)
{
    ScriptedModel server(turns({answer(QJsonObject{
        {QStringLiteral("starters"),
         QJsonArray{QStringLiteral("How was my pace today?"), QStringLiteral("What should I improve next?"),
                    QStringLiteral("How hard was this run?"), QStringLiteral("How should I recover today?")}}})}));
    ASSERT_TRUE(server.isRunning());
    StarterRequest request;
    request.model = modelAt(server.address());
    request.locale = english;
    request.workout = runningWorkout();
    request.messages = {coach(QStringLiteral("Hello!"))};
    // Written without the question mark and in lower case, yet it removes the fourth generated
    // question, so three are left. The filter works on the reply as well as through the prompt.
    request.alreadyAsked = {QStringLiteral("how should I recover today")};
    EXPECT_EQ(starters(request),
              (QStringList{QStringLiteral("How was my pace today?"), QStringLiteral("What should I improve next?"),
                           QStringLiteral("How hard was this run?")}));
    // Stops the test here if nothing was recorded, since constFirst() must not be called on an
    // empty list.
    ASSERT_EQ(server.requests().size(), 1);
    const QJsonObject body = server.requests().constFirst();
    EXPECT_EQ(body.value(QStringLiteral("temperature")).toDouble(), 0.9);
    EXPECT_FALSE(body.contains(QStringLiteral("tools")));
    EXPECT_FALSE(body.contains(QStringLiteral("max_tokens")));
    EXPECT_EQ(body.value(QStringLiteral("response_format"))
                  .toObject()
                  .value(QStringLiteral("json_schema"))
                  .toObject()
                  .value(QStringLiteral("name"))
                  .toString(),
              QStringLiteral("GeneratedChatStarters"));
    // Compared by its start because the system message may carry more text after the instructions.
    // The user message has to match the prompt exactly.
    EXPECT_TRUE(contents(body, QStringLiteral("system")).value(0).startsWith(starterInstructions(request)));
    EXPECT_EQ(contents(body, QStringLiteral("user")), QStringList{starterPrompt(request)});
}

TEST(WorkoutChatSuggestionsTest, GivesNothingOnEveryFailure)
{
    const QJsonObject german{
        {QStringLiteral("starters"), QJsonArray{QStringLiteral("Wie war mein Tempo heute?"),
                                                QStringLiteral("Was sollte ich beim nächsten Mal verbessern?")}}};
    // Four ways to fail, one per turn: the wrong language, an HTTP error, nothing but a blank
    // question, and text that is not JSON. The callback gives nullopt for each, with no hint of
    // the cause.
    ScriptedModel server(turns(
        {answer(german), QJsonObject{{QStringLiteral("status"), 500}, {QStringLiteral("body"), QStringLiteral("{}")}},
         answer(QJsonObject{{QStringLiteral("starters"), QJsonArray{QStringLiteral(" ")}}}),
         QJsonObject{{QStringLiteral("content"), QStringLiteral("not json")}}}));
    ASSERT_TRUE(server.isRunning());
    StarterRequest request;
    request.model = modelAt(server.address());
    request.locale = english;
    request.workout = runningWorkout();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(starters(request), std::nullopt) << i;
    // Four calls made four requests, so a failed call is not tried again.
    EXPECT_EQ(server.requests().size(), 4);

    // No model, or one that does not speak the language: nothing is asked.
    request.model = lm::LanguageModel{};
    EXPECT_EQ(starters(request), std::nullopt);
    request.model = modelAt(server.address());
    request.locale = QLocale(QStringLiteral("sw_KE"));
    EXPECT_EQ(starters(request), std::nullopt);
    EXPECT_EQ(server.requests().size(), 4);
}

// An exchange is a question with a reply that has text. A greeting alone, an unanswered question
// and an empty reply give nothing, and from several exchanges the latest is taken.
TEST(WorkoutChatSuggestionsTest, LastExchange)
{
    using Exchange = std::optional<std::pair<QString, QString>>;
    EXPECT_EQ(lastExchange({coach(QStringLiteral("Hello!"))}), Exchange());
    EXPECT_EQ(lastExchange({coach(QStringLiteral("Hello!")), me(QStringLiteral("What next?"))}), Exchange());
    EXPECT_EQ(lastExchange({me(QStringLiteral("What next?")), coach(QString())}), Exchange());
    EXPECT_EQ(lastExchange({me(QStringLiteral("Old?")), coach(QStringLiteral("Old.")), me(QStringLiteral("New?")),
                            coach(QStringLiteral("New."))}),
              Exchange(std::pair{QStringLiteral("New?"), QStringLiteral("New.")}));
}

TEST(WorkoutChatSuggestionsTest, JudgementCutsTheReplyToSixHundredCharactersNeverTheQuestion)
{
    ScriptedModel server(
        turns({answer(QJsonObject{{QStringLiteral("recommendsNextSession"), true},
                                  {QStringLiteral("reminderLabel"), QStringLiteral("  Remind me to run 6 km  ")}})}));
    ASSERT_TRUE(server.isRunning());
    // One visible character made of two code points, each a surrogate pair, so it takes four
    // QChars. A cut that counted QChars would keep 150 of them at 600, or could split one in the
    // middle.
    const QString thumbs = QStringLiteral("\U0001F44D\U0001F3FD");
    // 23 characters repeated 40 times make 920, well over the 600 allowed for the reply, so a cut
    // applied to the question would show. Its trailing space must also reach the prompt.
    const QString question = QStringLiteral("What should I do next? ").repeated(40);
    JudgementRequest request;
    request.model = modelAt(server.address());
    request.locale = english;
    request.activityName = QStringLiteral("Run");
    request.messages = {coach(QStringLiteral("Hello!")), me(question), coach(thumbs.repeated(2000))};
    // The label arrives with spaces around it and is trimmed before it is offered.
    EXPECT_EQ(judge(request), (NextSessionOffer{true, QStringLiteral("Remind me to run 6 km")}));
    ASSERT_EQ(server.requests().size(), 1);
    const QJsonObject body = server.requests().constFirst();
    const QString prompt = contents(body, QStringLiteral("user")).value(0);
    EXPECT_EQ(prompt, judgementPrompt(QStringLiteral("Run"), question, thumbs.repeated(600)));
    EXPECT_TRUE(prompt.contains(QStringLiteral("The coach replied: \"") + thumbs.repeated(600) +
                                QStringLiteral("\"\n\nFirst: did the person ask")));
    EXPECT_TRUE(prompt.contains(QStringLiteral("The person asked: \"") + question + QStringLiteral("\"\n")));
    EXPECT_TRUE(prompt.endsWith(QStringLiteral("Then write the button label, naming the Run rather than any other "
                                               "activity.")));
    // Unlike the starter request, which sends 0.9, this one leaves the temperature out.
    EXPECT_FALSE(body.contains(QStringLiteral("temperature")));
    EXPECT_FALSE(body.contains(QStringLiteral("tools")));
    EXPECT_TRUE(contents(body, QStringLiteral("system"))
                    .value(0)
                    .startsWith(QStringLiteral("You judge one exchange between a person and their fitness coach. The "
                                               "workout they are discussing is a Run. If your label names an "
                                               "activity it must be that one")));
}

// The limit is 40 visible characters, and a longer label is refused, not shortened. The 30
// characters of words plus 10 emoji make exactly 40, although they take 70 QChars; one more emoji
// makes 41.
TEST(WorkoutChatSuggestionsTest, LabelsAreCountedInWholeCharacters)
{
    const QString thumbs = QStringLiteral("\U0001F44D\U0001F3FD");
    const QString words = QStringLiteral("Remind me to run an easy 5 km "); // 30 characters
    ASSERT_EQ(words.size(), 30);
    EXPECT_EQ(acceptedLabel(words + thumbs.repeated(10), english), words + thumbs.repeated(10));
    EXPECT_EQ(acceptedLabel(words + thumbs.repeated(11), english), std::nullopt);
    EXPECT_EQ(acceptedLabel(QStringLiteral("Remind me to run an easy five k"), english),
              QStringLiteral("Remind me to run an easy five k"));
    // Plain text meets the same bound: this label has exactly 40 characters, and the added X below
    // makes 41.
    EXPECT_EQ(acceptedLabel(QStringLiteral("Remind me to run an easy five kilometres"), english),
              QStringLiteral("Remind me to run an easy five kilometres"));
    EXPECT_EQ(acceptedLabel(QStringLiteral("Remind me to run an easy five kilometresX"), english), std::nullopt);
    EXPECT_EQ(acceptedLabel(QStringLiteral(" \n "), english), std::nullopt);
}

TEST(WorkoutChatSuggestionsTest, JudgementFailuresAndAForeignLabel)
{
    ScriptedModel server(turns(
        {answer(QJsonObject{{QStringLiteral("recommendsNextSession"), true},
                            {QStringLiteral("reminderLabel"), QStringLiteral("Erinnere mich an den nächsten Lauf")}}),
         QJsonObject{{QStringLiteral("status"), 503}, {QStringLiteral("body"), QStringLiteral("{}")}}}));
    ASSERT_TRUE(server.isRunning());
    JudgementRequest request;
    request.model = modelAt(server.address());
    request.locale = english;
    request.activityName = QStringLiteral("Run");
    request.messages = {me(QStringLiteral("What should I train next?")), coach(QStringLiteral("Run 6 km easy."))};
    // A label in the wrong language costs only the label. The verdict stays true, so a caller must
    // expect an offer without text.
    EXPECT_EQ(judge(request), (NextSessionOffer{true, std::nullopt}));
    // A failed request gives the default offer, the same as when there is nothing to judge.
    EXPECT_EQ(judge(request), NextSessionOffer{});
    EXPECT_EQ(server.requests().size(), 2);
    // The greeting alone, or a question without its answer: no model call.
    request.messages = {coach(QStringLiteral("Hello!"))};
    EXPECT_EQ(judge(request), NextSessionOffer{});
    request.messages = {coach(QStringLiteral("Hello!")), me(QStringLiteral("What next?")), coach(QString())};
    EXPECT_EQ(judge(request), NextSessionOffer{});
    EXPECT_EQ(server.requests().size(), 2);
}
