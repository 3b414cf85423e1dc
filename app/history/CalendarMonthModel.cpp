/*
 * Lays out one month as a flat list of grid positions, seven to a row, and serves it to a view as
 * a list model. Setters turn loosely typed QML input into tables keyed by day of the month and
 * call rebuild(), which computes all cells anew and then either resets the model or reports just
 * the changed runs. rebuild() does nothing until componentComplete() has cleared building_. Taps
 * and keys do not alter the selection here: they emit dayTapped, and a new selection takes effect
 * when it comes in through setSelectedDate().
 */
#include "app/history/CalendarMonthModel.h"

#include "app/foundation/DayCalendar.h"
#include "app/foundation/DayKey.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "platform/core/Clock.h"

#include <QJSValue>
#include <QLocale>

#include <cmath>

namespace vexlo::history {

namespace {

/// The variant as a plain Qt value: a JS value handed through a `var` property becomes its map or list.
QVariant plain(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

// Keys of a JS object arrive as text, so "7" is read as a number and gives 7, while "7.5", "0",
// "32" and "abc" give nothing. A 31 passes even for a shorter month; calendarMonthCells() never
// looks it up there.
std::optional<int> dayOfMonth(const QVariant& key)
{
    bool ok = false;
    const double number = key.toDouble(&ok);
    if (!ok || !std::isfinite(number) || number != std::floor(number) || number < 1 || number > 31)
        return std::nullopt;
    return static_cast<int>(number);
}

// Accepts a map or a hash; any other type gives an empty table. Entries with an unusable key are
// dropped, and `read` turns the rest into the table's value type.
template <typename Value, typename Read> QHash<int, Value> dayTable(const QVariant& input, Read read)
{
    QHash<int, Value> table;
    const QVariant value = plain(input);
    const auto add = [&](const QString& key, const QVariant& entry) {
        // An entry can itself be a JS value, so it is unwrapped on its own, apart from the
        // container.
        if (const std::optional<int> day = dayOfMonth(key))
            table.insert(*day, read(plain(entry)));
    };
    if (value.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            add(it.key(), it.value());
    } else if (value.metaType().id() == QMetaType::QVariantHash) {
        const QVariantHash hash = value.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            add(it.key(), it.value());
    }
    return table;
}

QString settingsWeekStart()
{
    return Settings::weekStartsOn().read();
}

} // namespace

// An unknown or empty mode falls back to daily.
SelectionGranularity selectionGranularityFrom(QStringView calendarViewMode)
{
    if (calendarViewMode == u"weekly")
        return SelectionGranularity::weekly;
    if (calendarViewMode == u"monthly")
        return SelectionGranularity::monthly;
    return SelectionGranularity::daily;
}

// The distance from the start of the week holding the 1st to the 1st itself. For a 1st on a
// Wednesday that is 2 in a week from Monday and 3 in a week from Sunday.
int leadingBlankCount(QDate firstOfMonth, QStringView weekStartsOn)
{
    if (!firstOfMonth.isValid())
        return 0;
    return static_cast<int>(DayCalendar::weekStartDay(firstOfMonth, weekStartsOn).daysTo(firstOfMonth));
}

// Rounds up to whole weeks of seven: 2 blanks and 31 days use 33 positions and get 35. Four rows
// occur only for 28 days without blanks, and the largest case, 6 + 31 = 37, fits in 42, so callers
// can index blanks + day - 1 within the count.
int gridPositionCount(int leadingBlanks, int daysInMonth)
{
    const int used = leadingBlanks + daysInMonth;
    if (used <= 28)
        return 28;
    if (used <= 35)
        return 35;
    return 42;
}

QStringList weekdaySymbols(QStringView weekStartsOn, const QLocale& locale)
{
    // Qt numbers the days 1 Monday to 7 Sunday.
    const int first = weekStartsOn == u"Sunday" ? 7 : 1;
    QStringList symbols;
    // The arithmetic wraps around Qt's 1 to 7. With first = 7, i = 0 gives 6 % 7 + 1 = 7 (Sunday)
    // and i = 1 gives 7 % 7 + 1 = 1 (Monday).
    for (int i = 0; i < 7; ++i)
        symbols.append(locale.standaloneDayName((first - 1 + i) % 7 + 1, QLocale::NarrowFormat));
    return symbols;
}

bool isSelectedDay(QDate day, QDate selected, SelectionGranularity granularity, QStringView weekStartsOn)
{
    if (!day.isValid() || !selected.isValid())
        return false;
    switch (granularity) {
    case SelectionGranularity::daily:
        return day == selected;
    case SelectionGranularity::weekly:
        // Comparing week starts also works across a month's edge: a selected day late in one month
        // marks the days of the same week in the next.
        return DayCalendar::weekStartDay(day, weekStartsOn) == DayCalendar::weekStartDay(selected, weekStartsOn);
    case SelectionGranularity::monthly:
        return day.year() == selected.year() && day.month() == selected.month();
    }
    return false;
}

// The result has three meanings: nullopt ignores the tap, an invalid date clears the selection,
// and a valid date becomes the selection. Callers must test the optional before the date.
std::optional<QDate> selectionAfterTap(QDate day, QDate today, QDate selected, SelectionGranularity granularity)
{
    if (!day.isValid() || day > today)
        return std::nullopt;
    // A second tap clears only in daily mode; in weekly and monthly mode the tapped day is
    // returned again.
    if (granularity == SelectionGranularity::daily && selected == day)
        return QDate();
    return day;
}

QList<CalendarDayInput> calendarMonthCells(QDate firstOfMonth, const CalendarMonthData& data, QDate today,
                                           QDate selected, SelectionGranularity granularity, QStringView weekStartsOn)
{
    if (!firstOfMonth.isValid())
        return {};
    const int blanks = leadingBlankCount(firstOfMonth, weekStartsOn);
    const int days = firstOfMonth.daysInMonth();
    const int count = gridPositionCount(blanks, days);
    // Positions start as default inputs with an invalid date, which is what makes them blank; the
    // loop fills just the month's own days.
    QList<CalendarDayInput> cells(count);
    for (int day = 1; day <= days; ++day) {
        // With 2 blanks, day 1 lands at position 2 and day 31 at position 32.
        CalendarDayInput& cell = cells[blanks + day - 1];
        cell.date = firstOfMonth.addDays(day - 1);
        cell.stepCount = data.stepCounts.value(day, 0);
        cell.progress = data.dayProgresses.value(day, 0);
        cell.goal = data.dayGoals.value(day, 0);
        cell.isRestDay = data.restDays.contains(day);
        cell.isFuture = cell.date > today;
        cell.isSelected = isSelectedDay(cell.date, selected, granularity, weekStartsOn);
        cell.workoutTypes = data.dayWorkoutTypes.value(day);
        // A day known to have a workout but no listed kinds still gets one symbol, that of the
        // `other` kind.
        if (cell.workoutTypes.isEmpty() && data.workoutDays.contains(day))
            cell.workoutTypes = {QStringLiteral("Other")};
    }
    return cells;
}

// Non-finite numbers become 0. Besides spoiling the drawing, a NaN would make a table unequal to
// its own copy, and setTable() would rebuild every time.
QHash<int, double> dayDoubleTable(const QVariant& value)
{
    return dayTable<double>(value, [](const QVariant& entry) {
        const double number = entry.toDouble();
        return std::isfinite(number) ? number : 0.0;
    });
}

// Fractions are cut off, so 1234.9 becomes 1234; negative and non-finite numbers become 0. The cap
// precedes the cast because converting a double beyond the range of qint64 is undefined.
QHash<int, qint64> dayIntegerTable(const QVariant& value)
{
    return dayTable<qint64>(value, [](const QVariant& entry) {
        const double number = entry.toDouble();
        return std::isfinite(number) && number > 0 ? static_cast<qint64>(std::min(number, 9.0e15)) : qint64(0);
    });
}

QHash<int, QStringList> dayTextListTable(const QVariant& value)
{
    return dayTable<QStringList>(value, [](const QVariant& entry) {
        QStringList texts;
        for (const QVariant& text : entry.toList())
            texts.append(text.toString());
        return texts;
    });
}

// Takes a list of day numbers, not a table. Repeats collapse, and entries that are not whole
// numbers from 1 to 31 are skipped.
QSet<int> daySet(const QVariant& input)
{
    QSet<int> days;
    for (const QVariant& entry : plain(input).toList()) {
        if (const std::optional<int> day = dayOfMonth(entry))
            days.insert(*day);
    }
    return days;
}

// Two followers watch the same settings for different reasons: one rebuilds on colour changes, the
// other re-reads the week start and rebuilds only if it differs.
CalendarMonthModel::CalendarMonthModel(QObject* parent)
    : QAbstractListModel(parent), weekStartsOn_(settingsWeekStart()),
      settings_(this, goalColorSignals(), [this] { rebuild(); }),
      weekStart_(this, {&SettingsManager::weekStartsOnChanged}, [this] {
          const QString next = settingsWeekStart();
          if (next == weekStartsOn_)
              return;
          weekStartsOn_ = next;
          rebuild();
      })
{
}

void CalendarMonthModel::setSettings(SettingsManager* settings)
{
    // Must come before the early return, and its result is not needed: both followers are handed
    // the same object, so the answer of settings_ decides for both.
    weekStart_.follow(settings);
    if (!settings_.follow(settings))
        return;
    Q_EMIT settingsChanged();
    // The follower's callback hears later changes only, so the current week start is read here
    // before the cells are built.
    weekStartsOn_ = settingsWeekStart();
    rebuild();
}

void CalendarMonthModel::setMonth(const QDateTime& value)
{
    if (value == monthInput_)
        return;
    monthInput_ = value;
    const QDate day = calendarDayOf(QVariant(value));
    // Inputs are reduced to the first of their month, so going from March 7 to March 20 stores the
    // new moment but neither rebuilds nor signals. An invalid moment gives an invalid month, for
    // which calendarMonthCells() returns no cells.
    const QDate first = day.isValid() ? QDate(day.year(), day.month(), 1) : QDate();
    const bool moved = first != firstOfMonth_;
    firstOfMonth_ = first;
    if (moved) {
        // Rebuilding first means that handlers of monthChanged find the model already showing the
        // new month.
        rebuild();
        Q_EMIT monthChanged();
    }
}

template <typename Table>
void CalendarMonthModel::setTable(QVariant& input, const QVariant& value, Table& table, Table next)
{
    // The raw value is kept and announced even when the parsed table turns out equal; only the
    // rebuild is spared.
    input = value;
    Q_EMIT dataInputsChanged();
    // The screen hands in a fresh copy of every month's table when any month changes: only a new content redraws.
    if (next == table)
        return;
    table = std::move(next);
    rebuild();
}

void CalendarMonthModel::setDayProgresses(const QVariant& value)
{
    setTable(progressesInput_, value, data_.dayProgresses, dayDoubleTable(value));
}

void CalendarMonthModel::setDayGoals(const QVariant& value)
{
    setTable(goalsInput_, value, data_.dayGoals, dayIntegerTable(value));
}

void CalendarMonthModel::setStepCounts(const QVariant& value)
{
    setTable(stepCountsInput_, value, data_.stepCounts, dayIntegerTable(value));
}

void CalendarMonthModel::setDayWorkoutTypes(const QVariant& value)
{
    setTable(workoutTypesInput_, value, data_.dayWorkoutTypes, dayTextListTable(value));
}

void CalendarMonthModel::setRestDays(const QVariant& value)
{
    setTable(restDaysInput_, value, data_.restDays, daySet(value));
}

void CalendarMonthModel::setWorkoutDays(const QVariant& value)
{
    setTable(workoutDaysInput_, value, data_.workoutDays, daySet(value));
}

// Has no equality check; setting the same date again costs a rebuild, but the comparison there
// finds no changed cell to report.
void CalendarMonthModel::setSelectedDate(const QVariant& value)
{
    selectedInput_ = value;
    Q_EMIT selectionChanged();
    rebuild();
}

void CalendarMonthModel::setCalendarViewMode(const QString& value)
{
    if (value == calendarViewMode_)
        return;
    calendarViewMode_ = value;
    Q_EMIT selectionChanged();
    rebuild();
}

QStringList CalendarMonthModel::weekdaySymbols() const
{
    // The qualifier is needed: inside the class the member function hides the free function of the
    // same name.
    return history::weekdaySymbols(weekStartsOn_, Calendar::current().locale);
}

QString CalendarMonthModel::monthTitle() const
{
    if (!firstOfMonth_.isValid())
        return {};
    // Uses the standalone form because the month appears without a day, and some languages inflect
    // the name beside one.
    return Calendar::current().locale.standaloneMonthName(firstOfMonth_.month(), QLocale::LongFormat);
}

QString CalendarMonthModel::yearText() const
{
    // QString::number adds no group separators, so the year reads 2025 and not 2,025.
    return firstOfMonth_.isValid() ? QString::number(firstOfMonth_.year()) : QString();
}

QString CalendarMonthModel::accessibilityLabel() const
{
    if (!firstOfMonth_.isValid())
        return {};
    return monthTitle() + QLatin1Char(' ') + yearText();
}

// Returns the position a key leads to, or -1 if the key is not one of these or the month has no
// day up to today. `first` and `last` bound the selectable positions, which are contiguous because
// the blanks lie outside the month and future days come at its end.
int calendarKeyPosition(const QList<QDate>& cells, int from, int key, QDate today)
{
    int first = -1;
    int last = -1;
    for (int position = 0; position < cells.size(); ++position) {
        const QDate day = cells.at(position);
        if (!day.isValid() || day > today)
            continue;
        if (first < 0)
            first = position;
        last = position;
    }
    int step = 0;
    switch (key) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        // One row is seven positions, so up and down keep the weekday.
        step = -7;
        break;
    case Qt::Key_Down:
        step = 7;
        break;
    case Qt::Key_Home:
        return first;
    case Qt::Key_End:
        return last;
    default:
        return -1;
    }
    if (first < 0)
        return -1;
    // With no current position, such as -1, any arrow key enters at the first selectable day.
    // Otherwise, with a range of 2 to 15, Down from 10 would reach 17 and so stays at 10.
    if (from < first || from > last)
        return first;
    // A move that would leave the month's days (or go past today) stays where it is.
    const int next = from + step;
    return next >= first && next <= last ? next : from;
}

// Blanks stay in the list as invalid dates, so an index into it is also a position in the grid.
QList<QDate> CalendarMonthModel::cellDates() const
{
    QList<QDate> dates;
    dates.reserve(inputs_.size());
    for (const CalendarDayInput& input : inputs_)
        dates.append(input.date);
    return dates;
}

// -1 means that no cell holds the keyboard position.
void CalendarMonthModel::setKeyPosition(int position)
{
    if (position == keyPosition_)
        return;
    keyPosition_ = position;
    Q_EMIT keyPositionChanged();
}

// Picks the starting cell when keyboard use begins: the selected day if this month shows it, else
// today, else the first selectable day. In a month wholly in the future the last step gives -1 as
// well, and no cell is marked.
void CalendarMonthModel::enterKeys()
{
    const QList<QDate> dates = cellDates();
    const QDate today = Calendar::dayOf(Clock::now());
    const QDate selected = calendarDayOf(selectedInput_);
    int position = selected.isValid() ? int(dates.indexOf(selected)) : -1;
    if (position < 0)
        position = int(dates.indexOf(today));
    // The sign test must stand first, as at() may not be called with -1.
    if (position < 0 || dates.at(position) > today)
        position = calendarKeyPosition(dates, -1, Qt::Key_Home, today);
    setKeyPosition(position);
}

void CalendarMonthModel::leaveKeys()
{
    setKeyPosition(-1);
}

// The result says whether the key was consumed. Space and Enter act like a tap, so in daily mode
// they can clear the selected day, whereas arrows, Home and End only move and select.
bool CalendarMonthModel::keyPressed(int key)
{
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (keyPosition_ >= 0)
            tap(keyPosition_);
        return true;
    }
    const QDate today = Calendar::dayOf(Clock::now());
    const int position = calendarKeyPosition(cellDates(), keyPosition_, key, today);
    if (position < 0)
        return false;
    // An arrow at the edge returns the old position; the key still counts as consumed, so it does
    // not pass on to other handlers.
    setKeyPosition(position);
    const QDate day = inputs_.at(position).date;
    // The day selected already is left as it is: a tap on it would clear it.
    if (calendarDayOf(selectedInput_) != day)
        Q_EMIT dayTapped(Calendar::startOfDay(day));
    return true;
}

// Blanks and future days pass the bounds check but get nullopt from selectionAfterTap() and are
// ignored.
void CalendarMonthModel::tap(int position)
{
    if (position < 0 || position >= inputs_.size())
        return;
    const QDate day = inputs_.at(position).date;
    const QDate today = Calendar::dayOf(Clock::now());
    const std::optional<QDate> next =
        selectionAfterTap(day, today, calendarDayOf(selectedInput_), selectionGranularityFrom(calendarViewMode_));
    if (!next)
        return;
    // An invalid moment in the signal asks for the selection to be cleared.
    Q_EMIT dayTapped(next->isValid() ? Calendar::startOfDay(*next) : QDateTime());
}

// QML calls this once the initial property values are set, so they lead to one build together
// instead of one each.
void CalendarMonthModel::componentComplete()
{
    building_ = false;
    rebuild();
}

void CalendarMonthModel::rebuild()
{
    if (building_)
        return;
    // Read anew at each rebuild; which days count as future is fixed in the cells until the next
    // one.
    const QDate today = Calendar::dayOf(Clock::now());
    QList<CalendarDayInput> inputs = calendarMonthCells(firstOfMonth_, data_, today, calendarDayOf(selectedInput_),
                                                        selectionGranularityFrom(calendarViewMode_), weekStartsOn_);
    const GoalColors colors = GoalColors::of(settings_.manager());
    QList<QDate> days;
    for (const CalendarDayInput& input : inputs)
        days.append(input.date);
    // Has to precede the loop below, which asks for a spoken name per cell and would otherwise
    // format them one at a time.
    prepareSpokenDates(days);
    QList<CalendarDayCellValues> cells;
    cells.reserve(inputs.size());
    for (const CalendarDayInput& input : inputs)
        cells.append(calendarDayCellValues(input, colors));

    // The cell count alone is not enough: two months can both take 35 positions while their dates
    // differ. Any change of month or week start moves dates between positions, so the view must
    // discard its rows.
    if (cells.size() != cells_.size() || firstOfMonth_ != builtMonth_ || weekStartsOn_ != builtWeekStart_) {
        beginResetModel();
        inputs_ = std::move(inputs);
        cells_ = std::move(cells);
        builtMonth_ = firstOfMonth_;
        builtWeekStart_ = weekStartsOn_;
        endResetModel();
        Q_EMIT weekLayoutChanged();
        return;
    }
    // The same positions: tell the view only about the cells whose content moved.
    const QList<CalendarDayCellValues> old = std::exchange(cells_, std::move(cells));
    // Both lists are replaced before the first signal, because a view may call data() while
    // handling it and reads from either.
    inputs_ = std::move(inputs);
    // Joins neighbouring changes into one signal: changes at 3, 4, 5 and 9 are reported as 3 to 5
    // and 9 to 9. ValuesRole alone is named, since dates and identities cannot change while month
    // and week start stay the same.
    for (qsizetype first = 0; first < cells_.size();) {
        if (cells_.at(first) == old.at(first)) {
            ++first;
            continue;
        }
        qsizetype last = first;
        while (last + 1 < cells_.size() && !(cells_.at(last + 1) == old.at(last + 1)))
            ++last;
        Q_EMIT dataChanged(index(static_cast<int>(first)), index(static_cast<int>(last)), {ValuesRole});
        first = last + 1;
    }
}

int CalendarMonthModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : static_cast<int>(cells_.size());
}

QVariant CalendarMonthModel::data(const QModelIndex& index, int role) const
{
    // After this check the row is valid for cells_ and inputs_ alike, as rebuild() keeps them the
    // same length.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const qsizetype row = index.row();
    switch (role) {
    case ValuesRole:
        return QVariant::fromValue(cells_.at(row));
    case DateRole: {
        const QDate day = inputs_.at(row).date;
        return day.isValid() ? Calendar::startOfDay(day) : QDateTime();
    }
    case IdentityRole:
    case Qt::DisplayRole: {
        const QDate day = inputs_.at(row).date;
        // Blanks have no date to tell them apart, so the row number keeps their identities
        // distinct, as in "blank-0" and "blank-1".
        return day.isValid() ? dayKey(day) : QStringLiteral("blank-%1").arg(row);
    }
    default:
        return {};
    }
}

// QML delegates reach the data by these names, so renaming one breaks their bindings.
QHash<int, QByteArray> CalendarMonthModel::roleNames() const
{
    return {{ValuesRole, "values"}, {DateRole, "date"}, {IdentityRole, "identity"}};
}

} // namespace vexlo::history
