#pragma once
// A stand-in for the platform's shield service: asks a data source and draws its answer in a window.
#include "platform/screentime/ShieldConfigurationDataSource.h"

#include <functional>
#include <memory>

class QQmlEngine;
class QQuickView;

namespace vexlo::screentime {

class ShieldScreen;

using DataSourceFactory = std::function<std::unique_ptr<ShieldConfigurationDataSource>()>;

/// Runs the host over the command line (see ShieldHostOptions::usage) and returns the exit code:
/// 0 done, 1 the view could not be loaded, 2 the command line was not understood.
/// The data source is made once the application object exists, and asked once. The executable imports
/// the Vexlo.ScreenTime and Vexlo.UI plugins.
int runShieldHost(int argc, char** argv, const DataSourceFactory& makeDataSource);

/// The shield window over `screen`, phone-sized; null (with the errors on standard error) when the view cannot be
/// loaded. Not shown yet. What its buttons do is the host's to wire: over a covered window the primary button
/// closes that window (ShieldOverWindow), and never the shield.
std::unique_ptr<QQuickView> createShieldWindow(QQmlEngine& engine, ShieldScreen& screen);

} // namespace vexlo::screentime
