#pragma once

#include <QString>
#include <QUuid>

#include <optional>

namespace vexlo {

/// A leaderboard board: one group's board, or the world board.
struct TrodboardBoard
{
    enum class Kind { world, group };

    Kind kind = Kind::world;
    QUuid groupId; // null for the world board

    static TrodboardBoard world() { return {}; }
    static TrodboardBoard group(const QUuid& id) { return {Kind::group, id}; }

    /// "world", or "group:" and the group's UUID in upper case: the key that names a board everywhere.
    QString key() const;
    /// The board a key names: a group's when it is "group:" and a valid UUID, the world board for anything else.
    static TrodboardBoard fromKey(const QString& key);

    bool operator==(const TrodboardBoard&) const = default;
};

/// The group UUID of a board key: present only for "group:" followed by a valid UUID.
std::optional<QUuid> groupID(const QString& boardKey);

} // namespace vexlo
