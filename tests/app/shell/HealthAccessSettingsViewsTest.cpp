// The health access screen in the harness: it rises when opened, lists the app's types with their switches, and a
// switch or "Turn On All" stores the answer in the store's file; "Done" closes it. Grabs in light and dark.
#include "platform/health/HealthAccessSettings.h"
#include "platform/health/HealthDatabase.h"
#include "platform/health/HealthStore.h"
#include "tests/support/QmlHarness.h"
#include "tests/support/QmlManagers.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// The sheet comes from QML modules linked in as static plugins; each has to be imported by name so
// that the host scene's imports find its types.
Q_IMPORT_QML_PLUGIN(Vexlo_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Vexlo_ManagersPlugin)

using namespace vexlo;
using namespace vexlo::health;
using vexlo::test::QmlHarness;
using vexlo::test::Scheme;

namespace {

// The sheet is given no properties here, so it finds the screen only through what the fixture
// installed.
const QByteArray host = R"(
import QtQuick
import Vexlo.UI
import Vexlo.Shell

Rectangle {
    color: Colors.appBackground
    HealthAccessSettingsSheet {}
})";

// Gives each test its own database file in a temporary directory, and a screen that writes to it.
class HealthAccessSettingsViewTest : public ::testing::Test
{
protected:
    void SetUp() override { managers.install(screen); }

    // Blocks until the screen reports that its work is done. A tap returns before its answer is
    // sure to be in the file, so call this between a tap and `stored`.
    void idle()
    {
        bool done = false;
        screen.whenIdle([&done] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    }

    // Reads through a fresh connection, so it shows what reached the file and not what the screen
    // holds. `share` picks the writing answer over the reading one. A file that won't open gives
    // notDetermined, which no check here expects, so the test fails.
    AuthorizationStatus stored(bool share, ObjectType type)
    {
        auto db = HealthDatabase::open(path);
        if (!db)
            return AuthorizationStatus::notDetermined;
        return share ? db->shareStatus(type) : db->readStatus(type);
    }

    // Member order matters: `path` is built from `dir` and `screen` from `path`, and on
    // destruction the screen goes before its directory is deleted.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("health.sqlite3"));
    // Workout effort is in both lists, so its writing and reading switches must be kept apart.
    HealthAccessSettings screen{QStringLiteral("Vexlo"),
                                {ObjectType::workout, ObjectType::workoutEffortScore},
                                {ObjectType::stepCount, ObjectType::heartRate, ObjectType::workoutEffortScore},
                                path};
    test::QmlManagers managers;
};

TEST_F(HealthAccessSettingsViewTest, RisesWhenOpenedAndStoresEachSwitch)
{
    {
        // The scope closes this connection before the store and the screen open the file. Reading
        // heart rate and workout effort is left unanswered, so those two start off.
        auto db = HealthDatabase::open(path);
        ASSERT_TRUE(db);
        db->setShareStatus({ObjectType::workout}, AuthorizationStatus::sharingAuthorized);
        db->setShareStatus({ObjectType::workoutEffortScore}, AuthorizationStatus::sharingDenied);
        db->setReadStatus({ObjectType::stepCount}, AuthorizationStatus::sharingAuthorized);
    }
    // Opened once and kept to the end, to show that a store already open sees answers the screen
    // writes later.
    auto store = HealthStore::open(path);
    QmlHarness harness;
    ASSERT_TRUE(harness.loadSource(host));
    EXPECT_FALSE(harness.isShown("healthSettingsSheet"));

    screen.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.loaded(); }, 5000));
    harness.settle(450);
    ASSERT_TRUE(harness.isShown("healthSettingsPanel"));
    EXPECT_EQ(harness.text("healthSettingsTitle"), "Health Access");
    EXPECT_EQ(harness.accessibleName("healthSettingsDone"), "Done");
    // Sorted by name: Workout Effort, Workouts; Heart Rate, Steps, Workout Effort.
    EXPECT_EQ(harness.accessibleName("healthSettingsShare0"), "Workout Effort");
    EXPECT_EQ(harness.accessibleName("healthSettingsShare1"), "Workouts");
    EXPECT_EQ(harness.accessibleName("healthSettingsRead1"), "Steps");
    EXPECT_FALSE(harness.find("healthSettingsShare0")->property("checked").toBool());
    EXPECT_TRUE(harness.find("healthSettingsShare1")->property("checked").toBool());
    EXPECT_TRUE(harness.find("healthSettingsRead1")->property("checked").toBool());
    EXPECT_EQ(harness.accessibleName("healthSettingsAll"), "Turn On All");
    for (Scheme scheme : {Scheme::Light, Scheme::Dark}) {
        harness.setScheme(scheme);
        harness.settle(200);
        EXPECT_FALSE(harness.grabPng("HealthAccessSettings_sheet").isEmpty());
    }
    harness.setScheme(Scheme::Light);

    // Writing the effort on: the store now lets the rating through; off again refuses it.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        // The first tap finds the switch off, as seeded, and the second finds it on, so the loop's
        // order must stay true, then false. Switching off stores a denial, not a return to
        // notDetermined.
        ASSERT_TRUE(harness.tap("healthSettingsShare0"));
        EXPECT_EQ(harness.find("healthSettingsShare0")->property("checked").toBool(), on);
        idle();
        const auto status = on ? AuthorizationStatus::sharingAuthorized : AuthorizationStatus::sharingDenied;
        EXPECT_EQ(stored(true, ObjectType::workoutEffortScore), status);
        EXPECT_EQ(store->authorizationStatus(ObjectType::workoutEffortScore), status);
    }
    ASSERT_TRUE(harness.tap("healthSettingsRead0"));
    idle();
    EXPECT_EQ(stored(false, ObjectType::heartRate), AuthorizationStatus::sharingAuthorized);

    // Writing and reading workout effort are the two switches still off here; the other three are
    // on already and must stay so.
    ASSERT_TRUE(harness.tap("healthSettingsAll"));
    idle();
    for (ObjectType type : {ObjectType::workout, ObjectType::workoutEffortScore})
        EXPECT_EQ(stored(true, type), AuthorizationStatus::sharingAuthorized);
    for (ObjectType type : {ObjectType::stepCount, ObjectType::heartRate, ObjectType::workoutEffortScore})
        EXPECT_EQ(stored(false, type), AuthorizationStatus::sharingAuthorized);
    EXPECT_EQ(harness.accessibleName("healthSettingsAll"), "Turn Off All");

    // The screen counts as closed at once, while the sheet may still be on its way out, hence the
    // wait below.
    ASSERT_TRUE(harness.tap("healthSettingsDone"));
    EXPECT_FALSE(screen.isShown());
    EXPECT_TRUE(harness.settleUntil([&] { return !harness.isShown("healthSettingsSheet"); }, 2000));
}

} // namespace
