// The HTTP layer: framing, limits decided before the body is read, keep-alive, unknown endpoints.
#include "GatewayTestEnvironment.h"

#include <QJsonArray>
#include <QTcpSocket>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace vexlo::test;

// Drives the test gateway at the level of bytes and connections, and checks the status line, the
// error body and whether the connection stays open. Tests that need framing an ordinary client
// would not send go through sendRaw or a QTcpSocket of their own; the others use call and
// callJson. Two tests read the gateway's log: they clear g_logLines, install captureMessage as
// Qt's message handler, make their calls, and put the previous handler back before asserting
// anything. The last test sends calls from several threads at once and counts the good answers.
TEST(GatewayHttp, OversizedBodiesAreRefusedFromTheirLength)
{
    struct Case
    {
        const char* name;
        QByteArray target;
        qint64 length;
        int status;
    };
    // Each length is one byte past its limit: 1,048,577 for a REST call and 5,242,881 for a stored
    // object. The limit depends on the target, so both kinds of path are tried.
    const Case cases[] = {
        {"JSON over 1 MB", "/rest/v1/user_daily_stats", 1024 * 1024 + 1, 413},
        {"object over 5 MB", "/storage/v1/object/avatars/x/a.png", 5 * 1024 * 1024 + 1, 413},
    };
    for (const Case& c : cases) {
        // Only the head is sent: the answer must come without the server waiting for the body.
        const QByteArray head = "POST " + c.target + " HTTP/1.1\r\nHost: x\r\napikey: " + gateway().publicKey() +
                                "\r\nContent-Length: " + QByteArray::number(c.length) + "\r\n\r\n";
        const QByteArray answer = sendRaw(gateway().port(), head);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 " + QByteArray::number(c.status)))
            << c.name << ": " << answer.constData();
        EXPECT_TRUE(answer.contains("payload_too_large")) << c.name;
    }
}

TEST(GatewayHttp, MalformedRequestsAreRefused)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QByteArray status;
    };
    // The bodies of the odd lengths are two bytes long, so a lenient parser that took "+2" or
    // "0x2" for 2 would find a complete request. The 400 therefore comes from the spelling. No
    // case sends an apikey, so framing is judged without one.
    const Case cases[] = {
        {"no version", "GET /rest/v1/profiles\r\n\r\n", "400"},
        {"relative target", "GET rest/v1/profiles HTTP/1.1\r\n\r\n", "400"},
        {"bad length", "POST /rest/v1/profiles HTTP/1.1\r\nContent-Length: -3\r\n\r\n", "400"},
        {"signed length", "POST /rest/v1/profiles HTTP/1.1\r\nContent-Length: +2\r\n\r\n{}", "400"},
        {"length with a space inside", "POST /rest/v1/profiles HTTP/1.1\r\nContent-Length: 1 2\r\n\r\n{}", "400"},
        {"length in hexadecimal", "POST /rest/v1/profiles HTTP/1.1\r\nContent-Length: 0x2\r\n\r\n{}", "400"},
        {"two lengths", "POST /rest/v1/profiles HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}", "400"},
        {"chunked", "POST /rest/v1/profiles HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", "411"},
        {"huge header", "GET / HTTP/1.1\r\nX-Filler: " + QByteArray(20000, 'a') + "\r\n\r\n", "431"},
    };
    for (const Case& c : cases) {
        const QByteArray answer = sendRaw(gateway().port(), c.bytes);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 " + c.status)) << c.name << ": " << answer.left(200).constData();
    }
}

TEST(GatewayHttp, KeepAliveServesSeveralRequestsOnOneConnection)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, gateway().port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    // The filter matches no profile, so a complete answer ends in an empty array. The loops below
    // use "[]" after the blank line as the sign that a body has arrived.
    const QByteArray request =
        "GET /rest/v1/profiles?select=id&id=eq.00000000-0000-4000-8000-000000000000 HTTP/1.1\r\nHost: x\r\napikey: " +
        gateway().publicKey() + "\r\n\r\n";
    // Two requests written at once: the second waits for the first, and both are answered in order.
    socket.write(request + request);
    QByteArray answer;
    // Answers may arrive in pieces or both in one read, so status lines are counted over all bytes
    // gathered so far. A silence of five seconds ends the loop and leaves the counts to fail.
    while (answer.count("HTTP/1.1 200") < 2 && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    EXPECT_EQ(answer.count("HTTP/1.1 200"), 2) << answer.constData();
    EXPECT_EQ(answer.count("\r\n\r\n[]"), 2) << answer.constData();
    // Each next request sent the moment its answer arrives, as a busy client does, then one that ends the
    // connection: every one is answered, and the last one's connection closes.
    for (int round = 0; round < 30; ++round) {
        const bool last = round == 29;
        // The replacement is made on a copy, so request keeps its form for the other rounds.
        socket.write(last ? QByteArray(request).replace("Host: x\r\n", "Host: x\r\nConnection: close\r\n") : request);
        // A fresh buffer for each round: bytes left over from an earlier answer would come first
        // and fail the startsWith check.
        QByteArray next;
        while (!next.contains("\r\n\r\n[]") && socket.waitForReadyRead(5000))
            next += socket.readAll();
        ASSERT_TRUE(next.startsWith("HTTP/1.1 200")) << "round " << round << ": " << next.constData();
        // Checked both ways: rounds 0 to 28 must not announce a close, and round 29 must.
        EXPECT_EQ(next.contains("Connection: close"), last) << "round " << round;
    }
    // The close may already have been handled while the last answer was read. waitForDisconnected
    // returns false on a socket that is already unconnected, so the state is asked first.
    EXPECT_TRUE(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(5000));
}

TEST(GatewayHttp, UnknownEndpointsAndMethods)
{
    EXPECT_STATUS(call("GET", "/rest/v2/profiles"), 404);
    EXPECT_STATUS(call("GET", "/nothing"), 404);
    // From here to the token call the path is known and the method is wrong, which gives 405; the
    // two unknown paths above give 404.
    EXPECT_STATUS(call("GET", "/rest/v1/rpc/get_world_stats"), 405);
    EXPECT_STATUS(call("PUT", "/rest/v1/profiles"), 405);
    EXPECT_STATUS(call("GET", "/auth/v1/token"), 405);
    const HttpReply reply = call("GET", "/rest/v1/no_such_table");
    EXPECT_STATUS(reply, 404);
    const QJsonObject body = reply.json().object();
    EXPECT_TRUE(body.contains(QStringLiteral("code")) && body.contains(QStringLiteral("message")) &&
                body.contains(QStringLiteral("error")))
        << reply.body.constData();
}

namespace {

// Qt runs a message handler on the thread that logs, so the list is locked on both the writing and
// the reading side.
std::mutex g_logMutex;
QStringList g_logLines;

// Keeps the text and drops type and context. Nothing is passed on to the previous handler, so
// messages are not printed while this one is installed.
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::lock_guard lock(g_logMutex);
    g_logLines.append(message);
}

} // namespace

TEST(GatewayHttp, LogLinesNameNoTokenSecretOrInviteCode)
{
    g_logLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    // These calls put each kind of hidden value through the gateway while the log is captured: an
    // account secret, both tokens, an invite code and a filter value.
    const HttpReply account = call("POST", "/identity/v1/accounts", "{}");
    const QString secret = account.json().object().value(QStringLiteral("account_secret")).toString();
    const Session session = signIn();
    const HttpReply created =
        callJson("POST", "/rest/v1/rpc/create_trodboard_group",
                 QJsonObject{{QStringLiteral("p_name"), QStringLiteral("Log check")}}, session.accessToken);
    const QString code = created.json().array().at(0).toObject().value(QStringLiteral("invite_code")).toString();
    const HttpReply preview = callJson("POST", "/rest/v1/rpc/get_trodboard_group_preview",
                                       QJsonObject{{QStringLiteral("p_invite_code"), code}});
    const HttpReply filtered = call("GET", "/rest/v1/profiles?select=id&display_name=eq.private-filter-value");
    // Restored before the first ASSERT, because a failed ASSERT leaves the function at once and
    // would keep captureMessage installed for later tests.
    qInstallMessageHandler(previous);

    ASSERT_STATUS(account, 201);
    // An empty string counts as contained in any line, so the values must be real before they are
    // searched for.
    ASSERT_FALSE(session.accessToken.isEmpty());
    ASSERT_EQ(code.size(), 4) << created.body.constData();
    EXPECT_STATUS(preview, 200);
    EXPECT_STATUS(filtered, 200);
    std::lock_guard lock(g_logMutex);
    // Shows that the capture worked: with an empty list the loops below would pass without
    // checking anything.
    EXPECT_FALSE(g_logLines.filter(QStringLiteral("/auth/v1/token 200")).isEmpty())
        << g_logLines.join('\n').toStdString();
    const QStringList secrets{secret, QString::fromLatin1(session.accessToken),
                              QString::fromLatin1(session.refreshToken), QString::fromLatin1(gateway().publicKey()),
                              QStringLiteral("private-filter-value")};
    for (const QString& line : std::as_const(g_logLines)) {
        for (const QString& hidden : secrets)
            EXPECT_FALSE(line.contains(hidden)) << line.toStdString();
        // Four characters can turn up by chance inside an id or another word, so the code counts
        // as leaked only after a space, a slash or a quote. For ABCD, "/ABCD" fails and "xABCD"
        // does not.
        EXPECT_FALSE(line.contains(QLatin1Char(' ') + code) || line.contains(QLatin1Char('/') + code) ||
                     line.contains(QLatin1Char('"') + code))
            << line.toStdString();
    }
}

TEST(GatewayHttp, ALogLineKeepsItsFieldsWhateverThePathHolds)
{
    g_logLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    // Decoded, these would put a fake status, a new line and a fake entry into the log.
    const HttpReply reply = call("GET", "/rest/v1/x%20200%201ms%0A%5BGateway%5D%20GET%20%2Fadmin%20200");
    qInstallMessageHandler(previous);
    EXPECT_STATUS(reply, 404);
    std::lock_guard lock(g_logMutex);
    const QStringList lines = g_logLines.filter(QStringLiteral("/rest/v1/x"));
    ASSERT_EQ(lines.size(), 1) << g_logLines.join('\n').toStdString();
    // Decoded, the path would bring five more spaces and split the line into ten fields instead of
    // five.
    const QStringList fields = lines[0].split(QLatin1Char(' '));
    ASSERT_EQ(fields.size(), 5) << lines[0].toStdString();
    EXPECT_EQ(fields[2], QStringLiteral("/rest/v1/x%20200%201ms%0A%5BGateway%5D%20GET%20%2Fadmin%20200"));
    EXPECT_EQ(fields[3], QStringLiteral("404"));
    EXPECT_EQ(lines[0].count(QStringLiteral("[Gateway]")), 1);
}

TEST(GatewayHttp, ParallelRequestsAreAllAnswered)
{
    const Session session = signIn();
    // Must come before any thread starts: leaving the function with a joinable std::thread in the
    // vector would end the whole program.
    ASSERT_FALSE(session.accessToken.isEmpty());
    // More clients than the test gateway has threads and database connections: the rest wait their turn.
    constexpr int kClients = 10;
    constexpr int kEach = 8;
    std::vector<std::thread> clients;
    std::atomic<int> answered = 0;
    for (int c = 0; c < kClients; ++c) {
        // c is copied because the loop goes on changing it. The session and the counter are shared
        // by reference, which holds because the threads are joined before either goes out of
        // scope.
        clients.emplace_back([&session, &answered, c] {
            for (int i = 0; i < kEach; ++i) {
                // Neighbouring clients start on different procedures: client 0 begins with
                // get_world_stats and client 1 with list_my_trodboard_groups, so both kinds run
                // side by side.
                const QByteArray target =
                    (c + i) % 2 == 0 ? "/rest/v1/rpc/get_world_stats" : "/rest/v1/rpc/list_my_trodboard_groups";
                if (call("POST", target, "{}", session.accessToken).status == 200)
                    ++answered;
            }
        });
    }
    for (std::thread& client : clients)
        client.join();
    // 10 clients with 8 calls each make 80; an answer with any other status is missing from the
    // count.
    EXPECT_EQ(answered.load(), kClients * kEach);
}
