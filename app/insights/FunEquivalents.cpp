/*
 * Turns lifetime or yearly totals of distance, energy and time into everyday comparisons ("125
 * laps around a track") and builds the sentences that show them. An equivalent function converts
 * its total to its table's unit, lets pick choose a row by a caller-supplied integer, and words
 * the ratio as an EquivalentText; most of them have a plain fallback for totals too small for any
 * row. The sentence functions then join such texts with translated connecting words into TextRuns,
 * whose roles separate the highlighted parts from the plain ones. The tables are built once and
 * hold untranslated literals, while translation happens on each call. The same total, selector and
 * language therefore give the same text, with no random choice involved.
 */
#include "app/insights/FunEquivalents.h"
#include "app/insights/InsightsFormat.h"

#include <QCoreApplication>

#include <cmath>
#include <vector>

namespace vexlo::insights {

namespace {

// An untranslated text with its translator comment, in the shape QT_TRANSLATE_NOOP3 expands to.
// Both members point at string literals, so a Key can be copied freely and owns nothing.
struct Key
{
    const char* source;
    const char* comment;
};

// Looks the text up at the moment of the call, which is why the static tables can outlive a change
// of the installed translator.
QString text(const Key& key)
{
    // An empty source, as in `none`, gives an empty string without a lookup. The null test has to
    // come first because the second test dereferences the pointer.
    if (!key.source || !*key.source)
        return {};
    // Qt matches context, source and comment together. The context must stay the one named in the
    // table macros, and editing a source or comment there detaches its existing translations.
    return QCoreApplication::translate("FunEquivalents", key.source, key.comment);
}

// A comparison whose unit has one wording for every count. The count shown is the measured total
// divided by `amount`, so `amount` must be non-zero and in the same unit as the total passed to
// pick.
struct Row
{
    Key unit;
    Key description;
    // Size of one unit: kilometres in the distance and CO2 tables, kilocalories in the calorie
    // table.
    double amount;
    // UTF-8 text returned separately from the wording, which usually carries an emoji of its own.
    const char* emoji;
};

// A comparison whose word follows the displayed count, chosen by wordFor. It has no description,
// so the functions using it return an empty one.
struct WordRow
{
    Key singular;
    Key plural;
    // Size of one unit: hours in the duration table, kilometres in the workout distance table.
    double amount;
    const char* emoji;
};

// Stands for a missing description. text() turns it into an empty string, and measure() then adds
// no trailing run.
constexpr Key none{"", ""};

// clang-format off
const std::vector<Row>& distanceRows()
{
    // Amounts are kilometres. The static is initialised once, on the first call, and lives until
    // the program ends, so the row pointers pick returns stay valid. Order matters: pick counts
    // through the qualifying rows in this order, so inserting or moving a row changes the
    // comparison shown for existing totals. The smallest amount, 0.1, is the distance below which
    // no row qualifies.
    static const std::vector<Row> rows{
        {QT_TRANSLATE_NOOP3("FunEquivalents", "marathons 🏃", "Distance unit - marathons"), none, 42.195, "🏃"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "trips", "Distance unit - trips"), QT_TRANSLATE_NOOP3("FunEquivalents", "to the Moon 🌙", "Distance description - to the Moon"), 384400, "🌙"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "times", "Distance unit - times"), QT_TRANSLATE_NOOP3("FunEquivalents", "around Earth 🌍", "Distance description - around Earth"), 40075, "🌍"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "football fields 🏈", "Distance unit - football fields"), none, 0.1, "🏈"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "trips", "Distance unit - trips"), QT_TRANSLATE_NOOP3("FunEquivalents", "across the Golden Gate Bridge 🌉", "Distance description - Golden Gate Bridge"), 2.737, "🌉"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "loops 🌳", "Distance unit - loops"), QT_TRANSLATE_NOOP3("FunEquivalents", "around Central Park", "Distance description - Central Park"), 9.7, "🌳"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "trips ✈️", "Distance unit - flights"), QT_TRANSLATE_NOOP3("FunEquivalents", "from NYC to LA", "Distance description - NYC to LA"), 3944, "✈️"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "trips 🚄", "Distance unit - train trips"), QT_TRANSLATE_NOOP3("FunEquivalents", "from London to Paris", "Distance description - London to Paris"), 344, "🚄"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "laps 🏟️", "Distance unit - track laps"), QT_TRANSLATE_NOOP3("FunEquivalents", "around a track", "Distance description - around a track"), 0.4, "🏟️"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "trips", "Distance unit - trips"), QT_TRANSLATE_NOOP3("FunEquivalents", "across the Grand Canyon 🏜️", "Distance description - Grand Canyon"), 29, "🏜️"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "walks", "Distance unit - walks"), QT_TRANSLATE_NOOP3("FunEquivalents", "along the Great Wall 🧱", "Distance description - Great Wall"), 21.196, "🧱"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "lengths", "Distance unit - lengths"), QT_TRANSLATE_NOOP3("FunEquivalents", "of the Amazon River 🌊", "Distance description - Amazon River"), 6400, "🌊"},
    };
    return rows;
}

const std::vector<Row>& calorieRows()
{
    // Amounts are kilocalories. This table must never become empty, because caloriesEquivalent
    // dereferences its pick without a check.
    static const std::vector<Row> rows{
        {QT_TRANSLATE_NOOP3("FunEquivalents", "Thanksgiving feasts 🦃", "Calorie unit - Thanksgiving feasts"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of food", "Calorie description - food"), 4500, "🦃"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "Big Macs 🍔", "Calorie unit - Big Macs"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of calories", "Calorie description - calories"), 563, "🍔"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "pizza slices 🍕", "Calorie unit - pizza slices"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of calories", "Calorie description - calories"), 285, "🍕"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "avocado toasts 🥑", "Calorie unit - avocado toasts"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of calories", "Calorie description - calories"), 300, "🥑"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "lattes ☕", "Calorie unit - lattes"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of caffeine kicks", "Calorie description - caffeine kicks"), 190, "☕"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "donuts 🍩", "Calorie unit - donuts"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of sweetness", "Calorie description - sweetness"), 300, "🍩"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "ice cream scoops 🍦", "Calorie unit - ice cream scoops"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of treats", "Calorie description - treats"), 200, "🍦"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "chocolate bars 🍫", "Calorie unit - chocolate bars"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of indulgence", "Calorie description - indulgence"), 230, "🍫"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "croissants 🥐", "Calorie unit - croissants"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of flaky goodness", "Calorie description - flaky goodness"), 270, "🥐"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "sushi rolls 🍣", "Calorie unit - sushi rolls"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of deliciousness", "Calorie description - deliciousness"), 350, "🍣"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "tacos 🌮", "Calorie unit - tacos"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of flavor", "Calorie description - flavor"), 210, "🌮"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "burritos 🌯", "Calorie unit - burritos"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of filling", "Calorie description - filling"), 450, "🌯"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "cupcakes 🧁", "Calorie unit - cupcakes"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of sweetness", "Calorie description - sweetness"), 250, "🧁"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "pancake stacks 🥞", "Calorie unit - pancake stacks"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of breakfast", "Calorie description - breakfast"), 520, "🥞"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "bowls of ramen 🍜", "Calorie unit - bowls of ramen"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of comfort food", "Calorie description - comfort food"), 450, "🍜"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "slices of cheesecake 🍰", "Calorie unit - slices of cheesecake"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of dessert", "Calorie description - dessert"), 400, "🍰"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "glasses of wine 🍷", "Calorie unit - glasses of wine"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of relaxation", "Calorie description - relaxation"), 125, "🍷"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "pints of beer 🍺", "Calorie unit - pints of beer"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of celebration", "Calorie description - celebration"), 200, "🍺"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "scoops of fries 🍟", "Calorie unit - scoops of fries"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of crunch", "Calorie description - crunch"), 365, "🍟"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "hot dogs 🌭", "Calorie unit - hot dogs"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of game-day snacks", "Calorie description - game-day snacks"), 290, "🌭"},
    };
    return rows;
}

const std::vector<Row>& co2Rows()
{
    // Amounts are kilometres walked, not kilograms. At the 0.15 kg per kilometre used in
    // co2Equivalent, 6.67 km is about 1 kg and the tree's 140 km is 21 kg. A change to that factor
    // has to be carried into these amounts too.
    static const std::vector<Row> rows{
        {QT_TRANSLATE_NOOP3("FunEquivalents", "kg 🌱", "CO2 unit - kilograms"), QT_TRANSLATE_NOOP3("FunEquivalents", "of CO2", "CO2 description - of CO2"), 6.67, "🌱"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "trees 🌳", "CO2 unit - trees"), QT_TRANSLATE_NOOP3("FunEquivalents", "worth of carbon offset", "CO2 description - carbon offset"), 140, "🌳"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "car commutes 🚗", "CO2 unit - car commutes"), none, 15, "🚗"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "tanks ⛽", "CO2 unit - tanks of gas"), QT_TRANSLATE_NOOP3("FunEquivalents", "of gas", "CO2 description - of gas"), 500, "⛽"},
    };
    return rows;
}

const std::vector<WordRow>& durationRows()
{
    // Amounts are hours, and the smallest is 1, so a total under an hour finds no row and is shown
    // in minutes.
    static const std::vector<WordRow> rows{
        {QT_TRANSLATE_NOOP3("FunEquivalents", "Marvel movie 🍿", "Duration unit - Marvel movie, singular"), QT_TRANSLATE_NOOP3("FunEquivalents", "Marvel movies 🍿", "Duration unit - Marvel movies, plural"), 2.5, "🍿"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "Harry Potter movie 🧙", "Duration unit - Harry Potter movie, singular"), QT_TRANSLATE_NOOP3("FunEquivalents", "Harry Potter movies 🧙", "Duration unit - Harry Potter movies, plural"), 2.5, "🧙"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "Netflix season 📺", "Duration unit - Netflix season, singular"), QT_TRANSLATE_NOOP3("FunEquivalents", "Netflix seasons 📺", "Duration unit - Netflix seasons, plural"), 10, "📺"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "full night of sleep 😴", "Duration unit - night of sleep, singular"), QT_TRANSLATE_NOOP3("FunEquivalents", "full nights of sleep 😴", "Duration unit - nights of sleep, plural"), 8, "😴"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "audiobook 🎧", "Duration unit - audiobook, singular"), QT_TRANSLATE_NOOP3("FunEquivalents", "audiobooks 🎧", "Duration unit - audiobooks, plural"), 8, "🎧"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "podcast episode 🎙️", "Duration unit - podcast episode, singular"), QT_TRANSLATE_NOOP3("FunEquivalents", "podcast episodes 🎙️", "Duration unit - podcast episodes, plural"), 1, "🎙️"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "flight to Europe ✈️", "Duration unit - flight to Europe, singular"), QT_TRANSLATE_NOOP3("FunEquivalents", "flights to Europe ✈️", "Duration unit - flights to Europe, plural"), 8, "✈️"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "spa session 🧖", "Duration unit - spa session, singular"), QT_TRANSLATE_NOOP3("FunEquivalents", "spa sessions 🧖", "Duration unit - spa sessions, plural"), 2, "🧖"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "yoga class 🧘", "Duration unit - yoga class, singular"), QT_TRANSLATE_NOOP3("FunEquivalents", "yoga classes 🧘", "Duration unit - yoga classes, plural"), 1, "🧘"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "concert 🎤", "Duration unit - concert, singular"), QT_TRANSLATE_NOOP3("FunEquivalents", "concerts 🎤", "Duration unit - concerts, plural"), 3, "🎤"},
    };
    return rows;
}

const std::vector<WordRow>& workoutDistanceRows()
{
    // Amounts are kilometres, from 0.4 for a track lap up to 42.195. The last column need not
    // repeat the emoji inside the words: the park lap, bike trip and track lap rows return a
    // different one.
    static const std::vector<WordRow> rows{
        {QT_TRANSLATE_NOOP3("FunEquivalents", "marathon 🏅", "Workout distance unit - marathon, singular"), QT_TRANSLATE_NOOP3("FunEquivalents", "marathons 🏅", "Workout distance unit - marathons, plural"), 42.195, "🏅"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "half marathon 🥇", "Workout distance unit - half marathon, singular"), QT_TRANSLATE_NOOP3("FunEquivalents", "half marathons 🥇", "Workout distance unit - half marathons, plural"), 21.1, "🥇"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "5K race 🏃", "Workout distance unit - 5K race, singular"), QT_TRANSLATE_NOOP3("FunEquivalents", "5K races 🏃", "Workout distance unit - 5K races, plural"), 5, "🏃"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "10K race 🎽", "Workout distance unit - 10K race, singular"), QT_TRANSLATE_NOOP3("FunEquivalents", "10K races 🎽", "Workout distance unit - 10K races, plural"), 10, "🎽"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "lap 🚶\u200D\u27A1\uFE0F", "Workout distance unit - park lap, singular"), QT_TRANSLATE_NOOP3("FunEquivalents", "laps 🚶\u200D\u27A1\uFE0F", "Workout distance unit - park laps, plural"), 9.7, "🌳"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "trip 🚴", "Workout distance unit - bike trip, singular"), QT_TRANSLATE_NOOP3("FunEquivalents", "trips 🚴", "Workout distance unit - bike trips, plural"), 21.6, "🗽"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "Ironman swim 🏊", "Workout distance unit - Ironman swim, singular"), QT_TRANSLATE_NOOP3("FunEquivalents", "Ironman swims 🏊", "Workout distance unit - Ironman swims, plural"), 3.86, "🏊"},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "track lap 🚴", "Workout distance unit - track lap, singular"), QT_TRANSLATE_NOOP3("FunEquivalents", "track laps 🚴", "Workout distance unit - track laps, plural"), 0.4, "🏟️"},
    };
    return rows;
}
// clang-format on

/// The rows whose ratio is at least 1 (NaN never is), in table order; the one at `selector` modulo their count.
template <typename R>
std::optional<std::pair<const R*, double>> pick(const std::vector<R>& rows, double measure, qint64 selector,
                                                bool allQualify)
{
    // Holds pointers into `rows`, not copies, so the table passed in must outlive the result. The
    // function-local static tables do.
    std::vector<std::pair<const R*, double>> candidates;
    for (const auto& row : rows) {
        // For 50 km, the marathon row gives 50 / 42.195 = 1.18 and qualifies, while the London to
        // Paris row gives 50 / 344 = 0.15 and does not.
        const double ratio = measure / row.amount;
        // The threshold keeps counts below one out of the text. `allQualify` skips it, so even a
        // zero total gets a row.
        if (allQualify || ratio >= 1)
            candidates.emplace_back(&row, ratio);
    }
    // Must precede the modulo below, whose divisor would otherwise be zero. With `allQualify` set,
    // this can happen only for an empty table.
    if (candidates.empty())
        return std::nullopt;
    // The divisor is the number of qualifying rows, not the table's size. At 50 km seven distance
    // rows qualify, and selector 12345 leaves remainder 4, the track row: 50 / 0.4 gives 125 laps.
    // Once a growing total qualifies another row, the same selector may land elsewhere. The
    // non-negative modulo keeps the index in range for a negative selector.
    return candidates[static_cast<size_t>(nonNegativeModulo(selector, static_cast<qint64>(candidates.size())))];
}

// Joins count and unit, with one decimal below 10 and none from 10 on. Changing this limit means
// changing wordFor with it.
QString countText(double ratio, const QString& unit)
{
    // The limit tests the unrounded ratio, so 9.96 still takes the one-decimal form. Both
    // arguments go into a single arg call, so a percent sign in a translated unit is not taken for
    // a placeholder.
    return QStringLiteral("%1 %2").arg(fixedDecimal(ratio, ratio >= 10 ? 0 : 1), unit);
}

/// Rounded as the word is chosen: to a tenth below 10, to a whole above.
QString wordFor(const WordRow& row, double ratio)
{
    // Mirrors countText's precision so that word and number agree: 1.04 rounds to 1.0 and takes
    // the singular, 1.06 rounds to 1.1 and takes the plural. Testing the raw ratio would put a
    // plural after a displayed "1.0".
    const double rounded = ratio < 10 ? std::round(ratio * 10) / 10 : std::round(ratio);
    // The exact comparison works because 1.04 * 10 rounds to the whole number 10, and 10 / 10 is
    // exactly 1 in floating point.
    return text(rounded == 1 ? row.singular : row.plural);
}

// Makes the highlighted value and its plain description ready to stand inside a sentence. The
// separate emoji of the equivalent is not used here.
TextRuns measure(const EquivalentText& equivalent)
{
    TextRuns runs{{equivalent.value, TextRun::Role::title}};
    // Without this test an empty description would leave a stray space before the connector or the
    // closing punctuation, as for the marathon row.
    if (!equivalent.description.isEmpty()) {
        //: A space and the words that follow an equivalent's value
        runs.append(
            {QCoreApplication::translate("FunEquivalents", " %1").arg(equivalent.description), TextRun::Role::plain});
    }
    return runs;
}

// The fixed words around two measures. Each piece brings its own spaces and punctuation, since
// sentence() inserts none between the runs.
struct SentenceRow
{
    Key opening;
    Key connector;
    Key closing;
};

// Lays out opening, first measure, connector, second measure, closing. The order of the two
// measures is fixed here, so a translation can reword the pieces but cannot swap the measures.
TextRuns sentence(const SentenceRow& row, const EquivalentText& first, const EquivalentText& second)
{
    TextRuns runs{{text(row.opening), TextRun::Role::plain}};
    runs += measure(first);
    runs.append({text(row.connector), TextRun::Role::plain});
    runs += measure(second);
    runs.append({text(row.closing), TextRun::Role::plain});
    return runs;
}

/// Rows 0 to 4 by the truncated remainder; 5 and every negative remainder select row 5.
int sixWayRow(qint64 index)
{
    // C++ division truncates toward zero, so a remainder takes the sign of the index: 10 gives 4,
    // -1 gives -1 and so row 5, and -6 gives 0. The result always lies in 0 to 5, which the
    // six-row arrays indexed with it rely on.
    const qint64 remainder = index % 6;
    return remainder >= 0 && remainder <= 4 ? static_cast<int>(remainder) : 5;
}

// The same scheme for the sentences with four variants: 6 gives 2, 7 gives 3, and -1 also gives 3.
// The callers' switches handle 3 in their default branch.
int fourWayRow(qint64 index)
{
    const qint64 remainder = index % 4;
    return remainder >= 0 && remainder <= 2 ? static_cast<int>(remainder) : 3;
}

} // namespace

// `totalSteps` only selects the row and never enters the figure, so the comparison can change as
// steps are added.
EquivalentText distanceEquivalent(double kilometers, qint64 totalSteps)
{
    if (const auto chosen = pick(distanceRows(), kilometers, totalSteps, false)) {
        const auto& [row, ratio] = *chosen;
        return {countText(ratio, text(row->unit)), text(row->description), QString::fromUtf8(row->emoji)};
    }
    // Reached below 0.1 km, and for zero, negative or NaN distances, none of which reaches a ratio
    // of 1. The figure stays in kilometres, as no unit system is passed in.
    return {QStringLiteral("%1 km").arg(fixedDecimal(kilometers, 1)), {}, QStringLiteral("👟")};
}

EquivalentText caloriesEquivalent(double kilocalories, qint64 totalSteps)
{
    // Passing true makes every row a candidate, so with a non-empty table the optional always
    // holds a value. Passing false would let small totals return nothing and make the dereference
    // below undefined.
    const auto chosen = pick(calorieRows(), kilocalories, totalSteps, true);
    const auto& [row, ratio] = *chosen;
    // Uses no decimals at any size, unlike countText: 2000 kcal with selector 2 gives 2000 / 285 =
    // 7.02 and reads "7 pizza slices".
    return {QStringLiteral("%1 %2").arg(fixedDecimal(ratio, 0), text(row->unit)), text(row->description),
            QString::fromUtf8(row->emoji)};
}

// Takes the distance walked and derives the CO2 from it. For 20 km the kilogram and car commute
// rows qualify: an even selector gives 20 / 6.67, shown as 3.0 kg, and an odd one 20 / 15, shown
// as 1.3 car commutes.
EquivalentText co2Equivalent(double kilometers, qint64 totalSteps)
{
    if (const auto chosen = pick(co2Rows(), kilometers, totalSteps, false)) {
        const auto& [row, ratio] = *chosen;
        return {countText(ratio, text(row->unit)), text(row->description), QString::fromUtf8(row->emoji)};
    }
    // Below 6.67 km the mass is computed directly, so 4 km gives 0.6 kg. The description repeats
    // the table's source and comment exactly, so both share one translation.
    return {QStringLiteral("%1 kg").arg(fixedDecimal(kilometers * 0.15, 1)),
            text(QT_TRANSLATE_NOOP3("FunEquivalents", "of CO2", "CO2 description - of CO2")), QStringLiteral("🌱")};
}

// Needs no table or selector, because the comparison is always body fat and only the unit varies.
EquivalentText bodyFatEquivalent(double kilocalories, UnitSystem unitSystem)
{
    const bool imperial = unitSystem == UnitSystem::imperial;
    // Energy per pound or per kilogram of fat: 38500 kcal gives 11 lbs or 5.0 kg. Any unit system
    // other than imperial takes the kilogram figure.
    const double amount = kilocalories / (imperial ? 3500.0 : 7700.0);
    const QString unit = imperial ? QCoreApplication::translate("FunEquivalents", "lbs", "Body fat unit - pounds")
                                  : QCoreApplication::translate("FunEquivalents", "kg", "Body fat unit - kilograms");
    const QString emoji = imperial ? QStringLiteral("🔥") : QStringLiteral("💪");
    // Applies countText's precision rule by hand, because the emoji follows the unit here. The
    // emoji is part of the value and is also returned on its own.
    return {QStringLiteral("%1 %2 %3").arg(fixedDecimal(amount, amount >= 10 ? 0 : 1), unit, emoji),
            QCoreApplication::translate("FunEquivalents", "of body fat", "Body fat description"), emoji};
}

EquivalentText workoutDurationEquivalent(double seconds, qint64 totalWorkouts)
{
    // The table is in hours, hence the division. For 5400 s the ratio to the two one-hour rows is
    // 1.5, so an even workout count gives podcast episodes and an odd one yoga classes.
    if (const auto chosen = pick(durationRows(), seconds / 3600.0, totalWorkouts, false)) {
        const auto& [row, ratio] = *chosen;
        // The same unrounded ratio goes to both helpers, which round it alike; passing different
        // values could make number and word disagree.
        return {countText(ratio, wordFor(*row, ratio)), {}, QString::fromUtf8(row->emoji)};
    }
    // Reached when the total is under an hour: 1800 s reads "30 minutes".
    return {QStringLiteral("%1 %2").arg(
                fixedDecimal(seconds / 60.0, 0),
                QCoreApplication::translate("FunEquivalents", "minutes", "Duration unit - minutes")),
            {},
            QStringLiteral("💪")};
}

EquivalentText workoutDistanceEquivalent(double meters, qint64 totalWorkouts)
{
    // The input is in metres, unlike distanceEquivalent's. 21100 m becomes 21.1 km, exactly one
    // half marathon, and passes the threshold of 1 with the singular word.
    const double kilometers = meters / 1000.0;
    if (const auto chosen = pick(workoutDistanceRows(), kilometers, totalWorkouts, false)) {
        const auto& [row, ratio] = *chosen;
        return {countText(ratio, wordFor(*row, ratio)), {}, QString::fromUtf8(row->emoji)};
    }
    // Reached below 0.4 km, the length of the track lap: 300 m reads "0.3 km".
    return {QStringLiteral("%1 km").arg(fixedDecimal(kilometers, 1)), {}, QStringLiteral("🏋️")};
}

// clang-format off
TextRuns funSentence(const EquivalentText& distance, const EquivalentText& calories, qint64 messageIndex)
{
    // The first four openings name the year and close with "!"; the last two do not, so their
    // closing adds " this year!". The three parts of a row therefore belong together and cannot be
    // mixed between rows.
    static const std::array<SentenceRow, 6> rows{{
        {QT_TRANSLATE_NOOP3("FunEquivalents", "This year, you walked ", "Fun sentence: 'This year, you walked [distance], and burned [calories]!'"), QT_TRANSLATE_NOOP3("FunEquivalents", ", and burned ", "Fun sentence connector - burned"), QT_TRANSLATE_NOOP3("FunEquivalents", "!", "")},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "This year, you crushed ", "Fun sentence: 'This year, you crushed [distance], and torched [calories]!'"), QT_TRANSLATE_NOOP3("FunEquivalents", ", and torched ", "Fun sentence connector - torched"), QT_TRANSLATE_NOOP3("FunEquivalents", "!", "")},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "This year, your feet conquered ", "Fun sentence: 'This year, your feet conquered [distance], while melting [calories]!'"), QT_TRANSLATE_NOOP3("FunEquivalents", ", while melting ", "Fun sentence connector - melting"), QT_TRANSLATE_NOOP3("FunEquivalents", "!", "")},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "This year, you went the distance: ", "Fun sentence: 'This year, you went the distance: [distance], and [calories]!'"), QT_TRANSLATE_NOOP3("FunEquivalents", ", and ", "Fun sentence connector - and"), QT_TRANSLATE_NOOP3("FunEquivalents", "!", "")},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "Wow! ", "Fun sentence: 'Wow! [distance], and [calories] this year!'"), QT_TRANSLATE_NOOP3("FunEquivalents", ", and ", "Fun sentence connector - and"), QT_TRANSLATE_NOOP3("FunEquivalents", " this year!", "Fun sentence closing - this year")},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "Look at you! ", "Fun sentence: 'Look at you! [distance], and [calories] this year!'"), QT_TRANSLATE_NOOP3("FunEquivalents", ", and ", "Fun sentence connector - and"), QT_TRANSLATE_NOOP3("FunEquivalents", " this year!", "Fun sentence closing - this year")},
    }};
    // Distance goes in first and calories second, as the connecting verbs require. Index 10 leaves
    // remainder 4 and picks the "Wow!" row.
    return sentence(rows[sixWayRow(messageIndex)], distance, calories);
}

TextRuns impactSentence(const EquivalentText& co2, const EquivalentText& bodyFat, qint64 messageIndex)
{
    // The first two rows place the verb before each measure; the other four place it after, in the
    // connector and the closing. The row count must match sixWayRow, which can return up to 5.
    static const std::array<SentenceRow, 6> rows{{
        {QT_TRANSLATE_NOOP3("FunEquivalents", "You also saved ", "Impact sentence: 'You also saved [CO2], and burned [body fat].'"), QT_TRANSLATE_NOOP3("FunEquivalents", ", and burned ", "Impact sentence connector - burned"), QT_TRANSLATE_NOOP3("FunEquivalents", ".", "")},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "Along the way, you saved ", "Impact sentence: 'Along the way, you saved [CO2], and shed [body fat].'"), QT_TRANSLATE_NOOP3("FunEquivalents", ", and shed ", "Impact sentence connector - shed"), QT_TRANSLATE_NOOP3("FunEquivalents", ".", "")},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "Your impact: ", "Impact sentence: 'Your impact: [CO2] saved, and [body fat] burned.'"), QT_TRANSLATE_NOOP3("FunEquivalents", " saved, and ", "Impact sentence connector - saved"), QT_TRANSLATE_NOOP3("FunEquivalents", " burned.", "Impact sentence closing - burned")},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "The real win? ", "Impact sentence: 'The real win? [CO2] saved, and [body fat] burned.'"), QT_TRANSLATE_NOOP3("FunEquivalents", " saved, and ", "Impact sentence connector - saved"), QT_TRANSLATE_NOOP3("FunEquivalents", " burned.", "Impact sentence closing - burned")},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "Even better \u2013 ", "Impact sentence: 'Even better – [CO2] saved, and [body fat] gone.'"), QT_TRANSLATE_NOOP3("FunEquivalents", " saved, and ", "Impact sentence connector - saved"), QT_TRANSLATE_NOOP3("FunEquivalents", " gone.", "Impact sentence closing - gone")},
        {QT_TRANSLATE_NOOP3("FunEquivalents", "Bonus: ", "Impact sentence: 'Bonus: [CO2] saved, and [body fat] burned.'"), QT_TRANSLATE_NOOP3("FunEquivalents", " saved, and ", "Impact sentence connector - saved"), QT_TRANSLATE_NOOP3("FunEquivalents", " burned.", "Impact sentence closing - burned")},
    }};
    // Both measures have the same type, so the compiler would not notice a swap that made body fat
    // "saved" and CO2 "burned".
    return sentence(rows[sixWayRow(messageIndex)], co2, bodyFat);
}

// The total gets the strong role and the comparison the title role, so the two stand apart in the
// text. `equivalent` is meant as finished wording, count included, such as the value
// workoutDurationEquivalent returns.
TextRuns workoutDurationSentence(const QString& totalDuration, const QString& equivalent, qint64 messageIndex)
{
    // Ends all four variants, so it is looked up once ahead of the switch.
    const QString bang = QCoreApplication::translate("FunEquivalents", "!");
    switch (fourWayRow(messageIndex)) {
    case 0:
        return {{QCoreApplication::translate("FunEquivalents", "You worked out for ", "Duration message: 'You worked out for [duration]. That's enough time to watch [equivalent]!'"), TextRun::Role::plain},
                {totalDuration, TextRun::Role::strong},
                {QCoreApplication::translate("FunEquivalents", ". That's enough time to watch ", "Duration message connector - watch variant"), TextRun::Role::plain},
                {equivalent, TextRun::Role::title}, {bang, TextRun::Role::plain}};
    case 1:
        return {{QCoreApplication::translate("FunEquivalents", "With ", "Duration message: 'With [duration] of training, you could've binged [equivalent]!'"), TextRun::Role::plain},
                {totalDuration, TextRun::Role::strong},
                {QCoreApplication::translate("FunEquivalents", " of training, you could've binged ", "Duration message connector - binge variant"), TextRun::Role::plain},
                {equivalent, TextRun::Role::title}, {bang, TextRun::Role::plain}};
    // The one variant that starts with the duration, so it has four runs where the others have
    // five. Code reading the runs must go by role, not by position.
    case 2:
        return {{totalDuration, TextRun::Role::strong},
                {QCoreApplication::translate("FunEquivalents", " of workouts \u2013 that's ", "Duration message: '[duration] of workouts – that's [equivalent]!'"), TextRun::Role::plain},
                {equivalent, TextRun::Role::title}, {bang, TextRun::Role::plain}};
    // Row 3, which also receives every negative remainder, so the function returns a sentence for
    // any index.
    default:
        return {{QCoreApplication::translate("FunEquivalents", "You spent ", "Duration message: 'You spent [duration] working out, equivalent to [equivalent]!'"), TextRun::Role::plain},
                {totalDuration, TextRun::Role::strong},
                {QCoreApplication::translate("FunEquivalents", " working out, equivalent to ", "Duration message connector - equivalent variant"), TextRun::Role::plain},
                {equivalent, TextRun::Role::title}, {bang, TextRun::Role::plain}};
    }
}

TextRuns workoutDistanceSentence(const QString& totalDistance, const QString& equivalent, const QString& description,
                                 qint64 messageIndex)
{
    // Shared by the first and last variants, whose sentences differ only in their lead.
    const QString thatsIt = QCoreApplication::translate("FunEquivalents", " \u2013 that's ", "Distance message connector");
    // Only the lead and the connector vary. The switch fills them in, and the runs are assembled
    // once below, so every variant keeps the same order and roles.
    QString lead;
    QString connector;
    switch (fourWayRow(messageIndex)) {
    case 0:
        lead = QCoreApplication::translate("FunEquivalents", "Along the way, you traveled ", "Distance message: 'Along the way, you traveled [distance] – that's [equivalent]!'");
        connector = thatsIt;
        break;
    case 1:
        lead = QCoreApplication::translate("FunEquivalents", "And covered ", "Distance message: 'And covered [distance], the equivalent of [equivalent]!'");
        connector = QCoreApplication::translate("FunEquivalents", ", the equivalent of ", "Distance message connector - equivalent variant");
        break;
    case 2:
        lead = QCoreApplication::translate("FunEquivalents", "Plus, your ", "Distance message: 'Plus, your [distance] is like running [equivalent]!'");
        connector = QCoreApplication::translate("FunEquivalents", " is like running ", "Distance message connector - running variant");
        break;
    // Covers row 3 and also guarantees that both strings are set for any index.
    default:
        lead = QCoreApplication::translate("FunEquivalents", "Oh, and you went ", "Distance message: 'Oh, and you went [distance] – that's [equivalent]!'");
        connector = thatsIt;
        break;
    }
    TextRuns runs{{lead, TextRun::Role::plain}, {totalDistance, TextRun::Role::strong},
                  {connector, TextRun::Role::plain}, {equivalent, TextRun::Role::title}};
    // The description is appended as given. No leading space is added, unlike in measure(), so a
    // non-empty one has to bring its own.
    if (!description.isEmpty())
        runs.append({description, TextRun::Role::plain});
    // Added last so that the exclamation mark follows the description when there is one, and the
    // equivalent otherwise.
    runs.append({QCoreApplication::translate("FunEquivalents", "!"), TextRun::Role::plain});
    return runs;
}
// clang-format on

} // namespace vexlo::insights
