// The built `vexlo` running live workouts: two in one run, each counted down, started and saved with its route;
// one killed midway, which the next start finds running with the route recorded so far and saves with it; and
// SIGTERM honoured within a second while a workout records and while the model floods the app.
#include "tests/support/ProcessRun.h"
#include "tests/support/ScriptedModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <csignal>
#include <utility>

using namespace vexlo;

namespace {

const auto program = &test::builtProgram;

struct DataDirectory : test::ProgramDataDirectory
{
    // Killing the first run is the point: the sanitizer's leak report would only describe that.
    DataDirectory() { sanitizerOptions = QStringLiteral("detect_leaks=0"); }
    QString routeFile() const { return dir.path() + QStringLiteral("/app/workoutSessionLocations.jsonl"); }
};

int lineCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count('\n'));
}

/// The person answered every question Vexlo asks before a workout: onboarding done, health, location and
/// notification access allowed (an open question holds the countdown back).
void prepare(const DataDirectory& data)
{
    const auto onboarded = test::writeOnboarded(data);
    ASSERT_EQ(onboarded.exitCode, 0) << onboarded.err.toStdString();
    const auto granted = test::grantHealthAccess(data);
    ASSERT_EQ(granted.exitCode, 0) << granted.err.toStdString();
    ASSERT_TRUE(QDir().mkpath(data.dir.path() + QStringLiteral("/platform")));
    QFile location(data.dir.path() + QStringLiteral("/platform/location.json"));
    ASSERT_TRUE(location.open(QIODevice::WriteOnly));
    location.write(QJsonDocument(QJsonObject{{"status", 3}, {"askedForAlways", true}}).toJson());
    SQLite::Database notifications((data.dir.path() + QStringLiteral("/platform/notifications.sqlite3")).toStdString(),
                                   SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    notifications.exec("CREATE TABLE IF NOT EXISTS authorization (id INTEGER PRIMARY KEY CHECK (id = 1), "
                       "status INTEGER NOT NULL)");
    notifications.exec("INSERT OR REPLACE INTO authorization (id, status) VALUES (1, 2)");
}

/// The newest saved workout route's row id, 0 for none.
qint64 lastRouteId(const DataDirectory& data)
{
    SQLite::Database db(data.healthStore().toStdString(), SQLite::OPEN_READONLY);
    db.setBusyTimeout(5000);
    return db.execAndGet("SELECT COALESCE(MAX(id), 0) FROM workout_routes").getInt64();
}

/// The point counts of the workout routes saved with their workouts after route `afterId`, oldest first.
QList<int> savedRoutesAfter(const DataDirectory& data, qint64 afterId)
{
    QList<int> counts;
    try {
        SQLite::Database db(data.healthStore().toStdString(), SQLite::OPEN_READONLY);
        db.setBusyTimeout(2000);
        SQLite::Statement query(db, "SELECT r.point_count FROM workout_routes r JOIN workouts w ON "
                                    "w.uuid = r.workout_uuid WHERE r.id > ? ORDER BY r.id");
        query.bind(1, static_cast<int64_t>(afterId));
        while (query.executeStep())
            counts << query.getColumn(0).getInt();
    } catch (const std::exception&) {
    }
    return counts;
}

/// Starts `vexlo` and waits until its output holds `line`.
bool startUntil(QProcess& vexlo, const DataDirectory& data, const QStringList& arguments, const char* line,
                QByteArray& out)
{
    vexlo.setProcessEnvironment(data.environment());
    vexlo.start(program("/app/shell/vexlo"), arguments);
    return QTest::qWaitFor(
               [&] {
                   out += vexlo.readAllStandardOutput();
                   return out.contains(line) || vexlo.state() == QProcess::NotRunning;
               },
               90000) &&
           vexlo.state() == QProcess::Running;
}

QString deviceStatus(const DataDirectory& data)
{
    const auto status = test::run(program("/platform/health/tool/vexlo-device"),
                                  {QStringLiteral("workout"), QStringLiteral("status")}, 60000, data.environment());
    return status.out + status.err;
}

/// Ends the running workout as the voice assistant would; true once Vexlo took the request.
bool endFromOutside(const DataDirectory& data)
{
    const auto result =
        test::run(program("/app/shell/vexlo"), {QStringLiteral("--workout-intent"), QStringLiteral("end")}, 60000,
                  data.environment());
    return result.exitCode == 0;
}

} // namespace

TEST(LiveWorkouts, TwoWorkoutsInOneRunAreEachCountedDownStartedAndSavedWithTheirRoutes)
{
    const DataDirectory data;
    prepare(data);
    if (::testing::Test::HasFatalFailure())
        return;
    const QString link = QStringLiteral("vexlo://open?screen=START_WORKOUT&type=outdoorRun");
    QProcess vexlo;
    QByteArray out;
    ASSERT_TRUE(startUntil(vexlo, data, {QStringLiteral("--health-history-days"), QStringLiteral("2"), link},
                           "[Shell] first frame", out))
        << out.toStdString();
    const auto output = [&] { return (out += vexlo.readAllStandardOutput()).toStdString(); };
    const qint64 routesBefore = lastRouteId(data);

    for (int workout = 1; workout <= 2; ++workout) {
        SCOPED_TRACE(workout);
        if (workout == 2) {
            // The same link from outside, handed to the Vexlo that runs.
            const auto handed = test::run(program("/app/shell/vexlo"), {link}, 60000, data.environment());
            ASSERT_EQ(handed.exitCode, 0) << handed.err.toStdString();
        }
        // The countdown runs out and the session records the replayed walk.
        ASSERT_TRUE(QTest::qWaitFor([&] { return lineCount(data.routeFile()) >= 3; }, 60000))
            << "no route points were recorded; status: " << deviceStatus(data).toStdString() << output();
        EXPECT_TRUE(deviceStatus(data).contains(QLatin1String("state: running"))) << deviceStatus(data).toStdString();
        ASSERT_TRUE(endFromOutside(data)) << output();
        ASSERT_TRUE(QTest::qWaitFor([&] { return savedRoutesAfter(data, routesBefore).size() == workout; }, 60000))
            << output();
        // Saved and reset: the next link finds no workout running.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !deviceStatus(data).contains(QLatin1String("state:")); }, 30000))
            << deviceStatus(data).toStdString();
    }
    const QList<int> routes = savedRoutesAfter(data, routesBefore);
    ASSERT_EQ(routes.size(), 2);
    for (const int points : routes)
        EXPECT_GE(points, 3);

    ASSERT_EQ(::kill(pid_t(vexlo.processId()), SIGTERM), 0);
    EXPECT_TRUE(vexlo.waitForFinished(60000));
}

TEST(WorkoutRecovery, AWorkoutKilledMidwayComesBackWithItsRouteAndIsSavedWithIt)
{
    const DataDirectory data;
    prepare(data);
    if (::testing::Test::HasFatalFailure())
        return;
    const QStringList history{QStringLiteral("--health-history-days"), QStringLiteral("2")};

    // An outdoor run from its link: the countdown, then the session records the replayed walk.
    QProcess first;
    QByteArray firstOut;
    ASSERT_TRUE(startUntil(first, data,
                           history + QStringList{QStringLiteral("vexlo://open?screen=START_WORKOUT&type=outdoorRun")},
                           "[Shell] first frame", firstOut))
        << firstOut.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lineCount(data.routeFile()) >= 5; }, 60000))
        << "no route points were recorded; status: " << deviceStatus(data).toStdString()
        << (firstOut + first.readAllStandardOutput()).toStdString();
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGKILL), 0);
    ASSERT_TRUE(first.waitForFinished(30000));
    const int pointsBeforeKill = lineCount(data.routeFile());

    // The session outlives the app, as the platform keeps it.
    EXPECT_TRUE(deviceStatus(data).contains(QLatin1String("state: running"))) << deviceStatus(data).toStdString();

    // The next start adopts it; ending it from the command line saves the workout with the earlier points.
    QProcess second;
    QByteArray secondOut;
    ASSERT_TRUE(startUntil(second, data, history, "[Shell] first frame", secondOut)) << secondOut.toStdString();
    // The seeded history may hold routes of its own: the saved one is the first after these.
    qint64 lastRouteBefore = 0;
    {
        SQLite::Database db(data.healthStore().toStdString(), SQLite::OPEN_READONLY);
        db.setBusyTimeout(5000);
        lastRouteBefore = db.execAndGet("SELECT COALESCE(MAX(id), 0) FROM workout_routes").getInt64();
    }
    const auto ended = [&] {
        const auto result =
            test::run(program("/app/shell/vexlo"), {QStringLiteral("--workout-intent"), QStringLiteral("end")}, 60000,
                      data.environment());
        return result.exitCode == 0;
    };
    // The recovery answers a moment after the first frame.
    ASSERT_TRUE(QTest::qWaitFor(ended, 30000)) << (secondOut + second.readAllStandardOutput()).toStdString();

    int routePoints = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            try {
                SQLite::Database db(data.healthStore().toStdString(), SQLite::OPEN_READONLY);
                db.setBusyTimeout(2000);
                SQLite::Statement query(db, "SELECT r.point_count FROM workout_routes r JOIN workouts w ON "
                                            "w.uuid = r.workout_uuid WHERE r.id > ? ORDER BY r.id LIMIT 1");
                query.bind(1, static_cast<int64_t>(lastRouteBefore));
                if (query.executeStep())
                    routePoints = query.getColumn(0).getInt();
            } catch (const std::exception&) {
            }
            return routePoints > 0;
        },
        60000))
        << (secondOut + second.readAllStandardOutput()).toStdString();
    EXPECT_GE(routePoints, pointsBeforeKill);
    EXPECT_FALSE(deviceStatus(data).contains(QLatin1String("state: running")));

    ASSERT_EQ(::kill(pid_t(second.processId()), SIGTERM), 0);
    EXPECT_TRUE(second.waitForFinished(60000));
}

TEST(WorkoutRecovery, SigtermEndsVexloWithinASecondDuringAWorkoutAndDuringAFloodingReply)
{
    struct Case
    {
        const char* name;
        int repeat; // of a 1000-character piece; -1: for ever
    };
    for (const Case c : {Case{"a 50 MB reply", 50000}, Case{"a reply that never ends", -1}}) {
        SCOPED_TRACE(c.name);
        const DataDirectory data;
        prepare(data);
        if (::testing::Test::HasFatalFailure())
            return;
        // Every request of the app meets the flood, the workout feedback's among them.
        const QJsonObject flood{{"when", QJsonArray{}},
                                {"chunks", QJsonArray{QJsonObject{{"content", "{\"feedback\":\""}},
                                                      QJsonObject{{"content", QString(1000, QLatin1Char('x'))}}}},
                                {"repeat", c.repeat}};
        test::ScriptedModel model(QJsonObject{{"replies", QJsonArray{flood}}});
        ASSERT_TRUE(model.isRunning());
        for (const auto& [key, value] :
             {std::pair{QStringLiteral("languageModelOnDeviceAddress"), model.address().toString()},
              std::pair{QStringLiteral("languageModelOnDeviceModel"), QStringLiteral("scripted")}}) {
            const auto written = test::run(
                program("/platform/defaults/tool/vexlo-defaults"),
                {QStringLiteral("write"), QStringLiteral("com.korvanel.Vexlo"), key, QStringLiteral("-string"), value},
                60000, data.environment());
            ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
        }
        const QStringList history{QStringLiteral("--health-history-days"), QStringLiteral("2")};
        const auto quitWithin = [](QProcess& vexlo, qint64 bound) {
            QElapsedTimer sinceSignal;
            sinceSignal.start();
            if (::kill(pid_t(vexlo.processId()), SIGTERM) != 0 || !vexlo.waitForFinished(60000))
                return false;
            EXPECT_LT(sinceSignal.elapsed(), bound);
            EXPECT_EQ(vexlo.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(vexlo.exitCode(), 0);
            return true;
        };

        // While a workout records: the session outlives the app, as the platform keeps it.
        QProcess first;
        QByteArray firstOut;
        ASSERT_TRUE(startUntil(
            first, data, history + QStringList{QStringLiteral("vexlo://open?screen=START_WORKOUT&type=outdoorRun")},
            "[Shell] first frame", firstOut))
            << firstOut.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return lineCount(data.routeFile()) >= 3; }, 60000))
            << (firstOut + first.readAllStandardOutput()).toStdString();
        ASSERT_TRUE(quitWithin(first, test::quitBoundMs));
        const QByteArray firstLog = firstOut + first.readAllStandardOutput();
        EXPECT_TRUE(firstLog.contains("[Shell] SIGTERM: quitting")) << firstLog.toStdString();
        EXPECT_TRUE(deviceStatus(data).contains(QLatin1String("state: running"))) << deviceStatus(data).toStdString();

        // The next start takes the workout back; once ended and saved, its feedback is asked of the model.
        QProcess second;
        QByteArray secondOut;
        ASSERT_TRUE(startUntil(second, data, history, "[Shell] first frame", secondOut)) << secondOut.toStdString();
        const qint64 routesBefore = lastRouteId(data);
        ASSERT_TRUE(QTest::qWaitFor([&] { return endFromOutside(data); }, 30000))
            << (secondOut + second.readAllStandardOutput()).toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return savedRoutesAfter(data, routesBefore).size() == 1; }, 60000))
            << (secondOut + second.readAllStandardOutput()).toStdString();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (const QByteArray& request : model.rawRequests())
                    if (request.contains("Activity: Run (outdoor)"))
                        return true;
                return false;
            },
            30000))
            << (secondOut + second.readAllStandardOutput()).toStdString();
        ASSERT_TRUE(quitWithin(second, test::quitBoundMs));
        // The workout was saved once, before the quit, and nothing ran on.
        EXPECT_EQ(savedRoutesAfter(data, routesBefore).size(), 1);
    }
}
