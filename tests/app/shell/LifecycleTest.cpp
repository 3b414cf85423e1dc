// The built `vexlo` ended as users end it: by a signal, and by quitting while work runs in the background.
#include "tests/support/ProcessRun.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

using namespace vexlo;

namespace {

const auto program = &test::builtProgram;

/// A data directory of its own for one run of `vexlo`.
struct DataDirectory : test::ProgramDataDirectory
{
    // The home tab draws colour emoji at several sizes, and Qt's emoji font engines stay in a cycle at exit.
    // Their leak rules name the font libraries, which the fast unwinder cuts off these stacks: unwind fully.
    DataDirectory() { sanitizerOptions = QStringLiteral("fast_unwind_on_malloc=0"); }
};

/// Files and directories under `root` that others than the user may read, write or enter.
QStringList notUserOnly(const QString& root)
{
    constexpr auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!info.isSymLink() && (info.permissions() & others))
            found << QDir(root).relativeFilePath(info.filePath());
    }
    return found;
}

qint64 logSize(const QString& database)
{
    const QFileInfo log(database + QStringLiteral("-wal"));
    return log.exists() ? log.size() : 0;
}

/// What a sanitizer build writes on standard error when it finds a fault.
bool sanitizerReported(const QString& err)
{
    return err.contains(QLatin1String("ERROR: AddressSanitizer")) ||
           err.contains(QLatin1String("ERROR: LeakSanitizer")) || err.contains(QLatin1String("runtime error:"));
}

/// Onboarded, as a person who finished onboarding leaves the shared suite.
void writeOnboarded(const DataDirectory& data)
{
    const auto onboarded = test::writeOnboarded(data);
    ASSERT_EQ(onboarded.exitCode, 0) << onboarded.err.toStdString();
}

/// What `vexlo` wrote until its first frame was on screen, or until it ended first.
QByteArray outputToFirstFrame(QProcess& vexlo)
{
    QByteArray out;
    (void)QTest::qWaitFor(
        [&] {
            out += vexlo.readAllStandardOutput();
            return out.contains("[Shell] first frame") || vexlo.state() == QProcess::NotRunning;
        },
        60000);
    return out;
}

/// A workout database whose pages are partly overwritten, as a disk or another program may leave one.
void writeDamagedWorkouts(const QString& path)
{
    {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE workouts (id TEXT PRIMARY KEY NOT NULL, workoutType TEXT NOT NULL, startDate REAL NOT "
                "NULL, endDate REAL NOT NULL, duration REAL NOT NULL, distance REAL NOT NULL, activeEngery REAL NOT "
                "NULL, totalEngery REAL NOT NULL, averageHeartRate REAL, maxHeartRate REAL, heartRateSamples BLOB, "
                "averagePace REAL, elevationGain REAL, isIndoor INTEGER, temperature REAL, humidity REAL)");
        db.exec("CREATE INDEX index_workouts_on_startdate ON workouts (startDate)");
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                "INSERT INTO workouts SELECT printf('%08X-0000-4000-8000-000000000000', i), 'Running', "
                "700000000 + i * 3600, 700001800 + i * 3600, 1800, 5000, 300, 400, NULL, NULL, NULL, NULL, NULL, 0, "
                "NULL, NULL FROM n");
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 pages = file.size() / 4096;
    ASSERT_GT(pages, 10);
    quint32 noise = 12345;
    for (qint64 page = 2; page < pages; page += 3) {
        QByteArray bytes(2000, Qt::Uninitialized);
        for (char& byte : bytes) {
            noise = noise * 1103515245u + 12345u;
            byte = char(noise >> 24);
        }
        file.seek(page * 4096 + 100);
        file.write(bytes);
    }
}

} // namespace

TEST(Lifecycle, SigtermAndSigintQuitCleanlyAndCloseTheStores)
{
    struct Case
    {
        int signal;
        const char* line;
    };
    for (const Case c : {Case{SIGTERM, "[Shell] SIGTERM: quitting"}, Case{SIGINT, "[Shell] SIGINT: quitting"}}) {
        SCOPED_TRACE(c.line);
        const DataDirectory data;
        QProcess vexlo;
        vexlo.setProcessEnvironment(data.environment());
        vexlo.start(program("/app/shell/vexlo"), {});
        QByteArray out = outputToFirstFrame(vexlo);
        ASSERT_EQ(vexlo.state(), QProcess::Running) << out.toStdString();
        // The first run is still writing its history: both stores have writes in their logs.
        EXPECT_GT(logSize(data.healthStore()), 0);
        EXPECT_GT(logSize(data.workouts()), 0);

        QElapsedTimer sinceSignal;
        sinceSignal.start();
        ASSERT_EQ(::kill(pid_t(vexlo.processId()), c.signal), 0);
        ASSERT_TRUE(vexlo.waitForFinished(60000));
        // A quit asked for by the system is honoured at once, the stores' closing included.
        EXPECT_LT(sinceSignal.elapsed(), test::quitBoundMs);
        out += vexlo.readAllStandardOutput();
        const QString err = QString::fromUtf8(vexlo.readAllStandardError());
        EXPECT_EQ(vexlo.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(vexlo.exitCode(), 0) << out.toStdString() << err.toStdString();
        EXPECT_EQ(out.count(c.line), 1) << out.toStdString();
        EXPECT_FALSE(sanitizerReported(err)) << err.toStdString();
        EXPECT_TRUE(QFileInfo::exists(data.healthStore()));
        EXPECT_EQ(logSize(data.healthStore()), 0);
        EXPECT_EQ(logSize(data.workouts()), 0);
        const QStringList open = notUserOnly(data.root());
        EXPECT_TRUE(open.isEmpty()) << "not user-only: " << open.join(u' ').toStdString();
    }
}

TEST(Lifecycle, QuittingWhileBackgroundWorkRunsEndsCleanly)
{
    struct Case
    {
        const char* name;
        std::function<void(const DataDirectory&)> prepare;
        const char* busyLine; // shows that the work ran when the quit came
    };
    const QList<Case> cases{
        {"first-run seeding", [](const DataDirectory&) {}, "[SimulatedDevice] stopped the history at quit after"},
        {"damaged workout database",
         [](const DataDirectory& data) {
             ASSERT_TRUE(QDir().mkpath(data.container()));
             writeDamagedWorkouts(data.workouts());
             // Onboarded, so the launch asks for health access and imports workouts into the damaged file.
             writeOnboarded(data);
         },
         // The damaged file is set aside at open while the first run's history is still being written.
         "[WorkoutRepository] Workout database file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DataDirectory data;
        c.prepare(data);
        if (::testing::Test::HasFatalFailure())
            return;
        const auto result = test::run(program("/app/shell/vexlo"), {QStringLiteral("--exit-after-first-frame")}, 120000,
                                      data.environment());
        EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
        EXPECT_FALSE(sanitizerReported(result.err)) << result.err.toStdString();
        EXPECT_TRUE(result.out.contains(QLatin1String("[Shell] first frame"))) << result.out.toStdString();
        EXPECT_TRUE(result.out.contains(QLatin1String(c.busyLine))) << result.out.toStdString();
        EXPECT_EQ(logSize(data.healthStore()), 0);
    }
}

TEST(Lifecycle, ALinkTheRunningVexloTurnsAwayEndsItsLaunchWithAFailureAndTheReason)
{
    const DataDirectory data;
    writeOnboarded(data);
    if (::testing::Test::HasFatalFailure())
        return;
    QProcess vexlo;
    vexlo.setProcessEnvironment(data.environment());
    vexlo.start(program("/app/shell/vexlo"), {});
    const auto stop = qScopeGuard([&vexlo] {
        ::kill(pid_t(vexlo.processId()), SIGTERM);
        vexlo.waitForFinished(60000);
    });
    const QByteArray out = outputToFirstFrame(vexlo);
    ASSERT_EQ(vexlo.state(), QProcess::Running) << out.toStdString();

    struct Case
    {
        const char* link;
        int exitCode;
        const char* told; // the last line on standard error, what the person reads in the running Vexlo
    };
    const QList<Case> cases{
        {"vexlo://open?screen=BOGUS", 1, "Vexlo can't open this link."},
        {"vexlo://open?screen=WORKOUT_DETAIL&workoutId=6F9619FF-8B86-D011-B42D-00C04FC964FF", 1,
         "This workout is no longer in Vexlo."},
        {"vexlo://open?screen=WORKOUT_DETAIL&workoutId=nope", 1, "This workout link isn't complete."},
        {"https://vexlo.app/join/AB1K", 1, "This invite is no longer valid."},
        // The invite is looked up on the leaderboard backend, and there is none here.
        {"https://vexlo.app/join/ZZZZ", 1, "Couldn't load invite. Please try again."},
        {"vexlo://open?screen=workout", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const auto launch =
            test::run(program("/app/shell/vexlo"), {QString::fromUtf8(c.link)}, 60000, data.environment());
        EXPECT_EQ(launch.exitCode, c.exitCode) << launch.out.toStdString() << launch.err.toStdString();
        const QStringList errLines = launch.err.trimmed().split(u'\n');
        if (c.exitCode != 0)
            EXPECT_EQ(errLines.last(), QString::fromUtf8(c.told)) << launch.err.toStdString();
        else
            EXPECT_TRUE(launch.out.contains(QLatin1String("[Instance] handed over"))) << launch.out.toStdString();
    }
    EXPECT_EQ(vexlo.state(), QProcess::Running);
}
