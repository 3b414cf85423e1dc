#pragma once

#include "app/settings/Settings.h"

#include <gtest/gtest.h>

/// Every settings test starts from a fresh install: nothing stored in the settings suite.
class SettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override { clear(); }
    void TearDown() override
    {
        vexlo::setSettingsSuiteForTesting(nullptr);
        clear();
    }

    static void clear()
    {
        vexlo::DefaultsSuite& suite = vexlo::settingsSuite();
        const QStringList keys = suite.persistentValues().keys();
        for (const QString& key : keys)
            suite.remove(key);
    }

    static vexlo::DefaultsSuite& suite() { return vexlo::settingsSuite(); }
};
