#include "app/presentation/charts/StepChartModel.h"

#include "app/settings/SettingsSuite.h"
#include "platform/ui/Services.h"

#include <algorithm>

namespace vexlo::presentation {
namespace {

QString dayOfMonthText(const QDateTime& date, const DayCalendar& calendar)
{
    return QString::number(calendar.dayOf(date).day());
}

} // namespace

StepChartModel::StepChartModel(QObject* parent) : QAbstractListModel(parent)
{
    reloadSettings();
    connect(&settingsSuite(), &DefaultsSuite::valueChanged, this, [this](const QString& key) {
        if (StepChartSettings::isReadKey(key))
            reloadSettings();
    });
}

int StepChartModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant StepChartModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const StepChartBar& bar = m_bars.at(index.row());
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
    if (m_records == records)
        return;
    m_records = records;
    Q_EMIT stepRecordsChanged();
    rebuild();
}

void StepChartModel::setChartDateSelection(const std::optional<QDateTime>& date)
{
    if (m_chartDateSelection == date)
        return;
    m_chartDateSelection = date;
    Q_EMIT chartDateSelectionChanged();
    syncSelection();
}

void StepChartModel::setInteraction(StepsChartInteraction* interaction)
{
    if (m_interaction == interaction)
        return;
    if (m_interaction)
        disconnect(m_interaction, nullptr, this, nullptr);
    m_interaction = interaction;
    if (interaction) {
        connect(interaction, &StepsChartInteraction::pickedDateChanged, this, &StepChartModel::syncSelection);
        connect(interaction, &QObject::destroyed, this, &StepChartModel::syncSelection);
    }
    Q_EMIT interactionChanged();
    syncSelection();
}

bool StepChartModel::isGoalReached(const StepChartBar& bar) const
{
    if (!bar.date)
        return false;
    return bar.steps >= m_settings.goalOn(*bar.date, DayCalendar::current());
}

QColor StepChartModel::barColor(const StepChartBar& bar) const
{
    return isGoalReached(bar) ? m_settings.completed : m_settings.inProgress;
}

double StepChartModel::barOpacity(const StepChartBar& bar) const
{
    return !m_selectedId || *m_selectedId == bar.id ? 1.0 : 0.3;
}

double StepChartModel::outlineOpacity(const StepChartBar& bar) const
{
    return m_selectedId && *m_selectedId == bar.id ? 1.0 : 0.0;
}

QList<ui::ChartBar> StepChartModel::chartBars() const
{
    QList<ui::ChartBar> bars;
    bars.reserve(m_bars.size());
    for (const StepChartBar& bar : m_bars) {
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
    if (m_interaction && m_interaction->mode() == StepsChartInteraction::PickDay) {
        if (m_haptics)
            m_haptics->selection();
        // The interaction may be replaced from within its own handlers.
        const QPointer<StepsChartInteraction> interaction = m_interaction;
        if (const std::optional<TappedBar> bar = barAt(position, chart, true, calendar))
            Q_EMIT interaction->selectDate(QVariant(bar->date));
        else
            Q_EMIT interaction->backgroundTap();
        return;
    }
    const std::optional<TappedBar> bar = barAt(position, chart, false, calendar);
    if (!bar)
        return;
    if (m_selectedId && *m_selectedId == bar->id)
        Q_EMIT chartDateSelectionEdited(QVariant());
    else
        Q_EMIT chartDateSelectionEdited(QVariant(bar->date));
}

void StepChartModel::tap(qreal x, qreal y, QObject* chart)
{
    if (const auto* proxy = dynamic_cast<const ui::ChartProxy*>(chart))
        tap(QPointF(x, y), *proxy);
}

void StepChartModel::reloadSettings()
{
    StepChartSettings settings = StepChartSettings::read();
    const bool coloursChanged =
        settings.inProgress != m_settings.inProgress || settings.completed != m_settings.completed;
    m_settings = std::move(settings);
    if (coloursChanged)
        Q_EMIT colorsChanged();
    refreshLooks();
}

void StepChartModel::rebuild()
{
    QList<StepChartBar> bars = buildBars(m_records, DayCalendar::current());
    const bool changed = bars != m_bars;
    if (changed) {
        const bool sameBars = bars.size() == m_bars.size() &&
                              std::equal(bars.cbegin(), bars.cend(), m_bars.cbegin(),
                                         [](const StepChartBar& a, const StepChartBar& b) { return a.id == b.id; });
        if (sameBars) {
            // The same bars at new heights: a change, not a reset, so the chart can animate them.
            m_bars = std::move(bars);
            Q_EMIT dataChanged(index(0), index(count() - 1));
        } else {
            const int before = count();
            beginResetModel();
            m_bars = std::move(bars);
            endResetModel();
            if (count() != before)
                Q_EMIT countChanged();
        }
    }
    syncSelection();
    if (changed)
        Q_EMIT chartBarsChanged();
}

void StepChartModel::syncSelection()
{
    std::optional<QDateTime> target = m_interaction ? m_interaction->pickedDate() : std::nullopt;
    if (!target)
        target = m_chartDateSelection;
    std::optional<QString> selected;
    if (target) {
        const DayCalendar calendar = DayCalendar::current();
        for (qsizetype i = 0; i < m_records.size(); ++i) {
            if (calendar.isSameDay(m_records.at(i).date, *target)) {
                selected = selectionIdFor(i, m_records.at(i), calendar);
                break;
            }
        }
    }
    if (selected == m_selectedId)
        return;
    m_selectedId = selected;
    Q_EMIT selectionChanged();
    if (!m_bars.isEmpty())
        Q_EMIT dataChanged(index(0), index(count() - 1), {OpacityRole, OutlineOpacityRole});
    Q_EMIT chartBarsChanged();
}

void StepChartModel::refreshLooks()
{
    if (!m_bars.isEmpty())
        Q_EMIT dataChanged(index(0), index(count() - 1), {GoalReachedRole, ColorRole});
    Q_EMIT chartBarsChanged();
}

// Month

void MonthlyStepsChartModel::setAllDays(const QStringList& days)
{
    if (m_allDays == days)
        return;
    m_allDays = days;
    Q_EMIT allDaysChanged();
    rebuild();
}

QList<StepChartBar> MonthlyStepsChartModel::buildBars(const QList<StepDailyRecord>& records,
                                                      const DayCalendar& calendar) const
{
    QList<StepChartBar> bars;
    bars.reserve(records.size() + m_allDays.size());
    for (const StepDailyRecord& record : records) {
        const QString day = dayOfMonthText(record.date, calendar);
        bars.append({day, day, record.stepCount, record.date});
    }
    for (const QString& day : m_allDays) {
        const bool present =
            std::any_of(bars.cbegin(), bars.cend(), [&](const StepChartBar& bar) { return bar.day == day; });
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
    return TappedBar{dayOfMonthText(*date, calendar), *date};
}

QString MonthlyStepsChartModel::xLabel(const QVariant& value) const
{
    QString text = value.toString();
    const std::optional<qint64> day = parseChartInteger(text);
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
    return TappedBar{QString::number(*index), stepRecords().at(*index).date};
}

QString WeeklyStepsChartModel::xLabel(const QVariant& value) const
{
    const std::optional<qint64> index = parseChartInteger(value.toString());
    if (!index || *index < 0 || *index >= count())
        return {};
    return bars().at(*index).day;
}

bool WeeklyStepsChartModel::isXLabelBold(const QVariant& value) const
{
    const std::optional<qint64> index = parseChartInteger(value.toString());
    return index && selectedBarId() && QString::number(*index) == *selectedBarId();
}

} // namespace vexlo::presentation
