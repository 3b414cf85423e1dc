#pragma once

// The mode and display choices kept in settings, each stored as its raw text.

#include "app/foundation/RawTextEnum.h"
#include "platform/core/Clock.h"

#include <QDateTime>

namespace vexlo {

/// Period the leaderboard shows.
enum class TrodboardPeriod { day, monthToDate };

/// What the leaderboard and the world statistics rank by.
enum class TrodboardRankMode { steps, distance };

/// Whether the step figure of a period is its total or its daily average.
enum class StepCountMode { total, average };

/// Style of the workout route map.
enum class MapStyleOption { standard, satellite };

/// Granularity of a selected period; also the range of the home chart.
enum class CalendarViewMode { daily, weekly, monthly };

/// List or calendar presentation of the history.
enum class HistoryViewMode { list, calendar };

/// What the step card shows beside the count.
enum class HomeInsightMode { off, motivationalMessage, stepComparison, yearlyGoal };

/// Window of the average that the step comparison measures against.
enum class AverageBaselineWindow { thirtyDays, threeMonths, oneYear, allTime };

/// Order of the feature request board.
enum class SortOption { newest, oldest, mostVoted };

template <> struct EnumInfo<TrodboardPeriod>
{
    static constexpr const char* context = "TrodboardPeriod";
    static constexpr std::array<EnumCase<TrodboardPeriod>, 2> cases{{
        {TrodboardPeriod::day, "day"},
        {TrodboardPeriod::monthToDate, "monthToDate"},
    }};
};

template <> struct EnumInfo<TrodboardRankMode>
{
    static constexpr const char* context = "TrodboardRankMode";
    static constexpr std::array<EnumCase<TrodboardRankMode>, 2> cases{{
        {TrodboardRankMode::steps, "steps"},
        {TrodboardRankMode::distance, "distance"},
    }};
};

template <> struct EnumInfo<StepCountMode>
{
    static constexpr const char* context = "StepCountMode";
    static constexpr std::array<EnumCase<StepCountMode>, 2> cases{{
        {StepCountMode::total, "total"},
        {StepCountMode::average, "average"},
    }};
};

template <> struct EnumInfo<MapStyleOption>
{
    static constexpr const char* context = "MapStyleOption";
    static constexpr std::array<EnumCase<MapStyleOption>, 2> cases{{
        //: map style option: standard map
        {MapStyleOption::standard, "standard", QT_TRANSLATE_NOOP("MapStyleOption", "Standard")},
        //: map style option: satellite imagery
        {MapStyleOption::satellite, "satellite", QT_TRANSLATE_NOOP("MapStyleOption", "Satellite")},
    }};
};

template <> struct EnumInfo<CalendarViewMode>
{
    static constexpr const char* context = "CalendarViewMode";
    static constexpr std::array<EnumCase<CalendarViewMode>, 3> cases{{
        //: calendar view mode: daily
        {CalendarViewMode::daily, "daily", QT_TRANSLATE_NOOP("CalendarViewMode", "Day")},
        //: calendar view mode: weekly
        {CalendarViewMode::weekly, "weekly", QT_TRANSLATE_NOOP("CalendarViewMode", "Week")},
        //: calendar view mode: monthly
        {CalendarViewMode::monthly, "monthly", QT_TRANSLATE_NOOP("CalendarViewMode", "Month")},
    }};
};

template <> struct EnumInfo<HistoryViewMode>
{
    static constexpr const char* context = "HistoryViewMode";
    static constexpr std::array<EnumCase<HistoryViewMode>, 2> cases{{
        //: history view mode: list
        {HistoryViewMode::list, "list", QT_TRANSLATE_NOOP("HistoryViewMode", "List")},
        //: history view mode: calendar
        {HistoryViewMode::calendar, "calendar", QT_TRANSLATE_NOOP("HistoryViewMode", "Calendar")},
    }};
};

template <> struct EnumInfo<HomeInsightMode>
{
    static constexpr const char* context = "HomeInsightMode";
    static constexpr std::array<EnumCase<HomeInsightMode>, 4> cases{{
        //: home insight mode: off
        {HomeInsightMode::off, "off", QT_TRANSLATE_NOOP("HomeInsightMode", "Off")},
        //: home insight mode: motivational message
        {HomeInsightMode::motivationalMessage, "motivationalMessage", QT_TRANSLATE_NOOP("HomeInsightMode", "Message")},
        //: home insight mode: step comparison
        {HomeInsightMode::stepComparison, "stepComparison", QT_TRANSLATE_NOOP("HomeInsightMode", "Average")},
        //: home insight mode: yearly step goal
        {HomeInsightMode::yearlyGoal, "yearlyGoal", QT_TRANSLATE_NOOP("HomeInsightMode", "Yearly Goal")},
    }};
};

template <> struct EnumInfo<AverageBaselineWindow>
{
    static constexpr const char* context = "AverageBaselineWindow";
    static constexpr std::array<EnumCase<AverageBaselineWindow>, 4> cases{{
        //: average baseline window: last 30 days
        {AverageBaselineWindow::thirtyDays, "thirtyDays", QT_TRANSLATE_NOOP("AverageBaselineWindow", "Last 30 days")},
        //: average baseline window: last 3 months
        {AverageBaselineWindow::threeMonths, "threeMonths",
         QT_TRANSLATE_NOOP("AverageBaselineWindow", "Last 3 months")},
        //: average baseline window: last year
        {AverageBaselineWindow::oneYear, "oneYear", QT_TRANSLATE_NOOP("AverageBaselineWindow", "Last year")},
        //: average baseline window: all time
        {AverageBaselineWindow::allTime, "allTime", QT_TRANSLATE_NOOP("AverageBaselineWindow", "All time")},
    }};
};

template <> struct EnumInfo<SortOption>
{
    static constexpr const char* context = "SortOption";
    static constexpr std::array<EnumCase<SortOption>, 3> cases{{
        //: sort option: newest first
        {SortOption::newest, "newest", QT_TRANSLATE_NOOP("SortOption", "Newest")},
        //: sort option: oldest first
        {SortOption::oldest, "oldest", QT_TRANSLATE_NOOP("SortOption", "Oldest")},
        //: sort option: most voted first
        {SortOption::mostVoted, "mostVoted", QT_TRANSLATE_NOOP("SortOption", "Most Voted")},
    }};
};

/// The first moment of the window: `date` moved back by 30 days, 3 months or 1 year in `calendar`,
/// keeping the time of day (a month end that the earlier month lacks becomes its last day); none
/// for `allTime`, which has no lower bound, and none when the date cannot be formed.
std::optional<QDateTime> startDate(AverageBaselineWindow window, const QDateTime& date,
                                   const CalendarSettings& calendar = Calendar::current());

} // namespace vexlo
