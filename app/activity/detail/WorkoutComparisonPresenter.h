#pragma once
// What the comparison section shows for the workout on screen: its rows against the earlier workouts of the same
// kind, with this workout's current effort in place of its stored one, the title, the subtitle and the kind's
// colour. Follows the unit system and the appearance as they change.
#include "app/activity/detail/WorkoutComparison.h"
#include "app/settings/SettingsFollower.h"
#include "app/workouts/store/WorkoutEffort.h"

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo::activity {

/// One row as a QML value: {id, label, averageValue, unit, delta, isIncrease, isNegligible, deltaColorName,
/// barHeights, accessibilityLabel}.
QVariantMap comparisonRowValue(const WorkoutComparisonRow& row);

class WorkoutComparisonPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// Draws the dark variants; the view binds it to Appearance.isDark.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged REQUIRED)
    /// The settings whose changes redraw it, set by its view; none while it has none.
    Q_PROPERTY(QObject* settings READ settings WRITE setSettingsObject NOTIFY settingsChanged REQUIRED)
    /// A `workoutValue`.
    Q_PROPERTY(QVariant workout READ workout WRITE setWorkout NOTIFY inputsChanged)
    /// `workoutValues`, most recent first.
    Q_PROPERTY(QVariant previousWorkouts READ previousWorkouts WRITE setPreviousWorkouts NOTIFY inputsChanged)
    /// `effortScoreValues`.
    Q_PROPERTY(
        QVariant previousEffortScores READ previousEffortScores WRITE setPreviousEffortScores NOTIFY inputsChanged)
    /// An `effortValue`: this workout's current effort.
    Q_PROPERTY(QVariant effort READ effort WRITE setEffort NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY valuesChanged)
    Q_PROPERTY(bool hasRows READ hasRows NOTIFY valuesChanged)
    Q_PROPERTY(int count READ count NOTIFY valuesChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY valuesChanged)
    Q_PROPERTY(QColor kindColor READ kindColor NOTIFY valuesChanged)

public:
    explicit WorkoutComparisonPresenter(QObject* parent = nullptr);

    QVariant workout() const { return workout_; }
    void setWorkout(const QVariant& value);
    QVariant previousWorkouts() const { return previousWorkouts_; }
    void setPreviousWorkouts(const QVariant& value);
    QVariant previousEffortScores() const { return previousEffortScores_; }
    void setPreviousEffortScores(const QVariant& value);
    QVariant effort() const { return effort_; }
    void setEffort(const QVariant& value);

    QVariantList rows() const { return rows_; }
    bool hasRows() const { return !rows_.isEmpty(); }
    int count() const { return count_; }
    static QString title();
    QString subtitle() const { return subtitle_; }
    QColor kindColor() const { return kindColor_; }

    SettingsManager* settings() const { return settings_.manager(); }
    void setSettings(SettingsManager* settings);
    void setSettingsObject(QObject* settings) { setSettings(qobject_cast<SettingsManager*>(settings)); }

    bool dark() const { return dark_; }
    void setDark(bool dark);

Q_SIGNALS:
    void darkChanged();
    void settingsChanged();
    void inputsChanged();
    void valuesChanged();

private:
    bool dark_ = false;
    void refresh();

    QVariant workout_;
    QVariant previousWorkouts_;
    QVariant previousEffortScores_;
    QVariant effort_;
    QVariantList rows_;
    int count_ = 0;
    QString subtitle_;
    QColor kindColor_;
    SettingsFollower settings_;
};

} // namespace vexlo::activity
