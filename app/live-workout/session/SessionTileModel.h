#pragma once
// The session screen's tiles as a list for its grid; a change of values alone updates the rows in place, so
// the tiles roll their digits instead of being made anew.
#include "app/live-workout/metrics/SessionMetrics.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace vexlo {

class SessionTileModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The session presenter makes its tiles")

public:
    enum Role { KindRole = Qt::UserRole + 1, KeyRole, TitleRole, ValueRole, UnitRole, SymbolRole, ColorRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(tiles_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<SessionTile>& tiles() const { return tiles_; }
    void setTiles(const QList<SessionTile>& tiles);

    /// "duration", "distance", "steps", "energy", "speed", "pace", "heartRate".
    static QString key(SessionTileKind kind);

private:
    QList<SessionTile> tiles_;
};

} // namespace vexlo
