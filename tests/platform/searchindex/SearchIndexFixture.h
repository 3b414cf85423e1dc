#pragma once
// A search index as the app leaves it: two runs, a walk and two boards, in the data directory's container.
#include "platform/searchindex/FtsSearchIndex.h"

#include <QDateTime>
#include <QTimeZone>

namespace vexlo::searchindex::fixture {

inline SearchableItem fixtureItem(const QString& type, const QString& id, const QString& title, const QString& text,
                                  std::optional<QDateTime> start, const QString& link)
{
    SearchableItem item;
    item.entityType = type;
    item.identifier = id;
    item.title = title;
    item.subtitle = start ? start->toString(QStringLiteral("MMM d, yyyy")) : QStringLiteral("Trodboard leaderboard");
    item.contentDescription = text;
    item.keywords = {title};
    item.textContent = text;
    item.startDate = start;
    item.link = link;
    return item;
}

inline QString runNewer()
{
    return QStringLiteral("0B9E2F7A-1C2D-4E5F-8A9B-0C1D2E3F4A5B");
}
inline QString runOlder()
{
    return QStringLiteral("7D6C5B4A-3F2E-4D1C-9B8A-7F6E5D4C3B2A");
}

/// Writes the fixture to `path`; false when the index could not be written.
inline bool writeFixtureIndex(const QString& path)
{
    const auto day = [](int d) { return QDateTime(QDate(2027, 1, d), QTime(7, 30), QTimeZone::utc()); };
    const auto workoutLink = [](const QString& id) {
        return QStringLiteral("vexlo://open?screen=WORKOUT_DETAIL&workoutId=") + id;
    };
    FtsSearchIndex index(path, FtsSearchIndex::Access::write);
    const QString workout = QStringLiteral("WorkoutEntity");
    const QString board = QStringLiteral("TrodboardBoardEntity");
    return !index.indexItems({
        fixtureItem(workout, runOlder(), QStringLiteral("Run"), QStringLiteral("Run. outdoor"), day(1),
                    workoutLink(runOlder())),
        fixtureItem(workout, runNewer(), QStringLiteral("Run"), QStringLiteral("Run. indoor"), day(2),
                    workoutLink(runNewer())),
        fixtureItem(workout, QStringLiteral("5A5A5A5A-0000-4000-8000-000000000001"), QStringLiteral("Walk"),
                    QStringLiteral("Walk. outdoor"), day(3),
                    workoutLink(QStringLiteral("5A5A5A5A-0000-4000-8000-000000000001"))),
        fixtureItem(board, QStringLiteral("world"), QStringLiteral("World"), QStringLiteral("World. steps club."),
                    std::nullopt, QStringLiteral("vexlo://open?screen=TRODBOARD&board=world")),
        // A board whose stored link is not the app's: opening it must not run anything.
        fixtureItem(board, QStringLiteral("group:rogue"), QStringLiteral("Rogue runners"),
                    QStringLiteral("Rogue runners. steps club."), std::nullopt,
                    QStringLiteral("https://example.invalid/run")),
    });
}

} // namespace vexlo::searchindex::fixture
