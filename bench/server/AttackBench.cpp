// The gateway under attack, in the same run as it is quiet: a signed-in person's board while anonymous callers
// from four addresses flood it with range boards (the person's 99th percentile against the quiet one), and the
// primary's calls while the hot standby that serves the reads is stopped (none may wait a second).
//
// The attackers stand for remote machines: each of their connections comes from an address of its own four
// (127.0.0.10-13, as the gateway sees it), their client is a plain socket loop, and its threads run on a third
// of the cores, away from the database, the gateways and the person's client, so that the flood costs the
// server what it would cost it from outside (reading, refusing, answering) and not the CPU of its client.
#include "bench/support/Bench.h"
#include "server/sql/Migrations.h"
#include "server/tool/SeedDemo.h"
#include "tests/server/ClusterProcesses.h"
#include "tests/support/GatewayProcess.h"
#include "tests/support/PgCluster.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vexlo;

namespace {

#ifdef VEXLO_SERVER_PROGRAM
const QString kServerProgram = QStringLiteral(VEXLO_SERVER_PROGRAM);
#else
const QString kServerProgram;
#endif

constexpr int kFloodAddresses = 4;
constexpr int kFloodConnectionsPerAddress = 12;
constexpr int kReadWorkers = 8;

int members()
{
    return bench::smokeRun() ? 200 : 10000;
}
double loadSeconds()
{
    return bench::smokeRun() ? 1.0 : 5.0;
}

QString today()
{
    return QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);
}

/// The machine's cores split in two: the flood's client on a third of them, everything else (the database, the
/// gateways, the person's client) on the rest. Without enough cores to split, everything shares them all.
struct Cores
{
    cpu_set_t servers;
    cpu_set_t flood;

    Cores()
    {
        cpu_set_t all;
        CPU_ZERO(&all);
        sched_getaffinity(0, sizeof all, &all);
        std::vector<int> ids;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &all))
                ids.push_back(cpu);
        }
        servers = flood = all;
        const int n = int(ids.size());
        if (n < 6)
            return;
        CPU_ZERO(&servers);
        CPU_ZERO(&flood);
        for (int i = 0; i < n; ++i)
            CPU_SET(ids[size_t(i)], i >= n - n / 3 ? &flood : &servers);
    }
};

const Cores& cores()
{
    static const Cores split;
    return split;
}

/// The calling thread runs on `set` while this lives (a process started meanwhile inherits it).
class PinnedThread
{
public:
    explicit PinnedThread(const cpu_set_t& set)
    {
        pthread_getaffinity_np(pthread_self(), sizeof before_, &before_);
        pthread_setaffinity_np(pthread_self(), sizeof set, &set);
    }
    ~PinnedThread() { pthread_setaffinity_np(pthread_self(), sizeof before_, &before_); }
    PinnedThread(const PinnedThread&) = delete;
    PinnedThread& operator=(const PinnedThread&) = delete;

private:
    cpu_set_t before_;
};

/// An attacker's kept-alive connection from a loopback address of its own: a request written whole, the
/// answer read to its Content-Length. A closed or broken connection is opened again on the next request.
class AttackerConnection
{
public:
    AttackerConnection(QByteArray source, int port) : source_(std::move(source)), port_(port) {}
    ~AttackerConnection() { close(); }
    AttackerConnection(const AttackerConnection&) = delete;
    AttackerConnection& operator=(const AttackerConnection&) = delete;

    /// The answer's status, or 0 when none came.
    int post(const QByteArray& target, const QByteArray& body, const QByteArray& headers)
    {
        if (fd_ < 0 && !open())
            return 0;
        const QByteArray request =
            "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
            "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        if (::send(fd_, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != ssize_t(request.size())) {
            close();
            return 0;
        }
        buffer_.clear();
        qsizetype headEnd = -1;
        while ((headEnd = buffer_.indexOf("\r\n\r\n")) < 0) {
            if (!receive())
                return 0;
        }
        const int status = buffer_.mid(9, 3).toInt();
        const qsizetype lengthAt = buffer_.left(headEnd).toLower().indexOf("content-length:");
        const qsizetype length =
            lengthAt < 0
                ? 0
                : buffer_.mid(lengthAt + 15, buffer_.indexOf("\r\n", lengthAt) - lengthAt - 15).trimmed().toLongLong();
        while (buffer_.size() < headEnd + 4 + length) {
            if (!receive())
                return 0;
        }
        if (buffer_.left(headEnd).toLower().contains("connection: close"))
            close();
        return status;
    }

private:
    bool open()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, source_.constData(), &local.sin_addr);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(quint16(port_));
        remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        const timeval wait{15, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
            ::connect(fd_, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0) {
            close();
            return false;
        }
        return true;
    }

    bool receive()
    {
        char chunk[16384];
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
        if (got <= 0) {
            close();
            return false;
        }
        buffer_.append(chunk, qsizetype(got));
        return true;
    }

    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    QByteArray source_;
    int port_;
    int fd_ = -1;
    QByteArray buffer_;
};

/// A primary with demo members, its hot standby, and two gateways: one on the primary alone with its defaults
/// but no per-caller budget (the flood's cost is the point, not its refusal), one reading from the standby whose
/// readers and writer share an address and no share of it (what is measured there is the standby's hold on the
/// primary's calls). Made once, on first use.
struct Attacked
{
    test::PgCluster primary;
    test::PgCluster standby;
    QTemporaryDir dir;
    std::unique_ptr<test::GatewayProcess> flooded;
    std::unique_ptr<test::GatewayProcess> replicated;
    QByteArray floodKey;
    QByteArray replicaKey;
    test::SignedInUser person;
    test::SignedInUser writer;
    QString error;

    Attacked()
    {
        // The database and the gateways, and every backend they start, run on the servers' cores.
        const PinnedThread onServers(cores().servers);
        if (kServerProgram.isEmpty()) {
            error = QStringLiteral("vexlo-server is not part of this build");
            return;
        }
        if (!primary.start(200)) {
            error = primary.error();
            return;
        }
        test::PgClient admin(primary.superuserConnInfo());
        const server::MigrationOutcome migrated = server::applyMigrations(admin.handle());
        if (!migrated.ok || !primary.enableAuthenticator()) {
            error = migrated.ok ? primary.error() : migrated.error;
            return;
        }
        const server::SeedOutcome seeded =
            server::seedDemoMembers(admin.handle(), members(), QDateTime::currentDateTimeUtc().date());
        if (!seeded.ok) {
            error = seeded.error;
            return;
        }
        admin.exec("VACUUM ANALYZE");
        admin.exec("CHECKPOINT");
        if (!standby.startStandbyOf(primary, 200)) {
            error = standby.error();
            return;
        }
        flooded = std::make_unique<test::GatewayProcess>(kServerProgram, primary.authenticatorConnInfo(),
                                                         dir.filePath(QStringLiteral("flooded")));
        flooded->setExtraArguments({QStringLiteral("--expensive-calls-per-minute"), QStringLiteral("0"),
                                    QStringLiteral("--max-connections-per-address"), QStringLiteral("0")});
        replicated = std::make_unique<test::GatewayProcess>(kServerProgram, primary.authenticatorConnInfo(),
                                                            dir.filePath(QStringLiteral("replicated")));
        replicated->setExtraArguments({QStringLiteral("--read-database"),
                                       QString::fromUtf8(standby.authenticatorConnInfo()),
                                       QStringLiteral("--expensive-calls-per-minute"), QStringLiteral("0"),
                                       QStringLiteral("--max-connections-per-address"), QStringLiteral("0"),
                                       QStringLiteral("--max-requests-per-address"), QStringLiteral("0")});
        if (!flooded->start() || !replicated->start()) {
            error = flooded->error() + replicated->error();
            return;
        }
        floodKey = flooded->publicKey();
        replicaKey = replicated->publicKey();
        person = test::signInNewUser(flooded->baseUrl(), floodKey, QStringLiteral("Bench Walker"));
        writer = test::signInNewUser(replicated->baseUrl(), replicaKey, QStringLiteral("Bench Writer"));
        if (!person.error.isEmpty() || !writer.error.isEmpty())
            error = person.error + writer.error;
    }
};

Attacked& attacked()
{
    static Attacked instance;
    return instance;
}

QByteArray board(int limit, const QString& start = {})
{
    QJsonObject arguments{{QStringLiteral("p_date"), today()},
                          {QStringLiteral("p_limit"), limit},
                          {QStringLiteral("p_rank_by"), QStringLiteral("steps")}};
    if (!start.isEmpty())
        arguments.insert(QStringLiteral("p_start_date"), start);
    return QJsonDocument(arguments).toJson(QJsonDocument::Compact);
}

/// The signed-in person loads the world board of the day back to back for the load's time; the 99th
/// percentile of their waits in seconds, or nothing when an answer failed.
std::optional<double> personsP99(QString* error)
{
    Attacked& a = attacked();
    const PinnedThread besideServers(cores().servers);
    const test::HttpHeaders headers{{"apikey", a.floodKey}, {"Authorization", "Bearer " + a.person.accessToken}};
    std::vector<double> waits;
    QElapsedTimer span;
    span.start();
    while (span.elapsed() < qint64(loadSeconds() * 1000)) {
        QElapsedTimer one;
        one.start();
        const test::HttpReply reply = test::httpRequest(
            "POST", a.flooded->baseUrl() + QStringLiteral("/rest/v1/rpc/get_trodboard"), board(100), headers);
        if (reply.status != 200) {
            *error = QStringLiteral("the person's board answered %1: %2").arg(reply.status).arg(reply.error);
            return std::nullopt;
        }
        waits.push_back(double(one.nsecsElapsed()) / 1e9);
    }
    std::sort(waits.begin(), waits.end());
    return waits[std::min(waits.size() - 1, size_t(double(waits.size()) * 0.99))];
}

void BM_PersonsBoardQuiet(benchmark::State& state)
{
    if (!attacked().error.isEmpty()) {
        state.SkipWithError(qPrintable(attacked().error));
        return;
    }
    for (auto _ : state) {
        QString error;
        const std::optional<double> p99 = personsP99(&error);
        if (!p99) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.SetIterationTime(*p99);
    }
}

/// An attacker's next board: by turns a range that starts inside a month (refused, or summed where it is not),
/// and a month-to-date board of another day with another length, so that no two calls in a row share a kept
/// answer.
QByteArray attackersBoard(const QDate& day, int address, qint64 call)
{
    const QDate date = day.addDays(-int((call * 7 + address * 53) % 365));
    const int limit = 1 + int((call * 13 + address) % 100);
    QJsonObject arguments{{QStringLiteral("p_date"), date.toString(Qt::ISODate)},
                          {QStringLiteral("p_limit"), limit},
                          {QStringLiteral("p_rank_by"), QStringLiteral("steps")}};
    const QDate start = call % 2 == 0 ? date.addDays(-1 - int(call % 20)) : QDate(date.year(), date.month(), 1);
    if (start != date)
        arguments.insert(QStringLiteral("p_start_date"), start.toString(Qt::ISODate));
    return QJsonDocument(arguments).toJson(QJsonDocument::Compact);
}

void BM_PersonsBoardUnderRangeFlood(benchmark::State& state)
{
    if (!attacked().error.isEmpty()) {
        state.SkipWithError(qPrintable(attacked().error));
        return;
    }
    Attacked& a = attacked();
    const QDate day = QDateTime::currentDateTimeUtc().date();
    const QByteArray headers = "apikey: " + a.floodKey + "\r\nAuthorization: Bearer " + a.floodKey + "\r\n";
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::atomic<qint64> calls{0};
        std::atomic<qint64> refused{0}; // 429: past the address's share
        std::atomic<qint64> failed{0};  // no answer at all
        std::vector<std::thread> flood;
        for (int address = 0; address < kFloodAddresses; ++address) {
            for (int c = 0; c < kFloodConnectionsPerAddress; ++c) {
                flood.emplace_back([&, address, c] {
                    const PinnedThread onFloodCores(cores().flood);
                    AttackerConnection connection(QByteArray("127.0.0.") + QByteArray::number(10 + address),
                                                  a.flooded->port());
                    for (qint64 i = c; !stop; i += kFloodConnectionsPerAddress) {
                        const int status =
                            connection.post("/rest/v1/rpc/get_trodboard", attackersBoard(day, address, i), headers);
                        ++calls;
                        if (status == 429)
                            ++refused;
                        else if (status == 0)
                            ++failed;
                    }
                });
            }
        }
        QString error;
        const std::optional<double> p99 = personsP99(&error);
        stop = true;
        for (auto& thread : flood)
            thread.join();
        if (!p99) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.SetIterationTime(*p99);
        state.counters["flood_calls"] = double(calls.load());
        state.counters["flood_429"] = double(refused.load());
        state.counters["flood_unanswered"] = double(failed.load());
    }
}

/// While readers call the replica, the writer's uploads to the primary back to back; the longest wait in
/// seconds, or nothing when an upload failed.
std::optional<double> longestPrimaryCall(QString* error)
{
    Attacked& a = attacked();
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int r = 0; r < kReadWorkers; ++r) {
        readers.emplace_back([&] {
            const test::HttpHeaders headers{{"apikey", a.replicaKey}, {"Authorization", "Bearer " + a.replicaKey}};
            while (!stop)
                test::httpRequest("POST", a.replicated->baseUrl() + QStringLiteral("/rest/v1/rpc/get_trodboard"),
                                  board(100), headers, 30000);
        });
    }
    const test::HttpHeaders headers{{"apikey", a.replicaKey},
                                    {"Authorization", "Bearer " + a.writer.accessToken},
                                    {"Prefer", "resolution=merge-duplicates"}};
    double longest = 0;
    QElapsedTimer span;
    span.start();
    for (int i = 0; span.elapsed() < qint64(loadSeconds() * 1000); ++i) {
        const QJsonArray rows{QJsonObject{{QStringLiteral("user_id"), a.writer.userId},
                                          {QStringLiteral("date"), today()},
                                          {QStringLiteral("steps"), 1000 + i},
                                          {QStringLiteral("distance"), 0.7},
                                          {QStringLiteral("calories"), 40.0},
                                          {QStringLiteral("flights_climbed"), 1}}};
        QElapsedTimer one;
        one.start();
        const test::HttpReply reply = test::httpRequest(
            "POST", a.replicated->baseUrl() + QStringLiteral("/rest/v1/user_daily_stats?on_conflict=user_id,date"),
            QJsonDocument(rows).toJson(QJsonDocument::Compact), headers, 30000);
        longest = std::max(longest, double(one.nsecsElapsed()) / 1e9);
        if (reply.status != 201) {
            *error = QStringLiteral("an upload answered %1: %2").arg(reply.status).arg(reply.error);
            break;
        }
    }
    stop = true;
    for (auto& thread : readers)
        thread.join();
    if (!error->isEmpty())
        return std::nullopt;
    return longest;
}

void BM_PrimaryCallsBesideAHungReplica(benchmark::State& state)
{
    if (!attacked().error.isEmpty()) {
        state.SkipWithError(qPrintable(attacked().error));
        return;
    }
    for (auto _ : state) {
        QString error;
        std::optional<double> longest;
        {
            const test::StoppedCluster stopped(attacked().standby);
            longest = longestPrimaryCall(&error);
        }
        if (!longest) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.SetIterationTime(*longest);
        if (!bench::smokeRun())
            bench::addLimit(QStringLiteral("server_hung_replica_longest_primary_call"), *longest * 1000,
                            QStringLiteral("ms"), 1000);
    }
}

QString registerOnce(const char* name, void (*function)(benchmark::State&))
{
    benchmark::RegisterBenchmark(name, function)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    return QStringLiteral("%1/iterations:1/manual_time").arg(QLatin1String(name));
}

const bool registered = [] {
    const QString quiet = registerOnce("BM_PersonsBoardQuiet", BM_PersonsBoardQuiet);
    const QString flooded = registerOnce("BM_PersonsBoardUnderRangeFlood", BM_PersonsBoardUnderRangeFlood);
    registerOnce("BM_PrimaryCallsBesideAHungReplica", BM_PrimaryCallsBesideAHungReplica);
    bench::addGoal(QStringLiteral("server_range_flood_persons_board_p99"), flooded, quiet, 2.0);
    return true;
}();

} // namespace
