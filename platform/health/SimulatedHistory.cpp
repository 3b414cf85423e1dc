/*
 * Turns a seed and a calendar day into a day of plausible health samples, keeping no running
 * state: each number comes from a generator keyed by the seed and by the day, bucket, minute or
 * workout it belongs to. `record` walks the local days its range touches, has `plan` lay out each
 * day's workouts and step buckets, and passes the plan to `recordDay`, which clips it to the
 * range. A workout whose end falls in the range goes on to `recordWorkout`, which writes its
 * samples, statistics, events and route into the same batch. Since planning and recording derive
 * the same values again from the same keys, changing a key, or the number or order of draws,
 * changes the history a seed stands for.
 */
#include "platform/health/SimulatedHistory.h"

#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vexlo::health::simulation {
namespace {

constexpr qint64 minuteMs = 60'000;
// Other code relies on this being five minutes: `plan` rounds workout starts and lengths to
// multiples of 5, and `recordDay` sums 12 buckets for an hour.
constexpr qint64 bucketMs = 5 * minuteMs;
constexpr qint64 hourMs = 60 * minuteMs;
// Also the time one reading stands for: `recordHeartRate` credits 15 seconds to a zone per
// reading.
constexpr qint64 heartRateStepMs = 15'000;
constexpr qint64 routeStepMs = 3'000;

// The Englischer Garten: routes loop around its centre.
constexpr double parkLatitude = 48.1600;
constexpr double parkLongitude = 11.6020;
// Metres in one degree of latitude. A degree of longitude is shorter by the cosine of the
// latitude, which `recordRoute` applies.
constexpr double metresPerDegree = 111'320.0;

constexpr double basalPerHour = 68.0; // kcal

// The arithmetic wraps modulo 2^64 on purpose. Each step can be undone, so different inputs give
// different outputs.
quint64 mix(quint64 x)
{
    x += 0x9E37'79B9'7F4A'7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58'476D'1CE4'E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D0'49BB'1331'11EBULL;
    return x ^ (x >> 31);
}

// Hashing from the inside out makes the position of a part count: swapping `a` and `b` gives
// another key. Parts left out count as 0, so `key(s, a)` equals `key(s, a, 0, 0)`.
quint64 key(quint64 seed, quint64 a, quint64 b = 0, quint64 c = 0)
{
    return mix(seed ^ mix(a ^ mix(b ^ mix(c))));
}

/// A small deterministic generator (splitmix64).
class Random
{
public:
    // The state should come from `key`, not from a plain counter: two states that differ by 1 give
    // the same stream shifted by one draw.
    explicit Random(quint64 state) : state_(state) {}
    quint64 next() { return mix(state_++); }
    // The top 53 bits fill a double's mantissa exactly, so the result lies in [0, 1) and never
    // reaches 1.
    double uniform() { return double(next() >> 11) * 0x1.0p-53; }
    double between(double low, double high) { return low + (high - low) * uniform(); }
    // Both ends are included: `integer(2, 6)` takes the draw modulo 5, giving 0 to 4, and adds 2.
    // `high` must not be below `low`; at `low - 1` the modulus would be 0.
    int integer(int low, int high) { return low + int(next() % quint64(high - low + 1)); }
    // Box-Muller transform: two uniform draws give one value with mean 0 and deviation 1.
    double normal()
    {
        // A draw of 0 would make the logarithm infinite. The floor also limits the result to about
        // 7.4 either way.
        const double u1 = std::max(uniform(), 1e-12);
        const double u2 = uniform();
        return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
    }

private:
    quint64 state_;
};

// Gives the same id for the same arguments, so recording the same range again produces the same
// ids. `time` is the sample's own start, hence two pieces of one bucket get different ids.
QUuid uuidFor(quint64 seed, quint64 kind, qint64 time, quint64 extra = 0)
{
    const quint64 high = key(seed, kind, quint64(time), extra);
    const quint64 low = mix(high ^ 0xA5A5'5A5A'C3C3'3C3CULL);
    // Leaving the bytes unset is fine because the loop fills all 16, most significant byte of each
    // half first.
    QByteArray bytes(16, Qt::Uninitialized);
    for (int i = 0; i < 8; ++i) {
        bytes[i] = char((high >> (56 - 8 * i)) & 0xFF);
        bytes[8 + i] = char((low >> (56 - 8 * i)) & 0xFF);
    }
    bytes[6] = char((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = char((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return QUuid::fromRfc4122(bytes);
}

QDateTime at(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
}

// These codes go into the ids and the random keys, so renumbering them changes both. Add new kinds
// at the end.
enum SampleKind : quint64 {
    kindSteps = 1,
    kindDistance,
    kindActive,
    kindFlights,
    kindBasal,
    kindHeart,
    kindWorkout,
    kindRoute,
    kindWorkoutSteps,
    kindWorkoutDistance,
    kindWorkoutActive,
    kindWorkoutHeart,
};

/// Relative step activity by local minute of the day.
double rhythm(int minute, bool weekend)
{
    // `until` is the first minute that no longer belongs to the span.
    struct Span
    {
        int until;
        double weight;
    };
    // Spans must be in ascending order. Weekday minute 480 (08:00) passes 390 and 450 and stops at
    // 540, which gives 3.0. A weight of 0 keeps the time before 06:30 free of steps.
    static const Span weekday[] = {{390, 0},    {450, 1.0},  {540, 3.0},  {720, 0.8},  {780, 2.5},
                                   {1020, 0.8}, {1110, 3.0}, {1320, 1.0}, {1380, 0.4}, {1441, 0}};
    static const Span weekendDay[] = {{480, 0}, {660, 1.0}, {1080, 2.2}, {1320, 1.0}, {1410, 0.4}, {1441, 0}};
    const Span* spans = weekend ? weekendDay : weekday;
    // The loop needs no bound because the last span ends at 1441, above the largest minute of a
    // day, 1439. A table without such an entry would be read past its end.
    for (int i = 0;; ++i) {
        if (minute < spans[i].until)
            return spans[i].weight;
    }
}

struct Kind
{
    WorkoutActivityType type;
    double cadence;   ///< steps per minute
    double stride;    ///< metres per step; for cycling metres per minute
    double energy;    ///< active kcal per minute
    double restPulse; ///< heart rate at the start
    double workPulse; ///< heart rate it settles at
    int minMinutes;
    int maxMinutes;
    bool distance; ///< has a route and distance samples
    bool indoorOnly;
};

// A type that is not in the table gets the first entry, so walking has to stay at the top. The
// returned reference points into a static table and stays valid.
const Kind& kindOf(WorkoutActivityType type)
{
    static const Kind kinds[] = {
        {WorkoutActivityType::walking, 112, 0.74, 4.6, 88, 112, 30, 75, true, false},
        {WorkoutActivityType::running, 166, 1.06, 11.5, 95, 158, 25, 60, true, false},
        {WorkoutActivityType::cycling, 0, 330, 8.5, 90, 138, 40, 100, true, false},
        {WorkoutActivityType::hiking, 100, 0.72, 6.2, 90, 124, 120, 240, true, false},
        {WorkoutActivityType::traditionalStrengthTraining, 12, 0.5, 5.2, 85, 118, 40, 60, false, true},
        {WorkoutActivityType::yoga, 4, 0.5, 3.0, 72, 92, 30, 60, false, true},
        {WorkoutActivityType::highIntensityIntervalTraining, 45, 0.6, 10.5, 95, 160, 20, 35, false, true},
    };
    for (const auto& kind : kinds) {
        if (kind.type == type)
            return kind;
    }
    return kinds[0];
}

// Uses one draw against cumulative limits: walking 34%, running 24%, cycling 14%, then 8% that is
// hiking at weekends and walking on weekdays, strength 8%, yoga 6% and intervals 6%.
WorkoutActivityType pickKind(Random& random, bool weekend)
{
    const double u = random.uniform();
    if (u < 0.34)
        return WorkoutActivityType::walking;
    if (u < 0.58)
        return WorkoutActivityType::running;
    if (u < 0.72)
        return WorkoutActivityType::cycling;
    if (u < 0.80)
        return weekend ? WorkoutActivityType::hiking : WorkoutActivityType::walking;
    if (u < 0.88)
        return WorkoutActivityType::traditionalStrengthTraining;
    if (u < 0.94)
        return WorkoutActivityType::yoga;
    return WorkoutActivityType::highIntensityIntervalTraining;
}

/// The workout's own random stream: everything about it derives from its start.
Random workoutRandom(quint64 seed, const PlannedWorkout& workout, quint64 stream)
{
    // `stream` keeps independent uses apart: `shapeOf` draws from 1 and `recordWorkout` from 2, so
    // extra draws in one do not disturb the other.
    return Random(key(seed, kindWorkout, quint64(workout.start.toMSecsSinceEpoch()), stream));
}

struct WorkoutShape
{
    bool indoor = false;
    qint64 pauseStart = 0; ///< ms; pause from the start, 0 when there is none
    qint64 pauseEnd = 0;
    bool routeAttached = true;
};

// Called once while planning and again while recording. Both calls must give the same shape, or
// the planned workout steps would no longer match the recorded ones.
WorkoutShape shapeOf(quint64 seed, const PlannedWorkout& workout)
{
    Random random = workoutRandom(seed, workout, 1);
    const Kind& kind = kindOf(workout.activityType);
    WorkoutShape shape;
    // The draw happens only for walking and running; for other types the first draw already
    // decides the pause.
    shape.indoor = kind.indoorOnly || ((workout.activityType == WorkoutActivityType::walking ||
                                        workout.activityType == WorkoutActivityType::running) &&
                                       random.uniform() < 0.08);
    // One workout in five pauses at its middle, rounded down to a whole minute: 45 minutes give
    // 22, and a draw of 4 ends the pause at 26. Whole minutes matter because `workoutMinute` looks
    // only at the start of a minute. The shortest planned workout lasts 20 minutes, so the pause
    // ends by minute 16 and stays inside it.
    if (random.uniform() < 0.2) {
        const qint64 span = workout.end.toMSecsSinceEpoch() - workout.start.toMSecsSinceEpoch();
        shape.pauseStart = (span / 2 / minuteMs) * minuteMs;
        shape.pauseEnd = shape.pauseStart + random.integer(2, 6) * minuteMs;
    }
    shape.routeAttached = random.uniform() >= 0.1;
    return shape;
}

bool paused(const WorkoutShape& shape, qint64 offset)
{
    // The end is exclusive. Without a pause both fields are 0 and the first test fails for any
    // offset.
    return shape.pauseEnd > shape.pauseStart && offset >= shape.pauseStart && offset < shape.pauseEnd;
}

/// Steps and metres of one minute of a workout (0 while paused).
std::pair<int, double> workoutMinute(quint64 seed, const PlannedWorkout& workout, const WorkoutShape& shape, int minute)
{
    if (paused(shape, minute * minuteMs))
        return {0, 0.0};
    const Kind& kind = kindOf(workout.activityType);
    // Keyed by the workout's start and the minute, so `plan` and `recordMinutes` get identical
    // numbers for a minute, and a paused minute does not shift the ones after it.
    Random random(key(seed, kindWorkoutSteps, quint64(workout.start.toMSecsSinceEpoch()), quint64(minute)));
    // A running minute with both factors at 1.0 gives 166 steps and 166 * 1.06, about 176 metres.
    // Cycling has cadence 0, so it has no steps and takes its metres straight from `stride`.
    const int steps = kind.cadence > 0 ? int(std::lround(kind.cadence * random.between(0.93, 1.05))) : 0;
    double metres = 0;
    if (kind.distance) {
        if (workout.activityType == WorkoutActivityType::cycling)
            metres = kind.stride * random.between(0.85, 1.15);
        else
            metres = steps * kind.stride * random.between(0.97, 1.03);
    }
    return {steps, metres};
}

// The pulse approaches `workPulse` exponentially with a time constant of 240 seconds. Running
// after 4 minutes has reached 63% of the way from 95 to 158, about 135, before the sine and the
// noise are added.
double pulseAt(quint64 seed, const PlannedWorkout& workout, const WorkoutShape& shape, qint64 offset)
{
    const Kind& kind = kindOf(workout.activityType);
    Random random(key(seed, kindWorkoutHeart, quint64(workout.start.toMSecsSinceEpoch()), quint64(offset)));
    double effort = 1 - std::exp(-double(offset) / 240'000.0);
    // Scaling the effort makes the pulse fall at once when the pause starts and jump back when it
    // ends.
    if (paused(shape, offset))
        effort *= 0.4;
    double pulse = kind.restPulse + (kind.workPulse - kind.restPulse) * effort;
    if (workout.activityType == WorkoutActivityType::highIntensityIntervalTraining)
        pulse += 14 * std::sin(double(offset) / 45'000.0);
    else if (workout.activityType == WorkoutActivityType::running)
        pulse += 6 * std::sin(double(offset) / 300'000.0);
    return std::round(pulse + random.normal() * 2.5);
}

struct Point
{
    double north = 0; ///< metres from the park's centre
    double east = 0;
    double altitude = 0;
};

// Places a distance on an elliptical loop around the centre. The perimeter is Ramanujan's
// approximation, about 4.1 km on foot and 10.1 km cycling; each perimeter covered is one full turn
// from `phase`.
Point routePoint(const PlannedWorkout& workout, double metres, double phase, double wobble)
{
    const bool cycling = workout.activityType == WorkoutActivityType::cycling;
    const double a = cycling ? 2300 : 900; // north-south half axis
    const double b = cycling ? 700 : 360;  // east-west half axis
    const double perimeter = std::numbers::pi * (3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b)));
    const double theta = phase + 2 * std::numbers::pi * metres / perimeter;
    // Whole multiples of `theta`, here and in the altitude, close the loop: a second lap passes
    // through the same points and heights.
    const double offset = wobble * std::sin(3 * theta + phase);
    Point point;
    point.north = (a + offset) * std::cos(theta);
    point.east = (b + offset) * std::sin(theta);
    // The height stays within 8.5 metres of 515.
    point.altitude = 515 + 6 * std::sin(2 * theta + phase) + 2.5 * std::sin(7 * theta);
    return point;
}

// A yearly sine with its top about 91 days after day 110, around day 201: some 21 degrees then and
// -1 half a year away, plus noise, rounded to a tenth.
double temperatureOn(QDate date, Random& random)
{
    const double season = std::sin(2 * std::numbers::pi * (date.dayOfYear() - 110) / 365.25);
    return std::round((10 + 11 * season + random.normal() * 3.5) * 10) / 10;
}

} // namespace

// Marks the samples of the day's buckets and hours.
SourceRevision phoneSource()
{
    return {{simulatedPhoneName, QStringLiteral("com.vexlo.simulated.iphone")},
            QStringLiteral("18.2"),
            QStringLiteral("VexloPhone1,1"),
            QStringLiteral("18.2")};
}

Device phoneDevice()
{
    return {simulatedPhoneName, QStringLiteral("Vexlo"), QStringLiteral("Phone"), QStringLiteral("VexloPhone1,1"),
            QStringLiteral("18.2")};
}

// Marks workouts, their linked samples and routes, and the effort estimate, which sets them apart
// from the phone's samples.
SourceRevision watchSource()
{
    return {{simulatedWatchName, QStringLiteral("com.vexlo.simulated.watch")},
            QStringLiteral("11.2"),
            QStringLiteral("VexloWatch1,1"),
            QStringLiteral("11.2")};
}

Device watchDevice()
{
    return {simulatedWatchName, QStringLiteral("Vexlo"), QStringLiteral("Watch"), QStringLiteral("VexloWatch1,1"),
            QStringLiteral("11.2")};
}

// Five zones split at 114, 133, 152 and 171 beats, from a maximum of 190. The lowest has no
// minimum and the highest no maximum, and each upper bound equals the next lower one, so there are
// no gaps.
WorkoutZoneConfiguration heartRateZones()
{
    const Unit bpm = Unit::countPerMinute();
    WorkoutZoneConfiguration configuration;
    configuration.type = QuantityType::heartRate;
    const double maximum = 190;
    const double bounds[] = {0.6, 0.7, 0.8, 0.9};
    for (int i = 0; i < 5; ++i) {
        WorkoutZone zone;
        zone.index = i;
        if (i > 0)
            zone.minimum = Quantity(bpm, std::round(bounds[i - 1] * maximum));
        if (i < 4)
            zone.maximum = Quantity(bpm, std::round(bounds[i] * maximum));
        configuration.zones.push_back(zone);
    }
    return configuration;
}

int DayPlan::totalSteps() const
{
    // Nothing is counted twice, because `plan` leaves the buckets inside workouts at 0.
    int total = workoutSteps;
    for (int steps : bucketSteps)
        total += steps;
    return total;
}

// The result depends on the seed, the date and the current calendar's time zone. The day's choices
// share one generator, so a draw added here changes whatever is drawn after it.
DayPlan SimulatedHistory::plan(QDate date) const
{
    const QTimeZone zone = Calendar::current().timeZone;
    DayPlan plan;
    plan.date = date;
    // Start and end are local midnights, so a day on which the clocks change lasts 23 or 25 hours,
    // not 24.
    plan.start = date.startOfDay(zone).toUTC();
    plan.end = date.addDays(1).startOfDay(zone).toUTC();
    Random random(key(seed_, 0xDA7, quint64(date.toJulianDay())));

    const bool weekend = date.dayOfWeek() >= Qt::Saturday;
    const double season = 1 + 0.13 * std::sin(2 * std::numbers::pi * (date.dayOfYear() - 105) / 365.25);
    // About 8% of days are quiet and 9% big. The others vary around a seasonal level by a factor
    // that `exp` keeps above 0.
    const double roll = random.uniform();
    double target;
    if (roll < 0.08) // a quiet day: ill, travelling, rain
        target = random.between(1500, 4500);
    else if (roll > 0.91) // a big day out
        target = random.between(14500, 23500);
    else
        target = (weekend ? 7600 : 9400) * season * std::exp(0.2 * random.normal());

    // Workouts, on 5-minute boundaries so that a bucket is wholly inside a workout or outside all of them.
    const double chance = weekend ? 0.55 : 0.33;
    int count = random.uniform() < chance ? 1 : 0;
    // The second workout is drawn only for a weekend day that already has one, so other days do
    // not use up this draw.
    if (weekend && count == 1 && random.uniform() < 0.08)
        count = 2;
    qint64 earliest = 0; // minutes after midnight before which the next workout may not start
    for (int i = 0; i < count; ++i) {
        PlannedWorkout workout;
        workout.index = i;
        workout.activityType = pickKind(random, weekend);
        const Kind& kind = kindOf(workout.activityType);
        int minutes = random.integer(kind.minMinutes, kind.maxMinutes);
        // Rounds down to five minutes, so 47 becomes 45.
        minutes = std::max(5, minutes / 5 * 5);
        int startMinute;
        // Starts fall between 08:30 and 15:30 at weekends; on weekdays 45% fall between 06:30 and
        // 07:30 and the rest between 17:45 and 19:30.
        if (weekend)
            startMinute = 510 + random.integer(0, 84) * 5;
        else if (random.uniform() < 0.45)
            startMinute = 390 + random.integer(0, 12) * 5;
        else
            startMinute = 1065 + random.integer(0, 21) * 5;
        // Order matters: first move past the previous workout, then pull back to finish in time,
        // then check that the two did not conflict. If a 240-minute hike starts at 930, `earliest`
        // is 1230; another of that length must start by 1110 and is dropped. All the values
        // involved are multiples of 5, so the start stays on a bucket boundary.
        startMinute = std::max<int>(startMinute, int(earliest));
        startMinute = std::min(startMinute, 1350 - minutes); // ends by 22:30
        if (startMinute < earliest)
            break;
        const QDateTime localStart(date, QTime(startMinute / 60, startMinute % 60), zone);
        workout.start = localStart.toUTC();
        workout.end = workout.start.addSecs(qint64(minutes) * 60);
        // Leaves at least an hour between two workouts.
        earliest = startMinute + minutes + 60;
        plan.workouts.push_back(workout);
    }

    for (const auto& workout : plan.workouts) {
        const WorkoutShape shape = shapeOf(seed_, workout);
        const int minutes = int((workout.end.toMSecsSinceEpoch() - workout.start.toMSecsSinceEpoch()) / minuteMs);
        for (int m = 0; m < minutes; ++m)
            plan.workoutSteps += workoutMinute(seed_, workout, shape, m).first;
    }

    // The rest of the day's steps spread over the buckets by the day's rhythm, with idle stretches.
    const qint64 start = plan.start.toMSecsSinceEpoch();
    const qint64 end = plan.end.toMSecsSinceEpoch();
    // 288 buckets on a normal day, 276 or 300 when the clocks change by an hour.
    const size_t buckets = size_t((end - start) / bucketMs);
    std::vector<double> weights(buckets, 0.0);
    double sum = 0;
    for (size_t i = 0; i < buckets; ++i) {
        const qint64 bucketStart = start + qint64(i) * bucketMs;
        bool inWorkout = false;
        for (const auto& workout : plan.workouts) {
            if (bucketStart >= workout.start.toMSecsSinceEpoch() && bucketStart < workout.end.toMSecsSinceEpoch())
                inWorkout = true;
        }
        // Converted bucket by bucket so that the rhythm follows the wall clock even after a clock
        // change.
        const QTime local = at(bucketStart).toTimeZone(zone).time();
        const double weight = rhythm(local.hour() * 60 + local.minute(), weekend);
        // Both draws come before the `continue`, so each bucket uses exactly two and a skipped one
        // does not alter those after it.
        const double active = random.uniform();
        const double amount = random.between(0.3, 1.7);
        // The chance of a bucket being active grows with its weight: 0.8 gives 45%, while 3.0
        // would give 100% and is capped at 95%.
        if (inWorkout || weight <= 0 || active > std::min(0.95, 0.25 + 0.25 * weight))
            continue;
        weights[i] = weight * amount;
        sum += weights[i];
    }
    // The workouts count towards the target, but at least 600 steps remain for the rest of the
    // day. With a target of 3000 and 9000 workout steps the day ends up near 9600.
    const double rest = std::max(600.0, target - plan.workoutSteps);
    plan.bucketSteps.assign(buckets, 0);
    // When no bucket was active the counts stay 0 and the division by zero is avoided. Rounding
    // each bucket by itself can leave the total a few steps off the target.
    if (sum > 0) {
        for (size_t i = 0; i < buckets; ++i)
            plan.bucketSteps[i] = int(std::lround(rest * weights[i] / sum));
    }
    return plan;
}

// Half-open ranges that follow one another can be recorded separately: bucket amounts are split
// between them, and each hour or workout belongs to one of them. An invalid, empty or reversed
// range gives an empty batch.
HealthDatabase::WriteBatch SimulatedHistory::record(const QDateTime& from, const QDateTime& to) const
{
    HealthDatabase::WriteBatch batch;
    if (!from.isValid() || !to.isValid() || to <= from)
        return batch;
    const QTimeZone zone = Calendar::current().timeZone;
    const qint64 begin = from.toMSecsSinceEpoch();
    const qint64 finish = to.toMSecsSinceEpoch();
    // Includes the local day of `to`. When `to` is exactly midnight, `recordDay` returns at once
    // for that day.
    for (QDate date = from.toTimeZone(zone).date(); date <= to.toTimeZone(zone).date(); date = date.addDays(1)) {
        // The whole day is planned even for a range of one minute, since a bucket's count depends
        // on the weights of the full day.
        const DayPlan dayPlan = plan(date);
        recordDay(dayPlan, begin, finish, batch);
    }
    return batch;
}

void SimulatedHistory::recordDay(const DayPlan& plan, qint64 from, qint64 to, HealthDatabase::WriteBatch& batch) const
{
    const qint64 dayStart = plan.start.toMSecsSinceEpoch();
    const qint64 dayEnd = plan.end.toMSecsSinceEpoch();
    if (to <= dayStart || from >= dayEnd)
        return;
    const QTimeZone zone = Calendar::current().timeZone;
    const SourceRevision source = phoneSource();
    const Device device = phoneDevice();
    // Takes the id from the clipped start, so the same bucket cut at another moment gives samples
    // with other ids.
    const auto sample = [&](QuantityType type, quint64 kind, qint64 start, qint64 end, double value) {
        QuantitySample s;
        s.uuid = uuidFor(seed_, kind, start, quint64(type));
        s.type = type;
        s.quantity = Quantity(canonicalUnit(type), value);
        s.startDate = at(start);
        s.endDate = at(end);
        s.sourceRevision = source;
        s.device = device;
        batch.quantities.push_back(std::move(s));
    };
    // The part of an amount that falls in [t0, t1) of a bucket, so that pieces add up to the whole.
    const auto share = [](double total, qint64 bucketStart, qint64 t0, qint64 t1, bool whole) {
        const double a = total * double(t0 - bucketStart) / double(bucketMs);
        const double b = total * double(t1 - bucketStart) / double(bucketMs);
        // Whole amounts are differences of rounded running totals. Seven steps cut into minutes
        // have running totals 1.4, 2.8, 4.2, 5.6 and 7, rounded to 1, 3, 4, 6 and 7, so the pieces
        // 1, 2, 1, 2 and 1 add up to 7. Rounding each piece by itself would give 5.
        return whole ? double(std::llround(b) - std::llround(a)) : b - a;
    };

    for (size_t i = 0; i < plan.bucketSteps.size(); ++i) {
        const int steps = plan.bucketSteps[i];
        if (steps <= 0)
            continue;
        const qint64 bucketStart = dayStart + qint64(i) * bucketMs;
        const qint64 bucketEnd = bucketStart + bucketMs;
        const qint64 t0 = std::max(from, bucketStart);
        const qint64 t1 = std::min(to, bucketEnd);
        if (t0 >= t1)
            continue;
        // Keyed by the start of the bucket and not by `t0`, so the pieces of a bucket agree on its
        // metres, energy and flights.
        Random random(key(seed_, kindSteps, quint64(bucketStart)));
        const double metres = steps * 0.72 * random.between(0.94, 1.06);
        const double energy = steps * random.between(0.038, 0.046);
        int flights = 0;
        if (steps > 150 && random.uniform() < 0.07)
            flights = random.uniform() < 0.3 ? 2 : 1;
        const double part = share(steps, bucketStart, t0, t1, true);
        if (part > 0)
            sample(QuantityType::stepCount, kindSteps, t0, t1, part);
        const double metresPart = share(metres, bucketStart, t0, t1, false);
        if (metresPart > 0)
            sample(QuantityType::distanceWalkingRunning, kindDistance, t0, t1, metresPart);
        const double energyPart = share(energy, bucketStart, t0, t1, false);
        if (energyPart > 0)
            sample(QuantityType::activeEnergyBurned, kindActive, t0, t1, energyPart);
        // A single flight lands in one piece: cut into minutes, it is the third, where the running
        // total goes from 0.4 to 0.6 and rounds up to 1.
        const double flightsPart = share(flights, bucketStart, t0, t1, true);
        if (flightsPart > 0)
            sample(QuantityType::flightsClimbed, kindFlights, t0, t1, flightsPart);
    }

    // Hours: basal energy for the hour, and a heart-rate reading in its middle while awake.
    for (qint64 hourStart = dayStart; hourStart < dayEnd; hourStart += hourMs) {
        const qint64 hourEnd = std::min(hourStart + hourMs, dayEnd);
        // An hour is written whole, by the range that contains its end: after `from`, up to and
        // including `to`. With ranges of a minute, the hour ending at 10:00 appears once, when
        // 10:00 is reached.
        if (hourEnd <= from || hourEnd > to)
            continue;
        Random random(key(seed_, kindBasal, quint64(hourStart)));
        sample(QuantityType::basalEnergyBurned, kindBasal, hourStart, hourEnd,
               basalPerHour * double(hourEnd - hourStart) / double(hourMs) * random.between(0.95, 1.05));
        const int hour = at(hourStart).toTimeZone(zone).time().hour();
        if (hour >= 7 && hour <= 22) {
            const size_t first = size_t((hourStart - dayStart) / bucketMs);
            int active = 0;
            // Twelve buckets make the hour; the `min` stops at the end of the day's list.
            for (size_t b = first; b < std::min(first + 12, plan.bucketSteps.size()); ++b)
                active += plan.bucketSteps[b];
            // Steps raise the resting 64 by 1 for every 90, up to 22: 900 steps give 74 before the
            // noise, and from 1980 steps on the rise stays the same.
            const double pulse = std::round(64 + std::min(22.0, active / 90.0) + random.normal() * 3);
            const qint64 instant = hourStart + 30 * minuteMs;
            sample(QuantityType::heartRate, kindHeart, instant, instant, pulse);
        }
    }

    for (const auto& workout : plan.workouts) {
        const qint64 end = workout.end.toMSecsSinceEpoch();
        // A workout appears complete once its end is in the range, with samples that may start
        // before `from`; one ending exactly at `to` is left to the next range. `plan` finishes
        // workouts by 22:30, so none reaches into the following day.
        if (end >= from && end < to)
            recordWorkout(plan, workout, batch);
    }
}

namespace {

/// What the samples of one workout have in common: each is recorded by the watch and linked to the workout.
struct WorkoutRecorder
{
    quint64 seed;
    // The recorder only refers to the caller's objects, so it must not outlive them, and `workout`
    // needs its uuid and dates before anything is recorded.
    const PlannedWorkout& planned;
    const WorkoutShape& shape;
    const SourceRevision& source;
    const Device& device;
    const Workout& workout;
    HealthDatabase::WriteBatch& batch;
    qint64 start;
    qint64 end;

    void linked(QuantityType type, quint64 kindCode, qint64 t0, qint64 t1, double value) const
    {
        QuantitySample sample;
        sample.uuid = uuidFor(seed, kindCode, t0, quint64(type));
        sample.type = type;
        sample.quantity = Quantity(canonicalUnit(type), value);
        sample.startDate = at(t0);
        sample.endDate = at(t1);
        sample.sourceRevision = source;
        sample.device = device;
        sample.workoutUuid = workout.uuid;
        batch.quantities.push_back(std::move(sample));
    }
};

struct MinuteTotals
{
    double metres = 0;
    double energy = 0;
    // One entry per minute; paused and indoor minutes stay at 0.
    std::vector<double> metresByMinute;
};

/// Per minute: steps, distance and energy; the route follows the distance.
MinuteTotals recordMinutes(const WorkoutRecorder& recorder, const Kind& kind, QuantityType distanceType)
{
    const int minutes = int((recorder.end - recorder.start) / minuteMs);
    MinuteTotals totals;
    totals.metresByMinute.assign(size_t(minutes), 0.0);
    for (int m = 0; m < minutes; ++m) {
        const qint64 t0 = recorder.start + m * minuteMs;
        const auto [steps, metres] = workoutMinute(recorder.seed, recorder.planned, recorder.shape, m);
        // A paused minute has no steps or metres already; skipping it here also leaves out its
        // energy.
        if (paused(recorder.shape, m * minuteMs))
            continue;
        Random minuteRandom(key(recorder.seed, kindWorkoutActive, quint64(t0)));
        const double energy = kind.energy * minuteRandom.between(0.9, 1.1);
        if (steps > 0)
            recorder.linked(QuantityType::stepCount, kindWorkoutSteps, t0, t0 + minuteMs, steps);
        if (metres > 0 && !recorder.shape.indoor) {
            recorder.linked(distanceType, kindWorkoutDistance, t0, t0 + minuteMs, metres);
            totals.metres += metres;
            // Stored only for outdoor minutes, because these are the speeds the route is drawn
            // from.
            totals.metresByMinute[size_t(m)] = metres;
        } else if (metres > 0 && distanceType == QuantityType::distanceWalkingRunning) {
            // On a treadmill the distance still counts, but there is no route.
            recorder.linked(distanceType, kindWorkoutDistance, t0, t0 + minuteMs, metres);
            totals.metres += metres;
        }
        recorder.linked(QuantityType::activeEnergyBurned, kindWorkoutActive, t0, t0 + minuteMs, energy);
        totals.energy += energy;
    }
    return totals;
}

struct PulseTotals
{
    double sum = 0;
    // The starting extremes mean nothing until a reading has been taken, so check `count` before
    // using them or dividing by it.
    double minimum = 1e9;
    double maximum = 0;
    int count = 0;
    std::vector<double> zoneSeconds;
};

/// Heart rate every 15 seconds, and the time spent in each zone.
PulseTotals recordHeartRate(const WorkoutRecorder& recorder, const WorkoutZoneConfiguration& zones)
{
    PulseTotals totals;
    totals.zoneSeconds.assign(zones.zones.size(), 0.0);
    // Readings go on through a pause, at a lower pulse, and count towards the zones too. A
    // 45-minute workout gives 180 of them.
    for (qint64 offset = 0; offset < recorder.end - recorder.start; offset += heartRateStepMs) {
        const double pulse = pulseAt(recorder.seed, recorder.planned, recorder.shape, offset);
        recorder.linked(QuantityType::heartRate, kindWorkoutHeart, recorder.start + offset, recorder.start + offset,
                        pulse);
        totals.sum += pulse;
        totals.minimum = std::min(totals.minimum, pulse);
        totals.maximum = std::max(totals.maximum, pulse);
        ++totals.count;
        for (size_t z = 0; z < zones.zones.size(); ++z) {
            const auto& zone = zones.zones[z];
            // A missing bound is open. The minimum is inclusive and the maximum exclusive, so a
            // pulse of 133 counts in the zone starting at 133 and not in the one ending there.
            const bool above = !zone.minimum || pulse >= zone.minimum->doubleValue(Unit::countPerMinute());
            const bool below = !zone.maximum || pulse < zone.maximum->doubleValue(Unit::countPerMinute());
            if (above && below)
                totals.zoneSeconds[z] += heartRateStepMs / 1000.0;
        }
    }
    return totals;
}

/// The route along the distance of each minute, around the park; gives the height climbed on it.
double recordRoute(const WorkoutRecorder& recorder, Random& random, const std::vector<double>& metresByMinute)
{
    // `random` continues the stream that `recordWorkout` has already used for the weather, so the
    // draws there influence the route.
    const double phase = random.between(0, 2 * std::numbers::pi);
    const double wobble = random.between(10, 40);
    HealthDatabase::WriteBatch::Route route;
    route.route.uuid = uuidFor(recorder.seed, kindRoute, recorder.start);
    route.route.startDate = recorder.workout.startDate;
    route.route.endDate = recorder.workout.endDate;
    route.route.sourceRevision = recorder.source;
    route.route.device = recorder.device;
    // One route in ten carries no workout id; its source and time span still match the workout's.
    if (recorder.shape.routeAttached)
        route.route.workoutUuid = recorder.workout.uuid;
    double covered = 0;
    double ascent = 0;
    Point previous = routePoint(recorder.planned, 0, phase, wobble);
    // Includes the end itself, so the route has a point at the finish.
    for (qint64 offset = 0; offset <= recorder.end - recorder.start; offset += routeStepMs) {
        if (paused(recorder.shape, offset))
            continue;
        // At the finish the index would be one past the last minute, hence the `min`. The list
        // must not be empty, or `size() - 1` would wrap around; the caller ensures this by
        // requiring metres above 0.
        const size_t minute = std::min(size_t(offset / minuteMs), metresByMinute.size() - 1);
        const double speed = metresByMinute[minute] / 60.0;
        // The first point is the start, with nothing covered yet. A minute of 176 metres is about
        // 2.9 metres per second, or 8.8 metres per point. Paused points are skipped, so the route
        // goes on from where it stopped.
        if (offset > 0)
            covered += speed * routeStepMs / 1000.0;
        const Point point = routePoint(recorder.planned, covered, phase, wobble);
        Location location;
        const double latitude = parkLatitude + point.north / metresPerDegree;
        location.latitude = latitude;
        // At this latitude a degree of longitude is only about 74 km, so without the cosine the
        // loop would be squeezed from east to west.
        location.longitude =
            parkLongitude + point.east / (metresPerDegree * std::cos(latitude * std::numbers::pi / 180));
        location.altitude = point.altitude;
        location.horizontalAccuracy = std::round(random.between(3, 8));
        location.verticalAccuracy = std::round(random.between(2, 5));
        // East comes first so that the angle runs clockwise from north. `atan2` gives -180 to 180,
        // and the line below turns -90 into 270.
        const double course =
            std::atan2(point.east - previous.east, point.north - previous.north) * 180 / std::numbers::pi;
        // The first point has no earlier one to take a direction from and gets -1.
        location.course = offset > 0 ? std::fmod(course + 360, 360) : -1;
        location.speed = speed;
        location.timestamp = at(recorder.start + offset);
        // Adds up only the rises, so descents do not cancel them.
        if (point.altitude > previous.altitude)
            ascent += point.altitude - previous.altitude;
        previous = point;
        route.locations.push_back(location);
    }
    recorder.batch.routes.push_back(std::move(route));
    return ascent;
}

} // namespace

// Fills the workout step by step and moves it into the batch last, because the recorder and
// `recordRoute` read it until then.
void SimulatedHistory::recordWorkout(const DayPlan& plan, const PlannedWorkout& planned,
                                     HealthDatabase::WriteBatch& batch) const
{
    const Kind& kind = kindOf(planned.activityType);
    const WorkoutShape shape = shapeOf(seed_, planned);
    Random random = workoutRandom(seed_, planned, 2);
    const qint64 start = planned.start.toMSecsSinceEpoch();
    const qint64 end = planned.end.toMSecsSinceEpoch();
    const SourceRevision source = watchSource();
    const Device device = watchDevice();

    Workout workout;
    workout.uuid = uuidFor(seed_, kindWorkout, start);
    workout.activityType = planned.activityType;
    workout.startDate = planned.start;
    workout.endDate = planned.end;
    // Leaves out the pause: 45 minutes with a 4-minute pause give 2460 seconds, while start and
    // end still span all 45.
    workout.duration = double(end - start - (shape.pauseEnd - shape.pauseStart)) / 1000.0;
    workout.sourceRevision = source;
    workout.device = device;

    const QuantityType distanceType = planned.activityType == WorkoutActivityType::cycling
                                          ? QuantityType::distanceCycling
                                          : QuantityType::distanceWalkingRunning;
    const WorkoutRecorder recorder{seed_, planned, shape, source, device, workout, batch, start, end};
    const MinuteTotals minutes = recordMinutes(recorder, kind, distanceType);
    const WorkoutZoneConfiguration zones = heartRateZones();
    const PulseTotals pulses = recordHeartRate(recorder, zones);

    // Stamps the entry with its type and the workout's span, so the callers only fill in the
    // quantities.
    const auto statistics = [&](QuantityType type) -> Statistics& {
        Statistics& entry = workout.statistics[type];
        entry.type = type;
        entry.startDate = workout.startDate;
        entry.endDate = workout.endDate;
        return entry;
    };
    // Workouts without distance, such as yoga, get no distance entry instead of a zero.
    if (minutes.metres > 0)
        statistics(distanceType).sumQuantity = Quantity(Unit::meter(), minutes.metres);
    // The sum of the linked energy samples, so statistics and samples agree.
    statistics(QuantityType::activeEnergyBurned).sumQuantity = Quantity(Unit::kilocalorie(), minutes.energy);
    // Computed from the hourly rate over the full span, pause included: 45 minutes give 51 kcal.
    // No basal samples are linked to the workout.
    statistics(QuantityType::basalEnergyBurned).sumQuantity =
        Quantity(Unit::kilocalorie(), basalPerHour * double(end - start) / double(hourMs));
    if (pulses.count > 0) {
        Statistics& heart = statistics(QuantityType::heartRate);
        heart.averageQuantity = Quantity(Unit::countPerMinute(), pulses.sum / pulses.count);
        heart.minimumQuantity = Quantity(Unit::countPerMinute(), pulses.minimum);
        heart.maximumQuantity = Quantity(Unit::countPerMinute(), pulses.maximum);
    }

    // The watch's estimate of the effort covers the workout's span; it is not related to the workout.
    if (pulses.count > 0) {
        QuantitySample estimate;
        // The first heart-rate sample has the same kind code and start, so only the quantity type
        // keeps the two ids apart.
        estimate.uuid = uuidFor(seed_, kindWorkoutHeart, start, quint64(QuantityType::estimatedWorkoutEffortScore));
        estimate.type = QuantityType::estimatedWorkoutEffortScore;
        // An average pulse of 148 gives 6.3 and so a score of 6; the clamp holds the score between
        // 1 and 10.
        estimate.quantity =
            Quantity(Unit::effortScore(), std::clamp(std::round((pulses.sum / pulses.count - 85.0) / 10.0), 1.0, 10.0));
        estimate.startDate = workout.startDate;
        estimate.endDate = workout.endDate;
        estimate.sourceRevision = source;
        estimate.device = device;
        batch.quantities.push_back(std::move(estimate));
    }

    WorkoutZoneGroup group;
    group.configuration = zones;
    // Durations pair up with the zones by position, since `recordHeartRate` sized its list from
    // this same configuration.
    for (size_t z = 0; z < zones.zones.size(); ++z)
        group.durations.push_back({zones.zones[z].index, pulses.zoneSeconds[z]});
    workout.zoneGroups.push_back(group);

    if (shape.pauseEnd > shape.pauseStart) {
        workout.events.push_back(
            {WorkoutEventType::pause, at(start + shape.pauseStart), at(start + shape.pauseStart), {}});
        workout.events.push_back(
            {WorkoutEventType::resume, at(start + shape.pauseEnd), at(start + shape.pauseEnd), {}});
    }

    workout.metadata.setBoolean(QLatin1String(MetadataKey::indoorWorkout), shape.indoor);
    if (!shape.indoor) {
        // Temperature is drawn before humidity, and both before the route; swapping them changes
        // all three.
        workout.metadata.setQuantity(QLatin1String(MetadataKey::weatherTemperature),
                                     Quantity(Unit::degreeCelsius(), temperatureOn(plan.date, random)));
        workout.metadata.setQuantity(QLatin1String(MetadataKey::weatherHumidity),
                                     Quantity(Unit::percent(), std::round(random.between(45, 88))));
    }

    // Indoor distance gets no route and no ascent.
    if (kind.distance && !shape.indoor && minutes.metres > 0) {
        const double ascent = recordRoute(recorder, random, minutes.metresByMinute);
        workout.metadata.setQuantity(QLatin1String(MetadataKey::elevationAscended),
                                     Quantity(Unit::meter(), std::round(ascent * 10) / 10));
    }

    // `workout` is empty of use after this move, so anything that reads it, also through
    // `recorder`, belongs above.
    batch.workouts.push_back(std::move(workout));
}

} // namespace vexlo::health::simulation
