#include "SettingsTestSupport.h"
#include "tests/support/TestPrinting.h"

#include "app/settings/SettingsManager.h"
#include "platform/core/Clock.h"
#include "tests/support/Drain.h"

#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace vexlo;

namespace {

/// The defaults tool writes from a process of its own, as the shield and the widgets do.
QString defaultsTool()
{
    return qEnvironmentVariable("VEXLO_TEST_BINARY_DIR") + QStringLiteral("/platform/defaults/tool/vexlo-defaults");
}

} // namespace

TEST_F(SettingsFixture, ManagerShowsTheDefaultsAsViewsSeeThem)
{
    SettingsManager& settings = SettingsManager::shared();
    EXPECT_EQ(settings.stepGoal(), 10000);
    EXPECT_TRUE(settings.enableDailyReminders());
    EXPECT_EQ(settings.unitSystem(), "metric");
    EXPECT_EQ(settings.temperatureUnit(), "auto");
    EXPECT_EQ(settings.colorThemePreset(), "classic");
    EXPECT_EQ(settings.notificationHumorLevel(), 1);
    EXPECT_EQ(settings.historyViewMode(), "calendar");
    EXPECT_FALSE(settings.onboardingCompletedAt().isValid());
    EXPECT_FALSE(settings.routeColorHex().isValid());
    EXPECT_FALSE(settings.currentWeatherData().isValid());
    EXPECT_TRUE(settings.restDays().isEmpty());
    EXPECT_TRUE(settings.goalChangeLog().isEmpty());
    // Every property is there for QML under the key's own name.
    const QMetaObject* meta = settings.metaObject();
    for (const char* name : {"stepGoal", "unitSystem", "weekStartsOn", "appLockEnabled", "customRestDayColorHex",
                             "lastReviewedStreakMilestoneDays", "goalChangeLog"}) {
        const int index = meta->indexOfProperty(name);
        ASSERT_GE(index, 0) << name;
        EXPECT_TRUE(meta->property(index).hasNotifySignal()) << name;
    }
}

TEST_F(SettingsFixture, ChangeSignalsFireOnlyOnRealChange)
{
    SettingsManager& settings = SettingsManager::shared();
    QSignalSpy goal(&settings, &SettingsManager::stepGoalChanged);
    QSignalSpy units(&settings, &SettingsManager::unitSystemChanged);

    settings.setStepGoal(12000);
    EXPECT_EQ(goal.count(), 1);
    EXPECT_EQ(Settings::stepGoal().read(), 12000);
    settings.setStepGoal(12000);
    EXPECT_EQ(goal.count(), 1);

    // Through the typed key, and through the raw suite, as any other code of this process writes.
    Settings::stepGoal().write(15000);
    EXPECT_EQ(goal.count(), 2);
    EXPECT_EQ(settings.stepGoal(), 15000);
    suite().setValue(QStringLiteral("stepGoal"), QStringLiteral("garbage"));
    EXPECT_EQ(goal.count(), 3);
    EXPECT_EQ(settings.stepGoal(), 10000);
    // Another unreadable value reads as the same default: no change to report.
    suite().setValue(QStringLiteral("stepGoal"), QStringLiteral("more garbage"));
    EXPECT_EQ(goal.count(), 3);
    // A refused goal stores nothing and reports nothing.
    settings.setStepGoal(0);
    EXPECT_EQ(goal.count(), 3);
    EXPECT_EQ(settings.stepGoal(), 10000);

    EXPECT_EQ(units.count(), 0);
    settings.setUnitSystem(QStringLiteral("imperial"));
    EXPECT_EQ(units.count(), 1);
    EXPECT_EQ(Settings::unitSystem().read(), UnitSystem::imperial);
    settings.setUnitSystem(QStringLiteral("Imperial")); // names no case
    settings.setUnitSystem(QStringLiteral("imperial"));
    EXPECT_EQ(units.count(), 1);
    EXPECT_EQ(settings.unitSystem(), "imperial");
}

TEST_F(SettingsFixture, ManagerWritesEveryKindOfValue)
{
    SettingsManager& settings = SettingsManager::shared();
    QSignalSpy route(&settings, &SettingsManager::routeColorHexChanged);
    settings.setRouteColorHex(QStringLiteral("FF3B30"));
    EXPECT_EQ(Settings::routeColorHex().read(), "FF3B30");
    settings.setRouteColorHex(QVariant());
    EXPECT_EQ(Settings::routeColorHex().read(), std::nullopt);
    EXPECT_EQ(route.count(), 2);

    const QDateTime moment({2025, 3, 7}, {12, 0}, QTimeZone::utc());
    settings.setOnboardingCompletedAt(moment);
    EXPECT_EQ(Settings::onboardingCompletedAt().read(), moment);
    EXPECT_EQ(settings.onboardingCompletedAt().toDateTime(), moment);

    QSignalSpy rest(&settings, &SettingsManager::restDaysChanged);
    settings.setRestDays({QStringLiteral("2025-03-08"), QStringLiteral("2025-03-07"), QStringLiteral("2025-03-08")});
    EXPECT_EQ(settings.restDays(), (QStringList{"2025-03-07", "2025-03-08"}));
    settings.setRestDays({QStringLiteral("2025-03-07"), QStringLiteral("2025-03-08")});
    EXPECT_EQ(rest.count(), 1);

    QSignalSpy humor(&settings, &SettingsManager::notificationHumorLevelChanged);
    settings.setNotificationHumorLevel(7);
    EXPECT_EQ(humor.count(), 0);
    settings.setNotificationHumorLevel(4);
    EXPECT_EQ(Settings::notificationHumorLevel().read(), NotificationHumorLevel::extra);
    EXPECT_EQ(humor.count(), 1);

    settings.setColorThemePreset(QStringLiteral("twilight"));
    EXPECT_EQ(suite().persistentValue(QStringLiteral("colorThemePreset")), QVariant(QStringLiteral("\"twilight\"")));

    QSignalSpy log(&settings, &SettingsManager::goalChangeLogChanged);
    Settings::goalChangeLog().write({GoalChangeEntry{QStringLiteral("2025-03-07"), 8000}});
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(settings.goalChangeLog(),
              (QVariantList{QVariantMap{{QStringLiteral("date"), QStringLiteral("2025-03-07")},
                                        {QStringLiteral("goal"), qint64(8000)}}}));
}

TEST_F(SettingsFixture, ManagerSeesWritesFromAnotherProcess)
{
    const QString tool = defaultsTool();
    if (!QFileInfo(tool).isExecutable())
        GTEST_SKIP() << "no defaults tool at " << tool.toStdString();
    // The suite looks for other processes' commits on a timer, here on a fixed clock: a look reads the file on
    // the suite's queue and reports the changed keys on the GUI thread.
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2025, 3, 7), QTime(12, 0), QTimeZone::utc()));
    Clock::install(clock);
    const auto restoreClock = qScopeGuard([] { Clock::install(nullptr); });
    const auto look = [&] {
        clock->advance(std::chrono::seconds(1));
        EXPECT_TRUE(suite().synchronize());
        EXPECT_TRUE(vexlo::testing::drainMainThread());
    };
    SettingsManager& settings = SettingsManager::shared();
    QSignalSpy goal(&settings, &SettingsManager::stepGoalChanged);
    QSignalSpy appLock(&settings, &SettingsManager::appLockEnabledChanged);
    const auto write = [&](const QString& key, const QString& type, const QString& value) {
        QProcess process;
        process.start(tool, {QStringLiteral("write"), suite().name(), key, type, value});
        ASSERT_TRUE(process.waitForFinished(10000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    };
    write(QStringLiteral("stepGoal"), QStringLiteral("-int"), QStringLiteral("7000"));
    write(QStringLiteral("appLockEnabled"), QStringLiteral("-bool"), QStringLiteral("true"));
    look();
    EXPECT_EQ(goal.count(), 1);
    EXPECT_EQ(appLock.count(), 1);
    EXPECT_EQ(settings.stepGoal(), 7000);
    EXPECT_TRUE(settings.appLockEnabled());
    // Storing the value it already holds is no change.
    write(QStringLiteral("stepGoal"), QStringLiteral("-int"), QStringLiteral("7000"));
    look();
    EXPECT_EQ(goal.count(), 1);
}
