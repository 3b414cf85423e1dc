#pragma once
// The splits table's rows on their way to the view, and the table's fixed texts for QML.
#include "app/activity/detail/SplitRows.h"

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
    const QList<SplitRowModel>& rows() const { return rows_; }
    int count() const { return int(rows_.size()); }
    bool hasHeartRate() const { return splitsShowHeartRate(rows_); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();
    void rowsChanged();

private:
    QList<SplitRowModel> rows_;
};

/// Everything a splits table view binds, for one workout: made by the detail screen's model, which hands it the
/// splits, readings and zones as they load; `shown` is false for a kind without splits or a workout without any.
class SplitsPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The detail screen's model makes the splits presenter.")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    /// The kind's colour by name; QML resolves it with `Colors.named`.
    Q_PROPERTY(QString colorName READ colorName NOTIFY changed)
    Q_PROPERTY(QString paceHeader READ paceHeader NOTIFY changed)
    Q_PROPERTY(bool showHR READ showHR NOTIFY changed)
    Q_PROPERTY(vexlo::activity::SplitRowsModel* rows READ rows CONSTANT)
    Q_PROPERTY(double kmWidth READ kmWidth CONSTANT)
    Q_PROPERTY(double paceWidth READ paceWidth CONSTANT)
    Q_PROPERTY(double timeWidth READ timeWidth CONSTANT)
    Q_PROPERTY(double hrWidth READ hrWidth CONSTANT)

public:
    explicit SplitsPresenter(QObject* parent = nullptr);

    /// Rebuilds the table; `changed` fires only when something the view shows is different.
    void setInputs(const QString& workoutType, const QList<WorkoutSplit>& splits, UnitSystem units,
                   const QList<HeartRateSample>& heartRateSamples, const std::optional<HeartRateZones>& zones);

    bool shown() const { return table_.has_value(); }
    QString title() const { return table_ ? table_->title : QString(); }
    QString colorName() const { return table_ ? table_->colorName : QString(); }
    QString paceHeader() const { return table_ ? table_->paceHeader : QString(); }
    bool showHR() const { return table_ && table_->showHR; }
    SplitRowsModel* rows() { return &rows_; }
    double kmWidth() const { return SplitColumnWidths{}.km; }
    double paceWidth() const { return SplitColumnWidths{}.pace; }
    double timeWidth() const { return SplitColumnWidths{}.time; }
    double hrWidth() const { return SplitColumnWidths{}.hr; }

Q_SIGNALS:
    void changed();

private:
    std::optional<SplitsTable> table_;
    SplitRowsModel rows_;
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
