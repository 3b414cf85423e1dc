/*
 * Decides which insight the dashboard section and the card line show, by handing both questions to
 * home::insightKind and translating its answer into the Content enum that QML can read. The two
 * public content functions differ only in the placement and the message they pass to contentOf.
 */
#include "app/home/dashboard/HomeInsightPresenter.h"

#include "app/foundation/RawTextEnum.h"
#include "app/home/dashboard/InsightContent.h"

namespace vexlo {
namespace {

// One rule for both places, the views' own (home::insightKind); the yearly goal can always be worked out.
HomeInsightPresenter::Content contentOf(home::InsightPlacement placement, HomeInsightMode mode, const QString& message,
                                        bool hasComparison)
{
    // The literal true says that the yearly goal is available; the mode goes in as its raw text
    // value.
    switch (home::insightKind(placement, {rawValue(mode), hasComparison, true, message})) {
    case home::InsightKind::message:
        return HomeInsightPresenter::Content::message;
    case home::InsightKind::comparison:
        return HomeInsightPresenter::Content::stepComparison;
    case home::InsightKind::yearlyGoal:
        return HomeInsightPresenter::Content::yearlyGoal;
    case home::InsightKind::none:
        // Leaving the switch here shares the final return, which also covers a value outside the
        // listed kinds.
        break;
    }
    return HomeInsightPresenter::Content::none;
}

} // namespace

HomeInsightPresenter::Content HomeInsightPresenter::dashboardContent(HomeInsightMode mode, bool hasComparison)
{
    return contentOf(home::InsightPlacement::dashboardSection, mode, {}, hasComparison);
}

HomeInsightPresenter::Content HomeInsightPresenter::cardContent(HomeInsightMode mode, const QString& message,
                                                                bool hasComparison)
{
    return contentOf(home::InsightPlacement::cardLine, mode, message, hasComparison);
}

double HomeInsightPresenter::messageFontSize(double width)
{
    return home::insightMessageFontSize(width);
}

} // namespace vexlo
