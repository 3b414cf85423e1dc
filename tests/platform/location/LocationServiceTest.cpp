/*
 * Checks location permission, the replay of NMEA routes and the parsing of their text. An
 * authorization kept in the test's own directory gets scripted answers, a service draws fixes from
 * a replay source, and signal spies count what comes out. Answers and the first fix arrive through
 * the event loop, so tests drain it or wait before they look; where the fixed clock is installed,
 * later fixes come as the test moves it. Tests that need permission request it and settle before
 * they build the service. The chosen simulation file is shared by the whole process, so a test
 * that sets it clears it again.
 */
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/location/NmeaReplaySource.h"
#include "platform/location/PositioningLocationService.h"
#include "tests/support/Drain.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace vexlo;
using namespace vexlo::location;

namespace {

using Question = LocationAuthorization::Question;

/// NMEA sentences carry an XOR checksum of the text between "$" and "*".
QByteArray sentence(const QByteArray& body)
{
    char sum = 0;
    for (char c : body)
        sum ^= c;
    // The cast keeps a sum with its top bit set from turning into a negative number. Padding keeps
    // two digits for small sums: 5 becomes "05", not "5". The upper-casing applies to the checksum
    // alone, not to the body.
    return "$" + body + "*" + QByteArray::number(static_cast<uchar>(sum), 16).rightJustified(2, '0').toUpper();
}

/// A short good route: three fixes a second apart at `position` ("ddmm.mmmm,N,dddmm.mmmm,E").
QByteArray shortRoute(const QByteArray& position = "5231.2486,N,01324.8171,E")
{
    QByteArray text;
    for (int i = 0; i < 3; ++i) {
        // Starting at 10 gives two-digit seconds without padding: 080010.00, 080011.00 and
        // 080012.00.
        const QByteArray time = "0800" + QByteArray::number(10 + i) + ".00";
        text += sentence("GPRMC," + time + ",A," + position + ",2.67,9.8,010624,,,A") + "\r\n";
    }
    return text;
}

/// A FIFO named `path` (0600), for the reads that must not wait for a writer.
bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

/// Lets a reader stuck in open() on the FIFO go, so that a faulty read fails its test instead of hanging it.
void releaseFifoReader(const QString& path)
{
    // With O_NONBLOCK this open fails at once when nobody has the FIFO open for reading, so
    // calling it with no reader stuck does no harm. If a reader is waiting, the open succeeds and
    // wakes it, and the close then gives it end of file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
}

// Fixture for the tests that need a permission file, captured log lines or a clock they can move.
// Each test gets a new instance, so the directory, the log and the list of questions start out
// empty.
class LocationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Log::setSinkForTesting([this](const QString& line) { logLines.append(line); });
    }
    void TearDown() override
    {
        // The sink holds a pointer to this fixture, so it has to go before the members are
        // destroyed; a line logged later would otherwise be appended to a dead list.
        Log::setSinkForTesting({});
        Clock::install(nullptr);
    }

    /// The replay's timer then runs on `clock`, which only the test moves.
    void useClock() { Clock::install(clock); }

    QString authorizationFile() const { return dir.filePath(QStringLiteral("location.json")); }

    /// An authorization whose prompt answers with `answers`, one per question, recording what was asked.
    std::unique_ptr<LocationAuthorization> authorization(QList<bool> answers)
    {
        // Every authorization made here uses the same file, so a second one in the same test meets
        // the answers stored by the first unless the file is removed in between.
        auto a = std::make_unique<LocationAuthorization>(authorizationFile());
        // The lambda owns its copy of the answers and uses them up, hence `mutable`. Once they run
        // out it refuses, so an unexpected extra question shows in `asked` instead of crashing on
        // an empty list.
        a->setPrompt([this, answers](Question q, std::function<void(bool)> answer) mutable {
            asked.append(q);
            answer(answers.isEmpty() ? false : answers.takeFirst());
        });
        return a;
    }

    /// Lets the answers queued to the GUI thread arrive.
    static void settle() { ASSERT_TRUE(vexlo::testing::drainMainThread()); }

    // An hour later than the 08:00 times in the routes written here, so a fix stamped with the
    // clock cannot be mistaken for one stamped with its sentence's time.
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2024, 6, 1), QTime(9, 0), QTimeZone::utc()));
    // Removed with everything in it when the fixture goes, so no permission answer leaks into
    // another test.
    QTemporaryDir dir;
    QStringList logLines;
    // Grows over the whole test, across several authorizations; nothing clears it.
    QList<Question> asked;
};

} // namespace

TEST_F(LocationTest, WhenInUseThenOneUpgradeToAlways)
{
    auto a = authorization({true, false});
    QSignalSpy changed(a.get(), &LocationAuthorization::statusChanged);
    a->request(Question::WhenInUse);
    settle();
    EXPECT_EQ(a->status(), AuthorizationStatus::AuthorizedWhenInUse);
    a->request(Question::Always); // declined: stays when in use
    settle();
    EXPECT_EQ(a->status(), AuthorizationStatus::AuthorizedWhenInUse);
    a->request(Question::Always); // the upgrade is asked only once
    a->request(Question::WhenInUse);
    settle();
    // Four requests led to two questions: the second Always and the WhenInUse after it were
    // settled without asking.
    EXPECT_EQ(asked, (QList<Question>{Question::WhenInUse, Question::Always}));
    // The one change is from NotDetermined to AuthorizedWhenInUse. A declined upgrade leaves the
    // status alone and must not signal.
    EXPECT_EQ(changed.count(), 1);

    // The answers outlive the process.
    LocationAuthorization reread(authorizationFile());
    EXPECT_EQ(reread.status(), AuthorizationStatus::AuthorizedWhenInUse);
    // The stored status alone would still allow an upgrade question, so this also proves that the
    // used-up upgrade is remembered in the file.
    reread.setPrompt([](Question, std::function<void(bool)>) { FAIL() << "asked again"; });
    reread.request(Question::Always);
}

TEST_F(LocationTest, AnswersFromNotDetermined)
{
    struct Case
    {
        Question question;
        bool allowed;
        AuthorizationStatus expected;
    };
    for (const auto& c : {Case{Question::WhenInUse, true, AuthorizationStatus::AuthorizedWhenInUse},
                          Case{Question::Always, true, AuthorizationStatus::AuthorizedAlways},
                          Case{Question::WhenInUse, false, AuthorizationStatus::Denied},
                          Case{Question::Always, false, AuthorizationStatus::Denied}}) {
        // Without this the next case would start from the answer stored by the one before, not
        // from NotDetermined.
        QFile::remove(authorizationFile());
        // The spare `true` is there for a second question that should not come; if it did, `asked`
        // would grow past one entry per case.
        auto a = authorization({c.allowed, true});
        a->request(c.question);
        settle();
        EXPECT_EQ(a->status(), c.expected);
        a->request(Question::WhenInUse); // never asked twice from here, except the upgrade case
        settle();
    }
    // One question for each of the four cases, although eight requests were made.
    EXPECT_EQ(asked.size(), 4);
}

TEST_F(LocationTest, WithoutAPromptNothingIsDecided)
{
    LocationAuthorization a(authorizationFile());
    a.request(Question::WhenInUse);
    settle();
    EXPECT_EQ(a.status(), AuthorizationStatus::NotDetermined);
    EXPECT_TRUE(logLines.contains(
        QStringLiteral("[Location] Cannot ask for location permission: no permission prompt is installed")));
}

TEST_F(LocationTest, ANewHandleIsToldItsStatusOnce)
{
    auto a = authorization({true});
    a->request(Question::WhenInUse);
    settle();
    PositioningLocationService service(
        *a, PositioningLocationService::createSimulatedSource(QString::fromLatin1(builtInWalk), nullptr), true);
    // The spy is attached after the constructor has run and still catches the signal, so the
    // status has to be sent later through the event loop, when the owner has had time to connect.
    QSignalSpy status(&service, &LocationService::authorizationChanged);
    ASSERT_TRUE(status.wait(1000));
    EXPECT_EQ(status.at(0).at(0).value<AuthorizationStatus>(), AuthorizationStatus::AuthorizedWhenInUse);
    // Gives a repeated notification the chance to arrive before the count is taken.
    settle();
    EXPECT_EQ(status.count(), 1);
}

TEST_F(LocationTest, UnauthorizedOneShotRequestFails)
{
    useClock();
    // No stored answer and no prompt, so the status stays NotDetermined throughout.
    LocationAuthorization a(authorizationFile());
    PositioningLocationService service(
        a, PositioningLocationService::createSimulatedSource(QString::fromLatin1(builtInWalk), nullptr), true);
    QSignalSpy failed(&service, &LocationService::failed);
    QSignalSpy updates(&service, &LocationService::locationsUpdated);
    service.requestLocation();
    service.startUpdatingLocation();
    ASSERT_TRUE(failed.wait(1000));
    clock->advance(std::chrono::seconds(2)); // the replay would have delivered fixes by now
    settle();
    EXPECT_EQ(updates.count(), 0);
}

TEST_F(LocationTest, ReplaysTheBuiltInWalkAsFreshFixes)
{
    useClock();
    auto a = authorization({true});
    a->request(Question::WhenInUse);
    settle();
    PositioningLocationService service(
        *a, PositioningLocationService::createSimulatedSource(QString::fromLatin1(builtInWalk), nullptr), true);
    QSignalSpy updates(&service, &LocationService::locationsUpdated);
    service.requestLocation();
    // The clock has not moved yet, so this waits for the event loop alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates.count() == 1; })) << "the first fix is due at once";
    const auto first = updates.at(0).at(0).value<QList<Location>>();
    ASSERT_EQ(first.size(), 1);
    EXPECT_NEAR(first[0].latitude, 52.52, 0.01);
    EXPECT_NEAR(first[0].longitude, 13.41, 0.01);
    EXPECT_GT(first[0].horizontalAccuracy, 0);
    EXPECT_LT(first[0].horizontalAccuracy, 10);
    EXPECT_EQ(first[0].timestamp, clock->currentTime());

    // Then at the file's own pace: a fix a second, each stamped with the moment it is delivered.
    service.startUpdatingLocation();
    // Starting updates delivers a fix at once as well, which makes two before any time has passed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates.count() == 2; }));
    // The next fix is due a full second on: at 999 ms the count is still 2, and the last
    // millisecond brings it to 3. No waiting is needed here, because moving the clock fires the
    // timers that fall due.
    clock->advance(std::chrono::milliseconds(999));
    EXPECT_EQ(updates.count(), 2);
    clock->advance(std::chrono::milliseconds(1));
    ASSERT_EQ(updates.count(), 3);
    const auto later = updates.last().at(0).value<QList<Location>>();
    // Bounds for a walking pace in metres per second.
    EXPECT_GT(later[0].speed, 0.5);
    EXPECT_LT(later[0].speed, 3.0);
    EXPECT_EQ(later[0].timestamp, clock->currentTime());
    service.stopUpdatingLocation();
    // Two more fixes would fall due in this time if stopping had left the timer running.
    clock->advance(std::chrono::seconds(2));
    EXPECT_EQ(updates.count(), 3);
}

TEST_F(LocationTest, TheReplayLoopsAtTheEndOfItsFile)
{
    QFile file(dir.filePath(QStringLiteral("short.nmea")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(shortRoute());
    // Flushes the buffered text to disk before the replay reads the file.
    file.close();
    useClock();
    auto a = authorization({true});
    a->request(Question::WhenInUse);
    settle();
    PositioningLocationService service(*a, PositioningLocationService::createSimulatedSource(file.fileName(), nullptr),
                                       true);
    QSignalSpy updates(&service, &LocationService::locationsUpdated);
    service.startUpdatingLocation();
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates.count() == 1; }));
    // Three fixes a second apart, then a jump back in time to the first: one second, and round again.
    clock->advance(std::chrono::seconds(4));
    // One fix at the start, the second and third at 1 s and 2 s, the first again at 3 s and the
    // second again at 4 s: 1 + 4 = 5. A single jump of the clock has to deliver each fix it passes
    // over.
    EXPECT_EQ(updates.count(), 5);
}

TEST_F(LocationTest, BuiltInRoutesAreValidClosedLoops)
{
    for (const auto* path : {builtInWalk, builtInRun}) {
        QFile file(QString::fromLatin1(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        QList<std::pair<double, double>> fixes;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            // Takes off the carriage return, and leaves the piece after the final newline empty so
            // that it is skipped.
            const QByteArray line = raw.trimmed();
            if (line.isEmpty())
                continue;
            const auto star = line.indexOf('*');
            ASSERT_GT(star, 0);
            // Rebuilding the whole sentence and comparing it catches a wrong checksum, lower-case
            // digits and stray text after the checksum alike.
            EXPECT_EQ(sentence(line.mid(1, star - 1)), line) << "checksum of " << line.constData();
            // Counting positions from this one sentence type keeps a moment that is also described
            // by another type from entering the list twice.
            if (!line.startsWith("$GPGGA"))
                continue;
            const auto fields = line.split(',');
            // The field is degrees and minutes run together: "5231.2486" is 52 + 31.2486 / 60 =
            // 52.52081. Longitude has three digits of degrees, so its minutes start one place
            // later.
            const double lat = fields[2].left(2).toDouble() + fields[2].mid(2).toDouble() / 60;
            const double lon = fields[4].left(3).toDouble() + fields[4].mid(3).toDouble() / 60;
            fixes.append({lat, lon});
        }
        // Also guards the calls to first() and last() below, which need a list that is not empty.
        ASSERT_GT(fixes.size(), 600) << path;
        for (qsizetype i = 1; i < fixes.size(); ++i)
            EXPECT_LT(Location::distance(fixes[i - 1].first, fixes[i - 1].second, fixes[i].first, fixes[i].second),
                      12.0)
                << path << " fix " << i;
        // The replay goes from the last fix straight back to the first, so a wide gap here would
        // show up as a jump on each lap.
        EXPECT_LT(
            Location::distance(fixes.first().first, fixes.first().second, fixes.last().first, fixes.last().second),
            15.0)
            << path << " ends where it starts";
    }
}

TEST_F(LocationTest, RouteFilesAreRegularFilesOfALimitedSize)
{
    const QString good = dir.filePath(QStringLiteral("good.nmea"));
    const QString empty = dir.filePath(QStringLiteral("empty.nmea"));
    const QString garbage = dir.filePath(QStringLiteral("garbage.nmea"));
    const QString oversize = dir.filePath(QStringLiteral("oversize.nmea"));
    const QString atLimit = dir.filePath(QStringLiteral("at-limit.nmea"));
    const QString fifo = dir.filePath(QStringLiteral("route.fifo"));
    const QString linkToFifo = dir.filePath(QStringLiteral("link.nmea"));
    // `size` is the final length of the file: resizing past the written data fills the rest with
    // zero bytes. Returns false as soon as one step fails.
    const auto write = [](const QString& path, const QByteArray& data, qint64 size) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.resize(size);
    };
    ASSERT_TRUE(write(good, shortRoute(), shortRoute().size()));
    ASSERT_TRUE(write(empty, {}, 0));
    ASSERT_TRUE(write(garbage, "no sentence here\n", 17));
    ASSERT_TRUE(write(oversize, shortRoute(), maximumNmeaFileSize + 1)); // sparse: costs no disk
    // Exactly the maximum must still be accepted, and the zero bytes after the three sentences
    // must not add or spoil a fix.
    ASSERT_TRUE(write(atLimit, shortRoute(), maximumNmeaFileSize));      // the rest is zero bytes
    ASSERT_TRUE(makeFifo(fifo));
    // A link has to be judged by what it points to, not by being a link or by its harmless file
    // name.
    ASSERT_TRUE(QFile::link(fifo, linkToFifo));

    struct Case
    {
        QString path;
        // The exact count expected, or -1 for a long route that needs more than 600.
        qsizetype fixes;
        // Empty when the file is expected to be read without complaint.
        QString error;
    };
    const QList<Case> cases{
        {good, 3, {}},
        {atLimit, 3, {}},
        {QString::fromLatin1(builtInRun), -1, {}},
        {QStringLiteral("/dev/zero"), 0, QStringLiteral("not a regular file")},
        {fifo, 0, QStringLiteral("not a regular file")},
        {linkToFifo, 0, QStringLiteral("not a regular file")},
        {dir.path(), 0, QStringLiteral("not a regular file")},
        {oversize, 0, QStringLiteral("larger than %1 bytes").arg(maximumNmeaFileSize)},
        {empty, 0, QStringLiteral("the file is empty")},
        {garbage, 0, QStringLiteral("no usable fix")},
        {dir.filePath(QStringLiteral("missing.nmea")), 0, QStringLiteral("No such file or directory")},
    };
    for (const auto& c : cases) {
        // Reading on another thread lets the test put a time limit on a call that could block for
        // good on a FIFO.
        auto reading = std::async(std::launch::async, [&c] { return readNmeaRouteFile(c.path); });
        if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Has to come before reading.get(), which would otherwise wait for the stuck thread
            // without end.
            releaseFifoReader(fifo);
            ADD_FAILURE() << "reading " << c.path.toStdString() << " blocked";
        }
        const auto route = reading.get();
        EXPECT_EQ(route.error, c.error) << c.path.toStdString();
        if (c.fixes >= 0)
            EXPECT_EQ(route.fixes.size(), c.fixes) << c.path.toStdString();
        else
            EXPECT_GT(route.fixes.size(), 600) << c.path.toStdString();
    }
}

TEST_F(LocationTest, ARefusedSimulationFileFallsBackToTheBuiltInWalk)
{
    const QString fifo = dir.filePath(QStringLiteral("route.fifo"));
    ASSERT_TRUE(makeFifo(fifo));
    const QString good = dir.filePath(QStringLiteral("sydney.nmea"));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Southern on purpose: 33 degrees 51 minutes south is -33.85, far from the 52.52 of the
    // built-in walk, so the latitude tells which route was replayed.
    file.write(shortRoute("3351.0000,S,15112.0000,E"));
    file.close();
    // Runs on every way out, including a failed ASSERT, so a stuck reader is let go and later
    // tests find no simulation file set.
    const auto releaseAndReset = qScopeGuard([&] {
        releaseFifoReader(fifo);
        setSimulationFile(QString());
    });
    auto a = authorization({true});
    a->request(Question::WhenInUse);
    settle();

    struct Case
    {
        QString chosen;
        double latitude; // of the first fix replayed
        // The log lines about the route, in order: a refused file gives its reason and then the
        // fallback, an accepted one a single line.
        QStringList lines;
    };
    const QList<Case> cases{
        {QStringLiteral("/dev/zero"),
         52.52,
         {QStringLiteral("[Location] Cannot replay the simulated route /dev/zero: not a regular file"),
          QStringLiteral("[Location] Replaying the simulated route :/vexlo/location/walk.nmea")}},
        {fifo,
         52.52,
         {QStringLiteral("[Location] Cannot replay the simulated route %1: not a regular file").arg(fifo),
          QStringLiteral("[Location] Replaying the simulated route :/vexlo/location/walk.nmea")}},
        {good, -33.85, {QStringLiteral("[Location] Replaying the simulated route %1").arg(good)}},
    };
    for (const auto& c : cases) {
        // The comparison at the end of the round is with the complete list, so lines from the
        // round before must be gone.
        logLines.clear();
        setSimulationFile(c.chosen);
        // No source is handed over here, so the service has to choose one from the simulation file
        // set just before.
        PositioningLocationService service(*a);
        QSignalSpy updates(&service, &LocationService::locationsUpdated);
        QSignalSpy failed(&service, &LocationService::failed);
        service.requestLocation(); // returns at once: the file is read off the GUI thread
        ASSERT_TRUE(updates.wait(5000)) << c.chosen.toStdString();
        // Falling back is not a failure to the owner: the reason goes to the log and fixes still
        // arrive.
        EXPECT_EQ(failed.count(), 0);
        EXPECT_TRUE(service.isSimulated());
        EXPECT_NEAR(updates.at(0).at(0).value<QList<Location>>().at(0).latitude, c.latitude, 0.01);
        EXPECT_EQ(logLines.filter(QStringLiteral("simulated route")), c.lines) << c.chosen.toStdString();
    }
}

TEST(LocationSimulationFile, TheFileIsTheOneHandedIn)
{
    // Holds as long as tests that ran earlier in this process have cleared what they set.
    EXPECT_EQ(simulationFile(), QString());
    // The setting is the root's to read: the location layer replays only what it was handed.
    DefaultsSuite::standard().setValue(QStringLiteral("locationSimulationFile"), QStringLiteral("/tmp/setting.nmea"));
    EXPECT_EQ(simulationFile(), QString());
    // The standard suite outlives this test, so the setting must not stay behind.
    DefaultsSuite::standard().remove(QStringLiteral("locationSimulationFile"));
    setSimulationFile(QStringLiteral("/tmp/route.nmea"));
    EXPECT_EQ(simulationFile(), QStringLiteral("/tmp/route.nmea"));
    setSimulationFile(QString());
    EXPECT_EQ(simulationFile(), QString());
}

TEST(LocationDistance, KnownDistances)
{
    // One degree along the equator on a sphere of radius 6,371 km: 2π × 6,371,000 / 360 ≈ 111,195
    // m.
    EXPECT_NEAR(Location::distance(0, 0, 0, 1), 111195, 50);
    EXPECT_NEAR(Location::distance(52.52, 13.405, 48.8566, 2.3522), 877500, 2000);
    // Compared exactly: the same point twice must give a true zero, neither a rounding remainder
    // nor NaN.
    EXPECT_EQ(Location::distance(10, 10, 10, 10), 0);
}

TEST(NmeaRoute, MergesSentencesOfOneMomentAndSkipsBadLines)
{
    const QByteArray text =
        sentence("GPGGA,080000.00,5231.2486,N,01324.8171,E,1,09,1.2,37.9,M,44.0,M,,") + "\r\n" +
        sentence("GPRMC,080000.00,A,5231.2486,N,01324.8171,E,1.94,90.0,010624,,,A") + "\r\n" +
        "$GPGGA,080001.00,5231.2490,N,01324.8180,E,1,09,1.0,38.0,M,44.0,M,,*00\r\n" +    // wrong checksum
        sentence("GPGGA,080002.00,5231.2490,N,01324.8180,E,0,00,,,M,,M,,") + "\r\n" +    // no fix
        sentence("GPRMC,080003.00,V,5231.2490,N,01324.8180,E,0,0,010624,,,N") + "\r\n" + // void
        sentence("GNRMC,080004.00,A,3351.0000,S,15112.0000,W,0.00,,010624,,,A") + "\n" + "garbage\n";
    const auto fixes = parseNmeaRoute(text);
    // The two sentences of 08:00:00 make one fix and the one of 08:00:04 the other; the three
    // between them and the last line add none.
    ASSERT_EQ(fixes.size(), 2);
    EXPECT_EQ(fixes[0].time, QTime(8, 0, 0));
    EXPECT_NEAR(fixes[0].latitude, 52.52081, 1e-5);
    EXPECT_NEAR(fixes[0].longitude, 13.413618, 1e-5);
    // HDOP and altitude come from the GGA sentence, speed and course from the RMC one, so these
    // checks together show that the merge lost neither half.
    EXPECT_EQ(fixes[0].hdop, 1.2);
    EXPECT_EQ(fixes[0].altitude, 37.9);
    ASSERT_TRUE(fixes[0].speed);
    // RMC speed is in knots: 1.94 × 0.514444 ≈ 0.998 m/s.
    EXPECT_NEAR(*fixes[0].speed, 1.0, 0.01);
    EXPECT_EQ(fixes[0].course, 90.0);
    // South and west turn the sign: 33 + 51 / 60 becomes -33.85 and 151 + 12 / 60 becomes -151.2.
    EXPECT_NEAR(fixes[1].latitude, -33.85, 1e-9);
    EXPECT_NEAR(fixes[1].longitude, -151.2, 1e-9);
    // An empty course field means unknown, which must not turn into 0, a heading due north.
    EXPECT_FALSE(fixes[1].course);
}

TEST(NmeaRoute, FixesOutsideTheEarthsCoordinatesAreSkipped)
{
    struct Case
    {
        const char* body;
        bool kept;
    };
    const Case cases[] = {
        {"GPRMC,080000.00,A,9959.4000,N,01324.8171,E,1.94,90.0,010624,,,A", false},   // 99.99°N
        {"GPRMC,080001.00,A,9000.0001,S,01324.8171,E,1.94,90.0,010624,,,A", false},   // just past the pole
        {"GPGGA,080002.00,5231.2486,N,18000.6000,W,1,09,1.2,37.9,M,44.0,M,,", false}, // 180.01°W
        {"GPGGA,080003.00,nan,N,01324.8171,E,1,09,1.2,37.9,M,44.0,M,,", false},
        {"GPGGA,080004.00,5231.2486,N,inf,E,1,09,1.2,37.9,M,44.0,M,,", false},
        {"GPRMC,080005.00,A,9000.0000,N,18000.0000,E,0.00,,010624,,,A", true}, // the edges themselves
        {"GPRMC,080006.00,A,5231.2486,N,01324.8171,E,1.94,90.0,010624,,,A", true},
    };
    for (const Case& c : cases) {
        // Each body is parsed alone and with a correct checksum, so a rejected one cannot be
        // blamed on its checksum or hidden by a neighbour's fix.
        const auto fixes = parseNmeaRoute(sentence(c.body) + "\r\n");
        EXPECT_EQ(fixes.size(), c.kept ? 1 : 0) << c.body;
    }
}

TEST(NmeaRoute, ASpeedThatIsNoReadingIsLeftOut)
{
    const auto fixes =
        parseNmeaRoute(sentence("GPRMC,080000.00,A,5231.2486,N,01324.8171,E,-3.0,90.0,010624,,,A") + "\r\n" +
                       sentence("GPRMC,080001.00,A,5231.2490,N,01324.8180,E,nan,90.0,010624,,,A") + "\r\n");
    // The positions are good, so both fixes stay and lose just their speed.
    ASSERT_EQ(fixes.size(), 2);
    EXPECT_FALSE(fixes[0].speed);
    EXPECT_FALSE(fixes[1].speed);
    // The limits themselves are valid coordinates.
    EXPECT_TRUE(vexlo::location::Location::isValidCoordinate(-90, -180));
    EXPECT_FALSE(vexlo::location::Location::isValidCoordinate(90.000001, 0));
    // Every ordered comparison with NaN is false, so a check that merely looks for values outside
    // the limits would let it through.
    EXPECT_FALSE(vexlo::location::Location::isValidCoordinate(0, std::nan("")));
}

TEST_F(LocationTest, UpdatesBeyondTheOwnersReachAreNotDelivered)
{
    // A walk north, a fix a second: 1.5 m a second, one fix that claims 51,444 km/s over ground, one 11,000 km
    // away; then, from fix 9 on, the walk goes on from somewhere else for good.
    constexpr double metre = 1 / 111195.0;
    QList<NmeaFix> route;
    for (int i = 0; i < 16; ++i) {
        // `metre` is one metre in degrees of latitude, so fix 10 lies 15 m north of fix 0. No two
        // fixes share a position, which the lookup further down depends on.
        NmeaFix fix{QTime(8, 0, i), 31 + 1.5 * i * metre, 13.4, std::nullopt, 1.0, 1.5, 0.0};
        // The position of this fix is sound and just its speed is absurd, so it has to be
        // delivered even under a limit.
        if (i == 3)
            fix.speed = 99999999.9 * 0.514444;
        if (i == 5)
            fix.latitude = -31;
        if (i >= 9)
            fix.longitude = 100;
        route.append(fix);
    }
    struct Case
    {
        double maximumSpeed;
        // Indexes into `route` of the fixes expected to come out, in order.
        QList<int> delivered;
    };
    // At 12.5 m/s fix 5 is dropped and fix 6 is back within reach of fix 4. Fixes 9 to 12 are then
    // four misses in a row and 13 is the fifth, accepted as the new start. Fix 6 must have reset
    // the count: with fix 5 still in it, 12 would have been the fifth.
    const Case cases[] = {
        {maximumSpeedNone, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        // The fifth fix in a row beyond reach starts the track over from where it is.
        {12.5, {0, 1, 2, 3, 4, 6, 7, 8, 13, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximumSpeed);
        useClock();
        auto a = authorization({true});
        a->request(Question::WhenInUse);
        settle();
        PositioningLocationService service(*a, new NmeaReplaySource(route), true);
        service.maximumSpeed = c.maximumSpeed;
        QSignalSpy updates(&service, &LocationService::locationsUpdated);
        service.startUpdatingLocation();
        ASSERT_TRUE(QTest::qWaitFor([&] { return updates.count() == 1; }));
        // The first fix and fourteen steps of a second make fixes 0 to 14. The route has sixteen,
        // so the replay does not loop back and deliver a fix twice.
        for (int i = 1; i < 15; ++i)
            clock->advance(std::chrono::seconds(1));
        QList<int> delivered;
        for (const auto& update : updates) {
            const Location l = update.at(0).value<QList<Location>>().first();
            // Finds which fix an update came from by comparing coordinates exactly, which works
            // because the replay passes them on unchanged.
            for (int i = 0; i < route.size(); ++i) {
                if (l.latitude != route[i].latitude || l.longitude != route[i].longitude)
                    continue;
                delivered.append(i);
                // The impossible speed over ground is left out; where the walker was still counts.
                EXPECT_EQ(l.speed, i == 3 && c.maximumSpeed > 0 ? -1.0 : *route[i].speed) << i;
            }
        }
        EXPECT_EQ(delivered, c.delivered);
        service.stopUpdatingLocation();
        // Lets the next round start from NotDetermined with its own answer rather than from the
        // one stored here.
        QFile::remove(authorizationFile());
    }
}
