/*
 * Gathers memory figures from separate sources and turns them into log lines. Two functions hooked
 * into Qt's table keep a locked set of live QObjects, which is grouped by class on request. The C
 * library's and the kernel's reports are fetched by the `...Now` functions and read by parsers
 * that take plain text, so the parsers also work on a stored report. Objects made before
 * `startObjectCensus` runs are missing from the counts.
 */
#include "app/shell/selftest/HeapCensus.h"

#include <QFile>
#include <QMetaObject>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <numeric>
#include <unordered_set>

#include <sqlite3.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Qt's table of hooks for object-tracking tools (GammaRay, heaptrack): its entries 3 and 4 are called with every
// QObject made and destroyed. Qt exports the table but installs no public header for it.
extern Q_DECL_IMPORT quintptr qtHookData[];

namespace vexlo {

namespace {

constexpr int hookAddObject = 3;
constexpr int hookRemoveObject = 4;
using ObjectHook = void (*)(QObject*);

/// The live objects, made on any thread.
struct Census
{
    std::mutex lock;
    std::unordered_set<QObject*> objects;
    // The hooks found in Qt's table at the start, null where none was set; `follow` passes each
    // event on to them.
    ObjectHook previousAdd = nullptr;
    ObjectHook previousRemove = nullptr;
    bool running = false;
};

Census& census()
{
    // Never destroyed: objects outlive main's end.
    static auto* const instance = new Census;
    return *instance;
}

void follow(QObject* object, bool made)
{
    Census& all = census();
    {
        // The lock ends with this block, before the next hook is called. That hook may make or
        // destroy a QObject itself, which would come back here and block on a mutex this thread
        // still held.
        const std::lock_guard guard(all.lock);
        if (made)
            all.objects.insert(object);
        else
            all.objects.erase(object);
    }
    if (const ObjectHook next = made ? all.previousAdd : all.previousRemove)
        next(object);
}

void objectMade(QObject* object)
{
    follow(object, true);
}

void objectDestroyed(QObject* object)
{
    follow(object, false);
}

// Reads one number from the first `tag` element of the given type. With tag "total", type "fast"
// and name "size", `<total type="fast" count="3" size="2048"/>` gives 2048. `[^>]*` keeps the
// search inside that one tag; a missing element or attribute gives 0.
qint64 attribute(QByteArrayView xml, QByteArrayView tag, QByteArrayView type, QByteArrayView name)
{
    const QRegularExpression pattern(
        QStringLiteral("<%1 type=\"%2\"[^>]*\\b%3=\"(\\d+)\"")
            .arg(QString::fromLatin1(tag), QString::fromLatin1(type), QString::fromLatin1(name)));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(xml));
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

} // namespace

void startObjectCensus()
{
    Census& all = census();
    // A second start would save this census's own hooks as the previous ones, and `follow` would
    // then call itself without end.
    if (all.running)
        return;
    // Qt keeps its hooks as integers in this table.
    all.previousAdd = reinterpret_cast<ObjectHook>(qtHookData[hookAddObject]); // NOLINT(performance-no-int-to-ptr)
    all.previousRemove =
        reinterpret_cast<ObjectHook>(qtHookData[hookRemoveObject]); // NOLINT(performance-no-int-to-ptr)
    // The previous hooks are stored before these entries are replaced, so the first object
    // reported is already handed on.
    qtHookData[hookAddObject] = reinterpret_cast<quintptr>(&objectMade);
    qtHookData[hookRemoveObject] = reinterpret_cast<quintptr>(&objectDestroyed);
    all.running = true;
}

bool objectCensusRunning()
{
    return census().running;
}

QHash<QByteArray, qint64> liveObjectsByClass()
{
    QHash<QByteArray, qint64> byClass;
    Census& all = census();
    const std::lock_guard guard(all.lock);
    // The class is asked for here and not when the object is added: Qt calls the add hook from
    // QObject's own constructor, when the derived class is not yet in place. The lock keeps other
    // threads from changing the set during the loop.
    for (QObject* object : all.objects)
        ++byClass[QByteArray(object->metaObject()->className())];
    return byClass;
}

QList<ArenaFigures> parseMallocInfo(QByteArrayView xml)
{
    // <heap nr="0"> ... <total type="fast" count=".." size=".."/> <total type="rest" .../>
    // <system type="current" size=".."/> ... </heap>, then the process's totals outside any heap.
    QList<ArenaFigures> arenas;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = xml.indexOf(QByteArrayView("<heap nr="), from);
        if (start < 0)
            break;
        const qsizetype end = xml.indexOf(QByteArrayView("</heap>"), start);
        if (end < 0)
            break;
        // The slice ends before `</heap>`, so the process-wide totals after the last heap never
        // count towards an arena. A heap cut off before its end tag is left out.
        const QByteArrayView heap = xml.sliced(start, end - start);
        // Bytes are added before the division, so only one remainder is lost: 1500 and 600 bytes
        // free give 2 kB, where dividing each first would give 1.
        const qint64 freeBytes = attribute(heap, "total", "fast", "size") + attribute(heap, "total", "rest", "size");
        arenas.append({attribute(heap, "system", "current", "size") / 1024, freeBytes / 1024});
        from = end;
    }
    return arenas;
}

QList<ArenaFigures> mallocArenasNow()
{
#if defined(__GLIBC__)
    char* text = nullptr;
    size_t size = 0;
    FILE* report = ::open_memstream(&text, &size);
    if (!report)
        return {};
    ::malloc_info(0, report);
    // Closing the stream flushes it and makes `text` and `size` final, so it must come before the
    // parse. The buffer is then the caller's to free, which can follow at once because the arenas
    // hold only numbers.
    std::fclose(report);
    QList<ArenaFigures> arenas = parseMallocInfo(QByteArrayView(text, qsizetype(size)));
    std::free(text);
    return arenas;
#else
    return {};
#endif
}

qint64 sqliteMemoryKb()
{
    return qint64(::sqlite3_memory_used()) / 1024;
}

qint64 AnonymousMappings::otherTotalKb() const
{
    // The start value sets the type of the sum: a plain 0 would add up in int.
    return std::accumulate(otherKb.cbegin(), otherKb.cend(), qint64(0));
}

AnonymousMappings parseSmaps(QByteArrayView smaps)
{
    // A mapping's header "55d0c000-55d0e000 rw-p 00000000 00:00 0   [heap]", then its "Name:  12 kB" lines.
    static const QRegularExpression header(QStringLiteral("^[0-9a-f]+-[0-9a-f]+ \\S+ \\S+ \\S+ \\S+\\s*(.*)$"));
    AnonymousMappings mappings;
    bool inHeap = false;
    bool started = false;
    for (const QByteArray& line : smaps.toByteArray().split('\n')) {
        if (const QRegularExpressionMatch match = header.match(QString::fromLatin1(line)); match.hasMatch()) {
            inHeap = match.captured(1) == QLatin1String("[heap]");
            started = true;
            continue;
        }
        // The colon keeps out longer field names. "Anonymous:   12 kB" loses its first 10
        // characters, simplifies to "12 kB" and counts as 12.
        if (!started || !line.startsWith("Anonymous:"))
            continue;
        const QList<QByteArray> parts = line.mid(10).simplified().split(' ');
        bool ok = false;
        const qint64 kilobytes = parts.size() == 2 && parts[1] == "kB" ? parts[0].toLongLong(&ok) : 0;
        // Mappings without anonymous memory are dropped, so the length of `otherKb` counts only
        // those that have some.
        if (!ok || kilobytes <= 0)
            continue;
        if (inHeap)
            mappings.heapKb += kilobytes;
        else
            mappings.otherKb.append(kilobytes);
    }
    std::sort(mappings.otherKb.begin(), mappings.otherKb.end(), std::greater<>());
    return mappings;
}

AnonymousMappings anonymousMappingsNow()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    // An unreadable file gives 0 and an empty list, the same as a text without mappings.
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    return parseSmaps(smaps.readAll());
}

QString censusLine(int round, const CensusFigures& figures)
{
    QStringList largest;
    // Relies on the descending order `parseSmaps` leaves; a shorter list is taken whole.
    for (const qint64 kilobytes : figures.mappings.otherKb.mid(0, 5))
        largest << QString::number(kilobytes);
    QStringList arenas;
    for (const ArenaFigures& arena : figures.arenas)
        arenas << QStringLiteral("%1/%2 kB").arg(arena.systemKb).arg(arena.freeKb);
    // Each `arg` call fills the lowest marker left, so the calls must stay in the order of the
    // numbers.
    return QStringLiteral("census %1: objects %2, SQLite %3 kB, heap %4 kB, other mappings %5: %6 kB (%7), "
                          "arenas %8: %9")
        .arg(round)
        .arg(figures.objects)
        .arg(figures.sqliteKb)
        .arg(figures.mappings.heapKb)
        .arg(figures.mappings.otherKb.size())
        .arg(figures.mappings.otherTotalKb())
        .arg(largest.join(QStringLiteral(", ")))
        .arg(figures.arenas.size())
        .arg(arenas.join(QStringLiteral(", ")));
}

QList<ClassGrowth> grownClasses(const QHash<QByteArray, qint64>& before, const QHash<QByteArray, qint64>& after,
                                int limit)
{
    QList<ClassGrowth> grown;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        // A class absent from `before` counts as 0 there, so a new class is growth from nothing.
        // Classes that shrank, stayed even or vanished are not listed.
        const qint64 was = before.value(it.key());
        if (it.value() > was)
            grown.append({it.key(), was, it.value()});
    }
    // QHash has no fixed order, so the name settles ties: growths of A +3, B +3 and C +1 come out
    // as A, B, C.
    std::sort(grown.begin(), grown.end(), [](const ClassGrowth& a, const ClassGrowth& b) {
        const qint64 aGrew = a.after - a.before;
        const qint64 bGrew = b.after - b.before;
        return aGrew != bGrew ? aGrew > bGrew : a.className < b.className;
    });
    // Cutting after the sort keeps the largest growths. A negative limit keeps the whole list, 0
    // none of it.
    if (limit >= 0 && grown.size() > limit)
        grown.resize(limit);
    return grown;
}

QString classGrowthLine(const ClassGrowth& growth)
{
    return QStringLiteral("%1: %2 -> %3 (+%4)")
        .arg(QString::fromLatin1(growth.className))
        .arg(growth.before)
        .arg(growth.after)
        .arg(growth.after - growth.before);
}

} // namespace vexlo
