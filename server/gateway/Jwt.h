#pragma once
// HS256 tokens through libjwt: signing, and verification that accepts no other algorithm.
#include <QByteArray>
#include <QJsonObject>

#include <optional>

namespace vexlo::server {

class JwtKey
{
public:
    explicit JwtKey(QByteArray secret) : secret_(std::move(secret)) {}

    /// The claims signed with HS256; empty when signing failed.
    [[nodiscard]] QByteArray sign(const QJsonObject& claims) const;
    /// The claims of a token whose header names HS256 and whose signature this key made, and which has not
    /// expired at `nowSeconds` (an "exp" that is not a number counts as expired). Anything else: nullopt.
    [[nodiscard]] std::optional<QJsonObject> verify(const QByteArray& token, qint64 nowSeconds) const;

private:
    QByteArray secret_;
};

} // namespace vexlo::server
