#include "app/presentation/charts/YearlyGoalInsightPresenter.h"

#include "app/foundation/HexColor.h"
#include "app/foundation/SaturatingMath.h"
#include "app/presentation/GoalColors.h"
#include "app/settings/ColorThemePreset.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>

#include <algorithm>

namespace vexlo::presentation {

QString daysToReachText(const std::optional<QDateTime>& reachedDate, const DayCalendar& calendar)
{
    if (!reachedDate)
        return QStringLiteral("-");
    const QDate day = calendar.dayOf(*reachedDate);
    return QString::number(day.isValid() ? day.dayOfYear() : 0);
}

YearlyGoalInsightTiles yearlyGoalInsightTiles(const YearlyGoalProgress& progress, const DayCalendar& calendar)
{
    if (progress.isReached) {
        return {
            QStringLiteral("+") + LocaleFormat::integer(saturatingSubtract(progress.stepsThisYear, progress.goal)),
            //: Yearly goal insight: label under the number of extra steps walked beyond the yearly goal
            QCoreApplication::translate("YearlyGoalInsightView", "steps past goal"),
            daysToReachText(progress.reachedDate, calendar),
            //: Yearly goal insight: label under the number of days it took to reach the yearly goal
            QCoreApplication::translate("YearlyGoalInsightView", "days to reach it"),
        };
    }
    return {
        LocaleFormat::integer(progress.stepsPerDayNeeded),
        //: Yearly goal insight: label under the steps per day still needed to reach the yearly goal
        QCoreApplication::translate("YearlyGoalInsightView", "steps/day to finish"),
        LocaleFormat::compactNumber(static_cast<double>(progress.projectedTotal)),
        //: Yearly goal insight: label under the total steps projected for the end of the year
        QCoreApplication::translate("YearlyGoalInsightView", "projected total"),
    };
}

double yearlyGoalFillFraction(double fraction)
{
    if (std::isnan(fraction))
        return 0;
    return std::clamp(fraction, 0.0, 1.0);
}

double onPaceMarkerOffset(double onPaceFraction, double width)
{
    // min(max(...), width - 2) as written, so a bar narrower than the marker puts it at width - 2.
    return std::min(std::max(width * onPaceFraction - 1, 0.0), width - 2);
}

YearlyGoalInsightPresenter::YearlyGoalInsightPresenter(QObject* parent)
    : QObject(parent), follower_(this, goalColorSignals(), [this] { updateAccent(); })
{
    tiles_ = yearlyGoalInsightTiles(progress_);
    updateAccent();
}

void YearlyGoalInsightPresenter::setSettingsObject(QObject* settings)
{
    if (!follower_.follow(qobject_cast<SettingsManager*>(settings)))
        return;
    updateAccent();
    Q_EMIT settingsManagerChanged();
}

void YearlyGoalInsightPresenter::setProgress(const YearlyGoalProgress& progress)
{
    if (progress_ == progress)
        return;
    progress_ = progress;
    tiles_ = yearlyGoalInsightTiles(progress_);
    Q_EMIT progressChanged();
    updateAccent();
}

void YearlyGoalInsightPresenter::setProgressVariant(const QVariant& progress)
{
    setProgress(progress.canConvert<YearlyGoalProgress>() ? progress.value<YearlyGoalProgress>()
                                                          : YearlyGoalProgress{});
}

void YearlyGoalInsightPresenter::updateAccent()
{
    const ColorThemePreset preset = Settings::colorThemePreset().read();
    const QColor accent = colorFromHex(progress_.isReached ? completedColorHex(preset) : inProgressColorHex(preset));
    if (accent == accent_)
        return;
    accent_ = accent;
    Q_EMIT accentColorChanged();
}

} // namespace vexlo::presentation
