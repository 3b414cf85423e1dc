// What the chat screen decides from a conversation: which message streams, which can be copied, where the
// disclaimer goes, when suggestions show, what can be sent, and the header's subtitle.
#include "app/coach/views/ChatPresenter.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace vexlo::coach {
namespace {

// Checks the chat screen's presenter functions, which take plain values and return a decision or a
// text, so no window is loaded. Most tests list their inputs beside the expected results in a
// table and run each row through the functions, printing the row's name or input when it fails.
// Two small helpers build the messages and workouts that the tables use. The tests share no state
// and can run in any order. Dates are passed in together with their own "now", so the expected
// labels do not depend on the day of the run.
ChatMessage message(ChatMessage::Role role, const QString& text)
{
    return ChatMessage::make(role, text);
}

TEST(ChatPresenter, PerMessageRules)
{
    const ChatMessage greeting = message(ChatMessage::Role::assistant, "Hi, nice run!");
    const ChatMessage question = message(ChatMessage::Role::user, "How was my pace?");
    const ChatMessage answer = message(ChatMessage::Role::assistant, "Steady.");
    const ChatMessage empty = message(ChatMessage::Role::assistant, "");

    // The lists hold copies of the messages, while the table refers to the originals. The
    // presenter must therefore recognise a message by its value or id; comparing addresses would
    // match none of them.
    const QList<ChatMessage> onlyGreeting{greeting};
    const QList<ChatMessage> conversation{greeting, question, answer};
    const QList<ChatMessage> waiting{greeting, question, empty};

    struct Case
    {
        const char* name;
        // The rows hold references, so the lists and messages must be locals that outlive the
        // table.
        const QList<ChatMessage>& messages;
        bool streaming;
        const ChatMessage& m;
        bool isStreaming, copy, disclaimer;
    };
    // Streaming applies to the last message only: with the flag on in the three-message
    // conversation, the answer streams while the question before it can still be copied. The
    // opening greeting can't be copied even when finished, and an empty answer gets neither copy
    // nor disclaimer.
    const Case cases[] = {
        {"the greeting alone", onlyGreeting, false, greeting, false, false, false},
        {"the greeting while it streams", onlyGreeting, true, greeting, true, false, false},
        {"the greeting in a conversation", conversation, false, greeting, false, false, false},
        {"a question", conversation, false, question, false, true, false},
        {"a question while the answer streams", conversation, true, question, false, true, false},
        {"the finished answer", conversation, false, answer, false, true, true},
        {"the streaming answer", conversation, true, answer, true, false, false},
        {"an empty last answer", waiting, false, empty, false, false, false},
        {"an empty streaming answer", waiting, true, empty, true, false, false},
    };
    for (const Case& c : cases) {
        const ChatState state{c.messages, c.streaming};
        EXPECT_EQ(isStreamingMessage(state, c.m), c.isStreaming) << c.name;
        EXPECT_EQ(canCopy(state, c.m), c.copy) << c.name;
        EXPECT_EQ(showsDisclaimer(state, c.m), c.disclaimer) << c.name;
    }
}

TEST(ChatPresenter, SuggestionRowAndSending)
{
    const QStringList some{"How was my pace?"};
    // The tapped text alone keeps the row open: the coach is already answering and the list is
    // empty, yet the result is true.
    EXPECT_TRUE(showsSuggestionRow(QString("x"), true, false, {}));   // a tapped pill stays while it goes out
    EXPECT_FALSE(showsSuggestionRow(std::nullopt, true, true, some)); // hidden while the coach answers
    EXPECT_TRUE(showsSuggestionRow(std::nullopt, false, true, {}));   // the loading pill
    EXPECT_TRUE(showsSuggestionRow(std::nullopt, false, false, some));
    EXPECT_FALSE(showsSuggestionRow(std::nullopt, false, false, {}));

    // U+2028, the Unicode line separator, counts as blank just like a space, tab or newline.
    EXPECT_FALSE(canSend(" \n\t \u2028", false));
    EXPECT_FALSE(canSend("hello", true));
    EXPECT_TRUE(canSend("  hello\n", false));
    // Only the ends are trimmed; the space between the words stays.
    EXPECT_EQ(trimmedInput("\n  two words \t\n"), QString("two words"));

    struct Key
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool sends;
    };
    // Shift is the one modifier here that stops Return or Enter from sending. The keypad's Enter
    // carries KeypadModifier, so a test for "no modifiers at all" would wrongly refuse it.
    const Key keys[] = {
        {Qt::Key_Return, Qt::NoModifier, true},
        {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Return, Qt::ControlModifier, true},
        {Qt::Key_Return, Qt::ShiftModifier, false},
        {Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, false},
        {Qt::Key_Space, Qt::NoModifier, false},
        {Qt::Key_A, Qt::NoModifier, false},
    };
    for (const Key& k : keys)
        EXPECT_EQ(keySends(k.key, k.modifiers), k.sends) << k.key << " " << k.modifiers.toInt();

    const QString marker = reminderPillSelection();
    // One null character plus the 12 letters of "reminderPill" makes 13. Building the marker from
    // a plain C string would stop at the null and lose the rest, which this size would reveal.
    EXPECT_EQ(marker.size(), 13);
    EXPECT_EQ(marker.at(0), QChar(0));
    EXPECT_EQ(marker.mid(1), QString("reminderPill"));
}

TEST(ChatPresenter, LoadingMessages)
{
    const QStringList messages = suggestionLoadingMessages();
    // An assertion that ends the test, because the indexed reads below need a list that is long
    // enough.
    ASSERT_EQ(messages.size(), 14);
    EXPECT_EQ(messages.first(), QStringLiteral("Thinking\u2026"));
    EXPECT_EQ(messages.at(6), QStringLiteral("Sweatculating\u2026"));
    EXPECT_EQ(messages.last(), QStringLiteral("Geniusing\u2026"));
    for (const QString& m : messages) {
        EXPECT_TRUE(m.endsWith(QChar(0x2026))) << m.toStdString();
        EXPECT_FALSE(m.contains("...")) << m.toStdString();
    }
}

TEST(ChatPresenter, Durations)
{
    // Rounding has to come before the split into hours, minutes and seconds: 3599.5 becomes 3600
    // and so 1:00:00, not 59:60. Hours don't wrap into days (90000 s is 25:00:00), and negative or
    // NaN input gives 0:00.
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},       {59.4, "0:59"},      {425, "7:05"}, {3599, "59:59"},        {3599.5, "1:00:00"},
        {3723, "1:02:03"}, {90000, "25:00:00"}, {-5, "0:00"},  {std::nan(""), "0:00"},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(formattedDuration(seconds), QString(expected)) << seconds;
}

WorkoutData workout(const char* type, const QDateTime& start, double metres, double seconds, double kcal)
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = type;
    w.startDate = start;
    // The cast drops any fraction of a second from the end date, while the duration field keeps
    // the full value.
    w.endDate = start.addSecs(qint64(seconds));
    w.distance = metres;
    w.duration = seconds;
    w.activeEngery = kcal;
    return w;
}

TEST(ChatPresenter, Subtitle)
{
    const QDateTime now(QDate(2026, 6, 15), QTime(18, 0));
    const QDateTime today(QDate(2026, 6, 15), QTime(7, 30));
    struct Case
    {
        WorkoutData w;
        UnitSystem units;
        const char* expected;
    };
    // Distance appears only for a kind that uses it and when it is above zero; otherwise energy
    // takes its place. Walking with 0 m shows 45 kcal, and Yoga ignores its 1200 m. Energy is cut,
    // not rounded (312.7 gives 312), and 10000 m / 1609.344 gives 6.21 mi.
    const Case cases[] = {
        {workout("Running", today, 5020, 1721, 400), UnitSystem::metric, "Today \u00b7 5.02 km \u00b7 28:41"},
        {workout("Strength", QDateTime(QDate(2026, 3, 3), QTime(9, 0)), 0, 2710, 312.7), UnitSystem::metric,
         "Mar 3 \u00b7 45:10 \u00b7 312 kcal"},
        {workout("Walking", today, 0, 720, 45), UnitSystem::metric, "Today \u00b7 12:00 \u00b7 45 kcal"},
        {workout("Yoga", today, 1200, 600, 100.9), UnitSystem::metric, "Today \u00b7 10:00 \u00b7 100 kcal"},
        {workout("Cycling", today, 10000, 1800, 300), UnitSystem::imperial, "Today \u00b7 6.21 mi \u00b7 30:00"},
        {workout("Unknown kind", today, 3000, 60, 10), UnitSystem::metric, "Today \u00b7 1:00 \u00b7 10 kcal"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chatSubtitle(c.w, c.units, now), QString(c.expected)) << c.expected;

    // The year is shown when the calendar years differ, however close the dates are: these two are
    // 13 hours apart. Against June 2026 the same December day needs no year.
    const QDateTime newYear(QDate(2027, 1, 1), QTime(9, 0));
    EXPECT_EQ(workoutDateLabel(QDateTime(QDate(2026, 12, 31), QTime(20, 0)), newYear), QString("Dec 31, 2026"));
    EXPECT_EQ(workoutDateLabel(QDateTime(QDate(2026, 12, 31), QTime(20, 0)), now), QString("Dec 31"));
}

TEST(ChatPresenter, DatesAndTimesFollowTheLocalesOwnStyles)
{
    // All calendars and times here use UTC, so the machine's time zone can't move a date to
    // another day.
    const CalendarSettings english{QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday};
    const CalendarSettings british{QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedKingdom), Qt::Monday};
    const CalendarSettings german{QTimeZone::utc(), QLocale(QLocale::German, QLocale::Germany), Qt::Monday};
    const QDateTime now(QDate(2026, 6, 15), QTime(18, 0), QTimeZone::utc());
    const QDateTime march(QDate(2026, 3, 3), QTime(9, 0), QTimeZone::utc());
    const QDateTime lastYear(QDate(2025, 12, 31), QTime(20, 0), QTimeZone::utc());
    // The 42 seconds occur in no other part of the expected texts, so finding "42" in the result
    // would mean that seconds were shown.
    const QDateTime due(QDate(2026, 6, 19), QTime(8, 0, 42), QTimeZone::utc());
    const QDateTime evening(QDate(2026, 6, 21), QTime(19, 5), QTimeZone::utc());
    struct Case
    {
        const CalendarSettings* calendar;
        const char* march;
        const char* lastYear;
        const char* due;
        const char* evening;
    };
    // U+202F is a narrow no-break space, and an ordinary space before AM or PM would not match.
    // German writes March in full without a year but shortens December with one, so one fixed
    // pattern can't serve both labels.
    const Case cases[] = {
        {&english, "Mar 3", "Dec 31, 2025", "Fri, Jun 19, 8:00\u202fAM", "Sun, Jun 21, 7:05\u202fPM"},
        {&british, "3 Mar", "31 Dec 2025", "Fri, 19 Jun, 08:00", "Sun, 21 Jun, 19:05"},
        {&german, "3. M\u00e4rz", "31. Dez. 2025", "Fr., 19. Juni, 08:00", "So., 21. Juni, 19:05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calendar->locale.name().toStdString());
        EXPECT_EQ(workoutDateLabel(march, now, *c.calendar), QString::fromUtf8(c.march));
        EXPECT_EQ(workoutDateLabel(lastYear, now, *c.calendar), QString::fromUtf8(c.lastYear));
        // 17:00 on the same day; the word stays English under the German calendar too.
        EXPECT_EQ(workoutDateLabel(now.addSecs(-3600), now, *c.calendar), QString("Today"));
        EXPECT_EQ(reminderDueText(due, *c.calendar), QString::fromUtf8(c.due));
        EXPECT_EQ(reminderDueText(evening, *c.calendar), QString::fromUtf8(c.evening));
        // The receipt never shows seconds.
        EXPECT_FALSE(reminderDueText(due, *c.calendar).contains(QStringLiteral("42")));
    }
    // An invalid due date gives empty text.
    EXPECT_EQ(reminderDueText(QDateTime(), english), QString());
    // The subtitle's date part follows the calendar too.
    EXPECT_TRUE(chatSubtitle(workout("Running", march, 5020, 1721, 400), UnitSystem::metric, now, german)
                    .startsWith(QString::fromUtf8("3. M\u00e4rz \u00b7 ")));
}

} // namespace
} // namespace vexlo::coach
