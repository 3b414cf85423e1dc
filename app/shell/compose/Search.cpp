/*
 * Builds the search indexing over the step group's own workout repository.
 */
#include "app/shell/compose/Search.h"

namespace vexlo::compose {

std::unique_ptr<SearchIndexing> makeSearchIndexing(Steps& steps)
{
    return std::make_unique<SearchIndexing>(steps.workoutRepository);
}

} // namespace vexlo::compose
