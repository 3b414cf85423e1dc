/*
 * Loads the root view in a running engine and walks through its states: before onboarding, after
 * it, and each tab under two system versions. Failed checks and QML warnings are gathered in one
 * list, which is logged at the end and decides the exit code, 0 for an empty list and 1 otherwise.
 * Events must be processed between the steps so that bindings and loaders can follow each change.
 */
#include "app/shell/SelfTest.h"

#include "app/settings/SettingsManager.h"
#include "app/shell/MainTabController.h"
#include "platform/core/Log.h"
#include "platform/ui/Platform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

namespace vexlo {

int runSelfTest(QQmlEngine& engine, const QUrl& rootView, SettingsManager& settings)
{
    QStringList problems;
    engine.setOutputWarningsToStandardError(false);
    QObject::connect(&engine, &QQmlEngine::warnings, [&problems](const QList<QQmlError>& warnings) {
        for (const auto& warning : warnings)
            problems << warning.toString();
    });
    // Runs the event loop for about half a second; the 50 ms limit for each pass lets the elapsed
    // time be checked again.
    const auto settle = [] {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };

    // Set before the root view is created, so that its first state is the onboarding one.
    settings.setHasCompletedOnboarding(false);
    QQmlComponent component(&engine, rootView);
    std::unique_ptr<QObject> root(component.create());
    // Without a root object no later check is possible, so the component's errors are logged and
    // the run ends here.
    if (!root) {
        Log::line(u"SelfTest", component.errorString());
        Log::flush();
        return 1;
    }
    if (!root->findChild<QObject*>(QStringLiteral("onboardingView")))
        problems << QStringLiteral("the onboarding view is not shown before onboarding");

    settings.setHasCompletedOnboarding(true);
    settle();
    auto* tabView = root->findChild<QQuickItem*>(QStringLiteral("mainTabView"));
    auto* controller = tabView ? tabView->property("controller").value<MainTabController*>() : nullptr;
    if (!controller) {
        problems << QStringLiteral("the tab container is not shown after onboarding");
    } else {
        // Version 25 lies below the modern layout's threshold of 26 and so brings up the five-tab
        // layout.
        for (const int version : {25, ui::Platform::defaultSystemVersion}) {
            vexlo::SystemVersion::setMajorVersion(version);
            // The list is read after the version is set, so it holds the tabs of that layout.
            for (const auto& tab : controller->tabs()) {
                controller->select(tab.value);
                QCoreApplication::processEvents();
            }
            // Screens that no tab of this layout shows (the workout tab needs a workout) are loaded as well.
            for (auto* loader : tabView->findChildren<QQuickItem*>()) {
                if (!loader->objectName().startsWith(QLatin1String("tab_")))
                    continue;
                // Marks the loader as visited even if its tab was never selected, then processes
                // events before its status is read.
                loader->setProperty("visited", true);
                QCoreApplication::processEvents();
                if (loader->property("status").toInt() != 1 /* Loader.Ready */)
                    problems << QStringLiteral("%1 did not load").arg(loader->objectName());
            }
            Log::line(u"SelfTest", QStringLiteral("tabs of system version %1 loaded").arg(version));
        }
        vexlo::SystemVersion::setMajorVersion(ui::Platform::defaultSystemVersion);
    }
    // Gives late warnings time to reach the list before the result is decided.
    settle();
    for (const auto& problem : problems)
        Log::line(u"SelfTest", problem);
    Log::line(u"SelfTest",
              problems.isEmpty() ? QStringLiteral("root view and every tab loaded") : QStringLiteral("failed"));
    Log::flush();
    return problems.isEmpty() ? 0 : 1;
}

} // namespace vexlo
