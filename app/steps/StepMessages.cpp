/*
 * Supplies the greetings for an hour and the encouraging lines for days, weeks and months.
 * Greetings come from a fixed table and are translated on request; the other lines are chosen by
 * measuring steps against a goal scaled to the period. A day's line is kept as a key, so it is
 * tested again when steps or goal change, and one that no longer fits is replaced by a fixed rule
 * rather than a new random pick.
 */
#include "app/steps/StepMessages.h"

#include "app/foundation/SaturatingMath.h"

#include <QCoreApplication>

#include <array>

namespace vexlo::StepMessages {
namespace {

// QT_TRANSLATE_NOOP3 expands to a braced pair of source text and comment, so the two fields must
// stay in this order. The context is not part of the pair.
struct TranslatedText
{
    const char* source;
    const char* comment;
};

// clang-format off
constexpr std::array<std::array<TranslatedText, 11>, 4> welcomeTable = {{
    // morning
    {{
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Rise & shine! ☀️", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Morning vibes! 🌅", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Fresh start! 🚶‍♂️", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Let's go! 💪", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Morning walk? 🏃‍♂️", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "New day! 🌞", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Good morning! 🌞", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Early bird! 🐦", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Dawn patrol! 🌄", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Morning flow! 🌊", "Welcome message: morning"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Sunrise steps! 🌅", "Welcome message: morning"),
    }},
    // afternoon
    {{
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Afternoon boost! ⚡", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Keep going! 🚀", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Time to walk! 🚶‍♀️", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Midday energy! 💫", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Quick stroll? 🏃‍♀️", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Stay active! 🌟", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Lunch break? 🥪", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Power walk! 💪", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Day energy! ☀️", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Step it up! 🎯", "Welcome message: afternoon"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Walk break? 🚶‍♂️", "Welcome message: afternoon"),
    }},
    // evening
    {{
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Evening walk? 🌆", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Finish strong! 💪", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Sunset steps! 🌅", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Evening stroll? 🚶‍♂️", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Almost there! 🎯", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Golden hour! 🌇", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Dusk walk? 🌆", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Wind down! 🌅", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Day's end! 🌆", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Evening flow! 🌊", "Welcome message: evening"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Sunset vibes! 🌇", "Welcome message: evening"),
    }},
    // night
    {{
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Night owl! 🌙", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Late night walk? 🦉", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Night energy! ⭐", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Peaceful walk? 🌠", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Night steps! 🌛", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Moonlight walk? 🌌", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Starlight? ✨", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Night flow! 🌊", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Midnight walk? 🌙", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Night vibes! 🌠", "Welcome message: night"),
        QT_TRANSLATE_NOOP3("WelcomeMessage", "Late night! 🌌", "Welcome message: night"),
    }},
}};
// clang-format on

} // namespace

QStringList welcomeTexts(int hour)
{
    // The numbers follow the row order of `welcomeTable`. An hour that matches no test below, even
    // one outside 0 to 23, stays at 3, so the index is within the table.
    int part = 3; // night: 21 to 23 and 0 to 4
    if (hour >= 5 && hour <= 11)
        part = 0;
    else if (hour >= 12 && hour <= 16)
        part = 1;
    else if (hour >= 17 && hour <= 20)
        part = 2;
    QStringList texts;
    // Translation happens on each call, so the texts follow the translators installed at that
    // time. Context, source and comment must all match the marked entries, or the lookup finds no
    // translation.
    for (const TranslatedText& text : welcomeTable[part])
        texts.append(QCoreApplication::translate("WelcomeMessage", text.source, text.comment));
    return texts;
}

// The pick is random within its band, so two calls with the same figures may differ; a steady line
// needs the returned key to be kept.
EncouragingMessageKey dailyKey(qint64 steps, qint64 dailyGoal)
{
    return EncouragingMessages::select(MessageFamily::daily, steps, dailyGoal);
}

QString weeklyText(qint64 steps, qint64 dailyGoal)
{
    // A daily goal of 8,000 makes 56,000 for the week, so 60,000 steps are 4,000 over. Saturating
    // arithmetic pins a huge goal at the limit of qint64 instead of overflowing.
    const qint64 goal = saturatingMultiply(7, dailyGoal);
    const EncouragingMessageKey key = EncouragingMessages::select(MessageFamily::weekly, steps, goal);
    return EncouragingMessages::localizedText(key, std::nullopt, saturatingSubtract(steps, goal), std::nullopt);
}

QString monthlyText(qint64 steps, qint64 dailyGoal, int daysInMonth)
{
    // The caller supplies the month's length: 8,000 a day over 30 days is 240,000, over 31 days
    // 248,000.
    const qint64 goal = saturatingMultiply(dailyGoal, daysInMonth);
    const EncouragingMessageKey key = EncouragingMessages::select(MessageFamily::monthly, steps, goal);
    return EncouragingMessages::localizedText(key, std::nullopt, saturatingSubtract(steps, goal), std::nullopt);
}

qint64 milestoneBand(qint64 steps)
{
    // The order must stay descending, since the first band reached is returned: 12,000 fails
    // 20,000 and 15,000 and gives 10,000. In ascending order it would stop at 3,000.
    static constexpr qint64 bands[] = {20000, 15000, 10000, 7000, 3000};
    for (qint64 band : bands) {
        if (steps >= band)
            return band;
    }
    return 0;
}

bool keepsDailyKey(EncouragingMessageKey key, qint64 oldSteps, qint64 newSteps, qint64 dailyGoal)
{
    // Crossing a milestone drops the line even if it still fits: 9,900 to 10,100 goes from band
    // 7,000 to band 10,000. Staying in a band is not enough either: with a goal of 8,000, going
    // from 7,700 to 8,100 stays in band 7,000 but passes the goal, which the test below catches.
    if (milestoneBand(oldSteps) != milestoneBand(newSteps))
        return false;
    // A day without a line keeps having none, as before.
    return key == EncouragingMessageKey::empty || shownDailyKey(key, newSteps, dailyGoal) == key;
}

EncouragingMessageKey shownDailyKey(EncouragingMessageKey key, qint64 steps, qint64 goal)
{
    // Figures that are no real day's (a negative count or goal) keep their line: no band speaks of them.
    if (key == EncouragingMessageKey::empty || steps < 0 || goal < 0)
        return key;
    // The division is done in doubles, so a goal of 0 gives infinity or NaN for `band` to place,
    // not an integer division by zero.
    const EncouragingMessages::Pool fitting = EncouragingMessages::pool(
        MessageFamily::daily, EncouragingMessages::band(static_cast<double>(steps) / static_cast<double>(goal)));
    const int ordinal = EncouragingMessages::ordinal(key);
    // A pool is a run of consecutive ordinals, with its end excluded: first 12 and count 5 cover
    // 12 to 16.
    if (ordinal >= fitting.firstOrdinal && ordinal < fitting.firstOrdinal + fitting.count)
        return key;
    // The remainder always lands inside the pool, and the same key always gets the same
    // replacement: with first 12 and count 5, ordinal 23 gives 12 + 3 = 15. The pool must not be
    // empty.
    return EncouragingMessages::fromOrdinal(fitting.firstOrdinal + ordinal % fitting.count);
}

} // namespace vexlo::StepMessages
