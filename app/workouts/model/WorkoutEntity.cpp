/*
 * Turns a workout record into a value snapshot with display fields and search texts, and formats
 * the short texts shown for it. The factory resolves the stored type name to a kind, copies the
 * numbers, converts the pace and builds keywords and body from the same record. The search texts
 * mix fixed English words such as "indoor" with the localized kind name, while the short distance
 * and duration texts follow the locale. Subtitle and plain text are not stored but built on each
 * call.
 */
#include "app/workouts/model/WorkoutEntity.h"

#include "app/workouts/model/WorkoutType.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace vexlo {

namespace {

/// Numbers in the search texts use no locale: a full stop as decimal sign.
QString fixed(double value, int decimals)
{
    return QString::asprintf("%.*f", decimals, value);
}

QString placeWord(bool indoor)
{
    return indoor ? QStringLiteral("indoor") : QStringLiteral("outdoor");
}

} // namespace

namespace WorkoutEntityTexts {

QString temperatureWord(double celsius)
{
    if (celsius >= 28)
        return QStringLiteral("hot");
    if (celsius > 5)
        return QStringLiteral("mild");
    return QStringLiteral("cold");
}

// Works on the resolved kind, and either limit is enough: 9 km in 75 minutes (4500 s) counts
// through its duration alone.
bool isLongRun(const WorkoutData& workout)
{
    return workoutTypeOrOther(workout.workoutType) == WorkoutType::running &&
           (workout.distance >= 10000 || workout.duration >= 4200);
}

QStringList keywords(const WorkoutData& workout)
{
    // Holds both the localized name and the stored one, so that either can match a search. The two
    // may be equal; duplicates are not removed.
    QStringList words{localizedName(workoutTypeOrOther(workout.workoutType)), workout.workoutType};
    if (workout.isIndoor)
        words << placeWord(*workout.isIndoor);
    words << LocaleFormat::datePattern(workout.startDate, u"MMMM")
          << LocaleFormat::datePattern(workout.startDate, u"y");
    if (isLongRun(workout))
        words << QStringLiteral("long run");
    if (workout.temperature)
        words << temperatureWord(*workout.temperature);
    return words;
}

QString body(const WorkoutData& workout, const std::optional<WorkoutCoordinate>& location)
{
    QStringList parts{localizedName(workoutTypeOrOther(workout.workoutType))};
    if (workout.isIndoor)
        parts << placeWord(*workout.isIndoor);
    parts << LocaleFormat::dateSkeleton(workout.startDate, u"yMMMMEEEEdjmm");
    // A distance of zero is left out instead of reading as "0.00 kilometers"; 5234 m becomes "5.23
    // kilometers".
    if (workout.distance > 0)
        parts << QStringLiteral("%1 kilometers").arg(fixed(workout.distance / 1000, 2));
    // The finite test and the 1e6 bound keep the cast to int in range, since converting a larger
    // double can be undefined. Seconds are cut, not rounded, so they stay below 60: a pace of 5.25
    // gives "5:15 per kilometer".
    if (workout.averagePace && *workout.averagePace > 0 && std::isfinite(*workout.averagePace) &&
        *workout.averagePace < 1e6) {
        const double pace = *workout.averagePace;
        const int minutes = int(std::trunc(pace));
        const int seconds = int(std::trunc((pace - minutes) * 60));
        parts << QString::asprintf("%d:%02d per kilometer", minutes, seconds);
    }
    if (workout.elevationGain && *workout.elevationGain > 0)
        parts << QStringLiteral("%1 meters elevation").arg(fixed(*workout.elevationGain, 0));
    if (workout.temperature) {
        parts << fixed(*workout.temperature, 0) + QStringLiteral("\u00B0C");
        parts << temperatureWord(*workout.temperature);
    }
    if (workout.humidity)
        parts << QStringLiteral("%1 percent humidity").arg(fixed(*workout.humidity, 0));
    // Four decimals of a degree are about 11 m of latitude.
    if (location)
        parts << QStringLiteral("%1, %2").arg(fixed(location->latitude, 4), fixed(location->longitude, 4));
    if (isLongRun(workout))
        parts << QStringLiteral("long run");
    return parts.join(QStringLiteral(". "));
}

QString startText(const QDateTime& start)
{
    return LocaleFormat::dateSkeleton(start, u"yMMMdjmm");
}

QString defaultDistanceText(double meters)
{
    const QLocale locale;
    // Anything but metric means miles, so a UK locale gets them as well as a US one.
    const bool miles = locale.measurementSystem() != QLocale::MetricSystem;
    const double value = miles ? meters / 1609.344 : meters / 1000;
    // Rounds to one decimal first and then prints with 'g', which drops a trailing zero: with
    // kilometres, 5234 m gives "5.2 km" and 5000 m gives "5 km".
    return QStringLiteral("%1 %2").arg(locale.toString(std::round(value * 10) / 10, 'g', 15),
                                       miles ? QStringLiteral("mi") : QStringLiteral("km"));
}

QString defaultDurationText(double seconds)
{
    // Infinite or NaN input reads as "0 s", and negative input is raised to 0 before the cast.
    if (!std::isfinite(seconds) || seconds < 60)
        return QStringLiteral("%1 s").arg(std::isfinite(seconds) ? qint64(std::max(0.0, std::round(seconds))) : 0);
    // Rounds to the nearest minute: 89 s gives 1 and 90 s gives 2.
    return QStringLiteral("%1 min").arg(LocaleFormat::integer(qint64(std::round(seconds / 60))));
}

} // namespace WorkoutEntityTexts

WorkoutEntity WorkoutEntity::make(const WorkoutData& workout, const std::optional<WorkoutCoordinate>& location)
{
    const WorkoutType type = workoutTypeOrOther(workout.workoutType);
    WorkoutEntity entity;
    entity.id = workout.id;
    entity.activityName = localizedName(type);
    entity.symbol = symbolName(type, workout.isIndoor.value_or(false));
    entity.startDate = workout.startDate;
    entity.distanceMeters = workout.distance;
    entity.durationSeconds = workout.duration;
    entity.activeEnergyKilocalories = workout.activeEngery;
    // Minutes per kilometre become metres per second: a pace of 5 gives 1000 / (5 * 60), about
    // 3.33. The positive test also keeps zero out of the divisor.
    if (workout.averagePace && *workout.averagePace > 0)
        entity.paceMetersPerSecond = 1000 / (*workout.averagePace * 60);
    if (workout.elevationGain && *workout.elevationGain > 0)
        entity.elevationMeters = workout.elevationGain;
    entity.temperatureCelsius = workout.temperature;
    entity.humidity = workout.humidity;
    // Latitude and longitude are set together or not at all.
    if (location) {
        entity.latitude = location->latitude;
        entity.longitude = location->longitude;
    }
    // The search texts are fixed at this point, so a later change to the record needs a new
    // entity.
    entity.spotlightKeywords = WorkoutEntityTexts::keywords(workout);
    entity.spotlightBody = WorkoutEntityTexts::body(workout, location);
    return entity;
}

QString WorkoutEntity::subtitle() const
{
    return WorkoutEntityTexts::startText(startDate);
}

QString WorkoutEntity::plainText() const
{
    return QStringList{activityName, subtitle(), WorkoutEntityTexts::defaultDistanceText(distanceMeters),
                       WorkoutEntityTexts::defaultDurationText(durationSeconds)}
        .join(QStringLiteral(" \u2014 "));
}

} // namespace vexlo
