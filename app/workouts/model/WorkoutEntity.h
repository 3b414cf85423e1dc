#pragma once
// One stored workout as the system's intents, shortcuts and search see it: a value snapshot of the record and its
// kept place, with the texts that search finds it by. Never stored, never written back.
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/model/WorkoutRecords.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace vexlo {

struct WorkoutEntity
{
    QUuid id;
    QString activityName;
    QString symbol;
    QDateTime startDate;
    double distanceMeters = 0;
    double durationSeconds = 0;
    double activeEnergyKilocalories = 0;
    std::optional<double> paceMetersPerSecond;
    std::optional<double> elevationMeters;
    std::optional<double> temperatureCelsius;
    std::optional<double> humidity;
    std::optional<double> latitude;
    std::optional<double> longitude;
    QStringList spotlightKeywords;
    QString spotlightBody;

    /// `workout` with the place `location` kept for it (none without one).
    static WorkoutEntity make(const WorkoutData& workout, const std::optional<WorkoutCoordinate>& location);

    /// The start with the abbreviated date and the shortened time ("Mar 3, 2025, 7:05 AM"): the subtitle.
    QString subtitle() const;
    /// "Run — Mar 3, 2025, 7:05 AM — 5.2 km — 31 min": the entity as plain text.
    QString plainText() const;

    bool operator==(const WorkoutEntity&) const = default;
};

namespace WorkoutEntityTexts {

/// "hot" from 28 °C, "cold" up to 5 °C (and for a value that is no number), "mild" between.
QString temperatureWord(double celsius);
/// A run of at least 10 km or 70 minutes.
bool isLongRun(const WorkoutData& workout);
QStringList keywords(const WorkoutData& workout);
/// The search body; `location` adds the coordinate part.
QString body(const WorkoutData& workout, const std::optional<WorkoutCoordinate>& location);
/// The start, abbreviated date and shortened time, in the current locale and time zone.
QString startText(const QDateTime& start);
/// A distance as the locale writes it by default: kilometres, or miles where the locale measures so ("3.1 mi").
QString defaultDistanceText(double meters);
/// Whole minutes, or seconds below one ("31 min", "45 s").
QString defaultDurationText(double seconds);

} // namespace WorkoutEntityTexts

} // namespace vexlo
