/*
 * Answers the same insight questions as HomeInsightPresenter with a Content enum of its own:
 * contentOf asks home::insightKind and maps the result, and the public functions supply the
 * placement and the message. The mapping matches the presenter's case for case, so a new insight
 * kind needs a case in both.
 */
#include "app/home/dashboard/HomeInsightRules.h"

#include "app/foundation/RawTextEnum.h"
#include "app/home/dashboard/InsightContent.h"

namespace vexlo {
namespace {

// One rule for both places, the views' own (home::insightKind); the yearly goal can always be worked out.
HomeInsightRules::Content contentOf(home::InsightPlacement placement, HomeInsightMode mode, const QString& message,
                                    bool hasComparison)
{
    // Only the comparison's availability comes from the caller; the yearly goal's is fixed to
    // true.
    switch (home::insightKind(placement, {rawValue(mode), hasComparison, true, message})) {
    case home::InsightKind::message:
        return HomeInsightRules::Content::message;
    case home::InsightKind::comparison:
        return HomeInsightRules::Content::stepComparison;
    case home::InsightKind::yearlyGoal:
        return HomeInsightRules::Content::yearlyGoal;
    case home::InsightKind::none:
        break;
    }
    return HomeInsightRules::Content::none;
}

} // namespace

HomeInsightRules::Content HomeInsightRules::dashboardContent(HomeInsightMode mode, bool hasComparison)
{
    return contentOf(home::InsightPlacement::dashboardSection, mode, {}, hasComparison);
}

HomeInsightRules::Content HomeInsightRules::cardContent(HomeInsightMode mode, const QString& message,
                                                        bool hasComparison)
{
    return contentOf(home::InsightPlacement::cardLine, mode, message, hasComparison);
}

double HomeInsightRules::messageFontSize(double width)
{
    // Sharing this function with HomeInsightPresenter keeps both classes at the same size for the
    // same width.
    return home::insightMessageFontSize(width);
}

} // namespace vexlo
