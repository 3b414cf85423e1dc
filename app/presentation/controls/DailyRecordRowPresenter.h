#pragma once
// What one day row shows: the day's number and weekday (or month) inside a ring of goal progress,
// the steps with a "Today" badge, the distance and calories, and what a screen reader says of it.
#include "app/foundation/Units.h"
#include "app/settings/SettingsFollower.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

/// Everything a row is drawn from.
struct DailyRecordInput
{
    QDate date;
    qint64 stepCount = 0;
    /// Kilometres.
    double distance = 0;
    double calories = 0;
    /// The goal in force on the day (at least 1).
    qint64 goal = 1;
    /// Steps over the goal as the creator computed them; below 0 the row divides the steps by the goal.
    double progress = -1;
    bool isRestDay = false;
    bool hasWorkout = false;
    /// The label under the ring names the month instead of the weekday.
    bool showMonth = false;
};

/// The row's content, each text formatted in the current locale.
struct DailyRecordRowValues
{
    QString dayNumberText;
    /// The abbreviated weekday ("Tue"), or the month's full name ("June") with `showMonth`.
    QString dayLabel;
    QString stepCountText;
    QString distanceText;
    QString distanceUnit;
    QString caloriesText;
    bool isToday = false;
    /// Steps over the goal, not capped.
    double goalProgress = 0;
    /// The arc's length, 0 to 1.
    double ringProgress = 0;
    bool isGoalReached = false;
    QString accessibilityLabel;

    friend bool operator==(const DailyRecordRowValues&, const DailyRecordRowValues&) = default;
};

/// The row for `input` on the day `today`, with distances in `units`.
DailyRecordRowValues dailyRecordRowValues(const DailyRecordInput& input, QDate today, UnitSystem units);

/// QML's presenter of `DailyRecordRow`. The goal comes from the row's creator when it gives one (above 0), else
/// it is the goal in force on the day by the goal change log; the ring's colour follows the colour theme.
class DailyRecordRowPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The settings whose changes redraw it, set by its view; none while it has none.
    Q_PROPERTY(QObject* settings READ settings WRITE setSettingsObject NOTIFY settingsChanged REQUIRED)
    /// A moment in the day shown.
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY inputsChanged)
    Q_PROPERTY(double stepCount READ stepCount WRITE setStepCount NOTIFY inputsChanged)
    /// The day's goal; 0 or less looks it up in the goal change log.
    Q_PROPERTY(double goal READ goal WRITE setGoal NOTIFY inputsChanged)
    /// Steps over the goal when the creator has it already; below 0 (the default) the row divides itself.
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY inputsChanged)
    Q_PROPERTY(bool isRestDay READ isRestDay WRITE setIsRestDay NOTIFY inputsChanged)
    Q_PROPERTY(bool hasWorkout READ hasWorkout WRITE setHasWorkout NOTIFY inputsChanged)
    /// Kilometres walked.
    Q_PROPERTY(double distance READ distance WRITE setDistance NOTIFY inputsChanged)
    Q_PROPERTY(double calories READ calories WRITE setCalories NOTIFY inputsChanged)
    Q_PROPERTY(bool showMonth READ showMonth WRITE setShowMonth NOTIFY inputsChanged)

    Q_PROPERTY(QString dayNumberText READ dayNumberText NOTIFY valuesChanged)
    Q_PROPERTY(QString dayLabel READ dayLabel NOTIFY valuesChanged)
    Q_PROPERTY(QString stepCountText READ stepCountText NOTIFY valuesChanged)
    Q_PROPERTY(QString distanceText READ distanceText NOTIFY valuesChanged)
    Q_PROPERTY(QString distanceUnit READ distanceUnit NOTIFY valuesChanged)
    Q_PROPERTY(QString caloriesText READ caloriesText NOTIFY valuesChanged)
    Q_PROPERTY(bool isToday READ isToday NOTIFY valuesChanged)
    Q_PROPERTY(double goalProgress READ goalProgress NOTIFY valuesChanged)
    Q_PROPERTY(double ringProgress READ ringProgress NOTIFY valuesChanged)
    Q_PROPERTY(bool isGoalReached READ isGoalReached NOTIFY valuesChanged)
    Q_PROPERTY(QColor ringColor READ ringColor NOTIFY valuesChanged)
    Q_PROPERTY(QString accessibilityLabel READ accessibilityLabel NOTIFY valuesChanged)

public:
    explicit DailyRecordRowPresenter(QObject* parent = nullptr);

    QDateTime date() const { return dateInput_; }
    void setDate(const QDateTime& value);
    double stepCount() const { return static_cast<double>(stepCount_); }
    void setStepCount(double value);
    double goal() const { return goal_; }
    void setGoal(double value);
    double progress() const { return progress_; }
    void setProgress(double value);
    bool isRestDay() const { return isRestDay_; }
    void setIsRestDay(bool value);
    bool hasWorkout() const { return hasWorkout_; }
    void setHasWorkout(bool value);
    double distance() const { return distance_; }
    void setDistance(double value);
    double calories() const { return calories_; }
    void setCalories(double value);
    bool showMonth() const { return showMonth_; }
    void setShowMonth(bool value);

    QString dayNumberText() const { return values_.dayNumberText; }
    QString dayLabel() const { return values_.dayLabel; }
    QString stepCountText() const { return values_.stepCountText; }
    QString distanceText() const { return values_.distanceText; }
    QString distanceUnit() const { return values_.distanceUnit; }
    QString caloriesText() const { return values_.caloriesText; }
    bool isToday() const { return values_.isToday; }
    double goalProgress() const { return values_.goalProgress; }
    double ringProgress() const { return values_.ringProgress; }
    bool isGoalReached() const { return values_.isGoalReached; }
    QColor ringColor() const { return ringColor_; }
    QString accessibilityLabel() const { return values_.accessibilityLabel; }

    SettingsManager* settings() const { return settings_.manager(); }
    void setSettings(SettingsManager* settings);
    void setSettingsObject(QObject* settings) { setSettings(qobject_cast<SettingsManager*>(settings)); }

Q_SIGNALS:
    void settingsChanged();
    void inputsChanged();
    void valuesChanged();

private:
    template <typename T> void assign(T& field, const T& value);
    void refresh();

    QDateTime dateInput_;
    QDate date_;
    qint64 stepCount_ = 0;
    double goal_ = 0;
    double progress_ = -1;
    bool isRestDay_ = false;
    bool hasWorkout_ = false;
    double distance_ = 0;
    double calories_ = 0;
    bool showMonth_ = false;

    DailyRecordRowValues values_;
    QColor ringColor_;
    SettingsFollower settings_;
};

} // namespace vexlo::presentation
