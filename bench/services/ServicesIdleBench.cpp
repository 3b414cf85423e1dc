// Idle cost of the notification and task schedulers: with requests pending hours ahead, a process that runs
// them should spend no CPU time between now and then (one timer each, no polling).
#include "bench/support/Bench.h"
#include "platform/notifications/DesktopNotificationCenter.h"
#include "platform/tasks/BackgroundTaskScheduler.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <ctime>

namespace {

using namespace vexlo;

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

/// Runs the event loop for `window` milliseconds and gives the CPU time spent meanwhile, in milliseconds.
double cpuOverIdleWindow(int window)
{
    QEventLoop loop;
    QTimer::singleShot(window, &loop, &QEventLoop::quit);
    const double before = processCpuSeconds();
    loop.exec();
    return (processCpuSeconds() - before) * 1000.0;
}

int windowMs()
{
    return bench::smokeRun() ? 1000 : 10000;
}

void BM_IdleEventLoop(benchmark::State& state)
{
    double cpu = 0;
    for (auto _ : state)
        cpu = cpuOverIdleWindow(windowMs());
    bench::addFigure(QStringLiteral("services idle CPU, empty event loop"), cpu / (windowMs() / 1000.0),
                     QStringLiteral("ms CPU per s"));
}

void BM_IdleSchedulers(benchmark::State& state)
{
    QTemporaryDir dir;
    notifications::DesktopNotificationCenter center({dir.filePath(QStringLiteral("n.sqlite3")), false});
    center.setPermissionPrompt([](const QString&, int, std::function<void(bool)> answer) { answer(true); });
    bool authorized = false;
    center.requestAuthorization(notifications::AlertOption, [&](bool g, auto) { authorized = g; });
    tasks::BackgroundTaskScheduler scheduler({dir.filePath(QStringLiteral("t.sqlite3"))});
    scheduler.setPermittedIdentifiers({QStringLiteral("bench.refresh")});
    scheduler.registerForTask(QStringLiteral("bench.refresh"), [](auto task) { task->setTaskCompleted(true); });
    // Reminders for the morning, noon and evening of tomorrow and a refresh in three hours.
    const QDate tomorrow = QDate::currentDate().addDays(1);
    for (int hour : {8, 12, 20})
        center.add({QStringLiteral("reminder-%1").arg(hour),
                    {QStringLiteral("Walk"), QStringLiteral("Time for a walk"), {}, {}, {}},
                    notifications::NotificationTrigger::calendar(
                        {.year = tomorrow.year(), .month = tomorrow.month(), .day = tomorrow.day(), .hour = hour})});
    scheduler.submit({QStringLiteral("bench.refresh"), tasks::TaskRequest::Kind::AppRefresh,
                      QDateTime::currentDateTime().addSecs(3 * 3600)});
    cpuOverIdleWindow(100); // lets the queued answers and writes settle
    if (!authorized || !center.nextWakeDate() || !scheduler.nextWakeDate()) {
        state.SkipWithError("the schedulers did not arm their timers");
        return;
    }
    double cpu = 0;
    for (auto _ : state)
        cpu = cpuOverIdleWindow(windowMs());
    state.counters["cpu_ms"] = cpu;
    bench::addFigure(QStringLiteral("services idle CPU, notification and task schedulers"), cpu / (windowMs() / 1000.0),
                     QStringLiteral("ms CPU per s"));
    bench::addFigure(QStringLiteral("services next notification wake-up in"),
                     QDateTime::currentDateTime().secsTo(*center.nextWakeDate()), QStringLiteral("s"));
}

} // namespace

BENCHMARK(BM_IdleEventLoop)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleSchedulers)->Iterations(1)->Unit(benchmark::kMillisecond);
