// The leaderboard manager against the built gateway and a private PostgreSQL cluster: opt in, upload a day, load the
// world board, create a group and let a second user join it by its code.
#include "app/leaderboard/TrodboardManager.h"
#include "app/leaderboard/TrodboardWidgetSnapshot.h"
#include "app/settings/Settings.h"
#include "platform/backend/HttpBackendClient.h"
#include "platform/backend/IdentityAccounts.h"
#include "platform/core/Clock.h"
#include "tests/support/MigratedGateway.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::backend;
using namespace vexlo::leaderboard;

namespace {

test::MigratedGateway* g_server = nullptr;
const auto* const g_registered = ::testing::AddGlobalTestEnvironment(
    new test::MigratedGatewayEnvironment(&g_server, QStringLiteral(VEXLO_SERVER_PROGRAM)));

template <typename Operation> [[nodiscard]] bool waitFor(Operation operation)
{
    auto done = std::make_shared<bool>(false);
    operation([done] { *done = true; });
    return QTest::qWaitFor([done] { return *done; }, 20000);
}

/// One person with the app: an identity account of their own, a client signed in with its token, and a manager.
class AppUser
{
public:
    explicit AppUser(const QString& name)
        : secrets_(std::make_shared<MemoryKeyring>()),
          client_(BackendConfiguration::make(g_server->baseUrl(), g_server->publicKey()), secrets_),
          identity_(client_.transport(), secrets_, IdentityAccountList(dir_.filePath(QStringLiteral("accounts.json"))))
    {
        std::optional<Result<IdentityAccount>> account;
        identity_.createAccount(name, [&](Result<IdentityAccount> r) { account = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return account.has_value(); }, 20000));
        const auto* created = account ? std::get_if<IdentityAccount>(&*account) : nullptr;
        if (!created) {
            ADD_FAILURE() << "no identity account";
            return;
        }
        const QString nonce = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString nonceHash =
            QString::fromLatin1(QCryptographicHash::hash(nonce.toUtf8(), QCryptographicHash::Sha256).toHex());
        std::optional<Result<QString>> token;
        identity_.identityToken(created->accountId, nonceHash, [&](Result<QString> r) { token = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return token.has_value(); }, 20000));
        const auto* idToken = token ? std::get_if<QString>(&*token) : nullptr;
        if (!idToken) {
            ADD_FAILURE() << "no identity token";
            return;
        }
        bool answered = false;
        client_.signInWithIdToken(QStringLiteral("vexlo"), *idToken, nonce, [&](Result<Session> r) {
            EXPECT_TRUE(std::holds_alternative<Session>(r));
            answered = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 20000));
        manager_ = std::make_unique<TrodboardManager>(TrodboardEnvironment{&client_, widgets_, boardIndex_});
    }

    TrodboardManager& manager() { return *manager_; }
    QUuid id() const { return client_.currentSession() ? client_.currentSession()->userId : QUuid(); }
    bool signedIn() const { return manager_ && client_.currentSession(); }

private:
    /// No widgets are installed on a test machine.
    struct NoWidgets final : LeaderboardWidgets
    {
        void reloadTimelines(const QString&) override {}
        void currentConfigurations(std::function<void(std::optional<QList<WidgetConfiguration>>)> done) override
        {
            done(std::nullopt);
        }
    };

    NoWidgets widgets_;
    NoBoardSearchIndex boardIndex_;
    QTemporaryDir dir_;
    std::shared_ptr<MemoryKeyring> secrets_;
    HttpBackendClient client_;
    IdentityService identity_;
    std::unique_ptr<TrodboardManager> manager_;
};

void clearSettings()
{
    for (const auto* key : Settings::allKeys())
        key->reset();
    LeaderboardSettings::trodboardWidgetSnapshots().reset();
    LeaderboardSettings::trodboardJoinedGroupsCache().reset();
}

std::optional<TrodboardGroup> create(TrodboardManager& manager, const QString& name)
{
    std::optional<TrodboardGroup> result;
    bool answered = false;
    manager.createGroup(name, [&](std::optional<TrodboardGroup> g) {
        result = g;
        answered = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 20000));
    return result;
}

std::optional<GroupJoin> join(TrodboardManager& manager, const QString& code)
{
    std::optional<GroupJoin> result;
    bool answered = false;
    manager.joinGroup(code, [&](std::optional<GroupJoin> j) {
        result = j;
        answered = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 20000));
    return result;
}

} // namespace

TEST(LeaderboardGatewayTest, OptInUploadRankCreateAndJoin)
{
    clearSettings();
    AppUser walker(QStringLiteral("Walker"));
    ASSERT_TRUE(walker.signedIn());
    TrodboardManager& manager = walker.manager();

    ASSERT_TRUE(waitFor([&](auto done) { manager.optIn(done); }));
    ASSERT_TRUE(manager.isOptedIn()) << manager.errorMessageText().toStdString();
    ASSERT_TRUE(waitFor([&](auto done) { manager.refreshMembershipStatus(done); }));
    EXPECT_TRUE(manager.isOptedIn()); // the row the opt-in wrote reads back

    StepDailyRecord today = StepDailyRecord::make(Clock::now());
    today.stepCount = 8765;
    today.distance = 6.2;
    today.calories = 310;
    today.flightsClimbed = 4;
    ASSERT_TRUE(waitFor([&](auto done) { manager.uploadDailyStats({today}, done); }));
    EXPECT_TRUE(Settings::trodboardLastSyncedDate().read()) << "the upload failed";

    ASSERT_TRUE(waitFor([&](auto done) { manager.loadBoard(Clock::now(), done); }));
    ASSERT_FALSE(manager.errorMessage()) << manager.errorMessageText().toStdString();
    const auto& rows = manager.trodboardRows();
    const auto mine =
        std::find_if(rows.begin(), rows.end(), [&](const TrodboardRow& r) { return r.userId == walker.id(); });
    ASSERT_NE(mine, rows.end());
    EXPECT_EQ(mine->steps, 8765);
    EXPECT_EQ(manager.myRank(), mine->rank);
    EXPECT_TRUE(LeaderboardSettings::trodboardWidgetSnapshots().read().contains(QStringLiteral("world")));

    const auto group = create(manager, QStringLiteral(" Morning walkers "));
    ASSERT_TRUE(group) << manager.errorMessageText().toStdString();
    EXPECT_EQ(group->name, QStringLiteral("Morning walkers"));
    EXPECT_TRUE(group->isAdmin);
    EXPECT_EQ(group->inviteCode.size(), 4);
    EXPECT_EQ(manager.selectedBoard(), TrodboardBoard::group(group->id));

    AppUser friendUser(QStringLiteral("Friend"));
    ASSERT_TRUE(friendUser.signedIn());
    const auto joined = join(friendUser.manager(), QStringLiteral(" %1 ").arg(group->inviteCode.toLower()));
    ASSERT_TRUE(joined) << friendUser.manager().errorMessageText().toStdString();
    EXPECT_EQ(joined->groupId, group->id);
    ASSERT_TRUE(joined->group);
    EXPECT_EQ(joined->group->memberCount, 2);
    EXPECT_FALSE(joined->group->isAdmin);
    EXPECT_EQ(friendUser.manager().selectedBoard(), TrodboardBoard::group(group->id));

    // A code that names no group reads as such.
    const QString unknown =
        group->inviteCode == QLatin1String("ZZZZ") ? QStringLiteral("YYYY") : QStringLiteral("ZZZZ");
    EXPECT_FALSE(join(friendUser.manager(), unknown));
    EXPECT_EQ(friendUser.manager().errorMessage(), QStringLiteral("No group found with that code."));

    ASSERT_TRUE(waitFor([&](auto done) { manager.loadMembers(group->id, done); }));
    EXPECT_EQ(manager.groupMembers().value(group->id).size(), 2);
    ASSERT_TRUE(waitFor([&](auto done) { manager.loadBoard(Clock::now(), done); }));
    EXPECT_FALSE(manager.errorMessage()) << manager.errorMessageText().toStdString();
    EXPECT_EQ(manager.myRank(), 1); // the friend uploaded nothing
    clearSettings();
}
