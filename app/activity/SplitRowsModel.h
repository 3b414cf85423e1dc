#pragma once
// The splits table's rows on their way to the view, and the table's fixed texts for QML.
#include "app/activity/SplitRows.h"

#include <QAbstractListModel>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vexlo::activity {

/// One role per field of a row, with the heart-rate cell's text and colour already chosen.
class SplitRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// Some row has a heart rate: the table shows its heart-rate column.
    Q_PROPERTY(bool hasHeartRate READ hasHeartRate NOTIFY rowsChanged)

public:
    enum Role {
        SplitIdRole = Qt::UserRole + 1,
        DistanceLabelRole,
        IsPartialRole,
        BarFractionRole,
        ValueTextRole,
        ElapsedTextRole,
        HeartRateTextRole,
        HasHeartRateColorRole,
        HeartRateColorRole,
        AccessibleNameRole,
    };

    using QAbstractListModel::QAbstractListModel;

    /// Replaces the rows; rows equal to the ones held change nothing.
    void setRows(const QList<SplitRowModel>& rows);
    const QList<SplitRowModel>& rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    bool hasHeartRate() const { return splitsShowHeartRate(m_rows); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();
    void rowsChanged();

private:
    QList<SplitRowModel> m_rows;
};

/// The column headings that do not depend on the workout (singleton `SplitsTexts`).
class SplitsTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString timeHeader READ timeHeader CONSTANT)
    Q_PROPERTY(QString heartRateHeader READ heartRateHeader CONSTANT)

public:
    using QObject::QObject;
    QString timeHeader() const { return splitsTimeHeader(); }
    QString heartRateHeader() const { return splitsHeartRateHeader(); }
};

} // namespace vexlo::activity
