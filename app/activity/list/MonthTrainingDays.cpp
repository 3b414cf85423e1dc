/*
 * Sorts a month's workouts into days, pads the days into whole weeks and offers the cells to QML
 * as one flat list. dayWorkouts groups by date and picks each day's dominant workout,
 * calendarWeeks adds the blank cells around them, and MonthTrainingDaysModel::rebuild flattens the
 * weeks. A new month, another workout list, a change within that list or a new week start all lead
 * to rebuild, which resets the model only when the cells differ. A change of appearance leaves the
 * cells alone and announces just the colour roles.
 */
#include "app/activity/list/MonthTrainingDays.h"

#include "app/activity/WorkoutKindStyle.h"
#include "app/foundation/DayCalendar.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/core/Clock.h"

#include <QCoreApplication>

#include <algorithm>

namespace vexlo::activity {

namespace {

// Shared by the dots and the number so that a day never shows both: four further workouts give
// four colours and no text, five give no colours and "+5".
constexpr int maxDots = 4;

} // namespace

// Matches by id, so each entry carrying the dominant workout's id is left out.
QList<WorkoutData> DayWorkouts::otherWorkouts() const
{
    QList<WorkoutData> others;
    for (const WorkoutData& workout : workouts) {
        if (workout.id != dominant.id)
            others.append(workout);
    }
    return others;
}

// Compares kinds by total time, not single workouts: with a run of 20 minutes, a walk of 30 and
// another run of 20, running wins by 40 to 30 and the first run is returned. The two strength
// trainings are totalled apart here, unlike in the kinds row.
std::optional<WorkoutData> dominantWorkout(const QList<WorkoutData>& workouts)
{
    if (workouts.isEmpty())
        return std::nullopt;
    // Totals in the order the kinds are first met, so that a tie has one answer.
    QList<std::pair<QString, double>> totals;
    for (const WorkoutData& workout : workouts) {
        auto found = std::find_if(totals.begin(), totals.end(),
                                  [&](const auto& entry) { return entry.first == workout.workoutType; });
        if (found == totals.end())
            totals.append({workout.workoutType, workout.duration});
        else
            found->second += workout.duration;
    }
    auto best = totals.cbegin();
    for (auto it = totals.cbegin(); it != totals.cend(); ++it) {
        // Strictly greater, so on a tie the kind met first stays.
        if (it->second > best->second)
            best = it;
    }
    for (const WorkoutData& workout : workouts) {
        if (workout.workoutType == best->first)
            return workout;
    }
    return std::nullopt;
}

QList<std::optional<DayWorkouts>> dayWorkouts(const QDateTime& monthDate, const QList<WorkoutData>& workouts,
                                              const QTimeZone& zone)
{
    // Without a valid date there is no month length, and the empty result tells calendarWeeks to
    // form no grid.
    if (!monthDate.isValid())
        return {};
    const int length = monthDate.toTimeZone(zone).date().daysInMonth();
    QList<QList<WorkoutData>> groups(length);
    for (const WorkoutData& workout : workouts) {
        if (!workout.startDate.isValid())
            continue;
        // Only the day number is looked at, not the month or year, so the caller has to pass the
        // workouts of this month alone.
        const int day = workout.startDate.toTimeZone(zone).date().day();
        if (day >= 1 && day <= length)
            groups[day - 1].append(workout);
    }
    QList<std::optional<DayWorkouts>> slots(length);
    for (int i = 0; i < length; ++i) {
        // Chosen before the sort, so a tie is settled by the order of the list passed in, not by
        // start time.
        const auto dominant = dominantWorkout(groups[i]);
        if (!dominant)
            continue;
        QList<WorkoutData> sorted = groups[i];
        // Stable, so workouts with the same start keep their list order and the dots do not swap
        // places between rebuilds.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const WorkoutData& a, const WorkoutData& b) { return a.startDate < b.startDate; });
        slots[i] = DayWorkouts{*dominant, sorted};
    }
    return slots;
}

int leadingBlankDays(const QDateTime& monthDate, QStringView weekStartsOn, const QTimeZone& zone)
{
    if (!monthDate.isValid())
        return 0;
    const QDate day = monthDate.toTimeZone(zone).date();
    const QDate first(day.year(), day.month(), 1);
    // For example, 1 March 2025 is a Saturday: a week from Monday begins on 24 February and leaves
    // 5 blanks, one from Sunday begins on the 23rd and leaves 6.
    return int(DayCalendar::weekStartDay(first, weekStartsOn).daysTo(first));
}

QList<QList<CalendarDay>> calendarWeeks(const QDateTime& monthDate, const QList<WorkoutData>& workouts,
                                        QStringView weekStartsOn, const QTimeZone& zone)
{
    const auto slots = dayWorkouts(monthDate, workouts, zone);
    if (slots.isEmpty())
        return {};
    // These cells are default-constructed, which marks them as outside the month with day 0.
    QList<CalendarDay> cells(leadingBlankDays(monthDate, weekStartsOn, zone));
    for (int i = 0; i < slots.size(); ++i)
        cells.append(CalendarDay{true, i + 1, slots[i]});
    // Fills the last week, as the slicing below and weekCount both rely on a multiple of seven.
    // March 2025 from Monday has 5 + 31 = 36 cells and is padded to 42, six weeks.
    while (cells.size() % 7 != 0)
        cells.append(CalendarDay{});
    QList<QList<CalendarDay>> weeks;
    for (qsizetype start = 0; start < cells.size(); start += 7)
        weeks.append(cells.mid(start, 7));
    return weeks;
}

QString extraWorkoutsText(int otherCount)
{
    if (otherCount <= maxDots)
        return {};
    //: The number of a day's further workouts in the training-days calendar, where dots no longer fit
    return QCoreApplication::translate("MonthTrainingDaysCalendar", "+%1").arg(otherCount);
}

MonthTrainingDaysModel::MonthTrainingDaysModel(QObject* parent)
    : QAbstractListModel(parent), settings_(this, {&SettingsManager::weekStartsOnChanged}, [this] { rebuild(); })
{
}

void MonthTrainingDaysModel::setSettings(SettingsManager* settings)
{
    // What it shows is read from the settings themselves; the manager only says when to read again.
    if (settings_.follow(settings))
        Q_EMIT settingsChanged();
}

void MonthTrainingDaysModel::setDark(bool dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    Q_EMIT darkChanged();
    // The cells hold no colours, so nothing is rebuilt; data works them out again for these two
    // roles. An empty model has no first or last index to announce.
    if (!cells_.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(cells_.size()) - 1), {MarkColorRole, ExtraColorsRole});
}

void MonthTrainingDaysModel::setMonthDate(const QDateTime& value)
{
    if (value == monthDate_)
        return;
    monthDate_ = value;
    // Sent before the rebuild, so a handler of this signal still sees the previous month's cells.
    Q_EMIT monthDateChanged();
    rebuild();
}

void MonthTrainingDaysModel::setWorkouts(WorkoutListModel* model)
{
    if (model == watch_.model())
        return;
    // Watching reports later changes only, so the new list's present content needs the explicit
    // rebuild below. A null model leaves the month's days in place without workouts.
    watch_.watch(this, model, [this] { rebuild(); });
    Q_EMIT workoutsChanged();
    rebuild();
}

void MonthTrainingDaysModel::rebuild()
{
    QList<CalendarDay> next;
    for (const auto& week :
         calendarWeeks(monthDate_, watch_.workouts(), Settings::weekStartsOn().read(), Calendar::current().timeZone))
        next.append(week);
    if (next == cells_)
        return;
    // Has to be worked out before the move below replaces the old cells.
    const bool weeksChange = next.size() != cells_.size();
    beginResetModel();
    cells_ = std::move(next);
    endResetModel();
    // Comes after the reset has ended, so that weekCount already reads the new cells. It stays
    // silent when the number of weeks is the same.
    if (weeksChange)
        Q_EMIT gridChanged();
}

int MonthTrainingDaysModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a cell has no children.
    return parent.isValid() ? 0 : int(cells_.size());
}

QVariant MonthTrainingDaysModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= cells_.size())
        return {};
    const CalendarDay& cell = cells_.at(index.row());
    const bool dark = dark_;
    switch (role) {
    case InMonthRole:
        return cell.inMonth;
    case DayRole:
        return cell.day;
    case HasWorkoutsRole:
        return cell.workouts.has_value();
    case SymbolNameRole:
        if (!cell.workouts)
            return QString();
        // A workout that does not say whether it was indoors gets the outdoor symbol.
        return symbolName(workoutTypeOrOther(cell.workouts->dominant.workoutType),
                          cell.workouts->dominant.isIndoor.value_or(false));
    case MarkColorRole:
        if (!cell.workouts)
            return QColor();
        return workoutKindColor(workoutTypeOrOther(cell.workouts->dominant.workoutType), dark);
    case ExtraColorsRole: {
        QVariantList colors;
        if (!cell.workouts)
            return colors;
        const auto others = cell.workouts->otherWorkouts();
        // Past the limit the list stays empty and ExtraTextRole carries the number instead.
        if (others.size() > maxDots)
            return colors;
        for (const WorkoutData& other : others)
            colors.append(workoutKindColor(workoutTypeOrOther(other.workoutType), dark));
        return colors;
    }
    case ExtraTextRole:
        return cell.workouts ? extraWorkoutsText(int(cell.workouts->otherWorkouts().size())) : QString();
    default:
        return {};
    }
}

// QML delegates bind to these names, so renaming one here means changing them too.
QHash<int, QByteArray> MonthTrainingDaysModel::roleNames() const
{
    return {{InMonthRole, "inMonth"},         {DayRole, "day"},
            {HasWorkoutsRole, "hasWorkouts"}, {SymbolNameRole, "symbolName"},
            {MarkColorRole, "markColor"},     {ExtraColorsRole, "extraColors"},
            {ExtraTextRole, "extraText"}};
}

} // namespace vexlo::activity
