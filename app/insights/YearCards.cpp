/*
 * Turns a year's figures into the texts, colours and numbers the insights cards show. The
 * functions are stateless and share a few small rules: one decides when two figures count as
 * balanced, another picks a wording from the remainder of a figure, so the same figures give the
 * same sentence again. Sentences are built as runs, with the emphasised words apart from the words
 * around them. Weekdays appear in two numberings, Sunday first in the data and Monday first in Qt,
 * and are converted wherever a day's name is needed.
 */
#include "app/insights/YearCards.h"

#include "app/foundation/CountText.h"
#include "app/insights/InsightsFormat.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>
#include <QLocale>

#include <array>
#include <cmath>
#include <cstdlib>

namespace vexlo::insights {

namespace {

// Free functions have no class to lend a translation context, so it is named here. The same
// context must stand in the QT_TRANSLATE_NOOP marks below, or their texts are not found. The
// comment is part of the lookup key: it lets "You're a " be translated differently for each
// sentence it begins.
QString tr(const char* source, const char* comment = nullptr)
{
    return QCoreApplication::translate("YearCards", source, comment);
}

// The run gets the secondary role, not Role::plain: in these sentences the words around the
// highlight are the dimmed ones. Role::plain is used in this code by the fallback chart title
// alone.
TextRun plain(const QString& text)
{
    return {text, TextRun::Role::secondary};
}

TextRun highlight(const QString& text)
{
    return {text, TextRun::Role::highlight};
}

/// Rows 0 ... n − 2 by the truncated remainder; the last row for the last remainder and every negative one.
int variant(qint64 index, int count)
{
    // C++ keeps the dividend's sign: 12 of 5 rows gives row 2, -3 gives the remainder -3 and so
    // the last row, 4, while -5 gives remainder 0 and row 0. This differs from a wrapping modulo,
    // which would send -3 to row 2.
    const qint64 remainder = index % count;
    return remainder >= 0 ? static_cast<int>(remainder) : count - 1;
}

} // namespace

// The index may grow without limit, as it is folded into eight messages: 9 gives the same text as
// 1. The last message is a bare symbol and needs no translation.
QString receiptTotalMessage(qint64 messageIndex)
{
    switch (nonNegativeModulo(messageIndex, 8)) {
    case 0:
        return tr("PRICELESS 💎", "Receipt total message - priceless");
    case 1:
        return tr("INVALUABLE ✨", "Receipt total message - invaluable");
    case 2:
        return tr("BEYOND MEASURE 📈", "Receipt total message - beyond measure");
    case 3:
        return tr("OFF THE CHARTS 🔥", "Receipt total message - off the charts");
    case 4:
        return tr("10/10 🌟", "Receipt total message - perfect score");
    case 5:
        return tr("100% EARNED 💪", "Receipt total message - earned");
    case 6:
        return tr("PURE GOLD 🥇", "Receipt total message - pure gold");
    default:
        return QStringLiteral("∞");
    }
}

// Folded into eight like the receipt's message, so one index picks the same position in both
// lists. A ninth message needs the divisor raised along with a new case.
QString boardingMessage(qint64 messageIndex)
{
    switch (nonNegativeModulo(messageIndex, 8)) {
    case 0:
        return tr("READY FOR TAKEOFF 🛫", "Boarding message - ready for takeoff");
    case 1:
        return tr("FIRST CLASS FITNESS ✨", "Boarding message - first class");
    case 2:
        return tr("CLEARED FOR GAINS 💪", "Boarding message - cleared for gains");
    case 3:
        return tr("DESTINATION: STRONG 🎯", "Boarding message - destination strong");
    case 4:
        return tr("FLIGHT STATUS: CRUSHED IT 🔥", "Boarding message - crushed it");
    case 5:
        return tr("ELITE MEMBER 👑", "Boarding message - elite member");
    case 6:
        return tr("FREQUENT FLYER 🌟", "Boarding message - frequent flyer");
    default:
        return tr("MILES AHEAD ✈️", "Boarding message - miles ahead");
    }
}

QString passportStampFooter(int year, int currentYear)
{
    return year == currentYear ? tr("AWAITS", "Passport stamp footer") : tr("COMPLETE", "Passport stamp footer");
}

QString passportStampYear(int year)
{
    return tr("✦ %1 ✦", "Passport stamp year").arg(yearText(year));
}

// Steps choose the band first, and workouts count only when the steps fall below the third
// threshold. The thresholds are 365 days of 10,000, 7,000 and 5,000 steps, compared with the total
// as it stands, however much of the year has passed. With 2,600,000 steps and 81 workouts the band
// is 1 and the entry is 2,600,081 mod 4 = 1, "You showed up and crushed it!".
SignOff motivationalSignOff(qint64 totalSteps, qint64 totalWorkouts, int shownYear, int currentYear)
{
    struct Entry
    {
        const char* text;
        const char* emoji;
    };
    struct Band
    {
        // Handed to the translation together with whichever of the band's entries is picked.
        const char* comment;
        std::array<Entry, 4> entries;
    };
    // clang-format off
    static const std::array<Band, 5> bands{{
        {"Motivational sign-off for 10k+ steps/day", {{{QT_TRANSLATE_NOOP("YearCards", "You're a walking legend!"), "🏆"}, {QT_TRANSLATE_NOOP("YearCards", "Unstoppable! Keep conquering!"), "🔥"}, {QT_TRANSLATE_NOOP("YearCards", "Your feet deserve a trophy!"), "👟"}, {QT_TRANSLATE_NOOP("YearCards", "Champion walker right here!"), "🥇"}}}},
        {"Motivational sign-off for 7k+ steps/day", {{{QT_TRANSLATE_NOOP("YearCards", "Amazing progress this year!"), "⭐"}, {QT_TRANSLATE_NOOP("YearCards", "You showed up and crushed it!"), "💪"}, {QT_TRANSLATE_NOOP("YearCards", "Your dedication is inspiring!"), "✨"}, {QT_TRANSLATE_NOOP("YearCards", "What a journey it's been!"), "🌟"}}}},
        {"Motivational sign-off for 5k+ steps/day", {{{QT_TRANSLATE_NOOP("YearCards", "Every step counted!"), "👣"}, {QT_TRANSLATE_NOOP("YearCards", "Solid year of movement!"), "🎯"}, {QT_TRANSLATE_NOOP("YearCards", "You kept moving forward!"), "🚶"}, {QT_TRANSLATE_NOOP("YearCards", "Progress over perfection!"), "💫"}}}},
        {"Motivational sign-off for 50+ workouts", {{{QT_TRANSLATE_NOOP("YearCards", "Your workouts made the difference!"), "🏋️"}, {QT_TRANSLATE_NOOP("YearCards", "Consistency is your superpower!"), "⚡"}, {QT_TRANSLATE_NOOP("YearCards", "You showed up when it mattered!"), "🎖️"}, {QT_TRANSLATE_NOOP("YearCards", "Dedication level: impressive!"), "🌈"}}}},
        {"Motivational sign-off default", {{{QT_TRANSLATE_NOOP("YearCards", "Here's to more steps ahead!"), "🌱"}, {QT_TRANSLATE_NOOP("YearCards", "Every journey starts somewhere!"), "🛤️"}, {QT_TRANSLATE_NOOP("YearCards", "The best is yet to come!"), "🌅"}, {QT_TRANSLATE_NOOP("YearCards", "Keep going, you've got this!"), "💚"}}}},
    }};
    // clang-format on
    const size_t band = totalSteps >= 3650000   ? 0
                        : totalSteps >= 2555000 ? 1
                        : totalSteps >= 1825000 ? 2
                        : totalWorkouts >= 50   ? 3
                                                : 4;
    // The divisor 4 matches the number of entries in a band. The same index also picks the
    // next-year line of a past year, so the two lines change together.
    const auto index = static_cast<size_t>(nonNegativeModulo(totalSteps + totalWorkouts, 4));
    const Entry& entry = bands[band].entries[index];
    SignOff signOff;
    // The table holds source texts, merely marked for translation; the lookup happens here on each
    // call, so the static table does not fix a language. The emoji is added afterwards and stays
    // out of the translators' text.
    signOff.sentence = tr(entry.text, bands[band].comment) + QString::fromUtf8(entry.emoji);
    const QString next = yearText(shownYear + 1);
    // A past year gets one of four lines about the year after it; the current year, or a later
    // one, gets the one fixed line.
    if (shownYear < currentYear) {
        switch (index) {
        case 0:
            signOff.nextYearLine =
                tr("Keep moving forward in %1!", "Year sign-off encouraging progress next year").arg(next);
            break;
        case 1:
            signOff.nextYearLine =
                tr("Here's to crushing %1!", "Year sign-off encouraging success next year").arg(next);
            break;
        case 2:
            signOff.nextYearLine =
                tr("Make %1 even better!", "Year sign-off encouraging improvement next year").arg(next);
            break;
        default:
            signOff.nextYearLine =
                tr("Your %1 adventure awaits!", "Year sign-off encouraging new adventures next year").arg(next);
            break;
        }
    } else {
        signOff.nextYearLine = tr("See you in %1!", "Year sign-off looking forward to next year").arg(next);
    }
    return signOff;
}

// The allowed gap is a tenth of the larger figure, rounded down, and the limit itself still counts
// as balanced: 100 and 90 are balanced, 100 and 89 are not. Below 20 the gap is 1, since a tenth
// would be 0 for figures under 10 and demand equality. So 15 and 14 are balanced, and so are 1 and
// 0, or 0 and 0.
bool isBalanced(qint64 a, qint64 b)
{
    const qint64 larger = std::max(a, b);
    const qint64 threshold = larger < 20 ? 1 : larger / 10;
    return std::llabs(a - b) <= threshold;
}

// The left side's share of the sum, from 0 to 1 for figures that are not negative: 30 and 10 give
// 0.75. With nothing to divide the split is drawn even, which also avoids a division by zero.
double splitRatio(qint64 left, qint64 right)
{
    const qint64 sum = left + right;
    return sum > 0 ? static_cast<double>(left) / static_cast<double>(sum) : 0.5;
}

std::pair<int, int> splitPercents(qint64 left, qint64 right)
{
    // Without data both sides read 50, in step with the 0.5 that splitRatio gives for the same
    // input.
    if (left + right < 1)
        return {50, 50};
    // Each side is rounded on its own, halves upward, so the pair need not add up to 100: 1 and 7
    // are 12.5 % and 87.5 % and give 13 and 88.
    return {static_cast<int>(std::round(splitRatio(left, right) * 100)),
            static_cast<int>(std::round(splitRatio(right, left) * 100))};
}

QString weekdayPluralName(int qtDay)
{
    // The titles speak of the day in general ("Saturdays are your power days!"): the calendar gives only the
    // singular, so the plural is a text of its own.
    struct Plural
    {
        const char* source;
        const char* comment;
    };
    // The order is Qt's, Monday first, because the day's number less one is the index.
    // QT_TRANSLATE_NOOP3 expands to a braced pair of source and comment, which is what fills a
    // Plural.
    static constexpr std::array<Plural, 7> plurals{{
        QT_TRANSLATE_NOOP3("YearCards", "Mondays", "Weekday in the plural, as in 'Mondays are your power days!'"),
        QT_TRANSLATE_NOOP3("YearCards", "Tuesdays", "Weekday in the plural, as in 'Tuesdays are your power days!'"),
        QT_TRANSLATE_NOOP3("YearCards", "Wednesdays", "Weekday in the plural, as in 'Wednesdays are your power days!'"),
        QT_TRANSLATE_NOOP3("YearCards", "Thursdays", "Weekday in the plural, as in 'Thursdays are your power days!'"),
        QT_TRANSLATE_NOOP3("YearCards", "Fridays", "Weekday in the plural, as in 'Fridays are your power days!'"),
        QT_TRANSLATE_NOOP3("YearCards", "Saturdays", "Weekday in the plural, as in 'Saturdays are your power days!'"),
        QT_TRANSLATE_NOOP3("YearCards", "Sundays", "Weekday in the plural, as in 'Sundays are your power days!'"),
    }};
    // Checked before the lookup, as at() throws outside the array; a number that is no weekday
    // gives an empty name.
    if (qtDay < 1 || qtDay > 7)
        return {};
    const Plural& entry = plurals.at(std::size_t(qtDay - 1));
    return tr(entry.source, entry.comment);
}

// Gives seven entries in the order the chart draws them, whatever days `totals` holds: a missing
// day counts 0 steps. The keys of `totals` and the weekday in the result run from Sunday 1 to
// Saturday 7.
QList<WeekdaySteps> weekdayBreakdownData(const QMap<int, qint64>& totals, const QString& weekStartsOn)
{
    const QLocale locale;
    // The match is exact; any other text, an empty one included, starts the week on Sunday.
    const bool monday = weekStartsOn == QLatin1String("Monday");
    QList<WeekdaySteps> data;
    for (int i = 0; i < 7; ++i) {
        // For a Monday start, i = 0 gives 2 (Monday) and i = 6 wraps round to 1 (Sunday). For a
        // Sunday start the weekday is simply i + 1.
        const int weekday = monday ? static_cast<int>(nonNegativeModulo(i + 1, 7)) + 1 : i + 1;
        // Qt numbers Monday 1 ... Sunday 7.
        const int qtDay = weekday == 1 ? 7 : weekday - 1;
        data.append({weekday, locale.standaloneDayName(qtDay, QLocale::ShortFormat), totals.value(weekday, 0)});
    }
    return data;
}

// Names the day with the most steps in one of five wordings, chosen by that day's total: 70,003
// steps leave remainder 3 and give "[Day]s bring out your best!". The wording therefore changes as
// the total grows.
TextRuns weekdayChartTitle(const QList<WeekdaySteps>& data)
{
    if (data.isEmpty())
        return {{tr("Your weekly rhythm", "Fallback chart title when no best day"), TextRun::Role::plain}};
    qint64 maxSteps = data.first().steps;
    for (const auto& entry : data)
        maxSteps = std::max(maxSteps, entry.steps);
    // The maximum was taken from this same list, so the search finds an entry and the result can
    // be used without a check. Equal days go to the first in the list, which makes the week's
    // start decide a tie.
    const auto best = std::find_if(data.cbegin(), data.cend(), [&](const auto& e) { return e.steps == maxSteps; });
    const int qtDay = best->weekday == 1 ? 7 : best->weekday - 1;
    const QString day = weekdayPluralName(qtDay);
    switch (variant(maxSteps, 5)) {
    case 0:
        return {plain(tr("You shine brightest on ", "Chart insight: 'You shine brightest on [Day]s!'")), highlight(day),
                plain(tr("! ✨", "Chart insight suffix with sparkle emoji"))};
    case 1:
        return {highlight(day),
                plain(tr(" are your power days! 💪", "Chart insight suffix: '[Day]s are your power days!'"))};
    case 2:
        return {plain(tr("You crush it on ", "Chart insight: 'You crush it on [Day]s!'")), highlight(day),
                plain(tr("! 🔥", "Chart insight suffix with fire emoji"))};
    case 3:
        return {highlight(day),
                plain(tr(" bring out your best! 🌟", "Chart insight suffix: '[Day]s bring out your best!'"))};
    default:
        return {plain(tr("You're unstoppable on ", "Chart insight: 'You're unstoppable on [Day]s!'")), highlight(day),
                plain(tr("! 🚀", "Chart insight suffix with rocket emoji"))};
    }
}

// Takes averages per day rather than totals, since a week has five weekdays against two weekend
// days. 8,000 and 7,300 differ by 700, within the tenth of 800, and are balanced. 9,000 and 7,001
// are not: their sum, 16,001, leaves remainder 1 and gives "You 💼 hustle hard during the week!".
TextRuns weekdayVerdict(qint64 weekdayAvg, qint64 weekendAvg)
{
    if (isBalanced(weekdayAvg, weekendAvg))
        return {plain(tr("You keep a ", "Steps balanced: 'You keep a ⚖️ perfect balance all week!'")),
                highlight(tr("⚖️ perfect balance", "Steps balanced highlight")),
                plain(tr(" all week!", "Steps balanced suffix"))};
    const QString bang = tr("!");
    const int row = variant(weekdayAvg + weekendAvg, 5);
    // Equal averages have already left as balanced, so one comparison settles the side and the
    // switch after this block belongs to the weekend.
    if (weekendAvg < weekdayAvg) {
        switch (row) {
        case 0:
            return {plain(tr("You're a ", "Steps weekday: 'You're a 💼 weekday warrior!'")),
                    highlight(tr("💼 weekday warrior", "Steps weekday highlight - weekday warrior")), plain(bang)};
        case 1:
            return {plain(tr("You ", "Steps weekday: 'You 💼 hustle hard during the week!'")),
                    highlight(tr("💼 hustle hard", "Steps weekday highlight - hustle hard")),
                    plain(tr(" during the week!", "Steps weekday suffix - during the week"))};
        case 2:
            return {plain(tr("Weekdays are your ", "Steps weekday: 'Weekdays are your 💼 prime time!'")),
                    highlight(tr("💼 prime time", "Steps weekday highlight - prime time")), plain(bang)};
        case 3:
            return {plain(tr("You ", "Steps weekday: 'You 💼 own the workweek!'")),
                    highlight(tr("💼 own the workweek", "Steps weekday highlight - own the workweek")), plain(bang)};
        default:
            return {plain(tr("The ", "Steps weekday: 'The 💼 grind keeps you moving!'")),
                    highlight(tr("💼 grind", "Steps weekday highlight - grind")),
                    plain(tr(" keeps you moving!", "Steps weekday suffix - keeps you moving"))};
        }
    }
    switch (row) {
    case 0:
        return {plain(tr("You're a ", "Steps weekend: 'You're a 🌴 weekend wanderer!'")),
                highlight(tr("🌴 weekend wanderer", "Steps weekend highlight - weekend wanderer")), plain(bang)};
    case 1:
        return {plain(tr("Weekends are your ", "Steps weekend: 'Weekends are your 🌴 time to shine!'")),
                highlight(tr("🌴 time to shine", "Steps weekend highlight - time to shine")), plain(bang)};
    case 2:
        return {plain(tr("You ", "Steps weekend: 'You 🌴 live for the weekend!'")),
                highlight(tr("🌴 live for the weekend", "Steps weekend highlight - live for the weekend")), plain(bang)};
    case 3:
        return {plain(tr("The ", "Steps weekend: 'The 🌴 weekend vibes fuel your steps!'")),
                highlight(tr("🌴 weekend vibes", "Steps weekend highlight - weekend vibes")),
                plain(tr(" fuel your steps!", "Steps weekend suffix - fuel your steps"))};
    default:
        return {plain(tr("You ", "Steps weekend: 'You 🌴 step it up on weekends!'")),
                highlight(tr("🌴 step it up", "Steps weekend highlight - step it up")),
                plain(tr(" on weekends!", "Steps weekend suffix - on weekends"))};
    }
}

// The result is either a system colour's name or a "#RRGGBB" value, and whoever resolves it must
// accept both. The keys are stored kind names, not translated ones, plus the "Strength" that
// mergedTypes makes of its two strength kinds. A kind that is not listed is gray.
QString workoutTypeColorName(const QString& type)
{
    static const QHash<QString, QString> colors{
        {"Walking", "systemBlue"},     {"Running", "systemPurple"},      {"Cycling", "systemGreen"},
        {"Swimming", "systemCyan"},    {"Hiking", "systemMint"},         {"HIIT", "systemRed"},
        {"Strength", "systemOrange"},  {"Yoga", "systemIndigo"},         {"Pilates", "systemPink"},
        {"Elliptical", "systemTeal"},  {"Rowing", "systemMint"},         {"Dance", "#CC3399"},
        {"Badminton", "systemYellow"}, {"Cooldown", "systemGray"},       {"Core Training", "systemOrange"},
        {"Jump Rope", "systemPink"},   {"Mixed Cardio", "systemPurple"}, {"Pickleball", "systemGreen"},
        {"Soccer", "systemGreen"},     {"Surfing", "systemCyan"},        {"Table Tennis", "systemRed"},
    };
    return colors.value(type, QStringLiteral("systemGray"));
}

// Folds the two strength kinds into one and sorts by count, largest first. Running 5, Traditional
// Strength Training 3 and Functional Strength Training 4 become Strength 7 and Running 5; with a
// limit of 1 only Strength is left. A limit of 0 or less keeps the whole list, kinds with no
// workouts included.
QList<TypeShare> mergedTypes(const QList<TypeCount>& breakdown, int limit)
{
    // A QHash has no dependable order, so the order of first appearance is kept beside it; the
    // stable sort below then leaves kinds with equal counts in that order.
    QList<QString> order;
    QHash<QString, qint64> counts;
    for (const auto& entry : breakdown) {
        const bool strength = entry.type == QLatin1String("Traditional Strength Training") ||
                              entry.type == QLatin1String("Functional Strength Training");
        const QString name = strength ? QStringLiteral("Strength") : entry.type;
        if (!counts.contains(name))
            order.append(name);
        // The first access creates the entry with 0, which is why the test for a new name has to
        // come before it.
        counts[name] += entry.count;
    }
    QList<TypeShare> shares;
    for (const auto& type : order) {
        const WorkoutType kind = workoutTypeOrOther(type);
        shares.append(
            {type, localizedName(kind), counts.value(type), symbolName(kind, false), workoutTypeColorName(type)});
    }
    std::stable_sort(shares.begin(), shares.end(), [](const auto& a, const auto& b) { return a.count > b.count; });
    if (limit > 0) {
        // Empty kinds go before the cut, so a short list is not padded with kinds that have no
        // workouts. The sort has to come first as well, or the cut would drop kinds by position
        // instead of by count.
        shares.erase(std::remove_if(shares.begin(), shares.end(), [](const auto& s) { return s.count <= 0; }),
                     shares.end());
        if (shares.size() > limit)
            shares.resize(limit);
    }
    return shares;
}

TextRuns mostCommonTypeSentence(const QString& type, qint64 totalWorkouts)
{
    // The kind's display name, never its stored name.
    const TextRun name{localizedName(workoutTypeOrOther(type)), TextRun::Role::highlight};
    // The wording follows the year's total of workouts, not the count of this kind: 23 workouts
    // leave remainder 3 and give "[workout] for the win!".
    switch (variant(totalWorkouts, 5)) {
    case 0:
        return {name, plain(tr(" leads the pack!🥇", "Most common workout suffix: '[workout] leads the pack!'"))};
    case 1:
        return {name, plain(tr(" is your jam!🥇", "Most common workout suffix: '[workout] is your jam!'"))};
    case 2:
        return {plain(tr("You crush it with ", "Most common workout prefix: 'You crush it with [workout]!'")), name,
                plain(tr("🥇!", "Most common workout emoji suffix"))};
    case 3:
        return {name, plain(tr(" for the win!🥇", "Most common workout suffix: '[workout] for the win!'"))};
    default:
        return {plain(tr("You're all about ", "Most common workout prefix: 'You're all about [workout]!'")), name,
                plain(tr("🥇!", "Most common workout emoji suffix"))};
    }
}

// Compares the two counts with the same balance rule as the steps. 12 outdoor and 3 indoor
// workouts are far apart, and their sum of 15 leaves remainder 0, "You're a 🌳 nature lover!". With
// no workouts in either place the balanced sentence is returned, so a caller that wants another
// text for that case must test for it first.
TextRuns locationSentence(qint64 outdoorCount, qint64 indoorCount)
{
    if (isBalanced(outdoorCount, indoorCount))
        return {plain(tr("You keep a ",
                         "Location insight: 'You keep a ⚖️ perfect balance between indoor and outdoor!'")),
                highlight(tr("⚖️ perfect balance", "Location insight highlight - perfect balance")),
                plain(tr(" between indoor and outdoor!", "Location insight suffix - between indoor and outdoor"))};
    const QString bang = tr("!");
    const int row = variant(outdoorCount + indoorCount, 5);
    if (indoorCount < outdoorCount) {
        switch (row) {
        case 0:
            return {plain(tr("You're a ", "Outdoor insight: 'You're a 🌳 nature lover!'")),
                    highlight(tr("🌳 nature lover", "Outdoor insight highlight - nature lover")), plain(bang)};
        case 1:
            return {plain(tr("You ", "Outdoor insight: 'You ☀️ thrive outdoors!'")),
                    highlight(tr("☀️ thrive outdoors", "Outdoor insight highlight - thrive outdoors")),
                    plain(bang)};
        case 2:
            return {plain(tr("Fresh air is your ", "Outdoor insight: 'Fresh air is your 🍃 superpower!'")),
                    highlight(tr("🍃 superpower", "Outdoor insight highlight - superpower")), plain(bang)};
        case 3:
            return {plain(tr("You ", "Outdoor insight: 'You 🏞️ embrace the elements!'")),
                    highlight(tr("🏞️ embrace the elements", "Outdoor insight highlight - embrace the elements")),
                    plain(bang)};
        default:
            return {plain(tr("The ", "Outdoor insight: 'The 🌤️ great outdoors calls you!'")),
                    highlight(tr("🌤️ great outdoors", "Outdoor insight highlight - great outdoors")),
                    plain(tr(" calls you!", "Outdoor insight suffix - calls you"))};
        }
    }
    // Reached when there are more indoor workouts than outdoor ones, the remaining case after the
    // two tests above.
    switch (row) {
    case 0:
        return {plain(tr("You're a ", "Indoor insight: 'You're a 🏠 gym enthusiast!'")),
                highlight(tr("🏠 gym enthusiast", "Indoor insight highlight - gym enthusiast")), plain(bang)};
    case 1:
        return {plain(tr("You ", "Indoor insight: 'You 🏋️ crush it indoors!'")),
                highlight(tr("🏋️ crush it indoors", "Indoor insight highlight - crush it indoors")), plain(bang)};
    case 2:
        return {plain(tr("Indoor training is your ", "Indoor insight: 'Indoor training is your 💪 zone!'")),
                highlight(tr("💪 zone", "Indoor insight highlight - zone")), plain(bang)};
    case 3:
        return {plain(tr("You ", "Indoor insight: 'You 🎯 stay focused indoors!'")),
                highlight(tr("🎯 stay focused indoors", "Indoor insight highlight - stay focused indoors")),
                plain(bang)};
    default:
        return {plain(tr("The ", "Indoor insight: 'The 🏠 controlled environment suits you!'")),
                highlight(tr("🏠 controlled environment", "Indoor insight highlight - controlled environment")),
                plain(tr(" suits you!", "Indoor insight suffix - suits you"))};
    }
}

TextRuns timingSentence(qint64 weekdayCount, qint64 weekendCount)
{
    // Has to come before the balance test, which takes 0 and 0 for balanced and would praise a
    // year without workouts as consistent.
    if (weekdayCount + weekendCount == 0)
        return {plain(tr("No workouts recorded yet", "Empty state when no workouts recorded"))};
    if (isBalanced(weekdayCount, weekendCount))
        return {plain(tr("You train ", "Timing insight: 'You train ⚖️ consistently all week!'")),
                highlight(tr("⚖️ consistently", "Timing insight highlight - consistently")),
                plain(tr(" all week!", "Timing insight suffix - all week"))};
    const QString bang = tr("!");
    // 4 weekday and 10 weekend workouts make 14, remainder 4, and so the last weekend wording,
    // "You 🌴 train harder on weekends!".
    const int row = variant(weekdayCount + weekendCount, 5);
    if (weekendCount < weekdayCount) {
        switch (row) {
        case 0:
            return {plain(tr("You're a ", "Timing insight: 'You're a 💼 weekday athlete!'")),
                    highlight(tr("💼 weekday athlete", "Timing insight highlight - weekday athlete")), plain(bang)};
        case 1:
            return {plain(tr("You ", "Timing insight: 'You 💼 crush it during the week!'")),
                    highlight(tr("💼 crush it", "Timing insight highlight - crush it")),
                    plain(tr(" during the week!", "Timing insight suffix - during the week"))};
        case 2:
            return {plain(tr("Weekdays are your ", "Timing insight: 'Weekdays are your 💼 training days!'")),
                    highlight(tr("💼 training days", "Timing insight highlight - training days")), plain(bang)};
        case 3:
            return {plain(tr("You ", "Timing insight: 'You 💼 sweat through the workweek!'")),
                    highlight(tr("💼 sweat through", "Timing insight highlight - sweat through")),
                    plain(tr(" the workweek!", "Timing insight suffix - the workweek"))};
        default:
            return {plain(tr("The ", "Timing insight: 'The 💼 daily grind keeps you fit!'")),
                    highlight(tr("💼 daily grind", "Timing insight highlight - daily grind")),
                    plain(tr(" keeps you fit!", "Timing insight suffix - keeps you fit"))};
        }
    }
    switch (row) {
    case 0:
        return {plain(tr("You're a ", "Timing insight: 'You're a 🌴 weekend warrior!'")),
                highlight(tr("🌴 weekend warrior", "Timing insight highlight - weekend warrior")), plain(bang)};
    case 1:
        return {plain(tr("Weekends are your ", "Timing insight: 'Weekends are your 🌴 gym time!'")),
                highlight(tr("🌴 gym time", "Timing insight highlight - gym time")), plain(bang)};
    case 2:
        return {plain(tr("You ", "Timing insight: 'You 🌴 go hard on weekends!'")),
                highlight(tr("🌴 go hard", "Timing insight highlight - go hard")),
                plain(tr(" on weekends!", "Timing insight suffix - on weekends"))};
    case 3:
        return {plain(tr("The ", "Timing insight: 'The 🌴 weekend vibes fuel your workouts!'")),
                highlight(tr("🌴 weekend vibes", "Timing insight highlight - weekend vibes")),
                plain(tr(" fuel your workouts!", "Timing insight suffix - fuel your workouts"))};
    default:
        return {plain(tr("You ", "Timing insight: 'You 🌴 train harder on weekends!'")),
                highlight(tr("🌴 train harder", "Timing insight highlight - train harder")),
                plain(tr(" on weekends!", "Timing insight suffix - on weekends"))};
    }
}

// Adds up the workouts of the whole week by part of the day and returns the fullest part. The
// parts are the hours 4 to 7, 8 to 11, 12 to 14, 15 to 20, and 21 to 3 across midnight. They
// differ in length and are compared by plain totals, not by workouts per hour.
TrainingPersona trainingPersona(const TrainingClock& clock)
{
    std::array<qint64, 5> totals{};
    for (const auto& row : clock.counts) {
        for (int hour = 0; hour < 24; ++hour) {
            const int persona = hour >= 4 && hour <= 7     ? 0
                                : hour >= 8 && hour <= 11  ? 1
                                : hour >= 12 && hour <= 14 ? 2
                                : hour >= 15 && hour <= 20 ? 3
                                                           : 4;
            totals[persona] += row[hour];
        }
    }
    int best = 0;
    for (int persona = 1; persona < 5; ++persona) {
        // A later part must be strictly fuller to win, so a tie goes to the earlier one: 3
        // workouts at 7 and 3 at 18 give part 0. A clock without workouts gives part 0 too.
        if (totals[persona] > totals[best])
            best = persona;
    }
    // The part's number becomes the enum value directly, so the numbers given to the hours above
    // must follow the order of TrainingPersona.
    return static_cast<TrainingPersona>(best);
}

// The article belongs to the words before the highlight ("You're an " or "You're a "), which is
// why each persona has its own opening text instead of sharing one.
TextRuns personaLine(TrainingPersona persona)
{
    const QString bang = tr("!");
    switch (persona) {
    case TrainingPersona::earlyBird:
        return {plain(tr("You're an ", "Training clock persona: 'You're an 🌅 early bird!'")),
                highlight(tr("🌅 early bird", "Training clock persona highlight - early bird")), plain(bang)};
    case TrainingPersona::morningMover:
        return {plain(tr("You're a ", "Training clock persona: 'You're a ☀️ morning mover!'")),
                highlight(tr("☀️ morning mover", "Training clock persona highlight - morning mover")), plain(bang)};
    case TrainingPersona::lunchBreak:
        return {plain(tr("You're a ", "Training clock persona: 'You're a 🥪 lunch-break athlete!'")),
                highlight(tr("🥪 lunch-break athlete", "Training clock persona highlight - lunch-break athlete")),
                plain(bang)};
    case TrainingPersona::afterWork:
        return {plain(tr("You're an ", "Training clock persona: 'You're an 🌆 after-work athlete!'")),
                highlight(tr("🌆 after-work athlete", "Training clock persona highlight - after-work athlete")),
                plain(bang)};
    case TrainingPersona::nightOwl:
        return {plain(tr("You're a ", "Training clock persona: 'You're a 🦉 night owl!'")),
                highlight(tr("🦉 night owl", "Training clock persona highlight - night owl")), plain(bang)};
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, which
    // lets a compiler warn when a new persona is not handled.
    return {};
}

// A cell with workouts runs from just above 0.25 up to 1 for the fullest one, so even a single
// workout stands out from the 0.08 of an empty cell. A count of 2 against a maximum of 8 gives
// 0.25 + 0.75 × 0.25 = 0.4375.
double cellIntensity(const TrainingClock& clock, int row, int hour)
{
    if (row < 0 || row > 6 || hour < 0 || hour > 23)
        return 0.08;
    const qint64 count = clock.counts[row][hour];
    // The test of maxCount keeps the division below from dividing by zero.
    if (count < 1 || clock.maxCount < 1)
        return 0.08;
    return 0.25 + 0.75 * static_cast<double>(count) / static_cast<double>(clock.maxCount);
}

// Gives the clock's row numbers in display order. Rows count from Sunday 0, while `firstWeekday`
// counts from Sunday 1, hence the - 1: a Monday start (2) gives 1, 2, 3, 4, 5, 6, 0.
QList<int> orderedWeekdayRows(int firstWeekday)
{
    QList<int> rows;
    for (int i = 0; i < 7; ++i)
        rows.append(static_cast<int>(nonNegativeModulo(i + firstWeekday - 1, 7)));
    return rows;
}

// The date is a mere carrier, since the skeleton asks for the hour alone. "j" stands for the hour
// in the locale's own 12-hour or 24-hour form. The hour must be 0 to 23, or the time is invalid.
QString trainingClockHourLabel(int hour)
{
    const QDateTime moment(QDate(2001, 1, 1), QTime(hour, 0));
    return LocaleFormat::dateSkeleton(moment, u"j");
}

// The row is used as an index without a check, unlike in cellIntensity, so the caller must pass 0
// to 6.
QString trainingClockRowSummary(const TrainingClock& clock, int row)
{
    // Row 0 is Sunday, which Qt numbers 7; the rows 1 to 6 already equal Qt's Monday to Saturday.
    const int qtDay = row == 0 ? 7 : row;
    const QString name = QLocale().standaloneDayName(qtDay, QLocale::LongFormat);
    qint64 total = 0;
    int busiest = 0;
    for (int hour = 0; hour < 24; ++hour) {
        total += clock.counts[row][hour];
        // Strictly greater, so among equally busy hours the earliest is named.
        if (clock.counts[row][hour] > clock.counts[row][busiest])
            busiest = hour;
    }
    // Leaves before the busiest hour is used: in an empty row it is still 0 and would name
    // midnight.
    if (total <= 0)
        return tr("%1, no workouts", "Training clock row with no workouts").arg(name);
    //: Training clock row summary: weekday, workout count, busiest hour
    return countText("YearCards", "%2, %1 workout(s), most often at %3",
                     "Training clock row summary: weekday, workout count, busiest hour", total,
                     LocaleFormat::integer(total))
        .arg(name, trainingClockHourLabel(busiest));
}

QString daysToReachGoalText(const YearlyGoalProgress& progress)
{
    if (!progress.reachedDate)
        return QStringLiteral("-");
    // The day's number within its year serves as the count of days from 1 January, that day
    // included: a goal reached on 1 February took 32 days.
    return QString::number(progress.reachedDate->date().dayOfYear());
}

// The order of the tests matters. A reached goal wins in any year, and a past year is settled
// before `isOnTrack` is asked, so a year that is over is not called on track. The flag at the end
// is true for a reached goal and for one on track.
GoalStatus yearlyGoalStatus(const YearlyGoalProgress& progress, int year, int currentYear)
{
    if (progress.isReached)
        return {QStringLiteral("checkmark.seal.fill"), yearlyGoalStatusText(progress), true};
    if (year < currentYear)
        return {QStringLiteral("xmark.circle.fill"),
                tr("Goal not reached", "Yearly goal status for a past year where the goal was not met"), false};
    if (progress.isOnTrack)
        return {QStringLiteral("checkmark.circle.fill"), yearlyGoalStatusText(progress), true};
    return {QStringLiteral("exclamationmark.triangle.fill"), yearlyGoalStatusText(progress), false};
}

// Here the year is tested first, the other way round from yearlyGoalStatus: a past year shows its
// percentage and daily average whether or not the goal was reached. The percentage is not capped,
// so a fraction of 1.237 reads as 124.
std::pair<GoalTile, GoalTile> yearlyGoalTiles(const YearlyGoalProgress& progress, int year, int currentYear)
{
    if (year < currentYear) {
        // A goal of 0 leaves the fraction infinite: the tile then shows 0 %, never "inf".
        const double percent = std::isfinite(progress.fraction) ? progress.fraction * 100 : 0;
        return {{QLocale().toString(std::round(percent), 'f', 0) + QLocale().percent(),
                 tr("of goal", "Stat tile label: percent of the yearly goal reached")},
                {LocaleFormat::integer(progress.dailyAverage),
                 tr("daily average", "Stat tile label: average steps per day over the year")}};
    }
    // The difference is not negative once the goal is reached, so the plus sign can be put in
    // front of it: 3,700,000 steps against a goal of 3,650,000 leave 50,000 past it.
    if (progress.isReached)
        return {{QStringLiteral("+") + LocaleFormat::integer(progress.stepsThisYear - progress.goal),
                 tr("steps past goal", "Stat tile label: extra steps beyond the goal")},
                {daysToReachGoalText(progress),
                 tr("days to reach it", "Stat tile label: how many days it took to reach the goal")}};
    // What is left is a goal still open in the current year, so these tiles look ahead: the pace
    // still needed and the total the year is heading for.
    return {{LocaleFormat::integer(progress.stepsPerDayNeeded),
             tr("steps/day to finish", "Stat tile label: steps per day still needed")},
            {LocaleFormat::compactNumber(static_cast<double>(progress.projectedTotal)),
             tr("projected total", "Stat tile label: projected year-end total")}};
}

// Picks a run of neighbouring entries around the selected year, moved inward at either end so that
// it keeps its full width. From 2018 to 2024 with a width of 3, selecting 2020 gives 2019 to 2021,
// 2024 gives 2022 to 2024 and 2018 gives 2018 to 2020. The list is taken by value, so sorting it
// leaves the caller's list alone.
QList<int> displayedComparisonYears(QList<int> availableYears, int selectedYear, int maxDisplayedYears)
{
    // std::unique removes neighbouring duplicates only, so the sort has to come first; the window
    // below relies on the ascending order too.
    std::sort(availableYears.begin(), availableYears.end());
    availableYears.erase(std::unique(availableYears.begin(), availableYears.end()), availableYears.end());
    const auto count = static_cast<int>(availableYears.size());
    if (count == 0)
        return {};
    // A maximum of 0 or less counts as 1, so a list that is not empty gives at least one year.
    const int width = std::min(count, std::max(maxDisplayedYears, 1));
    const int index = static_cast<int>(availableYears.indexOf(selectedYear));
    // A selected year that is not in the list gives the newest years instead.
    if (index < 0)
        return availableYears.mid(count - width);
    // An even width has no middle, and the extra year falls after the selected one: a width of 4
    // shows one year before it and two after.
    const int half = (width - 1) / 2;
    const int start = std::max(std::min(index - half, count - width), 0);
    return availableYears.mid(start, width);
}

QString comparisonYearColorName(int year)
{
    // Mint and teal are close to cyan (in the dark appearance all but the same), and five neighbouring years can
    // hold two of them: brown and yellow stand in their places, so every window of years tells its lines apart.
    static const std::array<const char*, 10> palette{"systemBlue",   "systemGreen", "systemOrange", "systemPurple",
                                                     "systemPink",   "systemCyan",  "systemBrown",  "systemRed",
                                                     "systemIndigo", "systemYellow"};
    // The colour depends on the year alone, so a year keeps it when the window moves or grows:
    // 2024 is systemPink in each of them. Years ten apart share a colour.
    return QString::fromLatin1(palette[static_cast<size_t>(nonNegativeModulo(year, 10))]);
}

QString comparisonStepAxisLabel(double value)
{
    // Converting an infinite or NaN value to an integer is undefined in C++, so such a value is
    // labelled as 0.
    const auto n = std::isfinite(value) ? static_cast<qint64>(value) : 0;
    if (n >= 1000000)
        return LocaleFormat::integer(n / 1000000) + QLatin1Char('M');
    if (n < 1000)
        return LocaleFormat::integer(n);
    // The division drops the rest instead of rounding: 12,500 reads "12K", just as 2,500,000 reads
    // "2M" above. The labels are exact for marks on whole thousands or millions.
    return LocaleFormat::integer(n / 1000) + QLatin1Char('K');
}

} // namespace vexlo::insights
