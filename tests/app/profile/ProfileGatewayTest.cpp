// The profile manager on the whole road, against the built gateway: the sign-in sheet's controller makes an
// account, its nonce-carrying token opens a session, and the profile, avatar and account deletion reach the server;
// and the board of feature requests: a request sent through the form, another voted for.
#include "app/presentation/ImageCache.h"
#include "app/profile/FeatureRequestBoard.h"
#include "app/profile/FeatureRequestForm.h"
#include "app/profile/ProfileManager.h"
#include "app/settings/Settings.h"
#include "platform/backend/HttpBackendClient.h"
#include "platform/backend/IdentityAccounts.h"
#include "platform/backend/signin/AccountSignInController.h"
#include "platform/core/Clock.h"
#include "platform/defaults/DefaultsSuite.h"
#include "tests/app/profile/ScriptedProfileEnvironment.h"
#include "tests/support/MigratedGateway.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::backend;

namespace {

// Starts as null; the environment registered below gets its address and supplies the server.
// googletest sets up global environments before the first test runs and owns the object passed
// here, so nothing deletes it. The constant exists to make the registration happen during static
// initialisation, before main().
test::MigratedGateway* g_server = nullptr;
const auto* const g_registered = ::testing::AddGlobalTestEnvironment(
    new test::MigratedGatewayEnvironment(&g_server, QStringLiteral(VEXLO_SERVER_PROGRAM)));

// Downloads an address without the gateway client, so it sees what anyone holding the link would
// get. If there is no HTTP answer, the status attribute is missing and the result is status 0.
std::pair<int, QByteArray> fetch(const QString& url)
{
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(url)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 20000));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The body has to be read before the reply is deleted, and the reply is deleted while its
    // manager still exists.
    const QByteArray body = reply->readAll();
    delete reply;
    return {status, body};
}

/// The profile row as the database holds it (read by its owner, not through the gateway: a row is readable there
/// only by the signed-in user and the people in a group with them).
QJsonObject profileRow(const QString& id)
{
    test::PgClient database(g_server->cluster().superuserConnInfo());
    const test::PgReply reply =
        database.exec("SELECT to_json(p)::text FROM profiles p WHERE p.id = $1::uuid", {id.toUtf8()});
    EXPECT_TRUE(reply.ok) << reply.message.toStdString();
    // A missing row gives an empty object without failing the test; the deletion test relies on
    // that to see that the row is gone. A failed query also returns an empty object, but it has
    // already been recorded as a failure.
    if (!reply.ok || reply.rows.empty())
        return {};
    return QJsonDocument::fromJson(reply.rows[0][0].value_or(QString()).toUtf8()).object();
}

/// A client of the gateway with fresh settings, and the sign-in sheet's accounts on this computer.
struct GatewayAccounts
{
    GatewayAccounts()
    {
        // Cached names and the signed-in flag live in settings that outlast a test. Without the
        // reset, a manager could start with the profile of the account from the test before.
        for (const auto* key : Settings::allKeys())
            key->reset();
    }

    /// Hands `environment` this client and the sheet as the platform account, in no region.
    void wire(test::ScriptedProfileEnvironment& environment)
    {
        // The environment gets a plain pointer to the client, and its callback captures this
        // object, so the accounts must outlive the environment's use by a manager.
        environment.backend = &client;
        environment.signInWithPlatformAccount = [this](std::function<void(AppleSignInResult)> done) {
            AppleSignInCoordinator::signIn(sheet, std::move(done));
        };
        // With an empty region the manager has no country to fill in, so the new profile's row is
        // not updated for that.
        environment.regionCode = [] { return QString(); };
    }
    /// Signs `manager` in through the sheet with a new account of that name and address.
    [[nodiscard]] bool signInWithNewAccount(ProfileManager& manager, const QString& name, const QString& email = {})
    {
        // The callback alone does not prove a sign-in, since the manager also calls it after a
        // failure; that is why isSignedIn() is asked at the end. The account can be created only
        // once the sheet is up, hence the first wait.
        bool signedIn = false;
        manager.signInWithApple([&] { signedIn = true; });
        if (!QTest::qWaitFor([&] { return sheet.isPresented(); }))
            return false;
        sheet.createAccount(name, email);
        return QTest::qWaitFor([&] { return signedIn; }, 20000) && manager.isSignedIn();
    }

    // The order of these members matters, because they are built from top to bottom: the identity
    // service needs the client's transport and the keyring, and the sheet needs the identity
    // service. The keyring is shared so that a second client can later find the session the first
    // one stored.
    QTemporaryDir dir;
    std::shared_ptr<MemoryKeyring> secrets = std::make_shared<MemoryKeyring>();
    HttpBackendClient client{BackendConfiguration::make(g_server->baseUrl(), g_server->publicKey()), secrets};
    IdentityService identity{client.transport(), secrets, IdentityAccountList(dir.filePath("accounts.json"))};
    AccountSignInController sheet{identity, QStringLiteral("Vexlo")};
};

} // namespace

TEST(ProfileGatewayTest, SignInProfileAvatarAndAccountDeletionReachTheServer)
{
    GatewayAccounts accounts;
    QTemporaryDir& dir = accounts.dir;
    HttpBackendClient& client = accounts.client;
    AccountSignInController& sheet = accounts.sheet;
    ImageCache cache(dir.filePath("images"));
    int membershipRefreshes = 0;
    int leaderboardClears = 0;

    test::ScriptedProfileEnvironment environment;
    // Wired by hand instead of through wire(), because this test needs a region, an image cache
    // and counters for the leaderboard calls.
    environment.backend = &client;
    environment.signInWithPlatformAccount = [&](std::function<void(AppleSignInResult)> done) {
        AppleSignInCoordinator::signIn(sheet, std::move(done));
    };
    environment.refreshLeaderboardMembership = [&](std::function<void()> done) {
        ++membershipRefreshes;
        done();
    };
    environment.clearLeaderboard = [&] { ++leaderboardClears; };
    environment.reloadLeaderboardWidget = [] {};
    environment.imageCache = &cache;
    environment.regionCode = [] { return QStringLiteral("DE"); };
    ProfileManager manager(environment);
    auto run = [](const std::function<void(ProfileManager::Done)>& operation) {
        bool finished = false;
        operation([&] { finished = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 20000));
    };

    ASSERT_TRUE(accounts.signInWithNewAccount(manager, QStringLiteral("Ann Lee")))
        << manager.errorMessageText().toStdString();
    ASSERT_TRUE(manager.userId().has_value());
    EXPECT_EQ(membershipRefreshes, 1);
    ASSERT_TRUE(manager.userProfile().has_value());
    EXPECT_EQ(manager.userProfile()->display_name, QStringLiteral("Ann Lee"));
    // The sheet asks for no country; the "DE" comes from the region given above and has to reach
    // both the manager's copy and the database row.
    EXPECT_EQ(manager.userProfile()->country_code, QStringLiteral("DE"));

    const QString id = manager.userIdText();
    QJsonObject row = profileRow(id);
    EXPECT_EQ(row.value("display_name").toString(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(row.value("country_code").toString(), QStringLiteral("DE"));

    run([&](auto done) { manager.updateProfile(QStringLiteral("Ann L."), std::nullopt, done); });
    EXPECT_EQ(manager.errorMessage(), std::nullopt);
    row = profileRow(id);
    EXPECT_EQ(row.value("display_name").toString(), QStringLiteral("Ann L."));
    // isNull() is true only for a key that is there and holds null; a missing key reads as
    // undefined. The check thus also fails if no row came back.
    EXPECT_TRUE(row.value("country_code").isNull());

    QImage picture(1200, 900, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The avatar's file name is made from the clock's seconds, so the clock is held still and
    // moved by hand. It starts at the real time, which keeps the session that was just opened
    // valid against it.
    auto clock = std::make_shared<FixedClock>(QDateTime::currentDateTimeUtc());
    Clock::install(clock);
    run([&](auto done) { manager.uploadAvatar(picture, done); });
    const QString firstUrl = manager.userProfile()->avatar_url.value_or(QString());
    ASSERT_FALSE(firstUrl.isEmpty()) << manager.errorMessageText().toStdString();
    EXPECT_EQ(profileRow(id).value("avatar_url").toString(), firstUrl);
    auto [status, jpeg] = fetch(firstUrl);
    EXPECT_EQ(status, 200);
    QBuffer buffer(&jpeg);
    // The picture went in as 1200 × 900, so a square of 400 × 400 shows that the stored file is
    // the cropped and reduced one.
    EXPECT_EQ(QImageReader(&buffer, "JPEG").size(), QSize(400, 400));

    // Five seconds later the file name differs, so the second upload makes a new file and the
    // first one has to be removed. Within the same second both would share one path, and the 404
    // below could not be observed.
    clock->advance(5);
    run([&](auto done) { manager.uploadAvatar(picture, done); });
    const QString secondUrl = manager.userProfile()->avatar_url.value_or(QString());
    EXPECT_NE(secondUrl, firstUrl);
    EXPECT_EQ(fetch(secondUrl).first, 200);
    EXPECT_EQ(fetch(firstUrl).first, 404) << "the replaced picture stays behind";
    Clock::install(nullptr);

    // The outer optional tells whether the callback has run, the inner one whether it brought an
    // error. A single optional could not tell "not finished yet" from "finished without error".
    std::optional<std::optional<BackendError>> deleted;
    manager.deleteAccount([&](std::optional<BackendError> error) { deleted = error; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return deleted.has_value(); }, 20000));
    EXPECT_FALSE(deleted->has_value()) << (*deleted)->text().toStdString();
    EXPECT_FALSE(manager.isSignedIn());
    EXPECT_EQ(leaderboardClears, 1);
    EXPECT_EQ(fetch(secondUrl).first, 404);
    // Read by the database owner, so an empty result means that the row is gone, not merely hidden
    // from the caller by access rules.
    EXPECT_TRUE(profileRow(id).isEmpty());
    EXPECT_FALSE(client.currentSession().has_value());
}

TEST(ProfileGatewayTest, TheAddressAnAccountWasMadeWithIsTheProfilesEmailAfterARestartAndARefreshToo)
{
    GatewayAccounts accounts;
    test::ScriptedProfileEnvironment environment;
    accounts.wire(environment);
    {
        ProfileManager manager(environment);
        ASSERT_TRUE(
            accounts.signInWithNewAccount(manager, QStringLiteral("Ann Lee"), QStringLiteral("ann@example.org")))
            << manager.errorMessageText().toStdString();
        EXPECT_EQ(manager.userEmailText(), QStringLiteral("ann@example.org"));
    }
    ASSERT_TRUE(accounts.client.currentSession().has_value());
    // Kept for comparison: a refresh replaces this token, which is how the loop below recognises
    // that one has taken place.
    const QString firstRefreshToken = accounts.client.currentSession()->refreshToken;

    // The next start reads the session from the keyring; near the end of its token's hour it is refreshed first.
    for (const qint64 later : {qint64(0), qint64(3600 - 30)}) {
        // The first pass leaves the token its full hour and expects no refresh. The second puts
        // the clock 3570 seconds ahead, so about 30 seconds remain and the client has to refresh
        // before the session counts as live.
        SCOPED_TRACE(later);
        const auto clock = std::make_shared<FixedClock>(QDateTime::currentDateTimeUtc().addSecs(later));
        Clock::install(clock);
        // A new client over the old keyring stands in for a restart: nothing but the stored
        // secrets and the settings carries over from the first manager.
        HttpBackendClient restarted{BackendConfiguration::make(g_server->baseUrl(), g_server->publicKey()),
                                    accounts.secrets};
        environment.backend = &restarted;
        ProfileManager manager(environment);
        // The cached profile shows at once; the address comes with the session the keyring kept.
        const auto live = [&] {
            // In the first pass any session will do. In the second, the stored one may be visible
            // before the refresh has finished, so the wait goes on until the refresh token has
            // changed.
            const auto session = restarted.currentSession();
            return session && (later == 0 || session->refreshToken != firstRefreshToken);
        };
        ASSERT_TRUE(QTest::qWaitFor(live, 20000)) << "read, and refreshed when it had expired";
        // A separate wait, because the client can have its session a moment before the manager has
        // taken the address over from it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !manager.userEmailText().isEmpty(); }, 5000));
        EXPECT_EQ(manager.userEmailText(), QStringLiteral("ann@example.org"));
        EXPECT_EQ(restarted.currentSession()->email, QStringLiteral("ann@example.org"));
        Clock::install(nullptr);
    }
}

TEST(ProfileGatewayTest, ARequestIsSentAndAnotherVotedForWithTheServersCount)
{
    GatewayAccounts accounts;
    HttpBackendClient& client = accounts.client;
    // A suite with a random name keeps votes from earlier runs out; a remembered vote would turn
    // the first toggle below into a withdrawal.
    DefaultsSuite* votes =
        DefaultsSuite::named(QStringLiteral("gateway-votes-") + QUuid::createUuid().toString(QUuid::Id128));
    ASSERT_NE(votes, nullptr);
    FeatureRequestBoard board(client, *votes);
    board.setAppVersion(QStringLiteral("1.32 (140)"));

    // Someone else's request, already on the board.
    const QString other = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // Written straight into the table, so the row exists without any client having sent it or
    // remembered a vote for it. It starts at 0 votes and is accepted, which keeps it among the
    // open requests.
    test::PgClient database(g_server->cluster().superuserConnInfo());
    const test::PgReply seeded = database.exec(
        "INSERT INTO public.feature_request (id, content, upvotes, status) VALUES ($1, 'Dark widgets', 0, 'accepted')",
        {other.toUtf8()});
    ASSERT_TRUE(seeded.ok) << seeded.message.toStdString();

    // Signed out, the server takes no request; the form says why and keeps the text.
    FeatureRequestForm refused;
    refused.setBoard(&board);
    refused.setRequestText(QStringLiteral("Let me export workouts as GPX files"));
    // The client has no session at this point, and the board uses that same client. After the
    // sign-in further down, the same board can send without being rebuilt.
    refused.submitRequest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !refused.isSubmitting(); }, 20000));
    EXPECT_TRUE(refused.errorMessage().startsWith(QStringLiteral("Failed to submit request. Please try again.\n")))
        << refused.errorMessage().toStdString();
    EXPECT_FALSE(refused.showingSuccessAlert());

    test::ScriptedProfileEnvironment environment;
    accounts.wire(environment);
    ProfileManager manager(environment);
    ASSERT_TRUE(accounts.signInWithNewAccount(manager, QStringLiteral("Ann Lee")));

    FeatureRequestForm form;
    form.setBoard(&board);
    form.setRequestText(QStringLiteral("  Let me export workouts as GPX files \n"));
    form.submitRequest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isSubmitting(); }, 20000));
    ASSERT_TRUE(form.showingSuccessAlert()) << form.errorMessage().toStdString();

    board.load(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.hasLoaded() && !board.isLoading(); }, 20000));
    ASSERT_TRUE(board.errorMessage().isEmpty()) << board.errorMessage().toStdString();
    const QList<FeatureRequest> open = board.openRequests(SortOption::newest);
    // Exactly two, the seeded row and the one just sent: the refused attempt must not have left a
    // row behind.
    ASSERT_EQ(open.size(), 2);
    // First under "newest", since it was sent after the other row was inserted, and without the
    // white space that was typed around it.
    EXPECT_EQ(open.first().content, QStringLiteral("Let me export workouts as GPX files"));
    EXPECT_EQ(open.first().appVersion, QStringLiteral("1.32 (140)"));
    EXPECT_FALSE(open.first().userEmail.has_value()) << "the board never reads an e-mail";
    EXPECT_TRUE(board.isUpvoted(open.first().id)) << "one's own request shows as voted";

    // Returns -1 for an id that is not on the board, so a request that has vanished cannot pass
    // for one with 0 votes.
    auto countOf = [&](const QString& id) {
        for (const FeatureRequest& r : board.featureRequests()) {
            if (r.id == id)
                return r.upvotes;
        }
        return qint64(-1);
    };
    board.toggleVote(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !board.isUpvoting(other); }, 20000));
    EXPECT_EQ(countOf(other), 1) << "the count the server answered";
    EXPECT_TRUE(board.isUpvoted(other));
    // The second toggle takes the vote back, so the count goes from 0 to 1 and back to 0. Both
    // times the wait is for the board to finish the request, since the count is read from the
    // answer.
    board.toggleVote(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !board.isUpvoting(other); }, 20000));
    EXPECT_EQ(countOf(other), 0);
    EXPECT_FALSE(board.isUpvoted(other));
}
