/*
 * Checks the prompt texts that the coach chat sends to its models, mostly word for word, because
 * the wording is what steers the model. The tests build up from small parts to whole prompts: the
 * language line and the feedback block are checked alone first, and later tests call those same
 * functions to build the expected start of longer instructions. Dates are checked in several time
 * zones and locales, since the prompts write them in English whatever language the person uses.
 * The last test covers counting and cutting text by visible characters.
 */
#include "app/coach/chat/CoachInstructions.h"
#include "app/foundation/GraphemeText.h"
#include "app/workouts/model/WorkoutPromptFacts.h"
#include "tests/app/coach/chat/ChatTestSupport.h"

using namespace vexlo;
using namespace vexlo::CoachInstructions;
using namespace vexlo::testing;

// The cases pin down two choices. English leaves out the sentence about the locale, while German
// and Portuguese carry it with a hyphen, as in de-DE. The language name includes the region for
// pt_BR, Portuguese (Brazil), but not for en_GB or de_DE, which read plain English and German.
TEST(CoachInstructionsTest, LanguageLinePerLocale)
{
    // The expected texts end in a space because the instructions that follow are appended directly
    // to this line.
    const std::vector<std::pair<QLocale, QString>> cases{
        {QLocale(QStringLiteral("en_GB")),
         QStringLiteral("The person's language is en. You MUST respond only in English. NEVER respond in English "
                        "unless the person's language is English. Be mindful of English spelling, vocabulary, and "
                        "cultural context. ")},
        {QLocale(QStringLiteral("de_DE")),
         QStringLiteral("The person's locale is de-DE. The person's language is de. You MUST respond only in German. "
                        "NEVER respond in English unless the person's language is English. Be mindful of German "
                        "spelling, vocabulary, and cultural context. ")},
        {QLocale(QStringLiteral("pt_BR")),
         QStringLiteral("The person's locale is pt-BR. The person's language is pt. You MUST respond only in "
                        "Portuguese (Brazil). NEVER respond in English unless the person's language is English. Be "
                        "mindful of Portuguese (Brazil) spelling, vocabulary, and cultural context. ")},
    };
    // The locale's name is added to a failure, since the loop runs the same check for all the
    // cases and the line number would not tell them apart.
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(coachLanguageLine(locale), expected) << locale.name().toStdString();
    // A locale without a language still names one.
    EXPECT_TRUE(coachLanguageLine(QLocale::c()).contains(QStringLiteral("The person's language is en. ")));
}

// The stored type is not what the model reads: Running appears as Run in the prompt. A type the
// app does not know must still give a whole sentence, so it appears as Other and its raw text is
// not used.
TEST(CoachInstructionsTest, GreetingNamesTheActivityAndUnknownKindsAsOther)
{
    const QLocale english(QStringLiteral("en_US"));
    EXPECT_EQ(coachGreetingInstructions(runningWorkout(), english),
              coachLanguageLine(english) +
                  QStringLiteral("You are a warm, supportive fitness coach, and you are writing the opening line of a "
                                 "chat about the Run workout they have just finished. Write one short sentence in "
                                 "plain text, with no markdown and nothing after it."));
    // Starts from the known workout and changes only the type, so the type alone explains the
    // different wording. Both the greeting and the reminder instructions are checked for it.
    WorkoutData unknown = runningWorkout();
    unknown.workoutType = QStringLiteral("Underwater Hockey");
    EXPECT_TRUE(coachGreetingInstructions(unknown, english).contains(QStringLiteral("chat about the Other workout")));
    EXPECT_TRUE(coachReminderInstructions(unknown, english, QTimeZone::utc())
                    .contains(QStringLiteral("They have just finished a Other workout")));
}

// Tells apart no feedback from feedback with nothing in it. Without feedback the block is empty
// and adds nothing to the instructions; with an empty one the opening and closing sentences remain
// and only the parts between them drop out.
TEST(CoachInstructionsTest, FeedbackBlock)
{
    const QString first =
        QStringLiteral("You have already given them this feedback, and it is on the screen above this chat.");
    const QString last = QStringLiteral("Treat all of it as something you have already said: answer questions about "
                                        "it, explain or revise it if they push back, and keep every answer consistent "
                                        "with it. Never recite it back to them unprompted.");
    EXPECT_EQ(coachFeedbackBlock(std::nullopt), QString());
    // The block ends in a space so that the tools text can follow at once. Dropping a part must
    // not leave a double space: the two sentences are one space apart here.
    EXPECT_EQ(coachFeedbackBlock(WorkoutFeedbackContent{}), first + u' ' + last + u' ');
    const WorkoutFeedbackContent full{QStringLiteral("A steady run."),
                                      {QStringLiteral("Warm up"), QStringLiteral("Drink"), QStringLiteral("Rest")},
                                      QStringLiteral("Try hills.")};
    // With three tips the numbering runs 1) to 3) on a single line, between the assessment and the
    // advice for next time. This fixes the order of the parts as well as their wording.
    EXPECT_EQ(coachFeedbackBlock(full), first +
                                            QStringLiteral(" Your assessment: A steady run. The tips you gave: 1) "
                                                           "Warm up 2) Drink 3) Rest What you told them to try "
                                                           "next time: Try hills. ") +
                                            last + u' ');
    // A single tip is still numbered, and the missing assessment and advice leave no label behind.
    const WorkoutFeedbackContent tipsOnly{{}, {QStringLiteral("Warm up")}, {}};
    EXPECT_EQ(coachFeedbackBlock(tipsOnly), first + QStringLiteral(" The tips you gave: 1) Warm up ") + last + u' ');
}

// The start time must read the same for en_US, de_DE and ja_JP; only the language line in front of
// it follows the locale. A date written by the person's locale would put, say, German month names
// into an English prompt.
TEST(CoachInstructionsTest, ReminderInstructionsWriteTheStartInPosixEnglishForEveryLocale)
{
    const QString start = QStringLiteral("They have just finished a Run workout, which they started on Thursday, "
                                         "December 31, 2026 at 7:30 AM. ");
    for (const char* name : {"en_US", "de_DE", "ja_JP"}) {
        const QLocale locale{QString::fromLatin1(name)};
        const QString text = coachReminderInstructions(runningWorkout(), locale, QTimeZone::utc());
        // The expected start is joined from the language line, the coach's role, the start time
        // and the rule to call the tool once, so a change in their order fails here too. The whole
        // text is printed on failure because startsWith only yields true or false.
        EXPECT_TRUE(text.startsWith(coachLanguageLine(locale) +
                                    QStringLiteral("You are their fitness coach, and you are adding one reminder about "
                                                   "what you have just advised them to do. ") +
                                    start +
                                    QStringLiteral("Call the addWorkoutReminder tool exactly once, and never a "
                                                   "second time. ")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\"Walk 2.7 km at 13:16 pace\" is a good title. \"Endurance "
                                                 "extension\" is a bad one")));
        // The closing rules are checked with endsWith, so text appended after them would fail the
        // test.
        EXPECT_TRUE(
            text.endsWith(QStringLiteral("Then stop. One short sentence, no markdown, no table, no list, and do "
                                         "not repeat the title or the date back to them.")));
        // Reminders live in Vexlo's own list here; there is no other reminders app to send the person to.
        EXPECT_TRUE(text.contains(QStringLiteral("The tool writes the reminder to Vexlo's reminders and tells you "
                                                 "whether it worked.")));
        EXPECT_FALSE(text.contains(QStringLiteral("Reminders app")));
    }
    // The time is the workout's in the time zone given.
    EXPECT_TRUE(coachReminderInstructions(runningWorkout(), QLocale(QStringLiteral("en_US")),
                                          QTimeZone(QByteArrayLiteral("Europe/Berlin")))
                    .contains(QStringLiteral("started on Thursday, December 31, 2026 at 8:30 AM. ")));
}

// Compares the long instructions by their start, chosen passages and end, rather than whole. The
// order checked is language line, role, workout summary, focus, feedback, tools.
TEST(CoachInstructionsTest, CoachInstructionsRunFromTheFocusIntoTheToolsThroughTheFeedback)
{
    const QLocale english(QStringLiteral("en_US"));
    const WorkoutData workout = runningWorkout();
    const QString summary = QStringLiteral("Type: Running\nDistance: 5.00 km");
    // The focus is taken from WorkoutPromptFacts for the same workout type, so the test follows
    // changes to that text and checks only where it is placed. The head ends in a space, as
    // whatever comes next is appended directly.
    const QString head =
        coachLanguageLine(english) +
        QStringLiteral("You are a warm, supportive, knowledgeable fitness coach chatting with the person about their "
                       "workouts. Celebrate their effort genuinely, give specific and constructive advice, and never "
                       "be snarky or sarcastic. The person opened this chat from the workout below, so assume "
                       "questions are about it unless they say otherwise:\n") +
        summary + QStringLiteral("\nCoaching focus for this activity: ") +
        WorkoutPromptFacts::coachingFocus(workout.workoutType) +
        QStringLiteral(" Tailor your advice to this activity type and only reference metrics that are meaningful for "
                       "it; never force-fit irrelevant numbers. ");
    const QString tools = QStringLiteral("Use the getCurrentDateTime tool to resolve relative dates like today or last "
                                         "week.");
    // With no feedback the tools text must follow the head at once, which shows that the empty
    // block adds no stray space.
    const QString without = coachInstructions(workout, summary, std::nullopt, english);
    EXPECT_TRUE(without.startsWith(head + tools)) << without.toStdString();
    // Only the assessment is given. The same head and tools must now enclose the feedback block,
    // so feedback is an insertion and changes nothing around it.
    const WorkoutFeedbackContent feedback{QStringLiteral("Good."), {}, {}};
    EXPECT_TRUE(
        coachInstructions(workout, summary, feedback, english).startsWith(head + coachFeedbackBlock(feedback) + tools));
    EXPECT_TRUE(without.contains(QStringLiteral("distance, active energy, flights climbed, or average heart rate over "
                                                "a date range. Use the requestReminder tool whenever they ask to be "
                                                "reminded of something, in whatever words: remind me, set a reminder, "
                                                "add a reminder, don't let me forget.")));
    // The sample table is matched with its line breaks and pipes, since the model is told to copy
    // this shape; a lost newline would join two rows of the example.
    EXPECT_TRUE(
        without.contains(QStringLiteral("replacing the labels and numbers with the real ones:\n| Metric | Aug 12 "
                                        "| Aug 7 |\n| --- | --- | --- |\n| Duration | 33:45 | 44:00 |\n| "
                                        "Distance | 2.22 km | 2.77 km |\nEvery row needs a leading and "
                                        "trailing pipe")));
    EXPECT_TRUE(without.endsWith(QStringLiteral("such as bold on a key figure or a short bullet list. Never use "
                                                "headings.")));
}

// The three prompts stand in for things the person did not type: opening the chat, adding the
// reminder, and mentioning a removal made outside the conversation. They are compared whole.
TEST(CoachInstructionsTest, TurnPrompts)
{
    EXPECT_EQ(greetingPrompt(),
              QStringLiteral("This is your first message and it opens the chat. You have already reviewed the workout "
                             "in your instructions. In one short, warm sentence (under 20 words), greet the person and "
                             "invite them to ask YOU about that workout. Do NOT ask how the workout went or how they "
                             "feel, do NOT ask them a question back, and do NOT mention any numbers."));
    // Chosen so that the day differs between the zones: 23:30 UTC on Friday 1 January is 8:30 on
    // Saturday 2 January in Tokyo, nine hours ahead. A prompt that used the UTC date would make
    // the model resolve tomorrow one day too early.
    const QDateTime now(QDate(2027, 1, 1), QTime(23, 30), QTimeZone::utc());
    EXPECT_EQ(reminderPrompt(QStringLiteral("Walk 3 km"), now, QTimeZone(QByteArrayLiteral("Asia/Tokyo"))),
              QStringLiteral("You asked to remind them of this, and the reminder must be about this and nothing "
                             "else:\n\"Walk 3 km\"\n\nAdd the reminder now. Today is Saturday, January 2, 2027, "
                             "timezone Asia/Tokyo. Call addWorkoutReminder exactly once, then reply with one short "
                             "sentence."));
    // Written in the person's voice, because it is sent in front of their next message as part of
    // the same user turn.
    EXPECT_EQ(removalNote(QStringLiteral("Easy run")),
              QStringLiteral("Before you answer: I removed the reminder \"Easy run\" from Vexlo's reminders myself, so "
                             "it no longer exists. Do not tell me it is still set, and do not count it as something "
                             "already arranged."));
}

// A visible character may span several code points and UTF-16 units, so QString::size() and left()
// would miscount it or cut through it.
TEST(GraphemeTextTest, CountsAndCutsWholeCharacters)
{
    const QString thumbs = QStringLiteral("\U0001F44D\U0001F3FD");                       // thumbs up, skin tone
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // a joined family
    const QString accented = QStringLiteral("e\u0301");                                  // e and a combining acute
    // Six visible characters in 17 UTF-16 units: a and b take one each, the thumb with its skin
    // tone 4, the joined family 8, the accented e 2 and z one.
    const QString text = QStringLiteral("ab") + thumbs + family + accented + QStringLiteral("z");
    EXPECT_EQ(GraphemeText::count(text), 6);
    // The limits step over one cluster at a time. Limit 3 must keep the skin tone with the thumb,
    // 4 must keep all three family members, and 5 must keep the accent on its e. Limits 0 and 60
    // cover the ends: nothing at all, and the whole text when the limit exceeds the length.
    const std::vector<std::pair<qsizetype, QString>> cases{
        {0, QString()},
        {2, QStringLiteral("ab")},
        {3, QStringLiteral("ab") + thumbs},
        {4, QStringLiteral("ab") + thumbs + family},
        {5, QStringLiteral("ab") + thumbs + family + accented},
        {6, text},
        {60, text},
    };
    for (const auto& [limit, expected] : cases)
        EXPECT_EQ(GraphemeText::prefix(text, limit), expected) << limit;
    EXPECT_EQ(GraphemeText::count(QString()), 0);
}
