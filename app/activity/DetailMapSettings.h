#pragma once
// The detail map's look as the settings have it: the route colour (the custom one, else the workout kind's), the
// style and whether the replay camera turns with the route; all bound live to the settings.
//
// SKELETON: the names below are the contract between the screen and its views; the implementation comes next.
#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo::activity {

class DetailMapSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// A `workoutValue`.
    Q_PROPERTY(QVariant workout MEMBER m_workout NOTIFY changed)
    Q_PROPERTY(QColor routeColor MEMBER m_routeColor NOTIFY changed)
    /// The kind's own colour, whatever the custom one.
    Q_PROPERTY(QColor workoutColor MEMBER m_workoutColor NOTIFY changed)
    /// The satellite style.
    Q_PROPERTY(bool imagery MEMBER m_imagery NOTIFY changed)
    Q_PROPERTY(bool followRouteHeading MEMBER m_followRouteHeading NOTIFY changed)

public:
    explicit DetailMapSettings(QObject* parent = nullptr) : QObject(parent) {}

Q_SIGNALS:
    void changed();

private:
    QVariant m_workout;
    QColor m_routeColor = QColor(0x5856d6);
    QColor m_workoutColor = QColor(0x5856d6);
    bool m_imagery = false;
    bool m_followRouteHeading = true;
};

} // namespace vexlo::activity
