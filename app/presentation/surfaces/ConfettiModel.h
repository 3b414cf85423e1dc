#pragma once
// One piece of a confetti burst, and the list model that shows a burst, one row per piece.
#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {

/// One piece of one burst; offsets are from the burst origin, positive y down.
struct ConfettiPiece
{
    qint64 id = 0;
    QColor color;
    QSizeF size;
    double x = 0;
    double y = 0;
    double endX = 0;
    double endY = 0;
    double rotation = 0;
    double endRotation = 0;
    double opacity = 1;
};

/// The burst a `GoalCelebrationController` shows; each new burst (or the clean-up after one) resets it.
/// Role names avoid the delegate's own properties (width, height, rotation, color).
class ConfettiModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The confetti comes from a GoalCelebrationController.")

public:
    enum Role {
        PieceIdRole = Qt::UserRole + 1,
        PieceColorRole,
        PieceWidthRole,
        PieceHeightRole,
        EndXRole, ///< where the flight ends, from the burst's origin
        EndYRole,
        StartRotationRole, ///< degrees at the origin
        EndRotationRole,   ///< degrees turned by the end of the flight
    };
    Q_ENUM(Role)

    explicit ConfettiModel(QObject* parent = nullptr);

    void setPieces(const QList<ConfettiPiece>& pieces);
    const QList<ConfettiPiece>& pieces() const { return pieces_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<ConfettiPiece> pieces_;
};

} // namespace vexlo::presentation
