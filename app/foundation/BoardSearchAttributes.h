#pragma once
// What system search keeps of a leaderboard board, shared by the board entity and the search index.
#include <QString>
#include <QStringList>

namespace vexlo {

struct BoardSearchAttributes
{
    QString title;
    QString contentDescription;
    QStringList keywords;
    QString textContent;

    bool operator==(const BoardSearchAttributes&) const = default;
};

/// The board named `name`: titled by its name, described as "Trodboard leaderboard", found by its name,
/// "trodboard", "leaderboard" and "steps club".
BoardSearchAttributes boardSearchAttributes(const QString& name);

} // namespace vexlo
