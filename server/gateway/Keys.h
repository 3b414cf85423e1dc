#pragma once
// The gateway's signing secrets: files under the data directory, made on first start, readable by the
// owner only.
#include <QByteArray>
#include <QString>

#include <optional>

namespace vexlo::server {

/// The secret of `<dataDir>/<fileName>`, made (64 random bytes, 0600, the directory 0700) when missing. A file
/// that others may read, or that is too short, is refused with `error` rather than used.
std::optional<QByteArray> loadOrCreateSecret(const QString& dataDir, const QString& fileName, QString* error);

/// The secret of the file at `path`, made as above when missing: the form for a key that several gateways share
/// (a file on shared storage, or one copied to each machine).
std::optional<QByteArray> loadOrCreateSecretFile(const QString& path, QString* error);

/// A secret given as base64url text (a setting); nullopt with `error` when it is shorter than 32 bytes.
std::optional<QByteArray> secretFromText(const QByteArray& text, QString* error);

/// Cryptographically random bytes as base64url without padding.
QByteArray randomToken(int bytes);

/// The public key: the anonymous role's token, signed with the gateway's secret.
QByteArray publicKeyFor(const QByteArray& jwtSecret);

} // namespace vexlo::server
