// A gendered emoji is a person, a zero-width joiner and a gender sign ("🚶‍♂️"); without the joiner the phone
// draws a walker and a loose ♂ beside it. Every shipped text that holds such a sequence must keep its joiner.
#include "app/notifications/NotificationMessageCatalogue.h"
#include "app/steps/DataStore.h"
#include "app/steps/EncouragingMessageKey.h"
#include "tests/support/TestPrinting.h"

#include <QSet>
#include <QUuid>
#include <gtest/gtest.h>

#include <functional>

using namespace vexlo;
using namespace vexlo::NotificationContexts;

namespace {

constexpr char32_t joiner = 0x200D;

bool isGenderSign(char32_t c)
{
    return c == 0x2640 || c == 0x2642;
}

/// What may stand right before the gender sign of a person emoji: the person itself, a skin tone or the
/// presentation selector that follows it.
bool endsAPerson(char32_t c)
{
    return c >= 0x1F000 || c == 0xFE0F || c == 0x26F9;
}

struct Sequences
{
    int joined = 0;
    QStringList broken;
};

/// The gendered sequences of `texts`: how many keep their joiner, and the texts where one lacks it.
Sequences gendered(const QStringList& texts)
{
    Sequences found;
    for (const QString& text : texts) {
        const QList<uint> points = text.toUcs4();
        for (qsizetype i = 1; i < points.size(); ++i) {
            if (!isGenderSign(points[i]))
                continue;
            if (points[i - 1] == joiner && i >= 2 && endsAPerson(points[i - 2]))
                ++found.joined;
            else if (endsAPerson(points[i - 1]))
                found.broken.append(text);
        }
    }
    return found;
}

WorkoutData workoutOf(const char* type)
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = QString::fromLatin1(type);
    w.duration = 1805;
    w.distance = 5234;
    w.activeEngery = 250;
    return w;
}

/// Every title and body the catalogue gives for `context`, over enough draws to meet each one.
QStringList catalogueTexts(const NotificationContext& context)
{
    QRandomGenerator random(7);
    QSet<QString> texts;
    for (int i = 0; i < 600; ++i) {
        const GeneratedNotification n = defaultContent(context, random);
        texts.insert(n.title);
        texts.insert(n.body);
    }
    return texts.values();
}

QStringList encouragingTexts()
{
    QStringList texts;
    for (int i = 0; i < encouragingMessageKeyCount; ++i)
        texts.append(EncouragingMessages::localizedText(EncouragingMessages::fromOrdinal(i), 10000, 500, 2000));
    return texts;
}

} // namespace

TEST(EmojiJoiner, EveryGenderedEmojiInTheShippedTextsKeepsItsJoiner)
{
    struct Case
    {
        const char* texts;
        std::function<QStringList()> gather;
        int sequences; ///< gendered sequences the set holds, so that a check over no sequence cannot pass
    };
    const Case cases[] = {
        {"welcome lines, morning", [] { return DataStore::welcomeTexts(8); }, 2},
        {"welcome lines, afternoon", [] { return DataStore::welcomeTexts(13); }, 3},
        {"welcome lines, evening", [] { return DataStore::welcomeTexts(18); }, 1},
        {"welcome lines, night", [] { return DataStore::welcomeTexts(23); }, 0},
        {"encouraging messages", encouragingTexts, 8},
        {"goal notifications",
         [] {
             return catalogueTexts(GoalAchievement{10000, 10000, 3});
         },
         0},
        {"goal passed notifications",
         [] {
             return catalogueTexts(GoalAchievement{12000, 10000, 3});
         },
         0},
        {"milestone notifications",
         [] {
             return catalogueTexts(Milestone{5000, 10000, 5000, 50});
         },
         0},
        {"run notifications", [] { return catalogueTexts(WorkoutCompletion{workoutOf("Running")}); }, 1},
        {"ride notifications", [] { return catalogueTexts(WorkoutCompletion{workoutOf("Cycling")}); }, 1},
        {"walk notifications", [] { return catalogueTexts(WorkoutCompletion{workoutOf("Walking")}); }, 0},
        {"yoga notifications", [] { return catalogueTexts(WorkoutCompletion{workoutOf("Yoga")}); }, 0},
        {"morning reminders",
         [] {
             return catalogueTexts(DailyReminder{DailyReminderTimeSlot::morning, 10000, 3});
         },
         0},
        {"afternoon reminders",
         [] {
             return catalogueTexts(DailyReminder{DailyReminderTimeSlot::afternoon, 10000, 3});
         },
         1},
        {"evening reminders",
         [] {
             return catalogueTexts(DailyReminder{DailyReminderTimeSlot::evening, 10000, 3});
         },
         0},
        {"app unlock notifications",
         [] {
             return catalogueTexts(AppUnlock{10000, 10000});
         },
         0},
    };
    for (const auto& c : cases) {
        const QStringList texts = c.gather();
        ASSERT_FALSE(texts.isEmpty()) << c.texts;
        const Sequences found = gendered(texts);
        EXPECT_TRUE(found.broken.isEmpty())
            << c.texts
            << ", a gender sign without its joiner in: " << found.broken.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(found.joined + found.broken.size(), c.sequences) << c.texts;
    }
}

TEST(EmojiJoiner, TheCheckTellsJoinedFromLoose)
{
    struct Case
    {
        const char* text;
        int joined;
        int broken;
    };
    const Case cases[] = {
        {"Walk break? \U0001F6B6\u200D\u2642\uFE0F", 1, 0},
        {"Walk break? \U0001F6B6\u2642\uFE0F", 0, 1},
        {"\U0001F3C3\U0001F3FD\u200D\u2640\uFE0F and \U0001F3C3\U0001F3FD\u2640\uFE0F", 1, 1}, // with a skin tone
        {"\U0001F3CC\uFE0F\u2642\uFE0F", 0, 1}, // a person that takes the presentation selector
        {"\u2642 alone, or after a word \u2640", 0, 0},
        {"\U0001F6B6 a walker and nothing more", 0, 0},
    };
    for (const auto& c : cases) {
        const Sequences found = gendered({QString::fromUtf8(c.text)});
        EXPECT_EQ(found.joined, c.joined) << c.text;
        EXPECT_EQ(found.broken.size(), c.broken) << c.text;
    }
}
