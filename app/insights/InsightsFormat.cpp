/*
 * Turns the year's raw figures into the short texts of cards, tickets and sentences: counts,
 * distances, durations, dates and the value of a personal record. The functions keep no state of
 * their own; what they show depends on the figure, the units passed in and the current locale.
 * General number and date helpers come first, and the record functions build on them: recordValue
 * and recordSentence switch on the record's kind and hand the workout to the matching text
 * function. A constant table supplies the key, title, icon and colour of a kind. Several functions
 * answer a missing figure with "--" or with no value, so callers need no check of their own.
 */
#include "app/insights/InsightsFormat.h"
#include "app/foundation/EnergyText.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace vexlo::insights {

qint64 nonNegativeModulo(qint64 value, qint64 divisor)
{
    // A divisor of zero would be undefined behaviour in the % below, so an empty list's size can
    // be passed here and gives 0.
    if (divisor <= 0)
        return 0;
    // In C++ the remainder takes the sign of the dividend: -1 % 7 is -1, and adding the divisor
    // once lifts it to 6. -14 % 7 is 0 and stays 0.
    const qint64 remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

QString fixedDecimal(double value, int digits)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    char buffer[64];
    // to_chars ignores the locale, which keeps the decimal point a point. A value too long for the
    // buffer, such as 1e100 with its 101 digits, comes back as an error and not as a cut-off
    // number.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
    if (result.ec != std::errc())
        return QStringLiteral("0");
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // A tiny negative value rounds to "-0"; nothing of the year in review is below zero.
    if (text.startsWith(QLatin1Char('-')) && !text.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        text.remove(0, 1);
    return text;
}

QString formattedSteps(qint64 steps)
{
    return LocaleFormat::integer(steps);
}

QString formattedDistance(double kilometers, UnitSystem unitSystem)
{
    const double value = distanceFromKilometers(unitSystem, kilometers);
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const QLocale locale;
    // The locale rounds to one digit first and the zero is cut afterwards, so 9.96 becomes "10.0"
    // and then "10". The tail is built from the locale's own point and zero, which lets "10,0"
    // lose it too.
    QString text = locale.toString(value, 'f', 1);
    const QString zeroTenths = locale.decimalPoint() + locale.zeroDigit();
    if (text.endsWith(zeroTenths))
        text.chop(zeroTenths.size());
    return text;
}

QString formattedCalories(double kilocalories)
{
    return kilocaloriesText(kilocalories);
}

QString formattedDayDate(const std::optional<QDateTime>& date)
{
    if (!date || !date->isValid())
        return {};
    return LocaleFormat::datePattern(*date, u"MMM d");
}

QString formattedWorkoutDuration(double seconds)
{
    // A duration that is not finite counts as 0 and reads "0m"; parts of a second are cut off.
    // 3,900 seconds leave 300 after the full hour, so minutes is 5 and the text "1h 5m"; 3,599
    // seconds still read "59m".
    const qint64 whole = std::isfinite(seconds) ? static_cast<qint64>(seconds) : 0;
    const qint64 minutes = (whole % 3600) / 60;
    if (whole < 3600)
        return QStringLiteral("%1m").arg(minutes);
    return QStringLiteral("%1h %2m").arg(whole / 3600).arg(minutes);
}

// The hour has to be 0 to 23. Midnight and noon have cases of their own because the 12-hour clock
// calls both 12, while 15 becomes "3 PM" by subtracting 12.
QString hourLabel(std::optional<int> hour)
{
    if (!hour)
        return QStringLiteral("--");
    if (*hour == 0)
        return QStringLiteral("12 AM");
    if (*hour < 12)
        return QStringLiteral("%1 AM").arg(*hour);
    if (*hour == 12)
        return QStringLiteral("12 PM");
    return QStringLiteral("%1 PM").arg(*hour - 12);
}

QString monthName(std::optional<int> month)
{
    if (!month || *month < 1 || *month > 12)
        return QStringLiteral("--");
    return QLocale().standaloneMonthName(*month, QLocale::LongFormat);
}

QString yearText(qint64 year)
{
    // QString::number neither groups nor localises, so 2026 cannot turn into "2,026".
    return QString::number(year);
}

QString ticketWorkoutCount(qint64 workouts)
{
    // Singular and plural are two separate source texts picked here; zero takes the plural, "0
    // WORKOUTS".
    const QString text =
        workouts == 1
            ? QCoreApplication::translate("InsightsView", "%1 WORKOUT", "Flight ticket workout count, one workout")
            : QCoreApplication::translate("InsightsView", "%1 WORKOUTS", "Flight ticket workout count");
    return text.arg(workouts);
}

namespace {

// The fixed texts of one record kind. `raw` is the key that rawValue hands out and
// personalRecordTypeFromRawValue reads back, so a changed key no longer matches one handed out
// earlier.
struct RecordInfo
{
    PersonalRecordType type;
    const char* raw;
    struct
    {
        const char* source;
        const char* comment;
    } title;
    const char* icon;
    const char* color;
};

// clang-format off
constexpr std::array<RecordInfo, 8> records{{
    {PersonalRecordType::fastestPace, "fastestPace", QT_TRANSLATE_NOOP3("PersonalRecordType", "Fastest", "Personal record: fastest pace"), "bolt.fill", "systemPurple"},
    {PersonalRecordType::mostCalories, "mostCalories", QT_TRANSLATE_NOOP3("PersonalRecordType", "Most Burned", "Personal record: most calories burned"), "flame.fill", "systemOrange"},
    {PersonalRecordType::earliest, "earliest", QT_TRANSLATE_NOOP3("PersonalRecordType", "Earliest", "Personal record: earliest workout start"), "sunrise.fill", "systemYellow"},
    {PersonalRecordType::mostElevation, "mostElevation", QT_TRANSLATE_NOOP3("PersonalRecordType", "Most Climb", "Personal record: most elevation gain"), "mountain.2.fill", "systemGreen"},
    {PersonalRecordType::longest, "longest", QT_TRANSLATE_NOOP3("PersonalRecordType", "Longest", "Personal record: longest duration"), "timer", "systemBlue"},
    {PersonalRecordType::farthest, "farthest", QT_TRANSLATE_NOOP3("PersonalRecordType", "Farthest", "Personal record: farthest distance"), "point.topleft.down.to.point.bottomright.curvepath.fill", "systemTeal"},
    {PersonalRecordType::latest, "latest", QT_TRANSLATE_NOOP3("PersonalRecordType", "Latest", "Personal record: latest workout start"), "moon.fill", "systemIndigo"},
    {PersonalRecordType::maxHeartRate, "maxHeartRate", QT_TRANSLATE_NOOP3("PersonalRecordType", "Max HR", "Personal record: max heart rate"), "heart.fill", "systemRed"},
}};
// clang-format on

const RecordInfo& info(PersonalRecordType type)
{
    // The enum value is the index, so the table's rows must stand in the enum's declaration order:
    // longest has the value 4 and finds the fifth row. A new kind needs its row at the same
    // position.
    return records[static_cast<size_t>(type)];
}

// Looks a text up in the "InsightsView" context. The record titles live in the
// "PersonalRecordType" context and do not go through here.
QString translate(const char* source, const char* comment = nullptr)
{
    return QCoreApplication::translate("InsightsView", source, comment);
}

} // namespace

std::optional<PersonalRecordType> personalRecordTypeFromRawValue(QStringView text)
{
    for (const auto& entry : records) {
        // The match is exact and case-sensitive; an unknown or empty text falls through to none.
        if (text == QLatin1StringView(entry.raw))
            return entry.type;
    }
    return std::nullopt;
}

QString rawValue(PersonalRecordType type)
{
    return QString::fromLatin1(info(type).raw);
}

QString title(PersonalRecordType type)
{
    return QCoreApplication::translate("PersonalRecordType", info(type).title.source, info(type).title.comment);
}

QString icon(PersonalRecordType type)
{
    return QString::fromLatin1(info(type).icon);
}

QString accentColorName(PersonalRecordType type)
{
    return QString::fromLatin1(info(type).color);
}

QList<PersonalRecordType> insightsRecordOrder()
{
    using T = PersonalRecordType;
    // Kinds from the first half of the enum alternate with kinds from the second half. The model
    // puts those halves in two rows, so read in this order the cards fill the grid column by
    // column.
    return {T::fastestPace, T::longest, T::mostCalories,  T::farthest,
            T::earliest,    T::latest,  T::mostElevation, T::maxHeartRate};
}

std::optional<QString> paceValueText(const WorkoutData& workout, UnitSystem unitSystem)
{
    // A pace of zero or below, or one that is not finite, counts as no pace, which callers turn
    // into "--".
    if (!workout.averagePace || !std::isfinite(*workout.averagePace) || *workout.averagePace <= 0)
        return std::nullopt;
    const double pace = paceFromPerKilometer(unitSystem, *workout.averagePace);
    // The pace is in minutes, so 5.5 gives 5 whole minutes and 0.5 * 60 = 30 seconds, "5:30". The
    // seconds are cut, not rounded, so 5.999 reads "5:59" and a "5:60" cannot appear.
    const auto minutes = static_cast<qint64>(pace);
    const auto seconds = static_cast<qint64>((pace - static_cast<double>(minutes)) * 60);
    return QStringLiteral("%1:%2 /%3")
        .arg(minutes)
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(distanceUnitAbbreviation(unitSystem));
}

QString caloriesValueText(const WorkoutData& workout)
{
    return formattedCalories(workout.activeEngery);
}

QString startTimeText(const WorkoutData& workout)
{
    return LocaleFormat::datePattern(workout.startDate, u"h:mm a");
}

QString elevationValueText(const WorkoutData& workout, UnitSystem unitSystem)
{
    if (!workout.elevationGain || !std::isfinite(*workout.elevationGain) || *workout.elevationGain <= 0)
        return QStringLiteral("--");
    // Stored in metres; 100 m become 328.084 and read "328 ft".
    if (unitSystem == UnitSystem::imperial)
        return QStringLiteral("%1 ft").arg(fixedDecimal(*workout.elevationGain * 3.28084, 0));
    return QStringLiteral("%1 m").arg(fixedDecimal(*workout.elevationGain, 0));
}

QString durationValueText(const WorkoutData& workout)
{
    return formattedWorkoutDuration(workout.duration);
}

QString distanceValueText(const WorkoutData& workout, UnitSystem unitSystem)
{
    // The distance is stored in metres, hence the division. Unlike formattedDistance this keeps
    // the tenth and does not group: 10,000 m read "10.0 km".
    return QStringLiteral("%1 %2").arg(fixedDecimal(distanceFromKilometers(unitSystem, workout.distance / 1000.0), 1),
                                       distanceUnitName(unitSystem));
}

QString maxHeartRateText(const WorkoutData& workout)
{
    if (!workout.maxHeartRate || !std::isfinite(*workout.maxHeartRate) || *workout.maxHeartRate <= 0)
        return QStringLiteral("--");
    // Cut to a whole beat, so 171.9 reads "171 bpm".
    return QStringLiteral("%1 bpm").arg(static_cast<qint64>(*workout.maxHeartRate));
}

QString dateText(const WorkoutData& workout)
{
    return LocaleFormat::dateSkeleton(workout.startDate, u"MMMMdy");
}

QString recordValue(PersonalRecordType type, const std::optional<WorkoutData>& workout, UnitSystem unitSystem)
{
    if (!workout)
        return QStringLiteral("--");
    // Four kinds leave the check for a missing figure to their text function. Calories and
    // distance are plain numbers there, so they are checked here; written as !(x > 0) the test
    // also catches a value that is not a number.
    switch (type) {
    case PersonalRecordType::fastestPace:
        return paceValueText(*workout, unitSystem).value_or(QStringLiteral("--"));
    case PersonalRecordType::mostCalories:
        if (!(workout->activeEngery > 0))
            return QStringLiteral("--");
        return caloriesValueText(*workout) + QStringLiteral(" kcal");
    case PersonalRecordType::earliest:
    case PersonalRecordType::latest:
        return startTimeText(*workout);
    case PersonalRecordType::mostElevation:
        return elevationValueText(*workout, unitSystem);
    case PersonalRecordType::longest:
        return durationValueText(*workout);
    case PersonalRecordType::farthest:
        if (!(workout->distance > 0))
            return QStringLiteral("--");
        return distanceValueText(*workout, unitSystem);
    case PersonalRecordType::maxHeartRate:
        return maxHeartRateText(*workout);
    }
    return QStringLiteral("--");
}

std::optional<QString> recordSubtitle(const std::optional<WorkoutData>& workout)
{
    if (!workout)
        return std::nullopt;
    return LocaleFormat::datePattern(workout->startDate, u"MMM d");
}

TextRuns recordSentence(PersonalRecordType type, const WorkoutData& workout, UnitSystem unitSystem)
{
    QString prefix;
    QString value;
    // The translated prefixes end in a space because the value follows as a run of its own. A
    // translation that drops the space would join the two.
    switch (type) {
    case PersonalRecordType::fastestPace:
        prefix = translate("Your fastest pace was ", "Record sentence: fastest pace");
        value = paceValueText(workout, unitSystem).value_or(QStringLiteral("--"));
        break;
    case PersonalRecordType::mostCalories:
        prefix = translate("Your highest burn was ", "Record sentence: most calories");
        //: Record sentence value: the calories of the workout
        value = translate("%1 kcal").arg(caloriesValueText(workout));
        break;
    case PersonalRecordType::earliest:
    case PersonalRecordType::latest:
        prefix = translate("You started at ", "Record sentence: earliest or latest start");
        value = startTimeText(workout);
        break;
    case PersonalRecordType::mostElevation:
        prefix = translate("Your biggest climb was ", "Record sentence: most elevation");
        value = elevationValueText(workout, unitSystem);
        break;
    case PersonalRecordType::longest:
        prefix = translate("Your longest workout was ", "Record sentence: longest duration");
        value = durationValueText(workout);
        break;
    case PersonalRecordType::farthest:
        prefix = translate("Your farthest workout was ", "Record sentence: farthest distance");
        value = distanceValueText(workout, unitSystem);
        break;
    case PersonalRecordType::maxHeartRate:
        prefix = translate("Your max heart rate was ", "Record sentence: max heart rate");
        value = maxHeartRateText(workout);
        break;
    }
    return {{prefix, TextRun::Role::secondary}, {value, TextRun::Role::highlight}};
}

QString activityLine(const WorkoutData& workout)
{
    const WorkoutType kind = workoutTypeOrOther(workout.workoutType);
    QString name = localizedName(kind);
    // An unknown place is different from outdoor: without a stored flag the bare name is returned
    // and no place is claimed.
    if (!namesPlace(kind) || !workout.isIndoor)
        return name;
    const QString place = *workout.isIndoor ? translate("Indoor", "Workout place label: indoor")
                                            : translate("Outdoor", "Workout place label: outdoor");
    return place + QLatin1Char(' ') + name;
}

QString summaryLine(const WorkoutData& workout, UnitSystem unitSystem)
{
    //: Record card summary: duration, distance and calories
    return translate("%1 \u2022 %2 \u2022 %3 kcal")
        .arg(durationValueText(workout), distanceValueText(workout, unitSystem), caloriesValueText(workout));
}

std::optional<QString> temperatureText(const WorkoutData& workout, TemperatureUnit unit, UnitSystem unitSystem)
{
    if (!workout.temperature)
        return std::nullopt;
    // The conversion to the shown unit comes before the rounding, so the whole number is right for
    // that unit. The symbol gets the same two units and so agrees with the number.
    return fixedDecimal(displayTemperature(unit, *workout.temperature, unitSystem), 0) +
           temperatureSymbol(unit, unitSystem);
}

std::optional<QString> humidityText(const WorkoutData& workout)
{
    if (!workout.humidity)
        return std::nullopt;
    // The stored humidity is already a percentage, 65 and not 0.65.
    return fixedDecimal(*workout.humidity, 0) + QLatin1Char('%');
}

} // namespace vexlo::insights
