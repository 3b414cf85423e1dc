/*
 * Serves the streak screen's two lists to QML. The heat map stores the days and a number of
 * leading blanks and works out each cell on demand, so one row offset links the row count, the
 * cell data and the tap lookup. A new layout resets the model, while a new palette or selection
 * only announces the role it touches. The badge list keeps just the streak length and takes its
 * rows from BadgeTiers.
 */
#include "app/home/streaks/StreakListModels.h"

#include "app/foundation/DayCalendar.h"

namespace vexlo {

namespace {

// The system grey of a day without steps; the same in light and dark.
const QColor heatGrey(0x8E, 0x8E, 0x93);

} // namespace

int StreakHeatmapModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : streak::gridCellCount(leading_, int(days_.size()));
}

const HeatmapDayRecord* StreakHeatmapModel::dayAt(int row) const
{
    // With 3 leading blanks, row 3 is day 0, and row 2 gives -1, a blank. The pointer returned
    // points into days_, so it must not be kept past the next setDays.
    const int index = row - leading_;
    if (index < 0 || index >= days_.size())
        return nullptr;
    return &days_[index];
}

QVariant StreakHeatmapModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HeatmapDayRecord* day = dayAt(index.row());
    // A blank cell still answers each known role with a value of the right type (false,
    // transparent or an empty string), so a view needs no special case for it.
    switch (role) {
    case IsDayRole:
        return day != nullptr;
    case ColorRole:
        return day ? streak::heatCellColor(*day, maxSteps_, palette_, heatGrey) : QColor(Qt::transparent);
    case IsSelectedRole:
        // The record's date is reduced to its calendar day before the comparison. The validity
        // check keeps "no selection" from matching a day whose date is invalid.
        return day && selected_.isValid() && DayCalendar::current().dayOf(day->date) == selected_;
    case IsTodayRole:
        return day && day->isToday;
    case DescriptionRole:
        return day ? streak::heatCellDescription(*day) : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> StreakHeatmapModel::roleNames() const
{
    return {{IsDayRole, "isDay"},
            {ColorRole, "cellColor"},
            {IsSelectedRole, "isSelected"},
            {IsTodayRole, "isToday"},
            {DescriptionRole, "description"}};
}

void StreakHeatmapModel::setDays(const QList<HeatmapDayRecord>& days, qint64 maxSteps, int leading)
{
    // A full reset, since both the days and the blanks can change the number of rows.
    beginResetModel();
    days_ = days;
    maxSteps_ = maxSteps;
    leading_ = days.isEmpty() ? 0 : leading;
    endResetModel();
}

void StreakHeatmapModel::setPalette(const streak::StreakPalette& palette)
{
    if (palette == palette_)
        return;
    palette_ = palette;
    // An empty grid has no cells to announce; the stored palette is used once days arrive.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {ColorRole});
}

void StreakHeatmapModel::setSelectedDate(QDate date)
{
    if (date == selected_)
        return;
    selected_ = date;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {IsSelectedRole});
}

int StreakMilestoneModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(BadgeTiers::allTiers().size());
}

QVariant StreakMilestoneModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PremiumBadgeTier tier = BadgeTiers::allTiers().at(index.row());
    switch (role) {
    case TierRole:
        return BadgeTiers::rawValue(tier);
    case EarnedRole:
        // Reaching the minimum exactly is enough to earn the badge.
        return days_ >= BadgeTiers::minimumDays(tier);
    case NameRole:
        return BadgeTiers::displayName(tier);
    default:
        return {};
    }
}

QHash<int, QByteArray> StreakMilestoneModel::roleNames() const
{
    return {{TierRole, "tier"}, {EarnedRole, "earned"}, {NameRole, "name"}};
}

void StreakMilestoneModel::setStreakDays(qint64 days)
{
    if (days == days_)
        return;
    days_ = days;
    Q_EMIT dataChanged(index(0), index(rowCount() - 1), {EarnedRole});
}

} // namespace vexlo
