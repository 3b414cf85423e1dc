#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace vexlo {
class DefaultsSuite;
}

namespace vexlo::backend {

/// Where the backend is and the public key every request carries. Nothing is built in: with no address or no
/// key every call answers notConfigured.
struct BackendConfiguration
{
    QUrl baseUrl;
    QString publicKey;

    bool isConfigured() const { return baseUrl.isValid() && !baseUrl.isEmpty() && !publicKey.isEmpty(); }

    /// The settings `backendURL` and `backendPublicKey` of `settings` (the app's standard suite), each overridden
    /// by VEXLO_BACKEND_URL / VEXLO_BACKEND_PUBLIC_KEY when that is set. An address that is not http or https
    /// leaves the client unconfigured.
    static BackendConfiguration fromSettings(const DefaultsSuite& settings);
    /// An http or https address with a host, without query or fragment, trailing slash dropped; none otherwise.
    static std::optional<QUrl> parseBaseUrl(const QString& text);
    static BackendConfiguration make(const QString& baseUrl, const QString& publicKey);
};

} // namespace vexlo::backend
