#pragma once

#include "platform/defaults/DefaultsSuite.h"

namespace vexlo {

/// The suite that every settings key lives in: the app-group suite, or the standard suite when the
/// app group cannot be opened. Opened once, on first use, from any thread; opening it registers the
/// defaults of every key of the settings table, so raw readers of the suite (the widgets, the
/// shield) see them too.
DefaultsSuite& settingsSuite();

/// Points every settings key at `suite` (and registers the table's defaults there); nullptr goes
/// back to the real suite. For tests, before any manager is created.
void setSettingsSuiteForTesting(DefaultsSuite* suite);

} // namespace vexlo
