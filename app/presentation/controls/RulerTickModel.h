#pragma once
// The ruler picker's slots as a list model: one row per tick value, with whether it is major and its label.
#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

/// The ticks of a `RulerPickerController`, ascending. New tick values reset the model (the ruler lays out its
/// slots again); a new `majorEvery` over the same values only changes the major and label roles.
class RulerTickModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A ruler's ticks come from its RulerPickerController.")

public:
    enum Role {
        ValueRole = Qt::UserRole + 1, ///< the tick's value (a QML number)
        MajorRole,                    ///< a multiple of `majorEvery`: the tall, labelled tick
        LabelRole,                    ///< "2.5M" on a major tick, empty on the others
    };
    Q_ENUM(Role)

    explicit RulerTickModel(QObject* parent = nullptr);

    void setScale(const QList<qint64>& ticks, qint64 majorEvery);
    const QList<qint64>& ticks() const { return ticks_; }
    qint64 majorEvery() const { return majorEvery_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<qint64> ticks_;
    qint64 majorEvery_ = 1;
};

} // namespace vexlo::presentation
