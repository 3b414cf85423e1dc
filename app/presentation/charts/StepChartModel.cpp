/*
 * Builds the bars of the week and month step charts from day records and keeps one of them marked
 * as selected. New records go through rebuild, where the subclass makes the bars, and then through
 * syncSelection, which derives the selected id from the picked or bound day. Taps and keys do not
 * change that id themselves: they emit a request, and the mark moves once the owner has set a new
 * day. The subclass decides how a bar is identified, so its buildBars, selectionIdFor and barAt
 * must give the same id for the same record.
 */
#include "app/presentation/charts/StepChartModel.h"

#include "app/foundation/CountText.h"
#include "app/presentation/controls/KeySteps.h"
#include "app/settings/SettingsManager.h"
#include "platform/ui/Services.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

namespace vexlo::presentation {
namespace {

// Gives the day without a leading zero, "5" and not "05", as the month chart compares this text
// with its day labels. The day comes from the calendar passed in, not from the date's own day.
QString dayOfMonthText(const QDateTime& date, const DayCalendar& calendar)
{
    return QString::number(calendar.dayOf(date).day());
}

} // namespace

StepChartModel::StepChartModel(QObject* parent)
    : QAbstractListModel(parent), follower_(this, StepChartSettings::changeSignals(), [this] { reloadSettings(); })
{
    // This may run in the base constructor because it reaches no pure virtual method; rebuild
    // would call buildBars, which has no implementation yet at this point.
    reloadSettings();
}

void StepChartModel::setSettingsObject(QObject* settings)
{
    if (!follower_.follow(qobject_cast<SettingsManager*>(settings)))
        return;
    reloadSettings();
    Q_EMIT settingsManagerChanged();
}

int StepChartModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant StepChartModel::data(const QModelIndex& index, int role) const
{
    // Besides rejecting invalid and nested indexes, this checks the row against the row count,
    // which keeps the lookup below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const StepChartBar& bar = bars_.at(index.row());
    switch (role) {
    case IdRole:
        return bar.id;
    case DayRole:
        return bar.day;
    case StepsRole:
        return static_cast<double>(bar.steps);
    case DateRole:
        return dateVariant(bar.date);
    case GoalReachedRole:
        return isGoalReached(bar);
    case ColorRole:
        return barColor(bar);
    case OpacityRole:
        return barOpacity(bar);
    case OutlineOpacityRole:
        return outlineOpacity(bar);
    default:
        return {};
    }
}

QHash<int, QByteArray> StepChartModel::roleNames() const
{
    return {{IdRole, "barId"},
            {DayRole, "day"},
            {StepsRole, "steps"},
            {DateRole, "date"},
            {GoalReachedRole, "goalReached"},
            {ColorRole, "barColor"},
            {OpacityRole, "barOpacity"},
            {OutlineOpacityRole, "outlineOpacity"}};
}

void StepChartModel::setStepRecords(const QList<StepDailyRecord>& records)
{
    if (records_ == records)
        return;
    records_ = records;
    // Handlers of this signal run before the rebuild, so they see the new records with the old
    // bars and selection.
    Q_EMIT stepRecordsChanged();
    rebuild();
}

void StepChartModel::setChartDateSelection(const std::optional<QDateTime>& date)
{
    if (chartDateSelection_ == date)
        return;
    chartDateSelection_ = date;
    Q_EMIT chartDateSelectionChanged();
    syncSelection();
}

void StepChartModel::setInteraction(StepsChartInteraction* interaction)
{
    if (interaction_ == interaction)
        return;
    // Drops every connection from the old interaction, its destroyed signal included, so that it
    // can no longer move the selection.
    if (interaction_)
        disconnect(interaction_, nullptr, this, nullptr);
    interaction_ = interaction;
    if (interaction) {
        connect(interaction, &StepsChartInteraction::pickedDateChanged, this, &StepChartModel::syncSelection);
        // A QPointer is already null when destroyed is emitted, so syncSelection then falls back
        // to the bound date.
        connect(interaction, &QObject::destroyed, this, &StepChartModel::syncSelection);
    }
    Q_EMIT interactionChanged();
    syncSelection();
}

bool StepChartModel::isGoalReached(const StepChartBar& bar) const
{
    if (!bar.date)
        return false;
    // Each bar is measured against its own day's goal, and meeting the goal exactly counts as
    // reaching it.
    return bar.steps >= settings_.goalOn(*bar.date, DayCalendar::current());
}

QColor StepChartModel::barColor(const StepChartBar& bar) const
{
    return isGoalReached(bar) ? settings_.completed : settings_.inProgress;
}

double StepChartModel::barOpacity(const StepChartBar& bar) const
{
    // With "12" selected, bar "12" gets 1.0 and the rest 0.3. The empty test comes first, so the
    // id is read only when there is one.
    return !selectedId_ || *selectedId_ == bar.id ? 1.0 : 0.3;
}

double StepChartModel::outlineOpacity(const StepChartBar& bar) const
{
    return selectedId_ && *selectedId_ == bar.id ? 1.0 : 0.0;
}

StepCountScale StepChartModel::yScale() const
{
    // Starting from zero gives stepCountScale a defined input when there are no bars.
    qint64 tallest = 0;
    for (const StepChartBar& bar : bars_)
        tallest = std::max(tallest, bar.steps);
    return stepCountScale(tallest);
}

QList<ui::ChartBar> StepChartModel::chartBars() const
{
    QList<ui::ChartBar> bars;
    bars.reserve(bars_.size());
    for (const StepChartBar& bar : bars_) {
        ui::ChartBar chartBar;
        chartBar.x = bar.id;
        chartBar.y = static_cast<double>(bar.steps);
        chartBar.color = barColor(bar);
        chartBar.opacity = barOpacity(bar);
        bars.append(chartBar);
    }
    return bars;
}

ui::ChartAxisLabel StepChartModel::xAxisLabel(const QVariant& value) const
{
    const QString text = xLabel(value);
    if (text.isEmpty())
        return {};
    return {text, isXLabelBold(value), 20};
}

void StepChartModel::tap(QPointF position, const ui::ChartProxy& chart)
{
    const DayCalendar calendar = DayCalendar::current();
    // Picking plays the haptic before the hit test, so a tap on the background is felt too. It
    // also asks barAt to check the height, which selecting a bar does not.
    if (interaction_ && interaction_->mode() == StepsChartInteraction::PickDay) {
        if (haptics_)
            haptics_->selection();
        // The interaction may be replaced from within its own handlers.
        const QPointer<StepsChartInteraction> interaction = interaction_;
        if (const std::optional<TappedBar> bar = barAt(position, chart, true, calendar))
            Q_EMIT interaction->selectDate(QVariant(bar->date));
        else
            Q_EMIT interaction->backgroundTap();
        return;
    }
    const std::optional<TappedBar> bar = barAt(position, chart, false, calendar);
    // When selecting, a tap that hits no bar leaves the selection as it is.
    if (!bar)
        return;
    if (selectedId_ && *selectedId_ == bar->id)
        Q_EMIT chartDateSelectionEdited(QVariant());
    else
        Q_EMIT chartDateSelectionEdited(QVariant(bar->date));
}

void StepChartModel::tap(qreal x, qreal y, QObject* chart)
{
    // The cast gives null for a null object or one that is not a chart proxy, and the tap is then
    // ignored.
    if (const auto* proxy = dynamic_cast<const ui::ChartProxy*>(chart))
        tap(QPointF(x, y), *proxy);
}

QList<QDateTime> StepChartModel::days() const
{
    const DayCalendar calendar = DayCalendar::current();
    const QDate today = calendar.dayOf(Clock::now());
    QList<QDateTime> days;
    for (const StepDailyRecord& record : records_) {
        if (calendar.dayOf(record.date) > today)
            continue;
        // Keeps the first record of each calendar day, so records on the 3rd, the 1st and the 3rd
        // again give two entries, sorted below to the 1st and the 3rd. stepSelection relies on
        // this order for its neighbours and its ends.
        if (std::none_of(days.cbegin(), days.cend(),
                         [&](const QDateTime& day) { return calendar.isSameDay(day, record.date); }))
            days.append(record.date);
    }
    std::sort(days.begin(), days.end());
    return days;
}

// While a day is being picked, the bound selection is left out: the keys start from the picked day
// or else from the current date.
std::optional<QDateTime> StepChartModel::keyDay() const
{
    if (interaction_ && interaction_->mode() == StepsChartInteraction::PickDay) {
        if (std::optional<QDateTime> picked = interaction_->pickedDate())
            return picked;
        return currentDate_;
    }
    return chartDateSelection_ ? chartDateSelection_ : currentDate_;
}

void StepChartModel::pick(const QDateTime& day)
{
    if (interaction_ && interaction_->mode() == StepsChartInteraction::PickDay) {
        if (haptics_)
            haptics_->selection();
        Q_EMIT interaction_->selectDate(QVariant(day));
        return;
    }
    Q_EMIT chartDateSelectionEdited(QVariant(day));
}

bool StepChartModel::keyPressed(int key)
{
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        press();
        return true;
    }
    const int delta = keyStep(key, Qt::Horizontal, 7);
    if (delta == 0)
        return false;
    // The key counts as handled even if the selection is already at an end and stays there, so it
    // does not go on to the screen.
    stepSelection(delta);
    return true;
}

// The step counts entries of days(), not calendar days: with records on the 1st, 2nd and 5th, one
// step on from the 2nd is the 5th.
void StepChartModel::stepSelection(int delta)
{
    const QList<QDateTime> all = days();
    if (all.isEmpty() || delta == 0)
        return;
    const DayCalendar calendar = DayCalendar::current();
    const std::optional<QDateTime> from = keyDay();
    const auto at = from ? std::find_if(all.cbegin(), all.cend(),
                                        [&](const QDateTime& day) { return calendar.isSameDay(day, *from); })
                         : all.cend();
    // This is also the case when the starting day has no record, such as a current date without
    // steps.
    if (at == all.cend()) {
        // From no day: Home and End go to their end, a step back to the latest day and one on to the first.
        const bool toEnd = std::abs(delta) >= keyStepToEnd;
        // A step back (-1) gives true != false, the latest day; a step on gives false != false,
        // the first. Home, a large negative delta, gives true != true, the first; End gives false
        // != true, the latest.
        pick((delta < 0) != toEnd ? all.last() : all.first());
        return;
    }
    const qsizetype index = at - all.cbegin();
    // Index 2 of 5 with a delta of 7 gives 9, held to 4. The upper bound is never below zero
    // because an empty list returned above.
    const qsizetype target = std::clamp<qsizetype>(qsizetype(index) + delta, 0, all.size() - 1);
    // At either end nothing is emitted and no haptic plays.
    if (target != index)
        pick(all.at(target));
}

void StepChartModel::press()
{
    if (interaction_ && interaction_->mode() == StepsChartInteraction::PickDay) {
        if (haptics_)
            haptics_->selection();
        Q_EMIT interaction_->backgroundTap();
        return;
    }
    // Tests the bound date, not the selected id, so a bound day that has no bar is also cleared.
    if (chartDateSelection_)
        Q_EMIT chartDateSelectionEdited(QVariant());
    else if (const QList<QDateTime> all = days(); !all.isEmpty())
        Q_EMIT chartDateSelectionEdited(QVariant(all.last()));
}

// Only moves the starting point of the keys; bars and selection stay as they are, so no other
// signal is needed.
void StepChartModel::setCurrentDate(const std::optional<QDateTime>& date)
{
    if (currentDate_ == date)
        return;
    currentDate_ = date;
    Q_EMIT currentDateChanged();
}

QString StepChartModel::accessibleName() const
{
    const DayCalendar calendar = DayCalendar::current();
    const std::optional<QDateTime> shown = interaction_ ? interaction_->pickedDate() : std::nullopt;
    // The picked day wins over the bound one, as in syncSelection, so the spoken day is the marked
    // one. A day without a record falls through to the general text.
    const std::optional<QDateTime> day = shown ? shown : chartDateSelection_;
    if (day) {
        for (const StepDailyRecord& record : records_) {
            if (!calendar.isSameDay(record.date, *day))
                continue;
            const QLocale locale = Calendar::current().locale;
            const QString steps = countText("StepChart", "%1 step(s)", "Step chart, spoken: the selected day's steps",
                                            record.stepCount, locale.toString(record.stepCount));
            return locale.toString(calendar.dayOf(record.date), QStringLiteral("dddd, MMMM d")) + QStringLiteral(": ") +
                   steps;
        }
    }
    //: Accessibility label of a week or month step chart: one bar a day
    return QCoreApplication::translate("StepChart", "Steps by day");
}

void StepChartModel::reloadSettings()
{
    StepChartSettings settings = StepChartSettings::read();
    // Compared before the new settings replace the old ones in the next step.
    const bool coloursChanged =
        settings.inProgress != settings_.inProgress || settings.completed != settings_.completed;
    settings_ = std::move(settings);
    if (coloursChanged)
        Q_EMIT colorsChanged();
    // Runs even with the same colours, since a changed goal can turn a bar from one colour to the
    // other.
    refreshLooks();
}

void StepChartModel::rebuild()
{
    QList<StepChartBar> bars = buildBars(records_, DayCalendar::current());
    const bool changed = bars != bars_;
    if (changed) {
        // Bars are matched by id and order. A week of seven records always has the ids "0" to "6",
        // so another full week counts as the same bars. In a month with labels 1 to 3 and a record
        // on the 1st, adding one on the 3rd turns 1, 2, 3 into 1, 3, 2, which is a reset at an
        // unchanged count.
        const bool sameBars = bars.size() == bars_.size() &&
                              std::equal(bars.cbegin(), bars.cend(), bars_.cbegin(),
                                         [](const StepChartBar& a, const StepChartBar& b) { return a.id == b.id; });
        if (sameBars) {
            // The same bars at new heights: a change, not a reset, so the chart can animate them.
            bars_ = std::move(bars);
            Q_EMIT dataChanged(index(0), index(count() - 1));
        } else {
            const int before = count();
            beginResetModel();
            bars_ = std::move(bars);
            endResetModel();
            if (count() != before)
                Q_EMIT countChanged();
        }
    }
    // Must follow the swap of the bars: the position of the selected day may have changed, and the
    // rows it signals are those of the new list.
    syncSelection();
    // Comes after the sync because chartBars() includes each bar's opacity, which depends on the
    // selected id.
    if (changed)
        Q_EMIT chartBarsChanged();
}

void StepChartModel::syncSelection()
{
    std::optional<QDateTime> target = interaction_ ? interaction_->pickedDate() : std::nullopt;
    if (!target)
        target = chartDateSelection_;
    std::optional<QString> selected;
    if (target) {
        const DayCalendar calendar = DayCalendar::current();
        for (qsizetype i = 0; i < records_.size(); ++i) {
            if (calendar.isSameDay(records_.at(i).date, *target)) {
                // The first record on the day decides, so a selected third record is "2" in a week
                // chart, and one on the 12th is "12" in a month chart. Without a record on that
                // day nothing is selected.
                selected = selectionIdFor(i, records_.at(i), calendar);
                break;
            }
        }
    }
    if (selected == selectedId_)
        return;
    selectedId_ = selected;
    Q_EMIT selectionChanged();
    // The last row would be -1 in an empty model, so the row signal is sent only when there are
    // bars.
    if (!bars_.isEmpty())
        Q_EMIT dataChanged(index(0), index(count() - 1), {OpacityRole, OutlineOpacityRole});
    Q_EMIT chartBarsChanged();
}

// Goal and colours are looked up when a bar is read and are not stored in it, so signalling is
// enough and no rebuild is needed.
void StepChartModel::refreshLooks()
{
    if (!bars_.isEmpty())
        Q_EMIT dataChanged(index(0), index(count() - 1), {GoalReachedRole, ColorRole});
    Q_EMIT chartBarsChanged();
}

// Month

void MonthlyStepsChartModel::setAllDays(const QStringList& days)
{
    if (allDays_ == days)
        return;
    allDays_ = days;
    Q_EMIT allDaysChanged();
    rebuild();
}

QList<StepChartBar> MonthlyStepsChartModel::buildBars(const QList<StepDailyRecord>& records,
                                                      const DayCalendar& calendar) const
{
    QList<StepChartBar> bars;
    bars.reserve(records.size() + allDays_.size());
    for (const StepDailyRecord& record : records) {
        const QString day = dayOfMonthText(record.date, calendar);
        bars.append({day, day, record.stepCount, record.date});
    }
    for (const QString& day : allDays_) {
        // The search covers the bars added by this loop as well, so a label given twice gets one
        // bar. It compares text, so "05" would not match the recorded day "5".
        const bool present =
            std::any_of(bars.cbegin(), bars.cend(), [&](const StepChartBar& bar) { return bar.day == day; });
        // Without a date the bar never reaches a goal and cannot become the selected one.
        if (!present)
            bars.append({day, day, 0, std::nullopt});
    }
    return bars;
}

QString MonthlyStepsChartModel::selectionIdFor(qsizetype, const StepDailyRecord& record,
                                               const DayCalendar& calendar) const
{
    return dayOfMonthText(record.date, calendar);
}

std::optional<StepChartModel::TappedBar> MonthlyStepsChartModel::barAt(QPointF position, const ui::ChartProxy& chart,
                                                                       bool checkHeight,
                                                                       const DayCalendar& calendar) const
{
    const std::optional<QDateTime> date = monthDayAt(position, chart, stepRecords(), checkHeight, calendar);
    if (!date)
        return std::nullopt;
    // The id is made by the same function as in buildBars, which lets tap recognise the bar that
    // is already selected.
    return TappedBar{dayOfMonthText(*date, calendar), *date};
}

QString MonthlyStepsChartModel::xLabel(const QVariant& value) const
{
    QString text = value.toString();
    const std::optional<qint64> day = parseChartInteger(text);
    // 1, 5 and 30 keep their label; 12 leaves a remainder of 2 and gets none, as does text that is
    // not a whole number.
    if (!day || (*day != 1 && *day % 5 != 0))
        return {};
    return text;
}

bool MonthlyStepsChartModel::isXLabelBold(const QVariant& value) const
{
    return selectedBarId() && value.toString() == *selectedBarId();
}

// Week

QList<StepChartBar> WeeklyStepsChartModel::buildBars(const QList<StepDailyRecord>& records,
                                                     const DayCalendar& calendar) const
{
    QList<StepChartBar> bars;
    bars.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        const StepDailyRecord& record = records.at(i);
        // The position serves as id because day numbers do not rise steadily across a month's end:
        // the days 30, 31 and 1 stay in order as "0", "1" and "2".
        bars.append({QString::number(i), dayOfMonthText(record.date, calendar), record.stepCount, record.date});
    }
    return bars;
}

QString WeeklyStepsChartModel::selectionIdFor(qsizetype index, const StepDailyRecord&, const DayCalendar&) const
{
    return QString::number(index);
}

std::optional<StepChartModel::TappedBar> WeeklyStepsChartModel::barAt(QPointF position, const ui::ChartProxy& chart,
                                                                      bool checkHeight, const DayCalendar&) const
{
    const std::optional<qsizetype> index = weekBarIndexAt(position, chart, stepRecords(), checkHeight);
    if (!index)
        return std::nullopt;
    // The index was found in this same record list, so it can be used on it directly.
    return TappedBar{QString::number(*index), stepRecords().at(*index).date};
}

QString WeeklyStepsChartModel::xLabel(const QVariant& value) const
{
    const std::optional<qint64> index = parseChartInteger(value.toString());
    // The axis may ask for values outside the bars; with seven bars, -1 and 7 have no label. The
    // test also guards the lookup below.
    if (!index || *index < 0 || *index >= count())
        return {};
    return bars().at(*index).day;
}

bool WeeklyStepsChartModel::isXLabelBold(const QVariant& value) const
{
    const std::optional<qint64> index = parseChartInteger(value.toString());
    // The number is turned back into text so that it has the same form as the ids from
    // selectionIdFor.
    return index && selectedBarId() && QString::number(*index) == *selectedBarId();
}

} // namespace vexlo::presentation
