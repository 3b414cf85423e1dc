/*
 * Keeps a list of month sections, each owning a nested workout list, and fills them in one of two
 * ways. `setMonths` takes the months and a reader, and a section's workouts are fetched when
 * `data` or `workoutsAt` first asks for them through `readRow`. `setGroups` takes workouts already
 * at hand and drops the reader. Both compare the new months with the rows held and keep the nested
 * lists where they can, so a model reset happens only when the months really differ.
 */
#include "app/activity/list/ActivityMonthListModel.h"

#include "app/activity/list/MonthTitle.h"
#include "platform/core/LocaleFormat.h"

namespace vexlo::activity {

ActivityMonthListModel::~ActivityMonthListModel() = default;

// The reader is kept and called later, so whatever it captures must outlive this call, until the
// next `setMonths` or `setGroups` replaces it.
void ActivityMonthListModel::setMonths(const QList<QDateTime>& months, MonthReader reader)
{
    reader_ = std::move(reader);
    bool sameMonths = qsizetype(rows_.size()) == months.size();
    for (qsizetype i = 0; sameMonths && i < months.size(); ++i)
        sameMonths = rows_[size_t(i)].month == months[i];
    if (sameMonths) {
        // With the months unchanged, only sections already read are fetched again. The others stay
        // unread and will use the new reader when first asked for.
        for (Row& row : rows_) {
            if (row.read)
                row.workouts->setWorkouts(reader_(row.month));
        }
        return;
    }
    const bool countChanges = qsizetype(rows_.size()) != months.size();
    beginResetModel();
    std::vector<Row> old = std::move(rows_);
    rows_.clear();
    QList<MonthGroup> unread;
    for (const QDateTime& month : months)
        unread.append({month, {}});
    appendRows(unread);
    // Cleared before the reset ends, because views may ask for rows as soon as it does; clearing
    // later would forget a read already made.
    for (Row& row : rows_)
        row.read = false;
    endResetModel();
    for (Row& row : old)
        row.workouts->deleteLater();
    if (countChanges)
        Q_EMIT countChanged();
}

WorkoutListModel* ActivityMonthListModel::readRow(size_t row) const
{
    Row& held = rows_[row];
    if (!held.read) {
        // Marked before the reader runs, so a nested request for the same row gets the list back
        // instead of starting a second read.
        held.read = true;
        if (reader_)
            held.workouts->setWorkouts(reader_(held.month));
    }
    return held.workouts;
}

void ActivityMonthListModel::setGroups(const QList<MonthGroup>& groups)
{
    // Without a reader, `readRow` can no longer overwrite the workouts handed in here.
    reader_ = nullptr;
    bool sameMonths = qsizetype(rows_.size()) == groups.size();
    for (qsizetype i = 0; sameMonths && i < groups.size(); ++i)
        sameMonths = rows_[size_t(i)].month == groups[i].month;
    if (sameMonths) {
        for (qsizetype i = 0; i < groups.size(); ++i) {
            rows_[size_t(i)].read = true;
            rows_[size_t(i)].workouts->setWorkouts(groups[i].workouts);
        }
        return;
    }
    // Months added after the ones held (the next page of results) join at the end; the sections on screen stay.
    const qsizetype held = qsizetype(rows_.size());
    bool extends = held > 0 && groups.size() > held;
    for (qsizetype i = 0; extends && i < held; ++i)
        extends = rows_[size_t(i)].month == groups[i].month;
    if (extends) {
        for (qsizetype i = 0; i < held; ++i)
            rows_[size_t(i)].workouts->setWorkouts(groups[i].workouts);
        // The last row is inclusive: with 3 months held and 5 given, rows 3 to 4 are inserted.
        beginInsertRows({}, int(held), int(groups.size()) - 1);
        appendRows(groups.mid(held));
        endInsertRows();
        Q_EMIT countChanged();
        return;
    }
    const bool countChanges = qsizetype(rows_.size()) != groups.size();
    beginResetModel();
    // The old lists go after the reset, once no view holds them.
    std::vector<Row> old = std::move(rows_);
    rows_.clear();
    appendRows(groups);
    endResetModel();
    for (Row& row : old)
        row.workouts->deleteLater();
    // Replacing 12 months by 12 others resets the rows but leaves the count signal silent.
    if (countChanges)
        Q_EMIT countChanged();
}

void ActivityMonthListModel::appendRows(const QList<MonthGroup>& groups)
{
    rows_.reserve(rows_.size() + size_t(groups.size()));
    // The titles of `monthTitle`, formed in one go: a formatter made once serves every month.
    QList<QDateTime> months;
    for (const MonthGroup& group : groups)
        months.append(group.month);
    const QStringList titles = LocaleFormat::dateSkeletons(months, u"yMMMM", Calendar::current());
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const MonthGroup& group = groups[i];
        // Titles pair with groups by position; `value` gives an empty title if one is lacking.
        Row row{group.month, titles.value(i), new WorkoutListModel(this)};
        row.workouts->setWorkouts(group.workouts);
        rows_.push_back(std::move(row));
    }
}

WorkoutListModel* ActivityMonthListModel::workoutsAt(int row) const
{
    return row >= 0 && row < count() ? readRow(size_t(row)) : nullptr;
}

QDateTime ActivityMonthListModel::monthAt(int row) const
{
    return row >= 0 && row < count() ? rows_[size_t(row)].month : QDateTime();
}

QString ActivityMonthListModel::titleAt(int row) const
{
    return row >= 0 && row < count() ? rows_[size_t(row)].title : QString();
}

int ActivityMonthListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ActivityMonthListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Row& row = rows_[size_t(index.row())];
    switch (role) {
    case MonthDateRole:
        return row.month;
    case MonthTitleRole:
        return row.title;
    case WorkoutsRole:
        // Only this role triggers a read; asking for the date or title leaves the section unread.
        return QVariant::fromValue(readRow(size_t(index.row())));
    default:
        return {};
    }
}

QHash<int, QByteArray> ActivityMonthListModel::roleNames() const
{
    return {{MonthDateRole, "monthDate"}, {MonthTitleRole, "monthTitle"}, {WorkoutsRole, "workouts"}};
}

} // namespace vexlo::activity
