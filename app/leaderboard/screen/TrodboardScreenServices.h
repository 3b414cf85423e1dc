#pragma once
// What the leaderboard screens ask of the app: the manager and the invite coordinator, the account's sign-in, the
// day records for the upload, the signed-in user, the invite link's host and the avatar pictures. One instance,
// built by the composition root and handed to each screen.

#include "app/leaderboard/board/TrodboardManager.h"
#include "app/leaderboard/groups/GroupInviteCoordinator.h"
#include "app/steps/StepDailyRecord.h"
#include "platform/backend/BackendClient.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo {
class ImageCache;
namespace imagecache {
class ImageDownloader;
}
} // namespace vexlo

namespace vexlo::leaderboard {

/// The day records the upload sends.
class DailyRecordsSource
{
public:
    virtual ~DailyRecordsSource() = default;
    virtual QList<StepDailyRecord> stepDailyRecords() const = 0;
};

/// Where avatar pictures come from; both outlive the services.
struct AvatarSource
{
    ImageCache* cache = nullptr;
    imagecache::ImageDownloader* downloader = nullptr;
};

struct TrodboardScreenEnvironment
{
    TrodboardManager* manager;
    GroupInviteCoordinator* invites;
    InviteAccount& account;
    const DailyRecordsSource& records;
    backend::BackendClient* client;
    /// The host of invite links ("vexlo.app").
    QString inviteHost;
    /// The backend's own address: avatars from it load over plain http too (a local backend).
    QUrl backendAddress;
    AvatarSource avatars;
};

/// An avatar address the screens load: https, or the configured backend's own scheme, host and port. None for
/// anything else, and for text that does not form a URL.
std::optional<QUrl> allowedAvatarUrl(const std::optional<QString>& address, const QUrl& backendAddress);

class TrodboardScreenServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Built by the composition root")
    Q_PROPERTY(vexlo::leaderboard::TrodboardManager* manager READ manager CONSTANT)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY isSignedInChanged)

public:
    /// The largest avatar picture downloaded.
    static constexpr qint64 avatarSizeLimit = 2 * 1024 * 1024;

    explicit TrodboardScreenServices(TrodboardScreenEnvironment environment, QObject* parent = nullptr);

    TrodboardManager* manager() const { return env_.manager; }
    GroupInviteCoordinator* invites() const { return env_.invites; }
    bool isSignedIn() const { return env_.account.signedIn(); }
    /// The platform-account sign-in; `done` once it ended either way.
    void signIn(std::function<void()> done);
    QList<StepDailyRecord> stepDailyRecords() const { return env_.records.stepDailyRecords(); }
    std::optional<QUuid> currentUserId() const;
    const QString& inviteHost() const { return env_.inviteHost; }
    std::optional<QUrl> avatarUrl(const std::optional<QString>& address) const;
    const AvatarSource& avatars() const { return env_.avatars; }

    /// The account signed in or out: the screens follow.
    void notifySignedInChanged() { Q_EMIT isSignedInChanged(); }

Q_SIGNALS:
    void isSignedInChanged();

private:
    TrodboardScreenEnvironment env_;
};

} // namespace vexlo::leaderboard
