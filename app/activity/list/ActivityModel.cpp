/*
 * Holds the state behind an activity list: the chosen type and year, the search, the menus and the
 * start of a workout. loadYearWorkouts() reads the selected year as counts per month and type, and
 * update() turns those counts, the type filter and the search phase into the section and result
 * models. The workouts of a month are fetched when a section first asks for them and are then
 * cached. While a search is not idle, the year's sections are left as they were, ready for its
 * end. Many getters compute their answer on each call, and changes_.notify() tells the view to
 * read them again.
 */
#include "app/activity/list/ActivityModel.h"

#include <algorithm>

#include "app/activity/ActivityServices.h"
#include "app/presentation/sheets/AdaptiveSheetPresenter.h"
#include "app/workouts/search/SearchFilterSummary.h"
#include "platform/ui/Platform.h"
#include "platform/ui/SystemVersion.h"

#include <QCoreApplication>
#include <QJSValue>

#include <utility>

namespace vexlo::activity {

namespace {

/// The version from which the language-model search exists.
constexpr int searchMajorVersion = 27;
/// The tab that shows the running workout.
constexpr int workoutTab = 3;

presentation::MenuEntry menuItem(const QString& text, bool selected, const QString& value)
{
    return {text, QString(), selected, value};
}

} // namespace

// update() runs once here so that the models and getters agree before a service is set; with no
// counts yet, an idle search gives the empty state.
ActivityModel::ActivityModel(QObject* parent) : QObject(parent), selectedYear_(currentYear())
{
    connect(&searchState_, &WorkoutSearchState::phaseChanged, this, &ActivityModel::update);
    connect(&searchState_, &WorkoutSearchState::textChanged, this, &ActivityModel::searchTextEdited);
    connect(&searchState_, &WorkoutSearchState::textChanged, this, &ActivityModel::searchTextChanged);
    update();
}

ActivityModel::~ActivityModel() = default;

// Swapping the service does not read the year. That happens when the service reports a change, on
// appeared() or refresh(), or when another year is chosen.
void ActivityModel::setWorkouts(ActivityWorkouts* workouts)
{
    if (workouts == workouts_)
        return;
    if (workouts_)
        disconnect(workouts_, &ActivityWorkouts::workoutsChanged, this, &ActivityModel::loadYearWorkouts);
    workouts_ = workouts;
    if (workouts)
        connect(workouts, &ActivityWorkouts::workoutsChanged, this, &ActivityModel::loadYearWorkouts);
    searchState_.setService(workouts);
    Q_EMIT servicesChanged();
}

void ActivityModel::setPlatform(ui::Platform* platform)
{
    if (platform == platform_)
        return;
    // The slot is a lambda and cannot be named again, so everything this model has connected to
    // that signal is dropped.
    if (platform_)
        disconnect(platform_, &ui::Platform::systemVersionChanged, this, nullptr);
    platform_ = platform;
    if (platform)
        connect(platform, &ui::Platform::systemVersionChanged, this, [this] { changes_.notify(); });
    Q_EMIT servicesChanged();
    // The layout follows the platform's system version.
    changes_.notify();
}

void ActivityModel::setWorkoutStarter(WorkoutStarter* starter)
{
    if (starter == starter_)
        return;
    // Drops all connections from the old starter at once, as one of them is a lambda. Without
    // this, a replaced starter could still switch the filter and year through
    // showRecordedWorkout().
    if (starter_)
        disconnect(starter_, nullptr, this, nullptr);
    starter_ = starter;
    connectStarter();
    Q_EMIT servicesChanged();
    changes_.notify();
}

void ActivityModel::setSearchModels(SearchModelAvailability* models)
{
    if (models == searchModels_)
        return;
    searchModels_ = models;
    Q_EMIT servicesChanged();
}

void ActivityModel::connectStarter()
{
    if (!starter_)
        return;
    connect(starter_, &WorkoutStarter::workoutConfigurationChanged, this, [this] { changes_.notify(); });
    connect(starter_, &WorkoutStarter::workoutRecorded, this, &ActivityModel::showRecordedWorkout);
}

// The counts already hold every type of the year, so a new filter needs update() but no new read
// of the store.
void ActivityModel::setSelectedWorkoutType(WorkoutTypeFilter filter)
{
    if (selectedWorkoutType_ == filter)
        return;
    selectedWorkoutType_ = filter;
    Q_EMIT selectedWorkoutTypeChanged();
    update();
}

void ActivityModel::setSelectedYear(int year)
{
    if (selectedYear_ == year)
        return;
    selectedYear_ = year;
    Q_EMIT selectedYearChanged();
    // The year is part of the load stamp, so a new year does not match the last load and is read.
    loadYearWorkouts();
}

void ActivityModel::setShowSettings(bool shown)
{
    if (showSettings_ == shown)
        return;
    showSettings_ = shown;
    Q_EMIT showSettingsChanged();
}

void ActivityModel::setShowWatchWorkoutAlert(bool shown)
{
    if (showWatchWorkoutAlert_ == shown)
        return;
    showWatchWorkoutAlert_ = shown;
    Q_EMIT showWatchWorkoutAlertChanged();
}

void ActivityModel::setSearchPresented(bool presented)
{
    if (isSearchPresented_ == presented)
        return;
    isSearchPresented_ = presented;
    Q_EMIT searchPresentedChanged();
    changes_.notify();
}

// While the search is idle, Empty means that no month has a workout of the chosen type, even if
// the year has others. A finished search gives Results also when it found nothing; hasResults()
// and message() tell the two apart.
ActivityModel::Content ActivityModel::content() const
{
    switch (searchState_.phaseKind()) {
    case WorkoutSearchState::PhaseKind::idle:
        for (qsizetype month = 0; month < monthCounts_.size(); ++month) {
            if (shownCount(month) > 0)
                return List;
        }
        return Empty;
    case WorkoutSearchState::PhaseKind::parsing:
        return Parsing;
    case WorkoutSearchState::PhaseKind::failed:
    case WorkoutSearchState::PhaseKind::noActivityMatch:
        return Message;
    case WorkoutSearchState::PhaseKind::results:
        break;
    }
    return Results;
}

bool ActivityModel::isSearchActive() const
{
    return searchState_.phaseKind() != WorkoutSearchState::PhaseKind::idle;
}

bool ActivityModel::isParsing() const
{
    return searchState_.phaseKind() == WorkoutSearchState::PhaseKind::parsing;
}

bool ActivityModel::isFilterActive() const
{
    // The qualified name reaches the free function, which the method of the same name hides. The
    // calls in the other getters are written this way for the same reason.
    return activity::isFilterActive(selectedWorkoutType_, selectedYear_, currentYear());
}

QString ActivityModel::navigationTitleText() const
{
    return activity::navigationTitleText(isSearchActive(), selectedWorkoutType_);
}

QString ActivityModel::filterDisplayName() const
{
    return displayName(selectedWorkoutType_);
}

QColor ActivityModel::filterTint() const
{
    return activity::filterTint(isFilterActive(), isDark_);
}

void ActivityModel::setIsDark(bool dark)
{
    if (isDark_ == dark)
        return;
    isDark_ = dark;
    changes_.notify();
}

void ActivityModel::setWindowWidth(double width)
{
    // qFuzzyCompare() works relative to the size of its arguments and is of no use near 0, so both
    // sides are moved up by 1.
    if (qFuzzyCompare(windowWidth_ + 1, width + 1))
        return;
    // Both layout values are taken before the new width is stored and compared afterwards.
    // Dragging a window's edge thus emits windowWidthChanged() at each step, but has the other
    // getters read again only when the column count or the size class changes.
    const int columns = gridColumns();
    const bool regular = isRegularWidth();
    windowWidth_ = width;
    Q_EMIT windowWidthChanged();
    if (columns != gridColumns() || regular != isRegularWidth())
        changes_.notify();
}

bool ActivityModel::isRegularWidth() const
{
    return presentation::horizontalSizeClass(windowWidth_) == presentation::SizeClass::Regular;
}

int ActivityModel::gridColumns() const
{
    return activity::gridColumns(isRegularWidth(), windowWidth_);
}

double ActivityModel::sectionSpacing() const
{
    return activity::sectionSpacing(isRegularWidth());
}

bool ActivityModel::usesToolbar() const
{
    return SystemVersion::hasGlass();
}

// This must stay the same condition as `grouped` in update(), which fills either resultMonths_ or
// resultWorkouts_. If the two differed, a view that goes by this getter would show the model that
// was left empty.
bool ActivityModel::resultsGrouped() const
{
    const auto& phase = searchState_.phase();
    return phase.kind == WorkoutSearchState::PhaseKind::results && phase.query.sort == WorkoutSearchQuery::Sort::newest;
}

bool ActivityModel::hasResults() const
{
    const auto& phase = searchState_.phase();
    return phase.kind == WorkoutSearchState::PhaseKind::results && !phase.workouts.isEmpty();
}

// With no workout at all in the year, the type filter is not what empties the list, so the answer
// is the `all` case; otherwise it is the chosen type.
QString ActivityModel::emptyStateFilter() const
{
    return rawValue(yearWorkoutCount() == 0 ? WorkoutTypeFilter::all : selectedWorkoutType_);
}

// Counts the whole year whatever type is chosen, unlike shownCount().
int ActivityModel::yearWorkoutCount() const
{
    int total = 0;
    for (const auto& kinds : monthCounts_) {
        for (const int count : kinds)
            total += count;
    }
    return total;
}

// The index is a position in monthCounts_, with 0 for January, and must be within the list. For a
// month that holds 3 of one type and 2 of another, `all` gives 5 and the first type gives 3; a
// type without an entry gives 0.
int ActivityModel::shownCount(qsizetype index) const
{
    const QHash<QString, int>& kinds = monthCounts_.at(index);
    if (selectedWorkoutType_ != WorkoutTypeFilter::all)
        return kinds.value(rawValue(selectedWorkoutType_));
    int total = 0;
    for (const int count : kinds)
        total += count;
    return total;
}

// Takes a calendar month from 1 to 12, not a position in monthCounts_. The reference points into
// the cache, so it should be used before another month is added or loadYearWorkouts() clears it.
const QList<WorkoutData>& ActivityModel::monthWorkouts(int month)
{
    auto found = monthWorkouts_.find(month);
    if (found == monthWorkouts_.end())
        found = monthWorkouts_.insert(month, workouts_ ? workouts_->workoutsInMonth(selectedYear_, month)
                                                       : QList<WorkoutData>{});
    return *found;
}

MessageContent ActivityModel::message() const
{
    const auto& phase = searchState_.phase();
    switch (phase.kind) {
    case WorkoutSearchState::PhaseKind::failed:
        return searchFailedContent();
    case WorkoutSearchState::PhaseKind::noActivityMatch:
        return noActivityMatchContent(phase.unmatchedNames);
    case WorkoutSearchState::PhaseKind::results:
        // Results carry a message only when nothing was found. The idle and parsing phases fall to
        // the default and have none.
        return phase.workouts.isEmpty() ? noResultsContent() : MessageContent{};
    default:
        return {};
    }
}

// With the toolbar the title shows the current choice itself; without it, the title is a fixed
// section header.
QString ActivityModel::typeMenuTitle() const
{
    if (usesToolbar())
        return displayName(selectedWorkoutType_);
    //: Filter section header for workout type
    return QCoreApplication::translate("ActivityView", "Workout Type", "Filter section header for workout type");
}

QString ActivityModel::yearMenuTitle() const
{
    if (usesToolbar())
        return QString::number(selectedYear_);
    //: Filter section header for year
    return QCoreApplication::translate("ActivityView", "Year", "Filter section header for year");
}

QList<presentation::MenuSection> ActivityModel::filterMenu() const
{
    QList<presentation::MenuEntry> items{
        {typeMenuTitle(), QStringLiteral("figure.run"), false, QStringLiteral("types")}};
    // The year entry follows the same test as yearMenu(), so the menu does not offer a list that
    // would come back empty.
    if (showsYearMenu())
        items.append({yearMenuTitle(), QStringLiteral("calendar"), false, QStringLiteral("years")});
    return {{QString(), items}};
}

QList<presentation::MenuSection> ActivityModel::typeMenu() const
{
    QList<presentation::MenuEntry> types;
    for (WorkoutTypeFilter filter : allCases<WorkoutTypeFilter>())
        types.append(menuItem(displayName(filter), filter == selectedWorkoutType_, rawValue(filter)));
    return {{typeMenuTitle(), types}};
}

QList<int> ActivityModel::menuYears() const
{
    QList<int> years = availableYears_;
    // An empty list stays empty, so the current year alone does not make a menu.
    if (years.isEmpty())
        return years;
    // The year shown and the current one stay choosable, kept in the repository's newest-first order.
    for (const int wanted : {currentYear(), selectedYear_}) {
        // Inserts before the first smaller year, or at the end if there is none. With 2024 and
        // 2022 available, 2025 current and 2023 selected, the result is 2025, 2024, 2023, 2022.
        // The contains() test also keeps a year that is both current and selected from going in
        // twice.
        if (!years.contains(wanted))
            years.insert(std::find_if(years.begin(), years.end(), [wanted](int year) { return year < wanted; }),
                         wanted);
    }
    return years;
}

QList<presentation::MenuSection> ActivityModel::yearMenu() const
{
    if (!showsYearMenu())
        return {};
    QList<presentation::MenuEntry> years;
    for (int year : menuYears())
        years.append(menuItem(QString::number(year), year == selectedYear_, QString::number(year)));
    return {{yearMenuTitle(), years}};
}

bool ActivityModel::showsSearchButton() const
{
    // value_or(false) hides the button until the support check has answered, as well as after it
    // said no.
    return usesToolbar() && isSearchSupported_.value_or(false) && !isSearchPresented_;
}

bool ActivityModel::showsStartMenu() const
{
    const WorkoutStarter* starter = starter_;
    if (!usesToolbar() || !starter)
        return false;
    return !starter->hasWorkoutConfiguration();
}

// The last field is the position in startableConfigurations(), which startWorkout(int) looks up
// again. Both therefore depend on that list keeping its order between the two calls.
QList<StartMenuEntry> ActivityModel::startMenuEntries() const
{
    QList<StartMenuEntry> entries;
    const auto configurations = startableConfigurations();
    for (qsizetype i = 0; i < configurations.size(); ++i) {
        const auto& configuration = configurations.at(i);
        entries.append({configurationName(configuration), configurationSymbol(configuration),
                        configurationColorName(configuration), int(i)});
    }
    return entries;
}

void ActivityModel::setPendingSearchTerm(const QVariant& term)
{
    // Anything but a string becomes an invalid value, which stands for no pending term.
    const QVariant value = term.typeId() == QMetaType::QString ? term : QVariant();
    if (value == pendingSearchTerm_ && value.isNull() == pendingSearchTerm_.isNull())
        return;
    pendingSearchTerm_ = value;
    Q_EMIT pendingSearchTermChanged();
    handlePendingSearchTerm();
}

// The remaining steps may run later, from the callback of the support check, so they hold a
// guarded pointer and do nothing if the model is gone by then. The year is first shown from what
// the store holds, and refresh() then asks for newer data and reads it again.
void ActivityModel::appeared()
{
    QPointer<ActivityModel> self(this);
    auto rest = [self] {
        if (!self)
            return;
        self->handlePendingSearchTerm();
        self->loadYearWorkouts();
        self->refresh();
    };
    if (isSearchSupported_)
        rest();
    else
        checkSearchSupport(rest);
}

void ActivityModel::refresh()
{
    if (!workouts_)
        return;
    QPointer<ActivityModel> self(this);
    workouts_->loadWorkouts([self] {
        if (self)
            self->loadYearWorkouts();
    });
}

void ActivityModel::loadYearWorkouts()
{
    // The reload after a refresh that brought nothing new (the usual case) reads the year again for nothing.
    const QList<qint64> store = workouts_ ? workouts_->changeStamp() : QList<qint64>{};
    // Stays unset when the store gives no change stamp, and the year is then read on each call.
    // The time zone is part of the stamp because it can decide which month a workout falls in.
    std::optional<LoadStamp> stamp;
    if (!store.isEmpty())
        stamp = LoadStamp{selectedYear_, Calendar::current().timeZone.id(), store};
    if (stamp && stamp == loadStamp_)
        return;
    loadStamp_ = stamp;
    monthCounts_ = workouts_ ? workouts_->monthKindCounts(selectedYear_) : QList<QHash<QString, int>>{};
    // The cached months belong to the previous year or state of the store. They are dropped before
    // update(), so that sections made from the new counts fetch matching workouts.
    monthWorkouts_.clear();
    availableYears_ = workouts_ ? workouts_->availableYears() : QList<int>{};
    loaded_ = true;
    update();
}

// The answer is kept in isSearchSupported_, so a later call does not ask again. Where a check is
// made, `then` runs after the answer is stored and can rely on it.
void ActivityModel::checkSearchSupport(std::function<void()> then)
{
    auto finish = [then = std::move(then)] {
        if (then)
            then();
    };
    if (isSearchSupported_ || checkingSearchSupport_) {
        finish();
        return;
    }
    const auto store = [this](bool supported) {
        checkingSearchSupport_ = false;
        isSearchSupported_ = supported;
        Q_EMIT searchSupportChanged();
        changes_.notify();
    };
    SearchModelAvailability* models = searchModels_;
    // Below the required system version, or without a models object, the answer is no and nothing
    // is asked.
    if (!SystemVersion::isAtLeast(searchMajorVersion) || !models) {
        store(false);
        finish();
        return;
    }
    QPointer<SearchModelAvailability> guardedModels(models);
    // Having no reason to be unavailable counts as available. The guard covers the models object
    // being deleted while the other answer is awaited.
    const auto onDevice = [guardedModels] {
        return guardedModels && !guardedModels->systemModelUnavailableReason().has_value();
    };
    // Set before the request: if the callback ran at once, setting the flag afterwards would undo
    // its reset and leave the check marked as running.
    checkingSearchSupport_ = true;
    QPointer<ActivityModel> self(this);
    models->privateCloudModelAvailable([self, store, onDevice, finish](bool available) {
        // `store` works on a plain `this`, so the guarded pointer has to be tested before it is
        // called.
        if (!self)
            return;
        // Either model is enough; the one on the device is asked only if the private cloud one is
        // not available.
        store(available || onDevice());
        finish();
    });
}

void ActivityModel::handlePendingSearchTerm()
{
    if (pendingSearchTerm_.isNull())
        return;
    // The term is copied and cleared before the signals go out, so a slot that leads back here
    // finds nothing pending and the same term is not searched twice. It counts as consumed whether
    // or not a search follows.
    const QString term = pendingSearchTerm_.toString();
    pendingSearchTerm_ = QVariant();
    Q_EMIT pendingSearchTermChanged();
    Q_EMIT pendingSearchTermConsumed();
    if (!isSearchSupported_.value_or(false))
        return;
    if (term.trimmed().isEmpty())
        return;
    // search() takes no argument and works from the search state, so the text has to be set first.
    searchState_.setText(term);
    setSearchPresented(true);
    searchState_.search();
}

void ActivityModel::presentSearch()
{
    setSearchPresented(true);
}

void ActivityModel::submitSearch()
{
    searchState_.search();
}

void ActivityModel::cancelSearch()
{
    setSearchPresented(false);
    searchState_.reset();
}

// Asks for more once less than one viewport is left below: with a viewport of 800, a remainder of
// 700 loads and 900 does not. The floor of 1 lets a viewport of 0 still load at the very end.
void ActivityModel::resultsScrolled(double remaining, double viewport)
{
    if (remaining < std::max(viewport, 1.0))
        searchState_.loadMore();
}

void ActivityModel::searchTextChanged()
{
    // Emptying the field brings the year list back while the bar stays open.
    if (searchState_.text().trimmed().isEmpty() && searchState_.phaseKind() != WorkoutSearchState::PhaseKind::idle)
        searchState_.reset();
}

void ActivityModel::chooseFilterEntry(const QVariant& value)
{
    // From QML a menu value arrives as a script value; years are numbers, kinds their stored names.
    const QVariant plain =
        value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
    switch (plain.typeId()) {
    // A number from a script can arrive as an integer or as a double, so all of these types are
    // taken as a year.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        setSelectedYear(plain.toInt());
        return;
    default:
        chooseWorkoutType(plain.toString());
    }
}

// An unknown name leaves the filter as it is.
void ActivityModel::chooseWorkoutType(const QString& raw)
{
    if (const auto filter = fromRawValue<WorkoutTypeFilter>(raw))
        setSelectedWorkoutType(*filter);
}

void ActivityModel::startWorkout(int index)
{
    const auto configurations = startableConfigurations();
    // An index outside the current list starts nothing.
    if (index >= 0 && index < configurations.size())
        startWorkout(configurations.at(index));
}

void ActivityModel::startWorkout(const health::WorkoutConfiguration& configuration)
{
    WorkoutStarter* starter = starter_;
    if (!starter)
        return;
    // Either condition raises the alert instead, and the starter is left untouched.
    if (starter->isMirrored() || starter->watchWorkoutActive()) {
        setShowWatchWorkoutAlert(true);
        return;
    }
    // Emitted before the starter is told anything, so directly connected listeners run ahead of
    // the new configuration and the change of tab.
    Q_EMIT startingWorkout();
    starter->selectWorkout(configuration);
    starter->selectTab(workoutTab);
}

// Brings a newly recorded workout into the list: a filter that would hide it falls back to `all`,
// while a matching one stays.
void ActivityModel::showRecordedWorkout(const WorkoutData& workout)
{
    if (!matches(selectedWorkoutType_, workout.workoutType))
        setSelectedWorkoutType(WorkoutTypeFilter::all);
    // The year is taken in the calendar's time zone. A start at 23:30 UTC on December 31, 2024
    // belongs to 2025 in a zone one hour ahead. Without a valid date the year stays.
    if (workout.startDate.isValid())
        setSelectedYear(workout.startDate.toTimeZone(Calendar::current().timeZone).date().year());
}

// Fills all list models from the current state and has to run after any change to the counts, the
// filter or the search phase. It does not read the store for the counts itself.
void ActivityModel::update()
{
    const auto& phase = searchState_.phase();
    if (searchState_.phaseKind() == WorkoutSearchState::PhaseKind::idle) {
        // The months with a workout of the kind chosen, newest first; each is read when its section is made.
        const QTimeZone zone = Calendar::current().timeZone;
        QList<QDateTime> shown;
        // Running backwards puts the newest month first. Positions start at 0 and calendar months
        // at 1, so position 11 becomes December.
        for (qsizetype index = monthCounts_.size() - 1; index >= 0; --index) {
            if (shownCount(index) == 0)
                continue;
            const QDate first(selectedYear_, int(index) + 1, 1);
            const QDateTime midnight(first, QTime(0, 0), zone);
            // Where the clocks skip midnight on the first of a month, an invalid midnight is
            // replaced by the first moment of that day that exists.
            shown.append(midnight.isValid() ? midnight : first.startOfDay(zone));
        }
        const WorkoutTypeFilter filter = selectedWorkoutType_;
        // The filter is copied into the callback, so a section made later still uses the one its
        // month was chosen by. The section's date is turned back into a month number in the
        // calendar's zone, and monthWorkouts() then reads that month or takes it from the cache.
        months_.setMonths(shown, [this, filter](const QDateTime& month) {
            return filteredWorkouts(monthWorkouts(month.toTimeZone(Calendar::current().timeZone).date().month()),
                                    filter);
        });
    }
    const bool results = phase.kind == WorkoutSearchState::PhaseKind::results;
    const bool grouped = results && phase.query.sort == WorkoutSearchQuery::Sort::newest;
    // At most one of the two result models is filled. The other gets an empty list, which clears
    // the rows of an earlier search, and outside the results phase both are emptied.
    resultMonths_.setGroups(grouped ? groupByMonth(phase.workouts) : QList<MonthGroup>{});
    resultWorkouts_.setWorkouts(results && !grouped ? phase.workouts : QList<WorkoutData>{});
    filterSummaryText_ = results ? SearchFilterSummary::filterSummary(phase.query) : QString();
    // Comes last, so that bindings which read the getters again find the models already filled.
    changes_.notify();
}

} // namespace vexlo::activity
