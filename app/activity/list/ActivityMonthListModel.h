#pragma once
// The month sections of the Activity list: one row a month, newest first, each with its start date, its title
// and its workouts as a list model of their own.
#include "app/activity/list/ActivityPresenter.h"
#include "app/activity/list/WorkoutListModel.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace vexlo::activity {

/// Roles: `monthDate` (the month's start), `monthTitle` ("March 2025"), `workouts` (a WorkoutListModel).
class ActivityMonthListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The screen model makes the month lists.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { MonthDateRole = Qt::UserRole + 1, MonthTitleRole, WorkoutsRole };

    using QAbstractListModel::QAbstractListModel;
    ~ActivityMonthListModel() override;

    /// Replaces the months. When the same months come again, or the held ones followed by more, each held month
    /// keeps its workout list model and only the lists that changed are refilled, so the sections on screen stay.
    void setGroups(const QList<MonthGroup>& groups);
    /// Reads the workouts of the month starting at the given instant, in the order of its cards.
    using MonthReader = std::function<QList<WorkoutData>(const QDateTime& month)>;
    /// Replaces the months with `months` (their starts, newest first), whose workouts `reader` reads the first
    /// time they are asked for (a view making the month's section): a long year costs the months on screen. When
    /// the same months come again, each keeps its list model and those already read are read again.
    void setMonths(const QList<QDateTime>& months, MonthReader reader);
    int count() const { return int(rows_.size()); }
    WorkoutListModel* workoutsAt(int row) const;
    QDateTime monthAt(int row) const;
    Q_INVOKABLE QString titleAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    struct Row
    {
        QDateTime month;
        QString title;
        WorkoutListModel* workouts; ///< a child of the model
        bool read = true;           ///< false until `reader_` filled `workouts`
    };
    void appendRows(const QList<MonthGroup>& groups);
    /// The row's workouts, read first when they have not been.
    WorkoutListModel* readRow(size_t row) const;

    // Reading a month on demand fills its list model, which the const accessors hand out.
    mutable std::vector<Row> rows_;
    MonthReader reader_;
};

} // namespace vexlo::activity
