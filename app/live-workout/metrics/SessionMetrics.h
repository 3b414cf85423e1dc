#pragma once
// The session screen's rules: which tiles a workout shows and what each says, the grid's columns, and the pace
// and speed derived from the live numbers. The screen lays them out; nothing here reads a clock or a setting.
#include "app/foundation/Units.h"
#include "app/live-workout/metrics/MetricsModel.h"
#include "platform/health/HealthTypes.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace vexlo {

/// Minutes per kilometre: from the speed sample when there is a positive one, else from distance and time.
std::optional<double> sessionPace(const MetricsModel& metrics);
/// Metres per second: the positive speed sample, else distance over time.
std::optional<double> sessionSpeed(const MetricsModel& metrics);

/// The kind tests on a configuration's activity; all false without a configuration.
struct SessionWorkoutKind
{
    bool stepWorkout = false;     ///< hiking, running, soccer, walking
    bool distanceWorkout = false; ///< an activity with a distance type
    bool cycling = false;
    bool hiking = false;

    static SessionWorkoutKind of(const std::optional<health::WorkoutConfiguration>& configuration);
};

enum class SessionTileKind { duration, distance, steps, energy, speed, pace, heartRate };

struct SessionTile
{
    SessionTileKind kind = SessionTileKind::duration;
    QString title;
    QString value; ///< empty for the duration, whose clock the screen draws itself
    QString unit;
    QString symbol;
    QString color; ///< a `Colors` name
    bool operator==(const SessionTile&) const = default;
};

/// The tiles in grid order: duration, distance, steps, energy, then speed, pace or heart rate.
QList<SessionTile> sessionTiles(const std::optional<health::WorkoutConfiguration>& configuration,
                                const MetricsModel& metrics, std::optional<double> throttledPace,
                                std::optional<double> throttledSpeed, UnitSystem units,
                                const QLocale& locale = QLocale());
/// 2 in the regular layout; compact: 3 for a step workout, 2 for another distance workout, else 3.
int sessionGridColumns(bool regular, const std::optional<health::WorkoutConfiguration>& configuration);

/// "6:40" of minutes per kilometre (per mile for imperial); "--" without a positive finite pace.
QString sessionPaceText(std::optional<double> minutesPerKilometer, UnitSystem units);
/// "9.0" in km/h or mph; "--" without a positive finite speed.
QString sessionSpeedText(std::optional<double> metersPerSecond, UnitSystem units);
/// The whole steps with the locale's grouping ("12,345"); "0" without a positive count.
QString sessionStepText(std::optional<double> stepCount, const QLocale& locale = QLocale());
/// "Thursday, January 1, 2027 at 9:41 AM" in the calendar's time zone.
QString sessionStartLine(const QDateTime& startTime);

/// The control texts and symbols.
QString sessionPauseTitle(bool paused);
QString sessionPauseSymbol(bool paused);
QString sessionEndTitle();
QString sessionLiveTitle();
QString sessionDurationTitle();

} // namespace vexlo
