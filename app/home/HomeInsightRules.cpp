#include "app/home/HomeInsightRules.h"

#include <algorithm>

namespace vexlo {

HomeInsightRules::Content HomeInsightRules::dashboardContent(HomeInsightMode mode, bool hasComparison)
{
    switch (mode) {
    case HomeInsightMode::stepComparison:
        return hasComparison ? Content::stepComparison : Content::none;
    case HomeInsightMode::yearlyGoal:
        return Content::yearlyGoal;
    case HomeInsightMode::off:
    case HomeInsightMode::motivationalMessage:
        break;
    }
    return Content::none;
}

HomeInsightRules::Content HomeInsightRules::cardContent(HomeInsightMode mode, const QString& message,
                                                        bool hasComparison)
{
    switch (mode) {
    case HomeInsightMode::motivationalMessage:
        return message.isEmpty() ? Content::none : Content::message;
    case HomeInsightMode::stepComparison:
        return hasComparison ? Content::stepComparison : Content::none;
    case HomeInsightMode::yearlyGoal:
        return Content::yearlyGoal;
    case HomeInsightMode::off:
        break;
    }
    return Content::none;
}

double HomeInsightRules::messageFontSize(double width)
{
    // Raised to the floor first, then lowered to the ceiling; the floor comes first in max so that a width
    // that is no number (a view not laid out yet) gives the floor rather than NaN.
    return std::min(std::max(16.0, 0.05 * width), 24.0);
}

} // namespace vexlo
