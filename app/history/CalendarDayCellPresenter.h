#pragma once
// What one square of the history's month calendar shows: its number, its step count coloured by goal progress,
// the symbols of the day's workouts, its hatch and tint, and what a screen reader says of it.
#include "app/presentation/GoalColors.h"
#include "app/settings/SettingsFollower.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vexlo {
class SettingsManager;
}

namespace vexlo::history {

using presentation::calendarDayOf;
using presentation::GoalColors;
using presentation::goalColorSignals;

/// The colour of a day's step count; none means the platform's secondary colour. A rest day takes the rest-day
/// colour whatever its progress; a reached goal (progress 1 or more) the completed colour; a started day the
/// in-progress colour at the opacity of its progress, never below 0.4.
std::optional<QColor> stepCountColor(bool isRestDay, double progress, const GoalColors& colors);

/// The symbols of the first `maxIcons` workout kinds (stored raw texts; an unknown text is `other`), in order.
QStringList workoutSymbols(const QStringList& workoutTypes, int maxIcons);
/// "+2" for the kinds beyond `maxIcons`; empty when none are left out.
QString extraWorkoutText(const QStringList& workoutTypes, int maxIcons);

/// The values a cell is drawn from, as its month grid hands them in.
struct CalendarDayInput
{
    /// The calendar date; invalid for a blank position before the first or after the last day.
    QDate date;
    qint64 stepCount = 0;
    /// Share of the day's goal, 0 when the day has no figure.
    double progress = 0;
    /// The goal in force on the day; 0 when the day has no figure.
    qint64 goal = 0;
    bool isRestDay = false;
    bool isFuture = false;
    bool isSelected = false;
    /// Raw texts of the day's workout kinds, in the order given.
    QStringList workoutTypes;
    int maxWorkoutIcons = 3;
};

/// A cell's content, ready to bind (QML: `calendarDayCellValues`).
struct CalendarDayCellValues
{
    Q_GADGET
    QML_VALUE_TYPE(calendarDayCellValues)
    /// A blank position: a clear square, nothing else.
    Q_PROPERTY(bool isBlank MEMBER isBlank)
    Q_PROPERTY(QString dayNumberText MEMBER dayNumberText)
    Q_PROPERTY(bool isFuture MEMBER isFuture)
    Q_PROPERTY(bool isSelected MEMBER isSelected)
    /// The step count and the workout row are drawn (a past or present day).
    Q_PROPERTY(bool showsFigures MEMBER showsFigures)
    /// "12K", "950", or empty below 1 step.
    Q_PROPERTY(QString stepCountText MEMBER stepCountText)
    /// The colour of the step count; invalid when `usesSecondaryColor`.
    Q_PROPERTY(QColor stepCountColor MEMBER stepCountColor)
    Q_PROPERTY(bool usesSecondaryColor MEMBER usesSecondaryColor)
    Q_PROPERTY(QStringList workoutSymbols MEMBER workoutSymbols)
    Q_PROPERTY(QString extraWorkoutText MEMBER extraWorkoutText)
    Q_PROPERTY(QString accessibilityLabel MEMBER accessibilityLabel)

public:
    bool isBlank = true;
    QString dayNumberText;
    bool isFuture = false;
    bool isSelected = false;
    bool showsFigures = false;
    QString stepCountText;
    QColor stepCountColor;
    bool usesSecondaryColor = true;
    QStringList workoutSymbols;
    QString extraWorkoutText;
    QString accessibilityLabel;

    friend bool operator==(const CalendarDayCellValues&, const CalendarDayCellValues&) = default;
};

/// Forms the spoken names of these days at once, so the cells of a month that ask next find them ready.
void prepareSpokenDates(const QList<QDate>& days);

/// The cell for `input` under `colors`; texts and the spoken label in the current locale.
CalendarDayCellValues calendarDayCellValues(const CalendarDayInput& input, const GoalColors& colors);

/// One cell on its own: the eight values of a cell in, its content out, redrawn when the colour theme changes.
/// The month grid does not make one per cell; its model hands each delegate ready values.
class CalendarDayCellPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The settings whose changes redraw it, set by its view; none while it has none.
    Q_PROPERTY(QObject* settings READ settings WRITE setSettingsObject NOTIFY settingsChanged REQUIRED)
    /// A moment in the calendar day; invalid for a blank position.
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY inputsChanged)
    Q_PROPERTY(double stepCount READ stepCount WRITE setStepCount NOTIFY inputsChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY inputsChanged)
    Q_PROPERTY(double goal READ goal WRITE setGoal NOTIFY inputsChanged)
    Q_PROPERTY(bool isRestDay READ isRestDay WRITE setIsRestDay NOTIFY inputsChanged)
    Q_PROPERTY(bool isFuture READ isFuture WRITE setIsFuture NOTIFY inputsChanged)
    Q_PROPERTY(bool isSelected READ isSelected WRITE setIsSelected NOTIFY inputsChanged)
    Q_PROPERTY(QStringList workoutTypes READ workoutTypes WRITE setWorkoutTypes NOTIFY inputsChanged)
    Q_PROPERTY(int maxWorkoutIcons READ maxWorkoutIcons WRITE setMaxWorkoutIcons NOTIFY inputsChanged)
    Q_PROPERTY(vexlo::history::CalendarDayCellValues values READ values NOTIFY valuesChanged)

public:
    explicit CalendarDayCellPresenter(QObject* parent = nullptr);

    QDateTime date() const { return dateInput_; }
    void setDate(const QDateTime& value);
    double stepCount() const { return static_cast<double>(input_.stepCount); }
    void setStepCount(double value);
    double progress() const { return input_.progress; }
    void setProgress(double value);
    double goal() const { return static_cast<double>(input_.goal); }
    void setGoal(double value);
    bool isRestDay() const { return input_.isRestDay; }
    void setIsRestDay(bool value);
    bool isFuture() const { return input_.isFuture; }
    void setIsFuture(bool value);
    bool isSelected() const { return input_.isSelected; }
    void setIsSelected(bool value);
    QStringList workoutTypes() const { return input_.workoutTypes; }
    void setWorkoutTypes(const QStringList& value);
    int maxWorkoutIcons() const { return input_.maxWorkoutIcons; }
    void setMaxWorkoutIcons(int value);

    CalendarDayCellValues values() const { return values_; }

    SettingsManager* settings() const { return settings_.manager(); }
    void setSettings(SettingsManager* settings);
    void setSettingsObject(QObject* settings) { setSettings(qobject_cast<SettingsManager*>(settings)); }

Q_SIGNALS:
    void settingsChanged();
    void inputsChanged();
    void valuesChanged();

private:
    void refresh();

    QDateTime dateInput_;
    CalendarDayInput input_;
    CalendarDayCellValues values_;
    SettingsFollower settings_;
};

} // namespace vexlo::history
