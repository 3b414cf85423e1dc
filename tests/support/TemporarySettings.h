#pragma once
// A settings suite of a test's own: every settings key reads and writes a fresh, empty suite in the test's
// temporary data directory while the object lives, and the suite of the process again afterwards. Make it before
// any SettingsManager or model that follows the settings, so that they connect to it.
#include "app/settings/SettingsSuite.h"
#include "platform/defaults/DefaultsSuite.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace vexlo::test {

class TemporarySettings
{
public:
    TemporarySettings() : suite_(open())
    {
        if (suite_)
            setSettingsSuiteForTesting(suite_);
    }
    ~TemporarySettings() { setSettingsSuiteForTesting(nullptr); }
    TemporarySettings(const TemporarySettings&) = delete;
    TemporarySettings& operator=(const TemporarySettings&) = delete;

    /// The test's suite, with the settings table's defaults registered and nothing stored.
    DefaultsSuite& suite() const { return *suite_; }

private:
    static DefaultsSuite* open()
    {
        // A new name each time: a suite handle lives as long as the process, so a name used once is never reused.
        DefaultsSuite* suite =
            DefaultsSuite::named(QStringLiteral("test.") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        EXPECT_NE(suite, nullptr) << "no temporary settings suite could be opened";
        return suite;
    }

    DefaultsSuite* const suite_;
};

} // namespace vexlo::test
