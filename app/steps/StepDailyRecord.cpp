/*
 * Creates day records and chooses their encouraging text from the steps and a goal.
 */
#include "app/steps/StepDailyRecord.h"

#include "app/foundation/SaturatingMath.h"
#include "app/steps/StepMessages.h"
#include "app/steps/StepSettings.h"

namespace vexlo {

StepDailyRecord StepDailyRecord::make(const QDateTime& date)
{
    StepDailyRecord record;
    record.id = QUuid::createUuid();
    record.date = date;
    return record;
}

QString StepDailyRecord::messageText() const
{
    return messageText(StepSettings::stepGoal());
}

QString StepDailyRecord::messageText(qint64 goal) const
{
    std::optional<qint64> extra;
    std::optional<qint64> remaining;
    // With a goal of 10,000, 12,000 steps give 2,000 extra and 9,700 give 300 remaining; exactly
    // 10,000 gives neither.
    if (stepCount > goal)
        extra = saturatingSubtract(stepCount, goal);
    else if (stepCount < goal)
        remaining = saturatingSubtract(goal, stepCount);
    // The stored key is first checked against this goal, so the wording fits the figures passed
    // with it.
    return EncouragingMessages::localizedText(StepMessages::shownDailyKey(messageKey, stepCount, goal), goal, extra,
                                              remaining);
}

EncouragingMessageKey StepDailyRecord::legacyMessageKey(QStringView legacyText, qint64 stepCount, qint64 goal)
{
    if (legacyText.isEmpty())
        return EncouragingMessageKey::empty;
    // Dividing as doubles keeps a goal of 0 from being an integer division by zero. For example,
    // 4,000 of 10,000 is 0.4, which selects `dailyHalfwayToGoal`. The text itself matters only by
    // being empty or not.
    const double ratio = static_cast<double>(stepCount) / static_cast<double>(goal);
    // The first key of the band; NaN and infinity fall through to the last.
    if (ratio < 0.25)
        return EncouragingMessageKey::dailyJourneyStarts;
    if (ratio < 0.5)
        return EncouragingMessageKey::dailyHalfwayToGoal;
    if (ratio < 0.75)
        return EncouragingMessageKey::dailySeventyFivePercent;
    if (ratio < 1.0)
        return EncouragingMessageKey::dailySoCloseRemaining;
    if (ratio < 1.5)
        return EncouragingMessageKey::dailyGoalCrushed;
    return EncouragingMessageKey::dailyLegendaryExtra;
}

} // namespace vexlo
