/*
 * Reads resident memory from the kernel's status text, and writes and reads back the log line that
 * carries a round's figures. The line's format and the pattern that parses it must change
 * together.
 */
#include "app/shell/selftest/ProcessMemory.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>

namespace vexlo {

namespace {

/// The kilobytes of the "Name:   1234 kB" line of `status`; -1 when there is none.
qint64 statusField(const QByteArray& status, QByteArrayView name)
{
    for (const QByteArray& line : status.split('\n')) {
        // The colon must follow the name directly, so a longer field with the same start does not
        // match; the size test keeps that index in range.
        if (!line.startsWith(name) || line.size() <= name.size() || line[name.size()] != ':')
            continue;
        // "RssAnon:   81234 kB" becomes "81234 kB" and gives 81234. Another unit or a missing
        // number gives -1.
        const QList<QByteArray> parts = line.mid(name.size() + 1).simplified().split(' ');
        if (parts.size() != 2 || parts[1] != "kB")
            return -1;
        bool ok = false;
        const qint64 kilobytes = parts[0].toLongLong(&ok);
        return ok && kilobytes >= 0 ? kilobytes : -1;
    }
    return -1;
}

} // namespace

ResidentMemory parseProcessStatus(const QByteArray& status)
{
    return {statusField(status, "RssAnon"), statusField(status, "RssFile")};
}

namespace {

ResidentMemory readProcessStatus(const QString& path)
{
    QFile status(path);
    // A file that cannot be opened, as when the process has ended, leaves both figures at their
    // default of -1.
    if (!status.open(QIODevice::ReadOnly))
        return {};
    return parseProcessStatus(status.readAll());
}

} // namespace

ResidentMemory ownResidentMemory()
{
    return readProcessStatus(QStringLiteral("/proc/self/status"));
}

ResidentMemory residentMemoryOf(qint64 pid)
{
    return readProcessStatus(QStringLiteral("/proc/%1/status").arg(pid));
}

QString roundMemoryLine(const RoundMemory& figures)
{
    // An unknown figure is written as -1, which the parser's `\d+` rejects, so such a line reads
    // back as none.
    return QStringLiteral("round %1: RssAnon %2 kB, RssFile %3 kB")
        .arg(figures.round)
        .arg(figures.memory.anonymousKb)
        .arg(figures.memory.fileKb);
}

std::optional<RoundMemory> parseRoundMemoryLine(QStringView line)
{
    static const QRegularExpression pattern(
        QStringLiteral("(?:^|\\s)round (\\d+): RssAnon (\\d+) kB, RssFile (\\d+) kB$"));
    const QRegularExpressionMatch match = pattern.match(line.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    RoundMemory figures{match.captured(1).toInt(), {match.captured(2).toLongLong(), match.captured(3).toLongLong()}};
    // Rounds count from 1. A number too large for int converts to 0 and is refused here too.
    if (figures.round < 1)
        return std::nullopt;
    return figures;
}

} // namespace vexlo
