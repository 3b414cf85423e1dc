#pragma once
// The process's own resident memory as the kernel counts it, and the line each round of `vexlo
// --self-test-rounds` ends with, which the session benchmark reads back.
#include <QByteArray>
#include <QString>

#include <optional>

namespace vexlo {

/// Resident memory in kilobytes, from /proc/PID/status: the anonymous part (the heaps, the render thread's
/// buffers: the app's own) and the file-backed part (libraries, fonts, mapped caches, which others may share).
struct ResidentMemory
{
    qint64 anonymousKb = -1;
    qint64 fileKb = -1;

    bool isKnown() const { return anonymousKb >= 0 && fileKb >= 0; }
    double anonymousMb() const { return double(anonymousKb) / 1024.0; }
    double fileMb() const { return double(fileKb) / 1024.0; }
    /// Everything resident but shared memory: anonymous and file-backed.
    double residentMb() const { return double(anonymousKb + fileKb) / 1024.0; }
    bool operator==(const ResidentMemory&) const = default;
};

/// The figures of a /proc/PID/status text; unknown (-1) where its line is missing or damaged.
ResidentMemory parseProcessStatus(const QByteArray& status);
/// This process's figures now.
ResidentMemory ownResidentMemory();
/// The figures of process `pid` now; unknown when it cannot be read.
ResidentMemory residentMemoryOf(qint64 pid);

/// One round's figures.
struct RoundMemory
{
    int round = 0;
    ResidentMemory memory;
    bool operator==(const RoundMemory&) const = default;
};

/// "round 3: RssAnon 81234 kB, RssFile 60000 kB"
QString roundMemoryLine(const RoundMemory& figures);
/// The figures of such a line, wherever it stands in the text (after a log tag, say); none for another line.
std::optional<RoundMemory> parseRoundMemoryLine(QStringView line);

} // namespace vexlo
