/*
 * Runs the analytics client against an HTTP server on the loopback interface and checks what
 * reaches the host, when, and how often. Captured events queue up in the client and leave as JSON
 * batches, either when enough are waiting, when the flush interval passes or on an explicit flush.
 * The server records the requests and plays back queued status codes, which drives the retry, drop
 * and overflow paths. Most timing is steered by a fixed clock, so a test first waits for a result
 * and then moves the time on to the next timer. The endpoint rules, the retry delays and the
 * installation identifier are tested directly, without a client.
 */
#include "platform/analytics/AnalyticsClient.h"

#include "platform/core/Clock.h"
#include "platform/core/DataDirectory.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>

using namespace std::chrono_literals;
using namespace vexlo::analytics;

namespace {

// Lower-case prefix, underscore and 43 letters. The length matters: the endpoint cases below
// refuse a tail of 44 characters, and one with a hyphen in it.
const QString testKey = QStringLiteral("phc_") + QString(43, QLatin1Char('a'));

/// An ingestion host on the loopback interface: it keeps each request and answers with the next queued status
/// (200 once the queue is empty), or holds the answer back while `stalled`.
class IngestionServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray contentType;
        QJsonObject body;
    };

    IngestionServer()
    {
        // The handler captures this and fills the members directly. It runs in the test's event
        // loop, so a request is recorded only while the test waits in that loop.
        server_.setHandler(
            [this](const vexlo::test::LoopbackRequest& request) -> std::optional<vexlo::test::LoopbackResponse> {
                // The request is recorded before the stalled check, so a test can wait for one
                // that is never answered. A body that is not a JSON object is kept as an empty
                // object.
                requests.append({request.method, request.target, request.header("content-type"),
                                 QJsonDocument::fromJson(request.body).object()});
                if (stalled)
                    return std::nullopt; // never answered: the client must not wait for it
                // Each answer uses up one status: {500, 503, 429} refuses three requests, and the
                // fourth gets 200.
                const int status = statuses.empty() ? 200 : statuses.front();
                if (!statuses.empty())
                    statuses.pop_front();
                return vexlo::test::LoopbackResponse{status, "{}", {}};
            });
    }

    // The origin is plain http, which the client accepts for loopback hosts.
    QString origin() const { return server_.baseUrl(); }
    std::deque<int> statuses;
    bool stalled = false;
    QList<Request> requests;

    /// Every event name received, in order, across requests.
    QStringList eventNames() const
    {
        // Events sent again are listed again, once per request, so a count of a name shows how
        // often it was sent. A request without a batch adds nothing.
        QStringList names;
        for (const auto& request : requests) {
            for (const auto& event : request.body.value(QStringLiteral("batch")).toArray())
                names << event.toObject().value(QStringLiteral("event")).toString();
        }
        return names;
    }

private:
    // Declared last and so destroyed first: the handler cannot be called once the lists it writes
    // to are gone.
    vexlo::test::LoopbackHttpServer server_;
};

/// The client's flush and retry timers run on a fixed clock while one of these lives; each run happens on the
/// client's thread before `advance` returns, and what it sends then reaches the server in its own time.
class TestClock
{
public:
    // Tests declare this before the client, so the clock is in place when the client sets its
    // timers and is removed after the client has gone.
    TestClock() { vexlo::Clock::install(clock_); }
    ~TestClock() { vexlo::Clock::install(nullptr); }
    // A copy would remove the installed clock in its destructor while the other object still
    // relied on it.
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;
    void advance(std::chrono::milliseconds duration) { clock_->advance(duration); }

private:
    std::shared_ptr<vexlo::FixedClock> clock_ =
        std::make_shared<vexlo::FixedClock>(QDateTime(QDate(2025, 3, 7), QTime(12, 0), QTimeZone::utc()));
};

AnalyticsConfiguration quickConfiguration(const QString& origin, const QString& key = testKey)
{
    // Small values keep the steps easy to trace: three events go at once, fewer wait 50 ms, and
    // the retry pauses are 20, 40 and 80 ms.
    AnalyticsConfiguration configuration;
    configuration.projectKey = key;
    configuration.host = origin;
    configuration.flushAt = 3;
    configuration.flushInterval = 50ms;
    configuration.retryBase = 20ms;
    configuration.retryMaximum = 80ms;
    configuration.requestTimeout = 2s;
    return configuration;
}

} // namespace

TEST(AnalyticsEndpoint, SendsOnlyWithAWellFormedKeyToAnHttpsOrigin)
{
    struct Case
    {
        QString key;
        QString host;
        QString endpoint; // "" when nothing may be sent
    };
    const QString other43 = QString(43, QLatin1Char('Z'));
    const QList<Case> cases{
        {testKey, QStringLiteral("https://ingest.example.com"), QStringLiteral("https://ingest.example.com/batch/")},
        {testKey, QStringLiteral("https://ingest.example.com/"), QStringLiteral("https://ingest.example.com/batch/")},
        {testKey, QStringLiteral("https://ingest.example.com:8443"),
         QStringLiteral("https://ingest.example.com:8443/batch/")},
        {QStringLiteral("ab_") + other43, QStringLiteral("https://h.example"),
         QStringLiteral("https://h.example/batch/")},
        {testKey, QStringLiteral("http://127.0.0.1:9"), QStringLiteral("http://127.0.0.1:9/batch/")},
        {testKey, QStringLiteral("http://localhost:9"), QStringLiteral("http://localhost:9/batch/")},
        {testKey, QStringLiteral("http://[::1]:9"), QStringLiteral("http://[::1]:9/batch/")},
        // No key, or a key of another form: nothing is sent, whatever the host.
        {QString(), QStringLiteral("https://ingest.example.com"), QString()},
        {QStringLiteral("phc_short"), QStringLiteral("https://ingest.example.com"), QString()},
        {QStringLiteral("PHC_") + other43, QStringLiteral("https://ingest.example.com"), QString()},
        {QStringLiteral("phc_") + other43 + QLatin1Char('1'), QStringLiteral("https://ingest.example.com"), QString()},
        {QStringLiteral("phc_") + QString(42, QLatin1Char('a')) + QLatin1Char('-'),
         QStringLiteral("https://ingest.example.com"), QString()},
        // The key never crosses a network in the clear, nor goes to a host that is not a plain origin.
        {testKey, QString(), QString()},
        {testKey, QStringLiteral("http://ingest.example.com"), QString()},
        {testKey, QStringLiteral("http://10.0.0.1"), QString()},
        {testKey, QStringLiteral("ftp://ingest.example.com"), QString()},
        {testKey, QStringLiteral("https://user:pw@ingest.example.com"), QString()},
        {testKey, QStringLiteral("https://ingest.example.com/other"), QString()},
        {testKey, QStringLiteral("https://ingest.example.com/?x=1"), QString()},
        {testKey, QStringLiteral("ingest.example.com"), QString()},
        {testKey, QStringLiteral("https:// bad host"), QString()},
    };
    for (const auto& c : cases) {
        AnalyticsConfiguration configuration;
        configuration.projectKey = c.key;
        configuration.host = c.host;
        QString why;
        const auto endpoint = batchEndpoint(configuration, &why);
        // A refusal is compared as an empty string, so one table column covers both outcomes.
        EXPECT_EQ(endpoint ? endpoint->toString() : QString(), c.endpoint) << qPrintable(c.key + " " + c.host);
        // A reason must be given exactly when there is no endpoint: neither a silent refusal nor a
        // complaint beside a usable address.
        EXPECT_EQ(why.isEmpty(), endpoint.has_value()) << qPrintable(c.host);
    }
}

TEST(AnalyticsEndpoint, RetryDelaysDoubleUpToTheMaximum)
{
    AnalyticsConfiguration configuration;
    configuration.retryBase = 2s;
    configuration.retryMaximum = 30s;
    // The first retry waits the base itself. Attempt 5 would be 2 s × 16 = 32 s and is cut to 30
    // s. Attempt 40 would be 2 s × 2^39, too many milliseconds for 32 bits, and must still give 30
    // s.
    const QList<std::pair<int, std::chrono::milliseconds>> cases{{1, 2s},  {2, 4s},  {3, 8s},
                                                                 {4, 16s}, {5, 30s}, {40, 30s}};
    for (const auto& [attempt, delay] : cases)
        EXPECT_EQ(retryDelay(configuration, attempt).count(), delay.count()) << attempt;
}

TEST(AnalyticsClient, SendsNamedEventsWithTheirPropertiesInBatches)
{
    TestClock clock;
    IngestionServer server;
    AnalyticsClient client;
    client.setup(quickConfiguration(server.origin()));
    client.identify(QStringLiteral("install-1"));
    QSignalSpy delivered(&client, &AnalyticsClient::batchDelivered);

    client.capture(QStringLiteral("app_opened"));
    client.capture(QStringLiteral("workout_started"),
                   {{QStringLiteral("type"), QStringLiteral("outdoorRun")}, {QStringLiteral("count"), 2}});
    client.capture(QStringLiteral("third"));
    client.capture(QStringLiteral("fourth"));
    // Three reach the batch size at once; the fourth goes with the next interval once they are delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 1; }, 3000));
    // The first batch stops at the batch size of 3, so the fourth event is still waiting in the
    // client.
    EXPECT_EQ(server.eventNames().size(), 3);
    // This is exactly one flush interval. The test has waited for the first delivery because the
    // client sends no second batch while one is unanswered.
    clock.advance(50ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.eventNames().size() == 4; }, 3000));
    EXPECT_EQ(server.requests.size(), 2);
    EXPECT_EQ(server.eventNames(), (QStringList{"app_opened", "workout_started", "third", "fourth"}));
    const auto& first = server.requests[0];
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.path, "/batch/");
    EXPECT_EQ(first.contentType, "application/json");
    EXPECT_EQ(first.body.value(QStringLiteral("api_key")).toString(), testKey);
    // Index 1 is workout_started, the event captured with properties of its own.
    const QJsonObject started = first.body.value(QStringLiteral("batch")).toArray()[1].toObject();
    EXPECT_EQ(started.value(QStringLiteral("distinct_id")).toString(), QStringLiteral("install-1"));
    const QJsonObject properties = started.value(QStringLiteral("properties")).toObject();
    EXPECT_EQ(properties.value(QStringLiteral("type")).toString(), QStringLiteral("outdoorRun"));
    EXPECT_EQ(properties.value(QStringLiteral("count")).toInt(), 2);
    EXPECT_EQ(properties.value(QStringLiteral("distinct_id")).toString(), QStringLiteral("install-1"));
    // Nothing personal is added: the properties are the caller's and the identity alone.
    EXPECT_EQ(properties.keys(), (QStringList{"count", "distinct_id", "type"}));
    EXPECT_FALSE(started.value(QStringLiteral("uuid")).toString().isEmpty());
    // The format with milliseconds is parsed instead of compared, as the test is about its form
    // and not its value.
    EXPECT_TRUE(
        QDateTime::fromString(started.value(QStringLiteral("timestamp")).toString(), Qt::ISODateWithMs).isValid());
    // Waiting for the second delivery lets that request finish before the client and server are
    // destroyed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 2; }, 2000));
}

TEST(AnalyticsClient, SendsNothingWithoutAProjectKey)
{
    TestClock clock;
    IngestionServer server;
    AnalyticsClient client;
    client.setup(quickConfiguration(server.origin(), QString()));
    EXPECT_FALSE(client.isSending());
    // Ten captures pass the batch size of 3 several times over; with the flush and the time step
    // below, each of the three triggers for sending is tried.
    for (int i = 0; i < 10; ++i)
        client.capture(QStringLiteral("app_opened"));
    client.flush();
    clock.advance(1s); // many flush intervals
    // Given a key now, the first request the host sees holds only what was captured since.
    client.setup(quickConfiguration(server.origin()));
    client.capture(QStringLiteral("with a key"));
    // A single event is below the batch size, so the flush is what sends it without moving the
    // clock.
    client.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests.isEmpty(); }, 3000));
    // Events captured without a key must not be kept for later: had they been, app_opened would
    // come first here.
    EXPECT_EQ(server.eventNames(), QStringList{"with a key"});
}

TEST(AnalyticsClient, RetriesWithGrowingPausesUntilTheHostTakesTheBatch)
{
    TestClock clock;
    IngestionServer server;
    // A server error, an unavailable service and too many requests all count as passing trouble,
    // so the batch is kept. The fourth request finds the queue empty and gets 200.
    server.statuses = {500, 503, 429};
    AnalyticsClient client;
    QSignalSpy failed(&client, &AnalyticsClient::deliveryFailed);
    QSignalSpy delivered(&client, &AnalyticsClient::batchDelivered);
    client.setup(quickConfiguration(server.origin()));
    client.capture(QStringLiteral("app_opened"));
    client.flush();
    // The failure must be seen before the clock moves, because the retry timer starts with it;
    // time that passes earlier would not count towards the pause.
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() == 1; }, 3000));
    clock.advance(20ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() == 2; }, 3000));
    clock.advance(40ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() == 3; }, 3000));
    // The pauses double from 20 to 40 to 80 ms, and the third just reaches the configured maximum.
    clock.advance(80ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 1; }, 3000));
    // The same batch each time, and not again once delivered: the next request holds the next event alone.
    ASSERT_EQ(server.requests.size(), 4);
    for (const auto& request : server.requests)
        EXPECT_EQ(request.body.value(QStringLiteral("batch")).toArray().size(), 1);
    // A second passes with nothing captured, so a batch wrongly kept after its delivery would have
    // many intervals in which to go out again.
    clock.advance(1s);
    client.capture(QStringLiteral("next"));
    client.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.eventNames().contains(QStringLiteral("next")); }, 3000));
    EXPECT_EQ(server.requests.size(), 5);
    // Three refused tries and the one that succeeded; the fifth request holds the new event alone.
    EXPECT_EQ(server.eventNames().count(QStringLiteral("app_opened")), 4);
    ASSERT_EQ(failed.size(), 3);
    // The signal's first value is the number of the attempt, the second the pause in milliseconds
    // before the next.
    EXPECT_EQ(failed[0][0].toInt(), 1);
    EXPECT_EQ(failed[0][1].toLongLong(), 20);
    EXPECT_EQ(failed[1][1].toLongLong(), 40);
    EXPECT_EQ(failed[2][1].toLongLong(), 80);
}

TEST(AnalyticsClient, DropsABatchTheHostRefusesAndGoesOn)
{
    IngestionServer server;
    server.statuses = {400};
    AnalyticsClient client;
    QSignalSpy failed(&client, &AnalyticsClient::deliveryFailed);
    client.setup(quickConfiguration(server.origin()));
    client.capture(QStringLiteral("refused"));
    client.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() == 1; }, 3000));
    // A pause of -1 says that no retry follows: a 400 is final, unlike the 500, 503 and 429 above.
    EXPECT_EQ(failed[0][1].toLongLong(), -1);
    client.capture(QStringLiteral("next"));
    client.flush();
    // The second request carries the new event and not the refused one, so a dropped batch does
    // not block those behind it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 2; }, 3000));
    EXPECT_EQ(server.eventNames(), (QStringList{"refused", "next"}));
}

TEST(AnalyticsClient, CaptureNeverWaitsForAHostThatDoesNotAnswer)
{
    TestClock clock;
    IngestionServer server;
    server.stalled = true;
    AnalyticsClient client;
    client.setup(quickConfiguration(server.origin()));
    QElapsedTimer timer;
    timer.start();
    // The captures far exceed the batch size while the host answers nothing. The limit of one
    // second is generous for 2000 calls that just hand over an event, but not for calls that wait
    // on the network.
    for (int i = 0; i < 2000; ++i)
        client.capture(QStringLiteral("tap"), {{QStringLiteral("i"), i}});
    EXPECT_LT(timer.elapsed(), 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests.isEmpty(); }, 3000));
    // One batch is on its way and unanswered; the next flush intervals send no second one.
    clock.advance(150ms);
    // 150 ms is three flush intervals, and the unanswered request holds back further batches
    // through all of them.
    EXPECT_EQ(server.requests.size(), 1);
    timer.restart();
    // The request is still open, so shutdown has to give up after its grace period of 100 ms
    // instead of waiting for the answer.
    client.shutdown(100ms);
    EXPECT_LT(timer.elapsed(), 1000);
}

TEST(AnalyticsClient, KeepsOnlyTheNewestEventsWhileTheHostIsAway)
{
    TestClock clock;
    IngestionServer server;
    server.statuses = {503};
    AnalyticsClient client;
    auto configuration = quickConfiguration(server.origin());
    configuration.flushAt = 2;
    configuration.maximumQueuedEvents = 4;
    // Base and maximum are equal, so the first retry comes after 300 ms with no doubling to reckon
    // with.
    configuration.retryBase = 300ms;
    configuration.retryMaximum = 300ms;
    QSignalSpy failed(&client, &AnalyticsClient::deliveryFailed);
    client.setup(configuration);
    client.capture(QStringLiteral("e0"));
    client.capture(QStringLiteral("e1")); // sent at once, refused for now
    // The failure is awaited first, so that the next captures arrive during the pause and compete
    // for room with the batch that was handed back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() == 1; }, 3000));
    for (int i = 2; i < 8; ++i)
        client.capture(QStringLiteral("e%1").arg(i));
    clock.advance(300ms); // the retry, after the client has taken the captures (its thread runs them in order)
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 3; }, 3000));
    // The queue holds 4. The refused e0 and e1 and the new e2 to e7 make eight, so the oldest four
    // are dropped, the refused pair among them. The rest go as [e4, e5] and [e6, e7], which with
    // the first try makes three requests; e0 and e1 are listed from that try alone.
    EXPECT_EQ(server.eventNames(), (QStringList{"e0", "e1", "e4", "e5", "e6", "e7"}));
}

TEST(AnalyticsClient, CapturesNothingAfterShutdown)
{
    IngestionServer server;
    AnalyticsClient client;
    client.setup(quickConfiguration(server.origin()));
    // One event is below the batch size, so it is still queued when the shutdown begins and has to
    // be sent by it.
    client.capture(QStringLiteral("before"));
    // The last batch goes out within the grace period (this test's server reads it once the loop runs again).
    client.shutdown(300ms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.eventNames() == QStringList{"before"}; }, 2000));
    // The client's thread has ended: nothing captured now is taken, let alone sent.
    client.capture(QStringLiteral("after"));
    // The key and host are still valid here; it is the shutdown that ends sending.
    EXPECT_FALSE(client.isSending());
    EXPECT_EQ(server.eventNames(), QStringList{"before"});
}

TEST(InstallationIdentifier, StaysTheSameForAnInstallation)
{
    const QString path = vexlo::DataDirectory::platform() + QStringLiteral("/analytics-installation-id");
    // Without an old file the first call has to make a new identifier and store it, whatever
    // earlier runs left behind.
    QFile::remove(path);
    const QString first = installationIdentifier();
    // 36 characters is the length of a UUID written with its four hyphens and without braces.
    EXPECT_EQ(first.size(), 36);
    EXPECT_EQ(installationIdentifier(), first);
    // Two equal answers could come from memory alone, so the file is read as well: it is what
    // carries the identifier over to the next start.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Trimming lets the stored text end with a line break without failing the comparison.
    EXPECT_EQ(QString::fromLatin1(file.readAll()).trimmed(), first);
}
