#pragma once
// What holds a session's memory, for the rounds of `vexlo --self-test-rounds` with VEXLO_SELF_TEST_CENSUS set: the
// live objects by class, the C library's heaps arena by arena, and SQLite's own allocations.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace vexlo {

/// Before the first object is made: from then on every QObject made and destroyed is counted, through the hooks Qt
/// keeps for object-tracking tools (handed on to a tool that holds them already).
void startObjectCensus();
/// Whether objects are counted.
bool objectCensusRunning();
/// The live objects by class name (a QML component's objects by its type's name), now; empty without a census.
QHash<QByteArray, qint64> liveObjectsByClass();

/// One arena of the C library's heap: what it holds from the system and what of that is free for reuse.
struct ArenaFigures
{
    qint64 systemKb = 0;
    qint64 freeKb = 0;
    bool operator==(const ArenaFigures&) const = default;
};
/// The arenas of a malloc_info report, in its order; none when the text is no such report.
QList<ArenaFigures> parseMallocInfo(QByteArrayView xml);
/// This process's arenas now (none where the C library gives no report).
QList<ArenaFigures> mallocArenasNow();
/// SQLite's memory in use by every connection of the process, in kilobytes.
qint64 sqliteMemoryKb();

/// The anonymous memory of the process's mappings: the main heap's, and that of every other mapping (the arenas of
/// threads, blocks mapped apart, the script engine's pages, the renderer's buffers), the largest first.
struct AnonymousMappings
{
    qint64 heapKb = 0;
    QList<qint64> otherKb;
    qint64 otherTotalKb() const;
    bool operator==(const AnonymousMappings&) const = default;
};
/// The figures of a /proc/PID/smaps text.
AnonymousMappings parseSmaps(QByteArrayView smaps);
/// This process's figures now.
AnonymousMappings anonymousMappingsNow();

/// What a census found.
struct CensusFigures
{
    qint64 objects = 0;
    qint64 sqliteKb = 0;
    QList<ArenaFigures> arenas;
    AnonymousMappings mappings;
};
/// "census 3: objects 51234, SQLite 2048 kB, heap 150000 kB, other mappings 7: 30000 kB (20000, 4000, ...),
/// arenas 4: 140000/2000 kB, ..." (each arena: held/free; the five largest other mappings).
QString censusLine(int round, const CensusFigures& figures);

/// How the live objects of one class changed between two counts.
struct ClassGrowth
{
    QByteArray className;
    qint64 before = 0;
    qint64 after = 0;
    bool operator==(const ClassGrowth&) const = default;
};
/// The classes with more live objects `after` than `before`, the most grown first (by name where even), at most
/// `limit` of them.
QList<ClassGrowth> grownClasses(const QHash<QByteArray, qint64>& before, const QHash<QByteArray, qint64>& after,
                                int limit);
/// "QQuickText: 1200 -> 1500 (+300)"
QString classGrowthLine(const ClassGrowth& growth);

} // namespace vexlo
