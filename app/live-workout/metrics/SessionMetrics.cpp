/*
 * Turns a metrics record and a workout configuration into what the session screen says: pace,
 * speed, tiles, column count, start line and control texts. The functions keep no state between
 * calls. sessionPace and sessionSpeed derive raw numbers, which the caller may hold back for a
 * while and then hand to sessionTiles; the text functions convert units and put a placeholder
 * where a number is unusable.
 */
#include "app/live-workout/metrics/SessionMetrics.h"

#include "app/workouts/model/WorkoutTypeCatalogue.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>

#include <cmath>

namespace vexlo {

namespace {

// The context "SessionView" and the comment are both part of the key a translation is found by, so
// changing either one here loses the existing translations of that text.
QString text(const char* source, const char* comment = nullptr)
{
    return QCoreApplication::translate("SessionView", source, comment);
}

bool positiveFinite(std::optional<double> value)
{
    return value && std::isfinite(*value) && *value > 0;
}

} // namespace

// A speed of 3 m/s gives 1000 / 180, about 5.56 min/km. Without a positive speed, 5000 m in 1800 s
// gives 30 / 5 = 6 min/km. A zero elapsed time gives a pace of 0, which sessionPaceText shows as
// "--".
std::optional<double> sessionPace(const MetricsModel& metrics)
{
    if (metrics.speed && *metrics.speed > 0)
        return 1000.0 / (*metrics.speed * 60.0);
    if (metrics.distance && *metrics.distance > 0)
        return (metrics.elapsedTime / 60.0) / (*metrics.distance / 1000.0);
    return std::nullopt;
}

std::optional<double> sessionSpeed(const MetricsModel& metrics)
{
    if (metrics.speed && *metrics.speed > 0)
        return *metrics.speed;
    // Time is the divisor here, unlike in sessionPace, so it has to be positive as well; 5000 m in
    // 1800 s gives about 2.78 m/s.
    if (metrics.distance && *metrics.distance > 0 && metrics.elapsedTime > 0)
        return *metrics.distance / metrics.elapsedTime;
    return std::nullopt;
}

SessionWorkoutKind SessionWorkoutKind::of(const std::optional<health::WorkoutConfiguration>& configuration)
{
    SessionWorkoutKind kind;
    // With all flags false, sessionTiles falls back to duration, energy and heart rate.
    if (!configuration)
        return kind;
    using health::WorkoutActivityType;
    const WorkoutActivityType type = configuration->activityType;
    kind.stepWorkout = type == WorkoutActivityType::hiking || type == WorkoutActivityType::running ||
                       type == WorkoutActivityType::soccer || type == WorkoutActivityType::walking;
    kind.distanceWorkout = WorkoutTypeCatalogue::distanceQuantityType(type).has_value();
    kind.cycling = type == WorkoutActivityType::cycling;
    kind.hiking = type == WorkoutActivityType::hiking;
    return kind;
}

QString sessionPaceText(std::optional<double> minutesPerKilometer, UnitSystem units)
{
    if (!positiveFinite(minutesPerKilometer))
        return QStringLiteral("--");
    const double pace = paceFromPerKilometer(units, *minutesPerKilometer);
    const double minutes = std::floor(pace);
    // Rounding down keeps the seconds between 0 and 59: a pace of 5.995 reads "5:59", where
    // rounding to nearest would give "5:60".
    const int seconds = static_cast<int>(std::floor((pace - minutes) * 60));
    return QString::asprintf("%d:%02d", static_cast<int>(minutes), seconds);
}

QString sessionSpeedText(std::optional<double> metersPerSecond, UnitSystem units)
{
    if (!positiveFinite(metersPerSecond))
        return QStringLiteral("--");
    return QString::asprintf("%.1f", speedFromMetersPerSecond(units, *metersPerSecond));
}

QString sessionStepText(std::optional<double> stepCount, const QLocale& locale)
{
    // The negated test also catches NaN, for which a plain "<= 0" would be false.
    if (!stepCount || !(*stepCount > 0))
        return QStringLiteral("0");
    // The cap comes before the cast because converting a double beyond the range of qint64,
    // infinity included, is undefined. A count of 12345.9 becomes 12345.
    return locale.toString(static_cast<qint64>(std::floor(std::min(*stepCount, 9e15))));
}

QList<SessionTile> sessionTiles(const std::optional<health::WorkoutConfiguration>& configuration,
                                const MetricsModel& metrics, std::optional<double> throttledPace,
                                std::optional<double> throttledSpeed, UnitSystem units, const QLocale& locale)
{
    const SessionWorkoutKind kind = SessionWorkoutKind::of(configuration);
    QList<SessionTile> tiles;
    tiles.append(
        {SessionTileKind::duration, sessionDurationTitle(), {}, {}, QStringLiteral("timer"), QStringLiteral("indigo")});
    if (kind.distanceWorkout) {
        const MetricsModel::DistanceText distance = metrics.formattedDistance(units);
        tiles.append({SessionTileKind::distance, text("Distance", "Workout stat: distance"), distance.number,
                      distance.unit, QStringLiteral("point.bottomleft.forward.to.point.topright.scurvepath"),
                      QStringLiteral("teal")});
    }
    if (kind.stepWorkout)
        tiles.append({SessionTileKind::steps,
                      text("Steps", "Workout stat: step count"),
                      sessionStepText(metrics.stepCount, locale),
                      {},
                      QStringLiteral("figure.walk"),
                      QStringLiteral("blue")});
    // Missing energy reads as 0, while a missing heart rate, pace or speed reads as "--".
    tiles.append({SessionTileKind::energy, text("Energy", "Workout stat: active energy"),
                  QString::asprintf("%.0f", metrics.activeEnergy.value_or(0)), text("kcal", "Energy unit"),
                  QStringLiteral("flame.fill"), QStringLiteral("orange")});
    // The last place holds exactly one tile. Cycling is tested first, since it would otherwise get
    // a pace if it has a distance type; hiking is kept out of the pace branch and shows the heart
    // rate instead.
    if (kind.cycling) {
        tiles.append({SessionTileKind::speed, text("Speed", "Workout stat: speed"),
                      sessionSpeedText(throttledSpeed, units), speedUnitName(units), QStringLiteral("speedometer"),
                      QStringLiteral("cyan")});
    } else if (kind.distanceWorkout && !kind.hiking) {
        // The unit is built as a rate, such as "/km", and sessionPaceText converts the number with
        // the same unit system so that the two agree.
        tiles.append({SessionTileKind::pace, text("Pace", "Workout stat: pace"), sessionPaceText(throttledPace, units),
                      QLatin1Char('/') + distanceUnitName(units), QStringLiteral("speedometer"),
                      QStringLiteral("cyan")});
    } else {
        const bool hasRate = metrics.heartRate && *metrics.heartRate > 0;
        tiles.append({SessionTileKind::heartRate, text("Heart Rate", "Workout stat: heart rate"),
                      hasRate ? QString::asprintf("%.0f", *metrics.heartRate) : QStringLiteral("--"),
                      text("bpm", "Heart rate unit"), QStringLiteral("heart.fill"), QStringLiteral("red")});
    }
    return tiles;
}

int sessionGridColumns(bool regular, const std::optional<health::WorkoutConfiguration>& configuration)
{
    if (regular)
        return 2;
    const SessionWorkoutKind kind = SessionWorkoutKind::of(configuration);
    // Steps are tested before distance because a workout can be both, and then the three columns
    // win.
    if (kind.stepWorkout)
        return 3;
    return kind.distanceWorkout ? 2 : 3;
}

QString sessionStartLine(const QDateTime& startTime)
{
    // The joining text carries its own spaces, so a translation has to keep whatever spacing its
    // language needs. In the time skeleton, "j" stands for the locale's preferred hour cycle.
    return LocaleFormat::dateSkeleton(startTime, u"yMMMMEEEEd") +
           text(" at ", "Between a workout's start date and its start time") +
           LocaleFormat::dateSkeleton(startTime, u"jmm");
}

// The title names what a press will do, not the present state; sessionPauseSymbol follows the same
// rule, so the two must change together.
QString sessionPauseTitle(bool paused)
{
    return paused ? text("Resume", "Workout control: continue the paused workout")
                  : text("Pause", "Workout control: pause the workout");
}

QString sessionPauseSymbol(bool paused)
{
    return paused ? QStringLiteral("arrow.clockwise") : QStringLiteral("pause.fill");
}

QString sessionEndTitle()
{
    return text("End", "Workout control: end the paused workout");
}

QString sessionLiveTitle()
{
    return text("Live", "Shown in place of the controls while the watch runs the workout");
}

// The duration tile and SessionPresenter::durationTitle both take their label from here, which
// keeps them the same.
QString sessionDurationTitle()
{
    return text("Duration", "Workout stat: elapsed time");
}

} // namespace vexlo
