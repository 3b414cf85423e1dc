/*
 * Resolves the suite behind the settings keys. A suite set for a test wins on each call; otherwise
 * the real one is used, opened once by a function-local static whose initialization is
 * thread-safe.
 */
#include "app/settings/SettingsSuite.h"

#include "app/settings/Settings.h"

#include <atomic>

namespace vexlo {
namespace {

std::atomic<DefaultsSuite*> testSuite{nullptr};

void registerTableDefaults(DefaultsSuite& suite)
{
    QVariantMap defaults;
    for (const SettingsKeyBase* key : Settings::allKeys()) {
        if (key->suiteKind() != SettingsSuiteKind::settings)
            continue;
        const QVariant stored = key->storedDefault();
        if (stored.isValid())
            defaults.insert(key->name(), stored);
    }
    suite.registerDefaults(defaults);
}

} // namespace

DefaultsSuite& settingsSuite()
{
    if (DefaultsSuite* suite = testSuite.load())
        return *suite;
    static DefaultsSuite& suite = []() -> DefaultsSuite& {
        DefaultsSuite& opened = DefaultsSuite::appGroupOrStandard();
        registerTableDefaults(opened);
        return opened;
    }();
    return suite;
}

void setSettingsSuiteForTesting(DefaultsSuite* suite)
{
    // The defaults go in before the pointer is stored, so a thread that sees the new suite sees
    // its defaults too.
    if (suite)
        registerTableDefaults(*suite);
    testSuite.store(suite);
}

} // namespace vexlo
