#pragma once
// How the mean heart rate and mean pace of each workout kind's paced sessions moved from one calendar week (or
// month) to the next, or why there is too little data for a trend.

#include "app/workouts/model/WorkoutRecords.h"
#include "platform/core/Clock.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace vexlo {

namespace WorkoutFitnessTrend {

enum class Cadence : quint8 { weekly, monthly };

struct Bucket
{
    QDateTime start;
    QDateTime end; ///< exclusive
    qint64 sessionCount = 0;
    std::optional<double> meanHeartRate;
    std::optional<double> meanPace;

    bool operator==(const Bucket&) const = default;
};

struct TypeSeries
{
    QString workoutType;
    QList<Bucket> buckets;
    qint64 qualifyingSessions = 0;

    bool operator==(const TypeSeries&) const = default;
};

struct Shortfall
{
    QString workoutType;
    qint64 qualifyingSessions = 0;
    qint64 populatedBuckets = 0;
    qint64 totalSessions = 0;

    bool operator==(const Shortfall&) const = default;
};

struct Result
{
    QDateTime start;
    QDateTime end;
    Cadence cadence = Cadence::weekly;
    QList<TypeSeries> series;
    QList<Shortfall> shortfalls;

    bool operator==(const Result&) const = default;
};

/// Weekly for spans of 84 days or fewer, monthly beyond.
Cadence cadence(const QDateTime& start, const QDateTime& end, const CalendarSettings& calendar);
/// At most 60 consecutive calendar weeks or months from the one that holds `start` until `end`.
QList<std::pair<QDateTime, QDateTime>> bucketIntervals(const QDateTime& start, const QDateTime& end, Cadence cadence,
                                                       const CalendarSettings& calendar);
Bucket makeBucket(const QDateTime& start, const QDateTime& end, const QList<WorkoutSummaryRow>& rows);
Result compute(const QList<WorkoutSummaryRow>& rows, const QDateTime& start, const QDateTime& end,
               const CalendarSettings& calendar);

} // namespace WorkoutFitnessTrend

} // namespace vexlo
