#include "app/home/streaks/StreakModel.h"

#include "app/foundation/DayCalendar.h"
#include "app/notifications/ReviewRequestManager.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "app/steps/DataStore.h"
#include "app/steps/PremiumBadgeTier.h"
#include "platform/core/Assign.h"
#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"
#include "platform/core/Timer.h"

namespace vexlo {

namespace {

// The bar starts to grow this long after the figures are in, so that its first frame shows it empty.
constexpr std::chrono::milliseconds growDelay{300};

} // namespace

StreakModel::StreakModel(QObject* parent)
    : QObject(parent),
      colorSettings_(this,
                     {&SettingsManager::colorThemePresetChanged, &SettingsManager::customInProgressColorHexChanged,
                      &SettingsManager::customCompletedColorHexChanged, &SettingsManager::customRestDayColorHexChanged},
                     [this] { refreshPalette(); }),
      weekSettings_(this, {&SettingsManager::weekStartsOnChanged}, [this] { relayGrid(); })
{
    heatmap_.setParent(this);
    milestones_.setParent(this);
    growTimer_ = std::make_unique<Timer>(this, [this] {
        if (assign(animateProgress_, true))
            Q_EMIT animateProgressChanged();
    });
    refreshPalette();
    weekdaySymbols_ = streak::weekdaySymbols(QLocale(), Settings::weekStartsOn().read());
}

StreakModel::StreakModel(DataStore& store, SettingsManager& settings, QObject* parent) : StreakModel(parent)
{
    setDataStoreObject(&store);
    setSettingsObject(&settings);
}

QObject* StreakModel::dataStoreObject() const
{
    return store_;
}

void StreakModel::setDataStoreObject(QObject* store)
{
    auto* given = qobject_cast<DataStore*>(store);
    if (given == store_)
        return;
    store_ = given;
    Q_EMIT sourcesChanged();
}

QObject* StreakModel::settingsObject() const
{
    return colorSettings_.manager();
}

void StreakModel::setSettingsObject(QObject* settings)
{
    // The palette and the grid are read from the settings themselves; the manager only says when to read again.
    auto* given = qobject_cast<SettingsManager*>(settings);
    weekSettings_.follow(given);
    if (colorSettings_.follow(given))
        Q_EMIT sourcesChanged();
}

StreakModel::~StreakModel() = default;

void StreakModel::appeared()
{
    if (!store_)
        return;
    const quint64 generation = ++generation_;
    // The settings and the records are taken here, on the GUI thread, as they are at the moment the screen
    // appears; the worker only computes.
    QList<StepDailyRecord> records = store_->stepDailyRecords();
    StepStreak::Rules rules = StepStreak::Rules::fromSettings();
    QDateTime now = Clock::now();
    // The guard is made here, on the GUI thread: the worker only carries it back, and it is read on the GUI thread.
    const QPointer<StreakModel> self(this);
    pool_->start(
        [self, generation, records = std::move(records), rules = std::move(rules), now = std::move(now)]() mutable {
            StreakSummary summary = StreakSummary::load(records, now, rules);
            MainThread::dispatch([self, generation, summary = std::move(summary), records = std::move(records),
                                  rules = std::move(rules)]() mutable {
                if (!self || generation != self->generation_)
                    return; // the screen is gone, or a newer load is under way
                self->apply(std::move(summary), std::move(records), std::move(rules));
            });
        });
}

void StreakModel::apply(StreakSummary summary, QList<StepDailyRecord> records, StepStreak::Rules rules)
{
    summary_ = std::move(summary);
    records_ = std::move(records);
    rules_ = std::move(rules);

    headline_ = streak::headline(summary_);
    next_ = streak::nextMilestone(summary_.current.length);
    best_ = streak::personalBest(summary_.best);
    milestones_.setStreakDays(summary_.current.length);
    relayGrid();
    refreshSelectedRecord();
    Q_EMIT valuesChanged();

    if (summary_.goalCompleted && assign(showCompletedState_, true))
        Q_EMIT showCompletedStateChanged();
    const bool first = !loaded_;
    loaded_ = true;
    if (first)
        Q_EMIT loadingChanged();

    const QPointer<StreakModel> self(this);
    ReviewRequestManager::requestReview(ReviewRequestManager::Trigger::streakMilestone(int(summary_.current.length)),
                                        ReviewRequestManager::streakMilestoneDelay, [self] {
                                            if (self)
                                                Q_EMIT self->reviewRequested();
                                        });
    if (!animateProgress_ && !growTimer_->isActive())
        growTimer_->start(growDelay);
    Q_EMIT loaded();
}

void StreakModel::relayGrid()
{
    const QString weekStartsOn = Settings::weekStartsOn().read();
    const QStringList symbols = streak::weekdaySymbols(QLocale(), weekStartsOn);
    if (assign(weekdaySymbols_, symbols))
        Q_EMIT weekdaySymbolsChanged();
    const QList<HeatmapDayRecord>& days = summary_.last30Days;
    const int leading =
        days.isEmpty() ? 0 : streak::leadingBlanks(DayCalendar::current().dayOf(days.first().date), weekStartsOn);
    heatmap_.setDays(days, summary_.maxSteps(), leading);
}

void StreakModel::refreshPalette()
{
    if (assign(palette_, streak::StreakPalette::fromSettings())) {
        heatmap_.setPalette(palette_);
        Q_EMIT paletteChanged();
    }
}

void StreakModel::tapCell(int row)
{
    const HeatmapDayRecord* day = heatmap_.dayAt(row);
    if (!day)
        return;
    // New loads make new records, so a selection is held and compared by its date alone.
    const QDate date = DayCalendar::current().dayOf(day->date);
    selected_ = selected_ == date ? QDate() : date;
    heatmap_.setSelectedDate(selected_);
    refreshSelectedRecord(true);
}

void StreakModel::refreshSelectedRecord(bool selectionMoved)
{
    std::optional<streak::DayRecordRow> row;
    if (selected_.isValid()) {
        const DayCalendar calendar = DayCalendar::current();
        for (const StepDailyRecord& record : records_) {
            if (calendar.dayOf(record.date) == selected_) {
                row = streak::dayRecordRow(record, rules_);
                break;
            }
        }
    }
    // A tap always changes the selection (the cells' outline), even between two days without a record.
    if (assign(selectedRecord_, row) || selectionMoved)
        Q_EMIT selectionChanged();
}

void StreakModel::setShowsRules(bool shown)
{
    if (assign(showsRules_, shown))
        Q_EMIT showsRulesChanged();
}

int StreakModel::laurelTier() const
{
    const auto tier = BadgeTiers::tier(headline_.count);
    return tier ? static_cast<int>(*tier) : -1;
}

QList<QColor> StreakModel::legendColors() const
{
    return streak::legendColors(palette_.completed);
}

QString StreakModel::title()
{
    //: Streaks sheet title
    return tr("Streaks");
}

QString StreakModel::averageLabel()
{
    //: Average steps per day label
    return tr("AVG/DAY");
}

QString StreakModel::totalLabel()
{
    //: Total steps in streak label
    return tr("TOTAL");
}

QString StreakModel::heatmapTitle()
{
    //: Heatmap section header
    return tr("LAST 30 DAYS");
}

QString StreakModel::legendLow()
{
    //: Heatmap legend low end
    return tr("Less");
}

QString StreakModel::legendHigh()
{
    //: Heatmap legend high end
    return tr("More");
}

QString StreakModel::milestonesTitle()
{
    //: Milestones section header
    return tr("MILESTONES");
}

QString StreakModel::rulesLinkText()
{
    //: Footer link to FAQ
    return tr("How streaks work");
}

QString StreakModel::todayBadgeText()
{
    //: today indicator
    return tr("Today");
}

QString StreakModel::stepsUnitText()
{
    //: steps unit label
    return tr("steps");
}

QString StreakModel::caloriesUnitText()
{
    //: calories unit abbreviation
    return tr("cal");
}

} // namespace vexlo
