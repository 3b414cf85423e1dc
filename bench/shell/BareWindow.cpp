// The baseline of the start-up benchmark: a bare Qt Quick window of the app's size showing one text, started as
// `vexlo` is, that prints a line once its first frame is on screen and then quits.
#include <QGuiApplication>
#include <QQuickView>

#include <atomic>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(393, 852);
    view.setSource(QUrl(QStringLiteral("qrc:/bench/BareWindow.qml")));
    // Written from the render thread as the frame is swapped, as `vexlo` writes its line.
    std::atomic_bool seen = false;
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [&seen] {
            if (seen.exchange(true))
                return;
            std::puts("[Bare] first frame");
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    view.show();
    return QGuiApplication::exec();
}
