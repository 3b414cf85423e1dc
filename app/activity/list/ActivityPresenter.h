#pragma once
// The Activity screen's derived values and texts: the filter, the month groups, the titles, the tint and the
// column count, the texts of its empty and search states, and the workouts its start menu offers.
#include "app/activity/list/WorkoutTypeFilter.h"
#include "app/workouts/model/WorkoutData.h"
#include "platform/core/Clock.h"
#include "platform/health/HealthTypes.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vexlo::activity {

/// One month of workouts: the start of the month and its workouts, newest first.
struct MonthGroup
{
    QDateTime month;
    QList<WorkoutData> workouts;
    bool operator==(const MonthGroup&) const = default;
};

/// The workouts of `workouts` in month groups, the newest month first; inside a month the newest workout first,
/// equal start dates in input order.
QList<MonthGroup> groupByMonth(const QList<WorkoutData>& workouts,
                               const CalendarSettings& calendar = Calendar::current());
/// The start of the calendar month holding `date`.
QDateTime monthStart(const QDateTime& date, const CalendarSettings& calendar = Calendar::current());

/// The workouts of the kind `filter` keeps, in their order.
QList<WorkoutData> filteredWorkouts(const QList<WorkoutData>& workouts, WorkoutTypeFilter filter);
/// The calendar year of now.
int currentYear(const CalendarSettings& calendar = Calendar::current());
/// A kind is chosen, or a year other than the current one.
bool isFilterActive(WorkoutTypeFilter filter, int selectedYear, int currentYear);
/// "Search" while a search is active, else the filter's stored name ("All Activities" for all).
QString navigationTitleText(bool isSearchActive, WorkoutTypeFilter filter);
/// Orange while a filter is active, else black (light) or white (dark).
QColor filterTint(bool isFilterActive, bool dark);
/// Two columns on a regular width of at least 900 points, else one.
int gridColumns(bool isRegularWidth, double containerWidth);
/// The space between month sections: 32 on a regular width, 12 otherwise.
double sectionSpacing(bool isRegularWidth);

/// The display names of the requested kinds (as the search spelled them) that name one of the app's kinds.
QStringList activityNames(const QStringList& requestedTypes);
/// "No Workouts Matching Run, Hiking", or "No Matching Workouts" when no requested kind has a name.
QString noActivityMatchTitle(const QStringList& requestedTypes);

/// What a message view shows: a symbol, a title and a message.
struct MessageContent
{
    QString icon;
    QString title;
    QString message;
    bool operator==(const MessageContent&) const = default;
};

/// The empty list of `filter`.
MessageContent emptyStateContent(WorkoutTypeFilter filter);
/// A search the model could not read.
MessageContent searchFailedContent();
/// A search of kinds never recorded.
MessageContent noActivityMatchContent(const QStringList& requestedTypes);
/// A search that matched nothing.
MessageContent noResultsContent();

/// The alert of a workout start refused while the watch has a workout: title, message and its button.
MessageContent workoutInProgressAlert();
QString alertOkText();
/// The start menu's label and section header.
QString startMenuTitle();
/// The accessibility labels of the toolbar's buttons.
QString searchButtonLabel();
QString filterButtonLabel();
QString settingsButtonLabel();

/// The symbol of a stored kind name; a name of no kind takes the symbol of the last kind of the table.
QString workoutTypeSymbol(const QString& name, bool indoor);

/// The workouts the start menu offers, in menu order: outdoor then indoor for the kinds that have both.
QList<health::WorkoutConfiguration> startableConfigurations();
/// "Outdoor Walk" for the kinds with both places, the kind's name for the others.
QString configurationName(const health::WorkoutConfiguration& configuration);
/// The kind's symbol, its indoor variant for an indoor configuration.
QString configurationSymbol(const health::WorkoutConfiguration& configuration);
/// The colour name (a system colour name or "#RRGGBB") of the configuration's kind.
QString configurationColorName(const health::WorkoutConfiguration& configuration);

} // namespace vexlo::activity
