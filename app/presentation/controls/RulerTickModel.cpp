/*
 * Serves tick values as rows and works out the major flag and label from the value and the current
 * step on each read, so a new step needs only a signal, not a rebuild.
 */
#include "app/presentation/controls/RulerTickModel.h"

#include "app/presentation/controls/RulerPicker.h"

namespace vexlo::presentation {

RulerTickModel::RulerTickModel(QObject* parent) : QAbstractListModel(parent) {}

void RulerTickModel::setScale(const QList<qint64>& ticks, qint64 majorEvery)
{
    if (ticks != ticks_) {
        beginResetModel();
        // Ticks and step change inside the same reset, so a view reading again at its end never
        // pairs new ticks with the old step.
        ticks_ = ticks;
        majorEvery_ = majorEvery;
        endResetModel();
        return;
    }
    if (majorEvery == majorEvery_)
        return;
    majorEvery_ = majorEvery;
    // An empty list has no last row: size 0 would ask for index -1.
    if (!ticks_.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(ticks_.size()) - 1), {MajorRole, LabelRole});
}

int RulerTickModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : int(ticks_.size());
}

QVariant RulerTickModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const qint64 value = ticks_.at(index.row());
    switch (role) {
    case ValueRole:
        return double(value);
    case MajorRole:
        return isMajorTick(value, majorEvery_);
    case LabelRole:
        return isMajorTick(value, majorEvery_) ? rulerTickLabel(value) : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> RulerTickModel::roleNames() const
{
    return {{ValueRole, "value"}, {MajorRole, "major"}, {LabelRole, "label"}};
}

} // namespace vexlo::presentation
