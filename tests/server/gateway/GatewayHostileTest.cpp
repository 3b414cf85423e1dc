// The gateway under hostile load: bodies refused from their head, connections capped per address, slow clients
// cut, bursts queued, expensive calls budgeted and cached, the client address taken from trusted proxies only.
#include "GatewayTestEnvironment.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vexlo::test;

namespace {

/// A connection from a chosen loopback address (the whole 127/8 network reaches the gateway on 127.0.0.1).
std::unique_ptr<QTcpSocket> connectFrom(const QString& from, quint16 port)
{
    // The socket is bound before it connects, so that the chosen address becomes the source the
    // gateway sees; port 0 leaves the port to the system. A failed bind or connect yields null,
    // which callers must check before they use the socket.
    auto socket = std::make_unique<QTcpSocket>();
    if (!socket->bind(QHostAddress(from), 0))
        return nullptr;
    socket->connectToHost(QHostAddress::LocalHost, port);
    if (!socket->waitForConnected(5000))
        return nullptr;
    return socket;
}

/// What arrives within `waitMs` after writing `bytes`; empty when the server said nothing.
QByteArray exchange(QTcpSocket& socket, const QByteArray& bytes, int waitMs)
{
    // No event loop runs here, so write() only fills Qt's buffer and the waitFor calls do the
    // actual sending and receiving. With empty `bytes` the function just collects an answer to
    // something written earlier.
    socket.write(bytes);
    socket.waitForBytesWritten(2000);
    QByteArray answer;
    QElapsedTimer timer;
    timer.start();
    // The time left is worked out a second time for the argument and may have run out since the
    // loop's check: with 300 ms allowed, 299 at the check and 301 a moment later give -1, which Qt
    // takes as no time-out at all. Hence the floor of 1. A disconnect also ends the loop, so an
    // answer with "Connection: close" returns early while a kept-alive one takes the full
    // `waitMs`.
    while (timer.elapsed() < waitMs && socket.waitForReadyRead(int(std::max<qint64>(1, waitMs - timer.elapsed()))))
        answer += socket.readAll();
    return answer + socket.readAll();
}

QByteArray exchangeFrom(const QString& from, quint16 port, const QByteArray& bytes, int waitMs = 3000)
{
    const auto socket = connectFrom(from, port);
    // The marker keeps a failed connection apart from a silent server: it is not empty, it shows
    // up in failure messages, and statusOf reads it as 0. The socket closes on return, so a caller
    // who needs the connection to stay open must use connectFrom and exchange instead.
    return socket ? exchange(*socket, bytes, waitMs) : QByteArray("<no connection>");
}

int statusOf(const QByteArray& answer)
{
    // The prefix is nine characters long, so "HTTP/1.1 404 Not Found" gives "404" and then 404. An
    // empty answer, the no-connection marker or a status that is no number gives 0, which equals
    // no status a test expects.
    return answer.startsWith("HTTP/1.1 ") ? answer.mid(9, 3).toInt() : 0;
}

QByteArray uploadHead(const QByteArray& folder, const QList<QByteArray>& headers, qint64 length)
{
    // Only a head is built, though it declares `length` bytes of body: the tests decide whether
    // anything follows it. Entries in `headers` come without their line ending, which is added
    // here.
    QByteArray head = "POST /storage/v1/object/avatars/" + folder + "/a.png HTTP/1.1\r\nHost: x\r\n";
    for (const QByteArray& header : headers)
        head += header + "\r\n";
    return head + "Content-Type: image/png\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n";
}

QByteArray rpcRequest(const QByteArray& name, const QByteArray& body, const QByteArray& key,
                      const QByteArray& bearer = {})
{
    // Without a bearer the public key stands in for it, so the call is made signed out.
    // "Connection: close" matters to exchange, which then returns as soon as the answer is
    // complete, and the length is taken from the body so the two cannot disagree.
    return "POST /rest/v1/rpc/" + name + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\napikey: " + key +
           "\r\nAuthorization: Bearer " + (bearer.isEmpty() ? key : bearer) +
           "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
           body;
}

constexpr qint64 kFiveMegabytes = 5 * 1024 * 1024;

} // namespace

TEST(GatewayHostile, BodiesOfUnauthorisedCallersAreRefusedBeforeTheyAreRead)
{
    const Session owner = signIn();
    ASSERT_FALSE(owner.accessToken.isEmpty());
    const QByteArray key = gateway().publicKey();
    struct Case
    {
        const char* name;
        QByteArray head;
        int status;
    };
    // The upload cases each get one step further than the one before: no key, a key that does not
    // verify, a good key without a session, and a good session aimed at a folder that is not its
    // own. The last is known but not allowed, hence 403 rather than 401.
    const Case cases[] = {
        {"upload without a key", uploadHead(owner.userId.toUtf8(), {}, kFiveMegabytes), 401},
        {"upload with a forged key", uploadHead(owner.userId.toUtf8(), {"apikey: x.y.z"}, kFiveMegabytes), 401},
        {"upload signed out", uploadHead(owner.userId.toUtf8(), {"apikey: " + key}, kFiveMegabytes), 401},
        {"upload into another's folder",
         uploadHead("00000000-0000-4000-8000-000000000001",
                    {"apikey: " + key, "Authorization: Bearer " + owner.accessToken}, kFiveMegabytes),
         403},
        {"table write without a key",
         "POST /rest/v1/user_daily_stats HTTP/1.1\r\nHost: x\r\nContent-Length: 900000\r\n\r\n", 401},
    };
    for (const Case& c : cases) {
        // Only the head goes out: the refusal must come without the server waiting for five megabytes.
        const QByteArray answer = exchangeFrom(QStringLiteral("127.0.0.1"), gateway().port(), c.head, 3000);
        // A server that waited for the declared body would say nothing within the three seconds,
        // and the status would read 0.
        EXPECT_EQ(statusOf(answer), c.status) << c.name << ": " << answer.left(300).constData();
    }
}

TEST(GatewayHostile, BodiesInFlightShareOneMemoryBudget)
{
    TestGatewayOptions options;
    // The budget is 7.5 MB: one declared upload of 5 MB fits, a second would bring the sum to 10
    // MB and does not. What counts is the declared length, as hardly any body is sent in this
    // test.
    options.limits.bodyBytesInFlight = kFiveMegabytes + kFiveMegabytes / 2;
    const TestGateway small(options);
    const Session owner = signIn();
    const QList<QByteArray> headers{"apikey: " + small.publicKey(), "Authorization: Bearer " + owner.accessToken};
    const QByteArray head = uploadHead(owner.userId.toUtf8(), headers, kFiveMegabytes);

    // The socket is held in a variable of the test, because the first upload occupies the budget
    // only while its connection lives.
    auto first = connectFrom(QStringLiteral("127.0.0.1"), small.port());
    ASSERT_TRUE(first);
    // Silence is the proof here: a refusal would arrive within the 500 ms, so an empty answer
    // means the gateway took the head and waits for the rest of the body.
    EXPECT_TRUE(exchange(*first, head + "\x89PNG", 500).isEmpty()) << "the first upload is being read";
    const QByteArray second = exchangeFrom(QStringLiteral("127.0.0.1"), small.port(), head, 3000);
    EXPECT_EQ(statusOf(second), 503) << second.constData();
    EXPECT_TRUE(second.contains("Retry-After: 1")) << second.constData();

    // The budget comes back when the first upload's client goes away.
    first->abort();
    first.reset();
    // The gateway learns of the hang-up on its own threads, so it gets a moment to release the
    // five megabytes before the next upload asks for them.
    QThread::msleep(200);
    auto third = connectFrom(QStringLiteral("127.0.0.1"), small.port());
    ASSERT_TRUE(third);
    EXPECT_TRUE(exchange(*third, head, 500).isEmpty()) << "a later upload is read again";
}

TEST(GatewayHostile, OneAddressHoldsOnlyItsShareOfConnections)
{
    TestGatewayOptions options;
    options.limits.maxPerAddress = 8;
    const TestGateway capped(options);
    std::vector<std::unique_ptr<QTcpSocket>> held;
    // These eight connections send nothing and still count: the cap is on open connections, not on
    // requests. They stay in `held` so that none closes before the ninth is tried.
    for (int i = 0; i < 8; ++i) {
        held.push_back(connectFrom(QStringLiteral("127.0.0.2"), capped.port()));
        ASSERT_TRUE(held.back());
    }
    // The path does not exist on purpose: a 404 shows that the connection was admitted and its
    // request handled, without depending on any data.
    const QByteArray request =
        "GET /nothing HTTP/1.1\r\nHost: x\r\nConnection: close\r\napikey: " + capped.publicKey() + "\r\n\r\n";
    const QByteArray refused = exchangeFrom(QStringLiteral("127.0.0.2"), capped.port(), request);
    EXPECT_EQ(statusOf(refused), 429) << refused.constData();
    EXPECT_TRUE(refused.contains("too_many_connections")) << refused.constData();
    // Everyone else is still served.
    const QByteArray other = exchangeFrom(QStringLiteral("127.0.0.3"), capped.port(), request);
    // The same request from another loopback address tells a cap per address from a cap on the
    // whole gateway, which would have refused this one too.
    EXPECT_EQ(statusOf(other), 404) << other.constData();
    // A connection given back makes room for the address again.
    held.back()->abort();
    held.pop_back();
    QThread::msleep(200);
    EXPECT_EQ(statusOf(exchangeFrom(QStringLiteral("127.0.0.2"), capped.port(), request)), 404);
}

TEST(GatewayHostile, PastTheConnectionCapAClientIsToldToComeBack)
{
    TestGatewayOptions options;
    options.limits.maxConnections = 4;
    const TestGateway capped(options);
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < 4; ++i) {
        // Each held connection has an address of its own, so the cap per address plays no part and
        // the refusal below can come only from the total of four.
        held.push_back(connectFrom(QStringLiteral("127.0.0.%1").arg(10 + i), capped.port()));
        ASSERT_TRUE(held.back());
        // A request under way: no idle connection gives up its place.
        held.back()->write("GET");
        // Waiting for the write pushes the three bytes out; without it they would sit in Qt's
        // buffer and the connection would look idle to the gateway, which may give an idle place
        // away.
        held.back()->waitForBytesWritten(1000);
    }
    // Long enough for the gateway to have read the unfinished heads, yet far from the two seconds
    // and more after which a trickling head gives way, as
    // AtTheCapAHeadThatTricklesGivesWayAfterAMoment shows.
    QThread::msleep(100);
    const QByteArray request =
        "GET /nothing HTTP/1.1\r\nHost: x\r\nConnection: close\r\napikey: " + capped.publicKey() + "\r\n\r\n";
    const QByteArray refused = exchangeFrom(QStringLiteral("127.0.0.20"), capped.port(), request);
    // The total cap answers 503, the cap per address 429: the first says the gateway is full, the
    // second that this client holds too much.
    EXPECT_EQ(statusOf(refused), 503) << refused.constData();
    EXPECT_TRUE(refused.contains("Retry-After: 1")) << refused.constData();
    // Destroying the sockets closes all four connections, and the pause after it lets the gateway
    // count them out before the same client tries again.
    held.clear();
    QThread::msleep(200);
    EXPECT_EQ(statusOf(exchangeFrom(QStringLiteral("127.0.0.20"), capped.port(), request)), 404);
}

TEST(GatewayHostile, AConnectionQuietAfterItsAnswerIsClosedAtTheIdleTimeOut)
{
    TestGatewayOptions options;
    options.limits.idleTimeoutMs = 700;
    // Within this test the name `gateway` means this local object and hides the shared gateway()
    // of the test environment.
    const TestGateway gateway(options);
    const QByteArray request = "GET /nothing HTTP/1.1\r\nHost: x\r\napikey: " + gateway.publicKey() + "\r\n\r\n";
    // Answered in full by its worker, kept alive, then nothing more from the client, once and again.
    for (int round = 0; round < 2; ++round) {
        auto socket = connectFrom(QStringLiteral("127.0.0.40"), gateway.port());
        ASSERT_TRUE(socket);
        // The answer is kept alive, so exchange waits out its full 300 ms. That much of the idle
        // time is already spent when `quiet` starts.
        const QByteArray answer = exchange(*socket, request, 300);
        EXPECT_EQ(statusOf(answer), 404) << answer.constData();
        EXPECT_TRUE(answer.contains("Connection: keep-alive")) << answer.constData();
        QElapsedTimer quiet;
        quiet.start();
        // The state is looked at first because waitForDisconnected reports failure on a socket
        // that is already unconnected, which would turn an early close into a wrong message.
        EXPECT_TRUE(socket->state() == QAbstractSocket::UnconnectedState || socket->waitForDisconnected(5000))
            << "round " << round << ": the quiet connection was kept open";
        // Of the 700 ms about 400 are left when the timer starts, so a close after more than 200
        // ms leaves room for jitter and still catches a gateway that hangs up right after
        // answering.
        EXPECT_GT(quiet.elapsed(), 200) << "round " << round << ": closed before its idle time was up";
    }
}

TEST(GatewayHostile, AtTheCapANewcomerTakesTheIdlePlaceOfTheAddressHoldingMost)
{
    TestGatewayOptions options;
    // One quiet connection and five of the flood fill the six places exactly, so every newcomer
    // below needs a place that somebody else holds.
    options.limits.maxConnections = 6;
    const TestGateway capped(options);
    // One address holds five connections that send nothing; another holds one, the oldest of all.
    auto quiet = connectFrom(QStringLiteral("127.0.0.30"), capped.port());
    ASSERT_TRUE(quiet);
    // The pause makes the quiet connection clearly the oldest. A gateway that simply dropped the
    // oldest idle connection would pick this one and fail the test.
    QThread::msleep(50);
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (int i = 0; i < 5; ++i) {
        flood.push_back(connectFrom(QStringLiteral("127.0.0.31"), capped.port()));
        ASSERT_TRUE(flood.back());
        // The spacing gives the flood's connections a definite order of age, which the loop below
        // relies on when it expects them to go in the order of their index.
        QThread::msleep(20);
    }
    QThread::msleep(100);
    const QByteArray request = "GET /nothing HTTP/1.1\r\nHost: x\r\napikey: " + capped.publicKey() + "\r\n\r\n";
    // Each newcomer is served and stays; the flood's oldest idle connections make room, the quiet address keeps
    // its own.
    std::vector<std::unique_ptr<QTcpSocket>> newcomers;
    // Three rounds is as far as the rule can be followed here: before the third the flood holds 3
    // places, the newcomers 2 and the quiet address 1, so the flood is still the largest holder.
    // After it the newcomers lead with 3 against 2.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        newcomers.push_back(connectFrom(QStringLiteral("127.0.0.32"), capped.port()));
        ASSERT_TRUE(newcomers.back());
        // The request leaves out "Connection: close", so an answered newcomer keeps its place and
        // the next one finds the gateway full again.
        const QByteArray answer = exchange(*newcomers.back(), request, 1000);
        EXPECT_EQ(statusOf(answer), 404) << answer.constData();
        EXPECT_TRUE(flood[size_t(i)]->waitForDisconnected(1000))
            << "the flood's oldest idle connection still holds its place";
        // In round i the connection at i must be gone and the one at i + 1 still there, so the
        // highest index looked at is 3 of 0 to 4. The short wait is meant to time out.
        EXPECT_FALSE(flood[size_t(i + 1)]->waitForDisconnected(50)) << "more than one place was taken";
        EXPECT_FALSE(quiet->waitForDisconnected(50)) << "the quiet address lost its one connection";
    }
}

TEST(GatewayHostile, AtTheCapAHeadThatTricklesGivesWayAfterAMoment)
{
    TestGatewayOptions options;
    options.limits.maxConnections = 4;
    const TestGateway capped(options);
    std::vector<std::unique_ptr<QTcpSocket>> trickling;
    for (int i = 0; i < 4; ++i) {
        trickling.push_back(connectFrom(QStringLiteral("127.0.0.50"), capped.port()));
        ASSERT_TRUE(trickling.back());
        trickling.back()->write("G");
        trickling.back()->waitForBytesWritten(1000);
    }
    // The heads stay at one byte for longer than the gateway protects an unfinished head at its
    // cap. With a short pause, as in PastTheConnectionCapAClientIsToldToComeBack, the newcomer
    // would get 503 instead of a place.
    QThread::msleep(2300);
    const QByteArray request =
        "GET /nothing HTTP/1.1\r\nHost: x\r\nConnection: close\r\napikey: " + capped.publicKey() + "\r\n\r\n";
    const QByteArray answer = exchangeFrom(QStringLiteral("127.0.0.51"), capped.port(), request);
    EXPECT_EQ(statusOf(answer), 404) << answer.constData();
    // The oldest of the heads was cut, and told why (a loaded machine may take a while to say it).
    ASSERT_TRUE(trickling.front()->bytesAvailable() > 0 || trickling.front()->waitForReadyRead(5000));
    // The first twelve bytes are enough for the status, so it does not matter whether the whole
    // answer has arrived by now.
    EXPECT_EQ(statusOf(trickling.front()->readAll()), 408);
}

TEST(GatewayHostile, ABodyMustArriveAtALeastRateAndOneAddressHoldsItsShareOfTheBudget)
{
    const Session owner = signIn();
    TestGatewayOptions options;
    // The head below declares 1,000,000 bytes. One such body fits the 1,572,864 of an address and
    // two do not, while the 4,194,304 of the whole gateway would hold four. A refusal of the
    // second body can therefore come only from the share of its address.
    options.limits.bodyBytesInFlight = 4 * 1024 * 1024;
    options.limits.bodyBytesPerAddress = 1024 * 1024 + 1024 * 1024 / 2;
    options.limits.minBodyBytesPerSecond = 16 * 1024;
    options.limits.bodyGraceMs = 1000;
    const TestGateway strict(options);
    const QByteArray head = "POST /rest/v1/rpc/get_world_stats HTTP/1.1\r\nHost: x\r\napikey: " + strict.publicKey() +
                            "\r\nContent-Length: 1000000\r\n\r\n";
    // A body that trickles is cut once its first second is over, long before the request's deadline.
    {
        auto slow = connectFrom(QStringLiteral("127.0.0.40"), strict.port());
        ASSERT_TRUE(slow);
        QElapsedTimer timer;
        timer.start();
        slow->write(head + "{");
        QByteArray answer;
        // The loop adds about one byte every 200 ms, some five a second against the 16 KiB
        // required, until an answer comes, the connection ends or five seconds pass. The last
        // bound keeps the test finite if the gateway never cuts.
        while (answer.isEmpty() && timer.elapsed() < 5000 && slow->state() == QAbstractSocket::ConnectedState) {
            slow->write(" ");
            slow->waitForReadyRead(200);
            answer += slow->readAll();
        }
        EXPECT_EQ(statusOf(answer), 408) << answer.constData();
        EXPECT_TRUE(answer.contains("request_too_slow")) << answer.constData();
        // The grace period is one second; the rest allows for the gateway's check and a loaded
        // machine.
        EXPECT_LT(timer.elapsed(), 2500);
    }
    // One address holds one declared megabyte; a second is refused, another address's is read.
    auto first = connectFrom(QStringLiteral("127.0.0.41"), strict.port());
    // The connection stays open to the end of the test, so its declared megabyte counts against
    // its address while the next two are tried. The slow client above used another address and
    // left nothing behind on this one.
    ASSERT_TRUE(first);
    EXPECT_TRUE(exchange(*first, head + "{", 300).isEmpty()) << "the first body is being read";
    const QByteArray second = exchangeFrom(QStringLiteral("127.0.0.41"), strict.port(), head + "{", 1000);
    EXPECT_EQ(statusOf(second), 503) << second.constData();
    auto other = connectFrom(QStringLiteral("127.0.0.42"), strict.port());
    ASSERT_TRUE(other);
    EXPECT_TRUE(exchange(*other, head + "{", 300).isEmpty()) << "another address's body is read";
}

TEST(GatewayHostile, ATrickledRequestIsCutAtItsDeadline)
{
    TestGatewayOptions options;
    // Two limits are set: 700 ms for the head and 1200 ms for the whole request. The first case
    // never completes its head, the second sends it at once and trickles the body.
    options.limits.headTimeoutMs = 700;
    options.limits.requestTimeoutMs = 1200;
    const TestGateway strict(options);
    const QByteArray key = strict.publicKey();
    const QByteArray head = "GET /rest/v1/profiles?select=id HTTP/1.1\r\nHost: x\r\napikey: " + key + "\r\n\r\n";
    const QByteArray bodyHead =
        "POST /rest/v1/rpc/get_world_stats HTTP/1.1\r\nHost: x\r\napikey: " + key + "\r\nContent-Length: 400\r\n\r\n";
    struct Case
    {
        const char* name;
        QByteArray sentAtOnce;
        QByteArray trickled; ///< one byte every 50 ms after that
        qint64 cutBeforeMs;
    };
    // At 50 ms a byte the head, more than fifty bytes long, takes over 2.5 seconds and the body
    // 20, so neither can finish before its limit. The last number is the limit plus room for a
    // slow machine.
    const Case cases[] = {
        {"a head one byte at a time", {}, head, 1500},
        {"a body one byte at a time", bodyHead, QByteArray(400, ' '), 2200},
    };
    for (const Case& c : cases) {
        auto socket = connectFrom(QStringLiteral("127.0.0.1"), strict.port());
        ASSERT_TRUE(socket) << c.name;
        QElapsedTimer timer;
        timer.start();
        socket->write(c.sentAtOnce);
        QByteArray answer;
        for (const char byte : c.trickled) {
            if (socket->state() != QAbstractSocket::ConnectedState || timer.elapsed() > 5000)
                break;
            // `byte` is a single character with no terminating null, so the length must be given.
            socket->write(&byte, 1);
            // This one call sends the byte, sets the pace of 50 ms and picks up an answer as soon
            // as it comes.
            socket->waitForReadyRead(50);
            answer += socket->readAll();
            if (!answer.isEmpty())
                break;
        }
        EXPECT_EQ(statusOf(answer), 408) << c.name << ": " << answer.constData();
        EXPECT_LT(timer.elapsed(), c.cutBeforeMs) << c.name;
    }
}

TEST(GatewayHostile, ABurstOfTwoThousandConnectionsIsQueuedNotReset)
{
    TestGatewayOptions options;
    // All clients come from one address, so its cap is lifted above their number; otherwise most
    // would be refused with 429 and the test would say nothing about the queue.
    options.limits.maxPerAddress = 5000;
    const TestGateway burst(options);
    const QByteArray request =
        "GET /nothing HTTP/1.1\r\nHost: x\r\nConnection: close\r\napikey: " + burst.publicKey() + "\r\n\r\n";
    constexpr int kClients = 2000;
    std::vector<int> sockets;
    sockets.reserve(kClients);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(burst.port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Every client connects at once, without waiting for the others' answers.
    for (int i = 0; i < kClients; ++i) {
        // Non-blocking sockets let one thread start all connections: connect returns before the
        // handshake is done, and a connection that fails shows it later, at the send or the
        // receive. The test process needs room for two thousand descriptors, hence the number in
        // the message.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0) << "descriptor " << i;
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        sockets.push_back(fd);
    }
    std::vector<QByteArray> answers(kClients);
    std::vector<bool> sent(kClients, false);
    std::vector<bool> open(kClients, true);
    int reset = 0;
    QElapsedTimer timer;
    timer.start();
    int remaining = kClients;
    // One thread drives every client through two stages, first writable to send the request, then
    // readable until the server closes. The loop ends when no client is open or after a minute, so
    // a hanging server fails the counts below rather than blocking the run.
    while (remaining > 0 && timer.elapsed() < 60000) {
        std::vector<pollfd> polled;
        std::vector<int> which;
        for (int i = 0; i < kClients; ++i) {
            if (!open[i])
                continue;
            // The list is rebuilt each round from the clients still open, so its positions differ
            // from the client numbers; `which` leads back from the one to the other.
            polled.push_back({sockets[size_t(i)], short(sent[i] ? POLLIN : POLLOUT), 0});
            which.push_back(i);
        }
        if (::poll(polled.data(), polled.size(), 1000) <= 0)
            continue;
        for (size_t p = 0; p < polled.size(); ++p) {
            const int i = which[p];
            if (polled[p].revents == 0)
                continue;
            if (!sent[i] && (polled[p].revents & POLLOUT) != 0) {
                // The request is small and must go out in one piece, so a short send is counted as
                // a failure like an error. MSG_NOSIGNAL turns a connection closed by the peer into
                // an error code instead of a SIGPIPE that would end the test process.
                sent[i] = ::send(sockets[size_t(i)], request.constData(), size_t(request.size()), MSG_NOSIGNAL) ==
                          request.size();
                if (!sent[i]) {
                    ++reset;
                    open[i] = false;
                    --remaining;
                }
                continue;
            }
            char buffer[4096];
            // A socket that reported an error before its request was sent also lands here, and the
            // receive then brings the error out. Zero is the server's orderly close and ends the
            // client without counting as a reset.
            const ssize_t n = ::recv(sockets[size_t(i)], buffer, sizeof buffer, 0);
            if (n > 0) {
                answers[size_t(i)].append(buffer, n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                continue;
            if (n < 0)
                ++reset;
            open[i] = false;
            --remaining;
        }
    }
    for (const int fd : sockets)
        ::close(fd);
    const auto answered =
        std::count_if(answers.begin(), answers.end(), [](const QByteArray& answer) { return statusOf(answer) == 404; });
    // Both checks are needed: a server that closes in good order without answering causes no
    // reset, but the client then lacks its 404.
    EXPECT_EQ(answered, kClients) << reset << " connections were reset";
    EXPECT_EQ(reset, 0);
}

TEST(GatewayHostile, EachCallerHasABudgetOfExpensiveCalls)
{
    TestGatewayOptions options;
    // Four matches the number of different procedures called below, one call each. If each
    // procedure had a budget of its own, the fifth call would still pass.
    options.expensivePerMinute = 4;
    const TestGateway budgeted(options);
    const QByteArray key = budgeted.publicKey();
    const Session user = signIn();
    const QByteArray board = R"({"p_date":"2026-05-01","p_limit":10,"p_rank_by":"steps"})";
    const auto callFrom = [&](const QString& from, const QByteArray& name, const QByteArray& body,
                              const QByteArray& bearer = {}) {
        return exchangeFrom(from, budgeted.port(), rpcRequest(name, body, key, bearer));
    };
    // Four calls of any of the expensive kinds, then a refusal with the time to wait.
    EXPECT_EQ(statusOf(callFrom(QStringLiteral("127.0.0.4"), "get_trodboard", board)), 200);
    EXPECT_EQ(statusOf(callFrom(QStringLiteral("127.0.0.4"), "get_world_stats", "{}")), 200);
    EXPECT_EQ(statusOf(callFrom(QStringLiteral("127.0.0.4"), "get_top_countries", R"({"p_limit":5})")), 200);
    EXPECT_EQ(statusOf(callFrom(QStringLiteral("127.0.0.4"), "get_trodboard_streak",
                                R"({"p_as_of_date":"2026-05-01","p_rank_by":"steps"})")),
              200);
    const QByteArray limited = callFrom(QStringLiteral("127.0.0.4"), "get_trodboard", board);
    EXPECT_EQ(statusOf(limited), 429) << limited.constData();
    EXPECT_TRUE(limited.contains("Retry-After: ")) << limited.constData();
    // Cheap calls are not counted, and other callers have budgets of their own.
    EXPECT_EQ(statusOf(callFrom(QStringLiteral("127.0.0.4"), "list_my_trodboard_groups", "{}", user.accessToken)), 200);
    EXPECT_EQ(statusOf(callFrom(QStringLiteral("127.0.0.5"), "get_trodboard", board)), 200);
    // The address is the one whose budget is spent, but now the caller is signed in: a session is
    // counted by itself and not with the anonymous calls from its address.
    EXPECT_EQ(statusOf(callFrom(QStringLiteral("127.0.0.4"), "get_trodboard", board, user.accessToken)), 200);
}

TEST(GatewayHostile, WorldAnswersAreKeptBrieflyAndGroupBoardsNever)
{
    TestGatewayOptions options;
    options.answerCacheMs = 1500;
    const TestGateway cached(options);
    const QByteArray key = cached.publicKey();
    const Session member = signIn();
    // The day comes from the database, whose current_date also dates the row inserted below; the
    // clock or time zone of the test process could name another day.
    const QString day = scalar("SELECT current_date::text");
    const QByteArray worldBoard = R"({"p_date":")" + day.toUtf8() + R"(","p_limit":200,"p_rank_by":"steps"})";
    const HttpReply group =
        send(cached.port(), "POST", "/rest/v1/rpc/create_trodboard_group", R"({"p_name":"Cache check"})",
             {"apikey: " + key, "Authorization: Bearer " + member.accessToken, "Content-Type: application/json"});
    ASSERT_STATUS(group, 200);
    const QByteArray groupId = group.json().array().at(0).toObject().value(QStringLiteral("id")).toString().toUtf8();
    const QByteArray groupBoard = R"({"p_date":")" + day.toUtf8() + R"(","p_limit":200,"p_rank_by":"steps",)" +
                                  R"("p_group_id":")" + groupId + R"("})";
    const auto board = [&](const QByteArray& body) {
        return send(
            cached.port(), "POST", "/rest/v1/rpc/get_trodboard", body,
            {"apikey: " + key, "Authorization: Bearer " + member.accessToken, "Content-Type: application/json"});
    };
    // The user id is searched for in the raw body, so the check does not depend on the layout of
    // the answer.
    const auto holdsMember = [&](const HttpReply& reply) { return reply.body.contains(member.userId.toUtf8()); };
    // This call must come before the rows are inserted: it is what puts an answer without the
    // member into the cache.
    const HttpReply before = board(worldBoard);
    ASSERT_STATUS(before, 200);
    ASSERT_FALSE(holdsMember(before));

    // The member takes part and walks today.
    ASSERT_TRUE(admin().exec("INSERT INTO trodboard_members (user_id) VALUES ($1)", {member.userId.toUtf8()}).ok);
    // The rows go straight into the database, past the gateway, so the gateway has no write to
    // notice and its kept answer stays as it was.
    ASSERT_TRUE(admin()
                    .exec("INSERT INTO user_daily_stats (user_id, date, steps, distance, calories, flights_climbed) "
                          "VALUES ($1, current_date, 4321, 3.1, 200, 2)",
                          {member.userId.toUtf8()})
                    .ok);
    // The two bodies are compared byte for byte. This call has to fall within 1500 ms of the
    // first, or the kept answer will have expired.
    EXPECT_EQ(board(worldBoard).body, before.body) << "the world board is answered from what was kept";
    EXPECT_TRUE(holdsMember(board(groupBoard))) << "a group's board is the caller's own and never kept";
    QThread::msleep(1700);
    EXPECT_TRUE(holdsMember(board(worldBoard))) << "a kept answer lives only briefly";
}

TEST(GatewayHostile, ACallersOwnWriteMakesTheirNextWorldAnswerFresh)
{
    TestGatewayOptions options;
    options.answerCacheMs = 60000; // nothing expires during the test: only a write makes an answer fresh
    const TestGateway cached(options);
    const QByteArray key = cached.publicKey();
    const Session walker = signIn();
    const Session onlooker = signIn();
    const Session stranger = signIn();
    // All three join before the first board is loaded, so from then on the only thing that changes
    // in the test is their step counts.
    for (const Session* member : {&walker, &onlooker, &stranger})
        ASSERT_TRUE(admin().exec("INSERT INTO trodboard_members (user_id) VALUES ($1)", {member->userId.toUtf8()}).ok);
    const QString day = scalar("SELECT current_date::text");
    const QByteArray worldBoard = R"({"p_date":")" + day.toUtf8() + R"(","p_limit":200,"p_rank_by":"steps"})";
    const auto headers = [&](const Session& as) {
        return QList<QByteArray>{"apikey: " + key, "Authorization: Bearer " + as.accessToken,
                                 "Content-Type: application/json"};
    };
    const auto board = [&](const Session& as) {
        return send(cached.port(), "POST", "/rest/v1/rpc/get_trodboard", worldBoard, headers(as));
    };
    // As the app uploads its days: an upsert of the caller's own rows.
    const auto upload = [&](const Session& as, int steps) {
        // The first upload of the day inserts the row and the second meets it by user and date.
        // The Prefer header asks for a merge, so that the second updates the row instead of
        // failing on the conflict.
        QList<QByteArray> upsert = headers(as);
        upsert.append("Prefer: resolution=merge-duplicates");
        return send(cached.port(), "POST", "/rest/v1/user_daily_stats?on_conflict=user_id,date",
                    R"([{"user_id":")" + as.userId.toUtf8() + R"(","date":")" + day.toUtf8() + R"(","steps":)" +
                        QByteArray::number(steps) + R"(,"distance":1.5,"calories":80,"flights_climbed":1}])",
                    upsert);
    };
    // High counts, so that the three are near the top of the board whatever else the cluster holds.
    const auto holds = [](const HttpReply& reply, const Session& member) {
        return reply.body.contains(member.userId.toUtf8());
    };

    // The onlooker loads the board first, so an answer without the walker is already kept when the
    // walker uploads.
    const HttpReply before = board(onlooker);
    ASSERT_STATUS(before, 200);
    ASSERT_FALSE(holds(before, walker));

    // The walker uploads the day and loads the board: their own row is on it, though the answer was kept.
    ASSERT_STATUS(upload(walker, 96543), 201);
    // With a lifetime of one minute only the walker's own upload can explain a new answer here.
    const HttpReply afterUpload = board(walker);
    ASSERT_STATUS(afterUpload, 200);
    EXPECT_TRUE(holds(afterUpload, walker)) << "the walker's board lacks the day they just uploaded";

    // Nobody else wrote: the others, and the walker again, are answered from what was kept.
    ASSERT_TRUE(admin()
                    .exec("INSERT INTO user_daily_stats (user_id, date, steps, distance, calories, flights_climbed) "
                          "VALUES ($1, current_date, 92222, 1.0, 50, 0)",
                          {stranger.userId.toUtf8()})
                    .ok);
    // The onlooker now gets the walker's answer, not the one from before: the fresh answer took
    // the place of the kept one for everybody. The stranger's row, written past the gateway, is in
    // neither.
    EXPECT_EQ(board(onlooker).body, afterUpload.body) << "an onlooker's board is still answered from what was kept";
    EXPECT_EQ(board(walker).body, afterUpload.body) << "one write makes one answer fresh, not every later one";
    // A second upload of the walker's: fresh again, with what happened meanwhile.
    ASSERT_STATUS(upload(walker, 97000), 201);
    const HttpReply again = board(walker);
    // The stranger's row has been in the database since before this upload, so seeing it now
    // proves that the board was computed again and not just patched with the walker's new count.
    EXPECT_TRUE(holds(again, stranger));
    EXPECT_TRUE(again.body.contains("97000")) << again.body.constData();
    // A refused write changes nothing, so it keeps the kept answer.
    const QByteArray othersRow = R"([{"user_id":")" + stranger.userId.toUtf8() + R"(","date":")" + day.toUtf8() +
                                 R"(","steps":1,"distance":0,"calories":0,"flights_climbed":0}])";
    // The onlooker tries to write a row under the stranger's id. Any status outside the 200s will
    // do, as the point is the next line: had the refused write counted, the board would have been
    // computed again.
    EXPECT_NE(send(cached.port(), "POST", "/rest/v1/user_daily_stats", othersRow, headers(onlooker)).status / 100, 2);
    EXPECT_EQ(board(onlooker).body, again.body);
}

TEST(GatewayHostile, ForwardedForNamesTheClientOnlyBehindATrustedProxy)
{
    TestGatewayOptions trusting;
    trusting.rateLimit = 2;
    // The test's own requests come from this very address, so for the first gateway every one of
    // them arrives through a trusted proxy.
    trusting.limits.trustedProxies = {QHostAddress::parseSubnet(QStringLiteral("127.0.0.1/32"))};
    const TestGateway behindProxy(trusting);
    TestGatewayOptions plain;
    plain.rateLimit = 2;
    const TestGateway direct(plain);
    // The counts live in a table of the shared database, not in the gateway, so what other tests
    // left there would eat into the limit of two. For the same reason the table is emptied between
    // the halves and at the end.
    ASSERT_TRUE(admin().exec("DELETE FROM auth.rate_counts").ok);

    const auto accountVia = [](const TestGateway& through, const QByteArray& forwarded) {
        return send(through.port(), "POST", "/identity/v1/accounts", "{}",
                    {"apikey: " + through.publicKey(), "X-Forwarded-For: " + forwarded});
    };
    // Behind the proxy each client has its own budget, told by the nearest address the proxy added.
    EXPECT_STATUS(accountVia(behindProxy, "203.0.113.1"), 201);
    // The proxy appends the address it saw, so the right-hand entry counts and the one to its left
    // is whatever the client claimed. This is therefore the second request of the same client, and
    // the next one exceeds the limit of two.
    EXPECT_STATUS(accountVia(behindProxy, "198.51.100.9, 203.0.113.1"), 201);
    EXPECT_STATUS(accountVia(behindProxy, "203.0.113.1"), 429);
    EXPECT_STATUS(accountVia(behindProxy, "203.0.113.2"), 201);
    // The recorded callers show which entry was used: the claimed address of the second request
    // must not appear.
    EXPECT_EQ(scalar("SELECT string_agg(DISTINCT caller, ',' ORDER BY caller) FROM auth.rate_counts "
                     "WHERE kind = 'identity'"),
              QStringLiteral("203.0.113.1,203.0.113.2"));

    // Straight from a client the header is the client's own word and changes nothing.
    ASSERT_TRUE(admin().exec("DELETE FROM auth.rate_counts").ok);
    EXPECT_STATUS(accountVia(direct, "203.0.113.3"), 201);
    EXPECT_STATUS(accountVia(direct, "203.0.113.4"), 201);
    // Three different headers, one real caller: the third request is refused because all of them
    // were counted under the connection's own address.
    EXPECT_STATUS(accountVia(direct, "203.0.113.5"), 429);
    EXPECT_EQ(scalar("SELECT string_agg(DISTINCT caller, ',') FROM auth.rate_counts"), QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(admin().exec("DELETE FROM auth.rate_counts").ok);
}

TEST(GatewayHostile, ABurstOfSignInsCannotSlipPastTheLimit)
{
    TestGatewayOptions options;
    options.rateLimit = 5;
    const TestGateway limited(options);
    ASSERT_TRUE(admin().exec("DELETE FROM auth.rate_counts").ok);
    // Twenty requests at once: the count and the check are one step, so exactly five get through.
    std::atomic<int> created = 0;
    std::atomic<int> refused = 0;
    std::vector<std::thread> clients;
    for (int i = 0; i < 20; ++i) {
        clients.emplace_back([&] {
            const HttpReply reply =
                send(limited.port(), "POST", "/identity/v1/accounts", "{}", {"apikey: " + limited.publicKey()});
            // Any other status raises neither counter, so 5 and 15 together also prove that all
            // twenty requests got one of the two expected answers.
            if (reply.status == 201)
                ++created;
            else if (reply.status == 429)
                ++refused;
        });
    }
    // The threads work on locals of this test by reference, so they must end before the counters
    // are read and before the gateway goes away.
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(created.load(), 5);
    EXPECT_EQ(refused.load(), 15);
    ASSERT_TRUE(admin().exec("DELETE FROM auth.rate_counts").ok);
}

TEST(GatewayHostile, IdentityAccountsAreLimitedPerAddressAndHour)
{
    TestGatewayOptions options;
    options.identityAccountsPerHour = 3;
    const TestGateway limited(options);
    ASSERT_TRUE(admin().exec("DELETE FROM auth.rate_counts").ok);
    // The request is written out by hand so that exchangeFrom can send it from a chosen address,
    // which the limit depends on. The length of 2 is that of the body "{}".
    const QByteArray request =
        "POST /identity/v1/accounts HTTP/1.1\r\nHost: x\r\nConnection: close\r\napikey: " + limited.publicKey() +
        "\r\nContent-Length: 2\r\n\r\n{}";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(statusOf(exchangeFrom(QStringLiteral("127.0.0.6"), limited.port(), request)), 201) << i;
    // The fourth account from this address exceeds the limit of three, while the next address
    // starts with a full one.
    EXPECT_EQ(statusOf(exchangeFrom(QStringLiteral("127.0.0.6"), limited.port(), request)), 429);
    EXPECT_EQ(statusOf(exchangeFrom(QStringLiteral("127.0.0.7"), limited.port(), request)), 201);
    ASSERT_TRUE(admin().exec("DELETE FROM auth.rate_counts").ok);
}

TEST(GatewayHostile, InviteGuessesFromOneAddressShareABudgetAcrossAccounts)
{
    ASSERT_TRUE(admin().exec("DELETE FROM private.invite_attempts").ok);
    std::vector<Session> accounts;
    for (int i = 0; i < 3; ++i) {
        accounts.push_back(signIn());
        ASSERT_FALSE(accounts.back().accessToken.isEmpty());
    }
    const auto guess = [](const Session& session, const QByteArray& code) {
        // A valid session comes along with each guess, so 404 means a code that matches no group
        // and 429 a guess refused for its number.
        return statusOf(exchangeFrom(QStringLiteral("127.0.0.8"), gateway().port(),
                                     rpcRequest("join_trodboard_group", R"({"p_invite_code":")" + code + R"("})",
                                                gateway().publicKey(), session.accessToken)));
    };
    // Each account may miss five times; the address ten times, however many accounts it makes.
    for (int i = 0; i < 5; ++i) {
        // The codes run from ZZZ2 to ZZZ6 and YYY2 to YYY6, all different. Taking turns, both
        // accounts reach their limit of five and the address its limit of ten in the last round.
        EXPECT_EQ(guess(accounts[0], "ZZZ" + QByteArray::number(i + 2)), 404) << i;
        EXPECT_EQ(guess(accounts[1], "YYY" + QByteArray::number(i + 2)), 404) << i;
    }
    // The third account has not missed once, so only the address's total can refuse it.
    EXPECT_EQ(guess(accounts[2], "XXX2"), 429);
    // Ten and not eleven: the refused guess was not recorded as an attempt.
    EXPECT_EQ(scalar("SELECT count(*) FROM private.invite_attempts WHERE address = '127.0.0.8'"), QStringLiteral("10"));
    ASSERT_TRUE(admin().exec("DELETE FROM private.invite_attempts").ok);
}

TEST(GatewayHostile, ABurstOfGuessesCountsEveryOne)
{
    ASSERT_TRUE(admin().exec("DELETE FROM private.invite_attempts").ok);
    const Session guesser = signIn();
    std::atomic<int> missed = 0;
    std::vector<std::thread> clients;
    for (int i = 0; i < 16; ++i) {
        // `i` is captured by value because the loop moves on while the thread starts; by reference
        // two threads could build the same code.
        clients.emplace_back([&, i] {
            const QByteArray code = QByteArray("QQ") + char('A' + i) + 'B';
            const QByteArray body = R"({"p_invite_code":")" + code + R"("})";
            if (call("POST", "/rest/v1/rpc/join_trodboard_group", body, guesser.accessToken).status == 404)
                ++missed;
        });
    }
    for (std::thread& client : clients)
        client.join();
    // Sixteen guesses at once, from QQAB to QQPB, and exactly five may be told that they missed.
    // If the count were read and raised in separate steps, several threads could see the same
    // number and more than five would pass.
    EXPECT_EQ(missed.load(), 5);
    ASSERT_TRUE(admin().exec("DELETE FROM private.invite_attempts").ok);
}

TEST(GatewayHostile, NoRequestRunsPastTheStatementTimeOut)
{
    // A procedure that runs as long as it is asked stands for any statement that runs away.
    ASSERT_TRUE(admin()
                    .exec("CREATE FUNCTION public.linger_for_test(p_ms integer) RETURNS integer LANGUAGE plpgsql "
                          "STABLE AS $$ BEGIN PERFORM pg_sleep(p_ms / 1000.0); RETURN p_ms; END $$")
                    .ok);
    // The calls below carry the public key but no session, so the anonymous role must be allowed
    // to run the function.
    ASSERT_TRUE(admin().exec("GRANT EXECUTE ON FUNCTION public.linger_for_test(integer) TO anon").ok);
    TestGatewayOptions options;
    options.statementTimeoutMs = 300;
    const TestGateway bounded(options);
    const QList<QByteArray> headers{"apikey: " + bounded.publicKey(), "Content-Type: application/json"};
    QElapsedTimer timer;
    timer.start();
    // The call asks for ten times the time-out of 300 ms, so a gateway that did not cut it would
    // answer 200 after three seconds.
    const HttpReply cut = send(bounded.port(), "POST", "/rest/v1/rpc/linger_for_test", "{\"p_ms\":3000}", headers);
    const qint64 took = timer.elapsed();
    EXPECT_STATUS(cut, 504);
    EXPECT_EQ(cut.error(), QStringLiteral("timeout"));
    EXPECT_LT(took, 2000) << "the statement ran on past its time-out";
    // The bound is the request's own: work that fits is answered, and the pooled connection serves on.
    EXPECT_STATUS(send(bounded.port(), "POST", "/rest/v1/rpc/linger_for_test", "{\"p_ms\":10}", headers), 200);
    // In PostgreSQL 0 means no time-out.
    EXPECT_EQ(scalar("SELECT setting FROM pg_settings WHERE name = 'statement_timeout'"), QStringLiteral("0"));
    ASSERT_TRUE(admin().exec("DROP FUNCTION public.linger_for_test(integer)").ok);
}

TEST(GatewayHostile, AKeptAnswerIsNotServedPastTheCallersSignOut)
{
    TestGatewayOptions options;
    options.answerCacheMs = 60000;
    const TestGateway cached(options);
    const QByteArray key = cached.publicKey();
    const Session walker = signIn();
    const Session onlooker = signIn();
    const QString day = scalar("SELECT current_date::text");
    const QByteArray worldBoard = R"({"p_date":")" + day.toUtf8() + R"(","p_limit":100,"p_rank_by":"steps"})";
    const auto callAs = [&](const Session& session, const QByteArray& name, const QByteArray& body) {
        return send(
            cached.port(), "POST", "/rest/v1/rpc/" + name, body,
            {"apikey: " + key, "Authorization: Bearer " + session.accessToken, "Content-Type: application/json"});
    };
    // Both callers load both answers, so when the walker signs out there is a kept answer for each
    // procedure that could be handed over by mistake.
    for (const Session& s : {walker, onlooker}) {
        ASSERT_STATUS(callAs(s, "get_trodboard", worldBoard), 200);
        ASSERT_STATUS(callAs(s, "get_world_stats", "{}"), 200);
    }
    ASSERT_STATUS(send(cached.port(), "POST", "/auth/v1/logout", {},
                       {"apikey: " + key, "Authorization: Bearer " + walker.accessToken}),
                  204);
    // Both answers are kept for another minute, but not for a token whose session ended.
    EXPECT_STATUS(callAs(walker, "get_trodboard", worldBoard), 401);
    EXPECT_STATUS(callAs(walker, "get_world_stats", "{}"), 401);
    // The onlooker's session goes on, and so does their access: signing out ends one caller's
    // right to the answers.
    EXPECT_STATUS(callAs(onlooker, "get_trodboard", worldBoard), 200);
    EXPECT_STATUS(callAs(onlooker, "get_world_stats", "{}"), 200);
}

TEST(GatewayHostile, ABoardIsKeptOnceHoweverItsLengthAndStartAreWritten)
{
    // 120 members walked on a day of their own, the first of its month (whose month to date is the day).
    ASSERT_TRUE(admin()
                    .exec("CREATE TEMP TABLE kept_board AS SELECT gen_random_uuid() AS id, g AS n "
                          "FROM generate_series(1, 120) g")
                    .ok);
    // The temporary table exists only within the database session that created it, so these
    // statements depend on admin() keeping to one connection. It holds the 120 ids for the
    // inserts, the update and the clean-up.
    ASSERT_TRUE(admin().exec("INSERT INTO auth.users (id) SELECT id FROM kept_board").ok);
    ASSERT_TRUE(admin().exec("INSERT INTO trodboard_members (user_id) SELECT id FROM kept_board").ok);
    ASSERT_TRUE(admin()
                    .exec("INSERT INTO user_daily_stats (user_id, date, steps, distance, calories, flights_climbed) "
                          "SELECT id, '2021-06-01', 1000 + n, n * 0.5, 10, 1 FROM kept_board")
                    .ok);
    TestGatewayOptions options;
    options.answerCacheMs = 60000;
    const TestGateway cached(options);
    const QList<QByteArray> headers{"apikey: " + cached.publicKey(), "Content-Type: application/json"};
    // `arguments` is a piece of JSON that goes in after the comma, so each case can add or leave
    // out members without building a whole body.
    const auto board = [&](const QByteArray& arguments) {
        return send(cached.port(), "POST", "/rest/v1/rpc/get_trodboard",
                    R"({"p_date":"2021-06-01","p_rank_by":"steps",)" + arguments + '}', headers);
    };
    const HttpReply full = board(R"("p_limit":100)");
    ASSERT_STATUS(full, 200);
    // The counts are 1001 to 1120, so the hundred rows run from member 120 down to member 21 and
    // member 1 is not among them. The update below lifts member 1 to 99999, which would put it
    // first and shift every row of an answer computed afresh.
    const QJsonArray rows = full.json().array();
    ASSERT_EQ(rows.size(), 100);
    // A newcomer takes the lead; every way of asking for the same board is answered from what was kept.
    ASSERT_TRUE(admin()
                    .exec("UPDATE user_daily_stats SET steps = 99999 WHERE date = '2021-06-01' AND user_id = "
                          "(SELECT id FROM kept_board WHERE n = 1)")
                    .ok);
    const struct
    {
        QByteArray arguments;
        int rows;
    } cases[] = {
        {R"("p_limit":5)", 5},
        {R"("p_limit":1)", 1},
        {R"("p_limit":99)", 99},
        {R"("p_limit":150)", 100},
        {R"("p_limit":100,"p_start_date":"2021-06-01")", 100},
        {R"("p_limit":7,"p_start_date":null)", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.constData());
        const HttpReply reply = board(c.arguments);
        ASSERT_STATUS(reply, 200);
        const QJsonArray answered = reply.json().array();
        ASSERT_EQ(answered.size(), c.rows);
        // A shorter board must be the beginning of the full one, row by row. The request for 150
        // gets the same hundred rows, so a hundred is the most a board returns.
        for (int i = 0; i < c.rows; ++i)
            EXPECT_EQ(answered.at(i), rows.at(i)) << "row " << i;
    }
    // What the procedure refuses is still refused.
    EXPECT_STATUS(board(R"("p_limit":0)"), 400);
    // The kept rows could answer neither this nor a length of zero, and a length cut down to a
    // whole number would wrongly pass; the refusal has to hold although a board for this day is
    // kept.
    EXPECT_STATUS(board(R"("p_limit":2.5)"), 400);
    // The users are found through the temporary table, so it can be dropped only after they are
    // deleted.
    ASSERT_TRUE(admin().exec("DELETE FROM auth.users WHERE id IN (SELECT id FROM kept_board)").ok);
    ASSERT_TRUE(admin().exec("DROP TABLE kept_board").ok);
}

TEST(GatewayHostile, ABoardStartOtherThanTheFirstOfItsMonthIsRefusedBeforeItCosts)
{
    // A budget of two expensive calls: the refusals below take none of it.
    TestGatewayOptions options;
    options.expensivePerMinute = 2;
    const TestGateway budgeted(options);
    const QByteArray key = budgeted.publicKey();
    const Session member = signIn();
    const QString from = QStringLiteral("127.0.0.6");
    const auto board = [](const QByteArray& name, const QByteArray& start) {
        // The procedure for the caller's own row is called without a limit, so that member is
        // added for the board alone. `start` carries its own quotation marks.
        return R"({"p_date":"2026-05-10","p_rank_by":"steps",)" +
               QByteArray(name == "get_trodboard" ? R"("p_limit":100,)" : "") + R"("p_start_date":)" + start + '}';
    };
    for (const QByteArray& name : {QByteArrayLiteral("get_trodboard"), QByteArrayLiteral("get_trodboard_own_row")}) {
        // The dates cover the ways to miss: a later day of the month, the board's own day, the day
        // after it, and the first of the month before and of the month after. A check that only
        // asks for the first of some month would let the last two through.
        for (const QByteArray& start : {QByteArrayLiteral(R"("2026-05-02")"), QByteArrayLiteral(R"("2026-05-10")"),
                                        QByteArrayLiteral(R"("2026-05-11")"), QByteArrayLiteral(R"("2026-04-01")"),
                                        QByteArrayLiteral(R"("2026-06-01")")}) {
            SCOPED_TRACE((name + " from " + start).constData());
            const QByteArray answer =
                exchangeFrom(from, budgeted.port(), rpcRequest(name, board(name, start), key, member.accessToken));
            // Ten refusals meet a budget of two. If they were charged, the third would already be
            // a 429 instead of a 400.
            ASSERT_EQ(statusOf(answer), 400) << answer.constData();
            // The body starts after the blank line, four characters past its beginning. An answer
            // without one parses to an empty object, and the comparisons below then fail with an
            // empty text.
            const QJsonObject error = QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
            EXPECT_EQ(error.value(QStringLiteral("error")).toString(), QStringLiteral("invalid_start_date"));
            EXPECT_EQ(error.value(QStringLiteral("message")).toString(),
                      QStringLiteral("invalid_start_date: p_start_date must be the first day of the month of p_date"));
        }
    }
    // The month to date as the app asks for it is served, on the caller's untouched budget.
    EXPECT_EQ(statusOf(exchangeFrom(
                  from, budgeted.port(),
                  rpcRequest("get_trodboard", board("get_trodboard", R"("2026-05-01")"), key, member.accessToken))),
              200);
    EXPECT_EQ(
        statusOf(exchangeFrom(from, budgeted.port(),
                              rpcRequest("get_trodboard_own_row", board("get_trodboard_own_row", R"("2026-05-01")"),
                                         key, member.accessToken))),
        200);
}

namespace {

/// A procedure that holds its worker as long as it is asked: each of a flood's calls costs the gateway that long.
struct LingeringProcedure
{
    LingeringProcedure()
    {
        // The result goes into `ok` because GoogleTest's ASSERT macros cannot return from a
        // constructor. CREATE OR REPLACE copes with a function left by an interrupted run, and the
        // grant is not tried if the creation failed.
        ok = admin()
                 .exec("CREATE OR REPLACE FUNCTION public.linger_for_fairness(p_ms integer) RETURNS integer "
                       "LANGUAGE plpgsql STABLE AS $$ BEGIN PERFORM pg_sleep(p_ms / 1000.0); RETURN p_ms; END $$")
                 .ok &&
             admin().exec("GRANT EXECUTE ON FUNCTION public.linger_for_fairness(integer) TO anon").ok;
    }
    // The destructor also runs when an ASSERT leaves the test early. The tests declare this object
    // before their gateway, so the gateway is gone by the time the function is dropped.
    ~LingeringProcedure() { admin().exec("DROP FUNCTION IF EXISTS public.linger_for_fairness(integer)"); }
    // A copy would drop the function when it goes out of scope, while the other object's test
    // still calls it.
    LingeringProcedure(const LingeringProcedure&) = delete;
    LingeringProcedure& operator=(const LingeringProcedure&) = delete;
    bool ok = false;
};

/// A gateway that handles `running` calls of one address at once and keeps `waiting` more for their turn.
TestGatewayOptions sharing(int running, int waiting)
{
    TestGatewayOptions options;
    options.limits.runningPerAddress = running;
    options.limits.waitingPerAddress = waiting;
    return options;
}

QByteArray lingerFor(int ms, const QByteArray& key)
{
    return rpcRequest("linger_for_fairness", "{\"p_ms\":" + QByteArray::number(ms) + "}", key);
}

} // namespace

TEST(GatewayHostile, AFloodFromOneAddressDelaysAnothersCallOnlyBrieflyAndIsStillServed)
{
    const LingeringProcedure lingering;
    ASSERT_TRUE(lingering.ok);
    // Twelve clients of one address with two running leave ten waiting, far below 64, so every
    // call of the flood has to be served and none refused.
    const TestGateway gateway(sharing(2, 64));
    const QByteArray key = gateway.publicKey();
    // Twice as many connections as the gateway has workers and database connections, each call 800 ms.
    std::atomic<bool> stop{false};
    std::atomic<int> floodAnswered{0};
    std::atomic<int> floodOther{0};
    std::vector<std::thread> flood;
    for (int i = 0; i < 12; ++i) {
        flood.emplace_back([&] {
            while (!stop) {
                // With two running at once, a round of twelve calls takes six times 800 ms, or 4.8
                // seconds. The 15 seconds leave room for that wait, so a status of 0 would be a
                // real failure.
                const int status =
                    statusOf(exchangeFrom(QStringLiteral("127.0.0.20"), gateway.port(), lingerFor(800, key), 15000));
                // Both counters have the same type, so the conditional names one of them and the
                // increment applies to that counter itself.
                ++(status == 200 ? floodAnswered : floodOther);
            }
        });
    }
    // The flood gets time to take its running places and fill its queue; measured earlier, the
    // other address might find an idle gateway.
    QThread::msleep(400);
    qint64 longest = 0;
    for (int call = 0; call < 5; ++call) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray answer = exchangeFrom(QStringLiteral("127.0.0.21"), gateway.port(), lingerFor(1, key));
        // The slowest of the five calls decides, since an average could hide a single call stuck
        // behind the flood.
        longest = std::max(longest, timer.elapsed());
        EXPECT_EQ(statusOf(answer), 200) << answer.toStdString();
    }
    // Each thread finishes the call it is in before it sees the flag, and must be joined before
    // the counters are read and the gateway is destroyed.
    stop = true;
    for (auto& thread : flood)
        thread.join();
    // Behind a flood call on its loop or its database connection the person would wait up to 800 ms.
    EXPECT_LT(longest, 400) << "another address's call waited behind the flood";
    EXPECT_GT(floodAnswered.load(), 0) << "the flood is served its share";
    EXPECT_EQ(floodOther.load(), 0) << "within its share nothing of the flood is refused";
}

TEST(GatewayHostile, PastItsShareAFlooderIsToldToComeBackAndOthersAreServed)
{
    const LingeringProcedure lingering;
    ASSERT_TRUE(lingering.ok);
    const TestGateway gateway(sharing(1, 2));
    const QByteArray key = gateway.publicKey();
    // Eight calls at once from one address: one runs, two wait, the rest are told to come back.
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < 8; ++i) {
        sockets.push_back(connectFrom(QStringLiteral("127.0.0.22"), gateway.port()));
        ASSERT_TRUE(sockets.back());
        // The calls are written without reading any answer, so all eight are with the gateway
        // together. What it says meanwhile waits in the sockets until the loop below collects it.
        sockets.back()->write(lingerFor(600, key));
        sockets.back()->waitForBytesWritten(2000);
    }
    // Another address meanwhile is answered at once.
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(statusOf(exchangeFrom(QStringLiteral("127.0.0.23"), gateway.port(), lingerFor(1, key))), 200);
    EXPECT_LT(timer.elapsed(), 500);
    int answered = 0;
    int refused = 0;
    for (const auto& socket : sockets) {
        // Nothing is sent here, only read. The calls served run one after another, ending after
        // about 600, 1200 and 1800 ms, well within the five seconds for each socket.
        const QByteArray answer = exchange(*socket, {}, 5000);
        const int status = statusOf(answer);
        if (status == 429) {
            ++refused;
            // The line endings on both sides pin the value: without the one behind it, a wait of
            // 10 seconds would match as well.
            EXPECT_TRUE(answer.contains("\r\nRetry-After: 1\r\n")) << answer.toStdString();
            EXPECT_TRUE(answer.contains("\"error\":\"rate_limited\"")) << answer.toStdString();
        } else {
            EXPECT_EQ(status, 200) << answer.toStdString();
            ++answered;
        }
    }
    // One running and two waiting make three answers, and the other five of the eight are refused.
    // The counts do not depend on which of the sockets got through.
    EXPECT_EQ(answered, 3);
    EXPECT_EQ(refused, 5);
}

TEST(GatewayHostile, ACallWhoseClientLeftBeforeItsTurnCostsNothing)
{
    const LingeringProcedure lingering;
    ASSERT_TRUE(lingering.ok);
    const TestGateway gateway(sharing(1, 16));
    const QByteArray key = gateway.publicKey();
    const auto running = connectFrom(QStringLiteral("127.0.0.24"), gateway.port());
    ASSERT_TRUE(running);
    running->write(lingerFor(600, key));
    running->waitForBytesWritten(2000);
    // The first call must hold the address's single running place before the others arrive, or one
    // of them could take it.
    QThread::msleep(100);
    // Four more calls wait behind it, and their clients hang up.
    for (int i = 0; i < 4; ++i) {
        const auto left = connectFrom(QStringLiteral("127.0.0.24"), gateway.port());
        ASSERT_TRUE(left);
        left->write(lingerFor(600, key));
        left->waitForBytesWritten(2000);
        // The pause lets the call reach the queue before its client hangs up; an immediate abort
        // could throw the request away before the gateway ever saw it.
        QThread::msleep(20);
        left->abort();
    }
    QElapsedTimer timer;
    timer.start();
    // The call comes from the same address, so it has to wait its turn. Some 180 ms have passed,
    // which leaves about 420 of the running call; four abandoned calls would add 2400 and break
    // the limit of 1500.
    EXPECT_EQ(statusOf(exchangeFrom(QStringLiteral("127.0.0.24"), gateway.port(), lingerFor(1, key))), 200);
    // Served after the running call, not after four more of 600 ms that nobody waits for.
    EXPECT_LT(timer.elapsed(), 1500);
    // The first client never left, so its answer must still arrive: dropping the calls behind it
    // may not touch the one that runs.
    EXPECT_EQ(statusOf(exchange(*running, {}, 3000)), 200);
}
