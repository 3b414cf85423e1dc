// The widget centre wired to the stores: what they announce reaches the reload record the widget host reads.
#include "app/widgets/compose/WidgetsCompose.h"
#include "app/steps/DataStore.h"
#include "app/workouts/store/DataStoreWorkouts.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/widgets/WidgetCenter.h"
#include "platform/widgets/WidgetStore.h"

#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/NoStoreServices.h"
#include "tests/support/TemporarySettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexlo;

// Each signal is raised by hand on its store, and the effect is read back from the directory the
// centre was built on, so the whole path from signal to file is covered. The connections have to
// be made before the first emit, since a Qt signal sent earlier is simply lost.
TEST(WidgetsCompose, TheStepDaysReloadEveryWidgetAndAnImportItsKind)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    widgets::WidgetCenter center(directory.path());
    test::FakeHealthStore health;
    WorkoutRepository repository(directory.filePath(QStringLiteral("group")));
    const test::TemporarySettings settings;
    DataStoreWorkouts workouts(health, repository, settings.suite());
    DataStore store(health, test::noStepStoreServices());
    composeWidgetReloads(store, workouts, center);

    Q_EMIT store.widgetTimelinesOutdated();
    EXPECT_EQ(center.reloadRequestCount(), 1);
    const widgets::ReloadRecord afterDays = widgets::WidgetStore::readReloadRecord(directory.path());
    EXPECT_GT(afterDays.all, 0);
    EXPECT_TRUE(afterDays.kinds.isEmpty());

    Q_EMIT workouts.widgetTimelinesOutdated(DataStoreWorkouts::workoutCalendarWidgetKind());
    // The counter runs over both kinds of request, so the second signal brings it to 2.
    EXPECT_EQ(center.reloadRequestCount(), 2);
    const widgets::ReloadRecord afterImport = widgets::WidgetStore::readReloadRecord(directory.path());
    // A reload of one kind must leave the stamp for all widgets as it was, and add just its own
    // kind.
    EXPECT_EQ(afterImport.all, afterDays.all);
    EXPECT_EQ(afterImport.kinds.keys(), QStringList{QStringLiteral("WorkoutCalendarWidget")});
}
