/*
 * Exercises the full-text index against real SQLite files in a temporary directory: what a search
 * finds and in which order, how items are replaced and deleted, and what remains on disk. Items
 * are identified by entity type and identifier together. Most tests start from the same five
 * items, three workouts and two boards, written through a writable index in SetUp, and their
 * expected lists and counts follow from that set. Changes report an error as a value and success
 * as nullopt, while a failed search gives nullopt and a search without hits an empty list.
 */
#include "platform/searchindex/FtsSearchIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vexlo::searchindex {
namespace {

const QString workoutType = QStringLiteral("WorkoutEntity");
const QString boardType = QStringLiteral("TrodboardBoardEntity");

// The day sets both the subtitle and the start date, so it decides the place among equally good
// hits: day 3 gives "Jan 3, 2027" and 07:30 UTC on that date. Every workout has the keyword
// "January", which lets one query hit them all.
SearchableItem workout(const QString& id, const QString& title, const QString& text, int day)
{
    SearchableItem item;
    item.entityType = workoutType;
    item.identifier = id;
    item.title = title;
    item.subtitle = QStringLiteral("Jan %1, 2027").arg(day);
    item.contentDescription = text;
    item.keywords = {title, QStringLiteral("January")};
    item.textContent = text;
    item.startDate = QDateTime(QDate(2027, 1, day), QTime(7, 30), QTimeZone::utc());
    item.link = QStringLiteral("vexlo://open?screen=WORKOUT_DETAIL&workoutId=") + id;
    return item;
}

// Leaves the start date unset, so boards count as undated. Each board holds "steps club" in its
// keywords and text, but not in the title.
SearchableItem board(const QString& id, const QString& name)
{
    SearchableItem item;
    item.entityType = boardType;
    item.identifier = id;
    item.title = name;
    item.subtitle = QStringLiteral("Trodboard leaderboard");
    item.contentDescription = item.subtitle;
    item.keywords = {name, QStringLiteral("trodboard"), QStringLiteral("leaderboard"), QStringLiteral("steps club")};
    item.textContent = name + QStringLiteral(". Trodboard leaderboard. steps club.");
    item.link = QStringLiteral("vexlo://open?screen=TRODBOARD&board=") + id;
    return item;
}

// Turns a failed search and one without hits into the same empty list. Where the difference
// matters, a test has to check the optional itself first.
QStringList identifiers(const std::optional<QList<SearchableItem>>& items)
{
    QStringList ids;
    if (items) {
        for (const auto& item : *items)
            ids.append(item.identifier);
    }
    return ids;
}

/// Every byte the index keeps on disk: the file and its logs.
QByteArray bytesOnDisk(const QString& path)
{
    // The logs are read as well, because text removed from the main file could still sit in the
    // write-ahead log. A file that can't be opened adds nothing.
    QByteArray bytes;
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile file(path + suffix);
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}

// Gives the permission bits without the file type, so a regular file of mode 0100600 yields 0600.
// A failed stat yields 0, which matches none of the expected modes.
mode_t modeOf(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

class FtsSearchIndexTest : public ::testing::Test
{
protected:
    // The order of the members matters: path is built from dir and index opens path. On the way
    // out the index closes before the directory is removed. The folders under "groups" aren't made
    // here, so opening for writing has to create them.
    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/groups/group.com.korvanel.Vexlo/") + FtsSearchIndex::fileName();
    FtsSearchIndex index{path, FtsSearchIndex::Access::write};

    void SetUp() override
    {
        ASSERT_TRUE(index.isOpen()) << index.openError().toStdString();
        // The workouts go in with days 1, 3 and 2, so the order of insertion can't pass for newest
        // first.
        ASSERT_EQ(index.indexItems({workout(QStringLiteral("R1"), QStringLiteral("Run"),
                                            QStringLiteral("Run. outdoor. 5.23 kilometers"), 1),
                                    workout(QStringLiteral("R2"), QStringLiteral("Run"),
                                            QStringLiteral("Run. indoor. Café stop"), 3),
                                    workout(QStringLiteral("W1"), QStringLiteral("Walk"),
                                            QStringLiteral("Walk. outdoor. after the run club"), 2),
                                    board(QStringLiteral("world"), QStringLiteral("World")),
                                    board(QStringLiteral("group:A"), QStringLiteral("Running Mates"))}),
                  std::nullopt);
    }
};

TEST_F(FtsSearchIndexTest, FindsItemsWhoseTitleHoldsTheWordsFirstThenTheRestEachUndatedThenNewestFirst)
{
    // "run" is a title word of both runs and (as a prefix) of the board; the walk only mentions it in its text.
    EXPECT_EQ(
        identifiers(index.search(QStringLiteral("run"), 10)),
        (QStringList{QStringLiteral("group:A"), QStringLiteral("R2"), QStringLiteral("R1"), QStringLiteral("W1")}));
    // Every word must be found in the item: R1 is a run too but has no "indoor".
    EXPECT_EQ(identifiers(index.search(QStringLiteral("run indoor"), 10)), QStringList{QStringLiteral("R2")});
    EXPECT_EQ(identifiers(index.search(QStringLiteral("wal"), 10)), QStringList{QStringLiteral("W1")});
    // Neither board has these words in its title and both are undated; they come back in the order
    // they were indexed. The walk has "club" but not "steps", so it stays out.
    EXPECT_EQ(identifiers(index.search(QStringLiteral("steps club"), 10)),
              (QStringList{QStringLiteral("world"), QStringLiteral("group:A")}));
    // The limit cuts the ordered list, so the two best hits remain and not just two of the
    // matches.
    EXPECT_EQ(identifiers(index.search(QStringLiteral("run"), 2)),
              (QStringList{QStringLiteral("group:A"), QStringLiteral("R2")}));
}

TEST_F(FtsSearchIndexTest, MatchesWithoutCaseOrDiacriticsAndByWordPrefix)
{
    EXPECT_EQ(identifiers(index.search(QStringLiteral("CAFE"), 10)), QStringList{QStringLiteral("R2")});
    EXPECT_EQ(identifiers(index.search(QStringLiteral("café"), 10)), QStringList{QStringLiteral("R2")});
    // The words may come in any order, and "kilo" matches as the start of "kilometers".
    EXPECT_EQ(identifiers(index.search(QStringLiteral("kilo 5.23"), 10)), QStringList{QStringLiteral("R1")});
    // Only the keyword "January" can match, since the subtitle has "Jan". No title holds it, so
    // the dates alone decide: days 3, 2, 1.
    EXPECT_EQ(identifiers(index.search(QStringLiteral("janu"), 10)),
              (QStringList{QStringLiteral("R2"), QStringLiteral("W1"), QStringLiteral("R1")}));
    EXPECT_EQ(identifiers(index.search(QStringLiteral("swim"), 10)), QStringList{});
}

// Operators and punctuation must lose their meaning. The walk holds both "walk" and "run", yet
// "walk OR run" finds nothing because no item has a word starting with "or". In "-indoor" the
// minus drops away and R2 is found. Text without a single word, such as "*", gives an empty list,
// not an error.
TEST_F(FtsSearchIndexTest, SearchTextNeverActsAsQuerySyntaxOrSql)
{
    struct Case
    {
        QString text;
        QStringList expected;
    };
    // Read as query syntax, each of these would find more (or fail); read as words, each finds only what holds
    // every word.
    const Case cases[] = {
        {QStringLiteral("walk OR run"), {}},
        {QStringLiteral("walk\" OR \"indoor"), {}},
        {QStringLiteral("NEAR(walk indoor)"), {}},
        {QStringLiteral("run NOT indoor"), {}},
        {QStringLiteral("-indoor"), {QStringLiteral("R2")}},
        {QStringLiteral("title:walk"), {}},
        {QStringLiteral("{content}: walk"), {}},
        {QStringLiteral("*"), {}},
        {QStringLiteral("\""), {}},
        {QStringLiteral("^Walk"), {QStringLiteral("W1")}},
        {QStringLiteral("walk'); DELETE FROM entries; --"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString error;
        const auto found = index.search(c.text, 10, &error);
        // Must come before the comparison, because identifiers() would show a failed search as the
        // empty list that many cases expect.
        ASSERT_TRUE(found.has_value()) << error.toStdString();
        EXPECT_EQ(identifiers(found), c.expected);
    }
    // Both counts are unchanged, so the DELETE text in the last case was only searched for and not
    // run.
    EXPECT_EQ(index.count(workoutType), 3);
    EXPECT_EQ(index.count(boardType), 2);
}

TEST_F(FtsSearchIndexTest, IndexingAgainReplacesAnItemAndDeletingRemovesOnlyWhatItNames)
{
    auto renamed = workout(QStringLiteral("R1"), QStringLiteral("Run"), QStringLiteral("Run. hill repeats"), 1);
    ASSERT_EQ(index.indexItems({renamed}), std::nullopt);
    // Still three, so the same type and identifier overwrote R1 instead of adding a second row.
    EXPECT_EQ(index.count(workoutType), 3);
    EXPECT_EQ(index.item(workoutType, QStringLiteral("R1")), renamed);
    // The old text must leave the full-text side as well; otherwise R1 would still be found by a
    // word it no longer holds.
    EXPECT_EQ(identifiers(index.search(QStringLiteral("kilometers"), 10)), QStringList{});
    EXPECT_EQ(identifiers(index.search(QStringLiteral("hill"), 10)), QStringList{QStringLiteral("R1")});

    // A board that shares a workout's identifier is another item.
    ASSERT_EQ(index.indexItems({board(QStringLiteral("W1"), QStringLiteral("Walkers"))}), std::nullopt);
    // An identifier that isn't stored is no error, and the known one beside it is still deleted.
    ASSERT_EQ(index.deleteItems(workoutType, {QStringLiteral("W1"), QStringLiteral("unknown")}), std::nullopt);
    EXPECT_EQ(index.item(workoutType, QStringLiteral("W1")), std::nullopt);
    EXPECT_TRUE(index.item(boardType, QStringLiteral("W1")).has_value());
    // Only the deleted walk had "after"; the new board W1 does have "club", but that isn't enough.
    EXPECT_EQ(identifiers(index.search(QStringLiteral("club after"), 10)), QStringList{});

    ASSERT_EQ(index.deleteAllItems(boardType), std::nullopt);
    EXPECT_EQ(index.count(boardType), 0);
    // R1 and R2 are left, as the walk was deleted above.
    EXPECT_EQ(index.count(workoutType), 2);
}

TEST_F(FtsSearchIndexTest, ReplacingATypeLeavesExactlyTheNewSetAndTheOtherTypes)
{
    ASSERT_EQ(index.replaceAllItems(
                  workoutType, {workout(QStringLiteral("R9"), QStringLiteral("Run"), QStringLiteral("Run. new"), 9)}),
              std::nullopt);
    // The three old workouts are gone and R9 is in. The board comes first again because it is
    // undated and matches in its title.
    EXPECT_EQ(identifiers(index.search(QStringLiteral("run"), 10)),
              (QStringList{QStringLiteral("group:A"), QStringLiteral("R9")}));
    EXPECT_EQ(index.count(boardType), 2);

    // A set that holds an item of another type is refused whole.
    EXPECT_NE(index.replaceAllItems(workoutType, {board(QStringLiteral("world"), QStringLiteral("World"))}),
              std::nullopt);
    // R9 is still there, so the refusal came without first emptying the type.
    EXPECT_EQ(index.count(workoutType), 1);
}

TEST_F(FtsSearchIndexTest, ReplacingATypeAgainWritesOnlyWhatChangedAddedOrWentSinceTheLastTime)
{
    // The same three workouts that SetUp stored, kept here so that later sets can differ from them
    // in known ways.
    const QList<SearchableItem> first{
        workout(QStringLiteral("R1"), QStringLiteral("Run"), QStringLiteral("Run. outdoor. 5.23 kilometers"), 1),
        workout(QStringLiteral("R2"), QStringLiteral("Run"), QStringLiteral("Run. indoor. Café stop"), 3),
        workout(QStringLiteral("W1"), QStringLiteral("Walk"), QStringLiteral("Walk. outdoor. after the run club"), 2)};
    ASSERT_EQ(index.replaceAllItems(workoutType, first), std::nullopt);

    // A later open (the next launch) that finds the same set writes nothing.
    FtsSearchIndex reopened(path, FtsSearchIndex::Access::write);
    ASSERT_TRUE(reopened.isOpen());
    ASSERT_EQ(reopened.replaceAllItems(workoutType, first), std::nullopt);
    // This object has written nothing itself, so it can tell that the set is unchanged only from
    // what the file holds.
    EXPECT_EQ(reopened.itemsWritten(), 0);

    // One changed (a later date only), one added, one gone: exactly those two are written, the third is removed.
    auto moved = first[1];
    // Moves the start from 07:30 to 07:31 while the subtitle and all text stay the same, so a
    // comparison of the searchable text alone would miss it.
    moved.startDate = moved.startDate->addSecs(60);
    const auto added = workout(QStringLiteral("Y1"), QStringLiteral("Yoga"), QStringLiteral("Yoga. evening"), 4);
    ASSERT_EQ(reopened.replaceAllItems(workoutType, {first[0], moved, added}), std::nullopt);
    // R2 and Y1 count. R1 is unchanged, and removing W1 isn't counted as a write.
    EXPECT_EQ(reopened.itemsWritten(), 2);
    EXPECT_EQ(reopened.item(workoutType, QStringLiteral("R2")), moved);
    EXPECT_EQ(reopened.item(workoutType, QStringLiteral("Y1")), added);
    EXPECT_EQ(reopened.item(workoutType, QStringLiteral("W1")), std::nullopt);
    EXPECT_EQ(identifiers(reopened.search(QStringLiteral("after"), 10)), QStringList{});
    EXPECT_EQ(identifiers(reopened.search(QStringLiteral("evening"), 10)), QStringList{QStringLiteral("Y1")});
    EXPECT_EQ(reopened.count(workoutType), 3);
    EXPECT_EQ(reopened.count(boardType), 2);

    // Any field counts as a change, keywords included.
    auto retagged = first[0];
    retagged.keywords.append(QStringLiteral("hills"));
    ASSERT_EQ(reopened.replaceAllItems(workoutType, {retagged, moved, added}), std::nullopt);
    // The counter runs on over the life of the object: 2 from before plus 1 for R1.
    EXPECT_EQ(reopened.itemsWritten(), 3);
    EXPECT_EQ(reopened.item(workoutType, QStringLiteral("R1")), retagged);
}

TEST(FtsSearchIndexFileTest, AFileFromBeforeTheFingerprintsIsWrittenAgainOnceAndADamagedOneStartsAfresh)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/") + FtsSearchIndex::fileName();
    const auto item = workout(QStringLiteral("R1"), QStringLiteral("Run"), QStringLiteral("Run. outdoor"), 1);
    {
        // Each step has its own block so that the index is closed before the file is altered or
        // opened again.
        FtsSearchIndex index(path, FtsSearchIndex::Access::write);
        ASSERT_EQ(index.indexItems({item}), std::nullopt);
    }
    // The file as the earlier version kept it: the same rows, no fingerprint column.
    {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("ALTER TABLE entries DROP COLUMN fingerprint");
    }
    {
        FtsSearchIndex index(path, FtsSearchIndex::Access::write);
        ASSERT_TRUE(index.isOpen()) << index.openError().toStdString();
        // The row must survive the missing column, so opening has to adapt the file instead of
        // starting over.
        EXPECT_EQ(index.item(workoutType, QStringLiteral("R1")), item);
        ASSERT_EQ(index.replaceAllItems(workoutType, {item}), std::nullopt);
        // Without a stored fingerprint the item can't be recognised as unchanged, so it is written
        // once. The second replacement finds the fingerprint and the total stays at 1.
        EXPECT_EQ(index.itemsWritten(), 1);
        ASSERT_EQ(index.replaceAllItems(workoutType, {item}), std::nullopt);
        EXPECT_EQ(index.itemsWritten(), 1);
    }

    // A damaged file is set aside and the next replacement fills a fresh one whole.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(0));
        // Destroys the start of the file, where SQLite keeps its header, while ReadWrite leaves
        // the rest in place. The logs were removed first so that no page could be restored from
        // them.
        file.write(QByteArray(4096, 'x'));
    }
    FtsSearchIndex fresh(path, FtsSearchIndex::Access::write);
    ASSERT_TRUE(fresh.isOpen()) << fresh.openError().toStdString();
    // The old row is gone and opening still succeeded, so the damage costs the contents but not
    // the use of the index.
    EXPECT_EQ(fresh.count(workoutType), 0);
    ASSERT_EQ(fresh.replaceAllItems(workoutType, {item}), std::nullopt);
    EXPECT_EQ(fresh.itemsWritten(), 1);
    EXPECT_EQ(identifiers(fresh.search(QStringLiteral("outdoor"), 10)), QStringList{QStringLiteral("R1")});
}

TEST_F(FtsSearchIndexTest, AFailedBatchChangesNothing)
{
    // The item without an identifier stands second, behind a valid one. Y1 may thus already have
    // been handled when the batch fails, and its absence afterwards shows that the whole batch is
    // undone.
    auto nameless = workout(QString(), QStringLiteral("Yoga"), QStringLiteral("Yoga"), 5);
    EXPECT_NE(
        index.indexItems({workout(QStringLiteral("Y1"), QStringLiteral("Yoga"), QStringLiteral("Yoga"), 4), nameless}),
        std::nullopt);
    EXPECT_EQ(index.item(workoutType, QStringLiteral("Y1")), std::nullopt);
    EXPECT_EQ(index.count(workoutType), 3);
}

TEST_F(FtsSearchIndexTest, TheFileIsTheUsersAloneAndKeepsNoTextOfDeletedItems)
{
    EXPECT_EQ(modeOf(QFileInfo(path).absolutePath()), 0700u);
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        // The logs needn't exist at this moment, so their mode is checked only if they do.
        if (QFileInfo::exists(path + suffix)) {
            EXPECT_EQ(modeOf(path + suffix), 0600u) << (path + suffix).toStdString();
        }
    }

    // A single made-up word that occurs in no other item, so finding its bytes can only mean this
    // item's text.
    const QByteArray secret = "Zanzibarcrossing";
    ASSERT_EQ(index.indexItems({workout(QStringLiteral("S1"), QStringLiteral("Walk"),
                                        QStringLiteral("Walk. ") + QString::fromLatin1(secret), 6)}),
              std::nullopt);
    // Proves that the byte search can find the word at all; without it the checks after the
    // deletion could pass for the wrong reason.
    ASSERT_TRUE(bytesOnDisk(path).contains(secret));
    ASSERT_EQ(index.deleteItems(workoutType, {QStringLiteral("S1")}), std::nullopt);
    EXPECT_FALSE(bytesOnDisk(path).contains(secret));
    // The full-text index may keep its words folded to lower case, which the exact comparison
    // above would miss.
    EXPECT_FALSE(bytesOnDisk(path).toLower().contains(secret.toLower()));
}

TEST_F(FtsSearchIndexTest, AReaderSeesTheWritersCommittedChangesAndNeverCreatesAFile)
{
    FtsSearchIndex reader(path, FtsSearchIndex::Access::read);
    ASSERT_TRUE(reader.isOpen());
    EXPECT_EQ(identifiers(reader.search(QStringLiteral("walk"), 10)), QStringList{QStringLiteral("W1")});
    // The reader stays open during the deletion and must see the result at its next search,
    // without being opened again.
    ASSERT_EQ(index.deleteItems(workoutType, {QStringLiteral("W1")}), std::nullopt);
    EXPECT_EQ(identifiers(reader.search(QStringLiteral("walk"), 10)), QStringList{});

    const QString missing = dir.path() + QStringLiteral("/elsewhere/") + FtsSearchIndex::fileName();
    FtsSearchIndex none(missing, FtsSearchIndex::Access::read);
    EXPECT_FALSE(none.isOpen());
    EXPECT_FALSE(none.openError().isEmpty());
    QString error;
    // A search on an index that didn't open gives nullopt and fills the error text, so a caller
    // can tell it from a search without hits.
    EXPECT_EQ(none.search(QStringLiteral("walk"), 10, &error), std::nullopt);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(missing));
    // Not even the folder may appear: creating folders is left to opening for writing.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(missing).absolutePath()));
}

TEST_F(FtsSearchIndexTest, AClosedIndexRefusesEveryChange)
{
    index.close();
    EXPECT_NE(index.indexItems({board(QStringLiteral("world"), QStringLiteral("World"))}), std::nullopt);
    EXPECT_NE(index.deleteItems(workoutType, {QStringLiteral("R1")}), std::nullopt);
    // An empty set is valid input on an open index, so the refusal here comes from the closed
    // state alone.
    EXPECT_NE(index.replaceAllItems(workoutType, {}), std::nullopt);
    EXPECT_EQ(index.search(QStringLiteral("run"), 10), std::nullopt);
}

} // namespace
} // namespace vexlo::searchindex
