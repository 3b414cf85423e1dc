#pragma once

#include "app/searchindex/BoardListSource.h"

namespace vexlo::shell {

/// The boards the search index enters: the board query's list, read afresh at each call.
class JoinedGroupsBoardList final : public searchindex::BoardListSource
{
public:
    QList<searchindex::IndexedBoard> boards() const override;
};

} // namespace vexlo::shell
