#pragma once
// The leaderboard screens' services over the fake backend: an account that signs in when asked (or refuses), day
// records of the test's choosing and a coordinator whose toasts are recorded.

#include "app/leaderboard/screen/TrodboardScreenServices.h"
#include "tests/app/leaderboard/LeaderboardTestSupport.h"

namespace vexlo::test {

struct TestAccount final : leaderboard::InviteAccount
{
    FakeBackendClient* client = nullptr;
    QUuid user;
    /// What the sign-in sheet does when asked: sign the user in, or be cancelled.
    bool signInSucceeds = true;
    int signInRequests = 0;

    bool signedIn() const override { return client->session.has_value(); }
    void requestSignIn(std::function<void()> done) override
    {
        ++signInRequests;
        if (signInSucceeds)
            client->signIn(user);
        QTimer::singleShot(0, [done] { done(); });
    }
};

struct TestRecords final : leaderboard::DailyRecordsSource
{
    QList<StepDailyRecord> records;
    QList<StepDailyRecord> stepDailyRecords() const override { return records; }
};

struct RecordedToasts final : leaderboard::InviteToasts
{
    QStringList titles;
    void showInviteToast(const QString& title, const QString&) override { titles << title; }
};

class ScreenFixture : public LeaderboardFixture
{
protected:
    void SetUp() override
    {
        LeaderboardFixture::SetUp();
        account.client = &client;
        account.user = me;
        invites = std::make_unique<leaderboard::GroupInviteCoordinator>(
            leaderboard::GroupInviteEnvironment{&client, manager.get(), toasts, account});
        services = std::make_unique<leaderboard::TrodboardScreenServices>(
            leaderboard::TrodboardScreenEnvironment{manager.get(),
                                                    invites.get(),
                                                    account,
                                                    records,
                                                    &client,
                                                    QStringLiteral("vexlo.app"),
                                                    QUrl(QStringLiteral("http://127.0.0.1:54321")),
                                                    {}});
    }
    void TearDown() override
    {
        services.reset();
        invites.reset();
        LeaderboardFixture::TearDown();
    }

    /// The world board of `rows` (rank, user, steps, name) answers the next board load.
    void scriptBoard(const QJsonArray& rows) { client.script(QStringLiteral("get_trodboard"), QJsonValue(rows)); }

    TestAccount account;
    TestRecords records;
    RecordedToasts toasts;
    std::unique_ptr<leaderboard::GroupInviteCoordinator> invites;
    std::unique_ptr<leaderboard::TrodboardScreenServices> services;
};

} // namespace vexlo::test
