#pragma once
// The calendar strip's units: one cell a day (the last 120), a week (the last 52) or a month (back to the earliest
// stored day), each with its two lines, its goal dot and its identity, and the one the tab's date selects.
#include "app/foundation/DayCalendar.h"
#include "app/settings/SettingsEnums.h"

#include <QAbstractListModel>
#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo {

class DataStore;
class HomeModel;
class SettingsManager;

namespace HorizontalCalendar {

/// The representative dates of the units, oldest first: the start of each day; the start of each week's first
/// day; the start of each month's last day, today for the current month. `earliestRecord`: the first stored day
/// (none: a year back). `now` is the current moment.
QList<QDateTime> timeUnits(CalendarViewMode mode, const QDateTime& now, const std::optional<QDateTime>& earliestRecord,
                           QStringView weekStartsOn, const DayCalendar& calendar);
/// The unit date of any date: the date itself, its week's start, or its month's last day (now in the current
/// month).
QDateTime unitDate(CalendarViewMode mode, const QDateTime& date, const QDateTime& now, QStringView weekStartsOn,
                   const DayCalendar& calendar);
/// Whether the unit at `unit` holds `selected`: same day, same week, or same calendar month.
bool isSelected(CalendarViewMode mode, const QDateTime& unit, const QDateTime& selected, QStringView weekStartsOn,
                const DayCalendar& calendar);
/// The first and last day numbers of the unit's week, "29-4".
QString weekDayNumbersText(const QDateTime& unit, QStringView weekStartsOn, const DayCalendar& calendar);
/// A cell's identity and scroll target: the day key of the calendar year, month and day ("2025-12-29").
QString cellIdentity(const QDateTime& unit, const DayCalendar& calendar);

} // namespace HorizontalCalendar

/// The strip's list model. It reads the tab's date, the data store and the settings through `screen`; a tap
/// (`choose`) writes the tab's date. The units are built by `rebuild` (on appearance), again when the calendar
/// view mode or the week start changes and on a significant time change; after each build `rebuilt` names the
/// cell to centre and the store is asked to load that unit's period.
class HorizontalCalendarModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vexlo::HomeModel* screen READ screen WRITE setScreen NOTIFY screenChanged)
    /// The row of the unit that holds the tab's date; -1 when none does.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// The goal dot's colour: the theme's colour of a reached goal.
    Q_PROPERTY(QColor dotColor READ dotColor NOTIFY dotsChanged)
    /// What a screen reader says for the strip: its kind of unit and the selected one.
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY selectionChanged)

public:
    enum Role {
        UnitDateRole = Qt::UserRole + 1,
        IdentityRole,
        UpperTextRole,
        LowerTextRole,
        /// "/3" after the day number on the first of a month; "" otherwise.
        LowerSuffixRole,
        SelectedRole,
        GoalReachedRole,
        AccessibleNameRole,
    };

    explicit HorizontalCalendarModel(QObject* parent = nullptr);

    HomeModel* screen() const { return screen_; }
    void setScreen(HomeModel* screen);
    int selectedIndex() const;
    int count() const { return static_cast<int>(units_.size()); }
    QColor dotColor() const;
    QString accessibleName() const;
    const QList<QDateTime>& units() const { return units_; }

    /// Builds the units for the calendar view mode in force.
    Q_INVOKABLE void rebuild();
    /// A tap on the cell at `row`: the tab's date becomes its unit date.
    Q_INVOKABLE void choose(int row);
    /// A key on the focused strip: Left and Right choose the unit before or after the selected one, Page Up and
    /// Page Down seven back or on, Home and End the first and the last (from no selected unit, back starts at the
    /// last and on at the first). False for a key it leaves to the screen.
    Q_INVOKABLE bool keyPressed(int key);
    /// The row whose identity is that of `date`'s unit; -1 when the strip has none.
    Q_INVOKABLE int rowOf(const QDateTime& date) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void screenChanged();
    void selectionChanged();
    void countChanged();
    void dotsChanged();
    /// The units were built: centre the cell at `row` (-1: none).
    void rebuilt(int row);

private:
    CalendarViewMode mode() const;
    bool goalReached(const QDateTime& unit) const;
    void rebuildIfBuilt();
    /// Follows the settings and the store the tab's model holds now.
    void followSources();
    void refreshRoles(const QList<int>& roles);

    QPointer<HomeModel> screen_;
    QPointer<SettingsManager> followedSettings_;
    QPointer<DataStore> followedStore_;
    QList<QDateTime> units_;
    CalendarViewMode builtMode_ = CalendarViewMode::daily;
    QString builtWeekStart_;
    bool built_ = false;
};

} // namespace vexlo
