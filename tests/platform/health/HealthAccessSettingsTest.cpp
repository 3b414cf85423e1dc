// The health access screen of the app: its lists and their switches read from and written to the store's
// authorization, seen by the store at once.
#include "platform/health/HealthAccessSettings.h"
#include "platform/health/HealthDatabase.h"
#include "platform/health/HealthStore.h"
#include "tests/platform/health/HealthTestSupport.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vexlo::health;

namespace {

// workoutEffortScore stands in both sets, so one type has a share switch and a read switch that
// must be kept apart. The sets also fix the row counts the tests rely on: two share rows, three
// read rows.
const TypeSet share{ObjectType::workout, ObjectType::workoutEffortScore};
const TypeSet read{ObjectType::stepCount, ObjectType::heartRate, ObjectType::workoutEffortScore};

class HealthAccessSettingsTest : public ::testing::Test
{
protected:
    // Tests hand this path to the screen and to their own connections, so both work on one file.
    // Opening it creates it when it is missing.
    QString path() const { return dir.filePath(QStringLiteral("health.sqlite3")); }

    /// Waits until the screen's queue has written everything asked so far and its answer has come back.
    static void idle(HealthAccessSettings& screen)
    {
        // qWaitFor runs the event loop while it waits, which lets the answer be delivered to this
        // thread. A plain sleep would hold it back.
        bool done = false;
        screen.whenIdle([&done] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    }

    // Reads the switches through the model's role, as a view would. The result is in row order,
    // which follows the displayed names and not the order of the TypeSet.
    static std::vector<bool> allowed(const HealthAccessToggleModel& model)
    {
        std::vector<bool> shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown.push_back(model.data(model.index(row), HealthAccessToggleModel::AllowedRole).toBool());
        return shown;
    }

    static QStringList names(const HealthAccessToggleModel& model)
    {
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown << model.data(model.index(row), HealthAccessToggleModel::NameRole).toString();
        return shown;
    }

    QTemporaryDir dir;
};

TEST_F(HealthAccessSettingsTest, ListsTheAppsTypesWithWhatTheStoreHolds)
{
    {
        // The inner scope closes this connection before the screen is made, so the screen can know
        // these answers from the file alone. Heart rate is left out on purpose of the four calls:
        // it stays undetermined.
        auto db = HealthDatabase::open(path());
        ASSERT_TRUE(db);
        db->setShareStatus({ObjectType::workout}, AuthorizationStatus::sharingAuthorized);
        db->setShareStatus({ObjectType::workoutEffortScore}, AuthorizationStatus::sharingDenied);
        db->setReadStatus({ObjectType::stepCount}, AuthorizationStatus::sharingAuthorized);
        db->setReadStatus({ObjectType::workoutEffortScore}, AuthorizationStatus::sharingDenied);
    }
    HealthAccessSettings screen(QStringLiteral("Vexlo"), share, read, path());
    // The testers watch the models for as long as they live and abort the test on an inconsistent
    // signal or index. They are made before show(), so the loading of the answers is checked too.
    QAbstractItemModelTester shareTester(screen.shareTypes(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester readTester(screen.readTypes(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(screen.title(), "Health Access");
    EXPECT_EQ(screen.shareHeader(), "Allow “Vexlo” to Write");
    EXPECT_EQ(screen.readHeader(), "Allow “Vexlo” to Read");
    // Rows are sorted by displayed name: "Workout Effort" comes before "Workouts" although the set
    // names the workout first. The rows are there before anything is loaded.
    EXPECT_EQ(names(*screen.shareTypes()), QStringList({"Workout Effort", "Workouts"}));
    EXPECT_EQ(names(*screen.readTypes()), QStringList({"Heart Rate", "Steps", "Workout Effort"}));
    EXPECT_FALSE(screen.isShown());

    // Made before show(), so the first change is counted.
    QSignalSpy shown(&screen, &HealthAccessSettings::isShownChanged);
    screen.show();
    EXPECT_TRUE(screen.isShown());
    EXPECT_EQ(shown.count(), 1);
    // The answers are read in the background. Before loaded() turns true the switches need not
    // show what the file holds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.loaded(); }, 5000));
    // Row 0 is the effort score, stored as denied, and row 1 the workouts, stored as authorized.
    EXPECT_EQ(allowed(*screen.shareTypes()), std::vector<bool>({false, true}));
    // An unanswered type (heart rate) shows as off, as a refused one does.
    EXPECT_EQ(allowed(*screen.readTypes()), std::vector<bool>({false, true, false}));
    EXPECT_EQ(screen.shareTypes()->allowedCount(), 1);

    screen.close();
    EXPECT_FALSE(screen.isShown());
    // One signal for show() and one for close().
    EXPECT_EQ(shown.count(), 2);
}

TEST_F(HealthAccessSettingsTest, TurningASwitchStoresTheAnswerTheStoreThenReads)
{
    // Opened before the screen writes and kept open throughout, so the status checks below show
    // that a running store notices a change made through another connection.
    auto store = HealthStore::open(path());
    HealthAccessSettings screen(QStringLiteral("Vexlo"), share, read, path());
    screen.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.loaded(); }, 5000));
    // The setters take row numbers, so the type is looked up first. The checks that follow keep a
    // missing type from being used as an index into rows().
    const int effort = screen.shareTypes()->rowOf(ObjectType::workoutEffortScore);
    const int effortRead = screen.readTypes()->rowOf(ObjectType::workoutEffortScore);
    ASSERT_GE(effort, 0);
    ASSERT_GE(effortRead, 0);

    // On, off, on: the first step answers an undetermined type, the second must store a refusal
    // and not merely clear the answer, and the third takes the refusal back. The last one also
    // leaves the switch on for the reopening below.
    const struct
    {
        bool on;
        AuthorizationStatus status;
    } cases[] = {{true, AuthorizationStatus::sharingAuthorized},
                 {false, AuthorizationStatus::sharingDenied},
                 {true, AuthorizationStatus::sharingAuthorized}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.on);
        screen.setShareAllowed(effort, c.on);
        screen.setReadAllowed(effortRead, c.on);
        // The switch moves at once, before the file is written.
        EXPECT_EQ(screen.shareTypes()->rows()[effort].allowed, c.on);
        // The file may be read only after this: the switch has moved already, but the write is
        // still on its way.
        idle(screen);
        EXPECT_EQ(store->authorizationStatus(ObjectType::workoutEffortScore), c.status);
        // A new connection in each pass reads what is in the file, independent of what the screen
        // or the open store remember.
        auto db = HealthDatabase::open(path());
        ASSERT_TRUE(db);
        EXPECT_EQ(db->shareStatus(ObjectType::workoutEffortScore), c.status);
        EXPECT_EQ(db->readStatus(ObjectType::workoutEffortScore), c.status);
        // The other types keep what they had: nothing.
        EXPECT_EQ(db->shareStatus(ObjectType::workout), AuthorizationStatus::notDetermined);
    }

    // Reopening reads back what was stored.
    screen.close();
    screen.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.loaded(); }, 5000));
    // The last case left the effort score on. The workout was not answered at all, so it comes
    // back as off.
    EXPECT_TRUE(screen.shareTypes()->rows()[effort].allowed);
    EXPECT_FALSE(screen.shareTypes()->rows()[screen.shareTypes()->rowOf(ObjectType::workout)].allowed);
}

TEST_F(HealthAccessSettingsTest, TurnAllOnAndOff)
{
    HealthAccessSettings screen(QStringLiteral("Vexlo"), share, read, path());
    screen.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.loaded(); }, 5000));
    // Turning off comes second, when the types are authorized. Each must then be stored as denied
    // and not return to undetermined.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        screen.setAllAllowed(on);
        idle(screen);
        const auto status = on ? AuthorizationStatus::sharingAuthorized : AuthorizationStatus::sharingDenied;
        auto db = HealthDatabase::open(path());
        ASSERT_TRUE(db);
        // The effort score is checked in both loops, once for its share status and once for its
        // read status.
        for (ObjectType type : share)
            EXPECT_EQ(db->shareStatus(type), status);
        for (ObjectType type : read)
            EXPECT_EQ(db->readStatus(type), status);
        EXPECT_EQ(screen.readTypes()->allowedCount(), on ? 3 : 0);
    }
}

TEST_F(HealthAccessSettingsTest, ASwitchGoesBackWhenTheFileCannotBeWritten)
{
    // A plain file where the store's directory should be: the store cannot be opened.
    QFile blocker(dir.filePath(QStringLiteral("platform")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path leads through a plain file, so the directory it names cannot be created and the
    // open fails for reading and for writing.
    HealthAccessSettings screen(QStringLiteral("Vexlo"), share, read, blocker.fileName() + "/health.sqlite3");
    screen.show();
    // Loading ends even though the store could not be opened. The screen then shows its rows with
    // the switches off.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.loaded(); }, 5000));
    EXPECT_EQ(screen.shareTypes()->allowedCount(), 0);

    screen.setShareAllowed(0, true);
    EXPECT_TRUE(screen.shareTypes()->rows()[0].allowed);
    // The switch was on a moment ago, so seeing it off means the failed write has been answered.
    // Waiting for loaded() as well makes sure the screen has settled before the next calls.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.shareTypes()->rows()[0].allowed && screen.loaded(); }, 5000));
    // Rows out of range change nothing.
    screen.setShareAllowed(7, true);
    // The share list has rows 0 and 1, so 7 lies past its end, and -1 lies before the start of the
    // read list.
    screen.setReadAllowed(-1, true);
    EXPECT_EQ(screen.readTypes()->allowedCount(), 0);
}

} // namespace
