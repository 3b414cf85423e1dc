/*
 * Pins the five humor levels of notifications and the texts that belong to them. Levels are tied
 * to the raw values 0 to 4, which are also their positions in allHumorLevels. Prompt instructions
 * are checked as a part of their own followed by shared rules, by length and by excerpts, and the
 * sample titles and bodies are compared in full.
 */
#include "app/settings/NotificationHumorLevel.h"
#include "tests/support/TestPrinting.h"

#include <gtest/gtest.h>

using namespace vexlo;

TEST(NotificationHumorLevel, LevelsWithRawValuesAndNames)
{
    const QList<NotificationHumorLevel> levels = allHumorLevels();
    // Indexed by raw value, so the order must match that of the levels.
    const QStringList names{"Kind", "Gentle", "Witty", "Snarky", "Extra"};
    ASSERT_EQ(levels.size(), 5);
    for (int raw = 0; raw < 5; ++raw) {
        EXPECT_EQ(rawValue(levels[raw]), raw);
        EXPECT_EQ(humorLevelFromRawValue(raw), levels[raw]);
        EXPECT_EQ(displayName(levels[raw]), names[raw]);
    }
    // The neighbours of the range on both sides, and a value beyond 32 bits: the low 32 bits of 1
    // << 40 are all zero, so cutting it down to an int would wrongly give level 0.
    for (const qint64 raw : {-1LL, 5LL, 7LL, 1LL << 40})
        EXPECT_EQ(humorLevelFromRawValue(raw), std::nullopt) << raw;
}

TEST(NotificationHumorLevel, PromptInstructionsEndWithTheSharedRules)
{
    const QString shared = sharedNotificationRules();
    EXPECT_TRUE(shared.startsWith(u" Brevity is the soul of wit - keep it punchy."));
    EXPECT_EQ(shared.toUtf8().size(), 316); // the em dash takes three bytes
    for (const NotificationHumorLevel level : allHumorLevels()) {
        const QString instructions = promptInstructions(level);
        EXPECT_TRUE(instructions.endsWith(shared));
        // The shared rules begin with the space that joins them to the level's own text. A leading
        // space here would mean that this text is missing.
        EXPECT_FALSE(instructions.startsWith(u' '));
    }
    // Counted in UTF-8 bytes: 135 of its own and 316 shared, so a change to the shared rules has
    // to be made in both numbers.
    EXPECT_EQ(promptInstructions(NotificationHumorLevel::snarky).toUtf8().size(), 135 + 316);
    EXPECT_TRUE(promptInstructions(NotificationHumorLevel::gentle)
                    .startsWith(u"You are a friendly fitness coach writing a push notification. A little personality "
                                u"is welcome; keep sarcasm off. Brevity"));
    EXPECT_TRUE(promptInstructions(NotificationHumorLevel::kind).startsWith(u"You are a warm, encouraging"));
    EXPECT_TRUE(
        promptInstructions(NotificationHumorLevel::extra).contains(u"Go big and absurd, but never mean. Brevity"));
}

TEST(NotificationHumorLevel, SampleNotifications)
{
    struct Case
    {
        NotificationHumorLevel level;
        const char* title;
        const char* body;
    };
    const Case cases[] = {
        {NotificationHumorLevel::kind, "A good time to walk",
         "Whenever you're ready, a few steps still count toward today."},
        {NotificationHumorLevel::gentle, "Your goal is waiting",
         "A short walk whenever it fits would feel pretty good."},
        {NotificationHumorLevel::witty, "Shoes. Door. Repeat.",
         "The day's still open — a little movement would suit it."},
        {NotificationHumorLevel::snarky, "Plot twist: walking",
         "The step goal didn't cancel itself. A walk would be a solid move."},
        {NotificationHumorLevel::extra, "The sidewalk called", "It left a voicemail about a heroic stroll. You in?"},
    };
    for (const auto& c : cases) {
        // Read as UTF-8 because the witty body contains an em dash, which Latin-1 would turn into
        // three characters.
        EXPECT_EQ(sampleTitle(c.level), QString::fromUtf8(c.title));
        EXPECT_EQ(sampleBody(c.level), QString::fromUtf8(c.body));
    }
}
