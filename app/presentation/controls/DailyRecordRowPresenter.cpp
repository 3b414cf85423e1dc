/*
 * Turns a day's raw numbers into the texts, ring progress and spoken label of one row. Each setter
 * cleans its value and stores it, then calls `refresh`, which resolves the goal, has
 * `dailyRecordRowValues` compute the content and picks the ring's colour. A change in the followed
 * settings leads to the same `refresh`. `valuesChanged` goes out only when the content or the
 * colour differs from what is held, so repeated refreshes cost the view nothing.
 */
#include "app/presentation/controls/DailyRecordRowPresenter.h"
#include "app/foundation/CountText.h"

#include "app/foundation/HexColor.h"
#include "app/presentation/GoalColors.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/settings/StepGoalHistory.h"
#include "platform/core/Clock.h"
#include "platform/core/LocaleFormat.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace vexlo::presentation {

namespace {

QString text(const char* source, const char* comment)
{
    return QCoreApplication::translate("DailyRecordRow", source, comment);
}

/// A finite number from QML; NaN and infinities read as 0.
double finite(double value)
{
    // Besides spoiling the arithmetic, a stored NaN would differ from itself, so the equality
    // checks in `assign` and `refresh` would report a change each time.
    return std::isfinite(value) ? value : 0;
}

// What the row is drawn from: the goal colours, the unit system and the goals.
std::vector<SettingsFollower::Signal> settingsSignals()
{
    // Starts from the goal colours' own signals, so a theme change reaches `refresh` by the same
    // path as a new unit or goal.
    std::vector<SettingsFollower::Signal> watched = goalColorSignals();
    watched.insert(watched.end(), {&SettingsManager::unitSystemChanged, &SettingsManager::goalChangeLogChanged,
                                   &SettingsManager::stepGoalChanged});
    return watched;
}

} // namespace

DailyRecordRowValues dailyRecordRowValues(const DailyRecordInput& input, QDate today, UnitSystem units)
{
    DailyRecordRowValues values;
    // Without a valid date the day's number and label stay empty and `isToday` stays false, while
    // the steps, distance and calories are still filled in.
    if (input.date.isValid()) {
        const CalendarSettings calendar = Calendar::current();
        // The day is turned into a moment in the calendar's own time zone, the one it is formatted
        // with; another zone could name the neighbouring day.
        const QDateTime moment = input.date.startOfDay(calendar.timeZone);
        values.dayNumberText = LocaleFormat::datePattern(moment, u"d", calendar);
        values.dayLabel = LocaleFormat::datePattern(moment, input.showMonth ? u"MMMM" : u"EEE", calendar);
        values.isToday = input.date == today;
    }
    //: The step count of a day row
    values.stepCountText =
        QCoreApplication::translate("DailyRecordRow", "%1").arg(LocaleFormat::integer(input.stepCount));
    values.distanceText = QString::asprintf("%.2f", distanceFromKilometers(units, input.distance));
    values.distanceUnit = distanceUnitName(units);
    values.caloriesText = QString::asprintf("%.0f", input.calories);
    // A given progress wins even if it disagrees with the steps and goal. Otherwise 6000 steps of
    // 8000 give 0.75, and the lower limit of 1 on the goal rules out a division by zero.
    values.goalProgress = input.progress >= 0 ? input.progress
                                              : static_cast<double>(input.stepCount) /
                                                    static_cast<double>(std::max<qint64>(input.goal, 1));
    // Only the arc is capped: 12000 steps of 8000 keep a `goalProgress` of 1.5 but draw a full
    // ring of 1.
    values.ringProgress = std::clamp(values.goalProgress, 0.0, 1.0);
    values.isGoalReached = values.goalProgress >= 1;

    // The parts are gathered in a list so that those that don't apply drop out without leaving a
    // stray comma in the joined label.
    QStringList spoken;
    if (input.date.isValid()) {
        const CalendarSettings calendar = Calendar::current();
        spoken.append(LocaleFormat::dateSkeleton(input.date.startOfDay(calendar.timeZone), u"EEEEMMMMd", calendar));
    }
    if (values.isToday)
        spoken.append(text("Today", "today indicator"));
    spoken.append(countText("DailyRecordRow", "%1 step(s)", "Day row, spoken: the day's step count", input.stepCount,
                            LocaleFormat::integer(input.stepCount)));
    spoken.append(values.distanceText + QLatin1Char(' ') + values.distanceUnit);
    spoken.append(text("%1 calories", "Day row, spoken: the day's calories").arg(values.caloriesText));
    if (values.isGoalReached)
        spoken.append(text("Goal reached", "Day row, spoken: the day reached its step goal"));
    if (input.isRestDay)
        spoken.append(text("Rest day", "Day row, spoken: the day is a rest day"));
    if (input.hasWorkout)
        spoken.append(text("Workout", "Day row, spoken: the day had a workout"));
    values.accessibilityLabel = spoken.join(QStringLiteral(", "));
    return values;
}

// `settings_` is the last member declared, so it is built after the fields that its callback reads
// through `refresh`. The call in the body gives the row content before any property is set.
DailyRecordRowPresenter::DailyRecordRowPresenter(QObject* parent)
    : QObject(parent), settings_(this, settingsSignals(), [this] { refresh(); })
{
    refresh();
}

void DailyRecordRowPresenter::setSettings(SettingsManager* settings)
{
    // When `follow` returns false, neither a signal nor a refresh follows.
    if (!settings_.follow(settings))
        return;
    Q_EMIT settingsChanged();
    // The ring's colours are taken from the manager, so a new one can change them with no input
    // touched.
    refresh();
}

// Common path of the plain inputs: an equal value stops here, so a binding that writes the same
// value again causes no signal and no recomputation.
template <typename T> void DailyRecordRowPresenter::assign(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT inputsChanged();
    refresh();
}

void DailyRecordRowPresenter::setDate(const QDateTime& value)
{
    if (value == dateInput_)
        return;
    // The moment is kept as given for the getter, and the day derived from it for the row. Moving
    // from 09:00 to 17:00 on one day emits `inputsChanged`, but the content stays equal.
    dateInput_ = value;
    date_ = calendarDayOf(QVariant(value));
    Q_EMIT inputsChanged();
    refresh();
}

void DailyRecordRowPresenter::setStepCount(double value)
{
    const double steps = finite(value);
    // Negative counts become 0. The upper limit keeps the cast within qint64 and, being below
    // 2^53, lets the getter return the count exactly as a double.
    assign(stepCount_, steps > 0 ? static_cast<qint64>(std::min(steps, 9.0e15)) : qint64(0));
}

void DailyRecordRowPresenter::setGoal(double value)
{
    assign(goal_, finite(value));
}

void DailyRecordRowPresenter::setProgress(double value)
{
    // A non-finite progress becomes -1 rather than 0: 0 would be taken as a real result and show
    // an empty ring, while -1 makes the row divide for itself.
    assign(progress_, std::isfinite(value) ? value : -1.0);
}

void DailyRecordRowPresenter::setIsRestDay(bool value)
{
    assign(isRestDay_, value);
}

void DailyRecordRowPresenter::setHasWorkout(bool value)
{
    assign(hasWorkout_, value);
}

void DailyRecordRowPresenter::setDistance(double value)
{
    assign(distance_, finite(value));
}

void DailyRecordRowPresenter::setCalories(double value)
{
    assign(calories_, finite(value));
}

void DailyRecordRowPresenter::setShowMonth(bool value)
{
    assign(showMonth_, value);
}

void DailyRecordRowPresenter::refresh()
{
    DailyRecordInput input;
    input.date = date_;
    input.stepCount = stepCount_;
    input.distance = distance_;
    input.calories = calories_;
    input.isRestDay = isRestDay_;
    input.hasWorkout = hasWorkout_;
    input.showMonth = showMonth_;
    input.progress = progress_;
    // The creator's goal counts from 1 up; a fraction such as 0.5 would be cut to 0 by the cast,
    // so it falls through to the lookup. A dated row uses the goal of its own day, so a later goal
    // change doesn't rewrite past days. With no valid date the current goal serves, at least 1.
    if (goal_ >= 1)
        input.goal = static_cast<qint64>(std::min(goal_, 9.0e15));
    else if (date_.isValid())
        input.goal = StepGoalHistory::goal(Calendar::startOfDay(date_), Settings::goalChangeLog().read());
    else
        input.goal = std::max<qint64>(Settings::stepGoal().read(), 1);

    // Today is read from the clock at each refresh, so `isToday` is as fresh as the last input or
    // settings change.
    DailyRecordRowValues next =
        dailyRecordRowValues(input, Calendar::dayOf(Clock::now()), Settings::unitSystem().read());
    const GoalColors colors = GoalColors::of(settings_.manager());
    const QColor ring = next.isGoalReached ? colors.completed : colors.inProgress;
    // The colour is compared separately because it isn't part of the values: a theme change may
    // alter it alone.
    if (next == values_ && ring == ringColor_)
        return;
    // Both fields are stored before the signal, so a handler never reads new texts with the old
    // colour.
    values_ = std::move(next);
    ringColor_ = ring;
    Q_EMIT valuesChanged();
}

} // namespace vexlo::presentation
