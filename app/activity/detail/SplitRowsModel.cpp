/*
 * Carries a workout's splits table to QML in two halves that change independently: the list model
 * holds the rows, the presenter the title, colour, header and heart-rate flag. Each call of
 * `setInputs` builds a complete new table, passes its rows to the model and then stores it. Both
 * halves compare old with new before they signal, so a repeated call with equal inputs leaves the
 * view alone.
 */
#include "app/activity/detail/SplitRowsModel.h"

#include <tuple>

namespace vexlo::activity {

void SplitRowsModel::setRows(const QList<SplitRowModel>& rows)
{
    if (rows == rows_)
        return;
    // Must be read before the assignment below replaces the old rows.
    const bool countChanges = rows.size() != rows_.size();
    beginResetModel();
    rows_ = rows;
    endResetModel();
    // Both signals wait until the reset has ended, so a handler that reads `count` or
    // `hasHeartRate` sees the new rows.
    if (countChanges)
        Q_EMIT countChanged();
    Q_EMIT rowsChanged();
}

int SplitRowsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant SplitRowsModel::data(const QModelIndex& index, int role) const
{
    // Also rejects a row past the end or another model's index, which keeps `at` below within
    // bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SplitRowModel& row = rows_.at(index.row());
    switch (role) {
    case SplitIdRole:
        return row.id;
    case DistanceLabelRole:
        return row.distanceLabel;
    case IsPartialRole:
        return row.isPartial;
    case BarFractionRole:
        return row.barFraction;
    case ValueTextRole:
        return row.valueText;
    case ElapsedTextRole:
        return row.elapsedText;
    case HeartRateTextRole:
        return splitHeartRateText(row);
    case HasHeartRateColorRole:
        return row.avgHR.has_value() && row.hrColor.has_value();
    case HeartRateColorRole:
        return row.hrColor.value_or(QColor(Qt::transparent));
    case AccessibleNameRole:
        return splitRowAccessibleName(row);
    default:
        return {};
    }
}

QHash<int, QByteArray> SplitRowsModel::roleNames() const
{
    return {
        {SplitIdRole, "splitId"},
        {DistanceLabelRole, "distanceLabel"},
        {IsPartialRole, "isPartial"},
        {BarFractionRole, "barFraction"},
        {ValueTextRole, "valueText"},
        {ElapsedTextRole, "elapsedText"},
        {HeartRateTextRole, "heartRateText"},
        {HasHeartRateColorRole, "hasHeartRateColor"},
        {HeartRateColorRole, "heartRateColor"},
        {AccessibleNameRole, "accessibleName"},
    };
}

SplitsPresenter::SplitsPresenter(QObject* parent) : QObject(parent) {}

void SplitsPresenter::setInputs(const QString& workoutType, const QList<WorkoutSplit>& splits, UnitSystem units,
                                const QList<HeartRateSample>& heartRateSamples,
                                const std::optional<HeartRateZones>& zones)
{
    std::optional<SplitsTable> table = splitsTable(workoutType, splits, units, heartRateSamples, zones);
    const auto header = [](const std::optional<SplitsTable>& t) {
        return t ? std::make_tuple(true, t->title, t->colorName, t->paceHeader, t->showHR)
                 : std::make_tuple(false, QString(), QString(), QString(), false);
    };
    // Rows are left out of this comparison because the model reports them itself. The leading bool
    // tells "no table" from a table with empty texts. This has to run before `table` is moved
    // from.
    const bool headerChanged = header(table) != header(table_);
    rows_.setRows(table ? table->rows : QList<SplitRowModel>{});
    table_ = std::move(table);
    if (headerChanged)
        Q_EMIT changed();
}

} // namespace vexlo::activity
