// A store at quit.
#include "tests/platform/health/HealthTestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

using namespace vexlo::health;
using namespace vexlo::health::testing;

namespace {

using Outcome = std::pair<bool, std::optional<HealthError>>;

// Saves 100 steps over five minutes and waits for the reply, with its error, so a refused save can
// be examined as well as a good one.
Outcome save(HealthStore& store, const QDateTime& start)
{
    Answer<Outcome> answer;
    auto set = answer.setter();
    store.save({steps(100, start, start.addSecs(300))}, [set](bool ok, std::optional<HealthError> e) { set({ok, e}); });
    return answer.get();
}

} // namespace

TEST(ClosingStore, FoldsTheLogIntoTheFileAndOpensNothingAfterwards)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("health.sqlite3"));
    // SQLite's write-ahead log lies beside the database, under the same name with -wal added.
    const QString log = path + QStringLiteral("-wal");
    const std::unique_ptr<HealthStore> opened = HealthStore::open(path);
    HealthStore& store = *opened;
    Answer<Outcome> granted;
    auto set = granted.setter();
    store.requestAuthorization({ObjectType::stepCount}, {ObjectType::stepCount},
                               [set](bool ok, std::optional<HealthError> e) {
                                   set({ok, e});
                               });
    ASSERT_TRUE(granted.get().first);
    ASSERT_TRUE(save(store, utc(2025, 6, 1, 9)).first);
    EXPECT_EQ(store.authorizationStatus(ObjectType::stepCount), AuthorizationStatus::sharingAuthorized);
    // Has to be seen before the close, or the missing log afterwards would prove nothing.
    EXPECT_GT(QFileInfo(log).size(), 0); // the writes sit in the log until a checkpoint

    // Closing leaves the object alive, so the calls after it reach a closed store.
    store.close();
    EXPECT_FALSE(QFileInfo::exists(log));

    // A save after the close fails without opening the file again.
    const auto [saved, failure] = save(store, utc(2025, 6, 1, 10));
    EXPECT_FALSE(saved);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, HealthError::Code::databaseInaccessible);
    // The grant is still in the file, but a closed store does not open it to look.
    EXPECT_EQ(store.authorizationStatus(ObjectType::stepCount), AuthorizationStatus::notDetermined);
    // Opening the database for writing again could bring the log back, so this covers both calls
    // above.
    EXPECT_FALSE(QFileInfo::exists(log));

    // What was written before is in the file itself.
    const auto file = HealthDatabase::open(path);
    ASSERT_TRUE(file);
    // One and not two: the save at 9 is there, the one refused at 10 is not.
    EXPECT_EQ(file->count(ObjectType::stepCount), 1);
}
