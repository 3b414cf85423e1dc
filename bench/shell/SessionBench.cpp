// A returning person's session, ten rounds of it, in one run of `vexlo`: its own self-test walks every road a
// person takes in an hour (a workout's detail opened and closed, its replay, its share sheet with a photo chosen and
// saved, a GPX export, a question to the coach answered by the scripted model server, the leaderboard, each
// settings sheet) and prints its resident memory after each round. What the rounds after the first add is held to
// a budget: a screen closed must leave nothing behind.
#include "app/shell/selftest/ProcessMemory.h"
#include "bench/shell/AppUnderBench.h"
#include "bench/support/Bench.h"
#include "platform/defaults/DefaultsSuite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <optional>

using namespace vexlo;

namespace {

using bench::StartupWorld;

/// What the rounds after the first may add, in megabytes, to the anonymous memory and to all that is resident.
constexpr double growthBudget = 20;

/// The scripted chat-completions server, answering every question of the coach with the same short text.
class CoachServer
{
public:
    explicit CoachServer(const QString& directory)
    {
        const QString script = directory + QStringLiteral("/coach.json");
        const QJsonObject reply{{"when", QJsonArray{}},
                                {"content", "A steady pace: your kilometres stayed within ten seconds of each other."}};
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QJsonDocument(QJsonObject{{"replies", QJsonArray{reply}}, {"turns", QJsonArray{}}}).toJson());
        file.close();
        server_.start(QStringLiteral(VEXLO_SCRIPTED_MODEL), {QStringLiteral("--script"), script});
        QByteArray output;
        (void)QTest::qWaitFor(
            [&] {
                output += server_.readAllStandardOutput();
                return output.contains('\n') || server_.state() == QProcess::NotRunning;
            },
            10000);
        if (output.startsWith("listening "))
            port_ = output.mid(10).trimmed().toUShort();
    }
    ~CoachServer()
    {
        server_.kill();
        server_.waitForFinished(5000);
    }
    CoachServer(const CoachServer&) = delete;
    CoachServer& operator=(const CoachServer&) = delete;

    /// The server's address, or empty when it did not start.
    QString address() const { return port_ ? QStringLiteral("http://127.0.0.1:%1").arg(port_) : QString(); }

private:
    QProcess server_;
    quint16 port_ = 0;
};

/// The figures of one run of the rounds.
struct SessionRun
{
    QList<RoundMemory> rounds;
    QString error;
};

/// Runs `vexlo --self-test-rounds` on the seeded person, its coach set to a scripted server and its photos saved
/// in a folder of the run's own.
SessionRun walkRounds(int rounds)
{
    SessionRun run;
    QTemporaryDir files;
    const CoachServer coach(files.path());
    if (coach.address().isEmpty()) {
        run.error = QStringLiteral("the scripted model server did not start");
        return run;
    }
    DefaultsSuite& settings = DefaultsSuite::standard();
    settings.setValue(QStringLiteral("languageModelOnDeviceAddress"), coach.address());
    settings.setValue(QStringLiteral("languageModelOnDeviceModel"), QStringLiteral("scripted"));
    settings.synchronize();

    // The desktop's pictures folder, where saved photos go, is the run's: the user's own stays untouched.
    QProcessEnvironment environment = StartupWorld::get().environment;
    const QString config = files.filePath(QStringLiteral("config"));
    QDir().mkpath(config);
    QFile userDirs(config + QStringLiteral("/user-dirs.dirs"));
    if (!userDirs.open(QIODevice::WriteOnly)) {
        run.error = QStringLiteral("the pictures folder could not be set");
        return run;
    }
    userDirs.write("XDG_PICTURES_DIR=\"" + files.filePath(QStringLiteral("Pictures")).toUtf8() + "\"\n");
    userDirs.close();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);

    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::MergedChannels);
    // A profile of the session: VEXLO_BENCH_SESSION_PROFILER names the program to run the app under
    // ("heaptrack", say), which must keep the app's output.
    QStringList command{bench::vexloProgram(), QStringLiteral("--self-test-rounds"), QString::number(rounds)};
    const QString profiler = qEnvironmentVariable("VEXLO_BENCH_SESSION_PROFILER");
    if (!profiler.isEmpty())
        command.prepend(profiler);
    app.start(command.first(), command.mid(1));
    QByteArray output;
    // A round takes the sanitized build a minute or more on a loaded machine.
    const bool ended = app.waitForStarted(10000) && QTest::qWaitFor(
                                                        [&] {
                                                            output += app.readAll();
                                                            return app.state() == QProcess::NotRunning;
                                                        },
                                                        (bench::smokeRun() ? 300 : 120) * 1000 * rounds);
    if (!ended) {
        app.kill();
        app.waitForFinished(5000);
    }
    output += app.readAll();
    for (const QByteArray& line : output.split('\n')) {
        if (const std::optional<RoundMemory> figures = parseRoundMemoryLine(QString::fromUtf8(line)))
            run.rounds.append(*figures);
    }
    const bool coachAnswered = !output.contains("no coach chat");
    if (!ended || app.exitCode() != 0 || run.rounds.size() != rounds || !coachAnswered) {
        // The walk's own words say which road failed.
        QStringList problems;
        for (const QByteArray& line : output.split('\n')) {
            if (line.startsWith("[SelfTest]") && !parseRoundMemoryLine(QString::fromUtf8(line)))
                problems << QString::fromUtf8(line);
        }
        // A walk that says nothing ended some other way: how it ended and its last words.
        if (problems.isEmpty())
            problems << (!ended                                    ? QStringLiteral("no end in time")
                         : app.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                                   : QStringLiteral("exit code %1").arg(app.exitCode()))
                     << QString::fromUtf8(output.right(1500));
        run.error = QStringLiteral("the session was not walked (%1 of %2 rounds): %3")
                        .arg(run.rounds.size())
                        .arg(rounds)
                        .arg(problems.join(QStringLiteral("; ")));
    }
    return run;
}

void BM_SessionRounds(benchmark::State& state)
{
    if (!StartupWorld::get().error.isEmpty()) {
        state.SkipWithError(StartupWorld::get().error.toStdString().c_str());
        return;
    }
    const int rounds = bench::smokeRun() ? 2 : 10;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const SessionRun run = walkRounds(rounds);
        if (!run.error.isEmpty()) {
            state.SkipWithError(run.error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        const ResidentMemory first = run.rounds.first().memory;
        const ResidentMemory last = run.rounds.last().memory;
        bench::addFigure(QStringLiteral("shell session: anonymous memory after the first round"), first.anonymousMb(),
                         QStringLiteral("MB"));
        bench::addFigure(QStringLiteral("shell session: file-backed memory after the first round"), first.fileMb(),
                         QStringLiteral("MB"));
        bench::addFigure(QStringLiteral("shell session: anonymous memory after %1 rounds").arg(rounds),
                         last.anonymousMb(), QStringLiteral("MB"));
        bench::addFigure(QStringLiteral("shell session: file-backed memory after %1 rounds").arg(rounds), last.fileMb(),
                         QStringLiteral("MB"));
        bench::addLimit(QStringLiteral("shell session: anonymous memory the rounds after the first add"),
                        last.anonymousMb() - first.anonymousMb(), QStringLiteral("MB"), growthBudget);
        bench::addLimit(QStringLiteral("shell session: resident memory the rounds after the first add"),
                        last.residentMb() - first.residentMb(), QStringLiteral("MB"), growthBudget);
    }
}

const bool registered = [] {
    // One run: ten rounds take minutes.
    benchmark::RegisterBenchmark("BM_SessionRounds", BM_SessionRounds)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    return true;
}();

} // namespace
