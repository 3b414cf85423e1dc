// vexlo-server: serves the gateway, migrates the database, prints the public key.
#include "server/gateway/Gateway.h"
#include "server/gateway/HttpServer.h"
#include "server/gateway/Keys.h"
#include "server/gateway/PgPool.h"
#include "server/sql/Migrations.h"
#include "server/tool/SeedDemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace vexlo::server;

// Sizes the main pool, the read pool and the server's workers alike, so a worker does not queue
// for a connection. Changing it moves all three.
constexpr int kConnections = 24;
/// Event loops that only read and write; the requests are handled on one worker per database connection.
constexpr int kLoops = 8;

// Messages go to standard error, which leaves standard output to results such as the `listening`
// line and the public key.
void printError(const QString& text)
{
    std::fprintf(stderr, "vexlo-server: %s\n", text.toLocal8Bit().constData());
}

/// `--name value` pairs after the subcommand; positional words in `positional`.
struct Options
{
    std::map<QString, QString> named;
    QStringList positional;

    // An absent option and one given as an empty text look the same here, so callers test with
    // `isEmpty`.
    [[nodiscard]] QString value(const QString& name) const
    {
        const auto it = named.find(name);
        return it == named.end() ? QString() : it->second;
    }
};

// Answers nullopt after printing the reason, so the caller only has to turn it into exit code 2. A
// name given twice keeps its last value.
std::optional<Options> parseOptions(const QStringList& arguments)
{
    Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.startsWith(QLatin1String("--"))) {
            if (i + 1 >= arguments.size()) {
                printError(QStringLiteral("%1 needs a value").arg(argument));
                return std::nullopt;
            }
            // The word after a name is its value whatever it looks like: in `--database --listen`,
            // `--listen` becomes the value. The increment steps over it so that it is not read
            // again as an option.
            options.named[argument.mid(2)] = arguments[++i];
        } else {
            options.positional.append(argument);
        }
    }
    return options;
}

// Carries a stop signal into the event loop: `onStopSignal` writes to end 1 and the notifier in
// `serve` watches end 0. Both stay -1 until `serve` makes the pipe.
int g_signalPipe[2] = {-1, -1};

// Runs in signal context, where Qt calls are not allowed but `write` is. One byte is enough to
// wake the notifier, and a failed write has nowhere to be reported.
void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

/// A signing secret: from the environment setting `variable` when set, else from `--<option> FILE`, else from
/// `<data-dir>/<fileName>`. Files are made when missing; several gateways share one by naming the same file
/// (or the same setting).
std::optional<QByteArray> signingSecret(const Options& options, const char* variable, const QString& option,
                                        const QString& fileName, QString* error)
{
    // A variable that is set but empty counts as unset and falls through to the files.
    const QByteArray setting = qgetenv(variable);
    if (!setting.isEmpty())
        return secretFromText(setting, error);
    const QString file = options.value(option);
    if (!file.isEmpty())
        return loadOrCreateSecretFile(file, error);
    return loadOrCreateSecret(options.value(QStringLiteral("data-dir")), fileName, error);
}

// Shared by `serve` and `publicKey`: given the same options and environment, the printed key
// belongs to the secret the gateway is configured with.
std::optional<QByteArray> jwtSecretOf(const Options& options, QString* error)
{
    return signingSecret(options, "VEXLO_JWT_SECRET", QStringLiteral("jwt-key-file"), QStringLiteral("jwt.key"), error);
}

/// Each connection holds a descriptor: the soft limit goes up to the hard one, so that the connection cap and
/// not the descriptor limit decides who is turned away.
void raiseDescriptorLimit()
{
    // Raising the soft limit as far as the hard one needs no privilege. If either call fails, the
    // process carries on with the limit it has.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Checks the whole command line first, then loads the secrets, reaches the databases, listens, and
// runs the event loop until a stop signal. Answers 2 for a bad command line and 1 when a later
// startup step fails.
int serve(const Options& options)
{
    const QString database = options.value(QStringLiteral("database"));
    const QString listen = options.value(QStringLiteral("listen"));
    const QString dataDir = options.value(QStringLiteral("data-dir"));
    // Split at the last colon so that an IPv6 address keeps its own: `::1:8080` gives the address
    // `::1` and port 8080. Without a colon `portOk` stays false and the usage text is printed.
    const qsizetype colon = listen.lastIndexOf(QLatin1Char(':'));
    bool portOk = false;
    const uint port = colon < 0 ? 0 : listen.mid(colon + 1).toUInt(&portOk);
    const QHostAddress address(colon < 0 ? QString() : listen.left(colon));
    const std::optional<QList<QPair<QHostAddress, int>>> proxies =
        parseSubnets(options.value(QStringLiteral("trusted-proxies")));
    // Whole numbers of zero or more; absent keeps the default.
    bool numbersOk = true;
    // One bad value clears `numbersOk` for good, so a later valid number cannot hide it. Both
    // `abc` and `-5` are refused; the value returned for them goes unused, because the check below
    // leaves first.
    const auto number = [&options, &numbersOk](const char* name, int fallback) {
        const QString text = options.value(QString::fromLatin1(name));
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const int value = text.toInt(&ok);
        numbersOk = numbersOk && ok && value >= 0;
        return value;
    };
    const HttpLimits defaults;
    const GatewayConfig configDefaults;
    const int perAddress = number("max-connections-per-address", defaults.maxPerAddress);
    const int requestsPerAddress = number("max-requests-per-address", defaults.runningPerAddress);
    const int cacheMs = number("answer-cache-ms", configDefaults.answerCacheMs);
    const int expensivePerMinute = number("expensive-calls-per-minute", configDefaults.expensivePerMinute);
    // Stands ahead of every step with an effect, so a mistyped command creates no key file and
    // contacts no database. The port range matters for the later cast to 16 bits, where 70000
    // would turn into 4464.
    if (database.isEmpty() || dataDir.isEmpty() || !portOk || port > 65535 || address.isNull() || !proxies ||
        !numbersOk) {
        printError(QStringLiteral(
            "usage: vexlo-server serve --database CONNINFO --listen ADDRESS:PORT --data-dir DIR "
            "[--read-database CONNINFO] [--storage-dir DIR] [--jwt-key-file FILE] [--identity-key-file FILE] "
            "[--trusted-proxies ADDRESS/BITS,...] [--max-connections-per-address N] "
            "[--max-requests-per-address N] [--answer-cache-ms N] [--expensive-calls-per-minute N]"));
        return 2;
    }
    QString error;
    const std::optional<QByteArray> jwtSecret = jwtSecretOf(options, &error);
    // Tried only after the first secret succeeded, so `error` still holds the first failure. One
    // test of `identitySecret` then covers both, and both can be dereferenced further down.
    const std::optional<QByteArray> identitySecret =
        jwtSecret ? signingSecret(options, "VEXLO_IDENTITY_SECRET", QStringLiteral("identity-key-file"),
                                  QStringLiteral("identity.key"), &error)
                  : std::nullopt;
    if (!identitySecret) {
        printError(error);
        return 1;
    }
    raiseDescriptorLimit();
    PgPool pool(database.toUtf8(), kConnections);
    if (const QString failed = pool.check(); !failed.isEmpty()) {
        printError(QStringLiteral("cannot reach the database: %1").arg(failed));
        return 1;
    }
    const QString readDatabase = options.value(QStringLiteral("read-database"));
    std::unique_ptr<PgPool> readPool;
    // Without `--read-database` the pointer stays null, and the gateway is handed that null.
    if (!readDatabase.isEmpty()) {
        // A replica that holds its connections but answers nothing must not hold the requests waiting on it.
        readPool = std::make_unique<PgPool>(readDatabase.toUtf8(), kConnections, GatewayConfig().replicaDeadlineMs);
        if (const QString failed = readPool->check(); !failed.isEmpty()) {
            printError(QStringLiteral("cannot reach the read database: %1").arg(failed));
            return 1;
        }
    }
    GatewayConfig config;
    const QString storageDir = options.value(QStringLiteral("storage-dir"));
    // Made absolute against the working directory at startup: `--data-dir data` started in `/srv`
    // gives `/srv/data/storage`.
    config.storageDir =
        QDir(storageDir.isEmpty() ? QDir(dataDir).filePath(QStringLiteral("storage")) : storageDir).absolutePath();
    config.jwtSecret = *jwtSecret;
    config.identitySecret = *identitySecret;
    config.answerCacheMs = cacheMs;
    config.expensivePerMinute = expensivePerMinute;
    // Declared after the pools it is given and before the server whose callbacks refer to it.
    // Locals are destroyed in reverse, so the server goes first and the pools last; keep this
    // order.
    const Gateway gateway(config, pool, readPool.get());
    HttpServer server([&gateway](const HttpRequest& request) { return gateway.handle(request); }, &Gateway::bodyLimit,
                      kConnections, kLoops);
    HttpLimits limits;
    limits.trustedProxies = *proxies;
    // Here 0 lifts the separate cap per address, leaving only the cap on all connections.
    limits.maxPerAddress = perAddress == 0 ? limits.maxConnections : perAddress;
    // 0: one address may have every worker and any number of requests waiting (a load test from one machine).
    limits.runningPerAddress = requestsPerAddress == 0 ? kConnections : requestsPerAddress;
    if (requestsPerAddress == 0)
        limits.waitingPerAddress = limits.maxConnections;
    // Limits and admission are set before `listen`, so the first connection already meets them.
    server.setLimits(limits);
    server.setAdmission([&gateway](HttpRequest& head) { return gateway.admit(head); });
    if (!server.listen(address, quint16(port))) {
        printError(QStringLiteral("cannot listen on %1: %2").arg(listen, server.error()));
        return 1;
    }

    // The pipe and its notifier must exist before the handlers are installed, since a signal may
    // arrive right after. Until then SIGTERM and SIGINT keep the action they had.
    if (::pipe(g_signalPipe) != 0) {
        printError(QStringLiteral("cannot set up signal handling"));
        return 1;
    }
    QSocketNotifier stopNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, qApp, [] { QCoreApplication::quit(); });
    struct sigaction action
    {
    };
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    // Writing to a peer that has closed its connection would otherwise end the whole process; now
    // the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);

    // Printed once connections are accepted, so a parent process can wait for it. The flush is
    // needed because output to a pipe is buffered and `exec` does not return until the stop.
    std::printf("listening %u\n", unsigned(server.port()));
    std::fflush(stdout);
    const int result = QCoreApplication::exec();
    // Closed explicitly while the gateway and the pools still exist.
    server.close();
    return result;
}

int migrate(const Options& options)
{
    const QString database = options.value(QStringLiteral("database"));
    if (database.isEmpty()) {
        printError(QStringLiteral("usage: vexlo-server migrate --database CONNINFO"));
        return 2;
    }
    // libpq hands back a connection object even when connecting failed, so both paths must call
    // `PQfinish`.
    pg_conn* connection = PQconnectdb(database.toUtf8().constData());
    if (PQstatus(connection) != CONNECTION_OK) {
        // The message belongs to the connection and has to be copied before `PQfinish`. It ends in
        // a line break, hence the trimming.
        printError(QStringLiteral("cannot reach the database: %1")
                       .arg(QString::fromUtf8(PQerrorMessage(connection)).trimmed()));
        PQfinish(connection);
        return 1;
    }
    const MigrationOutcome outcome = applyMigrations(connection);
    PQfinish(connection);
    if (!outcome.ok) {
        printError(outcome.error);
        return 1;
    }
    // When nothing was applied this prints nothing and the exit code is still 0.
    for (const QString& version : outcome.applied)
        std::printf("applied %s\n", version.toUtf8().constData());
    return 0;
}

// Loading the secret creates a missing file, so running this before the first `serve` makes the
// key that `serve` will then pick up.
int publicKey(const Options& options)
{
    // Any one of the three sources will do. Without this test an empty directory name would reach
    // `loadOrCreateSecret`.
    if (options.value(QStringLiteral("data-dir")).isEmpty() &&
        options.value(QStringLiteral("jwt-key-file")).isEmpty() && qEnvironmentVariableIsEmpty("VEXLO_JWT_SECRET")) {
        printError(QStringLiteral("usage: vexlo-server public-key --data-dir DIR | --jwt-key-file FILE"));
        return 2;
    }
    QString error;
    const std::optional<QByteArray> secret = jwtSecretOf(options, &error);
    if (!secret) {
        printError(error);
        return 1;
    }
    std::printf("%s\n", publicKeyFor(*secret).constData());
    return 0;
}

} // namespace

// The application object comes first because the argument list, and later the event loop in
// `serve`, depend on it.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The subcommands, by name. Each gets the arguments after its name and answers the exit code; one more is
    // a line here with a function `int (const QStringList& arguments)`.
    const auto withOptions = [](int (*run)(const Options&)) {
        // Takes `run` by value, as the returned function outlives the call that made it.
        return [run](const QStringList& arguments) {
            const std::optional<Options> options = parseOptions(arguments);
            return options ? run(*options) : 2;
        };
    };
    const std::map<QString, std::function<int(const QStringList&)>> commands = {
        {QStringLiteral("serve"), withOptions(serve)},
        {QStringLiteral("migrate"), withOptions(migrate)},
        {QStringLiteral("public-key"), withOptions(publicKey)},
        {QStringLiteral("seed-demo"), runSeedDemoCommand},
    };
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // With no arguments `value(0)` is an empty text, which matches no command and leads to the
    // usage line.
    const auto command = commands.find(arguments.value(0));
    if (command == commands.end()) {
        QStringList names;
        for (const auto& entry : commands)
            names.append(entry.first);
        // The map is sorted by name, so the line reads `migrate|public-key|seed-demo|serve`.
        printError(QStringLiteral("usage: vexlo-server %1 [options]").arg(names.join(QLatin1Char('|'))));
        return 2;
    }
    return command->second(arguments.mid(1));
}
