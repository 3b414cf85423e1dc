// The attribution and push-registration rows over an in-memory backend.
#include "app/notifications/BackendRows.h"
#include "platform/core/Clock.h"
#include "tests/support/FakeBackendClient.h"
#include "tests/support/TestPrinting.h"

#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vexlo;
using vexlo::test::FakeBackendClient;

namespace {

/// Runs `start` and waits for its completion's answer.
std::optional<backend::BackendError> finish(const std::function<void(backend::Completion)>& start)
{
    // The completion writes into these two locals through references. The wait below keeps them
    // alive until the answer has come.
    bool answered = false;
    std::optional<backend::BackendError> result;
    start([&](std::optional<backend::BackendError> error) {
        answered = true;
        result = std::move(error);
    });
    EXPECT_FALSE(answered) << "answers come later, never inside the call";
    // qWaitFor turns the event loop, which is what lets a queued answer arrive. If it gives up,
    // result is still nullopt and looks like success to the caller, so this check is what reports
    // a missing answer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }));
    return result;
}

class BackendRowsTest : public ::testing::Test
{
protected:
    void SetUp() override { Clock::install(clock); }
    // The clock is shared by the whole process, so it is withdrawn after each test and the fixed
    // time does not leak into the next one.
    void TearDown() override { Clock::install(nullptr); }

    // The fixture keeps its own pointer to the installed clock, so a test can move the time with
    // set() between two calls.
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 31), QTime(8, 0), QTimeZone::utc()));
    FakeBackendClient backend;
};

TEST_F(BackendRowsTest, AttributionNamesNoUserAndLeavesOutAnAbsentOtherText)
{
    // The result is an optional error, so false means that the backend reported none.
    EXPECT_FALSE(finish([&](backend::Completion done) {
        BackendRows::submitAttribution(QStringLiteral("friend"), std::nullopt, QStringLiteral("2.3 (41)"),
                                       std::move(done), backend);
    }));
    ASSERT_EQ(backend.requests.size(), 1);
    EXPECT_EQ(backend.requests[0].kind, QStringLiteral("insert"));
    EXPECT_EQ(backend.requests[0].table, QStringLiteral("attribution"));
    // The whole object is compared, so an extra key fails the test, even a source_other that holds
    // null.
    EXPECT_EQ(backend.requests[0].body.toObject(),
              (QJsonObject{{QStringLiteral("source"), QStringLiteral("friend")},
                           {QStringLiteral("app_version"), QStringLiteral("2.3 (41)")}}));

    EXPECT_FALSE(finish([&](backend::Completion done) {
        BackendRows::submitAttribution(QStringLiteral("other"), QStringLiteral("A podcast"), QStringLiteral("2.3 (41)"),
                                       std::move(done), backend);
    }));
    // The fake keeps the requests of the whole test, so the second submission is at index 1.
    const QJsonObject second = backend.requests[1].body.toObject();
    EXPECT_EQ(second.value(QStringLiteral("source_other")), QJsonValue(QStringLiteral("A podcast")));
    EXPECT_FALSE(second.contains(QStringLiteral("user_id"))) << "the server takes the user from the token";
}

TEST_F(BackendRowsTest, UpsertingTheSameTokenTwiceLeavesOneRowWithTheLaterTime)
{
    // Both calls send the same token, so only the clock can make the two writes differ.
    const auto upsert = [&] {
        return finish([&](backend::Completion done) {
            BackendRows::upsertNotificationOptIn(QStringLiteral("token-1"), std::move(done), backend);
        });
    };
    EXPECT_FALSE(upsert());
    // The 250 milliseconds are there to show that the stored time keeps its fraction: 09:30:15.250
    // UTC must come back as 09:30:15.250Z.
    clock->set(QDateTime(QDate(2026, 12, 31), QTime(9, 30, 15, 250), QTimeZone::utc()));
    EXPECT_FALSE(upsert());

    EXPECT_EQ(backend.requests[0].kind, QStringLiteral("upsert"));
    // The conflict column is what lets the second write replace the first row. Without it the same
    // token could end up in two rows.
    EXPECT_EQ(backend.requests[0].onConflict, QStringLiteral("device_token"));
    // QJsonObject returns its keys sorted, so the expected list has to be in alphabetical order.
    EXPECT_EQ(backend.requests[0].body.toObject().keys(),
              (QStringList{QStringLiteral("device_token"), QStringLiteral("updated_at")}));
    // requests shows what was asked, while tables shows what the fake holds after both writes.
    const QJsonArray rows = backend.tables.value(QStringLiteral("notification_opt_in"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("updated_at")).toString(),
              QStringLiteral("2026-12-31T09:30:15.250Z"));
}

TEST_F(BackendRowsTest, DeletingRemovesOnlyThatTokenAndANeverWrittenOneIsFine)
{
    // Two rows are written so that a removal that reaches too far is seen: token-2 has to survive.
    for (const char* token : {"token-1", "token-2"}) {
        ASSERT_FALSE(finish([&](backend::Completion done) {
            BackendRows::upsertNotificationOptIn(QString::fromLatin1(token), std::move(done), backend);
        }));
    }
    EXPECT_FALSE(finish([&](backend::Completion done) {
        BackendRows::deleteNotificationOptIn(QStringLiteral("token-1"), std::move(done), backend);
    }));
    // This refers into the request list, so it is read in full before the next call adds a request
    // and may move the elements.
    const FakeBackendClient::Request& removal = backend.requests.last();
    EXPECT_EQ(removal.kind, QStringLiteral("remove"));
    // The size is asserted before the filter is indexed. It also shows that the removal is
    // narrowed by the token and nothing else.
    ASSERT_EQ(removal.filters.size(), 1);
    EXPECT_EQ(removal.filters[0].column, QStringLiteral("device_token"));
    EXPECT_EQ(removal.filters[0].value, QStringLiteral("token-1"));
    const QJsonArray rows = backend.tables.value(QStringLiteral("notification_opt_in"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("device_token")), QJsonValue(QStringLiteral("token-2")));

    // No row matches this token, and the removal still has to end without an error.
    EXPECT_FALSE(finish([&](backend::Completion done) {
        BackendRows::deleteNotificationOptIn(QStringLiteral("never-written"), std::move(done), backend);
    }));
}

TEST_F(BackendRowsTest, TheClientsErrorReachesTheCallerUnchanged)
{
    // Each field gets a recognisable value, so an error that is rebuilt or loses a field on its
    // way to the caller fails one of the comparisons below.
    backend::BackendError refused = FakeBackendClient::error(backend::BackendError::Kind::forbidden,
                                                             QStringLiteral("new row violates row-level security"));
    refused.httpStatus = 403;
    refused.code = QStringLiteral("42501");
    // All three operations are wrapped in the shape that finish() takes, so one loop can put them
    // through the same checks.
    const std::function<void(backend::Completion)> calls[] = {
        [&](backend::Completion done) {
            BackendRows::submitAttribution(QStringLiteral("friend"), std::nullopt, QStringLiteral("1.0 (1)"),
                                           std::move(done), backend);
        },
        [&](backend::Completion done) {
            BackendRows::upsertNotificationOptIn(QStringLiteral("t"), std::move(done), backend);
        },
        [&](backend::Completion done) {
            BackendRows::deleteNotificationOptIn(QStringLiteral("t"), std::move(done), backend);
        },
    };
    for (const auto& call : calls) {
        // The error is set before each call, so no round depends on what the previous one left in
        // the fake.
        backend.nextError = refused;
        const auto error = finish(call);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind, refused.kind);
        EXPECT_EQ(error->httpStatus, 403);
        EXPECT_EQ(error->code, refused.code);
        EXPECT_EQ(error->message, refused.message);
    }
    // A refused upsert must not leave its row behind.
    EXPECT_TRUE(backend.tables.value(QStringLiteral("notification_opt_in")).isEmpty());
}

} // namespace
