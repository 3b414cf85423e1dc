#pragma once

#include "app/searchindex/BoardListSource.h"

namespace vexlo::shell {

/// The boards the search index enters, read from the defaults at each call: the world board, then one board for
/// each cached joined group, in stored order.
class JoinedGroupsBoardList final : public searchindex::BoardListSource
{
public:
    QList<searchindex::IndexedBoard> boards() const override;
};

} // namespace vexlo::shell
