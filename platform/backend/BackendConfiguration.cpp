/*
 * Builds the backend's address and key out of the stored settings or the environment. Both make
 * and fromSettings end in parseBaseUrl, and an address it refuses leaves baseUrl empty, which
 * isConfigured reports as not configured.
 */
#include "platform/backend/BackendConfiguration.h"

#include "platform/defaults/DefaultsSuite.h"

namespace vexlo::backend {

std::optional<QUrl> BackendConfiguration::parseBaseUrl(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    QUrl base = url;
    // BackendTransport appends request paths directly to this one, so a trailing slash would be
    // doubled: "/api//" becomes "/api", and a bare "/" becomes empty.
    QString path = base.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    base.setPath(path);
    return base;
}

BackendConfiguration BackendConfiguration::make(const QString& baseUrl, const QString& publicKey)
{
    BackendConfiguration configuration;
    if (const auto url = parseBaseUrl(baseUrl))
        configuration.baseUrl = *url;
    configuration.publicKey = publicKey.trimmed();
    return configuration;
}

BackendConfiguration BackendConfiguration::fromSettings(const DefaultsSuite& suite)
{
    QString url = suite.stringValue(QStringLiteral("backendURL")).value_or(QString());
    QString key = suite.stringValue(QStringLiteral("backendPublicKey")).value_or(QString());
    // A variable that is set but empty still counts: it blanks the stored setting and so leaves
    // the backend unconfigured.
    if (qEnvironmentVariableIsSet("VEXLO_BACKEND_URL"))
        url = qEnvironmentVariable("VEXLO_BACKEND_URL");
    if (qEnvironmentVariableIsSet("VEXLO_BACKEND_PUBLIC_KEY"))
        key = qEnvironmentVariable("VEXLO_BACKEND_PUBLIC_KEY");
    return make(url, key);
}

} // namespace vexlo::backend
