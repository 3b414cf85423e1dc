#pragma once
// What the leaderboard's list models share: a count that QML follows, and the whole list replaced at once.

#include <QAbstractListModel>
#include <QList>

namespace vexlo::leaderboard {

class TrodboardListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const final { return parent.isValid() ? 0 : int(size()); }

Q_SIGNALS:
    void countChanged();

protected:
    virtual qsizetype size() const = 0;
    /// Replaces `stored` with `items` in one reset; the count notifies when it changed.
    template <typename T> void replaceAll(QList<T>& stored, QList<T> items)
    {
        const bool countChanges = items.size() != stored.size();
        beginResetModel();
        stored = std::move(items);
        endResetModel();
        if (countChanges)
            Q_EMIT countChanged();
    }
    /// As `replaceAll`, but a list of the same length changes in place, so that the delegates stay (and the one
    /// with the keyboard's focus keeps it).
    template <typename T> void updateAll(QList<T>& stored, QList<T> items)
    {
        if (items.size() != stored.size() || stored.isEmpty())
            return replaceAll(stored, std::move(items));
        stored = std::move(items);
        Q_EMIT dataChanged(index(0), index(int(stored.size()) - 1));
    }
};

} // namespace vexlo::leaderboard
