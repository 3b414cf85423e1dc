// The board over an in-memory backend: what it reads, how votes go through the procedure, and what a failure
// or a late answer leaves.
#include "app/profile/FeatureRequestBoard.h"
#include "platform/defaults/DefaultsSuite.h"
#include "tests/support/FakeBackendClient.h"
#include "tests/support/TestPrinting.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QUuid>
#include <gtest/gtest.h>

using namespace vexlo;
using vexlo::test::FakeBackendClient;

namespace {

// Noon UTC in a month of 31 days, so d may run from 1 to 31; a higher number makes an invalid
// date.
QDateTime day(int d)
{
    return QDateTime(QDate(2026, 12, d), QTime(12, 0), QTimeZone::utc());
}

// Leaves userEmail unset, so an address can only get into a stored row through store().
FeatureRequest request(const QString& id, const QString& status, QDateTime created, qint64 upvotes = 0)
{
    FeatureRequest r;
    r.id = id;
    r.createdAt = std::move(created);
    r.content = QStringLiteral("Request ") + id;
    r.upvotes = upvotes;
    r.status = status;
    return r;
}

QStringList ids(const QList<FeatureRequest>& list)
{
    QStringList out;
    for (const auto& r : list)
        out.append(r.id);
    return out;
}

// Gives each test its own backend, settings and board. Members are destroyed in reverse order, so
// the board goes before the backend it was built with.
class FeatureRequestBoardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The random name keeps votes remembered in one test from showing up in another.
        suite = DefaultsSuite::named(QStringLiteral("board-test-") + QUuid::createUuid().toString(QUuid::Id128));
        ASSERT_NE(suite, nullptr);
        board = std::make_unique<FeatureRequestBoard>(backend, *suite);
    }

    // Puts the row straight into the backend's table; the board knows nothing of it until it
    // loads. The address is added so that the loading test has something that must not come
    // through.
    void store(const FeatureRequest& r, const QString& email = QStringLiteral("someone@example.org"))
    {
        QJsonObject row = r.toJson();
        row.insert(QStringLiteral("user_email"), email);
        backend.tables[QStringLiteral("feature_request")].append(row);
    }

    /// Waits until nothing the board asked is still unanswered.
    void settle()
    {
        // The board sets these states as soon as it is asked, so waiting right after a call works;
        // with nothing under way this returns at once. A timeout here is a fatal failure but
        // leaves only this helper, and the test itself runs on.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return !board->isLoading() && !board->isRefreshing() && board->upvotingRequests().isEmpty(); }));
        // One more round for what was queued while the last answer was handled.
        QCoreApplication::processEvents();
    }

    FakeBackendClient backend;
    DefaultsSuite* suite = nullptr;
    std::unique_ptr<FeatureRequestBoard> board;
};

TEST_F(FeatureRequestBoardTest, LoadsOnlyThePublicColumnsAndNeverAnEmail)
{
    store(request(QStringLiteral("a"), QStringLiteral("pending"), day(1), 3));
    store(request(QStringLiteral("b"), QStringLiteral("done"), day(2), 9));
    QSignalSpy changed(board.get(), &FeatureRequestBoard::featureRequestsChanged);
    // The flag selects which state the load shows: true counts as loading, false as refreshing,
    // and the two are never set together in this test.
    board->load(true);
    EXPECT_TRUE(board->isLoading());
    EXPECT_FALSE(board->isRefreshing());
    settle();

    ASSERT_EQ(backend.requests.size(), 1);
    EXPECT_EQ(backend.requests[0].kind, QStringLiteral("select"));
    EXPECT_EQ(backend.requests[0].table, QStringLiteral("feature_request"));
    EXPECT_NE(backend.requests[0].columns, QStringLiteral("*"));
    // Split at the commas so that whole column names are compared and not parts of them.
    EXPECT_FALSE(backend.requests[0].columns.split(u',').contains(QStringLiteral("user_email")));
    EXPECT_TRUE(backend.requests[0].filters.isEmpty());

    ASSERT_EQ(board->featureRequests().size(), 2);
    // Two rows arrive but the signal comes once, for the list as a whole.
    EXPECT_EQ(changed.count(), 1);
    for (const FeatureRequest& r : board->featureRequests())
        EXPECT_FALSE(r.userEmail.has_value()) << r.id.toStdString();
    EXPECT_EQ(board->featureRequests()[1].upvotes, 9);
    EXPECT_TRUE(board->errorMessage().isEmpty());

    // The same rows again change nothing observable.
    board->load(false);
    EXPECT_TRUE(board->isRefreshing());
    EXPECT_FALSE(board->isLoading());
    settle();
    // The spy has watched both loads, so a count that stays at 1 means the second was compared
    // with the list and found equal.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(FeatureRequestBoardTest, AnUnreadableRowIsLeftOutAndTheOthersShow)
{
    store(request(QStringLiteral("good"), QStringLiteral("pending"), day(1)));
    QJsonObject broken = request(QStringLiteral("broken"), QStringLiteral("pending"), day(1)).toJson();
    // A row without its vote count cannot be read as a request. It must not take the good row down
    // with it.
    broken.remove(QStringLiteral("upvotes"));
    backend.tables[QStringLiteral("feature_request")].append(broken);
    board->load(true);
    settle();
    EXPECT_EQ(ids(board->featureRequests()), QStringList{QStringLiteral("good")});
}

TEST_F(FeatureRequestBoardTest, AFailedLoadKeepsTheListAndSaysWhy)
{
    store(request(QStringLiteral("a"), QStringLiteral("pending"), day(1)));
    board->load(true);
    settle();
    // Fails the next request only, which is why the third load below succeeds without any reset.
    backend.nextError = FakeBackendClient::error(backend::BackendError::Kind::network, QStringLiteral("offline"));
    board->load(false);
    settle();
    EXPECT_EQ(board->errorMessage(), QStringLiteral("offline"));
    EXPECT_EQ(ids(board->featureRequests()), QStringList{QStringLiteral("a")});
    board->load(false);
    settle();
    EXPECT_TRUE(board->errorMessage().isEmpty()) << "a load that succeeds clears the failure";
}

TEST_F(FeatureRequestBoardTest, TheNewestLoadWinsOverALateOlderAnswer)
{
    store(request(QStringLiteral("old"), QStringLiteral("pending"), day(1)));
    // Answers now wait in backend.held, in the order of the requests, until the test releases them
    // by index.
    backend.holdAnswers = true;
    board->load(true);
    // The table is changed between the two loads so that their answers can be told apart.
    backend.tables[QStringLiteral("feature_request")] =
        QJsonArray{request(QStringLiteral("new"), QStringLiteral("pending"), day(2)).toJson()};
    board->load(false);
    ASSERT_EQ(backend.held.size(), 2);
    backend.releaseHeld(1); // the newer answer first
    ASSERT_TRUE(QTest::qWaitFor([this] { return !board->featureRequests().isEmpty(); }));
    backend.releaseHeld(0); // then the older one, which must be dropped
    // A dropped answer leaves no state to wait for, so the test gives it two rounds of events to
    // arrive and then checks that nothing changed.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(ids(board->featureRequests()), QStringList{QStringLiteral("new")});
    // The first load turned this on and its own answer was dropped, so the newer answer has to end
    // both states. Otherwise the board would look busy for good.
    EXPECT_FALSE(board->isLoading());
    EXPECT_FALSE(board->isRefreshing());
}

TEST_F(FeatureRequestBoardTest, AVoteGoesThroughTheProcedureAndTakesTheServersCount)
{
    const QString id = QStringLiteral("6F1D8A52-3C4B-4E0A-9D7E-2B5C8F1A4E36");
    store(request(id, QStringLiteral("pending"), day(1), 4));
    QJsonObject lastParams;
    qint64 serverCount = 4;
    backend.rpcHandler = [&](const QString& function, const QJsonObject& params) -> backend::Result<QJsonValue> {
        EXPECT_EQ(function, QStringLiteral("vote_feature_request"));
        lastParams = params;
        serverCount += params.value(QStringLiteral("p_upvote")).toBool() ? 1 : -1;
        // The server goes from 4 to 5 and reports 15; the withdrawal takes it back to 4 and
        // reports 14. A board that added one itself would show 5 after the first vote, so 15
        // proves that the answer is used.
        return QJsonValue(serverCount + 10); // others voted meanwhile: the board shows the server's figure
    };
    board->load(true);
    settle();

    QSignalSpy upvoted(board.get(), &FeatureRequestBoard::upvotedRequestsChanged);
    board->toggleVote(id);
    EXPECT_TRUE(board->isUpvoting(id));
    // Must be ignored while the first vote is open. If it went out, there would be a second rpc
    // and the vote just given would be withdrawn.
    board->toggleVote(id); // a second tap while the first runs
    settle();
    EXPECT_EQ(lastParams, (QJsonObject{{QStringLiteral("p_request_id"), id}, {QStringLiteral("p_upvote"), true}}));
    EXPECT_EQ(std::count_if(backend.requests.begin(), backend.requests.end(),
                            [](const auto& r) { return r.kind == QLatin1String("rpc"); }),
              1);
    EXPECT_FALSE(std::any_of(backend.requests.begin(), backend.requests.end(), [](const auto& r) {
        return r.kind == QLatin1String("update");
    })) << "the count is never written by the client";
    EXPECT_EQ(board->featureRequests()[0].upvotes, 15);
    EXPECT_TRUE(board->isUpvoted(id));
    EXPECT_FALSE(board->isUpvoting(id));
    // How often the signal comes is left open; it has to come at least once.
    EXPECT_GE(upvoted.count(), 1);

    board->toggleVote(id);
    settle();
    EXPECT_EQ(lastParams.value(QStringLiteral("p_upvote")), QJsonValue(false));
    EXPECT_EQ(board->featureRequests()[0].upvotes, 14);
    EXPECT_FALSE(board->isUpvoted(id));
}

TEST_F(FeatureRequestBoardTest, WithdrawingRemovesEveryRememberedCopy)
{
    const QString id = QStringLiteral("x");
    // The id is stored twice. Taking out only the first copy would leave the request shown as
    // voted after the vote was withdrawn.
    UpvotedRequests::write(*suite, {id, QStringLiteral("y"), id});
    backend.rpcHandler = [](const QString&, const QJsonObject&) -> backend::Result<QJsonValue> {
        // Zero is a valid count, unlike the -1 in the next test. No list has been loaded here, so
        // a vote must also work for a request the board does not hold.
        return QJsonValue(0);
    };
    board->toggleVote(id);
    settle();
    EXPECT_EQ(board->upvotedRequests(), QStringList{QStringLiteral("y")});
}

TEST_F(FeatureRequestBoardTest, AFailedOrUnreadableVoteChangesNothing)
{
    const QString id = QStringLiteral("a");
    store(request(id, QStringLiteral("pending"), day(1), 4));
    board->load(true);
    settle();
    // The first two are errors from the backend. The last two arrive as successes with a useless
    // value, a text and a negative count, so the board has to check the value itself before it
    // takes the vote as given.
    const std::function<backend::Result<QJsonValue>(const QString&, const QJsonObject&)> answers[] = {
        [](const QString&, const QJsonObject&) -> backend::Result<QJsonValue> {
            return FakeBackendClient::error(backend::BackendError::Kind::notSignedIn);
        },
        [](const QString&, const QJsonObject&) -> backend::Result<QJsonValue> {
            return FakeBackendClient::error(backend::BackendError::Kind::notFound);
        },
        [](const QString&, const QJsonObject&) -> backend::Result<QJsonValue> {
            return QJsonValue(QStringLiteral("five"));
        },
        [](const QString&, const QJsonObject&) -> backend::Result<QJsonValue> { return QJsonValue(-1); },
    };
    for (const auto& answer : answers) {
        backend.rpcHandler = answer;
        // The same board goes through all four answers. Each failure must leave the request
        // unvoted, so that the next toggle is again a vote and not a withdrawal.
        board->toggleVote(id);
        settle();
        EXPECT_EQ(board->featureRequests()[0].upvotes, 4);
        EXPECT_FALSE(board->isUpvoted(id));
        EXPECT_FALSE(board->isUpvoting(id));
    }
}

TEST_F(FeatureRequestBoardTest, ASentRequestShowsAsVotedAtOnce)
{
    QSignalSpy upvoted(board.get(), &FeatureRequestBoard::upvotedRequestsChanged);
    // Writes to the settings and does not go through the board. The board has to notice the change
    // by itself, and at once, since no events are processed before the check.
    UpvotedRequests::rememberSent(*suite, QStringLiteral("sent"));
    EXPECT_EQ(upvoted.count(), 1);
    EXPECT_TRUE(board->isUpvoted(QStringLiteral("sent")));
}

TEST_F(FeatureRequestBoardTest, AnUnreadableStoredValueMeansNoVotes)
{
    // Four ways to be unreadable: text that is not JSON, a JSON object, an array of numbers
    // instead of ids, and a stored value that is no text at all.
    for (const QVariant& stored : {QVariant(QStringLiteral("not json")), QVariant(QStringLiteral("{\"a\":1}")),
                                   QVariant(QStringLiteral("[1,2]")), QVariant(qint64(5))}) {
        suite->setValue(UpvotedRequests::key(), stored);
        EXPECT_TRUE(board->upvotedRequests().isEmpty()) << stored.toString().toStdString();
    }
    // A new id replaces the unreadable value, so one bad entry does not block votes from then on.
    UpvotedRequests::rememberSent(*suite, QStringLiteral("a"));
    EXPECT_EQ(board->upvotedRequests(), QStringList{QStringLiteral("a")});
}

TEST_F(FeatureRequestBoardTest, AnAnswerAfterTheBoardIsGoneIsDropped)
{
    backend.holdAnswers = true;
    board->load(true);
    // Makes a second request, so the load waits at index 0 and the vote at index 1.
    board->toggleVote(QStringLiteral("a"));
    // Destroys the board while both answers are open. Their callbacks still run below and must not
    // touch it, so the main check is that the test gets through without a crash.
    board.reset();
    backend.releaseHeld(1);
    backend.releaseHeld(0);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Both requests went out, and the late answers started no further one.
    EXPECT_EQ(backend.requests.size(), 2);
}

TEST_F(FeatureRequestBoardTest, OpenAndArchivedSectionsAndTheirOrders)
{
    // Open: pending, accepted, inprogress and a word the app does not know; archived: done and rejected.
    store(request(QStringLiteral("p1"), QStringLiteral("pending"), day(3), 2));
    store(request(QStringLiteral("p2"), QStringLiteral("accepted"), day(3), 7));
    store(request(QStringLiteral("p3"), QStringLiteral("inprogress"), day(1), 7));
    store(request(QStringLiteral("p4"), QStringLiteral("someday"), day(5), 0));
    store(request(QStringLiteral("doneYesterday"), QStringLiteral("done"), day(30)));
    store(request(QStringLiteral("rejectedToday"), QStringLiteral("rejected"), day(31)));
    store(request(QStringLiteral("doneLastWeek"), QStringLiteral("done"), day(24)));
    store(request(QStringLiteral("rejectedOld"), QStringLiteral("rejected"), day(2)));
    board->load(true);
    settle();

    // p2 and p1 are both from day 3. p2 goes first with 7 votes against 2, although p1 was stored
    // first.
    EXPECT_EQ(ids(board->openRequests(SortOption::newest)),
              (QStringList{QStringLiteral("p4"), QStringLiteral("p2"), QStringLiteral("p1"), QStringLiteral("p3")}));
    // Only the dates turn round: between p2 and p1 the one with more votes still leads.
    EXPECT_EQ(ids(board->openRequests(SortOption::oldest)),
              (QStringList{QStringLiteral("p3"), QStringLiteral("p2"), QStringLiteral("p1"), QStringLiteral("p4")}));
    // p2 and p3 both have 7 votes, and p2 from day 3 comes before p3 from day 1.
    EXPECT_EQ(ids(board->openRequests(SortOption::mostVoted)),
              (QStringList{QStringLiteral("p2"), QStringLiteral("p3"), QStringLiteral("p1"), QStringLiteral("p4")}));
    // Status counts before date: rejectedToday is from day 31 and still follows doneLastWeek from
    // day 24. Within each status the newest is first.
    EXPECT_EQ(ids(board->archivedRequests()),
              (QStringList{QStringLiteral("doneYesterday"), QStringLiteral("doneLastWeek"),
                           QStringLiteral("rejectedToday"), QStringLiteral("rejectedOld")}));
}

// Tests the comparison alone, without a board. Pairs are checked in both directions, because a
// sort needs a strict order in which a and b cannot each come before the other.
TEST(ArchivedRequestOrder, DoneFirstThenNewestAndTiesKeepTheirOrder)
{
    const auto doneOld = request(QStringLiteral("a"), QStringLiteral("done"), day(1));
    const auto rejectedNew = request(QStringLiteral("b"), QStringLiteral("rejected"), day(31));
    const auto doneNew = request(QStringLiteral("c"), QStringLiteral("done"), day(20));
    const auto doneNewTwin = request(QStringLiteral("d"), QStringLiteral("done"), day(20));
    EXPECT_TRUE(archivedRequestOrder(doneOld, rejectedNew));
    EXPECT_FALSE(archivedRequestOrder(rejectedNew, doneOld));
    EXPECT_TRUE(archivedRequestOrder(doneNew, doneOld));
    EXPECT_FALSE(archivedRequestOrder(doneOld, doneNew));
    // Same status and same time: neither comes first. Answering true for equal requests would
    // break the rule that std::sort and its relatives require, and a stable sort could not keep
    // their order.
    EXPECT_FALSE(archivedRequestOrder(doneNew, doneNewTwin));
    EXPECT_FALSE(archivedRequestOrder(doneNewTwin, doneNew));
}

} // namespace
