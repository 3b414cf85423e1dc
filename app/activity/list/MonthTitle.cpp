/*
 * Builds a month's title from a date skeleton, leaving the order of its fields to the locale.
 */
#include "app/activity/list/MonthTitle.h"

#include "platform/core/LocaleFormat.h"

namespace vexlo::activity {

QString monthTitle(const QDateTime& monthDate)
{
    return LocaleFormat::dateSkeleton(monthDate, u"yMMMM");
}

} // namespace vexlo::activity
