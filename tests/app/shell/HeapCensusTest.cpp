/*
 * Checks a memory census from its sources to its printed line. Live QObjects are counted by class,
 * and two such counts are compared to find the classes that grew. Fixed samples of glibc's
 * malloc_info report and of Linux's smaps go through the parsers, whose figures then make up one
 * line of text. Only the object counts need the census started first; the parsers work on whatever
 * text they are given.
 */
#include "app/shell/selftest/HeapCensus.h"

#include <QObject>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vexlo;

TEST(HeapCensus, CountsTheLiveObjectsOfEachClass)
{
    // Counting has to run before the first snapshot. Objects may already be alive by then, so each
    // check below is a difference from `before`.
    startObjectCensus();
    ASSERT_TRUE(objectCensusRunning());
    const QHash<QByteArray, qint64> before = liveObjectsByClass();
    auto parent = std::make_unique<QObject>();
    std::vector<std::unique_ptr<QTimer>> timers;
    for (int i = 0; i < 3; ++i)
        timers.push_back(std::make_unique<QTimer>());
    // The parent owns these, so resetting it later destroys them too.
    for (int i = 0; i < 2; ++i)
        new QObject(parent.get());
    const QHash<QByteArray, qint64> during = liveObjectsByClass();
    // An object counts under its own class and not its base: three timers add nothing to QObject,
    // whose 3 are the parent and its two children.
    EXPECT_EQ(during.value("QTimer"), before.value("QTimer") + 3);
    EXPECT_EQ(during.value("QObject"), before.value("QObject") + 3);

    // Destroyed, directly or with their parent: no longer counted.
    timers.pop_back();
    parent.reset();
    const QHash<QByteArray, qint64> after = liveObjectsByClass();
    EXPECT_EQ(after.value("QTimer"), before.value("QTimer") + 2);
    EXPECT_EQ(after.value("QObject"), before.value("QObject"));
    // QObject is back at its starting count and so is left out, though the limit of 10 has room
    // for it.
    const QList<ClassGrowth> grown = grownClasses(before, after, 10);
    ASSERT_EQ(grown.size(), 1);
    EXPECT_EQ(grown.first(), (ClassGrowth{"QTimer", before.value("QTimer"), before.value("QTimer") + 2}));
}

TEST(HeapCensus, NamesTheClassesThatGrewMostFirst)
{
    const QHash<QByteArray, qint64> before{{"QQuickText", 100}, {"QQuickItem", 50}, {"Gone", 4}, {"Shrunk", 9}};
    // A class missing from the first count grows from 0, so New_QMLTYPE_7 gains 30, as much as
    // QQuickText does from 100 to 130.
    const QHash<QByteArray, qint64> after{
        {"QQuickText", 130}, {"QQuickItem", 50}, {"Shrunk", 3}, {"New_QMLTYPE_7", 30}, {"Arc", 2}};
    const struct
    {
        // Applied after sorting: a limit of 2 drops Arc, the smallest growth.
        int limit;
        QList<ClassGrowth> grown;
    } cases[] = {
        // Even growth goes by name; unchanged, shrunk and gone classes are not named.
        {10, {{"New_QMLTYPE_7", 0, 30}, {"QQuickText", 100, 130}, {"Arc", 0, 2}}},
        {2, {{"New_QMLTYPE_7", 0, 30}, {"QQuickText", 100, 130}}},
        {0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grownClasses(before, after, c.limit), c.grown) << c.limit;
    EXPECT_TRUE(grownClasses(after, after, 10).isEmpty());
    EXPECT_EQ(classGrowthLine({"QQuickText", 1200, 1500}), QStringLiteral("QQuickText: 1200 -> 1500 (+300)"));
}

TEST(HeapCensus, ReadsEachArenaOfTheHeapReport)
{
    // Each arena gives its current system size and its free bytes, fast plus rest, in kB. Heap 0
    // has 1048576 / 1024 = 1024 and (2048 + 10240) / 1024 = 12; heap 1 has 135168 / 1024 = 132 and
    // 4096 / 1024 = 4. The max and aspace lines must not be taken for the current size.
    const QByteArray report = R"(<malloc version="1">
<heap nr="0">
<sizes>
  <size from="17" to="32" total="64" count="2"/>
</sizes>
<total type="fast" count="2" size="2048"/>
<total type="rest" count="5" size="10240"/>
<system type="current" size="1048576"/>
<system type="max" size="2097152"/>
<aspace type="total" size="1048576"/>
</heap>
<heap nr="1">
<sizes>
</sizes>
<total type="fast" count="0" size="0"/>
<total type="rest" count="1" size="4096"/>
<system type="current" size="135168"/>
<system type="max" size="135168"/>
</heap>
<total type="fast" count="2" size="2048"/>
<total type="rest" count="6" size="14336"/>
<total type="mmap" count="3" size="9000000"/>
<system type="current" size="1183744"/>
</malloc>
)";
    const struct
    {
        QByteArray text;
        QList<ArenaFigures> arenas;
    } cases[] = {
        // The totals after the last heap are the process's, no arena's.
        {report, {{1024, 12}, {132, 4}}},
        {report.left(report.indexOf("<heap nr=\"1\">")), {{1024, 12}}},
        // A heap cut off before its end is not read.
        {report.left(report.indexOf("</heap>")), {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseMallocInfo(c.text), c.arenas) << c.text.toStdString();
    // Nothing in this test opens a database, so zero is a valid answer.
    EXPECT_GE(sqliteMemoryKb(), 0);
}

TEST(HeapCensus, SplitsTheAnonymousMemoryByMapping)
{
    // Only the "Anonymous:" figures count. The last mapping gives 2048 and not 4096, as its
    // AnonHugePages line is no further memory, and the Size line is passed over. The [heap]
    // mapping is kept apart with its 120 kB, while the stack goes with the others.
    const QByteArray smaps = "55d0c000-55d0e000 rw-p 00000000 00:00 0          [heap]\n"
                             "Size:             132 kB\n"
                             "Anonymous:        120 kB\n"
                             "7f00000-7f10000 rw-p 00000000 00:00 0 \n"
                             "Anonymous:         64 kB\n"
                             "7f10000-7f20000 r--p 00000000 08:01 1234       /usr/lib/libQt6Core.so.6\n"
                             "Anonymous:          0 kB\n"
                             "7f20000-7f30000 rw-p 00000000 00:00 0          [stack]\n"
                             "Anonymous:          8 kB\n"
                             "7f30000-7f90000 rw-p 00000000 00:00 0 \n"
                             "Anonymous:       2048 kB\n"
                             "AnonHugePages:   2048 kB\n";
    const struct
    {
        QByteArray text;
        AnonymousMappings mappings;
    } cases[] = {
        // The other mappings come largest first; one without anonymous pages is left out.
        {smaps, {120, {2048, 64, 8}}},
        // Figures before the first mapping, or no count of kilobytes, are no mapping's.
        {"Anonymous: 5 kB\n7f00000-7f10000 rw-p 00000000 00:00 0 \nAnonymous: many kB\n", {0, {}}},
        {"", {0, {}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseSmaps(c.text), c.mappings) << c.text.toStdString();
    // The heap's 120 kB is not part of this total.
    EXPECT_EQ(parseSmaps(smaps).otherTotalKb(), 2048 + 64 + 8);
    // Reads this process's own mappings, whose sizes vary from run to run, so only a sum above
    // zero can be asked for.
    EXPECT_GT(anonymousMappingsNow().heapKb + anonymousMappingsNow().otherTotalKb(), 0);

    // In order: objects, SQLite kB, arenas, mappings. The line prints the mappings before the
    // arenas, and works out their count and the 2120 kB total itself.
    const CensusFigures figures{51234, 2048, {{1024, 12}, {132, 4}}, {120, {2048, 64, 8}}};
    EXPECT_EQ(censusLine(3, figures),
              QStringLiteral("census 3: objects 51234, SQLite 2048 kB, heap 120 kB, other mappings 3: 2120 kB "
                             "(2048, 64, 8), arenas 2: 1024/12 kB, 132/4 kB"));
}
