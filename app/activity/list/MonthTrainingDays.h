#pragma once
// The training-days grid of a month: one cell a day in weeks of seven, a day with workouts marked by the kind
// that took most of its time, with a dot for each further workout.
#include "app/activity/list/MonthSectionPresenter.h"
#include "app/settings/SettingsFollower.h"
#include "app/workouts/model/WorkoutData.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo::activity {

/// One day's workouts.
struct DayWorkouts
{
    /// The workout of the kind with the most time on the day.
    WorkoutData dominant;
    /// All the day's workouts by start, the dominant one among them.
    QList<WorkoutData> workouts;

    /// The day's workouts other than the dominant one, in order.
    QList<WorkoutData> otherWorkouts() const;

    friend bool operator==(const DayWorkouts&, const DayWorkouts&) = default;
};

/// The workout of the kind (its exact stored name) with the largest total duration: the first of that kind in
/// the list's order. A tie goes to the kind met first. None for no workouts.
std::optional<WorkoutData> dominantWorkout(const QList<WorkoutData>& workouts);

/// One slot a day of the month holding `monthDate` in `zone`: slot i is day i + 1, empty on days without
/// workouts. Workouts are placed by the day-of-month number of their start; a number past the month's end is
/// dropped.
QList<std::optional<DayWorkouts>> dayWorkouts(const QDateTime& monthDate, const QList<WorkoutData>& workouts,
                                              const QTimeZone& zone);

/// The empty cells before day 1 (0 to 6): weeks start on Sunday when `weekStartsOn` is exactly "Sunday", on
/// Monday otherwise (the app's one rule for every calendar).
int leadingBlankDays(const QDateTime& monthDate, QStringView weekStartsOn, const QTimeZone& zone);

/// One cell of the grid: a day of the month, with its workouts if any, or a padding cell outside it.
struct CalendarDay
{
    bool inMonth = false;
    int day = 0;
    std::optional<DayWorkouts> workouts;

    friend bool operator==(const CalendarDay&, const CalendarDay&) = default;
};

/// The month's weeks, each exactly seven cells: 4 to 6 rows, none when the month cannot be formed.
QList<QList<CalendarDay>> calendarWeeks(const QDateTime& monthDate, const QList<WorkoutData>& workouts,
                                        QStringView weekStartsOn, const QTimeZone& zone);

/// The extra-workouts indicator: a dot a further workout up to four, else "+5" and up; "" for none.
QString extraWorkoutsText(int otherCount);

/// QML's model of `MonthTrainingDaysCalendar`: the grid's cells row by row, seven a week, in the week start
/// of the settings and the colours of the appearance in force.
class MonthTrainingDaysModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    /// Draws the dark variants; the view binds it to Appearance.isDark.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged REQUIRED)
    /// The settings whose changes redraw it, set by its view; none while it has none.
    Q_PROPERTY(QObject* settings READ settings WRITE setSettingsObject NOTIFY settingsChanged REQUIRED)
    Q_PROPERTY(QDateTime monthDate READ monthDate WRITE setMonthDate NOTIFY monthDateChanged)
    Q_PROPERTY(vexlo::activity::WorkoutListModel* workouts READ workouts WRITE setWorkouts NOTIFY workoutsChanged)
    /// The number of weeks shown.
    Q_PROPERTY(int weekCount READ weekCount NOTIFY gridChanged)

public:
    enum Role {
        InMonthRole = Qt::UserRole + 1,
        DayRole,
        HasWorkoutsRole,
        SymbolNameRole,
        MarkColorRole,
        /// The colours of the further workouts' dots (at most four), in the day's order.
        ExtraColorsRole,
        /// "+5" when there are five further workouts or more.
        ExtraTextRole,
    };

    explicit MonthTrainingDaysModel(QObject* parent = nullptr);

    QDateTime monthDate() const { return monthDate_; }
    void setMonthDate(const QDateTime& value);
    WorkoutListModel* workouts() const { return watch_.model(); }
    void setWorkouts(WorkoutListModel* model);
    int weekCount() const { return int(cells_.size() / 7); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    SettingsManager* settings() const { return settings_.manager(); }
    void setSettings(SettingsManager* settings);
    void setSettingsObject(QObject* settings) { setSettings(qobject_cast<SettingsManager*>(settings)); }

    bool dark() const { return dark_; }
    void setDark(bool dark);

Q_SIGNALS:
    void darkChanged();
    void settingsChanged();
    void monthDateChanged();
    void workoutsChanged();
    void gridChanged();

private:
    bool dark_ = false;
    void rebuild();

    QDateTime monthDate_;
    WorkoutListWatch watch_;
    QList<CalendarDay> cells_;
    SettingsFollower settings_;
};

} // namespace vexlo::activity
