#include "platform/screentime/ShieldHost.h"

#include "platform/core/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/core/Timer.h"
#include "platform/screentime/ShieldHostOptions.h"
#include "platform/screentime/ShieldOverWindow.h"
#include "platform/screentime/ShieldScreen.h"
#include "platform/screentime/X11Windows.h"
#include "platform/ui/ViewServices.h"
#include "platform/ui/style/Appearance.h"
#include "platform/ui/style/Fonts.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QQuickView>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdio>

namespace vexlo::screentime {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds reaskInterval = 1s;

QStringList argumentsAfterProgram(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int print(const ShieldHostOptions& options, const DataSourceFactory& makeDataSource)
{
    const auto dataSource = makeDataSource();
    const ShieldConfiguration configuration = ask(*dataSource, options.request);
    const QByteArray json = QJsonDocument(toJson(configuration, options.scheme.value_or(ColorScheme::Light)))
                                .toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    std::fflush(stdout);
    return 0;
}

/// The X server fills the shield's window with its backdrop from the moment it is mapped: nothing of the window
/// under it shows while the first frame is drawn.
void showsBackdropAtOnce(QWindow& window, const QColor& backdrop)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    const uint32_t pixel = backdrop.rgb() & 0xffffffU;
    xcb_change_window_attributes(x11->connection(), xcb_window_t(window.winId()), XCB_CW_BACK_PIXEL, &pixel);
}

int show(const ShieldHostOptions& options, const DataSourceFactory& makeDataSource)
{
    ui::Fonts::install();
    // The shield shows no share sheet: it remembers no folder.
    ui::ViewServices viewServices{nullptr};
    if (options.scheme)
        viewServices.appearance.setMode(*options.scheme == ColorScheme::Dark ? ui::Appearance::Dark
                                                                             : ui::Appearance::Light);

    std::unique_ptr<X11CoveredWindow> covered;
    if (options.coverWindow) {
        covered = X11CoveredWindow::open(*options.coverWindow);
        if (!covered) {
            std::fprintf(
                stderr, "%s\n",
                qPrintable(QStringLiteral("no window 0x%1 to cover on this display").arg(*options.coverWindow, 0, 16)));
            return 1;
        }
    }

    const auto dataSource = makeDataSource();
    ShieldScreen screen;
    screen.setConfiguration(ask(*dataSource, options.request));
    // A shield may stay up for hours: it shows the steps last written, as one drawn afresh would.
    Timer reask(&screen, [&] { screen.setConfiguration(ask(*dataSource, options.request)); });
    reask.startRepeating(reaskInterval);

    QQmlEngine engine;
    const auto window = createShieldWindow(engine, screen);
    if (!window)
        return 1;
    if (!covered) {
        // Nothing is covered: the shield is a preview, and its button ends it.
        QObject::connect(&screen, &ShieldScreen::primaryButtonPressed, window.get(), &QWindow::close);
        window->show();
        return QGuiApplication::exec();
    }
    showsBackdropAtOnce(*window, screen.backdropColor());
    ShieldOverWindow over(*window, *covered);
    QObject::connect(&screen, &ShieldScreen::primaryButtonPressed, &over, &ShieldOverWindow::closeCovered);
    // exit, not quit: a quit asks the windows to close first, and the shield refuses.
    QObject::connect(&over, &ShieldOverWindow::finished, &over, [] { QCoreApplication::exit(0); });
    return QGuiApplication::exec();
}

} // namespace

std::unique_ptr<QQuickView> createShieldWindow(QQmlEngine& engine, ShieldScreen& screen)
{
    // Where the modules of ours are built in, the files of Vexlo.UI among them (Qt 6.4 does not look there).
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    auto view = std::make_unique<QQuickView>(&engine, nullptr);
    view->setTitle(QStringLiteral("Shield"));
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->resize(393, 852);
    view->setInitialProperties({{QStringLiteral("screen"), QVariant::fromValue<QObject*>(&screen)}});
    view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/ScreenTime/ShieldView.qml")));
    if (view->status() == QQuickView::Error) {
        for (const auto& error : view->errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return nullptr;
    }
    return view;
}

int runShieldHost(int argc, char** argv, const DataSourceFactory& makeDataSource)
{
    const QString program = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QStringLiteral("shield");
    const ShieldHostOptions options = ShieldHostOptions::parse(argumentsAfterProgram(argc, argv));
    if (options.help) {
        std::fputs(qPrintable(ShieldHostOptions::usage(program)), stdout);
        return 0;
    }
    if (!options.error.isEmpty())
        return reportUsageError(program, options.error);

    if (options.print) {
        // Standard output carries the JSON alone, for scripts to parse: diagnostic lines (a suite that
        // could not be opened, say) go to standard error instead.
        Log::setSinkForTesting([](const QString& line) {
            const QByteArray bytes = line.toUtf8() + '\n';
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        });
        // No window: the JSON must come out on a machine without a display.
        QCoreApplication app(argc, argv);
        return print(options, makeDataSource);
    }
    QGuiApplication app(argc, argv);
    return show(options, makeDataSource);
}

} // namespace vexlo::screentime
