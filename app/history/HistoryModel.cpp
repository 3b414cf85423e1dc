/*
 * Holds the history screen's selection and mode and keeps its two list models in step with the
 * store, the settings and the workouts. The view hands in four sources in any order; once the last
 * is there, connectSources() starts following their changes. appeared() then lists the months and
 * selects today's. Showing a month adds it to shownMonths_, requestTables() has the cache build
 * the tables of those months, and the cache's tablesChanged brings the results to the cards, the
 * rows and the selected day. Setters return early on an unchanged value, so code that needs a
 * refresh regardless asks for it itself.
 */
#include "app/history/HistoryModel.h"

#include "app/foundation/DayCalendar.h"
#include "app/foundation/DayKey.h"
#include "app/foundation/RawTextEnum.h"
#include "app/history/HistoryMonths.h"
#include "app/presentation/sheets/AdaptiveSheetPresenter.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "platform/core/Clock.h"

namespace vexlo::history {
namespace {

// The zone decides the date: 23:30 UTC on 31 March is already 1 April at UTC+2.
QDate todayOf(const CalendarSettings& calendar)
{
    return Clock::now().toTimeZone(calendar.timeZone).date();
}

// No class until the view has reported a width: windowWidth_ starts at 0, and that must not pass
// for a compact window.
std::optional<WidthClass> widthClassOf(double width)
{
    if (width <= 0)
        return std::nullopt;
    return presentation::horizontalSizeClass(width) == presentation::SizeClass::Regular ? WidthClass::regular
                                                                                        : WidthClass::compact;
}

} // namespace

// The store and the settings are assigned directly and the other two go through their setters, so
// connectSources() finds all four in place at setPlatform() and connects there.
HistoryModel::HistoryModel(DataStore& store, SettingsManager& settings, HistoryWorkouts& workouts,
                           ui::Platform& platform, QObject* parent)
    : HistoryModel(parent)
{
    store_ = &store;
    settings_ = &settings;
    setWorkouts(&workouts);
    setPlatform(&platform);
}

// Starts on today's month and year, so the first appeared() finds both selections already in
// place. startOfDay() is used rather than a fixed 00:00 because a zone's clock change can skip
// midnight. With no settings yet, the stored mode reads as calendar; connectSources() works the
// mode out again.
HistoryModel::HistoryModel(QObject* parent) : QObject(parent), monthCards_(this), dayRows_(this)
{
    const CalendarSettings calendar = Calendar::current();
    const QDate today = todayOf(calendar);
    selectedYear_ = today.year();
    selectedMonth_ = monthStart(today).startOfDay(calendar.timeZone);
    lastEffectiveMode_ = effectiveViewMode();
}

HistoryModel::~HistoryModel() = default;

// A null or an object of another class leaves the property as it is, as qobject_cast gives null
// for both.
void HistoryModel::setDataStoreObject(QObject* store)
{
    // Set once, as the view makes the model.
    if (store_ || !qobject_cast<DataStore*>(store))
        return;
    store_ = qobject_cast<DataStore*>(store);
    connectSources();
}

// The first workouts handed in stay; later ones are ignored. The cache gets its query here, so a
// table request made before this point has no workouts to ask.
void HistoryModel::setWorkouts(HistoryWorkouts* workouts)
{
    if (workouts_ || !workouts)
        return;
    workouts_ = workouts;
    // The root's workouts outlive every screen, and the queue's last build with them.
    cache_.setQuery([workouts](const QDateTime& from, const QDateTime& to) { return workouts->workouts(from, to); });
    connectSources();
}

void HistoryModel::setPlatform(ui::Platform* platform)
{
    if (platform_ || !platform)
        return;
    platform_ = platform;
    connectSources();
}

QObject* HistoryModel::settingsObject() const
{
    return settings_.data();
}

// Until this is set, the mode falls back to calendar and the week start is read from the stored
// setting.
void HistoryModel::setSettingsObject(QObject* settings)
{
    if (settings_ || !qobject_cast<SettingsManager*>(settings))
        return;
    settings_ = qobject_cast<SettingsManager*>(settings);
    connectSources();
}

// index_ shares ownership of the result, so the reference stays valid until the next call, which
// may replace it. Don't hold it across recordsOfMonths(), which calls this again. Without a store
// an empty index stands in, and is kept while it still fits the zone.
const StepMonthIndex& HistoryModel::monthIndex()
{
    const QTimeZone zone = Calendar::current().timeZone;
    if (store_)
        index_ = store_->stepMonthIndex(zone);
    else if (!index_ || !index_->indexes({}, zone))
        index_ = std::make_shared<const StepMonthIndex>(QList<StepDailyRecord>(), zone);
    return *index_;
}

QList<StepDailyRecord> HistoryModel::recordsOfMonths(const QList<QDate>& months)
{
    const StepMonthIndex& index = monthIndex();
    QList<qsizetype> rows;
    // The index gives row numbers into its records. A month without records adds nothing, and a
    // month given twice would yield its records twice.
    for (const QDate& month : months)
        rows.append(index.rowsByMonth().value(month));
    // In the store's order, as if the whole list had been read.
    std::sort(rows.begin(), rows.end());
    QList<StepDailyRecord> result;
    result.reserve(rows.size());
    for (qsizetype row : rows)
        result.append(index.records().at(row));
    return result;
}

QString HistoryModel::weekStartsOn() const
{
    return settings_ ? settings_->weekStartsOn() : Settings::weekStartsOn().read();
}

// Called by every source's setter, and does nothing until the fourth source is in. connected_
// ensures that the connections are made once; a second set would run each refresh twice.
void HistoryModel::connectSources()
{
    if (connected_ || !store_ || !settings_ || !workouts_ || !platform_)
        return;
    connected_ = true;
    // The rows and the selected day are rebuilt as well, because their workout marks come from
    // these tables. wasReady_ holds the readiness last acted on, so tablesReadyChanged is sent
    // only when it differs.
    connect(&cache_, &HistoryCalendarCache::tablesChanged, this, [this](const QList<QDate>& changed) {
        monthCards_.updateTables(cache_.allTables(), changed);
        refreshRows();
        refreshSelectedDay();
        if (cache_.isReady() != wasReady_) {
            wasReady_ = cache_.isReady();
            Q_EMIT tablesReadyChanged();
        }
    });
    // The tables follow the records and the settings they are made of; the month list waits for the next
    // appearance.
    connect(store_, &DataStore::stepDailyRecordsChanged, this, [this] {
        requestTables();
        refreshRows();
        refreshSelectedDay();
    });
    // The inputs carry no workouts themselves, so the raised revision is what tells this request
    // from the one before. The rows are not refreshed yet: their marks change only when the new
    // tables arrive.
    connect(store_, &DataStore::workoutDataVersionChanged, this, [this] {
        ++workoutRevision_;
        requestTables();
    });
    for (auto signal : {&SettingsManager::restDaysChanged, &SettingsManager::goalChangeLogChanged,
                        &SettingsManager::stepGoalChanged}) {
        connect(settings_, signal, this, [this] {
            requestTables();
            refreshRows();
            refreshSelectedDay();
        });
    }
    // The week start changes only how a month is laid out, so the cards are told and no tables are
    // requested.
    connect(settings_, &SettingsManager::weekStartsOnChanged, this,
            [this] { monthCards_.setWeekStartsOn(settings_->weekStartsOn()); });
    connect(settings_, &SettingsManager::calendarViewModeChanged, this, &HistoryModel::layoutChanged);
    connect(settings_, &SettingsManager::historyViewModeChanged, this, &HistoryModel::effectiveModeMayHaveChanged);
    connect(platform_, &ui::Platform::systemVersionChanged, this, &HistoryModel::effectiveModeMayHaveChanged);
    // The settings may give another mode than the constructor found. It is taken over silently, so
    // that this first reading does not count as a switch, which would clear the selected day and
    // scroll.
    lastEffectiveMode_ = effectiveViewMode();
    Q_EMIT sourcesChanged();
    Q_EMIT layoutChanged();
}

QObject* HistoryModel::dataStoreObject() const
{
    return store_.data();
}

// Selection ---------------------------------------------------------------------------------------------------

bool HistoryModel::isSelectedMonth(const QDateTime& month) const
{
    if (!month.isValid())
        return false;
    const CalendarSettings calendar = Calendar::current();
    return monthStart(month.toTimeZone(calendar.timeZone).date()).startOfDay(calendar.timeZone) == selectedMonth_;
}

// Any moment of a month selects it: 14 March 18:00 becomes the first instant of 1 March.
// showMonths() runs before the signals, so the tables of a month not shown before are already
// requested when listeners react. The selected year is left alone.
void HistoryModel::setSelectedMonth(const QDateTime& month)
{
    if (!month.isValid())
        return;
    const CalendarSettings calendar = Calendar::current();
    const QDateTime first = monthStart(month.toTimeZone(calendar.timeZone).date()).startOfDay(calendar.timeZone);
    if (first == selectedMonth_)
        return;
    selectedMonth_ = first;
    showMonths();
    Q_EMIT selectedMonthChanged();
    Q_EMIT layoutChanged(); // the list's title
    Q_EMIT monthsChanged(); // the marks of the month controls
    refreshRows();
    // A month outside the year shown has no card: nothing scrolls.
    const QDate day = first.toTimeZone(calendar.timeZone).date();
    if (isCalendarMode() && monthsInSelectedYear().contains(day))
        Q_EMIT scrollToMonthRequested(monthScrollId(day));
}

// Changes the cards but not the selected month, so list mode keeps its rows. showMonths() comes
// first to request the tables of a year opened for the first time; until they arrive its cards
// show empty ones.
void HistoryModel::setSelectedYear(int year)
{
    if (year == selectedYear_)
        return;
    selectedYear_ = year;
    showMonths();
    Q_EMIT selectedYearChanged();
    Q_EMIT layoutChanged();
    Q_EMIT monthsChanged();
    refreshMonthCards();
}

// An invalid date means no selection and is stored as one empty value. In a column the calendars
// mark columnSelection_ instead, so calendarSelectionChanged is held back there.
void HistoryModel::setSelectedDate(const QDateTime& date)
{
    const QDateTime value = date.isValid() ? date : QDateTime();
    if (value == selectedDate_)
        return;
    selectedDate_ = value;
    Q_EMIT selectedDateChanged();
    if (!hasColumnSelection_)
        Q_EMIT calendarSelectionChanged();
    refreshSelectedDay();
}

// Switches which date calendarSelection() returns, so the marks are announced as changed though
// neither date was. In a column refreshSelectedDay() also drops the selected-day card.
void HistoryModel::setHasColumnSelection(bool has)
{
    if (has == hasColumnSelection_)
        return;
    hasColumnSelection_ = has;
    Q_EMIT layoutChanged();
    Q_EMIT calendarSelectionChanged();
    refreshSelectedDay();
}

void HistoryModel::setDismissible(bool dismissible)
{
    if (dismissible == dismissible_)
        return;
    dismissible_ = dismissible;
    Q_EMIT layoutChanged();
}

// The date is kept even while the screen stands alone, but only counts in a column: showMonths()
// and the calendars' marks reach it through calendarSelection().
void HistoryModel::setColumnSelection(const QDateTime& date)
{
    if (date == columnSelection_)
        return;
    columnSelection_ = date;
    showMonths();
    Q_EMIT columnSelectionChanged();
    if (hasColumnSelection_)
        Q_EMIT calendarSelectionChanged();
}

// In a column the pick is only reported, not stored: the mark moves when the owner writes
// columnSelection back.
void HistoryModel::pickCalendarDay(const QDateTime& day)
{
    if (hasColumnSelection_) {
        if (day.isValid())
            Q_EMIT columnSelectionEdited(day);
        return;
    }
    setSelectedDate(day);
}

void HistoryModel::setWindowWidth(double width)
{
    // The comparison is relative, and against 0 it would allow no tolerance at all; adding 1 to
    // both sides avoids that for the starting width of 0.
    if (qFuzzyCompare(width + 1, windowWidth_ + 1))
        return;
    windowWidth_ = width;
    Q_EMIT layoutChanged();
}

// Modes and controls ------------------------------------------------------------------------------------------

HistoryViewMode HistoryModel::storedViewMode() const
{
    const QString stored = settings_ ? settings_->historyViewMode() : QString();
    // An empty or unknown stored text reads as calendar.
    return fromRawValue<HistoryViewMode>(stored).value_or(HistoryViewMode::calendar);
}

QString HistoryModel::storedViewModeText() const
{
    return rawValue(storedViewMode());
}

// Unknown texts are dropped. Nothing is signalled here: the setting's own change signal leads to
// effectiveModeMayHaveChanged().
void HistoryModel::setStoredViewModeText(const QString& mode)
{
    if (const auto parsed = fromRawValue<HistoryViewMode>(mode); parsed && settings_)
        settings_->setHistoryViewMode(rawValue(*parsed));
}

HistoryViewMode HistoryModel::effectiveViewMode() const
{
    // The namespace has to be spelled out here and in the methods below, because the member of the
    // same name hides the free function.
    return history::effectiveViewMode(SystemVersion::majorVersion(), storedViewMode());
}

QString HistoryModel::effectiveViewModeText() const
{
    return rawValue(effectiveViewMode());
}

QString HistoryModel::title() const
{
    // selectedMonth_ keeps the zone it was made in, so date() gives the first of the month without
    // a conversion.
    return history::title(effectiveViewMode(), selectedYear_, selectedMonth_.date());
}

bool HistoryModel::usesNavigationToolbar() const
{
    return history::usesNavigationToolbar(SystemVersion::majorVersion());
}

bool HistoryModel::showsMonthsMenu() const
{
    return history::showsMonthsMenu(SystemVersion::majorVersion(), widthClassOf(windowWidth_));
}

bool HistoryModel::showsYearsMenu() const
{
    // The count is of years with available months, so it is 0 before appeared() has run.
    return history::showsYearsMenu(SystemVersion::majorVersion(), widthClassOf(windowWidth_),
                                   availableYears(availableMonths_).size());
}

bool HistoryModel::showsViewModeMenu() const
{
    return history::showsViewModeMenu(SystemVersion::majorVersion());
}

bool HistoryModel::showsYearChips() const
{
    return history::showsYearChips(effectiveViewMode(), availableYears(availableMonths_).size());
}

QString HistoryModel::calendarViewMode() const
{
    // Standing alone, the screen ignores the setting and picks single days. In a column an unknown
    // setting also falls back to daily.
    if (!hasColumnSelection_)
        return rawValue(CalendarViewMode::daily);
    const QString mode = settings_ ? settings_->calendarViewMode() : QString();
    return rawValue(fromRawValue<CalendarViewMode>(mode).value_or(CalendarViewMode::daily));
}

// Starts from the mode on show, as modeToggleSymbol() does, so a tap does what the symbol says.
// The model itself changes only when the setting reports back.
void HistoryModel::toggleViewMode()
{
    if (settings_)
        settings_->setHistoryViewMode(rawValue(otherMode(effectiveViewMode())));
}

// The first two signals go out even when the mode on show stays the same, since the stored mode's
// symbol or the version's controls may have changed; the jump button depends on the mode too.
void HistoryModel::effectiveModeMayHaveChanged()
{
    Q_EMIT layoutChanged();
    Q_EMIT currentMonthOffScreenChanged();
    const HistoryViewMode mode = effectiveViewMode();
    if (mode == lastEffectiveMode_)
        return;
    lastEffectiveMode_ = mode;
    if (mode == HistoryViewMode::calendar) {
        // The year is set before the scroll request, so that the cards already hold the month to
        // scroll to.
        setSelectedYear(todayOf(Calendar::current()).year());
        const QString latest = latestMonthScrollId();
        if (!latest.isEmpty())
            Q_EMIT scrollToMonthRequested(latest);
    }
    // A switch in either direction drops the picked day and with it the selected-day card.
    setSelectedDate({});
}

void HistoryModel::chooseMonth(const QDate& month)
{
    if (month.isValid())
        setSelectedMonth(month.startOfDay(Calendar::current().timeZone));
}

void HistoryModel::chooseMonthKey(const QString& key)
{
    // The first day is appended to get a full day key: "2025-03" is read as "2025-03-01". The
    // hyphen count refuses a key that already has a day, such as "2025-03-14", whatever the parser
    // makes of the longer text.
    if (const auto day = dayFromDayKey(QString(key + QStringLiteral("-01"))); day && key.count(u'-') == 1)
        chooseMonth(*day);
}

void HistoryModel::chooseYear(int year)
{
    setSelectedYear(year);
}

void HistoryModel::jumpToLatest()
{
    const QString latest = latestMonthScrollId();
    if (!latest.isEmpty())
        Q_EMIT scrollToMonthRequested(latest);
}

void HistoryModel::setCurrentMonthOffScreen(bool off)
{
    if (off == currentMonthOffScreen_)
        return;
    currentMonthOffScreen_ = off;
    Q_EMIT currentMonthOffScreenChanged();
}

// Months and tables -------------------------------------------------------------------------------------------

void HistoryModel::appeared()
{
    const CalendarSettings calendar = Calendar::current();
    // Months before today's hold no day after today: only the later ones are read record by record.
    const QDate currentMonth = monthStart(todayOf(calendar));
    // With today on 14 March 2025, January and February go straight to the available months, while
    // March and anything after it go to `later`.
    QList<QDate> later;
    availableMonths_.clear();
    const QHash<QDate, QList<qsizetype>>& byMonth = monthIndex().rowsByMonth();
    for (auto it = byMonth.cbegin(); it != byMonth.cend(); ++it)
        (it.key() < currentMonth ? availableMonths_ : later).append(it.key());
    availableMonths_ += history::availableMonths(recordsOfMonths(later), Clock::now(), calendar);
    // The hash gives its months in no set order. They are shown oldest first, and
    // latestMonthScrollId() takes a year's last one as the latest.
    std::sort(availableMonths_.begin(), availableMonths_.end());
    const QDate today = todayOf(calendar);
    // One request for the months the screen opens on, once both selections are in place.
    appearing_ = true;
    setSelectedMonth(monthStart(today).startOfDay(calendar.timeZone));
    setSelectedYear(today.year());
    appearing_ = false;
    // The setters above may both have returned early, as on a first appearance in the month the
    // constructor chose, and then no month has been marked as shown yet. For the same reason the
    // signals and refreshes below are made here.
    showMonths();
    Q_EMIT monthsChanged();
    Q_EMIT layoutChanged();
    refreshMonthCards();
    requestTables();
    refreshRows();
    refreshSelectedDay();
}

// Months are only ever added, so returning to a year finds its tables kept up to date. Months
// without records may get in too, such as a selected month with no days; requestTables() leaves
// those out.
void HistoryModel::showMonths()
{
    const CalendarSettings calendar = Calendar::current();
    bool added = false;
    const auto show = [&](const QDate& month) {
        if (month.isValid() && !shownMonths_.contains(month)) {
            shownMonths_.insert(month);
            added = true;
        }
    };
    for (const QDate& month : monthsInSelectedYear())
        show(month);
    if (selectedMonth_.isValid())
        show(monthStart(selectedMonth_.toTimeZone(calendar.timeZone).date()));
    if (const QDateTime selection = calendarSelection(); selection.isValid())
        show(monthStart(selection.toTimeZone(calendar.timeZone).date()));
    // While appeared() sets the selections, months are collected but not requested.
    if (added && !appearing_)
        requestTables();
}

void HistoryModel::requestTables()
{
    // Nothing to build before the first appeared(), or with no stored days.
    if (availableMonths_.isEmpty())
        return;
    MonthTablesInputs inputs;
    // Only the months the screen has shown: a long history costs nothing until its years are opened.
    for (const QDate& month : availableMonths_)
        if (shownMonths_.contains(month))
            inputs.months.append(month);
    inputs.records = recordsOfMonths(inputs.months);
    inputs.goalLog = Settings::goalChangeLog().read();
    inputs.stepGoal = Settings::stepGoal().read();
    inputs.restDayKeys = Settings::restDays().read();
    inputs.calendar = Calendar::current();
    inputs.workoutRevision = workoutRevision_;
    // Read before the request, which can make the cache unready.
    const bool wasReady = cache_.isReady();
    cache_.request(std::move(inputs));
    if (wasReady) {
        // Clearing the flag lets the next tablesChanged announce the tables as ready again. The
        // property reads the cache itself, so listeners get its present state.
        wasReady_ = false;
        Q_EMIT tablesReadyChanged();
    }
}

void HistoryModel::refreshMonthCards()
{
    monthCards_.setMonths(monthsInSelectedYear(), cache_.allTables(), weekStartsOn());
}

// Rebuilds every row of the selected month and leaves it to setRows() to find what changed, so it
// can be called freely. Before the month's tables are built the workout marks may be missing;
// tablesChanged runs this again.
void HistoryModel::refreshRows()
{
    const CalendarSettings calendar = Calendar::current();
    const QDate month = selectedMonth_.toTimeZone(calendar.timeZone).date();
    const QList<StepDailyRecord> records =
        recordsInMonth(recordsOfMonths({monthStart(month)}), month, Clock::now(), calendar);
    const QList<GoalChangeEntry> log = Settings::goalChangeLog().read();
    const qint64 goal = Settings::stepGoal().read();
    const QSet<QString> rest = Settings::restDays().read();
    const QList<int> workoutDays = cache_.tables(monthStart(month)).workoutDays();
    QList<QUuid> ids;
    QList<HistoryDayValues> rows;
    for (const StepDailyRecord& record : records) {
        ids.append(record.id);
        rows.append(dayValues(record, log, goal, rest, workoutDays, calendar));
    }
    dayRows_.setRows(ids, rows);
}

void HistoryModel::refreshSelectedDay()
{
    // Stays empty in a column, with no day picked, or when the day has no record, and the card is
    // then hidden. Comparing the optionals also catches the card appearing or going, so the signal
    // is sent only for a real change.
    std::optional<HistoryDayValues> values;
    if (!hasColumnSelection_ && selectedDate_.isValid()) {
        const CalendarSettings calendar = Calendar::current();
        const QDate day = selectedDate_.toTimeZone(calendar.timeZone).date();
        if (const auto record = recordOnDay(recordsOfMonths({monthStart(day)}), day, calendar))
            values = dayValues(*record, Settings::goalChangeLog().read(), Settings::stepGoal().read(),
                               Settings::restDays().read(), cache_.tables(monthStart(day)).workoutDays(), calendar);
    }
    if (values == selectedDay_)
        return;
    selectedDay_ = values;
    Q_EMIT selectedDayChanged();
}

// A month is marked by comparing first days, so at most one chip is selected, and none when the
// selected month has no stored days.
QList<YearChipGroup> HistoryModel::yearGroups() const
{
    const QDate selected = selectedMonth_.date();
    QList<YearChipGroup> groups;
    for (const YearGroup& group : history::yearGroups(availableMonths_)) {
        YearChipGroup chips{group.year, yearText(group.year), {}};
        for (const QDate& month : group.months)
            chips.months.append(
                {monthKey(month), monthChipText(month), monthMenuText(month), monthStart(selected) == month});
        groups.append(chips);
    }
    return groups;
}

QList<YearChip> HistoryModel::years() const
{
    QList<YearChip> result;
    for (const int year : availableYears(availableMonths_))
        result.append({year, yearText(year), year == selectedYear_});
    return result;
}

// Built from yearGroups(), so the menu and the chips agree on order and marks. Each item's value
// is the month key that chooseMonthKey() takes.
QList<presentation::MenuSection> HistoryModel::monthsMenu() const
{
    QList<presentation::MenuSection> sections;
    for (const YearChipGroup& year : yearGroups()) {
        presentation::MenuSection section{year.text, {}};
        for (const MonthChip& month : year.months)
            section.items.append({month.menuText, QString(), month.selected, month.key});
        sections.append(section);
    }
    return sections;
}

QList<presentation::MenuSection> HistoryModel::yearsMenu() const
{
    // The one section has no title; its values are the year numbers chooseYear() takes.
    presentation::MenuSection section;
    for (const YearChip& year : years())
        section.items.append({year.text, QString(), year.selected, year.year});
    return {section};
}

QList<presentation::MenuSection> HistoryModel::viewModeMenu() const
{
    //: Title of the history screen's view mode picker
    presentation::MenuSection section{tr("View mode"), {}};
    // The tick follows the stored mode, which can differ from the mode on show. The value is the
    // text setStoredViewModeText() accepts.
    for (const HistoryViewMode mode : {HistoryViewMode::list, HistoryViewMode::calendar})
        section.items.append({displayName(mode), modeSymbol(mode), mode == storedViewMode(), rawValue(mode)});
    return {section};
}

// Relies on the months being sorted oldest first. The empty text for a year without months is what
// keeps callers from requesting a scroll.
QString HistoryModel::latestMonthScrollId() const
{
    const QList<QDate> months = monthsInSelectedYear();
    return months.isEmpty() ? QString() : monthScrollId(months.last());
}

} // namespace vexlo::history
