#pragma once
// `vexlo --self-test`: the root view and every tab screen loaded without a window.
#include <QUrl>

class QQmlEngine;

namespace vexlo {

class SettingsManager;

/// Loads `rootView` in `engine` in both faces (onboarding, then the tab container) and every tab screen of both
/// tab layouts. Any QML error or warning fails the run. Returns the process's exit code: 0 when all loaded.
int runSelfTest(QQmlEngine& engine, const QUrl& rootView, SettingsManager& settings);

} // namespace vexlo
