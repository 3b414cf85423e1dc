// The CPU the welcome screen's animation costs: a newcomer's start of `vexlo` (a data directory no run has
// touched) left on the welcome screen while its rows drift, against a bare Qt Quick window of the same size
// animating one strip of the rows' size, in the same run. Both are child processes on the display given; their
// CPU time (all threads, and children) is read from /proc over a few seconds once the screen has settled, and the
// frames they drew in that time are counted, so that a cheaper animation that stalls does not pass.
#include "bench/support/Bench.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <unistd.h>

using namespace vexlo;

namespace {

const QString buildDir = QStringLiteral(VEXLO_BUILD_DIR);

/// The welcome screen's intro ends after 2.5 s and its glows start to drift at 5 s: what is measured is the
/// screen as it stays.
int settleMs()
{
    return bench::smokeRun() ? 3000 : 6000;
}
int windowMs()
{
    return bench::smokeRun() ? 1000 : 4000;
}

/// utime + stime + cutime + cstime of /proc/PID/stat in seconds, or a negative value.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The command name in brackets may hold spaces; the fields are counted after it, from the state (field 3).
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = text.mid(close + 2).simplified().split(' ');
    // utime is field 14, so the 12th after the state.
    constexpr qsizetype utime = 14 - 3;
    if (fields.size() < utime + 4)
        return -1;
    qint64 ticks = 0;
    for (qsizetype i = utime; i < utime + 4; ++i)
        ticks += fields.at(i).toLongLong();
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

/// What one measured window of a program showed.
struct Sample
{
    double cpuPerSecond = -1; ///< CPU seconds per second of the window
    double framesPerSecond = 0;
    QString error;
};

/// One frame drawn, as the scene graph's render-loop timing says it.
const QByteArray frameLine = "frame rendered in";

/// Xvfb has no vertical blank, so a window would draw as often as the CPU lets it and every animation would cost a
/// whole core: both programs draw at a display's pace instead, from the scene graph's own frame timer, and say
/// when each frame is done.
QProcessEnvironment pacedEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QSG_RENDER_LOOP"), QStringLiteral("basic"));
    environment.insert(QStringLiteral("QT_QPA_UPDATE_IDLE_TIME"), QStringLiteral("16"));
    QString rules = environment.value(QStringLiteral("QT_LOGGING_RULES"));
    if (!rules.isEmpty())
        rules += QLatin1Char(';');
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       rules + QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
    return environment;
}

/// Starts `program`, waits for `line` on its output and for the screen to settle, then measures it for a window.
Sample measureWindow(const QString& program, const QStringList& arguments, const QByteArray& line,
                     const QProcessEnvironment& environment)
{
    Sample sample;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    QByteArray output;
    QByteArray log;
    const bool framed = QTest::qWaitFor(
        [&] {
            output += process.readAllStandardOutput();
            log += process.readAllStandardError();
            return output.contains(line) || process.state() == QProcess::NotRunning;
        },
        30000);
    const auto end = [&process] {
        process.terminate();
        if (!process.waitForFinished(10000))
            process.kill();
        process.waitForFinished(2000);
    };
    if (!framed || process.state() != QProcess::Running) {
        sample.error = QStringLiteral("no first frame from %1").arg(program);
        end();
        return sample;
    }
    // The log is read all along, so that a full pipe never holds the program up.
    const auto frames = [&] {
        log += process.readAllStandardError();
        return log.count(frameLine);
    };
    QTest::qWait(settleMs());
    const qsizetype framesBefore = frames();
    const double cpuBefore = cpuSeconds(process.processId());
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(windowMs());
    const double cpuAfter = cpuSeconds(process.processId());
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    const qsizetype framesAfter = frames();
    const bool running = process.state() == QProcess::Running;
    end();
    if (!running || cpuBefore < 0 || cpuAfter < 0) {
        sample.error = QStringLiteral("%1 ended or its CPU time could not be read").arg(program);
        return sample;
    }
    sample.cpuPerSecond = (cpuAfter - cpuBefore) / seconds;
    sample.framesPerSecond = double(framesAfter - framesBefore) / seconds;
    return sample;
}

/// Reports each iteration's CPU seconds per second as its time (so the ratio of two is the ratio of their CPU),
/// and the mean CPU share and frame rate as figures under `label`.
void measure(benchmark::State& state, const QString& label, const QString& program, const QStringList& arguments,
             const QByteArray& line, bool newcomer)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display to draw on");
        return;
    }
    double cpu = 0;
    double fps = 0;
    int samples = 0;
    for (auto _ : state) {
        QProcessEnvironment environment = pacedEnvironment();
        QTemporaryDir fresh;
        if (newcomer)
            environment.insert(QStringLiteral("VEXLO_DATA_DIR"), fresh.path());
        const Sample sample = measureWindow(program, arguments, line, environment);
        if (!sample.error.isEmpty()) {
            state.SkipWithError(sample.error.toStdString().c_str());
            return;
        }
        // A benchmark's time must be positive.
        state.SetIterationTime(std::max(sample.cpuPerSecond, 1e-6));
        cpu += sample.cpuPerSecond;
        fps += sample.framesPerSecond;
        ++samples;
    }
    if (samples == 0)
        return;
    bench::addFigure(label + QStringLiteral(": CPU"), 100 * cpu / samples, QStringLiteral("% of one core"));
    bench::addFigure(label + QStringLiteral(": frames"), fps / samples, QStringLiteral("per second"));
    // What each frame cost, for a comparison between runs whose frame rates differ.
    if (fps > 0)
        bench::addFigure(label + QStringLiteral(": CPU a frame"), 1000 * cpu / fps, QStringLiteral("ms"));
}

void BM_BareStripAnimation(benchmark::State& state)
{
    measure(state, QStringLiteral("welcome animation baseline, a bare window moving one strip"),
            QStringLiteral(VEXLO_BARE_STRIP), {}, "[Bare] first frame", false);
}

void BM_WelcomeAnimation(benchmark::State& state)
{
    measure(state, QStringLiteral("welcome animation, the app's welcome screen"),
            buildDir + QStringLiteral("/app/shell/vexlo"), {}, "[Shell] first frame", true);
}

const bool registered = [] {
    const int n = bench::smokeRun() ? 1 : 3;
    for (const auto& [name, function] : {std::pair{"BM_BareStripAnimation", &BM_BareStripAnimation},
                                         std::pair{"BM_WelcomeAnimation", &BM_WelcomeAnimation}})
        benchmark::RegisterBenchmark(name, function)->Iterations(n)->UseManualTime()->Unit(benchmark::kMillisecond);
    const QString suffix = QStringLiteral("/iterations:%1/manual_time").arg(n);
    bench::addGoal(QStringLiteral("welcome animation CPU vs a bare window moving one strip"),
                   QStringLiteral("BM_WelcomeAnimation") + suffix, QStringLiteral("BM_BareStripAnimation") + suffix,
                   1.5);
    return true;
}();

} // namespace
