/*
 * Derives the data directories from root, which reads the environment anew, so a changed variable
 * moves them together. The path functions only build strings; ensurePrivateDirectory is the one
 * that touches the disk.
 */
#include "platform/core/DataDirectory.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace vexlo::DataDirectory {

QString root()
{
    const QString explicitDir = qEnvironmentVariable("VEXLO_DATA_DIR");
    // An empty variable counts as unset. This one is used as given, while XDG_DATA_HOME gets a
    // subdirectory: "/data" there yields "/data/vexlo".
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
    // Reached for an existing directory too, since mkpath also succeeds then, so loosened
    // permissions are tightened again.
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString localSocketName(const QString& path, const QString& runtimePrefix)
{
    // sun_path holds 108 bytes with its terminator; leave room.
    constexpr qsizetype maximumSocketPath = 100;
    // The limit is on encoded bytes, not characters: 60 two-byte letters make 120 bytes and need
    // the short name.
    if (path.toLocal8Bit().size() <= maximumSocketPath)
        return path;
    // The runtime directory is the user's own (0700), unlike the shared temporary directory.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return path; // listening fails, and says so
    // The digest covers the root, not the path, so sockets under one root are told apart by their
    // prefix alone. The 24 hex digits kept are 12 bytes of it.
    const QByteArray digest = QCryptographicHash::hash(root().toUtf8(), QCryptographicHash::Sha256);
    return runtime + QLatin1Char('/') + runtimePrefix + QString::fromLatin1(digest.toHex().left(24));
}

} // namespace vexlo::DataDirectory
