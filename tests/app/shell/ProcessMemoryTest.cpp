/*
 * Checks that a process status text is parsed into anonymous and file-backed kilobytes, that real
 * processes can be read the same way, and that the line written for a round of measurements parses
 * back to the same figures.
 */
#include "app/shell/selftest/ProcessMemory.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace vexlo;

TEST(ProcessMemory, ReadsTheAnonymousAndFileBackedParts)
{
    const QByteArray status = "Name:\tvexlo\nVmRSS:\t  200000 kB\nRssAnon:\t   81234 kB\nRssFile:\t   60000 kB\n"
                              "RssShmem:\t       8 kB\nThreads:\t12\n";
    // -1 marks an unknown part, and one unknown part does not spoil the other. The RssAnonymous
    // case shows that a field name must match whole, and its last line that a missing final
    // newline is fine.
    const struct
    {
        QByteArray text;
        ResidentMemory memory;
    } cases[] = {
        {status, {81234, 60000}},
        // A field is known only from its own line: no line, or one that is no count of kilobytes, is unknown.
        {"RssFile:\t60000 kB\n", {-1, 60000}},
        {"RssAnon:\t12 MB\nRssFile:\t60000 kB\n", {-1, 60000}},
        {"RssAnon:\tmany kB\nRssFile:\t1 kB\n", {-1, 1}},
        {"RssAnonymous:\t5 kB\nRssAnon:\t7 kB\nRssFile:\t9 kB", {7, 9}},
        {"", {-1, -1}},
    };
    for (const auto& c : cases) {
        const ResidentMemory memory = parseProcessStatus(c.text);
        EXPECT_EQ(memory, c.memory) << c.text.toStdString();
        EXPECT_EQ(memory.isKnown(), c.memory.anonymousKb >= 0 && c.memory.fileKb >= 0);
    }
    const ResidentMemory memory = parseProcessStatus(status);
    // The sum is 141234 kB, about 137.9 MB. It is built from the two parts, so neither VmRSS nor
    // the 8 kB of RssShmem enters it.
    EXPECT_DOUBLE_EQ(memory.residentMb(), (81234 + 60000) / 1024.0);
    EXPECT_DOUBLE_EQ(memory.anonymousMb(), 81234 / 1024.0);
}

TEST(ProcessMemory, ThisProcessHoldsMemoryOfBothKinds)
{
    const ResidentMemory memory = ownResidentMemory();
    ASSERT_TRUE(memory.isKnown());
    EXPECT_GT(memory.anonymousKb, 0);
    EXPECT_GT(memory.fileKb, 0);
    // Read by its id, as a benchmark reads its child's: known, and unknown for a process that is not there.
    EXPECT_TRUE(residentMemoryOf(QCoreApplication::applicationPid()).isKnown());
    EXPECT_FALSE(residentMemoryOf(-1).isKnown());
}

TEST(ProcessMemory, ARoundsLineIsReadBackAsWritten)
{
    const RoundMemory figures{3, {81234, 60000}};
    const QString line = roundMemoryLine(figures);
    EXPECT_EQ(line, QStringLiteral("round 3: RssAnon 81234 kB, RssFile 60000 kB"));
    // The figures are found behind a log prefix and before a newline, but "round" must start a
    // word, so "around 3" is refused. Rounds count from 1 and sizes cannot be negative, so an
    // unknown part of -1 does not read back.
    const struct
    {
        QString line;
        std::optional<RoundMemory> figures;
    } cases[] = {
        {line, figures},
        {QStringLiteral("[SelfTest] ") + line + QStringLiteral("\n"), figures},
        {QStringLiteral("[SelfTest] round 3 walked"), std::nullopt},
        {QStringLiteral("[SelfTest] round 0: RssAnon 1 kB, RssFile 1 kB"), std::nullopt},
        {QStringLiteral("around 3: RssAnon 1 kB, RssFile 1 kB"), std::nullopt},
        {QStringLiteral("round 3: RssAnon -1 kB, RssFile 1 kB"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseRoundMemoryLine(c.line), c.figures) << c.line.toStdString();
}
