/*
 * Checks how a notification's text is made: the prompt for each kind of event, the instructions
 * and schema sent with it, the decoding of the answer, and the choice between that answer and
 * fallback text. The early tests call the free functions directly, with no model involved. The
 * last one runs the whole path: generate() hands a context to the generator, FakeModel records the
 * request and queues its reply, and the event loop delivers it. The language in that path comes
 * from the default QLocale, which is process-wide, so the fixture puts it back after each test.
 */
#include "tests/app/notifications/NotificationTestSupport.h"

#include "app/notifications/NotificationContentGenerator.h"

#include <QJsonArray>
#include <QUuid>

using namespace vexlo;
using namespace vexlo::testing;
using namespace vexlo::NotificationContexts;

namespace {

/// A language model that answers with set content (or an error) and records what it was asked.
class FakeModel : public NotificationLanguageModel
{
public:
    // Returned for whatever locale is asked about, so a test can force the unsupported path
    // without picking an unusual locale.
    bool supported = true;
    // Empty means failure: respond() then completes with no content and the error text guardrail.
    std::optional<QJsonObject> answer;
    QString instructions;
    QString prompt;
    QJsonObject schema;
    int requests = 0;

    bool supportsLocale(const QLocale&) const override { return supported; }
    void respond(const QString& i, const QString& p, const QJsonObject& s, const GenerationOptions& options,
                 Completion completion) override
    {
        ++requests;
        instructions = i;
        prompt = p;
        schema = s;
        EXPECT_EQ(options, GenerationOptions{});
        // The reply is queued, so completion runs only once the event loop turns, after respond()
        // has returned. The answer and the completion are captured by copy; a test may change
        // answer for the next request without altering a reply already on its way.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [content = answer, completion] { completion(content, content ? QString() : QStringLiteral("guardrail")); },
            Qt::QueuedConnection);
    }
};

// The values sit between round numbers so that the prompts show how each is rounded: 1234 s is
// 20.57 minutes and prints as 20, 1234.5 m prints as 1.2 km or 0.8 mi, and 87.6 prints as 88 kcal.
// The heart rate is left unset, which keeps its sentence out of the prompt.
WorkoutData walk()
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = QStringLiteral("Walking");
    w.duration = 1234;
    w.distance = 1234.5;
    w.activeEngery = 87.6;
    return w;
}

// Turns the callback into a return value by running the event loop until it has fired. On a
// timeout the expectation fails and an empty notification is returned, so the caller's checks go
// on without reading an empty optional.
GeneratedNotification generate(const NotificationContentGenerator& generator, const NotificationContext& context)
{
    std::optional<GeneratedNotification> result;
    generator.generate(context, [&](GeneratedNotification n) { result = n; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
    return result.value_or(GeneratedNotification{});
}

class NotificationContentGeneratorTest : public NotificationFixture
{
protected:
    void SetUp() override
    {
        NotificationFixture::SetUp();
        // A default-constructed QLocale is a copy of the current default, taken here before a test
        // can call setDefault().
        savedLocale = QLocale();
    }
    void TearDown() override
    {
        QLocale::setDefault(savedLocale);
        NotificationFixture::TearDown();
    }
    QLocale savedLocale;
};

} // namespace

TEST_F(NotificationContentGeneratorTest, PromptPerContext)
{
    auto heartRate = walk();
    // The heart rate is cut, not rounded: 152.7 prints as 152, though the calories in the same
    // prompt go from 87.6 up to 88.
    heartRate.averageHeartRate = 152.7;
    // Extra steps are worked out from the other two numbers, 12000 - 10000 = 2000, while a
    // Milestone brings its remaining steps and percentage with it. A streak of 0 is still printed.
    // The workout appears in both unit systems: 1234.5 m is 0.767 mi, shown with one decimal as
    // 0.8.
    const std::vector<std::tuple<NotificationContext, UnitSystem, QString>> cases{
        {GoalAchievement{12000, 10000, 5}, UnitSystem::metric,
         QStringLiteral("The user just reached their daily step goal.\nSteps today: 12000. Goal: 10000. Extra steps: "
                        "2000. Current streak: 5 days.")},
        {Milestone{5000, 10000, 5000, 50}, UnitSystem::metric,
         QStringLiteral("The user is making progress toward their step goal.\nSteps so far: 5000. Goal: 10000. "
                        "Remaining: 5000. Progress: 50%.")},
        {WorkoutCompletion{walk()}, UnitSystem::imperial,
         QStringLiteral("The user just finished a workout.\nType: Walking. Duration: 20 minutes. Distance: 0.8 mi. "
                        "Calories: 88 kcal.")},
        {WorkoutCompletion{heartRate}, UnitSystem::metric,
         QStringLiteral("The user just finished a workout.\nType: Walking. Duration: 20 minutes. Distance: 1.2 km. "
                        "Calories: 88 kcal. Heart rate avg: 152 bpm.")},
        {DailyReminder{DailyReminderTimeSlot::evening, 8000, 0}, UnitSystem::metric,
         QStringLiteral("Send a evening nudge to get moving.\nDaily step goal: 8000. Current streak: 0 days.")},
        {AppUnlock{10400, 10000}, UnitSystem::metric,
         QStringLiteral("The user reached their step goal and their locked apps are now unlocked.\nSteps: 10400. "
                        "Goal: 10000.")},
    };
    for (const auto& [context, units, expected] : cases)
        EXPECT_EQ(notificationContextPrompt(context, units), expected);
}

TEST_F(NotificationContentGeneratorTest, WorkoutNumbersThatAreNotFiniteBecomeZero)
{
    // Duration, distance and calories fall to 0 and keep their sentences, but a NaN heart rate
    // drops its sentence, the same result as having no heart rate at all.
    auto broken = walk();
    broken.duration = std::numeric_limits<double>::infinity();
    broken.distance = std::nan("");
    broken.activeEngery = -std::numeric_limits<double>::infinity();
    broken.averageHeartRate = std::nan("");
    EXPECT_EQ(notificationContextPrompt(WorkoutCompletion{broken}, UnitSystem::metric),
              QStringLiteral("The user just finished a workout.\nType: Walking. Duration: 0 minutes. Distance: 0.0 km. "
                             "Calories: 0 kcal."));
}

TEST_F(NotificationContentGeneratorTest, InstructionsNameTheLanguage)
{
    // en_GB gets no sentence about its locale, so the text opens with the language. de_DE below
    // opens with its locale first, written with a hyphen although the QLocale name has an
    // underscore.
    const QString english = notificationInstructions(QLocale(QStringLiteral("en_GB")), NotificationHumorLevel::kind);
    EXPECT_TRUE(english.startsWith(QStringLiteral("The person's language is en. You MUST respond only in English. "
                                                  "NEVER respond in English unless the person's language is English. "
                                                  "Be mindful of English spelling, vocabulary, and cultural context. "
                                                  "You are a warm, encouraging fitness coach")))
        << english.toStdString();
    EXPECT_TRUE(english.endsWith(QStringLiteral(" Include one relevant emoji in the title. Title: max 25 characters. "
                                                "Body: max 70 characters, exactly 1 short sentence. Do not use "
                                                "markdown.")));
    EXPECT_TRUE(notificationInstructions(QLocale(QStringLiteral("de_DE")), NotificationHumorLevel::witty)
                    .startsWith(QStringLiteral("The person's locale is de-DE. The person's language is de. You MUST "
                                               "respond only in German.")));
    // The language is named with its region here, where de_DE gives plain German.
    EXPECT_TRUE(notificationInstructions(QLocale(QStringLiteral("pt_BR")), NotificationHumorLevel::gentle)
                    .contains(QStringLiteral("You MUST respond only in Portuguese (Brazil).")));
    // A locale without a language still says "en", and names the language of its identifier.
    EXPECT_TRUE(notificationInstructions(QLocale::c(), NotificationHumorLevel::gentle)
                    .contains(QStringLiteral("The person's language is en. You MUST respond only in English.")));
}

TEST_F(NotificationContentGeneratorTest, SchemaAndDecoding)
{
    const auto schema = generatedNotificationSchema();
    EXPECT_EQ(schema.value(QStringLiteral("name")).toString(), QStringLiteral("GeneratedNotification"));
    const auto properties = schema.value(QStringLiteral("properties")).toArray();
    // Asserted, not expected, because the indexes below must exist. The order counts as well:
    // title comes first, then body.
    ASSERT_EQ(properties.size(), 2);
    EXPECT_EQ(properties[0].toObject().value(QStringLiteral("description")).toString(),
              QStringLiteral("Short notification title with one emoji, max 25 characters"));
    EXPECT_EQ(properties[1].toObject().value(QStringLiteral("description")).toString(),
              QStringLiteral("Motivational notification body, exactly 1 short sentence, max 70 characters"));

    // Both keys must be present as strings. A missing body or a numeric title yields no
    // notification at all; the 3 is not turned into text. The parentheses around the expected
    // value are needed because the macro would otherwise split its braces at the comma.
    EXPECT_EQ(generatedNotificationFromContent(
                  {{QStringLiteral("title"), QStringLiteral("T")}, {QStringLiteral("body"), QStringLiteral("B")}}),
              (GeneratedNotification{QStringLiteral("T"), QStringLiteral("B")}));
    EXPECT_FALSE(generatedNotificationFromContent({{QStringLiteral("title"), QStringLiteral("T")}}));
    EXPECT_FALSE(generatedNotificationFromContent(
        {{QStringLiteral("title"), 3}, {QStringLiteral("body"), QStringLiteral("B")}}));
    const auto properties2 = generatedContentProperties({QStringLiteral("T"), QStringLiteral("B")});
    ASSERT_EQ(properties2.size(), 2);
    EXPECT_EQ(properties2[0].first, QStringLiteral("title"));
    EXPECT_EQ(properties2[1].first, QStringLiteral("body"));
}

TEST_F(NotificationContentGeneratorTest, LanguageCheck)
{
    const QLocale en(QStringLiteral("en_US"));
    const QLocale de(QStringLiteral("de_DE"));
    // Whitespace, line breaks included, counts as empty.
    EXPECT_FALSE(isGeneratedNotificationAcceptable(QStringLiteral("   "), QStringLiteral(" \n "), en));
    EXPECT_TRUE(isGeneratedNotificationAcceptable(QStringLiteral("🎯 Goal smashed!"),
                                                  QStringLiteral("You walked further than ever today, amazing!"), en));
    // The English text is the same as above, so the locale alone turns the result. The Swiss case
    // then shows that the language is compared and not the region: German text passes for de_CH as
    // well.
    EXPECT_FALSE(isGeneratedNotificationAcceptable(QStringLiteral("🎯 Goal smashed!"),
                                                   QStringLiteral("You walked further than ever today, amazing!"), de));
    EXPECT_TRUE(isGeneratedNotificationAcceptable(QStringLiteral("🎯 Ziel erreicht!"),
                                                  QStringLiteral("Du bist heute weiter gelaufen als je zuvor, super!"),
                                                  QLocale(QStringLiteral("de_CH"))));
}

TEST_F(NotificationContentGeneratorTest, TheModelsAnswerIsUsedOnlyWhenItIsInThePersonsLanguage)
{
    auto model = std::make_shared<FakeModel>();
    NotificationContentGenerator generator;
    generator.setLanguageModel(model);
    const NotificationContext goal = GoalAchievement{10000, 10000, 3};

    model->answer =
        QJsonObject{{QStringLiteral("title"), QStringLiteral("  🎯 Goal smashed! ")},
                    {QStringLiteral("body"), QStringLiteral("You walked further than ever today, amazing!")}};
    // No locale is set before this first request, so it relies on the default in force being
    // English.
    auto texts = generate(generator, goal);
    EXPECT_EQ(texts.title, QStringLiteral("  🎯 Goal smashed! ")) << "kept as the model wrote it";
    // The generator puts a line naming the language in front of the context's prompt.
    EXPECT_TRUE(model->prompt.startsWith(QStringLiteral("Write the notification in English.\nThe user just reached")));
    EXPECT_TRUE(model->instructions.startsWith(QStringLiteral("The person's language is en.")));
    EXPECT_EQ(model->schema, generatedNotificationSchema());

    struct Case
    {
        const char* name;
        std::optional<QJsonObject> answer;
        const char* locale;
        bool supported;
    };
    // The two cases that reuse model->answer copy the good English text while the table is built,
    // before the loop overwrites it. In the last one the text would pass the language check, so
    // only the supported flag can cause the fallback.
    const std::vector<Case> fallbacks{
        {"the model failed", std::nullopt, "en_US", true},
        {"only blanks",
         QJsonObject{{QStringLiteral("title"), QStringLiteral("  ")}, {QStringLiteral("body"), QStringLiteral(" ")}},
         "en_US", true},
        {"missing body", QJsonObject{{QStringLiteral("title"), QStringLiteral("Hi")}}, "en_US", true},
        {"English for a German person", model->answer, "de_DE", true},
        {"unsupported locale", model->answer, "en_US", false},
    };
    for (const auto& c : fallbacks) {
        model->answer = c.answer;
        model->supported = c.supported;
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        texts = generate(generator, goal);
        // The checks catch different cases. The model's own title would show up for the German and
        // the unsupported case, the blank checks cover the answer made of spaces, and the body
        // check catches the answer that has only a title.
        EXPECT_NE(texts.title, QStringLiteral("  🎯 Goal smashed! ")) << c.name;
        EXPECT_FALSE(texts.title.trimmed().isEmpty()) << c.name;
        EXPECT_FALSE(texts.body.trimmed().isEmpty()) << c.name;
    }
}
