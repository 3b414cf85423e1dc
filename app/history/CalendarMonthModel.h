#pragma once
// One month of the history's calendar: the grid positions with their blanks before day 1, each day's cell, the
// weekday letters, the title, and what a tap on a day selects.
#include "app/history/CalendarDayCellPresenter.h"
#include "app/settings/SettingsFollower.h"

#include <QAbstractListModel>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QQmlParserStatus>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo::history {

/// How far one selected date reaches in a month grid: its day, its week or its month.
enum class SelectionGranularity { daily, weekly, monthly };

/// "weekly" and "monthly" name their granularity; any other text is daily.
SelectionGranularity selectionGranularityFrom(QStringView calendarViewMode);

/// Blank positions before day 1 (0 to 6): the weekday of the first day counted from the first day of the week,
/// which is Sunday when `weekStartsOn` is exactly "Sunday" and Monday otherwise.
int leadingBlankCount(QDate firstOfMonth, QStringView weekStartsOn);
/// Grid positions of a month: the fewest whole weeks (28, 35 or 42) that hold its blanks and days.
int gridPositionCount(int leadingBlanks, int daysInMonth);
/// The very short weekday names of `locale`, starting on the first day of the week by the same rule as the blanks.
QStringList weekdaySymbols(QStringView weekStartsOn, const QLocale& locale = QLocale());

/// Whether `day` belongs to the selection around `selected` (no selection when invalid): the same day, the same
/// week (weeks starting as `weekStartsOn` says) or the same month of the same year.
bool isSelectedDay(QDate day, QDate selected, SelectionGranularity granularity, QStringView weekStartsOn);

/// What a tap on `day` asks of the selection: nothing for a future day; clearing it (an invalid date) when the
/// daily selection is that day already; otherwise that day.
std::optional<QDate> selectionAfterTap(QDate day, QDate today, QDate selected, SelectionGranularity granularity);

/// Where the keys go in a month grid of `cells` (one date a position, invalid for blanks) from the position
/// `from`: Left and Right a day, Up and Down a week, Home and End the first day and the last one not after
/// `today`, staying inside the month and never past today; -1 for a key the grid leaves to its screen (Page Up
/// and Page Down scroll it). From no position (-1) every move starts at the first day.
int calendarKeyPosition(const QList<QDate>& cells, int from, int key, QDate today);

/// The month's data as the history screen hands it in, by day of month.
struct CalendarMonthData
{
    QHash<int, double> dayProgresses;
    /// The goal in force on each day with a figure.
    QHash<int, qint64> dayGoals;
    QHash<int, qint64> stepCounts;
    QHash<int, QStringList> dayWorkoutTypes;
    QSet<int> restDays;
    /// Days that had a workout of no known kind; each shows the symbol of `other` unless its kinds are known.
    QSet<int> workoutDays;
};

/// The input of every cell of a month: one per grid position, blanks included.
QList<CalendarDayInput> calendarMonthCells(QDate firstOfMonth, const CalendarMonthData& data, QDate today,
                                           QDate selected, SelectionGranularity granularity, QStringView weekStartsOn);

/// Readers of the screen's per-day tables as QML hands them in: a JS object or a map keyed by day of month ("7"),
/// and for the sets a list of days. Keys and days that are no day of month 1...31 are dropped.
QHash<int, double> dayDoubleTable(const QVariant& value);
QHash<int, qint64> dayIntegerTable(const QVariant& value);
QHash<int, QStringList> dayTextListTable(const QVariant& value);
QSet<int> daySet(const QVariant& value);

/// The cells of one month grid, one row per position (28, 35 or 42). Every change of an input recomputes the
/// cells once and reports only the rows that changed, so a new selection or a day's new steps redraw those cells
/// and nothing else.
class CalendarMonthModel : public QAbstractListModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// The settings whose changes redraw it, set by its view; none while it has none.
    Q_PROPERTY(QObject* settings READ settings WRITE setSettingsObject NOTIFY settingsChanged REQUIRED)
    /// A moment in the month shown.
    Q_PROPERTY(QDateTime month READ month WRITE setMonth NOTIFY monthChanged)
    // The day tables are QVariants: the views build them as script objects and arrays keyed by day of month,
    // which Qt 6.4 does not turn into typed values.
    Q_PROPERTY(QVariant dayProgresses READ dayProgresses WRITE setDayProgresses NOTIFY dataInputsChanged)
    Q_PROPERTY(QVariant dayGoals READ dayGoals WRITE setDayGoals NOTIFY dataInputsChanged)
    Q_PROPERTY(QVariant stepCounts READ stepCounts WRITE setStepCounts NOTIFY dataInputsChanged)
    Q_PROPERTY(QVariant dayWorkoutTypes READ dayWorkoutTypes WRITE setDayWorkoutTypes NOTIFY dataInputsChanged)
    Q_PROPERTY(QVariant restDays READ restDays WRITE setRestDays NOTIFY dataInputsChanged)
    Q_PROPERTY(QVariant workoutDays READ workoutDays WRITE setWorkoutDays NOTIFY dataInputsChanged)
    /// The selected date or moment; anything else (an invalid date, undefined) is no selection. A QVariant: the
    /// month views hand undefined for none.
    Q_PROPERTY(QVariant selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectionChanged)
    /// "daily", "weekly" or "monthly".
    Q_PROPERTY(QString calendarViewMode READ calendarViewMode WRITE setCalendarViewMode NOTIFY selectionChanged)
    /// The `weekStartsOn` setting, followed on the settings handed in.
    Q_PROPERTY(QString weekStartsOn READ weekStartsOn NOTIFY weekLayoutChanged)
    Q_PROPERTY(QStringList weekdaySymbols READ weekdaySymbols NOTIFY weekLayoutChanged)
    /// The month's full name ("March") and its year in plain digits ("2025").
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY monthChanged)
    Q_PROPERTY(QString yearText READ yearText NOTIFY monthChanged)
    /// "March 2025", what a screen reader says of the month.
    Q_PROPERTY(QString accessibilityLabel READ accessibilityLabel NOTIFY monthChanged)
    Q_PROPERTY(int weekCount READ weekCount NOTIFY weekLayoutChanged)
    /// The grid position the keyboard is on while the month has the focus; -1 while it has not.
    Q_PROPERTY(int keyPosition READ keyPosition NOTIFY keyPositionChanged)

public:
    enum Role {
        ValuesRole = Qt::UserRole + 1, ///< the cell's CalendarDayCellValues
        DateRole,                      ///< the start of the day; invalid for a blank
        IdentityRole,                  ///< the day key ("2025-12-31") or "blank-<position>"
    };
    Q_ENUM(Role)

    explicit CalendarMonthModel(QObject* parent = nullptr);

    QDateTime month() const { return monthInput_; }
    void setMonth(const QDateTime& value);
    QVariant dayProgresses() const { return progressesInput_; }
    void setDayProgresses(const QVariant& value);
    QVariant dayGoals() const { return goalsInput_; }
    void setDayGoals(const QVariant& value);
    QVariant stepCounts() const { return stepCountsInput_; }
    void setStepCounts(const QVariant& value);
    QVariant dayWorkoutTypes() const { return workoutTypesInput_; }
    void setDayWorkoutTypes(const QVariant& value);
    QVariant restDays() const { return restDaysInput_; }
    void setRestDays(const QVariant& value);
    QVariant workoutDays() const { return workoutDaysInput_; }
    void setWorkoutDays(const QVariant& value);
    QVariant selectedDate() const { return selectedInput_; }
    void setSelectedDate(const QVariant& value);
    QString calendarViewMode() const { return calendarViewMode_; }
    void setCalendarViewMode(const QString& value);

    QString weekStartsOn() const { return weekStartsOn_; }
    QStringList weekdaySymbols() const;
    QString monthTitle() const;
    QString yearText() const;
    QString accessibilityLabel() const;
    int weekCount() const { return static_cast<int>(cells_.size() / 7); }
    QDate firstOfMonth() const { return firstOfMonth_; }

    /// A tap on the cell at `position`: emits `dayTapped` with what the tap selects, or nothing.
    Q_INVOKABLE void tap(int position);

    int keyPosition() const { return keyPosition_; }
    /// The month took the keyboard's focus: the keys start on the selected day when it lies in the month, else on
    /// today when it does, else on the first day.
    Q_INVOKABLE void enterKeys();
    /// The focus left: no position.
    Q_INVOKABLE void leaveKeys();
    /// A key on the focused month: the arrows, Home and End move to a day and select it as a tap would (a day
    /// already selected stays so); Space and Return tap the day the keys are on. False for a key it leaves to
    /// its screen.
    Q_INVOKABLE bool keyPressed(int key);

    // A grid made from QML lays its cells out once, after all its bindings have been set.
    void classBegin() override { building_ = true; }
    void componentComplete() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    SettingsManager* settings() const { return settings_.manager(); }
    void setSettings(SettingsManager* settings);
    void setSettingsObject(QObject* settings) { setSettings(qobject_cast<SettingsManager*>(settings)); }

Q_SIGNALS:
    void settingsChanged();
    void monthChanged();
    void dataInputsChanged();
    void selectionChanged();
    void weekLayoutChanged();
    /// The selection a tap asks for: the start of the tapped day, or an invalid moment to clear it.
    void dayTapped(const QDateTime& date);
    void keyPositionChanged();

private:
    void rebuild();
    template <typename Table> void setTable(QVariant& input, const QVariant& value, Table& table, Table next);

    QDateTime monthInput_;
    QVariant progressesInput_;
    QVariant goalsInput_;
    QVariant stepCountsInput_;
    QVariant workoutTypesInput_;
    QVariant restDaysInput_;
    QVariant workoutDaysInput_;
    QVariant selectedInput_;
    QString calendarViewMode_ = QStringLiteral("daily");
    QString weekStartsOn_;
    bool building_ = false;

    QDate firstOfMonth_;
    CalendarMonthData data_;
    // What the rows were laid out for: a new month or week start lays them out anew.
    QDate builtMonth_;
    QString builtWeekStart_;
    QList<CalendarDayInput> inputs_;
    QList<CalendarDayCellValues> cells_;
    int keyPosition_ = -1;
    void setKeyPosition(int position);
    QList<QDate> cellDates() const;
    SettingsFollower settings_;
    SettingsFollower weekStart_;
};

} // namespace vexlo::history
