#pragma once

#include <QString>

namespace vexlo::DataDirectory {

/// The app-group identifier shared by the app, its widgets and the shield.
inline constexpr auto appGroupIdentifier = "group.com.korvanel.Vexlo";

/// `$VEXLO_DATA_DIR`, else `$XDG_DATA_HOME/vexlo`, else `~/.local/share/vexlo`; read at each call.
QString root();
/// `<root>/groups/<identifier>`: the container shared with the extensions.
QString appGroupContainer(const QString& identifier = QString::fromLatin1(appGroupIdentifier));
/// `<root>/app`: the app's own files.
QString app();
/// `<root>/platform`: what the replaced phone platform keeps.
QString platform();
/// `<root>/app/tmp`: the app's temporary files (exports handed to a share), never a shared `/tmp` name.
QString temporary();

/// Creates `path` and its missing parents; the directory itself is made user-only (0700). False when it cannot be
/// created or its permissions cannot be set.
bool ensurePrivateDirectory(const QString& path);

/// `path` as the name of a local socket, or, where it is too long for a socket address, a name derived from the
/// data directory in the user's runtime directory (`<runtime>/<prefix><digest>`).
QString localSocketName(const QString& path, const QString& runtimePrefix);

} // namespace vexlo::DataDirectory
