/*
 * Converts the workout's live-activity data to and from keyed JSON and formats it for display.
 * Reading is all or nothing: one bad key yields no value rather than a partly filled one.
 * presentation() runs both readers on what the service hands back, then builds its lines from the
 * decoded metrics.
 */
#include "app/live-workout/widget/WorkoutWidgetAttributes.h"

#include "app/foundation/JsonCoding.h"

#include <QCoreApplication>
#include <QHashFunctions>

#include <cmath>

namespace vexlo {

QJsonObject WorkoutWidgetAttributes::ContentState::toJson() const
{
    return {{QLatin1String("metrics"), metrics.toJson()}, {QLatin1String("isFinished"), isFinished}};
}

std::optional<WorkoutWidgetAttributes::ContentState>
WorkoutWidgetAttributes::ContentState::fromJson(const QJsonObject& object)
{
    const QJsonValue metrics = object.value(QLatin1String("metrics"));
    const QJsonValue finished = object.value(QLatin1String("isFinished"));
    // A missing key reads as undefined, which is neither an object nor a bool, so this one test
    // covers absent and mistyped values alike.
    if (!metrics.isObject() || !finished.isBool())
        return std::nullopt;
    const auto decoded = MetricsModel::fromJson(metrics.toObject());
    if (!decoded)
        return std::nullopt;
    return ContentState{*decoded, finished.toBool()};
}

QJsonObject WorkoutWidgetAttributes::toJson() const
{
    return {{QLatin1String("symbol"), symbol},
            {QLatin1String("workoutActivityType"), double(workoutActivityType)},
            {QLatin1String("workoutName"), workoutName}};
}

std::optional<WorkoutWidgetAttributes> WorkoutWidgetAttributes::fromJson(const QJsonObject& object)
{
    const auto symbol = Json::readString(object.value(QLatin1String("symbol")));
    const auto type = Json::readInteger(object.value(QLatin1String("workoutActivityType")));
    const auto name = Json::readString(object.value(QLatin1String("workoutName")));
    // A negative type is refused before the unsigned conversion, which would turn -1 into
    // 18446744073709551615.
    if (!symbol || !type || *type < 0 || !name)
        return std::nullopt;
    return WorkoutWidgetAttributes{*symbol, quint64(*type), *name};
}

// Covers the same three fields as the defaulted comparison, so equal attributes hash alike. A
// field added to the struct belongs here as well.
size_t qHash(const WorkoutWidgetAttributes& attributes, size_t seed) noexcept
{
    return qHashMulti(seed, attributes.symbol, attributes.workoutActivityType, attributes.workoutName);
}

size_t qHash(const WorkoutWidgetAttributes::ContentState& state, size_t seed) noexcept
{
    // The metrics are hashed with the caller's seed, and that result seeds the hash of the flag.
    return qHashMulti(qHash(state.metrics, seed), state.isFinished);
}

QString liveActivityElapsedText(double seconds)
{
    // NaN and infinity have no defined integer conversion, so they count as 0, as negative values
    // do. Fractions are cut, not rounded: 125.9 becomes 125 and reads "02:05", and 3725.9 reads
    // "1:02:05".
    const qint64 whole = std::isfinite(seconds) && seconds > 0 ? qint64(std::floor(seconds)) : 0;
    const qint64 hours = whole / 3600;
    const qint64 minutes = (whole % 3600) / 60;
    const qint64 rest = whole % 60;
    if (hours > 0)
        return QString::asprintf("%lld:%02lld:%02lld", hours, minutes, rest);
    return QString::asprintf("%02lld:%02lld", minutes, rest);
}

activities::ActivityPresentation WorkoutWidgetAttributes::presentation(const QJsonObject& attributes,
                                                                       const activities::ActivityContent& content,
                                                                       UnitSystem units)
{
    // Attributes and state are decoded independently. Unreadable attributes leave symbol and title
    // empty but still allow the lines, and an unreadable state leaves the lines empty but keeps
    // the symbol and title.
    const auto decoded = fromJson(attributes);
    activities::ActivityPresentation presentation;
    presentation.symbol = decoded ? decoded->symbol : QString();
    presentation.title = decoded ? decoded->workoutName : QString();
    const auto state = ContentState::fromJson(content.state);
    if (!state)
        return presentation;
    const MetricsModel& metrics = state->metrics;
    presentation.lines << liveActivityElapsedText(metrics.elapsedTime);
    // Distance and heart rate are left out when absent, so only the elapsed time has a fixed
    // position in the lines.
    if (metrics.distance) {
        const auto distance = metrics.formattedDistance(units);
        presentation.lines << distance.number + QLatin1Char(' ') + distance.unit;
    }
    // Rounded to a whole number: 142.5 shows as 143.
    if (metrics.heartRate)
        //: The heart rate on the workout's live activity, in beats per minute.
        presentation.lines
            << QCoreApplication::translate("WorkoutLiveActivity", "%1 BPM").arg(qRound(*metrics.heartRate));
    if (state->isFinished)
        //: The workout's live activity once the workout ended.
        presentation.lines << QCoreApplication::translate("WorkoutLiveActivity", "Finished");
    return presentation;
}

} // namespace vexlo
