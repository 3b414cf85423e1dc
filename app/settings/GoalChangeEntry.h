#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

namespace vexlo {

/// One change of the daily step goal: the goal set on the day that `date` names (a day key).
struct GoalChangeEntry
{
    Q_GADGET
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(qint64 goal MEMBER goal)

public:
    QString date;
    qint64 goal = 0;

    bool operator==(const GoalChangeEntry&) const = default;

    /// {"date": day key, "goal": whole number}.
    QJsonObject toJson() const;
    /// None when either key is missing or of another type.
    static std::optional<GoalChangeEntry> fromJson(const QJsonObject& object);
};

} // namespace vexlo
