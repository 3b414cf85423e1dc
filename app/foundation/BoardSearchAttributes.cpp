/*
 * Builds the search record of one board from its name: only the description goes through the
 * translation catalogue, while the keywords and the searchable text stay the same in each
 * language.
 */
#include "app/foundation/BoardSearchAttributes.h"

#include <QCoreApplication>

namespace vexlo {

BoardSearchAttributes boardSearchAttributes(const QString& name)
{
    //: Spotlight description for a trodboard entity
    const QString description = QCoreApplication::translate("TrodboardBoardEntity", "Trodboard leaderboard");
    return {name,
            description,
            {name, QStringLiteral("trodboard"), QStringLiteral("leaderboard"), QStringLiteral("steps club")},
            name + QStringLiteral(". Trodboard leaderboard. steps club.")};
}

} // namespace vexlo
