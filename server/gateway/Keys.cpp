/*
 * Keeps base64url secrets in owner-only files and mints random tokens and the public token from
 * them. The two file loaders share one path: a missing file is created first, and then every
 * secret, new or old, goes through the same read and its permission and length checks. The text
 * form applies the same 32-byte minimum without touching the disk.
 */
#include "server/gateway/Keys.h"

#include "server/gateway/Jwt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexlo::server {

namespace {

constexpr int kSecretBytes = 64;
constexpr int kMinimumBytes = 32;

// `count` must be a multiple of 4, because the generator fills whole 32-bit words: 64 bytes are 16
// words. Any remainder would stay uninitialized.
QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(bytes.data()),
                                         reinterpret_cast<quint32*>(bytes.data()) + count / 4);
    return bytes;
}

std::optional<QByteArray> readSecret(const QString& path, QString* error)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, QString::fromUtf8(std::strerror(errno)));
        return std::nullopt;
    }
    // Any group or other bit refuses the file: 0640 leaves 040 after the mask, 0600 leaves 0.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        *error = QStringLiteral("%1 may be read by others; make it 0600").arg(path);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray secret = QByteArray::fromBase64(file.readAll().trimmed(), QByteArray::Base64UrlEncoding);
    // The length is that of the decoded bytes, not of the text in the file.
    if (secret.size() < kMinimumBytes) {
        *error = QStringLiteral("%1 holds no usable secret").arg(path);
        return std::nullopt;
    }
    return secret;
}

} // namespace

QByteArray randomToken(int bytes)
{
    // Rounds up to whole words for `randomBytes`, then cuts back: 10 becomes 12, and the first 10
    // bytes encode to 14 characters.
    const int rounded = (bytes + 3) / 4 * 4;
    return randomBytes(rounded).left(bytes).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

std::optional<QByteArray> loadOrCreateSecret(const QString& dataDir, const QString& fileName, QString* error)
{
    QString ignored;
    if (error == nullptr)
        error = &ignored;
    if (!QDir().mkpath(dataDir)) {
        *error = QStringLiteral("cannot make %1").arg(dataDir);
        return std::nullopt;
    }
    ::chmod(QFile::encodeName(dataDir).constData(), 0700);
    const QString path = QDir(dataDir).filePath(fileName);
    const QByteArray encodedPath = QFile::encodeName(path);
    if (!QFile::exists(path)) {
        // Written whole under a name of its own, then linked into place: of several gateways starting at once
        // on one directory one key wins, and nobody reads a half-written file.
        const QByteArray temporary = encodedPath + '.' + randomToken(12) + ".tmp";
        // O_EXCL makes the open fail rather than reuse a file that already has this name.
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            *error = QStringLiteral("cannot make %1: %2").arg(path, QString::fromUtf8(std::strerror(errno)));
            return std::nullopt;
        }
        const QByteArray text =
            randomBytes(kSecretBytes).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals) + '\n';
        // A short write counts as failure, so a truncated key is never linked into place.
        const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        // The key is synced before it gets its final name. EEXIST means another process linked
        // first; that counts as success, and the read below returns the winner's key instead of
        // this one.
        const bool linked =
            written && synced && (::link(temporary.constData(), encodedPath.constData()) == 0 || errno == EEXIST);
        ::unlink(temporary.constData());
        if (!linked) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return std::nullopt;
        }
    }
    return readSecret(path, error);
}

std::optional<QByteArray> loadOrCreateSecretFile(const QString& path, QString* error)
{
    const QFileInfo info(path);
    // A path ending in a slash has an empty file name.
    if (info.fileName().isEmpty()) {
        if (error != nullptr)
            *error = QStringLiteral("%1 names no file").arg(path);
        return std::nullopt;
    }
    return loadOrCreateSecret(info.absolutePath(), info.fileName(), error);
}

std::optional<QByteArray> secretFromText(const QByteArray& text, QString* error)
{
    const QByteArray secret = QByteArray::fromBase64(text.trimmed(), QByteArray::Base64UrlEncoding);
    if (secret.size() < kMinimumBytes) {
        if (error != nullptr)
            *error = QStringLiteral("the secret setting holds fewer than 32 bytes of base64url");
        return std::nullopt;
    }
    return secret;
}

// The claims carry no "exp", so `JwtKey::verify` does not expire this token; it stops verifying
// once the secret changes. Empty when signing fails.
QByteArray publicKeyFor(const QByteArray& jwtSecret)
{
    return JwtKey(jwtSecret).sign(QJsonObject{{QStringLiteral("role"), QStringLiteral("anon")},
                                              {QStringLiteral("iss"), QStringLiteral("vexlo")}});
}

} // namespace vexlo::server
