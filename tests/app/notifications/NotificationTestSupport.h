/*
 * Gives notification tests a known starting state and helpers that turn asynchronous calls into
 * plain steps. Settings, clock and calendar are shared by the whole process, so set-up puts them
 * in a fixed state and tear-down restores the calendar and removes the clock. A test calls open to
 * get a notification manager built over a permission manager, the fake centre and step data it can
 * change. A subclass with its own SetUp has to call this one first.
 */
#pragma once

#include "app/notifications/NotificationManager.h"
#include "app/settings/Settings.h"
#include "platform/core/Clock.h"
#include "tests/app/notifications/FakeNotificationCenter.h"
#include "tests/support/Drain.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace vexlo::testing {

inline QDateTime utcTime(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

/// Every test starts from the settings' defaults, a fixed clock and an authorized fake centre.
class NotificationFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto* key : Settings::allKeys())
            key->reset();
        clock = std::make_shared<FixedClock>(utcTime(2024, 6, 10, 9));
        Clock::install(clock);
        // Saved so that pinZone can change the zone alone and TearDown can put the whole calendar
        // back.
        savedCalendar = Calendar::current();
    }
    void TearDown() override
    {
        // The manager was built on the permission manager, so it goes first, and both go while the
        // fixed clock is still installed.
        manager.reset();
        permission.reset();
        Calendar::pinForTesting(savedCalendar);
        Clock::install(nullptr);
    }

    void pinZone(const char* zone)
    {
        Calendar::pinForTesting(CalendarSettings{QTimeZone(zone), savedCalendar.locale, savedCalendar.firstDayOfWeek});
    }

    /// A permission manager that has read the centre's status, and a manager over both.
    NotificationManager& open()
    {
        // On a second call the old manager must go before the permission manager it was built on
        // is replaced.
        manager.reset();
        permission = std::make_unique<NotificationPermissionManager>(center);
        // The count shows only that the question reached the centre; the drain that follows lets
        // the answer land before the manager is built.
        EXPECT_TRUE(QTest::qWaitFor([&] { return center.settingsReads > 0; }));
        EXPECT_TRUE(drainMainThread()); // the centre's answer
        manager = std::make_unique<NotificationManager>(*permission, center, stepData);
        random.seed(7);
        manager->setRandomGenerator(&random);
        return *manager;
    }

    static std::optional<notifications::NotificationError>
    wait(const std::function<void(NotificationManager::ErrorHandler)>& call)
    {
        // A call that never reports back fails the expectation below, so in a passing test an
        // empty result means that it finished without an error.
        bool done = false;
        std::optional<notifications::NotificationError> result;
        call([&](std::optional<notifications::NotificationError> error) {
            result = error;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }));
        return result;
    }

    QStringList postedIdentifiers() const
    {
        QStringList ids;
        // A request without a trigger is delivered at once; one with a trigger is scheduled and
        // left out.
        for (const auto& r : center.added)
            if (!r.trigger)
                ids << r.identifier;
        return ids;
    }

    FakeNotificationCenter center;
    std::unique_ptr<NotificationPermissionManager> permission;
    int streak = 4;
    std::optional<qint64> todaySteps = 2000;
    /// The streak and today's steps the test sets.
    struct StepData final : NotificationStepData
    {
        // Keeps references, so a test can change streak or todaySteps after open and the next read
        // sees it. Both are declared before this member and outlive it.
        StepData(const int& streak, const std::optional<qint64>& today) : streak(streak), today(today) {}
        int currentStreakCount() const override { return streak; }
        // Gives the same count whichever day is asked for.
        std::optional<qint64> stepCountOfDay(const QDateTime&) const override { return today; }
        const int& streak;
        const std::optional<qint64>& today;
    } stepData{streak, todaySteps};
    std::unique_ptr<NotificationManager> manager;
    std::shared_ptr<FixedClock> clock;
    CalendarSettings savedCalendar;
    QRandomGenerator random;
};

} // namespace vexlo::testing
