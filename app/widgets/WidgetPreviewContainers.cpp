#include "app/widgets/WidgetPreviewContainers.h"

#include "app/foundation/DayCalendar.h"
#include "app/settings/Settings.h"
#include "app/widgets/StepWidgetPresenters.h"
#include "app/widgets/StreakWidgetData.h"
#include "platform/core/Clock.h"

namespace vexlo::widgets {

QVariantMap WidgetPreview::toVariantMap() const
{
    return {{QStringLiteral("view"), view},
            {QStringLiteral("family"), familyName(family)},
            {QStringLiteral("entry"), entry}};
}

StepDailyRecord todayOrSampleRecord(const QList<StepDailyRecord>& records, const QDateTime& now)
{
    const DayCalendar calendar = DayCalendar::current();
    for (const StepDailyRecord& record : records) {
        if (calendar.isSameDay(record.date, now))
            return record;
    }
    StepDailyRecord sample = StepDailyRecord::make(now);
    sample.stepCount = 12345;
    sample.distance = 9.17;
    sample.messageKey = EncouragingMessageKey::dailyGoalCrushed;
    return sample;
}

std::optional<WidgetPreview> stepWidgetPreview(const QString& container, const QList<StepDailyRecord>& records,
                                               int streakCount, qint64 todaySteps)
{
    const ColorThemePreset preset = Settings::colorThemePreset().read();
    if (container == QLatin1String("TodayStepCountWidgetContainer")) {
        const StepDailyRecord record = todayOrSampleRecord(records, Clock::now());
        TodayStepCount today = TodayStepCount::fromSettings();
        today.stepCount = record.stepCount;
        today.distance = record.distance;
        today.calories = record.calories;
        // The settings screen shows the card without its message.
        today.isWidget = false;
        return WidgetPreview{QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/StepWidgets/TodayStepCountWidgetView.qml")),
                             WidgetFamily::Small, todayStepCountEntry(today, preset)};
    }
    const bool small = container == QLatin1String("StreakWidgetSmallViewContainer");
    if (small || container == QLatin1String("StreakWidgetMediumViewContainer")) {
        const StreakWidgetData data = buildStreakWidgetData(streakCount, todaySteps, streakDayRecords(records));
        return WidgetPreview{QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/StepWidgets/StreakWidgetView.qml")),
                             small ? WidgetFamily::Small : WidgetFamily::Medium, streakWidgetEntry(data, preset)};
    }
    return std::nullopt;
}

} // namespace vexlo::widgets
