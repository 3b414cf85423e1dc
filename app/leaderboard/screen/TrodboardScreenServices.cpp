/*
 * Holds the environment handed in at construction and answers the screens from it, keeping no copy
 * of the sign-in state, so each read asks the account or the client again. Avatar addresses pass a
 * filter that takes https from any host and otherwise needs a match with the backend.
 */
#include "app/leaderboard/screen/TrodboardScreenServices.h"

namespace vexlo::leaderboard {

namespace {
int portOf(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}
} // namespace

std::optional<QUrl> allowedAvatarUrl(const std::optional<QString>& address, const QUrl& backendAddress)
{
    if (!address || address->trimmed().isEmpty())
        return std::nullopt;
    const QUrl url(address->trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    if (url.scheme() == QLatin1String("https"))
        return url;
    const bool backend = backendAddress.isValid() && url.scheme() == backendAddress.scheme() &&
                         url.host().compare(backendAddress.host(), Qt::CaseInsensitive) == 0 &&
                         portOf(url) == portOf(backendAddress);
    return backend ? std::optional<QUrl>(url) : std::nullopt;
}

TrodboardScreenServices::TrodboardScreenServices(TrodboardScreenEnvironment environment, QObject* parent)
    : QObject(parent), env_(std::move(environment))
{
}

void TrodboardScreenServices::signIn(std::function<void()> done)
{
    env_.account.requestSignIn([this, done = std::move(done)] {
        // Emitted before `done`, so directly connected listeners have already read the new state
        // when the caller continues.
        Q_EMIT isSignedInChanged();
        if (done)
            done();
    });
}

std::optional<QUuid> TrodboardScreenServices::currentUserId() const
{
    if (!env_.client)
        return std::nullopt;
    const auto session = env_.client->currentSession();
    if (!session)
        return std::nullopt;
    return session->userId;
}

std::optional<QUrl> TrodboardScreenServices::avatarUrl(const std::optional<QString>& address) const
{
    return allowedAvatarUrl(address, env_.backendAddress);
}

} // namespace vexlo::leaderboard
