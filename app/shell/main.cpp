// The composition root: creates the shared managers, exposes them to QML and shows the root view.
#include "app/shell/ShellOptions.h"
#include "platform/core/Log.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

Q_IMPORT_QML_PLUGIN(Vexlo_ShellPlugin)

namespace {

const QUrl rootViewUrl(QStringLiteral("qrc:/qt/qml/Vexlo/Shell/RootView.qml"));

/// Loads the root view without showing it; a QML error fails the run.
int runSelfTest(QQmlEngine& engine)
{
    QQmlComponent component(&engine, rootViewUrl);
    std::unique_ptr<QObject> root(component.create());
    if (!root) {
        vexlo::Log::line(u"SelfTest", component.errorString());
        vexlo::Log::flush();
        return 1;
    }
    vexlo::Log::line(u"SelfTest", u"root view loaded");
    vexlo::Log::flush();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The self-test loads QML without showing it, so it must not need a display.
    const bool selfTest =
        std::any_of(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, "--self-test") == 0; });
    if (selfTest && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Vexlo"));
    QGuiApplication::setOrganizationDomain(QStringLiteral("com.korvanel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vexlo"));

    const auto options = vexlo::ShellOptions::parse(QCoreApplication::arguments());
    if (!options.errors.isEmpty()) {
        for (const auto& error : options.errors)
            std::fprintf(stderr, "vexlo: %s\n", qPrintable(error));
        return 2;
    }

    QQmlEngine engine;
    if (options.selfTest)
        return runSelfTest(engine);

    QQuickView view(&engine, nullptr);
    view.setTitle(QStringLiteral("Vexlo"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(393, 852);
    view.setSource(rootViewUrl);
    if (view.status() == QQuickView::Error) {
        for (const auto& error : view.errors())
            vexlo::Log::line(u"Vexlo", error.toString());
        vexlo::Log::flush();
        return 1;
    }
    view.show();
    return QGuiApplication::exec();
}
