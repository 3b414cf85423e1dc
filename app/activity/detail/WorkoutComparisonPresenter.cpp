/*
 * Turns the stored inputs (workout, earlier workouts, effort scores, current effort) into the
 * rows, count, subtitle and colour that QML reads. Each input setter stores its value, announces
 * it and calls refresh(), which rebuilds everything from the stored inputs. A change of unit
 * system or appearance takes the same path, so no result is patched piecemeal.
 */
#include "app/activity/detail/WorkoutComparisonPresenter.h"

#include "app/activity/WorkoutKindStyle.h"
#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/activity/list/WorkoutListModel.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"

#include <QCoreApplication>

namespace vexlo::activity {
QVariantMap comparisonRowValue(const WorkoutComparisonRow& row)
{
    QVariantList bars;
    for (double height : row.barHeights)
        bars.append(height);
    return {
        {QStringLiteral("id"), row.id},
        {QStringLiteral("label"), row.label},
        {QStringLiteral("averageValue"), row.averageValue},
        {QStringLiteral("unit"), row.unit},
        {QStringLiteral("delta"), row.delta},
        {QStringLiteral("isIncrease"), row.isIncrease},
        {QStringLiteral("isNegligible"), row.isNegligible},
        {QStringLiteral("deltaColorName"), deltaColor(row)},
        {QStringLiteral("barHeights"), bars},
        {QStringLiteral("accessibilityLabel"), rowAccessibilityLabel(row)},
    };
}

// The callback runs refresh(), which writes the other members; settings_ is declared last in the
// class, so it is built after them and destroyed before them.
WorkoutComparisonPresenter::WorkoutComparisonPresenter(QObject* parent)
    : QObject(parent), settings_(this, {&SettingsManager::unitSystemChanged}, [this] { refresh(); })
{
}

void WorkoutComparisonPresenter::setSettings(SettingsManager* settings)
{
    // What it shows is read from the settings themselves; the manager only says when to read again.
    if (settings_.follow(settings))
        Q_EMIT settingsChanged();
}

void WorkoutComparisonPresenter::setDark(bool dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    Q_EMIT darkChanged();
    refresh();
}

// Unlike setDark(), the input setters don't compare with the old value: inputsChanged goes out on
// every call, and refresh() decides whether the results differ.
void WorkoutComparisonPresenter::setWorkout(const QVariant& value)
{
    workout_ = plainValue(value);
    Q_EMIT inputsChanged();
    refresh();
}

void WorkoutComparisonPresenter::setPreviousWorkouts(const QVariant& value)
{
    previousWorkouts_ = plainValue(value);
    Q_EMIT inputsChanged();
    refresh();
}

void WorkoutComparisonPresenter::setPreviousEffortScores(const QVariant& value)
{
    previousEffortScores_ = plainValue(value);
    Q_EMIT inputsChanged();
    refresh();
}

void WorkoutComparisonPresenter::setEffort(const QVariant& value)
{
    effort_ = plainValue(value);
    Q_EMIT inputsChanged();
    refresh();
}

QString WorkoutComparisonPresenter::title()
{
    //: Workout comparison section title
    return QCoreApplication::translate("WorkoutComparison", "Comparison", "Workout comparison section title");
}

void WorkoutComparisonPresenter::refresh()
{
    QVariantList rows;
    int count = 0;
    QString subtitle;
    QColor color;
    // If no workout can be read, the locals stay empty, so rows, count and subtitle are cleared
    // and the colour becomes an invalid QColor.
    if (const auto workout = workoutFromValue(workout_)) {
        // Without an effort both scores are passed as nullopt, which drops this workout's stored
        // entry instead of falling back to it.
        const auto effort = effortFromValue(effort_);
        const EffortScores scores = comparisonEffortScores(effortScoresFromValues(previousEffortScores_), workout->id,
                                                           effort ? effort->score : std::nullopt,
                                                           effort ? effort->estimatedScore : std::nullopt);
        const auto [built, used] =
            makeComparisonRows(*workout, workoutsFromValues(previousWorkouts_), Settings::unitSystem().read(), scores);
        for (const WorkoutComparisonRow& row : built)
            rows.append(comparisonRowValue(row));
        count = used;
        subtitle = comparisonSubtitle(used, comparisonActivityName(*workout));
        color = workoutKindColor(workoutTypeOrOther(workout->workoutType), dark_);
    }
    // Must run before the moves below empty the locals. The four values share one signal, sent
    // only after all are assigned, so a handler never sees new rows with an old count.
    if (rows == rows_ && count == count_ && subtitle == subtitle_ && color == kindColor_)
        return;
    rows_ = std::move(rows);
    count_ = count;
    subtitle_ = std::move(subtitle);
    kindColor_ = color;
    Q_EMIT valuesChanged();
}

} // namespace vexlo::activity
