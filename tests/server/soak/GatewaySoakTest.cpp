// Uploads of daily stats go on while the gateway is killed (SIGKILL) and started again, several times; the
// client retries until each upload is answered. Afterwards every day is stored once, with its last value.
#include "server/sql/Migrations.h"
#include "tests/support/GatewayProcess.h"
#include "tests/support/PgCluster.h"
#include "tests/support/TestPrinting.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>

using namespace vexlo;
using namespace vexlo::test;

namespace {

// Days count back from kLastDay: day 0 is 2026-12-31 and day 59 is 2026-11-02.
constexpr int kDays = 60;
// Must not exceed kDays, or one upload would name the same day twice.
constexpr int kWindow = 25; // days a round uploads
constexpr int kKills = 6;
const QDate kLastDay(2026, 12, 31);

// Days stay below 100, so each pair of round and day has a value of its own: round 3, day 12 gives
// 312. A stored value therefore tells which round wrote it, and a stale one cannot pass for the
// last.
qint64 stepsFor(int round, int day)
{
    return qint64(round) * 100 + day;
}

TEST(GatewaySoak, NoDayIsLostOrStoredTwiceWhileTheGatewayIsKilled)
{
    PgCluster cluster;
    ASSERT_TRUE(cluster.start()) << cluster.error().toStdString();
    PgClient admin(cluster.superuserConnInfo());
    const server::MigrationOutcome migrated = server::applyMigrations(admin.handle());
    ASSERT_TRUE(migrated.ok) << migrated.error.toStdString();
    ASSERT_TRUE(cluster.enableAuthenticator()) << cluster.error().toStdString();

    QTemporaryDir dir;
    GatewayProcess gateway(QStringLiteral(VEXLO_SERVER_PROGRAM), cluster.authenticatorConnInfo(),
                           dir.filePath(QStringLiteral("gateway")));
    ASSERT_TRUE(gateway.start()) << gateway.error().toStdString();
    const QByteArray key = gateway.publicKey();
    ASSERT_FALSE(key.isEmpty()) << gateway.error().toStdString();
    const SignedInUser user = signInNewUser(gateway.baseUrl(), key, QStringLiteral("Soak Walker"));
    ASSERT_TRUE(user.error.isEmpty()) << user.error.toStdString();
    // The address, key and token are taken once and used through all restarts, so a restarted
    // gateway has to come back at the same address and still accept them.
    const QString url = gateway.baseUrl() + QStringLiteral("/rest/v1/user_daily_stats?on_conflict=user_id,date");
    // With on_conflict in the address, the Prefer header makes a repeated upload overwrite its
    // rows, which is what allows a blind retry.
    const HttpHeaders headers{
        {"apikey", key}, {"Authorization", "Bearer " + user.accessToken}, {"Prefer", "resolution=merge-duplicates"}};

    // The uploader: round after round, each a window of days with values of its own, retried until answered.
    std::atomic<bool> killing{true};
    std::atomic<int> failedAttempts{0};
    std::atomic<int> rounds{0};
    // Has no lock: the uploader alone writes this and uploaderError while it runs, and the test
    // reads them only after wait() has returned.
    std::map<int, qint64> expected; // day index -> steps of the last round that stored it
    QString uploaderError;
    std::unique_ptr<QThread> uploader(QThread::create([&] {
        for (int round = 0;; ++round) {
            // Read before the round is sent, so a round marked last ran wholly after the final
            // restart.
            const bool last = !killing.load();
            QJsonArray rows;
            // The window moves on 7 days a round and wraps: round 8 starts at 56 and covers 56 to
            // 59, then 0 to 20. Neighbouring windows share 18 days, so most rows overwrite earlier
            // ones.
            const int first = (round * 7) % kDays;
            for (int i = 0; i < kWindow; ++i) {
                const int day = (first + i) % kDays;
                rows.append(QJsonObject{{QStringLiteral("user_id"), user.userId},
                                        {QStringLiteral("date"), kLastDay.addDays(-day).toString(Qt::ISODate)},
                                        {QStringLiteral("steps"), stepsFor(round, day)},
                                        {QStringLiteral("distance"), double(stepsFor(round, day)) * 0.75},
                                        {QStringLiteral("calories"), 10.5},
                                        {QStringLiteral("flights_climbed"), round % 20}});
            }
            // Built once outside the retry loop, so each attempt of a round sends the same rows.
            const QByteArray body = QJsonDocument(rows).toJson(QJsonDocument::Compact);
            bool stored = false;
            for (int attempt = 0; attempt < 500 && !stored; ++attempt) {
                const HttpReply reply = httpRequest("POST", url, body, headers, 5000);
                if (reply.status == 201) {
                    stored = true;
                } else if (reply.status == 0 || reply.status >= 500) {
                    // Without an answer the rows may or may not have been stored before the kill;
                    // sending them again gives the same result either way.
                    ++failedAttempts;
                    QThread::msleep(20); // the gateway is down or starting: try again shortly
                } else {
                    // Any other status is a refusal that a retry would not change, so the thread
                    // ends and leaves the reason for the test to report.
                    uploaderError = QStringLiteral("round %1 refused: %2 %3")
                                        .arg(round)
                                        .arg(reply.status)
                                        .arg(QString::fromUtf8(reply.body));
                    return;
                }
            }
            if (!stored) {
                uploaderError = QStringLiteral("round %1 was never stored").arg(round);
                return;
            }
            // Recorded only after a 201, and later rounds overwrite earlier ones: day 21 holds 21
            // after round 0 and 321 after round 3.
            for (int i = 0; i < kWindow; ++i)
                expected[(first + i) % kDays] = stepsFor(round, (first + i) % kDays);
            // The kill loop watches this count to see that an upload has finished since the last
            // restart.
            ++rounds;
            // After the kills, a few rounds more, so every day's last value was sent to a settled gateway too;
            // and the rounds go on until every day was uploaded at least once.
            if (last && round >= kDays && int(expected.size()) == kDays)
                return;
        }
    }));
    uploader->start();

    // The fixed seed gives the same series of uptimes in each run, each from 100 to 349 ms.
    QRandomGenerator random(17);
    for (int kill = 0; kill < kKills; ++kill) {
        const int roundsBefore = rounds.load();
        QDeadlineTimer uptime(100 + random.bounded(250));
        // Let some uploads run, and at least one finish, before each kill.
        while ((!uptime.hasExpired() || rounds.load() == roundsBefore) && uploader->isRunning())
            QThread::msleep(5);
        // The uploader is not paused first, so the kill can land in the middle of a request.
        gateway.kill();
        ASSERT_TRUE(gateway.start()) << "restart " << kill << ": " << gateway.error().toStdString();
    }
    // Cleared only once the last restart has succeeded; the uploader then still has at least one
    // full round to send.
    killing = false;
    ASSERT_TRUE(uploader->wait(QDeadlineTimer(120000))) << "the uploads did not end";
    ASSERT_TRUE(uploaderError.isEmpty()) << uploaderError.toStdString();
    // Without one failed attempt the kills would all have fallen between uploads and the test
    // would have shown nothing about retries.
    EXPECT_GT(failedAttempts.load(), 0) << "the kills never met an upload";
    std::printf("[soak] %d rounds of uploads, %d kills, %d attempts that found the gateway gone\n", rounds.load(),
                kKills, failedAttempts.load());

    // Asks the database directly, not through the gateway. The window count keeps every row and
    // puts the number of rows for its date beside it, so a duplicate would show as 2.
    const PgReply stored = admin.exec("SELECT date::text, steps, count(*) OVER (PARTITION BY date) AS copies "
                                      "FROM user_daily_stats WHERE user_id = $1 ORDER BY date",
                                      {user.userId.toUtf8()});
    ASSERT_TRUE(stored.ok) << stored.message.toStdString();
    ASSERT_EQ(stored.rows.size(), size_t(kDays)) << "one row a day, no day lost";
    for (size_t row = 0; row < stored.rows.size(); ++row) {
        const QDate date = QDate::fromString(*stored.value(int(row), QStringLiteral("date")), Qt::ISODate);
        // Undoes addDays(-day) from the upload: 2026-12-29 gives day 2.
        const int day = int(date.daysTo(kLastDay));
        // Checked before expected[day] is used, because that operator would insert a 0 for a
        // missing day.
        ASSERT_TRUE(expected.count(day)) << date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(stored.value(int(row), QStringLiteral("copies")), QStringLiteral("1"));
        EXPECT_EQ(stored.value(int(row), QStringLiteral("steps"))->toLongLong(), expected[day])
            << date.toString(Qt::ISODate).toStdString() << " keeps its last value";
    }
    EXPECT_TRUE(gateway.stop());
}

} // namespace
