#pragma once
// The app's closed list of workout kinds: stored name, label, colour, symbol and the health-store activity
// codes each kind takes. Header-only: the search state and the summary line of other libraries read it too.

#include "platform/ui/SystemVersion.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace vexlo {

enum class WorkoutType : quint8 {
    walking,
    running,
    cycling,
    swimming,
    hiking,
    hiit,
    traditionalStrengthTraining,
    yoga,
    pilates,
    elliptical,
    rowing,
    dance,
    badminton,
    cooldown,
    coreTraining,
    functionalStrengthTraining,
    jumpRope,
    mixedCardio,
    pickleball,
    soccer,
    surfing,
    tableTennis,
    strength,
    other,
};

namespace WorkoutTypes {

/// A label with its translator comment, as QT_TRANSLATE_NOOP3 gives it.
struct Text
{
    const char* source;
    const char* comment;
};

struct Info
{
    WorkoutType type;
    const char* rawValue;
    Text label;
    /// A system colour name ("systemBlue") or "#RRGGBB".
    const char* color;
    const char* symbol;
    /// The indoor symbol; null when the kind ignores where it took place.
    const char* indoorSymbol;
    /// The indoor symbol needs system version 18.
    bool indoorNeedsVersion18;
};

// clang-format off
inline constexpr std::array<Info, 24> table{{
    {WorkoutType::walking, "Walking", QT_TRANSLATE_NOOP3("WorkoutType", "Walk", "Workout activity: walking"), "systemBlue", "figure.walk", "figure.walk.treadmill", true},
    {WorkoutType::running, "Running", QT_TRANSLATE_NOOP3("WorkoutType", "Run", "Workout activity: running"), "systemPurple", "figure.run", "figure.run.treadmill", true},
    {WorkoutType::cycling, "Cycling", QT_TRANSLATE_NOOP3("WorkoutType", "Cycle", "Workout activity: cycling"), "systemGreen", "figure.outdoor.cycle", "figure.indoor.cycle", false},
    {WorkoutType::swimming, "Swimming", QT_TRANSLATE_NOOP3("WorkoutType", "Swim", "Workout activity: swimming"), "systemCyan", "figure.open.water.swim", "figure.pool.swim", false},
    {WorkoutType::hiking, "Hiking", QT_TRANSLATE_NOOP3("WorkoutType", "Hiking", "Workout activity: hiking"), "systemMint", "figure.hiking", nullptr, false},
    {WorkoutType::hiit, "HIIT", QT_TRANSLATE_NOOP3("WorkoutType", "HIIT", "Workout activity: HIIT"), "systemRed", "figure.highintensity.intervaltraining", nullptr, false},
    {WorkoutType::traditionalStrengthTraining, "Traditional Strength Training", QT_TRANSLATE_NOOP3("WorkoutType", "Traditional Strength Training", "Workout activity: traditional strength training"), "systemOrange", "figure.strengthtraining.traditional", nullptr, false},
    {WorkoutType::yoga, "Yoga", QT_TRANSLATE_NOOP3("WorkoutType", "Yoga", "Workout activity: yoga"), "systemIndigo", "figure.yoga", nullptr, false},
    {WorkoutType::pilates, "Pilates", QT_TRANSLATE_NOOP3("WorkoutType", "Pilates", "Workout activity: pilates"), "systemPink", "figure.pilates", nullptr, false},
    {WorkoutType::elliptical, "Elliptical", QT_TRANSLATE_NOOP3("WorkoutType", "Elliptical", "Workout activity: elliptical"), "systemTeal", "figure.elliptical", nullptr, false},
    {WorkoutType::rowing, "Rowing", QT_TRANSLATE_NOOP3("WorkoutType", "Row", "Workout activity: rowing"), "systemMint", "figure.rower", nullptr, false},
    {WorkoutType::dance, "Dance", QT_TRANSLATE_NOOP3("WorkoutType", "Dance", "Workout activity: dance"), "#CC3399", "figure.dance", nullptr, false},
    {WorkoutType::badminton, "Badminton", QT_TRANSLATE_NOOP3("WorkoutType", "Badminton", "Workout activity: badminton"), "systemYellow", "figure.badminton", nullptr, false},
    {WorkoutType::cooldown, "Cooldown", QT_TRANSLATE_NOOP3("WorkoutType", "Cooldown", "Workout activity: cooldown"), "systemGray", "figure.cooldown", nullptr, false},
    {WorkoutType::coreTraining, "Core Training", QT_TRANSLATE_NOOP3("WorkoutType", "Core Training", "Workout activity: core training"), "systemOrange", "figure.core.training", nullptr, false},
    {WorkoutType::functionalStrengthTraining, "Functional Strength Training", QT_TRANSLATE_NOOP3("WorkoutType", "Functional Strength Training", "Workout activity: functional strength training"), "systemRed", "figure.strengthtraining.functional", nullptr, false},
    {WorkoutType::jumpRope, "Jump Rope", QT_TRANSLATE_NOOP3("WorkoutType", "Jump Rope", "Workout activity: jump rope"), "systemPink", "figure.jumprope", nullptr, false},
    {WorkoutType::mixedCardio, "Mixed Cardio", QT_TRANSLATE_NOOP3("WorkoutType", "Mixed Cardio", "Workout activity: mixed cardio"), "systemPurple", "figure.mixed.cardio", nullptr, false},
    {WorkoutType::pickleball, "Pickleball", QT_TRANSLATE_NOOP3("WorkoutType", "Pickleball", "Workout activity: pickleball"), "systemGreen", "figure.pickleball", nullptr, false},
    {WorkoutType::soccer, "Soccer", QT_TRANSLATE_NOOP3("WorkoutType", "Soccer", "Workout activity: soccer"), "systemGreen", "figure.soccer", nullptr, false},
    {WorkoutType::surfing, "Surfing", QT_TRANSLATE_NOOP3("WorkoutType", "Surfing", "Workout activity: surfing"), "systemCyan", "figure.surfing", nullptr, false},
    {WorkoutType::tableTennis, "Table Tennis", QT_TRANSLATE_NOOP3("WorkoutType", "Table Tennis", "Workout activity: table tennis"), "systemRed", "figure.table.tennis", nullptr, false},
    {WorkoutType::strength, "Strength", QT_TRANSLATE_NOOP3("WorkoutType", "Strength", "Workout activity: strength training"), "systemGray", "figure.mixed.cardio", nullptr, false},
    {WorkoutType::other, "Other", QT_TRANSLATE_NOOP3("WorkoutType", "Other", "Workout activity: other/unknown"), "systemGray", "figure.mixed.cardio", nullptr, false},
}};
// clang-format on

inline const Info& info(WorkoutType type)
{
    return table[static_cast<size_t>(type)];
}

/// The 24 kinds in declaration order.
inline std::vector<WorkoutType> allCases()
{
    std::vector<WorkoutType> cases;
    cases.reserve(table.size());
    for (const auto& entry : table)
        cases.push_back(entry.type);
    return cases;
}

/// Every kind but `strength` and `other`: the activity names the workout search offers.
inline std::vector<WorkoutType> searchableCases()
{
    std::vector<WorkoutType> cases;
    for (const auto& entry : table) {
        if (entry.type != WorkoutType::strength && entry.type != WorkoutType::other)
            cases.push_back(entry.type);
    }
    return cases;
}

/// The app-intent type title.
inline QString typeDisplayRepresentation()
{
    return QStringLiteral("Workout type");
}

} // namespace WorkoutTypes

/// The stored name ("Walking", "HIIT"); never localized.
inline QString rawValue(WorkoutType type)
{
    return QString::fromLatin1(WorkoutTypes::info(type).rawValue);
}

/// Exact, case-sensitive match with the 24 stored names.
inline std::optional<WorkoutType> workoutTypeFromRawValue(QStringView text)
{
    for (const auto& entry : WorkoutTypes::table) {
        if (text == QLatin1StringView(entry.rawValue))
            return entry.type;
    }
    return std::nullopt;
}

/// How every reader of a stored kind takes it: a name that matches no kind is `other`.
inline WorkoutType workoutTypeOrOther(QStringView text)
{
    return workoutTypeFromRawValue(text).value_or(WorkoutType::other);
}

/// The short label in the current language ("Walk" for walking).
inline QString localizedName(WorkoutType type)
{
    const auto& entry = WorkoutTypes::info(type);
    return QCoreApplication::translate("WorkoutType", entry.label.source, entry.label.comment);
}

/// The kind's colour: a system colour name such as "systemBlue", or "#RRGGBB" for the one given by components.
inline QString colorName(WorkoutType type)
{
    return QString::fromLatin1(WorkoutTypes::info(type).color);
}

/// The symbol; walking and running use the treadmill figure indoors from system version 18 on.
inline QString symbolName(WorkoutType type, bool isIndoor)
{
    const auto& entry = WorkoutTypes::info(type);
    if (isIndoor && entry.indoorSymbol && (!entry.indoorNeedsVersion18 || SystemVersion::isAtLeast(18)))
        return QString::fromLatin1(entry.indoorSymbol);
    return QString::fromLatin1(entry.symbol);
}

/// The kind of a health-store activity type code; every code not listed is `other`, none is `strength`.
inline WorkoutType workoutTypeFromHealthKitActivityType(int code)
{
    switch (code) {
    case 52:
        return WorkoutType::walking;
    case 37:
        return WorkoutType::running;
    case 13:
        return WorkoutType::cycling;
    case 46:
        return WorkoutType::swimming;
    case 24:
        return WorkoutType::hiking;
    case 63:
        return WorkoutType::hiit;
    case 50:
        return WorkoutType::traditionalStrengthTraining;
    case 57:
        return WorkoutType::yoga;
    case 66:
        return WorkoutType::pilates;
    case 16:
        return WorkoutType::elliptical;
    case 35:
        return WorkoutType::rowing;
    case 77:
    case 78:
        return WorkoutType::dance;
    case 4:
        return WorkoutType::badminton;
    case 80:
        return WorkoutType::cooldown;
    case 59:
        return WorkoutType::coreTraining;
    case 20:
        return WorkoutType::functionalStrengthTraining;
    case 64:
        return WorkoutType::jumpRope;
    case 73:
        return WorkoutType::mixedCardio;
    case 79:
        return WorkoutType::pickleball;
    case 41:
        return WorkoutType::soccer;
    case 45:
        return WorkoutType::surfing;
    case 47:
        return WorkoutType::tableTennis;
    default:
        return WorkoutType::other;
    }
}

/// The app-intent title of a case: its stored name, not the short label.
inline QString appIntentTitle(WorkoutType type)
{
    return rawValue(type);
}

/// The kinds whose texts speak of the distance covered (walks, runs, rides, swims, hikes, football).
inline bool tracksDistance(WorkoutType type)
{
    switch (type) {
    case WorkoutType::walking:
    case WorkoutType::running:
    case WorkoutType::cycling:
    case WorkoutType::swimming:
    case WorkoutType::hiking:
    case WorkoutType::soccer:
        return true;
    default:
        return false;
    }
}

/// The kinds whose name says where they took place ("Indoor Walk", "Outdoor Row") when the record knows it.
inline bool namesPlace(WorkoutType type)
{
    switch (type) {
    case WorkoutType::walking:
    case WorkoutType::running:
    case WorkoutType::cycling:
    case WorkoutType::swimming:
    case WorkoutType::rowing:
        return true;
    default:
        return false;
    }
}

} // namespace vexlo
