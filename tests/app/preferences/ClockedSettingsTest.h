#pragma once
// A settings test on a fresh install whose clock stands still until the test moves it (timers with it).
#include "platform/core/Clock.h"
#include "tests/app/settings/SettingsTestSupport.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <chrono>
#include <memory>

namespace vexlo::test {

class ClockedSettingsTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        Clock::install(clock);
    }
    void TearDown() override
    {
        Clock::install(nullptr);
        SettingsFixture::TearDown();
    }
    /// Moves the clock on, firing the timers that fall due, and delivers what they posted.
    void advance(std::chrono::milliseconds by)
    {
        clock->advance(by);
        QCoreApplication::processEvents();
    }

    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 5, 4), QTime(10, 0), QTimeZone::utc()));
};

} // namespace vexlo::test
