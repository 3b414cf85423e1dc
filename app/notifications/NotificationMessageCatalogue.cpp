/*
 * Turns a notification context into a title and a body, each drawn at random from fixed text
 * tables. defaultContent finds which kind of context it holds, picks a table for the title and one
 * for the body, translates the drawn texts and puts the values in place of their numbered markers.
 * Where an English text counts steps, withStepCounts adjusts the wording first, while the markers
 * are still in the text. The result depends on the caller's random generator, the installed
 * translations, the default locale and, for workout distances, the unit setting. The title is
 * drawn before the body, so a seeded generator gives the same pair again.
 */
#include "app/notifications/NotificationMessageCatalogue.h"

#include "app/settings/Settings.h"
#include "app/workouts/model/WorkoutType.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <array>
#include <cmath>

namespace vexlo {
namespace {

// One translatable text. QT_TRANSLATE_NOOP3 expands to a braced pair of source and comment, so the
// order of these two fields must stay as it is. The macro marks the text for extraction but
// translates nothing; that happens in translated(), at the time of use, so the tables can be
// constants built before any translator is installed.
struct Text
{
    // UTF-8 English text, which is both the lookup key and what the user sees when no translation
    // is found.
    const char* source;
    // The disambiguation part of the lookup key as well as a hint for translators. Editing it
    // detaches the translations already made for the text.
    const char* comment;
};

// clang-format off
const std::array<Text, 6> goalTitles{{
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🎯 Goal Crushed!", "Notification title: daily step goal reached"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🚀 Amazing!", "Notification title: daily step goal reached"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "⭐ Fantastic!", "Notification title: daily step goal reached"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "👑 Goal Champion!", "Notification title: daily step goal reached"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🔥 On Fire!", "Notification title: daily step goal reached"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "💪 Unstoppable!", "Notification title: daily step goal reached"),
}};

// Used when the step count is above the goal. The values are passed in the order steps, excess, so
// %1 and %2 keep those meanings in whatever order a text or its translation puts them.
const std::array<Text, 6> goalExceededBodies{{
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "You've walked %1 steps today - that's %2 steps beyond your goal!", "Notification body: daily goal exceeded; %1 steps today, %2 steps beyond the goal"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Amazing! %1 steps completed - you went %2 steps above and beyond!", "Notification body: daily goal exceeded; %1 steps today, %2 steps beyond the goal"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Incredible effort! You hit %1 steps, exceeding your goal by %2 steps!", "Notification body: daily goal exceeded; %1 steps today, %2 steps beyond the goal"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Outstanding! %1 steps logged - that's %2 bonus steps past your target!", "Notification body: daily goal exceeded; %1 steps today, %2 steps beyond the goal"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Fantastic! You crushed your goal with %1 steps, adding %2 extra steps!", "Notification body: daily goal exceeded; %1 steps today, %2 steps beyond the goal"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Impressive! %1 steps achieved - you surpassed your goal by %2 steps!", "Notification body: daily goal exceeded; %1 steps today, %2 steps beyond the goal"),
}};

// Used when the step count is not above the goal. %1 is filled with the goal rather than with the
// steps walked, so there is no second value to refer to.
const std::array<Text, 6> goalReachedBodies{{
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "You've successfully reached your daily goal of %1 steps. Keep up the great work!", "Notification body: daily goal reached; %1 is the goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Perfect! Your %1 step goal is complete. Well done!", "Notification body: daily goal reached; %1 is the goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Mission accomplished! %1 steps achieved. You're doing amazing!", "Notification body: daily goal reached; %1 is the goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Goal unlocked! %1 steps completed successfully. Great job!", "Notification body: daily goal reached; %1 is the goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Victory! You've hit your target of %1 steps. Celebrate this win!", "Notification body: daily goal reached; %1 is the goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Success! Your daily %1 step goal is officially conquered!", "Notification body: daily goal reached; %1 is the goal in steps"),
}};

// The table sizes are independent of each other: five titles here go with six bodies, since title
// and body are drawn separately and a title can meet any of the bodies.
const std::array<Text, 5> milestoneTitles{{
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🎯 Great Progress!", "Notification title: progress toward the daily step goal"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "⭐ Keep Moving!", "Notification title: progress toward the daily step goal"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🚀 You're Crushing It!", "Notification title: progress toward the daily step goal"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "💪 Keep It Up!", "Notification title: progress toward the daily step goal"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🏆 Making Progress!", "Notification title: progress toward the daily step goal"),
}};

// A text may use any subset of the four values and leave the others out. In "%4%" the first two
// characters are the marker and the last is a literal percent sign: at 7500 of 10000 steps it
// reads "75%".
const std::array<Text, 6> milestoneBodies{{
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "You've walked %1 steps today! Only %3 more to reach your %2 goal.", "Notification body: progress; %1 steps so far, %2 goal, %3 steps remaining, %4 percent of the goal"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Awesome! %1 steps completed - you're %4% of the way to your %2 goal!", "Notification body: progress; %1 steps so far, %2 goal, %3 steps remaining, %4 percent of the goal"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Great momentum! You've reached %1 steps, just %3 steps away from your target!", "Notification body: progress; %1 steps so far, %2 goal, %3 steps remaining, %4 percent of the goal"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "You're doing great! %1 steps down, %3 more to reach your %2 goal!", "Notification body: progress; %1 steps so far, %2 goal, %3 steps remaining, %4 percent of the goal"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Fantastic progress! %1 steps achieved - your %2 goal is within reach!", "Notification body: progress; %1 steps so far, %2 goal, %3 steps remaining, %4 percent of the goal"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Excellent pace! You've walked %1 steps - keep going to hit %2!", "Notification body: progress; %1 steps so far, %2 goal, %3 steps remaining, %4 percent of the goal"),
}};

// Chosen when the stored workout type is exactly "Running".
const std::array<Text, 6> runTitles{{
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🏃‍♂️ Run Complete!", "Notification title: a run finished"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "💨 Amazing Run!", "Notification title: a run finished"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🔥 Run Crushed!", "Notification title: a run finished"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "⚡ Fantastic Run!", "Notification title: a run finished"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🏆 Run Achievement!", "Notification title: a run finished"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "💪 Running Beast!", "Notification title: a run finished"),
}};

// Chosen when the stored workout type is exactly "Cycling".
const std::array<Text, 6> rideTitles{{
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🚴‍♀️ Ride Complete!", "Notification title: a bike ride finished"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "💨 Amazing Ride!", "Notification title: a bike ride finished"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🔥 Ride Crushed!", "Notification title: a bike ride finished"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "⚡ Fantastic Ride!", "Notification title: a bike ride finished"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🏆 Ride Achievement!", "Notification title: a bike ride finished"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "💪 Cycling Star!", "Notification title: a bike ride finished"),
}};

// The fallback titles for every type string other than the two with titles of their own, so the
// wording has to suit any activity.
const std::array<Text, 6> workoutTitles{{
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "💪 Workout Complete!", "Notification title: a workout finished"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "✨ Great Session!", "Notification title: a workout finished"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🌟 Finished!", "Notification title: a workout finished"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "👏 Nice Work!", "Notification title: a workout finished"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🎯 Achievement!", "Notification title: a workout finished"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🔥 Crushed It!", "Notification title: a workout finished"),
}};

// The marker numbers name values, not positions: the third text puts the distance first and the
// duration last, and still takes the same value list of duration, kind and distance.
const std::array<Text, 6> distanceBodies{{
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Great job! You completed a %1 %2 covering %3.", "Notification body: workout finished; %1 duration such as 12m 5s, %2 workout kind in lower case, %3 distance such as 5.23 km"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Awesome work! Your %1 %2 covered %3.", "Notification body: workout finished; %1 duration such as 12m 5s, %2 workout kind in lower case, %3 distance such as 5.23 km"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Well done! You finished a %3 %2 in %1.", "Notification body: workout finished; %1 duration such as 12m 5s, %2 workout kind in lower case, %3 distance such as 5.23 km"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Congratulations! %1 of %2 complete - %3 covered.", "Notification body: workout finished; %1 duration such as 12m 5s, %2 workout kind in lower case, %3 distance such as 5.23 km"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Excellent! Your %2 session: %1, %3.", "Notification body: workout finished; %1 duration such as 12m 5s, %2 workout kind in lower case, %3 distance such as 5.23 km"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Outstanding! You crushed a %1 %2 covering %3.", "Notification body: workout finished; %1 duration such as 12m 5s, %2 workout kind in lower case, %3 distance such as 5.23 km"),
}};

// Shares the first two values with the distance texts, but %3 is energy. The "Excellent!" text has
// the same English wording in both tables; only the differing comment keeps the two translation
// entries apart.
const std::array<Text, 6> calorieBodies{{
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Great job! You completed a %1 %2 burning %3.", "Notification body: workout finished; %1 duration such as 12m 5s, %2 workout kind in lower case, %3 energy such as 250 kcal"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Awesome work! Your %1 %2 burned %3.", "Notification body: workout finished; %1 duration such as 12m 5s, %2 workout kind in lower case, %3 energy such as 250 kcal"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Well done! You finished a %2 session - %1, %3 burned.", "Notification body: workout finished; %1 duration such as 12m 5s, %2 workout kind in lower case, %3 energy such as 250 kcal"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Congratulations! %1 of %2 complete - %3 burned.", "Notification body: workout finished; %1 duration such as 12m 5s, %2 workout kind in lower case, %3 energy such as 250 kcal"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Excellent! Your %2 session: %1, %3.", "Notification body: workout finished; %1 duration such as 12m 5s, %2 workout kind in lower case, %3 energy such as 250 kcal"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Outstanding! You crushed a %1 %2 burning %3.", "Notification body: workout finished; %1 duration such as 12m 5s, %2 workout kind in lower case, %3 energy such as 250 kcal"),
}};

// Serves the morning slot and is also what defaultContent falls back to for a slot that is neither
// afternoon nor evening.
const std::array<Text, 6> morningTitles{{
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🌅 New Day, New Steps!", "Notification title: morning walking reminder"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "☀️ Rise & Step!", "Notification title: morning walking reminder"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🚶 Ready to Move?", "Notification title: morning walking reminder"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🌤️ Good Morning!", "Notification title: morning walking reminder"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "✨ Fresh Start!", "Notification title: morning walking reminder"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🌞 Let's Get Moving!", "Notification title: morning walking reminder"),
}};

// %1 takes the goal with the locale's digit grouping, unlike the goal and milestone texts, which
// show plain digits.
const std::array<Text, 6> morningBodies{{
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Your %1-step goal awaits. A morning walk is a great head start!", "Notification body: morning walking reminder; %1 is the daily goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Start your day strong - even a 10-minute walk gets you moving toward %1 steps.", "Notification body: morning walking reminder; %1 is the daily goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "A great day starts with a walk. Your %1-step goal is waiting!", "Notification body: morning walking reminder; %1 is the daily goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Lace up and start stepping! Your %1-step goal is ready for you.", "Notification body: morning walking reminder; %1 is the daily goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "The best time to start walking is now. Your goal: %1 steps today.", "Notification body: morning walking reminder; %1 is the daily goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Morning energy is the best energy. Get a head start on your %1 steps!", "Notification body: morning walking reminder; %1 is the daily goal in steps"),
}};

const std::array<Text, 6> afternoonTitles{{
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🚶‍♂️ Time for a Walk?", "Notification title: afternoon walking reminder"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "☀️ Afternoon Check-In", "Notification title: afternoon walking reminder"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "💡 Quick Break?", "Notification title: afternoon walking reminder"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "👟 Keep Moving!", "Notification title: afternoon walking reminder"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🌤️ Midday Boost", "Notification title: afternoon walking reminder"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "💪 Stay Active!", "Notification title: afternoon walking reminder"),
}};

// The fourth text has no marker. The goal is passed to fill all the same, which simply leaves it
// unused.
const std::array<Text, 6> afternoonBodies{{
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "A lunch walk is a great way to stay on track for your %1-step goal!", "Notification body: afternoon walking reminder; %1 is the daily goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "A 15-minute walk adds ~1,500 steps. Keep moving toward your %1 goal!", "Notification body: afternoon walking reminder; %1 is the daily goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Take a break and stretch your legs - your %1-step goal is within reach.", "Notification body: afternoon walking reminder; %1 is the daily goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "A short afternoon walk can make a big difference. Keep it up!", "Notification body: afternoon walking reminder; %1 is the daily goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Stay active this afternoon - every step gets you closer to %1.", "Notification body: afternoon walking reminder; %1 is the daily goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "The afternoon is a great time for a walk. Your %1-step goal awaits!", "Notification body: afternoon walking reminder; %1 is the daily goal in steps"),
}};

const std::array<Text, 6> eveningTitles{{
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🌆 End Your Day Strong", "Notification title: evening walking reminder"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🚶 Evening Walk?", "Notification title: evening walking reminder"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🌙 Still Time Left", "Notification title: evening walking reminder"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🍃 Fresh Air Awaits", "Notification title: evening walking reminder"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "🌇 Sunset Stroll?", "Notification title: evening walking reminder"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "✨ Move at Your Pace", "Notification title: evening walking reminder"),
}};

// Only the first text mentions the goal; the other five ignore the value they are given.
const std::array<Text, 6> eveningBodies{{
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "An evening walk is a great way to unwind and get closer to your %1-step goal.", "Notification body: evening walking reminder; %1 is the daily goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "There's still time to add some steps. Every bit of movement counts!", "Notification body: evening walking reminder; %1 is the daily goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "A relaxing evening walk is good for both body and mind.", "Notification body: evening walking reminder; %1 is the daily goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "No pressure - even a 10-minute stroll adds to your daily total.", "Notification body: evening walking reminder; %1 is the daily goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Take a moment for yourself tonight. A short walk can be just what you need.", "Notification body: evening walking reminder; %1 is the daily goal in steps"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Fresh air and a few extra steps - the perfect way to end the day.", "Notification body: evening walking reminder; %1 is the daily goal in steps"),
}};

// Three titles and three bodies, drawn independently, so the entries at the same index are not a
// pair.
const std::array<Text, 3> appUnlockTitles{{
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Apps Unlocked!", "Notification title: the blocked apps are unlocked"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "You Did It!", "Notification title: the blocked apps are unlocked"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Goal Reached!", "Notification title: the blocked apps are unlocked"),
}};

// %1 is the step count reached, not the goal.
const std::array<Text, 3> appUnlockBodies{{
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "You hit %1 steps - your blocked apps are now available. Great job!", "Notification body: the blocked apps are unlocked; %1 is the step count reached"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "Nice work! %1 steps done, your apps are unlocked for the day.", "Notification body: the blocked apps are unlocked; %1 is the step count reached"),
    QT_TRANSLATE_NOOP3("NotificationMessageCatalogue", "%1 steps reached! Blocked apps are now accessible. Keep it up!", "Notification body: the blocked apps are unlocked; %1 is the step count reached"),
}};
// clang-format on

template <size_t N> const Text& pickText(const std::array<Text, N>& texts, QRandomGenerator& random)
{
    // bounded(N) gives 0 to N - 1, so the index stays inside the table. The reference points into
    // a table that lives as long as the program, so callers may keep it. An empty table would have
    // no valid index, hence each table needs at least one text.
    return texts[static_cast<size_t>(random.bounded(static_cast<quint32>(N)))];
}

// The context string here must match the one in the QT_TRANSLATE_NOOP3 entries, and the source and
// comment are passed exactly as stored, because the lookup uses all three. Without a matching
// translation it returns the English source, which withStepCounts relies on to recognise an
// untranslated text.
QString translated(const Text& text)
{
    return QCoreApplication::translate("NotificationMessageCatalogue", text.source, text.comment);
}

// Draws and translates in one step, for texts that need no singular form. Where the wording
// depends on a count, pickText is used instead, because withStepCounts needs the source text as
// well as its translation.
template <size_t N> QString pick(const std::array<Text, N>& texts, QRandomGenerator& random)
{
    return translated(pickText(texts, random));
}

/// Fills %1 .. %9 in one pass, so an inserted value is never read as a marker, and a text without a marker
/// for a value is left as it is.
QString fill(const QString& text, const QStringList& values)
{
    QString out;
    // Room for values that are longer than their two-character markers. It only saves
    // reallocations; a longer result still grows the string.
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The length check comes before the look at the next character, so a "%" at the very end
        // is copied as text. A marker is one digit long: "%12" is read as %1 followed by a literal
        // "2".
        if (c == u'%' && i + 1 < text.size() && text.at(i + 1).isDigit()) {
            const int index = text.at(i + 1).digitValue() - 1;
            // "%0" gives index -1, and a number beyond the list has no value; both fall through
            // and are copied unchanged.
            if (index >= 0 && index < values.size()) {
                out += values.at(index);
                // Steps over the digit, while the loop's own increment steps over the "%". Without
                // this the digit would appear after the inserted value.
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Digits without grouping, such as 12345, whatever the locale. Used for the goal and milestone
// texts; reminders and unlock texts use groupedInteger instead.
QString plain(qint64 value)
{
    return QString::number(value);
}

/// The English texts write "%2 steps" (or "%2 extra steps") whatever the count; a count of exactly one takes
/// "step". A translated text is left to its translation.
QString withStepCounts(const Text& source, const QList<qint64>& counts)
{
    QString text = translated(source);
    // A difference from the English source means a translation is in use. The patterns below know
    // only English word forms, so such a text is returned untouched.
    if (text != QString::fromUtf8(source.source))
        return text;
    // Position i in counts belongs to marker i + 1, so the caller must list the counts in the same
    // order as the values it later gives to fill.
    for (qsizetype i = 0; i < counts.size(); ++i) {
        if (counts.at(i) != 1)
            continue;
        // arg() replaces only the "%1" after the first "%", so for the second count the pattern
        // starts with a literal "%2". One optional lower-case word may stand between marker and
        // noun, which covers both "%2 steps" and "%2 bonus steps". The word boundary keeps longer
        // words that begin with "steps" from matching.
        const QRegularExpression steps(QStringLiteral("%%1((?: [a-z]+)?) steps\\b").arg(i + 1));
        // The marker and the optional word are put back and only the noun changes. With 10001
        // steps and a goal of 10000 the excess is 1, so "%2 extra steps" becomes "%2 extra step",
        // and fill can still replace the %2 afterwards.
        text.replace(steps, QStringLiteral("%%1\\1 step").arg(i + 1));
    }
    return text;
}

} // namespace

namespace NotificationTexts {

// Whole minutes and seconds, both rounded down: 725 gives "12m 5s" and 59.9 gives "59s". There is
// no hours part, so 3725 gives "62m 5s".
QString durationText(double seconds)
{
    // NaN, infinity, zero and negative values become 0 and are shown as "0s". The upper cap keeps
    // the conversions to qint64 below within range, since converting a double that does not fit is
    // undefined behaviour.
    const double total = std::isfinite(seconds) && seconds > 0 ? std::min(seconds, 1e12) : 0.0;
    const auto minutes = static_cast<qint64>(total / 60.0);
    const auto rest = static_cast<qint64>(total - static_cast<double>(minutes) * 60.0);
    if (minutes >= 1)
        return QStringLiteral("%1m %2s").arg(minutes).arg(rest);
    return QStringLiteral("%1s").arg(rest);
}

// Takes metres and shows two decimals in the chosen unit, so 5230 in metric units gives "5.23 km".
// asprintf formats with a decimal point regardless of the locale.
QString distanceText(double metres, UnitSystem unitSystem)
{
    const double kilometres = metres / 1000.0;
    const double shown = unitSystem == UnitSystem::imperial ? kilometres * Units::milesPerKilometer : kilometres;
    return QString::asprintf("%.2f", shown) + u' ' +
           (unitSystem == UnitSystem::imperial ? QStringLiteral("mi") : QStringLiteral("km"));
}

// Rounds to a whole number rather than cutting off: 249.6 gives "250 kcal".
QString caloriesText(double kilocalories)
{
    return QString::asprintf("%.0f kcal", kilocalories);
}

// Uses the default QLocale, so the separator follows the locale: 10000 is "10,000" in US English.
QString groupedInteger(qint64 value)
{
    return QLocale().toString(value);
}

} // namespace NotificationTexts

// Each branch makes two draws, title then body; the braced return lists keep that order too,
// because their elements are evaluated left to right. Adding or reordering draws changes what a
// seeded generator produces.
GeneratedNotification defaultContent(const NotificationContext& context, QRandomGenerator& random)
{
    using namespace NotificationContexts;
    if (const auto* goal = std::get_if<GoalAchievement>(&context)) {
        const QString title = pick(goalTitles, random);
        // Strictly greater, so the excess shown is at least 1: 10250 steps with a goal of 10000
        // report 250 beyond it. At exactly 10000 the goal-reached texts are used, which avoids
        // announcing 0 extra steps.
        if (goal->steps > goal->goal)
            return {title,
                    fill(withStepCounts(pickText(goalExceededBodies, random), {goal->steps, goal->steps - goal->goal}),
                         {plain(goal->steps), plain(goal->steps - goal->goal)})};
        return {title, fill(pick(goalReachedBodies, random), {plain(goal->goal)})};
    }
    if (const auto* m = std::get_if<Milestone>(&context)) {
        const QString title = pick(milestoneTitles, random);
        // The counts and the values share the order steps, goal, remaining. The percentage comes
        // last and only in the values, as it is not a number of steps and needs no singular form.
        return {title, fill(withStepCounts(pickText(milestoneBodies, random), {m->steps, m->goal, m->remaining}),
                            {plain(m->steps), plain(m->goal), plain(m->remaining), plain(m->percent)})};
    }
    if (const auto* w = std::get_if<WorkoutCompletion>(&context)) {
        const auto& workout = w->workout;
        // The typed value decides the kind name and which body table applies, while the title
        // below is chosen from the raw string. The two choices are independent: a type that tracks
        // distance but is neither "Running" nor "Cycling" gets a general title with a distance
        // body.
        const WorkoutType type = workoutTypeOrOther(workout.workoutType);
        QString title;
        if (workout.workoutType == QLatin1String("Running"))
            title = pick(runTitles, random);
        else if (workout.workoutType == QLatin1String("Cycling"))
            title = pick(rideTitles, random);
        else
            title = pick(workoutTitles, random);
        const QString duration = NotificationTexts::durationText(workout.duration);
        // Lower case because the name stands inside a sentence, as in "You completed a 12m 5s
        // run".
        const QString kind = localizedName(type).toLower();
        // Types that track distance report it, and the others report energy instead. The unit
        // setting is read at this moment, so text already produced keeps the unit it was written
        // with.
        if (tracksDistance(type))
            return {title, fill(pick(distanceBodies, random),
                                {duration, kind,
                                 NotificationTexts::distanceText(workout.distance, Settings::unitSystem().read())})};
        return {title, fill(pick(calorieBodies, random),
                            {duration, kind, NotificationTexts::caloriesText(workout.activeEngery)})};
    }
    if (const auto* r = std::get_if<DailyReminder>(&context)) {
        // Built once for the three slots. Bodies without a marker leave it unused.
        const QStringList goalText{NotificationTexts::groupedInteger(r->goal)};
        if (r->slot == DailyReminderTimeSlot::afternoon)
            return {pick(afternoonTitles, random), fill(pick(afternoonBodies, random), goalText)};
        if (r->slot == DailyReminderTimeSlot::evening)
            return {pick(eveningTitles, random), fill(pick(eveningBodies, random), goalText)};
        return {pick(morningTitles, random), fill(pick(morningBodies, random), goalText)};
    }
    // The last remaining alternative. A new context type added without a branch above would arrive
    // here, and std::get would throw std::bad_variant_access.
    const auto& unlock = std::get<AppUnlock>(context);
    return {pick(appUnlockTitles, random),
            fill(pick(appUnlockBodies, random), {NotificationTexts::groupedInteger(unlock.steps)})};
}

} // namespace vexlo
