/*
 * Keeps the signed-in user's id, address and profile row in step with the backend, with a copy in
 * Settings for the next start. Restoring a session and signing in both set the user id first, then
 * fetch the row, fill in a missing country and refresh the leaderboard membership. An edit goes to
 * the server first and reaches memory and Settings only when that succeeded. Signing out and
 * deleting the account both end in clearLocalState. Callbacks hold a QPointer, so an answer that
 * arrives after the manager is destroyed changes nothing in it.
 */
#include "app/profile/ProfileManager.h"

#include "app/presentation/ImageCache.h"
#include "app/settings/Settings.h"
#include "platform/core/Assign.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

#include <QBuffer>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <utility>

namespace vexlo {

namespace {

const QString profilesTable = QStringLiteral("profiles");

/// The backend said no to the session itself (a spent or unknown refresh token), or there is none to check.
bool refusesTheSession(const backend::BackendError& error)
{
    using Kind = backend::BackendError::Kind;
    // For every other kind the result is false, and restoreSession then keeps the stored sign-in
    // state.
    return error.kind == Kind::unauthorized || error.kind == Kind::notSignedIn || error.kind == Kind::notConfigured;
}
const QString avatarsBucket = QStringLiteral("avatars");

// Callers may leave the callback out, and invoking an empty std::function would throw
// std::bad_function_call.
void call(const ProfileManager::Done& done)
{
    if (done)
        done();
}

QString signInFailedText()
{
    //: Error shown when signing in with the platform account or the backend failed
    return ProfileManager::tr("Sign in failed. Please try again.");
}

} // namespace

void ProviderAccountSignIn::presentSignIn(std::function<void(AppleSignInResult)> done)
{
    AppleSignInCoordinator::signIn(provider_, std::move(done));
}

QString LocaleRegion::code() const
{
    // A locale without a territory gives an empty code, which fillCountryFromRegion takes as
    // nothing to fill in.
    const QLocale::Territory territory = QLocale().territory();
    return territory == QLocale::AnyTerritory ? QString() : QLocale::territoryToCode(territory);
}

ProfileManager::ProfileManager(ProfileManagerEnvironment environment, QObject* parent)
    : QObject(parent), env_(environment)
{
    Q_ASSERT(env_.backend);
    // Starts from the last known state, so the cached profile can show before the backend has
    // answered. The member is set directly because nothing can be connected to the signals yet.
    isSignedIn_ = Settings::isSignedIn().read();
    if (isSignedIn_)
        installCachedProfile();
    MainThread::dispatch(this, [this] { restoreSession(); });
}

UserProfileSummary ProfileManager::userProfileSummary() const
{
    if (!userProfile_)
        return {};
    // The last value tells a profile that has no name from one whose name is empty, since both
    // give the same empty text in the first.
    return {userProfile_->display_name.value_or(QString()), userProfile_->avatar_url.value_or(QString()),
            userProfile_->country_code.value_or(QString()), userProfile_->display_name.has_value()};
}

QString ProfileManager::userIdText() const
{
    // The upper-case form is the one ownRow filters by; avatar folders use the same id in lower
    // case.
    return userId_ ? userId_->toString(QUuid::WithoutBraces).toUpper() : QString();
}

void ProfileManager::setSignedIn(bool value)
{
    if (assign(isSignedIn_, value))
        Q_EMIT isSignedInChanged();
}

void ProfileManager::setUserProfile(std::optional<UserProfile> profile)
{
    // Every assignment notifies, as in-place edits of a field do.
    userProfile_ = std::move(profile);
    Q_EMIT userProfileChanged();
}

void ProfileManager::setUserEmail(const std::optional<QString>& email)
{
    if (assign(userEmail_, email))
        Q_EMIT userEmailChanged();
}

void ProfileManager::setLoading(bool value)
{
    if (assign(isLoading_, value))
        Q_EMIT isLoadingChanged();
}

void ProfileManager::setErrorMessage(const QString& message)
{
    if (assign(errorMessage_, message))
        Q_EMIT errorMessageChanged();
}

void ProfileManager::clearErrorMessage()
{
    if (errorMessage_) {
        errorMessage_.reset();
        Q_EMIT errorMessageChanged();
    }
}

void ProfileManager::setOffline(bool value)
{
    if (assign(isOffline_, value))
        Q_EMIT isOfflineChanged();
}

void ProfileManager::setUserId(std::optional<QUuid> id)
{
    if (assign(userId_, id))
        Q_EMIT userIdChanged();
}

QList<backend::EqualityFilter> ProfileManager::ownRow() const
{
    return {{QStringLiteral("id"), userIdText()}};
}

// The cached name decides whether there is a cached profile at all: without it, a cached picture
// or country is not shown either.
void ProfileManager::installCachedProfile()
{
    const auto name = Settings::cachedDisplayName().read();
    if (!name)
        return;
    UserProfile cached;
    cached.id = QUuid::createUuid(); // never sent: userId keys every call
    cached.display_name = name;
    cached.avatar_url = Settings::cachedAvatarURL().read();
    cached.country_code = Settings::cachedCountryCode().read();
    setUserProfile(cached);
}

// Optionals are written as they are, so a field missing from the fetched row replaces the older
// cached value with nullopt.
void ProfileManager::cacheProfile(const UserProfile& profile)
{
    Settings::cachedDisplayName().write(profile.display_name);
    Settings::cachedAvatarURL().write(profile.avatar_url);
    Settings::cachedCountryCode().write(profile.country_code);
}

// There are three outcomes: a session starts the fetch chain, an error that does not refuse the
// session keeps the stored state, and a refusal or an answer without a session signs out.
void ProfileManager::restoreSession(Done done)
{
    QPointer<ProfileManager> self(this);
    env_.backend->restoreSession(
        [self, done = std::move(done)](backend::Result<std::optional<backend::Session>> result) {
            if (!self)
                return;
            // The pointer is null when the result holds an error. A successful answer can still
            // hold no session, so both levels are checked.
            const auto* session = std::get_if<std::optional<backend::Session>>(&result);
            if (session && session->has_value()) {
                self->setOffline(false);
                // The id has to be set before fetchProfile, which returns at once without one.
                self->setUserId((*session)->userId);
                self->setUserEmail((*session)->email.isEmpty() ? std::nullopt : std::optional((*session)->email));
                self->setSignedIn(true);
                Settings::isSignedIn().write(true);
                self->fetchProfile([self, done] {
                    if (!self)
                        return;
                    // Runs after the fetch because it looks at the fetched country to decide
                    // whether one is missing.
                    self->fillCountryFromRegion([self, done] {
                        if (!self)
                            return;
                        self->env_.leaderboard.refreshMembership([done] { call(done); });
                    });
                });
                return;
            }
            // Only a refused session signs out. One that could not be checked (offline, keyring locked, the server
            // busy or failing) keeps the stored state and the cached profile until the backend answers.
            if (const auto* error = std::get_if<backend::BackendError>(&result); error && !refusesTheSession(*error)) {
                Log::line(u"Profile", QStringLiteral("session not checked: %1").arg(error->text()));
                // Only a user who was signed in is shown as offline; for anyone else there is no
                // stored state to keep.
                self->setOffline(self->isSignedIn_);
                // A session the backend still holds supplies the id, without which updates,
                // uploads and deletion would return without sending anything.
                if (const auto kept = self->env_.backend->currentSession()) {
                    self->setUserId(kept->userId);
                    self->setUserEmail(kept->email.isEmpty() ? std::nullopt : std::optional(kept->email));
                }
                call(done);
                return;
            }
            // Reached when the backend refused the session or answered that there is none.
            self->setOffline(false);
            self->setSignedIn(false);
            Settings::isSignedIn().write(false);
            self->setUserId(std::nullopt);
            if (Settings::cachedDisplayName().read())
                self->installCachedProfile();
            call(done);
        });
}

void ProfileManager::signInWithApple(Done done)
{
    QPointer<ProfileManager> self(this);
    env_.signIn.presentSignIn([self, done = std::move(done)](const AppleSignInResult& outcome) {
        if (self)
            self->handleAppleSignIn(outcome, done);
    });
}

void ProfileManager::handleAppleSignIn(const AppleSignInResult& outcome, Done done)
{
    if (const auto* error = std::get_if<backend::AccountAuthorizationError>(&outcome)) {
        // Cancelling is the user's own choice, so it ends without an error text.
        if (error->code != backend::AccountAuthorizationError::canceled)
            setErrorMessage(signInFailedText());
        call(done);
        return;
    }
    const auto& authorization = std::get<AppleAuthorization>(outcome);
    const QString token = QString::fromUtf8(authorization.credential.identityToken);
    // The backend call needs both the token and the raw nonce, so if either is missing the attempt
    // fails here with the same message as a refused sign-in.
    if (token.isEmpty() || authorization.rawNonce.isEmpty()) {
        setErrorMessage(signInFailedText());
        call(done);
        return;
    }
    // Stays on across the whole chain and goes off on a refusal or when finishSignIn has its last
    // answer.
    setLoading(true);
    QPointer<ProfileManager> self(this);
    // Copied because `outcome` is a reference that need not live until the backend answers.
    const auto fullName = authorization.credential.fullName;
    env_.backend->signInWithIdToken(
        QStringLiteral("vexlo"), token, authorization.rawNonce,
        [self, fullName, done = std::move(done)](backend::Result<backend::Session> result) {
            if (!self)
                return;
            if (std::holds_alternative<backend::BackendError>(result)) {
                Log::line(u"Profile",
                          QStringLiteral("sign-in refused: %1").arg(std::get<backend::BackendError>(result).text()));
                self->setErrorMessage(signInFailedText());
                self->setLoading(false);
                call(done);
                return;
            }
            const auto& session = std::get<backend::Session>(result);
            self->setUserId(session.userId);
            self->setUserEmail(session.email.isEmpty() ? std::nullopt : std::optional(session.email));
            // Joins only the parts that hold text, so a given name without a family name gets no
            // trailing space.
            QStringList parts;
            if (fullName) {
                for (const auto& part : {fullName->givenName, fullName->familyName}) {
                    if (part && !part->isEmpty())
                        parts << *part;
                }
            }
            const QString name = parts.join(u' ');
            // Without a name there is nothing to write, and skipping the update keeps a blank from
            // replacing the name already in the row.
            if (name.isEmpty()) {
                self->finishSignIn(done);
                return;
            }
            // The name is written before finishSignIn fetches, so the fetched row already carries
            // it. Signing in goes on even when this update fails, because the callback runs either
            // way.
            self->updateProfile(name, std::nullopt, [self, done] {
                if (self)
                    self->finishSignIn(done);
            });
        });
}

// The steps run one after another, each started from the callback of the one before. Every step
// calls back on failure too, so a failed fetch does not stop the sign-in.
void ProfileManager::finishSignIn(Done done)
{
    setOffline(false);
    setSignedIn(true);
    Settings::isSignedIn().write(true);
    QPointer<ProfileManager> self(this);
    fetchProfile([self, done = std::move(done)] {
        if (!self)
            return;
        self->fillCountryFromRegion([self, done] {
            if (!self)
                return;
            // Loading ends only once the membership refresh has answered. At this last step `done`
            // is called even if the manager is gone.
            auto finish = [self, done] {
                if (self)
                    self->setLoading(false);
                call(done);
            };
            self->env_.leaderboard.refreshMembership(finish);
        });
    });
}

void ProfileManager::fetchProfile(Done done)
{
    if (!userId_) {
        call(done);
        return;
    }
    QPointer<ProfileManager> self(this);
    env_.backend->select(profilesTable, QStringLiteral("*"), ownRow(),
                         [self, done = std::move(done)](backend::Result<QJsonArray> result) {
                             if (!self)
                                 return;
                             const auto* rows = std::get_if<QJsonArray>(&result);
                             // No row yet, a row that does not read, or no answer: keep what is shown.
                             if (rows && rows->size() == 1) {
                                 if (auto profile = UserProfile::fromJson(rows->first().toObject())) {
                                     // Has to come before the move below, which leaves the
                                     // contents of `profile` unspecified.
                                     self->cacheProfile(*profile);
                                     self->setUserProfile(std::move(profile));
                                 }
                             }
                             call(done);
                         });
}

void ProfileManager::fillCountryFromRegion(Done done)
{
    // An empty country code counts as missing, just as nullopt does; a code that is already there
    // is never replaced by the region.
    if (!userId_ || (userProfile_ && userProfile_->country_code && !userProfile_->country_code->isEmpty())) {
        call(done);
        return;
    }
    const QString region = env_.region.code();
    if (region.isEmpty()) {
        call(done);
        return;
    }
    QPointer<ProfileManager> self(this);
    const QJsonObject patch{{QStringLiteral("country_code"), region},
                            {QStringLiteral("updated_at"), timestampText(Clock::now())}};
    env_.backend->update(profilesTable, patch, ownRow(),
                         [self, region, done = std::move(done)](const std::optional<backend::BackendError>& error) {
                             if (!self)
                                 return;
                             if (!error) {
                                 if (self->userProfile_) {
                                     // The change is made on a copy and assigned through
                                     // setUserProfile, so that userProfileChanged goes out.
                                     auto profile = *self->userProfile_;
                                     profile.country_code = region;
                                     self->setUserProfile(profile);
                                 }
                                 // Cached even when no profile is in memory, since the server has
                                 // accepted the region by then.
                                 Settings::cachedCountryCode().write(region);
                             }
                             call(done);
                         });
}

void ProfileManager::updateProfile(const QString& displayName, const std::optional<QString>& countryCode, Done done)
{
    if (!userId_) {
        call(done);
        return;
    }
    // Remembers whether an outer operation already shows loading. During a sign-in the flag was on
    // and stays on for finishSignIn to clear; for a save from the editor it was off and goes off
    // with the answer.
    const bool wasLoading = isLoading_;
    setLoading(true);
    QJsonObject patch{{QStringLiteral("display_name"), displayName},
                      {QStringLiteral("updated_at"), timestampText(Clock::now())}};
    // Removing the country must reach the server, or the old one would come back with the next fetch.
    patch.insert(QStringLiteral("country_code"), countryCode ? QJsonValue(*countryCode) : QJsonValue(QJsonValue::Null));
    QPointer<ProfileManager> self(this);
    env_.backend->update(profilesTable, patch, ownRow(),
                         [self, displayName, countryCode, wasLoading,
                          done = std::move(done)](const std::optional<backend::BackendError>& error) {
                             if (!self)
                                 return;
                             // Memory and cache follow only after the server has accepted the
                             // patch, so a failed save leaves the old name and country showing.
                             if (!error) {
                                 if (self->userProfile_) {
                                     auto profile = *self->userProfile_;
                                     profile.display_name = displayName;
                                     profile.country_code = countryCode;
                                     self->setUserProfile(profile);
                                 }
                                 Settings::cachedDisplayName().write(displayName);
                                 Settings::cachedCountryCode().write(countryCode);
                             } else {
                                 //: Error shown when saving the profile's name or country failed
                                 self->setErrorMessage(tr("Failed to update profile."));
                             }
                             if (!wasLoading)
                                 self->setLoading(false);
                             call(done);
                         });
}

// Scales and encodes the picture, uploads it under a new path, points the profile row at it and
// only then deletes the old file. A failure before the row is updated leaves the old address in
// memory and in Settings.
void ProfileManager::uploadAvatar(const QImage& picture, const Done& done)
{
    if (!userId_) {
        call(done);
        return;
    }
    const QImage resized = resizedImage(picture, QSize(400, 400));
    QByteArray jpeg;
    {
        // The inner scope closes the buffer before `jpeg` is read below.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // A null picture or a failed encoding ends with an empty array, so half-written bytes are
        // never uploaded.
        if (resized.isNull() || !resized.save(&buffer, "JPEG", 80))
            jpeg.clear();
    }
    if (jpeg.isEmpty()) {
        call(done);
        return;
    }
    setLoading(true);
    const QUuid userId = *userId_;
    const QString path = avatarPath(userId, Clock::now());
    // Taken now because the profile will already hold the new address when the old file is due for
    // deletion.
    const std::optional<QString> previousUrl = userProfile_ ? userProfile_->avatar_url : std::nullopt;
    QPointer<ProfileManager> self(this);
    // Shared by the upload and the row update, so that both failures show the message, end loading
    // and call back.
    auto fail = [self, done] {
        if (!self)
            return;
        //: Error shown when uploading a new profile photo failed
        self->setErrorMessage(tr("Failed to upload photo."));
        self->setLoading(false);
        call(done);
    };
    env_.backend->upload(
        avatarsBucket, path, jpeg, QStringLiteral("image/jpeg"), true,
        [self, path, resized, previousUrl, fail, done](const std::optional<backend::BackendError>& error) {
            if (!self)
                return;
            const QUrl url = error ? QUrl() : self->env_.backend->publicUrl(avatarsBucket, path);
            // A file without a valid public address could not be shown, so it counts as a failed
            // upload.
            if (error || !url.isValid()) {
                fail();
                return;
            }
            // Fully encoded, so that the strict parsing in storagePath and evictCachedAvatar
            // accepts the stored text again.
            const QString urlText = url.toString(QUrl::FullyEncoded);
            const QJsonObject patch{{QStringLiteral("avatar_url"), urlText},
                                    {QStringLiteral("updated_at"), timestampText(Clock::now())}};
            self->env_.backend->update(profilesTable, patch, self->ownRow(),
                                       [self, path, urlText, url, resized, previousUrl, fail,
                                        done](const std::optional<backend::BackendError>& error) {
                                           if (!self)
                                               return;
                                           if (error) {
                                               // The new file is nobody's avatar: take it away again,
                                               // unless it replaced the old one in place (two uploads
                                               // within one second share a path).
                                               if (!previousUrl || storagePath(*previousUrl) != path)
                                                   self->env_.backend->removeObjects(avatarsBucket, {path},
                                                                                     [](auto) {});
                                               fail();
                                               return;
                                           }
                                           if (self->userProfile_) {
                                               auto profile = *self->userProfile_;
                                               profile.avatar_url = urlText;
                                               self->setUserProfile(profile);
                                           }
                                           Settings::cachedAvatarURL().write(urlText);
                                           // Stores the resized picture under its new address, so
                                           // it is at hand in the cache without a download.
                                           if (self->env_.imageCache)
                                               self->env_.imageCache->store(resized, url);
                                           // Only now is the old picture unused.
                                           std::optional<QString> stale = previousUrl;
                                           // When both uploads fall in the same second, the old
                                           // and new paths are equal and deleting the old one
                                           // would remove the picture just uploaded.
                                           if (stale && storagePath(*stale) == path)
                                               stale.reset();
                                           self->deleteStoredAvatar(stale, [self, done] {
                                               // deleteStoredAvatar calls back even when the
                                               // deletion fails, so loading always ends here while
                                               // the manager exists.
                                               if (self)
                                                   self->setLoading(false);
                                               call(done);
                                           });
                                       });
        });
}

void ProfileManager::removeAvatar(Done done)
{
    if (!userId_) {
        call(done);
        return;
    }
    // Read before the update, because the profile's address is reset before the file is deleted.
    const std::optional<QString> previousUrl = userProfile_ ? userProfile_->avatar_url : std::nullopt;
    const QJsonObject patch{{QStringLiteral("avatar_url"), QJsonValue(QJsonValue::Null)},
                            {QStringLiteral("updated_at"), timestampText(Clock::now())}};
    QPointer<ProfileManager> self(this);
    // The row lets go of the picture first, so a failed update never leaves it pointing at a deleted file.
    env_.backend->update(
        profilesTable, patch, ownRow(),
        [self, previousUrl, done = std::move(done)](const std::optional<backend::BackendError>& error) {
            if (!self)
                return;
            if (error) {
                //: Error shown when removing the profile photo failed
                self->setErrorMessage(tr("Failed to remove photo."));
                call(done);
                return;
            }
            if (self->userProfile_) {
                auto profile = *self->userProfile_;
                profile.avatar_url.reset();
                self->setUserProfile(profile);
            }
            // Has to run before the next line: evictCachedAvatar reads the address from Settings
            // to know which picture to drop.
            self->evictCachedAvatar();
            Settings::cachedAvatarURL().write(std::nullopt);
            self->deleteStoredAvatar(previousUrl, done);
        });
}

void ProfileManager::deleteStoredAvatar(const std::optional<QString>& avatarUrl, Done done)
{
    const auto path = avatarUrl ? storagePath(*avatarUrl) : std::nullopt;
    // Only objects in the user's own folder: a profile row could name anybody's file.
    const QString ownFolder = userId_ ? userId_->toString(QUuid::WithoutBraces).toLower() + u'/' : QString();
    // The folder is the lower-case user id, as avatarPath writes it. A path outside it, an address
    // that is not a storage path, or a missing user counts as nothing to delete and still calls
    // back.
    if (!path || ownFolder.isEmpty() || !path->startsWith(ownFolder)) {
        call(done);
        return;
    }
    QPointer<ProfileManager> self(this);
    env_.backend->removeObjects(
        avatarsBucket, {*path}, [self, done = std::move(done)](std::optional<backend::BackendError> error) {
            // A failed deletion is only logged: the row no longer uses the file, so the caller's
            // operation has succeeded all the same.
            if (error)
                Log::line(u"Profile", QStringLiteral("old avatar not removed: %1").arg(error->text()));
            if (self)
                call(done);
        });
}

void ProfileManager::evictCachedAvatar()
{
    const auto cached = Settings::cachedAvatarURL().read();
    if (!cached || !env_.imageCache)
        return;
    const QUrl url(*cached, QUrl::StrictMode);
    if (url.isValid() && !url.isEmpty())
        env_.imageCache->remove(url);
}

// Resets everything tied to the user, in memory, in Settings, in the image cache and in the
// leaderboard. It sends nothing to the backend itself, so a sign-out call has to come before it.
void ProfileManager::clearLocalState()
{
    setOffline(false);
    setSignedIn(false);
    Settings::isSignedIn().write(false);
    setUserId(std::nullopt);
    setUserEmail(std::nullopt);
    setUserProfile(std::nullopt);
    // Comes before the cached address is cleared, since that address names the picture to drop.
    evictCachedAvatar();
    Settings::cachedAvatarURL().write(std::nullopt);
    Settings::cachedDisplayName().write(std::nullopt);
    Settings::cachedCountryCode().write(std::nullopt);
    // These values belong to the user who leaves; without the reset, the next one to sign in here
    // would start with them.
    Settings::trodboardOptedIn().write(false);
    Settings::trodboardOptedInAt().write(std::nullopt);
    Settings::trodboardLastSyncedDate().write(std::nullopt);
    env_.leaderboard.forgetUser();
    env_.leaderboard.reloadWidget();
}

void ProfileManager::signOut(Done done)
{
    QPointer<ProfileManager> self(this);
    env_.backend->signOut([self, done = std::move(done)](std::optional<backend::BackendError> error) {
        if (!self)
            return;
        if (error)
            Log::line(u"Profile", QStringLiteral("backend sign-out failed: %1").arg(error->text()));
        // Runs whether or not the backend confirmed, so a failed call cannot keep the user signed
        // in on this device.
        self->clearLocalState();
        call(done);
    });
}

// Deletes the account first, then its picture, then the session and the local state. If the first
// step fails, the error is passed on and nothing local changes.
void ProfileManager::deleteAccount(std::function<void(std::optional<backend::BackendError>)> done)
{
    // Wraps the callback so that the nested steps can copy it freely and none of them has to check
    // whether one was given.
    auto answer = [done = std::move(done)](std::optional<backend::BackendError> error) {
        if (done)
            done(std::move(error));
    };
    if (!userId_) {
        answer(std::nullopt);
        return;
    }
    // Copied up front, so the later step does not depend on the profile still being in memory.
    const std::optional<QString> avatarUrl = userProfile_ ? userProfile_->avatar_url : std::nullopt;
    QPointer<ProfileManager> self(this);
    env_.backend->rpc(QStringLiteral("delete_own_account"), {},
                      [self, avatarUrl, answer](backend::Result<QJsonValue> result) {
                          if (!self)
                              return;
                          if (const auto* error = std::get_if<backend::BackendError>(&result)) {
                              answer(*error);
                              return;
                          }
                          // The account is gone; its picture may go too.
                          self->deleteStoredAvatar(avatarUrl, [self, answer] {
                              if (!self)
                                  return;
                              // Follows the picture's deletion because deleteStoredAvatar needs
                              // the user id, which clearLocalState resets. An error here is
                              // ignored, since the account no longer exists.
                              self->env_.backend->signOut([self, answer](const std::optional<backend::BackendError>&) {
                                  if (!self)
                                      return;
                                  self->clearLocalState();
                                  answer(std::nullopt);
                              });
                          });
                      });
}

// Fills the target completely and keeps the proportions, cutting off evenly on both sides whatever
// sticks out.
QImage ProfileManager::resizedImage(const QImage& picture, QSize target)
{
    // Also keeps the divisions below from meeting a width or height of zero.
    if (picture.isNull() || target.isEmpty())
        return {};
    // The larger ratio makes the picture cover the target; the smaller would leave bars. For 800
    // by 400 into 400 by 400 the ratios are 0.5 and 1, so the scale is 1.
    const double scale = std::max(double(target.width()) / picture.width(), double(target.height()) / picture.height());
    const QSizeF scaled(picture.width() * scale, picture.height() * scale);
    // Centres the scaled picture, with a negative offset on the side that overflows. In the same
    // example x is (400 - 800) / 2 = -200, so the middle 400 columns remain.
    const QRectF drawn(QPointF((target.width() - scaled.width()) / 2, (target.height() - scaled.height()) / 2), scaled);
    QImage result(target, QImage::Format_RGB32);
    result.setDevicePixelRatio(1);
    // The format has no alpha channel and neither has JPEG, so transparent parts of a picture come
    // out white.
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(drawn, picture);
    // Ends painting before the image is returned, so no painter is still active on it.
    painter.end();
    return result;
}

// Gives the folder and file name that follow the bucket in a public address: a path ending in
// "/avatars/abc/avatar-5.jpg" becomes "abc/avatar-5.jpg".
std::optional<QString> ProfileManager::storagePath(const QString& publicUrl)
{
    const QUrl url(publicUrl, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    const QStringList components = url.path().split(u'/', Qt::SkipEmptyParts);
    const qsizetype bucket = components.indexOf(avatarsBucket);
    // Two components must follow the bucket. With "avatars" at index 1 of three components, 1 + 2
    // >= 3 holds, the file name is missing and there is no path.
    if (bucket < 0 || bucket + 2 >= components.size())
        return std::nullopt;
    return components[bucket + 1] + u'/' + components[bucket + 2];
}

QString ProfileManager::avatarPath(const QUuid& userId, const QDateTime& now)
{
    // The lower-case folder has to match the prefix that deleteStoredAvatar checks, or old
    // pictures would never be removed. The time in the name gives later uploads a new address, so
    // a cached older picture is not shown for them.
    return userId.toString(QUuid::WithoutBraces).toLower() + QStringLiteral("/avatar-") +
           QString::number(now.toSecsSinceEpoch()) + QStringLiteral(".jpg");
}

QString ProfileManager::timestampText(const QDateTime& moment)
{
    // The quoted Z is plain text that toString does not verify, so the conversion to UTC has to
    // come first: 14:30 at two hours ahead of UTC is written as 12:30:00Z.
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

} // namespace vexlo
