#include "server/gateway/Jwt.h"

#include <QJsonDocument>

#include <cstdlib>
#include <jwt.h>
#include <memory>

namespace vexlo::server {

namespace {

struct JwtDeleter
{
    void operator()(jwt_t* jwt) const { jwt_free(jwt); }
};
using Jwt = std::unique_ptr<jwt_t, JwtDeleter>;

constexpr qsizetype kMaxTokenLength = 8 * 1024;

// The token's header must name HS256 before libjwt sees it, so that "none" or a public-key algorithm
// given our secret as its key can never verify.
bool headerNamesHs256(const QByteArray& token)
{
    const qsizetype dot = token.indexOf('.');
    if (dot <= 0)
        return false;
    const auto decoded =
        QByteArray::fromBase64Encoding(token.left(dot), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals |
                                                            QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    const QJsonDocument header = QJsonDocument::fromJson(*decoded);
    return header.isObject() && header.object().value(QStringLiteral("alg")) == QStringLiteral("HS256");
}

} // namespace

QByteArray JwtKey::sign(const QJsonObject& claims) const
{
    jwt_t* raw = nullptr;
    if (jwt_new(&raw) != 0)
        return {};
    Jwt jwt(raw);
    const QByteArray json = QJsonDocument(claims).toJson(QJsonDocument::Compact);
    if (jwt_add_grants_json(jwt.get(), json.constData()) != 0)
        return {};
    if (jwt_set_alg(jwt.get(), JWT_ALG_HS256, reinterpret_cast<const unsigned char*>(secret_.constData()),
                    int(secret_.size())) != 0)
        return {};
    char* encoded = jwt_encode_str(jwt.get());
    if (encoded == nullptr)
        return {};
    QByteArray token(encoded);
    free(encoded); // libjwt hands out malloc-ed strings
    return token;
}

std::optional<QJsonObject> JwtKey::verify(const QByteArray& token, qint64 nowSeconds) const
{
    if (token.isEmpty() || token.size() > kMaxTokenLength || token.count('.') != 2 || !headerNamesHs256(token))
        return std::nullopt;
    jwt_t* raw = nullptr;
    // libjwt reads a C string: a deep copy ends in one even when `token` wraps raw data.
    const QByteArray terminated(token.constData(), token.size());
    if (jwt_decode(&raw, terminated.constData(), reinterpret_cast<const unsigned char*>(secret_.constData()),
                   int(secret_.size())) != 0) {
        jwt_free(raw);
        return std::nullopt;
    }
    Jwt jwt(raw);
    if (jwt_get_alg(jwt.get()) != JWT_ALG_HS256)
        return std::nullopt;
    char* grants = jwt_get_grants_json(jwt.get(), nullptr);
    if (grants == nullptr)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(grants));
    free(grants); // libjwt hands out malloc-ed strings
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject claims = document.object();
    if (claims.contains(QStringLiteral("exp"))) {
        const QJsonValue exp = claims.value(QStringLiteral("exp"));
        if (!exp.isDouble() || exp.toDouble() <= double(nowSeconds))
            return std::nullopt;
    }
    return claims;
}

} // namespace vexlo::server
