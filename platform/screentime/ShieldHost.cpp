#include "platform/screentime/ShieldHost.h"

#include "platform/core/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/screentime/ShieldHostOptions.h"
#include "platform/screentime/ShieldScreen.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ViewServices.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QQuickView>

#include <cstdio>

namespace vexlo::screentime {

namespace {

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

int show(const ShieldHostOptions& options, const DataSourceFactory& makeDataSource)
{
    ui::Fonts::install();
    ui::ViewServices viewServices;
    if (options.scheme)
        viewServices.appearance.setMode(*options.scheme == ColorScheme::Dark ? ui::Appearance::Dark
                                                                             : ui::Appearance::Light);

    const auto dataSource = makeDataSource();
    ShieldScreen screen;
    screen.setConfiguration(ask(*dataSource, options.request));

    QQmlEngine engine;
    const auto window = createShieldWindow(engine, screen);
    if (!window)
        return 1;
    if (options.cover) {
        // Over the locked window, above it, and not a window of its own to the window manager's task list.
        window->setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
        window->setGeometry(*options.cover);
    }
    window->show();
    return QGuiApplication::exec();
}

} // namespace

std::unique_ptr<QQuickView> createShieldWindow(QQmlEngine& engine, ShieldScreen& screen)
{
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
    // The platform dismisses the shield when its primary button is pressed and nothing else is asked for.
    QObject::connect(&screen, &ShieldScreen::primaryButtonPressed, view.get(), &QWindow::close);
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
