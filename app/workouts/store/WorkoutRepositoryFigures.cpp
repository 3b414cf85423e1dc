// A stretch's figures summed by the database: a handful of aggregate and top-one queries over the start-date
// index instead of decoding every workout of the stretch.
#include "app/workouts/store/WorkoutRepository.h"

#include "app/workouts/store/WorkoutRowCoding.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>

namespace vexlo {

using namespace workoutrows;

namespace {

constexpr qint64 msPerDay = 86'400'000;
/// Whole weeks added to a start before the integer divisions, so that every stored date (±10^11 s) is positive
/// and division floors; whole weeks keep the weekday.
constexpr qint64 positiveShiftMs = 7 * msPerDay * 200'000;

/// The start in the zone's milliseconds since 1970, shifted by ?3; rounded to the millisecond like a decoded date.
constexpr const char* localMs = "(CAST(ROUND(\"startDate\" * 1000) AS INTEGER) + ?3)";

struct OffsetSpan
{
    QDateTime from;
    QDateTime to;
    qint64 offsetMs = 0;
};

/// The stretch cut where the zone's offset from UTC changes.
QList<OffsetSpan> offsetSpans(const QDateTime& from, const QDateTime& to, const QTimeZone& zone)
{
    QList<OffsetSpan> spans;
    QDateTime start = from;
    qint64 offset = qint64(zone.offsetFromUtc(from)) * 1000;
    if (zone.hasTransitions()) {
        for (const QTimeZone::OffsetData& change : zone.transitions(from, to)) {
            if (change.atUtc <= start || change.atUtc >= to)
                continue;
            spans.append({start, change.atUtc, offset});
            start = change.atUtc;
            offset = qint64(change.offsetFromUtc) * 1000;
        }
    }
    spans.append({start, to, offset});
    return spans;
}

int minuteInDay(const WorkoutData& workout, const QTimeZone& zone)
{
    const QTime time = workout.startDate.toTimeZone(zone).time();
    return time.hour() * 60 + time.minute();
}

/// Keeps `found` when it starts at an earlier (or, with `latest`, later) minute than `best`, of equal ones the newer.
void keepByMinute(std::optional<WorkoutData>& best, const std::optional<WorkoutData>& found, bool latest,
                  const QTimeZone& zone)
{
    if (!found)
        return;
    if (!best) {
        best = found;
        return;
    }
    const int a = minuteInDay(*found, zone);
    const int b = minuteInDay(*best, zone);
    if ((latest ? a > b : a < b) || (a == b && found->startDate > best->startDate))
        best = found;
}

} // namespace

WorkoutRangeFigures WorkoutRepository::rangeFigures(const QDateTime& from, const QDateTime& to, const QTimeZone& zone)
{
    // The screen that asks opens again and again over the same stored workouts; a write anywhere moves the stamp.
    constexpr qsizetype remembered = 4;
    std::lock_guard lock(connection_->mutex);
    const std::optional<std::pair<qint64, qint64>> stamp = changeStamp();
    if (!stamp)
        return sumRangeFigures(from, to, zone);
    for (qsizetype i = 0; i < rememberedFigures_.size(); ++i) {
        const RememberedFigures& kept = rememberedFigures_[i];
        if (kept.stamp == *stamp && kept.from == from && kept.to == to && kept.zone == zone.id()) {
            rememberedFigures_.move(i, rememberedFigures_.size() - 1);
            return rememberedFigures_.last().figures;
        }
    }
    WorkoutRangeFigures figures = sumRangeFigures(from, to, zone);
    // A failure may pass: it is not kept.
    if (changeStamp() == stamp && figures.count > 0) {
        if (rememberedFigures_.size() >= remembered)
            rememberedFigures_.removeFirst();
        rememberedFigures_.append({from, to, zone.id(), *stamp, figures});
    }
    return figures;
}

WorkoutRangeFigures WorkoutRepository::sumRangeFigures(const QDateTime& from, const QDateTime& to,
                                                       const QTimeZone& zone)
{
    WorkoutRangeFigures figures;
    if (!from.isValid() || !to.isValid() || !zone.isValid() || from >= to)
        return figures;
    const QString failure = QStringLiteral("Failed to query rangeFigures(from:to:): ");
    const double fromSeconds = secondsSince1970(from);
    const double toSeconds = secondsSince1970(to);
    const auto bindRange = [&](SQLite::Statement& statement) {
        statement.bind(1, fromSeconds);
        statement.bind(2, toSeconds);
    };
    // One lock for every query: the figures and records describe the same stored rows.
    std::lock_guard lock(connection_->mutex);
    if (!connection_->db)
        return figures;
    try {
        SQLite::Database& db = *connection_->db;
        // Newest first, as the list of the stretch is summed.
        SQLite::Statement totals(
            db, "SELECT count(*), total(\"duration\"), total(\"distance\"), total(\"activeEngery\"), "
                "total(\"elevationGain\"), total(\"averageHeartRate\"), count(\"averageHeartRate\"), "
                "total(\"isIndoor\" <> 0), total(\"isIndoor\" = 0), "
                "min(CASE WHEN \"workoutType\" <> 'Cycling' THEN \"averagePace\" END) FROM (SELECT * FROM "
                "\"workouts\" WHERE \"startDate\" >= ?1 AND \"startDate\" < ?2 ORDER BY \"startDate\" DESC)");
        bindRange(totals);
        if (totals.executeStep()) {
            figures.count = totals.getColumn(0).getInt64();
            figures.duration = totals.getColumn(1).getDouble();
            figures.distance = totals.getColumn(2).getDouble();
            figures.activeEnergy = totals.getColumn(3).getDouble();
            figures.elevationGain = totals.getColumn(4).getDouble();
            figures.averageHeartRateSum = totals.getColumn(5).getDouble();
            figures.averageHeartRateCount = totals.getColumn(6).getInt64();
            figures.indoorCount = qint64(totals.getColumn(7).getDouble());
            figures.outdoorCount = qint64(totals.getColumn(8).getDouble());
            figures.fastestPace = optionalReal(totals.getColumn(9));
        }
        if (figures.count == 0)
            return figures;

        SQLite::Statement kinds(db, "SELECT \"workoutType\", count(*), max(\"startDate\") FROM \"workouts\" WHERE "
                                    "\"startDate\" >= ?1 AND \"startDate\" < ?2 GROUP BY \"workoutType\"");
        bindRange(kinds);
        while (kinds.executeStep()) {
            const SQLite::Column type = kinds.getColumn(0);
            if (type.getType() != SQLite::TEXT)
                continue;
            figures.kinds.append({requireKind(type), kinds.getColumn(1).getInt64(), requireDate(kinds.getColumn(2))});
        }

        SQLite::Statement clock(db, std::string("SELECT (") + localMs + " / " + std::to_string(msPerDay) +
                                        " + 4) % 7, " + localMs + " % " + std::to_string(msPerDay) +
                                        " / 3600000, count(*) FROM \"workouts\" WHERE \"startDate\" >= ?1 AND "
                                        "\"startDate\" < ?2 GROUP BY 1, 2");
        const std::string byMinute = std::string(localMs) + " % " + std::to_string(msPerDay) + " / 60000";
        const std::string inSpan = "WHERE \"startDate\" >= ?1 AND \"startDate\" < ?2 ORDER BY ";
        for (const OffsetSpan& span : offsetSpans(from, to, zone)) {
            const auto bindSpan = [&](SQLite::Statement& statement) {
                statement.bind(1, secondsSince1970(span.from));
                statement.bind(2, secondsSince1970(span.to));
                statement.bind(3, static_cast<int64_t>(span.offsetMs + positiveShiftMs));
            };
            clock.reset();
            bindSpan(clock);
            while (clock.executeStep()) {
                const auto row = clock.getColumn(0).getInt64();
                const auto hour = clock.getColumn(1).getInt64();
                if (row >= 0 && row < 7 && hour >= 0 && hour < 24)
                    figures.startsByWeekdayHour[size_t(row)][size_t(hour)] += clock.getColumn(2).getInt64();
            }
            const auto first = [&](const std::string& order) -> std::optional<WorkoutData> {
                const QList<WorkoutData> found =
                    queryWorkouts(failure, selectWorkouts(inSpan + order + ", \"startDate\" DESC LIMIT 1"), bindSpan);
                return found.isEmpty() ? std::nullopt : std::optional(found.first());
            };
            keepByMinute(figures.earliestInDay, first(byMinute + " ASC"), false, zone);
            keepByMinute(figures.latestInDay, first(byMinute + " DESC"), true, zone);
        }

        const auto record = [&](const char* condition, const char* order) -> std::optional<WorkoutData> {
            const std::string sql = std::string("WHERE \"startDate\" >= ?1 AND \"startDate\" < ?2") + condition +
                                    " ORDER BY " + order + ", \"startDate\" DESC LIMIT 1";
            const QList<WorkoutData> found = queryWorkouts(failure, selectWorkouts(sql), bindRange);
            return found.isEmpty() ? std::nullopt : std::optional(found.first());
        };
        figures.longest = record("", "\"duration\" DESC");
        figures.farthest = record(" AND \"distance\" > 0", "\"distance\" DESC");
        figures.mostCalories = record(" AND \"activeEngery\" > 0", "\"activeEngery\" DESC");
        figures.fastestPaceWorkout =
            record(" AND \"workoutType\" <> 'Cycling' AND \"averagePace\" > 0", "\"averagePace\" ASC");
        figures.mostElevation = record(" AND \"elevationGain\" > 0", "\"elevationGain\" DESC");
        figures.highestMaxHeartRate = record(" AND \"maxHeartRate\" > 0", "\"maxHeartRate\" DESC");
    } catch (const std::exception& e) {
        logFailure(failure + describe(e));
        return {};
    }
    return figures;
}

} // namespace vexlo
