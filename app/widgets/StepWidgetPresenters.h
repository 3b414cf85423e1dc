#pragma once
// What the streak and today's-steps widget views show, as ready texts, colours and lengths: the views only bind.
#include "app/foundation/Units.h"
#include "app/settings/ColorThemePreset.h"
#include "app/settings/SettingsEnums.h"
#include "app/widgets/StreakWidgetData.h"

#include <QLocale>
#include <QVariantMap>

#include <optional>

namespace vexlo::widgets {

/// The entry of the streak views (small and medium) for `data` under `preset`.
QVariantMap streakWidgetEntry(const StreakWidgetData& data, ColorThemePreset preset, const QLocale& locale = QLocale());

/// What the today view is drawn from: the record's values and the settings it reads.
struct TodayStepCount
{
    std::optional<qint64> stepCount; ///< none while there is no reading
    double distance = 0;             ///< kilometres
    double calories = 0;             ///< kilocalories
    QString message;
    bool isWidget = true;
    UnitSystem unitSystem = UnitSystem::metric;
    qint64 stepGoal = 10000;
    HomeInsightMode homeInsightMode = HomeInsightMode::off;

    /// No reading yet, with the unit system, goal and home insight mode of the shared suite.
    static TodayStepCount fromSettings();
};

/// The entry of the today view (every family and the in-app card) under `preset`.
QVariantMap todayStepCountEntry(const TodayStepCount& today, ColorThemePreset preset);

} // namespace vexlo::widgets
