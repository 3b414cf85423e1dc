// The baseline of the start-up benchmark's cold start: a static copy of the app's own first frame, as `vexlo
// --dump-first-frame DIR` writes it, shown in a Qt Quick window of the app's size that prints a line once its
// first frame is on screen, as the bare window does. It loads the fonts the copy names as the app loads its own.
// With --stay it keeps running after that frame, until it is ended, so that its memory can be read.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QQuickItem>
#include <QQuickView>

#include <atomic>
#include <cstdio>

namespace {

/// Adds the files of each family the list names that the font database does not know yet.
bool loadFonts(const QDir& directory)
{
    QFile file(directory.filePath(QStringLiteral("fonts.tsv")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Whether each family was there before this program added any file of it.
    QHash<QString, bool> present;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0)
            continue;
        const QString family = QString::fromUtf8(line.left(tab));
        if (!present.contains(family))
            present.insert(family, QFontDatabase::hasFamily(family));
        if (!present.value(family))
            QFontDatabase::addApplicationFont(directory.filePath(QString::fromUtf8(line.mid(tab + 1))));
    }
    return true;
}

/// The families the copy's texts draw their missing characters from, as the app's fonts list them after the first.
void loadFallbacks(const QDir& directory)
{
    QFile file(directory.filePath(QStringLiteral("fallbacks.tsv")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QStringList families = QString::fromUtf8(line).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (families.size() > 1)
            QFont::insertSubstitutions(families.first(), families.mid(1));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool stay = arguments.contains(QStringLiteral("--stay"));
    QStringList directories = arguments.mid(1);
    directories.removeAll(QStringLiteral("--stay"));
    if (directories.size() != 1) {
        std::fprintf(stderr,
                     "Usage: %s [--stay] DIRECTORY\n  shows DIRECTORY/FirstFrame.qml as vexlo "
                     "--dump-first-frame wrote it\n",
                     argv[0]);
        return 2;
    }
    const QDir directory(directories.first());
    if (!loadFonts(directory)) {
        std::fprintf(stderr, "cannot read the font list in %s\n", qPrintable(directory.path()));
        return 1;
    }
    loadFallbacks(directory);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl::fromLocalFile(directory.filePath(QStringLiteral("FirstFrame.qml"))));
    if (view.status() != QQuickView::Ready || !view.rootObject()) {
        for (const auto& error : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return 1;
    }
    view.resize(qRound(view.rootObject()->width()), qRound(view.rootObject()->height()));
    // Written from the render thread as the frame is swapped, as `vexlo` writes its line.
    std::atomic_bool seen = false;
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [&seen, stay] {
            if (seen.exchange(true))
                return;
            std::puts("[Copy] first frame");
            std::fflush(stdout);
            if (!stay)
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    view.show();
    return QGuiApplication::exec();
}
