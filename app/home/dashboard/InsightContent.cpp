#include "app/home/dashboard/InsightContent.h"

#include "app/settings/SettingsEnums.h"
#include "platform/core/Assign.h"

#include <QCoreApplication>

#include <algorithm>

namespace vexlo::home {
namespace {

HomeInsightMode modeOf(const QString& raw)
{
    return fromRawValue<HomeInsightMode>(raw).value_or(HomeInsightMode::motivationalMessage);
}

} // namespace

InsightKind insightKind(InsightPlacement placement, const InsightInputs& inputs)
{
    switch (modeOf(inputs.mode)) {
    case HomeInsightMode::off:
        return InsightKind::none;
    case HomeInsightMode::motivationalMessage:
        return placement == InsightPlacement::cardLine && !inputs.message.isEmpty() ? InsightKind::message
                                                                                    : InsightKind::none;
    case HomeInsightMode::stepComparison:
        return inputs.hasComparison ? InsightKind::comparison : InsightKind::none;
    case HomeInsightMode::yearlyGoal:
        return inputs.hasYearlyProgress ? InsightKind::yearlyGoal : InsightKind::none;
    }
    return InsightKind::none;
}

bool insightOpensPicker(InsightPlacement placement, const QString& mode)
{
    const HomeInsightMode insight = modeOf(mode);
    if (placement == InsightPlacement::cardLine)
        return insight != HomeInsightMode::off;
    return insight == HomeInsightMode::stepComparison || insight == HomeInsightMode::yearlyGoal;
}

qreal insightMessageFontSize(qreal width)
{
    // Raised to the floor first, then lowered to the ceiling; the floor comes first in max so that a width
    // that is no number (a view not laid out yet) gives the floor rather than NaN.
    return std::min<qreal>(std::max<qreal>(16, 0.05 * width), 24);
}

void InsightContent::setPlacement(Placement value)
{
    if (assign(placement_, value))
        Q_EMIT changed();
}

void InsightContent::setMode(const QString& value)
{
    if (assign(inputs_.mode, value))
        Q_EMIT changed();
}

void InsightContent::setHasComparison(bool value)
{
    if (assign(inputs_.hasComparison, value))
        Q_EMIT changed();
}

void InsightContent::setHasYearlyProgress(bool value)
{
    if (assign(inputs_.hasYearlyProgress, value))
        Q_EMIT changed();
}

void InsightContent::setMessage(const QString& value)
{
    if (assign(inputs_.message, value))
        Q_EMIT changed();
}

void InsightContent::setWidth(qreal value)
{
    if (assign(width_, value))
        Q_EMIT changed();
}

QString insightAccessibleName(InsightKind kind, const QString& message)
{
    QString shown;
    switch (kind) {
    case InsightKind::none:
        return {};
    case InsightKind::message:
        shown = message;
        break;
    case InsightKind::comparison:
        //: Accessibility: the home insight that compares the period's steps with the average
        shown = QCoreApplication::translate("InsightContent", "Steps against your average");
        break;
    case InsightKind::yearlyGoal:
        //: Accessibility: the home insight that shows the year's steps against the yearly goal
        shown = QCoreApplication::translate("InsightContent", "Yearly goal progress");
        break;
    }
    //: Accessibility label of the home insight, a button that opens the insight picker; %1 is what it shows
    return QCoreApplication::translate("InsightContent", "Insight: %1").arg(shown);
}

QString InsightContent::accessibleName() const
{
    return insightAccessibleName(insightKind(cppPlacement(), inputs_), inputs_.message);
}

InsightContent::Kind InsightContent::kind() const
{
    switch (insightKind(cppPlacement(), inputs_)) {
    case InsightKind::none:
        return None;
    case InsightKind::message:
        return Message;
    case InsightKind::comparison:
        return Comparison;
    case InsightKind::yearlyGoal:
        return YearlyGoal;
    }
    return None;
}

ModePickerModel::Options InsightContent::pickerOptions() const
{
    return placement_ == CardLine ? ModePickerModel::InsightLineModes : ModePickerModel::DashboardInsightModes;
}

InsightPlacement InsightContent::cppPlacement() const
{
    return placement_ == CardLine ? InsightPlacement::cardLine : InsightPlacement::dashboardSection;
}

} // namespace vexlo::home
