/*
 * Turns the raw values of one settings suite into a plain struct for the chart code. Reading
 * happens in read(), and the theme colours are normalised on the way. The two day lookups then
 * work from the fields already read and do not go back to the suite.
 */
#include "app/widgets/charts/ChartWidgetSettings.h"

#include "app/foundation/DayKey.h"
#include "app/foundation/HexColor.h"
#include "app/settings/Settings.h"
#include "app/steps/StepSettings.h"

namespace vexlo::widgets::charts {

// Uppercasing gives different spellings of a colour one text: "ED772F" and "#ed772f" both become
// "#ED772F", so the string comparisons in Fill and ThemeColors see them as equal. Alpha is dropped
// here, because opacity travels separately in Fill.
QString themeColorName(QStringView hex)
{
    return colorFromHex(hex).name(QColor::HexRgb).toUpper();
}

ThemeColors themeColors(ColorThemePreset preset, const DefaultsSuite& suite)
{
    if (preset == ColorThemePreset::custom) {
        return {themeColorName(Settings::customInProgressColorHex().read(suite)),
                themeColorName(Settings::customCompletedColorHex().read(suite)),
                themeColorName(Settings::customRestDayColorHex().read(suite))};
    }
    return {themeColorName(inProgressColorHex(preset)), themeColorName(completedColorHex(preset)),
            themeColorName(restDayColorHex(preset))};
}

ChartWidgetSettings ChartWidgetSettings::read(const DefaultsSuite& suite)
{
    ChartWidgetSettings settings;
    settings.stepGoal = Settings::stepGoal().read(suite);
    settings.goalChangeLog = Settings::goalChangeLog().read(suite);
    settings.restDays = Settings::restDays().read(suite);
    settings.weekStartsOn = Settings::weekStartsOn().read(suite);
    settings.unitSystem = Settings::unitSystem().read(suite);
    settings.yearlyStepGoal = Settings::yearlyStepGoal().read(suite);
    settings.theme = themeColors(Settings::colorThemePreset().read(suite), suite);
    return settings;
}

qint64 ChartWidgetSettings::goalOn(const QDateTime& date) const
{
    return StepSettings::goalInForce(dayKey(date), goalChangeLog, stepGoal);
}

bool ChartWidgetSettings::isRestDay(const QDateTime& date) const
{
    return restDays.contains(dayKey(date));
}

} // namespace vexlo::widgets::charts
