#include "app/widgets/charts/YearlyGoalWidget.h"

#include "app/foundation/CountText.h"
#include "app/foundation/DayCalendar.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>

namespace vexlo::widgets::charts {
namespace {

QString tr(const char* source, const char* comment)
{
    return QCoreApplication::translate("YearlyGoalWidget", source, comment);
}

bool looksOnTrack(const YearlyGoalProgress& progress)
{
    return progress.isOnTrack || progress.isReached;
}

} // namespace

QString yearlyGoalStatusColor(const YearlyGoalProgress& progress, const ThemeColors& theme)
{
    return looksOnTrack(progress) ? theme.completed : theme.inProgress;
}

QString yearlyGoalStatusSymbol(const YearlyGoalProgress& progress)
{
    if (progress.isReached)
        return QStringLiteral("checkmark.seal.fill");
    if (progress.isOnTrack)
        return QStringLiteral("checkmark.circle.fill");
    return QStringLiteral("exclamationmark.triangle.fill");
}

QString yearlyGoalLongStatus(const YearlyGoalProgress& progress)
{
    return yearlyGoalStatusText(progress);
}

QString yearlyGoalShortStatus(const YearlyGoalProgress& progress)
{
    const qint64 d = progress.daysAheadOrBehind;
    if (progress.isReached)
        //: Yearly goal short status when the goal is met
        return tr("Goal reached", "Yearly goal short status when the goal is met");
    if (progress.isOnTrack) {
        if (d < 1)
            //: Yearly goal short status when exactly on pace
            return tr("On track", "Yearly goal short status when exactly on pace");
        //: Yearly goal short status when ahead of pace
        return countText("YearlyGoalWidget", "%1 day(s) ahead", "Yearly goal short status when ahead of pace", d);
    }
    if (std::llabs(d) < 1)
        //: Yearly goal short status when just under pace
        return tr("Behind pace", "Yearly goal short status when just under pace");
    //: Yearly goal short status when behind pace
    return countText("YearlyGoalWidget", "%1 day(s) behind", "Yearly goal short status when behind pace",
                     std::llabs(d));
}

QString yearlyGoalHeader(const YearlyGoalProgress& progress)
{
    //: Yearly goal widget header, e.g. '2026 Step Goal'
    return tr("%1 Step Goal", "Yearly goal widget header, e.g. '2026 Step Goal'").arg(progress.year);
}

QString yearlyGoalStepsText(const YearlyGoalProgress& progress)
{
    return LocaleFormat::integer(progress.stepsThisYear);
}

QString yearlyGoalCompactSubtitle(const YearlyGoalProgress& progress)
{
    //: Yearly goal widget compact subtitle, e.g. 'of 3.65M'
    return tr("of %1", "Yearly goal widget compact subtitle, e.g. 'of 3.65M'")
        .arg(LocaleFormat::compactNumber(static_cast<double>(progress.goal)));
}

QString yearlyGoalSubtitle(const YearlyGoalProgress& progress)
{
    //: Yearly goal widget subtitle showing the target
    return tr("of %1 steps", "Yearly goal widget subtitle showing the target")
        .arg(LocaleFormat::integer(progress.goal));
}

double yearlyGoalBarFraction(const YearlyGoalProgress& progress)
{
    return std::clamp(progress.fraction, 0.0, 1.0);
}

double yearlyGoalMarkerOffset(const YearlyGoalProgress& progress, double width)
{
    return std::min(std::max(width * progress.onPaceFraction - 1.5, 0.0), std::max(width - 3, 0.0));
}

QString daysToReachGoal(const YearlyGoalProgress& progress)
{
    if (!progress.reachedDate)
        return QStringLiteral("-");
    const QDate day = DayCalendar::current().dayOf(*progress.reachedDate);
    return day.isValid() ? QString::number(day.dayOfYear()) : QStringLiteral("0");
}

QList<StatTile> yearlyGoalStatTiles(const YearlyGoalProgress& progress)
{
    if (progress.isReached) {
        return {{u'+' + LocaleFormat::integer(progress.stepsThisYear - progress.goal),
                 //: Stat tile label: extra steps beyond the goal
                 tr("steps past goal", "Stat tile label: extra steps beyond the goal")},
                {daysToReachGoal(progress),
                 //: Stat tile label: how many days it took to reach the goal
                 tr("days to reach it", "Stat tile label: how many days it took to reach the goal")}};
    }
    return {{LocaleFormat::integer(progress.stepsPerDayNeeded),
             //: Stat tile label: steps per day still needed
             tr("steps/day to finish", "Stat tile label: steps per day still needed")},
            {LocaleFormat::compactNumber(static_cast<double>(progress.projectedTotal)),
             //: Stat tile label: projected year-end total
             tr("projected total", "Stat tile label: projected year-end total")}};
}

} // namespace vexlo::widgets::charts
