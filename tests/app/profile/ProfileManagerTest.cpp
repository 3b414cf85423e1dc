/*
 * Drives the profile manager and the profile editor against a fake backend that records its calls
 * and answers as each test tells it. The fixture fixes the clock, resets the settings and builds
 * the manager, whose construction starts a session restore; start() waits for that and then
 * forgets the calls it made. From there a test runs one operation, waits for its callback and
 * compares three things: the calls and their order, the manager's state and the cached settings.
 * Answers must be set before start() if the restore is to see them. The last tests check the
 * static helpers without a manager.
 */
#include "app/profile/ProfileManager.h"
#include "app/presentation/ImageCache.h"
#include "app/profile/ProfileEditorModel.h"
#include "app/settings/Settings.h"
#include "platform/core/Clock.h"
#include "tests/app/profile/FakeBackendClient.h"
#include "tests/app/profile/ScriptedProfileEnvironment.h"
#include "tests/support/Drain.h"

#include <QBuffer>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;
using vexlo::backend::BackendError;
using vexlo::test::FakeBackendClient;

namespace {

// The same id is needed in two spellings: storage folders use lower case, while the filters sent
// to the backend use upper case. Mixing them up would make comparisons of paths or filters fail.
const QUuid userId = QUuid::fromString(QStringLiteral("6F1C1E9A-4B59-4E0E-9F7A-0D3F5A1B2C3D"));
const QString userFolder = QStringLiteral("6f1c1e9a-4b59-4e0e-9f7a-0d3f5a1b2c3d");
const QString idText = QStringLiteral("6F1C1E9A-4B59-4E0E-9F7A-0D3F5A1B2C3D");
// In seconds since 1970 this is 1798792215, the number that appears in avatar file names.
const QDateTime now(QDate(2027, 1, 1), QTime(8, 30, 15), QTimeZone::utc());

// Expires an hour after the fixed clock's time, so it counts as valid for as long as a test leaves
// the clock alone.
backend::Session session()
{
    return {QStringLiteral("access"), QStringLiteral("refresh"), now.addSecs(3600), userId,
            QStringLiteral("ann@example.org")};
}

// Builds a public address in the avatars bucket: the folder and file after "avatars/" are the part
// the manager has to recover when it deletes a picture.
QString avatarUrl(const QString& folder, const QString& file)
{
    return QStringLiteral("http://127.0.0.1:54321/storage/v1/object/public/avatars/%1/%2").arg(folder, file);
}

// Without a country the key is written as null, but without an avatar the key is left out, so the
// manager meets both ways of having no value. The id is in lower case, unlike the text used in
// filters.
QJsonObject row(std::optional<QString> country = std::nullopt, std::optional<QString> avatar = std::nullopt)
{
    QJsonObject object{
        {"id", idText.toLower()}, {"display_name", "Ann Lee"}, {"created_at", "2026-12-01T10:00:00+00:00"}};
    object.insert("country_code", country ? QJsonValue(*country) : QJsonValue(QJsonValue::Null));
    if (avatar)
        object.insert("avatar_url", *avatar);
    return object;
}

BackendError networkError()
{
    return BackendError{BackendError::Kind::network, 0, {}, QStringLiteral("unreachable")};
}

class ProfileManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock = std::make_shared<FixedClock>(now);
        Clock::install(clock);
        // Settings are shared by the whole process, and the manager reads its cached profile from
        // them at the start, so they have to be empty before it is built.
        for (const auto* key : Settings::allKeys())
            key->reset();
        cache = std::make_unique<ImageCache>(cacheDir.path());
    }
    void TearDown() override
    {
        // The manager goes first, while the clock, the backend and the cache it uses are all still
        // in place.
        manager.reset();
        Clock::install(nullptr);
    }

    /// Builds the manager and lets its start-up restore finish.
    void start()
    {
        // A new environment for each start, so no callback set for an earlier manager carries
        // over.
        scripted = test::ScriptedProfileEnvironment();
        test::ScriptedProfileEnvironment& environment = scripted;
        environment.backend = &backend;
        // Keeps the completion instead of answering it, so a test decides when the sheet closes
        // and with which outcome.
        environment.signInWithPlatformAccount = [this](std::function<void(AppleSignInResult)> done) {
            pendingSignIn = std::move(done);
        };
        // The refresh is recorded in the backend's own list of calls, which allows its place among
        // the requests to be checked. It completes at once.
        environment.refreshLeaderboardMembership = [this](std::function<void()> done) {
            ++membershipRefreshes;
            backend.calls << FakeBackendClient::Call{QStringLiteral("membership")};
            done();
        };
        environment.clearLeaderboard = [this] { ++leaderboardClears; };
        environment.reloadLeaderboardWidget = [this] { ++widgetReloads; };
        environment.imageCache = cache.get();
        // Read at the time of the call, so a test can change the region after the manager has been
        // built.
        environment.regionCode = [this] { return region; };
        manager = std::make_unique<ProfileManager>(environment);
        // Waits for exactly one restore, so the list must hold none from an earlier start; tests
        // that call this in a loop rely on it being cleared. The drain then lets the steps that
        // follow the restore, such as fetching the row, run to their end.
        ASSERT_TRUE(QTest::qWaitFor([&] { return backend.callsOf("restoreSession").size() == 1; }));
        ASSERT_TRUE(vexlo::testing::drainMainThread(6));
        // What the start itself caused is forgotten, so a test sees only the calls of the
        // operation it runs.
        backend.calls.clear();
        membershipRefreshes = 0;
    }

    /// Starts signed in with the row `profile`.
    void startSignedIn(const QJsonObject& profile = row(QStringLiteral("DE")))
    {
        // Both answers have to be set before start(), because the manager asks for the session as
        // soon as it is built. The default row already has a country, so the start sends no update
        // to fill one in.
        backend.restoreAnswer = [] { return backend::Result<std::optional<backend::Session>>(session()); };
        backend.selectAnswer = [profile](const auto&) { return backend::Result<QJsonArray>(QJsonArray{profile}); };
        start();
        ASSERT_TRUE(manager->isSignedIn());
    }

    // Each operation must call its callback on success, on failure and when there is nothing to
    // do; one that stays silent makes this wait run out.
    void run(const std::function<void(ProfileManager::Done)>& operation)
    {
        bool finished = false;
        operation([&] { finished = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }));
    }

    QTemporaryDir cacheDir;
    std::shared_ptr<FixedClock> clock;
    FakeBackendClient backend;
    std::unique_ptr<ImageCache> cache;
    test::ScriptedProfileEnvironment scripted;
    std::unique_ptr<ProfileManager> manager;
    // Empty until the manager asks for the platform sign-in; calling it plays the part of the
    // sheet.
    std::function<void(AppleSignInResult)> pendingSignIn;
    QString region = QStringLiteral("DE");
    int membershipRefreshes = 0;
    int leaderboardClears = 0;
    int widgetReloads = 0;
};

QImage picture(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

TEST_F(ProfileManagerTest, AFailedNetworkAtStartKeepsTheStoredSignInAndTheCachedProfile)
{
    Settings::isSignedIn().write(true);
    Settings::cachedDisplayName().write(QStringLiteral("Ann"));
    Settings::cachedAvatarURL().write(avatarUrl(userFolder, "avatar-1.jpg"));
    Settings::cachedCountryCode().write(QStringLiteral("DE"));
    // A network failure says nothing about whether the session is valid, so the fake keeps it, and
    // the manager can still give the user's id.
    backend.session = session(); // the client kept the stored session it could not check
    backend.restoreAnswer = [] { return backend::Result<std::optional<backend::Session>>(networkError()); };
    start();
    EXPECT_TRUE(manager->isSignedIn()) << "an outage reads as signed out";
    EXPECT_TRUE(Settings::isSignedIn().read());
    ASSERT_TRUE(manager->userProfile().has_value());
    EXPECT_EQ(manager->userProfile()->display_name, QStringLiteral("Ann"));
    EXPECT_EQ(manager->userProfile()->country_code, QStringLiteral("DE"));
    EXPECT_EQ(manager->userProfile()->avatar_url, avatarUrl(userFolder, "avatar-1.jpg"));
    // The settings hold the name, picture and country but no id, so a profile rebuilt from them
    // cannot carry the real one. Code that needs the user must ask userId(), which comes from the
    // session.
    EXPECT_NE(manager->userProfile()->id, userId) << "the cached profile's id is a fresh one";
    EXPECT_EQ(manager->userId(), userId);
    EXPECT_EQ(manager->errorMessage(), std::nullopt);
    EXPECT_TRUE(manager->isOffline()) << "the screens tell an unchecked session apart from a signed-in one";

    // The backend answers again: signed in and online.
    backend.restoreAnswer = [] { return backend::Result<std::optional<backend::Session>>(session()); };
    // A later restore that succeeds is enough to leave the offline state; neither a new manager
    // nor a new sign-in is needed.
    run([&](auto done) { manager->restoreSession(done); });
    EXPECT_TRUE(manager->isSignedIn());
    EXPECT_FALSE(manager->isOffline());
}

// Of these failures only the 401 is a verdict on the session. Rate limiting, server errors and
// unreadable answers leave the user signed in but offline, and none of the five puts up an error
// message.
TEST_F(ProfileManagerTest, OnlyARefusedSessionAtStartSignsOut)
{
    struct Case
    {
        const char* name;
        BackendError error;
        bool staysSignedIn;
    };
    const Case cases[] = {
        {"rate limited", BackendError{BackendError::Kind::rateLimited, 429, {}, QStringLiteral("slow down")}, true},
        {"server error", BackendError{BackendError::Kind::server, 500, {}, QStringLiteral("broken")}, true},
        {"unavailable", BackendError{BackendError::Kind::server, 503, {}, QStringLiteral("restarting")}, true},
        {"unreadable answer", BackendError{BackendError::Kind::decoding, 200, {}, QStringLiteral("garbled")}, true},
        {"refused session", BackendError{BackendError::Kind::unauthorized, 401, {}, QStringLiteral("spent")}, false},
    };
    for (const Case& c : cases) {
        Settings::isSignedIn().write(true);
        Settings::cachedDisplayName().write(QStringLiteral("Ann"));
        // The fake does not drop its session because of the answer, so the test sets what a client
        // would hold afterwards: none after a refusal, the old one otherwise.
        backend.session = c.staysSignedIn ? std::optional(session()) : std::nullopt;
        backend.restoreAnswer = [error = c.error] { return backend::Result<std::optional<backend::Session>>(error); };
        start();
        EXPECT_EQ(manager->isSignedIn(), c.staysSignedIn) << c.name;
        EXPECT_EQ(Settings::isSignedIn().read(), c.staysSignedIn) << c.name;
        EXPECT_EQ(manager->userId().has_value(), c.staysSignedIn) << c.name;
        EXPECT_EQ(manager->isOffline(), c.staysSignedIn) << c.name;
        ASSERT_TRUE(manager->userProfile().has_value()) << c.name;
        // The cached name is shown in every case, even after the refusal. Only an explicit
        // sign-out clears it.
        EXPECT_EQ(manager->userProfile()->display_name, QStringLiteral("Ann")) << c.name;
        EXPECT_EQ(manager->errorMessage(), std::nullopt) << c.name;
    }
}

// The restore succeeds here but finds no session, unlike the failures above. The flag in the
// settings was true and has to be corrected, while the cached name stays.
TEST_F(ProfileManagerTest, NoSessionAtStartSignsOutAndKeepsTheCachedNameVisible)
{
    Settings::isSignedIn().write(true);
    Settings::cachedDisplayName().write(QStringLiteral("Ann"));
    start();
    EXPECT_FALSE(manager->isSignedIn());
    EXPECT_FALSE(Settings::isSignedIn().read());
    EXPECT_FALSE(manager->userId().has_value());
    ASSERT_TRUE(manager->userProfile().has_value());
    EXPECT_EQ(manager->userProfile()->display_name, QStringLiteral("Ann"));
}

TEST_F(ProfileManagerTest, ARestoredSessionFetchesTheRowFillsTheCountryAndRefreshesTheMembership)
{
    backend.restoreAnswer = [] { return backend::Result<std::optional<backend::Session>>(session()); };
    // This row has a null country, which is what makes the manager send the update expected below.
    backend.selectAnswer = [](const auto&) { return backend::Result<QJsonArray>(QJsonArray{row()}); };
    // Built here rather than by start(), which forgets the start-up calls.
    scripted = test::ScriptedProfileEnvironment();
    test::ScriptedProfileEnvironment& environment = scripted;
    environment.backend = &backend;
    environment.refreshLeaderboardMembership = [this](std::function<void()> done) {
        backend.calls << FakeBackendClient::Call{QStringLiteral("membership")};
        done();
    };
    environment.regionCode = [] { return QStringLiteral("DE"); };
    manager = std::make_unique<ProfileManager>(environment);
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend.callsOf("membership").size() == 1; }));
    // The order is the rule being checked: the row is fetched first, the missing country is filled
    // in from it, and the membership is refreshed last, when the profile is complete.
    EXPECT_EQ(backend.ops(), (QStringList{"restoreSession", "select", "update", "membership"}));
    EXPECT_TRUE(manager->isSignedIn());
    EXPECT_TRUE(Settings::isSignedIn().read());
    EXPECT_EQ(manager->userEmail(), QStringLiteral("ann@example.org"));
    const auto select = backend.callsOf("select").first();
    EXPECT_EQ(select.name, QStringLiteral("profiles"));
    EXPECT_EQ(select.body.toString(), QStringLiteral("*"));
    EXPECT_EQ(select.filterText(), QStringLiteral("id=") + idText);
    const auto update = backend.callsOf("update").first();
    EXPECT_EQ(update.body.toObject().value("country_code").toString(), QStringLiteral("DE"));
    // The change time comes from the fixed clock and is written in UTC without a fraction of a
    // second.
    EXPECT_EQ(update.body.toObject().value("updated_at").toString(), QStringLiteral("2027-01-01T08:30:15Z"));
    EXPECT_EQ(manager->userProfile()->country_code, QStringLiteral("DE"));
    EXPECT_EQ(Settings::cachedDisplayName().read(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(Settings::cachedCountryCode().read(), QStringLiteral("DE"));
}

TEST_F(ProfileManagerTest, ACountryAlreadySetOrNoRegionLeavesTheRowAlone)
{
    startSignedIn(row(QStringLiteral("FR")));
    run([&](auto done) { manager->fillCountryFromRegion(done); });
    EXPECT_TRUE(backend.calls.isEmpty()) << "the country was set";
    // Takes the country away again, so that the next two calls depend on the region alone: an
    // empty one sends nothing, "CH" sends one update.
    run([&](auto done) { manager->updateProfile(QStringLiteral("Ann"), std::nullopt, done); });
    region.clear();
    backend.calls.clear();
    run([&](auto done) { manager->fillCountryFromRegion(done); });
    EXPECT_TRUE(backend.calls.isEmpty()) << "no device region";
    region = QStringLiteral("CH");
    run([&](auto done) { manager->fillCountryFromRegion(done); });
    ASSERT_EQ(backend.callsOf("update").size(), 1);
    EXPECT_EQ(manager->userProfile()->country_code, QStringLiteral("CH"));
}

// Runs each outcome of the sheet through the same handler. A cancelled sheet is the user's choice
// and gives no message; the other failures share one text. Both the token and the nonce are
// required, so an authorization that lacks either one fails even though the sheet succeeded.
TEST_F(ProfileManagerTest, HandlingThePlatformSignInOutcome)
{
    struct Case
    {
        const char* name;
        AppleSignInResult outcome;
        bool backendFails;
        std::optional<QString> expectedMessage;
        std::optional<QString> expectedName; // the display name sent, none: no name update
    };
    // Sets the fields that the cases vary, the token and the name; an empty token stands for an
    // authorization that came without one.
    const auto credential = [](QByteArray token, std::optional<backend::PersonNameComponents> name) {
        backend::AccountCredential c;
        c.user = QStringLiteral("acct");
        c.identityToken = std::move(token);
        c.fullName = std::move(name);
        return c;
    };
    const QString failed = QStringLiteral("Sign in failed. Please try again.");
    const std::vector<Case> cases = {
        {"cancelled", backend::AccountAuthorizationError{backend::AccountAuthorizationError::canceled, {}}, false,
         std::nullopt, std::nullopt},
        {"platform failure", backend::AccountAuthorizationError{backend::AccountAuthorizationError::failed, {}}, false,
         failed, std::nullopt},
        {"no token", AppleAuthorization{credential({}, std::nullopt), QStringLiteral("raw")}, false, failed,
         std::nullopt},
        {"no nonce", AppleAuthorization{credential("tok", std::nullopt), QString()}, false, failed, std::nullopt},
        {"backend refuses", AppleAuthorization{credential("tok", std::nullopt), QStringLiteral("raw")}, true, failed,
         std::nullopt},
        {"second sign-in, no name", AppleAuthorization{credential("tok", std::nullopt), QStringLiteral("raw")}, false,
         std::nullopt, std::nullopt},
        {"given name only",
         AppleAuthorization{credential("tok", backend::PersonNameComponents{QStringLiteral("Ann"), std::nullopt}),
                            QStringLiteral("raw")},
         false, std::nullopt, QStringLiteral("Ann")},
        {"full name",
         AppleAuthorization{
             credential("tok", backend::PersonNameComponents{QStringLiteral("Ann"), QStringLiteral("Lee")}),
             QStringLiteral("raw")},
         false, std::nullopt, QStringLiteral("Ann Lee")},
    };
    for (const auto& c : cases) {
        // errorMessage is never cleared by the manager: a fresh one per case.
        manager.reset();
        backend.calls.clear();
        // The case before may have signed in; without this its session would still be in the fake
        // when the next manager starts.
        backend.session.reset();
        Settings::isSignedIn().write(false);
        start();
        backend.calls.clear();
        backend.signInAnswer = [&] {
            return c.backendFails
                       ? backend::Result<backend::Session>(BackendError{BackendError::Kind::unauthorized, 401, {}, {}})
                       : backend::Result<backend::Session>(session());
        };
        // Created after start(), so it counts just the sign-in: one change when loading begins and
        // one when it ends make the 2 expected below.
        QSignalSpy loading(manager.get(), &ProfileManager::isLoadingChanged);
        run([&](auto done) { manager->handleAppleSignIn(c.outcome, done); });
        EXPECT_EQ(manager->errorMessage(), c.expectedMessage) << c.name;
        EXPECT_FALSE(manager->isLoading()) << c.name;
        // No message is not enough to mean signed in, because cancelling gives none either; the
        // outcome must also be an authorization.
        const bool signsIn = !c.expectedMessage && std::holds_alternative<AppleAuthorization>(c.outcome);
        EXPECT_EQ(manager->isSignedIn(), signsIn) << c.name;
        // An error from the sheet ends the matter on the device; the backend must not hear of it.
        if (std::holds_alternative<backend::AccountAuthorizationError>(c.outcome)) {
            EXPECT_TRUE(backend.calls.isEmpty()) << c.name;
        }
        if (signsIn) {
            const auto signIn = backend.callsOf("signIn").first();
            EXPECT_EQ(signIn.signInArguments, (QStringList{"vexlo", "tok", "raw"})) << c.name;
            EXPECT_EQ(manager->userId(), userId);
            EXPECT_EQ(loading.count(), 2) << c.name;
            EXPECT_EQ(backend.callsOf("membership").size(), 1) << c.name;
        }
        // Other updates are possible after a sign-in, such as filling in the country, so only
        // those that carry a name count. Without a name in the credential none may be sent, or a
        // later sign-in would overwrite the stored name.
        std::optional<QString> sentName;
        for (const auto& update : backend.callsOf("update")) {
            if (update.body.toObject().contains("display_name"))
                sentName = update.body.toObject().value("display_name").toString();
        }
        EXPECT_EQ(sentName, c.expectedName) << c.name;
    }
}

TEST_F(ProfileManagerTest, SignInWithAppleHandsTheSheetsOutcomeOn)
{
    start();
    backend.signInAnswer = [] { return backend::Result<backend::Session>(session()); };
    bool finished = false;
    manager->signInWithApple([&] { finished = true; });
    // Checked without waiting: the manager has to pass its completion to the sheet before
    // signInWithApple() returns.
    ASSERT_TRUE(pendingSignIn);
    backend::AccountCredential credential;
    credential.identityToken = "tok";
    pendingSignIn(AppleAuthorization{credential, QStringLiteral("raw-nonce")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }));
    EXPECT_TRUE(manager->isSignedIn());
    // The nonce must arrive exactly as the sheet gave it, next to the token it belongs to.
    EXPECT_EQ(backend.callsOf("signIn").first().signInArguments.at(2), QStringLiteral("raw-nonce"));
}

TEST_F(ProfileManagerTest, UpdatingTheProfileSendsNullWhenTheCountryIsRemoved)
{
    startSignedIn();
    backend.calls.clear();
    run([&](auto done) { manager->updateProfile(QStringLiteral("Ann L."), std::nullopt, done); });
    const QJsonObject patch = backend.callsOf("update").first().body.toObject();
    EXPECT_EQ(patch.value("display_name").toString(), QStringLiteral("Ann L."));
    // The key must be there and hold null. An update that simply left it out would not touch the
    // column, and the country would remain on the server.
    ASSERT_TRUE(patch.contains("country_code"));
    EXPECT_TRUE(patch.value("country_code").isNull());
    EXPECT_EQ(backend.callsOf("update").first().filterText(), QStringLiteral("id=") + idText);
    EXPECT_FALSE(manager->userProfile()->country_code.has_value());
    EXPECT_FALSE(Settings::cachedCountryCode().read().has_value());
    EXPECT_EQ(Settings::cachedDisplayName().read(), QStringLiteral("Ann L."));

    run([&](auto done) { manager->updateProfile(QStringLiteral("Ann"), QStringLiteral("AT"), done); });
    EXPECT_EQ(backend.callsOf("update").last().body.toObject().value("country_code").toString(), QStringLiteral("AT"));
    EXPECT_EQ(manager->userProfile()->country_code, QStringLiteral("AT"));

    backend.writeAnswer = [](const auto&) { return std::optional<BackendError>(networkError()); };
    QSignalSpy loading(manager.get(), &ProfileManager::isLoadingChanged);
    run([&](auto done) { manager->updateProfile(QStringLiteral("Nope"), QStringLiteral("AT"), done); });
    EXPECT_EQ(manager->errorMessage(), QStringLiteral("Failed to update profile."));
    // The name is taken over only after the server has accepted it, so a failed save leaves "Ann"
    // in place.
    EXPECT_EQ(manager->userProfile()->display_name, QStringLiteral("Ann"));
    EXPECT_FALSE(manager->isLoading());
    // Loading goes on and off once each, so a failure must not leave it on.
    EXPECT_EQ(loading.count(), 2);
}

// The sequence upload, update, delete means the row points at an existing file at every step.
// Deleting first would leave a broken picture whenever a later step failed.
TEST_F(ProfileManagerTest, TheOldAvatarGoesOnlyAfterTheNewOneIsInPlace)
{
    const QString oldUrl = avatarUrl(userFolder, "avatar-100.jpg");
    startSignedIn(row(QStringLiteral("DE"), oldUrl));
    backend.calls.clear();
    run([&](auto done) { manager->uploadAvatar(picture({800, 600}, Qt::blue), done); });
    EXPECT_EQ(backend.ops(), (QStringList{"upload", "update", "removeObjects"}));
    const auto upload = backend.callsOf("upload").first();
    // With the fixed clock the file is avatar-1798792215.jpg in the user's lower-case folder.
    const QString newPath = userFolder + QStringLiteral("/avatar-") + QString::number(now.toSecsSinceEpoch()) + ".jpg";
    EXPECT_EQ(upload.name, QStringLiteral("avatars"));
    EXPECT_EQ(upload.paths, QStringList{newPath});
    EXPECT_EQ(upload.contentType, QStringLiteral("image/jpeg"));
    // Overwriting has to be allowed, because two uploads within one second get the same path.
    EXPECT_TRUE(upload.replace);
    QBuffer buffer;
    buffer.setData(upload.data);
    QImageReader reader(&buffer, "JPEG");
    EXPECT_EQ(reader.size(), QSize(400, 400));
    // Takes the part after the first slash, the bare file name, since avatarUrl() adds the folder
    // itself.
    const QString newUrl = avatarUrl(userFolder, newPath.section(u'/', 1));
    EXPECT_EQ(backend.callsOf("update").first().body.toObject().value("avatar_url").toString(), newUrl);
    EXPECT_EQ(backend.callsOf("removeObjects").first().paths, QStringList{userFolder + "/avatar-100.jpg"});
    EXPECT_EQ(manager->userProfile()->avatar_url, newUrl);
    EXPECT_EQ(Settings::cachedAvatarURL().read(), newUrl);
    // The new picture is put into the cache under its new address, so showing it needs no
    // download.
    EXPECT_TRUE(cache->cachedImage(QUrl(newUrl)).has_value());
    EXPECT_FALSE(manager->isLoading());

    // Again within the same second: the same path is overwritten and must not be deleted.
    backend.calls.clear();
    run([&](auto done) { manager->uploadAvatar(picture({300, 300}, Qt::red), done); });
    // The clock has not moved, so the old and the new path are equal. A delete here would remove
    // the picture that was just uploaded.
    EXPECT_EQ(backend.ops(), (QStringList{"upload", "update"}));
}

TEST_F(ProfileManagerTest, AFailedAvatarUploadKeepsTheOldPicture)
{
    const QString oldUrl = avatarUrl(userFolder, "avatar-100.jpg");
    struct Case
    {
        const char* name;
        QString failingOp;
        QStringList expectedOps;
    };
    const std::vector<Case> cases = {
        {"upload fails", "upload", {"upload"}},
        // The row still points at the old picture: the new file is taken away instead.
        {"profile update fails", "update", {"upload", "update", "removeObjects"}},
    };
    for (const auto& c : cases) {
        // The previous case left a failing answer behind; writes have to succeed again before the
        // next manager starts.
        backend.writeAnswer = [](const auto&) { return std::optional<BackendError>(); };
        manager.reset();
        backend.calls.clear();
        startSignedIn(row(QStringLiteral("DE"), oldUrl));
        backend.calls.clear();
        // Fails the one step named by the case and lets the others pass, so the cleanup after a
        // failed update can itself succeed.
        backend.writeAnswer = [&](const FakeBackendClient::Call& call) {
            return call.op == c.failingOp ? std::optional<BackendError>(networkError()) : std::nullopt;
        };
        run([&](auto done) { manager->uploadAvatar(picture({500, 500}, Qt::green), done); });
        EXPECT_EQ(backend.ops(), c.expectedOps) << c.name;
        // In the second case something is deleted, but it has to be the new file; the old one is
        // still the picture the row names.
        for (const auto& removal : backend.callsOf("removeObjects"))
            EXPECT_FALSE(removal.paths.contains(userFolder + "/avatar-100.jpg")) << c.name;
        EXPECT_EQ(manager->errorMessage(), QStringLiteral("Failed to upload photo.")) << c.name;
        EXPECT_EQ(manager->userProfile()->avatar_url, oldUrl) << c.name;
        EXPECT_FALSE(manager->isLoading()) << c.name;
    }
}

// The address in the row may name a file that is not the user's: one in another user's folder, one
// on another host, or one directly in the bucket without a folder. None of them may be deleted,
// neither after a new upload nor when the avatar is removed.
TEST_F(ProfileManagerTest, OnlyAvatarsInTheUsersOwnFolderAreDeleted)
{
    const QString foreign = avatarUrl(QStringLiteral("0b7c4c52-8a0e-4d8c-9d6e-2f1f0c7a9e11"), "avatar-1.jpg");
    for (const QString& url : {foreign, QStringLiteral("https://elsewhere.example/avatars/x"),
                               QStringLiteral("http://127.0.0.1:54321/storage/v1/object/public/avatars/a.jpg")}) {
        manager.reset();
        backend.calls.clear();
        startSignedIn(row(QStringLiteral("DE"), url));
        backend.calls.clear();
        run([&](auto done) { manager->uploadAvatar(picture({100, 100}, Qt::blue), done); });
        EXPECT_TRUE(backend.callsOf("removeObjects").isEmpty()) << url.toStdString();
        manager.reset();
        backend.calls.clear();
        startSignedIn(row(QStringLiteral("DE"), url));
        run([&](auto done) { manager->removeAvatar(done); });
        // The row is still cleared with one update; it is only the file that is left alone.
        EXPECT_EQ(backend.callsOf("update").size(), 1) << url.toStdString();
        EXPECT_TRUE(backend.callsOf("removeObjects").isEmpty()) << url.toStdString();
    }
}

TEST_F(ProfileManagerTest, RemovingTheAvatarClearsTheRowBeforeTheFileGoes)
{
    const QString oldUrl = avatarUrl(userFolder, "avatar-100.jpg");
    // The address and the picture are cached beforehand, so the checks at the end can show that
    // both are cleared.
    Settings::cachedAvatarURL().write(oldUrl);
    cache->store(picture({10, 10}, Qt::red), QUrl(oldUrl));
    startSignedIn(row(QStringLiteral("DE"), oldUrl));
    backend.calls.clear();
    backend.writeAnswer = [](const auto&) { return std::optional<BackendError>(networkError()); };
    run([&](auto done) { manager->removeAvatar(done); });
    // With the update refused the manager stops, and the file stays, since the row still points at
    // it.
    EXPECT_EQ(backend.ops(), QStringList{"update"});
    EXPECT_EQ(manager->errorMessage(), QStringLiteral("Failed to remove photo."));
    EXPECT_EQ(manager->userProfile()->avatar_url, oldUrl);

    backend.calls.clear();
    backend.writeAnswer = [](const auto&) { return std::optional<BackendError>(); };
    run([&](auto done) { manager->removeAvatar(done); });
    EXPECT_EQ(backend.ops(), (QStringList{"update", "removeObjects"}));
    const QJsonObject patch = backend.callsOf("update").first().body.toObject();
    // As with the country, the key must be present with null; a missing key would keep the old
    // address in the row.
    ASSERT_TRUE(patch.contains("avatar_url"));
    EXPECT_TRUE(patch.value("avatar_url").isNull());
    EXPECT_FALSE(manager->userProfile()->avatar_url.has_value());
    EXPECT_FALSE(Settings::cachedAvatarURL().read().has_value());
    EXPECT_FALSE(cache->cachedImage(QUrl(oldUrl)).has_value());
}

TEST_F(ProfileManagerTest, AFailedAccountDeletionChangesNothing)
{
    const QString oldUrl = avatarUrl(userFolder, "avatar-100.jpg");
    startSignedIn(row(QStringLiteral("DE"), oldUrl));
    backend.calls.clear();
    backend.rpcAnswer = [](const auto&) {
        return backend::Result<QJsonValue>(BackendError{BackendError::Kind::server, 500, {}, QStringLiteral("boom")});
    };
    // The outer value says that the callback has run, the inner one carries the error, if there
    // was one.
    std::optional<std::optional<BackendError>> result;
    manager->deleteAccount([&](std::optional<BackendError> error) { result = error; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->kind, BackendError::Kind::server);
    EXPECT_EQ(backend.ops(), QStringList{"rpc"}) << "the avatar must outlive a failed deletion";
    EXPECT_TRUE(manager->isSignedIn());
    EXPECT_EQ(leaderboardClears, 0);

    backend.calls.clear();
    backend.rpcAnswer = [](const auto&) { return backend::Result<QJsonValue>(QJsonValue()); };
    result.reset();
    manager->deleteAccount([&](std::optional<BackendError> error) { result = error; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(result->has_value());
    // The account is deleted first, because that step can still fail without harm. The picture
    // follows, and the sign-out comes last, while the session has been kept up to then.
    EXPECT_EQ(backend.ops(), (QStringList{"rpc", "removeObjects", "signOut"}));
    EXPECT_EQ(backend.callsOf("rpc").first().name, QStringLiteral("delete_own_account"));
    // The call takes no arguments, so it does not name the user whose account is to go.
    EXPECT_TRUE(backend.callsOf("rpc").first().body.toObject().isEmpty());
    EXPECT_FALSE(manager->isSignedIn());
    EXPECT_EQ(leaderboardClears, 1);
    EXPECT_EQ(widgetReloads, 1);
}

TEST_F(ProfileManagerTest, SignOutClearsEverythingEvenWhenTheBackendFails)
{
    startSignedIn(row(QStringLiteral("DE"), avatarUrl(userFolder, "a.jpg")));
    // The leaderboard settings belong to the account as well. If they survived, the next person to
    // sign in on this device would start out as already opted in.
    Settings::trodboardOptedIn().write(true);
    Settings::trodboardOptedInAt().write(now);
    Settings::trodboardLastSyncedDate().write(now);
    // The failure stays silent: the local state is cleared all the same and no message is set, so
    // the user is signed out here even without a network.
    backend.signOutError = networkError();
    run([&](auto done) { manager->signOut(done); });
    EXPECT_FALSE(manager->isSignedIn());
    EXPECT_FALSE(Settings::isSignedIn().read());
    EXPECT_FALSE(manager->userId().has_value());
    EXPECT_FALSE(manager->userEmail().has_value());
    EXPECT_FALSE(manager->userProfile().has_value());
    EXPECT_FALSE(Settings::cachedDisplayName().read().has_value());
    EXPECT_FALSE(Settings::cachedAvatarURL().read().has_value());
    EXPECT_FALSE(Settings::cachedCountryCode().read().has_value());
    EXPECT_FALSE(Settings::trodboardOptedIn().read());
    EXPECT_FALSE(Settings::trodboardOptedInAt().read().has_value());
    EXPECT_FALSE(Settings::trodboardLastSyncedDate().read().has_value());
    EXPECT_EQ(leaderboardClears, 1);
    EXPECT_EQ(widgetReloads, 1);
    EXPECT_EQ(manager->errorMessage(), std::nullopt);
}

// With no user there is nothing to read or change, yet each operation still has to call its
// callback, or the screen behind it would wait for ever.
TEST_F(ProfileManagerTest, WithoutAUserEveryOperationDoesNothing)
{
    start();
    ASSERT_FALSE(manager->userId().has_value());
    run([&](auto done) { manager->fetchProfile(done); });
    run([&](auto done) { manager->fillCountryFromRegion(done); });
    run([&](auto done) { manager->updateProfile(QStringLiteral("A"), std::nullopt, done); });
    run([&](auto done) { manager->uploadAvatar(picture({10, 10}, Qt::red), done); });
    run([&](auto done) { manager->removeAvatar(done); });
    std::optional<std::optional<BackendError>> deleted;
    manager->deleteAccount([&](std::optional<BackendError> error) { deleted = error; });
    // Checked without a wait, so the callback must have run before deleteAccount() returned; it
    // reports no error.
    ASSERT_TRUE(deleted.has_value());
    EXPECT_FALSE(deleted->has_value());
    EXPECT_TRUE(backend.calls.isEmpty());
}

// The limit counts characters as a reader sees them, not UTF-16 units. Cutting by units could
// split an emoji or take an accent off its letter.
TEST(ProfileEditorNameTest, TheSavedNameIsTrimmedAndCutToFiftyCharacters)
{
    // Three emoji of two UTF-16 units each and two joiners, so 8 units for one visible character.
    // Fifty of them take 400 units and are still within the limit.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // one character
    struct Case
    {
        const char* name;
        QString typed;
        QString saved;
    };
    const Case cases[] = {
        {"spaces and line breaks only", QStringLiteral(" \n\t \r\n "), QString()},
        {"surrounding white space", QStringLiteral("\n  Ann Lee \t"), QStringLiteral("Ann Lee")},
        {"sixty letters", QString(60, u'a'), QString(50, u'a')},
        {"fifty letters", QString(50, u'b'), QString(50, u'b')},
        {"emoji count as one each", family.repeated(55), family.repeated(50)},
        {"a combining accent stays on its letter", QString(49, u'x') + QStringLiteral("e\u0301z"),
         QString(49, u'x') + QStringLiteral("e\u0301")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProfileEditorModel::savedName(c.typed), c.saved) << c.name;
}

TEST_F(ProfileManagerTest, TheEditorSendsNothingForABlankNameAndClosesOnlyAfterASave)
{
    startSignedIn(row(QStringLiteral("DE")));
    ProfileEditorModel editor;
    editor.setManager(manager.get());
    QSignalSpy dismissed(&editor, &ProfileEditorModel::dismissRequested);
    editor.applyInitialProfileValues();
    EXPECT_EQ(editor.displayName(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(editor.selectedCountryCode(), QStringLiteral("DE"));

    backend.calls.clear();
    editor.setDisplayName(QStringLiteral("  \n  "));
    editor.save();
    // Gives a request that was queued by mistake the chance to show up before the list of calls is
    // checked.
    ASSERT_TRUE(vexlo::testing::drainMainThread(4));
    EXPECT_TRUE(backend.calls.isEmpty()) << "a blank name sends nothing";
    EXPECT_FALSE(editor.isSaving());
    EXPECT_EQ(dismissed.count(), 0);

    // A failed save keeps the edits and the sheet.
    backend.writeAnswer = [](const auto&) { return std::optional(networkError()); };
    // Sixty letters, to see the cut apply to what is sent while the field itself keeps all sixty.
    editor.setDisplayName(QString(60, u'n'));
    editor.setSelectedCountryCode(QString());
    editor.save();
    // The flag is set before save() returns, which is what stops the second tap below from sending
    // another update.
    EXPECT_TRUE(editor.isSaving());
    EXPECT_TRUE(editor.isBusy());
    editor.save(); // a second tap while it saves
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.isSaving(); }));
    ASSERT_EQ(backend.callsOf("update").size(), 1) << "one save at a time";
    const QJsonObject patch = backend.callsOf("update").first().body.toObject();
    EXPECT_EQ(patch.value("display_name").toString(), QString(50, u'n'));
    EXPECT_TRUE(patch.value("country_code").isNull()) << "no country removes it";
    EXPECT_EQ(dismissed.count(), 0);
    EXPECT_EQ(manager->errorMessage(), QStringLiteral("Failed to update profile."));
    EXPECT_EQ(editor.displayName(), QString(60, u'n')) << "the field keeps all that was typed";
    // Called again after the user has typed, this must change nothing; otherwise opening the
    // form's view once more would throw the edits away.
    editor.applyInitialProfileValues();
    EXPECT_EQ(editor.displayName(), QString(60, u'n')) << "the stored profile fills the form once";

    // The message belongs to the manager, and the editor clears it there, not in a copy of its
    // own.
    editor.clearError();
    EXPECT_EQ(manager->errorMessage(), std::nullopt);
    backend.writeAnswer = [](const auto&) { return std::optional<BackendError>(); };
    // Nothing is typed again: the edits kept after the failure are what is saved now, with the
    // name cut to fifty letters.
    editor.save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dismissed.count() == 1; }));
    EXPECT_EQ(manager->userProfile()->display_name, QString(50, u'n'));
}

TEST_F(ProfileManagerTest, AFailedDeletionFromTheEditorShowsWhyAndStays)
{
    startSignedIn();
    ProfileEditorModel editor;
    editor.setManager(manager.get());
    QSignalSpy dismissed(&editor, &ProfileEditorModel::dismissRequested);
    backend.rpcAnswer = [](const auto&) {
        return backend::Result<QJsonValue>(BackendError{BackendError::Kind::server, 500, {}, QStringLiteral("boom")});
    };
    editor.deleteAccount();
    EXPECT_TRUE(editor.isDeleting());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.isDeleting(); }));
    // The reason is shown in the manager's message, while the editor stays open and the user stays
    // signed in, so the deletion can be tried again.
    EXPECT_EQ(manager->errorMessage(), QStringLiteral("Failed to delete account. Please try again."));
    EXPECT_EQ(dismissed.count(), 0);
    EXPECT_TRUE(manager->isSignedIn());

    backend.rpcAnswer = [](const auto&) { return backend::Result<QJsonValue>(QJsonValue()); };
    editor.deleteAccount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dismissed.count() == 1; }));
    EXPECT_FALSE(manager->isSignedIn());
}

// The path is what follows the public avatars prefix, and it needs both a folder and a file.
// Anything before the prefix, such as "/base", is allowed and a query is dropped, but another
// bucket, a folder alone or text that is no such address gives no path.
TEST(ProfileManagerHelpersTest, StoragePathOfPublicAddresses)
{
    const struct
    {
        const char* url;
        std::optional<QString> expected;
    } cases[] = {
        {"http://h/storage/v1/object/public/avatars/abc/avatar-1.jpg", QStringLiteral("abc/avatar-1.jpg")},
        {"https://h/base/storage/v1/object/public/avatars/abc/f.jpg?x=1", QStringLiteral("abc/f.jpg")},
        {"http://h/storage/v1/object/public/avatars/abc", std::nullopt},
        {"http://h/storage/v1/object/public/avatars/", std::nullopt},
        {"http://h/storage/v1/object/public/pictures/abc/f.jpg", std::nullopt},
        {"not a url at all %%", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProfileManager::storagePath(QString::fromUtf8(c.url)), c.expected) << c.url;
    // The folder is the id in lower case and the file name holds the time in whole seconds.
    EXPECT_EQ(ProfileManager::avatarPath(userId, now), userFolder + "/avatar-1798792215.jpg");
}

TEST(ProfileManagerHelpersTest, ResizingFillsTheSquareWithTheCentreOfThePicture)
{
    // 4000 × 3000: the outer 500 columns on each side are red, the central 3000 × 3000 square green.
    QImage image(4000, 3000, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < 3000; ++y) {
        // Format_RGB32 stores each pixel in 32 bits, so a line can be written as QRgb values,
        // which is much faster than setting twelve million pixels one by one.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 500; x < 3500; ++x)
            line[x] = qRgb(0, 255, 0);
    }
    // Filling 400 × 400 takes the larger scale, 400/3000, which gives about 533 × 400. Some 67
    // columns are then cut from each side, and these are just the red ones.
    const QImage resized = ProfileManager::resizedImage(image, {400, 400});
    ASSERT_EQ(resized.size(), QSize(400, 400));
    EXPECT_EQ(resized.devicePixelRatio(), 1.0);
    // The corner points lie one pixel in from the edge and the colours have some tolerance,
    // because smooth scaling may mix a little red into the green at the border.
    for (const QPoint p : {QPoint(1, 1), QPoint(398, 1), QPoint(1, 398), QPoint(398, 398), QPoint(200, 200)}) {
        const QColor color = resized.pixelColor(p);
        EXPECT_LT(color.red(), 40) << p.x() << "," << p.y();
        EXPECT_GT(color.green(), 200) << p.x() << "," << p.y();
    }
    // A small, tall picture is enlarged by 4 to 400 × 1200 and loses 400 rows at the top and at
    // the bottom. The blue corner shows that no empty margin is left.
    const QImage tall = ProfileManager::resizedImage(picture({100, 300}, Qt::blue), {400, 400});
    EXPECT_EQ(tall.size(), QSize(400, 400));
    EXPECT_EQ(tall.pixelColor(0, 0), QColor(Qt::blue));
}
