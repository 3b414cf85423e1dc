// vexlo-search-provider: the app's search index offered to the desktop's own search, GNOME Shell's search
// provider and KRunner's runner, on the session bus. D-Bus starts it at the first question; it ends once left idle.
#include "platform/core/Log.h"
#include "platform/searchindex/FtsSearchIndex.h"
#include "platform/searchindex/provider/DesktopSearch.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTimer>

#include <cstdio>

using namespace vexlo;
using namespace vexlo::searchindex;

namespace {

struct Options
{
    QString openWith = ProgramLinkOpener::defaultProgram();
    int idleSeconds = 60;
    bool help = false;
    QString error;
};

// Starts at index 1 because index 0 holds the program's own name. The loop runs to the end even
// after a problem, so `error` keeps the last one met, and an option that stands last without its
// value falls through to the final branch.
Options parse(const QStringList& arguments)
{
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.help = true;
        } else if (argument == QLatin1String("--open-with") && hasValue) {
            // The value is taken as it stands, even when it begins with dashes; the increment
            // keeps the loop from reading it again as an option.
            options.openWith = arguments[++i];
        } else if (argument == QLatin1String("--idle-exit") && hasValue) {
            bool ok = false;
            options.idleSeconds = arguments[++i].toInt(&ok);
            // toInt gives 0 when it fails, and 0 has a meaning of its own here, so `ok` has to be
            // looked at too: "0" is accepted, while "abc" and "-5" set the error.
            if (!ok || options.idleSeconds < 0)
                options.error = QStringLiteral("--idle-exit takes a number of seconds, 0 to stay");
        } else {
            options.error = QStringLiteral("unknown argument: %1").arg(argument);
        }
    }
    return options;
}

QString usage(const QString& program)
{
    // The placeholders are filled by one arg call in a single pass, so a percent sign inside a
    // filled-in text is not taken for another placeholder.
    return QStringLiteral("Usage: %1 [--open-with PROGRAM] [--idle-exit SECONDS]\n"
                          "\n"
                          "Offers Vexlo's search index to GNOME Shell (org.gnome.Shell.SearchProvider2 at %2) and\n"
                          "KRunner (org.kde.krunner1 at %3) as %4 on the session bus.\n"
                          "D-Bus starts it when the desktop first searches.\n"
                          "\n"
                          "  --open-with PROGRAM  what opens a chosen result, given its link (default: vexlo)\n"
                          "  --idle-exit SECONDS  end after this long without a question (default 60; 0 stays)\n"
                          "  -h, --help           show this help\n")
        .arg(program, GnomeSearchProvider::objectPath(), KRunnerRunner::objectPath(), serviceName());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vexlo-search-provider"));
    const Options options = parse(QCoreApplication::arguments());
    const QString program = QCoreApplication::applicationName();
    // Help goes before errors: `--help --nonsense` prints the usage and ends with 0. Bad arguments
    // alone end with 2, trouble on the bus with 1.
    if (options.help) {
        std::fputs(qPrintable(usage(program)), stdout);
        return 0;
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(options.error));
        return 2;
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "%s: no session bus: %s\n", qPrintable(program), qPrintable(bus.lastError().message()));
        return 1;
    }
    // The slots of KRunnerRunner return RemoteAction and RemoteMatch lists, which Qt D-Bus can
    // only marshal once they are registered.
    registerDBusTypes();
    // `search` keeps a reference to `opener`, and both exported objects keep one to `search`, so
    // this order of declaration lets each outlive its users.
    ProgramLinkOpener opener(options.openWith);
    DesktopSearch search(FtsSearchIndex::defaultPath(), opener);
    GnomeSearchProvider gnome(search);
    KRunnerRunner krunner(search);
    if (!bus.registerObject(GnomeSearchProvider::objectPath(), &gnome, QDBusConnection::ExportAllSlots) ||
        !bus.registerObject(KRunnerRunner::objectPath(), &krunner, QDBusConnection::ExportAllSlots)) {
        std::fprintf(stderr, "%s: cannot export the search objects\n", qPrintable(program));
        return 1;
    }
    // The name is claimed after both objects are exported, so a client that waits for the name
    // finds them in place.
    if (!bus.registerService(serviceName())) {
        std::fprintf(stderr, "%s: %s is taken: another search provider runs\n", qPrintable(program),
                     qPrintable(serviceName()));
        return 1;
    }

    // The session ends: so does the provider (the bus tells its clients as it closes).
    bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"), QStringLiteral("org.freedesktop.DBus.Local"),
                QStringLiteral("Disconnected"), &app, SLOT(quit()));

    QTimer idle;
    idle.setSingleShot(true);
    // With 0 the timer is neither connected nor started, and only the end of the session or a
    // signal stops the program.
    if (options.idleSeconds > 0) {
        idle.setInterval(options.idleSeconds * 1000);
        QObject::connect(&idle, &QTimer::timeout, &app, &QCoreApplication::quit);
        // Starting a running timer begins its interval anew: with 60 seconds, a question at second
        // 50 moves the end to second 110.
        QObject::connect(&search, &DesktopSearch::used, &idle, qOverload<>(&QTimer::start));
        // Started before the first question too, so a provider that is never asked also ends.
        idle.start();
    }
    const int status = QCoreApplication::exec();
    Log::flush();
    return status;
}
