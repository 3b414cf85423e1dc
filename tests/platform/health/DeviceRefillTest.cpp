// The simulated device refills a health store that replaced a damaged one. Its own program: the device starts once
// in a process.
#include "platform/core/DataDirectory.h"
#include "platform/health/HealthStore.h"
#include "platform/health/SimulatedDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SqliteDamage.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::health;

namespace {

/// The days before today that hold device steps, or -1 while the file cannot be read. Today is left out: the
/// device writes it up to now, and a night's first hours have no steps.
int stepDays(const QString& path)
{
    try {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY, 1000);
        SQLite::Statement query(db, "SELECT COUNT(DISTINCT start_ms / 86400000) FROM quantity_samples "
                                    "WHERE type = 1 AND start_ms < ?");
        query.bind(1, static_cast<int64_t>(
                          QDateTime::currentDateTimeUtc().date().startOfDay(QTimeZone::utc()).toMSecsSinceEpoch()));
        query.executeStep();
        return query.getColumn(0).getInt();
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace

TEST(SimulatedDevice, RefillsAStoreThatReplacedADamagedOne)
{
    QTemporaryDir dir;
    const QByteArray previous = qgetenv("VEXLO_DATA_DIR");
    qputenv("VEXLO_DATA_DIR", dir.path().toUtf8());
    const QString path = HealthStore::defaultPath();
    ASSERT_TRUE(path.startsWith(dir.path()));
    // Two months of history: a store of that size is opened on the device's queue, as a real one is.
    QString error;
    ASSERT_TRUE(seedHistory(path, 60, &error)) << error.toStdString();
    ASSERT_GT(QFileInfo(path).size(), 4 * 1024 * 1024);
    vexlo::test::damageMiddlePage(path);

    vexlo::test::LogCapture log;
    SimulatedDeviceOptions options;
    options.historyDays = 20;
    startSimulatedDevice(options);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stepDays(path) == options.historyDays - 1; }, 60000))
        << "days in the store: " << stepDays(path);

    const QStringList aside = vexlo::test::keptAside(path);
    EXPECT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
    EXPECT_EQ(
        log.linesContaining(QStringLiteral("[HealthStore] Health store file %1 could not be opened").arg(path)).size(),
        1)
        << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(
        log.linesContaining(QStringLiteral("[SimulatedDevice] wrote the last %1 days").arg(firstScreenDays)).size(), 1)
        << log.lines().join(u'\n').toStdString();
    qputenv("VEXLO_DATA_DIR", previous);
}
