#pragma once

#include "platform/defaults/DefaultsValue.h"
#include "tests/support/ProcessRun.h"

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

} // namespace vexlo::test
