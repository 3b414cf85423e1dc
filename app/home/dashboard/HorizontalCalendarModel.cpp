/*
 * Turns the current moment, the calendar view mode, the first weekday and the earliest record into
 * dated cells, and answers what each cell shows. The free functions do the calendar arithmetic
 * without reading settings; the model supplies them with the stored settings and the clock.
 * Nothing is listed until `rebuild` has run once, and later triggers then either rebuild the units
 * or only refresh roles. A choice goes out through the tab's date and comes back as its change
 * signal, so the selection is not stored here. `units_`, `builtMode_` and `builtWeekStart_`
 * describe one build and change together.
 */
#include "app/home/dashboard/HorizontalCalendarModel.h"

#include "app/foundation/HexColor.h"
#include "app/foundation/RawTextEnum.h"
#include "app/home/HomeModel.h"
#include "app/presentation/controls/KeySteps.h"
#include "app/settings/ColorThemePreset.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/settings/StepGoalHistory.h"
#include "app/steps/DataStore.h"

#include <algorithm>

namespace vexlo {
namespace HorizontalCalendar {
namespace {

/// The start of the last day of the date's month.
QDateTime lastDayOfMonth(const QDateTime& date, const DayCalendar& calendar)
{
    const QDate day = calendar.dayOf(date);
    return calendar.startOfDay(QDate(day.year(), day.month(), day.daysInMonth()));
}

bool sameMonth(QDate a, QDate b)
{
    return a.year() == b.year() && a.month() == b.month();
}

/// Calendar months from the month of `from` to the month of `to`. Whole months between the two days would leave
/// out the month of an earliest record that lies later in its month than today does in the current one (31 January
/// seen on 30 April), and that month's days could not be reached.
int monthsBetween(QDate from, QDate to)
{
    // Only year and month count: November 2024 to February 2025 gives 12 + (2 - 11) = 3. The
    // result is negative when `to` lies in an earlier month.
    return (to.year() - from.year()) * 12 + (to.month() - from.month());
}

} // namespace

// Each mode steps from today and ends with the unit that holds it, so the newest cell is the last
// row.
QList<QDateTime> timeUnits(CalendarViewMode mode, const QDateTime& now, const std::optional<QDateTime>& earliestRecord,
                           QStringView weekStartsOn, const DayCalendar& calendar)
{
    const QDateTime today = calendar.startOfDay(now);
    QList<QDateTime> units;
    switch (mode) {
    case CalendarViewMode::daily:
        units.reserve(120);
        // Steps in calendar days and takes each day's start afterwards, so a day of 23 or 25 hours
        // at a clock change neither skips nor repeats a cell.
        for (int k = -119; k <= 0; ++k)
            units.append(calendar.startOfDay(calendar.dayOf(today).addDays(k)));
        break;
    case CalendarViewMode::weekly:
        units.reserve(52);
        // Goes back in steps of seven days from today, then snaps to the week's start. With weeks
        // starting on Monday and today Wednesday 5 March 2025, k = -1 gives 26 February and then
        // 24 February.
        for (int k = -51; k <= 0; ++k)
            units.append(calendar.startOfWeek(calendar.startOfDay(calendar.dayOf(today).addDays(7 * k)), weekStartsOn));
        break;
    case CalendarViewMode::monthly: {
        const QDate todayDay = calendar.dayOf(today);
        // Without a record the strip goes back twelve months, which makes 13 cells with the
        // current one.
        const QDate earliest = earliestRecord ? calendar.dayOf(*earliestRecord) : todayDay.addMonths(-12);
        // At least one earlier month is listed, even when the earliest record lies in the current
        // month or after it; the loop below would otherwise yield one cell or none.
        const int months = std::max(1, monthsBetween(earliest, todayDay));
        for (int i = -months; i <= 0; ++i) {
            // `addMonths` shortens the day where the month is too short, so 31 March 2025 less one
            // month is 28 February and no month is skipped.
            const QDate month = todayDay.addMonths(i);
            if (!month.isValid())
                continue;
            // The current month is represented by today, as its last day may still lie ahead.
            // `unitDate` makes the same exception, which lets `rowOf` find this cell.
            units.append(sameMonth(month, todayDay) ? today : lastDayOfMonth(calendar.startOfDay(month), calendar));
        }
        break;
    }
    }
    return units;
}

QDateTime unitDate(CalendarViewMode mode, const QDateTime& date, const QDateTime& now, QStringView weekStartsOn,
                   const DayCalendar& calendar)
{
    switch (mode) {
    case CalendarViewMode::daily:
        return date;
    case CalendarViewMode::weekly:
        return calendar.startOfWeek(date, weekStartsOn);
    case CalendarViewMode::monthly:
        // Returns the moment itself, while the cell holds the start of today. Both give the same
        // day key, and that is what `rowOf` compares.
        if (sameMonth(calendar.dayOf(date), calendar.dayOf(now)))
            return now;
        // An invalid date is passed through, and `rowOf` then answers -1 for it.
        return date.isValid() ? lastDayOfMonth(date, calendar) : date;
    }
    return date;
}

// Compares whole periods, so the selected date need not be the unit's own date: in the monthly
// mode 10 March selects the cell dated 31 March.
bool isSelected(CalendarViewMode mode, const QDateTime& unit, const QDateTime& selected, QStringView weekStartsOn,
                const DayCalendar& calendar)
{
    switch (mode) {
    case CalendarViewMode::daily:
        return calendar.isSameDay(unit, selected);
    case CalendarViewMode::weekly:
        return calendar.isSameDay(calendar.startOfWeek(unit, weekStartsOn),
                                  calendar.startOfWeek(selected, weekStartsOn));
    case CalendarViewMode::monthly:
        return sameMonth(calendar.dayOf(unit), calendar.dayOf(selected));
    }
    return false;
}

QString weekDayNumbersText(const QDateTime& unit, QStringView weekStartsOn, const DayCalendar& calendar)
{
    const QDate start = calendar.dayOf(calendar.startOfWeek(unit, weekStartsOn));
    // The week's last day is six days after its first, so a week from 29 December ends on 4
    // January and reads "29-4". If the end is no valid date, the start's number is written twice.
    const QDate end = start.addDays(6);
    return QString::number(start.day()) + QLatin1Char('-') + QString::number((end.isValid() ? end : start).day());
}

QString cellIdentity(const QDateTime& unit, const DayCalendar& calendar)
{
    // The calendar year: a week-based year would give the last days of December the next year's number.
    return dayKey(calendar.dayOf(unit));
}

} // namespace HorizontalCalendar

HorizontalCalendarModel::HorizontalCalendarModel(QObject* parent) : QAbstractListModel(parent) {}

// Moves the connections from the old tab model to the new one. Units are rebuilt only if they were
// built before; the first build is left to a call of `rebuild`.
void HorizontalCalendarModel::setScreen(HomeModel* screen)
{
    if (screen == screen_)
        return;
    // Without this the previous model would go on refreshing and rebuilding the strip after it was
    // replaced.
    if (screen_)
        disconnect(screen_, nullptr, this, nullptr);
    screen_ = screen;
    if (screen_) {
        // A new date moves the highlight but leaves the units as they are, so one role is
        // refreshed and the scroll position is not reset.
        connect(screen_, &HomeModel::selectedDateChanged, this, [this] {
            refreshRoles({SelectedRole});
            Q_EMIT selectionChanged();
        });
        // Rebuilds even with unchanged settings, because the units are counted from today.
        connect(screen_, &HomeModel::significantTimeChanged, this, &HorizontalCalendarModel::rebuildIfBuilt);
        // The tab's model moves its date for the new mode first, so the rebuild centres the right unit.
        connect(screen_, &HomeModel::calendarViewModeChanged, this, [this] {
            // The comparison with the built mode skips a second reset when another signal has
            // already led to the rebuild.
            if (built_ && mode() != builtMode_)
                rebuild();
        });
        // A tab made in QML may hand its model the store and the settings after the strip has the model.
        connect(screen_, &HomeModel::sourcesChanged, this, [this] {
            // The new sources are followed before anything is compared or refreshed, so that later
            // changes in them are heard too.
            followSources();
            // The mode may have changed while nothing was followed.
            if (built_ && (mode() != builtMode_ || Settings::weekStartsOn().read() != builtWeekStart_))
                rebuild();
            else
                refreshRoles({GoalReachedRole, AccessibleNameRole});
        });
    }
    followSources();
    Q_EMIT screenChanged();
    Q_EMIT selectionChanged();
    rebuildIfBuilt();
}

// Compares the tab model's present settings and store with those followed. If either differs, both
// are disconnected and connected afresh, so repeated calls add no duplicate connections.
void HorizontalCalendarModel::followSources()
{
    SettingsManager* settings = screen_ ? screen_->settings() : nullptr;
    DataStore* store = screen_ ? screen_->dataStore() : nullptr;
    if (settings == followedSettings_ && store == followedStore_)
        return;
    if (followedSettings_)
        disconnect(followedSettings_, nullptr, this, nullptr);
    if (followedStore_)
        disconnect(followedStore_, nullptr, this, nullptr);
    followedSettings_ = settings;
    followedStore_ = store;
    if (settings) {
        connect(settings, &SettingsManager::weekStartsOnChanged, this, [this] {
            // Skips the reset when the units already stand for this week start, for instance after
            // the rebuild on `sourcesChanged`.
            if (built_ && Settings::weekStartsOn().read() != builtWeekStart_)
                rebuild();
        });
        // A goal change can turn dots on or off, and the accessible name also says whether the
        // goal was reached, so the two roles are refreshed together.
        for (auto signal : {&SettingsManager::stepGoalChanged, &SettingsManager::goalChangeLogChanged})
            connect(settings, signal, this, [this] { refreshRoles({GoalReachedRole, AccessibleNameRole}); });
        connect(settings, &SettingsManager::colorThemePresetChanged, this, &HorizontalCalendarModel::dotsChanged);
    }
    if (store) {
        for (auto signal : {&DataStore::stepDailyRecordsChanged, &DataStore::weeksWithGoalAchievedChanged,
                            &DataStore::monthsWithGoalAchievedChanged})
            connect(store, signal, this, [this] { refreshRoles({GoalReachedRole, AccessibleNameRole}); });
    }
}

// The mode stored now, which may differ from `builtMode_` until the next rebuild. Code that reads
// `units_` goes by `builtMode_`, so that a cell's text matches its date.
CalendarViewMode HorizontalCalendarModel::mode() const
{
    return Settings::calendarViewMode().read();
}

// Takes the clock, calendar and settings once, so that the units, the selected target and the
// remembered build state agree.
void HorizontalCalendarModel::rebuild()
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime now = Clock::now();
    const QString weekStart = Settings::weekStartsOn().read();
    const CalendarViewMode viewMode = mode();
    std::optional<QDateTime> earliest;
    // Only months depend on the earliest record, so the other modes skip the scan. It makes no
    // assumption about the order of the records.
    if (viewMode == CalendarViewMode::monthly && screen_ && screen_->dataStore()) {
        for (const StepDailyRecord& record : screen_->dataStore()->stepDailyRecords())
            if (!earliest || record.date < *earliest)
                earliest = record.date;
    }
    const int oldCount = count();
    // The units and the mode they were built for change inside one reset, since `data` reads both;
    // a view never sees weekly dates with daily texts.
    beginResetModel();
    units_ = HorizontalCalendar::timeUnits(viewMode, now, earliest, weekStart, calendar);
    builtMode_ = viewMode;
    builtWeekStart_ = weekStart;
    built_ = true;
    endResetModel();
    if (count() != oldCount)
        Q_EMIT countChanged();
    Q_EMIT selectionChanged();
    if (!screen_)
        return;
    const QDateTime target = HorizontalCalendar::unitDate(viewMode, screen_->selectedDate(), now, weekStart, calendar);
    // Sent after the reset has ended, so a view can scroll to the row at once. The row is -1 when
    // the date lies outside the strip, such as a day 200 days ago in the daily mode; the store is
    // still asked for that date.
    Q_EMIT rebuilt(rowOf(target));
    if (DataStore* store = screen_->dataStore())
        store->refreshSteps(target);
}

void HorizontalCalendarModel::rebuildIfBuilt()
{
    if (built_)
        rebuild();
}

void HorizontalCalendarModel::choose(int row)
{
    // Ignores a row that is out of range, for example one kept from before a rebuild to fewer
    // cells.
    if (row < 0 || row >= count() || !screen_)
        return;
    screen_->setSelectedDate(units_[row]);
}

// True means the key was used, even if the selection can't move. Large steps are first limited to
// the cell count, so adding them to the row can't overflow, and the sum is then held within the
// strip: row 116 of 120 plus 7 gives row 119.
bool HorizontalCalendarModel::keyPressed(int key)
{
    const int delta = presentation::keyStep(key, Qt::Horizontal, 7);
    if (delta == 0)
        return false;
    if (count() == 0)
        return true;
    const int at = selectedIndex();
    int row = 0;
    // With nothing selected, a short step back starts at the last row and a short step on at the
    // first. The comparison flips this for a jump to an end: a negative one goes to the first row,
    // a positive one to the last.
    if (at < 0)
        row = (delta < 0) != (std::abs(delta) >= presentation::keyStepToEnd) ? count() - 1 : 0;
    else
        row = std::clamp(at + std::clamp(delta, -count(), count()), 0, count() - 1);
    // At an end of the strip the row stays the same, so the tab's date is not written again.
    if (row != at)
        choose(row);
    return true;
}

// Compares day keys, so the time of day is ignored. The date is not mapped to its unit here:
// `rebuild` calls `unitDate` first, since a midweek day would match no weekly cell.
int HorizontalCalendarModel::rowOf(const QDateTime& date) const
{
    if (!date.isValid())
        return -1;
    const DayCalendar calendar = DayCalendar::current();
    const QString wanted = HorizontalCalendar::cellIdentity(date, calendar);
    for (int row = 0; row < count(); ++row)
        if (HorizontalCalendar::cellIdentity(units_[row], calendar) == wanted)
            return row;
    return -1;
}

// Unlike `rowOf`, this matches by period, so the tab's date may be any day of the unit.
int HorizontalCalendarModel::selectedIndex() const
{
    if (!screen_)
        return -1;
    const DayCalendar calendar = DayCalendar::current();
    const QString weekStart = Settings::weekStartsOn().read();
    for (int row = 0; row < count(); ++row)
        if (HorizontalCalendar::isSelected(builtMode_, units_[row], screen_->selectedDate(), weekStart, calendar))
            return row;
    return -1;
}

QString HorizontalCalendarModel::accessibleName() const
{
    QString kind;
    switch (builtMode_) {
    case CalendarViewMode::daily:
        //: Accessibility label of the home calendar strip in day mode
        kind = tr("Days");
        break;
    case CalendarViewMode::weekly:
        //: Accessibility label of the home calendar strip in week mode
        kind = tr("Weeks");
        break;
    case CalendarViewMode::monthly:
        //: Accessibility label of the home calendar strip in month mode
        kind = tr("Months");
        break;
    }
    // The unit's own accessible name is reused, with its goal text: "Days, Monday, March 3, goal
    // reached selected" in English.
    const int row = selectedIndex();
    if (row < 0)
        return kind;
    //: Accessibility label of the home calendar strip: %1 is its kind of unit ("Days"), %2 the selected unit
    return tr("%1, %2 selected").arg(kind, data(index(row), AccessibleNameRole).toString());
}

QColor HorizontalCalendarModel::dotColor() const
{
    return colorFromHex(completedColorHex(Settings::colorThemePreset().read()));
}

bool HorizontalCalendarModel::goalReached(const QDateTime& unit) const
{
    DataStore* store = screen_ ? screen_->dataStore() : nullptr;
    if (!store)
        return false;
    const DayCalendar calendar = DayCalendar::current();
    switch (builtMode_) {
    case CalendarViewMode::daily:
        // Measures the day against the goal the change log gives for it, so a later change of goal
        // need not alter older dots.
        return store->record(unit).stepCount >= StepGoalHistory::goal(unit, Settings::goalChangeLog().read());
    case CalendarViewMode::weekly:
        // Looks the week up by the day key of its first day, computed with the week start now in
        // the settings. Weeks and months are not summed here; the store holds the reached ones.
        return store->weeksWithGoalAchieved().contains(
            dayKey(calendar.dayOf(calendar.startOfWeek(unit, Settings::weekStartsOn().read()))));
    case CalendarViewMode::monthly:
        return store->monthsWithGoalAchieved().contains(monthKey(calendar.dayOf(unit)));
    }
    return false;
}

void HorizontalCalendarModel::refreshRoles(const QList<int>& roles)
{
    // An empty strip has no first or last index to report, so nothing is sent.
    if (count() > 0)
        Q_EMIT dataChanged(index(0), index(count() - 1), roles);
}

int HorizontalCalendarModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has children only under the invalid root index; a cell has none.
    return parent.isValid() ? 0 : count();
}

QVariant HorizontalCalendarModel::data(const QModelIndex& index, int role) const
{
    // Rejects an invalid index, one of another model and one whose row no longer exists, before
    // `units_` is read.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QDateTime& unit = units_[index.row()];
    const DayCalendar calendar = DayCalendar::current();
    const QLocale locale = Calendar::current().locale;
    const QDate day = calendar.dayOf(unit);
    switch (role) {
    case UnitDateRole:
        return unit;
    case IdentityRole:
        return HorizontalCalendar::cellIdentity(unit, calendar);
    case UpperTextRole:
        switch (builtMode_) {
        case CalendarViewMode::daily:
            return locale.dayName(day.dayOfWeek(), QLocale::ShortFormat);
        case CalendarViewMode::weekly:
            // A week is named after the month of its first day, so the week from 29 December to 4
            // January shows December.
            return locale.standaloneMonthName(day.month(), QLocale::ShortFormat);
        case CalendarViewMode::monthly:
            // Written without the locale, whose number format could group the digits, as in
            // "2,025".
            return QString::number(day.year());
        }
        return {};
    case LowerTextRole:
        switch (builtMode_) {
        case CalendarViewMode::daily:
            return locale.toString(day.day());
        case CalendarViewMode::weekly:
            return HorizontalCalendar::weekDayNumbersText(unit, Settings::weekStartsOn().read(), calendar);
        case CalendarViewMode::monthly:
            return locale.standaloneMonthName(day.month(), QLocale::ShortFormat);
        }
        return {};
    case LowerSuffixRole:
        return builtMode_ == CalendarViewMode::daily && day.day() == 1
                   ? QStringLiteral("/") + locale.toString(day.month())
                   : QString();
    case SelectedRole:
        return screen_ && HorizontalCalendar::isSelected(builtMode_, unit, screen_->selectedDate(),
                                                         Settings::weekStartsOn().read(), calendar);
    case GoalReachedRole:
        return goalReached(unit);
    case AccessibleNameRole: {
        QString name;
        switch (builtMode_) {
        case CalendarViewMode::daily:
            name = locale.toString(day, QStringLiteral("dddd, MMMM d"));
            break;
        case CalendarViewMode::weekly:
            name = weekRangeLabel(unit, Settings::weekStartsOn().read());
            break;
        case CalendarViewMode::monthly:
            name = locale.toString(day, QStringLiteral("MMMM yyyy"));
            break;
        }
        // The dot is only visual, so its meaning is added to the spoken name.
        if (goalReached(unit))
            //: Accessibility: a calendar strip cell whose step goal was reached; %1 is the day, week or month
            name = tr("%1, goal reached").arg(name);
        return name;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> HorizontalCalendarModel::roleNames() const
{
    // QML delegates read the roles by these names, so renaming one breaks its bindings.
    return {{UnitDateRole, "unitDate"},       {IdentityRole, "identity"},
            {UpperTextRole, "upperText"},     {LowerTextRole, "lowerText"},
            {LowerSuffixRole, "lowerSuffix"}, {SelectedRole, "selected"},
            {GoalReachedRole, "goalReached"}, {AccessibleNameRole, "accessibleName"}};
}

} // namespace vexlo
