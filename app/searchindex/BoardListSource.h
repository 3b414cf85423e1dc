#pragma once

#include <QList>
#include <QString>

namespace vexlo::searchindex {

/// One leaderboard board as the search index enters it: "world", or "group:" and the group's upper-case UUID.
struct IndexedBoard
{
    QString id;
    QString name;

    bool operator==(const IndexedBoard&) const = default;
};

/// The boards the user can open: the world board first, then each joined group in stored order. Read on the
/// thread that asks the index to re-index its boards.
class BoardListSource
{
public:
    virtual ~BoardListSource() = default;
    virtual QList<IndexedBoard> boards() const = 0;
};

} // namespace vexlo::searchindex
