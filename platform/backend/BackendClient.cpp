/*
 * Turns a BackendError into one line of text for logs: the kind comes first, then whichever of
 * status, code and message are present.
 */
#include "platform/backend/BackendClient.h"

namespace vexlo::backend {

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators points out a
// kind added without a name; a value outside the enumeration gives an empty string.
QString kindName(BackendError::Kind kind)
{
    switch (kind) {
    case BackendError::Kind::notConfigured:
        return QStringLiteral("notConfigured");
    case BackendError::Kind::notSignedIn:
        return QStringLiteral("notSignedIn");
    case BackendError::Kind::network:
        return QStringLiteral("network");
    case BackendError::Kind::unauthorized:
        return QStringLiteral("unauthorized");
    case BackendError::Kind::forbidden:
        return QStringLiteral("forbidden");
    case BackendError::Kind::notFound:
        return QStringLiteral("notFound");
    case BackendError::Kind::conflict:
        return QStringLiteral("conflict");
    case BackendError::Kind::rateLimited:
        return QStringLiteral("rateLimited");
    case BackendError::Kind::invalidRequest:
        return QStringLiteral("invalidRequest");
    case BackendError::Kind::server:
        return QStringLiteral("server");
    case BackendError::Kind::decoding:
        return QStringLiteral("decoding");
    case BackendError::Kind::cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}
} // namespace

// Kind forbidden with status 403, code "42501" and message "denied" gives "forbidden (HTTP 403,
// 42501): denied"; an error with nothing but its kind gives just "network".
QString BackendError::text() const
{
    QString head = kindName(kind);
    QStringList detail;
    if (httpStatus != 0)
        detail << QStringLiteral("HTTP %1").arg(httpStatus);
    if (!code.isEmpty())
        detail << code;
    if (!detail.isEmpty())
        head += QStringLiteral(" (") + detail.join(QStringLiteral(", ")) + u')';
    return message.isEmpty() ? head : head + QStringLiteral(": ") + message;
}

} // namespace vexlo::backend
