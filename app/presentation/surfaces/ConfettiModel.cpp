/*
 * Serves a stored burst to QML as a flat list. setPieces() swaps the whole list inside a model
 * reset, after which views read the new rows through rowCount() and data().
 */
#include "app/presentation/surfaces/ConfettiModel.h"

namespace vexlo::presentation {

ConfettiModel::ConfettiModel(QObject* parent) : QAbstractListModel(parent) {}

void ConfettiModel::setPieces(const QList<ConfettiPiece>& pieces)
{
    // Clearing an empty model would reset the views for nothing; setting an equal, non-empty list
    // still resets them.
    if (pieces.isEmpty() && pieces_.isEmpty())
        return;
    beginResetModel();
    pieces_ = pieces;
    endResetModel();
}

int ConfettiModel::rowCount(const QModelIndex& parent) const
{
    // Pieces have no children, and a flat list must report no rows under a valid parent.
    return parent.isValid() ? 0 : int(pieces_.size());
}

QVariant ConfettiModel::data(const QModelIndex& index, int role) const
{
    // Turns away indexes of another model or past the end, so at() below gets a row that exists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ConfettiPiece& piece = pieces_.at(index.row());
    switch (role) {
    case PieceIdRole:
        return piece.id;
    case PieceColorRole:
        return piece.color;
    case PieceWidthRole:
        return piece.size.width();
    case PieceHeightRole:
        return piece.size.height();
    case EndXRole:
        return piece.endX;
    case EndYRole:
        return piece.endY;
    case StartRotationRole:
        return piece.rotation;
    case EndRotationRole:
        return piece.endRotation;
    default:
        return {};
    }
}

QHash<int, QByteArray> ConfettiModel::roleNames() const
{
    return {{PieceIdRole, "pieceId"},
            {PieceColorRole, "pieceColor"},
            {PieceWidthRole, "pieceWidth"},
            {PieceHeightRole, "pieceHeight"},
            {EndXRole, "endX"},
            {EndYRole, "endY"},
            {StartRotationRole, "startRotation"},
            {EndRotationRole, "endRotation"}};
}

} // namespace vexlo::presentation
