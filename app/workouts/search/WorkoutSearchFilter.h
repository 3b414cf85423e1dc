#pragma once
// The structure the language model fills for a workout search, its generation schema with every guide text,
// and its conversion into a `WorkoutSearchQuery` (the only place where the model's words become numbers).

#include "app/foundation/RawTextEnum.h"
#include "app/foundation/Units.h"
#include "app/workouts/store/WorkoutSearchQuery.h"
#include "platform/core/Clock.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace vexlo {

enum class SearchActivityScope { anyActivity, namedActivities };
enum class SearchPeriod {
    any,
    today,
    yesterday,
    thisWeek,
    thisMonth,
    thisYear,
    lastWeek,
    lastMonth,
    lastYear,
    last7Days,
    last30Days,
    custom
};
enum class SearchTimeOfDay { any, morning, afternoon, evening, night };
enum class SearchDayFilter { any, weekends, weekdays, namedDays };
enum class SearchWeekday { sunday, monday, tuesday, wednesday, thursday, friday, saturday };
enum class SearchBound { any, atLeast, atMost };
enum class SearchDistanceUnit { unspecified, kilometers, miles, meters };
enum class SearchDurationUnit { unspecified, minutes, hours };
enum class SearchSort { newest, longestDuration, longestDistance, fastestPace, mostCalories };

// The choice values the model fills in are the case names.
template <> struct EnumInfo<SearchActivityScope>
{
    static constexpr const char* context = "SearchActivityScope";
    static constexpr std::array<EnumCase<SearchActivityScope>, 2> cases{{
        {SearchActivityScope::anyActivity, "anyActivity"},
        {SearchActivityScope::namedActivities, "namedActivities"},
    }};
};

template <> struct EnumInfo<SearchPeriod>
{
    static constexpr const char* context = "SearchPeriod";
    static constexpr std::array<EnumCase<SearchPeriod>, 12> cases{{
        {SearchPeriod::any, "any"},
        {SearchPeriod::today, "today"},
        {SearchPeriod::yesterday, "yesterday"},
        {SearchPeriod::thisWeek, "thisWeek"},
        {SearchPeriod::thisMonth, "thisMonth"},
        {SearchPeriod::thisYear, "thisYear"},
        {SearchPeriod::lastWeek, "lastWeek"},
        {SearchPeriod::lastMonth, "lastMonth"},
        {SearchPeriod::lastYear, "lastYear"},
        {SearchPeriod::last7Days, "last7Days"},
        {SearchPeriod::last30Days, "last30Days"},
        {SearchPeriod::custom, "custom"},
    }};
};

template <> struct EnumInfo<SearchTimeOfDay>
{
    static constexpr const char* context = "SearchTimeOfDay";
    static constexpr std::array<EnumCase<SearchTimeOfDay>, 5> cases{{
        {SearchTimeOfDay::any, "any"},
        {SearchTimeOfDay::morning, "morning"},
        {SearchTimeOfDay::afternoon, "afternoon"},
        {SearchTimeOfDay::evening, "evening"},
        {SearchTimeOfDay::night, "night"},
    }};
};

template <> struct EnumInfo<SearchDayFilter>
{
    static constexpr const char* context = "SearchDayFilter";
    static constexpr std::array<EnumCase<SearchDayFilter>, 4> cases{{
        {SearchDayFilter::any, "any"},
        {SearchDayFilter::weekends, "weekends"},
        {SearchDayFilter::weekdays, "weekdays"},
        {SearchDayFilter::namedDays, "namedDays"},
    }};
};

template <> struct EnumInfo<SearchWeekday>
{
    static constexpr const char* context = "SearchWeekday";
    static constexpr std::array<EnumCase<SearchWeekday>, 7> cases{{
        {SearchWeekday::sunday, "sunday"},
        {SearchWeekday::monday, "monday"},
        {SearchWeekday::tuesday, "tuesday"},
        {SearchWeekday::wednesday, "wednesday"},
        {SearchWeekday::thursday, "thursday"},
        {SearchWeekday::friday, "friday"},
        {SearchWeekday::saturday, "saturday"},
    }};
};

template <> struct EnumInfo<SearchBound>
{
    static constexpr const char* context = "SearchBound";
    static constexpr std::array<EnumCase<SearchBound>, 3> cases{{
        {SearchBound::any, "any"},
        {SearchBound::atLeast, "atLeast"},
        {SearchBound::atMost, "atMost"},
    }};
};

template <> struct EnumInfo<SearchDistanceUnit>
{
    static constexpr const char* context = "SearchDistanceUnit";
    static constexpr std::array<EnumCase<SearchDistanceUnit>, 4> cases{{
        {SearchDistanceUnit::unspecified, "unspecified"},
        {SearchDistanceUnit::kilometers, "kilometers"},
        {SearchDistanceUnit::miles, "miles"},
        {SearchDistanceUnit::meters, "meters"},
    }};
};

template <> struct EnumInfo<SearchDurationUnit>
{
    static constexpr const char* context = "SearchDurationUnit";
    static constexpr std::array<EnumCase<SearchDurationUnit>, 3> cases{{
        {SearchDurationUnit::unspecified, "unspecified"},
        {SearchDurationUnit::minutes, "minutes"},
        {SearchDurationUnit::hours, "hours"},
    }};
};

template <> struct EnumInfo<SearchSort>
{
    static constexpr const char* context = "SearchSort";
    static constexpr std::array<EnumCase<SearchSort>, 5> cases{{
        {SearchSort::newest, "newest"},
        {SearchSort::longestDuration, "longestDuration"},
        {SearchSort::longestDistance, "longestDistance"},
        {SearchSort::fastestPace, "fastestPace"},
        {SearchSort::mostCalories, "mostCalories"},
    }};
};

struct GeneratedWorkoutSearchFilter
{
    SearchActivityScope activityScope = SearchActivityScope::anyActivity;
    QStringList activityTypes;
    SearchPeriod period = SearchPeriod::any;
    std::optional<QString> customStartDate;
    std::optional<QString> customEndDate;
    SearchTimeOfDay timeOfDay = SearchTimeOfDay::any;
    SearchDayFilter dayFilter = SearchDayFilter::any;
    QList<SearchWeekday> daysOfWeek;
    SearchBound distanceBound = SearchBound::any;
    double distanceValue = 0;
    SearchDistanceUnit distanceUnit = SearchDistanceUnit::unspecified;
    SearchBound durationBound = SearchBound::any;
    double durationValue = 0;
    SearchDurationUnit durationUnit = SearchDurationUnit::unspecified;
    SearchSort sort = SearchSort::newest;
    std::optional<qint64> limit;

    bool operator==(const GeneratedWorkoutSearchFilter&) const = default;

    /// The generation schema: a JSON object with "title" "GeneratedWorkoutSearchFilter", the sixteen
    /// "properties" (each with its "description" guide, choice values as "enum", "maxItems" for lists) and
    /// "propertyOrder", the order the model fills them in; "required" names the thirteen non-optional ones.
    static QJsonObject generationSchema();
    /// The sixteen property names in schema order.
    static QStringList propertyNames();

    /// Reads generated content; the error text of a choice value that is no case name is
    /// `Unexpected value "X" for SearchDistanceUnit`.
    static std::variant<GeneratedWorkoutSearchFilter, QString> fromGeneratedContent(const QJsonObject& content);
    /// The thirteen non-optional properties, and the optional ones only when they hold a value.
    QJsonObject generatedContent() const;
};

/// The case names of a choice type, in order.
QStringList caseNames(const char* typeName);

namespace WorkoutSearchConversion {

/// What the conversion reads besides the filter: now, the calendar, and the unit setting.
struct Environment
{
    QDateTime now;
    CalendarSettings calendar;
    UnitSystem unitSystem = UnitSystem::metric;
    /// The current time and calendar, with the unit setting `unitSystem`.
    static Environment present(UnitSystem unitSystem);
};

/// None when the period cannot be computed, a custom date is unreadable or a custom period has no dates
/// (each with its "[WorkoutSearchParser] " line). A bound that is no finite positive number is only dropped.
std::optional<WorkoutSearchQuery> makeQuery(const GeneratedWorkoutSearchFilter& filter, const Environment& environment);

/// A custom date text as the day it names: "yyyy-MM-dd", an ISO 8601 date-time (with or without fractional
/// seconds) or "yyyy-MM" (the first of that month).
std::optional<QDate> parseCustomDate(const QString& text, const QTimeZone& zone);

} // namespace WorkoutSearchConversion

} // namespace vexlo
