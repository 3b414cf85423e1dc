#pragma once
// The two lists of the streak screen: the heat map's calendar grid and the milestone badges.
#include "app/home/streaks/StreakPresenter.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

/// The heat map's grid, week rows of seven cells: blanks before the first day so that every day falls in its
/// weekday's column, the 30 days, then blanks to the end of the last week.
class StreakHeatmapModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        IsDayRole = Qt::UserRole + 1,
        ColorRole,
        IsSelectedRole,
        IsTodayRole,
        DescriptionRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// New days or a new week start: the grid is laid out again.
    void setDays(const QList<HeatmapDayRecord>& days, qint64 maxSteps, int leading);
    void setPalette(const streak::StreakPalette& palette);
    /// The selected day's date (an invalid date: none).
    void setSelectedDate(QDate date);

    /// The day at a grid position; null for a blank or a position outside the grid.
    const HeatmapDayRecord* dayAt(int row) const;
    int leading() const { return leading_; }

private:
    QList<HeatmapDayRecord> days_;
    qint64 maxSteps_ = 1;
    int leading_ = 0;
    streak::StreakPalette palette_;
    QDate selected_;
};

/// One badge a tier, bronze first, earned once the current streak reaches the tier's days.
class StreakMilestoneModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        TierRole = Qt::UserRole + 1,
        EarnedRole,
        NameRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setStreakDays(qint64 days);

private:
    qint64 days_ = 0;
};

} // namespace vexlo
