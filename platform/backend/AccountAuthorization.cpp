/*
 * Makes the random nonce for an account sign-in and, in a separate call, the hash that goes out
 * with the request.
 */
#include "platform/backend/AccountAuthorization.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace vexlo::backend::Nonce {

QString random()
{
    // 32 bytes are exactly eight 32-bit words, so the fill leaves none uninitialized.
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString sha256Hex(const QString& rawNonce)
{
    return QString::fromLatin1(QCryptographicHash::hash(rawNonce.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace vexlo::backend::Nonce
