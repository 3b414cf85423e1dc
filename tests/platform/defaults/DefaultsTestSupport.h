#pragma once

#include "platform/defaults/DefaultsSuite.h"
#include "platform/defaults/DefaultsValue.h"
#include "tests/support/ProcessRun.h"

#include <QDir>
#include <QFileInfo>
#include <SQLiteCpp/SQLiteCpp.h>

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace vexlo::test {

inline QString peerPath()
{
    return QStringLiteral(VEXLO_DEFAULTS_PEER);
}

inline QString toolPath()
{
    return QStringLiteral(VEXLO_DEFAULTS_TOOL);
}

/// The suite as a fresh process opening it finds it, with every type kept.
inline std::optional<QVariantMap> dumpInAnotherProcess(const QString& suite)
{
    const ProcessResult result = run(peerPath(), {QStringLiteral("dump"), suite});
    if (result.exitCode != 0)
        return std::nullopt;
    const auto decoded =
        DefaultsValue::decodeContainer(QByteArray::fromHex(result.out.trimmed().toLatin1()), DefaultsType::Dictionary);
    if (!decoded)
        return std::nullopt;
    return decoded->toMap();
}

/// Writes the file of the suite `name` as another program could have left it: the suite's table holding `rows`
/// (an SQL VALUES list). Gives the file's path.
inline QString suiteFileWithRows(const QString& name, const std::string& rows)
{
    const QString path = DefaultsSuite::filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("CREATE TABLE defaults (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value BLOB)");
    db.exec("INSERT INTO defaults VALUES " + rows);
    return path;
}

} // namespace vexlo::test
