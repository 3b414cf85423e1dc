#pragma once

#include "app/profile/AppleSignInCoordinator.h"
#include "app/profile/UserProfile.h"
#include "platform/backend/BackendClient.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vexlo {

class ImageCache;

/// The platform account's sign-in sheet.
class PlatformAccountSignIn
{
public:
    virtual ~PlatformAccountSignIn() = default;
    /// Shows the sheet; `done` gets the outcome once it has ended either way.
    virtual void presentSignIn(std::function<void(AppleSignInResult)> done) = 0;
};

/// The sheet of the app's account provider (AppleSignInCoordinator::signIn).
class ProviderAccountSignIn final : public PlatformAccountSignIn
{
public:
    explicit ProviderAccountSignIn(backend::AccountAuthorizationProvider& provider) : provider_(provider) {}
    void presentSignIn(std::function<void(AppleSignInResult)> done) override;

private:
    backend::AccountAuthorizationProvider& provider_;
};

/// The leaderboard as the profile affects it; the composition root implements it, since features do not include
/// each other.
class ProfileLeaderboard
{
public:
    virtual ~ProfileLeaderboard() = default;
    /// The membership refresh; calls `done` when it has ended (it never fails).
    virtual void refreshMembership(std::function<void()> done) = 0;
    /// Sets the opted-in flag to false, clears the caches, the widget snapshots and the joined groups.
    virtual void forgetUser() = 0;
    /// Reloads the timelines of the leaderboard widget.
    virtual void reloadWidget() = 0;
};

/// The device region's code ("DE"); empty when there is none.
class DeviceRegion
{
public:
    virtual ~DeviceRegion() = default;
    virtual QString code() const = 0;
};

/// The current locale's territory.
class LocaleRegion final : public DeviceRegion
{
public:
    QString code() const override;
};

/// What the profile manager reaches beyond the backend; each outlives the manager.
struct ProfileManagerEnvironment
{
    backend::BackendClient* backend;
    PlatformAccountSignIn& signIn;
    ProfileLeaderboard& leaderboard;
    /// The shared image cache; none leaves avatars uncached.
    ImageCache* imageCache;
    DeviceRegion& region;
};

/// The user's account and public profile: sign-in with the platform account, the session restored at start, the
/// row in `profiles`, the avatar in the bucket `avatars`, account deletion and sign-out. A small cache in the
/// settings shows the name, avatar and country at once on the next start.
/// What a view shows of the public profile; an empty text where the profile has no such field or there is none.
struct UserProfileSummary
{
    Q_GADGET
    QML_VALUE_TYPE(userProfileSummary)
    Q_PROPERTY(QString displayName MEMBER displayName)
    Q_PROPERTY(QString avatarUrl MEMBER avatarUrl)
    Q_PROPERTY(QString countryCode MEMBER countryCode)
    /// A profile with a name, even an empty one; false without a profile or without a name.
    Q_PROPERTY(bool hasDisplayName MEMBER hasDisplayName)

public:
    QString displayName;
    QString avatarUrl;
    QString countryCode;
    bool hasDisplayName = false;

    bool operator==(const UserProfileSummary&) const = default;
};

class ProfileManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY isSignedInChanged)
    Q_PROPERTY(vexlo::UserProfileSummary userProfile READ userProfileSummary NOTIFY userProfileChanged)
    Q_PROPERTY(QString userEmail READ userEmailText NOTIFY userEmailChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
    Q_PROPERTY(QString userId READ userIdText NOTIFY userIdChanged)
    /// The stored session could not be checked at start (no network, the server unreachable): still signed in,
    /// shown as offline until the backend answers.
    Q_PROPERTY(bool isOffline READ isOffline NOTIFY isOfflineChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The composition root owns the one profile manager")
public:
    using Done = std::function<void()>;

    /// Reads the signed-in flag and the cached profile, then restores the session at the next turn.
    explicit ProfileManager(ProfileManagerEnvironment environment, QObject* parent = nullptr);

    bool isSignedIn() const { return isSignedIn_; }
    const std::optional<UserProfile>& userProfile() const { return userProfile_; }
    const std::optional<QString>& userEmail() const { return userEmail_; }
    bool isLoading() const { return isLoading_; }
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    const std::optional<QUuid>& userId() const { return userId_; }
    bool isOffline() const { return isOffline_; }

    UserProfileSummary userProfileSummary() const;
    QString userEmailText() const { return userEmail_.value_or(QString()); }
    QString errorMessageText() const { return errorMessage_.value_or(QString()); }
    QString userIdText() const;

    // Every operation answers through `done` (when given) after its last step; none reports an error but
    // deleteAccount.
    void restoreSession(Done done = {});
    void handleAppleSignIn(const AppleSignInResult& outcome, Done done = {});
    void signInWithApple(Done done = {});
    void signOut(Done done = {});
    /// Fails with the backend's error and changes nothing then; the avatar goes only after the account did.
    void deleteAccount(std::function<void(std::optional<backend::BackendError>)> done = {});
    void fetchProfile(Done done = {});
    void fillCountryFromRegion(Done done = {});
    /// No country code removes the country (the column is set to null).
    void updateProfile(const QString& displayName, const std::optional<QString>& countryCode, Done done = {});
    /// Uploads the new picture first; the previous one is removed only once the profile points at the new one.
    void uploadAvatar(const QImage& picture, const Done& done = {});
    void removeAvatar(Done done = {});

    /// Sets the text the screens show in their "Error" alert (a screen's own failure).
    void showErrorMessage(const QString& message) { setErrorMessage(message); }
    /// The alert's "OK": the message is gone.
    Q_INVOKABLE void clearErrorMessage();
    /// The platform account's sheet, then the backend sign-in (the profile card's button).
    Q_INVOKABLE void signIn() { signInWithApple(); }

    /// Aspect fill into exactly `target` pixels, centred, cropped evenly on the long side.
    static QImage resizedImage(const QImage& picture, QSize target);
    /// "<user folder>/<file>" of a public avatar address, or none.
    static std::optional<QString> storagePath(const QString& publicUrl);
    /// The object path of a new avatar: "<lower-case user id>/avatar-<seconds since 1970>.jpg".
    static QString avatarPath(const QUuid& userId, const QDateTime& now);
    /// Now as ISO 8601 text in UTC to the second with a trailing Z.
    static QString timestampText(const QDateTime& moment);

Q_SIGNALS:
    void isSignedInChanged();
    void userProfileChanged();
    void userEmailChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    void userIdChanged();
    void isOfflineChanged();

private:
    void setOffline(bool value);
    void setSignedIn(bool value);
    void setUserProfile(std::optional<UserProfile> profile);
    void setUserEmail(const std::optional<QString>& email);
    void setLoading(bool value);
    void setErrorMessage(const QString& message);
    void setUserId(std::optional<QUuid> id);
    void installCachedProfile();
    void cacheProfile(const UserProfile& profile);
    /// Removes the object of `avatarUrl` when it lies in the user's own folder; failures are ignored.
    void deleteStoredAvatar(const std::optional<QString>& avatarUrl, Done done);
    void evictCachedAvatar();
    void clearLocalState();
    void finishSignIn(Done done);
    QList<backend::EqualityFilter> ownRow() const;

    ProfileManagerEnvironment env_;
    bool isSignedIn_ = false;
    std::optional<UserProfile> userProfile_;
    std::optional<QString> userEmail_;
    bool isLoading_ = false;
    std::optional<QString> errorMessage_;
    std::optional<QUuid> userId_;
    bool isOffline_ = false;
};

} // namespace vexlo
