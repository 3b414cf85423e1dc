#pragma once
// What the app hands to the live-activity service for a running workout: the fixed attributes and the content
// state sent with every update. Their keyed JSON is read by other processes as well, so it is written key for
// key; the metrics inside keep MetricsModel's own form.
#include "app/foundation/Units.h"
#include "app/live-workout/metrics/MetricsModel.h"
#include "platform/activities/LiveActivity.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vexlo {

struct WorkoutWidgetAttributes
{
    /// The live-activity service's name for this kind of attributes (it picks the formatter).
    static QString typeName() { return QStringLiteral("WorkoutWidgetAttributes"); }

    QString symbol;
    quint64 workoutActivityType = 0;
    QString workoutName;

    struct ContentState
    {
        MetricsModel metrics;
        bool isFinished = false;

        bool operator==(const ContentState& other) const = default;
        QJsonObject toJson() const;
        /// None when "metrics" or "isFinished" is missing or of the wrong type.
        static std::optional<ContentState> fromJson(const QJsonObject& object);
    };

    bool operator==(const WorkoutWidgetAttributes& other) const = default;
    QJsonObject toJson() const;
    /// None when any of the three keys is missing or of the wrong type.
    static std::optional<WorkoutWidgetAttributes> fromJson(const QJsonObject& object);

    /// What the notification and the banner show: the workout's symbol and name, then the elapsed time
    /// ("mm:ss"), the distance, the heart rate and "Finished" once it ended. Unreadable JSON shows the name
    /// alone.
    static activities::ActivityPresentation presentation(const QJsonObject& attributes,
                                                         const activities::ActivityContent& content, UnitSystem units);
};

size_t qHash(const WorkoutWidgetAttributes& attributes, size_t seed = 0) noexcept;
size_t qHash(const WorkoutWidgetAttributes::ContentState& state, size_t seed = 0) noexcept;

/// "mm:ss" of whole seconds; from an hour on "h:mm:ss".
QString liveActivityElapsedText(double seconds);

} // namespace vexlo
