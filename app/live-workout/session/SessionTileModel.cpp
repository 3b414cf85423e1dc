/*
 * Holds the session tiles in one list and hands them to a view row by row through roles. All
 * writes go through setTiles(), which compares the incoming list with the stored one and chooses
 * between no signal, one change signal per differing row, and a full model reset. The sequence of
 * kinds decides between the last two, so row numbers keep their meaning for as long as no reset
 * happens.
 */
#include "app/live-workout/session/SessionTileModel.h"

namespace vexlo {

QString SessionTileModel::key(SessionTileKind kind)
{
    switch (kind) {
    case SessionTileKind::duration:
        return QStringLiteral("duration");
    case SessionTileKind::distance:
        return QStringLiteral("distance");
    case SessionTileKind::steps:
        return QStringLiteral("steps");
    case SessionTileKind::energy:
        return QStringLiteral("energy");
    case SessionTileKind::speed:
        return QStringLiteral("speed");
    case SessionTileKind::pace:
        return QStringLiteral("pace");
    case SessionTileKind::heartRate:
        return QStringLiteral("heartRate");
    }
    // Reached only by a value outside the enumerators. With no default case above, a compiler that
    // checks enum switches can point out a kind that has no key yet.
    return {};
}

QVariant SessionTileModel::data(const QModelIndex& index, int role) const
{
    // Rejects an invalid, foreign or out-of-range index and one with a parent, so at() below gets
    // an existing row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SessionTile& tile = tiles_.at(index.row());
    switch (role) {
    case KindRole:
        return int(tile.kind);
    case KeyRole:
        return key(tile.kind);
    case TitleRole:
    case Qt::DisplayRole:
        return tile.title;
    case ValueRole:
        return tile.value;
    case UnitRole:
        return tile.unit;
    case SymbolRole:
        return tile.symbol;
    case ColorRole:
        return tile.color;
    default:
        return {};
    }
}

QHash<int, QByteArray> SessionTileModel::roleNames() const
{
    // Delegates bind to these names as text, so a rename here has to be made in the QML too.
    return {{KindRole, "kind"},     {KeyRole, "key"},           {TitleRole, "tileTitle"}, {ValueRole, "tileValue"},
            {UnitRole, "tileUnit"}, {SymbolRole, "tileSymbol"}, {ColorRole, "tileColor"}};
}

void SessionTileModel::setTiles(const QList<SessionTile>& tiles)
{
    if (tiles == tiles_)
        return;
    // Kinds are compared by position: duration, distance against distance, duration has equal
    // sizes but still resets.
    bool sameKinds = tiles.size() == tiles_.size();
    for (qsizetype i = 0; sameKinds && i < tiles.size(); ++i)
        sameKinds = tiles[i].kind == tiles_[i].kind;
    if (!sameKinds) {
        beginResetModel();
        tiles_ = tiles;
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        if (tiles[i] == tiles_[i])
            continue;
        // The row is stored before the signal, because a view may call data() again while handling
        // it. No roles are named, which means every role of the row may have changed.
        tiles_[i] = tiles[i];
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

} // namespace vexlo
