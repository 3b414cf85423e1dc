#include "platform/core/DataDirectory.h"

#include <QDir>
#include <QFile>

namespace vexlo::DataDirectory {

QString root()
{
    const QString explicitDir = qEnvironmentVariable("VEXLO_DATA_DIR");
    if (!explicitDir.isEmpty())
        return QDir::cleanPath(explicitDir);
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty())
        return QDir::cleanPath(xdg + QStringLiteral("/vexlo"));
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/share/vexlo"));
}

QString appGroupContainer(const QString& identifier)
{
    return root() + QStringLiteral("/groups/") + identifier;
}

QString app()
{
    return root() + QStringLiteral("/app");
}

QString platform()
{
    return root() + QStringLiteral("/platform");
}

QString temporary()
{
    return app() + QStringLiteral("/tmp");
}

bool ensurePrivateDirectory(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace vexlo::DataDirectory
