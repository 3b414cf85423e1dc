/*
 * Turns the stored goal log into lists of maps for QML, with each coordinate already scaled to the
 * unit square. The rebuild reads the log and the clock once, takes points and tick positions from
 * the staircase functions and the vertical scale from goalAxis, then replaces all three lists and
 * announces them with one signal. The settings manager serves here as a source of change signals;
 * the values themselves are read through the Settings keys.
 */
#include "app/preferences/goals/GoalStaircaseModel.h"

#include "app/foundation/HexColor.h"
#include "app/preferences/goals/GoalStaircase.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"

#include <algorithm>

namespace vexlo::preferences {

GoalAxis goalAxis(qint64 highestGoal)
{
    // The floor of 1000 keeps the top above zero, so the rebuild can divide by it. A highest goal
    // of 0 gives step 500 and top 2000.
    const qint64 highest = std::max<qint64>(highestGoal, 1000);
    // Four intervals of a step from 1, 2 and 5 times a power of ten, the smallest that reaches the goal.
    for (qint64 scale = 100;; scale *= 10) {
        // For 10000 the tops 4000 and 8000 fall short and 20000 is taken, with step 5000. Equality
        // is enough: 8000 gets top 8000, and its point lies at y = 1.
        for (const qint64 factor : {1, 2, 5}) {
            const qint64 step = factor * scale;
            if (step * 4 >= highest)
                return {step * 4, step};
        }
    }
}

GoalStaircaseModel::GoalStaircaseModel(QObject* parent) : QObject(parent) {}

void GoalStaircaseModel::setSettings(SettingsManager* settings)
{
    if (settings_ == settings)
        return;
    // Dropping both handles first keeps a replaced manager from still triggering rebuilds.
    disconnect(logConnection_);
    disconnect(themeConnection_);
    settings_ = settings;
    if (settings_) {
        logConnection_ = connect(settings_, &SettingsManager::goalChangeLogChanged, this, &GoalStaircaseModel::rebuild);
        themeConnection_ =
            connect(settings_, &SettingsManager::colorThemePresetChanged, this, &GoalStaircaseModel::accentChanged);
    }
    Q_EMIT accentChanged();
    Q_EMIT settingsChanged();
    rebuild();
}

QColor GoalStaircaseModel::accent() const
{
    return colorFromHex(completedColorHex(Settings::colorThemePreset().read()));
}

void GoalStaircaseModel::rebuild()
{
    const QDateTime now = Clock::now();
    const QList<GoalStaircasePoint> staircase = goalStaircasePoints(Settings::goalChangeLog().read(), now);
    points_.clear();
    dateTicks_.clear();
    goalTicks_.clear();
    if (!staircase.isEmpty()) {
        const qint64 first = staircase.first().displayDate.toMSecsSinceEpoch();
        // At least one millisecond, so points that share a moment never cause a division by zero.
        const qint64 span = std::max<qint64>(staircase.last().displayDate.toMSecsSinceEpoch() - first, 1);
        // A single point sits in the middle.
        const auto xOf = [&](const QDateTime& date) {
            // Points on days 0, 10 and 40 land at 0, 0.25 and 1.
            return staircase.size() == 1 ? 0.5 : static_cast<double>(date.toMSecsSinceEpoch() - first) / span;
        };
        qint64 highest = 0;
        for (const GoalStaircasePoint& point : staircase)
            highest = std::max(highest, point.goal);
        const GoalAxis axis = goalAxis(highest);
        const QString lastDate = staircase.last().date;
        for (const GoalStaircasePoint& point : staircase) {
            points_.append(QVariantMap{{QStringLiteral("x"), xOf(point.displayDate)},
                                       {QStringLiteral("y"), static_cast<double>(point.goal) / axis.top},
                                       {QStringLiteral("goal"), point.goal},
                                       {QStringLiteral("date"), point.date},
                                       {QStringLiteral("last"), point.date == lastDate}});
        }
        for (const int index : goalStaircaseTickIndices(static_cast<int>(staircase.size()))) {
            const QDateTime date = staircase.at(index).displayDate;
            dateTicks_.append(
                QVariantMap{{QStringLiteral("x"), xOf(date)}, {QStringLiteral("label"), goalDateLabel(date, now)}});
        }
        // The top is four steps, so five marks come out, at y 0, 0.25, 0.5, 0.75 and 1.
        for (qint64 value = 0; value <= axis.top; value += axis.step) {
            goalTicks_.append(QVariantMap{{QStringLiteral("y"), static_cast<double>(value) / axis.top},
                                          {QStringLiteral("label"), goalAxisLabel(value)}});
        }
    }
    // Sent for an empty log too, so that the view lets go of the points it drew before.
    Q_EMIT chartChanged();
}

} // namespace vexlo::preferences
