/*
 * Runs the widget board from the command line, either as a live window or as a single widget drawn
 * to a PNG. The arguments are parsed into a BoardOptions first, and help and usage errors are
 * answered before any application object exists. Then one of two paths runs: the first asks a
 * widget kind for its timeline, draws one entry and writes the file, and the second ties a
 * WidgetHost, its board model and a picture provider to a QML view and runs the event loop. Both
 * paths need the application object, and the order in which the window path creates and releases
 * its objects matters.
 */
#include "platform/widgets/WidgetBoard.h"

#include "platform/core/Clock.h"
#include "platform/core/CommandLine.h"
#include "platform/ui/ViewServices.h"
#include "platform/ui/style/Fonts.h"
#include "platform/widgets/WidgetStore.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickView>

#include <cstdio>

namespace vexlo::widgets {

namespace {

// What the command line asked for. A non-empty error means parsing stopped there, so the other
// fields may be incomplete. An unset dark means neither appearance flag was given, which the
// window and the PNG path treat differently.
struct BoardOptions
{
    bool help = false;
    std::optional<bool> dark;
    QString renderKind;
    QString renderFamily;
    QString renderPath;
    QVariantMap configuration;
    bool render = false;
    QString error;
};

QString usage(const QString& program)
{
    return QStringLiteral("Usage:\n"
                          "  %1 [--dark | --light]\n"
                          "      The widget board: the placed widgets, live, with a gallery to add more.\n"
                          "  %1 --render KIND FAMILY OUT.png [--config JSON] [--dark]\n"
                          "      Draws one widget's current entry to a PNG (families: systemSmall, systemMedium,\n"
                          "      systemLarge, accessoryCircular, accessoryRectangular, accessoryInline).\n")
        .arg(program);
}

// Reads from left to right and stops at the first error. Because help does not stop the loop and
// runWidgetBoard tests it first, "--help --bogus" prints the usage, while "--bogus --help" is an
// error.
BoardOptions parse(const QStringList& arguments)
{
    BoardOptions options;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.help = true;
        } else if (argument == QLatin1String("--dark") || argument == QLatin1String("--light")) {
            const bool dark = argument == QLatin1String("--dark");
            // Repeating the same flag is harmless; only a contradiction is refused.
            if (options.dark && *options.dark != dark) {
                options.error = QStringLiteral("--dark and --light cannot both be given");
                return options;
            }
            options.dark = dark;
        } else if (argument == QLatin1String("--render")) {
            // Three values must follow. With "--render KIND FAMILY" alone, i is 0 and the size is
            // 3, so 0 + 3 >= 3 refuses it before the reads below could run past the end. The
            // values are taken as they stand, even if one starts with "--".
            if (i + 3 >= arguments.size()) {
                options.error = QStringLiteral("--render needs KIND FAMILY OUT.png");
                return options;
            }
            options.render = true;
            options.renderKind = arguments[++i];
            options.renderFamily = arguments[++i];
            options.renderPath = arguments[++i];
        } else if (argument == QLatin1String("--config")) {
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("--config needs a JSON object");
                return options;
            }
            const QJsonDocument document = QJsonDocument::fromJson(arguments[++i].toUtf8());
            // Valid JSON that is not an object, such as an array, is refused too, since the
            // configuration is a map of keys to values.
            if (!document.isObject()) {
                options.error = QStringLiteral("--config is not a JSON object");
                return options;
            }
            options.configuration = document.object().toVariantMap();
        } else {
            options.error = QStringLiteral("unknown argument %1").arg(argument);
            return options;
        }
    }
    return options;
}

// Draws without a window or an event loop of its own, and returns the exit code. The kind and
// family are checked before the engine is created, and the output file is opened last, so a failed
// drawing leaves an existing file untouched.
int render(const BoardOptions& options, const KindsFactory& makeKinds, const QString& program)
{
    ui::Fonts::install();
    // Widgets show no share sheet: the board remembers no folder.
    ui::ViewServices viewServices{nullptr};
    // With no flag the picture is light, whereas the window then keeps the appearance ViewServices
    // starts with.
    viewServices.appearance.setMode(options.dark.value_or(false) ? ui::Appearance::Dark : ui::Appearance::Light);
    const WidgetKinds kinds = makeKinds();
    const auto found =
        std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k->kind() == options.renderKind; });
    if (found == kinds.end())
        return reportUsageError(program, QStringLiteral("no widget kind %1").arg(options.renderKind));
    const auto family = familyFromName(options.renderFamily);
    // One message covers both a name that is no family and a family this kind does not offer.
    if (!family || !(*found)->families().contains(*family))
        return reportUsageError(program,
                                QStringLiteral("%1 does not come in %2").arg(options.renderKind, options.renderFamily));

    WidgetKind& kind = **found;
    const Timeline timeline = kind.timeline(effectiveConfiguration(kind, options.configuration), *family, Clock::now());
    // A kind with an empty timeline is still drawn, from its placeholder; calling first() on the
    // empty list would be invalid.
    const TimelineEntry entry = timeline.entries.isEmpty() ? kind.placeholder(*family) : timeline.entries.first();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml")); // where our modules are built in (Qt 6.4 does not look)
    const ui::ViewRenderer renderer(engine);
    const auto result = renderEntry(renderer, kind, *family, entry, 2);
    if (result.image.isNull()) {
        std::fprintf(stderr, "%s\n", qPrintable(result.error));
        return 1;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    result.image.save(&buffer, "PNG");
    QFile file(options.renderPath);
    // A short write counts as a failure, just like a file that cannot be opened.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", qPrintable(program), qPrintable(options.renderPath),
                     qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}

// Builds the window from the engine upwards: host, picture provider, model, then view. Locals are
// destroyed in reverse, so the view goes before the model and host it shows, and the engine goes
// last.
int show(const BoardOptions& options, const KindsFactory& makeKinds, LinkOpener& links)
{
    ui::Fonts::install();
    // Widgets show no share sheet: the board remembers no folder.
    ui::ViewServices viewServices{nullptr};
    if (options.dark)
        viewServices.appearance.setMode(*options.dark ? ui::Appearance::Dark : ui::Appearance::Light);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    WidgetHost host(engine, makeKinds(), {});
    // The engine takes ownership of the provider, which keeps a reference to the host.
    engine.addImageProvider(WidgetBoardModel::providerName(), new WidgetPictureProvider(host));
    host.start();
    WidgetBoardModel board(host, links);

    QQuickView view(&engine, nullptr);
    //: Widget board: the window's title
    view.setTitle(QCoreApplication::translate("WidgetBoard", "Vexlo Widgets"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(840, 760);
    // Initial properties are applied while the root object is created, so they must be set before
    // setSource loads the QML.
    view.setInitialProperties({{QStringLiteral("board"), QVariant::fromValue<QObject*>(&board)}});
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Vexlo/WidgetBoard/WidgetBoardView.qml")));
    // A qrc source loads synchronously, so errors are already known here, before the window is
    // shown.
    if (view.status() == QQuickView::Error) {
        for (const auto& error : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return 1;
    }
    view.show();
    const int code = QGuiApplication::exec();
    // The host is destroyed before the engine, so the provider that refers to it is removed while
    // the host still exists.
    engine.removeImageProvider(WidgetBoardModel::providerName());
    return code;
}

} // namespace

int runWidgetBoard(int argc, char** argv, const KindsFactory& makeKinds, LinkOpener& links)
{
    const QString program =
        argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QStringLiteral("vexlo-widgets");
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const BoardOptions options = parse(arguments);
    // Help and usage errors are handled before QGuiApplication is created, so they work without a
    // display.
    if (options.help) {
        std::fputs(qPrintable(usage(program)), stdout);
        return 0;
    }
    if (!options.error.isEmpty())
        return reportUsageError(program, options.error);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vexlo-widgets"));
    // The engine, host and view are locals of these functions, so they are gone before app is
    // destroyed.
    return options.render ? render(options, makeKinds, program) : show(options, makeKinds, links);
}

} // namespace vexlo::widgets
