// `vexlo search` as a person or a script runs it: the hits of the index the app wrote, with no Vexlo running and
// no display.
#include "app/searchindex/SearchableEntities.h"
#include "platform/searchindex/FtsSearchIndex.h"
#include "tests/support/ProcessRun.h"

#include <QDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace vexlo;

namespace {

// The id carries n as eight hex digits padded with zeros, so n = 1 gives
// 00000001-0000-4000-8000-000000000000, the id the expected link ends with. A fixed id lets the
// whole output be compared character by character.
WorkoutData run(int n, const QDateTime& start)
{
    WorkoutData workout;
    workout.id = QUuid(QStringLiteral("{%1-0000-4000-8000-000000000000}").arg(n, 8, 16, QLatin1Char('0')));
    workout.workoutType = QStringLiteral("Running");
    workout.startDate = start;
    workout.endDate = start.addSecs(1800);
    workout.duration = 1800;
    workout.distance = 5230;
    return workout;
}

TEST(VexloSearchCommand, PrintsTheIndexedHitsWithoutARunningVexloOrADisplay)
{
    test::ProgramDataDirectory data;
    QProcessEnvironment environment = data.environment();
    // A search that needed a window system would fail once this is gone.
    environment.remove(QStringLiteral("DISPLAY"));
    // Time zone and locale are pinned because the expected text holds a formatted start: 7:30 UTC
    // prints as 7:30 AM only with these settings.
    environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));

    const auto none =
        test::run(QStringLiteral(VEXLO_PROGRAM), {QStringLiteral("search"), QStringLiteral("run")}, 20000, environment);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("there is no search index yet"))) << none.err.toStdString();
    // Asking before an index exists must not leave an empty one behind.
    EXPECT_FALSE(QDir(data.container()).exists(searchindex::FtsSearchIndex::fileName()));

    {
        // The block destroys the writing index before the program starts, as the search runs in a
        // process of its own and opens the same file.
        searchindex::FtsSearchIndex index(data.container() + QLatin1Char('/') + searchindex::FtsSearchIndex::fileName(),
                                          searchindex::FtsSearchIndex::Access::write);
        ASSERT_EQ(
            index.indexItems({searchindex::workoutSearchableItem(
                                  run(1, QDateTime(QDate(2027, 1, 1), QTime(7, 30), QTimeZone::utc()))),
                              searchindex::boardSearchableItem({QStringLiteral("world"), QStringLiteral("World")})}),
            std::nullopt);
    }
    // Both terms meet in the workout, whose distance of 5230 reads as 5.23; the board must not
    // appear in the output.
    const auto found =
        test::run(QStringLiteral(VEXLO_PROGRAM),
                  {QStringLiteral("search"), QStringLiteral("run"), QStringLiteral("5.23")}, 20000, environment);
    EXPECT_EQ(found.exitCode, 0) << found.err.toStdString();
    EXPECT_EQ(
        found.out,
        QStringLiteral("Run \u00B7 Jan 1, 2027, 7:30\u202FAM\n"
                       "    vexlo://open?screen=WORKOUT_DETAIL&workoutId=00000001-0000-4000-8000-000000000000\n"));

    const auto missing = test::run(QStringLiteral(VEXLO_PROGRAM), {QStringLiteral("search"), QStringLiteral("swim")},
                                   20000, environment);
    // No hit ends with 1 too, but its text goes to standard output, while the missing index was
    // told on the error stream.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, QStringLiteral("No workouts or boards match \u201Cswim\u201D.\n"));
}

} // namespace
