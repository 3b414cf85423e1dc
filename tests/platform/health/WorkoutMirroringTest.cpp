// The watch's side of sessions, played from another process: a mirrored session's start, data and end, and the
// watch's buttons on the app's running session. "Another process" is a second connection to the file through
// the control tool's own code, or the tool itself.
#include "platform/health/SimulatedDevice.h"
#include "platform/health/WorkoutSessionControl.h"
#include "platform/location/LocationService.h"
#include "tests/platform/health/WorkoutSessionTestSupport.h"
#include "tests/support/CommandLineChecks.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace std::chrono_literals;
using namespace vexlo::health;
using namespace vexlo::health::testing;
namespace control = vexlo::health::sessions;

namespace {

/// Takes the sessions the service hands to its mirroring start handler.
struct Mirrors
{
    // Guards sessions, because the service may call the handler on a thread other than the test's.
    // Every access below takes it.
    std::mutex mutex;
    std::vector<std::shared_ptr<WorkoutSession>> sessions;

    WorkoutSessionService::MirroringStartHandler handler()
    {
        // The handler keeps a bare pointer to this object, so the object has to live for as long
        // as the service may call it.
        return [this](std::shared_ptr<WorkoutSession> session) {
            std::lock_guard lock(mutex);
            sessions.push_back(std::move(session));
        };
    }
    size_t count()
    {
        std::lock_guard lock(mutex);
        return sessions.size();
    }
    std::shared_ptr<WorkoutSession> last()
    {
        std::lock_guard lock(mutex);
        // Null stands for no session yet, which startWithTheTool() relies on when it sets the
        // delegate.
        return sessions.empty() ? nullptr : sessions.back();
    }
};

QByteArray metricsItem(double distance)
{
    // Holds the keys the tool insists on before it sends metrics: the start, the elapsed time and
    // both speed lists, which may be empty. The distance is the one part that varies, so tests can
    // tell items apart and check their order.
    return QStringLiteral(R"({"metrics":{"startTime":0,"elapsedTime":12,"distance":%1,"speedHistory":[],)"
                          R"("predictedSpeedHistory":[]}})")
        .arg(distance)
        .toUtf8();
}

} // namespace

// Brings both sides together in one test. The service under test looks at the file on its own
// timer, while the other side writes to that file through otherProcess() or runTool(). Nothing the
// other side does reaches service_ directly, so a test calls look() after each outside action
// before it checks the effect.
class Mirroring : public SessionFixture
{
protected:
    /// A second connection to the file, as `vexlo-device` opens it.
    std::unique_ptr<HealthDatabase> otherProcess()
    {
        QString error;
        auto db = HealthDatabase::open(path(), &error);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. On failure the caller gets a null pointer.
        EXPECT_TRUE(db) << error.toStdString();
        return db;
    }

    int runTool(const QStringList& arguments, QString* output = nullptr)
    {
        QProcess tool;
        auto environment = QProcessEnvironment::systemEnvironment();
        // Points the tool at the fixture's own directory, so that it opens the same file as the
        // service under test.
        environment.insert(QStringLiteral("VEXLO_DATA_DIR"), dir_.path());
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(VEXLO_DEVICE_PATH), arguments);
        EXPECT_TRUE(tool.waitForFinished(30000));
        // Standard output comes first and the errors after it, whatever order they were written
        // in. A test can therefore look for a message without knowing which stream carried it.
        if (output)
            *output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
        return tool.exitCode();
    }

    /// The service's next look at the file (it looks every quarter second).
    void look() { clock_->advance(300ms); }

    /// Starts a watch workout of `kind` through the tool; the recorder of what the phone's session hears.
    std::shared_ptr<Recorder> startWithTheTool(Mirrors& mirrors, const QString& kind)
    {
        // The handler is in place before the tool runs, so the session arrives with the first
        // look. The checks here do not stop the test, and the recorder is returned even when no
        // session came, so callers assert the count themselves before they use mirrors.last().
        service_->setWorkoutSessionMirroringStartHandler(mirrors.handler());
        EXPECT_EQ(runTool({QStringLiteral("mirror"), QStringLiteral("start"), kind}), 0);
        look();
        EXPECT_EQ(mirrors.count(), 1u);
        auto recorder = std::make_shared<Recorder>();
        if (auto session = mirrors.last())
            session->setDelegate(recorder);
        return recorder;
    }
};

TEST_F(Mirroring, AWatchSessionStartsDeliversSeveralItemsAndEnds)
{
    Mirrors mirrors;
    service_->setWorkoutSessionMirroringStartHandler(mirrors.handler());
    // look() moves the test clock by 300 ms, more than the quarter second between two looks, so at
    // least one takes place in each call. It also shifts the time, which matters wherever a test
    // compares dates.
    look();
    EXPECT_EQ(mirrors.count(), 0u) << "no watch session yet";

    auto watch = otherProcess();
    ASSERT_TRUE(
        control::startMirroredSession(*watch, {WorkoutActivityType::running, WorkoutSessionLocationType::outdoor}).ok);
    look();
    ASSERT_EQ(mirrors.count(), 1u) << "handed over within half a second";
    auto session = mirrors.last();
    EXPECT_TRUE(session->isMirrored());
    EXPECT_FALSE(session->associatedWorkoutBuilder()) << "a mirrored session has no builder";
    // The session is already running when it is handed over, without the app having started it.
    EXPECT_EQ(session->state(), WorkoutSessionState::running);
    EXPECT_EQ(session->configuration(),
              (WorkoutConfiguration{WorkoutActivityType::running, WorkoutSessionLocationType::outdoor}));
    auto recorder = std::make_shared<Recorder>();
    session->setDelegate(recorder);

    // The middle item is deliberately not JSON. Sending through the control code passes the bytes
    // on as they are; it is the tool that refuses such an item before sending, as a later test
    // shows.
    const std::vector<QByteArray> delivery{metricsItem(120), QByteArray("not json"), metricsItem(140)};
    ASSERT_TRUE(control::sendMirroredData(*watch, delivery).ok);
    // Both sends happen before the next look, yet they must arrive as two deliveries and not as
    // one of four items.
    ASSERT_TRUE(control::sendMirroredData(*watch, {metricsItem(160)}).ok);
    look();
    const auto deliveries = recorder->deliveries();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0], delivery) << "one delivery of three items, in order, as they were sent";
    EXPECT_EQ(deliveries[1], std::vector<QByteArray>{metricsItem(160)});
    look();
    EXPECT_EQ(recorder->deliveries().size(), 2u) << "each delivery once";

    ASSERT_TRUE(control::commandMirroredSession(*watch, control::Command::pause).ok);
    look();
    // Resume and end are both issued before the next look. A service that merely compared the last
    // state it saw with the current one would report paused to ended and lose the resume in
    // between.
    ASSERT_TRUE(control::commandMirroredSession(*watch, control::Command::resume).ok);
    ASSERT_TRUE(control::commandMirroredSession(*watch, control::Command::end).ok);
    look();
    const auto changes = recorder->changes();
    ASSERT_EQ(changes.size(), 3u) << "changes made between two looks are each reported";
    EXPECT_EQ(changes[0].from, WorkoutSessionState::running);
    EXPECT_EQ(changes[0].to, WorkoutSessionState::paused);
    EXPECT_EQ(changes[1].to, WorkoutSessionState::running);
    EXPECT_EQ(changes[2].to, WorkoutSessionState::ended);
    EXPECT_EQ(session->state(), WorkoutSessionState::ended);

    // The ended session is no longer a target, so data and commands are refused at the sender
    // instead of being stored for nobody.
    EXPECT_FALSE(control::sendMirroredData(*watch, {metricsItem(1)}).ok) << "nothing runs on the watch now";
    EXPECT_FALSE(control::commandMirroredSession(*watch, control::Command::pause).ok);
}

TEST_F(Mirroring, DataWaitsForTheSessionsDelegateAndALateHandlerStillGetsTheSession)
{
    auto watch = otherProcess();
    ASSERT_TRUE(control::startMirroredSession(*watch, {WorkoutActivityType::walking}).ok);
    ASSERT_TRUE(control::sendMirroredData(*watch, {metricsItem(10)}).ok);
    // The service looks while no handler is set, so it finds the session and its data with nobody
    // to give them to. Neither may be dropped.
    look();

    Mirrors mirrors;
    service_->setWorkoutSessionMirroringStartHandler(mirrors.handler());
    // The hand-over is checked without a look() in between, because the session was already found
    // by the earlier one.
    settle();
    ASSERT_EQ(mirrors.count(), 1u) << "a watch session already running is handed to a handler set later";
    // A look with the session handed over but no delegate on it. The data has to survive this one
    // too.
    look();
    auto recorder = std::make_shared<Recorder>();
    mirrors.last()->setDelegate(recorder);
    look();
    ASSERT_EQ(recorder->deliveries().size(), 1u) << "data sent before the delegate was set waited for it";
    EXPECT_EQ(recorder->deliveries()[0], std::vector<QByteArray>{metricsItem(10)});

    // A new watch workout ends the one before.
    ASSERT_TRUE(control::startMirroredSession(*watch, {WorkoutActivityType::cycling}).ok);
    look();
    ASSERT_EQ(mirrors.count(), 2u);
    // The recorder still listens to the walking session alone, so its last change is that
    // session's end, while mirrors.last() has moved on to the cycling one.
    EXPECT_EQ(recorder->changes().back().to, WorkoutSessionState::ended);
    EXPECT_EQ(mirrors.last()->configuration().activityType, WorkoutActivityType::cycling);
}

TEST_F(Mirroring, TheToolPlaysTheWatchsSide)
{
    Mirrors mirrors;
    auto recorder = startWithTheTool(mirrors, QStringLiteral("hiking"));
    ASSERT_EQ(mirrors.count(), 1u);
    EXPECT_EQ(mirrors.last()->configuration().activityType, WorkoutActivityType::hiking);

    ASSERT_EQ(runTool({QStringLiteral("mirror"), QStringLiteral("send"), QString::fromUtf8(metricsItem(1)),
                       QString::fromUtf8(metricsItem(2))}),
              0);
    look();
    // All items named in one send command form one delivery, in the order of the arguments.
    ASSERT_EQ(recorder->deliveries().size(), 1u);
    EXPECT_EQ(recorder->deliveries()[0], (std::vector<QByteArray>{metricsItem(1), metricsItem(2)}));

    ASSERT_EQ(runTool({QStringLiteral("mirror"), QStringLiteral("end")}), 0);
    look();
    ASSERT_FALSE(recorder->changes().empty());
    EXPECT_EQ(recorder->changes().back().to, WorkoutSessionState::ended);

    // With nothing running on either side, the buttons have nothing to act on.
    QString output;
    // The two command groups act on different sessions: mirror on the one the watch started,
    // workout on the one the app runs. Each refusal has its own message and exit code 1.
    EXPECT_EQ(runTool({QStringLiteral("mirror"), QStringLiteral("pause")}, &output), 1);
    EXPECT_TRUE(output.contains(QStringLiteral("no mirrored session"))) << output.toStdString();
    EXPECT_EQ(runTool({QStringLiteral("workout"), QStringLiteral("pause")}, &output), 1);
    EXPECT_TRUE(output.contains(QStringLiteral("no workout session is running in the app"))) << output.toStdString();
    // Asking for the status succeeds even with no session, because "none" is a valid answer. The
    // comparison is with the whole output of both streams, so nothing may be printed to the error
    // stream either.
    EXPECT_EQ(runTool({QStringLiteral("workout"), QStringLiteral("status")}, &output), 0);
    EXPECT_EQ(output.trimmed(), QStringLiteral("no workout session"));
}

TEST_F(Mirroring, TheToolSendsNothingOfADeliveryTheAppWouldNotReadAndSaysWhy)
{
    Mirrors mirrors;
    auto recorder = startWithTheTool(mirrors, QStringLiteral("walking"));
    ASSERT_EQ(mirrors.count(), 1u);

    const QString good = QString::fromUtf8(metricsItem(5));
    struct Case
    {
        const char* name;
        QStringList items;
        QString problem;
    };
    // Items and points are counted from 1 in the messages. The expected message names one problem
    // only: the second case lacks both speed lists, but just speedHistory is reported.
    const Case cases[] = {
        {"metrics without a start",
         {QStringLiteral(R"({"metrics":{"elapsedTime":12,"speedHistory":[],"predictedSpeedHistory":[]}})")},
         QStringLiteral(R"(data item 1 is not sent: missing key "startTime" in "metrics")")},
        {"metrics without the watch's speed lists",
         {QStringLiteral(R"({"metrics":{"startTime":0,"elapsedTime":1}})")},
         QStringLiteral(R"(data item 1 is not sent: missing key "speedHistory" in "metrics")")},
        {"a start that is no date",
         {QStringLiteral(R"({"metrics":{"startTime":"now","elapsedTime":1,"speedHistory":[],)"
                         R"("predictedSpeedHistory":[]}})")},
         QStringLiteral(R"(data item 1 is not sent: "startTime" in "metrics" is not a date)")},
        {"a bad second item keeps the good first one back",
         {good, QStringLiteral(R"({"routeBatch":[{"latitude":52.5,"longitude":13.4},{"latitude":52.6}]})")},
         QStringLiteral(R"(data item 2 is not sent: missing key "longitude" in point 2 of "routeBatch")")},
        {"a batch that is no list",
         {QStringLiteral(R"({"routeBatch":{"latitude":1}})")},
         QStringLiteral(R"(data item 1 is not sent: "routeBatch" is not a list)")},
        {"nothing the app reads",
         {QStringLiteral(R"({"lap":3})")},
         QStringLiteral(R"(data item 1 is not sent: holds neither "metrics" nor "routeBatch")")},
        {"not JSON", {QStringLiteral(R"({"routeBatch":[)")}, QStringLiteral("data item 1 is not sent: not JSON")},
        {"not an object", {QStringLiteral("[1,2]")}, QStringLiteral("data item 1 is not sent: not a JSON object")},
    };
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VEXLO_DATA_DIR"), dir_.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Uses the shared runner instead of runTool(), because the usage error check needs the
        // whole result rather than an exit code and merged text. The environment is therefore
        // prepared again above.
        const auto result = vexlo::test::run(QStringLiteral(VEXLO_DEVICE_PATH),
                                             QStringList{QStringLiteral("mirror"), QStringLiteral("send")} + c.items,
                                             30000, environment);
        EXPECT_TRUE(vexlo::test::isUsageError(result, QStringLiteral("vexlo-device"), c.problem));
    }
    // One look after all the cases is enough: anything that had reached the file by mistake would
    // be delivered now, including the good first item that was sent together with a bad second
    // one.
    look();
    EXPECT_TRUE(recorder->deliveries().empty()) << "a refused delivery sends none of its items";

    // What the app reads goes out as before.
    ASSERT_EQ(runTool({QStringLiteral("mirror"), QStringLiteral("send"), good,
                       QStringLiteral(R"({"routeBatch":[{"latitude":52.5,"longitude":13.4}]})")}),
              0);
    look();
    ASSERT_EQ(recorder->deliveries().size(), 1u);
    // Metrics and a route batch may share a delivery. A point with just latitude and longitude is
    // accepted.
    EXPECT_EQ(recorder->deliveries()[0].size(), 2u);
}

TEST_F(Mirroring, TheWatchsButtonsDriveTheAppsRunningSession)
{
    auto recorder = std::make_shared<Recorder>();
    auto session = startWalk(recorder);
    ASSERT_TRUE(session);
    clock_->advance(90s);
    collect(*service_, *session, {sample(QuantityType::stepCount, 150, 90), sample(QuantityType::heartRate, 118)});
    auto watch = otherProcess();

    // The second connection sees what the service has written to the file about its running
    // session: the 90 seconds the clock was moved and the two samples collected above.
    auto status = control::localSessionStatus(*watch);
    ASSERT_TRUE(status.ok);
    EXPECT_TRUE(status.text.contains(QStringLiteral("state: running"))) << status.text.toStdString();
    EXPECT_TRUE(status.text.contains(QStringLiteral("kind: walking (outdoor)"))) << status.text.toStdString();
    EXPECT_TRUE(status.text.contains(QStringLiteral("elapsed: 00:01:30"))) << status.text.toStdString();
    EXPECT_TRUE(status.text.contains(QStringLiteral("steps: 150 steps"))) << status.text.toStdString();
    EXPECT_TRUE(status.text.contains(QStringLiteral("heart rate: 118 bpm"))) << status.text.toStdString();

    // Starting the walk has already recorded changes of its own, so the new one is counted from
    // here.
    const size_t before = recorder->changes().size();
    ASSERT_TRUE(control::commandLocalSession(*watch, control::Command::pause).ok);
    look();
    ASSERT_EQ(recorder->changes().size(), before + 1);
    // The change carries the time the button was pressed, not the time the service noticed it.
    // look() has moved the clock 300 ms since then, hence the subtraction.
    EXPECT_EQ(recorder->changes().back(), (StateChange{WorkoutSessionState::running, WorkoutSessionState::paused,
                                                       vexlo::Clock::now().addMSecs(-300)}));
    EXPECT_EQ(session->state(), WorkoutSessionState::paused);
    EXPECT_EQ(recorder->events(), 1) << "the builder gets the pause";
    EXPECT_FALSE(control::commandLocalSession(*watch, control::Command::pause).ok) << "paused already";

    clock_->advance(60s);
    // Exactly 90, although 60.3 seconds have passed since the pause: neither the wait for the look
    // nor the paused minute counts.
    EXPECT_DOUBLE_EQ(session->associatedWorkoutBuilder()->elapsedTime(), 90);
    ASSERT_TRUE(control::commandLocalSession(*watch, control::Command::resume).ok);
    look();
    EXPECT_EQ(session->state(), WorkoutSessionState::running);
    // Stopping leaves the session in the stopped state, unlike the end of a mirrored session,
    // which goes to ended.
    ASSERT_TRUE(control::commandLocalSession(*watch, control::Command::stop).ok);
    look();
    EXPECT_EQ(recorder->changes().back().to, WorkoutSessionState::stopped) << "the watch's End stops the activity";
}

TEST_F(Mirroring, TheDevicesSensorsFeedARunningSessionAndRestWhilePaused)
{
    // A fixed pace makes the distance exact: 1.5 m/s over a five second interval is 7.5 m. The
    // function ignores both arguments, the elapsed time and the highest speed the kind of workout
    // allows.
    const double pace = 1.5; // metres per second, as a replayed route would give
    vexlo::health::LiveWorkoutSensors sensors(*service_, [pace](double, double) { return pace; });
    sensors.start();
    auto recorder = std::make_shared<Recorder>();
    auto session = startWalk(recorder);
    ASSERT_TRUE(session);
    auto builder = session->associatedWorkoutBuilder();
    // A type without statistics, or without a sum, counts as 0, so one helper serves before and
    // after the first sample.
    const auto total = [&](QuantityType type, const Unit& unit) {
        const auto statistics = builder->statistics(type);
        return statistics && statistics->sumQuantity ? statistics->sumQuantity->doubleValue(unit) : 0.0;
    };

    clock_->advance(vexlo::health::liveWorkoutSampleInterval);
    EXPECT_EQ(total(QuantityType::stepCount, Unit::count()), 9) << "108 steps a minute for 5 s";
    EXPECT_DOUBLE_EQ(total(QuantityType::distanceWalkingRunning, Unit::meter()), 7.5) << "the route's pace";
    EXPECT_GT(total(QuantityType::activeEnergyBurned, Unit::kilocalorie()), 0);
    // 1.15 * 5 / 60 is about 0.096, and the value expected here is that rounded to a tenth.
    EXPECT_DOUBLE_EQ(total(QuantityType::basalEnergyBurned, Unit::kilocalorie()), 0.1) << "1.15 kcal a minute at rest";
    ASSERT_TRUE(builder->statistics(QuantityType::heartRate));
    const double warmingUp =
        builder->statistics(QuantityType::heartRate)->mostRecentQuantity->doubleValue(Unit::countPerMinute());
    EXPECT_FALSE(builder->statistics(QuantityType::distanceCycling));
    EXPECT_FALSE(recorder->collected().empty());

    session->pause();
    // Lets reports already on their way arrive before they are counted, or they would look like
    // samples taken during the pause.
    settle();
    const size_t reports = recorder->collected().size();
    // Six intervals, which would have added 54 steps had the sensors kept going.
    clock_->advance(30s);
    EXPECT_EQ(recorder->collected().size(), reports) << "nothing while paused";
    EXPECT_EQ(total(QuantityType::stepCount, Unit::count()), 9);

    session->resume();
    settle();
    clock_->advance(vexlo::health::liveWorkoutSampleInterval);
    // The sample after the pause starts at the resume. Had it reached back to the last sample, the
    // paused 30 seconds would be in it as well.
    EXPECT_EQ(total(QuantityType::stepCount, Unit::count()), 18) << "only the time since the resume";

    clock_->advance(std::chrono::minutes(10));
    const double steady =
        builder->statistics(QuantityType::heartRate)->mostRecentQuantity->doubleValue(Unit::countPerMinute());
    EXPECT_LT(warmingUp, 90) << "it starts near rest";
    EXPECT_GT(steady, 100) << "and warms up towards a walk's steady rate";
    EXPECT_LT(steady, 125);
    // 610 active seconds at 1.5 m/s make 915 m. Counting the pause would add 45 m, far outside the
    // tolerance.
    EXPECT_NEAR(total(QuantityType::distanceWalkingRunning, Unit::meter()), 1.5 * (10 + 600), 1.0);
    sensors.stop();
}

TEST(LiveWorkoutSensors, OutdoorPaceFollowsTheReplayedRoute)
{
    struct Restore
    {
        // The simulation file is a setting of the whole process and a failed ASSERT leaves the
        // test early, so the reset sits in a destructor that runs either way.
        ~Restore() { vexlo::location::setSimulationFile({}); }
    } restore;
    // The built-in walk's first fix reports 2.67 knots over ground: 1.37 m/s.
    vexlo::location::setSimulationFile(QString::fromLatin1(vexlo::location::builtInWalk));
    auto pace = vexlo::health::LiveWorkoutSensors::replayedRoutePace();
    ASSERT_TRUE(pace(0, 12.5));
    // 2.67 knots * 0.514444 is 1.3736 m/s.
    EXPECT_NEAR(*pace(0, 12.5), 1.374, 0.001);
    double sum = 0;
    int count = 0;
    // Samples the half hour at 258 points. A moment without a pace counts as 0 and pulls the
    // average down, so the lower bound also catches long gaps.
    for (double elapsed = 0; elapsed < 1800; elapsed += 7, ++count)
        sum += pace(elapsed, 12.5).value_or(0);
    EXPECT_GT(sum / count, 1.0) << "a walker's pace all along the route";
    EXPECT_LT(sum / count, 1.8);

    // A chosen file that cannot be read leaves the location layer on its built-in walk, and the pace with it.
    vexlo::location::setSimulationFile(QStringLiteral("/nonexistent/route.nmea"));
    auto fallback = vexlo::health::LiveWorkoutSensors::replayedRoutePace();
    ASSERT_TRUE(fallback(0, 12.5));
    EXPECT_NEAR(*fallback(0, 12.5), 1.374, 0.001);
}

namespace {

/// An NMEA sentence with its checksum.
QByteArray nmea(const QByteArray& body)
{
    // The checksum is the exclusive or of the characters between the dollar sign and the asterisk,
    // written as two capital hex digits. For the body "AB" it is 0x41 ^ 0x42 = 3, giving "$AB*03".
    // The cast keeps a negative char from widening into a much longer number.
    char sum = 0;
    for (const char c : body)
        sum ^= c;
    return '$' + body + '*' + QByteArray::number(static_cast<uchar>(sum), 16).rightJustified(2, '0').toUpper() + "\r\n";
}

/// A walk north at 1.48 m/s, one RMC line a second, whose receiver claims `knots` over ground; every fifth line
/// puts the walker at 99.99°N.
QByteArray walkClaiming(const QByteArray& knots, int seconds)
{
    QByteArray text;
    // Writes seconds + 1 lines, as both ends are included. The counter fills the two seconds
    // digits of the time, so seconds has to stay below 60.
    for (int i = 0; i <= seconds; ++i) {
        const QByteArray time = QStringLiteral("0800%1.00").arg(i, 2, 10, QLatin1Char('0')).toLatin1();
        // Latitude is written as degrees followed by minutes, so 3100.0 is 31 degrees north and
        // each line adds 0.0008 of a minute, about 1.48 m. The lines for i = 4 and 9 claim 99
        // degrees 59.4 minutes, which lies beyond the pole.
        const QByteArray latitude =
            i % 5 == 4 ? QByteArrayLiteral("9959.4000") : QByteArray::number(3100.0 + 0.0008 * i, 'f', 4);
        text += nmea("GPRMC," + time + ",A," + latitude + ",N,01324.8171,E," + knots + ",0.0,010624,,,A");
    }
    return text;
}

// Writes a route to a temporary file and makes it the simulated one for as long as the object
// lives. Its destructor clears the setting for everyone, so two of these should not overlap.
struct SimulationFile
{
    QTemporaryDir dir;
    // Built from dir, so dir has to stay declared before it: members are initialised in the order
    // of their declaration.
    QString path = dir.filePath(QStringLiteral("route.nmea"));

    explicit SimulationFile(const QByteArray& text)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // Closing writes out what is still buffered, so the whole route is on disk before anyone
        // is told to read it.
        file.close();
        vexlo::location::setSimulationFile(path);
    }
    // Runs before the members are destroyed, so the setting is cleared while the file still
    // exists.
    ~SimulationFile() { vexlo::location::setSimulationFile({}); }
};

} // namespace

TEST(LiveWorkoutSensors, ThePaceNeverGoesBeyondWhatTheKindAllows)
{
    // 0.0008 minutes are 0.0008 / 60 degrees, and a degree of latitude is about 111,195 m: roughly
    // 1.483 m/s.
    constexpr double walked = 0.0008 / 60 * 111195.0; // metres a second along the fixes
    struct Case
    {
        QByteArray knots;
        double maximum;
        double expected;
    };
    // The receiver's speed is taken if it fits below the maximum, otherwise the pace between the
    // fixes if that fits, otherwise 0. At a maximum of 1.0 both are too fast, being about 1.48 m/s
    // each.
    const Case cases[] = {
        {"2.88", 12.5, 2.88 * 0.514444}, // the receiver's own speed
        {"2.88", 1.0, 0.0},              // neither it nor the fixes' pace fit a kind this slow
        {"99999999.9", 12.5, walked},    // an impossible speed over ground: the fixes' own pace
        {"99999999.9", 72.0, walked},    // whatever the kind
        {"", 12.5, walked},              // no speed over ground
    };
    for (const Case& c : cases) {
        SimulationFile file(walkClaiming(c.knots, 12));
        // Made after the file is set, in every round, so that it follows this case's route.
        auto pace = vexlo::health::LiveWorkoutSensors::replayedRoutePace();
        // 3.5 lies between the good fix at 3 s and the one beyond the pole at 4 s. The same pace
        // is expected there, so the false position must not enter the calculation.
        for (double elapsed : {0.5, 3.5, 6.5}) {
            ASSERT_TRUE(pace(elapsed, c.maximum)) << c.knots.constData();
            EXPECT_NEAR(*pace(elapsed, c.maximum), c.expected, 0.05) << c.knots.constData() << " at " << elapsed;
        }
    }
    // A jump of 11,000 km between two valid fixes a second apart counts nothing.
    SimulationFile jump(nmea("GPRMC,080000.00,A,3100.0000,N,01324.8171,E,,0.0,010624,,,A") +
                        nmea("GPRMC,080001.00,A,3100.0000,S,12000.0000,W,,0.0,010624,,,A"));
    auto pace = vexlo::health::LiveWorkoutSensors::replayedRoutePace();
    // The result has a value, and that value is 0: the route is known, but this stretch of it
    // counts for nothing. With no speed given in the lines, the fixes are all there is to go by.
    ASSERT_TRUE(pace(0, 72.0));
    EXPECT_EQ(*pace(0, 72.0), 0.0);
}

TEST_F(Mirroring, AReplayedFileOfImpossibleFixesSavesTheDistanceWalked)
{
    SimulationFile file(walkClaiming("99999999.9", 12));
    vexlo::health::LiveWorkoutSensors sensors(*service_, vexlo::health::LiveWorkoutSensors::replayedRoutePace());
    sensors.start();
    auto recorder = std::make_shared<Recorder>();
    auto session = startWalk(recorder);
    ASSERT_TRUE(session);
    // Ten seconds of walking, in which the route has a false position, should give about 14.8 m.
    clock_->advance(2 * vexlo::health::liveWorkoutSampleInterval);
    const auto statistics = session->associatedWorkoutBuilder()->statistics(QuantityType::distanceWalkingRunning);
    ASSERT_TRUE(statistics && statistics->sumQuantity);
    EXPECT_NEAR(statistics->sumQuantity->doubleValue(Unit::meter()), 10 * 0.0008 / 60 * 111195.0, 0.5)
        << "ten seconds at the fixes' own pace, not at 51,444 km/s";
    sensors.stop();
}

TEST_F(Mirroring, AfterARestartTheSensorsGoOnFromTheLastSample)
{
    QUuid identifier;
    {
        // Held by pointer so that it can be destroyed at a chosen moment, before the service it
        // refers to.
        auto sensors = std::make_unique<vexlo::health::LiveWorkoutSensors>(*service_);
        sensors->start();
        auto recorder = std::make_shared<Recorder>();
        auto session = startWalk(recorder);
        ASSERT_TRUE(session);
        // Kept outside the block to prove later that the same session came back and not a new one.
        identifier = session->identifier();
        clock_->advance(2 * vexlo::health::liveWorkoutSampleInterval);
        EXPECT_EQ(session->associatedWorkoutBuilder()
                      ->statistics(QuantityType::stepCount)
                      ->sumQuantity->doubleValue(Unit::count()),
                  18);
        sensors.reset();  // the timer goes before the queue it runs on
        // The session was neither paused nor ended, so the file still describes it as running,
        // which is what recovery looks for.
        service_.reset(); // killed while running
    }
    // A minute with no service at all. As the session was never paused, this time still belongs to
    // the workout.
    clock_->advance(60s);

    service_ = WorkoutSessionService::open(*store_, path());
    vexlo::health::LiveWorkoutSensors sensors(*service_);
    sensors.start();
    using Recovered = std::pair<std::shared_ptr<WorkoutSession>, std::optional<HealthError>>;
    // Recovery answers through a callback; get() below waits for it and hands the session to the
    // test.
    Answer<Recovered> recovered;
    service_->recoverActiveWorkoutSession(
        [set = recovered.setter()](std::shared_ptr<WorkoutSession> s, std::optional<HealthError> e) {
            set({s, e});
        });
    auto session = recovered.get().first;
    ASSERT_TRUE(session);
    ASSERT_EQ(session->identifier(), identifier);
    auto builder = session->associatedWorkoutBuilder();
    auto source = std::make_shared<LiveWorkoutDataSource>(session->configuration());
    source->enableCollection(QuantityType::stepCount);
    builder->setDataSource(source); // as its owner does after a recovery
    // A single interval is enough to catch up: the sample reaches back over the minute without a
    // service as well as these 5 s, and 1.8 steps a second * 65 s is 117.
    clock_->advance(vexlo::health::liveWorkoutSampleInterval);
    // 10 s before the restart, then the 65 s since the last sample: 108 steps a minute, nothing counted twice.
    EXPECT_EQ(builder->statistics(QuantityType::stepCount)->sumQuantity->doubleValue(Unit::count()), 18 + 117);
    sensors.stop();
    session->end();
    settle();
}

TEST_F(Mirroring, TheToolsWorkoutButtonsReachTheRunningSession)
{
    auto recorder = std::make_shared<Recorder>();
    auto session = startWalk(recorder, WorkoutSessionLocationType::indoor);
    ASSERT_TRUE(session);
    QString output;
    ASSERT_EQ(runTool({QStringLiteral("workout"), QStringLiteral("pause")}, &output), 0) << output.toStdString();
    look();
    EXPECT_EQ(session->state(), WorkoutSessionState::paused);
    ASSERT_EQ(runTool({QStringLiteral("workout"), QStringLiteral("status")}, &output), 0);
    EXPECT_TRUE(output.contains(QStringLiteral("state: paused"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("kind: walking (indoor)"))) << output.toStdString();
    // The session is ended straight from the pause, with no resume first. The tool's end for the
    // app's own session leads to stopped, as Command::stop does above, whereas its end for a
    // mirrored session leads to ended.
    ASSERT_EQ(runTool({QStringLiteral("workout"), QStringLiteral("end")}, &output), 0) << output.toStdString();
    look();
    const auto changes = recorder->changes();
    // The changes are read from the back, because starting the walk has put its own in front. At
    // least two are needed for the index below to be valid.
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes[changes.size() - 2].to, WorkoutSessionState::paused);
    EXPECT_EQ(changes.back().from, WorkoutSessionState::paused);
    EXPECT_EQ(changes.back().to, WorkoutSessionState::stopped) << "the watch's End stops the activity";
}
