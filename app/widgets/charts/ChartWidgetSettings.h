#pragma once
// What the chart widgets read of the shared settings, taken from one suite in one go: the widget host runs in a
// process of its own and reads the app-group suite the app writes.
#include "app/foundation/Units.h"
#include "app/settings/ColorThemePreset.h"
#include "app/settings/GoalChangeEntry.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

namespace vexlo {
class DefaultsSuite;
}

namespace vexlo::widgets::charts {

/// A fill as the widget views draw it: a colour by name and an opacity. `color` is a system colour name
/// ("systemGray") that looks different in light and dark, or "#RRGGBB" of a theme colour; empty is clear.
struct Fill
{
    QString color;
    double opacity = 1;

    static Fill clear() { return {}; }
    static Fill system(const char* name, double opacity = 1) { return {QString::fromLatin1(name), opacity}; }
    bool isClear() const { return color.isEmpty() || opacity <= 0; }
    bool operator==(const Fill&) const = default;
};

/// The three colours of the chosen colour theme, as "#RRGGBB".
struct ThemeColors
{
    QString inProgress;
    QString completed;
    QString restDay;

    Fill inProgressFill(double opacity = 1) const { return {inProgress, opacity}; }
    Fill completedFill(double opacity = 1) const { return {completed, opacity}; }
    Fill restDayFill(double opacity = 1) const { return {restDay, opacity}; }
    bool operator==(const ThemeColors&) const = default;
};

/// The settings every chart widget draws with, as stored when they were read.
struct ChartWidgetSettings
{
    qint64 stepGoal = 10000;
    QList<GoalChangeEntry> goalChangeLog;
    QSet<QString> restDays;
    QString weekStartsOn = QStringLiteral("Sunday");
    UnitSystem unitSystem = UnitSystem::metric;
    qint64 yearlyStepGoal = 3650000;
    ThemeColors theme;

    /// Reads every field from `suite`, each falling back to its key's default.
    static ChartWidgetSettings read(const DefaultsSuite& suite);

    /// The goal in force on the calendar day of `date`: the latest goal change not after that day, else `stepGoal`.
    qint64 goalOn(const QDateTime& date) const;
    /// Whether the calendar day of `date` is a stored rest day.
    bool isRestDay(const QDateTime& date) const;
};

/// The theme's colours; the custom theme takes its three stored hex texts from `suite`.
ThemeColors themeColors(ColorThemePreset preset, const DefaultsSuite& suite);
/// "#RRGGBB" of a stored hex text ("ED772F", "#ed772f", "FFF"), read as the settings read it.
QString themeColorName(QStringView hex);

} // namespace vexlo::widgets::charts
