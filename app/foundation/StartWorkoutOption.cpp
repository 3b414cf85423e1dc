#include "app/foundation/StartWorkoutOption.h"

#include <QCoreApplication>

#include <array>

namespace vexlo {

namespace {

struct OptionRow
{
    StartWorkoutOption option;
    const char* raw;
    const char* title;
};

// The titles are kept as translation keys; each is translated when it is asked for.
constexpr std::array<OptionRow, 15> rows{{
    {StartWorkoutOption::outdoorWalk, "outdoorWalk", QT_TRANSLATE_NOOP("StartWorkoutOption", "Outdoor Walk")},
    {StartWorkoutOption::indoorWalk, "indoorWalk", QT_TRANSLATE_NOOP("StartWorkoutOption", "Indoor Walk")},
    {StartWorkoutOption::outdoorRun, "outdoorRun", QT_TRANSLATE_NOOP("StartWorkoutOption", "Outdoor Run")},
    {StartWorkoutOption::indoorRun, "indoorRun", QT_TRANSLATE_NOOP("StartWorkoutOption", "Indoor Run")},
    {StartWorkoutOption::outdoorCycle, "outdoorCycle", QT_TRANSLATE_NOOP("StartWorkoutOption", "Outdoor Cycle")},
    {StartWorkoutOption::indoorCycle, "indoorCycle", QT_TRANSLATE_NOOP("StartWorkoutOption", "Indoor Cycle")},
    {StartWorkoutOption::hike, "hike", QT_TRANSLATE_NOOP("StartWorkoutOption", "Hike")},
    {StartWorkoutOption::functionalStrength, "functionalStrength",
     QT_TRANSLATE_NOOP("StartWorkoutOption", "Functional Strength Training")},
    {StartWorkoutOption::traditionalStrength, "traditionalStrength",
     QT_TRANSLATE_NOOP("StartWorkoutOption", "Traditional Strength Training")},
    {StartWorkoutOption::mixedCardio, "mixedCardio", QT_TRANSLATE_NOOP("StartWorkoutOption", "Mixed Cardio")},
    {StartWorkoutOption::soccer, "soccer", QT_TRANSLATE_NOOP("StartWorkoutOption", "Soccer")},
    {StartWorkoutOption::elliptical, "elliptical", QT_TRANSLATE_NOOP("StartWorkoutOption", "Elliptical")},
    {StartWorkoutOption::hiit, "hiit", QT_TRANSLATE_NOOP("StartWorkoutOption", "HIIT")},
    {StartWorkoutOption::jumpRope, "jumpRope", QT_TRANSLATE_NOOP("StartWorkoutOption", "Jump Rope")},
    {StartWorkoutOption::yoga, "yoga", QT_TRANSLATE_NOOP("StartWorkoutOption", "Yoga")},
}};

const OptionRow& rowOf(StartWorkoutOption option)
{
    return rows[static_cast<std::size_t>(option)];
}

} // namespace

QList<StartWorkoutOption> allStartWorkoutOptions()
{
    QList<StartWorkoutOption> options;
    for (const auto& row : rows)
        options.append(row.option);
    return options;
}

std::optional<StartWorkoutOption> startWorkoutOptionFromRawValue(const QString& raw)
{
    for (const auto& row : rows) {
        if (raw == QLatin1String(row.raw))
            return row.option;
    }
    return std::nullopt;
}

QString rawValue(StartWorkoutOption option)
{
    return QString::fromLatin1(rowOf(option).raw);
}

QString displayTitle(StartWorkoutOption option)
{
    return QCoreApplication::translate("StartWorkoutOption", rowOf(option).title);
}

QString startWorkoutOptionTypeName()
{
    //: App Intents type name of the workout type a widget starts
    return QCoreApplication::translate("StartWorkoutOption", "Workout Type");
}

} // namespace vexlo
