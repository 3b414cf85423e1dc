/*
 * Runs the search command in-process against a real index file in a temporary directory and checks
 * its exit status, its normal output and its error text. The fixture owns the index path and the
 * two strings that capture output. A test first fills the index, through writeIndex or an index of
 * its own, and lets that writer close; search then hands the same path to runSearchCommand. Only
 * the case without an index skips the first step.
 */
#include "app/searchindex/SearchCommand.h"

#include "app/searchindex/SearchableEntities.h"
#include "platform/searchindex/FtsSearchIndex.h"
#include "tests/app/workouts/WorkoutTestSupport.h"

#include <gtest/gtest.h>

namespace vexlo::searchindex {
namespace {

using vexlo::test::utc;

class SearchCommandTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Has to stay below dir: members are initialised in the order they are declared, and this
    // initialiser reads dir.path().
    QString path = dir.path() + QStringLiteral("/") + FtsSearchIndex::fileName();
    QString out;
    QString err;

    int search(const QStringList& terms)
    {
        // Cleared on each call, so a test can search several times and its checks see the last
        // call alone.
        out.clear();
        err.clear();
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        return runSearchCommand(terms, path, outStream, errStream);
    }

    void writeIndex()
    {
        // Local to this method, so the writer is closed before the command opens the same path.
        FtsSearchIndex index(path, FtsSearchIndex::Access::write);
        // Success is an empty optional, an error is its text. A failed ASSERT here returns from
        // writeIndex only; the calling test is marked as failed but runs on.
        ASSERT_EQ(
            index.indexItems({
                workoutSearchableItem(vexlo::test::workout(1, utc(2027, 1, 1, 7, 30), QStringLiteral("Running"))),
                workoutSearchableItem(vexlo::test::workout(2, utc(2026, 12, 24, 18, 5), QStringLiteral("Running"))),
                workoutSearchableItem(vexlo::test::workout(3, utc(2026, 12, 25, 9, 0))),
                boardSearchableItem({QStringLiteral("world"), QStringLiteral("World")}),
                // A name from the backend can hold anything; the terminal gets no escape sequence from it.
                boardSearchableItem({QStringLiteral("group:0000000B-0000-4000-8000-000000000000"),
                                     QStringLiteral("Run\x1b[2J club\n")}),
            }),
            std::nullopt);
    }
};

TEST_F(SearchCommandTest, PrintsEachHitWithItsSubtitleAndTheLinkThatOpensIt)
{
    writeIndex();
    EXPECT_EQ(search({QStringLiteral("run")}), 0);
    // The board comes first, then the runs with the newest on top. The escape character and the
    // newline in the board's name are each replaced by U+FFFD, so the name stays on one line and
    // "[2J" is left as plain text.
    EXPECT_EQ(
        out, QStringLiteral("Run\uFFFD[2J club\uFFFD \u00B7 Trodboard leaderboard\n"
                            "    vexlo://open?screen=TRODBOARD&board=group:0000000B-0000-4000-8000-000000000000\n"
                            "Run \u00B7 Jan 1, 2027, 7:30\u202FAM\n"
                            "    vexlo://open?screen=WORKOUT_DETAIL&workoutId=00000001-0000-4000-8000-000000000000\n"
                            "Run \u00B7 Dec 24, 2026, 6:05\u202FPM\n"
                            "    vexlo://open?screen=WORKOUT_DETAIL&workoutId=00000002-0000-4000-8000-000000000000\n"));
    EXPECT_TRUE(err.isEmpty());

    // Several terms must all match; they may come as one argument or several.
    EXPECT_EQ(search({QStringLiteral("run"), QStringLiteral("december")}), 0);
    // Each hit prints one link, so counting links counts hits. Workout 1 is a run in January and
    // workout 3 a December walk, which leaves workout 2.
    EXPECT_EQ(out.count(QStringLiteral("vexlo://")), 1);
    EXPECT_TRUE(out.contains(QStringLiteral("00000002-")));
    EXPECT_EQ(search({QStringLiteral("walk december")}), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("00000003-")));
}

TEST_F(SearchCommandTest, PrintsAtMostTheLimitAndSaysWhenMoreMatch)
{
    QList<SearchableItem> runs;
    // One run more than the limit is built, so that the last can be added later to cross it.
    for (int n = 1; n <= searchCommandLimit + 1; ++n)
        runs.append(
            workoutSearchableItem(vexlo::test::workout(n, utc(2026, 1, 1).addDays(n), QStringLiteral("Running"))));
    {
        // Exactly the limit is stored first: a full page with nothing beyond it must not print the
        // hint. The block closes the writer before the search.
        FtsSearchIndex index(path, FtsSearchIndex::Access::write);
        ASSERT_EQ(index.indexItems(runs.mid(0, searchCommandLimit)), std::nullopt);
    }
    EXPECT_EQ(search({QStringLiteral("run")}), 0);
    EXPECT_EQ(out.count(QStringLiteral("vexlo://")), searchCommandLimit);
    EXPECT_FALSE(out.contains(QStringLiteral("narrow")));
    {
        FtsSearchIndex index(path, FtsSearchIndex::Access::write);
        ASSERT_EQ(index.indexItems({runs.last()}), std::nullopt);
    }
    EXPECT_EQ(search({QStringLiteral("run")}), 0);
    EXPECT_EQ(out.count(QStringLiteral("vexlo://")), searchCommandLimit);
    // The 50 is spelled out here, so a change of searchCommandLimit needs a change of this text
    // too.
    EXPECT_TRUE(out.endsWith(QStringLiteral("These are the first 50; add a word to narrow the search.\n"))) << out;
}

TEST_F(SearchCommandTest, SaysWhatIsMissingWithAStatusScriptsCanTell)
{
    // Status 1 means nothing was found or there is no index, status 2 that no usable term was
    // given. The case without an index must stay first: all cases share one directory, and
    // writeIndex leaves its file there for those that follow.
    const struct
    {
        const char* name;
        bool withIndex;
        QStringList terms;
        int status;
        const char* inOut;
        const char* inErr;
    } cases[] = {
        {"no index yet", false, {QStringLiteral("run")}, 1, "", "there is no search index yet at"},
        {"no term", true, {}, 2, "", "give a word to search for"},
        {"only punctuation", true, {QStringLiteral("?!"), QStringLiteral("*")}, 2, "", "give a word to search for"},
        {"nothing matches", true, {QStringLiteral("swim")}, 1, "No workouts or boards match \u201Cswim\u201D.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.withIndex)
            writeIndex();
        EXPECT_EQ(search(c.terms), c.status);
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.inOut))) << out;
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.inErr))) << err;
        // Every string contains the empty one, so the check above proves nothing when inOut is
        // empty; this one demands that nothing was printed. An empty inErr gets no such check.
        if (*c.inOut == 0) {
            EXPECT_TRUE(out.isEmpty()) << out;
        }
    }
}

} // namespace
} // namespace vexlo::searchindex
