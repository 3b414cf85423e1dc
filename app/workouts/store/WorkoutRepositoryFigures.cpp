// A stretch's figures summed by the database: a handful of aggregate and top-one queries over the start-date
// index instead of decoding every workout of the stretch. Figures kept from an earlier ask take in a write of a few
// workouts row by row, so the first ask after a new workout costs what the changed rows cost, not the stretch.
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

/// The start's millisecond as the queries read it: SQLite's ROUND (half away from zero, by adding a half).
qint64 roundedMs(double seconds)
{
    const double ms = seconds * 1000;
    // Not lround: SQLite adds the half itself, and the figures must match its sums to the millisecond.
    return ms >= 0 ? qint64(ms + 0.5) : -qint64(-ms + 0.5); // NOLINT(bugprone-incorrect-roundings)
}

/// A start's place in the zone as the queries compute it: its weekday row (0 Sunday), hour and minute of the day.
struct LocalPlace
{
    size_t row = 0;
    size_t hour = 0;
    qint64 minute = 0;
};

std::optional<LocalPlace> localPlace(double start, qint64 startMs, const QList<OffsetSpan>& spans)
{
    for (const OffsetSpan& span : spans) {
        if (start < secondsSince1970(span.from) || start >= secondsSince1970(span.to))
            continue;
        const qint64 local = startMs + span.offsetMs + positiveShiftMs;
        return LocalPlace{size_t((local / msPerDay + 4) % 7), size_t(local % msPerDay / 3600000),
                          local % msPerDay / 60000};
    }
    return std::nullopt;
}

/// Whether two rows carry the same figures: only their other columns (samples, weather, end) differ.
bool sameFigures(const StoredFigureRow& a, const StoredFigureRow& b)
{
    const WorkoutData& x = a.workout;
    const WorkoutData& y = b.workout;
    return a.start == b.start && x.workoutType == y.workoutType && x.duration == y.duration &&
           x.distance == y.distance && x.activeEngery == y.activeEngery && x.averageHeartRate == y.averageHeartRate &&
           x.maxHeartRate == y.maxHeartRate && x.averagePace == y.averagePace && x.elevationGain == y.elevationGain &&
           x.isIndoor == y.isIndoor;
}

bool isRide(const WorkoutData& workout)
{
    return workout.workoutType == QLatin1StringView("Cycling");
}

/// A record: whether a workout may hold it, and its value (the larger wins unless `smallerWins`).
struct RecordSlot
{
    std::optional<WorkoutData> WorkoutRangeFigures::*holder;
    std::optional<double> (*value)(const WorkoutData&);
    bool smallerWins = false;
};

std::optional<double> positive(std::optional<double> value)
{
    return value && *value > 0 ? value : std::nullopt;
}

const std::array<RecordSlot, 6> recordSlots{{
    {&WorkoutRangeFigures::longest, [](const WorkoutData& w) -> std::optional<double> { return w.duration; }},
    {&WorkoutRangeFigures::farthest, [](const WorkoutData& w) { return positive(w.distance); }},
    {&WorkoutRangeFigures::mostCalories, [](const WorkoutData& w) { return positive(w.activeEngery); }},
    {&WorkoutRangeFigures::fastestPaceWorkout,
     [](const WorkoutData& w) { return isRide(w) ? std::nullopt : positive(w.averagePace); }, true},
    {&WorkoutRangeFigures::mostElevation, [](const WorkoutData& w) { return positive(w.elevationGain); }},
    {&WorkoutRangeFigures::highestMaxHeartRate, [](const WorkoutData& w) { return positive(w.maxHeartRate); }},
}};

/// Calls `f` with each workout the figures hold: the records and the day's earliest and latest start.
template <typename F> void forEachHolder(WorkoutRangeFigures& figures, F&& f)
{
    for (const RecordSlot& slot : recordSlots)
        f(figures.*slot.holder);
    f(figures.earliestInDay);
    f(figures.latestInDay);
}

enum class Contest { keeps, takes, tie };

/// Whether `challenger` (value `a`) takes a record from `holder` (value `b`): the better value, of equal ones the
/// newer start; equal in both, the queries' order is not known here.
Contest contest(double a, double b, bool smallerWins, const WorkoutData& challenger, const WorkoutData& holder)
{
    if (a != b)
        return (smallerWins ? a < b : a > b) ? Contest::takes : Contest::keeps;
    const qint64 x = challenger.startDate.toMSecsSinceEpoch();
    const qint64 y = holder.startDate.toMSecsSinceEpoch();
    return x == y ? Contest::tie : x > y ? Contest::takes : Contest::keeps;
}

/// The counts and sums with one workout added (`sign` 1) or taken off (-1); negating a figure is exact, so taking
/// one off is the subtraction itself.
void addTotals(WorkoutRangeFigures& figures, const WorkoutData& w, int sign)
{
    figures.count += sign;
    figures.duration += sign * w.duration;
    figures.distance += sign * w.distance;
    figures.activeEnergy += sign * w.activeEngery;
    figures.elevationGain += sign * w.elevationGain.value_or(0);
    if (w.averageHeartRate) {
        figures.averageHeartRateSum += sign * *w.averageHeartRate;
        figures.averageHeartRateCount += sign;
    }
    if (w.isIndoor)
        (*w.isIndoor ? figures.indoorCount : figures.outdoorCount) += sign;
}

/// The stretch's figures with one row taken out; false when they cannot be had without summing again (the row held
/// a record, the smallest pace or its kind's newest start, or was the last one).
bool takeOut(WorkoutRangeFigures& figures, const StoredFigureRow& row)
{
    const WorkoutData& w = row.workout;
    bool held = false;
    forEachHolder(figures,
                  [&](const std::optional<WorkoutData>& holder) { held = held || (holder && holder->id == w.id); });
    if (held)
        return false;
    if (!isRide(w) && w.averagePace && figures.fastestPace && *w.averagePace == *figures.fastestPace)
        return false;
    auto kind = std::find_if(figures.kinds.begin(), figures.kinds.end(),
                             [&](const WorkoutRangeFigures::Kind& k) { return k.type == w.workoutType; });
    if (kind == figures.kinds.end() || figures.count <= 1)
        return false;
    if (kind->count == 1)
        figures.kinds.erase(kind);
    else if (kind->newestStart == w.startDate)
        return false;
    else
        --kind->count;
    addTotals(figures, w, -1);
    return true;
}

/// The stretch's figures with one row more; false on a tie the queries would break in an order not known here.
bool takeIn(WorkoutRangeFigures& figures, const StoredFigureRow& row, const LocalPlace& place,
            const QList<OffsetSpan>& spans)
{
    const WorkoutData& w = row.workout;
    for (const RecordSlot& slot : recordSlots) {
        const std::optional<double> value = slot.value(w);
        if (!value)
            continue;
        std::optional<WorkoutData>& holder = figures.*slot.holder;
        const Contest result =
            holder ? contest(*value, *slot.value(*holder), slot.smallerWins, w, *holder) : Contest::takes;
        if (result == Contest::tie)
            return false;
        if (result == Contest::takes)
            holder = w;
    }
    for (const bool latest : {false, true}) {
        std::optional<WorkoutData>& holder = latest ? figures.latestInDay : figures.earliestInDay;
        if (holder) {
            const std::optional<LocalPlace> held =
                localPlace(secondsSince1970(holder->startDate), holder->startDate.toMSecsSinceEpoch(), spans);
            if (!held)
                return false;
            const Contest result = contest(double(place.minute), double(held->minute), !latest, w, *holder);
            if (result == Contest::tie)
                return false;
            if (result == Contest::keeps)
                continue;
        }
        holder = w;
    }
    auto kind = std::find_if(figures.kinds.begin(), figures.kinds.end(),
                             [&](const WorkoutRangeFigures::Kind& k) { return k.type == w.workoutType; });
    if (kind != figures.kinds.end()) {
        ++kind->count;
        kind->newestStart = std::max(kind->newestStart, w.startDate);
    } else {
        // In the order the grouping query hands the kinds out: by their stored bytes.
        const QByteArray type = w.workoutType.toUtf8();
        const auto at = std::find_if(figures.kinds.begin(), figures.kinds.end(),
                                     [&](const WorkoutRangeFigures::Kind& k) { return type < k.type.toUtf8(); });
        figures.kinds.insert(at, {w.workoutType, 1, w.startDate});
    }
    if (!isRide(w) && w.averagePace)
        figures.fastestPace = figures.fastestPace ? std::min(*figures.fastestPace, *w.averagePace) : *w.averagePace;
    addTotals(figures, w, 1);
    return true;
}

/// The kept figures of [from, to) in `zone` with one row changed from `before` to `after` (none: absent); false
/// when they must be summed again.
bool applyFigureChange(WorkoutRangeFigures& figures, const QDateTime& from, const QDateTime& to, const QTimeZone& zone,
                       const std::optional<StoredFigureRow>& before, const std::optional<StoredFigureRow>& after)
{
    const double fromSeconds = secondsSince1970(from);
    const double toSeconds = secondsSince1970(to);
    const auto inRange = [&](const std::optional<StoredFigureRow>& row) {
        return row && row->start >= fromSeconds && row->start < toSeconds;
    };
    const bool wasIn = inRange(before);
    const bool isIn = inRange(after);
    if (!wasIn && !isIn)
        return true;
    if (wasIn && isIn && sameFigures(*before, *after)) {
        // The kept records show the row as it now is.
        forEachHolder(figures, [&](std::optional<WorkoutData>& holder) {
            if (holder && holder->id == after->workout.id)
                holder = after->workout;
        });
        return true;
    }
    const QList<OffsetSpan> spans = offsetSpans(from, to, zone);
    const auto place = [&](const StoredFigureRow& row) { return localPlace(row.start, roundedMs(row.start), spans); };
    if (wasIn) {
        const std::optional<LocalPlace> at = place(*before);
        if (!at || !takeOut(figures, *before))
            return false;
        --figures.startsByWeekdayHour[at->row][at->hour];
    }
    if (isIn) {
        const std::optional<LocalPlace> at = place(*after);
        if (!at || !takeIn(figures, *after, *at, spans))
            return false;
        ++figures.startsByWeekdayHour[at->row][at->hour];
    }
    return true;
}

} // namespace

WorkoutRangeFigures WorkoutRepository::rangeFigures(const QDateTime& from, const QDateTime& to, const QTimeZone& zone)
{
    // The screen that asks opens again and again over the same stored workouts; a write anywhere moves the stamp.
    constexpr qsizetype remembered = 4;
    std::lock_guard lock(connection_->mutex);
    const std::optional<std::pair<qint64, qint64>> stamp = figuresStamp();
    if (!stamp)
        return sumRangeFigures(from, to, zone);
    rememberedFigures_.removeIf([&](const RememberedFigures& kept) { return kept.stamp != *stamp; });
    const QByteArray zoneId = zone.id();
    for (qsizetype i = 0; i < rememberedFigures_.size(); ++i) {
        const RememberedFigures& kept = rememberedFigures_[i];
        if (kept.from == from && kept.to == to && kept.zoneId == zoneId) {
            rememberedFigures_.move(i, rememberedFigures_.size() - 1);
            return rememberedFigures_.last().figures;
        }
    }
    WorkoutRangeFigures figures = sumRangeFigures(from, to, zone);
    // A failure may pass: it is not kept.
    if (figuresStamp() == stamp && figures.count > 0) {
        if (rememberedFigures_.size() >= remembered)
            rememberedFigures_.removeFirst();
        rememberedFigures_.append({from, to, zone, zoneId, *stamp, figures});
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
    ++summedFigures_;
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

qint64 WorkoutRepository::summedFigureCount()
{
    std::lock_guard lock(connection_->mutex);
    return summedFigures_;
}

std::optional<std::pair<qint64, qint64>> WorkoutRepository::figuresStamp()
{
    std::lock_guard lock(connection_->mutex);
    // Other connections' commits as the change stamp counts them; of this connection's writes only workout rows.
    const std::optional<std::pair<qint64, qint64>> stamp = changeStamp();
    if (!stamp)
        return std::nullopt;
    return std::pair{stamp->first, connection_->workoutRowWrites};
}

namespace {

/// The rows of `ids` as they are stored now; none when one cannot be read (the figures are then summed again).
std::optional<QList<std::optional<StoredFigureRow>>> figureRows(SQLite::Database& db, const QList<QUuid>& ids)
{
    QList<std::optional<StoredFigureRow>> rows;
    try {
        SQLite::Statement statement(db, selectWorkouts("WHERE \"id\" = ?1 LIMIT 1"));
        for (const QUuid& id : ids) {
            statement.reset();
            statement.bind(1, utf8(idText(id)));
            if (!statement.executeStep()) {
                rows.append(std::nullopt);
                continue;
            }
            const std::optional<WorkoutData> workout = workoutFromRow(statement);
            if (!workout)
                return std::nullopt;
            rows.append(StoredFigureRow{statement.getColumn(2).getDouble(), *workout});
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return rows;
}

} // namespace

WorkoutRepository::FiguresChange WorkoutRepository::beginFiguresChange(const QList<QUuid>& ids)
{
    // More rows than this cost more taken in one by one than summed again.
    constexpr qsizetype mostRows = 32;
    std::lock_guard lock(connection_->mutex);
    FiguresChange change;
    if (rememberedFigures_.isEmpty() || !connection_->db)
        return change;
    for (const QUuid& id : ids) {
        if (!change.ids.contains(id))
            change.ids.append(id);
        if (change.ids.size() > mostRows)
            return {};
    }
    const std::optional<std::pair<qint64, qint64>> stamp = figuresStamp();
    std::optional<QList<std::optional<StoredFigureRow>>> rows =
        stamp ? figureRows(*connection_->db, change.ids) : std::nullopt;
    if (!rows)
        return {};
    change.tracked = true;
    change.before = *stamp;
    change.rows = std::move(*rows);
    return change;
}

void WorkoutRepository::finishFiguresChange(const FiguresChange& change)
{
    std::lock_guard lock(connection_->mutex);
    if (rememberedFigures_.isEmpty())
        return;
    const std::optional<std::pair<qint64, qint64>> stamp = figuresStamp();
    // Another connection's commit in between, or rows that cannot be read: the figures are summed again.
    const auto after = change.tracked && stamp && stamp->first == change.before.first && connection_->db
                           ? figureRows(*connection_->db, change.ids)
                           : std::nullopt;
    if (!after) {
        rememberedFigures_.clear();
        return;
    }
    for (qsizetype k = rememberedFigures_.size() - 1; k >= 0; --k) {
        RememberedFigures& kept = rememberedFigures_[k];
        bool taken = kept.stamp == change.before;
        for (qsizetype i = 0; taken && i < change.ids.size(); ++i)
            taken = applyFigureChange(kept.figures, kept.from, kept.to, kept.zone, change.rows[i], (*after)[i]);
        if (taken)
            kept.stamp = *stamp;
        else
            rememberedFigures_.removeAt(k);
    }
}

} // namespace vexlo
