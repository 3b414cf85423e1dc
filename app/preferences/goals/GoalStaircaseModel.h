#pragma once
// The goal history chart as the view draws it: the staircase's points and axis marks placed in the unit square
// (x from the first day to now, y from 0 to the top mark), from the stored log, anew when the log changes.
#include "app/settings/SettingsManager.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::preferences {

class GoalStaircaseModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY settingsChanged REQUIRED)
    /// {x, y, goal, date, last}: x and y in 0...1, y upwards; `last` marks the point that gets a dot.
    Q_PROPERTY(QVariantList points READ points NOTIFY chartChanged)
    /// {x, label} of the time axis.
    Q_PROPERTY(QVariantList dateTicks READ dateTicks NOTIFY chartChanged)
    /// {y, label} of the goal axis, bottom first.
    Q_PROPERTY(QVariantList goalTicks READ goalTicks NOTIFY chartChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY chartChanged)
    /// The colour theme's completed colour.
    Q_PROPERTY(QColor accent READ accent NOTIFY accentChanged)

public:
    explicit GoalStaircaseModel(QObject* parent = nullptr);

    SettingsManager* settings() const { return settings_; }
    void setSettings(SettingsManager* settings);
    QObject* settingsObject() const { return settings_; }
    void setSettingsObject(QObject* settings) { setSettings(qobject_cast<SettingsManager*>(settings)); }
    QVariantList points() const { return points_; }
    QVariantList dateTicks() const { return dateTicks_; }
    QVariantList goalTicks() const { return goalTicks_; }
    bool isEmpty() const { return points_.isEmpty(); }
    QColor accent() const;

    /// Builds the chart again from the stored log and the present moment.
    Q_INVOKABLE void rebuild();

Q_SIGNALS:
    void settingsChanged();
    void chartChanged();
    void accentChanged();

private:
    QPointer<SettingsManager> settings_;
    QMetaObject::Connection logConnection_;
    QMetaObject::Connection themeConnection_;
    QVariantList points_;
    QVariantList dateTicks_;
    QVariantList goalTicks_;
};

/// The top of the goal axis and its step: round numbers that leave room above the highest goal.
struct GoalAxis
{
    qint64 top = 0;
    qint64 step = 0;
};
GoalAxis goalAxis(qint64 highestGoal);

} // namespace vexlo::preferences
