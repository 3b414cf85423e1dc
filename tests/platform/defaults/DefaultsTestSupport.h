#pragma once

#include "platform/defaults/DefaultsValue.h"

#include <QProcess>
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

struct ProcessResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

/// Runs a program to its end with the test's environment (and so its data directory).
inline ProcessResult run(const QString& program, const QStringList& args, int timeoutMs = 60000)
{
    QProcess process;
    process.start(program, args);
    ProcessResult result;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("did not finish: ") + process.errorString();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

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

} // namespace vexlo::test
