#include "app/activity/list/ActivityPresenter.h"

#include "app/workouts/model/WorkoutType.h"
#include "app/workouts/model/WorkoutTypeCatalogue.h"
#include "app/workouts/search/SearchFilterSummary.h"
#include "platform/ui/style/Colors.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>

namespace vexlo::activity {

namespace {

QString text(const char* source, const char* comment)
{
    return QCoreApplication::translate("ActivityView", source, comment);
}

bool newerStart(const WorkoutData& a, const WorkoutData& b)
{
    return a.startDate > b.startDate;
}

} // namespace

QDateTime monthStart(const QDateTime& date, const CalendarSettings& calendar)
{
    if (!date.isValid())
        return date;
    const QDate day = date.toTimeZone(calendar.timeZone).date();
    const QDateTime start(QDate(day.year(), day.month(), 1), QTime(0, 0), calendar.timeZone);
    // A month whose first midnight does not exist (a time-zone jump) keeps the workout's own date as its key.
    return start.isValid() ? start : date;
}

QList<MonthGroup> groupByMonth(const QList<WorkoutData>& workouts, const CalendarSettings& calendar)
{
    // Keyed by the instant so that groups compare by time, whatever the zone of each date.
    std::map<qint64, MonthGroup> groups;
    // Workouts mostly come in date order: the month found last serves the next workout when it falls inside it,
    // which spares a time-zone conversion for each one.
    QDateTime lastKey;
    QDateTime lastEnd;
    for (const WorkoutData& workout : workouts) {
        const bool inLast = lastKey.isValid() && workout.startDate.isValid() && workout.startDate >= lastKey &&
                            workout.startDate < lastEnd;
        const QDateTime key = inLast ? lastKey : monthStart(workout.startDate, calendar);
        if (!inLast && key.isValid() && key != workout.startDate) {
            lastKey = key;
            lastEnd = monthStart(key.addDays(40), calendar);
        }
        MonthGroup& group = groups[key.toMSecsSinceEpoch()];
        if (group.workouts.isEmpty())
            group.month = key;
        group.workouts.append(workout);
    }
    QList<MonthGroup> result;
    result.reserve(qsizetype(groups.size()));
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        std::stable_sort(it->second.workouts.begin(), it->second.workouts.end(), newerStart);
        result.append(std::move(it->second));
    }
    return result;
}

QList<WorkoutData> filteredWorkouts(const QList<WorkoutData>& workouts, WorkoutTypeFilter filter)
{
    if (filter == WorkoutTypeFilter::all)
        return workouts;
    QList<WorkoutData> kept;
    for (const WorkoutData& workout : workouts) {
        if (matches(filter, workout.workoutType))
            kept.append(workout);
    }
    return kept;
}

int currentYear(const CalendarSettings& calendar)
{
    return Clock::now().toTimeZone(calendar.timeZone).date().year();
}

bool isFilterActive(WorkoutTypeFilter filter, int selectedYear, int currentYear)
{
    return filter != WorkoutTypeFilter::all || selectedYear != currentYear;
}

QString navigationTitleText(bool isSearchActive, WorkoutTypeFilter filter)
{
    if (isSearchActive)
        //: Activity screen navigation title while a search is active
        return text("Search", "Activity screen navigation title while a search is active");
    return rawValue(filter);
}

QColor filterTint(bool isFilterActive, bool dark)
{
    if (isFilterActive)
        return ui::Colors::value(ui::Colors::Name::SystemOrange, dark);
    return dark ? QColor(Qt::white) : QColor(Qt::black);
}

int gridColumns(bool isRegularWidth, double containerWidth)
{
    return isRegularWidth && containerWidth >= 900 ? 2 : 1;
}

double sectionSpacing(bool isRegularWidth)
{
    return isRegularWidth ? 32 : 12;
}

QStringList activityNames(const QStringList& requestedTypes)
{
    WorkoutSearchQuery query;
    query.activityTypes = requestedTypes;
    return SearchFilterSummary::matchedWorkoutTypeNames(query);
}

QString noActivityMatchTitle(const QStringList& requestedTypes)
{
    const QStringList names = activityNames(requestedTypes);
    if (names.isEmpty())
        //: Search empty state title
        return text("No Matching Workouts", "Search empty state title");
    //: Search state title when the requested activity has never been recorded. The substituted value may be a
    //: comma-joined list of activity names.
    return text("No Workouts Matching %1",
                "Search state title when the requested activity has never been recorded. The substituted value may "
                "be a comma-joined list of activity names.")
        .arg(names.join(QStringLiteral(", ")));
}

MessageContent emptyStateContent(WorkoutTypeFilter filter)
{
    if (filter == WorkoutTypeFilter::all)
        return {QStringLiteral("figure.run.circle"),
                //: Empty state title for all workouts
                text("No Workouts Yet", "Empty state title for all workouts"),
                //: Empty state for all workouts
                text("Start a workout and it will appear here", "Empty state for all workouts")};
    const QString name = displayName(filter);
    return {workoutTypeSymbol(rawValue(filter), false),
            //: Empty state title for filtered workouts
            text("No %1 Workouts", "Empty state title for filtered workouts").arg(name),
            //: Empty state for filtered workouts
            text("Start a %1 workout and it will appear here", "Empty state for filtered workouts")
                .arg(QLocale::c().toLower(name))};
}

MessageContent searchFailedContent()
{
    return {QStringLiteral("questionmark.circle"),
            //: Search parse failure title
            text("Couldn't Understand That", "Search parse failure title"),
            //: Search parse failure message
            text("Try naming an activity, a time, or a distance, like \"long runs in July\".",
                 "Search parse failure message")};
}

MessageContent noActivityMatchContent(const QStringList& requestedTypes)
{
    return {QStringLiteral("figure.run.circle"), noActivityMatchTitle(requestedTypes),
            //: Search state message when the requested activity has never been recorded
            text("You have not recorded that activity yet.",
                 "Search state message when the requested activity has never been recorded")};
}

MessageContent noResultsContent()
{
    return {QStringLiteral("magnifyingglass"),
            //: Search empty state title
            text("No Matching Workouts", "Search empty state title"),
            //: Search empty state message
            text("Nothing matched that search. Try different words.", "Search empty state message")};
}

MessageContent workoutInProgressAlert()
{
    return {QString(),
            //: Alert title when a workout is already running on the watch
            text("Workout in Progress", "Alert title when a workout is already running on the watch"),
            //: Alert message when a workout is already running on the watch
            text("A workout is already in progress on your watch. End it there to start a new one here.",
                 "Alert message when a workout is already running on the watch")};
}

QString alertOkText()
{
    //: The button that closes an alert
    return text("OK", "The button that closes an alert");
}

QString startMenuTitle()
{
    //: Workout menu header
    return text("Start a workout", "Workout menu header");
}

QString searchButtonLabel()
{
    //: The Activity toolbar's button that opens the search bar
    return text("Search", "The Activity toolbar's button that opens the search bar");
}

QString filterButtonLabel()
{
    //: The Activity toolbar's filter menu
    return text("Filter", "The Activity toolbar's filter menu");
}

QString settingsButtonLabel()
{
    //: The Activity toolbar's profile button that opens the settings
    return text("Settings", "The Activity toolbar's profile button that opens the settings");
}

QString workoutTypeSymbol(const QString& name, bool indoor)
{
    const auto type = workoutTypeFromRawValue(name);
    return symbolName(type.value_or(WorkoutTypes::table.back().type), indoor);
}

QList<health::WorkoutConfiguration> startableConfigurations()
{
    return WorkoutTypeCatalogue::availableWorkoutConfigurations();
}

QString configurationName(const health::WorkoutConfiguration& configuration)
{
    return WorkoutTypeCatalogue::displayName(configuration);
}

QString configurationSymbol(const health::WorkoutConfiguration& configuration)
{
    return WorkoutTypeCatalogue::symbolName(configuration);
}

QString configurationColorName(const health::WorkoutConfiguration& configuration)
{
    return colorName(workoutTypeFromHealthKitActivityType(int(configuration.activityType)));
}

} // namespace vexlo::activity
