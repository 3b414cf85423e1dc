#include "app/activity/list/MonthSectionPresenter.h"

#include "app/activity/WorkoutKindStyle.h"
#include "app/activity/list/MonthTitle.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "platform/core/Clock.h"

namespace vexlo::activity {

namespace {

/// The figures of one month list, worked out the first time a view of it asks and kept with the list: the kinds
/// row and the totals line of a section, and the section made again when its month scrolls back, read the same.
class MonthFiguresCache : public QObject
{
public:
    using QObject::QObject;

    static const MonthFigures& figures(WorkoutListModel& model, const QTimeZone& zone)
    {
        auto* cache = model.findChild<MonthFiguresCache*>(QString(), Qt::FindDirectChildrenOnly);
        if (!cache)
            cache = new MonthFiguresCache(&model);
        // The list held shares the model's while it is unchanged, so this compares no workouts then.
        if (!cache->figures_ || cache->workouts_ != model.workouts() || cache->figures_->zone != zone) {
            cache->workouts_ = model.workouts();
            cache->figures_ = monthFigures(cache->workouts_, zone);
        }
        return *cache->figures_;
    }

private:
    QList<WorkoutData> workouts_;
    std::optional<MonthFigures> figures_;
};

MonthFigures figuresOf(WorkoutListModel* model)
{
    const QTimeZone zone = Calendar::current().timeZone;
    return model ? MonthFiguresCache::figures(*model, zone) : monthFigures({}, zone);
}

} // namespace

void WorkoutListWatch::watch(QObject* owner, WorkoutListModel* model, const std::function<void()>& changed)
{
    for (const auto& connection : std::as_const(connections_))
        QObject::disconnect(connection);
    connections_.clear();
    model_ = model;
    if (!model)
        return;
    // WorkoutListModel replaces its list as a whole; the finer signals are followed all the same.
    const auto notify = [changed] { changed(); };
    connections_.append(QObject::connect(model, &QAbstractItemModel::modelReset, owner, notify));
    connections_.append(QObject::connect(model, &QAbstractItemModel::rowsInserted, owner, notify));
    connections_.append(QObject::connect(model, &QAbstractItemModel::rowsRemoved, owner, notify));
    connections_.append(QObject::connect(model, &QAbstractItemModel::dataChanged, owner, notify));
    connections_.append(QObject::connect(model, &QObject::destroyed, owner, [changed] { changed(); }));
}

void MonthSectionPresenter::setMonthDate(const QDateTime& value)
{
    if (value == monthDate_)
        return;
    monthDate_ = value;
    title_ = value.isValid() ? monthTitle(value) : QString();
    Q_EMIT monthDateChanged();
}

MonthSummaryPresenter::MonthSummaryPresenter(QObject* parent)
    : QObject(parent), settings_(this, {&SettingsManager::unitSystemChanged}, [this] { refreshLines(); })
{
}

void MonthSummaryPresenter::setSettings(SettingsManager* settings)
{
    // What it shows is read from the settings themselves; the manager only says when to read again.
    if (settings_.follow(settings))
        Q_EMIT settingsChanged();
}

void MonthSummaryPresenter::setDark(bool dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    Q_EMIT darkChanged();
    refreshKinds();
}

void MonthSummaryPresenter::setWorkouts(WorkoutListModel* model)
{
    if (model == watch_.model())
        return;
    watch_.watch(this, model, [this] {
        refreshKinds();
        refreshLines();
    });
    Q_EMIT workoutsChanged();
    refreshKinds();
    refreshLines();
}

void MonthSummaryPresenter::setIsStacked(bool value)
{
    if (value == isStacked_)
        return;
    isStacked_ = value;
    Q_EMIT isStackedChanged();
    refreshLines();
}

void MonthSummaryPresenter::refreshKinds()
{
    const QList<KindSummary> summaries = figuresOf(watch_.model()).kinds;
    const bool dark = dark_;
    QList<MonthKindEntry> next;
    for (const KindSummary& summary : summaries)
        next.append({summary.icon, workoutKindColor(summary.colorKind, dark), kindCountText(summary.count)});
    QString spoken = activity::accessibilitySummary(summaries);
    if (next == kinds_ && spoken == accessibilitySummary_)
        return;
    kinds_ = std::move(next);
    accessibilitySummary_ = std::move(spoken);
    Q_EMIT kindsChanged();
}

void MonthSummaryPresenter::refreshLines()
{
    QStringList next = summaryLines(summaryParts(figuresOf(watch_.model()), Settings::unitSystem().read()), isStacked_);
    if (next == lines_)
        return;
    lines_ = std::move(next);
    Q_EMIT linesChanged();
}

} // namespace vexlo::activity
