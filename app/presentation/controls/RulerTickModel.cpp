#include "app/presentation/controls/RulerTickModel.h"

#include "app/presentation/controls/RulerPicker.h"

namespace vexlo::presentation {

RulerTickModel::RulerTickModel(QObject* parent) : QAbstractListModel(parent) {}

void RulerTickModel::setScale(const QList<qint64>& ticks, qint64 majorEvery)
{
    if (ticks != m_ticks) {
        beginResetModel();
        m_ticks = ticks;
        m_majorEvery = majorEvery;
        endResetModel();
        return;
    }
    if (majorEvery == m_majorEvery)
        return;
    m_majorEvery = majorEvery;
    if (!m_ticks.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_ticks.size()) - 1), {MajorRole, LabelRole});
}

int RulerTickModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_ticks.size());
}

QVariant RulerTickModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const qint64 value = m_ticks.at(index.row());
    switch (role) {
    case ValueRole:
        return double(value);
    case MajorRole:
        return isMajorTick(value, m_majorEvery);
    case LabelRole:
        return isMajorTick(value, m_majorEvery) ? rulerTickLabel(value) : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> RulerTickModel::roleNames() const
{
    return {{ValueRole, "value"}, {MajorRole, "major"}, {LabelRole, "label"}};
}

} // namespace vexlo::presentation
